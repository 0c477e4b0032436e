// A propped wall whose level of a factor of 1 is searched for from a level
// that carries a load or a couple: the search's moments count that load as
// acting above every trial point, so they hold only below the level. Carried
// on above it they read a factor from a slice that is not there, and where
// the slice below is the couple's 2 mm one its pressure gradient (over a
// height that single precision rounds differently at every datum) decided
// where the search stopped: the same wall moved up or down the datum found
// its model toe anywhere up to half a metre apart, or lost its wall forces.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "datum_shift.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "loaded_project_at_datum.h"
#include "random_wall.h"

namespace {

const StageResultRecord* Row(int stage) {
    for (int k = 1; k <= AnalysedStageCount; ++k)
        if (StageResults[std::size_t(k)].StageNumber == stage) return &StageResults[std::size_t(k)];
    return nullptr;
}

TEST(DatumMove, ASearchFromALoadedLevelFindsTheSameModelToeAtEveryDatum) {
    // Each: a propped stage whose search for a factor of 1 starts at a
    // couple's level (the factor there under 1, just below it the couple
    // turns the wall back and it stands), and a move of the datum.
    const struct {
        int seed, stage, metres;
    } cases[] = {
        {93, 5, -1},    // before: model toe -1.440, then -1.254 and no wall forces
        {93, 5, 10},
        {174, 11, 100}, // before: -2.777, then -2.261
        {174, 11, -37},
    };
    platform::testing::ScriptedBackend backend;
    for (const auto& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed) + " stage " + std::to_string(c.stage) + " moved " +
                     std::to_string(c.metres) + " m");
        LoadedProjectAtDatum(c.seed, 0);
        backend.Clear();
        AnalyseWall();
        const StageResultRecord* r = Row(c.stage);
        ASSERT_NE(r, nullptr);
        const StageResultRecord at0 = *r;
        LoadedProjectAtDatum(c.seed, c.metres);
        backend.Clear();
        AnalyseWall();
        r = Row(c.stage);
        ASSERT_NE(r, nullptr);
        // The same wall in the same ground: the model toe is the same level
        // of the wall, and the wall forces are found (or not) alike.
        EXPECT_EQ(IsSet(at0.ForcesUndetermined), IsSet(r->ForcesUndetermined));
        EXPECT_NEAR(at0.FosOneToeLevel, r->FosOneToeLevel - c.metres, 0.0055);
        EXPECT_NEAR(at0.MaxMoment, r->MaxMoment, 0.1);
        EXPECT_NEAR(at0.MaxShear, r->MaxShear, 0.1);
    }
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace
