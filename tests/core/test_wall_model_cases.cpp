// Projects whose wall forces used to leap between two models as a load, a
// level or the water moved by a millimetre or a centimetre. Each pair differs
// in one level by the amount named; its rows may differ by no more than that
// move explains. The figures they are held to were worked apart from the
// program: a beam on Winkler springs (k = E / L from the dredge to the toe,
// rigid props) under the load alone, added to the stage's forces without it
// ("superposition"), and statics of the printed nett pressures.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "analysis/projectload.h"
#include "model/appstate.h"
#include "model/records.h"
#include "platform/testing/scripted.h"

namespace {

bool OpenCase(const char* name) {
    ResetProgramState(ResetKind::ProgramStart);
    const std::string file = std::string(name) + ".ryn";
    return static_cast<bool>(OpenProject(std::string(TARQ_SOURCE_DIR "/tests/data/cases/wall-model/") + file, file));
}

bool Warned(const std::string& text) { return AnalysisWarningLable.find(text) != std::string::npos; }

// One stage's row as the results table prints it, and what the forces read.
struct Row {
    bool found = false, determined = false;
    int ordinal = 0;
    double fos = 0, toe = 0, modelEnd = 0, dredge = 0, moment = 0, shear = 0;
    double props[6] = {0, 0, 0, 0, 0, 0};
    double shearAtDredge = 0, momentAtDredge = 0;
};

Row RowOf(const char* name, int stage) {
    Row row;
    if (!OpenCase(name)) return row;
    for (int k = 1; k <= AnalysedStageCount; ++k) {
        const StageResultRecord& r = StageResults[std::size_t(k)];
        if (r.StageNumber != stage) continue;
        row.found = true;
        row.ordinal = k;
        row.determined = !IsSet(r.ForcesUndetermined);
        row.fos = r.Fos;
        row.toe = r.RequiredToeLevel;
        row.modelEnd = r.ModelEndLevel;
        row.dredge = Stages.at(std::size_t(stage)).PassiveSurfaceLevel;
        row.moment = r.MaxMoment;
        row.shear = r.MaxShear;
        for (int p = 1; p <= 5; ++p) row.props[p] = r.PropForces[std::size_t(p)];
        // The shear just above the dredge: on the first copy of its level.
        for (int i = 1; i <= CalcLevelCount; ++i)
            if (CalcLevels[std::size_t(i)].Level == static_cast<Single>(row.dredge)) {
                row.shearAtDredge = WallShears(i, k);
                row.momentAtDredge = WallMoments(i, k);
                break;
            }
    }
    return row;
}

// The two rows of a pair alike within what the move explains.
void ExpectAlike(const Row& a, const Row& b, double moment, double force) {
    ASSERT_TRUE(a.found && b.found);
    ASSERT_TRUE(a.determined && b.determined);
    EXPECT_NEAR(a.moment, b.moment, moment);
    EXPECT_NEAR(a.shear, b.shear, force);
    for (int p = 1; p <= 5; ++p) EXPECT_NEAR(a.props[p], b.props[p], force) << "prop " << p;
}

}  // namespace

// +160 kN/m at -5.9973 and -5.9977 on a propped wall, on the loaded stage's
// own level of a factor of 1: 0.4 mm of 160 kN/m explains 0.07 kNm/m. The
// first file printed a moment of the other sense with the prop pulling.
// +150 kN/m at -4.2199 / -4.2203 on a cantilever: 92.1 against the
// superposition's 91.3 on springs that held whatever they were pushed with
// (a full beam with springs on both sides 69.4); 55.4 where each holds no
// more than the passive resistance left on its side (the own elastic-
// plastic beam of test_soil_capacity.cpp).
TEST(WallModelCases, ALoadOnItsStagesLevelOfFactorOneIsCarriedAlikeEitherSide) {
    platform::testing::ScriptedBackend backend;
    const Row a = RowOf("forward-load-at-model-end-a", 4), b = RowOf("forward-load-at-model-end-b", 4);
    ExpectAlike(a, b, 0.2, 0.2);
    EXPECT_GT(a.props[1], 0) << "the prop holds the wall in compression";
    EXPECT_GE(a.modelEnd, a.toe - 1e-3);
    const Row c = RowOf("cantilever-forward-load-at-model-end-a", 2), d = RowOf("cantilever-forward-load-at-model-end-b", 2);
    ExpectAlike(c, d, 0.2, 0.2);
    EXPECT_NEAR(c.moment, 55.4, 0.02 * 55.4);
    ResetProgramState(ResetKind::ProgramStart);
}

