// A berm under free water in front of a cantilever in undrained clay,
// analysed whole against moment sums of the pressures worked by hand: the
// water on the two sides balances down to the berm's equivalent level, the
// berm adds resistance, and the wall with it is never worse than the same
// dig without it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "analysis/analysis.h"
#include "deep_clay_wall.h"
#include "analysis/programstate.h"
#include "model/appstate.h"
#include "model/defaults.h"
#include "model/records.h"
#include "platform/testing/scripted.h"

namespace {

// Simpson's rule with enough panels for the kinks of the profiles below.
double Integral(const std::function<double(double)>& f, double a, double b) {
    const int n = 20000;
    const double h = (b - a) / n;
    double s = f(a) + f(b);
    for (int i = 1; i < n; ++i) s += f(a + i * h) * (i % 2 ? 4 : 2);
    return s * h / 3;
}

// The hand calculation. Sand (drained, 20 kN/m3, Ka = 1/3) from 0 to -2
// over clay (cu 85 kN/m2, 20 kN/m3, Ka = Kp = 1, Kac = Kpc = 2), water at 0
// on both sides, gross passive, no embedment factor. The sand presses with
// its effective weight, 10 (0 - z) / 3, and with its pore water; in the clay
// the active earth pressure 20 d - 170 stays below the water down to 17 m,
// so there the retained side presses with water alone, 10 (0 - z). On the
// passive side the wall meets free water down to the ground level P0 (the
// dredge, or a berm's equivalent level), where the two sides' water is one;
// below P0 the clay resists with its total stress, the water over P0
// included, and its cohesion softened over the first metre:
//   pp = 10 (0 - P0) + 20 (P0 - z) + 2 x 85 x min(1, P0 - z),
// while the active water 10 (0 - z) disturbs. Moments about a toe t.
struct HandWall {
    double p0;
    double Disturbing(double t) const {
        return Integral([&](double z) { return 10 * -z / 3 * (z - t); }, -2, 0) +
               Integral([&](double z) { return 10 * -z * (z - t); }, t, p0);
    }
    double Restoring(double t) const {
        return Integral([&](double z) { return (-10 * p0 + 20 * (p0 - z) + 170 * std::min(1.0, p0 - z)) * (z - t); },
                        t, p0);
    }
    double Fos(double t) const { return Restoring(t) / Disturbing(t); }
    // The toe at which the factor is `fos`, below P0.
    double ToeFor(double fos) const {
        double hi = p0 - 1e-3, lo = p0 - 20;
        for (int i = 0; i < 60; ++i) {
            const double m = (hi + lo) / 2;
            (Fos(m) < fos ? hi : lo) = m;
        }
        return (hi + lo) / 2;
    }
};

class FloodedBerm : public ::testing::Test {
protected:
    platform::testing::ScriptedBackend backend;

    void TearDown() override { ResetProgramState(ResetKind::ProgramStart); }

