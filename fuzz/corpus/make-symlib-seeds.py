#!/usr/bin/python3
# Writes the library fuzzer's seeds: a small compiled library from the
# format's tables (header, both style managers, a library of one
# definition), and copies of the tests' fixtures of the format before
# version 5. Writes into symlib/ beside itself.
import os, shutil, struct

here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, "symlib")
old = os.path.join(here, "..", "..", "tests", "diagcore", "fixtures", "oldlib")
os.makedirs(out, exist_ok=True)

MASK = 0xA5
BLOCK = b"TARNWICK ARCHIVE\r\n\x1a" + bytes(14)


def u8(v): return bytes([v & 0xFF])
def u16(v): return struct.pack("<H", v & 0xFFFF)
def u32(v): return struct.pack("<I", v & 0xFFFFFFFF)
def text(s): return u32(len(s)) + s
def cls(name): return b"\x80" + u16(len(name)) + bytes(c ^ MASK for c in name)
def old_class(i): return u8(0xC0 | (i >> 16)) + u16(i)
def back(i): return u8(0x40 | (i >> 16)) + u16(i)


header = (b"KEL" + BLOCK + bytes([100, 200, 4, 44, 2]) + bytes([1, 2, 4, 4, 1]) + u32(0) + bytes(40)
          + text(b"notice") + text(b"Symbol Library") + b"\x00")
# Indices: text manager class 1, manager 2; line manager class 3, manager
# 4; line style class 5, style 6; library class 7, library 8; definition
# class 9, definition 10; line class 11, line 12; vertex class 13,
# vertices 14 and 15; snap point class 16, snap point 17.
body = (cls(b"KelTextStyleMgr") + u32(0)
        + cls(b"KelLineStyleMgr") + u32(1)
        + cls(b"KelLineStyle") + text(b"Thin") + u32(0) + u8(0x0D) + u32(0x112233) + u8(0) + u16(254)
        + u16(25) + u32(0x445566) + u8(2)
        + cls(b"KelSymbolLibrary") + text(b"Tiny") + u32(1234) + u32(1)
        + cls(b"KelSymDef") + text(b"Pipe") + text(b"") + u32(1)
        + cls(b"KelSLPLine") + u8(0x02) + back(6) + back(6)
        + u32(2) + cls(b"KelGrLineVertx") + u32(1) + u32(2) + old_class(13) + u32(-3) + u32(4)
        + u32(1) + cls(b"KelSLPSnapPt") + u8(0) + b"\x00\x00" + u32(5) + u32(6))
with open(os.path.join(out, "tiny.cmp"), "wb") as f:
    f.write(header + body)

for name in sorted(os.listdir(old)):
    shutil.copy(os.path.join(old, name), os.path.join(out, "old-" + name))
