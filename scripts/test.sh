#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/deps.sh"
bash "$root/scripts/build.sh"
cd "$root/build"
export QT_QPA_PLATFORM=offscreen
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
# ctest lists a skipped test by name only: say why each one was skipped.
if grep -q ": Skipped$" Testing/Temporary/LastTest.log 2>/dev/null; then
  echo "Why tests were skipped:"
  awk '/^\[ RUN      \]/ {name = $4} skip {print "  " name ": " $0; skip = 0} /: Skipped$/ {skip = 1}' \
      Testing/Temporary/LastTest.log
fi
if [ -x "$root/scripts/fuzz.sh" ]; then bash "$root/scripts/fuzz.sh"; fi
