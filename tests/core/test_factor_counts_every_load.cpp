// The factor of safety and the required toe of a cantilever or a propped wall
// count every load on the wall above its toe, wherever the load stands.
//
// With an embedment factor F (the factor on embedment times the cantilever
// correction, 1.2 in these files) the stage's factor is that of the wall
// embedded d / F where it is embedded d, and a load d_L below the dredge
// acts on that wall d_L / F below it. By hand, for a dry sand (Rankine
// Ka = (1 - sin phi) / (1 + sin phi), Kp = 1 / Ka) retained H above the
// dredge, with the nett available passive split of the pressures (the
// retained active pressure at the dredge pa0 = Ka g H pushes on down the
// embedment, (Kp - Ka) g z holds), about the scaled toe x = d / F below the
// dredge:
//   disturbing  pa0 H / 2 (x + H / 3) + pa0 x^2 / 2 + P (x - d_L / F)
//   restoring   (Kp - Ka) g x^3 / 6
// (a load h above the dredge turns the wall with P (x + h); one below the
// toe is on no wall). The required toe is D - F x at the scaled depth x
// where the quotient reaches the required factor, and no higher than the
// load itself.
//
// The cases: cantilever-load-N (dug to -4.0 in sand phi' 32, g 18, toe
// -10, N kN/m at -9.5). Before, the load at -9.5 lay below the scaled toe
// (-9.0) and was left out: every file printed 1.99, the factor without it,
// beside a refusal for 3000 that said the factor was below 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "analysis/projectload.h"
#include "analysis/soilcapacity.h"
#include "analysis/stability.h"
#include "model/defaults.h"
#include "model/listtexts.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "rankine_sand_wall.h"
#include "stage_list.h"

namespace {

bool OpenCase(const std::string& name) {
    ResetProgramState(ResetKind::ProgramStart);
    const std::string file = name + ".ryn";
    return static_cast<bool>(
        OpenProject(std::string(TARQ_SOURCE_DIR "/tests/data/cases/capacity-and-supports/") + file, file));
}

// The stage that carries the load: the last horizontal load of the table.
int LoadStage() {
    for (int s = ProjectHeader.StageCount; s >= 1; --s)
        if (Stages[std::size_t(s)].Type == 21) return s;
    return 0;
}

int OrdinalOf(int stage) {
    for (int k = 1; k <= AnalysedStageCount; ++k)
        if (StageResults[std::size_t(k)].StageNumber == stage) return k;
    return 0;
}

// The embedded depth below the dredge, on the scaled wall, at which a wall
// that is `short_` of the required factor at depth x comes up through it:
// from the scaled toe x0 down in centimetres or up in millimetres, then
// halved. The same search for every hand wall of this file.
template <class Short>
double DepthReachingTheFactor(double x0, Short short_) {
    double lo = x0, hi = x0;
    if (!short_(lo)) {
        // (The wall reaches the factor already: the last depth above the
        // toe at which it comes up through it.)
        while (hi > 0 && !short_(hi)) hi -= 0.001;
        lo = hi;
        hi += 0.001;
    } else {
        while (short_(hi)) hi += 0.01;
        lo = hi - 0.01;
    }
    for (int i = 0; i < 60; ++i) {
        const double mid = (lo + hi) / 2;
        (short_(mid) ? lo : hi) = mid;
    }
    return hi;
}

// The cantilever of the open case by hand, from its soil's angle and unit
// weight, its levels and its options.
// What every hand wall of this file reads from the open case: Rankine
// coefficients of its one soil, its unit weight, the stage's levels and the
// required factor.
struct HandWall {
    double ka = 0, kp = 0, g = 0;
    double top = 0, dredge = 0, toe = 0;  // retained surface, dredge, toe
    double F = 1, required = 1;

    void ReadOpenCase(int stage) {
        const SoilRecord& s = Soils[1];
        const double phi = s.ActivePhi * 3.14159265358979 / 180;
        ka = (1 - std::sin(phi)) / (1 + std::sin(phi));
        kp = 1 / ka;
        g = s.BulkDensity;
        const StageRecord& st = Stages[std::size_t(stage)];
        top = st.ActiveSurfaceLevel;
        dredge = st.PassiveSurfaceLevel;
        toe = st.ToeLevel;
        required = AnalysisOptions.RequiredFos;
    }
};

struct HandCantilever : HandWall {
    static HandCantilever OfOpenCase(int stage) {
        HandCantilever h;
        h.ReadOpenCase(stage);
        h.F = AnalysisOptions.EmbedmentFos * AnalysisOptions.CantileverFactor;
        return h;
    }

    // Disturbing and restoring moments about a toe x (scaled) below the
    // dredge, the load P at level `at`.
    double Disturbing(double x, double P, double at) const {
        const double H = top - dredge, pa0 = ka * g * H;
        double m = pa0 * H / 2 * (x + H / 3) + pa0 * x * x / 2;
        if (at >= dredge)
            m += P * (x + at - dredge);
        else if (at >= toe)
            m += P * std::max(0.0, x - (dredge - at) / F);
        return m;
    }
    double Restoring(double x) const { return (kp - ka) * g * x * x * x / 6; }
    double Factor(double P, double at) const {
        const double x = (dredge - toe) / F;
        return Restoring(x) / Disturbing(x, P, at);
    }
    // The required toe: the first scaled depth below the scaled toe at which
    // the factor reaches the required one, by halving; no higher than the load.
    double RequiredToe(double P, double at) const {
        auto short_ = [&](double x) { return Restoring(x) < required * Disturbing(x, P, at); };
        return std::min(dredge - F * DepthReachingTheFactor((dredge - toe) / F, short_), at);
    }
};

struct Row {
    bool stands = false;
    double fos = 0, requiredToe = 0;
    std::string warnings;
};

// The results of `resultStage` (0: the load's own stage).
Row AnalyseWith(int stage, double load, double level, int resultStage = 0) {
    Stages[std::size_t(stage)].Load = static_cast<Single>(load);
    Stages[std::size_t(stage)].Level = static_cast<Single>(level);
    AnalyseWall();
    Row row;
    const int k = OrdinalOf(resultStage > 0 ? resultStage : stage);
    if (k == 0) return row;
    const StageResultRecord& r = StageResults[std::size_t(k)];
    row.stands = !IsSet(r.ForcesUndetermined);
    row.fos = r.Fos;
    row.requiredToe = r.RequiredToeLevel;
    row.warnings = AnalysisWarningLable;
    return row;
}

const std::string kFactorBelowOne = "the stability factor at the toe of the wall is below 1";
const std::string kSoilCannotHold = "is more than the soil below the dredge can hold";

}  // namespace

// Each case file, and the same wall with no embedment factor and with a
// larger one: the factor is the hand quotient about the (scaled) toe with
// the load counted, below 1 beside the refusals of 2000 and 3000 kN/m (the
// factor that refused; it printed 1.99 before, the factor without the
// load), and the required toe of the stage that stands is the hand one.
TEST(FactorCountsEveryLoad, CantileverLoadCasesAgreeWithHandMomentsAboutTheScaledToe) {
    platform::testing::ScriptedBackend backend;
    struct Case {
        const char* file;
        double cantileverFactor;  // 0: as the file has it (1.2)
        double fos;               // by hand, worked below as a check of the worked figures
    };
    // Worked for the files (F 1.2, H 4, d 6, x 5, d_L 5.5): pa0 = 22.12,
    // disturbing 556.75 + P (5 - 4.5833), restoring 53.05 x 125 / 6 = 1105.3:
    // 500: 1105.3 / 765.1 = 1.445; 2000: / 1390.1 = 0.795; 3000: / 1806.8 = 0.612.
    for (const Case& c : {Case{"cantilever-load-500", 0, 1.445}, Case{"cantilever-load-2000", 0, 0.795},
                          Case{"cantilever-load-3000", 0, 0.612}, Case{"cantilever-load-500", 1.0, 0},
                          Case{"cantilever-load-2000", 1.0, 0}, Case{"cantilever-load-500", 1.5, 0}}) {
        SCOPED_TRACE(std::string(c.file) + " cantilever factor " + std::to_string(c.cantileverFactor));
        ASSERT_TRUE(OpenCase(c.file));
        const int s = LoadStage();
        ASSERT_GT(s, 0);
        if (c.cantileverFactor > 0) AnalysisOptions.CantileverFactor = static_cast<Single>(c.cantileverFactor);
        const double P = Stages[std::size_t(s)].Load, at = Stages[std::size_t(s)].Level;
        const Row row = AnalyseWith(s, P, at);
        const HandCantilever hand = HandCantilever::OfOpenCase(s);
        const double want = hand.Factor(P, at);
        if (c.fos > 0) {
            EXPECT_NEAR(want, c.fos, 0.001) << "the worked figures";
        }
        EXPECT_LT(row.fos, hand.Factor(0, at)) << "a load that pushes the wall out lowers the factor";
        EXPECT_NEAR(row.requiredToe, hand.RequiredToe(P, at), 0.01) << row.warnings;
        if (want < 1) {
            // Refused by the factor that counts the load, which it shows.
            EXPECT_FALSE(row.stands);
            EXPECT_NEAR(row.fos, want, 0.002 * want) << row.warnings;
            EXPECT_NE(row.warnings.find(kFactorBelowOne), std::string::npos) << row.warnings;
        } else if (row.stands) {
            EXPECT_NEAR(row.fos, want, 0.002 * want) << row.warnings;
        } else {
            // A factor of 1 or more about the toe, but more load than the
            // soil below the dredge holds (no embedment factor: 2000 kN/m):
            // refused for the soil, beside the share of the load it holds.
            EXPECT_NE(row.warnings.find(kSoilCannotHold), std::string::npos) << row.warnings;
            EXPECT_LT(row.fos, 1);
        }
    }
}

// A load of 80 kN/m moved down a cantilever's wall from 1 m above the
// dredge to its toe in 2.5 cm steps, with the files' embedment factor:
// the factor and the required toe are the hand ones at every position
// (continuous: no leap where the load passes the scaled toe, which it did
// from 1.99 to the factor with the load), and below the toe the load acts
// on no wall.
TEST(FactorCountsEveryLoad, ALoadMovedDownTheEmbedmentChangesTheFactorContinuously) {
    platform::testing::ScriptedBackend backend;
    ASSERT_TRUE(OpenCase("cantilever-load-500"));
    const int s = LoadStage();
    ASSERT_GT(s, 0);
    const HandCantilever hand = HandCantilever::OfOpenCase(s);
    constexpr double P = 80;
    double largestFos = 0, largestToe = 0, worstFos = 0, worstToe = 0, largestHand = 0;
    Row before;
    double handBefore = 0;
    for (int i = 0; i <= 280; ++i) {
        const double at = hand.dredge + 1.0 - 0.025 * i;  // -3.0 to -10.0
        SCOPED_TRACE("load at " + std::to_string(at));
        const Row row = AnalyseWith(s, P, at);
        const double want = hand.Factor(P, at);
        ASSERT_GE(want, 1) << "the scan stays where the wall stands on its embedment";
        EXPECT_NEAR(row.fos, want, 0.002 * want) << row.warnings;
        worstFos = std::max(worstFos, std::fabs(row.fos - want) / want);
        const double toe = hand.RequiredToe(P, at);
        EXPECT_NEAR(row.requiredToe, toe, 0.01) << row.warnings;
        worstToe = std::max(worstToe, std::fabs(row.requiredToe - toe));
        if (i > 0) {
            largestFos = std::max(largestFos, std::fabs(row.fos - before.fos));
            largestToe = std::max(largestToe, std::fabs(row.requiredToe - before.requiredToe));
            largestHand = std::max(largestHand, std::fabs(want - handBefore));
        }
        before = row;
        handBefore = want;
    }
    std::printf("load moved down the embedment: largest step of the factor %.4f, of the required toe %.4f m "
                "(worst against hand: factor %.3f %%, toe %.4f m)\n",
                largestFos, largestToe, 100 * worstFos, worstToe);
    // No step larger than the move explains: by hand the factor changes by
    // at most about 0.006 per 2.5 cm step (near the toe, where the wall is
    // least disturbed).
    EXPECT_LE(largestFos, 1.05 * largestHand + 1e-4);
    // Below the toe the load acts on no wall: the factor is the one without it.
    const Row below = AnalyseWith(s, P, hand.toe - 0.5);
    EXPECT_NEAR(below.fos, hand.Factor(0, hand.toe), 0.002 * hand.Factor(0, hand.toe));
}

// The load at -9.5 grown from nil to 3000 kN/m in steps of 25: while the
// stage stands its factor and required toe are the hand ones, falling and
// going down with the load; past what the soil holds (about 604 kN/m there,
// turning and sliding) it is refused with its reason and never stands
// again; a stage refused because the factor counting the load is below 1
// shows that factor, and any refused stage a factor below 1.
TEST(FactorCountsEveryLoad, ALoadGrownPastTheSoilsCapacityLowersTheFactorThenIsRefused) {
    platform::testing::ScriptedBackend backend;
    ASSERT_TRUE(OpenCase("cantilever-load-500"));
    const int s = LoadStage();
    ASSERT_GT(s, 0);
    const double at = Stages[std::size_t(s)].Level;
    const HandCantilever hand = HandCantilever::OfOpenCase(s);
    double largestFos = 0, largestToe = 0;
    bool refused = false;
    double firstRefused = 0;
    Row before;
    for (int i = 0; i <= 120; ++i) {
        const double P = 25.0 * i;
        SCOPED_TRACE("load " + std::to_string(P));
        const Row row = AnalyseWith(s, P, at);
        const double want = hand.Factor(P, at);
        if (row.stands) {
            EXPECT_FALSE(refused) << "a stage refused at a smaller load stands again";
            EXPECT_NEAR(row.fos, want, 0.002 * want) << row.warnings;
            EXPECT_NEAR(row.requiredToe, hand.RequiredToe(P, at), 0.01) << row.warnings;
            if (i > 0 && before.stands) {
                EXPECT_LT(row.fos, before.fos) << "the factor falls as the load grows";
                EXPECT_LE(row.requiredToe, before.requiredToe + 0.002) << "the required toe goes down";
                largestFos = std::max(largestFos, before.fos - row.fos);
                largestToe = std::max(largestToe, before.requiredToe - row.requiredToe);
            }
        } else {
            if (!refused) firstRefused = P;
            refused = true;
            EXPECT_LT(row.fos, 1) << "the factor beside a refusal is the one that refused";
            EXPECT_TRUE(row.warnings.find("could not be determined: ") != std::string::npos) << row.warnings;
            if (want < 1) {
                EXPECT_NEAR(row.fos, want, 0.002 * want) << "the factor counting the load refused";
                EXPECT_NE(row.warnings.find(kFactorBelowOne), std::string::npos) << row.warnings;
            }
        }
        before = row;
    }
    std::printf("load grown at %.2f: largest fall of the factor %.4f and of the required toe %.4f m per 25 kN/m "
                "while standing; refused from %.0f kN/m\n",
                at, largestFos, largestToe, firstRefused);
    EXPECT_TRUE(refused);
    EXPECT_GT(firstRefused, 500);
    EXPECT_LE(firstRefused, 700) << "the soil holds about 604 kN/m there";
}

// A propped wall's factor and required toe count its loads below the dredge
// as a cantilever's do: with an embedment factor F, a load d_L below the
// dredge acts d_L / F below it on the wall embedded d / F. By hand, for the
// dry sand of propped-reverse-load-1000 (prop -1.0, dug to -4.0, toe -10,
// Rankine Ka = (1 - sin 32) / (1 + sin 32), Kp = 1 / Ka, g 18) with the nett
// available passive split, moments about the lowest prop, a below the top:
//   retained side above the dredge  Ka g (H^3 / 3 - a H^2 / 2) with one prop
//                                   (everything from the top, the part above
//                                   the prop turning the other way), or
//                                   Ka g ((H^3 - a^3) / 3 - a (H^2 - a^2) / 2)
//                                   below the lowest of several
//   below the dredge, to x          pa0 ((H - a) x + x^2 / 2), pa0 = Ka g H
//   a load P at z below the dredge  P (H - a + (D - z) / F), where its scaled
//                                   depth (D - z) / F is above x
//   a couple C there                -C (a couple has no arm; it restores here)
//   restoring                       (Kp - Ka) g ((H - a) x^2 / 2 + x^3 / 3)
// with x the scaled toe's depth (D - toe) / F. The required toe is D - F x at
// the last scaled depth above the toe at which the quotient comes up
// through the required factor (or the first below it), no higher than the
// load or couple.
struct HandPropped : HandWall {
    double prop = 0;  // the lowest
    bool single = true;

