#!/usr/bin/python3
# Writes the DXF import fuzzer's small seed files: each line end, comments,
# bad group codes, long lines, every table the reader knows, and blocks and
# entities of every kind the import takes.
import os

def lines(*ls, end="\n"):
    return "".join(l + end for l in ls).encode("latin-1")

TABLES = ("0", "SECTION", "2", "TABLES",
          "0", "TABLE", "2", "LTYPE", "0", "LTYPE", "2", "DASHED", "0", "ENDTAB",
          "0", "TABLE", "2", "LAYER", "0", "LAYER", "2", "PIPES", "6", "DASHED",
          "0", "LAYER", "2", "EQUIP", "6", "BYLAYER", "0", "ENDTAB",
          "0", "TABLE", "2", "STYLE", "0", "STYLE", "2", "NOTES", "40", "2.5", "50", "12",
          "0", "ENDTAB", "0", "TABLE", "2", "VPORT", "0", "VPORT", "2", "*ACTIVE", "0", "ENDTAB",
          "0", "ENDSEC")

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "dxf")
os.makedirs(here, exist_ok=True)
seeds = {
    "tables-lf": lines(*TABLES, "0", "EOF"),
    "tables-crlf": lines(*TABLES, "0", "EOF", end="\r\n"),
    "tables-cr": lines(*TABLES, "0", "EOF", end="\r"),
    "tables-lfcr": lines(*TABLES, "0", "EOF", end="\n\r"),
    "comments-and-codes": lines("999", "made by hand", "  0", "SECTION", "   2", "HEADER",
                                "1000", "x", "10", "1,5e3", "70", "99999999999", "0", "ENDSEC"),
    "long-lines": lines("0", "SECTION", "2" + " " * 300, "TABLES", "1", "v" * 400, "0", "ENDSEC"),
    "no-eof": lines("0", "SECTION", "2", "ENTITIES", "0", "LINE", "8", "0", "10", "1"),
    "blocks-and-entities": lines(
        "0", "SECTION", "2", "BLOCKS",
        "0", "BLOCK", "2", "VALVE", "10", "5", "20", "5",
        "0", "LINE", "8", "EQ", "6", "DASHED", "10", "0", "20", "0", "11", "10", "21", "10",
        "0", "POLYLINE", "0", "VERTEX", "10", "0", "0", "VERTEX", "10", "4", "20", "4", "0", "SEQEND",
        "0", "CIRCLE", "10", "5", "20", "5", "40", "2",
        "0", "ARC", "10", "5", "20", "5", "40", "4", "50", "10", "51", "5",
        "0", "TEXT", "1", "V", "7", "NOTES", "40", "1.5", "50", "30", "51", "10",
        "0", "INSERT", "2", "PUMP", "10", "1", "20", "1", "41", "0.5",
        "0", "ATTDEF", "2", "TAG", "0", "TRACE", "0", "ENDBLK",
        "0", "BLOCK", "2", "PUMP", "0", "CIRCLE", "40", "6", "0", "INSERT", "2", "VALVE", "0", "ENDBLK",
        "0", "BLOCK", "2", "__TWKARROW__", "0", "SOLID", "0", "ENDBLK",
        "0", "ENDSEC",
        "0", "SECTION", "2", "ENTITIES",
        "0", "LINE", "8", "PIPES", "11", "100", "21", "50",
        "0", "POLYLINE", "66", "1", "70", "1", "0", "VERTEX", "10", "1", "0", "VERTEX", "10", "5",
        "0", "VERTEX", "20", "5", "0", "SEQEND",
        "0", "INSERT", "2", "VALVE", "10", "50", "20", "50", "41", "2", "50", "90", "66", "1",
        "0", "ATTRIB", "1", "V-101", "40", "2", "0", "ATTRIB", "1", "x", "40", "2", "70", "1",
        "0", "SEQEND",
        "0", "INSERT", "2", "__TWKARROW__", "10", "60", "20", "40", "50", "270",
        "0", "SOLID", "10", "0", "20", "0", "11", "10", "21", "5", "12", "10", "22", "-5",
        "13", "10", "23", "-5",
        "0", "TEXT", "1", "Feed", "40", "2.5", "50", "390.6", "0", "TEXT", "1", "z", "40", "0",
        "0", "CIRCLE", "40", "1", "0", "INSERT", "2", "NONE",
        "0", "ENDSEC", "0", "EOF"),
    "deep-blocks": lines("0", "SECTION", "2", "BLOCKS",
                         *[x for i in range(50, 0, -1)
                           for x in ("0", "BLOCK", "2", "B%d" % i, "0", "INSERT", "2", "B%d" % (i - 1),
                                     "10", "1", "0", "INSERT", "2", "B%d" % (i - 1), "0", "ENDBLK")],
                         "0", "BLOCK", "2", "B0", "0", "LINE", "11", "1", "0", "ENDBLK",
                         "0", "ENDSEC", "0", "SECTION", "2", "ENTITIES",
                         "0", "INSERT", "2", "B50", "41", "1e300", "0", "ENDSEC", "0", "EOF"),
}
for name, data in seeds.items():
    with open(os.path.join(here, name), "wb") as f:
        f.write(data)
