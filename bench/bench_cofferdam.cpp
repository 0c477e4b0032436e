#include <benchmark/benchmark.h>

#include <stdexcept>

#include "analysis/programstate.h"
#include "analysis/analysis.h"
#include "cofferdam/cofferdam_plan.h"
#include "cofferdam/frame_model.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/defaults.h"
#include "model/records.h"
#include "bench_project.h"

// The large cofferdam of 25 frames (bench_project.h), each frame with its own
// prop level and load. One iteration designs every frame: model, solution,
// waling moments and member checks.
static void SetUpLargeCofferdam() {
    DataFolder = TARQ_BUILD_DIR "/";  // STEEL449.LIB is built there
    if (UBSectionCount == 0) LoadSectionCatalogues();
    ResetProgramState(ResetKind::ProgramStart);
    ProjectHeader.PropCount = 25;
    // The prop loads below stand for those of an analysed wall.
    AnalysedStageCount = 1;
    AnalysisFailed = kFalse;
    SetLargeCofferdamFrames(25);
    for (int f = 1; f <= 25; ++f) {
        PropRecord& p = Props[std::size_t(f)];
        p.Level = -0.5 * f;
        p.BasicLoad = 80 + 4 * f;
    }
}

static void BM_DesignFrame(benchmark::State& state) {
    SetUpLargeCofferdam();
    for (auto _ : state) {
        for (int f = 1; f <= 25; ++f) {
            if (!DesignFrame(f).ok) throw std::runtime_error("frame not designed");
        }
        benchmark::DoNotOptimize(FrameMemberCount);
    }
    state.counters["members"] = FrameMemberCount;
}
BENCHMARK(BM_DesignFrame)->Unit(benchmark::kMillisecond);
