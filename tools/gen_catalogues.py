#!/usr/bin/env python3
"""Builds model/catalogues_tables.cpp from the published section data in
tools/data/sections/ (sheet piles, UB and UC rolled sections).

Run from anywhere:  python3 tools/gen_catalogues.py [--check]
(--check only compares the committed file with what would be generated.)
The generated file is committed; the running program reads no data file.

Rules applied here:
- Rows whose values the program has always shown (the reference rows below)
  override the published tables, which round to fewer figures.
- Rows that are the same section under two names hold identical values; an
  override is copied to its twin, and the script stops if twins differ.
- A sheet pile cell left empty in the data (no public table found) becomes 0
  in the table with its bit set in the row's missing-property mask, so every
  use of the section can refuse it by name.  Values are never estimated.
"""

import csv
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
DATA = os.path.join(HERE, "data", "sections")
OUT = os.path.join(ROOT, "model", "catalogues_tables.cpp")

STEEL_FIELDS = ["depth", "width", "flange_thickness", "web_thickness", "root_radius", "area", "mass",
                "ixx", "zxx", "sxx", "iyy", "zyy", "syy"]

# Sheet pile value columns in record order, with the bit of the missing mask
# (the same bits as SheetPileField in model/catalogues.h).
PILE_FIELDS = [
    ("default_yield", "kSpDefaultYield"),
    ("depth_of_pair", "kSpDepthOfPair"),
    ("width_of_single", "kSpWidthOfSingle"),
    ("flange_thickness", "kSpFlangeThickness"),
    ("web_thickness", "kSpWebThickness"),
    ("flat_of_pan", "kSpFlatOfPan"),
    ("weight", "kSpWeight"),
    ("elastic_modulus", "kSpElasticModulus"),
    ("plastic_modulus", "kSpPlasticModulus"),
]

# Reference rows: values the program reproduces exactly.
UC_REFERENCE = {
    1: "152.4 152.2 6.8 5.8 7.6 29.3 23 1250 164 182 399.9 52.6 80.2",
    42: "600 476 140 100 15.4 1650 1299 754600 25150 33250 254400 10690 16670",
    43: "200.2 205.9 9.5 9.5 10.2 57.2 44.9 4100 409.6 458.9 1384 134.4 206.1",
    50: "303.7 308.7 13.3 13.3 15.2 120.9 94.9 20040 1320 1474 6529 423 648",
    60: "244 260 9.5 6.5 24 69 54.1 7981 654.1 714.5 2788 214.5 327.7",
    102: "200 205 9 9 10 54.1 42.5 3888 388.8 434.5 1294 126.2 193.4",
    132: "372 402 26 26 15 294 231 70260 3777 4312 28200 1403 2158",
}
UB_REFERENCE = {
    1: "127 76 7.6 4 7.6 16.5 13 473.4 74.6 84.2 55.7 14.7 22.6",
    50: "533.1 209.3 15.6 10.1 12.7 117.4 92.1 55230 2072 2360 2389 228.3 355.6",
    104: "1061 451 99.1 55 19 1372 1077 2377000 44790 53390 152700 6773 10740",
    137: "78 46 4.2 3.2 5 6.3 4.9 64.1 16.4 18.9 6.9 3 4.7",
    146: "267 135 8.7 5.5 15 39.2 30.7 4917 368 413 358 53 82.3",
    155: "750 264 15.5 12 17 171 134 150700 4018 4644 4788 362 570",
    160: "91 100 5.5 4.2 12 15.6 12.2 236.5 52 58.4 92.1 18.4 28.4",
    184: "927 418 32 19.3 19 437.2 344 645000 13920 15700 39010 1867 2880",
    200: "982 400 27.1 16.5 30 377.6 296 620300 12630 14260 28960 1448 2243",
    212: "1075.4 458 31 20 35 500.8 393.1 983100 18280 20670 47950 2094 3308",
    215: "1087.4 460 37 22 35 577.5 453.3 1165000 21430 24230 58350 2537 3993",
}
# name, shape, rolling, then the nine values in PILE_FIELDS order
PILE_REFERENCE = {
    1: ("AU 14", "U", "H", "270 408 750 10 8.3 303 103.8 1405 1663"),
    5: ("AU 23", "U", "H", "270 447 750 13 9.5 336 136.1 2270 2600"),
    14: ("PU 22+1", "U", "H", "270 450 600 13.1 10 297 150.7 2335 2735"),
    44: ("AZ 18-800", "Z", "H", "270 449 800 8.5 8.5 428 100.9 1840 2135"),
    86: ("PAL 30 30", "Z", "C", "275 89 330 3 3 260 29.4 112 0"),
    113: ("Larssen 755", "U", "H", "355 450 750 11.7 10 338 127.5 2000 0"),
    143: ("Trench Sheet 3.4", "Z", "C", "235 35 175 3.4 3.4 110 32.9 48.3 0"),
    159: ("Mabey M15", "Z", "C", "460 75 247 6 6 175 67.9 186 0"),
    188: ("SP-4W", "U", "H", "295 420 600 18 12 490 177 2700 0"),
}

