// The waling's span moment row takes the largest moment within the span,
// checked against beams worked by hand. The moment is read at the 20
// points of each waling (point p at (p - 1) / 19 of the span); the row
// looks at points 4 to 16.
#include <cmath>

#include "test_frame_fixture.h"

namespace {

using framefixture::CofferdamFrameTest;

constexpr double w = 100;      // kN/m, the design load of the fixture
constexpr double L = 8.0;      // m, centreline length of the fixture's ring
constexpr double W = 6.0;      // m, centreline width
constexpr double depth = 0.4;  // m, waling depth

// The rings of the fixture (no struts). A point's moment on a side of span l
// with hogging corner moments Mc is w x (l - x) / 2 - Mc. The largest of the
// points lies at points 10 and 11 (x = 9/19 and 10/19 of the span):
// w l^2 / 2 x (9/19)(10/19) = w l^2 / 8 x 360/361, and on the 8 m sides
// (members 1 and 3, met first) that is 800 x 360/361 = 797.78 kNm.
//
// Pinned corners: each side is simply supported, w l^2 / 8 = 800 kNm at
// mid-span. Along the 8 m side the points give 425.48 (point 4), 531.86,
// 620.50, 691.41, 744.60, 780.06 (point 9) and 797.78 (point 10); each step
// up to point 9 is more than 3 %, the last only 2.3 %.
//
// Rigid corners: Mc = w (L^2 - L W + W^2) / 12 = 433.33 kNm, and the long
// side sags by 797.78 - 433.33 = 364.45 kNm at point 10.
//
// Either way the row holds the axial force of the long side, half the load
// on the side across it plus the corner load on half the waling depth:
// w (W + d) / 2 = 320 kN, and the shear that the check formula interpolates
// between the end shears, which a symmetric span carries alike at both ends
// (w l / 2 = 400 kN), so 400 kN wherever the point lies.
//
// The stresses follow from the UB of the fixture (Zxx 1000 cm3, Zyy 160 cm3,
// area 80 cm2; Pbc 160 at l/ry = 3000 / 43.301 = 69.28 and D/T 25): the
// vertical bending between brackets 3 m apart, (1.5 + 62.8 x 9.81 / 1000) x
// 3^2 / 8 = 2.3806 kNm, adds 14.879 N/mm2, so Fbc = M / 1000 cm3 + 14.879
// and the bending ratio Fbc / 160.
TEST_F(CofferdamFrameTest, SpanMomentRowIsTheLargestMomentWithinTheSpan) {
    const double largestPoint = w * L * L / 8 * 360.0 / 361.0;  // 797.78
    const double Mc = w * (L * L - L * W + W * W) / 12;         // 433.33
    const double vertical = (1.5 + 62.8 * 9.81 / 1000) * 9 / 8 / 160e3 * 1e6;
    struct Case {
        const char* name;
        bool pinnedCorners;
        double moment;  // kNm
    };
    const Case cases[] = {
        {"simply supported sides", true, largestPoint},
        {"continuous ring", false, largestPoint - Mc},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetFrame();
        CofferdamInput.CornerPins = ToFlag(c.pinnedCorners);
        DesignFrame(CurrentFrame);
        ASSERT_EQ(FrameDesignFailed, 0);
        const FrameCheckRecord& sag = FrameChecks[3];
        EXPECT_NEAR(sag.BendingXX, c.moment, 0.01);
        EXPECT_NEAR(sag.AxialForce, w * (W + depth) / 2, 0.01);
        EXPECT_NEAR(sag.ShearForce, w * L / 2, 0.01);
        const double fbc = c.moment + vertical;
        EXPECT_NEAR(sag.Fbc, fbc, 0.01);
        EXPECT_NEAR(sag.BendingRatio, fbc / 160, 1e-4);
        EXPECT_NEAR(sag.BendingAxialRatio, fbc / 160 + sag.AxialRatio, 1e-4);
        EXPECT_NEAR(sag.BendingShearRatio, (std::pow(fbc / 160, 2) + std::pow(sag.ShearRatio, 2)) / 1.25, 1e-4);
    }
    // The simply supported value is within the points' sampling of the
    // closed form w l^2 / 8 = 800 kNm.
    EXPECT_NEAR(largestPoint, 800, 800 * 0.003);
}

// Moments a few per cent apart: the row holds the largest wherever it lies,
// on the span of one waling or of a later one, with that waling's axial
// force; equal moments keep the first met (its shear is taken at p / 20).
TEST_F(CofferdamFrameTest, SpanMomentRowTakesTheLargestOfAllWalings) {
    DesignFrame(CurrentFrame);  // the ring: four walings
    ASSERT_EQ(FrameDesignFailed, 0);
    struct Case {
        const char* name;
        double first[21], second[21];  // points 0..20 of members 1 and 2
        double moment, axial, shear;
    };
    // Member 1 carries 300 kN and end shears 40 and 60; member 2 500 kN and
    // end shears 10 and 10. A point p of member 1 reads the shear
    // (60 - 40) p / 20 + 40.
    const Case cases[] = {
        {"rising by 2 % a point", {0, 0, 0, 0, 100, 102, 104.04, 106.12, 108.24, 110.41}, {}, 110.41, 300, 49},
        {"a later waling 2 % larger", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 200}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 204},
         204, 500, 10},
        {"a hogging point within the span", {0, 0, 0, 0, 0, 0, 0, -150, 0, 0, 149}, {}, 150, 300, 47},
        {"equal points keep the first", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 120, 120}, {}, 120, 300, 50},
        {"points outside 4 to 16 are ends", {0, 0, 0, 500, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 500}, {}, 20, 300,
         44},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemberEndForces.Dim(1, FrameMemberCount);
        MemberEndForces(1, 1) = MemberForceRecord{300, 40, 0, -300, 60, 0};
        MemberEndForces(1, 2) = MemberForceRecord{500, 10, 0, -500, 10, 0};
        WalingMoments.Dim(20, WalingMemberCount);
        for (int p = 0; p <= 20; ++p) {
            WalingMoments(p, 1) = c.first[p];
            WalingMoments(p, 2) = c.second[p];
        }
        CheckFrameMembers();
        EXPECT_NEAR(FrameChecks[3].BendingXX, c.moment, 1e-4);
        EXPECT_NEAR(FrameChecks[3].AxialForce, c.axial, 1e-4);
        EXPECT_NEAR(FrameChecks[3].ShearForce, c.shear, 1e-4);
    }
}

}  // namespace
