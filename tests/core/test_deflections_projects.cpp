// Deflections of whole projects built at several datums: the same wall with
// every level moved up or down by whole metres deflects the same, level for
// level, and a stage that nothing disturbs (no moment, so no curvature) does
// not move at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "model/appstate.h"
#include "model/defaults.h"
#include "model/listtexts.h"
#include "model/records.h"
#include "one_sand_wall.h"
#include "platform/testing/scripted.h"
#include "stage_list.h"

namespace {

// Every project here has a bored pile wall of 600 mm at 750 mm centres and a
// soil modulus of 20000 kN/m2; every stage is analysed.
void Base() {
    ResetProgramState(ResetKind::ProgramStart);
    AnalysisOptions.StageSelection[0] = kTrue;
    DesignInput.WallType = 1;
    DesignInput.PileDiameter = 600;
    DesignInput.PileSpacing = 750;
}

// A 16 m wall in clay of cu 80 (20 kN/m3), code 9, the water below the toe:
// stage 1 places a 15 kPa surcharge, stage 2 digs to 3 m below the top.
// Behind the wall 15 + 20 z - 2 x 80 stays below 0 over the whole wall: the
// surcharge pushes nothing.
void ClayWall(Single datum) {
    Base();
    ProjectHeader.CodeOfPractice = 9;
    ApplyCodePresets();
    AnalysisOptions.StageSelection[0] = kTrue;
    SoilRecord& s = OneSoilWall(datum, 16, datum - 30);
    s.BulkDensity = s.SaturatedDensity = 20;
    s.ActiveDrained = s.PassiveDrained = kFalse;
    s.ActiveCohesion = s.PassiveCohesion = 80;
    s.YoungsModulus = 20000;
    AppendStage(stActiveSurcharge, datum).Load = 15;
    AppendStage(stPassiveSideExcavation, datum - 3);
}

// The 12 m bored pile wall from `datum` in sand of 32 degrees (20 kN/m3),
// the water below the toe; the tests give it its stages.
void SandAt(Single datum) {
    Base();
    SoilRecord& s = OneSoilWall(datum, 12, datum - 30);
    s.BulkDensity = s.SaturatedDensity = 20;
    s.ActivePhi = s.PassivePhi = 32;
    s.YoungsModulus = 20000;
}

// A 12 m wall in sand of 32 degrees (20 kN/m3), the water below the toe: dig
// 2 m, prop at 1.5 m, dig 5 m, fill the front back up to 1.5 m, take the
// prop out. In the last two stages the soil in front down to the dig is the
// fill, whose modulus grows with depth below the fill's own top.
void SandWall(Single datum) {
    SandAt(datum);
    AppendStage(stPassiveSideExcavation, datum - 2);
    AppendStage(stInsertProp, datum - 1.5f);
    AppendStage(stPassiveSideExcavation, datum - 5);
    AppendStage(stPassiveSideFill, datum - 1.5f);
    AppendStage(stRemoveProp, datum - 1.5f);
}

struct Deflected {
    std::vector<double> depth, mm;  // below the wall top, per level of a stage
};

std::vector<Deflected> AnalyseAt(void (*project)(Single), Single datum) {
    project(datum);
    AnalyseWall();
    EXPECT_EQ(AnalysisFailed, 0) << AnalysisWarningLable;
    std::vector<Deflected> stages;
    for (int k = 1; k <= AnalysedStageCount; ++k) {
        EXPECT_FALSE(IsSet(StageResults[std::size_t(k)].DeflectionsUndetermined)) << datum << " stage " << k;
        Deflected d;
        for (int i = 1; i <= CalcLevelCount; ++i) {
            d.depth.push_back(static_cast<double>(datum) - CalcLevels[std::size_t(i)].Level);
            d.mm.push_back(WallDeflections(i, k));
        }
        stages.push_back(d);
    }
    return stages;
}

class DeflectionsAtAnyDatum : public ::testing::Test {
protected:
    platform::testing::ScriptedBackend backend;
    void TearDown() override { ResetProgramState(ResetKind::ProgramStart); }

