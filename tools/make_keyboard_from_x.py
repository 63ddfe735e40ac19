#!/usr/bin/env python3
"""Writes a keyboard file (.kbf) whose bindings come from a real X keymap.

  python3 tools/make_keyboard_from_x.py --capture us      # keymap of layout "us" under Xvfb -> tools/us.xmodmap
  python3 tools/make_keyboard_from_x.py tools/us.xmodmap data/us.kbf "US English" "US keyboard, 105 keys"

The capture holds "xmodmap -pm", a line "---", and "xmodmap -pke". Each key of
the PC 105 layout gets its first four keysyms as columns (values from
data/keysyms.ini), the X modifier it is mapped to, and Repeat unless it is a
modifier or lock key. Needs Xvfb, setxkbmap and xmodmap for --capture only."""
import os
import re
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))

# X keycode (evdev: Linux key code + 8) to set-1 scan code (0x100: extended).
EXTENDED = {96: 0x11C, 97: 0x11D, 98: 0x135, 99: 0x137, 100: 0x138, 102: 0x147, 103: 0x148, 104: 0x149,
            105: 0x14B, 106: 0x14D, 107: 0x14F, 108: 0x150, 109: 0x151, 110: 0x152, 111: 0x153,
            119: 0x45, 125: 0x15B, 126: 0x15C, 127: 0x15D, 69: 0x145}


def scan_code(x_keycode):
    linux = x_keycode - 8
    if linux in EXTENDED:
        return EXTENDED[linux]
    if 1 <= linux <= 88:
        return linux
    return None


def capture(layout):
    display = ':73'
    server = subprocess.Popen(['Xvfb', display, '-screen', '0', '640x480x24'], stderr=subprocess.DEVNULL)
    try:
        time.sleep(1.5)
        env = dict(os.environ, DISPLAY=display)
        subprocess.run(['setxkbmap', '-model', 'pc105', '-layout', layout], env=env, check=True)
        pm = subprocess.run(['xmodmap', '-pm'], env=env, check=True, capture_output=True, text=True).stdout
        pke = subprocess.run(['xmodmap', '-pke'], env=env, check=True, capture_output=True, text=True).stdout
    finally:
        server.terminate()
    out = os.path.join(HERE, layout + '.xmodmap')
    open(out, 'w').write(pm + '---\n' + pke)
    print(out)


def load_keysyms():
    values = {}
    for line in open(os.path.join(HERE, '..', 'data', 'keysyms.ini')):
        line = line.rstrip('\n')
        if '=' in line and not line.startswith('['):
            name, value = line.split('=', 1)
            values[name] = value
    return values


def layout_scan_codes():
    sys.path.insert(0, HERE)
    from make_layout import parse
    return {key[0] for key in parse(os.path.join(HERE, 'pc105.txt'))}


def convert(capture_path, out, name, desc):
    pm, pke = open(capture_path).read().split('---\n')
    letters = {'shift': 'S', 'lock': 'L', 'control': 'C', 'mod1': '1', 'mod2': '2', 'mod3': '3', 'mod4': '4', 'mod5': '5'}
    modifier_of = {}
    for line in pm.splitlines():
        parts = line.split()
        if parts and parts[0] in letters:
            for keycode in re.findall(r'\(0x([0-9a-f]+)\)', line):
                modifier_of.setdefault(int(keycode, 16), set()).add(letters[parts[0]])
    values = load_keysyms()
    wanted = layout_scan_codes()
    keys = {}
    for line in pke.splitlines():
        m = re.match(r'keycode\s+(\d+) =(.*)', line)
        if not m:
            continue
        scan = scan_code(int(m.group(1)))
        if scan is None or scan not in wanted:
            continue
        syms = (m.group(2).split() + ['NoSymbol'] * 4)[:4]
        mods = ''.join(sorted(modifier_of.get(int(m.group(1)), ()), key='RSLC12345'.index))
        locks = {'Caps_Lock', 'Num_Lock', 'Scroll_Lock', 'Shift_Lock'}
        repeat = '' if mods or syms[0] in locks else 'R'
        letters_text = (repeat + mods) or 'N'
        cols = []
        for sym in syms:
            cols.append(('0' if sym == 'NoSymbol' else values.get(sym, '0')) + '@' + sym)
        keys[scan] = letters_text + ' ' + ' '.join(cols)
    maxcolumns = max((i + 1 for text in keys.values() for i, col in enumerate(text.split()[1:]) if not col.startswith('0@')), default=0)
    with open(out, 'w', newline='\n') as f:
        f.write('[main]\n')
        f.write('KeyboardLayout=pc105.kbt\n')
        f.write(f'name={name}\ndesc={desc}\nmaxcolumns={maxcolumns}\nlocalnumlock=1\n')
        f.write('UnlatchedNumLock=0\nUnlatchedScrollLock=0\nUnlatchedCapsLock=0\n')
        f.write('[keys]\n')
        for scan in sorted(keys):
            f.write(f'{scan:X}={keys[scan]}\n')
    print(f'{out}: {len(keys)} keys')


if __name__ == '__main__':
    if len(sys.argv) == 3 and sys.argv[1] == '--capture':
        capture(sys.argv[2])
    elif len(sys.argv) == 5:
        convert(*sys.argv[1:])
    else:
        sys.exit(__doc__)
