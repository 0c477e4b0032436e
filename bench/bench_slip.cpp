#include <benchmark/benchmark.h>

#include "analysis/programstate.h"
#include "analysis/analysis.h"
#include "model/appstate.h"
#include "model/defaults.h"
#include "model/records.h"
#include "slipcircle/slipcircle.h"

// A propped wall 15 m long in three strata (sand over clay over gravel) with
// ground water 3 m down behind the wall and at the dredge in front, a
// surcharge and a line load; the slip search of its last stage over a grid
// of 20 x 10 = 200 centres, 51 slices each, by Bishop's method.
static void BuildSlipProject() {
    ResetProgramState(ResetKind::ProgramStart);
    WallGeometry.PileTopLevel = 0;
    WallGeometry.PileLength = 15;
    WallGeometry.PileToeLevel = -15;
    WallGeometry.InitialWaterLevel = -3;
    ProjectHeader.SoilCount = 3;
    struct Stratum {
        Single top, gamma, c, phi;
    };
    const Stratum strata[] = {{0, 18, 0, 32}, {-4, 19, 30, 22}, {-9, 20, 0, 38}};
    for (int i = 1; i <= 3; ++i) {
        SoilRecord& s = Soils[i];
        const Stratum& k = strata[i - 1];
        s.TopLevel = k.top;
        s.BulkDensity = k.gamma;
        s.SaturatedDensity = k.gamma + 1;
        s.ActiveCohesion = s.PassiveCohesion = k.c;
        s.ActivePhi = s.PassivePhi = k.phi;
        s.ActiveWallFriction = s.PassiveWallFriction = 0.5f;
        s.YoungsModulus = 30000;
    }
    int n = 0;
    auto add = [&](int type, Single level, Single load = 0, Single offset = 0) {
        StageRecord& s = Stages[++n];
        s = StageRecord{};
        s.Type = static_cast<Integer>(type);
        s.Level = level;
        s.Load = load;
        s.Offset = offset;
    };
    add(1, 0, 10, 0);   // surcharge
    add(16, 0, 25, 3);  // line load
    add(3, -2);         // dig
    add(4, -1);         // prop
    add(3, -6);         // dig to the dredge
    add(7, -6);         // passive water at the dredge
    ProjectHeader.StageCount = static_cast<Integer>(n);
    AnalyseWall();
    SlipInputRecord& in = SlipInput;
    in.Stage = static_cast<Integer>(n);
    in.GridXMin = -10;
    in.GridXMax = 9;
    in.GridXStep = 1;
    in.GridYMin = 1;
    in.GridYMax = 10;
    in.GridYStep = 1;
    in.AutoExtendGrid = kFalse;
    in.MinSlices = 51;
    in.Method = 1;
    in.ApplyPropLoads = kTrue;
}

static void BM_SlipSearch(benchmark::State& state) {
    BuildSlipProject();
    AnalyseSlipCircles();
    for (auto _ : state) {
        AnalyseSlipCircles();
        benchmark::DoNotOptimize(Slips.data());
    }
    state.counters["circles"] = static_cast<double>(SlipCount);
    state.counters["slices"] = SliceCount;
    state.counters["fos"] = CriticalSlip > 0 ? Slips[CriticalSlip].FOS : 0;
}
BENCHMARK(BM_SlipSearch)->Unit(benchmark::kMillisecond);
