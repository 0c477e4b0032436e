#include <benchmark/benchmark.h>

#include <stdexcept>

#include "analysis/analysis.h"
#include "analysis/cofferdam_plan.h"
#include "cofferdam/frame_model.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/defaults.h"
#include "model/records.h"

// A large cofferdam, 40 m x 20 m inside, with 25 frames: twin UB walings,
// tube struts at 3 m both ways with corner braces (about 100 joints and 150
// members a frame), pinned at the corners and the struts. One iteration
// designs every frame: model, solution, waling moments and member checks.
static void SetUpLargeCofferdam() {
    DataFolder = TARQ_BUILD_DIR "/";  // STEEL449.LIB is built there
    if (UBSectionCount == 0) LoadSectionCatalogues();
    SetProjectDefaults();
    DesignInput.WallType = 2;
    DesignInput.CofferdamLength = 40;
    DesignInput.CofferdamWidth = 20;
    ProjectHeader.PropCount = 25;
    // The prop loads below stand for those of an analysed wall.
    AnalysedStageCount = 1;
    AnalysisFailed = 0;
    for (int f = 1; f <= 25; ++f) {
        PropRecord& p = Props[std::size_t(f)];
        p.Level = -0.5 * f;
        p.BasicLoad = 80 + 4 * f;
        p.StrutSpacing = 3;
        p.Brace = kTrue;
        p.BraceOffset = 2;
        p.WalingType = 1;
        p.WalingUBNumber = 120;
        p.StrutType = 1;
        p.StrutTubeNumber = 90;
        p.WalingGrade = 1;
        p.StrutGrade = 0;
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
