// Which way the toe of a wall on one prop turns, and what follows from it:
// results that change smoothly with the level of the prop and not at all
// with the datum, checked against free earth support about the prop worked
// by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "model/appstate.h"
#include "model/defaults.h"
#include "model/listtexts.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "hand_root.h"

namespace {

using handcalc::Root;

// A wall from `top` down `length`, one soil from the top, dry, the presets
// of `code` with the stages' own marks; no tension cracks (whose depth
// would follow the grid of levels rather than the soil).
void Wall(int code, double top, double length, SoilRecord soil) {
    ResetProgramState(ResetKind::ProgramStart);
    ProjectHeader.CodeOfPractice = static_cast<Single>(code);
    ApplyCodePresets();
    AnalysisOptions.StageSelection[0] = kTrue;
    AnalysisOptions.AutoTensionCrack = kFalse;
    ProjectHeader.CoefficientMethod = 1;  // Rankine without wall friction
    WallGeometry.PileTopLevel = static_cast<Single>(top);
    WallGeometry.PileLength = static_cast<Single>(length);
    WallGeometry.PileToeLevel = static_cast<Single>(top - length);
    WallGeometry.InitialWaterLevel = top - length - 20;
    ProjectHeader.SoilCount = 1;
    soil.TopLevel = static_cast<Single>(top);
    soil.YoungsModulus = 20000;
    Soils[1] = soil;
    ProjectHeader.StageCount = 0;
}

void AddStage(int type, double level) {
    StageRecord& s = Stages[++ProjectHeader.StageCount];
    s = StageRecord{};
    s.Type = static_cast<Integer>(type);
    s.Level = static_cast<Single>(level);
    s.Width = s.Length = 1;
    s.Analyse = kTrue;
}

SoilRecord Sand() {
    SoilRecord s;
    s.BulkDensity = s.SaturatedDensity = 18;
    s.ActivePhi = s.PassivePhi = 30;
    s.CiriaClass = 31;
    return s;
}

bool Warned(const std::string& text) { return AnalysisWarningLable.find(text) != std::string::npos; }

// Dry sand (18 kN/m3, phi 30: Ka g = 6, Kp g = 54 kPa/m), CP2 presets (gross
// passive, required factor 2), a 10 m wall: the passive side dug to 0.5 m
// below the prop at depth a, the prop put in, then dug to 6 m. About the
// prop, for the toe t below the dredge:
//   disturbing D(t) = 6 ((6 + t)^3 / 3 - a (6 + t)^2 / 2),
//   restoring  R(t) = 54 (t^2 (6 - a) / 2 + t^3 / 3).
// At the dredge D(0) = 6 (72 - 18 a), negative for a prop below 4 m; but the
// sand below the dredge turns the wall out again long before the passive
// resistance holds it (D > R a few centimetres down), so the wall is an
// ordinary propped wall on either side of 4 m, its factor, toe and prop
// force moving as smoothly as the prop does:
//   a = 3.99: factor R(4) / D(4) = 2.516, required toe (R = 2 D) -9.009;
//   a = 4.01: 2.524, -8.991.
// The prop holds the wall, pinned at the prop and at the level t1 of a
// factor of 1, P = (int_0^(6 + t1) p(z) (6 + t1 - z) dz) / (6 + t1 - a),
// p = 6 z - 54 (z - 6) below the dredge: 111.7 and 112.3 kN/m.
struct FreeEarth {
    double fos, required, prop;
};
FreeEarth PropAt(double a) {
    auto D = [a](double t) { return 6 * (std::pow(6 + t, 3) / 3 - a * std::pow(6 + t, 2) / 2); };
    auto R = [a](double t) { return 54 * (t * t * (6 - a) / 2 + t * t * t / 3); };
    FreeEarth f;
    f.fos = R(4) / D(4);
    f.required = -6 - Root([&](double t) { return R(t) - 2 * D(t); }, 0.5, 6);
    const double t1 = Root([&](double t) { return R(t) - D(t); }, 0.3, 6);
    const double h = 6 + t1;
    // Moments of the nett pressure about the level of a factor of 1.
    const double active = 6 * h * h * h / 6, passive = 54 * t1 * t1 * t1 / 6;
    // The prop's support lies on the level 2 mm below it.
    f.prop = (active - passive) / (h - a - 0.002);
    return f;
}

TEST(LowPropSwitch, APropJustBelowTheLevelThatTurnsTheToeBackKeepsItsEmbedment) {
    platform::testing::ScriptedBackend backend;
    EXPECT_NEAR(PropAt(3.99).fos, 2.516, 0.001);
    EXPECT_NEAR(PropAt(4.01).fos, 2.524, 0.001);
    EXPECT_NEAR(PropAt(3.99).required, -9.009, 0.001);
    EXPECT_NEAR(PropAt(4.01).required, -8.991, 0.001);
    EXPECT_NEAR(PropAt(3.99).prop, 111.7, 0.1);
    EXPECT_NEAR(PropAt(4.01).prop, 112.3, 0.1);
    for (const double datum : {0.0, -37.0}) {
        for (const double a : {3.99, 4.0, 4.01}) {
            SCOPED_TRACE("datum " + std::to_string(datum) + ", prop " + std::to_string(a) + " m down");
            Wall(2, datum, 10, Sand());
            AddStage(stPassiveSideExcavation, datum - a - 0.5);
            AddStage(stInsertProp, datum - a);
            AddStage(stPassiveSideExcavation, datum - 6);
            AnalyseWall();
            ASSERT_EQ(AnalysedStageCount, 3) << AnalysisWarningLable;
            const StageResultRecord& r = StageResults[3];
            const FreeEarth f = PropAt(a);
            EXPECT_FALSE(Warned("In construction stage 3 the wall toe rotation is towards the retained soil."));
            EXPECT_NEAR(r.Fos, f.fos, 0.003 * f.fos);
            EXPECT_NEAR(r.RequiredToeLevel - datum, f.required, 0.01);
            ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
            EXPECT_NEAR(r.PropForces[1], f.prop, 0.005 * f.prop);
        }
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// The stage of the same walls in which the prop goes in, 0.5 m above the
// dredge: about the prop the wall turns back at the dredge, and the passive
// resistance holds it at every level below where the sand would turn it out.
// Down to its toe the sand turns it out (D(10) > 0): its toe does not turn
// towards the retained soil, and the pressures of a low propped wall, once
// used here, are not. The normal check gives the toe at -10 a factor,
//   a = 3.99, t = 5.51: R / D = 54 (5.51^2 x 0.5 / 2 + 5.51^3 / 3)
//                             / (6 (10^3 / 3 - 3.99 x 10^2 / 2)) = 4.26,
// and the revision never reports a higher one.
TEST(LowPropSwitch, TheRevisionForALowPropNeverReportsMoreThanTheNormalCheck) {
    platform::testing::ScriptedBackend backend;
    Wall(2, 0, 10, Sand());
    AddStage(stPassiveSideExcavation, -4.49);
    AddStage(stInsertProp, -3.99);
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 2) << AnalysisWarningLable;
    EXPECT_FALSE(Warned("In construction stage 2 the wall toe rotation is towards the retained soil."));
    const double normal = 54 * (5.51 * 5.51 * 0.5 / 2 + std::pow(5.51, 3) / 3) / (6 * (1000.0 / 3 - 3.99 * 50));
    EXPECT_NEAR(normal, 4.26, 0.005);
    EXPECT_LE(StageResults[2].Fos, normal + 0.005);
    EXPECT_LE(StageResults[2].RequiredToeLevel, -4.49f);
    EXPECT_FALSE(IsSet(StageResults[2].ForcesUndetermined)) << AnalysisWarningLable;
    ResetProgramState(ResetKind::ProgramStart);
}

// Moments about the prop that are exactly none at the dredge, by hand, and
// nothing else below it to turn the wall back: the normal check holds in
// every datum, however the single-precision levels round.
//   Clay of cu 30 (18 kN/m3), prop 1 m down, dug 1.5 m: the clay retains
//     nothing (18 x 1.5 < 2 x 30), the minimum fluid pressure 5 z does; its
//     resultant, 5 x 1.5^2 / 2 at 2/3 of 1.5 m = 1.0 m, acts at the prop.
//   Clay of cu 50 (20 kN/m3), water at the top behind the wall, prop 1.5 m
//     down, dug 2.25 m with the water in front lowered to the dredge: the
//     water behind, 10 x 2.25^2 / 2 = 25.3 kN/m at 2/3 of 2.25 = 1.5 m,
//     acts at the prop.
// The datum moves by 0.05 m at a time and by 37 m.
TEST(LowPropSwitch, AMomentOfNoneAtTheDredgeIsReadTheSameInEveryDatum) {
    platform::testing::ScriptedBackend backend;
    struct Case {
        const char* name;
        Single cohesion, weight;
        double length, prop, dig;
        bool water;
    };
    for (const Case& c : {Case{"clay retaining nothing", 30, 18, 6, 1.0, 1.5, false},
                          Case{"water behind the wall", 50, 20, 8, 1.5, 2.25, true}}) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<double>> rows;
        for (const double datum : {0.0, -0.05, -0.1, -0.15, -0.2, -0.25, -0.3, -0.35, -0.4, -0.45, -37.0}) {
            SCOPED_TRACE(datum);
            SoilRecord clay;
            clay.BulkDensity = clay.SaturatedDensity = c.weight;
            clay.ActiveCohesion = clay.PassiveCohesion = c.cohesion;
            clay.CiriaClass = 11;
            Wall(0, datum, c.length, clay);
            if (c.water) WallGeometry.InitialWaterLevel = datum;
            AddStage(stInsertProp, datum - c.prop);
            AddStage(stPassiveSideExcavation, datum - c.dig);
            if (c.water) AddStage(stPassiveWaterLevel, datum - c.dig);
            AnalyseWall();
            const int n = ProjectHeader.StageCount;
            ASSERT_EQ(AnalysedStageCount, n) << AnalysisWarningLable;
            EXPECT_FALSE(Warned("the wall toe rotation is towards the retained soil")) << AnalysisWarningLable;
            const StageResultRecord& r = StageResults[n];
            ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
            rows.push_back({r.Fos, r.RequiredToeLevel - datum, r.MaxMoment, r.MaxShear, r.PropForces[1]});
        }
        for (const std::vector<double>& row : rows)
            for (std::size_t i = 0; i < row.size(); ++i) EXPECT_NEAR(row[i], rows[0][i], 0.005 + 0.001 * std::fabs(rows[0][i])) << i;
    }
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace

namespace {

// A low-propped wall turned back by a couple on its prop: dry sand (Ka g =
// 6, Kp g = 54 kPa/m, CP2 presets), a 3.5 m wall, dug 0.3 m below a prop 2 m
// down, a couple of 30 kNm/m at `at` m. About the prop the active pressure
// turns the wall out by 6 x 2.3^3 / 3 - 2 x 6 x 2.3^2 / 2 = 4.65 kNm/m at the
// dredge and by 6 x 3.5^3 / 3 - 2 x 6 x 3.5^2 / 2 = 12.25 at the toe, less
// the passive below the dredge; the couple of 30 turning the wall back
// outweighs both, and the wall takes the revision for a toe turning towards
// the retained soil.
StageResultRecord CoupleNearTheProp(double at, double couple) {
    Wall(2, 0, 3.5, Sand());
    AddStage(stInsertProp, -2.0);
    AddStage(stPassiveSideExcavation, -2.3);
    AddStage(stMomentLoad, at);
    Stages[ProjectHeader.StageCount].Load = static_cast<Single>(couple);
    AnalyseWall();
    EXPECT_EQ(AnalysedStageCount, 3) << AnalysisWarningLable;
    EXPECT_TRUE(Warned("In construction stage 3 the wall toe rotation is towards the retained soil."))
        << AnalysisWarningLable;
    return StageResults[3];
}

}  // namespace

// A couple's moment is the same about every point: about the prop a couple
// on the prop, a millimetre above it or a millimetre below it turns the wall
// by the same 30 kNm/m, the difference is 30 x 0 = 0. So the revision's
// factor, its required toe and the level of a factor of 1 are the same for
// all three, and the forces move by no more than the millimetre explains
// (the nett pressures act over at most 1 mm more or less of the wall: well
// under 0.1 kNm/m per millimetre). Counted with the disturbing moment above
// the prop and with the restoring one below it, the couple gave two
// quotients of the same difference, and the factor and the required toe
// jumped by the millimetre (a generated wall: 6.249 and -3.684 on the prop,
// 6.234 and -3.768 a millimetre above it).
TEST(LowPropSwitch, ACoupleOnThePropCountsAsOneAMillimetreAboveOrBelowIt) {
    platform::testing::ScriptedBackend backend;
    const StageResultRecord on = CoupleNearTheProp(-2.0, 30);
    ASSERT_FALSE(IsSet(on.ForcesUndetermined)) << AnalysisWarningLable;
    for (const double at : {-1.999, -2.001, -1.99, -2.01}) {
        SCOPED_TRACE(at);
        const StageResultRecord r = CoupleNearTheProp(at, 30);
        const double mm = std::fabs(at + 2.0) * 1000;
        EXPECT_NEAR(r.Fos, on.Fos, 0.0005 * on.Fos * mm);
        EXPECT_NEAR(r.RequiredToeLevel, on.RequiredToeLevel, 0.0025 * mm);
        EXPECT_NEAR(r.FosOneToeLevel, on.FosOneToeLevel, 0.0025 * mm);
        ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
        EXPECT_NEAR(r.MaxMoment, on.MaxMoment, 0.1 * mm);
        EXPECT_NEAR(r.PropForces[1], on.PropForces[1], 0.1 * mm);
    }
    ResetProgramState(ResetKind::ProgramStart);
}