    // The project at each datum deflects as at datum 0, level for level
    // (half the last printed digit, 0.0005 mm).
    static void SameAtEveryDatum(void (*project)(Single), int stages) {
        const std::vector<Deflected> at0 = AnalyseAt(project, 0);
        ASSERT_EQ(static_cast<int>(at0.size()), stages);
        for (Single datum : {10.0f, -37.0f, 100.0f}) {
            const std::vector<Deflected> moved = AnalyseAt(project, datum);
            ASSERT_EQ(moved.size(), at0.size()) << datum;
            for (std::size_t k = 0; k < at0.size(); ++k) {
                ASSERT_EQ(moved[k].mm.size(), at0[k].mm.size()) << datum << " stage " << k + 1;
                for (std::size_t i = 0; i < at0[k].mm.size(); ++i) {
                    EXPECT_NEAR(moved[k].depth[i], at0[k].depth[i], 1e-4) << datum;
                    EXPECT_NEAR(moved[k].mm[i], at0[k].mm[i], 5e-4)
                        << "datum " << datum << " stage " << k + 1 << " depth " << at0[k].depth[i];
                }
            }
        }
    }
};

// Nothing disturbs the clay wall in stage 1: no wall forces, no moment, so
// no curvature and no movement of the soil below it: 0 at every level, at
// any datum. Stage 2 is disturbed and deflects the same at every datum.
TEST_F(DeflectionsAtAnyDatum, AStageThatNothingDisturbsDoesNotMove) {
    for (Single datum : {0.0f, 10.0f, -37.0f, 100.0f}) {
        const std::vector<Deflected> stages = AnalyseAt(&ClayWall, datum);
        ASSERT_EQ(stages.size(), 2u) << datum;
        EXPECT_EQ(StageResults[1].MaxMoment, 0) << datum;
        for (std::size_t i = 0; i < stages[0].mm.size(); ++i)
            EXPECT_EQ(stages[0].mm[i], 0) << "datum " << datum << " depth " << stages[0].depth[i];
        EXPECT_GT(stages[1].mm.front(), 1) << datum;  // the dig moves the top
    }
    SameAtEveryDatum(&ClayWall, 2);
}

// Propped, cantilevered, refilled: every stage deflects the same at every
// datum (the fill's modulus grows from the fill level of the stage, not from
// a level of the fill record that the datum does not move).
TEST_F(DeflectionsAtAnyDatum, ASequenceWithFillInFrontDeflectsTheSameAtEveryDatum) {
    SameAtEveryDatum(&SandWall, 5);
}

// The sand wall dug to 2 m below the top, propped at 1 m, dug to 4 m,
// propped again at 1 m (the second frame goes 0.01 m below the first), dug
// to 6.5 m. The default strut data: E 2.1e8 kN/m2, area 0.02 m2, half length
// 10 m, spacing 6 m, no preload, no lack of fit.
void TwoFrames(Single datum) {
    SandAt(datum);
    AppendStage(stPassiveSideExcavation, datum - 2);
    AppendStage(stInsertProp, datum - 1);
    AppendStage(stPassiveSideExcavation, datum - 4);
    AppendStage(stInsertProp, datum - 1);
    AppendStage(stPassiveSideExcavation, datum - 6.5f);
}

int LevelIndex(double level) {
    for (int i = 1; i <= CalcLevelCount; ++i)
        if (std::fabs(CalcLevels[std::size_t(i)].Level - level) < 1e-4) return i;
    ADD_FAILURE() << "no calculation level at " << level;
    return 1;
}

// Two frames a centimetre apart are one support, on the upper frame's joint
// 2 mm below it (-1.002), and in stages 4 and 5 they move as one. The second
// frame is fitted in stage 4 where stage 3 left the wall at -1.01; the first
// was fitted in stage 2 further back. The pair starts from the larger of the
// two, and shortens as two struts side by side under the one force F of the
// pair, which each prop prints: each strut of c = 1000 x 10 / (2.1e8 x
// 0.02) mm/kN at 6 m spacing gives 1 / (c s) = 70 kN/m per mm, the pair
// 140: u = F / 140 mm. The support moves so; the wall from -1.000 to -1.010
// turns about it as one straight piece, as a wall does at any one support
// (its bending over that centimetre, M / EI x d^2 / 2 with M about 1 kNm/m
// and EI 229,000 kNm2/m, is some 1e-7 mm).
TEST_F(DeflectionsAtAnyDatum, TwoFramesACentimetreApartMoveAsOne) {
    TwoFrames(0);
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 5) << AnalysisWarningLable;
    const int upper = LevelIndex(-1.0), joint = LevelIndex(-1.002), lower = LevelIndex(-1.01);
    double previous = 0;
    for (int k : {4, 5}) {
        const StageResultRecord& r = StageResults[std::size_t(k)];
        // One support, one force: each prop prints the pair's push.
        EXPECT_EQ(r.PropForces[1], r.PropForces[2]) << "stage " << k;
        EXPECT_GT(r.PropForces[1], 0) << "stage " << k;
        const double force = r.PropForces[1];
        const double locked = std::max(WallDeflections(upper, 1), WallDeflections(lower, 3));
        const double expected = std::max(locked + force / 140, previous);
        EXPECT_NEAR(WallDeflections(joint, k), expected, 1e-3) << "stage " << k;
        const double turn = (WallDeflections(lower, k) - WallDeflections(upper, k)) /
                            (CalcLevels[std::size_t(upper)].Level - CalcLevels[std::size_t(lower)].Level);
        for (int i = upper; i <= lower; ++i) {
            const double below = CalcLevels[std::size_t(joint)].Level - CalcLevels[std::size_t(i)].Level;
            EXPECT_NEAR(WallDeflections(i, k), WallDeflections(joint, k) + turn * below, 2e-5)
                << "stage " << k << " level " << CalcLevels[std::size_t(i)].Level;
        }
        previous = expected;
        char force1[32];
        std::snprintf(force1, sizeof force1, "%.1f", force);
        EXPECT_NE(AnalysisWarningLable.find("In the analysis of stage number " + std::to_string(k) +
                                           " the props at -1.00 and -1.01 are less than 0.25 m apart: they deflect "
                                           "as one support carrying their combined force of " +
                                           force1 + " kN/m."),
                  std::string::npos)
            << AnalysisWarningLable;
    }
}

}  // namespace
