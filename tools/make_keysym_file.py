#!/usr/bin/env python3
"""Writes the keysym definition file (data/keysyms.ini) from X11's keysymdef.h.

One section per character set of the header (the header's "#ifdef XK_LATIN1"
groups, named as people know them), every keysym with its value written as
hexadecimal without prefix or leading zeros, the form binding texts use
("61@a"). Refresh with:  python3 tools/make_keysym_file.py [/usr/include/X11/keysymdef.h]
(Debian's x11proto-dev ships the header)."""
import os
import re
import sys

NAMES = {
    'XK_MISCELLANY': 'Miscellany', 'XK_XKB_KEYS': 'XKB', 'XK_LATIN1': 'Latin-1', 'XK_LATIN2': 'Latin-2',
    'XK_LATIN3': 'Latin-3', 'XK_LATIN4': 'Latin-4', 'XK_LATIN8': 'Latin-8', 'XK_LATIN9': 'Latin-9',
    'XK_KATAKANA': 'Katakana', 'XK_ARABIC': 'Arabic', 'XK_CYRILLIC': 'Cyrillic', 'XK_GREEK': 'Greek',
    'XK_TECHNICAL': 'Technical', 'XK_SPECIAL': 'Special', 'XK_PUBLISHING': 'Publishing', 'XK_APL': 'APL',
    'XK_HEBREW': 'Hebrew', 'XK_THAI': 'Thai', 'XK_KOREAN': 'Korean', 'XK_ARMENIAN': 'Armenian',
    'XK_GEORGIAN': 'Georgian', 'XK_CAUCASUS': 'Caucasus', 'XK_VIETNAMESE': 'Vietnamese',
    'XK_CURRENCY': 'Currency', 'XK_MATHEMATICAL': 'Mathematical', 'XK_BRAILLE': 'Braille',
    'XK_SINHALA': 'Sinhala',
}


def parse(header):
    groups = []  # [(charset, [(name, value)])]
    current = None
    for line in open(header, encoding='utf-8', errors='replace'):
        m = re.match(r'#ifdef\s+(XK_\w+)', line)
        if m:
            macro = m.group(1)
            current = (NAMES.get(macro, macro[3:].replace('_', ' ').title()), [])
            groups.append(current)
            continue
        if line.startswith('#endif'):
            current = None
            continue
        m = re.match(r'#define\s+XK_(\w+)\s+0x([0-9a-fA-F]+)', line)
        if m and current is not None:
            current[1].append((m.group(1), format(int(m.group(2), 16), 'x')))
    return [g for g in groups if g[1]]


def main():
    header = sys.argv[1] if len(sys.argv) > 1 else '/usr/include/X11/keysymdef.h'
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'data', 'keysyms.ini')
    groups = parse(header)
    with open(out, 'w', newline='\n') as f:
        f.write('[main]\n')
        for name, _ in groups:
            f.write(f'{name}=keysymdef.h\n')
        for name, syms in groups:
            f.write(f'\n[{name}]\n')
            for sym, value in syms:
                f.write(f'{sym}={value}\n')
    print(f'{out}: {len(groups)} character sets, {sum(len(s) for _, s in groups)} keysyms')


if __name__ == '__main__':
    main()
