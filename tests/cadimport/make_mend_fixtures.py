#!/usr/bin/python3
"""Writes small DXF files with the traits of files from other programs and
crafted ones, for the import tests:

    layers-first.dxf, layers-between.dxf, layers-after.dxf, layers-nul.dxf
                        three LINEs, one on an empty (or NUL-led) layer name
    utf8-r2007.dxf      AC1021 texts written by ezdxf: two- and three-byte
                        characters, one Windows-1252 lacks, an escape, cuts
                        at 255 and 32 characters that would split one
    utf8-bad.dxf        AC1021 text with invalid UTF-8 sequences
    ansi-r2000.dxf      AC1015 text in Windows-1252 (no $DWGCODEPAGE)
    cyrillic-r2000.dxf  AC1015 text in ANSI_1251
    comma.dxf           numbers with a decimal comma
    ordinary.dxf        insertions of one block that need the paper fit
    extreme.dxf         the same with one insertion of scale 1e300 among them
                        and one LINE reaching 5e12 units out
    points.dxf          100,000 POINTs and one LINE

and utf8-r2007.expected: per TEXT of utf8-r2007.dxf, as ezdxf reads it
(escapes decoded by ezdxf, cut to 255 characters, in Windows-1252 with
"?" for what it lacks), then each entity's layer cut to 32, as hex lines
"T <hex>" and "L <hex>".

Usage: make_mend_fixtures.py OUTDIR
       make_mend_fixtures.py --points FILE
"""
import sys
from pathlib import Path

import ezdxf


def dxf(groups):
    """Groups (code, value) as DXF lines, LF after each."""
    out = bytearray()
    for code, value in groups:
        out += b"%d\n" % code
        out += value if isinstance(value, bytes) else str(value).encode("ascii")
        out += b"\n"
    return bytes(out)


def section(name, body):
    return [(0, "SECTION"), (2, name)] + body + [(0, "ENDSEC")]


def header(version, codepage=None):
    body = [(9, "$ACADVER"), (1, version)]
    if codepage:
        body += [(9, "$DWGCODEPAGE"), (3, codepage)]
    return section("HEADER", body)


def line(layer, x1, y1, x2, y2):
    return [(0, "LINE"), (8, layer), (10, x1), (20, y1), (11, x2), (21, y2)]


def text(value, layer=b"0", x=0, y=0, height=2.5):
    return [(0, "TEXT"), (8, layer), (10, x), (20, y), (40, height), (1, value)]


def file(*sections):
    groups = []
    for s in sections:
        groups += s
    return dxf(groups + [(0, "EOF")])


def layer_files(out):
    cases = {
        "first": [b"", b"A", b"B"],
        "between": [b"A", b"", b"B"],
        "after": [b"A", b"B", b""],
        "nul": [b"A", b"\0X", b"B"],
    }
    for name, layers in cases.items():
        body = []
        for i, layer in enumerate(layers):
            body += line(layer, 0, 0, i + 1, i + 1)
        (out / ("layers-%s.dxf" % name)).write_bytes(file(section("ENTITIES", body)))


# The texts of the AC1021 file: Windows-1252 has the first ones (two of
# them from its 0x80 to 0x9F), not "Ω" and "→"; the long ones put a
# character across the 255th byte.
UTF8_TEXTS = [
    "é°Ø²ŸŠ",
    "Ω → €",
    "28\\U+00B0C \\U+03A9",
    "a" * 253 + "€x",
    "b" * 254 + "éz",
    "c" * 300 + "é",
]
UTF8_LAYERS = ["Ebene-Ü", "L" * 31 + "éx"]


def utf8_files(out):
    doc = ezdxf.new("R2007")
    for name in UTF8_LAYERS:
        doc.layers.add(name)
    msp = doc.modelspace()
    for i, value in enumerate(UTF8_TEXTS):
        msp.add_text(value, dxfattribs={"insert": (0, 10 * i), "height": 2.5,
                                        "layer": UTF8_LAYERS[i % 2]})
    path = out / "utf8-r2007.dxf"
    doc.saveas(path)

    back = ezdxf.readfile(path)
    lines = []
    for e in back.modelspace().query("TEXT"):
        chars = ezdxf.decode_dxf_unicode(e.dxf.text)[:255]
        lines.append("T " + chars.encode("cp1252", errors="replace").hex())
    for e in back.modelspace().query("TEXT"):
        lines.append("L " + e.dxf.layer[:32].encode("cp1252", errors="replace").hex())
    (out / "utf8-r2007.expected").write_text("\n".join(lines) + "\n")

    bad = [
        b"x\xC3",            # a lead byte at the value's end
        b"\xE2\x82y",        # a three-byte character cut short
        b"\xC0\xAF\xED\xA0\x80",   # an overlong form and a surrogate
        b"\xFF\x80z",
        b"ok\\U+12",         # an escape cut short stays as it is
    ]
    (out / "utf8-bad.dxf").write_bytes(
        file(header("AC1021"), section("ENTITIES", sum((text(v, y=i) for i, v in enumerate(bad)), []))))


def ansi_files(out):
    body = text(b"\xE9\xB0\xD8\xB2 \\U+00B0")
    (out / "ansi-r2000.dxf").write_bytes(file(header("AC1015"), section("ENTITIES", body)))
    # In ANSI_1251: "Д" and "й", which Windows-1252 lacks, then "°".
    body = text(b"\xC4\xE9\xB0", layer=b"\xC4")
    (out / "cyrillic-r2000.dxf").write_bytes(
        file(header("AC1015", "ANSI_1251"), section("ENTITIES", body)))


def comma_file(out):
    body = line(b"0", "1", "2", "-6,63671875", "4") + line(b"0", "0", "0", "3,5", "1")
    (out / "comma.dxf").write_bytes(file(section("ENTITIES", body)))


def insert(x, y, scale=1):
    return [(0, "INSERT"), (8, "0"), (2, "BOX"), (10, x), (20, y), (41, scale)]


def fit_files(out):
    blocks = section("BLOCKS", [(0, "BLOCK"), (2, "BOX"), (10, 0), (20, 0)] +
                     line(b"0", 0, 0, 10, 10) + [(0, "ENDBLK")])
    ordinary = insert(0, 0) + insert(3000, 2000) + insert(500, 2500)
    (out / "ordinary.dxf").write_bytes(file(blocks, section("ENTITIES", ordinary)))
    extreme = (insert(0, 0) + insert(3000, 2000) + insert(10, 10, "1e300") + insert(500, 2500) +
               line(b"0", 0, 0, "5e12", 0))
    (out / "extreme.dxf").write_bytes(file(blocks, section("ENTITIES", extreme)))


def points(path, count=100000):
    body = []
    for i in range(count):
        body += [(0, "POINT"), (8, "0"), (10, i % 1000), (20, i // 1000), (30, 0)]
    body += line(b"0", 0, 0, 10, 10)
    Path(path).write_bytes(file(section("ENTITIES", body)))


def main():
    if sys.argv[1] == "--points":
        Path(sys.argv[2]).parent.mkdir(parents=True, exist_ok=True)
        points(sys.argv[2])
        return
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    layer_files(out)
    utf8_files(out)
    ansi_files(out)
    comma_file(out)
    fit_files(out)
    points(out / "points.dxf")


if __name__ == "__main__":
    main()
