#!/usr/bin/python3
"""Decodes the tables an import handed over, dumped byte for byte, and
compares them with what ezdxf reads from the same DXF file: every record
mirrored (y downwards) and scaled (ten drawing units per DXF unit, times
the paper fit's scale).

    check_tables.py DXF DUMPDIR [--fit]

DUMPDIR holds one file per table (arrows, symbols, texts, chars, streams,
vertices, blocks, blockdata, styles: the bytes as handed over), layers (the
ten slot names, a line each) and fit (scale, then the drawing's extents in
DXF units). With --fit the file has no text, and the drawing's extents, the
scale and the block extents are checked against ezdxf's bounding boxes too.
Prints each disagreement; the exit status is 1 when there is one.
"""
import math
import struct
import sys
from pathlib import Path

import ezdxf
from ezdxf import bbox

# The records, from their byte tables (little-endian; x marks pad bytes).
FARROW = struct.Struct("<ddH6xdd")              # x, y, layer, angle, scale
FSYMBOL = struct.Struct("<ddH6xdH6xdH6x")       # x, y, layer, angle, block, scale, id
FSTREAM = struct.Struct("<HHHH")                # count, first vertex, layer, line type
FPOINT = struct.Struct("<dd")
FTEXTHDR = struct.Struct("<ddH2xiH6xdIHH")      # x, y, layer, rotation, italic, height,
                                                # offset, style, owner
HEADER = struct.Struct("<32sHHIH6x4d")          # name, 0, layer, offset, count, extents
LOGFONT = struct.Struct("<5i8B32s")
PRIM_TYPE = struct.Struct("<H")
PRIMS = {
    0: ("line", struct.Struct("<4dH6x")),       # x1, y1, x2, y2, line type
    1: ("polyline", struct.Struct("<HH")),      # count, line type; count FPOINTs follow
    3: ("circle", struct.Struct("<3dH6x")),     # x, y, radius, line type
    4: ("arc", struct.Struct("<5dH6x")),        # x, y, radius, start, end, line type
    5: ("insert", struct.Struct("<32sH6x3d")),  # name, 0, x, y, scale
    6: ("text", struct.Struct("<HH4x5dH6x")),   # style, layer, x, y, rotation, height,
                                                # italic, count; count characters follow
}
ARROW_BLOCK = "__TWKARROW__"

problems = []


def problem(what):
    problems.append(what)


def records(data, fmt):
    if len(data) % fmt.size:
        problem("a table of %d bytes is no whole number of %d-byte records" % (len(data), fmt.size))
    return [fmt.unpack_from(data, i) for i in range(0, len(data) - fmt.size + 1, fmt.size)]


def cstr(raw):
    return raw.split(b"\0", 1)[0].decode("cp1252")


def near(a, b, tol):
    return abs(a - b) <= tol


def round_away(x):
    return int(math.floor(x + 0.5)) if x >= 0 else int(math.ceil(x - 0.5))


def c_mod(a, n):
    return int(math.fmod(a, n))


class Dump:
    def __init__(self, folder):
        d = Path(folder)
        self.arrows = records(d.joinpath("arrows").read_bytes(), FARROW)
        self.symbols = records(d.joinpath("symbols").read_bytes(), FSYMBOL)
        self.texts = records(d.joinpath("texts").read_bytes(), FTEXTHDR)
        self.chars = d.joinpath("chars").read_bytes()
        self.streams = records(d.joinpath("streams").read_bytes(), FSTREAM)
        self.vertices = records(d.joinpath("vertices").read_bytes(), FPOINT)
        self.blocks = records(d.joinpath("blocks").read_bytes(), HEADER)
        self.blockdata = d.joinpath("blockdata").read_bytes()
        styles = d.joinpath("styles").read_bytes()
        self.styles = [cstr(styles[i:i + 32]) for i in range(0, len(styles), 32 + LOGFONT.size)]
        self.layers = d.joinpath("layers").read_text(encoding="cp1252").split("\n")[:10]
        fit = d.joinpath("fit").read_text().split()
        self.scale = float(fit[0])
        self.extents = [float(v) for v in fit[1:5]]

    def text_at(self, offset):
        return cstr(self.chars[offset:])

    def primitives(self, header):
        out = []
        at = header[3]
        for _ in range(header[4]):
            (kind,) = PRIM_TYPE.unpack_from(self.blockdata, at)
            at += PRIM_TYPE.size
            name, fmt = PRIMS[kind]
            fields = list(fmt.unpack_from(self.blockdata, at))
            at += fmt.size
            if name == "polyline":
                n = fields[0]
                fields.append([FPOINT.unpack_from(self.blockdata, at + 16 * i) for i in range(n)])
                at += 16 * n
            elif name == "text":
                n = fields[-1]
                fields.append(self.blockdata[at:at + n].decode("cp1252"))
                at += n
            out.append((name, fields))
        return out


