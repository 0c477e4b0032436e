#!/usr/bin/env bash
# The cofferdam pages from an empty data folder, as on a fresh install: the
# permissible bending stress table is read from beside the program, so the
# frame check pages carry every value ("not determined" nowhere) and nothing
# asks for the table to be reinstalled.
#
#   test_tarq_print_fresh_data.sh TARQ-PRINT EXAMPLE.ryn WORK-FOLDER
set -euo pipefail
bin="$1"
example="$2"
work="$3"
rm -rf "$work"
mkdir -p "$work/data"
export QT_QPA_PLATFORM=offscreen XDG_DATA_HOME="$work/data" HOME="$work"

fail() { echo "FAIL: $*" >&2; exit 1; }

[ -f "$(dirname "$bin")/STEEL449.LIB" ] || fail "no table beside $bin"
"$bin" "$example" --pdf "$work/frames.pdf" --sections cofferdam-check </dev/null >"$work/out.txt" 2>"$work/err.txt" \
  || fail "tarq-print exited with $?: $(cat "$work/err.txt")"
if grep -qi "reinstall" "$work/err.txt"; then fail "asked to reinstall: $(cat "$work/err.txt")"; fi
[ ! -e "$work/data/TARQ/RYN/STEEL449.LIB" ] || fail "the table was put in the data folder"
pdftotext -layout "$work/frames.pdf" "$work/frames.txt"
[ -s "$work/frames.txt" ] || fail "no text in the check pages"
if grep -q "not determined" "$work/frames.txt"; then
  fail "values not determined: $(grep -n "not determined" "$work/frames.txt" | head -5)"
fi
grep -q "Pbc\|pbc" "$work/frames.txt" || fail "no permissible bending stress on the check pages"
echo "ok"
