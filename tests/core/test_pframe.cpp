// Plane-frame solver and its load assembly, checked against beam formulas
// and textbook fixed-end forces.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "analysis/pframe.h"
#include "platform/testing/scripted.h"

using platform::testing::ScriptedBackend;

namespace {

// The solver opens no message box: what it has to say comes back in
// SolverDiagnostics. The steps below fail a test on any box the solver opens,
// then show its diagnostics as the window does, so that the scripted backend
// checks their texts, buttons, icons and order.
void ShowWhatTheSolverGave(std::size_t boxesBefore) {
    auto& ui = static_cast<ScriptedBackend&>(platform::Current());
    EXPECT_EQ(ui.Messages().size(), boxesBefore) << "the solver opened a message box itself";
    const Diagnostics given = std::move(SolverDiagnostics);
    SolverDiagnostics.clear();
    for (const Diagnostic& d : given) platform::MsgBox(d.text, d.buttons, d.icon, d.title);
}
std::size_t BoxesSoFar() { return static_cast<ScriptedBackend&>(platform::Current()).Messages().size(); }
void Solve() {
    const std::size_t before = BoxesSoFar();
    SolveFrame();
    ShowWhatTheSolverGave(before);
}
void Assemble() {
    const std::size_t before = BoxesSoFar();
    AssembleFrameLoads();
    ShowWhatTheSolverGave(before);
}

// Builds a frame model record by record, keeping the counts in step.
void ClearFrame() {
    FrameJoints.assign(1, {});
    FrameMembers.assign(1, {});
    FrameProperties.assign(1, {});
    JointLoads.assign(1, {});
    MemberLoads.assign(1, {});
    FrameJointCount = FrameMemberCount = FramePropertyCount = 0;
    JointLoadCount = MemberLoadCount = 0;
    LoadCaseCount = 1;
    JointResults.Release();
    MemberEndForces.Release();
    SolverError = 0;
}

int AddJoint(double x, double y, double sx = 0, double sy = 0, double sz = 0) {
    FrameJointRecord j;
    j.n = static_cast<Integer>(FrameJoints.size());
    j.x = x;
    j.y = y;
    j.sup = (sx != 0 || sy != 0 || sz != 0) ? kTrue : kFalse;
    j.sx = sx;
    j.sy = sy;
    j.sz = sz;
    FrameJoints.push_back(j);
    return FrameJointCount = static_cast<Integer>(FrameJoints.size() - 1);
}

int AddProperty(double e, double a, double i) {
    FramePropertyRecord p;
    p.e = e;
    p.a = a;
    p.i = i;
    FrameProperties.push_back(p);
    return FramePropertyCount = static_cast<Integer>(FrameProperties.size() - 1);
}

int AddMember(int js, int je, int prop = 1, int pins = 0) {
    FrameMemberRecord m;
    m.n = static_cast<Integer>(FrameMembers.size());
    m.js = static_cast<Integer>(js);
    m.je = static_cast<Integer>(je);
    m.property = static_cast<Integer>(prop);
    m.pins = static_cast<Integer>(pins);
    FrameMembers.push_back(m);
    return FrameMemberCount = static_cast<Integer>(FrameMembers.size() - 1);
}

void AddJointLoad(int j, double fx, double fy, double mz, int lc = 1) {
    JointLoadRecord l;
    l.lc = static_cast<Integer>(lc);
    l.j = static_cast<Integer>(j);
    l.fx = fx;
    l.fy = fy;
    l.mz = mz;
    JointLoads.push_back(l);
    JointLoadCount = static_cast<Integer>(JointLoads.size() - 1);
}

MemberLoadRecord& AddMemberLoad(int m, int type, int coord, int lc = 1) {
    MemberLoadRecord l;
    l.lc = static_cast<Integer>(lc);
    l.m = static_cast<Integer>(m);
    l.Type = static_cast<Integer>(type);
    l.Coord = static_cast<Integer>(coord);
    MemberLoads.push_back(l);
    MemberLoadCount = static_cast<Integer>(MemberLoads.size() - 1);
    return MemberLoads.back();
}

// Member geometry as the solver sets it, for calling the load assembly alone.
void SetGeometry() {
    for (int m = 1; m <= FrameMemberCount; ++m) {
        FrameMemberRecord& mem = FrameMembers[m];
        const double dx = FrameJoints[mem.je].x - FrameJoints[mem.js].x;
        const double dy = FrameJoints[mem.je].y - FrameJoints[mem.js].y;
        mem.length = std::hypot(dx, dy);
        mem.cosa = dx / mem.length;
        mem.sina = dy / mem.length;
    }
}

constexpr double kE = 2.1e8;   // kN/m2
constexpr double kA = 0.02;    // m2
constexpr double kI = 5e-4;    // m4
constexpr double kEI = kE * kI;

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override { ClearFrame(); }
    void TearDown() override {
        for (const auto& u : ui.Unmet()) ADD_FAILURE() << u;
    }
    static void ExpectAllResultsZero() {
        for (int lc = 0; lc <= JointResults.Upper1(); ++lc)
            for (int n = 0; n <= JointResults.Upper2(); ++n) {
                const auto& r = JointResults(lc, n);
                EXPECT_EQ(r.DispX, 0);
                EXPECT_EQ(r.DispY, 0);
                EXPECT_EQ(r.Rotation, 0);
                EXPECT_EQ(r.ReactionX, 0);
                EXPECT_EQ(r.ReactionY, 0);
                EXPECT_EQ(r.ReactionM, 0);
            }
        for (int lc = 0; lc <= MemberEndForces.Upper1(); ++lc)
            for (int m = 0; m <= MemberEndForces.Upper2(); ++m) {
                const auto& f = MemberEndForces(lc, m);
                EXPECT_EQ(f.AxialStart, 0);
                EXPECT_EQ(f.ShearStart, 0);
                EXPECT_EQ(f.MomentStart, 0);
                EXPECT_EQ(f.AxialEnd, 0);
                EXPECT_EQ(f.ShearEnd, 0);
                EXPECT_EQ(f.MomentEnd, 0);
            }
    }
    ScriptedBackend ui;
};

