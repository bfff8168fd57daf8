#!/usr/bin/python3
# Writes the route fuzzer's seed files: the scenes of the router's tests.
# A scene is flags (bit 0 the grid on, bit 1 inch units), the spacing as a
# double, the boxes (x, y as int16, half side less 5; half side 100 unless
# told) and the streams, each end a byte naming box * 4 + snap point, or
# 255 and a free point.
import math, os, struct

LEFT, RIGHT, TOP, BOTTOM = 0, 1, 2, 3
GRID = 1

def scene(boxes, streams, spacing=50.0, flags=GRID):
    out = bytes([flags]) + struct.pack("<d", spacing)
    out += bytes([len(boxes)])
    for box in boxes:
        x, y, half = box if len(box) == 3 else (*box, 100)
        out += struct.pack("<hhB", x, y, half - 5)
    out += bytes([len(streams)])
    for ends in streams:
        for end in ends:
            if isinstance(end, Free):
                out += bytes([255]) + struct.pack("<hh", end.x, end.y)
            else:
                box, snap = end
                out += bytes([box * 4 + snap])
    return out

class Free:
    def __init__(self, x, y): self.x, self.y = x, y

free = Free

facing = ([(0, 0), (1000, 0)], [((0, RIGHT), (1, LEFT))])
blocked = ([(0, 0), (600, 0), (1200, 0)], [((0, RIGHT), (2, LEFT))])
seeds = {
    "facing-exits": scene(*facing),
    "facing-exits-grid-off": scene(*facing, flags=0),
    "blocking-symbol": scene(*blocked),
    "corridor": scene([(0, 0), (600, -260), (600, 260), (1200, 0)], [((0, RIGHT), (3, LEFT))]),
    "boxed-in-start": scene([(0, 0), (330, 0), (0, 330), (0, -330), (1200, 600)], [((0, RIGHT), (4, LEFT))]),
    # The stream alongside first, then the one routed beside it.
    "stream-alongside": scene([(0, 0), (1000, 0)], [(free(150, 5), free(850, 5)), ((0, RIGHT), (1, LEFT))]),
    "unit-10": scene([(0, 0), (0, 1000)], [((0, RIGHT), (1, RIGHT))], spacing=10.0, flags=0),
    "unit-11": scene([(0, 0), (0, 1000)], [((0, RIGHT), (1, RIGHT))], spacing=11.0, flags=0),
    "free-ends": scene([], [(free(0, 0), free(500, 300))]),
    "one-point": scene([(0, 0)], [((0, RIGHT), (0, RIGHT))]),
    "end-beyond-area": scene([(0, 0), (6050, 3000)], [((0, RIGHT), (1, RIGHT))]),
    "spacing-0": scene(*blocked, spacing=0.0),
    "spacing-half": scene(*blocked, spacing=0.5),
    "spacing-nan": scene(*blocked, spacing=math.nan),
    "spacing-1e300": scene(*blocked, spacing=1e300),
    "inch-units-spacing-0": scene(*blocked, spacing=0.0, flags=GRID | 2),
    # A free start at a dead end beside a small box at the drawing's edge.
    "free-start-dead-end": scene([(6089, 0, 5)], [(free(6100, 69), free(6089, 0))]),
}

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "route")
os.makedirs(here, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(here, name), "wb") as f:
        f.write(data)
