// A wall held by several frames with the excavation flooded to the ground
// and then filled back to its lowest frame: the soil in front of the wall is
// a resistance, mobilised only as far as equilibrium needs, never a load the
// wall model takes whole; and a stage whose toe turns towards the retained
// soil under several props says so and nothing more. Checked against the
// statics of a beam on two props worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "model/appstate.h"
#include "model/defaults.h"
#include "model/listtexts.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "stage_list.h"

namespace {

void AddStage(int type, double level, double load = 0) { AppendLoadedStage(type, level, load); }

bool Warned(const std::string& text) { return AnalysisWarningLable.find(text) != std::string::npos; }

int CountOf(const std::string& text) {
    int count = 0;
    for (std::size_t at = AnalysisWarningLable.find(text); at != std::string::npos;
         at = AnalysisWarningLable.find(text, at + 1))
        ++count;
    return count;
}

// An 18.5 m wall from level `datum` in dry sand (18 kN/m3, phi 30, Rankine
// without wall friction: Ka = 1/3), its water at 13.5 m down, code 7
// (partial factors 1.35 on the soil and water pressures, 1.11 on loads on
// the soil): dug to 1.5 m, a prop at 1.0 m, dug to 4.0 m, a prop at 3.5 m,
// dug to 7.0 m, the excavation flooded to the ground, a 10 kPa surcharge,
// and the excavation filled back to 3.5 m, the lowest prop.
void FloodedAndFilled(double datum) {
    ResetProgramState(ResetKind::ProgramStart);
    ProjectHeader.CodeOfPractice = kCodeEC7Combination1;
    ApplyCodePresets();
    AnalysisOptions.StageSelection[0] = kTrue;  // the stages' own marks
    AnalysisOptions.AutoTensionCrack = kFalse;
    ProjectHeader.CoefficientMethod = 1;
    WallGeometry.PileTopLevel = static_cast<Single>(datum);
    WallGeometry.PileLength = 18.5f;
    WallGeometry.PileToeLevel = static_cast<Single>(datum - 18.5);
    WallGeometry.InitialWaterLevel = static_cast<Single>(datum - 13.5);
    ProjectHeader.SoilCount = 1;
    SoilRecord& s = Soils[1];
    s = SoilRecord{};
    s.TopLevel = static_cast<Single>(datum);
    s.BulkDensity = 18;
    s.SaturatedDensity = 20;
    s.ActivePhi = s.PassivePhi = 30;
    s.YoungsModulus = 20000;
    s.CiriaClass = 11;
    AddStage(stPassiveSideExcavation, datum - 1.5);
    AddStage(stInsertProp, datum - 1.0);
    AddStage(stPassiveSideExcavation, datum - 4.0);
    AddStage(stInsertProp, datum - 3.5);
    AddStage(stPassiveSideExcavation, datum - 7.0);
    AddStage(stPassiveWaterLevel, datum);
    AddStage(stActiveSurcharge, datum, 10);
    AddStage(stPassiveSideFill, datum - 3.5);
}

// The filled stage. Below the lowest prop the fill's passive resistance
// holds more than anything pushes there (the flood in front pushes harder
// than the sand behind), so nothing pushes the wall out below its frames:
// they hold it, and the wall is a beam on its two props, loaded above the
// fill by the factored active pressure less the factored flood, z metres
// down:
//   w(z) = 1.35 x (1/3) x (18 z + 1.11 x 10) - 1.35 x 10 z = 4.995 - 5.4 z.
// Props pinned at 1.0 and 3.5 m (their supports 2 mm lower ignored):
//   moments about 1.0 m: int_0^3.5 w (z - 1) dz = 63.67 - 17.48 - 77.18
//   = -30.99 = 2.5 R2, so R2 = -12.40 kN/m; total load int w = 17.48 -
//   33.08 = -15.59, so R1 = -15.59 + 12.40 = -3.19 kN/m (both pull: the
//   flood pushes the wall back onto the retained sand).
//   M(z) = 2.4975 z^2 - 0.9 z^3 + 3.19 (z - 1) below the upper prop, at
//   most 6.42 kNm/m at z = 2.352 (where 4.995 z - 2.7 z^2 + 3.19 = 0); the
//   largest shear is the one just above the lower prop, |w total above
//   less R1| = |-15.59 + 3.19| = 12.40 kN/m.
// Run on to the toe with the whole passive resistance of the fill as a load,
// the model used to give 10,254 kNm/m and a prop force of -1,872 kN/m.
TEST(SoilInFrontOfFrames, AFillInFrontOfTheLowestFrameIsAResistanceNotALoad) {
    platform::testing::ScriptedBackend backend;
    const double R1 = -3.19, R2 = -12.40;
    EXPECT_NEAR(R1 + R2, 4.995 * 3.5 - 2.7 * 3.5 * 3.5, 0.01);
    for (const double datum : {0.0, 17.0}) {
        SCOPED_TRACE("datum " + std::to_string(datum));
        FloodedAndFilled(datum);
        AnalyseWall();
        ASSERT_EQ(AnalysedStageCount, 8) << AnalysisWarningLable;
        const StageResultRecord& r = StageResults[8];
        ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
        EXPECT_NEAR(r.PropForces[1], R1, 0.05);
        EXPECT_NEAR(r.PropForces[2], R2, 0.05);
        EXPECT_NEAR(r.MaxMoment, 6.42, 0.05);
        EXPECT_NEAR(r.MaxShear, 12.40, 0.05);
        EXPECT_FALSE(IsSet(r.CantileverBelowFrame));
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// The flooded stages before the fill (the flood, then the surcharge): below
// the lowest prop the flood pushes the wall back harder than the sand behind
// pushes it out, so its toe turns towards the retained soil under two props,
// and the sand behind holds it there. Nothing below the dredge turns the wall
// out: the frames hold it, the factor is that of a wall nothing disturbs
// below the dredge (shown ">100"), and the required toe is the dredge (-7.0),
// as a hair on the other side of the switch. The wall, a beam on its frames
// pinned at the dredge, has its forces.
TEST(SoilInFrontOfFrames, AToeTurningBackUnderSeveralPropsHasAFactorAndTheWallKeepsItsForces) {
    platform::testing::ScriptedBackend backend;
    FloodedAndFilled(0);
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 8) << AnalysisWarningLable;
    for (const int stage : {6, 7}) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        const std::string n = std::to_string(stage);
        EXPECT_EQ(CountOf("In construction stage " + n + " the wall toe rotation is towards the retained soil."), 0)
            << AnalysisWarningLable;
        EXPECT_FALSE(Warned("cannot calculate the stability factor")) << AnalysisWarningLable;
        EXPECT_FALSE(Warned("no stability factor can be found")) << AnalysisWarningLable;
        EXPECT_FALSE(Warned("stage number " + n + " ")) << AnalysisWarningLable;
        EXPECT_FALSE(Warned("stage " + n + " could not")) << AnalysisWarningLable;
        const StageResultRecord& r = StageResults[stage];
        EXPECT_EQ(r.Fos, kNothingDisturbs);
        EXPECT_FLOAT_EQ(r.RequiredToeLevel, -7.0f);
        EXPECT_FALSE(IsSet(r.ForcesUndetermined));
        EXPECT_FLOAT_EQ(r.FosOneToeLevel, -7.0f);
    }
    EXPECT_FALSE(Warned("could not be solved")) << AnalysisWarningLable;
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace
