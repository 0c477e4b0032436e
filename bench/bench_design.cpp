#include <benchmark/benchmark.h>

#include "analysis/programstate.h"
#include "analysis/analysis.h"
#include "design/design.h"
#include "model/defaults.h"
#include "model/records.h"

// The bored pile design of the default pile (600 mm, 8 T25, EC2): the
// plane-strain bisection on the circular section and its ten checks, from a
// design row of 200 kNm/m and 150 kN/m.
static void BM_DesignWall_BoredPile(benchmark::State& state) {
    ResetProgramState(ResetKind::ProgramStart);
    DesignInput.WallType = 1;
    DesignInput.DesignCode = 1;
    AnalysedStageCount = 1;
    StageResults.assign(3, StageResultRecord{});
    StageResults[2].MaxMoment = 200;
    StageResults[2].MaxShear = 150;
    for (auto _ : state) {
        DesignWall();
        benchmark::DoNotOptimize(DesignChecks[1].Provided);
    }
    if (DesignCheckCount != 10) state.SkipWithError("the design made no checks");
    AnalysedStageCount = 0;
    StageResults.clear();
}
BENCHMARK(BM_DesignWall_BoredPile);
