#!/usr/bin/python3
# Writes the layer fuzzer's seed files: a manager is its layers and views
# (each a count and object references), then the draw layer and the active
# view as references.
import os, struct

MASK = 0xA5

def u32(v): return struct.pack("<I", v & 0xFFFFFFFF)
def text(s): return u32(len(s)) + s
def cls(name): return b"\x80" + struct.pack("<H", len(name)) + bytes(c ^ MASK for c in name)
def old(index): return bytes([0xC0 | (index >> 16)]) + struct.pack("<H", index & 0xFFFF)
def back(index): return bytes([0x40 | (index >> 16)]) + struct.pack("<H", index & 0xFFFF)
NULL = b"\x00"

def layer(name): return text(name) + u32(0) + NULL   # no definitions, none active

# Indices: KelLayer class 1, layers 2 and 3, KelLayerView class 4, views 5 and 6.
layers = u32(2) + cls(b"KelLayer") + layer(b"Pipes") + old(1) + layer(b"Valves")
views = (u32(2)
         + cls(b"KelLayerView") + text(b"Process") + u32(2) + back(2) + back(3) + back(3)
         + old(4) + text(b"Empty") + u32(0) + NULL)
seeds = {
    "empty": u32(0) + u32(0) + NULL + NULL,
    "draw-layer": layers + u32(0) + back(3) + NULL,
    "active-view": layers + views + NULL + back(5),
    "both": layers + views + back(2) + back(6),
}

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "layer")
os.makedirs(here, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(here, name), "wb") as f:
        f.write(data)
