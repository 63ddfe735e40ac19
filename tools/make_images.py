#!/usr/bin/env python3
"""Draws the toolbar strip, the application icon and the two cursors of the
resource bundle as XPM images (resources/images/), and the desktop's
application icon (resources/icons/: an SVG and PNGs at the hicolor theme's
sizes, drawn from the same rectangles). Run it again after changing a
picture; the output is committed."""
import os
import struct
import zlib

PALETTE = {
    ' ': 'None', '.': '#000000', 'w': '#FFFFFF', 'g': '#C0C0C0', 'd': '#808080',
    'b': '#1F5FBF', 'c': '#00C0C0', 'm': '#D000D0', 'r': '#C02020', 'y': '#E0C040', 'k': '#404040',
}


class Canvas:
    """A picture drawn in logical pixels; at scale 2 every logical pixel is
    2x2 image pixels and lines are stepped on the finer grid, so the
    twice-size image is sharper than one blown up."""

    def __init__(self, w, h, scale=1):
        self.s = scale
        self.w, self.h = w * scale, h * scale
        self.px = [[' '] * self.w for _ in range(self.h)]

    def fine(self, fx, fy, c):
        if 0 <= fx < self.w and 0 <= fy < self.h:
            self.px[fy][fx] = c

    def set(self, x, y, c):
        for dy in range(self.s):
            for dx in range(self.s):
                self.fine(x * self.s + dx, y * self.s + dy, c)

    def fill(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def frame(self, x0, y0, x1, y1, c, dotted=False):
        for x in range(x0, x1 + 1):
            if not dotted or x % 2 == 0:
                self.set(x, y0, c); self.set(x, y1, c)
        for y in range(y0, y1 + 1):
            if not dotted or y % 2 == 0:
                self.set(x0, y, c); self.set(x1, y, c)

    def line(self, x0, y0, x1, y1, c):
        s = self.s
        n = max(abs(x1 - x0), abs(y1 - y0), 1) * s
        for i in range(n + 1):
            fx = round((x0 + (x1 - x0) * i / n) * s)
            fy = round((y0 + (y1 - y0) * i / n) * s)
            for dy in range(s):
                for dx in range(s):
                    self.fine(fx + dx, fy + dy, c)

    def blit(self, other, ox, oy):
        for y in range(other.h):
            for x in range(other.w):
                if other.px[y][x] != ' ':
                    self.fine(ox * self.s + x, oy * self.s + y, other.px[y][x])

    def xpm(self, name):
        used = sorted({c for row in self.px for c in row})
        lines = [f'"{self.w} {self.h} {len(used)} 1"'] + [f'"{c} c {PALETTE[c]}"' for c in used]
        lines += ['"' + ''.join(row) + '"' for row in self.px]
        return f'/* XPM */\nstatic const char *{name}[] = {{\n' + ',\n'.join(lines) + '\n};\n'


def keycap(c, x0, y0, x1, y1, face='g'):
    c.fill(x0, y0, x1, y1, 'd')
    c.fill(x0, y0, x1 - 1, y1 - 1, 'w')
    c.fill(x0 + 1, y0 + 1, x1 - 1, y1 - 1, face)
    c.frame(x0, y0, x1, y1, '.')


def arrow(c, x, y, dx, dy, col):
    for i in range(4):
        c.set(x + dx * i, y + dy * i, col)
    for s in (-1, 1):
        c.set(x + dx + (s if dy else 0), y + dy + (s if dx else 0), col)


def icons(scale=1):
    out = []
    i = Canvas(16, 16, scale); keycap(i, 2, 2, 13, 13); i.line(5, 10, 8, 4, '.'); i.line(8, 4, 11, 10, '.'); i.line(6, 8, 10, 8, '.'); out.append(i)
    i = Canvas(16, 16, scale)
    for y in range(1, 16, 3):
        for x in range(1, 16, 3):
            i.set(x, y, 'd')
    i.fill(4, 4, 12, 10, 'c'); i.frame(4, 4, 12, 10, '.', dotted=True); out.append(i)
    i = Canvas(16, 16, scale); i.fill(3, 1, 12, 14, 'w'); i.frame(3, 1, 12, 14, '.'); i.line(9, 1, 12, 4, '.'); i.fill(10, 1, 12, 3, ' '); i.line(9, 1, 9, 4, '.'); i.line(9, 4, 12, 4, '.'); out.append(i)
    i = Canvas(16, 16, scale); i.fill(1, 4, 14, 13, 'y'); i.frame(1, 4, 14, 13, '.'); i.fill(1, 2, 6, 4, 'y'); i.frame(1, 2, 6, 4, '.'); i.line(3, 7, 14, 7, '.'); out.append(i)
    i = Canvas(16, 16, scale); i.fill(1, 1, 14, 14, 'b'); i.frame(1, 1, 14, 14, '.'); i.fill(4, 2, 11, 6, 'w'); i.fill(4, 9, 11, 14, 'g'); i.fill(9, 10, 10, 13, 'k'); out.append(i)
    i = Canvas(16, 16, scale); keycap(i, 1, 5, 10, 14)
    for k in range(5):  # a "play" triangle
        i.line(11, 1 + k, 15 - abs(2 - k) * 2, 1 + k, 'r')
    out.append(i)
    i = Canvas(16, 16, scale); keycap(i, 0, 7, 6, 13); keycap(i, 9, 7, 15, 13); i.line(7, 10, 8, 10, '.'); i.line(7, 9, 7, 11, '.'); i.line(3, 2, 12, 2, 'b'); i.line(12, 2, 12, 5, 'b'); i.line(11, 4, 13, 4, 'b'); out.append(i)
    i = Canvas(16, 16, scale); i.line(5, 3, 10, 3, 'b'); i.line(4, 4, 4, 5, 'b'); i.line(11, 4, 11, 7, 'b'); i.line(10, 8, 8, 9, 'b'); i.line(8, 10, 8, 11, 'b'); i.fill(7, 13, 8, 14, 'b'); out.append(i)
    i = Canvas(16, 16, scale); i.fill(1, 4, 10, 13, 'g'); i.frame(1, 4, 10, 13, '.', dotted=True); i.line(12, 1, 12, 7, 'b'); i.line(9, 4, 15, 4, 'b'); out.append(i)
    i = Canvas(16, 16, scale); i.fill(1, 4, 10, 13, 'g'); i.frame(1, 4, 10, 13, '.', dotted=True); i.line(10, 1, 15, 6, 'r'); i.line(15, 1, 10, 6, 'r'); out.append(i)
    i = Canvas(16, 16, scale); i.fill(6, 6, 9, 9, 'c'); i.frame(6, 6, 9, 9, '.')
    arrow(i, 7, 4, 0, -1, '.'); arrow(i, 7, 11, 0, 1, '.'); arrow(i, 4, 7, -1, 0, '.'); arrow(i, 11, 7, 1, 0, '.'); out.append(i)
    i = Canvas(16, 16, scale)
    for y in range(1, 16, 4):
        i.line(0, y, 15, y, 'd')
    for x in range(1, 16, 4):
        i.line(x, 0, x, 15, 'd')
    i.frame(5, 5, 13, 9, '.'); out.append(i)
    # The keysym dialog: a key cap with a keysym's name being written on it.
    i = Canvas(16, 16, scale); keycap(i, 1, 1, 14, 14); i.line(4, 5, 11, 5, '.'); i.line(4, 8, 9, 8, 'b'); i.line(4, 11, 10, 11, 'b'); out.append(i)
    return out


# The desktop icon: a keyboard of three rows of caps, as rectangles on a
# 32-unit square (x0, y0, x1, y1, colour), drawn in order.
def desktop_icon_rects():
    rects = [(1, 8, 31, 26, '#000000'), (2, 9, 30, 25, '#404040')]
    for row in range(3):
        for col in range(6):
            x, y = 3.5 + col * 4.5 - 0.5 * (row % 2), 10.5 + row * 4.5
            rects += [(x, y, x + 3.5, y + 3.5, '#000000'), (x + 0.5, y + 0.5, x + 3, y + 3, '#FFFFFF'),
                      (x + 1, y + 1, x + 3, y + 3, '#C0C0C0')]
    return rects


def desktop_icon_svg():
    body = ''.join(f'  <rect x="{x0:g}" y="{y0:g}" width="{x1 - x0:g}" height="{y1 - y0:g}" fill="{c}"/>\n'
                   for x0, y0, x1, y1, c in desktop_icon_rects())
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">\n'
            + body + '</svg>\n')


