// A propped wall whose toe turns back towards the retained soil: the
// revision raises the retained side below the prop towards its passive
// pressure, by the share the wall mobilises, and a load below the level of
// a factor of 1 rests on the elastic supports of the soil in front from
// the dredge down. The nett pressure there pushes the wall out (the
// retained side raised, the soil in front at its active pressure): read
// as a reserve of passive resistance, it left none, and every such load
// was refused. Nothing is refused for want of a reserve: the springs are
// elastic and carry what rests on them.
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
// 2225 / 577 = 3.86. The couple stands 2 m above the dredge: it stays on
// the limit-equilibrium beam, which ends at n (its pressures and the couple
// balance there).
//
// Below n the retained soil has the rest of the rise to give, (1 - r) of
// it: 48 z (6 - z) / 5 = 9.6 z (6 - z) kN/m2, in all
//   9.6 [3 z^2 - z^3 / 3] from n to 6 = 9.6 (36 - 3 n^2 + n^3 / 3) = 77.27
// kN/m down to the toe, which once capped what a load there might ask.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "model/listtexts.h"
#include "model/records.h"
#include "own_beam_on_springs.h"
#include "platform/testing/scripted.h"
#include "rankine_sand_wall.h"
#include "soil_push_above.h"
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


// The wall on the prop and on springs of E / L = 20,000 / 4 per m (L the
// embedded length, dredge to toe) from the dredge down to the toe, under
// the load `load` on its joint at `joint`: the own beam.
Beam OnTheSoil(double joint, double load) {
    Beam b;
    b.length = 6;
    b.pressure = [](double) { return 0.0; };
    b.springsFrom = 2;
    b.springK = 20000.0 / 4;
    b.prop = 1.002;
    b.loads = {{joint, load}};
    b.Solve();
    return b;
}

// The limit-equilibrium beam pinned at the prop's joint and at n under the
// couple and the nett pressure: the prop's force by moments about n.
double PinnedProp(double n) {
    return (kCouple + Integral([&](double z) { return Net(z) * (n - z); }, 0, n)) / (n - 1.002);
}

}  // namespace