    // The wall from 0 to -10 in sand over clay, one stage.
    StageRecord& Wall(int stageType, Single level) {
        ResetProgramState(ResetKind::ProgramStart);
        ProjectHeader.CodeOfPractice = 0;
        ApplyCodePresets();
        ProjectHeader.CodeOfPractice = 10;  // custom factors on it
        AnalysisOptions.StabilityMethod = 1;
        AnalysisOptions.RequiredFos = 2;
        AnalysisOptions.EmbedmentFos = 1;
        AnalysisOptions.CantileverFactor = 1;
        AnalysisOptions.StageSelection[0] = -1;
        for (int i = 1; i <= 6; ++i) AnalysisOptions.StageSelection[i] = 0;
        ProjectHeader.CoefficientMethod = 2;  // the coefficients typed in
        WallGeometry.PileTopLevel = 0;
        WallGeometry.PileLength = 10;
        WallGeometry.PileToeLevel = -10;
        WallGeometry.InitialWaterLevel = 0;
        ProjectHeader.SoilCount = 2;
        SoilRecord& sand = Soils[1];
        sand.TopLevel = 0;
        sand.Description = "Sand";
        sand.BulkDensity = sand.SaturatedDensity = 20;
        sand.ActivePhi = sand.PassivePhi = 30;
        sand.Ka = 1.0f / 3.0f;
        sand.Kp = 3;
        sand.CiriaClass = 31;
        SoilRecord& clay = Soils[2];
        clay.TopLevel = -2;
        clay.Description = "Clay";
        clay.BulkDensity = clay.SaturatedDensity = 20;
        clay.ActiveCohesion = clay.PassiveCohesion = 85;
        clay.ActivePhi = clay.PassivePhi = 0;
        clay.Ka = clay.Kp = 1;
        clay.Kac = clay.Kpc = 2;
        clay.CiriaClass = 11;
        StageRecord& st = Stages[1];
        st = StageRecord{};
        st.Type = static_cast<Integer>(stageType);
        st.Level = level;
        st.Analyse = kTrue;
        ProjectHeader.StageCount = 1;
        return st;
    }
    const StageResultRecord& Analyse() {
        AnalyseWallWithoutShowing();
        EXPECT_NE(AnalysisWarningLable.find("Analysis completed."), std::string::npos) << AnalysisWarningLable;
        EXPECT_EQ(AnalysedStageCount, 1);
        return StageResults.at(1);
    }
    const LevelResultRecord& At(Single z) {
        int idx = 0;
        for (int i = 1; i <= CalcLevelCount; ++i)
            if (std::fabs(CalcLevels[i].Level - z) < 1e-4f) idx = i;
        if (idx == 0) ADD_FAILURE() << "no calculation level at " << z;
        return LevelResults(idx == 0 ? 1 : idx, 1);
    }
};

// The berm: top -3, 0.5 m high, 2.5 m wide, 35 degree side, wholly inside the
// passive wedge rising at 45 degrees through the clay from the toe: its area
// 0.5 x (2.5 + 0.25 / tan 35) = 1.4285 m2 over the wedge width 6.5 m at its
// toe (-3.5) puts P0 at -3.2802. The same ground dug to the berm's toe has
// P0 = -3.5 and dug to its top -3.0. By hand, FOS 3.870 and required toe
// -4.689 with the berm; without it 3.763 and -4.962, or 4.014 and -4.340.
TEST_F(FloodedBerm, BermAddsResistanceAndTheWaterBalancesOverIt) {
    const double area = 0.5 * (2.5 + 0.25 / std::tan(35 * 3.1415925 / 180));
    const double bermP0 = -3.5 + area / 6.5;
    // The pressures are linear between calculation levels (0.25 m apart
    // here): the berm's P0 falls between -3.25 and -3.5, and the step of the
    // passive stress there (the 32.8 kN/m2 of water over P0) is spread over
    // that slice. That shifts a few kN/m by a fraction of the slice, about 2 %
    // of the moments about the toe; a dredge is a level and has no such step.
    struct Case {
        const char* what;
        double p0;
        bool berm;
        Single dig;
        double fosShare, toeWithin;
    };
    const Case cases[] = {
        {"berm on -3.0", bermP0, true, -3.0f, 0.02, 0.06},
        {"dug to the berm's toe", -3.5, false, -3.5f, 0.01, 0.03},
        {"dug to the berm's top", -3.0, false, -3.0f, 0.01, 0.03},
    };
    double fos[3] = {}, toe[3] = {};
    for (int k = 0; k < 3; ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.what);
        if (c.berm) {
            StageRecord& b = Wall(12, c.dig);
            b.Height = 0.5f;
            b.Offset = 2.5f;
            b.Angle = 35;
        } else {
            Wall(3, c.dig);
        }
        const StageResultRecord& r = Analyse();
        const HandWall hand{c.p0};
        EXPECT_NEAR(r.Fos, hand.Fos(-10), c.fosShare * hand.Fos(-10));
        EXPECT_NEAR(r.RequiredToeLevel, hand.ToeFor(2), c.toeWithin);
        fos[k] = r.Fos;
        toe[k] = r.RequiredToeLevel;
        // Down to P0 the two sides' water is one: only the sand's earth
        // pressure pushes there.
        for (Single z : {-1.0f, -2.0f, -3.0f, -3.25f}) {
            if (z <= c.p0) continue;
            const LevelResultRecord& l = At(z);
            const double sand = z > -2 ? 10 * -z / 3 : 0.0;  // the sand's effective push
            EXPECT_NEAR(l.ActiveWater, -10 * z, 1e-3) << z;
            EXPECT_NEAR(l.PassiveWater, -10 * z, 1e-3) << z;
            EXPECT_NEAR(l.NetPressure, sand, 1e-3) << z;
        }
    }
    // The berm is never worse than the dig to its toe without it, and no
    // better than the ground left at its top.
    EXPECT_GE(fos[0], fos[1]);
    EXPECT_LE(fos[0], fos[2]);
    EXPECT_GE(toe[0], toe[1]);
    EXPECT_LE(toe[0], toe[2]);
}

