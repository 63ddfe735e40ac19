#!/usr/bin/env python3
"""Draws the toolbar strip, the application icon and the two cursors of the
resource bundle as XPM images (resources/images/). Run it again after
changing a picture; the output is committed."""
import os

PALETTE = {
    ' ': 'None', '.': '#000000', 'w': '#FFFFFF', 'g': '#C0C0C0', 'd': '#808080',
    'b': '#1F5FBF', 'c': '#00C0C0', 'm': '#D000D0', 'r': '#C02020', 'y': '#E0C040', 'k': '#404040',
}


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[' '] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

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
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.set(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)

    def blit(self, other, ox, oy):
        for y in range(other.h):
            for x in range(other.w):
                if other.px[y][x] != ' ':
                    self.set(ox + x, oy + y, other.px[y][x])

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


def icons():
    out = []
    i = Canvas(16, 16); keycap(i, 2, 2, 13, 13); i.line(5, 10, 8, 4, '.'); i.line(8, 4, 11, 10, '.'); i.line(6, 8, 10, 8, '.'); out.append(i)
    i = Canvas(16, 16)
    for y in range(1, 16, 3):
        for x in range(1, 16, 3):
            i.set(x, y, 'd')
    i.fill(4, 4, 12, 10, 'c'); i.frame(4, 4, 12, 10, '.', dotted=True); out.append(i)
    i = Canvas(16, 16); i.fill(3, 1, 12, 14, 'w'); i.frame(3, 1, 12, 14, '.'); i.line(9, 1, 12, 4, '.'); i.fill(10, 1, 12, 3, ' '); i.line(9, 1, 9, 4, '.'); i.line(9, 4, 12, 4, '.'); out.append(i)
    i = Canvas(16, 16); i.fill(1, 4, 14, 13, 'y'); i.frame(1, 4, 14, 13, '.'); i.fill(1, 2, 6, 4, 'y'); i.frame(1, 2, 6, 4, '.'); i.line(3, 7, 14, 7, '.'); out.append(i)
    i = Canvas(16, 16); i.fill(1, 1, 14, 14, 'b'); i.frame(1, 1, 14, 14, '.'); i.fill(4, 2, 11, 6, 'w'); i.fill(4, 9, 11, 14, 'g'); i.fill(9, 10, 10, 13, 'k'); out.append(i)
    i = Canvas(16, 16); keycap(i, 1, 5, 10, 14)
    for k in range(5):  # a "play" triangle
        i.line(11, 1 + k, 15 - abs(2 - k) * 2, 1 + k, 'r')
    out.append(i)
    i = Canvas(16, 16); keycap(i, 0, 7, 6, 13); keycap(i, 9, 7, 15, 13); i.line(7, 10, 8, 10, '.'); i.line(7, 9, 7, 11, '.'); i.line(3, 2, 12, 2, 'b'); i.line(12, 2, 12, 5, 'b'); i.line(11, 4, 13, 4, 'b'); out.append(i)
    i = Canvas(16, 16); i.line(5, 3, 10, 3, 'b'); i.line(4, 4, 4, 5, 'b'); i.line(11, 4, 11, 7, 'b'); i.line(10, 8, 8, 9, 'b'); i.line(8, 10, 8, 11, 'b'); i.fill(7, 13, 8, 14, 'b'); out.append(i)
    i = Canvas(16, 16); i.fill(1, 4, 10, 13, 'g'); i.frame(1, 4, 10, 13, '.', dotted=True); i.line(12, 1, 12, 7, 'b'); i.line(9, 4, 15, 4, 'b'); out.append(i)
    i = Canvas(16, 16); i.fill(1, 4, 10, 13, 'g'); i.frame(1, 4, 10, 13, '.', dotted=True); i.line(10, 1, 15, 6, 'r'); i.line(15, 1, 10, 6, 'r'); out.append(i)
    i = Canvas(16, 16); i.fill(6, 6, 9, 9, 'c'); i.frame(6, 6, 9, 9, '.')
    arrow(i, 7, 4, 0, -1, '.'); arrow(i, 7, 11, 0, 1, '.'); arrow(i, 4, 7, -1, 0, '.'); arrow(i, 11, 7, 1, 0, '.'); out.append(i)
    i = Canvas(16, 16)
    for y in range(1, 16, 4):
        i.line(0, y, 15, y, 'd')
    for x in range(1, 16, 4):
        i.line(x, 0, x, 15, 'd')
    i.frame(5, 5, 13, 9, '.'); out.append(i)
    # The keysym dialog: a key cap with a keysym's name being written on it.
    i = Canvas(16, 16); keycap(i, 1, 1, 14, 14); i.line(4, 5, 11, 5, '.'); i.line(4, 8, 9, 8, 'b'); i.line(4, 11, 10, 11, 'b'); out.append(i)
    return out


def main():
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'resources', 'images')
    os.makedirs(here, exist_ok=True)
    strip = Canvas(16 * 13, 16)
    for n, icon in enumerate(icons()):
        strip.blit(icon, 16 * n, 0)
    app = Canvas(32, 32)
    app.fill(1, 8, 30, 25, 'k'); app.frame(1, 8, 30, 25, '.')
    for row in range(3):
        for col in range(6):
            keycap(app, 3 + col * 4 + (row % 2), 10 + row * 5, 5 + col * 4 + (row % 2), 13 + row * 5)
    move = Canvas(32, 32)
    arrow(move, 15, 12, 0, -1, '.'); arrow(move, 15, 18, 0, 1, '.'); arrow(move, 12, 15, -1, 0, '.'); arrow(move, 18, 15, 1, 0, '.')
    move.fill(14, 14, 16, 16, '.')
    capture = Canvas(32, 32); keycap(capture, 8, 8, 23, 23, 'c'); capture.line(12, 15, 19, 15, '.'); capture.line(15, 12, 15, 19, '.')
    for name, canvas in (('toolbar128', strip), ('icon128', app), ('cursor149', move), ('cursor150', capture)):
        with open(os.path.join(here, name + '.xpm'), 'w') as f:
            f.write(canvas.xpm(name.replace('-', '_')))


if __name__ == '__main__':
    main()
