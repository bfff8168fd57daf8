#!/usr/bin/python3
# Writes the shape fuzzer's seed files from the format's tables: a style
# list, then a graphic list, each a DWORD count and object references. A
# line style's record is its name, its strokes (a count and references,
# each stroke's pen, offset and width), flags, colour, tick type, spacing
# and size, fill colour and pattern. A graphic's record is its position,
# relative enclosure, flags, identifier, orientation, two scales, layer,
# used style, base style and, when flag bit 3 is set, its vertices; a
# stream's or symbol line's adds the flow byte. The damaged ones are those
# of the shape and stream record tests.
import os, struct

MASK = 0xA5

def u8(v): return bytes([v & 0xFF])
def u16(v): return struct.pack("<H", v & 0xFFFF)
def u32(v): return struct.pack("<I", v & 0xFFFFFFFF)
def f32(v): return struct.pack("<f", v)
def text(s): return u32(len(s)) + s
def cls(name): return b"\x80" + u16(len(name)) + bytes(c ^ MASK for c in name)
def old(index): return u8(0xC0 | (index >> 16)) + u16(index)
def back(index): return u8(0x40 | (index >> 16)) + u16(index)
NULL = b"\x00"

def head(flags=0, x=0, y=0, enc=(0, 0, 0, 0), ident=0, orientation=0, vs=1.0, hs=1.0):
    return (u32(x) + u32(y) + b"".join(u32(e) for e in enc) + u8(flags) + u32(ident)
            + u16(orientation) + f32(vs) + f32(hs) + NULL)

def line_style(name=b"Pipe", width=15, fill=0x01, ticks=0):
    # Class 1, the style 2, the stroke class 3 and stroke 4.
    return (cls(b"KelLineStyle") + text(name) + u32(1) + cls(b"KelLineStylePrimitive")
            + u16(0) + u16(0) + u16(width) + u8(fill) + u32(0x020255FF) + u8(ticks) + u16(254) + u16(25)
            + u32(0x000000C8) + u8(2))

# Every drawing: the line style 2 in the list, then the graphics from 5.
def start(graphics, style=None):
    return u32(1) + (style or line_style()) + u32(graphics)

SHARED = back(2) + back(2)

def vertices(points, first_class=True):
    # The vertex class is new at the first vertex of a drawing: the next
    # index, then one per vertex.
    out = u32(len(points))
    for i, (x, y) in enumerate(points):
        out += (cls(b"KelGrLineVertx") if i == 0 and first_class else old(VERTEX_CLASS)) + u32(x) + u32(y)
    return out

VERTEX_CLASS = 7   # after the shape's class 5 and the shape 6

def shape(name, points, flags=0, styles=SHARED, **kw):
    return cls(name) + head(flags | (0x08 if points else 0), **kw) + styles + (vertices(points) if points else b"")

RECT = [(0, 0), (0, 100), (200, 100), (200, 0), (0, 0)]
TRIANGLE = [(100, 0), (0, 80), (200, 80), (100, 0)]
BOX = [(0, 0), (200, 100)]
ARC = [(0, 0), (200, 100), (200, 50), (100, 0)]

seeds = {
    "rectangle": start(1) + shape(b"KelGraphicRect", RECT, x=100, y=50, enc=(-108, -58, 109, 59)),
    "triangle": start(1) + shape(b"KelGraphicTriangle", TRIANGLE, x=100, y=40),
    "ellipse": start(1) + shape(b"KelGraphicEllipse", BOX, x=100, y=50),
    "ellipse-at-30": start(1) + shape(b"KelGraphicEllipse", BOX, x=100, y=50, orientation=30),
    "flipped-arc": start(1) + shape(b"KelGraphicArc", ARC, flags=0x04, orientation=180),
    "arc-at-45": start(1) + shape(b"KelGraphicArc", ARC, orientation=45),
    "filled-ticked-rectangle": start(1, line_style(fill=0x02, ticks=3)) + shape(b"KelGraphicRect", RECT),
    "snap-marker": start(1) + cls(b"KelGraphicSnap") + head(x=40, y=40) + NULL + NULL,
    # A private copy of the line style as the used style: class 1, object 7.
    "private-style": (start(1) + cls(b"KelGraphicEllipse") + head(0x08) + old(1) + text(b"") + u32(0)
                      + u8(1) + u32(0) + u8(0) + u16(254) + u16(25) + u32(0) + u8(2) + back(2)
                      + u32(2) + cls(b"KelGrLineVertx") + u32(0) + u32(0) + old(8) + u32(20) + u32(10)),
    "rectangle-of-one-vertex": start(1) + shape(b"KelGraphicRect", [(5, 5)]),
    "triangle-without-style": start(1) + shape(b"KelGraphicTriangle", TRIANGLE, styles=NULL + NULL),
    "ellipse-of-one-corner": start(1) + shape(b"KelGraphicEllipse", [(5, 5)]),
    "ellipse-without-vertices": start(1) + shape(b"KelGraphicEllipse", []),
    "arc-without-end": start(1) + shape(b"KelGraphicArc", ARC[:3]),
    # A style of the base class, not a line style, as the rectangle's.
    "rectangle-on-a-foreign-style": (u32(1) + cls(b"KelGraphicStyle") + text(b"Pen") + u32(1)
                                     + cls(b"KelGraphicRect") + head(0x08) + back(2) + back(2)
                                     + u32(1) + cls(b"KelGrLineVertx") + u32(1) + u32(2)),
}

# Symbols, texts and arrows. A text style's record is its name, flags, font
# (five LONGs, eight bytes, the face), the two alignment codes and colour;
# a definition's its name, data-sheet name, primitives and snap points, each
# a count and references; a primitive's its flags, used and base style,
# vertices when flag bit 1 is set, and a snap point's own position after.
def text_style(name=b"Label"):
    return (cls(b"KelTextStyle") + text(name) + u8(0) + u32(-20) + u32(0) + u32(0) + u32(0) + u32(400)
            + bytes(8) + text(b"DejaVu Sans") + u8(1) + u8(4) + u32(0x02000000))

# The line style 2 (stroke 4), then the definition: class 5, object 6,
# its rectangle class 7, object 8, the vertex class 9, vertices 10 to 14,
# the snap-point class 15 and snap points 16 and 17.
def symdef():
    box = u32(5) + cls(b"KelGrLineVertx") + u32(0) + u32(0)
    for x, y in [(0, 50), (40, 50), (40, 0), (0, 0)]:
        box += old(9) + u32(x) + u32(y)
    return (cls(b"KelSymDef") + text(b"Tank") + text(b"") + u32(1) + cls(b"KelSLPRect") + u8(0x02)
            + back(2) + back(2) + box + u32(2) + cls(b"KelSLPSnapPt") + u8(0) + NULL + NULL + u32(20) + u32(0)
            + old(15) + u8(0) + NULL + NULL + u32(20) + u32(50))

seeds.update({
    "arrow": start(1) + cls(b"KelGraphicArrow") + head(x=40, y=30, orientation=30, vs=0.5) + NULL + NULL,
    "flipped-arrow": start(1) + cls(b"KelGraphicArrow") + head(0x04, x=40, y=30) + SHARED,
    "text": (u32(1) + text_style() + u32(1) + cls(b"KelGraphicText") + head(x=5, y=5, orientation=90)
             + back(2) + back(2) + text(b"Two\rlines") + u32(7)),
    "text-on-a-line-style": start(1) + cls(b"KelGraphicText") + head() + SHARED + text(b"x") + u32(0),
    "symbol": (u32(2) + line_style() + symdef() + u32(1) + cls(b"KelGraphicSymbol")
               + head(0x04, x=30, y=30, orientation=90, hs=0.5) + back(6) + back(6)),
    "symbol-on-a-line-style": start(1) + cls(b"KelGraphicSymbol") + head() + SHARED,
    "symbol-without-definition": start(1) + cls(b"KelGraphicSymbol") + head() + NULL + NULL,
})

STREAM = [(0, -100), (0, 100), (200, 100)]
CROSSING = [(-100, 0), (100, 0), (100, 200)]

def stream(name, points, flow=0x01, styles=SHARED, first_class=True, **kw):
    return (cls(name) + head(0x08 if points else 0, **kw) + styles
            + (vertices(points, first_class) if points else b"") + u8(flow))

seeds.update({
    "stream": start(1) + stream(b"KelGraphicLine", STREAM),
    "stream-backward": start(1) + stream(b"KelGraphicLine", STREAM, flow=0x00),
    "stream-reserved-flow-bits": start(1) + stream(b"KelGraphicLine", STREAM, flow=0xFF),
    "symbol-line": start(1) + stream(b"KelGraphicSymLine", STREAM),
    "stream-of-one-vertex": start(1) + stream(b"KelGraphicLine", [(5, 5)]),
    "stream-without-vertices": start(1) + stream(b"KelGraphicLine", []),
    "stream-without-style": start(1) + stream(b"KelGraphicLine", STREAM, styles=NULL + NULL),
    # Two streams crossing each other: the second is a new object of the
    # stream class 5, its vertices of the vertex class 7.
    "crossing-streams": (start(2) + stream(b"KelGraphicLine", STREAM)
                         + old(5) + head(0x08) + SHARED + u32(3)
                         + b"".join(old(VERTEX_CLASS) + u32(x) + u32(y) for x, y in CROSSING) + u8(1)),
    "stream-cut-in-its-flow": start(1) + stream(b"KelGraphicLine", STREAM)[:-1],
    "stream-on-a-foreign-style": (u32(1) + cls(b"KelGraphicStyle") + text(b"Pen") + u32(1)
                                  + cls(b"KelGraphicLine") + head(0x08) + back(2) + back(2)
                                  + u32(2) + cls(b"KelGrLineVertx") + u32(1) + u32(2) + old(5) + u32(9)
                                  + u32(2) + u8(1)),
})

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "shape")
os.makedirs(here, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(here, name), "wb") as f:
        f.write(data)