// Loads pushing a cantilever (dug to -2.0) back towards the retained soil.
//  - -150 kN/m at -5.0, below its level of a factor of 1: on springs from
//    the dredge, 119.8 by superposition (126.0 on a full beam); it printed
//    43.0 resting on springs from -3.85 only.
//  - -60 kN/m at -1.0, above the dredge (dry sand, active 6 z kPa): by
//    statics at the dredge the shear is 60 - 6 x 2^2 / 2 = 48 kN/m and the
//    moment -60 x 0.998 + 12 x 2 / 3 = -51.9 kNm/m (the load on its joint
//    2 mm down); below it the soil in front and behind holds the wall (the
//    beams on springs give 45 to 120), where it printed a shear growing to
//    65 and a moment of 140.
TEST(WallModelCases, ALoadPushingACantileverBackRestsOnTheSoilFromTheDredge) {
    platform::testing::ScriptedBackend backend;
    const Row below = RowOf("cantilever-reverse-load-below-model-end", 2);
    ASSERT_TRUE(below.found && below.determined) << AnalysisWarningLable;
    EXPECT_NEAR(below.moment, 119.8, 0.01 * 119.8);
    const Row above = RowOf("cantilever-reverse-load-above-dredge", 2);
    ASSERT_TRUE(above.found && above.determined) << AnalysisWarningLable;
    EXPECT_NEAR(std::fabs(above.shearAtDredge), 48.0, 0.1);
    EXPECT_NEAR(std::fabs(above.momentAtDredge), 51.9, 0.1);
    EXPECT_LE(above.shear, 60.0);
    EXPECT_GE(above.moment, 45.0);
    EXPECT_LE(above.moment, 120.0);
    ResetProgramState(ResetKind::ProgramStart);
}

// +170 kN/m at -12.749 / -12.750 (the dredge) of a propped wall: 95.9 kNm/m
// with the prop pulling at -20.9 kN/m on the own beam on springs that held
// whatever they were pushed with; where each holds no more than the passive
// resistance left on its side (none for some way below the dredge of this
// 12.75 m dig, where the retained active pressure exceeds the passive), the
// load goes down to soil that can hold it: 375.0 kNm/m by the own elastic-
// plastic beam (test_soil_capacity.cpp), and the prop is no longer pulled.
// A millimetre of the load moves 0.2 % of it to the first beam and the
// soil's yielding turns that into some 0.6 % of the moment. -108 kN/m at -3.249 / -3.250: the stage without the load reads
// -9.7 kNm/m there and the load alone on the beam on springs 119.1, 109.4
// in all, the prop -23. Before, one side of each pair printed 346.1 / -78.1
// and 28.2 with the prop in compression (a design that passed).
TEST(WallModelCases, ALoadAtTheDredgeIsCarriedAlikeAMillimetreEitherSide) {
    platform::testing::ScriptedBackend backend;
    // (The springs stand on cells of 5 cm: a load moved inside one moves the
    // largest shear by a few tenths of a per cent of the load.)
    const Row a = RowOf("load-at-dredge-a", 6), b = RowOf("load-at-dredge-b", 6);
    ExpectAlike(a, b, 0.01 * b.moment, 0.5);
    EXPECT_NEAR(b.moment, 375.0, 0.01 * 375.0);
    EXPECT_GT(b.props[1], 0);
    EXPECT_LT(b.props[1], 10);
    EXPECT_FALSE(Warned("pulls on the wall in stage 6")) << AnalysisWarningLable;
    const Row c = RowOf("reverse-load-at-dredge-a", 5), d = RowOf("reverse-load-at-dredge-b", 5);
    ExpectAlike(c, d, 0.2, 0.2);
    EXPECT_NEAR(d.moment, -9.7 + 119.1, 0.01 * 109.4);
    EXPECT_NEAR(d.props[1], -23.0, 0.5);
    ResetProgramState(ResetKind::ProgramStart);
}

