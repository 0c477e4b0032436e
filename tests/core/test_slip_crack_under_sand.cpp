// A water-filled crack in clay under granular soil: the crack stands only in
// the clay, from its top, and a crack never makes a slip circle safer.
//
// The projects: a cantilever dug to -3.0 (toe -9.0), dry; sand (gamma 18,
// phi' 33) from 0.0 to -1.5 over clay (gamma 19, c' 10, phi' 24), water
// 10 kN/m3, Bishop's method. Without sand over it (the "clay" pair, only a
// millimetre of sand at the ground) the crack opens at the ground.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "analysis/projectload.h"
#include "model/appstate.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "slip_fixture.h"
#include "slipcircle/slipcircle.h"

namespace {

struct Searched {
    bool opened = false;
    double crackDepth = 0, crackTop = 0;
    double critical = 0;
};

Searched Search(const char* name) {
    Searched out;
    ResetProgramState(ResetKind::ProgramStart);
    const std::string file = std::string(name) + ".ryn";
    out.opened =
        static_cast<bool>(OpenProject(std::string(TARQ_SOURCE_DIR "/tests/data/cases/slip-crack/") + file, file));
    if (!out.opened || AnalysedStageCount < 1) return out;
    out.crackDepth = StageResults[1].CrackDepth;
    out.crackTop = StageResults[1].CrackTopDepth;
    const SlipResult& r = AnalyseSlipCircles();
    if (r.ok && CriticalSlip > 0) out.critical = Slips[CriticalSlip].FOS;
    return out;
}

// The crack's depth by hand: the clay pulls away from the wall down to where
// Ka sigma_v = Kac c', sigma_v = 18 x 1.5 + 19 (z - 1.5) below the ground,
// with the clay's own coefficients: z = 1.5 + (Kac 10 / Ka - 27) / 19, about
// 2.18 m (0.68 m of clay); its top is the clay's, 1.5 m down. With the
// crack on, the factor is no higher than without it; here the circle fails
// past the crack (the sand above it slides on), so the factor stays 5.0269.
// The clay at the ground (1 mm of sand): the crack from 1 mm down, and the
// factor no higher than without it either.
TEST(SlipCrackUnderSand, TheCrackStandsInTheClayAndNeverRaisesTheFactor) {
    platform::testing::ScriptedBackend script;
    const Searched off = Search("slip-sand-over-clay-crack-a");
    const Searched on = Search("slip-sand-over-clay-crack-b");
    ASSERT_TRUE(off.opened && on.opened);
    const SoilRecord& clay = FactoredSoils[2];
    const double hand = 1.5 + (clay.Kac * 10 / clay.Ka - 18 * 1.5) / 19;
    EXPECT_NEAR(hand, 2.18, 0.01);
    EXPECT_NEAR(on.crackDepth, hand, 0.002);
    EXPECT_NEAR(on.crackTop, 1.5, 1e-5);
    EXPECT_NEAR(off.critical, 5.0269, 1e-4);
    EXPECT_GT(on.critical, 0);
    EXPECT_LE(on.critical, off.critical);
    EXPECT_NEAR(on.critical, 5.0269, 1e-4);

    const Searched clayOff = Search("slip-clay-crack-a");
    const Searched clayOn = Search("slip-clay-crack-b");
    ASSERT_TRUE(clayOff.opened && clayOn.opened);
    EXPECT_NEAR(clayOn.crackTop, 0.001, 1e-5);
    EXPECT_GT(clayOn.critical, 0);
    EXPECT_LE(clayOn.critical, clayOff.critical);
    EXPECT_NEAR(clayOn.critical, 4.9510, 2e-4);
    EXPECT_TRUE(script.Unmet().empty());
}

// One circle traced with the crack: centre (1, 3), toe -10, sand (18,
// phi' 33) to -1.5 over clay (19, c' 10, phi' 24); a crack from 1.5 m down
// to 2.18 m. Its water is 10 x 0.68^2 / 2 = 2.312 kN/m (not the 23.76 of a
// crack 2.18 m deep from the ground), 0.68 / 3 above its foot:
//   moment = 10 [ (3 + 1.5) 0.68^2 / 2 + 0.68^3 / 3 ] = 11.453 kNm/m
// and the slices start where the arc meets the foot, -2.18:
//   R = sqrt(1 + 169) = 13.0384; x = 1 - sqrt(R^2 - 5.18^2) = -10.9653.
// A crack from the ground to the same foot (clay at the ground) carries
//   10 [ 3 x 2.18^2 / 2 + 2.18^3 / 3 ] = 105.81 kNm/m.
TEST_F(SlipStage, ACrackUnderSandHoldsWaterOnlyOverItsOwnHeight) {
    Soil(1, 0, 18, 0, 33);
    Soil(2, -1.5f, 19, 10, 24);
    ProjectHeader.SoilCount = 2;
    SlipInput.ApplyTensionCrack = kTrue;
    SlipInput.Method = 1;
    StageResults[1].CrackDepth = 2.18f;
    struct Case {
        const char* what;
        Single top;
        double moment;
    };
    for (const Case& k : {Case{"under 1.5 m of sand", 1.5f, 11.453}, Case{"from the ground", 0, 105.81}}) {
        SCOPED_TRACE(k.what);
        StageResults[1].CrackTopDepth = k.top;
        Evaluate(1, 3);
        EXPECT_NEAR(TensionCrackMoment, k.moment, 0.005 * k.moment);
        EXPECT_NEAR(Slices[1].X1, -10.9653, 0.002);
        EXPECT_NEAR(Slips[1].ActiveEndX, 1 - std::sqrt(170.0 - 9), 0.002);
    }
}

}  // namespace