    static HandPropped OfOpenCase(int stage, double lowestProp, bool single) {
        HandPropped h;
        h.ReadOpenCase(stage);
        h.prop = lowestProp;
        h.single = single;
        h.F = AnalysisOptions.EmbedmentFos;
        return h;
    }
    // Moments about the prop of the wall ending x (scaled) below the dredge,
    // a load P (or, with `couple`, a couple P) at level `at`.
    double Disturbing(double x, double P, double at, bool couple) const {
        const double H = top - dredge, a = top - prop, kg = ka * g;
        double m = single ? kg * (H * H * H / 3 - a * H * H / 2)
                          : kg * ((H * H * H - a * a * a) / 3 - a * (H * H - a * a) / 2);
        m += kg * H * ((H - a) * x + x * x / 2);
        const double depth = at >= dredge ? 0.0 : (dredge - at) / F;
        if (at >= toe && depth <= x) m += couple ? -P : P * (prop - dredge + depth);
        return m;
    }
    double Restoring(double x) const {
        const double H = top - dredge, a = top - prop;
        return (kp - ka) * g * ((H - a) * x * x / 2 + x * x * x / 3);
    }
    double Factor(double P, double at, bool couple = false) const {
        const double x = (dredge - toe) / F;
        return Restoring(x) / Disturbing(x, P, at, couple);
    }
    double RequiredToe(double P, double at, bool couple = false) const {
        auto short_ = [&](double x) { return Restoring(x) < required * Disturbing(x, P, at, couple); };
        return std::min(dredge - F * DepthReachingTheFactor((dredge - toe) / F, short_), at);
    }
};

// The propped case with a second prop put in at -2.0 after its load (stage
// 5, analysed): the stage whose results to read.
int AddSecondProp() {
    const int n = ++ProjectHeader.StageCount;
    Stages[std::size_t(n)] = StageRecord{};
    Stages[std::size_t(n)].Type = 4;
    Stages[std::size_t(n)].Level = -2.0f;
    Stages[std::size_t(n)].Analyse = kTrue;
    return n;
}

// propped-reverse-load-1000 with a factor on embedment of 1.5 (scaled toe
// -8.0) and +100 kN/m, or a couple, below the dredge, one prop and two: the
// factor and the required toe are the hand ones. Before, the load at -8.1
// (below the scaled toe) was left out, the factor 4.66 of the wall without
// it, and the one at -7.9 counted with its own arm (1.99 where 2.23 is right).
// Worked for one prop (H 4, a 1, x 4): disturbing 73.74 + 442.45 = 516.19,
// restoring 53.05 x 45.33 = 2405.0; 100 kN/m at -7.9: + 100 x 5.6 = 2.235,
// at -8.1: + 100 x 5.733 = 2.207, at the toe: + 100 x 7 = 1.977; a couple
// of -200 anywhere above the toe: 2405.0 / 716.19 = 3.358.
TEST(FactorCountsEveryLoad, APropsLoadsBelowTheDredgeAgreeWithHandMomentsAboutTheProp) {
    platform::testing::ScriptedBackend backend;
    struct Case {
        double at, load;
        bool couple, twoProps;
        double fos;  // worked above (0: not worked)
    };
    for (const Case& c : {Case{-7.9, 100, false, false, 2.235}, Case{-8.1, 100, false, false, 2.207},
                          Case{-10.0, 100, false, false, 1.977}, Case{-9.5, 100, false, true, 0},
                          Case{-8.1, -200, true, false, 3.358}, Case{-9.9, -200, true, false, 3.358},
                          Case{-7.9, -200, true, true, 0}, Case{-9.9, -200, true, true, 0}}) {
        SCOPED_TRACE("at " + std::to_string(c.at) + (c.couple ? " couple" : " load") +
                     (c.twoProps ? " two props" : " one prop"));
        ASSERT_TRUE(OpenCase("propped-reverse-load-1000"));
        const int s = LoadStage();
        ASSERT_GT(s, 0);
        AnalysisOptions.EmbedmentFos = 1.5f;
        if (c.couple) Stages[std::size_t(s)].Type = 22;
        const int resultStage = c.twoProps ? AddSecondProp() : s;
        const HandPropped hand = HandPropped::OfOpenCase(s, c.twoProps ? -2.0 : -1.0, !c.twoProps);
        const Row row = AnalyseWith(s, c.load, c.at, resultStage);
        const double want = hand.Factor(c.load, c.at, c.couple);
        if (c.fos > 0) {
            EXPECT_NEAR(want, c.fos, 0.001) << "the worked figures";
        }
        EXPECT_LT(row.fos, hand.Factor(0, c.at)) << "what pushes the wall out lowers the factor";
        EXPECT_NEAR(row.fos, want, 0.002 * want) << row.warnings;
        EXPECT_NEAR(row.requiredToe, hand.RequiredToe(c.load, c.at, c.couple), 0.005) << row.warnings;
    }
}

// A load of 100 kN/m moved down the embedded length of the propped case in
// 2.5 cm steps, from the dredge to the toe, under one prop and under two,
// with a factor on embedment of 1.5 and of 1: the factor and the required
// toe are the hand ones at every position, and no step of the factor is
// larger than the hand one's (before, it leapt from 1.99 to 4.66 where the
// load passed the scaled toe).
TEST(FactorCountsEveryLoad, APropsLoadMovedPastTheScaledToeChangesTheFactorContinuously) {
    platform::testing::ScriptedBackend backend;
    for (const bool twoProps : {false, true}) {
        for (const double F : {1.5, 1.0}) {
            SCOPED_TRACE(std::string(twoProps ? "two props" : "one prop") + ", embedment factor " + std::to_string(F));
            ASSERT_TRUE(OpenCase("propped-reverse-load-1000"));
            const int s = LoadStage();
            ASSERT_GT(s, 0);
            AnalysisOptions.EmbedmentFos = static_cast<Single>(F);
            const int resultStage = twoProps ? AddSecondProp() : s;
            const HandPropped hand = HandPropped::OfOpenCase(s, twoProps ? -2.0 : -1.0, !twoProps);
            constexpr double P = 100;
            double largest = 0, largestHand = 0, worstFos = 0, worstToe = 0;
            Row before;
            double handBefore = 0;
            for (int i = 1; i <= 240; ++i) {
                const double at = hand.dredge - 0.025 * i;  // -4.025 to -10.0
                SCOPED_TRACE("load at " + std::to_string(at));
                const Row row = AnalyseWith(s, P, at, resultStage);
                const double want = hand.Factor(P, at);
                EXPECT_NEAR(row.fos, want, 0.002 * want) << row.warnings;
                const double toe = hand.RequiredToe(P, at);
                EXPECT_NEAR(row.requiredToe, toe, 0.005) << row.warnings;
                worstFos = std::max(worstFos, std::fabs(row.fos - want) / want);
                worstToe = std::max(worstToe, std::fabs(row.requiredToe - toe));
                if (i > 1) {
                    largest = std::max(largest, std::fabs(row.fos - before.fos));
                    largestHand = std::max(largestHand, std::fabs(want - handBefore));
                }
                before = row;
                handBefore = want;
            }
            std::printf("%s, embedment factor %.1f: load moved down the embedment, largest step of the factor %.4f "
                        "(by hand %.4f; worst against hand: factor %.3f %%, required toe %.4f m)\n",
                        twoProps ? "two props" : "one prop", F, largest, largestHand, 100 * worstFos, worstToe);
            EXPECT_LE(largest, 1.05 * largestHand + 1e-4);
        }
    }
}

// A single prop whose toe turns back towards the retained soil: the stage is
// worked again with the revised distributions of a low propped wall (the
// retained soil below the prop raised from its active pressure at the prop
// to its passive one at the toe, the soil in front at its active pressure)
// and the two sides exchanged below the prop. With an embedment factor its
// factor and required toe are those of the wall embedded d / F too, its
// loads and couples below the dredge on the scaled levels that stand for
// theirs. Before, that revision kept every load on its own level: one below
// the scaled toe was left out of the printed factor and required toe however
// large, one above it counted with its own, longer arm.
//
// The wall: dry sand from 0 (g 18, phi 30, Rankine without wall friction:
// Ka = 1/3, Kp = 3; water far below), one prop at -5, dug to -6, toe -7. By
// hand, with depths below the top (prop a = 5, dredge H = 6, toe T = 7), k =
// Ka g, kp = Kp g, the scaled toe x = (T - H) / F below the dredge and
// U = H - a + x below the prop, the moments about the prop of a toe turning
// back:
//   disturbing  k a^3 / 6                       retained soil above the prop
//               + k (x^3 / 3 + (H - a) x^2 / 2)  soil in front, Ka g (z - H)
//               + C                              a couple C at or above the
//                                                scaled toe (it has no arm)
//   restoring   k (U^3 / 3 + a U^2 / 2)          retained soil below the prop,
//               + (kp - k) / (T - a) (U^4 / 4 + a U^3 / 3)   raised by (z - a) / (T - a)
//               + P (H - a + (D - z) / F)        a load P at z, where its
//                                                scaled depth is above x
// A load towards the retained soil (P < 0) pushes the toe back and lowers
// the factor. The required toe is D - F x at the scaled depth x where the
// quotient reaches the required factor (below the wall's toe where the toe
// falls short of it), no higher than the load.
struct HandTurnedBack {
    double k = 0, kp = 0;
    double a = 5, H = 6, T = 7;  // below the top (level 0)
    double F = 1, required = 2;

    // Once the wall is built: the required factor is that of its options.
    static HandTurnedBack OfWall(double F) {
        HandTurnedBack h;
        const double phi = 30 * 3.14159265358979 / 180;
        const double ka = (1 - std::sin(phi)) / (1 + std::sin(phi));
        h.k = ka * 18;
        h.kp = 18 / ka;
        h.F = F;
        h.required = AnalysisOptions.RequiredFos;
        return h;
    }
    // The scaled depth below the dredge of level `at` (NaN below the toe:
    // on no wall).
    double ScaledDepth(double at) const { return -at > T ? std::nan("") : std::max(0.0, -at - H) / F; }
    double Disturbing(double x, double C, double at) const {
        double m = k * a * a * a / 6 + k * (x * x * x / 3 + (H - a) * x * x / 2);
        if (ScaledDepth(at) <= x) m += C;
        return m;
    }
    double Restoring(double x, double P, double at) const {
        const double U = H - a + x;
        double m = k * (U * U * U / 3 + a * U * U / 2) + (kp - k) / (T - a) * (U * U * U * U / 4 + a * U * U * U / 3);
        if (ScaledDepth(at) <= x) m += P * (H - a + ScaledDepth(at));
        return m;
    }
    double FactorAt(double x, double value, double at, bool couple) const {
        return couple ? Restoring(x, 0, at) / Disturbing(x, value, at)
                      : Restoring(x, value, at) / Disturbing(x, 0, at);
    }
    double Factor(double value, double at, bool couple = false) const {
        return FactorAt((T - H) / F, value, at, couple);
    }
    double RequiredToe(double value, double at, bool couple = false) const {
        auto short_ = [&](double x) { return FactorAt(x, value, at, couple) < required; };
        return std::min(-H - F * DepthReachingTheFactor((T - H) / F, short_), at);
    }
};

// The wall above, its load (stage 4) of `value` at `at`: a horizontal load,
// or with `couple` a couple.
Row TurnedBackWallWith(double F, double value, double at, bool couple, bool& revised) {
    RankineSandWall(7, 2);
    AnalysisOptions.StageSelection[1] = kFalse;
    AnalysisOptions.AutoTensionCrack = kFalse;
    AnalysisOptions.EmbedmentFos = static_cast<Single>(F);
    ProjectHeader.StageCount = 0;
    auto add = [](int type, double level, bool analyse) {
        AppendUnitStage(type, level, analyse);
        return ProjectHeader.StageCount;
    };
    add(stPassiveSideExcavation, -4.5, false);
    add(stInsertProp, -5.0, false);
    add(stPassiveSideExcavation, -6.0, true);
    const int s = add(couple ? stMomentLoad : stHorizontalLoad, at, true);
    const Row row = AnalyseWith(s, value, at);
    const int k = OrdinalOf(s);
    revised = k > 0 && RecordedLowProp(k) && RecordedLowPropShare(k) == 1.0f;
    return row;
}

// The factor, within what the slices leave of the raised pressure (a
// parabola taken as straight between levels: about 0.1 % of its moment).
double FactorTolerance(double want) { return 0.003 * std::max(1.0, std::fabs(want)); }

// Loads and couples below the dredge of the turned-back wall, with a factor
// on embedment of 1.5 (scaled toe -6.667) and without one: the printed
// factor and required toe are the hand ones. Printed before, with F 1.5:
// -30 kN/m at -6.8 (below the scaled toe) 2.23 and -6.91, the wall without
// it, where 1.86 and -7.05 are right; at -6.3 1.92 (its own arm) where 1.94
// is right; at the toe 2.23 where 1.83 is right; a couple of 30 at -6.8 2.23
// where 1.80 is right. -200 kN/m at the toe or at -6.8 is more than the
// retained soil holds the toe back against: a factor at the toe below 1
// (-0.40 and -0.19 by hand), refused beside the factor that counts the load.
// (Before, 2.23 stood beside the refusal at the toe, and at -6.8 the stage
// stood with its forces beside a printed -0.19.) Without an embedment
// factor -200 at -6.8 leaves 1.015: it stands.
TEST(FactorCountsEveryLoad, ATurnedBackPropsLoadsBelowTheDredgeAgreeWithHandMomentsOfTheRevision) {
    platform::testing::ScriptedBackend backend;
    struct Case {
        double F, value, at;
        bool couple;
        double fos;  // worked by hand (see the wall above)
        // The factor's tolerance where the load takes most of the restoring
        // moment: the chord's 0.3 % of the raised pressure's moment (0:
        // FactorTolerance).
        double tolerance = 0;
    };
    // Worked (F 1.5, x 0.667, U 1.667): disturbing 125 + 1.93 = 126.93,
    // restoring 50.93 + 231.48 = 282.41 (2.225 without a load); -30 at -6.8,
    // scaled depth 0.533: - 30 x 1.533 = 236.41, 1.863; at -6.3: - 30 x 1.2,
    // 1.941; at the toe: - 30 x 1.667, 1.831; a couple of 30: 282.41 /
    // 156.93 = 1.800; -200 at the toe: -50.93 / 126.93 = -0.401; at -6.8:
    // 282.41 - 200 x 1.533 = -24.26, -0.191. F 1 (x 1, U 2): 130 and 492 -
    // 30 x 1.8 = 438, 3.369; 492 - 200 x 1.8 = 132, 1.015 (within 0.003 x
    // 492 / 130).
    for (const Case& c : {Case{1.5, -30, -6.8, false, 1.863}, Case{1.5, -30, -6.3, false, 1.941},
                          Case{1.5, -30, -7.0, false, 1.831}, Case{1.5, 30, -6.8, true, 1.800},
                          Case{1.0, -30, -6.8, false, 3.369}, Case{1.5, -200, -7.0, false, -0.401},
                          Case{1.5, -200, -6.8, false, -0.191}, Case{1.0, -200, -6.8, false, 1.015, 0.0114}}) {
        SCOPED_TRACE("F " + std::to_string(c.F) + (c.couple ? " couple " : " load ") + std::to_string(c.value) +
                     " at " + std::to_string(c.at));
        bool revised = false;
        const Row row = TurnedBackWallWith(c.F, c.value, c.at, c.couple, revised);
        const HandTurnedBack hand = HandTurnedBack::OfWall(c.F);
        const double want = hand.Factor(c.value, c.at, c.couple);
        EXPECT_NEAR(want, c.fos, 0.001) << "the worked figures";
        EXPECT_TRUE(revised) << "the toe turns back: the stage takes the whole revision\n" << row.warnings;
        EXPECT_LT(row.fos, hand.Factor(0, c.at)) << "what pushes the toe back lowers the factor";
        EXPECT_NEAR(row.fos, want, c.tolerance > 0 ? c.tolerance : FactorTolerance(want)) << row.warnings;
        if (want >= 1) {
            EXPECT_TRUE(row.stands) << row.warnings;
            EXPECT_NEAR(row.requiredToe, hand.RequiredToe(c.value, c.at, c.couple), c.tolerance > 0 ? 0.01 : 0.005)
                << row.warnings;
        } else {
            // Refused, beside the factor that counts the load.
            EXPECT_FALSE(row.stands) << row.warnings;
            EXPECT_NE(row.warnings.find(kFactorBelowOne), std::string::npos) << row.warnings;
        }
    }
}

