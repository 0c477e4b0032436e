// An anchor inside the main wall's active wedge, on walls that are analysed:
// the wedges worked by hand as straight lines in each soil, the active one
// rising from the wall's back face at its toe at 45 + phi/2, the anchor's
// passive one from its front face at its bottom at 45 - phi/2; the design
// warns, and the factors on the soil resistance fail, when their widths at
// the ground add up to more than the clear distance between those faces:
// the wall-to-anchor distance, centre to centre, less half the 0.6 m bored
// piles and half the 0.6 m block. The cross section draws the same wedges.
#include <cmath>
#include <string>

#include "analysis/analysis.h"
#include "model/listtexts.h"
#include "model/viewstate.h"
#include "platform/testing/recording_canvas.h"
#include "tiedwall/anchorwedges.h"
#include "tiedwall/tiedtab_rules.h"
#include "tiedwall/tiedviews.h"
#include "tiedwall_fixture.h"

namespace {

double Tan(double degrees) { return std::tan(degrees * M_PI / 180); }

class AnchorWedgeTest : public TiedWallFixture {
protected:
    // A bored pile wall from 0 to its toe at -10 in dry sand (18 kN/m3),
    // propped (the tie) at `prop` and dug to -5, with a continuous block
    // anchor `height` m high on the tie level, its top at the ground:
    // Rankine pressures, the tie carrying the prop's force.
    void TiedSand(Single phi, Single prop, Single height, Single distance) {
        ResetProgramState(ResetKind::ProgramStart);
        ProjectHeader.CoefficientMethod = 1;
        WallGeometry.PileTopLevel = 0;
        WallGeometry.PileLength = 10;
        WallGeometry.PileToeLevel = -10;
        WallGeometry.InitialWaterLevel = -30;
        ProjectHeader.SoilCount = 0;
        AddSoil(0, 18, phi);
        ProjectHeader.PropCount = 1;
        Props[1].Level = prop;
        AddStage(stInsertProp, prop, false);
        AddStage(stPassiveSideExcavation, -5, true);
        AnalysisOptions.StageSelection[0] = -1;
        for (int i = 1; i <= 6; ++i) AnalysisOptions.StageSelection[std::size_t(i)] = 0;
        DesignInput.WallType = 1;
        DesignInput.PileDiameter = 600;
        DesignInput.PileSpacing = 750;
        TiedWallInput.AnchorType = 0;
        TiedWallInput.ContinuousAnchor = kTrue;
        TiedWallInput.HorizontalTies = kTrue;
        TiedWallInput.AnchorTieLevel = prop;  // the anchor's tie on the prop's level
        TiedWallInput.BlockHeight = height;
        TiedWallInput.SpaceByModule = kFalse;
        TiedWallInput.TieSpacing = 2;
        TiedWallInput.AnchorDistance = distance;
    }
    void AddStage(int type, Single level, bool analyse) {
        const int k = ++ProjectHeader.StageCount;
        StageRecord& s = Stages[std::size_t(k)];
        s = StageRecord{};
        s.Type = static_cast<Integer>(type);
        s.Level = level;
        s.Analyse = analyse ? kTrue : kFalse;
    }
    void AnalyseAndDesign() {
        AnalyseWallWithoutShowing();
        ASSERT_NE(AnalysisWarningLable.find("Analysis completed."), std::string::npos) << AnalysisWarningLable;
        MarkResultsOutOfDate(kTiedResults);
        DesignTiedWall();
        ASSERT_TRUE(TiedWallDesign.ok) << TiedWallDesign.reason;
        ASSERT_EQ(Stages[std::size_t(TieStage)].ToeLevel, -10);
        ASSERT_EQ(Stages[std::size_t(TieStage)].PassiveSurfaceLevel, -5);
        ASSERT_EQ(AnchorTopLevel, 0);
    }
};

// Sand of phi 30, the tie at -1.5, a block 3 m high (bottom -3):
//   active plane from the toe: 10 / tan 60 = 5.7735 m at the ground
//   passive wedge: 3 / tan 30 = 5.1962 m; the anchor needs 10.970 m clear
//   of the wall, 11.570 m centre to centre.
// (From the dredge the active wedge would be 5 / tan 60 = 2.887 m, and an
// anchor 8.5 m away would have passed as clear of it.)
// A weaker stratum of phi 20 from -6 takes the plane's lower 4 m at 55
// degrees: 4 / tan 55 + 6 / tan 60 = 2.8008 + 3.4641 = 6.2649 m, so the
// anchor needs 11.461 m clear, 12.061 m centre to centre.
TEST_F(AnchorWedgeTest, WedgesMeetBelowTheGroundWhenTheyOutreachTheDistance) {
    struct Case {
        const char* what;
        Single distance;
        Single secondTop;  // a stratum of phi 20 from here when below 0
        double active, passive;
        bool cut;
    } cases[] = {
        {"8.5 m behind the wall", 8.5f, 0, 10 / Tan(60), 3 / Tan(30), true},
        {"11 m, inside by its faces", 11, 0, 10 / Tan(60), 3 / Tan(30), true},
        {"11.5 m, just inside", 11.5f, 0, 10 / Tan(60), 3 / Tan(30), true},
        {"11.6 m, just clear", 11.6f, 0, 10 / Tan(60), 3 / Tan(30), false},
        {"20 m", 20, 0, 10 / Tan(60), 3 / Tan(30), false},
        {"weaker stratum at the toe, 12 m", 12, -6, 4 / Tan(55) + 6 / Tan(60), 3 / Tan(30), true},
        {"weaker stratum at the toe, 12.1 m", 12.1f, -6, 4 / Tan(55) + 6 / Tan(60), 3 / Tan(30), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TiedSand(30, -1.5f, 3, c.distance);
        if (c.secondTop < 0) AddSoil(c.secondTop, 18, 20);
        AnalyseAndDesign();
        ASSERT_EQ(AnchorBottomLevel, -3);
        const AnchorWedges w = FindAnchorWedges();
        ASSERT_TRUE(w.applies);
        EXPECT_NEAR(w.activeWidth, c.active, 1e-4);
        EXPECT_NEAR(w.passiveWidth, c.passive, 1e-5);
        EXPECT_NEAR(w.clear, c.distance - 0.6, 1e-5);
        EXPECT_EQ(w.cut, c.cut);
        EXPECT_EQ(TiedWallDesign.Warnings.size(), c.cut ? 1u : 0u);
        // The factor row counts the anchor's whole resistance: while the
        // wedges cut, it fails whatever its numbers, and the tab shows it red.
        const TiedCheckRecord* row = Row("Factor on soil resistance, continuous");
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Required, 2);
        EXPECT_GT(row->Provided, row->Required);  // the numbers alone would pass
        EXPECT_EQ(row->Outcome, c.cut ? kTiedFail : kTiedPass);
        EXPECT_EQ(TiedCheckVerdictText(*row), c.cut ? "fail" : "pass");
        for (const TiedGridRow& g : TiedCheckGridRows())
            if (g.Description == "Factor on soil resistance, continuous") {
                EXPECT_TRUE(g.Coloured);
                EXPECT_EQ(g.Colour, c.cut ? (Rgb{255, 0, 0}) : (Rgb{0, 255, 0}));
            }
    }
}

// Discrete blocks count their resistance the same way: both factor rows fail
// while the wedges cut, and the rows of the tie bar keep their own verdicts.
TEST_F(AnchorWedgeTest, BothSoilResistanceRowsFailWhileTheWedgesCut) {
    TiedSand(30, -1.5f, 3, 8.5f);
    TiedWallInput.ContinuousAnchor = kFalse;
    TiedWallInput.TiesPerBlock = 1;
    TiedWallInput.BlockLength = 2;
    AnalyseAndDesign();
    ASSERT_TRUE(FindAnchorWedges().cut);
    for (const char* name : {"Factor on soil resistance as blocks", "Factor on soil resistance, continuous"}) {
        const TiedCheckRecord* row = Row(name);
        ASSERT_NE(row, nullptr) << name;
        EXPECT_EQ(row->Outcome, kTiedFail) << name;
    }
    const TiedCheckRecord* bar = Row("Tie load - Limit in main bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Outcome, bar->Required <= bar->Provided ? kTiedPass : kTiedFail);
}

// The warning states the rule with the numbers of the case: the 3 m block
// 8.5 m from the wall, 8.5 - 0.3 - 0.3 = 7.90 m clear of it; and for a
// block reaching down into a second soil, the wedge's angle in each.
TEST_F(AnchorWedgeTest, TheWarningStatesTheRuleAndItsNumbers) {
    TiedSand(30, -1.5f, 3, 8.5f);
    AnalyseAndDesign();
    ASSERT_EQ(TiedWallDesign.Warnings.size(), 1u);
    const std::string& w = TiedWallDesign.Warnings[0];
    for (const char* part :
         {"passive wedge cuts that wedge below the ground", "the factors on soil resistance fail",
          "At the ground (0.00 m)", "the active wedge is 5.77 m wide and the passive wedge 5.20 m",
          "more than the 7.90 m from the wall's back face to the anchor's front face",
          "(8.50 m from the wall's centreline to the anchor's, less half the wall's 0.60 m and half the anchor's "
          "0.60 m)",
          "from the wall's back face at its toe, -10.00 m, at 45 + phi'/2 = 60.0 degrees",
          "from the anchor's front face at its bottom, -3.00 m, at 45 - phi'/2 through each soil at its own phi': "
          "30.0 degrees from -3.00 m to 0.00 m.)"})
        EXPECT_NE(w.find(part), std::string::npos) << part << "\n" << w;
    EXPECT_EQ(AnchorWedgeWarning(AnchorWedges{}), "");

    // Sand of phi 30 over sand of phi 20 from -2: 45 - 10 = 35 degrees from
    // the bottom up to -2, then 30.
    TiedSand(30, -1.5f, 3, 8.5f);
    AddSoil(-2, 18, 20);
    AnalyseAndDesign();
    ASSERT_EQ(TiedWallDesign.Warnings.size(), 1u);
    EXPECT_NE(TiedWallDesign.Warnings[0].find(
                  "35.0 degrees from -3.00 m to -2.00 m, 30.0 degrees from -2.00 m to 0.00 m.)"),
              std::string::npos)
        << TiedWallDesign.Warnings[0];
}

// Sand of phi' 36 from 0 to -3 over clay of phi' 22 (both 18 kN/m3, c' 0),
// the tie at -2.5 with a block 2 m high (-1.5 to -3.5):
//   active plane from the toe at -10: 7 / tan 56 + 3 / tan 63
//     = 4.7215 + 1.5286 = 6.2501 m at the ground
//   passive wedge from the block's bottom, through each soil at its own
//   angle: 0.5 / tan 34 + 3 / tan 27 = 0.7413 + 5.8878 = 6.6291 m
//   together 12.879 m, so the block needs 12.879 + 0.3 + 0.3 = 13.479 m
//   between centres.
// The clay's 22 degrees all the way up gave 3.5 / tan 34 = 5.189 m, and an
// anchor 12.5 m away passed; measured between centres, one 13.4 m away did.
// The side friction is worked on the same wedge, and the cross section
// draws it: on a 12000 x 6000 picture at 530 twips/m (the wall's 10 m in
// 5300), the wall's back face at xW - 0.3 x 530 and level L at
// 500 + 530 (0 - L); the plane reaches the ground 6.2501 m from the back
// face and the passive wedge runs down from there to the block's bottom,
// 12.879 m from it, where the block's front face is xA + 0.3 x 530.
TEST_F(AnchorWedgeTest, ThePassiveWedgeRisesThroughEachSoilAtItsOwnAngle) {
    const double active = 7 / Tan(56) + 3 / Tan(63), passive = 0.5 / Tan(34) + 3 / Tan(27);
    EXPECT_NEAR(active, 6.2501, 1e-4);
    EXPECT_NEAR(passive, 6.6291, 1e-4);
    struct Case {
        Single distance;
        bool cut;
    } cases[] = {{12.5f, true}, {13.4f, true}, {13.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        TiedSand(36, -2.5f, 2, c.distance);
        AddSoil(-3, 18, 22);
        AnalyseAndDesign();
        ASSERT_EQ(AnchorBottomLevel, -3.5f);
        const AnchorWedges w = FindAnchorWedges();
        ASSERT_TRUE(w.applies);
        EXPECT_NEAR(w.activeWidth, active, 1e-4);
        EXPECT_NEAR(w.passiveWidth, passive, 1e-4);
        EXPECT_NEAR(AnchorPressures[1].WedgeWidth, passive, 1e-4) << "the side friction's wedge";
        EXPECT_NEAR(w.clear, c.distance - 0.6, 1e-5);
        EXPECT_EQ(w.cut, c.cut);
        EXPECT_EQ(TiedWallDesign.Warnings.size(), c.cut ? 1u : 0u);
        const TiedCheckRecord* row = Row("Factor on soil resistance, continuous");
        ASSERT_NE(row, nullptr);
        if (c.cut) {
            EXPECT_EQ(row->Outcome, kTiedFail);
        }

        TieDrawOption = 0;
        ShowSlipCircle = kFalse;
        RecordingCanvas canvas(12000, 6000);
        PrepareTiedWallView();
        DrawTiedWallView(canvas);
        ASSERT_NEAR(SectionScale, 530, 1e-3);
        const double s = 530;
        const double xA = 100 + (11800 - c.distance * s) / 2;
        const double back = xA + c.distance * s - 0.3 * s;
        const std::vector<RecordedPrimitive> lines = canvas.LinesIn(Rgb{255, 192, 192});
        ASSERT_FALSE(lines.empty());
        // The wedge's last line ends level with the block's bottom, the sum of
        // the two widths from the wall's back face.
        bool ends = false;
        for (const RecordedPrimitive& l : lines)
            if (std::fabs(l.y2 - (500 + 3.5 * s)) < 0.5 && std::fabs(l.x2 - (back - (active + passive) * s)) < 0.5)
                ends = true;
        EXPECT_TRUE(ends);
        // Left of the block's front face exactly when the wedges cut.
        EXPECT_EQ(back - (active + passive) * s < xA + 0.3 * s, c.cut);
    }
}

// A beam on raking piles has no passive wedge in front of it: no warning,
// and no soil resistance rows to fail.
TEST_F(AnchorWedgeTest, NoWarningWithoutAPassiveWedge) {
    TiedSand(30, -1.5f, 3, 8.5f);
    TiedWallInput.AnchorType = 2;
    AnalyseAndDesign();
    EXPECT_FALSE(FindAnchorWedges().applies);
    EXPECT_TRUE(TiedWallDesign.Warnings.empty());
    EXPECT_EQ(Row("Factor on soil resistance, continuous"), nullptr);
}

// Sand of phi 25, the tie at -0.75 with a block 1.5 m high (bottom -1.5),
// the anchor 6.0 m from the wall:
//   active plane from the toe at 45 + 12.5 = 57.5 degrees: 10 / tan 57.5 =
//   6.3707 m at the ground, beyond the anchor; passive 1.5 / tan 32.5 =
//   2.3545 m; together 8.725 m > 6.0: the wedges cut. (From the dredge,
//   5 / tan 57.5 + 2.3545 = 5.540 m, they would not.)
// The cross section draws that plane: on a 12000 x 6000 picture the scale
// is the smaller of 5300 / 10 = 530 and 11800 / (1.3 x 6) = 1512.8 twips/m;
// the anchor at xA = 100 + (11800 - 6 x 530) / 2 = 4410, the wall at
// 4410 + 3180 = 7590, its back face 7590 - 0.3 x 530 = 7431; the wall top
// (level 0) at y = 500 + (5300 - 530 x 10) / 2 = 500, the toe at 5800. The
// plane leaves (7431, 5800) and reaches the ground at
// x = 7431 - 6.3707 x 530 = 4054.5, y = 500: behind the anchor's centre.
TEST_F(AnchorWedgeTest, TheDrawingAndTheCheckShareOnePlaneFromTheToe) {
    TiedSand(25, -0.75f, 1.5f, 6);
    AnalyseAndDesign();
    const AnchorWedges w = FindAnchorWedges();
    EXPECT_NEAR(w.activeWidth, 10 / Tan(57.5), 1e-4);
    EXPECT_NEAR(w.passiveWidth, 1.5 / Tan(32.5), 1e-5);
    EXPECT_TRUE(w.cut);
    EXPECT_EQ(TiedWallDesign.Warnings.size(), 1u);
    EXPECT_EQ(Row("Factor on soil resistance, continuous")->Outcome, kTiedFail);

    TieDrawOption = 0;
    ShowSlipCircle = kFalse;
    RecordingCanvas c(12000, 6000);
    PrepareTiedWallView();
    DrawTiedWallView(c);
    ASSERT_NEAR(SectionScale, 530, 1e-3);
    const std::vector<RecordedPrimitive> plane = c.LinesIn(Rgb{255, 192, 192});
    ASSERT_FALSE(plane.empty());
    EXPECT_NEAR(plane.front().x1, 7431, 1e-2);
    EXPECT_NEAR(plane.front().y1, 5800, 1e-2);
    const double xGround = 7431 - 10 / Tan(57.5) * 530;
    int reaching = 0;
    for (const RecordedPrimitive& l : plane)
        if (std::fabs(l.x2 - xGround) < 0.5 && std::fabs(l.y2 - 500) < 0.5) ++reaching;
    EXPECT_EQ(reaching, 1);
}

}  // namespace