// The hand figures of the wall above, and a load of -30 kN/m (towards the
// retained soil) at -5.0, on its joint at -5.002, 3 m below the dredge: it
// rests wholly on the soil's springs, and the limit-equilibrium beam
// carries the couple and the nett pressure alone, whose moments about the
// prop balance at n (the check's level counts the load, which moves it
// nowhere: R(6) - 30 x 4.002 = 2105 > D(6)). By hand, pinned at n:
//   P1 = (400 + int_0^n Net(z) (n - z) dz) / (n - 1.002) = 187.51 kN/m,
// the pin what is left of the resultant, int_0^n Net = 187.40, so -0.12:
// it stands below the dredge and is handed on nowhere. Plus the own beam
// on the prop and the springs under the load: the prop 191.93 kN/m in all,
// and below n the own beam's moments alone, 0.01, 6.90 and 1.81 kNm/m at
// -4.5, -5.0 and -5.5 (the analysis, 192.08, takes the curved pressure as
// chords between its levels, which moves the prop by 0.16 with no load at
// all).
// Across the load the shear steps by 30, less the soil's push on the 2 mm
// between (Work.SoilCells).
TEST(RevisedStageSoilReserve, ALoadBelowTheLevelOfFactorOneRestsOnTheSoilFromTheDredge) {
    platform::testing::ScriptedBackend backend;
    const double n = LevelOfFactorOne();
    EXPECT_NEAR(n, 4.1641, 1e-4);
    EXPECT_NEAR(UnusedRise(n), 77.27, 0.01);
    const StageResultRecord& r = TurnedBackWall(5.0, -30);
    ASSERT_EQ(AnalysedStageCount, 4) << AnalysisWarningLable;
    EXPECT_TRUE(Revised(4)) << AnalysisWarningLable;
    ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
    EXPECT_NEAR(-r.FosOneToeLevel, n, 0.003);
    EXPECT_NEAR(-r.ModelEndLevel, n, 0.003);
    EXPECT_NEAR(r.SoilSupportLength, 4, 1e-4);
    // The revised pressure as worked by hand: 24 + 115.2 - 12 = 127.2 at
    // -4.0, 36 + 288 - 24 = 300 at the toe.
    for (double z : {4.0, 6.0}) {
        const int i = CalcLevelIndexAt(-z);
        ASSERT_GT(i, 0) << z;
        EXPECT_NEAR(LevelResults(i, 4).NetPressure, Net(z), 0.01) << z;
    }

    const double p1 = PinnedProp(n), pin = Integral(Net, 0, n) - p1;
    EXPECT_NEAR(p1, 187.51, 0.01);
    EXPECT_NEAR(pin, -0.12, 0.01);
    const Beam onSoil = OnTheSoil(5.002, -30);
    EXPECT_NEAR(p1 + onSoil.propForce, 191.93, 0.01);
    EXPECT_NEAR(r.PropForces[1], p1 + onSoil.propForce, 0.005 * p1);
    for (double z : {4.5, 5.0, 5.5}) {
        const int i = CalcLevelIndexAt(-z);
        ASSERT_GT(i, 0) << z;
        EXPECT_NEAR(WallMoments(i, 4), onSoil.MomentAt(z), 0.005 * onSoil.MaxMoment() + 0.02) << z;
    }
    EXPECT_GT(onSoil.MaxMoment(), 5) << "the load bends the wall below n";
    const int load = CalcLevelIndexAt(-5.0), joint = CalcLevelIndexAt(-5.002);
    ASSERT_GT(load, 0);
    ASSERT_EQ(joint, load + 1);
    const SoilPushAbove above = SoilPushAboveLevel(4, -5.0), below = SoilPushAboveLevel(4, -5.002);
    EXPECT_NEAR(WallShears(joint, 4) - WallShears(load, 4), 30 - (below.force - above.force), 0.01);
    ResetProgramState(ResetKind::ProgramStart);
}