def layer_of(entity):
    return entity.dxf.layer if entity.dxf.hasattr("layer") else "0"


def arrow_of_solid(solid):
    """The arrow test of a SOLID: a triangle, its tip midway over a level base."""
    p = [solid.dxf.get(k) for k in ("vtx0", "vtx1", "vtx2", "vtx3")]
    if p[2].x != p[3].x or p[2].y != p[3].y:
        return None

    def nearly(a, b):
        if a == 0 and b == 0:
            return True
        return abs(a - b) / abs(a if a != 0 else b) * 100 < 0.5

    for first, second, tip in ((1, 2, 0), (0, 2, 1), (0, 1, 2)):
        a, b, t = p[first], p[second], p[tip]
        if nearly(a.y, b.y):
            if not nearly(t.x - a.x, b.x - t.x):
                return None
            return t, 180.0 if t.y < a.y else 0.0
        if nearly(a.x, b.x):
            if not nearly(t.y - a.y, b.y - t.y):
                return None
            return t, 90.0 if t.x < a.x else 270.0
    return None


def kept_vertices(polyline):
    kept = []
    for v in polyline.vertices:
        p = (v.dxf.location.x, v.dxf.location.y)
        if not kept or kept[-1] != p:
            kept.append(p)
    return kept


def text_fields(e):
    return {
        "text": e.dxf.text,
        "style": e.dxf.get("style", "STANDARD"),
        "layer": layer_of(e),
        "x": e.dxf.insert.x,
        "y": e.dxf.insert.y,
        "height": abs(e.dxf.get("height", 0)),
        "rotation": c_mod(round_away(e.dxf.get("rotation", 0)), 360),
        "italic": 1 if e.dxf.get("oblique", 0) != 0 else 0,
    }


def text_is_kept(t):
    return t["height"] != 0 and t["text"] != ""


def expected_blocks(doc):
    """The kept blocks in order, with their primitives relative to the base."""
    kept = []
    for block in doc.blocks:
        # A layout's entities stand in ENTITIES; its block in the file is empty.
        if block.name == ARROW_BLOCK or block.is_any_layout:
            continue
        base = block.block.dxf.base_point
        prims = []
        for e in block:
            kind = e.dxftype()
            if kind == "LINE":
                s, t = e.dxf.start, e.dxf.end
                if (s.x, s.y) != (t.x, t.y):
                    prims.append(("line", [s.x - base.x, s.y - base.y, t.x - base.x, t.y - base.y]))
            elif kind == "POLYLINE":
                v = kept_vertices(e)
                if len(v) >= 2:
                    prims.append(("polyline", [(x - base.x, y - base.y) for x, y in v]))
            elif kind == "CIRCLE" and e.dxf.radius != 0:
                c = e.dxf.center
                prims.append(("circle", [c.x - base.x, c.y - base.y, abs(e.dxf.radius)]))
            elif kind == "ARC" and e.dxf.radius != 0 and e.dxf.start_angle != e.dxf.end_angle:
                c = e.dxf.center
                prims.append(("arc", [c.x - base.x, c.y - base.y, abs(e.dxf.radius),
                                      e.dxf.start_angle, e.dxf.end_angle]))
            elif kind == "INSERT":
                p = e.dxf.insert
                prims.append(("insert", [e.dxf.name[:32], p.x - base.x, p.y - base.y,
                                         abs(e.dxf.get("xscale", 1))]))
            elif kind == "TEXT":
                t = text_fields(e)
                if text_is_kept(t):
                    t["x"] -= base.x
                    t["y"] -= base.y
                    prims.append(("text", t))
        if prims:
            kept.append((block, prims))
    return kept