// -30 kN/m moved down the turned-back wall's embedment in 1 cm steps, from
// the dredge to the toe, with a factor on embedment of 1.5: the factor and
// the required toe are the hand ones at every position and move by no more
// than the hand ones do (before, the factor leapt from 1.87 back to 2.23,
// that of the wall without the load, where the load passed the scaled toe,
// and the required toe with it).
TEST(FactorCountsEveryLoad, ATurnedBackPropsLoadMovedPastTheScaledToeChangesTheFactorContinuously) {
    platform::testing::ScriptedBackend backend;
    constexpr double F = 1.5, P = -30;
    double largest = 0, largestHand = 0, largestToe = 0, largestToeHand = 0;
    Row before;
    double handBefore = 0, handToeBefore = 0;
    for (int i = 1; i <= 100; ++i) {
        const double at = -6.0 - 0.01 * i;
        SCOPED_TRACE("load at " + std::to_string(at));
        bool revised = false;
        const Row row = TurnedBackWallWith(F, P, at, false, revised);
        const HandTurnedBack hand = HandTurnedBack::OfWall(F);  // the required factor as the wall has it
        ASSERT_TRUE(revised) << row.warnings;
        ASSERT_TRUE(row.stands) << row.warnings;
        const double want = hand.Factor(P, at), toe = hand.RequiredToe(P, at);
        EXPECT_NEAR(row.fos, want, FactorTolerance(want)) << row.warnings;
        EXPECT_NEAR(row.requiredToe, toe, 0.005) << row.warnings;
        if (i > 1) {
            largest = std::max(largest, std::fabs(row.fos - before.fos));
            largestHand = std::max(largestHand, std::fabs(want - handBefore));
            largestToe = std::max(largestToe, std::fabs(row.requiredToe - before.requiredToe));
            largestToeHand = std::max(largestToeHand, std::fabs(toe - handToeBefore));
        }
        before = row;
        handBefore = want;
        handToeBefore = toe;
    }
    std::printf("turned-back wall, load moved down the embedment: largest step of the factor %.4f (by hand %.4f), "
                "of the required toe %.4f m (by hand %.4f)\n",
                largest, largestHand, largestToe, largestToeHand);
    EXPECT_LE(largest, 1.05 * largestHand + 1e-3);
    EXPECT_LE(largestToe, largestToeHand + 0.005);
}

// The turned-back wall with a load at -6.8 pushing the toe back, grown from
// nil in steps of 5 kN/m, with a factor on embedment of 1.5 and without
// one: while the stage stands its factor is the hand one (never below 1)
// and the prop takes more of the load at each step, by no leap; once the
// hand factor at the toe is below 1 (past 101 kN/m with 1.5, 201 without:
// 282.41 or 492 less P x 1.533 or 1.8 down to 126.93 or 130) the stage is
// refused beside that factor, and never stands again. Before, with 1.5 a
// factor between 0 and 1 refused the forces, but from about 184 kN/m, where
// the factor falls through 0, the stage stood with its forces again. (Without an embedment factor
// the level of a factor of 1, the model's end, drops from -6.27 to below the
// load once the factor just under it falls below 1, past 127 kN/m: the
// forces pass that leap smoothly, checked by the scan below.)
TEST(FactorCountsEveryLoad, ATurnedBackPropsLoadGrownPastWhatTheRetainedSoilHoldsIsRefused) {
    platform::testing::ScriptedBackend backend;
    constexpr double at = -6.8;
    for (const double F : {1.5, 1.0}) {
        SCOPED_TRACE("embedment factor " + std::to_string(F));
        const HandTurnedBack hand = HandTurnedBack::OfWall(F);
        const double x = (hand.T - hand.H) / F;
        // The chord's 0.3 % of the raised pressure's moment, as a factor.
        const double tolerance = 0.003 * hand.Restoring(x, 0, at) / hand.Disturbing(x, 0, at);
        bool refused = false;
        double firstRefused = 0, firstStep = 0, largestStep = 0, propBefore = 0;
        for (int i = 0; i <= 60; ++i) {
            const double P = -5.0 * i;
            SCOPED_TRACE("load " + std::to_string(P));
            bool revised = false;
            const Row row = TurnedBackWallWith(F, P, at, false, revised);
            const double want = hand.Factor(P, at);
            if (row.stands) {
                EXPECT_FALSE(refused) << "a stage refused at a smaller load stands again";
                EXPECT_GE(row.fos, 1.0) << "no completed design beside a factor below 1";
                EXPECT_GE(want, 1.0 - tolerance) << row.warnings;
                EXPECT_NEAR(row.fos, want, tolerance) << row.warnings;
                const double prop = StageResults[std::size_t(OrdinalOf(4))].PropForces[1];
                if (i > 0) {
                    const double step = prop - propBefore;
                    EXPECT_GT(step, 0) << "the prop takes more of the load";
                    if (i == 1) firstStep = step;
                    largestStep = std::max(largestStep, step);
                }
                propBefore = prop;
            } else {
                if (!refused) firstRefused = -P;
                refused = true;
                EXPECT_LE(want, 1.0 + tolerance);
                EXPECT_LT(row.fos, 1.0) << "the factor beside the refusal is the one that refused";
                EXPECT_NEAR(row.fos, want, tolerance) << row.warnings;
                EXPECT_NE(row.warnings.find(kFactorBelowOne), std::string::npos) << row.warnings;
            }
        }
        const double limit = (hand.Restoring(x, 0, at) - hand.Disturbing(x, 0, at)) / (hand.H - hand.a + (-at - hand.H) / F);
        std::printf("turned-back wall, load at -6.8 grown, embedment factor %.1f: refused from %.0f kN/m (by hand past "
                    "%.1f); prop steps %.2f to %.2f kN/m per 5 kN/m\n",
                    F, firstRefused, limit, firstStep, largestStep);
        EXPECT_TRUE(refused);
        EXPECT_GT(firstRefused, limit - 5 - 1);
        EXPECT_LE(firstRefused, limit + 5 + 1);
        // No leap in the prop's force: no step more than the load's own
        // 5 kN/m gives it, by its arm to the prop over the lever to the
        // model's end, 1.8 / 1.268 (as the end nears the load the model
        // ending there is blended in, which steepens the steps towards it).
        EXPECT_GT(firstStep, 0);
        EXPECT_LE(largestStep, 5.0 * 1.8 / 1.268) << "no leap in the prop's force";
    }
}

// The same wall without an embedment factor, the load at -6.8 grown through
// the level where the end of the first beam leaps. By hand (depths d below
// the top, the revised nett pressure p(d) = k d, raised below the prop by
// (kp - k) (d - a) d / (T - a), less the soil in front k (d - H)), the
// moment about the prop turning the toe back, M(d) = -int p (d' - a) dd', is
// nought at 6.268 and falls to -228.6 kNm/m at 6.8, where the load adds
// -P x 1.8 below it: a hump that touches nought at P = 228.6 / 1.8 = 127.0
// kN/m, where the end leaps from -6.268 to just below the load. Before, the
// forces leapt with it: 125 to 130 kN/m moved the prop from 250.7 to 272.6
// and the largest shear from 175.6 to 217.9. Grown in steps of 1 kN/m from
// 100 to 150 no printed force moves by more than 5 % plus what the step
// explains (the load's own change, its arm to the prop over the lever to
// the highest end, 1.8 / 1.268, and the load itself in the shear: 2.5 x
// the step, generously); the end is -6.268 short of the touch and the hand
// crossing below the load past it; the shear at the dredge is the prop less
// the nett pressure above it, k 36 / 2 + 24 int_5^6 (d - 5) d dd = 108 + 68
// = 176 kN/m, at every step (the statics above the dredge, which no model
// of the soil below changes).
TEST(FactorCountsEveryLoad, ATurnedBackPropsLoadGrownThroughTheLeapOfItsEndMovesTheForcesByWhatItExplains) {
    platform::testing::ScriptedBackend backend;
    constexpr double at = -6.8;
    const HandTurnedBack hand = HandTurnedBack::OfWall(1.0);
    auto pressure = [&](double d) {
        double p = hand.k * d;
        if (d > hand.a) p += (hand.kp - hand.k) * (d - hand.a) * d / (hand.T - hand.a);
        if (d > hand.H) p -= hand.k * (d - hand.H);
        return p;
    };
    // The moment turning the toe back at depth d, the load P counted below
    // its level (Simpson's rule on the pressure, a cubic at most per part).
    auto turningBack = [&](double d, double P) {
        constexpr int n = 2000;
        const double h = d / n;
        double m = 0;
        for (int i = 0; i < n; ++i) {
            const double z0 = i * h, z1 = z0 + h / 2, z2 = z0 + h;
            m += h / 6 * (pressure(z0) * (z0 - hand.a) + 4 * pressure(z1) * (z1 - hand.a) + pressure(z2) * (z2 - hand.a));
        }
        if (d > -at) m += P * (-at - hand.a);
        return -m;
    };
    EXPECT_NEAR(turningBack(6.268, 0), 0, 0.2);
    EXPECT_NEAR(turningBack(6.8 - 1e-9, 0), -228.6, 0.1);
    const double touch = -turningBack(6.8 - 1e-9, 0) / 1.8;
    EXPECT_NEAR(touch, 127.0, 0.05);
    struct Printed {
        double prop = 0, shear = 0, moment = 0;
    };
    Printed before;
    for (int i = 0; i <= 50; ++i) {
        const double P = -(100.0 + i);
        SCOPED_TRACE("load " + std::to_string(P));
        bool revised = false;
        const Row row = TurnedBackWallWith(1.0, P, at, false, revised);
        ASSERT_TRUE(revised) << row.warnings;
        ASSERT_TRUE(row.stands) << row.warnings;
        const int k = OrdinalOf(4);
        const StageResultRecord& r = StageResults[std::size_t(k)];
        const Printed now{r.PropForces[1], r.MaxShear, r.MaxMoment};
        if (-P < touch - 0.5) {
            EXPECT_NEAR(r.ModelEndLevel, -6.268, 0.005);
        } else if (-P > touch + 0.5) {
            double lo = -at, hi = hand.T;  // the hand crossing below the load
            for (int j = 0; j < 50; ++j) {
                const double mid = (lo + hi) / 2;
                (turningBack(mid, P) > 0 ? lo : hi) = mid;
            }
            EXPECT_NEAR(r.ModelEndLevel, -hi, 0.006);
        }
        int dredge = 0;
        for (int j = 1; j <= CalcLevelCount; ++j)
            if (LevelOf(j) == -6.0f) dredge = j;
        ASSERT_GT(dredge, 0);
        EXPECT_NEAR(std::fabs(WallShears(dredge, k)), now.prop - 176.0, 0.005 * 176.0);
        if (i > 0) {
            const double explained = 2.5 * 1.0;
            EXPECT_LE(std::fabs(now.prop - before.prop), 0.05 * std::fabs(before.prop) + explained);
            EXPECT_LE(std::fabs(now.shear - before.shear), 0.05 * std::fabs(before.shear) + explained);
            EXPECT_LE(std::fabs(now.moment - before.moment), 0.05 * std::fabs(before.moment) + explained);
            // Smooth as well as bounded: no step of the prop or the shear is
            // more than the load's own 1 kN/m could give it.
            EXPECT_LE(std::fabs(now.prop - before.prop), explained);
            EXPECT_LE(std::fabs(now.shear - before.shear), explained);
        }
        before = now;
    }
}

// A load pushing the toe of the turned-back wall out, at or below the dredge.
// The toe still turns back while the revised pressures hold it: the retained
// soil raised below the prop needs less of its rise, and the model ends
// higher, where the revised pressures down to it balance the load about the
// prop (the load's moment P x (depth - 5), less that of the pressures, k the
// active and kp the passive coefficient times g, c = (kp - k) / (T - a)):
//   M(U) = k a^3 / 6 + k (x^3 / 3 + x^2 / 2)
//          - k (U^3 / 3 + a U^2 / 2) - c (U^4 / 4 + a U^3 / 3) = P (depth - 5),
// U the depth of the end below the prop, x = U - 1 below the dredge; the
// wall below the end holds the load and the force that end hands on, which
// balance each other about the prop, so that the prop's force is that of a
// rigid wall: the pressures down to the end and the load,
//   k a^2 / 2 + k (a U + U^2 / 2) + c (a U^2 / 2 + U^3 / 3) - k x^2 / 2 + P.
// Once the end comes up to the dredge (M(1) = 62.0 kNm/m, 34.4 kN/m at -6.8)
// the rise between the prop and the dredge eases: a share s of it is kept,
// the rise's moment being c (a / 3 + 1 / 4) = 46.0 kNm/m, so that the
// moment at the dredge, 62.0 + (1 - s) 46.0, is the load's, and the prop's
// force is k a^2 / 2 + k (a + 1 / 2) + s c (a / 2 + 1 / 3) + P. The rise
// eases no further than holds what the retained soil below the dredge
// pushes out with past the soil in front's passive resistance (where
// k (6 + x) > kp x: 16.875 kNm/m, s = 0.367); what the soil in front holds
// beyond it where it is the stronger (2.875 kNm/m) the soil below takes: in
// all 94.0 kNm/m, the rigid wall turned out on both soils at their limits
// (above the prop 125, less the retained soil below it 76, and the soil in
// front 45): 52.2 kN/m at -6.8. Past that the stage is refused, saying so.
// Before, any such load was refused as more than the soil below the dredge
// can hold, "about 0 kN/m": the revised pressures, read below the model's
// end, left the soil in front nothing to push back with.
struct HandOutwardLoad {
    HandTurnedBack wall;
    double C() const { return (wall.kp - wall.k) / (wall.T - wall.a); }
    double M(double U) const {
        const double k = wall.k, a = wall.a, c = C(), x = U - (wall.H - a);
        return k * a * a * a / 6 + k * (x * x * x / 3 + (wall.H - a) * x * x / 2) - k * (U * U * U / 3 + a * U * U / 2) -
               c * (U * U * U * U / 4 + a * U * U * U / 3);
    }
    double AtDredge() const { return M(wall.H - wall.a); }
    double Rise() const { return C() * (wall.a / 3 + 0.25); }
    // Below the dredge, about the prop: what the retained soil pushes out
    // with past the soil in front (`past`), and what the soil in front
    // holds beyond the retained soil's push (`beyond`).
    void SoilBelowDredge(double& past, double& beyond) const {
        const double k = wall.k, kp = wall.kp, a = wall.a, H = wall.H, d = wall.T - wall.H;
        past = beyond = 0;
        constexpr int kSteps = 20000;
        for (int i = 0; i < kSteps; ++i) {
            const double x = d * (i + 0.5) / kSteps, net = kp * x - k * (H + x), arm = H - a + x;
            (net > 0 ? beyond : past) += std::fabs(net) * arm * d / kSteps;
        }
    }
    double LeastKept() const {
        double past = 0, beyond = 0;
        SoilBelowDredge(past, beyond);
        return past / Rise();
    }
    // The end's depth below the prop for a load P at depth d (M falls with U).
    double EndBelowProp(double P, double d) const {
        double lo = wall.H - wall.a, hi = wall.T - wall.a;
        const double want = P * (d - wall.a);
        for (int i = 0; i < 100; ++i) {
            const double mid = (lo + hi) / 2;
            (M(mid) > want ? lo : hi) = mid;
        }
        return (lo + hi) / 2;
    }
    double Kept(double P, double d) const { return std::min(1.0, 1.0 - (P * (d - wall.a) - AtDredge()) / Rise()); }
    // The prop's force, where the rise kept is more than the least.
    double Prop(double P, double d) const {
        const double k = wall.k, a = wall.a, c = C();
        if (P * (d - a) > AtDredge())
            return k * a * a / 2 + k * (a + 0.5) + Kept(P, d) * c * (a / 2 + 1.0 / 3) + P;
        const double U = EndBelowProp(P, d), x = U - (wall.H - wall.a);
        return k * a * a / 2 + k * (a * U + U * U / 2) + c * (a * U * U / 2 + U * U * U / 3) - k * x * x / 2 + P;
    }
    // The largest load at depth d the soil holds.
    double Holds(double d) const {
        double past = 0, beyond = 0;
        SoilBelowDredge(past, beyond);
        return (AtDredge() + Rise() - past + beyond) / (d - wall.a);
    }
};

struct OutwardRow {
    Row row;
    bool revised = false;
    double prop = 0, end = 0;
};
OutwardRow OutwardLoadOnTheTurnedBackWall(double F, double P, double at) {
    OutwardRow o;
    o.row = TurnedBackWallWith(F, P, at, false, o.revised);
    const int k = OrdinalOf(ProjectHeader.StageCount);
    if (k > 0) {
        o.prop = StageResults[std::size_t(k)].PropForces[1];
        o.end = StageResults[std::size_t(k)].ModelEndLevel;
    }
    return o;
}

