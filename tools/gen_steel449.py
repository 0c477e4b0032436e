#!/usr/bin/env python3
"""Builds the permissible bending stress table file STEEL449.LIB from the
transcribed BS 449-2 tables in tools/data/bs449/pbc_tables.csv.

Run from anywhere:  python3 tools/gen_steel449.py OUT_FILE

The file is 792 bytes, no header: the table of grade S275, then that of grade
S355, each 18 x 11 signed 16-bit little-endian integers, entry (i, j) at
offset 2 (i + 18 j) of its block. Entries (i, 0), i = 1..17, hold the l/ry
headings, (0, j), j = 1..10, the D/T headings, (i, j) pbc in N/mm2, and (0, 0)
is 0.

Of the printed l/ry rows, 17 are kept (see tools/data/bs449/README.md): with
linear interpolation between them every printed cell is reproduced within
about 1 N/mm2. Row 0 holds the grade's maximum stress, which the printed
tables reach at their lowest slenderness. The values rest on one public
transcription of the printed tables until checked against a printed copy.
"""

import csv
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CSV = os.path.join(HERE, "data", "bs449", "pbc_tables.csv")

SLENDERNESS = [0, 45, 50, 55, 65, 70, 95, 110, 120, 130, 140, 150, 160, 190, 210, 260, 300]
DEPTH_THICKNESS = [5, 10, 15, 20, 25, 30, 35, 40, 45, 50]
GRADES = [("S275", 180), ("S355", 230)]
FILE_BYTES = 792


def read_cells(path):
    cells = {}
    with open(path, newline="") as f:
        for row in csv.DictReader(f):
            grade = row["grade"].strip()
            key = (grade, int(row["l_over_ry"]), int(row["d_over_t"]))
            value = float(row["pbc"])
            if value != int(value):
                sys.exit("pbc %s is not a whole number at %s" % (row["pbc"], key))
            cells[key] = int(value)
    return cells


def block(cells, grade, maximum):
    t = [[0] * 11 for _ in range(18)]
    for i, s in enumerate(SLENDERNESS, start=1):
        t[i][0] = s
    for j, d in enumerate(DEPTH_THICKNESS, start=1):
        t[0][j] = d
    for i, s in enumerate(SLENDERNESS, start=1):
        for j, d in enumerate(DEPTH_THICKNESS, start=1):
            if s == 0:
                t[i][j] = maximum
            else:
                if (grade, s, d) not in cells:
                    sys.exit("no printed value for %s l/ry %d D/T %d" % (grade, s, d))
                t[i][j] = cells[(grade, s, d)]
                if t[i][j] > maximum:
                    sys.exit("%s l/ry %d D/T %d exceeds the grade's maximum" % (grade, s, d))
    out = bytearray()
    for j in range(11):          # the first index runs fastest
        for i in range(18):
            out += struct.pack("<h", t[i][j])
    return bytes(out)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: gen_steel449.py OUT_FILE")
    cells = read_cells(CSV)
    data = b"".join(block(cells, g, m) for g, m in GRADES)
    assert len(data) == FILE_BYTES
    out = sys.argv[1]
    tmp = out + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, out)


if __name__ == "__main__":
    main()
