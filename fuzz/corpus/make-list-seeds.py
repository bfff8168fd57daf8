#!/usr/bin/python3
# Writes the list fuzzer's seed files from the format's tables: a list is a
# count and object references; a node is its value, its children, its
# vertices and its style.
import os, struct

MASK = 0xA5

def u32(v): return struct.pack("<I", v & 0xFFFFFFFF)
def text(s): return u32(len(s)) + s
def cls(name): return b"\x80" + struct.pack("<H", len(name)) + bytes(c ^ MASK for c in name)
def old(index): return bytes([0xC0 | (index >> 16)]) + struct.pack("<H", index & 0xFFFF)
def back(index): return bytes([0x40 | (index >> 16)]) + struct.pack("<H", index & 0xFFFF)

# In "tree" the indices go: FuzzNode class 1, node 2, child 3, vertex class 4,
# vertices 5 and 6, style class 7, style 8.
seeds = {
    "empty": u32(0),
    "nulls": u32(3) + b"\x00\x00\x00",
    "tree": (u32(2)
             + cls(b"FuzzNode") + u32(7)
             + u32(1) + old(1) + u32(5) + u32(0) + u32(0) + b"\x00"        # one child, node 3
             + u32(2) + cls(b"KelGrLineVertx") + u32(10) + u32(20)         # class 4, vertex 5
             + old(4) + u32(30) + u32(40)                                  # vertex 6
             + cls(b"KelGraphicStyle") + text(b"Pipe")                     # class 7, style 8
             + b"\x00"),                                                   # a null node
    "shared-child": (u32(2)
                     + cls(b"FuzzNode") + u32(1) + u32(1) + old(1) + u32(2) + u32(0) + u32(0) + b"\x00"
                     + u32(0) + b"\x00"
                     + old(1) + u32(3) + u32(1) + back(3) + u32(0) + b"\x00"),
}

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "list")
os.makedirs(here, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(here, name), "wb") as f:
        f.write(data)
