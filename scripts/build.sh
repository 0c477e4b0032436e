#!/usr/bin/env bash
# Configures and builds everything into build/ at the repository root.
set -euo pipefail
cd "$(dirname "$0")/.."
# A compiler warning fails the build (the tree has none).
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARQ_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build build --parallel "$(nproc)"
# The permissible bending stress table of the cofferdam checks belongs in the
# program's data folder (the program reads it there and never writes it).
data="${XDG_DATA_HOME:-${HOME:-/tmp}/.local/share}/TARQ/RYN"
mkdir -p "$data"
install -m 644 build/STEEL449.LIB "$data/STEEL449.LIB"