TEST(FactorCountsEveryLoad, ALoadPushingATurnedBackToeOutStandsOnTheRiseItEasesWithHandForces) {
    platform::testing::ScriptedBackend backend;
    HandOutwardLoad hand;
    hand.wall = HandTurnedBack::OfWall(1.5);
    EXPECT_NEAR(hand.AtDredge(), 62.0, 0.05) << "the worked figures";
    EXPECT_NEAR(hand.Rise(), 46.0, 1e-9);
    EXPECT_NEAR(hand.LeastKept(), 16.875 / 46.0, 1e-4);
    EXPECT_NEAR(hand.Holds(6.8), 94.0 / 1.8, 0.01);
    struct Case {
        double at, P;
    };
    // At the dredge, in the part the model ends in, below the end, at the
    // toe; with the end below the dredge and with the rise eased. (At the
    // toe, 42 kN/m without an embedment factor is where the wall goes over
    // to the wall held at its toe: the factor about the prop there,
    // 45 / (2 P - 49), comes down to the toe's pressures' own, kp / 7 k =
    // 1.286; the stage took the revision only while the hold left the
    // toe's own load out. 41 kN/m stands wholly on the revision's side.)
    const Case cases[] = {{-6.0, 10}, {-6.0, 55}, {-6.0, 80}, {-6.3, 20}, {-6.3, 45}, {-6.3, 60}, {-6.8, 10},
                          {-6.8, 30}, {-6.8, 44}, {-7.0, 5},  {-7.0, 28}, {-7.0, 41}};
    for (const double F : {1.5, 1.0})
        for (const Case& c : cases) {
            SCOPED_TRACE("embedment factor " + std::to_string(F) + ", " + std::to_string(c.P) + " kN/m at " +
                         std::to_string(c.at));
            const OutwardRow o = OutwardLoadOnTheTurnedBackWall(F, c.P, c.at);
            ASSERT_TRUE(o.revised) << o.row.warnings;
            ASSERT_TRUE(o.row.stands) << o.row.warnings;
            EXPECT_EQ(o.row.warnings.find(kSoilCannotHold), std::string::npos) << o.row.warnings;
            const bool eased = c.P * (-c.at - hand.wall.a) > hand.AtDredge();
            EXPECT_NEAR(o.end, eased ? -hand.wall.H : -hand.wall.a - hand.EndBelowProp(c.P, -c.at), 0.003);
            // (The slices take the raised pressure, a parabola, as straight
            // between levels: about 0.5 kN/m on the prop.)
            EXPECT_NEAR(o.prop, hand.Prop(c.P, -c.at), 0.004 * hand.Prop(c.P, -c.at));
        }
}

// The load at -6.8 grown from nil in steps of 1 kN/m, with an embedment
// factor of 1.5: the forces are the real wall's, as without the factor, at
// every step; while the real wall takes the whole revision and the rise has
// some easing left the prop's force follows the hand one, and no step of it
// is more than the load's own; past what the soil holds (52.2 kN/m) the
// stage is refused with the soil's reason and that figure, and never stands
// again. (From about 46 kN/m the real wall's least factor lies at its toe
// and it goes over to the wall held there, 191.6 -> 172.7 kN/m within
// 0.6 kN/m of load, continuously: see RevisionWeightAtToe.)
TEST(FactorCountsEveryLoad, ALoadPushingATurnedBackToeOutGrownToWhatTheSoilHoldsThenRefused) {
    platform::testing::ScriptedBackend backend;
    constexpr double at = -6.8, F = 1.5;
    HandOutwardLoad hand;
    hand.wall = HandTurnedBack::OfWall(F);
    const double holds = hand.Holds(-at);
    double propBefore = 0, handBefore = 0, largestStep = 0, largestHandStep = 0, firstRefused = -1;
    bool refused = false, revisedBefore = false;
    int onTheHand = 0;
    for (int P = 0; P <= 60; ++P) {
        SCOPED_TRACE("load " + std::to_string(P));
        const OutwardRow real = OutwardLoadOnTheTurnedBackWall(1.0, P, at);
        const bool revised = real.row.stands && real.revised;
        const OutwardRow o = OutwardLoadOnTheTurnedBackWall(F, P, at);
        if (o.row.stands) {
            EXPECT_FALSE(refused) << "a stage refused at a smaller load stands again";
            EXPECT_LE(P, holds) << o.row.warnings;
            ASSERT_TRUE(real.row.stands) << real.row.warnings;
            EXPECT_NEAR(o.prop, real.prop, 1e-3 * std::fabs(real.prop)) << "the real wall's forces";
            EXPECT_NEAR(o.end, real.end, 1e-4);
            const double want = hand.Prop(P, -at);
            if (revised && hand.Kept(P, -at) > hand.LeastKept()) {
                ++onTheHand;
                EXPECT_NEAR(o.prop, want, 0.004 * want);
                if (P > 0 && revisedBefore) {
                    largestHandStep = std::max(largestHandStep, std::fabs(want - handBefore));
                    largestStep = std::max(largestStep, std::fabs(o.prop - propBefore));
                }
            }
            propBefore = o.prop;
            handBefore = want;
            revisedBefore = revised;
        } else {
            if (!refused) firstRefused = P;
            refused = true;
            EXPECT_GT(P, holds - 0.5) << o.row.warnings;
            // Refused by the soil below the dredge with its figure, or, once
            // the check finds no level of a factor of 1, by the check.
            const std::size_t about = o.row.warnings.find("can hold, about ");
            if (about != std::string::npos) {
                EXPECT_NEAR(std::stod(o.row.warnings.substr(about + 16)), holds, 1.0) << o.row.warnings;
            } else {
                EXPECT_NE(AnalysisWarningLable.find("no solution found for stability check"), std::string::npos)
                    << AnalysisWarningLable;
            }
        }
    }
    std::printf("turned-back wall, load pushing the toe out at -6.8 grown: refused from %.0f kN/m (by hand past %.2f); "
                "%d loads on the revision, largest prop step there %.3f kN/m per 1 kN/m (by hand %.3f)\n",
                firstRefused, holds, onTheHand, largestStep, largestHandStep);
    EXPECT_TRUE(refused);
    EXPECT_GE(onTheHand, 30);
    EXPECT_LE(largestStep, 1.05 * largestHandStep + 0.05) << "no leap in the prop's force";
}

// Every level of the embedment and without an embedment factor too: a load
// pushing the turned-back toe out, grown in steps of 2 kN/m, stands up to
// within 5 % of what the rigid wall holds with both soils at their limits
// (94.0 kNm/m about the prop, over the load's arm) and is refused past it.
// (Within the last few per cent below it, without an embedment factor, the
// check holds the wall at the least factor of the soil in front instead,
// and a step or two is refused before the wall stands again at its limit.)
TEST(FactorCountsEveryLoad, ALoadPushingATurnedBackToeOutStandsTowardsWhatTheSoilHoldsAtEveryLevel) {
    platform::testing::ScriptedBackend backend;
    HandOutwardLoad hand;
    hand.wall = HandTurnedBack::OfWall(1.5);
    for (const double F : {1.5, 1.0})
        for (const double at : {-6.0, -6.3, -6.8, -7.0}) {
            const double holds = hand.Holds(-at);
            double firstRefused = -1;
            for (double P = 0; P <= holds + 10; P += 2) {
                SCOPED_TRACE("embedment factor " + std::to_string(F) + ", " + std::to_string(P) + " kN/m at " +
                             std::to_string(at));
                const OutwardRow o = OutwardLoadOnTheTurnedBackWall(F, P, at);
                if (!o.row.stands && firstRefused < 0) firstRefused = P;
                if (P > holds + 1) {
                    EXPECT_FALSE(o.row.stands) << o.row.warnings;
                }
            }
            std::printf("turned-back wall, load pushing the toe out at %.2f, embedment factor %.1f: first refused at "
                        "%.0f kN/m, the soil holds %.1f\n",
                        at, F, firstRefused, holds);
            EXPECT_GT(firstRefused, 0.95 * holds);
        }
}
// A load pushing the turned-back toe out, grown across the point where the
// moment about the prop comes to turn the toe out at the toe itself. The
// wall is then checked both ways: against the toe turning back (the
// revision's factor above, the load now restoring) and against its kicking
// out, the normal check's moments about the prop of the scaled wall:
//   disturbing  k (a U^2 / 2 + U^3 / 3) - k a^3 / 6 + P (H - a + (D - z) / F)
//   restoring   kp ((H - a) x^2 / 2 + x^3 / 3)       soil in front, Kp g (z - H)
// Its factor is the lesser: F 1.5, a load at the dredge turns the toe out
// past 74.07 kN/m (50.93 - 125 + P), where the kick-out factor, 17.33 /
// (P - 74.07), is enormous and the revision's, (282.41 + P) / 126.93, holds;
// the kick-out factor falls below it past 80.9. Before, from 75 kN/m the
// stage printed the kick-out factor alone: 2.81 leapt to 18.72, and the
// required toe from -6.64 to -6.98, the level where the toe starts to turn
// out; a wall cut above that level is turned back, and the retained soil
// holds it with the required factor down from the revision's required toe.
// Where the wall falls short of the required factor at its toe, the
// required toe is the deeper of the two checks' below it.
struct HandKickOut {
    HandTurnedBack wall;
    double Disturbing(double x, double P, double at) const {
        const double k = wall.k, a = wall.a, U = wall.H - a + x;
        double m = k * (a * U * U / 2 + U * U * U / 3) - k * a * a * a / 6;
        if (wall.ScaledDepth(at) <= x) m += P * (wall.H - a + wall.ScaledDepth(at));
        return m;
    }
    double Restoring(double x) const { return wall.kp * ((wall.H - wall.a) * x * x / 2 + x * x * x / 3); }
    // Where nothing turns the toe out the wall cannot kick out.
    double FactorAt(double x, double P, double at) const {
        const double d = Disturbing(x, P, at);
        return d > 0 ? Restoring(x) / d : std::numeric_limits<double>::infinity();
    }
    double X0() const { return (wall.T - wall.H) / wall.F; }
    double Factor(double P, double at) const { return std::min(wall.Factor(P, at), FactorAt(X0(), P, at)); }
    double RequiredToe(double P, double at) const {
        double toe = wall.RequiredToe(P, at);
        if (FactorAt(X0(), P, at) < wall.required) {
            auto short_ = [&](double x) { return FactorAt(x, P, at) < wall.required; };
            toe = std::min(toe, -wall.H - wall.F * DepthReachingTheFactor(X0(), short_));
        }
        return toe;
    }
};

TEST(FactorCountsEveryLoad, ALoadTurningATurnedBackToeOutAtTheToeTakesTheLesserFactorOfTheTwoChecks) {
    platform::testing::ScriptedBackend backend;
    struct Scan {
        double F, at, from, to;
    };
    // Each across its switch (74.1, 62.4, 49.0 and 41.7 kN/m), up to where
    // the stage stops taking the whole revision or is refused.
    for (const Scan& c : {Scan{1.5, -6.0, 60, 90}, Scan{1.5, -6.3, 50, 72}, Scan{1.0, -6.0, 40, 80},
                          Scan{1.0, -6.3, 30, 62}}) {
        HandKickOut hand;
        double largest = 0, largestHand = 0, largestToe = 0, largestToeHand = 0;
        Row before;
        double handBefore = 0, handToeBefore = 0;
        bool first = true;
        for (double P = c.from; P <= c.to; P += 1) {
            SCOPED_TRACE("embedment factor " + std::to_string(c.F) + ", " + std::to_string(P) + " kN/m at " +
                         std::to_string(c.at));
            bool revised = false;
            const Row row = TurnedBackWallWith(c.F, P, c.at, false, revised);
            // (With an embedment factor the stage's forces are the real
            // wall's, which need not take the revision.)
            if (c.F == 1.0) {
                ASSERT_TRUE(revised) << row.warnings;
            }
            ASSERT_TRUE(row.stands) << row.warnings;
            hand.wall = HandTurnedBack::OfWall(c.F);  // the required factor as the wall has it
            const double want = hand.Factor(P, c.at), toe = hand.RequiredToe(P, c.at);
            EXPECT_NEAR(row.fos, want, FactorTolerance(want)) << row.warnings;
            // (Not where the factor is the required one to within the
            // slices: at 55 kN/m at -6.3 without an embedment factor, 45 /
            // 22.5, exactly.)
            if (std::fabs(want - hand.wall.required) > FactorTolerance(want)) {
                EXPECT_NEAR(row.requiredToe, toe, 0.005) << row.warnings;
                // Short of the required factor at its toe only where the
                // wall's required toe lies below it.
                EXPECT_EQ(row.fos < hand.wall.required, row.requiredToe < -hand.wall.T) << row.warnings;
            }
            if (!first) {
                largest = std::max(largest, std::fabs(row.fos - before.fos));
                largestHand = std::max(largestHand, std::fabs(want - handBefore));
                // (Where the wall passes below the required factor at its
                // toe, the required toe goes below the toe with the checks.)
                const double r = hand.wall.required;
                if ((want < r) == (handBefore < r) && std::fabs(want - r) > FactorTolerance(want) &&
                    std::fabs(handBefore - r) > FactorTolerance(handBefore)) {
                    largestToe = std::max(largestToe, std::fabs(row.requiredToe - before.requiredToe));
                    largestToeHand = std::max(largestToeHand, std::fabs(toe - handToeBefore));
                }
            }
            first = false;
            before = row;
            handBefore = want;
            handToeBefore = toe;
        }
        std::printf("load turning the turned-back toe out at %.1f, embedment factor %.1f: largest step of the factor "
                    "%.4f (by hand %.4f), of the required toe %.4f m (by hand %.4f)\n",
                    c.at, c.F, largest, largestHand, largestToe, largestToeHand);
        EXPECT_LE(largest, 1.05 * largestHand + 2e-3);
        EXPECT_LE(largestToe, largestToeHand + 0.005);
    }
}
// A wall that takes only a share of the revision: the same sand, the prop
// at -4.5 (a = 4.5), dug to -6, toe -7, no embedment factor. By hand, about
// the prop, with U = H - a = 1.5 and c = (kp - k) / (T - a) = 19.2:
//   what turns the wall back at the dredge  t = k a^3 / 6 - k (a U^2 / 2 + U^3 / 3)
//                                             = 91.125 - 37.125 = 54.0
//   what the whole rise holds it with        c (a U^3 / 3 + U^4 / 4) = 121.5
// so the stage takes s = 54.0 / 121.5 = 0.444 of the revision, its model
// ending at the dredge. A load P at z below the dredge pushing the toe out,
// its moment L = P (z - a), leaves the rise that much less to hold (the soil
// in front next to the dredge of this short embedment holds nothing beyond
// the retained soil's push): the share kept of it is 1 - L / t, and the
// prop's force is what acts down to the dredge, k H^2 / 2 + s (1 - L / t)
// c (a U^2 / 2 + U^3 / 3) + P = 108 + 0.444 (1 - L / 54) 118.8 + P. Its
// factor is the normal check's at the toe, kp (x^2 (H - a) / 2 + x^3 / 3) /
// (k (a V^2 / 2 + V^3 / 3) - k a^3 / 6 + L) with x = 1 and V = 2.5: 58.5 /
// (24.5 + L). Before, every such load was refused as more than the soil
// below the dredge can hold, "about 0 kN/m", beside a factor of 0.186 for
// 1 kN/m.
Row ShareOfTheRevisionWith(double P, double at, double& prop, double& share) {
    RankineSandWall(7, 2);
    AnalysisOptions.StageSelection[1] = kFalse;
    AnalysisOptions.AutoTensionCrack = kFalse;
    AnalysisOptions.EmbedmentFos = 1.0f;
    ProjectHeader.StageCount = 0;
    AppendUnitStage(stPassiveSideExcavation, -4.0, false);
    AppendUnitStage(stInsertProp, -4.5, false);
    AppendUnitStage(stPassiveSideExcavation, -6.0, true);
    AppendUnitStage(stHorizontalLoad, at, true);
    const int s = ProjectHeader.StageCount;
    const Row row = AnalyseWith(s, P, at);
    const int k = OrdinalOf(s);
    prop = k > 0 ? StageResults[std::size_t(k)].PropForces[1] : 0.0;
    share = k > 0 && RecordedLowProp(k) && !RecordedHeldToe(k) ? RecordedLowPropShare(k) : 0.0;
    return row;
}

TEST(FactorCountsEveryLoad, ALoadPushingOutAWallThatTakesAShareOfTheRevisionEasesItsRiseWithHandForces) {
    platform::testing::ScriptedBackend backend;
    const double k = 6, a = 4.5, H = 6, U = H - a, c = (54.0 - 6.0) / (7.0 - a);
    const double t = k * a * a * a / 6 - k * (a * U * U / 2 + U * U * U / 3);
    const double rise = c * (a * U * U * U / 3 + U * U * U * U / 4), s = t / rise;
    EXPECT_NEAR(t, 54.0, 1e-9) << "the worked figures";
    EXPECT_NEAR(rise, 121.5, 1e-9);
    // (Up to where the factor at the toe comes near the pressures' own
    // there and the wall is held at its toe instead.)
    for (const auto& [at, last] : {std::pair{-6.3, 10}, std::pair{-6.8, 8}}) {
        double before = 0, handBefore = 0;
        for (int P = 0; P <= last; ++P) {
            SCOPED_TRACE(std::to_string(P) + " kN/m at " + std::to_string(at));
            double prop = 0, share = 0;
            const Row row = ShareOfTheRevisionWith(P, at, prop, share);
            ASSERT_TRUE(row.stands) << row.warnings;
            EXPECT_NEAR(share, s, 0.002);
            const double L = P * (-at - a);
            const double want = 108 + s * (1 - L / t) * c * (a * U * U / 2 + U * U * U / 3) + P;
            // (The slices take the raised pressure as straight between
            // levels: about 0.2 kN/m on the prop.)
            EXPECT_NEAR(prop, want, 0.003 * want);
            EXPECT_NEAR(row.fos, 58.5 / (24.5 + L), FactorTolerance(58.5 / (24.5 + L))) << row.warnings;
            if (P > 0) {
                EXPECT_LE(std::fabs(prop - before), std::fabs(want - handBefore) + 0.05);
            }
            before = prop;
            handBefore = want;
        }
    }
    // A load moved across the dredge, centimetre by centimetre, from 0.2 m
    // above it (where the moment at the dredge counts a share of it and the
    // soil below the rest) to 0.2 m below: it stands throughout, and its
    // prop's force moves by what the move explains (before, a load within
    // half a metre above the dredge or on it was refused as below it).
    double before = 0, largest = 0;
    for (int i = -20; i <= 20; ++i) {
        const double at = -6.0 - 0.01 * i;
        SCOPED_TRACE("6 kN/m at " + std::to_string(at));
        double prop = 0, share = 0;
        const Row row = ShareOfTheRevisionWith(6, at, prop, share);
        ASSERT_TRUE(row.stands) << row.warnings;
        if (i > -20) largest = std::max(largest, std::fabs(prop - before));
        before = prop;
    }
    std::printf("a share of the revision, 6 kN/m moved across the dredge in 1 cm steps: largest step of the prop's "
                "force %.3f kN/m\n",
                largest);
    EXPECT_LT(largest, 0.5);
}

// A wall held at the least factor of the soil in front, a load pushing its
// toe out near what the soil holds, no embedment factor. The wall of the
// tests above (prop at -a, dug to -6, toe -7, k = 6, kp = 54) held about
// the prop by the soil in front short of its passive resistance, by hand:
//   D(y) = k (y^3 / 3 - a y^2 / 2) + P (z - a)  below a load P at depth z
//   R(y) = kp ((y - H)^3 / 3 + (H - a) (y - H)^2 / 2)
// its least factor f = R / D at the held point h below the dredge; what
// turns the wall back at the dredge t = -D(H); the share of the hold
// s = t / (t + D(h) (f - 1)); the soil in front divided by
// M = 1 / (1 - s + s / f); the model's end e = H + s (h - H), from the
// dredge; and the prop's force from moments about the end of what acts
// down to it, (k e^3 / 6 - (kp / M) (e - H)^3 / 6 + P (e - z)) / (e - a),
// the load's term only where it stands above the end.
// What the soil holds is that of the rigid wall about the prop, the soil in
// front at its passive resistance and the retained soil at its active:
// (R(T) - D(T) without the load) / (z - a).
// Before, a load between the model's end and the held point, where the end
// stops short of it, rested on the soil below the end alone and was refused
// as more than that soil can hold, "about 0 kN/m", between loads on either
// side that stood: 50 kN/m at -6.8 under the prop at -5; 11, 12 and 13 kN/m
// at -6.8 under the prop at -4.5. The check counts the load where it holds
// the wall, and so the end now holds that share of it; the soil below the
// end stands as before the soil in front was mobilised, and above the end
// the soil in front keeps in hand what the hold leaves of its passive
// resistance. (9 kN/m at -6.8 and 11 kN/m at -6.3 under the prop at -4.5 are
// refused as well before: the band where the wall goes over from the
// revision to the wall held at its toe.)
struct HandHeld {
    double a = 5, H = 6, T = 7, k = 6, kp = 54;
    // The wall in a dry sand of angle `phi` (Rankine, g 18), the prop at -a,
    // dug to -H, the toe at -T.
    static HandHeld OfSand(double phi, double a, double H, double T) {
        const double ka = (1 - std::sin(phi * M_PI / 180)) / (1 + std::sin(phi * M_PI / 180));
        HandHeld hand;
        hand.k = ka * 18;
        hand.kp = 18 / ka;
        hand.a = a;
        hand.H = H;
        hand.T = T;
        return hand;
    }
    // (A point at the load's own level, the toe's too, is just below it.)
    double D(double y, double P, double z) const {
        return k * (y * y * y / 3 - a * y * y / 2) + (y >= z ? P * (z - a) : 0.0);
    }
    double R(double y) const {
        const double x = y - H;
        return kp * (x * x * x / 3 + (H - a) * x * x / 2);
    }
    double Holds(double z) const { return (R(T) - D(T, 0, z)) / (z - a); }
    // The held point and its factor: the least, below the load, in tenths
    // of a millimetre.
    void Least(double P, double z, double& h, double& f) const {
        f = std::numeric_limits<double>::infinity();
        for (double y = z; y <= T + 1e-9; y += 1e-4) {
            const double d = D(y, P, z);
            if (d > 0 && R(y) / d < f) {
                f = R(y) / d;
                h = y;
            }
        }
    }
    // Where the least factor is below 1 the soil in front holds the wall
    // nowhere short of its passive resistance: the free earth wall, pinned
    // where the factor comes up through 1 below the least, as the hold is
    // where its least factor comes down to 1.
    double End(double P, double z, double& M) const {
        double h = 0, f = 0;
        Least(P, z, h, f);
        if (f < 1) {
            M = 1;
            double lo = h, hi = T;
            for (int i = 0; i < 100; ++i) {
                const double mid = (lo + hi) / 2;
                (R(mid) < D(mid, P, z) ? lo : hi) = mid;
            }
            return (lo + hi) / 2;
        }
        const double t = -D(H, 0, z), s = std::min(1.0, t / (t + D(h, P, z) * (f - 1)));
        M = 1 / (1 - s + s / f);
        return H + s * (h - H);
    }
    double Prop(double P, double z) const {
        double M = 1;
        const double e = End(P, z, M), x = e - H;
        return (k * e * e * e / 6 - kp / M * x * x * x / 6 + (z < e ? P * (e - z) : 0.0)) / (e - a);
    }
};

TEST(FactorCountsEveryLoad, ALoadPushingOutAWallHeldAtItsLeastFactorStandsUpToWhatTheSoilHolds) {
    platform::testing::ScriptedBackend backend;
    struct Scan {
        double a, at;
        int from, to;
    };
    HandHeld check;
    EXPECT_NEAR(check.Holds(6.8), 94.0 / 1.8, 1e-9) << "the worked figures";
    for (const Scan& scan : {Scan{5.0, -6.8, 40, 56}, Scan{4.5, -6.8, 1, 18}, Scan{4.5, -6.3, 1, 22}}) {
        HandHeld hand;
        hand.a = scan.a;
        const double holds = hand.Holds(-scan.at);
        int held = 0, firstRefused = -1;
        for (int P = scan.from; P <= scan.to; ++P) {
            SCOPED_TRACE("prop at -" + std::to_string(scan.a) + ", " + std::to_string(P) + " kN/m at " +
                         std::to_string(scan.at));
            double prop = 0, share = 0;
            Row row;
            if (scan.a == 5.0) {
                const OutwardRow o = OutwardLoadOnTheTurnedBackWall(1.0, P, scan.at);
                row = o.row;
                prop = o.prop;
            } else {
                row = ShareOfTheRevisionWith(P, scan.at, prop, share);
            }
            const int k = OrdinalOf(ProjectHeader.StageCount);
            if (P < holds) {
                EXPECT_TRUE(row.stands) << row.warnings;
            } else if (P > holds + 0.5) {
                EXPECT_FALSE(row.stands) << row.warnings;
            }
            if (!row.stands) {
                if (firstRefused < 0) firstRefused = P;
                continue;
            }
            if (!(k > 0 && RecordedHeldToe(k) && !RecordedLowProp(k))) continue;
            ++held;
            double M = 1;
            const double end = hand.End(P, -scan.at, M);
            EXPECT_NEAR(StageResults[std::size_t(k)].ModelEndLevel, -end, 0.003);
            EXPECT_NEAR(prop, hand.Prop(P, -scan.at), 0.003 * hand.Prop(P, -scan.at));
        }
        std::printf("held wall, prop at -%.1f, load at %.2f: first refused at %d kN/m, the soil holds %.2f; %d held "
                    "stages against the hand prop\n",
                    scan.a, scan.at, firstRefused, holds, held);
        EXPECT_GE(held, 3);
    }
}

// A single-prop wall in one dry sand of angle `phi` (Rankine, g 18): the
// prop at -a (the dig 0.5 m above it first), dug to -H, the toe at -T, the
// embedment factor F, and a load P at `at` in a stage of its own, analysed.
Row ProppedSandWallWith(double phi, double a, double H, double T, double F, double P, double at) {
    RankineSandWall(T, 2);
    Soils[1].ActivePhi = Soils[1].PassivePhi = static_cast<Single>(phi);
    AnalysisOptions.StageSelection[1] = kFalse;
    AnalysisOptions.AutoTensionCrack = kFalse;
    AnalysisOptions.EmbedmentFos = static_cast<Single>(F);
    ProjectHeader.StageCount = 0;
    AppendUnitStage(stPassiveSideExcavation, -a + 0.5, false);
    AppendUnitStage(stInsertProp, -a, false);
    AppendUnitStage(stPassiveSideExcavation, -H, true);
    AppendUnitStage(stHorizontalLoad, at, true);
    return AnalyseWith(ProjectHeader.StageCount, P, at);
}

// The wall of ProppedSandWallWith analysed, with its load's stage's ordinal
// and the prop's force (0 where the stage has no results).
struct SandWallRun {
    Row row;
    int k = 0;
    double prop = 0;
};
SandWallRun RunSandWall(double phi, double a, double H, double T, double F, double P, double at) {
    SandWallRun run;
    run.row = ProppedSandWallWith(phi, a, H, T, F, P, at);
    run.k = OrdinalOf(ProjectHeader.StageCount);
    if (run.k > 0) run.prop = StageResults[std::size_t(run.k)].PropForces[1];
    return run;
}

// A wall held at the least factor of the soil in front just below a load
// whose least factor comes down to 1 and below it, while the toe still
// stands: the free earth wall, pinned where the factor comes up through 1
// below the load, as the hold is at its limit. Sand of phi 28, the prop at
// -5, dug to -6, the toe at -9, a load at -8.9 grown from 95.5 to 100 kN/m
// in steps of 0.05 kN/m (its least factor comes down to 1 at about 96.1):
// the model ends where the hand's wall does (HandHeld::End, held, then
// pinned at the crossing: -8.9047 at 96.5 kN/m, -8.9443 at 100), the prop's
// force past the limit is the hand statics of that wall about its end
// (HandHeld::Prop, 143.8 kN/m), and it steps by no more than 0.05 kN/m, the
// load's step. Before, past the
// least factor of 1 the model's end was read without the load below the
// dredge, which rests on the springs: it leapt from -8.896 to the dredge and
// the prop's force from 143.8 to 133.6 kN/m between 96.05 and 96.1 kN/m.
TEST(FactorCountsEveryLoad, AHeldWallWhoseLeastFactorComesDownTo1AtALoadGoesOnPinnedBelowIt) {
    platform::testing::ScriptedBackend backend;
    const HandHeld hand = HandHeld::OfSand(28, 5.0, 6.0, 9.0);
    constexpr double z = 8.9;
    double before = 0, endBefore = 0;
    int past = 0;
    for (int i = 0; i <= 90; ++i) {
        const double P = 95.5 + 0.05 * i;
        SCOPED_TRACE(std::to_string(P) + " kN/m at -8.9");
        const SandWallRun run = RunSandWall(28, 5.0, 6.0, 9.0, 1.0, P, -z);
        ASSERT_TRUE(run.row.stands) << run.row.warnings;
        double h = 0, f = 0, M = 1;
        hand.Least(P, z, h, f);
        past += f < 1 ? 1 : 0;
        const double end = StageResults[std::size_t(run.k)].ModelEndLevel;
        EXPECT_NEAR(end, -hand.End(P, z, M), 0.003);
        // (Short of the limit the hold balances a share of the load below
        // its end, which the hand's statics about the end leave out.)
        if (f < 1) {
            EXPECT_NEAR(run.prop, hand.Prop(P, z), 0.003 * hand.Prop(P, z));
        }
        if (i > 0) {
            EXPECT_LE(std::fabs(run.prop - before), 0.05) << run.prop << " after " << before;
            EXPECT_LE(std::fabs(end - endBefore), 0.02) << end << " after " << endBefore;
        }
        before = run.prop;
        endBefore = end;
    }
    EXPECT_GE(past, 60) << "loads past the least factor of 1";
}

// With an embedment factor the check holds the wall on the scaled wall,
// where a load below the dredge stands at the dredge less its depth over F:
// a load on the real wall is in the hold where that scaled level is. Sand of
// phi 28 (Rankine), the prop at -4.8, dug to -6, the toe at -8, F = 1.5, a
// load at -7.8 (on the scaled wall -7.2, where the hold is): by hand the
// rigid wall about the prop holds 47.2 kN/m there (as above). Before, the
// held point was read as a level of the real wall, the load at -7.8 lay
// below it and rested on the soil below the model's end alone, and 27 to
// 29 kN/m were refused as more than that soil can hold, "about 26 kN/m".
TEST(FactorCountsEveryLoad, WithAnEmbedmentFactorALoadIsInTheHoldByItsScaledLevel) {
    platform::testing::ScriptedBackend backend;
    constexpr double phi = 28, a = 4.8, H = 6, T = 8, at = -7.8;
    const HandHeld hand = HandHeld::OfSand(phi, a, H, T);
    EXPECT_NEAR(hand.Holds(-at), 47.23, 0.01) << "the worked figure";
    int held = 0;
    double before = 0;
    for (int P = 22; P <= 29; ++P) {
        SCOPED_TRACE(std::to_string(P) + " kN/m");
        const Row row = ProppedSandWallWith(phi, a, H, T, 1.5, P, at);
        ASSERT_TRUE(row.stands) << row.warnings;
        EXPECT_EQ(row.warnings.find(kSoilCannotHold), std::string::npos) << row.warnings;
        const int k = OrdinalOf(ProjectHeader.StageCount);
        const double prop = StageResults[std::size_t(k)].PropForces[1];
        if (RecordedHeldToe(k) && !RecordedLowProp(k)) {
            if (held > 0) {
                EXPECT_LT(std::fabs(prop - before), 1.0);
            }
            ++held;
            before = prop;
        }
    }
    EXPECT_GE(held, 3);
}

// A whole revision whose loads below the dredge push the toe out by more
// than the revised pressures down to the dredge hold: its model ends at the
// dredge, the rise eased. Sand of phi 35, the prop at -5.7, dug to -6.5, a
// load grown from 70 to 73 kN/m, on a wall to -7.5 with the load at -7.4,
// which takes the whole revision. The level found with the loads counted
// rises towards the prop as the load grows; before, a load that brought it
// up to the prop (71.35 and 71.4 kN/m, found on the wall to -8 with the
// load at -7.85 and F = 1.5, whose scaled wall is this one) fell back on the
// end without the loads, the load rested whole on the soil below that end,
// and the stage was refused as more than that soil can hold, "about 27
// kN/m", between loads that stood. That wall with F = 1.5 stands at every
// load with its real wall's forces (held at its least factor).
TEST(FactorCountsEveryLoad, ALoadThatBringsTheRevisionsLevelUpToThePropStillEndsTheModelAtTheDredge) {
    platform::testing::ScriptedBackend backend;
    constexpr double phi = 35, a = 5.7, H = 6.5;
    double before = 0, scaledBefore = 0;
    for (int i = 0; i <= 30; ++i) {
        const double P = 70.0 + 0.1 * i;
        SCOPED_TRACE(std::to_string(P) + " kN/m");
        const SandWallRun run = RunSandWall(phi, a, H, 7.5, 1.0, P, -7.4);
        ASSERT_TRUE(run.row.stands) << run.row.warnings;
        EXPECT_TRUE(RecordedLowProp(run.k) && !RecordedHeldToe(run.k));
        EXPECT_NEAR(StageResults[std::size_t(run.k)].ModelEndLevel, -H, 1e-4);
        // (The rise eases by the load's moment; the prop's force falls by a
        // small part of each step.)
        if (i > 0) {
            EXPECT_LE(std::fabs(run.prop - before), 0.25);
        }
        before = run.prop;
        const SandWallRun plain = RunSandWall(phi, a, H, 8.0, 1.0, P, -7.85);
        const double plainEnd = StageResults[std::size_t(plain.k)].ModelEndLevel;
        const SandWallRun scaled = RunSandWall(phi, a, H, 8.0, 1.5, P, -7.85);
        ASSERT_TRUE(scaled.row.stands) << scaled.row.warnings;
        EXPECT_NEAR(scaled.prop, plain.prop, 1e-3 * std::fabs(plain.prop));
        EXPECT_NEAR(StageResults[std::size_t(scaled.k)].ModelEndLevel, plainEnd, 1e-4);
        if (i > 0) {
            EXPECT_LE(std::fabs(scaled.prop - scaledBefore), 0.1);
        }
        scaledBefore = scaled.prop;
    }
}

