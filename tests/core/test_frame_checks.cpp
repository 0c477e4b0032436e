// BS 449 member checks of a cofferdam frame, against stresses and ratios
// worked by hand.
#include <cmath>

#include "cofferdam/frame_texts.h"
#include "test_frame_fixture.h"

namespace {

using framefixture::CofferdamFrameTest;

// Perry-Robertson, with pi = 3.1415925, E = 210000, Ys 270 (S275) or 345
// (S355), slenderness below 30 taken as 30:
//   eta = 0.3 (l/100)^2, Co = pi^2 E / l^2, d = ((eta + 1) Co + Ys) / 2,
//   Pc = (d - sqrt(d^2 - Ys Co)) / 1.7
//   l = 30:  eta 0.027, Co 2302.907; d 1317.543 (S275), 1355.043 (S355)
//   l = 50:  eta 0.075, Co  829.047; d  580.613,         618.113
//   l = 100: eta 0.3,   Co  207.262; d  269.720,         307.220
//   l = 200: eta 1.2,   Co   51.815; d  191.997,         229.497
// e.g. S275 at 100: (269.720 - sqrt(72748.9 - 55960.7)) / 1.7 = 82.44, as
// the printed table of BS 449 (82 N/mm2); at 200 it prints 24.
TEST(PerryRobertson, PermissibleCompressiveStressOfBothGrades) {
    struct Case {
        Single slenderness;
        Integer grade;
        double pc;
    };
    const Case cases[] = {
        {50, 0, 143.564}, {100, 0, 82.441}, {200, 0, 23.976}, {50, 1, 181.298}, {100, 1, 91.743},
        {200, 1, 25.276}, {10, 0, 154.128}, {0, 1, 196.727},  // below 30: as 30
        {100, 43, 82.441},                                      // outside the grade list: S275
    };
    for (const Case& c : cases)
        EXPECT_NEAR(PermissibleCompressiveStress(c.slenderness, c.grade), c.pc, 0.01)
            << c.slenderness << " grade " << c.grade;
}

TEST(RatioBands, BoundsAreInclusiveAboveAndTakenInSinglePrecision) {
    EXPECT_EQ(RatioBand(0.85f), 1);
    EXPECT_EQ(RatioBand(0.9f), 1);
    EXPECT_EQ(RatioBand(0.95f), 2);
    EXPECT_EQ(RatioBand(1.0f), 2);
    EXPECT_EQ(RatioBand(1.01f), 3);
}

// The pin-jointed frame of the model tests (8.0 m less nothing: 11.4 m x
// 4.0 m on its centrelines, width struts 4 m long at y = 3.2 and 8.2 m,
// walings simply supported between struts and corners), w = 100 kN/m.
//
// Width struts (tube, S275): 410 kN each (the halves of the 3.2 and 5 m
// spans). Effective length 4000 mm, radius of gyration sqrt(5000/50) = 10 cm,
// slenderness 40; Pc: eta 0.048, Co 1295.385, d 813.782, Pc 149.869.
//   Fc = 410 / 5000 mm2 = 82.0, axial ratio 82 / 149.869 = 0.5471
//   self weight g = 40 x 9.81 / 1000 = 0.3924 kN/m, accidental Q = 20 kN:
//   shear g l / 2 + Q = 20.785 kN on half the area, 2500 mm2: Fq 8.314,
//   ratio 8.314 / 110 = 0.0756
//   a tube bends about both axes: g l^2 / 8 = 0.7848 and Q l / 4 = 20 kNm on
//   300 cm3 each: Fbc = 69.283, ratio 69.283 / 180 = 0.3849
//   bending + axial 0.9320 (above 0.9: status 2); bending + shear
//   (0.3849^2 + 0.0756^2) / 1.25 = 0.1231
// Walings (single UB, S275), brackets at 3 m: effective length 3000 mm,
// radius sqrt(20000/80) = 15.811 cm, slenderness 18.97 (Pc as at 30:
// 154.128), D/T 400 / 16 = 25, Pbc 180 (below the first printed row).
//   Axial: the long sides carry w (4.0 + 0.4) / 2 = 220 kN: Fc 27.5, ratio
//   0.1784. Vertical bending (1.5 + 62.8 x 9.81 / 1000) 3^2 / 8 = 2.3806 kNm
//   on Zyy 160 cm3: Fbc 14.879, ratio 0.0827.
//   Shear: the 5 m spans, w l / 2 = 250 kN on 400 x 9 mm: Fq 69.44, ratio
//   0.6313.
//   Sag: the largest of the points along a 5 m span, point 10 (x = 9/19 l:
//   100 x 2.368 x 2.632 / 2 = 311.63 kNm, w l^2 / 8 x 360/361).
TEST_F(CofferdamFrameTest, ChecksOfAPinJointedFrameByHand) {
    DesignInput.CofferdamLength = 12.1f;
    DesignInput.CofferdamWidth = 4.7f;
    Props[1].StrutSpacing = 5;
    CofferdamInput.CornerPins = kTrue;
    CofferdamInput.PropPins = kTrue;
    DesignFrame(CurrentFrame);
    ASSERT_EQ(FrameDesignFailed, 0);

    const FrameCheckRecord& s = FrameChecks[6];
    EXPECT_NEAR(s.AxialForce, 410, 1e-2);
    EXPECT_NEAR(s.EffectiveLength, 4000, 1e-2);
    EXPECT_NEAR(s.Slenderness, 40, 1e-4);
    EXPECT_EQ(s.DepthThickness, 0);
    EXPECT_EQ(s.Pbc, 180);
    EXPECT_NEAR(s.Pc, 149.869, 0.01);
    EXPECT_EQ(s.Pq, 110);
    EXPECT_NEAR(s.Area, 5000, 1e-3);
    EXPECT_NEAR(s.ShearArea, 2500, 1e-3);
    EXPECT_NEAR(s.ShearForce, 20.7848, 1e-3);
    EXPECT_NEAR(s.BendingXX, 0.7848, 1e-4);
    EXPECT_NEAR(s.BendingYY, 20, 1e-4);
    EXPECT_NEAR(s.Fc, 82.0, 1e-3);
    EXPECT_NEAR(s.Fbc, 69.283, 1e-3);
    EXPECT_NEAR(s.Fq, 8.314, 1e-3);
    EXPECT_NEAR(s.AxialRatio, 0.5471, 1e-4);
    EXPECT_NEAR(s.BendingRatio, 0.3849, 1e-4);
    EXPECT_NEAR(s.ShearRatio, 0.0756, 1e-4);
    EXPECT_NEAR(s.BendingAxialRatio, 0.9320, 1e-4);
    EXPECT_NEAR(s.BendingShearRatio, 0.1231, 1e-4);
    EXPECT_EQ(s.CheckStatus, 2);

    const FrameCheckRecord& a = FrameChecks[1];
    EXPECT_NEAR(a.AxialForce, 220, 1e-2);
    EXPECT_NEAR(a.EffectiveLength, 3000, 1e-3);
    EXPECT_NEAR(a.Slenderness, 18.974, 1e-3);
    EXPECT_NEAR(a.DepthThickness, 25, 1e-5);
    EXPECT_EQ(a.Pbc, 180);
    EXPECT_NEAR(a.Pc, 154.128, 0.01);
    EXPECT_NEAR(a.Fc, 27.5, 1e-3);
    EXPECT_NEAR(a.BendingYY, 2.3806, 1e-4);
    EXPECT_NEAR(a.Fbc, 14.879, 1e-2);
    EXPECT_NEAR(a.AxialRatio, 0.1784, 1e-4);

    const FrameCheckRecord& v = FrameChecks[4];
    EXPECT_NEAR(v.ShearForce, 250, 1e-2);
    EXPECT_NEAR(v.ShearArea, 3600, 1e-3);
    EXPECT_NEAR(v.Fq, 69.444, 1e-2);
    EXPECT_NEAR(v.ShearRatio, 0.6313, 1e-4);

    EXPECT_NEAR(FrameChecks[3].BendingXX, 311.63, 1e-2);
    EXPECT_NEAR(FrameChecks[3].AxialForce, 220, 1e-2);

    // No braces, no length struts: zero forces, status 1, not shown.
    EXPECT_EQ(FrameChecks[5].AxialForce, 0);
    EXPECT_EQ(FrameChecks[5].EffectiveLength, 0);
    EXPECT_EQ(FrameChecks[5].CheckStatus, 1);
    EXPECT_FALSE(FrameCheckRowShown(5));
    EXPECT_TRUE(FrameCheckRowShown(6));
    EXPECT_FALSE(FrameCheckRowShown(7));
}

// The largest axial force of the walings, with moments deciding between
// forces within 3 % of each other, whichever member comes first.
TEST_F(CofferdamFrameTest, WalingAxialRowPrefersTheLargerMomentWithinThreePercent) {
    DesignFrame(CurrentFrame);  // the ring: four walings
    ASSERT_EQ(FrameDesignFailed, 0);
    struct Case {
        double n1, m1, n2, m2;
        double axial, moment;
    };
    const Case cases[] = {
        {100, 10, 102, 50, 102, 50},  // second within 3 %, larger moment: taken
        {102, 50, 100, 10, 102, 50},  // first holds
        {100, 50, 110, 10, 110, 10},  // more than 3 % larger: taken whatever its moment
    };
    for (const Case& c : cases) {
        MemberEndForces.Dim(1, FrameMemberCount);
        MemberEndForces(1, 1) = MemberForceRecord{c.n1, 0, c.m1, c.n1, 0, c.m1};
        MemberEndForces(1, 2) = MemberForceRecord{c.n2, 0, c.m2, c.n2, 0, c.m2};
        CheckFrameMembers();
        EXPECT_NEAR(FrameChecks[1].AxialForce, c.axial, 1e-9);
        EXPECT_NEAR(FrameChecks[1].BendingXX, c.moment, 1e-9);
    }
}

// End moments that are zero but for the solver's rounding (a ring under an
// even load) do not decide the hog row: with no end moment anywhere the
// largest axial force does, whichever rounding came out larger. A real
// moment still governs.
TEST_F(CofferdamFrameTest, WalingHogRowIsNotDecidedByRounding) {
    DesignFrame(CurrentFrame);
    ASSERT_EQ(FrameDesignFailed, 0);
    struct Case {
        double n1, m1, n2, m2;
        double axial, moment;
    };
    const Case cases[] = {
        {493, 3e-10, 637, 1e-10, 637, 0},  // both rounding: the larger axial force
        {637, 1e-10, 493, 3e-10, 637, 0},  // in either order
        {493, 5, 637, 1e-10, 493, 5},      // a real moment governs
    };
    for (const Case& c : cases) {
        MemberEndForces.Dim(1, FrameMemberCount);
        MemberEndForces(1, 1) = MemberForceRecord{c.n1, 0, c.m1, c.n1, 0, c.m1};
        MemberEndForces(1, 2) = MemberForceRecord{c.n2, 0, c.m2, c.n2, 0, c.m2};
        CheckFrameMembers();
        EXPECT_NEAR(FrameChecks[2].AxialForce, c.axial, 1e-3) << c.n1 << " " << c.m1;
        EXPECT_NEAR(FrameChecks[2].BendingXX, c.moment, 1e-9) << c.n1 << " " << c.m1;
    }
}

// The waling's status is the worst of its four rows.
TEST_F(CofferdamFrameTest, OneFailingWalingRowFailsTheWaling) {
    DesignFrame(CurrentFrame);
    ASSERT_EQ(FrameDesignFailed, 0);
    MemberEndForces.Dim(1, FrameMemberCount);
    WalingMoments.Dim(20, WalingMemberCount);
    WalingMoments(10, 1) = 1000;  // 1000 kNm on 1000 cm3: 1000 N/mm2 in the span
    CheckFrameMembers();
    EXPECT_EQ(FrameChecks[3].CheckStatus, 3);
    EXPECT_EQ(FrameChecks[2].CheckStatus, 1);
    EXPECT_EQ(FrameChecks[4].CheckStatus, 1);
    EXPECT_EQ(FrameChecks[1].CheckStatus, 3);
}

// Grade indexes: 1 is S355, 0 and anything outside the list S275, row by
// row from the waling's and the struts' own grades.
TEST_F(CofferdamFrameTest, GradeOutsideTheListChecksAsS275) {
    Props[1].WalingGrade = 43;
    Props[1].StrutGrade = 1;
    DesignFrame(CurrentFrame);
    ASSERT_EQ(FrameDesignFailed, 0);
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(FrameChecks[std::size_t(r)].Pq, 110) << r;
    for (int r = 5; r <= 7; ++r) {
        EXPECT_EQ(FrameChecks[std::size_t(r)].Pq, 140) << r;
        EXPECT_EQ(FrameChecks[std::size_t(r)].Pbc, 230) << r;  // tube, S355
    }
    EXPECT_NEAR(FrameChecks[1].Pc, 154.128, 0.01);  // Ys 270 at slenderness 30
    EXPECT_EQ(Props[1].WalingGrade, 43);            // the project keeps its value
}

// Struts standing as an H take the accidental load about their major axis;
// turned as an I, the moduli swap and the load bends the minor axis.
TEST_F(CofferdamFrameTest, StrutOrientationDecidesTheAxisOfBending) {
    DesignInput.CofferdamWidth = 4.7f;  // 4 m width struts
    DesignInput.CofferdamLength = 12.1f;
    Props[1].StrutSpacing = 5;
    // UC 300: g = 117.8 x 9.81 / 1000 = 1.15562 kN/m, l = 4 m, Q = 20 kN.
    // As H: Mxx = g l^2 / 8 + Q l / 4 = 2.31124 + 20 = 22.31124 kNm.
    // As I: Mxx = 2.31124 on Zyy 600 cm3, Myy = 20 on Zxx 1670 cm3:
    //   Fbc = (2.31124 / 600000 + 20 / 1670000) 1e6 = 15.8283 N/mm2.
    // Radius of gyration sqrt(9000 / 150) = 7.746 cm either way:
    //   slenderness 4000 / 77.46 = 51.64. D/T 300 / 20 = 15.
    struct Case {
        Integer type;
        double mxx, myy, zxx, fbc;
    };
    const Case cases[] = {{3, 22.31124, 0, 1670000, 22.31124 / 1670000 * 1e6}, {4, 2.31124, 20, 600000, 15.8283}};
    for (const Case& c : cases) {
        Props[1].StrutType = c.type;
        DesignFrame(CurrentFrame);
        ASSERT_EQ(FrameDesignFailed, 0);
        const FrameCheckRecord& r = FrameChecks[6];
        EXPECT_NEAR(r.BendingXX, c.mxx, 1e-4) << c.type;
        EXPECT_NEAR(r.BendingYY, c.myy, 1e-4) << c.type;
        EXPECT_NEAR(r.ModulusXX, c.zxx, 1e-2) << c.type;
        EXPECT_NEAR(r.Fbc, c.fbc, 1e-3) << c.type;
        EXPECT_NEAR(r.Slenderness, 51.64, 1e-2) << c.type;
        EXPECT_NEAR(r.DepthThickness, 15, 1e-5) << c.type;
        EXPECT_NEAR(r.ShearArea, 3600, 1e-3) << c.type;
    }
}

// Without the table file the I and H rows cannot have a permissible bending
// stress: they say so and fail, while a tube (no table needed) still checks.
TEST_F(CofferdamFrameTest, MissingTableLeavesBendingNotDetermined) {
    std::filesystem::remove(dir_ / "STEEL449.LIB");
    const FrameDesignResult& design = DesignFrame(CurrentFrame);
    ASSERT_EQ(FrameDesignFailed, 0);
    // One message per read, one read per waling row, returned with the
    // design: no box is opened.
    EXPECT_TRUE(backend.Messages().empty());
    ASSERT_EQ(design.diagnostics.size(), 4u);
    for (const Diagnostic& d : design.diagnostics)
        EXPECT_NE(d.text.find("STEEL449.LIB\rPlease reinstall this file"), std::string::npos) << d.text;
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(PbcNotDetermined[std::size_t(r)], kTrue) << r;
        EXPECT_EQ(FrameChecks[std::size_t(r)].CheckStatus, 3) << r;
        EXPECT_EQ(FrameCheckCellText(r, 12), "not determined");
        EXPECT_EQ(FrameCheckCellText(r, 18), "not determined");
        EXPECT_EQ(FrameCheckCellText(r, 22), "not determined");
        EXPECT_NE(FrameCheckCellText(r, 19), "not determined");
    }
    EXPECT_EQ(FrameChecks[6].Pbc, 180);
    EXPECT_EQ(PbcNotDetermined[6], 0);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "STEEL449.LIB"));
}