# Same section under two names: (table, row) pairs that must hold equal values.
def steel_twins():
    pairs = [(("uc", a), ("uc", b)) for a, b in zip([31, 33] + list(range(35, 41)),
                                                       [90, 92] + list(range(94, 100)))]
    pairs += [(("uc", 60), ("ub", 168)), (("uc", 68), ("ub", 171))]
    pairs += [(("ub", a), ("ub", a + 92)) for a in range(92, 108)]
    pairs += [(("ub", 108), ("ub", 200))]
    pairs += [(("ub", a), ("ub", a + 89)) for a in range(112, 121)]
    pairs += [(("ub", 135), ("ub", 210)), (("ub", 136), ("ub", 211))]
    return pairs

# Sheet pile rows 30 to 41 (GU) are rows 9 to 20 (PU) under other names.
PILE_TWINS = [(a, a + 21) for a in range(9, 21)]

# Sheet pile groups: rows, shape, rolling, default yield (with exceptions),
# and whether a plastic modulus is published for the group.
PILE_GROUPS = [
    (1, 6, "U", "H", 270, {}, True),
    (7, 20, "U", "H", 270, {}, True),
    (21, 43, "U", "H", 270, {}, True),
    (44, 85, "Z", "H", 270, {}, True),
    (86, 95, "Z", "C", 275, {}, False),
    (96, 103, "Z", "C", 275, {}, False),
    (104, 112, "Z", "C", 275, {}, False),
    (113, 128, "U", "H", 355, {}, True),
    (129, 142, "Z", "H", 355, {}, True),
    (143, 144, "Z", "C", 235, {}, False),
    (145, 146, "Z", "C", 275, {}, False),
    (147, 150, "Z", "C", 275, {}, False),
    (151, 153, "Z", "C", 275, {}, False),
    (154, 159, "Z", "C", 275, {156: 355, 158: 355, 159: 460}, False),
    (160, 160, "Z", "C", 460, {}, False),
    (161, 162, "Z", "C", 460, {}, False),
    (163, 170, "Z", "C", 275, {166: 355, 167: 235}, False),
    (171, 174, "Z", "C", 270, {}, False),
    (175, 188, "U", "H", 295, {}, False),
]
NO_PLASTIC_ROWS = {113}


def fail(msg):
    sys.stderr.write("gen_catalogues: " + msg + "\n")
    sys.exit(1)


NUMBER = re.compile(r"-?\d+(\.\d+)?")


def literal(text):
    """C++ float literal written from the decimal text as published."""
    if not NUMBER.fullmatch(text):
        fail("not a plain number: %r" % text)
    return text + ("f" if "." in text else ".0f")


def c_string(s):
    if any(ord(c) < 32 or ord(c) > 126 or c in '"\\' for c in s):
        fail("unexpected character in name %r" % s)
    if len(s) > 20:
        fail("name longer than 20 characters: %r" % s)
    return '"' + s + '"'


def read_csv(name, count):
    with open(os.path.join(DATA, name), newline="", encoding="utf-8") as f:
        rows = list(csv.DictReader(f))
    if len(rows) != count:
        fail("%s: %d rows, expected %d" % (name, len(rows), count))
    for i, r in enumerate(rows, 1):
        if int(r["row"]) != i:
            fail("%s: row %s out of order" % (name, r["row"]))
    return rows


def build_steel():
    tables = {"uc": read_csv("uc_sections.csv", 132), "ub": read_csv("ub_sections.csv", 215)}
    values = {t: [[r[f] for f in STEEL_FIELDS] for r in rows] for t, rows in tables.items()}
    for t, ref in (("uc", UC_REFERENCE), ("ub", UB_REFERENCE)):
        for row, text in ref.items():
            vals = text.split()
            assert len(vals) == 13
            values[t][row - 1] = vals
    reference = {("uc", r) for r in UC_REFERENCE} | {("ub", r) for r in UB_REFERENCE}
    for a, b in steel_twins():
        va, vb = values[a[0]][a[1] - 1], values[b[0]][b[1] - 1]
        if a in reference and b in reference:
            if [float(x) for x in va] != [float(x) for x in vb]:
                fail("reference twins differ: %s %s" % (a, b))
        elif a in reference:
            values[b[0]][b[1] - 1] = list(va)
        elif b in reference:
            values[a[0]][a[1] - 1] = list(vb)
        elif [float(x) for x in va] != [float(x) for x in vb]:
            fail("twin rows differ in the data: %s %s" % (a, b))
    for t in values:
        for i, vals in enumerate(values[t], 1):
            for v in vals:
                literal(v)
                if float(v) <= 0:
                    fail("%s row %d: value %s not positive" % (t, i, v))
    return tables, values


