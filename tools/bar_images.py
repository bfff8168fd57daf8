"""Draws the toolbar images and the tool cursors as PNG files:
bar_images.py <program resources folder> <framework resources folder>.
Images of 16 x 15 pixels side by side; cursors of 32 x 32 with their
hot spot at the cross (15, 15) unless the resource script says otherwise;
the Welcome picture and the framework's default icon."""
import struct, zlib, sys, os

def png(path, w, h, pixels, alpha=False):
    raw = b''
    for y in range(h):
        raw += b'\0'
        for x in range(w):
            p = pixels[y][x]
            raw += bytes(p if alpha else p[:3])
    def chunk(t, d):
        c = struct.pack('>I', len(d)) + t + d
        return c + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6 if alpha else 2, 0, 0, 0))
    data += chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    open(path, 'wb').write(data)

FACE = (192, 192, 192, 255)
INK = (0, 0, 0, 255)
BLUE = (0, 0, 160, 255)
RED = (176, 0, 0, 255)
GREEN = (0, 128, 0, 255)
WHITE = (255, 255, 255, 255)

class Canvas:
    def __init__(s, w, h, bg):
        s.w, s.h = w, h
        s.p = [[bg] * w for _ in range(h)]
    def dot(s, x, y, c=INK):
        if 0 <= x < s.w and 0 <= y < s.h:
            s.p[y][x] = c
    def line(s, x0, y0, x1, y1, c=INK):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            s.dot(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)
    def rect(s, x0, y0, x1, y1, c=INK, fill=None):
        if fill:
            for y in range(y0, y1 + 1):
                for x in range(x0, x1 + 1):
                    s.dot(x, y, fill)
        s.line(x0, y0, x1, y0, c); s.line(x0, y1, x1, y1, c)
        s.line(x0, y0, x0, y1, c); s.line(x1, y0, x1, y1, c)
    def ellipse(s, cx, cy, rx, ry, c=INK, part=None):
        import math
        for i in range(360):
            a = math.radians(i)
            if part and not part(i):
                continue
            s.dot(round(cx + rx * math.cos(a)), round(cy - ry * math.sin(a)), c)