// The same wall, the prop at -5, a load of 43 to 46 kN/m moved the last
// centimetre onto the toe, where the wall is held at its toe (the factor
// about the prop there, 45 / (2 P - 49), below the toe's pressures' own,
// 1.286): the hold counts the load at the toe as the stage's factor does,
// and the model's end is the hand one (HandHeld), the factor the hand
// R / D at the toe, on the toe as a centimetre above it, and the prop's
// force moves by a fraction of a kN/m. Before, the hold left a load on the
// toe itself out, and the stage went back to the revision there: 43 kN/m
// moved from -6.99 to -7.0 took the end from -6.92 up to the dredge and the
// prop's force from 167.6 to 184.0 kN/m. (Where the hold still held, in a
// sand of phi 28 to -8, its share fell from 0.8 to 0.4 and loads from 82 %
// of what the soil holds were refused.)
TEST(FactorCountsEveryLoad, ALoadMovedOntoTheToeOfAWallHeldThereMovesTheHoldByWhatTheMoveExplains) {
    platform::testing::ScriptedBackend backend;
    const HandHeld hand;
    for (const double P : {43.0, 44.0, 45.0, 46.0}) {
        double before = 0;
        for (const double at : {-6.99, -7.0}) {
            SCOPED_TRACE(std::to_string(P) + " kN/m at " + std::to_string(at));
            const OutwardRow o = OutwardLoadOnTheTurnedBackWall(1.0, P, at);
            ASSERT_TRUE(o.row.stands) << o.row.warnings;
            const int k = OrdinalOf(ProjectHeader.StageCount);
            ASSERT_TRUE(RecordedHeldToe(k) && !RecordedLowProp(k));
            double M = 1;
            EXPECT_NEAR(o.end, -hand.End(P, -at, M), 0.003);
            const double fos = hand.R(hand.T) / hand.D(hand.T, P, -at);
            EXPECT_NEAR(o.row.fos, fos, FactorTolerance(fos));
            if (at == -7.0) {
                EXPECT_NEAR(o.prop, before, 0.5) << "a centimetre onto the toe";
            }
            before = o.prop;
        }
    }
}

// The band (3 % of the factor about the prop at the toe) across which a wall
// goes over from the revision of its toe turned back to the wall held at its
// toe, no embedment factor, the prop at -5: a load grown in steps of
// 0.1 kN/m through it. On the revision's side the prop's force is the hand
// one of the whole revision with its rise eased by the load
// (HandOutwardLoad), on the held side that of the wall held at its least
// factor (HandHeld); the two differ by some 10 % there. Across the band the
// force goes from the one to the other, one way, and never outside the two.
// Before, the revised part of the blend kept its whole rise and ended where
// that rise balances, and the prop's force overshot both: 228.7, 238.3, then
// 210.1 kN/m for 82, 83 and 84 kN/m at the dredge; at -6.95 under a prop at
// -5.5, 248.0, 271.7, then 226.4. It is now the whole revision the stage on
// the revision's side is, ending and easing as it does. (Its end then
// stops short of a load at -6.3 in the band, 64 kN/m: the end holds the
// load's share of the hold, see above, and the stage stands.)
TEST(FactorCountsEveryLoad, ThePropsForceGoesOverFromTheRevisionToTheWallHeldAtItsToeWithinTheTwoHandForces) {
    platform::testing::ScriptedBackend backend;
    HandOutwardLoad revision;
    revision.wall = HandTurnedBack::OfWall(1.0);
    const HandHeld held;
    struct Scan {
        double at, from, to;
    };
    for (const Scan& scan : {Scan{-6.0, 81.0, 85.0}, Scan{-6.3, 62.0, 66.0}, Scan{-6.8, 45.5, 47.5}}) {
        double before = 0, largest = 0;
        int inBand = 0;
        for (int i = 0; scan.from + 0.1 * i <= scan.to + 1e-9; ++i) {
            const double P = scan.from + 0.1 * i;
            SCOPED_TRACE(std::to_string(P) + " kN/m at " + std::to_string(scan.at));
            const OutwardRow o = OutwardLoadOnTheTurnedBackWall(1.0, P, scan.at);
            ASSERT_TRUE(o.row.stands) << o.row.warnings;
            const int k = OrdinalOf(ProjectHeader.StageCount);
            const double byRevision = revision.Prop(P, -scan.at), byHold = held.Prop(P, -scan.at);
            const bool revised = RecordedLowProp(k), holding = RecordedHeldToe(k);
            if (revised && !holding) {
                EXPECT_NEAR(o.prop, byRevision, 0.004 * byRevision);
            } else if (holding && !revised) {
                EXPECT_NEAR(o.prop, byHold, 0.003 * byHold);
            } else {
                ++inBand;
                EXPECT_LE(o.prop, byRevision * 1.004);
                EXPECT_GE(o.prop, byHold * 0.997);
                EXPECT_LE(o.prop, before + 0.05) << "one way across the band";
            }
            if (i > 0) largest = std::max(largest, std::fabs(o.prop - before));
            before = o.prop;
        }
        std::printf("across the band at %.2f, loads in steps of 0.1 kN/m: %d in the band, largest step of the prop's "
                    "force %.2f kN/m (the two hand forces differ by %.1f there)\n",
                    scan.at, inBand, largest, revision.Prop(scan.to, -scan.at) - held.Prop(scan.to, -scan.at));
        EXPECT_GE(inBand, 3);
    }
}

// A short embedment turned back, a load pushing it out: sand of phi 28
// (Rankine, k = Ka g = 6.50, kp = Kp g = 49.86), the prop at -5.5, dug to
// -6.5, the toe at -7, no embedment factor, the whole revision. The soil in
// front of this half metre of embedment never pushes back harder than the
// retained soil's active pressure (kp x < k (6.5 + x) for every x up to
// 0.5 m), so the soil below the dredge holds nothing of a load beyond the
// wall model's own pressures: what the end hands on must balance the loads
// there about the prop exactly. The force that does so was found on the
// first beam's levels and applied on the springs' beam, whose joints stand
// up to half a millimetre off them: it left a few thousandths of a kNm/m,
// and a load of an eighth of what the soil holds (17.6 kN/m at -6.5, 12.2
// at -6.95) was refused as more than the soil below the dredge can hold,
// "about 0 kN/m", where the rigid wall about the prop holds 97 to 141 kN/m
// (kp (d^3 / 3 + (H - a) d^2 / 2) - k (T^3 / 3 - a T^2 / 2) over the load's
// arm, d = T - H). Now every load, in steps of 2.5 % of that, stands up to
// it, with the hand prop's force of the revision its rise eased
// (HandOutwardLoad, H - a = 1 m), and past it the stage is refused.
TEST(FactorCountsEveryLoad, ALoadPushingOutAShortTurnedBackEmbedmentWithNoReserveInFrontStandsToTheHandCapacity) {
    platform::testing::ScriptedBackend backend;
    constexpr double phi = 28, a = 5.5, H = 6.5, T = 7;
    const double ka = (1 - std::sin(phi * M_PI / 180)) / (1 + std::sin(phi * M_PI / 180));
    HandOutwardLoad hand;
    hand.wall.k = ka * 18;
    hand.wall.kp = 18 / ka;
    hand.wall.a = a;
    hand.wall.H = H;
    hand.wall.T = T;
    const double d = T - H;
    const double holdsMoment = hand.wall.kp * (d * d * d / 3 + (H - a) * d * d / 2) -
                               hand.wall.k * (T * T * T / 3 - a * T * T / 2);
    for (const double at : {-6.5, -6.8, -6.95}) {
        const double holds = holdsMoment / (-at - a);
        int checked = 0;
        for (int i = 0; i <= 44; ++i) {
            const double P = holds * i / 40.0;
            SCOPED_TRACE(std::to_string(P) + " kN/m at " + std::to_string(at) + ", the soil holds " +
                         std::to_string(holds));
            const Row row = ProppedSandWallWith(phi, a, H, T, 1.0, P, at);
            const int s = ProjectHeader.StageCount;
            if (i > 40) {
                EXPECT_FALSE(row.stands) << row.warnings;
            }
            if (i >= 40) continue;  // (at the capacity itself, either)
            ASSERT_TRUE(row.stands) << row.warnings;
            const int k = OrdinalOf(s);
            ASSERT_TRUE(RecordedLowProp(k) && !RecordedHeldToe(k) && RecordedLowPropShare(k) == 1.0f);
            if (hand.Kept(P, -at) > hand.LeastKept()) {
                const double want = hand.Prop(P, -at);
                EXPECT_NEAR(StageResults[std::size_t(k)].PropForces[1], want, 0.004 * want);
                ++checked;
            }
        }
        EXPECT_GE(checked, 20);
    }
}

// Two walls whose required toe once leapt, a load grown through the point
// where it goes over: the factor and the required toe are the hand ones (the
// lesser of the revision's and the kick-out factor, HandKickOut) at every
// step, and the required toe moves by millimetres.
//  - The prop at -5.2 (a = 5.2), a factor on embedment of 1.5, a load at
//    -6.3 grown through the point where the factor at the toe is the
//    required one (2.0, at about 67.8 kN/m). Before, from 67.9 to 68.1
//    kN/m, a factor a hair above 2 read the level the search found (on its
//    grid, 2 mm below the toe) as none, and the required toe became the
//    dredge and then the load's level, -6.30, where -7.00 is right.
//  - The prop at -5, no embedment factor, a load at the dredge grown past 82
//    kN/m: the wall goes over, across a narrow band (83 kN/m), from the
//    revision to the wall held at its toe (the factor about the prop at the
//    toe comes down to the pressures' own there, 1.286). The factor is the
//    kick-out factor 45 / (P - 49), short of 2, and the required toe the
//    normal check's below the toe. Before, in the band it read -9.57 and
//    -9.04 between -8.53 and -8.56: the normal check's bound on the
//    revision's required toe was found there after the soil in front had
//    been factored for the wall forces.
TEST(FactorCountsEveryLoad, ARequiredToeNearWhereTheWallGoesOverIsTheHandOne) {
    platform::testing::ScriptedBackend backend;
    struct Scan {
        double F, prop, at, from, step;
        int steps;
        double largestToeStep;  // m, between neighbouring loads
    };
    for (const Scan& c : {Scan{1.5, -5.2, -6.3, 66.0, 0.1, 40, 0.01}, Scan{1.0, -5.0, -6.0, 80.0, 0.5, 16, 0.02}}) {
        double before = 0, largest = 0;
        for (int i = 0; i <= c.steps; ++i) {
            const double P = c.from + c.step * i;
            SCOPED_TRACE("prop at " + std::to_string(c.prop) + ", " + std::to_string(P) + " kN/m at " +
                         std::to_string(c.at));
            RankineSandWall(7, 2);
            AnalysisOptions.StageSelection[1] = kFalse;
            AnalysisOptions.AutoTensionCrack = kFalse;
            AnalysisOptions.EmbedmentFos = static_cast<Single>(c.F);
            ProjectHeader.StageCount = 0;
            AppendUnitStage(stPassiveSideExcavation, -4.5, false);
            AppendUnitStage(stInsertProp, c.prop, false);
            AppendUnitStage(stPassiveSideExcavation, -6.0, true);
            AppendUnitStage(stHorizontalLoad, c.at, true);
            const Row row = AnalyseWith(ProjectHeader.StageCount, P, c.at);
            ASSERT_TRUE(row.stands) << row.warnings;
            HandKickOut hand;
            hand.wall = HandTurnedBack::OfWall(c.F);
            hand.wall.a = -c.prop;
            const double want = hand.Factor(P, c.at);
            EXPECT_NEAR(row.fos, want, FactorTolerance(want));
            // (Not within the slices' rounding of the required factor itself.)
            if (std::fabs(want - hand.wall.required) > 0.002) {
                EXPECT_NEAR(row.requiredToe, hand.RequiredToe(P, c.at), 0.005) << row.warnings;
            }
            if (i > 0) largest = std::max(largest, std::fabs(row.requiredToe - before));
            before = row.requiredToe;
        }
        std::printf("turned-back wall, prop at %.1f, load at %.1f grown: largest step of the required toe %.4f m per "
                    "%.1f kN/m\n",
                    c.prop, c.at, largest, c.step);
        EXPECT_LT(largest, c.largestToeStep);
    }
}
// A load on the toe of a wall held there by the least factor of the soil in
// front, no embedment factor, the prop 1.2 to 1.5 m above the dig (sand, the
// toe at -9), grown in steps of 0.5 % of what the rigid wall about the prop
// holds by hand ((R(T) - D(T)) / (T - a), HandHeld::Holds): every load up
// to 99.5 % of it stands, held at the toe, its model ending where the hand
// hold ends (HandHeld::End), and 1 % past it is refused. At 99.5 % the soil
// in front is all but wholly mobilised and the prop's force is the statics
// of the rigid wall at its limit: the retained active pressure and the load
// less the whole passive resistance in front. Before, the least factor of
// the forces' own pressures left the toe's load out: the held point went
// up off the toe to -8.4, where the factor without the load is least, the
// end stopped short of the hand one by a third of a metre (-7.29 for
// -7.61), the load lay below the held point and rested on the soil below
// the end alone, and loads were refused from 92 % of what the soil holds
// (88 kN/m where the rigid wall holds 95.7, phi 28, the prop at -4.8).
// (Sands of phi 28 and 32: their retained active pressure is the hand
// Rankine one, above the minimum fluid density the retained side takes.)
TEST(FactorCountsEveryLoad, ALoadOnTheToeOfAWallHeldThereStandsUpToWhatTheSoilHolds) {
    platform::testing::ScriptedBackend backend;
    struct Wall {
        double phi, a, H;
    };
    constexpr double T = 9;
    for (const Wall& w : {Wall{28, 4.8, 6}, Wall{32, 4.8, 6}, Wall{28, 5.0, 6.5}}) {
        const HandHeld hand = HandHeld::OfSand(w.phi, w.a, w.H, T);
        const double holds = hand.Holds(T);
        int held = 0;
        double largestEndMiss = 0;
        for (int i = 160; i <= 202; ++i) {
            const double P = holds * i / 200.0;
            SCOPED_TRACE("phi " + std::to_string(w.phi) + ", prop at -" + std::to_string(w.a) + ", dug to -" +
                         std::to_string(w.H) + ": " + std::to_string(P) + " kN/m on the toe, the soil holds " +
                         std::to_string(holds));
            const Row row = ProppedSandWallWith(w.phi, w.a, w.H, T, 1.0, P, -T);
            if (i > 200) {
                EXPECT_FALSE(row.stands) << row.warnings;
                continue;
            }
            ASSERT_TRUE(row.stands) << row.warnings;
            const int k = OrdinalOf(ProjectHeader.StageCount);
            const StageResultRecord& r = StageResults[std::size_t(k)];
            if (!(RecordedHeldToe(k) && !RecordedLowProp(k))) continue;
            ++held;
            EXPECT_NEAR(RecordedHeldLevel(k), -T, 1e-3);
            double M = 1;
            const double end = hand.End(P, T, M);
            EXPECT_NEAR(r.ModelEndLevel, -end, 0.003);
            largestEndMiss = std::max(largestEndMiss, std::fabs(r.ModelEndLevel + end));
            if (i == 199) {
                const double limit = hand.k * T * T / 2 + P - hand.kp * (T - w.H) * (T - w.H) / 2;
                std::printf("at 99.5%%: prop %.2f, limit statics %.2f\n", (double)r.PropForces[1], limit);
                EXPECT_NEAR(r.PropForces[1], limit, 0.01 * limit);
            }
        }
        std::printf("a load on the toe, phi %.0f, prop at -%.1f, dug to -%.1f: the soil holds %.2f kN/m; %d held stages, "
                    "the end within %.4f m of the hand end\n",
                    w.phi, w.a, w.H, holds, held, largestEndMiss);
        EXPECT_GE(held, 30);
    }
}

