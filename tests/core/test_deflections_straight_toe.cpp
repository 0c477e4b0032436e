// The chord from the toe below the props, on a wall that runs straight to
// the toe below the level where its moments end: the wall and the chord are
// one line there, and the last digits of the deflections (which differ from
// one datum to another) must not decide where the chord ends.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/forces.h"
#include "analysis/programstate.h"
#include "model/records.h"
#include "platform/testing/scripted.h"

namespace {

// With x the height above the toe (m), the wall deflects (mm):
//   x <= 4:     f = 0.2 x                              straight to the toe
//   4 <= x <= 6: f = 0.2 x + 0.5 (x - 4)^2             bending forward
//   x >= 6:     f = 3.2 + 2.2 (x - 6) - 0.5 (x - 6)^2   bending back
// (f and f' run on at 4 and at 6.) The line from the toe touching the
// curve meets its last part where f(x) = f'(x) x: with u = x - 6,
// 3.2 + 2.2 u - 0.5 u^2 = (2.2 - u)(6 + u), so u^2 + 12 u - 20 = 0,
// u = sqrt(56) - 6, x = sqrt(56) = 7.4833, slope f'(x) = 8.2 - x = 0.71669.
double Wall(double x) {
    if (x <= 4) return 0.2 * x;
    if (x <= 6) return 0.2 * x + 0.5 * (x - 4) * (x - 4);
    const double u = x - 6;
    return 3.2 + 2.2 * u - 0.5 * u * u;
}

TEST(ChordBelowProps, AWallStraightToItsToeKeepsItsChordWhateverItsLastDigits) {
    platform::testing::ScriptedBackend backend;
    const double touch = std::sqrt(56.0);
    const double slope = 8.2 - touch;
    // Levels every half metre from the wall top (x = 10) to the toe (x = 0),
    // at three datums; the deflections exact, or with the last digit of one
    // level of the straight part a unit either way (as the beam model leaves
    // them at one datum and not at another).
    struct Case {
        double datum;
        double nudgedAt;  // x of the nudged level, or -1
        int units;        // units in the last place
    } cases[] = {{0, -1, 0}, {10, -1, 0}, {-37, -1, 0}, {0, 4, -1}, {10, 4, -1}, {0, 4, 1},
                 {0, 3.5, 1}, {-37, 4, -1}, {0, 4, -2}, {100, 4, -1}};
    for (const Case& c : cases) {
        ResetProgramState(ResetKind::ProgramStart);
        const int n = 21;
        CalcLevelCount = n;
        CalcLevels.assign(n + 1, CalcLevelRecord{});
        for (int i = 1; i <= n; ++i) CalcLevels[std::size_t(i)].Level = static_cast<Single>(c.datum - (i - 1) * 0.5);
        CalcLevels[0].Level = CalcLevels[1].Level;
        AnalysedStageCount = 1;
        LevelResults.Create(n, 1);
        WallDeflections.Create(n, 3);
        StageResults.assign(3, StageResultRecord{});
        StageResults[1].StageNumber = 1;
        // The moments end a little below x = 4, as the level of factor 1.
        StageResults[1].FosOneToeLevel = static_cast<Single>(c.datum - 6.0008);
        Stages[1].ToeLevel = static_cast<Single>(c.datum - 10);
        WallGeometry.PileTopLevel = static_cast<Single>(c.datum);
        LowestToeLevel = Stages[1].ToeLevel;
        CurrentStage = 1;
        CurrentStageOrdinal = 1;
        ProjectHeader.PropCount = 1;
        Props[1].Level = c.datum - 1;
        ActiveProps.assign(1, ActivePropRecord{});
        ActiveProps.push_back(ActivePropRecord{1, static_cast<Single>(c.datum - 1)});
        ActivePropCount = 1;
        StageToeIndex = n;
        for (int i = 1; i <= n; ++i) {
            const double x = 10 - (i - 1) * 0.5;
            Single v = static_cast<Single>(Wall(x));
            for (int u = 0; x == c.nudgedAt && u < std::abs(c.units); ++u)
                v = std::nextafter(v, c.units < 0 ? -1.0f : 10.0f);
            WallDeflections(i, 1) = v;
        }

        CorrectDeflectionBelowProp();

        auto at = [&](double x) { return WallDeflections(static_cast<int>(std::lround((10 - x) / 0.5)) + 1, 1); };
        const std::string where = "datum " + std::to_string(c.datum) + ", nudged at " + std::to_string(c.nudgedAt);
        // Below the touch the chord: 0.71669 x.
        EXPECT_NEAR(at(7), 7 * slope, 1e-4) << where;   // 5.0168, the wall 4.9
        EXPECT_NEAR(at(4), 4 * slope, 1e-4) << where;   // 2.8668, the wall 0.8
        EXPECT_NEAR(at(2), 2 * slope, 1e-4) << where;   // 1.4334
        EXPECT_NEAR(at(0), 0, 1e-6) << where;
        // Above it the wall's own.
        EXPECT_NEAR(at(7.5), 5.375, 1e-5) << where;
        EXPECT_NEAR(at(10), 4.0, 1e-5) << where;
    }
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace
