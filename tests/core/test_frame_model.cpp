// The frame model of a cofferdam frame and the design driver, checked
// against the statics of closed rectangular rings and of pin-jointed frames
// worked by hand.
#include <cmath>
#include <functional>
#include <limits>

#include "test_frame_fixture.h"

namespace {

using framefixture::CofferdamFrameTest;

constexpr double w = 100;         // kN/m, the design load of the fixture
constexpr double L = 8.0;         // m, centreline length (plan y)
constexpr double W = 6.0;         // m, centreline width (plan x)
constexpr double depth = 0.4;     // m, waling depth
constexpr double tol = 1e-3;

// Moment at point p (1..20) of a span l carrying w whose end moments are
// both -Mc (hogging): sagging w x (l - x) / 2 - Mc at x = (p - 1) / 19 l.
double SpanMoment(double l, double Mc, int p) {
    const double x = (p - 1) / 19.0 * l;
    return w * x * (l - x) / 2 - Mc;
}

// A closed ring with rigid corners: with the same section all round, the
// corner rotation is compatible when the end rotations of the two sides
// cancel:  w a^3 / 24 - M a / 2 + w b^3 / 24 - M b / 2 = 0, so
//   Mc = w (a^3 + b^3) / (12 (a + b)) = w (a^2 - a b + b^2) / 12
//      = 100 (64 - 48 + 36) / 12 = 433.33 kNm.
// The ring keeps its double symmetry, so the corners stay on a rectangle and
// axial shortening bends nothing. Axial forces: each side carries half the
// load on the side across it, plus the corner load F = d w / 2 on the half
// waling depth beyond the centreline: w (W + d) / 2 = 320 kN along the long
// sides and w (L + d) / 2 = 420 kN along the short sides.
TEST_F(CofferdamFrameTest, RingWithRigidCornersMatchesTheClosedForm) {
    DesignFrame(CurrentFrame);
    ASSERT_EQ(FrameDesignFailed, 0);
    EXPECT_TRUE(IsCurrent(kCofferdamResults));
    ASSERT_EQ(WalingMemberCount, 4);
    ASSERT_EQ(FrameMemberCount, 4);
    EXPECT_NEAR(Props[1].DesignLoad, w, 1e-9);
    const double Mc = w * (L * L - L * W + W * W) / 12;
    for (int m = 1; m <= 4; ++m) {
        const bool longSide = m % 2 == 1;  // members 1 and 3 run along y
        const double l = longSide ? L : W;
        EXPECT_NEAR(FrameMembers[std::size_t(m)].length, l, 1e-5) << m;
        EXPECT_NEAR(std::fabs(Ends(m).MomentStart), Mc, 0.05) << m;
        EXPECT_NEAR(std::fabs(Ends(m).MomentEnd), Mc, 0.05) << m;
        EXPECT_NEAR(std::fabs(Ends(m).AxialStart), w * ((longSide ? W : L) + depth) / 2, 0.05) << m;
        EXPECT_NEAR(std::fabs(Ends(m).ShearStart), w * l / 2, 0.05) << m;
        // Along the member: the corners hog, the span sags by w x (l - x) / 2.
        EXPECT_NEAR(std::fabs(WalingMoments(1, m)), Mc, 0.05) << m;
        EXPECT_NEAR(std::fabs(WalingMoments(20, m)), Mc, 0.05) << m;
        for (int p : {5, 10, 14}) {
            const double expected = SpanMoment(l, Mc, p);
            // Hogging has the sign of the corner moment, sagging the other.
            const double hogSign = WalingMoments(1, m) > 0 ? 1 : -1;
            EXPECT_NEAR(WalingMoments(p, m), -hogSign * expected, 0.05) << m << " " << p;
        }
    }
    // Long side mid-span 800 - 433.3 = 366.7 kNm sagging; the short side only
    // just sags: 450 - 433.3 = 16.7 kNm. The largest value is the corner's.
    EXPECT_NEAR(WalingMoments(0, 1), Mc, 0.05);
    EXPECT_NEAR(std::fabs(SpanMoment(L, Mc, 10)), 364.45, 0.01);
}

// With the corners pinned each side spans simply supported between corners:
// no moment at any corner, w l^2 / 8 at mid-span (800 and 450 kNm). The 20
// points miss mid-span; points 10 and 11 lie 9/19 and 10/19 along:
// w x (l - x) / 2 = 797.78 kNm on the 8 m sides, 448.75 kNm on the 6 m sides.
TEST_F(CofferdamFrameTest, RingWithPinnedCornersSpansSimplySupported) {
    CofferdamInput.CornerPins = kTrue;
    DesignFrame(CurrentFrame);
    ASSERT_EQ(FrameDesignFailed, 0);
    // Nothing but the two sides along y runs from corner to corner unbraced
    // and unstrutted: those are released at both ends, the others run on.
    EXPECT_EQ(FrameMembers[1].pins, 11);
    EXPECT_EQ(FrameMembers[2].pins, 0);
    EXPECT_EQ(FrameMembers[3].pins, 11);
    EXPECT_EQ(FrameMembers[4].pins, 0);
    for (int m = 1; m <= 4; ++m) {
        const double l = m % 2 == 1 ? L : W;
        // Sizes are worked in single precision: 8 m comes out as 7.9999998.
        EXPECT_NEAR(Ends(m).MomentStart, 0, 1e-6) << m;
        EXPECT_NEAR(Ends(m).MomentEnd, 0, 1e-6) << m;
        EXPECT_NEAR(std::fabs(Ends(m).ShearStart), w * l / 2, 1e-3) << m;
        EXPECT_NEAR(WalingMoments(0, m), SpanMoment(l, 0, 10), 1e-3) << m;
    }
    EXPECT_NEAR(WalingMoments(0, 1), 797.78, 0.01);
    EXPECT_NEAR(WalingMoments(0, 2), 448.75, 0.01);
    EXPECT_NEAR(std::fabs(Ends(1).AxialStart), w * (W + depth) / 2, 1e-3);
    EXPECT_NEAR(std::fabs(Ends(2).AxialStart), w * (L + depth) / 2, 1e-3);
}

// b = 2 width struts and c = 1 length strut, no braces: P = 2b + 2c + 4 = 10
// perimeter joints, corners 1, 4, 6, 9, crossings 11 and 12, walings 1..10,
// width strut pieces 11..14 and length strut pieces 15..17.
TEST_F(CofferdamFrameTest, NumberingOfAStruttedFrame) {
    DesignInput.CofferdamLength = 12.1f;  // 11.8 overall, 11.4 centreline: Int(11.4 / 5) = 2
    Props[1].StrutSpacing = 5;            // across the 6 m width: Int(6 / 5) = 1
    DesignFrame(CurrentFrame);
    ASSERT_EQ(FrameDesignFailed, 0);
    ASSERT_EQ(WidthStrutCount, 2);
    ASSERT_EQ(LengthStrutCount, 1);
    EXPECT_EQ(CornerJoints[1], 1);
    EXPECT_EQ(CornerJoints[2], 4);
    EXPECT_EQ(CornerJoints[3], 6);
    EXPECT_EQ(CornerJoints[4], 9);
    EXPECT_EQ(CornerJoints[5], 11);
    EXPECT_EQ(FrameJointCount, 12);
    EXPECT_EQ(WalingMemberCount, 10);
    EXPECT_EQ(StrutMemberCount, 7);
    EXPECT_EQ(FrameMemberCount, 17);

    // Width struts centred on the 11.4 m side at 5 m: y = 3.2 and 8.2; the
    // length strut in the middle of the 6 m side: x = 3.
    struct JointAt {
        int j;
        double x, y;
    };
    const JointAt joints[] = {{1, 0, 0}, {2, 0, 3.2}, {3, 0, 8.2}, {4, 0, 11.4}, {5, 3, 11.4}, {6, 6, 11.4},
                              {7, 6, 8.2}, {8, 6, 3.2}, {9, 6, 0}, {10, 3, 0}, {11, 3, 3.2}, {12, 3, 8.2}};
    for (const JointAt& e : joints) {
        EXPECT_NEAR(FrameJoints[std::size_t(e.j)].x, e.x, 1e-5) << e.j;
        EXPECT_NEAR(FrameJoints[std::size_t(e.j)].y, e.y, 1e-5) << e.j;
    }
    // Members after the ends were turned so that each starts at its lower
    // joint: the closing waling, the last piece of every strut.
    struct MemberIs {
        int m, js, je;
        bool reversed;
    };
    const MemberIs members[] = {{9, 9, 10, false}, {10, 1, 10, true},  {11, 2, 11, false}, {12, 8, 11, true},
                                {13, 3, 12, false}, {14, 7, 12, true}, {15, 10, 11, false}, {16, 11, 12, false},
                                {17, 5, 12, true}};
    for (const MemberIs& e : members) {
        EXPECT_EQ(FrameMembers[std::size_t(e.m)].js, e.js) << e.m;
        EXPECT_EQ(FrameMembers[std::size_t(e.m)].je, e.je) << e.m;
        EXPECT_EQ(MemberReversed[std::size_t(e.m)], e.reversed ? kTrue : 0) << e.m;
        if (e.m > 10) {
            EXPECT_EQ(FrameMembers[std::size_t(e.m)].pins, 11) << e.m;
        }
    }
    // The load keeps pushing inward on the closing waling once it is turned.
    EXPECT_EQ(MemberLoads[10].fy1, w);
    EXPECT_EQ(MemberLoads[9].fy1, -w);
    // Crossings are held against rotation only.
    EXPECT_EQ(FrameJoints[11].sz, -1);
    EXPECT_EQ(FrameJoints[11].sx, 0);
    // Corner loads: F = 0.4 x 100 / 2 = 20 kN each way, into the cofferdam.
    EXPECT_EQ(JointLoadCount, 4);
    EXPECT_NEAR(JointLoads[1].fx, 20, 1e-5);
    EXPECT_NEAR(JointLoads[1].fy, 20, 1e-5);
    EXPECT_NEAR(JointLoads[3].fx, -20, 1e-5);
    EXPECT_NEAR(JointLoads[3].fy, -20, 1e-5);
    EXPECT_EQ(JointLoads[3].j, 6);
}

// Braces and no struts: the four walings split at the eight brace ends, the
// four braces pinned; only the brace at corner 1 runs from a higher joint.
TEST_F(CofferdamFrameTest, BracedFrameWithoutStruts) {
    Props[1].Brace = kTrue;
    Props[1].BraceOffset = 2;
    CofferdamInput.CornerPins = kTrue;
    CofferdamInput.PropPins = kTrue;
    DesignFrame(CurrentFrame);
    ASSERT_EQ(FrameDesignFailed, 0);
    EXPECT_EQ(FrameJointCount, 12);
    EXPECT_EQ(FrameMemberCount, 16);
    EXPECT_EQ(FrameMembers[13].js, 2);
    EXPECT_EQ(FrameMembers[13].je, 12);
    EXPECT_EQ(MemberReversed[13], kTrue);
    for (int m = 14; m <= 16; ++m) EXPECT_EQ(MemberReversed[std::size_t(m)], 0) << m;
    // Brace ends 2 m along each waling from the corner: the brace at corner 1
    // runs from (0, 2) to (2, 0), 2 sqrt 2 m long.
    EXPECT_NEAR(FrameMembers[13].length, 2 * std::sqrt(2.0), 1e-9);
    for (int m = 1; m <= FrameMemberCount; ++m) {
        const int code = FrameMembers[std::size_t(m)].pins;
        EXPECT_TRUE(code == 0 || code == 1 || code == 10 || code == 11) << m << " " << code;
    }
    // The normals of the drawing: unit vectors on the left of each member.
    EXPECT_FLOAT_EQ(MemberNormalX[1], -1);  // up the side x = 0
    EXPECT_FLOAT_EQ(MemberNormalY[1], 0);
}

// Both pin options on: every waling span is simply supported between struts
// and corners, so the frame is statically determinate. On the 11.4 m sides
// the struts at 3.2 and 8.2 m cut spans of 3.2, 5 and 3.2 m; each width
// strut carries the halves of its two spans: 100 (3.2 + 5) / 2 = 410 kN.
// The 5 m spans sag w l^2 / 8 = 312.5 kNm at mid-span, which no point hits:
// the largest point value is 100 x 2.368 x 2.632 / 2 = 311.6 kNm.
TEST_F(CofferdamFrameTest, PinJointedFrameIsStaticallyDeterminate) {
    DesignInput.CofferdamLength = 12.1f;
    DesignInput.CofferdamWidth = 6.7f;
    Props[1].StrutSpacing = 5;
    Props[1].StrutType = 1;
    CofferdamInput.CornerPins = kTrue;
    CofferdamInput.PropPins = kTrue;
    DesignInput.CofferdamWidth = 4.7f;  // 4 m across: no length strut, Int(4 / 5) = 0
    DesignFrame(CurrentFrame);
    ASSERT_EQ(FrameDesignFailed, 0);
    ASSERT_EQ(WidthStrutCount, 2);
    ASSERT_EQ(LengthStrutCount, 0);
    // Joints: 1, struts 2 and 3, corner 4, corner 5, struts 6 and 7, corner 8.
    const int codes[] = {0, 11, 1, 1, 0, 11, 1, 1, 0};
    for (int m = 1; m <= 8; ++m) EXPECT_EQ(FrameMembers[std::size_t(m)].pins, codes[m]) << m;
    for (int m = 9; m <= 10; ++m) EXPECT_NEAR(std::fabs(Ends(m).AxialStart), 410, 1e-3) << m;
    EXPECT_NEAR(WalingMoments(0, 2), 311.63, 0.01);  // the 5 m span
    for (int m = 1; m <= 8; ++m) {
        EXPECT_NEAR(Ends(m).MomentStart, 0, 1e-6) << m;
        EXPECT_NEAR(Ends(m).MomentEnd, 0, 1e-6) << m;
    }
    EXPECT_NEAR(FrameChecks[6].AxialForce, 410, 1e-3);
    EXPECT_EQ(FrameChecks[7].AxialForce, 0);
}

// Each frame is designed with its own sections and strut layout, and the
// design load is the larger of the factored analysis force and the minimum.
TEST_F(CofferdamFrameTest, DesignLoadIsTheLargerOfFactoredAndMinimum) {
    struct Case {
        double basic, factor, minimum, expected;
    };
    const Case cases[] = {{100, 1.15, 0, 115}, {100, 1.15, 150, 150}, {100, 1.5, 150, 150}, {0, 1.15, 0, 0}};
    for (const Case& c : cases) {
        Props[1].BasicLoad = c.basic;
        Props[1].LoadFactor = c.factor;
        Props[1].MinimumLoad = c.minimum;
        DesignFrame(CurrentFrame);
        EXPECT_NEAR(Props[1].DesignLoad, c.expected, 1e-4);
    }
}

TEST_F(CofferdamFrameTest, NoFrameDesignsNothing) {
    CurrentFrame = 0;
    FrameMemberCount = 0;
    DesignFrame(CurrentFrame);
    EXPECT_TRUE(IsOutOfDate(kCofferdamResults));
    EXPECT_EQ(FrameMemberCount, 0);
    EXPECT_EQ(Props[1].DesignLoad, 0);
}

// Frames that cannot be modelled are failed designs: the stale flag stays
// set, every check row fails, and nothing reads as a pass.
TEST_F(CofferdamFrameTest, FramesThatCannotBeModelledFail) {
    struct Case {
        const char* what;
        void (*set)();
    };
    const Case cases[] = {
        {"strut type 7", [] { Props[1].StrutType = 7; }},
        {"strut type 0", [] { Props[1].StrutType = 0; }},
        {"load not a number", [] { Props[1].LoadFactor = std::numeric_limits<double>::quiet_NaN(); }},
        {"infinite load", [] { Props[1].MinimumLoad = std::numeric_limits<double>::infinity(); }},
        {"brace offset not a number",
         [] {
             Props[1].Brace = kTrue;
             Props[1].BraceOffset = std::numeric_limits<double>::quiet_NaN();
         }},
        {"negative brace offset",
         [] {
             Props[1].Brace = kTrue;
             Props[1].BraceOffset = -1;
         }},
        {"plan too small", [] { DesignInput.CofferdamWidth = 0.5f; }},
        {"strut spacing not a number", [] { Props[1].StrutSpacing = std::numeric_limits<double>::quiet_NaN(); }},
        {"section with no area", [] { UBSections[1].Area = 0; }},
    };
    for (const Case& c : cases) {
        ResetFrame();
        c.set();
        MarkResultsOutOfDate(kCofferdamResults);
        DesignFrame(CurrentFrame);
        EXPECT_EQ(FrameDesignFailed, kTrue) << c.what;
        EXPECT_TRUE(IsOutOfDate(kCofferdamResults)) << c.what;
        for (int r = 1; r <= kFrameCheckRows; ++r) {
            EXPECT_EQ(FrameChecks[std::size_t(r)].CheckStatus, 3) << c.what << " row " << r;
            EXPECT_FALSE(std::isnan(FrameChecks[std::size_t(r)].Fc)) << c.what;
        }
        EXPECT_EQ(FrameFailedText(1), "Analysis of frame 1 failed!");
    }
}

// A project file can hold any plan size: a frame whose model would be too
// large fails at once instead of building millions of joints.
TEST_F(CofferdamFrameTest, HugeFramesFailWithoutBuildingTheModel) {
    DesignInput.CofferdamLength = 1.0e9f;
    DesignInput.CofferdamWidth = 1.0e9f;
    Props[1].StrutSpacing = 0.5;
    FrameJointCount = 0;
    DesignFrame(CurrentFrame);
    EXPECT_EQ(FrameDesignFailed, kTrue);
    EXPECT_EQ(FrameJointCount, 0);
}

// A frame the solver finds unstable is a failed design, not a frame of zero
// forces that passes: struts of next to no area leave the walings pinned at
// the struts free to swing on the side away from the supports.
TEST_F(CofferdamFrameTest, UnstableFrameIsAFailedDesign) {
    DesignInput.CofferdamLength = 12.1f;
    DesignInput.CofferdamWidth = 4.7f;
    Props[1].StrutSpacing = 5;
    CofferdamInput.CornerPins = kTrue;
    CofferdamInput.PropPins = kTrue;
    TubeSections[1].Area = 1e-30f;
    const FrameDesignResult& design = DesignFrame(CurrentFrame);
    // The solver's message comes back with the design; no box is opened.
    EXPECT_TRUE(backend.Messages().empty());
    ASSERT_EQ(design.diagnostics.size(), 1u);
    EXPECT_EQ(design.diagnostics[0].text, kFrameFailureMessage);
    EXPECT_EQ(design.diagnostics[0].icon, platform::Icon::Exclamation);
    EXPECT_EQ(SolverError, kTrue);
    EXPECT_EQ(FrameDesignFailed, kTrue);
    EXPECT_TRUE(IsOutOfDate(kCofferdamResults));
    EXPECT_EQ(FrameChecks[6].CheckStatus, 3);
}

// Each frame keeps a design of its own. Frame 1 is the ring of the first
// test (corner moment Mc = 433.33 kNm under 100 kN/m, axial forces 320 and
// 420 kN, end shears w l / 2); frame 2 carries twice the load on struts at
// 4 m, so that its model has other members. Designing frame 2, and then the
// solver being cleared as the wall analysis reuses it, leaves frame 1's
// result as it was: the same forces and checks, still the closed form, and
// still current.
TEST_F(CofferdamFrameTest, DesigningAnotherFrameLeavesAFramesDesignStanding) {
    ProjectHeader.PropCount = 2;
    Props[2] = Props[1];
    Props[2].BasicLoad = 2 * w;
    Props[2].StrutSpacing = 4;
    const FrameDesignResult& one = DesignFrame(1);
    ASSERT_TRUE(one.ok) << one.reason;
    ASSERT_NE(one.Solved, nullptr);
    const std::vector<MemberForceRecord> forces = one.Solved->EndForces;
    const auto checks = one.FrameChecks;

    const FrameDesignResult& two = DesignFrame(2);
    ASSERT_TRUE(two.ok) << two.reason;
    ASSERT_GT(FrameMemberCount, 4);  // the solver holds frame 2's struts now
    EXPECT_NEAR(two.Solved->DesignLoad, 2 * w, 1e-9);
    FrameJoints.assign(1, FrameJointRecord{});
    FrameMembers.assign(1, FrameMemberRecord{});
    MemberEndForces.Clear();
    FrameJointCount = FrameMemberCount = 0;

    const FrameDesignResult& kept = FrameDesignOf(1);
    EXPECT_EQ(kept.Frame, 1);
    EXPECT_TRUE(FrameDesignIsCurrent(1));
    EXPECT_EQ(CurrentFrameDesign(1), &kept);
    ASSERT_NE(kept.Solved, nullptr);
    EXPECT_NEAR(kept.Solved->DesignLoad, w, 1e-9);
    ASSERT_EQ(kept.Solved->MemberCount(), 4);
    ASSERT_EQ(kept.Solved->JointCount(), 4);
    const double Mc = w * (L * L - L * W + W * W) / 12;
    for (int m = 1; m <= 4; ++m) {
        const MemberForceRecord& f = kept.Solved->EndForces[std::size_t(m)];
        const bool longSide = m % 2 == 1;
        EXPECT_NEAR(std::fabs(f.MomentStart), Mc, 0.05) << m;
        EXPECT_NEAR(std::fabs(f.AxialStart), w * ((longSide ? W : L) + depth) / 2, 0.05) << m;
        EXPECT_NEAR(std::fabs(f.ShearStart), w * (longSide ? L : W) / 2, 0.05) << m;
        EXPECT_EQ(f.MomentEnd, forces[std::size_t(m)].MomentEnd) << m;
        EXPECT_EQ(f.AxialEnd, forces[std::size_t(m)].AxialEnd) << m;
        EXPECT_NEAR(kept.Solved->Members[std::size_t(m)].length, longSide ? L : W, 1e-5) << m;
        EXPECT_NEAR(kept.WalingMoments(0, m), Mc, 0.05) << m;
    }
    for (int r = 1; r <= kFrameCheckRows; ++r) {
        const FrameCheckRecord& now = kept.FrameChecks[std::size_t(r)];
        const FrameCheckRecord& then = checks[std::size_t(r)];
        EXPECT_EQ(now.AxialForce, then.AxialForce) << r;
        EXPECT_EQ(now.BendingXX, then.BendingXX) << r;
        EXPECT_EQ(now.ShearForce, then.ShearForce) << r;
        EXPECT_EQ(now.BendingRatio, then.BendingRatio) << r;
        EXPECT_EQ(now.CheckStatus, then.CheckStatus) << r;
    }
    // The waling's largest moment, the corner's, is the one checked: Mc.
    EXPECT_NEAR(kept.FrameChecks[2].BendingXX, Mc, 0.05);
}

// An edit of what the frames read puts every frame's design out of date,
// whichever frame is on show; an edit none of them reads leaves them all
// current. A design that failed says why only while it is from the project
// as it is now.
TEST_F(CofferdamFrameTest, AnEditPutsEveryFramesDesignOutOfDate) {
    const std::string notDesigned = "Not designed: the frame has not been designed";
    struct Case {
        const char* what;
        std::function<void()> change;
        bool current;
    };
    const Case cases[] = {
        {"an edit of everything", [] { MarkProjectChanged(); }, false},
        {"an edit of a frame's input", [] { MarkProjectChanged(kCofferdamResults); }, false},
        {"a new wall analysis", [] { MarkResultsOutOfDate(kSlipResults | kTiedResults | kCofferdamResults); }, false},
        {"an edit only the slip search reads", [] { MarkProjectChanged(kSlipResults); }, true},
    };
    for (const Case& c : cases) {
        ResetFrame();
        ProjectHeader.PropCount = 3;
        Props[2] = Props[1];
        Props[3] = Props[1];
        Props[3].StrutType = 9;  // no such strut: frame 3 fails
        CurrentFrame = 2;
        for (int f = 1; f <= 3; ++f) DesignFrame(f);
        ASSERT_TRUE(FrameDesignIsCurrent(1)) << c.what;
        ASSERT_TRUE(FrameDesignIsCurrent(2)) << c.what;
        ASSERT_FALSE(FrameDesignIsCurrent(3)) << c.what;
        ASSERT_EQ(FrameDesignProblem(3), "Analysis of frame 3 failed!") << c.what;

        c.change();
        for (int f = 1; f <= 2; ++f) {
            EXPECT_EQ(FrameDesignIsCurrent(f), c.current) << c.what << " " << f;
            EXPECT_EQ(CurrentFrameDesign(f) != nullptr, c.current) << c.what << " " << f;
            EXPECT_EQ(FrameDesignProblem(f), c.current ? "" : notDesigned) << c.what << " " << f;
            EXPECT_TRUE(FrameDesignOf(f).ok) << c.what << " " << f;  // the values stay; only their standing changes
        }
        EXPECT_EQ(IsOutOfDate(kCofferdamResults), !c.current) << c.what;
        EXPECT_EQ(FrameDesignProblem(3), c.current ? "Analysis of frame 3 failed!" : notDesigned) << c.what;
    }
}

// Section numbers of 0 or past the catalogue are brought into it for the
// design, without changing what the project holds.
TEST_F(CofferdamFrameTest, SectionNumbersOutsideTheCatalogueAreRepaired) {
    Props[1].WalingUBNumber = 0;
    Props[1].StrutTubeNumber = 999;
    DesignFrame(CurrentFrame);
    ASSERT_EQ(FrameDesignFailed, 0);
    EXPECT_NEAR(FrameProperties[1].a, 80e-4, 1e-12);    // the only UB: 80 cm2
    EXPECT_NEAR(FrameProperties[2].a, 50e-4, 1e-12);    // the only tube: 50 cm2
    EXPECT_EQ(Props[1].WalingUBNumber, 0);
    EXPECT_EQ(Props[1].StrutTubeNumber, 999);
}

}  // namespace