// With an embedment factor the stage's factor is read on the wall embedded
// d / F. Next to the dredge of a short embedment the retained active
// pressure exceeds the passive in front, so the scaled wall, cut short
// there, turns out less than the real one and stands under loads the real
// wall cannot. Sand, F = 1.5, one prop low on a wall embedded 0.5 to 1 m,
// a load grown from 90 % to 110 % of what the real wall, turning out about
// its prop as a rigid body, holds by hand ((R(T) - D(T)) / (z - a),
// HandHeld::Holds): up to 99 % of it the stage stands; from 101 % it is
// refused as more than the soil below the dredge can hold, about the hand
// figure, its factor the share of the load that figure is (until the
// scaled wall's own factor falls below 1 and the check finds no solution).
// Before, every load up to 7 % past it stood with forces and a factor above
// 1 (19.5 kN/m at the dredge, factor 1.015, where the real wall holds 18.3).
TEST(FactorCountsEveryLoad, WithAnEmbedmentFactorALoadPastWhatTheRealWallHoldsIsRefused) {
    platform::testing::ScriptedBackend backend;
    struct Scan {
        double phi, a, H, T, at;
    };
    for (const Scan& c : {Scan{28, 4.5, 6.0, 7.0, -6.0}, Scan{28, 4.5, 6.0, 7.0, -6.6}, Scan{28, 4.5, 6.0, 7.0, -7.0},
                          Scan{32, 5.0, 6.5, 7.0, -6.8}}) {
        const HandHeld hand = HandHeld::OfSand(c.phi, c.a, c.H, c.T);
        const double holds = hand.Holds(-c.at);
        int stood = 0, refused = 0, bySoil = 0;
        for (int i = 90; i <= 110; ++i) {
            if (i == 100) continue;
            const double P = holds * i / 100.0;
            SCOPED_TRACE("phi " + std::to_string(c.phi) + ", prop at -" + std::to_string(c.a) + ", toe at -" +
                         std::to_string(c.T) + ": " + std::to_string(P) + " kN/m at " + std::to_string(c.at) +
                         ", the real wall holds " + std::to_string(holds));
            const Row row = ProppedSandWallWith(c.phi, c.a, c.H, c.T, 1.5, P, c.at);
            if (i < 100) {
                EXPECT_TRUE(row.stands) << row.warnings;
                stood += row.stands ? 1 : 0;
                continue;
            }
            ASSERT_FALSE(row.stands) << row.warnings;
            ++refused;
            // (Further on the scaled wall's own factor falls below 1 too,
            // and the check finds no solution.)
            const std::size_t why = row.warnings.find(kSoilCannotHold);
            if (why == std::string::npos) {
                EXPECT_LT(row.fos, 1.0) << row.warnings;
                continue;
            }
            ++bySoil;
            const std::size_t about = row.warnings.find("about ", why);
            ASSERT_NE(about, std::string::npos) << row.warnings;
            EXPECT_NEAR(std::stod(row.warnings.substr(about + 6)), holds, 0.51 + 0.01 * holds) << row.warnings;
            EXPECT_NEAR(row.fos, holds / P, 0.005);
        }
        std::printf("embedment factor 1.5, phi %.0f, prop at -%.1f, toe at -%.1f, a load at %.2f: the real wall holds "
                    "%.2f kN/m; %d loads below it stood, %d past it refused, %d of them as more than the soil holds\n",
                    c.phi, c.a, c.T, c.at, holds, stood, refused, bySoil);
        EXPECT_GE(bySoil, 3);
    }
}
// With an embedment factor the factor and the required toe are the scaled
// wall's, but the wall forces are the real wall's, as they are without one:
// a wall turned back at the dredge and turned out below it is held where its
// real wall is, at the real wall's least factor. Sand of phi 28 (Rankine),
// the prop at -4.8, dug to -6, the toe at -9, a load at -8.7 grown from 20 %
// to 95 % of what the rigid wall holds about its prop (103.1 kN/m, by hand):
// wherever the wall is held, its model ends where the hand's held wall does
// (HandHeld::End, which knows no embedment factor), its prop's force is the
// one without the factor, its factor is below the one without it, and the
// prop's force moves between neighbours by no more than 5 % plus the load's
// step. Before, the hold was read on the wall embedded d / F: with F = 1.2
// the prop's force was 159.7 kN/m where the real wall's is 142.0, and it
// leapt to 136.5 for a load 0.05 kN/m larger, where the scaled wall's least
// factor came down to 1 and the stage went over to the normal check.
TEST(FactorCountsEveryLoad, WithAnEmbedmentFactorAHeldWallsForcesAreTheRealWalls) {
    platform::testing::ScriptedBackend backend;
    const HandHeld hand = HandHeld::OfSand(28, 4.8, 6.0, 9.0);
    constexpr double z = 8.7;
    const double holds = hand.Holds(z);
    EXPECT_NEAR(holds, 103.10, 0.01) << "the worked figure";
    for (const double F : {1.2, 1.5, 2.0}) {
        int held = 0, stood = 0;
        double before = 0, loadBefore = 0;
        for (int i = 40; i <= 190; ++i) {
            const double P = holds * i / 200.0;
            SCOPED_TRACE("F " + std::to_string(F) + ": " + std::to_string(P) + " kN/m at -8.7");
            const SandWallRun plain = RunSandWall(28, 4.8, 6.0, 9.0, 1.0, P, -z);
            const bool plainHeld = plain.row.stands && RecordedHeldToe(plain.k) && !RecordedLowProp(plain.k);
            const double plainFos = plain.row.fos;
            const SandWallRun run = RunSandWall(28, 4.8, 6.0, 9.0, F, P, -z);
            if (!run.row.stands) continue;
            if (stood++ > 0) {
                EXPECT_LE(std::fabs(run.prop - before), 0.05 * std::fabs(before) + (P - loadBefore))
                    << run.prop << " after " << before;
            }
            before = run.prop;
            loadBefore = P;
            if (!(plainHeld && RecordedHeldToe(run.k) && !RecordedLowProp(run.k))) continue;
            ++held;
            double M = 1;
            EXPECT_NEAR(StageResults[std::size_t(run.k)].ModelEndLevel, -hand.End(P, z, M), 0.002);
            EXPECT_NEAR(run.prop, plain.prop, 1e-3 * std::fabs(plain.prop));
            EXPECT_LT(run.row.fos, plainFos);
        }
        std::printf("embedment factor %.1f: %d loads stood, %d of them held, each where the hand's held wall ends\n", F,
                    stood, held);
        EXPECT_GE(held, 20);
    }
}

// With an embedment factor the stage's factor and required toe are the
// scaled wall's, and every force is the real wall's, as without the factor:
// which model the real wall's forces take (the normal check's, held at the
// least factor of the soil in front, the revision of a toe turned back, or
// a blend of them) is the real wall's own choice. Sand, one prop, walls
// whose shorter scaled wall takes the revision or a share of it where the
// real wall is held, loads below the dredge grown from 20 % to 99 % of what
// the real wall turned out about its prop holds by hand (HandHeld::Holds,
// the retained soil pushing with at least the minimum fluid density of
// 5 kN/m3): each that stands has the prop's force, moment, shear and
// model's end it has without the factor. The worked wall (phi 35, the prop
// at -5.7, dug to -6.5, toe -9, F 2.0, a load at -9.0, 57 to 60 kN/m): the
// real wall is held at its least factor, at its toe, and its model ends
// where the hand's held wall does (HandHeld::End, -7.393 at 58 kN/m), and
// the prop's force steps by no more than 5 % plus the load's step. Before,
// the scaled wall's choice was taken: 158.4 kN/m at 57.7 kN/m (the scaled
// wall's revision), 112.4 at 57.8 (its blend with the wall held at its
// toe), 149.4 at 58.3 and 162.8 at 58.4, where the real wall's is 163.4,
// 163.3, 162.9 and 162.8.
TEST(FactorCountsEveryLoad, WithAnEmbedmentFactorEveryForceIsTheRealWalls) {
    platform::testing::ScriptedBackend backend;
    HandHeld worked = HandHeld::OfSand(35, 5.7, 6.5, 9.0);
    worked.k = std::max(worked.k, 5.0);
    {
        double before = 0, loadBefore = 0;
        int held = 0;
        for (int i = 0; i <= 30; ++i) {
            const double P = 57.0 + 0.1 * i;
            SCOPED_TRACE("the worked wall, " + std::to_string(P) + " kN/m at -9.0");
            const SandWallRun real = RunSandWall(35, 5.7, 6.5, 9.0, 1.0, P, -9.0);
            const bool realHeld = RecordedHeldToe(real.k) && !RecordedLowProp(real.k);
            const SandWallRun run = RunSandWall(35, 5.7, 6.5, 9.0, 2.0, P, -9.0);
            ASSERT_TRUE(run.row.stands) << run.row.warnings;
            EXPECT_NEAR(run.prop, real.prop, 1e-3 * real.prop);
            if (realHeld) {
                ++held;
                double M = 1;
                EXPECT_NEAR(StageResults[std::size_t(run.k)].ModelEndLevel, -worked.End(P, 9.0, M), 0.002);
            }
            if (i > 0) {
                EXPECT_LE(std::fabs(run.prop - before), 0.05 * before + (P - loadBefore)) << run.prop << " after " << before;
            }
            before = run.prop;
            loadBefore = P;
        }
        EXPECT_GE(held, 25);
    }
    struct Wall {
        double phi, a, H, T, at;
    };
    for (const Wall& w : {Wall{35, 5.7, 6.5, 9.0, -9.0}, Wall{35, 5.7, 6.5, 8.0, -7.85}, Wall{28, 4.8, 6.0, 9.0, -8.7},
                          Wall{32, 5.0, 6.5, 7.5, -7.0}}) {
        HandHeld hand = HandHeld::OfSand(w.phi, w.a, w.H, w.T);
        hand.k = std::max(hand.k, 5.0);
        const double holds = hand.Holds(-w.at);
        for (const double F : {1.2, 1.5, 2.0}) {
            int stood = 0;
            for (int i = 20; i <= 99; i += 3) {
                const double P = holds * i / 100.0;
                SCOPED_TRACE("phi " + std::to_string(w.phi) + ", prop at -" + std::to_string(w.a) + ", toe at -" +
                             std::to_string(w.T) + ", F " + std::to_string(F) + ": " + std::to_string(P) + " kN/m at " +
                             std::to_string(w.at));
                const SandWallRun real = RunSandWall(w.phi, w.a, w.H, w.T, 1.0, P, w.at);
                const StageResultRecord want = StageResults[std::size_t(real.k)];
                const SandWallRun run = RunSandWall(w.phi, w.a, w.H, w.T, F, P, w.at);
                if (!run.row.stands) continue;
                ++stood;
                ASSERT_TRUE(real.row.stands) << real.row.warnings;
                const StageResultRecord& got = StageResults[std::size_t(run.k)];
                EXPECT_NEAR(run.prop, real.prop, 1e-3 * std::fabs(real.prop));
                EXPECT_NEAR(got.MaxMoment, want.MaxMoment, 1e-3 * std::fabs(want.MaxMoment) + 1e-3);
                EXPECT_NEAR(got.MaxShear, want.MaxShear, 1e-3 * std::fabs(want.MaxShear) + 1e-3);
                EXPECT_NEAR(got.ModelEndLevel, want.ModelEndLevel, 1e-4);
            }
            std::printf("phi %.0f, prop at -%.1f, toe at -%.1f, a load at %.2f, F %.1f: %d loads stood with the real "
                        "wall's forces\n",
                        w.phi, w.a, w.T, w.at, F, stood);
            EXPECT_GE(stood, 3);
        }
    }
}