def desktop_icon_png(size):
    """The rectangles at size x size pixels; each pixel is covered in
    proportion to the area a rectangle takes of it."""
    scale = size / 32
    pixels = [[(0.0, 0.0, 0.0, 0.0)] * size for _ in range(size)]
    for x0, y0, x1, y1, colour in desktop_icon_rects():
        rgb = tuple(int(colour[i:i + 2], 16) / 255 for i in (1, 3, 5))
        x0, y0, x1, y1 = x0 * scale, y0 * scale, x1 * scale, y1 * scale
        for py in range(int(y0), min(size, int(y1) + 1)):
            cy = max(0.0, min(py + 1, y1) - max(py, y0))
            for px in range(int(x0), min(size, int(x1) + 1)):
                a = cy * max(0.0, min(px + 1, x1) - max(px, x0))
                if a <= 0:
                    continue
                r, g, b, alpha = pixels[py][px]
                out = a + alpha * (1 - a)
                mix = [(c * a + o * alpha * (1 - a)) / out for c, o in zip(rgb, (r, g, b))]
                pixels[py][px] = (*mix, out)
    raw = b''.join(b'\0' + bytes(round(v * 255) for p in row for v in p) for row in pixels)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def write_desktop_icons(root):
    os.makedirs(os.path.join(root, 'scalable', 'apps'), exist_ok=True)
    with open(os.path.join(root, 'scalable', 'apps', 'morva.svg'), 'w') as f:
        f.write(desktop_icon_svg())
    for size in (16, 22, 24, 32, 48, 64, 128, 256):
        folder = os.path.join(root, f'{size}x{size}', 'apps')
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, 'morva.png'), 'wb') as f:
            f.write(desktop_icon_png(size))


