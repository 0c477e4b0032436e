#!/usr/bin/env bash
# tarq-print --dxf with the cofferdam views on the braced cofferdam example:
# each of frame-layout, cofferdam-plan and cofferdam-section (and the older
# names section, plan and frame1) writes a DXF file that ezdxf reads with a
# clean audit, with what the drawing is made of, and the plan is as wide and
# as long as the wall round the cofferdam and the frame inside it; the cross
# section's entities lie on their layers at a size for a full-size drawing,
# and the plans' walls and frames on theirs. The --bmp
# views give Windows bitmaps.
#
#   test_tarq_print_cofferdam.sh TARQ-PRINT STEEL449.LIB EXAMPLE.ryn WORK-FOLDER
set -euo pipefail
bin="$1"
table="$2"
example="$3"
work="$4"
rm -rf "$work"
mkdir -p "$work/data/TARQ/RYN"
cp "$table" "$work/data/TARQ/RYN/"
export QT_QPA_PLATFORM=offscreen XDG_DATA_HOME="$work/data" HOME="$work"

fail() { echo "FAIL: $*" >&2; exit 1; }

py=""
for p in /usr/bin/python3 python3; do
  if "$p" -c 'import ezdxf' 2>/dev/null; then py="$p"; break; fi
done
[ -n "$py" ] || fail "no Python with ezdxf (python3-ezdxf)"

for view in frame-layout cofferdam-plan cofferdam-section section plan frame1 frame2; do
  "$bin" "$example" --dxf "$view" "$work/$view.dxf" </dev/null 2>"$work/$view.err" \
    || fail "tarq-print --dxf $view exited with $?: $(cat "$work/$view.err")"
  "$py" - "$work/$view.dxf" "$view" >"$work/$view.txt" <<'PYEOF' || fail "ezdxf check of $view: $(cat "$work/$view.txt")"
import sys, ezdxf
from ezdxf import bbox
doc = ezdxf.readfile(sys.argv[1])
view = sys.argv[2]
auditor = doc.audit()
if auditor.has_errors:
    sys.exit("audit errors: %s" % [str(e) for e in auditor.errors])
msp = doc.modelspace()
# Millimetres declared, and layers in colour 7 (black on white, white on
# black): a drawing in colour 255 vanishes on a white background.
if doc.header.get("$INSUNITS") != 4:
    sys.exit("$INSUNITS %r, expected 4 (millimetres)" % doc.header.get("$INSUNITS"))
for l in doc.layers:
    if l.dxf.name.startswith("TARQ") and l.dxf.color != 7:
        sys.exit("layer %s in colour %d" % (l.dxf.name, l.dxf.color))
kinds = sorted({e.dxftype() for e in msp})
want = {"frame-layout": ["LINE"], "frame1": ["LINE"], "frame2": ["LINE"],
        "cofferdam-plan": ["LINE"], "plan": ["LINE"],
        "cofferdam-section": ["ARC", "LINE", "TEXT"], "section": ["ARC", "LINE", "TEXT"]}[view]
if kinds != want:
    sys.exit("entities %s, expected %s" % (kinds, want))
# No arc may have been turned into one with a radius line: every angle
# within 0..360.
for a in msp.query("ARC"):
    if not (0 <= a.dxf.start_angle < 360 and 0 <= a.dxf.end_angle < 360):
        sys.exit("arc angles %s %s" % (a.dxf.start_angle, a.dxf.end_angle))
