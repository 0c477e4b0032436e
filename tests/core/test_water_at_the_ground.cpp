// Water standing at the ground, or a few millimetres below it: a cantilever
// that water in the excavation pushes back carries that push, whichever side
// of the ground the water stands.
// Worked by hand on one sand, Rankine without wall friction: Ka = 1/3,
// Kp = 3, unit weight 18 kN/m3 above the water and 20 below it, water 10.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../level_at.h"
#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "model/listtexts.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "rankine_sand_wall.h"
#include "stage_list.h"

namespace {

// The sand wall from 0 to -length, saturated at 20 kN/m3, its water at
// `water`, with the wall's own stiffness as entered.
void WetSandWall(double length, double water) {
    RankineSandWall(length, 2);
    Soils[1].SaturatedDensity = 20;
    WallGeometry.InitialWaterLevel = static_cast<Single>(water);
    DeflectionData.WallStiffnessOption = 1;
    DeflectionData.WallE = 2.0e8f;
    DeflectionData.WallI = 5.0e-4f;
    DeflectionData.WallArea = 0.01f;
}

// ------------------------------- a cantilever that the water in front pushes back
//
// Dry sand behind the wall (its water drawn down below the toe), the
// excavation dug to -4.0 and flooded to the level w (a depth w' = -w below
// the top). Above the dredge the retained sand presses 6 d and the free
// water in front 10 (d - w') back: nothing pushes the wall out by more than
// a rounding, but the wall carries the difference down to the soil at its
// dredge. There, by hand:
//   shear  V = -(3 x 16 - 5 (4 - w')^2),
//   moment M = 6 x 4^3 / 6 - 10 (4 - w')^3 / 6,
// 32.000 and -42.667 with the water at 0.00, 31.960 and -42.587 at -0.001,
// 31.601 and -41.869 at -0.01: the answer follows the water by the few
// tenths the water's move explains, not from nothing to all of it.
TEST(WaterAtTheGround, ACantileverThatTheWaterInFrontPushesBackCarriesThePush) {
    platform::testing::ScriptedBackend backend;
    for (double w : {0.0, -0.001, -0.01}) {
        SCOPED_TRACE("water at " + std::to_string(w));
        WetSandWall(12, w);
        Soils[1].SaturatedDensity = 18;
        AppendStage(stActiveWaterLevel, -30, false);
        AppendStage(stPassiveSideExcavation, -4.0);
        AnalyseWall();
        ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
        ASSERT_FALSE(IsSet(StageResults[1].ForcesUndetermined)) << AnalysisWarningLable;
        const double depth = -w;
        const double shear = -(48 - 5 * (4 - depth) * (4 - depth));
        const double moment = 64 - 10 * std::pow(4 - depth, 3) / 6;
        // The row 2 mm above the dredge: the same statics less the 2 mm.
        const double z = 3.998;
        const double shearAbove = -(3 * z * z - 5 * (z - depth) * (z - depth));
        const double momentAbove = z * z * z - 10 * std::pow(z - depth, 3) / 6;
        const int above = LevelAt(-3.998, 1e-4);
        ASSERT_NE(above, 0);
        EXPECT_NEAR(WallShears(above, 1), shearAbove, 0.02);
        EXPECT_NEAR(WallMoments(above, 1), momentAbove, 0.02);
        const int dredge = above + 1;
        ASSERT_NEAR(CalcLevels[std::size_t(dredge)].Level, -4.0, 1e-5);
        EXPECT_NEAR(WallShears(dredge, 1), shear, 0.02);
        EXPECT_NEAR(WallMoments(dredge, 1), moment, 0.02);
        EXPECT_GE(StageResults[1].MaxMoment, std::fabs(moment) - 0.02);
        // Nothing turns the wall out: it needs no embedment for that.
        EXPECT_GT(StageResults[1].Fos, 100);
        EXPECT_NEAR(StageResults[1].RequiredToeLevel, -4.0, 1e-4);
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// ------------------------------- a propped wall that the water in front turns back
//
// The sand wall to -10 under a surcharge of 10 kPa, propped at -0.5, its
// water behind drawn down to the dredge at -3.0 while the excavation in
// front stays flooded to the level w: the water pushes the wall back
// between the prop and the dredge, and the toe turns towards the retained
// soil. The wall is a beam on the prop (its support 2 mm below, at -0.502)
// and on the soil at the dredge, where the retained side below the prop is
// revised to rise in proportion from Ka sv at the prop towards Kp sv at the
// toe, by the share s of that rise that holds the wall about the prop at
// the dredge (the whole rise would hold it higher up): with sv = 10 + 18 z
// at a depth z,
//   nett p(z) = sv / 3 - 10 (z - w')                    above the prop,
//   nett p(z) = sv (1/3 + s (8/3)(z - 0.5) / 9.5) - 10 (z - w')  below it,
// the water term from the depth w' = -w down, and int_0^3 p (z - 0.5) dz = 0
// fixes s. By hand (integrated on a 0.05 mm grid), for w = 0.00 / -0.001 /
// -0.01:
//   s                                 = 0.2204 / 0.2201 / 0.2165,
//   prop Rp = int_0^3 p dz             =  1.475 /  1.488 /  1.607 kN/m,
//   the largest shear (over the prop)  =  1.167 /  1.172 /  1.216 kN/m,
//   the largest moment                 =  0.333 /  0.335 /  0.346 kNm/m,
// and nothing is left for the soil at the dredge. The water in front very
// nearly balances the retained sand (45 against 37 kN/m): little acts on
// the wall. The whole rise, with the soil at the dredge pushing back what
// it left over (24.0 kN/m), once gave 10.9 kN/m and 9.9 kNm/m here, and 213
// kNm/m against 29.5 a centimetre away from the switch into the revision in
// a generated project. A sliver of water above the prop once ended the model
// just below it; the model ends at the dredge, and the answer follows the
// water by what its move explains.
TEST(WaterAtTheGround, AProppedWallThatTheWaterInFrontTurnsBackCarriesItDownToTheDredge) {
    platform::testing::ScriptedBackend backend;
    struct Case {
        double water, prop, shear, moment;
    };
    const Case cases[] = {{0.0, 1.475, 1.167, 0.333}, {-0.001, 1.488, 1.172, 0.335}, {-0.01, 1.607, 1.216, 0.346}};
    for (const Case& c : cases) {
        SCOPED_TRACE("water at " + std::to_string(c.water));
        WetSandWall(10, c.water);
        AppendLoadedStage(stActiveSurcharge, 0, 10);
        AppendLoadedStage(stInsertProp, -0.5);
        AppendStage(stActiveWaterLevel, -3.0);
        AppendStage(stPassiveSideExcavation, -3.0);
        AnalyseWall();
        ASSERT_EQ(AnalysedStageCount, 4) << AnalysisWarningLable;
        const StageResultRecord& r = StageResults[4];
        ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
        EXPECT_NE(AnalysisWarningLable.find("revised pressure distributions"), std::string::npos);
        EXPECT_NEAR(r.FosOneToeLevel, -3.0, 1e-4);
        // The slices are straight between levels 0.25 m apart, the revised
        // pressure is not: 1 % covers the chords.
        EXPECT_NEAR(r.PropForces[1], c.prop, 0.02 * c.prop);
        EXPECT_NEAR(r.MaxShear, c.shear, 0.01 * c.shear);
        EXPECT_NEAR(r.MaxMoment, c.moment, 0.02 * c.moment);
        const int above = LevelAt(-2.998, 1e-4);
        ASSERT_NE(above, 0);
        EXPECT_NEAR(WallShears(above, 4), 0, 0.01);
    }
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace
