// A propped wall whose toe turns back towards the retained soil: the
// revision raises the retained side below the prop towards its passive
// pressure, by the share the wall mobilises, and a load below the level of
// a factor of 1 rests on what that rise has left of the soil's passive
// resistance. The nett pressure there pushes the wall out (the retained
// side raised, the soil in front at its active pressure) and leaves no
// reserve: read from it, every such load was refused.
//
// One dry sand, Rankine without wall friction: Ka = 1/3, Kp = 3, unit
// weight 18, so the active pressure is 6 z and the passive 54 z at a depth
// z. The wall runs from 0 to -6, propped at -1 (its support at -1.002), dug
// to -2; a couple of 400 kNm/m on its top turns it back about the prop all
// the way down (the active pressure's moment about the prop down to the toe
// is int_0^6 6 z (z - 1) dz = 324 < 400).
//
// The revision, with the default distribution, raises the retained side
// below the prop by the share r = (z - 1) / (6 - 1) of the way from Ka to
// Kp, (3 - 1/3) x 18 = 48 kN/m2 per m: p = 6 z + 9.6 z (z - 1); the soil in
// front gives its active pressure, 6 (z - 2). About the prop the retained
// side below it holds the wall,
//   R(n) = int_1^n (6 z + 9.6 z (z - 1)) (z - 1) dz,
// and the couple, the active pressure above the prop (int_0^1 6 z (1 - z)
// dz = 1) and the soil in front turn it back:
//   D(n) = 401 + int_2^n 6 (z - 2)(z - 1) dz.
// At the dredge R = 5 + 5.6 = 10.6 < D = 401: the whole rise is needed, and
// the wall is held at R = D, n = 4.1641 (by halving), factor R(6) / D(6) =
// 2225 / 577 = 3.86.
//
// Below n the retained soil has the rest of the rise to give, (1 - r) of
// it: 48 z (6 - z) / 5 = 9.6 z (6 - z) kN/m2, in all
//   9.6 [3 z^2 - z^3 / 3] from n to 6 = 9.6 (36 - 3 n^2 + n^3 / 3) = 77.27
// kN/m down to the toe.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "model/listtexts.h"
#include "model/records.h"
#include "own_beam_on_springs.h"
#include "platform/testing/scripted.h"
#include "rankine_sand_wall.h"
#include "stage_list.h"

namespace {

constexpr double kCouple = 400;

// The revised retained side less the soil in front, at depth z.
double Net(double z) {
    const double retained = 6 * z + (z > 1 ? 9.6 * z * (z - 1) : 0.0);
    return retained - (z > 2 ? 6 * (z - 2) : 0.0);
}

// Midpoint sums on a fine grid, closer than a part in a million here.
template <typename F>
double Integral(F f, double a, double b) {
    constexpr int kSteps = 20000;
    const double h = (b - a) / kSteps;
    double s = 0;
    for (int i = 0; i < kSteps; ++i) s += f(a + (i + 0.5) * h);
    return s * h;
}

double LevelOfFactorOne() {
    auto r = [](double n) { return Integral([](double z) { return (6 * z + 9.6 * z * (z - 1)) * (z - 1); }, 1, n); };
    auto d = [](double n) { return kCouple + 1 + Integral([](double z) { return 6 * (z - 2) * (z - 1); }, 2, n); };
    double a = 3, b = 6;
    for (int i = 0; i < 50; ++i) ((r((a + b) / 2) < d((a + b) / 2)) ? a : b) = (a + b) / 2;
    return a;
}

double UnusedRise(double n) { return 9.6 * (36 - 3 * n * n + n * n * n / 3); }

// The wall, its prop, the dig, the couple on its top and a load `load` at
// depth `at`: the row of the last stage.
const StageResultRecord& TurnedBackWall(double at, double load) {
    StiffRankineSandWall(6);
    AppendLoadedStage(stInsertProp, -1.0);
    AppendLoadedStage(stPassiveSideExcavation, -2.0);
    AppendLoadedStage(stMomentLoad, 0.0, kCouple);
    AppendLoadedStage(stHorizontalLoad, -at, load);
    AnalyseWall();
    return StageResults[4];
}

bool Revised(int stage) {
    return AnalysisWarningLable.find("In construction stage " + std::to_string(stage) +
                                     " the wall toe rotation is towards the retained soil.") != std::string::npos;
}

}  // namespace

// The hand figures of the wall above, and a load of -30 kN/m (towards the
// retained soil) at -5.0, on its joint at -5.002, well inside the rest of
// the rise (77.3 kN/m). It turns the wall back about the prop no further
// than the level of a factor of 1 already does (its moment about the prop
// takes 30 x 4.002 from R below it: R(6) - 120 = 2105 > D(6)), so n stays.
// The wall as the analysis splits it: pinned at n under the couple and the
// nett pressure, the prop taking
//   P1 = (400 + int_0^n Net(z) (n - z) dz) / (n - 1.002) = 187.51 kN/m,
// the pin what is left of the resultant, int_0^n Net = 187.40, so -0.12;
// plus the wall on the prop and on springs of E / L = 20,000 / 4 per m (L
// the embedded length, dredge to toe) from n down, each holding no more
// than the rest of the rise, 9.6 z (6 - z) per m, under the load and the
// pin's force handed on: the prop 187.17 in all, the moments below n
// 2.00, 6.76 and 1.14 kNm/m at -4.5, -5.0 and -5.5 (the analysis 187.36,
// 1.93, 6.73, 1.13: its slices take the curved pressure as chords, which
// moves the prop by 0.16 with no load at all). Across the load the shear
// steps by 30 by statics. Read from the nett pressure, the soil's reserve
// was nil and the load refused.
TEST(RevisedStageSoilReserve, ALoadBelowTheLevelOfFactorOneRestsOnTheRestOfTheRise) {
    platform::testing::ScriptedBackend backend;
    const double n = LevelOfFactorOne();
    EXPECT_NEAR(n, 4.1641, 1e-4);
    EXPECT_NEAR(UnusedRise(n), 77.27, 0.01);
    const StageResultRecord& r = TurnedBackWall(5.0, -30);
    ASSERT_EQ(AnalysedStageCount, 4) << AnalysisWarningLable;
    EXPECT_TRUE(Revised(4)) << AnalysisWarningLable;
    ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
    EXPECT_NEAR(-r.FosOneToeLevel, n, 0.003);
    EXPECT_GT(r.SoilSupportLength, 0);
    // The revised pressure as worked by hand: 24 + 115.2 - 12 = 127.2 at
    // -4.0, 36 + 288 - 24 = 300 at the toe.
    for (double z : {4.0, 6.0}) {
        const int i = CalcLevelIndexAt(-z);
        ASSERT_GT(i, 0) << z;
        EXPECT_NEAR(LevelResults(i, 4).NetPressure, Net(z), 0.01) << z;
    }

    const double p1 = (kCouple + Integral([&](double z) { return Net(z) * (n - z); }, 0, n)) / (n - 1.002);
    const double pin = Integral(Net, 0, n) - p1;
    EXPECT_NEAR(p1, 187.51, 0.01);
    EXPECT_NEAR(pin, -0.12, 0.01);
    Beam onSoil;
    onSoil.length = 6;
    onSoil.pressure = [](double) { return 0.0; };
    onSoil.springsFrom = n;
    onSoil.springK = 20000.0 / 4;
    onSoil.reserve = [](double z) { return 9.6 * z * (6 - z); };
    onSoil.prop = 1.002;
    onSoil.loads = {{n, pin}, {5.002, -30}};
    onSoil.Solve();
    // The pinned wall carries the couple and the nett pressure; the soil
    // part is what the load adds: the prop and the moments below n.
    EXPECT_NEAR(r.PropForces[1], p1 + onSoil.propForce, 0.005 * p1);
    for (double z : {4.5, 5.0, 5.5}) {
        const int i = CalcLevelIndexAt(-z);
        ASSERT_GT(i, 0) << z;
        EXPECT_NEAR(WallMoments(i, 4), onSoil.MomentAt(z), 0.03 * onSoil.MaxMoment() + 0.1) << z;
    }
    EXPECT_GT(onSoil.MaxMoment(), 5) << "the load bends the wall below n";
    const int load = CalcLevelIndexAt(-5.0), joint = CalcLevelIndexAt(-5.002);
    ASSERT_GT(load, 0);
    ASSERT_EQ(joint, load + 1);
    EXPECT_NEAR(WallShears(joint, 4) - WallShears(load, 4), 30, 0.3);
    ResetProgramState(ResetKind::ProgramStart);
}

// A load of -100 kN/m at -5.9 leaves the level of a factor of 1 where it
// was (R(6) - 100 x 4.902 = 1735 > D(6) = 577) and rests on the soil below
// it, but asks more than the rest of the rise down to the toe, 77.3 kN/m:
// the wall forces are refused, and the refusal gives that reserve. (The
// analysis sums it over its cells from the pressures at the levels, a
// chord over each quarter metre of the curve 9.6 z (6 - z): short of the
// curve by 19.2 x 0.25^2 / 12 = 0.1 kN/m2 on average, 0.18 kN/m over the
// 1.84 m, so that it reads 77.1.)
TEST(RevisedStageSoilReserve, ALoadPastTheRestOfTheRiseIsRefusedWithItsSize) {
    platform::testing::ScriptedBackend backend;
    const double n = LevelOfFactorOne();
    const StageResultRecord& r = TurnedBackWall(5.9, -100);
    ASSERT_EQ(AnalysedStageCount, 4) << AnalysisWarningLable;
    EXPECT_TRUE(Revised(4)) << AnalysisWarningLable;
    EXPECT_NEAR(-r.FosOneToeLevel, n, 0.003);
    EXPECT_TRUE(IsSet(r.ForcesUndetermined));
    const std::string said = "the reserve of passive resistance of the soil down to the toe (";
    const std::size_t at = AnalysisWarningLable.find(said);
    ASSERT_NE(at, std::string::npos) << AnalysisWarningLable;
    const double reserve = std::stod(AnalysisWarningLable.substr(at + said.size()));
    EXPECT_NEAR(reserve, UnusedRise(-r.FosOneToeLevel), 0.25);
    EXPECT_GT(reserve, 77.0);
    ResetProgramState(ResetKind::ProgramStart);
}

// ------------------------------------- several props, the toe turning back
//
// The same sand, a wall from 0 to -8 propped at -0.5 (dug to -1 first) and
// at -2.0, dug to -3.0; pinned frames, so the wall is hinged just above the
// lower prop's support at -2.002. A load F towards the retained soil just
// above the dredge turns the wall back about the lower prop there (the
// active pressure below the prop turns it out by only int_2^3 6 z (z - 2) dz
// = 8 kNm/m, the load back by 0.99 F): with several props the stage has no
// factor, and the wall is a beam on its frames pinned at the dredge. The
// pin there would take nearly all of the load, a centimetre from it, and
// bend nothing: it goes on to the soil below the dredge, as the load does
// itself once it stands at the dredge (its joint 2 mm below it), a
// centimetre lower.
//
// Below the dredge the soil in front holds back by 54 (z - 3) against
// 6 z: its reserve is 48 z - 162 per m where that is positive (below
// 3.375). Summed on cells of 5 cm from the dredge (the cell 3.35 to 3.40
// holds nothing, its middle on 3.375):
//   int_3.4^8 (48 z - 162) dz = 24 (64 - 11.56) - 162 x 4.6 = 513.36 kN/m.
//
// F = -600: what the soil is asked for (the load, or the pin's force
// handed on) passes 513.4 wherever the load stands, and the forces are
// refused at -2.98, -2.99 and -3.00 alike: the pin at the dredge took 587
// kN/m for -2.99, bending nothing.
//
// F = -100 at -2.99, on its joint at -2.992. Split as the analysis splits
// the wall, by hand:
//  - above the hinge the span 0 to -2.002 on the props at -0.502 and -2.002
//    under 6 z: the lower prop takes (2 z^3 - 1.506 z^2 at 2.002) / 1.5 =
//    10.012 / 1.5 = 6.675 and the upper 3 x 2.002^2 - 6.675 = 5.349;
//  - the span from the hinge to the pin at the dredge, 0.998 m, under 6 z
//    and the load: the hinge takes (int 6 z (3 - z) dz - 100 x 0.008) /
//    0.998 = (6.976 - 0.8) / 0.998 = 6.188, and the pin the rest,
//    14.976 - 100 - 6.188 = -91.21 (towards the retained soil), which the
//    soil takes instead;
//  - the wall below the hinge on the lower prop and on springs of E / L =
//    20,000 / 5 per m below the dredge, each holding no more than its
//    reserve, under those -91.21 at the dredge.
// The same load at -3.00 (on its joint at -3.002, below the dredge) rests
// on the soil as the normal check's propped wall does: a centimetre moves
// the moments by no more than 100 x 0.01 = 1 kNm/m and the lower prop by
// about 100 x 0.01 / 0.998 = 1 kN/m. By hand the lower prop pulls, -52.88
// kN/m, and the moments are 52.90, 41.04 and 30.69 kNm/m at -3.5, -4.0 and
// -4.5 (the analysis -52.89, 52.90, 41.05, 30.70; 66.26 and -52.58 with
// the load at -3.00). With the pin kept, it would carry the load alone.
namespace {

const StageResultRecord& TwoPropsLoadNearTheDredge(double at, double load) {
    StiffRankineSandWall(8);
    AnalysisOptions.PinnedFrames = kTrue;
    AppendLoadedStage(stInsertProp, -0.5);
    AppendLoadedStage(stPassiveSideExcavation, -1.0);
    AppendLoadedStage(stInsertProp, -2.0);
    AppendLoadedStage(stPassiveSideExcavation, -3.0);
    AppendLoadedStage(stHorizontalLoad, -at, load);
    AnalyseWall();
    return StageResults[5];
}

}  // namespace

TEST(RevisedStageSoilReserve, SeveralPropsHandTheirPinAtTheDredgeOnToTheSoil) {
    platform::testing::ScriptedBackend backend;
    for (double at : {2.98, 2.99, 3.0}) {
        SCOPED_TRACE("-600 at " + std::to_string(at));
        const StageResultRecord& r = TwoPropsLoadNearTheDredge(at, -600);
        ASSERT_EQ(AnalysedStageCount, 5) << AnalysisWarningLable;
        EXPECT_TRUE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
        const std::string said = "the reserve of passive resistance of the soil down to the toe (";
        const std::size_t where = AnalysisWarningLable.find(said);
        ASSERT_NE(where, std::string::npos) << AnalysisWarningLable;
        EXPECT_NEAR(std::stod(AnalysisWarningLable.substr(where + said.size())), 513.36, 0.05);
    }

    const StageResultRecord& near = TwoPropsLoadNearTheDredge(2.99, -100);
    ASSERT_EQ(AnalysedStageCount, 5) << AnalysisWarningLable;
    EXPECT_TRUE(Revised(5)) << AnalysisWarningLable;  // the toe turns back
    ASSERT_FALSE(IsSet(near.ForcesUndetermined)) << AnalysisWarningLable;
    EXPECT_NEAR(near.FosOneToeLevel, -3.0, 1e-4);
    EXPECT_GT(near.SoilSupportLength, 0);
    const double nearM = near.MaxMoment, nearProp = near.PropForces[2];
    EXPECT_NEAR(near.PropForces[1], 5.349, 0.01);

    const double upper = (2 * std::pow(2.002, 3) - 1.506 * 2.002 * 2.002) / 1.5;
    const double hinge = (9 * 9 - 2 * 27 - (9 * 2.002 * 2.002 - 2 * std::pow(2.002, 3)) - 100 * 0.008) / 0.998;
    const double pin = 3 * (9 - 2.002 * 2.002) - 100 - hinge;
    EXPECT_NEAR(upper, 6.675, 0.001);
    EXPECT_NEAR(hinge, 6.188, 0.001);
    EXPECT_NEAR(pin, -91.21, 0.01);
    Beam below;  // depth below the hinge
    below.length = 8 - 2.002;
    below.pressure = [](double) { return 0.0; };
    below.springsFrom = 3 - 2.002;
    below.springK = 20000.0 / 5;
    below.reserve = [](double d) { return 48 * (d + 2.002) - 162; };
    below.prop = 0;
    below.loads = {{3 - 2.002, pin}};
    below.Solve();
    EXPECT_NEAR(nearProp, upper + hinge + below.propForce, 0.01 * std::fabs(upper + hinge + below.propForce) + 0.1);
    for (double z : {3.5, 4.0, 4.5}) {
        const int i = CalcLevelIndexAt(-z);
        ASSERT_GT(i, 0) << z;
        EXPECT_NEAR(WallMoments(i, 5), below.MomentAt(z - 2.002), 0.01 * below.MaxMoment() + 0.1) << z;
    }
    // Across the load the shear steps by the load.
    const int load = CalcLevelIndexAt(-2.99), joint = CalcLevelIndexAt(-2.992);
    ASSERT_GT(load, 0);
    ASSERT_EQ(joint, load + 1);
    EXPECT_NEAR(WallShears(joint, 5) - WallShears(load, 5), 100, 0.3);

    // A centimetre lower, on the soil as the normal check's wall.
    const StageResultRecord& on = TwoPropsLoadNearTheDredge(3.0, -100);
    ASSERT_EQ(AnalysedStageCount, 5) << AnalysisWarningLable;
    ASSERT_FALSE(IsSet(on.ForcesUndetermined)) << AnalysisWarningLable;
    EXPECT_NEAR(on.MaxMoment, nearM, 1.0);
    EXPECT_NEAR(on.PropForces[2], nearProp, 1.0);
    ResetProgramState(ResetKind::ProgramStart);
}
