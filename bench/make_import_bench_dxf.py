#!/usr/bin/python3
"""Writes the import benchmark's synthetic drawings with ezdxf (R2000):
large.dxf with tens of thousands of lines, polylines, texts and insertions
of a few dozen blocks, double.dxf with twice as many of each, and
small.dxf with one line, one text and one entity the import warns about,
for the fixed cost of each import.

Usage: make_import_bench_dxf.py OUTDIR
"""
import random
import sys
from pathlib import Path

import ezdxf


def drawing(n):
    rnd = random.Random(7)
    doc = ezdxf.new("R2000")
    for i in range(40):
        doc.layers.add("LAYER-%02d" % i)
    doc.styles.add("NOTES", font="arial.ttf")
    blocks = []
    for i in range(50):
        b = doc.blocks.new("SYMBOL-%02d" % i, base_point=(5, 5))
        b.add_circle((5, 5), 4)
        b.add_arc((5, 5), 3, i * 7, i * 7 + 200)
        b.add_line((0, 0), (10, 10))
        b.add_polyline2d([(0, 10), (10, 10), (10, 0)])
        b.add_text("S%d" % i, dxfattribs={"insert": (1, 1), "height": 1.5, "style": "NOTES"})
        blocks.append(b.name)
    msp = doc.modelspace()

    def point():
        return rnd.uniform(0, 5000), rnd.uniform(0, 3000)

    def layer():
        return {"layer": "LAYER-%02d" % rnd.randrange(40)}

    for _ in range(n * 4):
        msp.add_line(point(), point(), dxfattribs=layer())
    for _ in range(n):
        x, y = point()
        msp.add_polyline2d([(x + rnd.uniform(-50, 50), y + rnd.uniform(-50, 50)) for _ in range(8)],
                           close=rnd.random() < 0.3, dxfattribs=layer())
    for i in range(n):
        msp.add_text("Stream %d" % i, dxfattribs=dict(layer(), insert=point(), height=2.5,
                                                       rotation=rnd.choice((0, 90)), style="NOTES"))
    for _ in range(n):
        ref = msp.add_blockref(rnd.choice(blocks), point(), dxfattribs=dict(
            layer(), rotation=rnd.choice((0, 90, 180, 270)), xscale=2, yscale=2, zscale=2))
        if rnd.random() < 0.2:
            ref.add_attrib("TAG", "T-%d" % rnd.randrange(1000), (0, 0), dxfattribs={"height": 2})
    return doc


def small():
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    msp.add_line((0, 0), (100, 50))
    msp.add_text("P-101", dxfattribs={"insert": (10, 10), "height": 2.5})
    msp.add_point((5, 5))
    return doc


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    drawing(5000).saveas(out / "large.dxf")
    drawing(10000).saveas(out / "double.dxf")
    small().saveas(out / "small.dxf")


if __name__ == "__main__":
    main()
