#include <benchmark/benchmark.h>

#include "analysis/programstate.h"
#include "analysis/analysis.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/defaults.h"
#include "model/records.h"
#include "platform/testing/recording_canvas.h"
#include "tiedwall/tiedtab_rules.h"
#include "tiedwall/tiedviews.h"
#include "tiedwall/tiedwall.h"

// A wall 12 m long in two strata with ground water, propped at -1 and dug to
// -5; its tie anchored 25 m behind by discrete anchor sheet piles with four
// ties each. The whole design (levels every 0.25 m down a 6 m anchor), then
// the cross section and the plan drawn on a recording surface.
static void BuildTiedProject() {
    if (SheetPileCount < 1) LoadSheetPileCatalogue();
    ResetProgramState(ResetKind::ProgramStart);
    WallGeometry.PileTopLevel = 0;
    WallGeometry.PileLength = 12;
    WallGeometry.PileToeLevel = -12;
    WallGeometry.InitialWaterLevel = -3;
    ProjectHeader.SoilCount = 2;
    const Single tops[] = {0, -3.2f}, phis[] = {32, 36};
    for (int i = 1; i <= 2; ++i) {
        SoilRecord& s = Soils[i];
        s.TopLevel = tops[i - 1];
        s.BulkDensity = 18;
        s.SaturatedDensity = 20;
        s.ActivePhi = s.PassivePhi = phis[i - 1];
        s.YoungsModulus = 30000;
    }
    int n = 0;
    auto add = [&](int type, Single level) {
        StageRecord& s = Stages[++n];
        s = StageRecord{};
        s.Type = static_cast<Integer>(type);
        s.Level = level;
    };
    add(3, -1.5f);
    add(4, -1);
    add(3, -5);
    ProjectHeader.StageCount = static_cast<Integer>(n);
    AnalyseWall();
    TiedWallInputRecord& t = TiedWallInput;
    t.AnchorType = 1;
    t.ContinuousAnchor = kFalse;
    t.TiesPerBlock = 4;
    t.BlockLength = 6.75f;  // nine whole 750 mm piles: no plan length message
    t.AnchorDistance = 25;
    t.HorizontalTies = kFalse;
    t.AnchorTieLevel = -4;
}

static void BM_TiedWallDesign(benchmark::State& state) {
    BuildTiedProject();
    for (auto _ : state) {
        MarkResultsOutOfDate(kTiedResults);
        DesignTiedWall();
        benchmark::DoNotOptimize(TieDesignLoad);
    }
}
BENCHMARK(BM_TiedWallDesign);

static void BM_TiedWallViews(benchmark::State& state) {
    BuildTiedProject();
    DesignTiedWall();
    RecordingCanvas canvas(19000, 7500);
    for (auto _ : state) {
        for (int option : {0, 1}) {
            TieDrawOption = static_cast<Integer>(option);
            DrawTiedWallView(canvas);
        }
        benchmark::DoNotOptimize(canvas.Primitives().size());
    }
    TieDrawOption = 0;
}
BENCHMARK(BM_TiedWallViews);