// Relative closeness for results that come out of a factorisation.
::testing::AssertionResult Near(double actual, double expected, double rel = 1e-9, double abs = 1e-9) {
    if (std::fabs(actual - expected) <= abs + rel * std::fabs(expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

// ---------------------------------------------------------------------------
// Solver.

TEST_F(FrameTest, VerticalCantileverUnderTipLoad) {
    const double EI = 105000, E = 2.1e8, I = EI / E;
    AddJoint(0, 4);
    AddJoint(0, 0, -1, -1, -1);
    AddProperty(E, 0.01, I);
    AddMember(1, 2);
    AddJointLoad(1, 10, 0, 0);
    Solve();
    ASSERT_EQ(SolverError, 0);
    EXPECT_EQ(SolverStatus, FrameSolveStatus::Solved);
    EXPECT_TRUE(Near(JointResults(1, 1).DispX, 10 * 64 / (3 * EI)));
    EXPECT_NEAR(JointResults(1, 1).DispX, 0.00203, 5e-6);
    EXPECT_TRUE(Near(JointResults(1, 1).Rotation, -10 * 16 / (2 * EI)));
    EXPECT_TRUE(Near(JointResults(1, 1).DispY, 0));
    EXPECT_TRUE(Near(JointResults(1, 2).ReactionX, -10));
    EXPECT_TRUE(Near(JointResults(1, 2).ReactionY, 0));
    EXPECT_TRUE(Near(JointResults(1, 2).ReactionM, 40));
    EXPECT_EQ(JointResults(1, 1).ReactionX, 0);  // a free joint has no reaction
    const auto& f = MemberEndForces(1, 1);
    EXPECT_TRUE(Near(f.ShearStart, 10));
    EXPECT_TRUE(Near(f.MomentStart, 0));
    EXPECT_TRUE(Near(f.ShearEnd, -10));
    EXPECT_TRUE(Near(f.MomentEnd, 40));
    EXPECT_DOUBLE_EQ(FrameMembers[1].length, 4);
    EXPECT_DOUBLE_EQ(FrameMembers[1].sina, -1);
    EXPECT_DOUBLE_EQ(FrameMembers[1].cosa, 0);
}

// An inclined cantilever: the tip moves by the axial and the bending
// compliance of the member, resolved back into global axes.
TEST_F(FrameTest, InclinedCantileverResolvesAxialAndBending) {
    const double L = 5, c = 0.8, s = 0.6, P = 30;
    AddJoint(0, 0, -1, -1, -1);
    AddJoint(L * c, L * s);
    AddProperty(kE, kA, kI);
    AddMember(1, 2);
    AddJointLoad(2, 0, -P, 0);
    Solve();
    ASSERT_EQ(SolverError, 0);
    const double axial = -P * s, transverse = -P * c;  // load in member axes
    const double u = axial * L / (kE * kA), v = transverse * L * L * L / (3 * kEI);
    EXPECT_TRUE(Near(JointResults(1, 2).DispX, c * u - s * v, 1e-9, 1e-15));
    EXPECT_TRUE(Near(JointResults(1, 2).DispY, s * u + c * v, 1e-9, 1e-15));
    EXPECT_TRUE(Near(JointResults(1, 2).Rotation, transverse * L * L / (2 * kEI), 1e-9, 1e-15));
    EXPECT_TRUE(Near(JointResults(1, 1).ReactionY, P));
    EXPECT_TRUE(Near(JointResults(1, 1).ReactionM, P * L * c));
    EXPECT_TRUE(Near(MemberEndForces(1, 1).AxialEnd, axial));  // compression: end force against x
}

// The wall as the staged analysis builds it: a vertical chain, joint 1 at the
// top, members running down. Propped at the top, fixed at the foot, under a
// uniform horizontal load.
TEST_F(FrameTest, ProppedCantileverUnderUniformLoad) {
    const double L = 10, w = 12;
    const int n = 10;
    for (int k = 0; k <= n; ++k) {
        const double y = L - L * k / n;
        if (k == 0)
            AddJoint(0, y, -1, 0, 0);  // prop
        else if (k == n)
            AddJoint(0, y, -1, -1, -1);  // fixed foot
        else
            AddJoint(0, y);
    }
    AddProperty(kE, kA, kI);
    for (int k = 1; k <= n; ++k) {
        AddMember(k, k + 1);
        AddMemberLoad(k, kFullUdl, kGlobalAxes).fx1 = w;
    }
    Solve();
    ASSERT_EQ(SolverError, 0);
    EXPECT_TRUE(Near(JointResults(1, 1).ReactionX, -3 * w * L / 8));
    EXPECT_TRUE(Near(JointResults(1, n + 1).ReactionX, -5 * w * L / 8));
    EXPECT_TRUE(Near(JointResults(1, n + 1).ReactionM, w * L * L / 8));
    EXPECT_TRUE(Near(JointResults(1, n + 1).ReactionY, 0));
    for (int k = 1; k <= n + 1; ++k) {
        const double x = L * (k - 1) / n;  // from the prop down
        const double expected = w * x * (L * L * L - 3 * L * x * x + 2 * x * x * x) / (48 * kEI);
        EXPECT_TRUE(Near(JointResults(1, k).DispX, expected, 1e-9, 1e-14)) << "joint " << k;
    }
    // Bending moment in the wall from the member end forces: at depth x it is
    // 3wLx/8 - wx^2/2 (sagging the loaded side), and the members agree on it.
    for (int k = 1; k <= n; ++k) {
        const double x = L * (k - 1) / n;
        const double m = 3 * w * L * x / 8 - w * x * x / 2;
        EXPECT_TRUE(Near(std::fabs(MemberEndForces(1, k).MomentStart), std::fabs(m), 1e-9, 1e-9)) << k;
    }
    EXPECT_TRUE(Near(MemberEndForces(1, n).MomentEnd, w * L * L / 8));
}

// The same frame loaded by two point loads per member, as the staged analysis
// loads the wall, still meets the closed form at the supports when the loads
// add up to the same resultant.
TEST_F(FrameTest, UniformLoadAsPointLoadsAtSliceCentres) {
    const double L = 8, w = 5;
    const int n = 400;
    for (int k = 0; k <= n; ++k) {
        const double y = L - L * k / n;
        AddJoint(0, y, k == 0 ? -1 : (k == n ? -1 : 0), k == n ? -1 : 0, k == n ? -1 : 0);
    }
    AddProperty(kE, kA, kI);
    const double h = L / n;
    for (int k = 1; k <= n; ++k) {
        AddMember(k, k + 1);
        MemberLoadRecord& l = AddMemberLoad(k, kPointLoad, kGlobalAxes);
        l.l1 = 0.5;
        l.fx1 = w * h;
    }
    Solve();
    ASSERT_EQ(SolverError, 0);
    EXPECT_TRUE(Near(JointResults(1, 1).ReactionX, -3 * w * L / 8, 1e-4));
    EXPECT_TRUE(Near(JointResults(1, n + 1).ReactionM, w * L * L / 8, 1e-4));
}

// A member released at one end: its released end carries no moment, its held
// end the propped-cantilever moment wL^2/8.
TEST_F(FrameTest, MemberPinnedAtOneEnd) {
    for (int pins : {1, 10}) {
        ClearFrame();
        const double L = 6, w = 4;
        AddJoint(0, 0, -1, -1, -1);
        AddJoint(L, 0, -1, -1, -1);
        AddProperty(kE, kA, kI);
        AddMember(1, 2, 1, pins);
        AddMemberLoad(1, kFullUdl, kGlobalAxes).fy1 = -w;
        Solve();
        ASSERT_EQ(SolverError, 0) << pins;
        const auto& f = MemberEndForces(1, 1);
        const auto& r1 = JointResults(1, 1);
        const auto& r2 = JointResults(1, 2);
        if (pins == 1) {
            EXPECT_TRUE(Near(f.MomentEnd, 0));
            EXPECT_TRUE(Near(f.MomentStart, w * L * L / 8));
            EXPECT_TRUE(Near(r1.ReactionY, 5 * w * L / 8));
            EXPECT_TRUE(Near(r2.ReactionY, 3 * w * L / 8));
            EXPECT_TRUE(Near(r2.ReactionM, 0));
        } else {
            EXPECT_TRUE(Near(f.MomentStart, 0));
            EXPECT_TRUE(Near(f.MomentEnd, -w * L * L / 8));
            EXPECT_TRUE(Near(r1.ReactionY, 3 * w * L / 8));
            EXPECT_TRUE(Near(r2.ReactionY, 5 * w * L / 8));
            EXPECT_TRUE(Near(r1.ReactionM, 0));
        }
    }
}

// Two cantilevers meeting at a hinge: the released member leaves the hinge
// free to turn, so a load there is shared by the tip stiffnesses 3EI/L^3.
TEST_F(FrameTest, HingeBetweenTwoCantilevers) {
    for (bool releaseFirst : {true, false}) {
        ClearFrame();
        const double L1 = 3, L2 = 5, P = 20;
        AddJoint(0, 0, -1, -1, -1);
        AddJoint(L1, 0);
        AddJoint(L1 + L2, 0, -1, -1, -1);
        AddProperty(kE, kA, kI);
        AddMember(1, 2, 1, releaseFirst ? 1 : 0);
        AddMember(2, 3, 1, releaseFirst ? 0 : 10);
        AddJointLoad(2, 0, -P, 0);
        Solve();
        ASSERT_EQ(SolverError, 0);
        const double k1 = 3 * kEI / (L1 * L1 * L1), k2 = 3 * kEI / (L2 * L2 * L2);
        const double d = -P / (k1 + k2);
        EXPECT_TRUE(Near(JointResults(1, 2).DispY, d, 1e-9, 1e-15));
        if (releaseFirst) {
            EXPECT_TRUE(Near(MemberEndForces(1, 1).MomentEnd, 0));
            EXPECT_TRUE(Near(JointResults(1, 2).Rotation, -d * 3 / (2 * L2), 1e-9, 1e-15));  // tip of member 2
        } else {
            EXPECT_TRUE(Near(MemberEndForces(1, 2).MomentStart, 0));
            EXPECT_TRUE(Near(JointResults(1, 2).Rotation, d * 3 / (2 * L1), 1e-9, 1e-15));  // tip of member 1
        }
        EXPECT_TRUE(Near(JointResults(1, 1).ReactionY, -k1 * d));
        EXPECT_TRUE(Near(JointResults(1, 3).ReactionY, -k2 * d));
        EXPECT_TRUE(Near(JointResults(1, 1).ReactionM, k1 * d * -L1, 1e-9));
    }
}

// A vertical wall of eight 1 m members held fixed at both ends, with a hinge
// at its middle joint (5) made by each release code that can make one, and a
// horizontal load P there. The two halves are cantilevers of Lc = 4 m:
// - released at the hinge (member 4 released at its end, or member 5 at its
//   start): they share P equally by symmetry, so each fixed end carries P/2
//   and a moment P/2 x Lc, every member a shear of P/2, and the hinge moves
//   (P/2) Lc^3 / (3 EI);
// - member 4 released at both ends carries no shear: the lower cantilever
//   takes the whole of P (moment P x Lc at joint 9), the upper one nothing.
// Walls of vertical members take the residual's wide path where the
// processor has one, several members at a time with their releases.
TEST_F(FrameTest, VerticalWallWithAHingeSharesItsLoadByStatics) {
    const double P = 10, Lc = 4;
    for (int variant = 0; variant < 3; ++variant) {
        ClearFrame();
        AddJoint(0, 0, -1, -1, -1);
        for (int j = 2; j <= 8; ++j) AddJoint(0, -(j - 1));
        AddJoint(0, -8, -1, -1, -1);
        AddProperty(kE, kA, kI);
        for (int m = 1; m <= 8; ++m) {
            int pins = 0;
            if (m == 4 && variant == 0) pins = 1;
            if (m == 5 && variant == 1) pins = 10;
            if (m == 4 && variant == 2) pins = 11;
            AddMember(m, m + 1, 1, pins);
        }
        AddJointLoad(5, P, 0, 0);
        Solve();
        ASSERT_EQ(SolverError, 0) << variant;
        const double top = variant == 2 ? 0 : P / 2, bottom = P - top;
        EXPECT_TRUE(Near(JointResults(1, 1).ReactionX, -top)) << variant;
        EXPECT_TRUE(Near(JointResults(1, 9).ReactionX, -bottom)) << variant;
        EXPECT_TRUE(Near(std::fabs(JointResults(1, 1).ReactionM), top * Lc)) << variant;
        EXPECT_TRUE(Near(std::fabs(JointResults(1, 9).ReactionM), bottom * Lc)) << variant;
        EXPECT_TRUE(Near(JointResults(1, 5).DispX, bottom * Lc * Lc * Lc / (3 * kEI), 1e-9, 1e-15)) << variant;
        for (int m = 1; m <= 8; ++m) {
            const double shear = m <= 4 ? top : bottom;
            EXPECT_TRUE(Near(std::fabs(MemberEndForces(1, m).ShearStart), variant == 2 && m == 4 ? 0 : shear))
                << variant << " member " << m;
        }
        if (variant == 0) {
            EXPECT_EQ(MemberEndForces(1, 4).MomentEnd, 0.0);
        } else if (variant == 1) {
            EXPECT_EQ(MemberEndForces(1, 5).MomentStart, 0.0);
        } else {
            EXPECT_EQ(MemberEndForces(1, 4).MomentStart, 0.0);
            EXPECT_EQ(MemberEndForces(1, 4).MomentEnd, 0.0);
        }
    }
}

TEST_F(FrameTest, CantileverWithSpringAtItsTip) {
    const double L = 5, F = 50;
    for (double k : {1e3, 2e4, 5e5, 1e-2}) {
        ClearFrame();
        AddJoint(0, L, k, 0, 0);  // spring on the x displacement
        AddJoint(0, 0, -1, -1, -1);
        AddProperty(kE, kA, kI);
        AddMember(1, 2);
        AddJointLoad(1, F, 0, 0);
        Solve();
        ASSERT_EQ(SolverError, 0) << k;
        const double d = F / (k + 3 * kEI / (L * L * L));
        EXPECT_TRUE(Near(JointResults(1, 1).DispX, d)) << k;
        EXPECT_TRUE(Near(JointResults(1, 1).ReactionX, -k * d, 1e-8, 1e-12)) << k;
        EXPECT_TRUE(Near(JointResults(1, 2).ReactionX, -(F - k * d), 1e-9)) << k;
    }
}

TEST_F(FrameTest, UnloadedMemberEndForcesAreInEquilibrium) {
    AddJoint(0, 0, -1, -1, -1);
    AddJoint(3, 4);
    AddJoint(7, 4, -1, -1, 0);
    AddProperty(kE, kA, kI);
    AddMember(1, 2);
    AddMember(2, 3);
    AddJointLoad(2, 15, -40, 12);
    Solve();
    ASSERT_EQ(SolverError, 0);
    for (int m = 1; m <= 2; ++m) {
        const auto& f = MemberEndForces(1, m);
        EXPECT_TRUE(Near(f.AxialStart, -f.AxialEnd));
        EXPECT_TRUE(Near(f.ShearStart, -f.ShearEnd));
        EXPECT_TRUE(Near(f.MomentStart + f.MomentEnd + f.ShearEnd * FrameMembers[m].length, 0, 1e-9, 1e-8));
    }
    // The supports hold the joint load: reactions balance it.
    const auto& r1 = JointResults(1, 1);
    const auto& r3 = JointResults(1, 3);
    EXPECT_TRUE(Near(r1.ReactionX + r3.ReactionX, -15, 1e-9));
    EXPECT_TRUE(Near(r1.ReactionY + r3.ReactionY, 40, 1e-9));
    EXPECT_TRUE(Near(r1.ReactionM + r3.ReactionM + 7 * r3.ReactionY - 4 * r3.ReactionX + 3 * -40 - 4 * 15 + 12, 0,
                     1e-9, 1e-8));
    EXPECT_EQ(r3.ReactionM, 0);  // rotation not restrained there
}

TEST_F(FrameTest, BarWithBothEndsReleasedCarriesAxialForceOnly) {
    // A triangle of bars, loaded at its apex.
    AddJoint(0, 0, -1, -1, -1);
    AddJoint(4, 3, 0, 0, -1);
    AddJoint(8, 0, 0, -1, -1);
    AddProperty(kE, kA, kI);
    AddMember(1, 2, 1, 11);
    AddMember(2, 3, 1, 11);
    AddMember(1, 3, 1, 11);
    AddJointLoad(2, 0, -60, 0);
    Solve();
    ASSERT_EQ(SolverError, 0);
    for (int m = 1; m <= 3; ++m) {
        const auto& f = MemberEndForces(1, m);
        EXPECT_TRUE(Near(f.ShearStart, 0, 0, 1e-9));
        EXPECT_TRUE(Near(f.ShearEnd, 0, 0, 1e-9));
        EXPECT_EQ(f.MomentStart, 0);
        EXPECT_EQ(f.MomentEnd, 0);
    }
    // Each rafter: vertical share 30 = N * 3/5, so N = 50 in compression;
    // the tie takes 50 * 4/5 = 40 in tension.
    EXPECT_TRUE(Near(MemberEndForces(1, 1).AxialStart, 50));
    EXPECT_TRUE(Near(MemberEndForces(1, 2).AxialStart, 50));
    EXPECT_TRUE(Near(MemberEndForces(1, 3).AxialStart, -40));
    EXPECT_TRUE(Near(MemberEndForces(1, 3).AxialEnd, 40));
}

TEST_F(FrameTest, JointLoadBeyondTheJointCountIsIgnored) {
    AddJoint(0, 4);
    AddJoint(0, 0, -1, -1, -1);
    AddProperty(kE, kA, kI);
    AddMember(1, 2);
    AddJointLoad(1, 10, 0, 0);
    AddJointLoad(2, 0, 99, 0);
    JointLoads.push_back(JointLoads[1]);
    JointLoads.back().j = 3;  // no such joint
    JointLoads.back().fx = 1000;
    JointLoadCount = 3;
    Solve();
    ASSERT_EQ(SolverError, 0);
    EXPECT_TRUE(Near(JointResults(1, 1).DispX, 10 * 64 / (3 * kEI)));
    EXPECT_TRUE(Near(JointResults(1, 2).ReactionX, -10));
    // A load straight onto a fixed joint goes into its support.
    EXPECT_TRUE(Near(JointResults(1, 2).ReactionY, -99));
}

TEST_F(FrameTest, LoadCasesAreIndependent) {
    auto build = [](int cases) {
        ClearFrame();
        LoadCaseCount = static_cast<Integer>(cases);
        AddJoint(0, 0, -1, -1, -1);
        AddJoint(4, 0);
        AddJoint(4, -3, -1, -1, 0);
        AddProperty(kE, kA, kI);
        AddMember(1, 2);
        AddMember(2, 3, 1, 10);
    };
    auto loadCase1 = [](int lc) { AddMemberLoad(1, kFullUdl, kGlobalAxes, lc).fy1 = -7; };
    auto loadCase2 = [](int lc) { AddJointLoad(2, 13, 0, -5, lc); };
    build(1);
    loadCase1(1);
    Solve();
    ASSERT_EQ(SolverError, 0);
    const JointResultRecord alone1 = JointResults(1, 2);
    const MemberForceRecord alone1f = MemberEndForces(1, 2);
    build(1);
    loadCase2(1);
    Solve();
    const JointResultRecord alone2 = JointResults(1, 2);
    build(2);
    loadCase2(2);
    loadCase1(1);
    Solve();
    ASSERT_EQ(SolverError, 0);
    EXPECT_DOUBLE_EQ(JointResults(1, 2).DispX, alone1.DispX);
    EXPECT_DOUBLE_EQ(JointResults(1, 2).Rotation, alone1.Rotation);
    EXPECT_DOUBLE_EQ(MemberEndForces(1, 2).MomentStart, alone1f.MomentStart);
    EXPECT_DOUBLE_EQ(JointResults(2, 2).DispX, alone2.DispX);
    EXPECT_DOUBLE_EQ(JointResults(2, 2).Rotation, alone2.Rotation);
}

// A cantilever chain of 400 joints: the long band still gives the beam formula.
// Rounding in the factor grows with the number of short members (about
// eps * 4n^3 for a chain of n equal members, some 1e-7 here); refinement
// takes it out again.
TEST_F(FrameTest, LongChainMatchesBeamFormula) {
    const int n = 399;
    const double L = 12, P = 25;
    for (int k = 0; k <= n; ++k) AddJoint(0, L - L * k / n, 0, 0, 0);
    FrameJoints[n + 1].sup = kTrue;
    FrameJoints[n + 1].sx = FrameJoints[n + 1].sy = FrameJoints[n + 1].sz = -1;
    AddProperty(kE, kA, kI);
    for (int k = 1; k <= n; ++k) AddMember(k, k + 1);
    AddJointLoad(1, P, 0, 0);
    Solve();
    ASSERT_EQ(SolverError, 0);
    EXPECT_EQ(FrameSolver.BandWidth, 6);
    EXPECT_TRUE(Near(JointResults(1, 1).DispX, P * L * L * L / (3 * kEI), 1e-9, 0));
    EXPECT_TRUE(Near(JointResults(1, n + 1).ReactionM, P * L, 1e-9, 0));
    EXPECT_TRUE(Near(JointResults(1, n + 1).ReactionX, -P, 1e-9, 0));
}

// Members whose joints are numbered far apart widen the band; the answer
// does not depend on the numbering.
TEST_F(FrameTest, WideBandGivesTheSameAnswer) {
    const double L = 4, P = 10;
    // Portal frame numbered 1-2-3-4 and again as 1-4-... through a gap.
    auto portal = [&](const int order[4]) {
        ClearFrame();
        double xy[4][2] = {{0, 0}, {0, L}, {L, L}, {L, 0}};
        for (int k = 0; k < 4; ++k) AddJoint(0, 0);
        for (int k = 0; k < 4; ++k) {
            FrameJoints[order[k]].x = xy[k][0];
            FrameJoints[order[k]].y = xy[k][1];
        }
        for (int k : {0, 3}) {
            auto& j = FrameJoints[order[k]];
            j.sup = kTrue;
            j.sx = j.sy = j.sz = -1;
        }
        AddProperty(kE, kA, kI);
        for (int k = 0; k < 3; ++k) {
            const int a = order[k], b = order[k + 1];
            AddMember(std::min(a, b), std::max(a, b));
        }
        AddJointLoad(order[1], P, 0, 0);
        Solve();
        EXPECT_EQ(SolverError, 0);
        return JointResults(1, order[1]).DispX;
    };
    const int straight[4] = {1, 2, 3, 4};
    const int spread[4] = {4, 1, 3, 2};
    const double a = portal(straight);
    const int band1 = FrameSolver.BandWidth;
    const double b = portal(spread);
    EXPECT_GT(FrameSolver.BandWidth, band1);
    EXPECT_TRUE(Near(a, b, 1e-9, 1e-16));
    EXPECT_GT(a, 0);
}

// A frame numbered so that its members join joints far apart is solved in a
// narrower numbering and answers in its own: a 12 m cantilever of 40 joints
// numbered from both ends at once (1, 40, 2, 39, ...), so that neighbours lie
// up to 39 numbers apart.
TEST_F(FrameTest, ScatteredNumberingIsSolvedInANarrowBandAndAnswersInItsOwn) {
    const int n = 40;
    const double L = 12, P = 25, w = 3;
    // Joint k of the cantilever (k = 1 at the free end) gets number number[k].
    std::vector<int> number(n + 1);
    for (int k = 1; k <= n; ++k) number[k] = k % 2 == 1 ? (k + 1) / 2 : n + 1 - k / 2;
    FrameJoints.assign(n + 1, {});
    FrameJointCount = n;
    for (int k = 1; k <= n; ++k) {
        FrameJointRecord& j = FrameJoints[number[k]];
        j.n = static_cast<Integer>(number[k]);
        j.y = L - L * (k - 1) / (n - 1);
    }
    FrameJointRecord& fixed = FrameJoints[number[n]];
    fixed.sup = kTrue;
    fixed.sx = fixed.sy = fixed.sz = -1;
    AddProperty(kE, kA, kI);
    for (int k = 1; k < n; ++k) {
        const int m = AddMember(number[k], number[k + 1]);
        MemberLoadRecord& l = AddMemberLoad(m, kFullUdl, kGlobalAxes);
        l.fx1 = w;
    }
    AddJointLoad(number[1], P, 0, 0);
    Solve();
    ASSERT_EQ(SolverError, 0);
    EXPECT_EQ(FrameSolver.BandWidth, 6);
    // The caller's model is as it was.
    for (int k = 1; k < n; ++k) {
        EXPECT_EQ(FrameMembers[k].js, number[k]);
        EXPECT_EQ(FrameMembers[k].je, number[k + 1]);
    }
    EXPECT_EQ(JointLoads[1].j, number[1]);
    EXPECT_EQ(FrameJoints[number[n]].sup, kTrue);
    // Tip: PL^3/3EI + wL^4/8EI; root: the reactions of a cantilever.
    EXPECT_TRUE(Near(JointResults(1, number[1]).DispX, P * L * L * L / (3 * kEI) + w * L * L * L * L / (8 * kEI)));
    // Joint 21, at x above the root: the cantilever's deflection there.
    const double x = L * (n - 21) / (n - 1);
    const double expected = P * x * x * (3 * L - x) / (6 * kEI) + w * x * x * (6 * L * L - 4 * L * x + x * x) / (24 * kEI);
    EXPECT_TRUE(Near(JointResults(1, number[21]).DispX, expected));
    EXPECT_TRUE(Near(JointResults(1, number[n]).ReactionX, -(P + w * L)));
    EXPECT_TRUE(Near(JointResults(1, number[n]).ReactionM, P * L + w * L * L / 2));
    for (int k = 1; k < n; ++k) EXPECT_EQ(JointResults(1, number[k]).ReactionX, 0) << k;
}

// ---------------------------------------------------------------------------
// Failure.

TEST_F(FrameTest, FrameWithoutSupportsFailsWithMessageAndZeros) {
    AddJoint(0, 0);
    AddJoint(5, 0);
    AddProperty(kE, kA, kI);
    AddMember(1, 2);
    AddJointLoad(2, 0, -10, 0);
    ui.ExpectMessage(kFrameFailureMessage, platform::Answer::OK, true);
    Solve();
    EXPECT_EQ(SolverError, -1);
    EXPECT_EQ(SolverStatus, FrameSolveStatus::Mechanism);
    ASSERT_EQ(JointResults.Upper1(), 1);
    ASSERT_EQ(JointResults.Upper2(), 2);
    ASSERT_EQ(MemberEndForces.Upper2(), 1);
    ExpectAllResultsZero();
    EXPECT_DOUBLE_EQ(FrameMembers[1].length, 5);  // geometry is still set
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].buttons, platform::Buttons::OK);
    EXPECT_EQ(std::string(kFrameFailureMessage),
              "An error occured internally in the finite element analysis.\r"
              "The calculated wall and prop forces may not be correct.\r"
              "This can generally be resolved by changing the wall or prop stiffness data.");
}

// The solver opens no box and hands back what it has to say in the order
// met: the load it had to leave out while assembling, then the failure of a
// frame without supports, each with its own icon.
TEST_F(FrameTest, DiagnosticsComeBackInOrderWithoutABox) {
    AddJoint(0, 0);
    AddJoint(5, 0);
    AddProperty(kE, kA, kI);
    AddMember(1, 2, 1, 10);  // released at its start
    MemberLoadRecord& part = AddMemberLoad(1, kPartUdl, kGlobalAxes);
    part.fy1 = -4;
    part.l1 = 0.2;
    part.l2 = 0.5;
    SolveFrame();
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(SolverError, -1);
    const Diagnostics expected{
        {"Only point loads or full UDL\nallowed on pinned members", platform::Icon::None, platform::Buttons::OK, ""},
        {kFrameFailureMessage, platform::Icon::Exclamation, platform::Buttons::OK, ""},
    };
    EXPECT_EQ(SolverDiagnostics, expected);
    // The next solution starts with none.
    ClearFrame();
    AddJoint(0, 4);
    AddJoint(0, 0, -1, -1, -1);
    AddProperty(kE, kA, kI);
    AddMember(1, 2);
    AddJointLoad(1, 10, 0, 0);
    SolveFrame();
    EXPECT_EQ(SolverError, 0);
    EXPECT_TRUE(SolverDiagnostics.empty());
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(FrameTest, JointWhoseMembersAreAllReleasedNeedsARotationalRestraint) {
    for (bool restrained : {false, true}) {
        ClearFrame();
        ui.Clear();
        AddJoint(0, 0, -1, -1, -1);
        AddJoint(4, 0, -1, -1, restrained ? -1 : 0);
        AddJoint(8, 0, -1, -1, -1);
        if (!restrained) FrameJoints[2].sz = 0;
        AddProperty(kE, kA, kI);
        AddMember(1, 2, 1, 1);
        AddMember(2, 3, 1, 10);
        AddMemberLoad(1, kFullUdl, kGlobalAxes).fy1 = -3;
        if (!restrained) ui.ExpectMessage(kFrameFailureMessage, platform::Answer::OK, true);
        Solve();
        EXPECT_EQ(SolverError, restrained ? 0 : -1);
        if (restrained) {
            EXPECT_TRUE(Near(MemberEndForces(1, 1).MomentStart, 3 * 16 / 8.0));
            EXPECT_TRUE(Near(JointResults(1, 2).ReactionM, 0, 0, 1e-9));
        } else {
            ExpectAllResultsZero();
        }
        for (const auto& u : ui.Unmet()) ADD_FAILURE() << u;
    }
}

// A frame that is a mechanism only up to rounding, or held by a restraint
// negligible beside its members, must fail instead of returning huge numbers.
TEST_F(FrameTest, NearMechanismFails) {
    struct Case {
        const char* what;
        std::function<void()> build;
    } cases[] = {
        {"collinear inclined bars loaded across",
         [] {
             const double c = std::cos(0.7), s = std::sin(0.7);
             AddJoint(0, 0, -1, -1, -1);
             AddJoint(3 * c, 3 * s, 0, 0, -1);
             AddJoint(7 * c, 7 * s, 0, 0, -1);
             AddJoint(9 * c, 9 * s, -1, -1, -1);
             FrameJoints[2].sup = FrameJoints[3].sup = kTrue;
             AddProperty(kE, kA, kI);
             AddMember(1, 2, 1, 11);
             AddMember(2, 3, 1, 11);
             AddMember(3, 4, 1, 11);
             AddJointLoad(2, -s * 10, c * 10, 0);
         }},
        {"spring of 1e-6 against a stiff member",
         [] {
             AddJoint(0, 0, 1e-6, -1, -1);
             AddJoint(0.5, 0, 0, -1, -1);
             FrameJoints[2].sup = kTrue;
             AddProperty(kE, kA, kI);
             AddMember(1, 2);
             AddJointLoad(2, 10, 0, 0);
         }},
    };
    for (const auto& c : cases) {
        ClearFrame();
        ui.Clear();
        c.build();
        ui.ExpectMessage(kFrameFailureMessage, platform::Answer::OK, true);
        Solve();
        EXPECT_EQ(SolverError, -1) << c.what;
        EXPECT_EQ(SolverStatus, FrameSolveStatus::Mechanism) << c.what;
        ExpectAllResultsZero();
        for (const auto& u : ui.Unmet()) ADD_FAILURE() << c.what << ": " << u;
    }
}

TEST_F(FrameTest, NegativeOrZeroStiffnessFails) {
    for (double e : {0.0, -kE}) {
        ClearFrame();
        ui.Clear();
        AddJoint(0, 4);
        AddJoint(0, 0, -1, -1, -1);
        AddProperty(e, kA, kI);
        AddMember(1, 2);
        AddJointLoad(1, 10, 0, 0);
        ui.ExpectMessage(kFrameFailureMessage);
        Solve();
        EXPECT_EQ(SolverError, -1) << e;
        ExpectAllResultsZero();
        for (const auto& u : ui.Unmet()) ADD_FAILURE() << u;
    }
}

// Codes the model builders never produce are reported, not fatal, and leave
// zero results; a later good solution is unaffected.
TEST_F(FrameTest, UnknownLoadCodesAndBrokenModelsAreInternalErrors) {
    struct Case {
        const char* what;
        std::function<void()> spoil;
    } cases[] = {
        {"load type 5", [] { MemberLoads[1].Type = 5; }},
        {"load type 0", [] { MemberLoads[1].Type = 0; }},
        {"axes code 4", [] { MemberLoads[1].Coord = 4; }},
        {"axes code 0", [] { MemberLoads[1].Coord = 0; }},
        {"member load on member 7", [] { MemberLoads[1].m = 7; }},
        {"member load in load case 2", [] { MemberLoads[1].lc = 2; }},
        {"joint 9 of a member", [] { FrameMembers[1].je = 9; }},
        {"member of zero length", [] { FrameJoints[1].y = 0; }},
        {"release code 5", [] { FrameMembers[1].pins = 5; }},
        {"property 3", [] { FrameMembers[1].property = 3; }},
        {"count beyond the array", [] { FrameJointCount = 5; }},
        {"joint load on joint 0", [] { AddJointLoad(0, 1, 0, 0); }},
        {"member load not a number", [] { MemberLoads[1].fx1 = std::nan(""); }},
        {"joint load infinite", [] { AddJointLoad(1, HUGE_VAL, 0, 0); }},
    };
    for (const auto& c : cases) {
        ClearFrame();
        ui.Clear();
        AddJoint(0, 4);
        AddJoint(0, 0, -1, -1, -1);
        AddProperty(kE, kA, kI);
        AddMember(1, 2);
        AddMemberLoad(1, kFullUdl, kGlobalAxes).fx1 = 3;
        c.spoil();
        ui.ExpectMessage("internal error");
        Solve();
        EXPECT_EQ(SolverError, -1) << c.what;
        EXPECT_EQ(SolverStatus, FrameSolveStatus::InternalError) << c.what;
        EXPECT_FALSE(SolverErrorDetail.empty()) << c.what;
        ExpectAllResultsZero();
        for (const auto& u : ui.Unmet()) ADD_FAILURE() << c.what << ": " << u;
    }
    // The next solution starts clean.
    ClearFrame();
    ui.Clear();
    AddJoint(0, 4);
    AddJoint(0, 0, -1, -1, -1);
    AddProperty(kE, kA, kI);
    AddMember(1, 2);
    AddJointLoad(1, 10, 0, 0);
    Solve();
    EXPECT_EQ(SolverError, 0);
    EXPECT_EQ(SolverStatus, FrameSolveStatus::Solved);
    EXPECT_TRUE(SolverErrorDetail.empty());
}

TEST_F(FrameTest, AssemblyReportsAnUnknownLoadTypeToItsCaller) {
    AddJoint(0, 0);
    AddJoint(4, 0);
    AddProperty(kE, kA, kI);
    AddMember(1, 2);
    AddMemberLoad(1, 9, kGlobalAxes).fy1 = 1;
    SetGeometry();
    ui.ExpectMessage("unknown load type 9");
    Assemble();
    EXPECT_EQ(SolverError, -1);
    EXPECT_EQ(SolverStatus, FrameSolveStatus::InternalError);
}

// ---------------------------------------------------------------------------
// Load assembly: fixed-end forces in member axes of one horizontal member of
// length 4 (member axes = global axes), read back from FrameSolver.FixedEndForces.

struct Fef {
    double f[7];
};

Fef AssembleOne(const MemberLoadRecord& load, int pins, double L = 4) {
    ClearFrame();
    AddJoint(0, 0);
    AddJoint(L, 0);
    AddProperty(kE, kA, kI);
    AddMember(1, 2, 1, pins);
    MemberLoadRecord& l = AddMemberLoad(1, load.Type, load.Coord);
    l = load;
    l.m = 1;
    l.lc = 1;
    SetGeometry();
    Assemble();
    Fef r{};
    for (int k = 1; k <= 6; ++k) r.f[k] = FrameSolver.FixedEndForces(1, k, 1);
    return r;
}

MemberLoadRecord Load(int type, double l1, double fy1, double fx1 = 0, double fy2 = 0, double fx2 = 0, double l2 = 0,
                      double mz = 0) {
    MemberLoadRecord l;
    l.Type = static_cast<Integer>(type);
    l.Coord = kMemberAxes;
    l.l1 = l1;
    l.l2 = l2;
    l.fy1 = fy1;
    l.fx1 = fx1;
    l.fy2 = fy2;
    l.fx2 = fx2;
    l.mz = mz;
    return l;
}

TEST_F(FrameTest, FixedEndForcesOfTextbookCases) {
    // P = 12 at a = 1 of L = 4 (b = 3); w = 3 over L = 4; a triangle 0 to 6.
    // Expected values worked by hand from the beam tables, as the forces the
    // joints exert on the member (so opposite to the load and to the
    // familiar fixed-end moment senses at the start).
    struct Case {
        const char* what;
        MemberLoadRecord load;
        int pins;
        double f2, f3, f5, f6;
    } cases[] = {
        {"point pins 0", Load(kPointLoad, 0.25, 12), 0, -10.125, -6.75, -1.875, 2.25},
        {"point at mid", Load(kPointLoad, 0.5, 12), 0, -6, -6, -6, 6},
        {"point pins 1", Load(kPointLoad, 0.25, 12), 1, -10.96875, -7.875, -1.03125, 0},
        {"point pins 10", Load(kPointLoad, 0.25, 12), 10, -7.59375, 0, -4.40625, 5.625},
        {"point pins 11", Load(kPointLoad, 0.25, 12), 11, -9, 0, -3, 0},
        {"point at start", Load(kPointLoad, 0, 12), 0, -12, 0, 0, 0},
        {"point at end", Load(kPointLoad, 1, 12), 0, 0, 0, -12, 0},
        {"udl pins 0", Load(kFullUdl, 0, 3), 0, -6, -4, -6, 4},
        {"udl pins 1", Load(kFullUdl, 0, 3), 1, -7.5, -6, -4.5, 0},
        {"udl pins 10", Load(kFullUdl, 0, 3), 10, -4.5, 0, -7.5, 6},
        {"udl pins 11", Load(kFullUdl, 0, 3), 11, -6, 0, -6, 0},
        {"triangle rising", Load(kTrapezoidalLoad, 0, 0, 0, 6), 0, -3.6, -3.2, -8.4, 4.8},
        {"triangle falling", Load(kTrapezoidalLoad, 0, 6, 0, 0), 0, -8.4, -4.8, -3.6, 3.2},
        {"trapezoid level", Load(kTrapezoidalLoad, 0, 3, 0, 3), 0, -6, -4, -6, 4},
        {"part udl whole length", Load(kPartUdl, 0, 3, 0, 0, 0, 1), 0, -6, -4, -6, 4},
        // Moment M = 8 at mid-length: 1.5M/L and M/4.
        {"moment at mid", Load(kPointLoad, 0.5, 0, 0, 0, 0, 0, 8), 0, 3, 2, -3, 2},
        // M = 8 at a = 1: 6Mab/L^3 = 2.25, Mb(2a-b)/L^2 = -1.5, Ma(2b-a)/L^2 = 2.5.
        {"moment at quarter", Load(kPointLoad, 0.25, 0, 0, 0, 0, 0, 8), 0, 2.25, -1.5, -2.25, 2.5},
    };
    for (const auto& c : cases) {
        Fef r = AssembleOne(c.load, c.pins);
        EXPECT_NEAR(r.f[2], c.f2, 1e-12) << c.what;
        EXPECT_NEAR(r.f[3], c.f3, 1e-12) << c.what;
        EXPECT_NEAR(r.f[5], c.f5, 1e-12) << c.what;
        EXPECT_NEAR(r.f[6], c.f6, 1e-12) << c.what;
        EXPECT_NEAR(r.f[1], 0, 1e-12) << c.what;
        EXPECT_NEAR(r.f[4], 0, 1e-12) << c.what;
    }
}

TEST_F(FrameTest, AxialFixedEndForces) {
    // The part of an axial load each held end takes is inversely as its
    // distance: Q = 12 at a = 1 of 4 gives 9 and 3.
    struct Case {
        const char* what;
        MemberLoadRecord load;
        double f1, f4;
    } cases[] = {
        {"axial point", Load(kPointLoad, 0.25, 0, 12), -9, -3},
        {"axial udl", Load(kFullUdl, 0, 0, 3), -6, -6},
        {"axial triangle", Load(kTrapezoidalLoad, 0, 0, 0, 0, 6), -4, -8},
        // q = 3 over 1..3 of 4: total 6 centred at 2: 3 and 3.
        {"axial part udl centred", Load(kPartUdl, 0.25, 0, 3, 0, 0, 0.5), -3, -3},
        // q = 3 over 0..1 of 4: total 3 at 0.5: 3*3.5/4 and 3*0.5/4.
        {"axial part udl near start", Load(kPartUdl, 0, 0, 3, 0, 0, 0.25), -2.625, -0.375},
    };
    for (int pins : {0, 1, 10, 11})
        for (const auto& c : cases) {
            if (pins != 0 && (c.load.Type == kPartUdl || c.load.Type == kTrapezoidalLoad)) continue;
            Fef r = AssembleOne(c.load, pins);
            EXPECT_NEAR(r.f[1], c.f1, 1e-12) << c.what << " pins " << pins;
            EXPECT_NEAR(r.f[4], c.f4, 1e-12) << c.what << " pins " << pins;
        }
}

// A part UDL is the sum of the point loads it is made of: integrate the
// textbook point-load fixed-end forces over the loaded length (Simpson).
TEST_F(FrameTest, PartUdlIsTheIntegralOfPointLoads) {
    const double L = 6, w = 5;
    for (auto [a, b] : {std::pair{1.0, 2.0}, {0.0, 2.5}, {3.5, 2.5}, {2.0, 0.5}}) {
        const int n = 2000;
        const double h = b / n;
        double f2 = 0, f3 = 0, f5 = 0, f6 = 0;
        for (int k = 0; k <= n; ++k) {
            const double x = a + k * h, y = L - x;
            const double wt = (k == 0 || k == n) ? 1 : (k % 2 ? 4 : 2);
            const double P = w * h / 3 * wt;
            f2 -= P * y * y * (L + 2 * x) / (L * L * L);
            f3 -= P * x * y * y / (L * L);
            f5 -= P * x * x * (L + 2 * y) / (L * L * L);
            f6 += P * x * x * y / (L * L);
        }
        Fef r = AssembleOne(Load(kPartUdl, a / L, w, 0, 0, 0, b / L), 0, L);
        EXPECT_NEAR(r.f[2], f2, 1e-9) << a << " " << b;
        EXPECT_NEAR(r.f[3], f3, 1e-9) << a << " " << b;
        EXPECT_NEAR(r.f[5], f5, 1e-9) << a << " " << b;
        EXPECT_NEAR(r.f[6], f6, 1e-9) << a << " " << b;
    }
}

// Every accepted load is balanced by its fixed-end forces.
TEST_F(FrameTest, FixedEndForcesBalanceTheirLoad) {
    const double L = 5;
    struct Case {
        MemberLoadRecord load;
        double across, along, momentAboutStart;
    } cases[] = {
        {Load(kPointLoad, 0.3, 7, 2, 0, 0, 0, 4), 7, 2, 7 * 1.5 + 4},
        {Load(kPointLoad, 1.3, 7), 7, 0, 7 * 6.5},  // outside the member, used as it is
        {Load(kFullUdl, 0, -3, 1), -15, 5, -3 * 12.5},
        {Load(kPartUdl, 0.2, 4, 1, 0, 0, 0.5), 10, 2.5, 10 * 2.25},
        {Load(kTrapezoidalLoad, 0, 2, 1, 8, 3), 25, 10, 2 * 12.5 + 6 * 5 / 2.0 * (2 * 5 / 3.0)},
    };
    for (int pins : {0, 1, 10, 11})
        for (const auto& c : cases) {
            const bool refused = pins != 0 && (c.load.Type == kPartUdl || c.load.Type == kTrapezoidalLoad);
            if (refused) continue;
            const bool momentDropped = pins != 0 && c.load.mz != 0;
            if (momentDropped) ui.ExpectMessage("Moment load on pinned member not supported");
            Fef r = AssembleOne(c.load, pins, L);
            const double moment = c.momentAboutStart - (momentDropped ? c.load.mz : 0);
            EXPECT_NEAR(r.f[2] + r.f[5], -c.across, 1e-12) << c.load.Type << " pins " << pins;
            EXPECT_NEAR(r.f[1] + r.f[4], -c.along, 1e-12) << c.load.Type << " pins " << pins;
            EXPECT_NEAR(r.f[3] + r.f[6] + L * r.f[5] + moment, 0, 1e-11) << c.load.Type << " pins " << pins;
        }
}

TEST_F(FrameTest, LoadsRefusedOnReleasedMembers) {
    // A moment on a released member: message, and the force part alone.
    MemberLoadRecord withMoment = Load(kPointLoad, 0.25, 12, 0, 0, 0, 0, 8);
    ui.ExpectMessage("Moment load on pinned member not supported", platform::Answer::OK, true);
    Fef a = AssembleOne(withMoment, 10);
    Fef b = AssembleOne(Load(kPointLoad, 0.25, 12), 10);
    for (int k = 1; k <= 6; ++k) EXPECT_DOUBLE_EQ(a.f[k], b.f[k]) << k;

    // A part UDL or a trapezoidal load: the two-line message and nothing added.
    for (int type : {kPartUdl, kTrapezoidalLoad}) {
        for (int pins : {1, 10, 11}) {
            ui.ExpectMessage("Only point loads or full UDL\nallowed on pinned members", platform::Answer::OK, true);
            Fef r = AssembleOne(Load(type, 0.2, 4, 3, 6, 1, 0.5), pins);
            for (int k = 1; k <= 6; ++k) EXPECT_EQ(r.f[k], 0) << type << " " << pins;
            for (int d = 1; d <= 6; ++d) EXPECT_EQ(FrameSolver.LoadVector(1, d), 0);
        }
    }
    EXPECT_EQ(ui.Messages().size(), 7u);
}

// The wall's loads: a horizontal point load on a member running down.
TEST_F(FrameTest, HorizontalLoadOnMemberRunningDown) {
    const double L = 2, H = 10;
    AddJoint(0, 5);
    AddJoint(0, 5 - L);
    AddProperty(kE, kA, kI);
    AddMember(1, 2);
    MemberLoadRecord& l = AddMemberLoad(1, kPointLoad, kGlobalAxes);
    l.l1 = 0.5;
    l.fx1 = H;
    SetGeometry();
    Assemble();
    EXPECT_NEAR(FrameSolver.LoadVector(1, 1), H / 2, 1e-12);
    EXPECT_NEAR(FrameSolver.LoadVector(1, 4), H / 2, 1e-12);
    EXPECT_NEAR(FrameSolver.LoadVector(1, 3), H * L / 8, 1e-12);
    EXPECT_NEAR(FrameSolver.LoadVector(1, 6), -H * L / 8, 1e-12);
    EXPECT_NEAR(FrameSolver.LoadVector(1, 2), 0, 1e-12);
    EXPECT_NEAR(FrameSolver.LoadVector(1, 5), 0, 1e-12);
}

// Member axes turn with the member; global axes do not.
TEST_F(FrameTest, LoadAxesUnderReversedNumbering) {
    auto vector = [](bool reversed, int coord, double fx, double fy) {
        ClearFrame();
        AddJoint(0, 0);
        AddJoint(3, 4);
        AddProperty(kE, kA, kI);
        if (reversed) std::swap(FrameJoints[1], FrameJoints[2]);
        AddMember(1, 2);
        MemberLoadRecord& l = AddMemberLoad(1, kFullUdl, coord);
        l.fx1 = fx;
        l.fy1 = fy;
        SetGeometry();
        Assemble();
        // Loads at the joint at (0, 0) and at (3, 4), in that order.
        const int low = reversed ? 2 : 1, high = reversed ? 1 : 2;
        std::array<double, 6> v{};
        for (int k = 0; k < 3; ++k) {
            v[k] = FrameSolver.LoadVector(1, 3 * low - 2 + k);
            v[k + 3] = FrameSolver.LoadVector(1, 3 * high - 2 + k);
        }
        return v;
    };
    // Global: the same load vector either way; each end takes half of 5 * (2, -6).
    auto g1 = vector(false, kGlobalAxes, 2, -6), g2 = vector(true, kGlobalAxes, 2, -6);
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(g1[k], g2[k], 1e-12) << k;
    EXPECT_NEAR(g1[0], 5, 1e-12);
    EXPECT_NEAR(g1[1], -15, 1e-12);
    EXPECT_NEAR(g1[3], 5, 1e-12);
    EXPECT_NEAR(g1[4], -15, 1e-12);
    // The end moments of the transverse part are equal and opposite.
    EXPECT_NEAR(g1[2], -g1[5], 1e-12);
    // Member axes: the same fy1 acts the other way once the member is reversed.
    auto m1 = vector(false, kMemberAxes, 0, 3), m2 = vector(true, kMemberAxes, 0, 3);
    // Across the member (0,0)->(3,4), local y is (-0.8, 0.6): total 15 along it.
    EXPECT_NEAR(m1[0] + m1[3], -0.8 * 15, 1e-12);
    EXPECT_NEAR(m1[1] + m1[4], 0.6 * 15, 1e-12);
    EXPECT_NEAR(m2[0] + m2[3], 0.8 * 15, 1e-12);
    EXPECT_NEAR(m2[1] + m2[4], -0.6 * 15, 1e-12);
}

// A global projected load is given per unit of the member's horizontal (fy)
// or vertical (fx) extent and keeps its global direction, whichever way the
// member is numbered: snow on a rafter, wind on a column face.
TEST_F(FrameTest, GlobalProjectedLoads) {
    for (bool reversed : {false, true}) {
        for (auto [fx, fy] : {std::pair{0.0, -10.0}, {7.0, 0.0}, {7.0, -10.0}}) {
            ClearFrame();
            AddJoint(0, 0);
            AddJoint(4, 3);
            if (reversed) std::swap(FrameJoints[1], FrameJoints[2]);
            AddProperty(kE, kA, kI);
            AddMember(1, 2);
            MemberLoadRecord& l = AddMemberLoad(1, kFullUdl, kGlobalProjected);
            l.fx1 = fx;
            l.fy1 = fy;
            SetGeometry();
            Assemble();
            // Totals: fy over the horizontal extent 4, fx over the vertical 3.
            EXPECT_NEAR(FrameSolver.LoadVector(1, 1) + FrameSolver.LoadVector(1, 4), 3 * fx, 1e-12) << reversed;
            EXPECT_NEAR(FrameSolver.LoadVector(1, 2) + FrameSolver.LoadVector(1, 5), 4 * fy, 1e-12) << reversed;
            // Moment balance about the first joint of the load vector against
            // the resultant at mid-length.
            const double xm = FrameJoints[2].x - FrameJoints[1].x, ym = FrameJoints[2].y - FrameJoints[1].y;
            const double loadMoment = (xm / 2) * (4 * fy) - (ym / 2) * (3 * fx);
            const double vecMoment = FrameSolver.LoadVector(1, 3) + FrameSolver.LoadVector(1, 6) + xm * FrameSolver.LoadVector(1, 5) - ym * FrameSolver.LoadVector(1, 4);
            EXPECT_NEAR(vecMoment, loadMoment, 1e-11) << reversed;
        }
    }
}

TEST_F(FrameTest, LoadVectorHoldsJointLoadsAndSumsOfMemberLoads) {
    AddJoint(0, 0);
    AddJoint(4, 0);
    AddProperty(kE, kA, kI);
    AddMember(1, 2);
    AddJointLoad(2, 1, 2, 3);
    AddJointLoad(5, 100, 100, 100);  // no such joint
    SetGeometry();
    Assemble();
    const double alone[7] = {0, 0, 0, 0, 1, 2, 3};
    for (int d = 1; d <= 6; ++d) EXPECT_EQ(FrameSolver.LoadVector(1, d), alone[d]) << d;
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(FrameSolver.FixedEndForces(1, k, 1), 0);
    // Two loads on one member add up.
    AddMemberLoad(1, kFullUdl, kMemberAxes).fy1 = 3;
    MemberLoadRecord& p = AddMemberLoad(1, kPointLoad, kMemberAxes);
    p.l1 = 0.5;
    p.fy1 = 12;
    Assemble();
    EXPECT_NEAR(FrameSolver.FixedEndForces(1, 2, 1), -6 - 6, 1e-12);
    EXPECT_NEAR(FrameSolver.FixedEndForces(1, 3, 1), -4 - 6, 1e-12);
    EXPECT_NEAR(FrameSolver.LoadVector(1, 5), 2 + 6 + 6, 1e-12);
}

// ---------------------------------------------------------------------------
// Badly scaled frames: the wall model has a joint at every calculation level,
// and a doubled level gives a member of 1 or 2 mm beside members of metres.

// A vertical chain from the top down: joint k at depth depths[k - 1] below
// the top, under a uniform load w on every member.
void BuildChain(const std::vector<double>& depths, double w) {
    const double top = depths.back();
    for (double d : depths) AddJoint(0, top - d);
    AddProperty(kE, kA, kI);
    for (std::size_t k = 1; k < depths.size(); ++k) {
        AddMember(static_cast<int>(k), static_cast<int>(k) + 1);
        AddMemberLoad(static_cast<int>(k), kFullUdl, kGlobalAxes).fx1 = w;
    }
}

void Restrain(int joint, double sx, double sy, double sz) {
    FrameJoints[joint].sup = kTrue;
    FrameJoints[joint].sx = sx;
    FrameJoints[joint].sy = sy;
    FrameJoints[joint].sz = sz;
}

// Propped at the top, fixed at the foot, uniform load w over L: prop 3wL/8,
// foot 5wL/8 and wL^2/8, moment 3wLx/8 - wx^2/2 and shear 3wL/8 - wx at
// depth x, deflection wx(L^3 - 3Lx^2 + 2x^3)/48EI.
TEST_F(FrameTest, ShortMemberBesideLongOneMatchesTheProppedCantilever) {
    const double w = 12;
    const std::vector<std::vector<double>> layouts = {
        {0, 0.002, 10.002},          // 2 mm at the prop, then 10 m
        {0, 10, 10.002},             // 10 m, then 2 mm at the fixed foot
        {0, 5, 5.002, 10.002},       // 2 mm in the middle of the span
        {0, 0.001, 0.003, 10.003},   // 1 mm and 2 mm at the prop
        {0, 9.999, 10, 10.001},      // 1 mm members at the foot
        {0, 0.5, 0.502, 1, 1.001, 2.5, 2.502, 6, 6.001, 10, 10.002},
    };
    for (const auto& depths : layouts) {
        ClearFrame();
        BuildChain(depths, w);
        const int n = FrameJointCount;
        Restrain(1, -1, 0, 0);
        Restrain(n, -1, -1, -1);
        Solve();
        const std::string at = "layout of " + std::to_string(n) + " joints ending " + std::to_string(depths[1]);
        ASSERT_EQ(SolverError, 0) << at;
        const double L = depths.back();
        EXPECT_TRUE(Near(JointResults(1, 1).ReactionX, -3 * w * L / 8, 1e-9, 0)) << at;
        EXPECT_TRUE(Near(JointResults(1, n).ReactionX, -5 * w * L / 8, 1e-9, 0)) << at;
        EXPECT_TRUE(Near(JointResults(1, n).ReactionM, w * L * L / 8, 1e-9, 0)) << at;
        for (int k = 1; k <= n; ++k) {
            const double x = depths[k - 1];
            // L^3 - 3Lx^2 + 2x^3 in factors, which keep their digits near the foot.
            const double d = w * x * (L - x) * (L - x) * (L + 2 * x) / (48 * kEI);
            EXPECT_TRUE(Near(JointResults(1, k).DispX, d, 1e-9, 1e-18)) << at << " joint " << k;
        }
        for (int k = 1; k < n; ++k) {
            const double x = depths[k - 1];
            const double m = 3 * w * L * x / 8 - w * x * x / 2, v = 3 * w * L / 8 - w * x;
            const auto& f = MemberEndForces(1, k);
            EXPECT_TRUE(Near(std::fabs(f.MomentStart), std::fabs(m), 1e-9, 1e-9 * w * L * L)) << at << " member " << k;
            EXPECT_TRUE(Near(std::fabs(f.ShearStart), std::fabs(v), 1e-9, 1e-9 * w * L)) << at << " member " << k;
        }
    }
}

// A free top with a 2 mm member over a long one is the hardest case for the
// elimination: the stiffness left at the joint below the short member is
// that of the long member alone, some (h/L)^3 of the diagonal it came from.
TEST_F(FrameTest, ShortMemberAtAFreeTopMatchesTheCantilever) {
    const double P = 10;
    for (const auto& depths : std::vector<std::vector<double>>{
             {0, 0.002, 1.002}, {0, 0.002, 3.002}, {0, 0.001, 10.001}, {0, 0.002, 10.002}, {0, 0.002, 4, 10.002}}) {
        ClearFrame();
        BuildChain(depths, 0);
        const int n = FrameJointCount;
        Restrain(n, -1, -1, -1);
        AddJointLoad(1, P, 0, 0);
        Solve();
        const std::string at = "top member over " + std::to_string(depths.back());
        ASSERT_EQ(SolverError, 0) << at;
        const double L = depths.back();
        EXPECT_TRUE(Near(JointResults(1, 1).DispX, P * L * L * L / (3 * kEI), 1e-9, 0)) << at;
        EXPECT_TRUE(Near(JointResults(1, n).ReactionX, -P, 1e-9, 0)) << at;
        EXPECT_TRUE(Near(JointResults(1, n).ReactionM, P * L, 1e-9, 0)) << at;
        for (int k = 1; k < n; ++k) {
            EXPECT_TRUE(Near(std::fabs(MemberEndForces(1, k).ShearStart), P, 1e-9, 0)) << at << " member " << k;
            EXPECT_TRUE(Near(std::fabs(MemberEndForces(1, k).MomentStart), P * depths[k - 1], 1e-9, 1e-9 * P * L))
                << at << " member " << k;
        }
    }
}

// Levels every 0.5 m with doubled levels 1 mm below and above some of them,
// simply supported (prop at the top, pinned toe) under a uniform load:
// reactions wL/2, moment wx(L - x)/2, shear w(L/2 - x), deflection
// wx(L^3 - 2Lx^2 + x^3)/24EI at every joint.
TEST_F(FrameTest, ChainWithDoubledLevelsAMillimetreApartMatchesTheSimpleSpan) {
    const double w = 25, L = 10;
    std::vector<double> depths;
    for (int k = 0; k <= 20; ++k) {
        const double x = 0.5 * k;
        if (k % 4 == 1) depths.push_back(x - 0.001);
        depths.push_back(x);
        if (k % 3 == 2 || k == 0) depths.push_back(x + 0.001);
    }
    if (depths.back() > L) depths.pop_back();
    ASSERT_EQ(depths.back(), L);
    BuildChain(depths, w);
    const int n = FrameJointCount;
    Restrain(1, -1, 0, 0);
    Restrain(n, -1, -1, 0);
    Solve();
    ASSERT_EQ(SolverError, 0);
    EXPECT_TRUE(Near(JointResults(1, 1).ReactionX, -w * L / 2, 1e-9, 0));
    EXPECT_TRUE(Near(JointResults(1, n).ReactionX, -w * L / 2, 1e-9, 0));
    for (int k = 1; k <= n; ++k) {
        const double x = depths[k - 1];
        const double d = w * x * (L - x) * (L * L + L * x - x * x) / (24 * kEI);  // L^3 - 2Lx^2 + x^3
        EXPECT_TRUE(Near(JointResults(1, k).DispX, d, 1e-9, 1e-18)) << "joint " << k << " at " << x;
    }
    for (int k = 1; k < n; ++k) {
        const double x = depths[k - 1];
        const auto& f = MemberEndForces(1, k);
        EXPECT_TRUE(Near(std::fabs(f.MomentStart), w * x * (L - x) / 2, 1e-9, 1e-9 * w * L * L)) << "member " << k;
        EXPECT_TRUE(Near(std::fabs(f.ShearStart), std::fabs(w * (L / 2 - x)), 1e-9, 1e-9 * w * L)) << "member " << k;
        EXPECT_TRUE(Near(f.AxialStart, 0, 0, 1e-9)) << "member " << k;
    }
}

// A wall that can turn about a single pin is a mechanism however short some
// of its members are, wherever the pin is, and whether or not the load sets
// it turning (a vertical load alone does not; a pressure on both sides of a
// pin at mid-height balances about it).
TEST_F(FrameTest, WallTurningAboutOnePinWithShortMembersFails) {
    int cases = 0;
    for (double gap : {0.001, 0.002, 0.003}) {
        std::vector<double> depths;
        for (int k = 0; k <= 20; ++k) {
            depths.push_back(0.5 * k);
            if (k % 4 == 0 && k < 20) depths.push_back(0.5 * k + gap);
        }
        for (double EI : {1e4, 1e5, 1e6}) {
            for (std::size_t pin = 1; pin <= depths.size(); ++pin) {
                for (bool pressure : {true, false}) {
                    ClearFrame();
                    ui.Clear();
                    BuildChain(depths, pressure ? 10 : 0);
                    FrameProperties[1].i = EI / kE;
                    if (!pressure) AddJointLoad(3, 0, -100, 0);
                    Restrain(static_cast<int>(pin), -1, -1, 0);
                    ui.ExpectMessage(kFrameFailureMessage, platform::Answer::OK, true);
                    Solve();
                    const std::string what = "gap " + std::to_string(gap) + " EI " + std::to_string(EI) +
                                             " pin at " + std::to_string(depths[pin - 1]) +
                                             (pressure ? " pressure" : " vertical load");
                    EXPECT_EQ(SolverError, -1) << what;
                    EXPECT_EQ(SolverStatus, FrameSolveStatus::Mechanism) << what;
                    if (IsSet(SolverError)) ExpectAllResultsZero();
                    for (const auto& u : ui.Unmet()) ADD_FAILURE() << what << ": " << u;
                    ++cases;
                }
            }
        }
    }
    EXPECT_EQ(cases, 3 * 3 * 26 * 2);
}

// Walls of random make-up with doubled levels 1 and 2 mm apart, soft and
// stiff, cantilevered, propped, on a pinned toe or a spring: every one solves
// and its reactions balance the loads, forces and moments, to 1e-10.
TEST_F(FrameTest, BadlyScaledWallsBalanceTheirLoads) {
    std::uint32_t seed = 88172645u;
    auto random = [&seed]() {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return (seed >> 8) / 16777216.0;
    };
    for (int trial = 0; trial < 400; ++trial) {
        ClearFrame();
        std::vector<double> depths{0};
        const double spacing = 0.05 + 2 * random();
        const int levels = 5 + static_cast<int>(random() * 80);
        for (int k = 0; k < levels; ++k) {
            depths.push_back(depths.back() + spacing * (0.5 + random()));
            if (random() < 0.3) depths.push_back(depths.back() + (random() < 0.5 ? 0.001 : 0.002));
        }
        const double w = 1 + 20 * random(), P = 10 * random(), L = depths.back();
        BuildChain(depths, w);
        FrameProperties[1].i = std::pow(10.0, -6 + 4 * random());
        const int n = FrameJointCount;
        const int kind = static_cast<int>(random() * 4);
        if (kind == 0) {  // propped at the top, fixed toe
            Restrain(1, -1, 0, 0);
            Restrain(n, -1, -1, -1);
        } else if (kind == 1) {  // cantilever
            Restrain(n, -1, -1, -1);
        } else if (kind == 2) {  // a prop anywhere, pinned toe
            Restrain(1 + static_cast<int>(random() * (n - 1)), -1, 0, 0);
            Restrain(n, -1, -1, 0);
        } else {  // pinned in the upper half, a spring at the toe
            Restrain(1 + static_cast<int>(random() * (n / 2)), -1, -1, 0);
            Restrain(n, 1e3 + 1e5 * random(), 0, 0);
        }
        AddJointLoad(1, P, 0, 0);
        Solve();
        const std::string what = "trial " + std::to_string(trial);
        ASSERT_EQ(SolverError, 0) << what;
        // Moments about the top joint: a force fx at depth d turns by d fx.
        double rx = 0, rm = 0;
        for (int k = 1; k <= n; ++k) {
            rx += JointResults(1, k).ReactionX;
            rm += JointResults(1, k).ReactionM + JointResults(1, k).ReactionX * depths[k - 1];
        }
        const double total = w * L + P;
        EXPECT_TRUE(Near(rx, -total, 1e-10, 0)) << what;
        EXPECT_TRUE(Near(rm, -w * L * L / 2, 1e-10, 0)) << what;
    }
}

}  // namespace
