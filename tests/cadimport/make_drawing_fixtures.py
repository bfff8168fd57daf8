#!/usr/bin/python3
"""Writes DXF drawings in R12 and R2000 with ezdxf for the import tests.

    drawing-<version>.dxf  every entity kind the import takes, in blocks and
                           in the drawing, small enough to import at scale 1
    extents-<version>.dxf  no text: lines, polylines, circles, arcs and
                           nested insertions at right angles, too large for
                           A0, so the import must shrink it

Usage: make_drawing_fixtures.py OUTDIR
"""
import sys
from pathlib import Path

import ezdxf


def drawing(version):
    doc = ezdxf.new(version)
    for name in ("PIPES", "EQUIP", "NOTES"):
        doc.layers.add(name)
    doc.styles.add("NOTES", font="arial.ttf")

    valve = doc.blocks.new("VALVE", base_point=(5, 5))
    valve.add_line((0, 0), (10, 10), dxfattribs={"layer": "EQUIP"})
    valve.add_line((0, 10), (10, 0))
    valve.add_circle((5, 5), 2)
    valve.add_arc((5, 5), 4, 10, 5)
    valve.add_polyline2d([(0, 0), (10, 0), (10, 0), (10, 10)])
    valve.add_attdef("TAG", (0, 12))

    pump = doc.blocks.new("PUMP", base_point=(0, 0))
    pump.add_circle((0, 0), 6)
    pump.add_blockref("VALVE", (10, 0), dxfattribs={"xscale": 0.5, "yscale": 0.5, "zscale": 0.5})

    label = doc.blocks.new("LABEL", base_point=(1, 2))
    label.add_line((0, 0), (8, 0))
    label.add_text("L-1", dxfattribs={"insert": (2, 3), "height": 1.5, "style": "NOTES",
                                      "rotation": 30, "oblique": 10})

    arrow = doc.blocks.new("__TWKARROW__")
    arrow.add_solid([(0, 0), (-2, 4), (2, 4)])

    msp = doc.modelspace()
    msp.add_line((0, 0), (100, 50), dxfattribs={"layer": "PIPES"})
    msp.add_polyline2d([(10, 10), (20, 10), (20, 20)], close=True, dxfattribs={"layer": "PIPES"})
    msp.add_polyline2d([(30, 30), (30, 30), (40, 30), (40, 45)])
    valve_ref = msp.add_blockref("VALVE", (50, 50), dxfattribs={
        "layer": "EQUIP", "rotation": 90, "xscale": 2, "yscale": 2, "zscale": 2})
    valve_ref.add_attrib("TAG", "V-101", (50, 60), dxfattribs={"height": 2})
    valve_ref.add_attrib("HIDDEN", "secret", (50, 62), dxfattribs={"height": 2, "flags": 1})
    msp.add_blockref("PUMP", (80, 20), dxfattribs={"layer": "EQUIP"})
    msp.add_blockref("LABEL", (120, 40), dxfattribs={"rotation": 180})
    msp.add_blockref("__TWKARROW__", (60, 40), dxfattribs={
        "rotation": 270, "xscale": 1.5, "yscale": 1.5, "zscale": 1.5})
    msp.add_solid([(0, 0), (10, 5), (10, -5)])
    msp.add_solid([(0, 0), (10, -5), (10, 5)])
    msp.add_text("Feed", dxfattribs={"insert": (5, 70), "height": 2.5, "rotation": 390.6,
                                      "style": "NOTES", "layer": "NOTES"})
    msp.add_text("slanted", dxfattribs={"insert": (5, 80), "height": 3, "oblique": 15})
    msp.add_circle((0, 0), 5)
    return doc


def extents(version):
    doc = ezdxf.new(version)
    tank = doc.blocks.new("TANK", base_point=(0, 0))
    tank.add_line((0, 0), (0, 10))
    tank.add_circle((5, 5), 2)
    tank.add_arc((5, 5), 3, 10, 5)
    tank.add_arc((20, 0), 4, -45, 45)
    tank.add_polyline2d([(-2, -2), (12, -2), (12, 14)])
    cluster = doc.blocks.new("CLUSTER", base_point=(1, 1))
    cluster.add_blockref("TANK", (1, 1))
    cluster.add_blockref("TANK", (21, 1), dxfattribs={"xscale": 0.5, "yscale": 0.5, "zscale": 0.5})
    cluster.add_arc((40, 5), 2, 45, 135)

    msp = doc.modelspace()
    msp.add_line((0, 0), (2000, 1000))
    msp.add_polyline2d([(-100, -50), (-100, 900), (50, 900)])
    for point, angle, scale, name in (((500, 500), 90, 3, "TANK"), ((1500, 200), 180, 2, "CLUSTER"),
                                      ((300, 800), 270, 1, "TANK"), ((2100, 1200), 0, 4, "CLUSTER")):
        msp.add_blockref(name, point, dxfattribs={"rotation": angle, "xscale": scale,
                                                  "yscale": scale, "zscale": scale})
    return doc


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for version in ("R12", "R2000"):
        drawing(version).saveas(out / ("drawing-%s.dxf" % version.lower()))
        extents(version).saveas(out / ("extents-%s.dxf" % version.lower()))


if __name__ == "__main__":
    main()
