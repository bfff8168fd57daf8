#!/usr/bin/python3
"""Lists, for every DXF file under the sample folders given, the layer and
block names that ezdxf finds in it, in Windows-1252 as the import hands
them over ("?" for a character it lacks):

    F <tab> path <tab> read | unreadable
    L <tab> name        (the LAYER table's entries and every entity's layer)
    B <tab> name

Names are hex-encoded, so blanks and odd bytes survive the trip.

Usage: list_sample_names.py OUTFILE FOLDER...
"""
import sys
from pathlib import Path

import ezdxf


def encoded(name):
    return name.encode("cp1252", errors="replace").hex()


def names(path):
    doc = ezdxf.readfile(path)
    layers = {layer.dxf.name for layer in doc.layers}
    blocks = set()
    for block in doc.blocks:
        blocks.add(block.name)
        for entity in block:
            if entity.dxf.hasattr("layer"):
                layers.add(entity.dxf.layer)
    for entity in doc.modelspace():
        if entity.dxf.hasattr("layer"):
            layers.add(entity.dxf.layer)
    return ([encoded(n) for n in sorted(layers)], [encoded(n) for n in sorted(blocks)])


def main():
    out = []
    files = sorted(p for folder in sys.argv[2:] for p in Path(folder).rglob("*")
                   if p.suffix.lower() == ".dxf" and p.is_file())
    for path in files:
        try:
            layers, blocks = names(path)
        except Exception:  # ezdxf refuses it: nothing to compare with
            out.append("F\t%s\tunreadable" % path)
            continue
        out.append("F\t%s\tread" % path)
        out.extend("L\t" + n for n in layers)
        out.extend("B\t" + n for n in blocks)
    Path(sys.argv[1]).write_text("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
