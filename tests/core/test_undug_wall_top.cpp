// An undug cantilever under a surcharge: the wall's top at the ground, and
// the same wall with its top 1 cm above the ground. Nothing is dug; the
// surcharge alone pushes the wall, and it must do so in both: 1 cm of bare
// wall above the ground carries no pressure, so the factor of safety, the
// required toe and the wall forces move by no more than 1 cm explains.
//
// Hand calculation (read from the input and table pages of the first case):
//   sand, bulk unit weight g = 17.5 kN/m3, no water (initial water -40 m);
//   Ka = 0.4267, Kp = 2.606 (the table's deepest row: 121.1 / 283.8 and
//   661.4 / 253.8); an active surcharge q = 30 kPa on the ground at 0.00;
//   wall top 0.00 (0.01 in the second case), toe -14.50; stability by the
//   nett available passive method, required factor 2.0, factor on embedment
//   1.0 times 1.2 on cantilever embedment, F = 1.2.
//   At depth z below the ground the nett available passive method holds the
//   active pressure at its ground value pa0 = Ka q = 12.80 kPa as the
//   disturbing pressure and takes the passive less the active increase as
//   the restoring one, (Kp - Ka) g z = k z with k = 2.179 x 17.5 = 38.14 kPa/m.
//   Moments about depth d: disturbing pa0 d^2 / 2, restoring k d^3 / 6, so
//   FOS(d) = k d / (3 pa0).
//   - Factor of safety: the wall embedded to 14.5 / F = 12.083 m,
//     FOS = 38.14 x 12.083 / (3 x 12.80) = 12.00.
//   - Required toe: FOS 2 at d = 6 pa0 / k = 2.014 m, times F: -2.417 m.
//   - The wall model runs down to FOS 1, d1 = 3 pa0 / k = 1.007 m, loaded
//     with the nett pressure pa0 - k z (the passive unfactored, as with
//     factors of 1). Shear V(z) = pa0 z - k z^2 / 2; at d1 it is
//     pa0 d1 / 2 = 6.445 kN/m, the largest. V is nil at z = 2 pa0 / k, where
//     the moment is largest: M = pa0 z^2 / 2 - k z^3 / 6 = 2 pa0^3 / (3 k^2)
//     = 0.961 kNm/m.
//   The coefficients are read to four figures, so the code's figures are
//   held to 0.3 %; the search steps by 2 mm, so the levels to 5 mm.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "analysis/projectload.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/records.h"
#include "platform/testing/scripted.h"

namespace {

struct UndugResult {
    StageResultRecord row;
    std::string warnings;
};

UndugResult AnalyseUndug(const char* file) {
    // The wall's stiffness comes from its sheet pile section.
    LoadSheetPileCatalogue();
    LoadUCCatalogue();
    LoadUBCatalogue();
    LoadTubeCatalogue();
    platform::testing::ScriptedBackend backend;
    ResetProgramState(ResetKind::ProgramStart);
    const std::string path = std::string(TARQ_SOURCE_DIR "/tests/data/cases/wall-model/") + file;
    UndugResult out{};
    EXPECT_TRUE(OpenProject(path, file)) << path;
    EXPECT_TRUE(IsCurrent(kWallResults)) << file;
    EXPECT_EQ(AnalysedStageCount, 1) << file;
    if (AnalysedStageCount >= 1) out.row = StageResults[1];
    out.warnings = AnalysisWarningLable;
    ResetProgramState(ResetKind::ProgramStart);
    return out;
}

TEST(UndugWallTop, SurchargeOnTheGroundAtTheTopMatchesRankine) {
    const double q = 30, g = 17.5, Ka = 0.4267, Kp = 2.606, F = 1.2, required = 2.0, toe = 14.5;
    const double pa0 = Ka * q, k = (Kp - Ka) * g;
    const double fos = k * (toe / F) / (3 * pa0);
    const double requiredToe = -F * required * 3 * pa0 / k;
    const double d1 = 3 * pa0 / k;
    const double shear = pa0 * d1 / 2;
    const double moment = 2 * pa0 * pa0 * pa0 / (3 * k * k);

    const UndugResult r = AnalyseUndug("undug-top-at-ground.ryn");
    EXPECT_EQ(r.warnings, "Analysis completed.");
    EXPECT_NEAR(r.row.Fos, fos, 0.003 * fos);
    EXPECT_NEAR(r.row.RequiredToeLevel, requiredToe, 0.005);
    EXPECT_NEAR(r.row.FosOneToeLevel, -d1, 0.005);
    EXPECT_NEAR(r.row.MaxShear, shear, 0.003 * shear);
    EXPECT_NEAR(r.row.MaxMoment, moment, 0.003 * moment);
}

// The wall 1 cm taller: the ground level stands twice (the bottom of the
// bare wall and the top of the surcharged sand), and the active pressure the
// nett available passive method holds below the ground is the sand's, not
// the nil of the bare wall above it. Within 1 cm: the factor moves by no
// more than its slope with depth, k / (3 pa0) x 1 cm / F (under 0.01); the
// levels by 1 cm; the shear by pa0 x 1 cm (0.13 kN/m) and the moment by the
// largest shear over 1 cm (0.065 kNm/m).
TEST(UndugWallTop, TopOneCentimetreAboveTheGroundAgreesWithinOneCentimetre) {
    const UndugResult at = AnalyseUndug("undug-top-at-ground.ryn");
    const UndugResult above = AnalyseUndug("undug-top-above-ground.ryn");
    EXPECT_EQ(above.warnings, "Analysis completed.");
    ASSERT_LT(above.row.Fos, 100.0f) << "something disturbs the wall";
    EXPECT_NEAR(above.row.Fos, at.row.Fos, 0.01);
    EXPECT_NEAR(above.row.RequiredToeLevel, at.row.RequiredToeLevel, 0.01);
    EXPECT_NEAR(above.row.FosOneToeLevel, at.row.FosOneToeLevel, 0.01);
    EXPECT_GT(above.row.MaxShear, 0.0f);
    EXPECT_NEAR(above.row.MaxShear, at.row.MaxShear, 0.13);
    EXPECT_GT(above.row.MaxMoment, 0.0f);
    EXPECT_NEAR(above.row.MaxMoment, at.row.MaxMoment, 0.065);
}

}  // namespace