# Glyphs for one 16 x 15 button, drawn at offset ox.
def glyph(c, ox, kind):
    L = lambda *a, **k: c.line(*(v + (ox if i % 2 == 0 else 0) for i, v in enumerate(a)), **k)
    R = lambda x0, y0, x1, y1, **k: c.rect(x0 + ox, y0, x1 + ox, y1, **k)
    E = lambda cx, cy, rx, ry, **k: c.ellipse(cx + ox, cy, rx, ry, **k)
    if kind == 'new': R(3, 1, 12, 13, fill=WHITE); L(9, 1, 12, 4)
    elif kind == 'open': R(1, 4, 13, 12, fill=(224, 192, 64, 255)); L(1, 4, 5, 2); L(5, 2, 8, 4)
    elif kind == 'save': R(2, 1, 13, 13, fill=BLUE); R(4, 1, 11, 6, fill=WHITE); R(5, 9, 10, 13, fill=FACE)
    elif kind == 'cut': E(5, 11, 2, 2); E(10, 11, 2, 2); L(5, 9, 10, 1); L(10, 9, 5, 1)
    elif kind == 'copy': R(1, 1, 8, 9, fill=WHITE); R(6, 5, 13, 13, fill=WHITE)
    elif kind == 'paste': R(2, 2, 11, 13, fill=(160, 112, 48, 255)); R(6, 5, 14, 13, fill=WHITE)
    elif kind == 'print': R(2, 6, 13, 11, fill=FACE); R(4, 1, 11, 6, fill=WHITE); R(4, 11, 11, 13, fill=WHITE)
    elif kind == 'about': E(7, 7, 6, 6, c=BLUE); L(7, 6, 7, 10, c=BLUE); c.dot(7 + ox, 4, BLUE)
    elif kind == 'undo': E(8, 8, 5, 4, part=lambda a: a < 200); L(2, 8, 3, 11); L(3, 11, 5, 9)
    elif kind == 'redo': E(7, 8, 5, 4, part=lambda a: a > -20 and a < 200 or a > 340); L(12, 8, 11, 11); L(11, 11, 9, 9)
    elif kind == 'symgen': R(2, 2, 12, 12); E(7, 7, 3, 3, c=RED)
    elif kind == 'zoom': E(6, 6, 4, 4); L(9, 9, 13, 13)
    elif kind == 'zoomin': E(6, 6, 4, 4); L(9, 9, 13, 13); L(4, 6, 8, 6); L(6, 4, 6, 8)
    elif kind == 'zoomout': E(6, 6, 4, 4); L(9, 9, 13, 13); L(4, 6, 8, 6)
    elif kind == 'fit': R(1, 1, 13, 13); R(4, 4, 10, 10, c=BLUE)
    elif kind == 'actual': R(3, 3, 11, 11); L(5, 7, 9, 7); L(7, 5, 7, 9)
    elif kind == 'grid':
        for y in range(2, 14, 3):
            for x in range(2, 14, 3): c.dot(x + ox, y)
    elif kind == 'ortho': L(2, 12, 2, 3); L(2, 3, 12, 3); L(12, 3, 12, 10)
    elif kind == 'redraw': E(7, 7, 5, 5, c=GREEN, part=lambda a: a > 40); L(12, 3, 12, 6, c=GREEN)
    elif kind == 'snaps': R(4, 4, 10, 10); E(7, 4, 1, 1, c=RED); E(7, 10, 1, 1, c=RED); E(4, 7, 1, 1, c=RED); E(10, 7, 1, 1, c=RED)
    elif kind == 'fonts': L(2, 13, 6, 2); L(6, 2, 10, 13); L(4, 8, 8, 8)
    elif kind == 'select': L(4, 1, 4, 12); L(4, 1, 11, 8); L(4, 12, 7, 9); L(7, 9, 11, 8); L(7, 9, 9, 13)
    elif kind == 'rotate': E(7, 7, 5, 5, part=lambda a: a < 300); L(12, 7, 10, 5); L(12, 7, 13, 5)
    elif kind == 'rotate90': L(3, 12, 3, 3); L(3, 3, 12, 3); L(12, 3, 10, 1); L(12, 3, 10, 5)
    elif kind == 'fliph': L(7, 1, 7, 13, c=BLUE); L(1, 7, 5, 3); L(1, 7, 5, 11); L(13, 7, 9, 3); L(13, 7, 9, 11)
    elif kind == 'flipv': L(1, 7, 13, 7, c=BLUE); L(7, 1, 3, 5); L(7, 1, 11, 5); L(7, 13, 3, 9); L(7, 13, 11, 9)
    elif kind == 'text': L(3, 2, 11, 2); L(7, 2, 7, 13); L(5, 13, 9, 13)
    elif kind == 'symbol': E(7, 7, 5, 5); L(2, 7, 12, 7); L(7, 2, 7, 12)
    elif kind == 'arrow': L(2, 7, 12, 7); L(12, 7, 8, 3); L(12, 7, 8, 11)
    elif kind == 'line': L(1, 13, 13, 1)
    elif kind == 'stream': R(1, 5, 4, 9, fill=WHITE); R(10, 5, 13, 9, fill=WHITE); L(4, 7, 10, 7, c=BLUE)
    elif kind == 'layers': R(1, 1, 9, 7, fill=WHITE); R(3, 4, 11, 10, fill=WHITE); R(5, 7, 13, 13, fill=WHITE)
    elif kind == 'rect': R(1, 3, 13, 11)
    elif kind == 'ellipse': E(7, 7, 6, 4)
    elif kind == 'arc': E(7, 10, 6, 6, part=lambda a: a <= 180)
    elif kind == 'varc': E(3, 7, 6, 6, part=lambda a: a <= 90 or a >= 270)
    elif kind == 'harc': E(7, 3, 6, 6, part=lambda a: a >= 180)
    elif kind == 'triangle': L(1, 12, 7, 2); L(7, 2, 13, 12); L(1, 12, 13, 12)
    elif kind == 'snap': E(7, 7, 3, 3, c=RED); L(7, 1, 7, 13); L(1, 7, 13, 7)
    elif kind == 'fill': R(2, 2, 12, 12, fill=BLUE)

