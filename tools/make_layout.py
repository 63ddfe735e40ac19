#!/usr/bin/env python3
"""Writes a layout file (.kbt) from a readable description of its rows
(tools/pc105.txt, jp106.txt, abnt2.txt): grid step 10 x 10 pixels, one outline per key captioned
with the key's name, key indices in reading order.
Usage: python3 tools/make_layout.py [tools/pc105.txt [data/pc105.kbt]]
       python3 tools/make_layout.py --all     (every shipped template)
       python3 tools/make_layout.py --check   (exit 1 where one is not what its description makes)"""
import os
import struct
import sys

UNIT = 4  # grid units per key width

# The names morva gives these scan codes (its key-name table).
NAMES = {
    0x01: 'Esc', 0x0E: 'Backspace', 0x0F: 'Tab', 0x1C: 'Enter', 0x1D: 'Ctrl', 0x2A: 'Shift', 0x36: 'Right Shift',
    0x37: 'Num *', 0x38: 'Alt', 0x39: 'Space', 0x3A: 'Caps Lock', 0x45: 'Pause', 0x46: 'Scroll Lock',
    0x47: 'Num 7', 0x48: 'Num 8', 0x49: 'Num 9', 0x4A: 'Num -', 0x4B: 'Num 4', 0x4C: 'Num 5', 0x4D: 'Num 6',
    0x4E: 'Num +', 0x4F: 'Num 1', 0x50: 'Num 2', 0x51: 'Num 3', 0x52: 'Num 0', 0x53: 'Num Del', 0x57: 'F11',
    0x58: 'F12', 0x11C: 'Num Enter', 0x11D: 'Right Ctrl', 0x135: 'Num /', 0x137: 'Prnt Scrn', 0x138: 'Right Alt',
    0x145: 'Num Lock', 0x147: 'Home', 0x148: 'Up', 0x149: 'Page Up', 0x14B: 'Left', 0x14D: 'Right', 0x14F: 'End',
    0x150: 'Down', 0x151: 'Page Down', 0x152: 'Insert', 0x153: 'Delete', 0x15B: 'Left Windows',
    0x15C: 'Right Windows', 0x15D: 'Application', 0x70: 'Katakana/Hiragana', 0x73: 'Ro', 0x79: 'Henkan',
    0x7B: 'Muhenkan', 0x7D: 'Yen', 0x7E: 'Num .',
}
for i, c in enumerate('1234567890-='):
    NAMES[0x02 + i] = c
for start, letters in ((0x10, 'QWERTYUIOP[]'), (0x1E, "ASDFGHJKL;'`"), (0x2B, '\\ZXCVBNM,./')):
    for i, c in enumerate(letters):
        NAMES[start + i] = c
for i in range(10):
    NAMES[0x3B + i] = f'F{i + 1}'
NAMES[0x56] = '\\'


def parse(path):
    keys = []  # (scan, left, top, right, bottom) in grid units
    y = 0
    for line in open(path):
        line = line.split('#')[0].split()
        if not line:
            continue
        if line[0] == 'row':
            y = int(line[1])
            continue
        x = 0.0
        for token in line:
            if token.startswith('-'):
                x += float(token[1:])
            elif token.startswith('@'):
                x = float(token[1:])
            else:
                scan, _, size = token.partition('/')
                w, _, h = (size or '1').partition('x')
                w, h = float(w), float(h or 1)
                keys.append((int(scan, 16), round(x * UNIT), y, round((x + w) * UNIT), y + round(h * UNIT)))
                x += w
    return keys


def archive_string(text):
    data = text.encode('latin-1')
    assert len(data) < 255
    return bytes([len(data)]) + data


# The layout templates the program ships, and the descriptions they are made from.
TEMPLATES = ('pc105', 'jp106', 'abnt2')


def layout_bytes(source):
    keys = parse(source)
    assert len({k[0] for k in keys}) == len(keys), 'a scan code appears twice'
    data = struct.pack('<iii', 10, 10, len(keys))
    for index, (scan, l, t, r, b) in enumerate(keys):
        data += struct.pack('<iiii', l, t, r, b) + archive_string(NAMES[scan]) + struct.pack('<i', index)
    data += struct.pack('<i', len(keys))
    for index, (scan, *_) in enumerate(keys):
        data += struct.pack('<ii', index, scan)
    return data, len(keys)


def check(here):
    """Whether every shipped template is what its description makes."""
    stale = []
    for name in TEMPLATES:
        data, _ = layout_bytes(os.path.join(here, name + '.txt'))
        with open(os.path.join(here, '..', 'data', name + '.kbt'), 'rb') as f:
            if f.read() != data:
                stale.append(name)
    for name in stale:
        print(f'data/{name}.kbt is not what tools/{name}.txt makes: run python3 tools/make_layout.py --all')
    return 1 if stale else 0


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    if sys.argv[1:] == ['--check']:
        sys.exit(check(here))
    if sys.argv[1:] == ['--all']:
        jobs = [(os.path.join(here, n + '.txt'), os.path.join(here, '..', 'data', n + '.kbt')) for n in TEMPLATES]
    else:
        source = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, 'pc105.txt')
        out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, '..', 'data', 'pc105.kbt')
        jobs = [(source, out)]
    for source, out in jobs:
        data, count = layout_bytes(source)
        open(out, 'wb').write(data)
        print(f'{out}: {count} keys')


if __name__ == '__main__':
    main()
