// An anchor inside the main wall's active wedge: the wedges worked by hand
// as straight lines, the active one rising from the wall at the dredge level
// at 45 + phi/2, the anchor's passive one from its bottom at 45 - phi/2,
// each with phi of the soil just above where it starts; the design warns when
// their widths at the ground add up to more than the wall-to-anchor distance.
#include <cmath>
#include <string>

#include "tiedwall/anchorwedges.h"
#include "tiedwall_fixture.h"

namespace {

using AnchorWedgeTest = TiedWallFixture;

double Tan(double degrees) { return std::tan(degrees * M_PI / 180); }

// A continuous block 2 m high, its tie at -1.5: bottom -2.5, the ground at 0.
// Sand, phi 30, throughout unless a case adds a second stratum:
//   active width  4.5 / tan 60 = 2.598 m with the dredge at -4.5
//   passive width 2.5 / tan 30 = 4.330 m; together 6.928 m.
// A stratum of phi 20 from -3 puts the dredge in it: 4.5 / tan 55 = 3.151 m,
// together 7.481 m. Its top at -4.5 instead: the wedge rises from the
// dredge through the sand above, 2.598 m again. Clay of phi 0 from -2 takes
// both wedges at 45 degrees: 4.5 + 2.5 = 7.0 m.
TEST_F(AnchorWedgeTest, WedgesMeetBelowTheGroundWhenTheyOutreachTheDistance) {
    struct Case {
        const char* what;
        Single dredge, distance;
        Single secondTop, secondPhi;  // a second stratum when secondTop < 0
        double active, passive;
        bool cut;
    } cases[] = {
        {"2 m behind the wall", -4.5f, 2, 0, 0, 4.5 / Tan(60), 2.5 / Tan(30), true},
        {"5 m", -4.5f, 5, 0, 0, 4.5 / Tan(60), 2.5 / Tan(30), true},
        {"6.9 m, just inside", -4.5f, 6.9f, 0, 0, 4.5 / Tan(60), 2.5 / Tan(30), true},
        {"7 m, just clear", -4.5f, 7, 0, 0, 4.5 / Tan(60), 2.5 / Tan(30), false},
        {"20 m", -4.5f, 20, 0, 0, 4.5 / Tan(60), 2.5 / Tan(30), false},
        {"nothing dug", 0, 2, 0, 0, 0, 2.5 / Tan(30), false},
        {"dredge in a weaker stratum", -4.5f, 7.2f, -3, 20, 4.5 / Tan(55), 2.5 / Tan(30), true},
        {"dredge on the weaker stratum's top", -4.5f, 7.2f, -4.5f, 20, 4.5 / Tan(60), 2.5 / Tan(30), false},
        {"clay of phi 0 from -2", -4.5f, 6.9f, -2, 0, 4.5, 2.5, true},
    };
    TiedWallInput.BlockHeight = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectHeader.SoilCount = 0;
        AddSoil(0, 18, 30);
        if (c.secondTop < 0) AddSoil(c.secondTop, 18, c.secondPhi, c.secondPhi == 0 ? 30 : 0);
        Stages[1].PassiveSurfaceLevel = c.dredge;
        TiedWallInput.AnchorDistance = c.distance;
        MarkResultsOutOfDate(kTiedResults);
        DesignTiedWall();
        ASSERT_EQ(AnchorBottomLevel, -2.5f);
        const AnchorWedges w = FindAnchorWedges();
        ASSERT_TRUE(w.applies);
        EXPECT_NEAR(w.activeWidth, c.active, 1e-5);
        EXPECT_NEAR(w.passiveWidth, c.passive, 1e-5);
        EXPECT_EQ(w.cut, c.cut);
        // The warning stands beside the check rows, which are kept.
        EXPECT_EQ(TiedWallDesign.Warnings.size(), c.cut ? 1u : 0u);
        EXPECT_NE(Row("Factor on soil resistance, continuous"), nullptr);
    }
}

// The warning states the rule with the numbers of the case: the 2 m anchor.
TEST_F(AnchorWedgeTest, TheWarningStatesTheRuleAndItsNumbers) {
    TiedWallInput.BlockHeight = 2;
    TiedWallInput.AnchorDistance = 2;
    Stages[1].PassiveSurfaceLevel = -4.5f;
    DesignTiedWall();
    ASSERT_EQ(TiedWallDesign.Warnings.size(), 1u);
    const std::string& w = TiedWallDesign.Warnings[0];
    for (const char* part : {"passive wedge cuts that wedge below the ground", "At the ground (0.00 m)",
                             "the active wedge is 2.60 m wide and the passive wedge 4.33 m",
                             "more than the 2.00 m from the wall to the anchor",
                             "from the wall at the dredge level, -4.50 m, at 45 + phi'/2 = 60.0 degrees",
                             "from the anchor's bottom, -2.50 m, at 45 - phi'/2 = 30.0 degrees",
                             "each with the phi' of the soil at that level"})
        EXPECT_NE(w.find(part), std::string::npos) << part << "\n" << w;
    EXPECT_EQ(AnchorWedgeWarning(AnchorWedges{}), "");
}

// A beam on raking piles has no passive wedge in front of it, and a design
// that could not be made warns of nothing.
TEST_F(AnchorWedgeTest, NoWarningWithoutAPassiveWedge) {
    TiedWallInput.AnchorDistance = 2;
    Stages[1].PassiveSurfaceLevel = -4.5f;
    TiedWallInput.AnchorType = 2;
    DesignTiedWall();
    EXPECT_FALSE(FindAnchorWedges().applies);
    EXPECT_TRUE(TiedWallDesign.Warnings.empty());

    TiedWallInput.AnchorType = 0;
    MarkResultsOutOfDate(kTiedResults);
    DesignTiedWall();
    ASSERT_EQ(TiedWallDesign.Warnings.size(), 1u);
    ProjectHeader.PropCount = 0;
    MarkResultsOutOfDate(kTiedResults);
    DesignTiedWall();
    EXPECT_FALSE(TiedWallDesign.ok);
    EXPECT_TRUE(TiedWallDesign.Warnings.empty());
}

}  // namespace
