#include <benchmark/benchmark.h>

#include "model/format.h"

static void BM_FormatNumber(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(FormatNumber(1234.5678, "####0.00"));
}
BENCHMARK(BM_FormatNumber);
