#!/usr/bin/python3
"""Where a current drawing file keeps its time stamps, little-endian.

drawing-stamps.py FILE prints two lines, "header OFFSET" and "body OFFSET":
the header's time stamp (a DWORD after the 'KEL' magic, the 33-byte
constant block, the format, kind, two version bytes, the fifth byte, the
four size bytes and the surplus-skip flag) and the body's save time (the
body's first DWORD, after the 40 reserved header bytes, the two texts as
a DWORD length and their bytes, the header object's null reference and the
drawing flag). Fails on any other file, or a header object that is not
null."""
import struct
import sys

BLOCK = b"TARNWICK ARCHIVE\r\n\x1a" + bytes(14)
DRAWING = 100

with open(sys.argv[1], 'rb') as f:
    data = f.read()

if data[:3] != b"KEL" or data[3:3 + len(BLOCK)] != BLOCK:
    sys.exit("not a current archive")
at = 3 + len(BLOCK)
fmt, kind, major, minor, fifth = data[at:at + 5]
if kind != DRAWING:
    sys.exit("not a drawing: kind %d" % kind)
at += 5 + 4 + 1
header = at
at += 4 + 40
for _ in range(2):
    (n,) = struct.unpack_from('<I', data, at)
    at += 4 + n
if data[at] != 0:
    sys.exit("a header object: %d" % data[at])
at += 1
if data[at] != 1:
    sys.exit("the drawing flag is %d" % data[at])
at += 1
print("header", header)
print("body", at)