// Stages that stand were refused for lack of a "reserve" of the soil below
// the level of a factor of 1: -75.5 kN/m at -12.276 (the retained sand holds
// about 126 kN/m against it) and a couple of -189.4 kNm/m at -3.576 under a
// factor of more than 100. Both stand: forces, no refusal.
TEST(WallModelCases, AStageThatStandsIsNotRefusedForAnActionBelowItsLevelOfFactorOne) {
    platform::testing::ScriptedBackend backend;
    for (const auto& [name, stage] : {std::pair{"refused-load-below-level-of-factor-1", 8},
                                      std::pair{"refused-couple-below-level-of-factor-1", 6}}) {
        SCOPED_TRACE(name);
        const Row r = RowOf(name, stage);
        ASSERT_TRUE(r.found);
        EXPECT_TRUE(r.determined) << AnalysisWarningLable;
        EXPECT_GT(r.moment, 0);
        EXPECT_FALSE(Warned("exceeds the reserve")) << AnalysisWarningLable;
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// Stage 11 digs to -8.00 or to -7.99: stage 10 (four props, dug to -5.0)
// cannot see it. By hand its factored push is at most 53 kN/m over spans of
// 1.5 m, a moment of about 6 kNm/m, no prop in tension; with the later dig
// 1 cm higher it printed 566.8 kNm/m and a prop pulling at -225.3 (a level
// where the moment about the lowest prop passes through nil broke off the
// search for the level of a factor of 1). A later dig 1 mm higher leaves
// the earlier stages of another project as they were.
TEST(WallModelCases, ALaterDigLeavesAnEarlierStageAlone) {
    platform::testing::ScriptedBackend backend;
    const Row a = RowOf("later-dig-a", 10), b = RowOf("later-dig-b", 10);
    ExpectAlike(a, b, 0.05, 0.05);
    EXPECT_NEAR(a.toe, b.toe, 0.005);
    EXPECT_NEAR(a.modelEnd, b.modelEnd, 0.005);
    EXPECT_LT(a.moment, 10.0);
    for (int p = 1; p <= 4; ++p) EXPECT_GT(b.props[p], 0) << "prop " << p;
    for (int stage = 1; stage <= 7; ++stage) {
        SCOPED_TRACE(stage);
        const Row c = RowOf("later-dig-1mm-a", stage), d = RowOf("later-dig-1mm-b", stage);
        if (!c.found) continue;
        ASSERT_TRUE(d.found);
        EXPECT_NEAR(c.toe, d.toe, 1e-3);
        EXPECT_NEAR(c.fos, d.fos, 1e-3 * std::fabs(c.fos));
        if (c.determined) ExpectAlike(c, d, 1e-3, 1e-3);
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// Free water pushing a propped wall back, the initial water at the ground
// or 1 cm below it: both tables print the same nett (27.2 kN/m pushing back
// between -1.0 and -3.5), and the rows may differ by what 1 cm of water
// (0.1 kPa) explains. Before, the first printed a shear of nil from -1.50
// to the dredge. And a model never ends above its stage's dredge.
TEST(WallModelCases, FreeWaterAtTheGroundPushesAPropBackAsACentimetreBelowIt) {
    platform::testing::ScriptedBackend backend;
    const Row a = RowOf("free-water-push-at-ground-a", 5), b = RowOf("free-water-push-at-ground-b", 5);
    ExpectAlike(a, b, 0.5, 0.5);
    EXPECT_LT(a.props[1], 0);
    ASSERT_TRUE(OpenCase("free-water-push-model-above-dredge"));
    for (int k = 1; k <= AnalysedStageCount; ++k) {
        const StageResultRecord& r = StageResults[std::size_t(k)];
        // (A stage nothing disturbs has no model and no end.)
        if (IsSet(r.ForcesUndetermined) || r.ModelEndLevel == kNotDetermined) continue;
        SCOPED_TRACE(r.StageNumber);
        EXPECT_LE(r.ModelEndLevel, Stages.at(std::size_t(r.StageNumber)).PassiveSurfaceLevel + 1e-4f);
    }
    // Water 1 cm below the ground with the retained water at the prop: as
    // the water at the ground, not a refused stage.
    const Row c = RowOf("water-at-ground-prop-level-a", 3), d = RowOf("water-at-ground-prop-level-b", 3);
    ExpectAlike(c, d, 0.3, 0.3);
    ResetProgramState(ResetKind::ProgramStart);
}

// Props at -1.00 and -1.01, less than a slice apart: one support with one
// force, printed against each, never a push and a pull of thousands of kN/m
// that held a moment over their centimetre. The shear is then that of the
// wall on one support, about 215 kN/m, not 15,215.5.
TEST(WallModelCases, TwoPropsACentimetreApartAreOneSupport) {
    platform::testing::ScriptedBackend backend;
    const Row r = RowOf("two-props-1cm-apart", 14);
    ASSERT_TRUE(r.found && r.determined) << AnalysisWarningLable;
    EXPECT_DOUBLE_EQ(r.props[1], r.props[2]);
    EXPECT_GT(r.props[1], 0);
    EXPECT_LT(r.shear, 250.0);
    EXPECT_GT(r.shear, 180.0);
    EXPECT_TRUE(Warned("less than 0.25 m apart")) << AnalysisWarningLable;
    ResetProgramState(ResetKind::ProgramStart);
}

// A couple of -224.6 kNm/m at -1.499 or on the hinged frame at -1.50 (pinned
// frames): a couple at a frame's level acts on the span above it, as one a
// millimetre above does. On the 0.5 m span from the frame at -1.00 it is a
// push and a pull of 224.6 / 0.5 = 449.2 kN/m, on top of what the earth
// gives the two frames (10.4 at -1.00 with the couple elsewhere): -438.8 and
// 454.3. Before, on the frame's level it went to the span below.
TEST(WallModelCases, ACoupleOnAHingedFramesLevelActsOnTheSpanAbove) {
    platform::testing::ScriptedBackend backend;
    const Row a = RowOf("couple-at-hinged-prop-a", 13), b = RowOf("couple-at-hinged-prop-b", 13);
    ExpectAlike(a, b, 0.2, 0.2);
    EXPECT_NEAR(b.props[1], 10.4 - 224.6 / 0.5, 1.0);
    ResetProgramState(ResetKind::ProgramStart);
}
