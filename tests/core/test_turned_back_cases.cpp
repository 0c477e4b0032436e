// Walls whose toe the water in front turns back towards the retained soil
// below the dredge (a flooded excavation). Each pair of files differs by a
// fraction of a millimetre in the water level in front, across the switch
// between the normal check and the treatment of a toe turned back: the
// required toe, the factor and the exit status may not jump there.
//
// In these walls every level below the dredge is turned back about the prop
// (the water in front pushes harder than the sand behind): nothing below the
// dredge needs embedment, and the required toe is the dredge itself, read
// from the files (stage 4 digs to -12.75, resp. -2.25). The Design row takes
// the lowest required toe and the least factor over the stages, so there it
// is the stage whose wall does need embedment (stage 3 or stage 5).
#include <gtest/gtest.h>

#include <string>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "analysis/projectload.h"
#include "model/appstate.h"
#include "model/records.h"
#include "platform/testing/scripted.h"

namespace {

bool OpenCase(const std::string& name) {
    ResetProgramState(ResetKind::ProgramStart);
    const std::string file = name + ".ryn";
    return static_cast<bool>(
        OpenProject(std::string(TARQ_SOURCE_DIR "/tests/data/cases/turned-back/") + file, file));
}

struct Row {
    bool found = false;
    double fos = 0, toe = 0, dredge = 0, wallToe = 0, moment = 0, shear = 0, prop1 = 0, prop2 = 0;
};

Row RowOfStage(int stage) {
    Row row;
    for (int k = 1; k <= AnalysedStageCount; ++k) {
        const StageResultRecord& r = StageResults[std::size_t(k)];
        if (r.StageNumber != stage) continue;
        row.found = true;
        row.fos = r.Fos;
        row.toe = r.RequiredToeLevel;
        row.dredge = Stages.at(std::size_t(stage)).PassiveSurfaceLevel;
        row.wallToe = Stages.at(std::size_t(stage)).ToeLevel;
        row.moment = r.MaxMoment;
        row.shear = r.MaxShear;
        row.prop1 = r.PropForces[1];
        row.prop2 = r.PropForces[2];
    }
    return row;
}

Row DesignRow() {
    Row row;
    if (AnalysedStageCount < 1) return row;
    const StageResultRecord& r = StageResults[std::size_t(AnalysedStageCount + 1)];
    row.found = true;
    row.fos = r.Fos;
    row.toe = r.RequiredToeLevel;
    return row;
}

}  // namespace

// Stage 4 on either side of the switch: the dredge as its required toe, a
// factor above 100 (nothing turns the wall out below the dredge), and the
// Design row that of the stage that needs embedment (`designStage`); no
// stage without a factor, so nothing is said to be undetermined.
TEST(TurnedBackCases, NothingBelowTheDredgeNeedsEmbedmentOnEitherSideOfTheSwitch) {
    platform::testing::ScriptedBackend backend;
    struct Case {
        const char* file;
        int stage;        // the stage turned back
        int designStage;  // the stage that drives the Design row
    };
    const Case cases[] = {
        {"turned-back-toe-a", 4, 3},      {"turned-back-toe-b", 4, 3},      {"free-water-at-ground-a", 4, 3},
        {"free-water-at-ground-b", 4, 3}, {"free-water-at-ground-c", 4, 3}, {"turned-back-2props-a", 6, 5},
        {"turned-back-2props-b", 6, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(OpenCase(c.file));
        AnalyseWall();
        const Row row = RowOfStage(c.stage);
        ASSERT_TRUE(row.found) << AnalysisWarningLable;
        EXPECT_NEAR(row.toe, row.dredge, 0.005) << AnalysisWarningLable;
        EXPECT_GE(row.toe, row.wallToe);
        EXPECT_GT(row.fos, 100.0);
        EXPECT_NE(row.fos, kNotDetermined);
        const Row needs = RowOfStage(c.designStage);
        const Row design = DesignRow();
        ASSERT_TRUE(needs.found && design.found);
        EXPECT_LT(needs.toe, row.dredge);  // that stage does need embedment
        EXPECT_FLOAT_EQ(design.toe, needs.toe);
        EXPECT_FLOAT_EQ(design.fos, needs.fos);
        EXPECT_EQ(AnalysisWarningLable.find("could not be determined"), std::string::npos) << AnalysisWarningLable;
        EXPECT_EQ(AnalysisWarningLable.find("cannot calculate the stability factor"), std::string::npos);
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// The pairs a fraction of a millimetre apart: the same factor and required
// toe, and forces that move by no more than the water moved explains (a few
// hundredths of a millimetre of water: far below a printed digit).
TEST(TurnedBackCases, FactorAndRequiredToeDoNotJumpAcrossTheSwitch) {
    platform::testing::ScriptedBackend backend;
    struct Pair {
        const char* a;
        const char* b;
        int stage;
        bool forcesAlike;  // forces already continuous across this switch
    };
    const Pair pairs[] = {
        {"turned-back-toe-a", "turned-back-toe-b", 4, true},
        {"turned-back-2props-a", "turned-back-2props-b", 6, true},
        {"free-water-at-ground-b", "free-water-at-ground-a", 4, true},
        {"turned-back-forces-a", "turned-back-forces-b", 4, false},
        {"turned-back-forces-c", "turned-back-forces-d", 4, false},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(std::string(p.a) + " / " + p.b);
        ASSERT_TRUE(OpenCase(p.a));
        AnalyseWall();
        const Row a = RowOfStage(p.stage);
        ASSERT_TRUE(OpenCase(p.b));
        AnalyseWall();
        const Row b = RowOfStage(p.stage);
        ASSERT_TRUE(a.found && b.found);
        EXPECT_NEAR(a.toe, b.toe, 0.005);
        // (Near 100 the printed factor moves in its second decimal with
        // a tenth of a per mille of what the soil holds: 96.55 / 96.60.)
        if (a.fos < 100 || b.fos < 100)
            EXPECT_NEAR(a.fos, b.fos, 1e-3 * a.fos);
        else
            EXPECT_EQ(a.fos >= 100, b.fos >= 100);
        if (p.forcesAlike) {
            EXPECT_NEAR(a.moment, b.moment, 0.1);
            EXPECT_NEAR(a.shear, b.shear, 0.1);
            EXPECT_NEAR(a.prop1, b.prop1, 0.1);
            EXPECT_NEAR(a.prop2, b.prop2, 0.1);
        }
    }
    ResetProgramState(ResetKind::ProgramStart);
}