# The cross section at full size: each kind of entity on its declared
# layer (the wall's outline, the steel, the ground, water and strata lines
# with their marks, the texts), the ground, water and strata lines across
# the drawing rather than a few millimetres beside the wall, and texts sized
# for it.
if view in ("section", "cofferdam-section"):
    import math
    declared = {l.dxf.name for l in doc.layers} - {"0", "Defpoints"}  # ezdxf adds these itself
    if declared != {"TARQGENERAL", "TARQOUTLINE", "TARQSTEEL", "TARQOTHER"}:
        sys.exit("layers declared %s" % sorted(declared))
    used = {e.dxf.layer for e in msp}
    if not used <= declared or used != declared:
        sys.exit("layers used %s" % sorted(used))
    if {e.dxf.layer for e in msp.query("TEXT")} != {"TARQOTHER"}:
        sys.exit("texts off their layer")
    wall = max(math.dist(l.dxf.start, l.dxf.end) for l in msp.query('LINE[layer=="TARQOUTLINE"]'))
    ground = max(math.dist(l.dxf.start, l.dxf.end) for l in msp.query('LINE[layer=="TARQGENERAL"]'))
    if ground < 0.4 * wall:
        sys.exit("ground lines %.0f beside a wall %.0f long" % (ground, wall))
    for t in msp.query("TEXT"):
        if not (wall / 200 <= t.dxf.height <= wall / 20):
            sys.exit("text %r %.1f high beside a wall %.0f long" % (t.dxf.text, t.dxf.height, wall))
# The plans: the wall on the outline layer, the frame on the steel layer.
if view != "section" and view != "cofferdam-section":
    used = {e.dxf.layer for e in msp}
    want = {"TARQOUTLINE", "TARQSTEEL"} if view in ("plan", "cofferdam-plan") else {"TARQSTEEL"}
    if used != want:
        sys.exit("layers used %s, expected %s" % (sorted(used), sorted(want)))
e = bbox.extents(msp)
print("%.3f %.3f" % (e.size[0], e.size[1]))
PYEOF
done

# The same drawings at scale 1 under both names.
cmp -s "$work/frame-layout.dxf" "$work/frame1.dxf" || fail "frame-layout differs from frame1"
cmp -s "$work/cofferdam-plan.dxf" "$work/plan.dxf" || fail "cofferdam-plan differs from plan"
cmp -s "$work/cofferdam-section.dxf" "$work/section.dxf" || fail "cofferdam-section differs from section"

# The example asks for 12 m x 8 m inside its sheet piles: the plan spans at
# least that (the wall's depth outside it), the frames 0.3 m less.
read -r pw pl <"$work/cofferdam-plan.txt"
read -r fw fl <"$work/frame-layout.txt"
awk -v pw="$pw" -v pl="$pl" -v fw="$fw" -v fl="$fl" 'BEGIN {
  if (!(pw > 8000 && pl > 12000)) { print "plan " pw " x " pl; exit 1 }
  wall = (pw - (fw + 300)) / 2; len = (pl - (fl + 300)) / 2
  if (wall < 100 || wall > 1000 || (wall - len) > 0.01 || (len - wall) > 0.01) { print "wall depth " wall " / " len; exit 1 }
}' || fail "plan extents $pw x $pl against the frame's $fw x $fl"

for view in frame-layout cofferdam-plan cofferdam-section; do
  "$bin" "$example" --bmp "$view" "$work/$view.bmp" </dev/null 2>/dev/null || fail "tarq-print --bmp $view"
  file "$work/$view.bmp" | grep -q "PC bitmap" || fail "$view.bmp is not a bitmap"
  # Its resolution opens it at the page's size, the printable 200 x 287 mm
  # of an A4 sheet, not at the screen's 96 dots an inch.
  "$py" - "$work/$view.bmp" <<'PYEOF' || fail "$view.bmp resolution"
import struct, sys
d = open(sys.argv[1], "rb").read()
w, h = struct.unpack("<ii", d[18:26])
xm, ym = struct.unpack("<ii", d[38:46])
mm = (w / xm * 1000, abs(h) / ym * 1000)
if abs(mm[0] - 200) > 0.5 or abs(mm[1] - 287) > 0.5:
    sys.exit("%d x %d px at %d x %d per metre: %.1f x %.1f mm" % (w, h, xm, ym, mm[0], mm[1]))
PYEOF
done
