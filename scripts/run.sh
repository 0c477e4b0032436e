#!/usr/bin/env bash
# Installs what is missing, builds the program alone with its BS 449 table
# (the tests, benchmarks and drivers are built by the test command), puts the
# table in the data folder, and starts it, optionally with a project file.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --parallel "$(nproc)" --target tarq-velmora steel449-table
# The permissible bending stress table of the cofferdam checks belongs in the
# program's data folder, as build.sh puts it there (the program also finds
# the copy built beside it when the data folder has none).
data="${XDG_DATA_HOME:-${HOME:-/tmp}/.local/share}/TARQ/RYN"
mkdir -p "$data"
install -m 644 "$root/build/STEEL449.LIB" "$data/STEEL449.LIB"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  exec xvfb-run -a "$root/build/tarq-velmora" "$@"
fi
exec "$root/build/tarq-velmora" "$@"