// A deep wall in stiff clay (cu 115 over cu 85 from -3.0), water at the
// ground on both sides, nett available passive, code 0, with a berm on -3.0
// (0.5 m high, 2.5 m wide, 35 degrees) or dug to -3.5 without it. The berm's
// equivalent level is -3.5 + 1.4285 / 26 = -3.4451 (the wedge rises at 45
// degrees from the toe at -29.5). Neither clay pushes on the wall above its
// water, so down to P0 the wall meets water on both sides and nothing else.
// Below P0 the clay's total stress, 10 x 3.445 + 20 (P0 - z), exceeds the
// water pushing behind, 10 (0 - z), by 10 (P0 - z) before its cohesion: at
// no level does anything push harder than the soil there can hold, so the
// wall stands with no embedment and carries no bending or shear. Water left
// unbalanced over the berm would push about 14 kN/m there and ask for
// embedment and bending. The berm's wall is at least as stable as the dug
// one.
TEST_F(FloodedBerm, DeepClayWallWithABermIsNoWorseThanWithout) {
    const auto deepWall = [](bool berm) {
        ResetProgramState(ResetKind::ProgramStart);
        DeepClayWall();
        StageRecord& st = Stages[1];
        st = StageRecord{};
        st.Type = berm ? 12 : 3;
        st.Level = berm ? -3.0f : -3.5f;
        st.Analyse = kTrue;
        if (berm) {
            st.Height = 0.5f;
            st.Offset = 2.5f;
            st.Angle = 35;
        }
        ProjectHeader.StageCount = 1;
    };
    deepWall(true);
    const StageResultRecord withBerm = Analyse();
    const double p0 = -3.5 + 0.5 * (2.5 + 0.25 / std::tan(35 * 3.1415925 / 180)) / 26;
    EXPECT_NEAR(p0, -3.4451, 1e-4);
    for (Single z : {-1.0f, -2.0f, -3.0f, -3.25f}) {
        const LevelResultRecord& l = At(z);
        EXPECT_NEAR(l.ActiveWater, -10 * z, 1e-3) << z;
        EXPECT_NEAR(l.PassiveWater, -10 * z, 1e-3) << z;
        EXPECT_NEAR(l.NetPressure, 0, 1e-3) << z;
    }
    EXPECT_EQ(withBerm.Fos, kNothingDisturbs);
    EXPECT_EQ(withBerm.RequiredToeLevel, -3.0f);
    EXPECT_EQ(withBerm.MaxMoment, 0);
    EXPECT_EQ(withBerm.MaxShear, 0);
    deepWall(false);
    const StageResultRecord without = Analyse();
    EXPECT_GE(withBerm.Fos, without.Fos);
    EXPECT_GE(withBerm.RequiredToeLevel, without.RequiredToeLevel);
    EXPECT_LE(withBerm.MaxMoment, without.MaxMoment + 0.05f);
    EXPECT_LE(withBerm.MaxShear, without.MaxShear + 0.05f);
}

}  // namespace
