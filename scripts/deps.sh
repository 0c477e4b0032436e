#!/usr/bin/env bash
# Installs what building, running and testing need on a fresh Debian machine (as root).
set -euo pipefail
PKGS=(build-essential cmake ninja-build ccache pkg-config
      qt6-base-dev libgl-dev libgtest-dev libgmock-dev libbenchmark-dev
      clang libclang-rt-dev xvfb xauth fonts-dejavu-core fonts-liberation2
      poppler-utils python3-ezdxf fonts-liberation locales file
      python3 liblapack-dev)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi
