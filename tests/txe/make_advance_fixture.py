#!/usr/bin/python3
"""Writes the advance widths of sample texts as the font files give them,
for the text extent test: one line per face, size and text.

    face <tab> pixels per em <tab> text as Windows-1252 bytes in hex <tab> width in pixels

The faces are the ones the layer maps to the Liberation families; each
font file is found with fc-match and read with fontTools (hmtx advances
through the Unicode cmap, no kerning).

Usage: make_advance_fixture.py OUTFILE
"""
import subprocess
import sys

from fontTools.ttLib import TTFont

FACES = {
    "Arial": "Liberation Sans:style=Regular",
    "Times New Roman": "Liberation Serif:style=Regular",
    "Courier New": "Liberation Mono:style=Regular",
}
SIZES = [11, 20, 42, 97]
TEXTS = [
    "Flow sheet",
    "Pump P-101 12 m\u00b3/h",
    "W\u00e4rmetauscher W-3",
    "\u201cQuoted\u201d \u2013 \u20ac 5,00",
    "iiiiiiiiii",
    "WWWWWW",
    "0123456789",
]


def font_file(pattern):
    out = subprocess.run(["fc-match", "-f", "%{file}", pattern], check=True, capture_output=True, text=True)
    return out.stdout


def main(path):
    rows = []
    for face, pattern in FACES.items():
        font = TTFont(font_file(pattern))
        cmap = font.getBestCmap()
        hmtx = font["hmtx"]
        upem = font["head"].unitsPerEm
        for size in SIZES:
            for text in TEXTS:
                units = sum(hmtx[cmap[ord(c)]][0] for c in text)
                rows.append("%s\t%d\t%s\t%.4f" % (face, size, text.encode("cp1252").hex(), units * size / upem))
    with open(path, "w") as f:
        f.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main(sys.argv[1])