def strip(path, kinds):
    c = Canvas(16 * len(kinds), 15, FACE)
    for i, k in enumerate(kinds):
        glyph(c, 16 * i, k)
    png(path, c.w, c.h, c.p)

def cursor(path, draw):
    c = Canvas(32, 32, (0, 0, 0, 0))
    draw(c)
    png(path, 32, 32, c.p, alpha=True)

tw, dc = sys.argv[1], sys.argv[2]
strip(os.path.join(tw, 'standard-bar.png'), ['new', 'open', 'save', 'cut', 'copy', 'paste', 'print', 'about', 'undo',
      'redo', 'symgen', 'zoom', 'zoomin', 'zoomout', 'fit', 'actual', 'grid', 'ortho', 'redraw', 'snaps', 'fonts'])
strip(os.path.join(tw, 'drawing-bar.png'), ['select', 'rotate', 'rotate90', 'fliph', 'flipv', 'text', 'symbol', 'arrow', 'line', 'stream'])
strip(os.path.join(tw, 'shapes-bar.png'), ['rect', 'ellipse', 'arc', 'varc', 'harc', 'triangle', 'snap', 'text', 'line', 'fill'])
strip(os.path.join(dc, 'layers-bar.png'), ['layers'])

def cross(c, extra=None, colour=INK):
    c.line(15, 4, 15, 26, colour); c.line(4, 15, 26, 15, colour)
    if extra: extra(c)
cursors = {
    131: lambda c: cross(c, lambda c: c.line(18, 28, 28, 18)),
    132: lambda c: cross(c, lambda c: (c.line(18, 24, 28, 24), c.line(28, 24, 25, 21), c.line(28, 24, 25, 27))),
    133: lambda c: (c.ellipse(12, 12, 8, 8), c.line(18, 18, 28, 28), c.line(17, 18, 27, 28)),
    135: lambda c: (c.line(4, 2, 4, 20), c.line(4, 2, 16, 14), c.ellipse(22, 22, 6, 6, part=lambda a: a < 300)),
    136: lambda c: (cross(c), c.ellipse(15, 15, 9, 9, part=lambda a: a < 300)),
    189: lambda c: cross(c, lambda c: (c.rect(18, 20, 21, 24), c.rect(25, 20, 28, 24), c.line(21, 22, 25, 22, BLUE))),
    190: lambda c: cross(c, lambda c: c.ellipse(24, 26, 5, 5, part=lambda a: a <= 180)),
    197: lambda c: cross(c, lambda c: c.line(18, 18, 28, 18)),
    198: lambda c: cross(c, lambda c: c.line(22, 18, 22, 28)),
    199: lambda c: cross(c, lambda c: (c.line(18, 28, 28, 18), c.ellipse(18, 28, 1, 1, c=RED))),
}
for cid, draw in cursors.items():
    cursor(os.path.join(dc, 'cursors', '%d.png' % cid), draw)

# The Welcome picture: two vessels joined by a stream with an arrow.
welcome = Canvas(96, 64, WHITE)
welcome.rect(8, 16, 30, 50, fill=(208, 224, 240, 255))
welcome.ellipse(70, 32, 14, 14, c=BLUE)
welcome.line(30, 32, 56, 32, GREEN); welcome.line(56, 32, 52, 28, GREEN); welcome.line(56, 32, 52, 36, GREEN)
welcome.line(70, 46, 70, 58, GREEN); welcome.line(70, 58, 90, 58, GREEN)
png(os.path.join(dc, 'welcome.png'), 96, 64, welcome.p)
icon = Canvas(32, 32, (0, 0, 0, 0))
icon.rect(2, 8, 12, 24, fill=WHITE); icon.ellipse(24, 16, 6, 6, c=BLUE); icon.line(12, 16, 18, 16, GREEN)
png(os.path.join(dc, 'app-icon.png'), 32, 32, icon.p, alpha=True)