def main():
    resources = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'resources')
    write_desktop_icons(os.path.join(resources, 'icons'))
    here = os.path.join(resources, 'images')
    os.makedirs(here, exist_ok=True)
    strip = Canvas(16 * 13, 16)
    for n, icon in enumerate(icons()):
        strip.blit(icon, 16 * n, 0)
    # The same buttons at twice the size, for screens scaled by 1.5 or 2.
    strip2 = Canvas(16 * 13, 16, 2)
    for n, icon in enumerate(icons(2)):
        strip2.blit(icon, 16 * n, 0)
    app = Canvas(32, 32)
    app.fill(1, 8, 30, 25, 'k'); app.frame(1, 8, 30, 25, '.')
    for row in range(3):
        for col in range(6):
            keycap(app, 3 + col * 4 + (row % 2), 10 + row * 5, 5 + col * 4 + (row % 2), 13 + row * 5)
    move = Canvas(32, 32)
    arrow(move, 15, 12, 0, -1, '.'); arrow(move, 15, 18, 0, 1, '.'); arrow(move, 12, 15, -1, 0, '.'); arrow(move, 18, 15, 1, 0, '.')
    move.fill(14, 14, 16, 16, '.')
    capture = Canvas(32, 32); keycap(capture, 8, 8, 23, 23, 'c'); capture.line(12, 15, 19, 15, '.'); capture.line(15, 12, 15, 19, '.')
    for name, canvas in (('toolbar128', strip), ('toolbar128x2', strip2), ('icon128', app), ('cursor149', move), ('cursor150', capture)):
        with open(os.path.join(here, name + '.xpm'), 'w') as f:
            f.write(canvas.xpm(name.replace('-', '_')))


if __name__ == '__main__':
    main()
