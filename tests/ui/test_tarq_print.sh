#!/usr/bin/env bash
# tarq-print --selftest under a locale whose decimal separator is a comma:
# the PDF has the document's three pages and its text reads back, the page
# images and the drawing bitmap are Windows bitmaps, and the DXF file passes
# a clean audit, ends with its closing records and writes every real with a
# point.
#
#   test_tarq_print.sh TARQ-PRINT WORK-FOLDER
set -euo pipefail
bin="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work/previews" "$work/locales"
export QT_QPA_PLATFORM=offscreen

fail() { echo "FAIL: $*" >&2; exit 1; }

# A German locale, compiled into the work folder (needs the system's locale
# sources, from the locales package).
localedef -i de_DE -f UTF-8 "$work/locales/de_DE.UTF-8" >/dev/null 2>&1 || true
export LOCPATH="$work/locales"
[ "$(LC_ALL=de_DE.UTF-8 bash -c "printf '%.1f' 1,5" 2>/dev/null)" = "1,5" ] \
  || fail "no decimal-comma locale could be made"
export LC_ALL=de_DE.UTF-8

"$bin" --selftest --pdf "$work/test.pdf" --dxf test "$work/test.dxf" --bmp test "$work/drawing.bmp" \
       --preview-dir "$work/previews" || fail "tarq-print exited with $?"

# The PDF: three pages whose text reads back, numbers with a point.
pages=$(pdfinfo "$work/test.pdf" | awk '/^Pages:/ {print $2}')
[ "$pages" = "3" ] || fail "PDF has ${pages:-no} pages, expected 3"
text=$(pdftotext -layout "$work/test.pdf" -)
for want in "Page 1 of 3: text grid" "Page 3 of 3: drawing" "Right edge at 90 mm" "A bold heading" \
            "Numbers: 1234.50" "Scale 1 to 100"; do
  grep -qF "$want" <<<"$text" || fail "PDF text lacks \"$want\""
done

# The page images of the preview, one per page, and the drawing's bitmap.
for f in image01.bmp image02.bmp image03.bmp; do
  file "$work/previews/$f" | grep -q "PC bitmap" || fail "$f is not a bitmap: $(file "$work/previews/$f")"
done
[ ! -e "$work/previews/image04.bmp" ] || fail "a fourth page image"
file "$work/drawing.bmp" | grep -q "PC bitmap" || fail "drawing.bmp is not a bitmap"
cmp -s "$work/drawing.bmp" "$work/previews/image03.bmp" || fail "drawing.bmp differs from the last page"

# The DXF file.
dxf="$work/test.dxf"
printf '0\r\nENDSEC\r\n0\r\nEOF\r\n' >"$work/end.txt"
tail -c 19 "$dxf" | cmp -s - "$work/end.txt" || fail "DXF does not end with 0 ENDSEC 0 EOF"
# Every line ends in CR LF.
[ "$(tr -cd '\n' <"$dxf" | wc -c)" = "$(grep -c $'\r$' "$dxf")" ] || fail "a DXF line without CR"
# The values of the real groups: digits, a point, six decimals.
bad=$(tr -d '\r' <"$dxf" | awk 'NR % 2 == 1 {code = $0; next}
       code ~ /^(10|20|11|21|40|50|51)$/ && $0 !~ /^-?[0-9]+\.[0-9][0-9][0-9][0-9][0-9][0-9]$/ {print code ": " $0}' \
       | grep -v '^40: 0\.0$\|^40: 0\.375$\|^40: 2\.0$' || true)
[ -z "$bad" ] || fail "DXF reals not in the six-decimal form: $bad"
commas=$(tr -d '\r' <"$dxf" | awk 'NR % 2 == 1 {code = $0; next} code != "1" && code != "3" && /,/' || true)
[ -z "$commas" ] && [ "$(tr -d '\r' <"$dxf" | awk 'NR % 2 == 1 && /,/' | wc -l)" = "0" ] \
  || fail "a comma outside the texts of the DXF file: $commas"
grep -q '^-0\.000000' "$dxf" && fail "a negative zero in the DXF file"

py=""
for p in /usr/bin/python3 python3; do
  if "$p" -c 'import ezdxf' 2>/dev/null; then py="$p"; break; fi
done
[ -n "$py" ] || fail "no Python with ezdxf (python3-ezdxf)"
"$py" - "$dxf" <<'EOF' || fail "ezdxf check"
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
if auditor.has_errors:
    sys.exit("audit errors: %s" % [str(e) for e in auditor.errors])
kinds = sorted({e.dxftype() for e in doc.modelspace()})
if kinds != ["ARC", "CIRCLE", "LINE", "TEXT"]:
    sys.exit("entities %s" % kinds)
if not all(name in doc.linetypes for name in ("HIDDEN", "CENTRE")):
    sys.exit("line types missing")
texts = [e.dxf.text for e in doc.modelspace().query("TEXT")]
if "Retained side" not in texts:
    sys.exit("texts %s" % texts)
EOF
echo "tarq-print self test passed"