def expected_drawing(doc, block_names):
    streams, arrows, symbols, texts = [], [], [], []
    for e in doc.modelspace():
        kind = e.dxftype()
        if kind == "LINE":
            s, t = e.dxf.start, e.dxf.end
            if (s.x, s.y) != (t.x, t.y):
                streams.append((layer_of(e), [(s.x, s.y), (t.x, t.y)]))
        elif kind == "POLYLINE":
            v = kept_vertices(e)
            if e.is_closed and len(v) >= 3:
                v.append(v[0])
            if len(v) >= 2:
                streams.append((layer_of(e), v))
        elif kind == "INSERT":
            p = e.dxf.insert
            scale = abs(e.dxf.get("xscale", 1))
            angle = e.dxf.get("rotation", 0)
            if e.dxf.name == ARROW_BLOCK:
                arrows.append((layer_of(e), p.x, p.y, angle, scale))
                continue
            if e.dxf.name not in block_names:
                continue
            symbols.append((layer_of(e), p.x, p.y, angle, block_names.index(e.dxf.name), scale,
                            len(symbols) + 1))
            for a in e.attribs:
                t = text_fields(a)
                if text_is_kept(t) and not (a.dxf.get("flags", 0) & 1):
                    t["owner"] = len(symbols)
                    texts.append(t)
        elif kind == "SOLID":
            arrow = arrow_of_solid(e)
            if arrow:
                tip, angle = arrow
                arrows.append((layer_of(e), tip.x, tip.y, angle, 1.0))
        elif kind in ("TEXT", "ATTRIB"):
            t = text_fields(e)
            if text_is_kept(t) and not (kind == "ATTRIB" and e.dxf.get("flags", 0) & 1):
                t["owner"] = 0
                texts.append(t)
    return streams, arrows, symbols, texts


def compare(what, got, want, tol):
    if isinstance(want, str):
        if got != want:
            problem("%s: %r, ezdxf %r" % (what, got, want))
    elif not near(got, want, tol):
        problem("%s: %r, ezdxf %r" % (what, got, want))