// The table's cells through their patterns: areas in cm2, moduli in cm3,
// whole numbers, ratios with two decimals and no leading zero, zero blank.
TEST_F(CofferdamFrameTest, CheckTableCellTexts) {
    ClearFrameChecks();
    FrameCheckRecord& r = FrameChecks[6];
    r.Area = 7150;
    r.ModulusXX = 1260000;
    r.BendingRatio = 0.85f;
    r.AxialRatio = 1.2f;
    r.DepthThickness = 0;
    r.AxialForce = -12;
    EXPECT_EQ(FrameCheckCellText(6, 5), "72");
    EXPECT_EQ(FrameCheckCellText(6, 7), "1260");
    EXPECT_EQ(FrameCheckCellText(6, 18), ".85");
    EXPECT_EQ(FrameCheckCellText(6, 19), "1.20");
    EXPECT_EQ(FrameCheckCellText(6, 11), "");
    EXPECT_EQ(FrameCheckCellText(6, 1), "-12");
    EXPECT_EQ(FrameCheckCaption(1), "Waling axial");
    EXPECT_EQ(FrameCheckCaption(7), "Length struts");
    EXPECT_EQ(FrameCheckLabel(10), "L/Ryy");
    EXPECT_EQ(FrameCheckUnits(22), "Ratio");
}

}  // namespace