// A load of -100 kN/m at -5.9 leaves the level of a factor of 1 where it
// was (R(6) - 100 x 4.902 = 1735 > D(6) = 577) and rests on the soil's
// springs, although it asks more than the rest of the rise down to the
// toe, 77.3 kN/m. The springs are elastic: nothing caps what they hold,
// and the wall forces are found, not refused. By hand as above, P1 =
// 187.51 on the pinned beam plus the own beam under -100 at 5.902: the
// prop 223.91 kN/m, the moments -74.14, -59.20 and -32.03 kNm/m at -4.5,
// -5.0 and -5.5.
TEST(RevisedStageSoilReserve, ALoadPastWhatTheRiseLeavesIsCarriedNotRefused) {
    platform::testing::ScriptedBackend backend;
    const double n = LevelOfFactorOne();
    const StageResultRecord& r = TurnedBackWall(5.9, -100);
    ASSERT_EQ(AnalysedStageCount, 4) << AnalysisWarningLable;
    EXPECT_TRUE(Revised(4)) << AnalysisWarningLable;
    EXPECT_NEAR(-r.FosOneToeLevel, n, 0.003);
    ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
    EXPECT_EQ(AnalysisWarningLable.find("reserve of passive resistance"), std::string::npos) << AnalysisWarningLable;
    const Beam onSoil = OnTheSoil(5.902, -100);
    const double prop = PinnedProp(n) + onSoil.propForce;
    EXPECT_NEAR(prop, 223.91, 0.01);
    EXPECT_NEAR(r.PropForces[1], prop, 0.005 * prop);
    for (double z : {4.5, 5.0, 5.5}) {
        const int i = CalcLevelIndexAt(-z);
        ASSERT_GT(i, 0) << z;
        EXPECT_NEAR(WallMoments(i, 4), onSoil.MomentAt(z), 0.005 * onSoil.MaxMoment() + 0.02) << z;
    }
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
// factor, and the check's level is the dredge.
//
// Below the dredge the soil in front holds back by 54 (z - 3) against 6 z:
// read as a reserve of passive resistance, 48 z - 162 per m below 3.375,
// some 513 kN/m down to the toe, which once refused F = -600. The soil's
// springs are elastic and hold what rests on them: -600 at -2.98, -2.99 or
// -3.00 is carried (the lower prop then pulls, some -406 kN/m, which the
// warnings say a prop cannot hold), never refused.
//
// F = -100 at -2.99, on its joint at -2.992, 1 cm above the dredge: the
// springs take s = 0.98 of it, the limit-equilibrium beam 0.02 (-2 kN/m).
// Split so, by hand:
//  - above the hinge the span 0 to -2.002 on the props at -0.502 and -2.002
//    under 6 z: the lower prop takes (2 z^3 - 1.506 z^2 at 2.002) / 1.5 =
//    10.012 / 1.5 = 6.675 and the upper 3 x 2.002^2 - 6.675 = 5.349;
//  - the first beam ends below the dredge where the moment about the lower
//    prop of the nett pressure 6 z - 54 (z - 3) below it and of its share
//    of the load crosses nought,
//      F(z) = 2 z^3 - 6 z^2 + 8 - 18 e^3 - 27 e^2 = 0.02 x 100 x 0.99
//    (e = z - 3): n = 3.8653, the first beam's own crossing (with the load
//    at -3.00, all of it on the springs, F(n) = 0: 3.9080);
//  - the span from the hinge to the pin at n, under the nett pressure and
//    -2 kN/m at 2.992: by moments about n the hinge takes
//      R = (n^3 - 3 a^2 n + 2 a^3 - 9 (n - 3)^3 - 2 (n - 2.992)) / (n - a),
//    a = 2.002; the pin, below the dredge, is handed on nowhere;
//  - the wall below the hinge on the lower prop and on springs of E / L =
//    20,000 / 5 per m from the dredge to the toe, under the springs' 98 kN/m
//    at 2.992: the own beam.
// The lower prop is 6.675 + R + the own beam's prop: -52.22 kN/m, a pull,
// and |M| 65.16 kNm/m (with the load at -3.00: -52.40 and 66.08). A
// centimetre moves the moments by no more than 100 x 0.01 = 1 kNm/m and
// the lower prop by about 100 x 0.01 / 0.998 = 1 kN/m.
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

namespace {

// The same wall by hand for a load `load` at depth `at` above the dredge
// (the springs' share s, the first beam's the rest), as worked above: the
// span above the hinge, the span from the hinge to the first beam's end
// pinned there, and the own beam on the lower prop and the springs below
// the hinge. The end is the first beam's own crossing of nought below the
// hump of F (at -3.375, where the nett pressure passes through nought), or
// the dredge: there its pin pushes the wall out, which the soil in front
// cannot, and its force goes on to the springs as a load at the dredge.
struct TwoPropsByHand {
    double end = 0, lower = 0, largest = 0;
    std::function<double(double)> moment;  // at depth z
};

TwoPropsByHand TwoPropsLoadNearTheDredgeByHand(double at, double load, bool endAtDredge) {
    const double a = 2.002, joint = at + 0.002;
    const double upper = (2 * std::pow(a, 3) - 1.506 * a * a) / 1.5;
    const double s = std::min(1.0, 1 - (3 - at) / 0.5), first = load * (1 - s);
    auto f = [](double z) {
        const double e = std::max(0.0, z - 3);
        return 2 * z * z * z - 6 * z * z + 8 - 18 * e * e * e - 27 * e * e;
    };
    double n = 3.0;
    if (!endAtDredge) {
        double lo = 3.375, hi = 5.0;
        for (int i = 0; i < 60; ++i) ((f((lo + hi) / 2) > -first * (at - 2)) ? lo : hi) = (lo + hi) / 2;
        n = lo;
    }
    // The moment about z of what acts on the span from the hinge down to z.
    auto span = [&](double z) {
        const double e = std::max(0.0, z - 3);
        return z * z * z - 3 * a * a * z + 2 * a * a * a - 9 * e * e * e + (z >= joint ? first * (z - joint) : 0.0);
    };
    const double hinge = span(n) / (n - a);
    Beam below;  // depth below the hinge
    below.length = 8 - a;
    below.pressure = [](double) { return 0.0; };
    below.springsFrom = 3 - a;
    below.springK = 20000.0 / 5;
    below.prop = 0;
    below.loads = {{joint - a, load * s}};
    if (endAtDredge) {
        // The pin holds back what the span carries less the hinge's part.
        const double pin = 3 * (9 - a * a) + first - hinge;
        below.loads.push_back({3 - a, pin});
    }
    below.Solve();
    TwoPropsByHand h;
    h.end = n;
    h.lower = upper + hinge + below.propForce;
    h.moment = [=](double z) { return (z < n ? span(z) - hinge * (z - a) : 0.0) + below.MomentAt(z - a); };
    for (double z = a; z <= 8; z += 0.0005) h.largest = std::max(h.largest, std::fabs(h.moment(z)));
    return h;
}

// The wall's own statics above the load, with the props as printed: the
// shear and the moment at -2.5 (between the lower prop's joint and the
// load) are those of 6 z above it and the two props on their joints,
//   V = -(3 z^2 - P1 - P2),  M = z^3 - P1 (z - 0.502) - P2 (z - 2.002).
void ExpectStaticsAboveTheLoad(const StageResultRecord& r) {
    const int i = CalcLevelIndexAt(-2.5);
    ASSERT_GT(i, 0);
    const double z = 2.5, p1 = r.PropForces[1], p2 = r.PropForces[2];
    EXPECT_NEAR(WallShears(i, 5), -(3 * z * z - p1 - p2), 0.01);
    EXPECT_NEAR(WallMoments(i, 5), z * z * z - p1 * (z - 0.502) - p2 * (z - 2.002), 0.01);
}

}  // namespace

TEST(RevisedStageSoilReserve, SeveralPropsCarryALoadNearTheDredgeOnTheSoilNeverRefused) {
    platform::testing::ScriptedBackend backend;
    for (double at : {2.98, 2.99, 3.0}) {
        SCOPED_TRACE("-600 at " + std::to_string(at));
        const StageResultRecord& r = TwoPropsLoadNearTheDredge(at, -600);
        ASSERT_EQ(AnalysedStageCount, 5) << AnalysisWarningLable;
        EXPECT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
        EXPECT_EQ(AnalysisWarningLable.find("reserve of passive resistance"), std::string::npos) << AnalysisWarningLable;
        EXPECT_NEAR(r.SoilSupportLength, 5, 1e-4);
        EXPECT_LT(r.PropForces[2], -400);
    }

    const double a = 2.002;
    const double upper = (2 * std::pow(a, 3) - 1.506 * a * a) / 1.5;
    EXPECT_NEAR(upper, 6.675, 0.001);
    EXPECT_NEAR(3 * a * a - upper, 5.349, 0.001);
    std::vector<double> moments, props;
    for (const double at : {2.99, 3.0}) {
        SCOPED_TRACE("-100 at " + std::to_string(at));
        const StageResultRecord& r = TwoPropsLoadNearTheDredge(at, -100);
        ASSERT_EQ(AnalysedStageCount, 5) << AnalysisWarningLable;
        // The check counts the load by its share above the dredge, 2 kN/m
        // at -2.99, which leaves the nett moment at the dredge turning the
        // toe out (8 - 2 x 0.99 about the lower prop): nothing is revised.
        EXPECT_FALSE(Revised(5)) << AnalysisWarningLable;
        ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
        EXPECT_NEAR(r.FosOneToeLevel, at < 3 ? -3.0 : -3.002, 1e-4);
        EXPECT_NEAR(r.SoilSupportLength, 5, 1e-4);
        EXPECT_NEAR(r.PropForces[1], 5.349, 0.01);
        const double joint = at + 0.002;
        const TwoPropsByHand h = TwoPropsLoadNearTheDredgeByHand(at, -100, false);
        EXPECT_NEAR(h.end, at < 3 ? 3.8653 : 3.9080, 1e-4);
        EXPECT_NEAR(r.ModelEndLevel, -h.end, 1e-4);
        const double lower = h.lower, largest = h.largest;
        EXPECT_NEAR(lower, at < 3 ? -52.22 : -52.40, 0.01);
        EXPECT_NEAR(largest, at < 3 ? 65.16 : 66.08, 0.01);
        EXPECT_NEAR(r.PropForces[2], lower, 0.005 * std::fabs(lower));
        EXPECT_NEAR(r.MaxMoment, largest, 0.005 * largest);
        for (double z : {3.5, 4.0, 4.5}) {
            const int i = CalcLevelIndexAt(-z);
            ASSERT_GT(i, 0) << z;
            EXPECT_NEAR(WallMoments(i, 5), h.moment(z), 0.005 * largest) << z;
        }
        // Across the load the shear steps by the load, less the soil's push
        // on the 2 mm between where the load stands below the dredge.
        const int load = CalcLevelIndexAt(-at), jt = CalcLevelIndexAt(-joint);
        ASSERT_GT(load, 0);
        ASSERT_EQ(jt, load + 1);
        const double pushed = SoilPushAboveLevel(5, -joint).force - SoilPushAboveLevel(5, -at).force;
        EXPECT_NEAR(WallShears(jt, 5) - WallShears(load, 5), 100 - pushed, 0.3);
        moments.push_back(r.MaxMoment);
        props.push_back(r.PropForces[2]);
    }
    EXPECT_NEAR(moments[1], moments[0], 1.0);
    EXPECT_NEAR(props[1], props[0], 1.0);
    ResetProgramState(ResetKind::ProgramStart);
}

// The same wall under -100 kN/m moved a millimetre, from -2.939 to -2.940,
// 6 cm above the dredge: the limit-equilibrium beam's share falls from
// 0.122 to 0.120 of the load, its moment about the lower prop from
// 12.2 x 0.939 = 11.46 to 12.0 x 0.940 = 11.28 kNm/m. Against it the nett
// pressure below the prop turns the wall out by F(z) (above), which rises
// from 8 at the dredge to 11.80 at -3.375 and falls again: 11.31 at -3.25,
// 11.25 at -3.50. The beam's own crossing of nought lies below that hump
// (-3.50 for 11.28) until the hump no longer passes the load's moment; then
// the end leaps to the dredge, its pin pushing the wall out and handed on
// to the springs. The leap comes at 11.80, between -2.936 and -2.938, from
// the dredge to -3.44: the lower prop moved by 2.26 kN/m and the moment by
// 1.98 kNm/m (-53.15 and 62.08 at -2.936, -50.89 and 60.10 at -2.938).
// As the hump comes within a band of nought the model ending at its top is
// blended in, wholly where it touches, so the forces pass the touch as
// they move beside it. What the 2 mm explain is the hand figures' change
// just past the touch (-2.938 to -2.940, the end the own crossing): the
// lower prop 0.08 kN/m and the moment 0.22 kNm/m (the load's own lever
// moves its moment by 100 x 0.002 = 0.2), not the 0.1 once written here.
TEST(RevisedStageSoilReserve, ALoadMovedAMillimetreWhereTheFirstBeamsCrossingTouchesNoughtMovesTheForcesByWhatItExplains) {
    platform::testing::ScriptedBackend backend;
    const TwoPropsByHand h0 = TwoPropsLoadNearTheDredgeByHand(2.938, -100, false),
                         h1 = TwoPropsLoadNearTheDredgeByHand(2.940, -100, false);
    EXPECT_NEAR(h0.end, 3.4447, 1e-4);
    EXPECT_NEAR(h1.largest - h0.largest, 0.22, 0.01);
    EXPECT_NEAR(h1.lower - h0.lower, -0.08, 0.01);
    const StageResultRecord& r0 = TwoPropsLoadNearTheDredge(2.936, -100);
    ASSERT_FALSE(IsSet(r0.ForcesUndetermined)) << AnalysisWarningLable;
    ExpectStaticsAboveTheLoad(r0);
    const double m0 = r0.MaxMoment, p0 = r0.PropForces[2];
    const StageResultRecord& r1 = TwoPropsLoadNearTheDredge(2.938, -100);
    ASSERT_FALSE(IsSet(r1.ForcesUndetermined)) << AnalysisWarningLable;
    ExpectStaticsAboveTheLoad(r1);
    EXPECT_NEAR(r1.MaxMoment, m0 + (h1.largest - h0.largest), 0.2);
    EXPECT_NEAR(r1.PropForces[2], p0, 0.2);
    ResetProgramState(ResetKind::ProgramStart);
}

// The load moved down through the touch in steps of a tenth of a
// millimetre, from -2.85 (the hump 15 kNm/m below nought, out of the band:
// the end at the dredge) to -2.96 (the end the own crossing at -3.70). A
// step moves 0.02 kN/m of the load from the first beam to the springs
// (the share changes by 1 / 0.5 per metre) and the load's lever by 0.1 mm:
// by hand no force moves by more than that share, 0.02 kN/m, and no moment
// by more than its moment over the spans, 0.02 x 1.5 + 100 x 0.0001 = 0.04
// kNm/m; the bound is that plus 5 % of the force. At both ends
// the forces are those worked by hand; at every step the statics above the
// load hold with the props printed.
TEST(RevisedStageSoilReserve, ALoadMovedThroughTheTouchInTenthsOfAMillimetreMovesNoForceByMoreThanItExplains) {
    platform::testing::ScriptedBackend backend;
    struct Forces {
        double at, upper, lower, moment, shear;
    };
    std::vector<Forces> scan;
    for (int i = 0; i <= 1100; ++i) {
        const double at = 2.85 + i * 1e-4;
        const StageResultRecord& r = TwoPropsLoadNearTheDredge(at, -100);
        ASSERT_EQ(AnalysedStageCount, 5) << at << " " << AnalysisWarningLable;
        ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << at << " " << AnalysisWarningLable;
        SCOPED_TRACE("-100 at " + std::to_string(at));
        ExpectStaticsAboveTheLoad(r);
        scan.push_back({at, r.PropForces[1], r.PropForces[2], r.MaxMoment, r.MaxShear});
    }
    const TwoPropsByHand far = TwoPropsLoadNearTheDredgeByHand(2.85, -100, true),
                         near = TwoPropsLoadNearTheDredgeByHand(2.96, -100, false);
    EXPECT_NEAR(near.end, 3.7031, 1e-4);
    EXPECT_NEAR(scan.front().lower, far.lower, 0.005 * std::fabs(far.lower));
    EXPECT_NEAR(scan.front().moment, far.largest, 0.005 * far.largest);
    EXPECT_NEAR(scan.back().lower, near.lower, 0.005 * std::fabs(near.lower));
    EXPECT_NEAR(scan.back().moment, near.largest, 0.005 * near.largest);
    double prop = 0, moment = 0, shear = 0;
    for (std::size_t i = 1; i < scan.size(); ++i) {
        const Forces &b = scan[i - 1], &c = scan[i];
        SCOPED_TRACE("-100 from " + std::to_string(b.at) + " to " + std::to_string(c.at));
        EXPECT_NEAR(c.upper, b.upper, 0.02);
        EXPECT_NEAR(c.lower, b.lower, 0.02);
        EXPECT_NEAR(c.shear, b.shear, 0.02);
        EXPECT_NEAR(c.moment, b.moment, 0.04);
        prop = std::max(prop, std::fabs(c.lower - b.lower));
        moment = std::max(moment, std::fabs(c.moment - b.moment));
        shear = std::max(shear, std::fabs(c.shear - b.shear));
    }
    std::cout << "largest step: lower prop " << prop << " kN/m, moment " << moment << " kNm/m, shear " << shear
              << " kN/m\n";
    ResetProgramState(ResetKind::ProgramStart);
}