def build_piles():
    rows = read_csv("sheet_piles.csv", 188)
    out = []
    for i, r in enumerate(rows, 1):
        vals = [r[f] for f, _ in PILE_FIELDS]
        name, shape, rolling = r["name"], r["shape_type"], r["rolling"]
        if i in PILE_REFERENCE:
            rn, shape, rolling, text = PILE_REFERENCE[i]
            if rn != name:
                fail("sheet pile row %d is %r, expected %r" % (i, name, rn))
            vals = text.split()
        out.append([name, shape, rolling, vals])
    for a, b in PILE_TWINS:
        if a in PILE_REFERENCE:
            out[b - 1][3] = list(out[a - 1][3])
        elif [x for x in out[a - 1][3]] != [x for x in out[b - 1][3]]:
            fail("sheet pile twins %d and %d differ" % (a, b))
    # group checks: shape, rolling, yield, plastic modulus
    for lo, hi, shape, rolling, yld, exceptions, plastic in PILE_GROUPS:
        for i in range(lo, hi + 1):
            name, s, rl, vals = out[i - 1]
            if s != shape or rl != rolling:
                fail("sheet pile row %d: shape/rolling %s%s" % (i, s, rl))
            if vals[0] == "" or float(vals[0]) != exceptions.get(i, yld):
                fail("sheet pile row %d: yield %s" % (i, vals[0]))
            pm = vals[8]
            if (not plastic or i in NO_PLASTIC_ROWS) and pm not in ("0", ""):
                fail("sheet pile row %d: plastic modulus %s where none is published" % (i, pm))
            if (not plastic or i in NO_PLASTIC_ROWS) and pm == "":
                vals[8] = "0"
    for name, s, rl, vals in out:
        for v in vals:
            if v != "":
                literal(v)
    return out


def main():
    steel_rows, steel = build_steel()
    piles = build_piles()

    lines = []
    w = lines.append
    w("// Generated by tools/gen_catalogues.py from tools/data/sections/*.csv; do not edit.")
    w("// Built-in section tables: sheet piles, UC/UBP/HD/HP and UB/IPE/HE/HL/HLZ sections.")
    w('#include "model/catalogues_tables.h"')
    w("")
    w("const SheetPileRow kSheetPileRows[kSheetPileCatalogueRows] = {")
    for i, (name, shape, rolling, vals) in enumerate(piles, 1):
        missing = [bit for (f, bit), v in zip(PILE_FIELDS, vals) if v == ""]
        depth_missing = vals[1] == ""
        modulus_missing = vals[7] == ""
        if depth_missing or modulus_missing:
            missing.append("kSpInertia")
        nums = ", ".join(literal(v) if v != "" else "0.0f" for v in vals)
        mask = " | ".join(missing) if missing else "0"
        w("    {%s, '%s', '%s', %s, %s},  // %d" % (c_string(name), shape, rolling, nums, mask, i))
    w("};")
    w("")
    for t, cname, count in (("uc", "kUCRows", 132), ("ub", "kUBRows", 215)):
        w("const SteelRow %s[%d] = {" % (cname, count))
        for i, (r, vals) in enumerate(zip(steel_rows[t], steel[t]), 1):
            w("    {%s, {%s}},  // %d" % (c_string(r["name"]), ", ".join(literal(v) for v in vals), i))
        w("};")
        w("")
    text = "\n".join(lines) + "\n"
    if "--check" in sys.argv[1:]:
        with open(OUT, encoding="utf-8") as f:
            if f.read() != text:
                fail("%s is out of date; run tools/gen_catalogues.py" % os.path.relpath(OUT, ROOT))
        print("up to date")
        return
    with open(OUT, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    incomplete = [(i, p[0]) for i, p in enumerate(piles, 1) if any(v == "" for v in p[3])]
    print("wrote %s: %d sheet piles (%d with missing properties), %d UC, %d UB"
          % (os.path.relpath(OUT, ROOT), len(piles), len(incomplete), len(steel["uc"]), len(steel["ub"])))


if __name__ == "__main__":
    main()
