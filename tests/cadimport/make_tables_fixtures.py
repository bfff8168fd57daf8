#!/usr/bin/python3
"""Writes small DXF files in R12 and R2000 with ezdxf, and beside each the
names that ezdxf reads back from it: one line per entry, in table order.

    L <tab> layer <tab> line type
    T <tab> line type
    S <tab> style <tab> fixed height <tab> oblique angle

Usage: make_tables_fixtures.py OUTDIR
"""
import sys
from pathlib import Path

import ezdxf

LONG = "Process-Water-Return-Line-To-Cooling-Tower-7"  # longer than 32


def build(version):
    doc = ezdxf.new(version)
    doc.linetypes.add("DASHED", pattern=[0.6, 0.5, -0.1], description="Dashed __ __")
    doc.linetypes.add("DOT", pattern=[0.2, 0.0, -0.2], description="Dot . . .")
    doc.linetypes.add(LONG, pattern=[0.3, 0.2, -0.1], description="long name")
    doc.layers.add("PIPES", linetype="DASHED", color=1)
    doc.layers.add("Instruments", linetype="DOT", color=3)
    doc.layers.add(LONG, linetype=LONG, color=5)
    doc.layers.add("Equipment", color=7)
    doc.styles.add("NOTES", font="arial.ttf").dxf.height = 2.5
    slanted = doc.styles.add("SLANTED", font="isocp.shx")
    slanted.dxf.oblique = 15.0
    doc.modelspace().add_line((0, 0), (10, 5), dxfattribs={"layer": "PIPES"})
    return doc


def names(path):
    doc = ezdxf.readfile(path)
    lines = []
    for ltype in doc.linetypes:
        lines.append("T\t" + ltype.dxf.name)
    for layer in doc.layers:
        lines.append("L\t%s\t%s" % (layer.dxf.name, layer.dxf.linetype))
    for style in doc.styles:
        lines.append("S\t%s\t%r\t%r" % (style.dxf.name, style.dxf.height, style.dxf.oblique))
    return "\n".join(lines) + "\n"


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for version, stem in (("R12", "tables-r12"), ("R2000", "tables-r2000")):
        dxf = out / (stem + ".dxf")
        build(version).saveas(dxf)
        (out / (stem + ".names")).write_text(names(dxf))


if __name__ == "__main__":
    main()