// The warnings of a stage checked on the scaled wall for its factor and on
// the real wall for its forces say how the forces were found, once: the
// revised distributions where the real wall takes them (a load pushing the
// toe of the turned-back wall out, 20 kN/m at -6.8, F 1.5), not where only
// the scaled wall would (the worked wall above at 57.5 kN/m, F 2.0, whose
// scaled wall takes the revision and whose real wall is held).
TEST(FactorCountsEveryLoad, WithAnEmbedmentFactorTheWarningsSayHowTheRealWallsForcesWereFound) {
    platform::testing::ScriptedBackend backend;
    auto count = [](const std::string& text, const std::string& what) {
        int n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    const std::string revised = "In construction stage 4 the wall toe rotation is towards the retained soil.";
    const OutwardRow o = OutwardLoadOnTheTurnedBackWall(1.5, 20, -6.8);
    ASSERT_TRUE(o.row.stands) << o.row.warnings;
    EXPECT_TRUE(o.revised);
    EXPECT_EQ(count(o.row.warnings, revised), 1) << o.row.warnings;
    EXPECT_EQ(count(o.row.warnings, "The wall analysis will use revised pressure distributions for low propped walls."),
              count(o.row.warnings, "the wall toe rotation is towards the retained soil."))
        << o.row.warnings;
    const SandWallRun run = RunSandWall(35, 5.7, 6.5, 9.0, 2.0, 57.5, -9.0);
    ASSERT_TRUE(run.row.stands) << run.row.warnings;
    EXPECT_FALSE(RecordedLowProp(run.k));
    EXPECT_EQ(count(run.row.warnings, revised), 0) << run.row.warnings;
}

// With an embedment factor the factors by level are the scaled wall's, the
// real wall's forces found on levels of its own. The nett method puts a
// level where the nett pressure crosses nought, and the real wall's crosses
// where the scaled wall's list had none (low-prop-row-and-table, stage 8,
// F 1.5 and 2.0): every level keeps the scaled wall's factor, so the one at
// the toe is the stage's factor, and each level below the dredge is less
// than the real wall's there (F = 1), embedded deeper. Before, the list
// changed length and every level showed the real wall's factor.
TEST(FactorCountsEveryLoad, WithAnEmbedmentFactorTheFactorsByLevelStayTheScaledWallsOnTheRealWallsLevels) {
    platform::testing::ScriptedBackend backend;
    for (const double F : {1.5, 2.0}) {
        SCOPED_TRACE("F " + std::to_string(F));
        ResetProgramState(ResetKind::ProgramStart);
        ASSERT_TRUE(OpenProject(TARQ_SOURCE_DIR "/tests/data/cases/other/low-prop-row-and-table.ryn", "x.ryn"));
        AnalysisOptions.StabilityMethod = 2;
        AnalysisOptions.EmbedmentFos = 1.0f;
        AnalyseWall();
        const int k = OrdinalOf(8);
        ASSERT_GT(k, 0);
        std::map<float, float> real;
        for (int i = 1; i <= CalcLevelCount; ++i) real[CalcLevels[std::size_t(i)].Level] = LevelResults(i, k).LevelFos;
        AnalysisOptions.EmbedmentFos = static_cast<Single>(F);
        AnalyseWall();
        ASSERT_EQ(OrdinalOf(8), k);
        const StageRecord& stage = Stages[8];
        int compared = 0;
        for (int i = 1; i <= CalcLevelCount; ++i) {
            const float level = CalcLevels[std::size_t(i)].Level, f = LevelResults(i, k).LevelFos;
            if (level == stage.ToeLevel) {
                EXPECT_FLOAT_EQ(f, StageResults[std::size_t(k)].Fos);
            }
            const auto r = real.find(level);
            if (!(level < stage.PassiveSurfaceLevel - 0.5f) || r == real.end() || !(f > 0 && r->second < kNothingDisturbs))
                continue;
            ++compared;
            EXPECT_LT(f, r->second) << "at " << level;
        }
        EXPECT_GE(compared, 5);
    }
}

// With an embedment factor the factor beside a refusal is the one that
// refused. Walls whose toe the low prop turns back, taking the whole
// revision, under a load below the dredge just past what the real wall,
// turning out about the prop as a rigid body, holds by hand (HandHeld::Holds,
// the retained soil pushing with the minimum fluid density of 5 kN/m3 where
// its Ka g is less): the scaled wall still stands with a factor above 1, the
// real toe's is below 1. Each load from 100.5 % to 103 % of the hand figure
// is refused as more than the soil below the dredge can hold, about the hand
// figure, and its factor is the share of the load that figure is. Before,
// the real toe refused it first: "the stability factor at the toe of the
// wall is below 1" beside the scaled wall's factor of up to 1.33.
TEST(FactorCountsEveryLoad, WithAnEmbedmentFactorARefusedWallsFactorIsTheOneThatRefusedIt) {
    platform::testing::ScriptedBackend backend;
    struct Scan {
        double F, phi, a, H, T, at;
    };
    for (const Scan& c : {Scan{1.2, 28, 5.7, 6.5, 8.0, -7.85}, Scan{1.5, 35, 5.2, 6.0, 7.0, -6.6},
                          Scan{2.0, 35, 5.7, 6.5, 8.0, -7.85}, Scan{2.0, 28, 5.2, 6.0, 8.0, -8.0}}) {
        HandHeld hand = HandHeld::OfSand(c.phi, c.a, c.H, c.T);
        hand.k = std::max(hand.k, 5.0);
        const double holds = hand.Holds(-c.at);
        int bySoil = 0;
        for (int i = 201; i <= 206; ++i) {
            const double P = holds * i / 200.0;
            SCOPED_TRACE("F " + std::to_string(c.F) + ", phi " + std::to_string(c.phi) + ", prop at -" +
                         std::to_string(c.a) + ": " + std::to_string(P) + " kN/m at " + std::to_string(c.at) +
                         ", the real wall holds " + std::to_string(holds));
            const Row row = ProppedSandWallWith(c.phi, c.a, c.H, c.T, c.F, P, c.at);
            EXPECT_FALSE(row.stands) << row.warnings;
            EXPECT_LT(row.fos, 1.0) << row.warnings;
            // (Further on the scaled wall's own factor falls below 1 too, and
            // the check finds no solution.)
            const std::size_t why = row.warnings.find(kSoilCannotHold);
            if (why == std::string::npos) continue;
            ++bySoil;
            const std::size_t about = row.warnings.find("about ", why);
            ASSERT_NE(about, std::string::npos) << row.warnings;
            EXPECT_NEAR(std::stod(row.warnings.substr(about + 6)), holds, 0.51 + 0.01 * holds) << row.warnings;
            EXPECT_NEAR(row.fos, holds / P, 0.005);
        }
        EXPECT_GE(bySoil, 2);
    }
}

// With an embedment factor, a wall whose toe its low prop turns back by a
// share of the revision, and a load below the dredge pushing the toe out:
// the rise of the retained soil eases for the load until the rigid wall,
// turned out about the prop with both soils at their limits, holds no more
// (HandHeld::Holds). Sand, F = 1.5, loads grown from 75 % of that figure in
// steps of 0.5 % of it: every load stands until the scaled wall's own
// factor falls below 1, none is refused as more than the soil holds below
// 99 % of the hand figure, a load once refused is never followed by one
// that stands, and the prop's force moves between neighbours by no more
// than 5 % plus the step of the load. Before, the ease stopped where the
// share of the rise held the retained soil's push below the dredge alone,
// leaving out the soil in front that holds back beyond it: 24 kN/m at -7.4
// under the prop at -5 was refused, "about 24 kN/m", where the wall holds
// 29.5, and 24.4 kN/m, where the wall began to be held at its toe, stood.
TEST(FactorCountsEveryLoad, WithAnEmbedmentFactorALoadPushingOutAShareOfTheRevisionStandsUntilTheFactorFalls) {
    platform::testing::ScriptedBackend backend;
    struct Scan {
        double phi, a, H, T, at;
    };
    const HandHeld worked = HandHeld::OfSand(28, 5.0, 6.5, 8.0);
    EXPECT_NEAR(worked.Holds(7.4), 29.54, 0.01) << "the worked figure";
    for (const Scan& c : {Scan{28, 5.0, 6.5, 8.0, -7.4}, Scan{28, 5.0, 6.5, 8.0, -7.85}, Scan{28, 5.0, 6.5, 8.0, -8.0},
                          Scan{35, 4.8, 6.0, 7.0, -6.9}, Scan{35, 4.8, 6.0, 7.0, -7.0}}) {
        const HandHeld hand = HandHeld::OfSand(c.phi, c.a, c.H, c.T);
        const double holds = hand.Holds(-c.at);
        int stood = 0;
        bool refused = false;
        double before = 0, loadBefore = 0, largest = 0;
        for (int i = 150; i <= 220; ++i) {
            const double P = holds * i / 200.0;
            SCOPED_TRACE("phi " + std::to_string(c.phi) + ", prop at -" + std::to_string(c.a) + ", toe at -" +
                         std::to_string(c.T) + ": " + std::to_string(P) + " kN/m at " + std::to_string(c.at) +
                         ", the real wall holds " + std::to_string(holds));
            const SandWallRun run = RunSandWall(c.phi, c.a, c.H, c.T, 1.5, P, c.at);
            if (!run.row.stands) {
                refused = true;
                if (P < 0.99 * holds) {
                    EXPECT_EQ(run.row.warnings.find(kSoilCannotHold), std::string::npos) << run.row.warnings;
                }
                continue;
            }
            EXPECT_FALSE(refused) << "a load stands above one refused";
            const double prop = run.prop;
            if (stood > 0) {
                const double step = std::fabs(prop - before);
                largest = std::max(largest, step);
                EXPECT_LE(step, 0.05 * std::fabs(before) + (P - loadBefore)) << prop << " after " << before;
            }
            ++stood;
            before = prop;
            loadBefore = P;
        }
        std::printf("embedment factor 1.5, a share of the revision, phi %.0f, prop at -%.1f, toe at -%.1f, a load at "
                    "%.2f: the real wall holds %.2f kN/m; %d loads from 75 %% of it stood, the prop's largest step "
                    "%.2f kN/m\n",
                    c.phi, c.a, c.T, c.at, holds, stood, largest);
        EXPECT_GE(stood, 10);
    }
}

// With an embedment factor of 2, a wall that takes a share of the revision
// and a load below the dredge that pushes its toe out past the whole of the
// rise: the soil in front below the dredge holds the rest, up to what the
// rigid wall turned out about the prop with both soils at their limits
// holds. Sand of phi 35 (Ka g = 4.88 kN/m3, below the minimum fluid density
// of 5 the retained soil then pushes with), the prop at -4.8, dug to -6, the
// toe at -7: about the prop R(7) = 66.42 (1/3 + 1.2 / 2) = 61.99 and
// D(7) = 5 (343 / 3 - 4.8 x 49 / 2) = -16.33 kNm/m, so the wall holds
// 78.32 / 2.1 = 37.30 kN/m at -6.9. Loads grown from 85 % of the hand figure
// in steps of 0.5 % of it: none below 99.5 % is refused as more than the
// soil holds, none stands past 100.5 % (a refusal by the soil says about
// the hand figure), none stands above one refused, the prop's force moves
// by no more than 5 % plus the load's step. Before, once the rise was used up the rest rested on
// the stage's own column, whose soil in front is the revised part's active
// pressure: 34.3 to 37.1 kN/m at -6.9 were refused, "about 34 kN/m", and
// 37.2 kN/m stood. (The forces are now the real wall's, which its least
// factor holds: every load that stands has the prop's force it has without
// the factor.)
TEST(FactorCountsEveryLoad, APushPastAShareOfTheRiseRestsOnTheSoilInFrontUpToWhatTheWallHolds) {
    platform::testing::ScriptedBackend backend;
    auto handOf = [] {
        HandHeld hand = HandHeld::OfSand(35, 4.8, 6.0, 7.0);
        hand.k = std::max(hand.k, 5.0);
        return hand;
    };
    EXPECT_NEAR(handOf().Holds(6.9), 37.30, 0.01) << "the worked figure";
    for (const double at : {-6.6, -6.9, -7.0}) {
        const double holds = handOf().Holds(-at);
        int stood = 0, pushedOut = 0;
        bool refused = false;
        double before = 0, loadBefore = 0, largest = 0;
        for (int i = 170; i <= 210; ++i) {
            const double P = holds * i / 200.0;
            SCOPED_TRACE(std::to_string(P) + " kN/m at " + std::to_string(at) + ", the wall holds " +
                         std::to_string(holds));
            const SandWallRun run = RunSandWall(35, 4.8, 6.0, 7.0, 2.0, P, at);
            const std::size_t why = run.row.warnings.find(kSoilCannotHold);
            if (!run.row.stands) {
                refused = true;
                if (P < 0.995 * holds) {
                    EXPECT_EQ(why, std::string::npos) << run.row.warnings;
                }
                if (why != std::string::npos) {
                    const std::size_t about = run.row.warnings.find("about ", why);
                    ASSERT_NE(about, std::string::npos) << run.row.warnings;
                    EXPECT_NEAR(std::stod(run.row.warnings.substr(about + 6)), holds, 0.51) << run.row.warnings;
                }
                continue;
            }
            EXPECT_FALSE(refused) << "a load stands above one refused";
            EXPECT_LE(P, 1.005 * holds) << "a load past what the wall holds stands";
            if (RecordedRiseKept(run.k) == 0) ++pushedOut;
            // The forces are the real wall's, as without the factor.
            const SandWallRun real = RunSandWall(35, 4.8, 6.0, 7.0, 1.0, P, at);
            ASSERT_TRUE(real.row.stands) << real.row.warnings;
            EXPECT_NEAR(run.prop, real.prop, 1e-3 * std::fabs(real.prop));
            if (stood > 0) {
                const double step = std::fabs(run.prop - before);
                largest = std::max(largest, step);
                EXPECT_LE(step, 0.05 * std::fabs(before) + (P - loadBefore)) << run.prop << " after " << before;
            }
            ++stood;
            before = run.prop;
            loadBefore = P;
        }
        std::printf("embedment factor 2, a share of the revision, a load at %.2f: the wall holds %.2f kN/m; %d loads "
                    "from 85 %% of it stood, %d with the whole rise used up; the prop's largest step %.2f kN/m\n",
                    at, holds, stood, pushedOut, largest);
        EXPECT_GE(stood, 10);
        EXPECT_TRUE(refused);
    }
}

// A load less than half a metre above the dredge rests on the soil below it
// by a part (the rest on the beam above), and a wall whose toe its low prop
// turns back eases the rise of its retained soil for that part as for a
// load below the dredge. Sand, one prop, a short embedment, the load grown
// in steps of 2 % of what the rigid wall turned out about its prop holds by
// hand ((R(T) - D(T)) / (z - a), HandHeld::Holds): every load up to 99 % of
// it stands, and past it the stage is refused. Where the wall at its limit
// kicks out (the toe at -8), the prop's force at 99 % is the statics of the
// rigid wall at that limit: the retained active pressure and the load less
// the whole passive resistance in front. Before, the rise never eased for
// such a load: once it pushed the toe out past the revised pressures down
// to the dredge, its part on the soil rested there alone, and next to the
// dredge of a short embedment it was refused from half of what the wall
// holds (from 70 kN/m 0.1 m above the dredge, where it holds 136: "about
// 56 kN/m", its part on the soil).
TEST(FactorCountsEveryLoad, ALoadJustAboveTheDredgeOfATurnedBackWallStandsUpToWhatTheSoilHolds) {
    platform::testing::ScriptedBackend backend;
    struct Scan {
        double phi, a, H, T, at;
    };
    for (const Scan& c : {Scan{32, 5.5, 6.5, 7.0, -6.4}, Scan{28, 5.0, 6.5, 7.0, -6.3}, Scan{32, 5.5, 6.5, 8.0, -6.2}}) {
        const HandHeld hand = HandHeld::OfSand(c.phi, c.a, c.H, c.T);
        const double holds = hand.Holds(-c.at);
        int stood = 0;
        for (int i = 5; i <= 103; i += 2) {
            const double P = holds * i / 100.0;
            SCOPED_TRACE("phi " + std::to_string(c.phi) + ", prop at -" + std::to_string(c.a) + ", toe at -" +
                         std::to_string(c.T) + ": " + std::to_string(P) + " kN/m at " + std::to_string(c.at) +
                         ", the rigid wall holds " + std::to_string(holds));
            const Row row = ProppedSandWallWith(c.phi, c.a, c.H, c.T, 1.0, P, c.at);
            if (i > 100) {
                EXPECT_FALSE(row.stands) << row.warnings;
                continue;
            }
            ASSERT_TRUE(row.stands) << row.warnings;
            ++stood;
            const int k = OrdinalOf(ProjectHeader.StageCount);
            if (i == 99 && !RecordedLowProp(k) && !RecordedHeldToe(k)) {
                const double limit = hand.k * c.T * c.T / 2 + P - hand.kp * (c.T - c.H) * (c.T - c.H) / 2;
                EXPECT_NEAR(StageResults[std::size_t(k)].PropForces[1], limit, 0.01 * limit);
            }
        }
        std::printf("a load at %.2f, %.2f above the dredge, phi %.0f, prop at -%.1f, toe at -%.1f: the rigid wall "
                    "holds %.2f kN/m; %d loads up to 99 %% of it stood\n",
                    c.at, c.H + c.at, c.phi, c.a, c.T, holds, stood);
    }
}

// A load less than half a metre above the dredge rests on the soil below it
// by a part; the reason a stage is refused names the load as it was given,
// and what the soil holds of it. Before, it named the part: "the load of
// 58 kN/m at -6.40" for a load of 72 kN/m, 0.1 m above the dredge (its
// part on the soil 0.8), "about 55 kN/m".
TEST(FactorCountsEveryLoad, AReasonNamesALoadPartlyOnTheSoilAsGiven) {
    std::vector<WallAction> actions;
    actions.push_back({-6.402, 0.8 * 72.0, 0.0, true, -6.40, true, 0.8});
    // What the model's end hands on with the loads is no load of the user's.
    actions.push_back({-6.5, -30.0, 0.0, true, -6.5, false});
    EXPECT_EQ(SoilGivesOutReason(actions, 0.955, false),
              "the load of 72 kN/m at -6.40 is more than the soil below the dredge can hold, about 69 kN/m; the stage "
              "cannot stand on its soil.");
    actions.front() = {-6.402, 0.0, 0.8 * -50.0, true, -6.40, true, 0.8};
    EXPECT_EQ(SoilGivesOutReason(actions, 0.5, false),
              "the moment of -50 kNm/m at -6.40 is more than the soil below the dredge can hold, about 25 kNm/m; the "
              "stage cannot stand on its soil.");
}

// A wall held at its toe and revised gives way to the wall held at its toe
// alone as the revision's weight comes down to nil (RevisionWeightAtToe).
// Below the model's end both parts stand on the soil as it was before the
// soil in front was mobilised, as the wall held at its toe alone does.
// Sand phi' 32, the prop at -4.8, dug to -6, the toe at -7, a load at -6.9
// grown in steps of 0.2 N/m across the last of the band (at 74.5 % of what
// the soil holds by hand, 34.64 kN/m): every load stands, the prop's force
// moves by no more than a few hundredths, and past the band the model ends
// at the hand held wall's end (HandHeld::End). Before, the soil below the
// end took the share of the revision's weight of that column, nil as the
// weight came to nil, and loads of 25.8064 to 25.8096 kN/m, between loads
// that stood, were refused as more than the soil holds, "about 26 kN/m".
TEST(FactorCountsEveryLoad, AWallHeldAtItsToeStandsAsTheRevisionsWeightComesToNil) {
    platform::testing::ScriptedBackend backend;
    const HandHeld hand = HandHeld::OfSand(32, 4.8, 6.0, 7.0);
    EXPECT_NEAR(hand.Holds(6.9), 34.64, 0.01) << "the worked figure";
    double before = 0, largest = 0;
    int blended = 0, heldAlone = 0;
    for (int i = 0; i <= 100; ++i) {
        const double P = 25.796 + 0.0002 * i;
        SCOPED_TRACE(std::to_string(P) + " kN/m at -6.9");
        const SandWallRun run = RunSandWall(32, 4.8, 6.0, 7.0, 1.0, P, -6.9);
        ASSERT_TRUE(run.row.stands) << run.row.warnings;
        const int k = run.k;
        ASSERT_TRUE(RecordedHeldToe(k));
        if (i > 0) largest = std::max(largest, std::fabs(run.prop - before));
        before = run.prop;
        if (RecordedLowProp(k)) {
            ++blended;
            continue;
        }
        ++heldAlone;
        double M = 1;
        EXPECT_NEAR(StageResults[std::size_t(k)].ModelEndLevel, -hand.End(P, 6.9, M), 0.001);
    }
    std::printf("the end of the band of a wall held at its toe and revised: %d loads blended, %d held alone; the "
                "prop's largest step %.3f kN/m per 0.2 N/m\n",
                blended, heldAlone, largest);
    EXPECT_GE(blended, 10);
    EXPECT_GE(heldAlone, 10);
    EXPECT_LT(largest, 0.05);
}

// A load pushing out a wall whose toe its low prop turns back, the rise of
// the retained soil eased so that the model's end hands on to the soil
// below a force that balances the load: the soil in front there has no
// reserve left (the revision took it), and what rests on it nets to the
// rounding of the two forces. Sand phi' 28, the prop at -5.7, dug to -6.5,
// the toe at -7, a load at -6.65 of 106.50 to 106.62 kN/m in steps of
// 0.5 N/m, some three fifths of what the soil holds by hand (180.6 kN/m):
// every load stands and the prop's force stays within 0.1 kN/m. Before, at
// 106.5555 kN/m a support pushed 2e-12 kN/m by the rounding alone was held
// at its limit of nought, the wall was left nothing elastic to stand on,
// and the stage was refused as one whose load the soil cannot hold, "about
// 107 kN/m", the load itself.
TEST(FactorCountsEveryLoad, ALoadTheEndBalancesOnSoilWithNoReserveStandsAtEveryStep) {
    platform::testing::ScriptedBackend backend;
    const HandHeld hand = HandHeld::OfSand(28, 5.7, 6.5, 7.0);
    EXPECT_NEAR(hand.Holds(6.65), 180.62, 0.01) << "the worked figure";
    double least = 1e9, most = -1e9;
    for (int i = 0; i <= 240; ++i) {
        const double P = 106.50 + 0.0005 * i;
        SCOPED_TRACE(std::to_string(P) + " kN/m at -6.65");
        const SandWallRun run = RunSandWall(28, 5.7, 6.5, 7.0, 1.0, P, -6.65);
        ASSERT_TRUE(run.row.stands) << run.row.warnings;
        ASSERT_TRUE(RecordedLowProp(run.k));
        least = std::min(least, run.prop);
        most = std::max(most, run.prop);
    }
    EXPECT_LT(most - least, 0.1);
}