def check(dxf_path, dump, fit):
    doc = ezdxf.readfile(dxf_path)
    f = 10.0 * dump.scale
    tol = 1e-9 * f * 1e4

    def pos(x, y, mirrored=True):
        return x * f, (-y if mirrored else y) * f

    kept = expected_blocks(doc)
    names = [b.name[:32] for b, _ in kept]
    if [cstr(h[0]) for h in dump.blocks] != names:
        problem("blocks %r, ezdxf %r" % ([cstr(h[0]) for h in dump.blocks], names))
        return
    for header, (block, prims) in zip(dump.blocks, kept):
        got = dump.primitives(header)
        where = "block %s" % block.name
        if [g[0] for g in got] != [p[0] for p in prims]:
            problem("%s: primitives %r, ezdxf %r" % (where, [g[0] for g in got], [p[0] for p in prims]))
            continue
        for (kind, g), (_, w) in zip(got, prims):
            w_ = w
            if kind == "line":
                for i, (x, y) in enumerate(((w_[0], w_[1]), (w_[2], w_[3]))):
                    ex, ey = pos(x, y)
                    compare(where + " line x", g[2 * i], ex, tol)
                    compare(where + " line y", g[2 * i + 1], ey, tol)
            elif kind == "polyline":
                if len(g[2]) != len(w_):
                    problem("%s polyline of %d vertices, ezdxf %d" % (where, len(g[2]), len(w_)))
                for (gx, gy), (x, y) in zip(g[2], w_):
                    ex, ey = pos(x, y)
                    compare(where + " vertex x", gx, ex, tol)
                    compare(where + " vertex y", gy, ey, tol)
            elif kind == "circle":
                ex, ey = pos(w_[0], w_[1])
                compare(where + " circle x", g[0], ex, tol)
                compare(where + " circle y", g[1], ey, tol)
                compare(where + " circle r", g[2], w_[2] * f, tol)
            elif kind == "arc":
                # The program reads arcs as the file gave them: not mirrored.
                ex, ey = pos(w_[0], w_[1], mirrored=False)
                for i, e in enumerate((ex, ey, w_[2] * f, w_[3], w_[4])):
                    compare(where + " arc field %d" % i, g[i], e, tol)
            elif kind == "insert":
                compare(where + " insert name", cstr(g[0]), w_[0], 0)
                ex, ey = pos(w_[1], w_[2], mirrored=False)
                compare(where + " insert x", g[2], ex, tol)
                compare(where + " insert y", g[3], ey, tol)
                compare(where + " insert scale", g[4], w_[3], tol)
            elif kind == "text":
                ex, ey = pos(w_["x"], w_["y"], mirrored=False)
                compare(where + " text", g[-1], w_["text"], 0)
                compare(where + " text style", dump.styles[g[0]], w_["style"][:32], 0)
                compare(where + " text layer", dump.layers[g[1]], w_["layer"][:32], 0)
                compare(where + " text x", g[2], ex, tol)
                compare(where + " text y", g[3], ey, tol)
                compare(where + " text rotation", g[4], w_["rotation"], 0)
                compare(where + " text height", g[5], w_["height"] * f, tol)
                compare(where + " text italic", g[6], w_["italic"], 0)
        if fit:
            # Extents relative to the base point, y downwards, scaled.
            base = block.block.dxf.base_point
            box = bbox.extents(e for e in block if e.dxftype() != "ATTDEF")
            want = [(box.extmin.x - base.x) * f, -(box.extmax.y - base.y) * f,
                    (box.extmax.x - base.x) * f, -(box.extmin.y - base.y) * f]
            for i in range(4):
                compare(where + " extents[%d]" % i, header[5 + i], want[i], 1e-3 * f)

    streams, arrows, symbols, texts = expected_drawing(doc, names)
    if len(dump.streams) != len(streams):
        problem("%d streams, ezdxf %d" % (len(dump.streams), len(streams)))
    next_vertex = 0
    for i, (s, (layer, verts)) in enumerate(zip(dump.streams, streams)):
        compare("stream %d layer" % i, dump.layers[s[2]], layer, 0)
        compare("stream %d first vertex" % i, s[1], min(next_vertex, 0xFFFF), 0)
        if s[0] != len(verts):
            problem("stream %d of %d vertices, ezdxf %d" % (i, s[0], len(verts)))
        for (gx, gy), (x, y) in zip(dump.vertices[next_vertex:next_vertex + s[0]], verts):
            ex, ey = pos(x, y)
            compare("stream %d x" % i, gx, ex, tol)
            compare("stream %d y" % i, gy, ey, tol)
        next_vertex += s[0]
    if len(dump.arrows) != len(arrows):
        problem("%d arrows, ezdxf %d" % (len(dump.arrows), len(arrows)))
    for i, (g, (layer, x, y, angle, scale)) in enumerate(zip(dump.arrows, arrows)):
        ex, ey = pos(x, y)
        compare("arrow %d layer" % i, dump.layers[g[2]], layer, 0)
        compare("arrow %d x" % i, g[0], ex, tol)
        compare("arrow %d y" % i, g[1], ey, tol)
        compare("arrow %d angle" % i, g[3], angle, 0)
        compare("arrow %d scale" % i, g[4], scale * dump.scale, tol)
    if len(dump.symbols) != len(symbols):
        problem("%d symbols, ezdxf %d" % (len(dump.symbols), len(symbols)))
    for i, (g, (layer, x, y, angle, block, scale, ident)) in enumerate(zip(dump.symbols, symbols)):
        ex, ey = pos(x, y)
        compare("symbol %d layer" % i, dump.layers[g[2]], layer, 0)
        compare("symbol %d x" % i, g[0], ex, tol)
        compare("symbol %d y" % i, g[1], ey, tol)
        compare("symbol %d angle" % i, g[3], angle, 0)
        compare("symbol %d block" % i, g[4], block, 0)
        compare("symbol %d scale" % i, g[5], scale, tol)
        compare("symbol %d id" % i, g[6], ident, 0)
    if len(dump.texts) != len(texts):
        problem("%d texts, ezdxf %d" % (len(dump.texts), len(texts)))
    for i, (g, t) in enumerate(zip(dump.texts, texts)):
        ex, ey = pos(t["x"], t["y"])
        compare("text %d" % i, dump.text_at(g[6]), t["text"], 0)
        compare("text %d layer" % i, dump.layers[g[2]], t["layer"], 0)
        compare("text %d style" % i, dump.styles[g[7]], t["style"][:32], 0)
        compare("text %d x" % i, g[0], ex, tol)
        compare("text %d y" % i, g[1], ey, tol)
        compare("text %d rotation" % i, g[3], t["rotation"], 0)
        compare("text %d italic" % i, g[4], t["italic"], 0)
        compare("text %d height" % i, g[5], t["height"] * f, tol)
        compare("text %d owner" % i, g[8], t["owner"], 0)

    if fit:
        box = bbox.extents(doc.modelspace())
        want = [box.extmin.x, -box.extmax.y, box.extmax.x, -box.extmin.y]
        for i in range(4):
            compare("drawing extents[%d]" % i, dump.extents[i], want[i], 1e-3)
        dx, dy = (box.extmax.x - box.extmin.x) * 10, (box.extmax.y - box.extmin.y) * 10
        long_side, short_side = (dx, dy) if dx > dy else (dy, dx)
        want_scale = min(1.0, (8410 - 1.0) / short_side, (11890 - 1.0) / long_side)
        if want_scale >= 1.0:
            problem("the extents fixture should not fit A0 at scale 1")
        compare("scale", dump.scale, want_scale, 1e-6 * want_scale)


def main():
    fit = "--fit" in sys.argv[3:]
    check(sys.argv[1], Dump(sys.argv[2]), fit)
    for p in problems:
        print(p)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
