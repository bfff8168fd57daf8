#!/usr/bin/python3
# Writes the DXF reader fuzzer's small seed files: each line end, comments,
# bad group codes, long lines and every table the reader knows.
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
}
for name, data in seeds.items():
    with open(os.path.join(here, name), "wb") as f:
        f.write(data)
