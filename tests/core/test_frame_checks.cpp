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
// minor-axis radius sqrt(1500/80) = 4.3301 cm, slenderness 69.282 (Pc:
// eta 0.14400, Co 431.795, d 381.987, Pc 123.958), D/T 400 / 16 = 25, Pbc
// between the printed rows 65 (164) and 70 (159): 164 - 4.282 = 159.72 -> 160.
//   Axial: the long sides carry w (4.0 + 0.4) / 2 = 220 kN: Fc 27.5, ratio
//   0.2218. Vertical bending (1.5 + 62.8 x 9.81 / 1000) 3^2 / 8 = 2.3806 kNm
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
    EXPECT_NEAR(a.Slenderness, 69.282, 1e-3);
    EXPECT_NEAR(a.DepthThickness, 25, 1e-5);
    EXPECT_EQ(a.Pbc, 160);
    EXPECT_NEAR(a.Pc, 123.958, 0.01);
    EXPECT_NEAR(a.Fc, 27.5, 1e-3);
    EXPECT_NEAR(a.BendingYY, 2.3806, 1e-4);
    EXPECT_NEAR(a.Fbc, 14.879, 1e-2);
    EXPECT_NEAR(a.AxialRatio, 0.2218, 1e-4);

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

// Each waling row takes the largest value of its kind at any waling end,
// with the other forces at that end; only between equal values does the
// companion decide (the larger moment for axial force and shear, the larger
// axial force for the end moment). A value a little larger than the one held
// (here under 3 %) still replaces it. Forces put on two members, both ends
// alike: axial N, shear V, moment M.
TEST_F(CofferdamFrameTest, WalingRowsTakeTheLargestValueWithItsForces) {
    DesignFrame(CurrentFrame);  // the ring: four walings
    ASSERT_EQ(FrameDesignFailed, 0);
    struct Member {
        double N, V, M;
    };
    struct Case {
        const char* name;
        int row;
        Member first, second;
        Member taken;
    };
    const Case cases[] = {
        {"axial 2 % larger, smaller moment", 1, {100, 0, 50}, {102, 0, 10}, {102, 0, 10}},
        {"axial 2 % smaller, larger moment", 1, {102, 0, 10}, {100, 0, 50}, {102, 0, 10}},
        {"axial equal: the larger moment", 1, {100, 0, 10}, {100, 0, 50}, {100, 0, 50}},
        {"axial 10 % larger", 1, {100, 0, 50}, {110, 0, 10}, {110, 0, 10}},
        {"end moment 1 % larger, smaller axial", 2, {300, 0, 67.98}, {250, 0, 68.63}, {250, 0, 68.63}},
        {"end moment equal: the larger axial", 2, {250, 0, 68}, {300, 0, 68}, {300, 0, 68}},
        {"end shear 2.1 % larger", 4, {250, 193.71, 40}, {240, 197.85, 20}, {240, 197.85, 20}},
        {"end shear equal: the larger moment", 4, {250, 197.85, 20}, {240, 197.85, 40}, {240, 197.85, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemberEndForces.Dim(1, FrameMemberCount);
        MemberEndForces(1, 1) = MemberForceRecord{c.first.N, c.first.V, c.first.M, c.first.N, c.first.V, c.first.M};
        MemberEndForces(1, 2) = MemberForceRecord{c.second.N, c.second.V, c.second.M, c.second.N, c.second.V, c.second.M};
        CheckFrameMembers();
        const FrameCheckRecord& r = FrameChecks[std::size_t(c.row)];
        EXPECT_NEAR(r.AxialForce, c.taken.N, 1e-4);
        EXPECT_NEAR(r.ShearForce, c.taken.V, 1e-4);
        EXPECT_NEAR(r.BendingXX, c.taken.M, 1e-4);
    }
}

// A ring pinned at its corners: every side spans simply supported, its end
// shears w l / 2. Sides of 7.9 m (met first, up the side x = 0) and 8.0 m
// (internal 8.6 x 8.7 m, overall 8.3 x 8.4 m, less the 0.4 m waling depth):
// 100 x 7.9 / 2 = 395 kN and 100 x 8.0 / 2 = 400 kN, 1.3 % apart. The shear
// row takes 400 kN on 400 x 9 mm of web: Fq 111.11 N/mm2, ratio 1.0101
// against Pq 110: the waling fails in shear (395 kN would pass at 0.9975).
TEST_F(CofferdamFrameTest, WalingShearRowTakesTheLargestEndShear) {
    DesignInput.CofferdamLength = 8.6f;
    DesignInput.CofferdamWidth = 8.7f;
    CofferdamInput.CornerPins = kTrue;
    DesignFrame(CurrentFrame);
    ASSERT_EQ(FrameDesignFailed, 0);
    ASSERT_NEAR(FrameCentreLength, 7.9, 1e-5);
    ASSERT_NEAR(FrameCentreWidth, 8.0, 1e-5);
    ASSERT_NEAR(std::fabs(Ends(1).ShearStart), 395, 1e-3);
    const FrameCheckRecord& v = FrameChecks[4];
    EXPECT_NEAR(v.ShearForce, 400, 1e-3);
    EXPECT_NEAR(v.Fq, 111.111, 1e-3);
    EXPECT_NEAR(v.ShearRatio, 1.0101, 1e-4);
    EXPECT_EQ(v.CheckStatus, 3);
    EXPECT_EQ(FrameChecks[1].CheckStatus, 3);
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
    EXPECT_NEAR(FrameChecks[1].Pc, 123.958, 0.01);  // Ys 270 at slenderness 69.282
    EXPECT_EQ(Props[1].WalingGrade, 43);            // the project keeps its value
}

// Self weight always bends a strut in the vertical plane: about its minor
// axis standing as an H (web horizontal), about its major axis turned as an
// I (web vertical); the accidental load is taken in the plane where the
// section is weaker. Every section keeps its own moduli, XX on Zxx.
// Width struts 4 m long (internal 12.1 x 4.7 m, struts at 5 m), Q = 20 kN.
//   UC 300: g = 117.8 x 9.81 / 1000 = 1.155618 kN/m, g l^2 / 8 = 2.311236 kNm,
//   Q l / 4 = 20 kNm; Zxx 1670, Zyy 600 cm3.
//   As H: both vertical, about YY: 22.311236 kNm / 600 cm3 = 37.1854 N/mm2.
//   As I: self weight about XX, 2.311236 / 1670 = 1.38398; the load in plan,
//   about YY, 20 / 600 = 33.33333; Fbc 34.7173 N/mm2.
//   Tube (40 kg/m, Z 300 cm3): g l^2 / 8 = 0.7848 about XX (vertical), 20
//   about YY (in plan, the same modulus): Fbc 69.283 N/mm2.
// Radius of gyration of the UC sqrt(9000 / 150) = 7.746 cm either way:
// slenderness 4000 / 77.46 = 51.64; D/T 300 / 20 = 15.
TEST_F(CofferdamFrameTest, StrutSelfWeightBendsVerticallyAndTheLoadWhereItGoverns) {
    DesignInput.CofferdamWidth = 4.7f;
    DesignInput.CofferdamLength = 12.1f;
    Props[1].StrutSpacing = 5;
    struct Case {
        Integer type;
        double mxx, myy, zxx, zyy, fbc;
        Integer selfWeightAxis, accidentalAxis;
        bool vertical;
        double shearArea;
    };
    // Shear areas: as an H all the shear is vertical, across the web, in the
    // flanges, 2 x 300 x 20 = 12000 mm2; as an I the self weight's shear is
    // in the web, 300 x 12 = 3600 mm2, and the load's in plan in the
    // flanges: both on the smaller, 3600 mm2.
    const Case cases[] = {
        {1, 0.7848, 20, 300000, 300000, 69.283, 1, 2, false, 2500},
        {3, 0, 22.311236, 1670000, 600000, 37.1854, 2, 2, true, 12000},
        {4, 2.311236, 20, 1670000, 600000, 34.7173, 1, 2, false, 3600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Props[1].StrutType = c.type;
        const FrameDesignResult& design = DesignFrame(CurrentFrame);
        ASSERT_EQ(FrameDesignFailed, 0);
        const FrameCheckRecord& r = FrameChecks[6];
        EXPECT_NEAR(r.BendingXX, c.mxx, 1e-4);
        EXPECT_NEAR(r.BendingYY, c.myy, 1e-4);
        EXPECT_NEAR(r.ModulusXX, c.zxx, 1e-2);
        EXPECT_NEAR(r.ModulusYY, c.zyy, 1e-2);
        EXPECT_NEAR(r.Fbc, c.fbc, 1e-3);
        EXPECT_EQ(design.SelfWeightAxis, c.selfWeightAxis);
        EXPECT_EQ(design.AccidentalAxis, c.accidentalAxis);
        EXPECT_EQ(design.AccidentalVertical, c.vertical);
        EXPECT_NEAR(r.ShearArea, c.shearArea, 1e-3);
        if (c.type != 1) {
            EXPECT_NEAR(r.Slenderness, 51.64, 1e-2);
            EXPECT_NEAR(r.DepthThickness, 15, 1e-5);
        }
    }
}

// A strut's shear lies in the plates that run in its plane: standing as an
// H (web horizontal) the vertical shear of self weight and of the vertical
// accidental load crosses the web and is carried by the two flanges, 2 B T;
// turned as an I the self weight's shear is in the web, D t, and the load's
// in plan in the flanges, the two added on the smaller area. Catalogue
// sections as width struts 4 m long (internal 12.1 x 4.7 m, struts at 5 m),
// Q = 100 kN, g = mass x 9.81 / 1000, shear g l / 2 + Q:
//   UB 610 x 178 x 82 as H (S275): 81.8 kg/m, 0.802458 x 2 + 100 =
//     101.604916 kN on 2 x 177.9 x 12.8 = 4554.24 mm2: Fq 22.3100, ratio
//     22.3100 / 110 = 0.20282 (D t = 598.6 x 10.0 = 5986 would read 16.97).
//   UB 254 x 102 x 22 as H (S275): 22 kg/m, 100.43164 kN on 2 x 101.6 x 6.8
//     = 1381.76 mm2: Fq 72.6839, ratio 0.66076 (D t = 1447.8 mm2).
//   UC 305 x 305 x 118 as H (S355): 117.9 kg/m, 102.313198 kN on 2 x 307.4
//     x 18.7 = 11496.76 mm2: Fq 8.8993, ratio 8.8993 / 140 = 0.063566.
//   UC 305 x 305 x 118 as I (S355): web 314.5 x 12 = 3774 mm2, flanges
//     11496.76 mm2: 102.313198 kN on 3774 mm2, Fq 27.1100, ratio 0.19364.
TEST_F(CofferdamFrameTest, StrutShearLiesInThePlatesOfItsPlane) {
    const CatalogueState built = framefixture::BuiltInCatalogues();
    struct Case {
        const char* section;
        bool ub;
        Integer strutType, grade;
        double shear, area, fq, ratio;
    };
    const Case cases[] = {
        {"UB 610 x 178 x 82", true, 2, 0, 101.604916, 4554.24, 22.3100, 0.20282},
        {"UB 254 x 102 x 22", true, 2, 0, 100.43164, 1381.76, 72.6839, 0.66076},
        {"UC 305 x 305 x 118", false, 3, 1, 102.313198, 11496.76, 8.8993, 0.063566},
        {"UC 305 x 305 x 118", false, 4, 1, 102.313198, 3774, 27.1100, 0.19364},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.section << " type " << c.strutType);
        ResetFrame();
        UseSection(built, c.ub, c.section);
        DesignInput.CofferdamWidth = 4.7f;
        DesignInput.CofferdamLength = 12.1f;
        CofferdamInput.StrutAccidentalLoad = 100;
        PropRecord& p = Props[1];
        p.StrutSpacing = 5;
        p.StrutType = c.strutType;
        p.StrutUBNumber = p.StrutUCNumber = 2;
        p.StrutGrade = c.grade;
        const FrameDesignResult& design = DesignFrame(CurrentFrame);
        ASSERT_TRUE(design.ok);
        const FrameCheckRecord& r = FrameChecks[6];
        EXPECT_NEAR(r.EffectiveLength, 4000, 1e-2);
        EXPECT_NEAR(r.ShearForce, c.shear, 1e-4);
        EXPECT_NEAR(r.ShearArea, c.area, 1e-2);
        EXPECT_NEAR(r.Fq, c.fq, 1e-3);
        EXPECT_NEAR(r.ShearRatio, c.ratio, 1e-4);
        // Every strut row takes the same section values.
        EXPECT_EQ(FrameChecks[5].ShearArea, r.ShearArea);
        EXPECT_EQ(FrameChecks[7].ShearArea, r.ShearArea);
    }
}

// Two 16 x 10 m cofferdams of catalogue sections (a diaphragm wall: overall
// 15.7 x 9.7 m), pinned at the corners and at the struts so that a strut
// carries the halves of the waling spans either side of it; Q = 20 kN.
//
// a) Single UB 406 x 178 x 60 walings and struts as H, S275, struts at 5 m:
//    d = 406.4 mm, centrelines 15.2936 x 9.2936 m; width struts at y =
//    2.6468, 7.6468 and 12.6468 m, one length strut at x = 4.6468 m crossing
//    them, so each width strut is two pieces of 4.6468 m. w = 39.72 kN/m:
//    the middle width strut carries w (5 + 5) / 2 = 198.6 kN.
//    UB 406 x 178 x 60: A 76.5 cm2, Iyy 1200 cm4, Zxx 1060, Zyy 135 cm3,
//    D 406.4, T 12.8 mm, 60.1 kg/m.
//    g = 0.589581 kN/m: g l^2 / 8 = 1.59133, Q l / 4 = 23.234, both in the
//    vertical plane, about YY: 24.82533 kNm / 135 cm3 = 183.891 N/mm2.
//    ry = sqrt(1200 / 76.5) = 3.96059 cm, l/ry = 117.326, D/T 31.75: Pbc
//    (S275, rows 110 / 120, D/T 30 / 35): 115 - 7.326 x 9 / 10 = 108.41 ->
//    108; 111 - 7.326 = 103.67 -> 104; 108 - 1.75 x 4 / 5 = 106.6.
//    Pc at 117.326: eta 0.41297, Co 150.563, d 241.371, Pc 63.929.
//    Fc = 198.6 / 7650 = 25.961 N/mm2: axial 0.40609; bending 1.72506;
//    together 2.1311, the strut fails (on Zxx it read 0.626 and passed).
// b) UC 305 x 305 x 118 walings as H, struts turned as I, S355, struts at
//    10 m: d = 314.5 mm, centrelines 15.3855 x 9.3855 m; one width strut at
//    mid-length, no length strut, so the strut is one piece of 9.3855 m.
//    w = 58.54 kN/m: w L / 2 = 450.33 kN.
//    UC 305 x 305 x 118: A 150 cm2, Iyy 9060 cm4, Zxx 1760, Zyy 589 cm3,
//    D 314.5, T 18.7 mm, 117.9 kg/m.
//    g = 1.156599 kN/m: g l^2 / 8 = 12.7353 kNm vertical, about XX, on
//    1760 cm3: 7.2360 N/mm2; Q l / 4 = 46.9275 kNm in plan, about YY, on
//    589 cm3: 79.6732 N/mm2; Fbc 86.909 N/mm2.
//    ry = sqrt(9060 / 150) = 7.77174 cm, l/ry = 120.764, D/T 16.818: Pbc
//    (S355, rows 120 / 130, D/T 15 / 20): 162 - 0.764 x 8 / 10 = 161.39 ->
//    161; 145 - 0.764 = 144.24 -> 144; 161 - 1.818 x 17 / 5 = 154.818.
//    Pc at 120.764: 65.978. Fc = 450.33 / 15000 = 30.022: axial 0.45503;
//    bending 0.56136; together 1.0164, the strut fails (self weight on Zyy
//    and the load on Zxx read 0.767 and passed).
TEST_F(CofferdamFrameTest, CatalogueStrutsBentTheWayTheyStand) {
    const CatalogueState built = framefixture::BuiltInCatalogues();
    struct Case {
        const char* name;
        bool ub;
        const char* section;
        Integer walingType, strutType, grade;
        double spacing, load;
        double piece, axial, mxx, myy, fbc, pbc, pc, bending, axialRatio, together;
        bool crossings;
    };
    const Case cases[] = {
        {"UB as H", true, "UB 406 x 178 x 60", 2, 2, 0, 5, 39.72,  //
         4646.8, 198.6, 0, 24.82533, 183.891, 106.6, 63.929, 1.72506, 0.40609, 2.1311, true},
        {"UC as I", false, "UC 305 x 305 x 118", 3, 4, 1, 10, 58.54,  //
         9385.5, 450.33, 12.7353, 46.9275, 86.909, 154.818, 65.978, 0.56136, 0.45503, 1.0164, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetFrame();
        UseSection(built, c.ub, c.section);
        DesignInput.CofferdamLength = 16;
        DesignInput.CofferdamWidth = 10;
        CofferdamInput.CornerPins = kTrue;
        CofferdamInput.PropPins = kTrue;
        PropRecord& p = Props[1];
        p.WalingType = c.walingType;
        p.StrutType = c.strutType;
        p.WalingUBNumber = p.WalingUCNumber = p.StrutUBNumber = p.StrutUCNumber = 2;
        p.WalingGrade = p.StrutGrade = c.grade;
        p.StrutSpacing = c.spacing;
        p.BasicLoad = c.load;
        const FrameDesignResult& design = DesignFrame(CurrentFrame);
        ASSERT_TRUE(design.ok);

        const FrameCheckRecord& r = FrameChecks[6];
        EXPECT_NEAR(r.EffectiveLength, c.piece, 0.05);
        EXPECT_NEAR(r.AxialForce, c.axial, 1e-2);
        EXPECT_NEAR(r.BendingXX, c.mxx, 1e-3);
        EXPECT_NEAR(r.BendingYY, c.myy, 1e-3);
        EXPECT_NEAR(r.Fbc, c.fbc, 1e-2);
        EXPECT_NEAR(r.Pbc, c.pbc, 1e-3);
        EXPECT_NEAR(r.Pc, c.pc, 1e-2);
        EXPECT_NEAR(r.BendingRatio, c.bending, 2e-4);
        EXPECT_NEAR(r.AxialRatio, c.axialRatio, 2e-4);
        EXPECT_NEAR(r.BendingAxialRatio, c.together, 2e-4);
        EXPECT_EQ(r.CheckStatus, 3);

        // The pages and the table say which modulus each load took, and how
        // the struts are held where they cross.
        const std::vector<std::string> notes = StrutCheckNotes(design);
        ASSERT_EQ(notes.size(), (c.crossings ? 3u : 2u) + (c.ub ? 1u : 0u));
        EXPECT_EQ(notes[0], c.ub ? "Struts stand as an H (web horizontal): self weight bends them on Section Modulus YY"
                                 : "Struts turned as an I (web vertical): self weight bends them on Section Modulus XX");
        EXPECT_EQ(notes[1], c.ub ? "Accidental load taken vertically, on Section Modulus YY, where it gives the larger stress"
                                 : "Accidental load taken in plan, on Section Modulus YY, where it gives the larger stress");
        if (c.ub) { EXPECT_EQ(notes[2], kStrutFlangeShearNote); }
        EXPECT_EQ(StrutCrossingNote(design).empty(), !c.crossings);
        if (c.crossings) { EXPECT_EQ(notes.back(), StrutCrossingNote(design)); }
    }
}

// A waling bending about its major axis buckles sideways about its minor
// axis, and under its axial force about the axis of the smaller radius, both
// over the effective length chosen: pbc is read at l / ry (and D/T), and Pc
// is worked at l / ry. The section is UB 533 x 210 x 92 as catalogued: area
// 117.4 cm2, Ixx 55230, Iyy 2389 cm4, Zxx 2072, Zyy 228.3 cm3, D 533.1, T 15.6,
// t 10.1 mm, 92.1 kg/m.
//   ry = sqrt(2389 / 117.4) = 4.5110 cm (rx = sqrt(55230 / 117.4) = 21.690 cm)
//   D/T = 533.1 / 15.6 = 34.173
// pbc from the printed table (headings 95/110, 120/130, 130/140; D/T 30, 35),
// whole numbers along l/ry, then along D/T:
//   a) S355, struts 4.6 m apart, longest-between-props: l/ry 4600 / 45.110
//      = 101.973 (l/rx only 21.21); D/T 30: 158 + 6.973 (138 - 158) / 15 =
//      148.70 -> 149; D/T 35: 154 + 6.973 (132 - 154) / 15 = 143.77 -> 144;
//      pbc = 149 - 4.173 / 5 x 5 = 144.827. Pc at 101.973: eta 0.31195,
//      Co 199.320, d 303.249, Pc 88.795 (at l/rx it would be 196.727).
//   b) twin, S355, brackets 6 m: l/ry 133.008; D/T 30: 112 - 3.008 x 7 / 10
//      = 109.89 -> 110; D/T 35: 108 - 3.008 x 9 / 10 = 105.29 -> 105; pbc =
//      110 - 4.173 = 105.827. Pc at 133.008: 55.237.
//   c) ring of one section, S275, largest side 5.667 m: l/ry 125.626;
//      D/T 30: 106 - 5.626 x 9 / 10 = 100.94 -> 101; D/T 35: 101 - 5.626 x 7
//      / 10 = 97.06 -> 97; pbc = 101 - 4.173 x 4 / 5 = 97.662. Pc 56.857.
// Forces put on the first waling member: a span moment M at point 10, axial
// N and shear V at both ends. Vertical bending between brackets s with
// w = 1.5 + n 92.1 x 9.81 / 1000: s 3, n 1: 2.7039 kNm on 228.3 cm3 =
// 11.844 N/mm2; s 6, n 2: 14.8815 kNm on 456.6 cm3 = 32.592 N/mm2.
//   a) M 267.6, N 500, V 460: Fbc 267.6 / 2072 + 11.844 = 140.994, bending
//      0.9735; Fc 500 / 11740 = 42.589, axial 0.4796; bending + axial 1.4532;
//      Fq 460 / (533.1 x 10.1) = 85.433, shear 0.6102; bending + shear
//      (0.9735^2 + 0.6102^2) / 1.25 = 1.0561.
//   b) M 336.5, N 300, V 200: Fbc 336.5 / 4144 + 32.592 = 113.794, bending
//      1.0753; Fc 12.777, axial 0.2313, bending + axial 1.3066.
//   c) M 206.5, N 200, V 150: Fbc 206.5 / 2072 + 11.844 = 111.506, bending
//      1.1418; Fc 17.036, axial 0.2996, bending + axial 1.4414.
// Every one of them passed when read at l / rx (pbc 230, 230, 180).
TEST_F(CofferdamFrameTest, WalingBucklesAboutItsMinorAxis) {
    SteelSection ub;
    ub.Name = "UB 533 x 210 x 92";
    ub.Depth = 533.1f;
    ub.Width = 209.3f;
    ub.FlangeThickness = 15.6f;
    ub.WebThickness = 10.1f;
    ub.RootRadius = 12.7f;
    ub.Area = 117.4f;
    ub.Mass = 92.1f;
    ub.Ixx = 55230;
    ub.Zxx = 2072;
    ub.Sxx = 2360;
    ub.Iyy = 2389;
    ub.Zyy = 228.3f;
    ub.Syy = 355.6f;
    struct Case {
        const char* name;
        Integer walingType, grade, option, brackets;
        Single length, width, strutSpacing;
        double M, N, V;
        double effectiveLength, slenderness, pbc, pc, bending, axial, bendingAxial, bendingShear;
    };
    const Case cases[] = {
        {"struts 4.6 m apart", 2, 1, 1, 3, 12.1f, 4.7f, 4.6f, 267.6, 500, 460,  //
         4600, 101.973, 144.827, 88.795, 0.9735, 0.4796, 1.4532, 1.0561},
        {"twin, brackets 6 m", 1, 1, 2, 6, 12.1f, 4.7f, 4.6f, 336.5, 300, 200,  //
         6000, 133.008, 105.827, 55.237, 1.0753, 0.2313, 1.3066, 0.9391},
        {"ring, largest side", 2, 0, 0, 3, 6.5001f, 4.7f, 20, 206.5, 200, 150,  //
         5667, 125.626, 97.662, 56.857, 1.1418, 0.2996, 1.4414, 1.0942},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetFrame();
        UBSections.push_back(ub);
        UBSectionCount = 2;
        DesignInput.CofferdamLength = c.length;
        DesignInput.CofferdamWidth = c.width;
        PropRecord& p = Props[1];
        p.WalingType = c.walingType;
        p.WalingUBNumber = 2;
        p.WalingGrade = c.grade;
        p.StrutSpacing = c.strutSpacing;
        CofferdamInput.WalingLengthOption = c.option;
        CofferdamInput.BracketSpacing = c.brackets;
        DesignFrame(CurrentFrame);
        ASSERT_EQ(FrameDesignFailed, 0);

        MemberEndForces.Dim(1, FrameMemberCount);
        WalingMoments.Dim(20, WalingMemberCount);
        WalingMoments(10, 1) = c.M;
        MemberForceRecord& f = MemberEndForces(1, 1);
        f.AxialStart = f.AxialEnd = c.N;
        f.ShearStart = f.ShearEnd = c.V;
        CheckFrameMembers();

        const FrameCheckRecord& r = FrameChecks[3];
        EXPECT_NEAR(r.EffectiveLength, c.effectiveLength, 0.05);
        EXPECT_NEAR(r.Slenderness, c.slenderness, 2e-3);
        EXPECT_NEAR(r.DepthThickness, 34.173, 1e-3);
        EXPECT_NEAR(r.Pbc, c.pbc, 2e-3);
        EXPECT_NEAR(r.Pc, c.pc, 2e-3);
        EXPECT_NEAR(r.BendingRatio, c.bending, 2e-4);
        EXPECT_NEAR(r.AxialRatio, c.axial, 2e-4);
        EXPECT_NEAR(r.BendingAxialRatio, c.bendingAxial, 2e-4);
        EXPECT_NEAR(r.BendingShearRatio, c.bendingShear, 2e-4);
        EXPECT_EQ(r.CheckStatus, 3);
        EXPECT_EQ(FrameChecks[1].CheckStatus, 3);  // the waling fails
        // Every waling row reads its stresses at the same slenderness.
        for (int row = 1; row <= 4; ++row) {
            EXPECT_EQ(FrameChecks[std::size_t(row)].Slenderness, r.Slenderness) << row;
            EXPECT_EQ(FrameChecks[std::size_t(row)].Pc, r.Pc) << row;
        }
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
