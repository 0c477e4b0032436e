// Two things the slip circle search must not get wrong about the ground it
// cuts: a clay whose strength grows with depth has, above its top (ground
// rising to a finite slope's crest), the cohesion of its top and never less;
// and a slope face steeper than its soil's friction is said on the slip
// pages, since no circle through the wall toe tests that face.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/programstate.h"
#include "analysis/projectload.h"
#include "model/settings.h"
#include "recording_target.h"
#include "report/outputdevice.h"
#include "report/report.h"
#include "slip_fixture.h"
#include "slipcircle/slippages.h"

namespace {

std::string Case(const char* name) { return std::string(TARQ_SOURCE_DIR "/tests/data/cases/other/") + name + ".ryn"; }

// ---------------------------------------------------------------------------
// Cohesion above the top of a clay that grows stronger with depth

class GrowingClay : public SlipStage {
protected:
    void SetUp() override {
        SlipStage::SetUp();
        // Clay from 0.00 with c = 10 kPa at its top, 8 kPa more per metre
        // below it, no friction; the ground behind the wall rises at 30
        // degrees from the wall to a crest 3 m up.
        Soil(1, 0, 18, 10, 0);
        Soils[1].ActiveCohesionIncrease = Soils[1].PassiveCohesionIncrease = 8;
        Soils[1].ActiveDrained = Soils[1].PassiveDrained = kFalse;
        FactoredSoils[1] = Soils[1];
        StageRecord& s = Stage();
        s.FiniteSlopeHeight = 3;
        s.FiniteSlopeOffset = 0;
        s.FiniteSlopeAngle = 30;
    }
};

// With no friction both methods resist by the cohesion along each base
// alone: Fellenius l x c; Bishop b x c / cos(alpha) = l x c, the chord being
// b / cos(alpha) long. The cohesion at the base is 10 + 8 x (0 - base
// level) below the top and 10 above it: the bases under the slope, up to
// 3 m above the top, would otherwise have 10 - 8 x 3 = -14 kPa, a force
// pulling the wrong way.
TEST_F(GrowingClay, AboveItsTopAClayHasTheCohesionOfItsTop) {
    for (Integer method : {Integer(0), Integer(1)}) {
        SCOPED_TRACE(method == 0 ? "Swedish" : "Bishop");
        SlipInput.Method = method;
        // A centre 2 m in front of the wall at +6: radius sqrt(2^2 + 16^2) =
        // 16.12 m; the arc meets the ground at the crest, 3 m above the top.
        const Single fos = Evaluate(2, 6);
        ASSERT_LT(fos, kSlipNoFactor);
        int above = 0, below = 0;
        for (int i = 1; i <= SliceCount; ++i) {
            const SliceRecord& s = Slices[i];
            const double c = 10 + 8 * std::max(0.0, 0.0 - s.BaseLevel);
            EXPECT_NEAR(s.RestoringForce, s.BaseLength * c, 1e-4 * s.BaseLength * c) << "slice " << i;
            EXPECT_GT(s.RestoringForce, 0) << "slice " << i;
            (s.BaseLevel > 0 ? above : below) += 1;
        }
        EXPECT_GE(above, 2);  // the arc rises through the slope to its crest
        EXPECT_GE(below, 10);
    }
}

// The case file: clay from 0.00 with no cohesion at its top and 8 kPa more
// per metre below it, no friction, under a finite slope 2 m high; one
// circle, centre (1, 3), radius 15.03, Bishop's method. The first slice's
// base runs from +2.00 down to 0.00, all above the top: no cohesion there
// (it was -8 kPa, a restoring force of -16.1 kN/m), and no slice resists
// with a negative force. An own sum of the slices gives 4.4860 (the factor
// printed before was 4.4644; the slicing differs, so 0.01 apart).
TEST(SlipStrengthCase, ClayGrowingUnderASlopeResistsWithNoNegativeCohesion) {
    platform::testing::ScriptedBackend backend;
    ResetProgramState(ResetKind::ProgramStart);
    ASSERT_TRUE(OpenProject(Case("slip-clay-growing-under-slope"), "slip-clay-growing-under-slope.ryn"));
    AnalyseSlipCircles();
    ASSERT_EQ(SlipCount, 1);
    ASSERT_EQ(CriticalSlip, 1);
    EXPECT_NEAR(Slips[1].FOS, 4.4860, 0.01);
    ASSERT_GT(SliceCount, 2);
    EXPECT_NEAR(Slices[1].Y1, 2.0, 0.01);
    EXPECT_NEAR(Slices[1].Y2, 0.0, 0.01);
    EXPECT_EQ(Slices[1].RestoringForce, 0);
    for (int i = 1; i <= SliceCount; ++i) EXPECT_GE(Slices[i].RestoringForce, 0) << "slice " << i;
    ResetProgramState(ResetKind::ProgramStart);
}

// ---------------------------------------------------------------------------
// Slope faces steeper than their soil's friction

class SlopeFaces : public SlipStage {
protected:
    void SetUp() override {
        SlipStage::SetUp();
        Soil(1, 0, 18, 0, 30);
        Soils[1].Description = "Sand";
        FactoredSoils[1] = Soils[1];
    }
};

// Each face against the friction angle of the soil it runs through; the
// factor of a face on friction alone is tan(phi) / (factor on tan phi x
// tan(slope)), worked by hand:
//   tan 30 / tan 35 = 0.57735 / 0.70021 = 0.82
//   tan 30 / tan 40 = 0.57735 / 0.83910 = 0.69
//   tan 30 / (1.25 x tan 40) = 0.68806 / 1.25 = 0.55
//   tan 30 / tan 45 = 0.58
//   tan 28 / tan 32 = 0.53171 / 0.62487 = 0.85
TEST_F(SlopeFaces, AFaceSteeperThanItsSoilsFrictionIsNamedWithItsOwnFactor) {
    struct Case {
        const char* what;
        void (*set)();
        Single tanPhiFactor;
        const char* says;  // the part of the line that counts, or nullptr for no line
    } cases[] = {
        {"level ground", [] {}, 1, nullptr},
        {"a slope gentler than phi", [] { Stage().ActiveSurfaceSlope = 25; }, 1, nullptr},
        {"a slope steeper than phi", [] { Stage().ActiveSurfaceSlope = 35; }, 1,
         "The active ground slope (35 degrees) is steeper than the friction angle of Sand (30 degrees): on friction "
         "alone its face stands at a factor of safety of tan 30 / tan 35 = 0.82"},
        {"ground falling away as steeply", [] { Stage().ActiveSurfaceSlope = -35; }, 1,
         "The active ground slope (35 degrees)"},
        {"a finite slope",
         [] {
             Stage().FiniteSlopeHeight = 3;
             Stage().FiniteSlopeAngle = 40;
         },
         1,
         "The active finite slope (40 degrees) is steeper than the friction angle of Sand (30 degrees): on friction "
         "alone its face stands at a factor of safety of tan 30 / tan 40 = 0.69, and no circle through the toe of the "
         "wall tests the face."},
        {"a finite slope, tan phi factored",
         [] {
             Stage().FiniteSlopeHeight = 3;
             Stage().FiniteSlopeAngle = 40;
         },
         1.25f, "tan 30 / (1.25 x tan 40) = 0.55"},
        {"a berm side",
         [] {
             Stage().BermHeight = 2;
             Stage().BermOffset = 1;
             Stage().BermAngle = 45;
         },
         1, "The berm side slope (45 degrees) is steeper than the friction angle of Sand (30 degrees)"},
        {"clay without friction, standing by its cohesion",
         [] {
             Soil(1, 0, 18, 50, 0);
             Stage().ActiveSurfaceSlope = 35;
         },
         1, nullptr},
        {"rising through the stronger upper soil only",
         [] {
             ProjectHeader.SoilCount = 2;
             Soil(1, 0, 18, 0, 36);
             Soil(2, -2, 19, 0, 28);
             Stages[1].ActiveSurfaceSlope = 32;
         },
         1, nullptr},
        {"falling through the weaker lower soil",
         [] {
             ProjectHeader.SoilCount = 2;
             Soil(1, 0, 18, 0, 36);
             Soil(2, -2, 19, 0, 28);
             Soils[2].Description = "Gravel";
             Stages[1].ActiveSurfaceSlope = -32;
         },
         1, "friction angle of Gravel (28 degrees): on friction alone its face stands at a factor of safety of "
            "tan 28 / tan 32 = 0.85"},
        {"a finite slope of fill over stronger sand",
         [] {
             Soil(1, 0, 18, 0, 36);
             Stage().ActiveFillLevel = Stage().ActiveSurfaceLevel = 1;
             Soils[kFillSoil].ActivePhi = 30;
             Stage().FiniteSlopeHeight = 2;
             Stage().FiniteSlopeAngle = 40;
         },
         1, "friction angle of the fill (30 degrees)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.set();
        const std::vector<std::string> lines = SlipSlopeWarnings(Stage(), c.tanPhiFactor);
        if (!c.says) {
            EXPECT_TRUE(lines.empty()) << lines.front();
            continue;
        }
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
    }
}

// The case file: a 40 degree finite slope 3 m high in sand of phi 30. The
// wall analysis warns that the slope exceeds phi; the search says it too,
// and its pages print it under "Slip circle warnings", whose circles (the
// least 1.91) never test the face itself (0.69).
TEST(SlopeFaceCase, TheSlipPagesSayTheSlopeIsSteeperThanPhi) {
    platform::testing::ScriptedBackend backend;
    ResetProgramState(ResetKind::ProgramStart);
    SetSettingsDefaults();
    ASSERT_TRUE(OpenProject(Case("slip-slope-steeper-than-phi"), "slip-slope-steeper-than-phi.ryn"));
    AnalyseSlipCircles();
    const std::string said =
        "The active finite slope (40 degrees) is steeper than the friction angle of S0 (30 degrees): on friction "
        "alone its face stands at a factor of safety of tan 30 / tan 40 = 0.69, and no circle through the toe of the "
        "wall tests the face.";
    ASSERT_EQ(SlipSearch.warnings.size(), 1u);
    EXPECT_EQ(SlipSearch.warnings[0], said);

    RecordingDevices devices;
    devices.printer.LineHeightAt = [](double) { return 4.0; };
    OutputDevice = DevicePrinter;
    AbortPrinting = 0;
    SetUpPage();
    PrintSlipGridAndOptions();
    std::string page;
    bool heading = false;
    for (const RecordedOp& o : devices.printer.OfKind(RecordedOp::Kind::Text)) {
        heading = heading || o.text == "Slip circle warnings";
        if (heading && o.text != "Slip circle warnings") page += (page.empty() ? "" : " ") + o.text;
    }
    EXPECT_TRUE(heading);
    EXPECT_EQ(page.rfind(said, 0), 0u) << page;
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace
