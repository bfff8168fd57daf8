#!/usr/bin/python3
# Writes the archive fuzzer's seed files from the format's tables.
import os, struct

MASK = 0xA5
BLOCK = b"TARNWICK ARCHIVE\r\n\x1a" + bytes(14)

def text(s): return struct.pack("<I", len(s)) + s
def cls(name): return struct.pack("<H", len(name)) + bytes(c ^ MASK for c in name)
def header(kind): return (b"KEL" + BLOCK + bytes([100, kind, 4, 44, 2, 1, 2, 4, 4, 1])
                          + struct.pack("<I", 0) + bytes(40) + text(b"notice") + text(b"App Drawing"))
def font(face): return struct.pack("<5i8B", -42, 0, 900, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0x22) + text(face)
def item(link): return struct.pack("<4i", 0, 0, 10, 10) + text(b"abc") + font(b"Arial") + b"\x01\x00\x00\x00" + link

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "archive")
os.makedirs(here, exist_ok=True)
seeds = {
    "header-only": header(100) + b"\x00",
    "two-items": header(100) + b"\x00" + b"\x80" + cls(b"FuzzItem") + item(b"\xc0\x01\x00" + item(b"\x40\x02\x00")),
    "raw-points": struct.pack("<d", 3.6) + struct.pack("<hhhh", 1, 2, 3, 4),
}
for name, data in seeds.items():
    with open(os.path.join(here, name), "wb") as f:
        f.write(data)
