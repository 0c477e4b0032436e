#!/usr/bin/env bash
# Installs what is missing, builds the program alone (the tests, benchmarks
# and drivers are built by the test command), and starts it, optionally with
# a project file.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --parallel "$(nproc)" --target tarq-velmora
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  exec xvfb-run -a "$root/build/tarq-velmora" "$@"
fi
exec "$root/build/tarq-velmora" "$@"
