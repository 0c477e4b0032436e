#!/usr/bin/env bash
# Builds the fuzz targets with clang and the address and undefined-behaviour
# sanitizers into build-fuzz/, writes a seed corpus of valid project files of
# every version, of settings files, soils libraries, custom section
# libraries and the permissible stress table, and runs each target for a
# fixed time (TARQ_FUZZ_SECONDS, 30 by default).
# Fails on any crash, leak, sanitizer report or time-out.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${TARQ_FUZZ_SECONDS:-30}"
cd "$root"
if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ is not installed; the fuzz targets were not run" >&2
  exit 1
fi
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DTARQ_FUZZ=ON -DTARQ_BUILD_UI=OFF -DTARQ_BUILD_TESTS=OFF -DTARQ_BUILD_BENCH=OFF \
      -DTARQ_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build build-fuzz --parallel "$(nproc)" --target fuzz_projectfile fuzz_settings fuzz_soilslibrary \
      fuzz_customsections fuzz_steel449 fuzz_datafiles fuzz-seeds
seeds="$root/build-fuzz/seeds"
rm -rf "$seeds"
"$root/build-fuzz/fuzz-seeds" "$seeds"
mkdir -p "$seeds/steel449"
python3 "$root/tools/gen_steel449.py" "$seeds/steel449/table"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
status=0
for target in projectfile settings soilslibrary customsections steel449 datafiles; do
  work="$root/build-fuzz/corpus-$target"
  rm -rf "$work"
  mkdir -p "$work"
  echo "fuzz: $target for ${seconds}s"
  if ! (cd "$root/build-fuzz" && "./fuzz_$target" -max_total_time="$seconds" -max_len=65536 -timeout=20 \
          -rss_limit_mb=2048 -print_final_stats=1 "$work" "$seeds/$target" >"fuzz-$target.log" 2>&1); then
    echo "fuzz: $target FAILED; the end of build-fuzz/fuzz-$target.log:" >&2
    tail -n 60 "$root/build-fuzz/fuzz-$target.log" >&2
    status=1
  else
    grep -E "stat::number_of_executed_units|Done [0-9]+ runs" "$root/build-fuzz/fuzz-$target.log" | tail -n 2 || true
  fi
done
exit $status
