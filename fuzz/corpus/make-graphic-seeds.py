#!/usr/bin/python3
# Writes the graphic fuzzer's seed files from the format's tables: a style
# list, a graphic list and an association list, each a DWORD count and
# object references. A graphic's record is its position, relative
# enclosure, flags, identifier, orientation, two scales, layer, used style,
# base style and, when flag bit 3 is set, its vertices; a stream's adds its
# flow byte. The damaged ones are those of the graphic record tests.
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

def head(flags=0, x=0, y=0, enc=(0, 0, 0, 0), ident=0, orientation=0, vs=1.0, hs=1.0, layer=NULL):
    return (u32(x) + u32(y) + b"".join(u32(e) for e in enc) + u8(flags) + u32(ident)
            + u16(orientation) + f32(vs) + f32(hs) + layer)

# Indices in every drawing: KelGraphicStyle class 1, the pen 2, KelGraphic
# class 3, the first graphic 4.
def start(graphics):
    return u32(1) + cls(b"KelGraphicStyle") + text(b"Pipe") + u32(graphics)

def first(flags=0, **kw): return cls(b"KelGraphic") + head(flags, **kw)
def nxt(flags=0, **kw): return old(3) + head(flags, **kw)
SHARED = back(2) + back(2)
NO_ASSOC = u32(0)
VERTEX = cls(b"KelGrLineVertx")   # a new class here: the next two indices

seeds = {
    "sound": start(1) + first() + SHARED + NO_ASSOC,
    # Vertex class 5, vertices 6 and 7; the second graphic 8 with a private
    # style 9 (an old class) and a vertex 10.
    "two-graphics": (start(2)
                     + first(0x09, x=100, y=200, enc=(-5, -5, 15, 25), ident=77, orientation=90, vs=2.0, hs=0.5)
                     + SHARED + u32(2) + VERTEX + u32(100) + u32(200) + old(5) + u32(-40) + u32(230)
                     + nxt(0x08, ident=78) + old(1) + text(b"") + back(2) + u32(1) + old(5) + u32(1) + u32(2)
                     + NO_ASSOC),
    # Association class 5, association 6: leader 4, associate 7 (a second
    # graphic, new at the association).
    "association": (start(1) + first() + SHARED
                    + u32(1) + cls(b"KelGraphicAssociation") + u32(2) + back(4) + old(3) + head() + SHARED),
    "cut-record": (start(1) + first() + SHARED + NO_ASSOC)[:-9],
    "vertex-count-beyond": start(1) + first(0x08) + SHARED + u32(0xFFFFFFFF) + VERTEX + u32(1) + u32(2),
    "pen-as-vertex": start(1) + first(0x08) + SHARED + u32(1) + back(2),
    "new-pen-as-vertex": start(1) + first(0x08) + SHARED + u32(1) + old(1) + text(b"Stray"),
    "null-vertex": start(1) + first(0x08) + SHARED + u32(1) + NULL,
    "vertex-as-style": start(1) + first() + VERTEX + u32(1) + u32(2),
    "layer-is-a-pen": start(1) + first(layer=back(2)) + SHARED,
    "new-layer": start(1) + first(layer=old(1) + text(b"Layer?")) + SHARED,
    "shared-vertex": (start(2) + first(0x08) + SHARED + u32(1) + VERTEX + u32(1) + u32(2)
                      + nxt(0x08) + SHARED + u32(1) + back(6)),
    "vertex-twice": start(1) + first(0x08) + SHARED + u32(2) + VERTEX + u32(1) + u32(2) + back(6),
    "private-referred-again": (start(2) + first() + old(1) + text(b"") + back(2)
                               + nxt() + NULL + back(5) + NO_ASSOC),
    "manager-pen-as-private": start(1) + first() + back(2) + NULL,
    "private-for-two": (start(2) + first() + old(1) + text(b"") + back(2)
                        + nxt() + back(5) + back(2)),
    "nan-scale": start(1) + first(hs=float("nan")) + SHARED,
    "infinite-scale": start(1) + first(vs=float("inf")) + SHARED,
    "unknown-class": start(1) + cls(b"KeNoSuchGraphic"),
    "pen-as-member": (start(1) + first() + SHARED
                      + u32(1) + cls(b"KelGraphicAssociation") + u32(2) + back(4) + back(2)),
    "graphic-as-association": start(1) + first() + SHARED + u32(1) + back(4),
    "association-twice": (start(1) + first() + SHARED
                          + u32(2) + cls(b"KelGraphicAssociation") + u32(1) + back(4) + back(6)),
    "member-count-beyond": (start(1) + first() + SHARED
                            + u32(1) + cls(b"KelGraphicAssociation") + u32(0x7FFFFFFF) + back(4)),
    # A stream (class 3, object 4) read without a style, its vertices of
    # class 5, then its flow byte; and one on the pen, which is no line style.
    "stream-without-style": (start(1) + cls(b"KelGraphicLine") + head(0x08) + NULL + NULL
                             + u32(2) + VERTEX + u32(0) + u32(0) + old(5) + u32(0) + u32(50) + u8(1) + NO_ASSOC),
    "stream-on-a-pen": (start(1) + cls(b"KelGraphicLine") + head(0x08) + SHARED
                        + u32(2) + VERTEX + u32(0) + u32(0) + old(5) + u32(0) + u32(50) + u8(1) + NO_ASSOC),
}

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "graphic")
os.makedirs(here, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(here, name), "wb") as f:
        f.write(data)
