#include "analysis/pframe.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/platform.h"

// The double-double helpers are always inlined, also into the functions that
// use the 256-bit registers, so no 32-byte vector is ever passed by the
// calling convention the compiler warns about.
#pragma GCC diagnostic ignored "-Wpsabi"

const char* const kFrameFailureMessage =
    "An error occured internally in the finite element analysis.\r"
    "The calculated wall and prop forces may not be correct.\r"
    "This can generally be resolved by changing the wall or prop stiffness data.";


namespace {

// The stiffness a fixed component adds to its diagonal entry.
constexpr Double kFixedStiffness = 1e30;

bool Restrained(const FrameJointRecord& jt, int component) {
    if (!IsSet(jt.sup)) return false;
    const Double v = component == 1 ? jt.sx : component == 2 ? jt.sy : jt.sz;
    return v != 0;
}

Double RestraintOf(const FrameJointRecord& jt, int component) {
    return component == 1 ? jt.sx : component == 2 ? jt.sy : jt.sz;
}

// A model or load the solver cannot take: the builders of the program never
// make one, so it is a programming error. Report it and leave zero results;
// the program goes on.
void ReportInternalError(const std::string& detail) {
    SolverError = kTrue;
    SolverStatus = FrameSolveStatus::InternalError;
    SolverErrorDetail = detail;
    Give(SolverDiagnostics,
         "An internal error occurred in the finite element analysis:\r" + detail +
             "\rNo wall or frame forces have been calculated.",
         platform::Buttons::OK, platform::Icon::Critical);
}

std::string Num(int v) { return std::to_string(v); }

// Not 0 exactly when v is an infinity or not a number (its exponent all
// ones), so that many values are tested with one branch.
inline std::uint64_t NonFiniteBits(Double v) {
    return ((std::bit_cast<std::uint64_t>(v) & 0x7ff0000000000000ull) + 0x0010000000000000ull) &
           0x8000000000000000ull;
}

// Checks the model against what the solver relies on, so that no index runs
// out of range and no member of zero length divides by zero. Sets the member
// geometry of every member it can.
bool CheckModelAndSetGeometry() {
    if (FrameJointCount < 0 || FrameMemberCount < 0 || FramePropertyCount < 0 || LoadCaseCount < 0 ||
        JointLoadCount < 0 || MemberLoadCount < 0) {
        ReportInternalError("a count of the frame model is negative.");
        return false;
    }
    if (FrameJoints.size() <= static_cast<std::size_t>(FrameJointCount) && FrameJointCount > 0) {
        ReportInternalError("the joint array is shorter than the joint count.");
        return false;
    }
    if (FrameMembers.size() <= static_cast<std::size_t>(FrameMemberCount) && FrameMemberCount > 0) {
        ReportInternalError("the member array is shorter than the member count.");
        return false;
    }
    if (FrameProperties.size() <= static_cast<std::size_t>(FramePropertyCount) && FramePropertyCount > 0) {
        ReportInternalError("the property array is shorter than the property count.");
        return false;
    }
    if (JointLoads.size() <= static_cast<std::size_t>(JointLoadCount) && JointLoadCount > 0) {
        ReportInternalError("the joint load array is shorter than the joint load count.");
        return false;
    }
    if (MemberLoads.size() <= static_cast<std::size_t>(MemberLoadCount) && MemberLoadCount > 0) {
        ReportInternalError("the member load array is shorter than the member load count.");
        return false;
    }
    // Degree-of-freedom numbers are 16-bit.
    if (3 * static_cast<int>(FrameJointCount) > 32767) {
        ReportInternalError("the frame has too many joints (" + Num(FrameJointCount) + ").");
        return false;
    }
    for (int m = 1; m <= FrameMemberCount; ++m) {
        FrameMemberRecord& mem = FrameMembers[m];
        if (mem.js < 1 || mem.js > FrameJointCount || mem.je < 1 || mem.je > FrameJointCount ||
            mem.js == mem.je) {
            ReportInternalError("member " + Num(m) + " has the joints " + Num(mem.js) + " and " + Num(mem.je) +
                                ".");
            return false;
        }
        if (mem.property < 1 || mem.property > FramePropertyCount) {
            ReportInternalError("member " + Num(m) + " has the property " + Num(mem.property) + ".");
            return false;
        }
        if (mem.pins != 0 && mem.pins != 1 && mem.pins != 10 && mem.pins != 11) {
            ReportInternalError("member " + Num(m) + " has the end release code " + Num(mem.pins) + ".");
            return false;
        }
        const Double dx = FrameJoints[mem.je].x - FrameJoints[mem.js].x;
        const Double dy = FrameJoints[mem.je].y - FrameJoints[mem.js].y;
        mem.length = std::sqrt(dx * dx + dy * dy);
        if (!(mem.length > 0) || !std::isfinite(mem.length)) {
            mem.length = 0;
            mem.sina = mem.cosa = 0;
            ReportInternalError("member " + Num(m) + " has no length.");
            return false;
        }
        mem.cosa = dx / mem.length;
        mem.sina = dy / mem.length;
    }
    for (int k = 1; k <= JointLoadCount; ++k) {
        const JointLoadRecord& jl = JointLoads[k];
        if (jl.lc < 1 || jl.lc > LoadCaseCount || jl.j < 1) {
            ReportInternalError("joint load " + Num(k) + " names load case " + Num(jl.lc) + " and joint " +
                                Num(jl.j) + ".");
            return false;
        }
        if (!std::isfinite(jl.fx) || !std::isfinite(jl.fy) || !std::isfinite(jl.mz)) {
            ReportInternalError("joint load " + Num(k) + " is not a number.");
            return false;
        }
    }
    for (int k = 1; k <= MemberLoadCount; ++k) {
        const MemberLoadRecord& ml = MemberLoads[k];
        if (ml.lc < 1 || ml.lc > LoadCaseCount || ml.m < 1 || ml.m > FrameMemberCount) {
            ReportInternalError("member load " + Num(k) + " names load case " + Num(ml.lc) + " and member " +
                                Num(ml.m) + ".");
            return false;
        }
        if (ml.Type < kPointLoad || ml.Type > kTrapezoidalLoad) {
            ReportInternalError("member load " + Num(k) + " has the unknown load type " + Num(ml.Type) + ".");
            return false;
        }
        if (ml.Coord < kGlobalAxes || ml.Coord > kMemberAxes) {
            ReportInternalError("member load " + Num(k) + " has the unknown axes code " + Num(ml.Coord) + ".");
            return false;
        }
        // A load that is not a number would pass through the solution into
        // every result without a trace.
        if (NonFiniteBits(ml.l1) | NonFiniteBits(ml.l2) | NonFiniteBits(ml.fx1) | NonFiniteBits(ml.fy1) |
            NonFiniteBits(ml.fx2) | NonFiniteBits(ml.fy2) | NonFiniteBits(ml.mz)) {
            ReportInternalError("member load " + Num(k) + " is not a number.");
            return false;
        }
    }
    return true;
}

// The working arrays are emptied but keep their memory: the frame of the
// next stage is much the same size.
void ReleaseWorkingArrays() {
    FrameSolver.BandStiffness.Clear();
    FrameSolver.LoadVector.Clear();
    FrameSolver.FixedEndForces.Clear();
}

}  // namespace

// ---------------------------------------------------------------------------

void CalcBandWidth() {
    int gap = 0;
    for (int m = 1; m <= FrameMemberCount; ++m)
        gap = std::max(gap, std::abs(FrameMembers[m].je - FrameMembers[m].js));
    FrameSolver.MaxJointGap = static_cast<Integer>(gap);
}

namespace {

// The three 3 x 3 blocks of a member's stiffness in global axes, in the
// precision T of the factorisation that uses them (see SolveBanded).
template <class T>
void MemberBlocks(const FrameMemberRecord& mem, const FramePropertyRecord& prop, T (*S)[4], T (*C)[4], T (*Eb)[4]) {
    const T L = mem.length, c = mem.cosa, s = mem.sina;
    const T E = prop.e, A = prop.a, I = prop.i;
    const T kA = E * A / L;
    const T k12 = 12 * E * I / (L * L * L);
    const T k6 = 6 * E * I / (L * L);
    const T k4 = 4 * E * I / L;
    const T k2 = 2 * E * I / L;

    // Bending terms of the member as released at its ends: t the transverse
    // stiffness, r6s / r6e the couplings of the start / end rotation with the
    // transverse displacements, rs / re the rotational stiffnesses, rc the
    // coupling of the two rotations.
    T t, r6s, r6e, rs, re, rc;
    switch (mem.pins) {
        case 1: t = k12 / 4; r6s = k6 / 2; r6e = 0; rs = 3 * k4 / 4; re = 0; rc = 0; break;
        case 10: t = k12 / 4; r6s = 0; r6e = k6 / 2; rs = 0; re = 3 * k4 / 4; rc = 0; break;
        case 11: t = 0; r6s = 0; r6e = 0; rs = 0; re = 0; rc = 0; break;
        default: t = k12; r6s = k6; r6e = k6; rs = k4; re = k4; rc = k2; break;
    }

    S[1][1] = c * c * kA + s * s * t;
    S[1][2] = c * s * (kA - t);
    S[2][2] = s * s * kA + c * c * t;
    S[1][3] = -s * r6s;
    S[2][3] = c * r6s;
    S[3][3] = rs;
    // Lower triangle mirrored so the blocks can be used as full matrices.
    S[2][1] = S[1][2];
    S[3][1] = S[1][3];
    S[3][2] = S[2][3];

    C[1][1] = -S[1][1];
    C[1][2] = -S[1][2];
    C[2][1] = -S[1][2];
    C[2][2] = -S[2][2];
    C[1][3] = -s * r6e;
    C[2][3] = c * r6e;
    C[3][1] = s * r6s;
    C[3][2] = -c * r6s;
    C[3][3] = rc;

    Eb[1][1] = S[1][1];
    Eb[1][2] = S[1][2];
    Eb[2][2] = S[2][2];
    Eb[1][3] = s * r6e;
    Eb[2][3] = -c * r6e;
    Eb[3][3] = re;
    Eb[2][1] = Eb[1][2];
    Eb[3][1] = Eb[1][3];
    Eb[3][2] = Eb[2][3];
}

}  // namespace

void CalcMemberStiffness(Integer member) {
    const FrameMemberRecord& mem = FrameMembers.at(member);
    const FramePropertyRecord& prop = FrameProperties.at(mem.property);
    MemberBlocks<Double>(mem, prop, FrameSolver.StiffnessStart, FrameSolver.StiffnessCross, FrameSolver.StiffnessEnd);
}


void AssembleStiffness() {
    FrameSolver.DofCount = static_cast<Integer>(3 * FrameJointCount);
    FrameSolver.BandWidth = static_cast<Integer>(3 * FrameSolver.MaxJointGap + 3);
    FrameSolver.BandStiffness.Dim(FrameSolver.BandWidth, FrameSolver.DofCount);
    // Every index below lies in the band: the model was checked, and the
    // band is as wide as the largest joint gap of a member.
    Double* band = FrameSolver.BandStiffness.Data();
    const int stride = FrameSolver.BandWidth + 1;
    auto add = [band, stride](int p, int q, Double v) {
        if (p > q) std::swap(p, q);
        band[(q - p + 1) + stride * p] += v;
    };
    for (int m = 1; m <= FrameMemberCount; ++m) {
        const FrameMemberRecord& mem = FrameMembers[m];
        MemberBlocks<Double>(mem, FrameProperties.at(mem.property), FrameSolver.StiffnessStart, FrameSolver.StiffnessCross, FrameSolver.StiffnessEnd);
        const int a = 3 * mem.js - 3;
        const int b = 3 * mem.je - 3;
        // Each entry of the band gets at most one term of a member (its two
        // ends are at least three degrees of freedom apart), so the order of
        // the terms within a member does not change a sum.
        if (a < b) {
            // Every term lies on or above the diagonal: no exchange of indexes.
            Double* const rowA = band + stride * a;  // row a + r at rowA + stride r
            Double* const rowB = band + stride * b;
            const int gap = b - a;
#pragma GCC unroll 3
            for (int r = 1; r <= 3; ++r) {
#pragma GCC unroll 3
                for (int q = r; q <= 3; ++q) {
                    rowA[stride * r + (q - r + 1)] += FrameSolver.StiffnessStart[r][q];
                    rowB[stride * r + (q - r + 1)] += FrameSolver.StiffnessEnd[r][q];
                }
#pragma GCC unroll 3
                for (int q = 1; q <= 3; ++q) rowA[stride * r + (gap + q - r + 1)] += FrameSolver.StiffnessCross[r][q];
            }
            continue;
        }
        for (int r = 1; r <= 3; ++r) {
            for (int q = r; q <= 3; ++q) {
                add(a + r, a + q, FrameSolver.StiffnessStart[r][q]);
                add(b + r, b + q, FrameSolver.StiffnessEnd[r][q]);
            }
            for (int q = 1; q <= 3; ++q) add(a + r, b + q, FrameSolver.StiffnessCross[r][q]);
        }
    }
}

void ApplySupports() {
    for (int n = 1; n <= FrameJointCount; ++n) {
        const FrameJointRecord& jt = FrameJoints[n];
        if (!IsSet(jt.sup)) continue;
        for (int k = 1; k <= 3; ++k) {
            const Double v = RestraintOf(jt, k);
            if (v == 0) continue;
            FrameSolver.BandStiffness(1, 3 * n - 3 + k) += (v == -1) ? kFixedStiffness : v;
        }
    }
}

// ---------------------------------------------------------------------------
// Factorisation, substitution and refinement.
//
// Why more than one plain Cholesky pass. The wall model puts a joint at every
// calculation level, and a doubled level gives members of 1 or 2 mm beside
// members of several metres. The bending stiffness 12EI/L^3 of a 2 mm member
// is some 1e14 kN/m against 1e3 for one of 10 m, so:
// - A joint's displacement, held to the sixteen digits of a double, fixes the
//   deformation of a 2 mm member (about 1e-13 m against displacements of
//   1e-2 m) to only five digits; stiffness blocks times displacements turn
//   that into end forces wrong by up to 1e-4 of the forces (a wall showed
//   10.0010 for 10, a 10 m cantilever with a 2 mm top member 9.99999896).
// - The sum 1e14 + 1e3 on a diagonal and the cancellation of the 1e14 in the
//   elimination leave a pivot of about 1e3 with only some of its digits.
//
// So the displacements are carried as the unevaluated sum of two doubles
// (hi + lo, about 32 digits), and member end forces are computed from each
// member's deformation (its elongation and its end rotations measured from
// its chord), which a rigid movement of the member leaves exactly zero,
// rather than from stiffness blocks times absolute displacements. The factor
// then only has to be good enough to correct with: iterative refinement takes
// the residual f - K.x of the equilibrium equations, computed member by member
// from the deformations (end forces of the size of the real forces, so the
// residual is good to the rounding of the forces, not of 1e14 times the
// displacements), solves for a correction with the factor and adds it on.
// Each step gains as many digits as the factor holds: walls with 1 and 2 mm
// members beside 10 m ones converge in one to three steps to a residual of
// 1e-16 to 1e-14 of the forces at each joint; 3000 random walls of that make
// balance their loads to 7e-12 at worst.
//
// Where the double factor holds too few digits to correct with (a very soft
// structure with many 1 mm members: a 57 m cantilever of EI 1.5e4 gained only
// a factor 3 a step), or fails outright, the band is assembled and factorised
// again in long double (64-bit mantissa, three more digits; the same
// cantilever then converges in three steps) before the frame is declared a
// mechanism. Real walls do not need it, so it costs nothing in the common case.
//
// Mechanisms. The ratio of a pivot to the diagonal entry it came from does
// not tell a mechanism from a wall with short members: a 10 m wall free to
// turn about one pin, with 1 to 3 mm members and EI from 1e4 to 1e6, leaves
// rounding residues of 1.1e-10 to 2.2e-7 of the diagonal where the exact
// pivot is zero, while a valid 1 mm member hanging from a 10 m one gives a
// true ratio of 1e-12. Three tests instead, none of which depends on the
// ratio of member lengths (the pivot-to-diagonal ratio only decides whether
// test 3 runs):
// 1. A pivot must be positive and more than kMinRelativePivot (1e-10) times
//    the smallest diagonal stiffness of its kind in the frame (translations
//    and rotations apart, their units differing). A pivot is the stiffness
//    left at a degree of freedom once those eliminated before it are let go;
//    it cannot fall far below the stiffness of the softest member of the
//    frame unless the frame is held by next to nothing. A 0.5 m bar held
//    along its axis by a spring of 1e-6 kN/m gives 1.2e-13 and is refused.
// 2. The refined solution must satisfy equilibrium. A mechanism that the load
//    sets moving keeps the part of the load that drives it as a residual no
//    correction can remove (the movement strains no member): refinement
//    stalls at a residual of the order of the load (1 for the walls on a
//    pin) and the frame is refused unless it comes within
//    kMaxEquilibriumError (1e-9) of the forces.
// 3. A mechanism that the load leaves at rest (a vertical load on a wall on a
//    pin, or a pressure balanced about it) passes test 2. So whenever the
//    smallest pivot is below kProbeBelowPivotRatio (1e-4) of its diagonal,
//    which rounding residues always are, a probe load on every degree of
//    freedom, in no pattern, is solved as well: it drives every mechanism
//    and must come to equilibrium too (to kProbeEquilibrium, 1e-6; pinned
//    walls stall at 0.018 and more). All 468 pinned walls of the tests
//    (every pin position, both kinds of load) are refused.
//
// Cost. The 400-joint wall of the benchmark converges in one correction and
// needs no probe; the walls of a staged analysis, whose props' 2 mm members
// trip the pivot test, solve the probe beside the load case in the second
// lane of the same substitutions and residuals. The solution stays
// O(joints x bandwidth^2): one factorisation, and a few substitutions and
// residuals of O(joints x bandwidth) each.

namespace {

// What a member's deformation makes its ends carry, without the fixed-end
// forces: axial the axial force at the end joint (the start carries minus
// it), shear the shear at the start (the end carries minus it), and the two
// end moments; in member axes, as forces the joints exert on the member.
struct MemberAction {
    Double axial, shear, momentStart, momentEnd;
};

struct SolveWork;

}  // namespace

// What the solver keeps from one step to the next and from one solution to
// the next, beside the working data the header shows.
struct FrameSolverWorkspace::Internal {
    Internal();
    ~Internal();
    // Low parts of the displacements of the last solution, by (load case,
    // dof); the high parts are in JointResults. Empty when there is none.
    std::vector<std::vector<Double>> dispLo;
    int dispLoCases = -1;
    int dispLoDofs = -1;
    // The actions of the members in the last solution, by (load case,
    // member), kept from its last residual; valid with dispLo.
    std::vector<MemberAction> actions;
    // The fixed-end forces of the load assembly in member axes.
    std::vector<Double> memberLoadWork;
    // The working vectors of SolveBanded.
    std::unique_ptr<SolveWork> work;
};

namespace {

FrameSolverWorkspace::Internal& Kept() { return *FrameSolver.internal; }

void ForgetActions();
void ForgetLowParts() {
    ForgetActions();
    // The vectors keep their memory for the next solution.
    Kept().dispLoCases = Kept().dispLoDofs = -1;
}

// The residual of a converged frame, as a fraction of the forces at a joint.
constexpr Double kConvergedResidual = 1e-13;
// A refinement that stalls above this residual has not found equilibrium.
constexpr Double kMaxEquilibriumError = 1e-9;
constexpr int kMaxRefinementSteps = 12;
// A smallest pivot below this fraction of its diagonal has the probe load
// solved as well.
constexpr Double kProbeBelowPivotRatio = 1e-4;
// The probe has found equilibrium once its residual is below this: a
// mechanism keeps the part of the probe that drives it whatever the
// corrections (at least 0.018 of the forces on the pinned walls of the tests).
constexpr Double kProbeEquilibrium = 1e-6;
// The least force scale of a joint, as a fraction of the largest in the frame.
constexpr Double kJointScaleFloor = 1e-6;

// Two doubles side by side, one right-hand side in each: the load case and
// the probe load (see above) go through the substitutions and residuals
// together, each lane computing exactly what it would alone.
using DoublePair = Double __attribute__((vector_size(16)));
using DoublePairBits = long long __attribute__((vector_size(16)));

template <class V>
V Splat(Double x);
template <>
inline Double Splat<Double>(Double x) {
    return x;
}
template <>
inline DoublePair Splat<DoublePair>(Double x) {
    return DoublePair{x, x};
}
inline Double Magnitude(Double x) { return std::fabs(x); }
inline DoublePair Magnitude(DoublePair x) {
    constexpr long long kAllButSign = 0x7fffffffffffffffLL;
    return reinterpret_cast<DoublePair>(reinterpret_cast<DoublePairBits>(x) & DoublePairBits{kAllButSign, kAllButSign});
}
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
// Four doubles: the residual of frames of vertical members (the walls) takes
// four members of one right-hand side, or two members of two, at once where
// the processor has the 256-bit registers for them (see WideResidual).
// (Clang does not carry the processor target into the small helpers of that
// path; its builds take the member-by-member path, which does the same
// operations lane by lane.)
#define TARQ_WIDE_RESIDUAL 1
using DoubleQuad = Double __attribute__((vector_size(32)));
using DoubleQuadBits = long long __attribute__((vector_size(32)));
template <>
__attribute__((target("avx"))) inline DoubleQuad Splat<DoubleQuad>(Double x) {
    return DoubleQuad{x, x, x, x};
}
__attribute__((target("avx"))) inline DoubleQuad Magnitude(DoubleQuad x) {
    constexpr long long kAllButSign = 0x7fffffffffffffffLL;
    return reinterpret_cast<DoubleQuad>(reinterpret_cast<DoubleQuadBits>(x) &
                                        DoubleQuadBits{kAllButSign, kAllButSign, kAllButSign, kAllButSign});
}
#endif
inline Double Lane(Double x, int) { return x; }
inline Double Lane(DoublePair x, int lane) { return x[lane]; }
inline void SetLane(Double& x, int, Double v) { x = v; }
inline void SetLane(DoublePair& x, int lane, Double v) { x[lane] = v; }

// Pairs of doubles (hi + lo, |lo| below half an ulp of hi), of one value or
// of one value in each lane.
template <class V>
struct DDT {
    V hi, lo;
};
using DD = DDT<Double>;
template <class V>
__attribute__((always_inline)) inline DDT<V> QuickTwoSum(const V& a, const V& b) {
    const V s = a + b;
    return {s, b - (s - a)};
}
template <class V>
__attribute__((always_inline)) inline DDT<V> TwoSum(const V& a, const V& b) {
    const V s = a + b;
    const V bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}
template <class V>
__attribute__((always_inline)) inline DDT<V> Add(const DDT<V>& a, const DDT<V>& b) {
    const DDT<V> s = TwoSum(a.hi, b.hi);
    return QuickTwoSum(s.hi, s.lo + (a.lo + b.lo));
}
template <class V>
__attribute__((always_inline)) inline DDT<V> Neg(const DDT<V>& a) {
    return {-a.hi, -a.lo};
}
// The rounding error of a * b (Dekker's splitting; no fused multiply-add is
// assumed of the processor). Exact unless a product overflows.
template <class V>
__attribute__((always_inline)) inline V ProductError(const V& a, const V& b, const V& p) {
    constexpr Double kSplit = 134217729.0;  // 2^27 + 1
    const V ta = kSplit * a, tb = kSplit * b;
    const V ah = ta - (ta - a), al = a - ah;
    const V bh = tb - (tb - b), bl = b - bh;
    return ((ah * bh - p) + ah * bl + al * bh) + al * bl;
}
template <class V>
inline DDT<V> Mul(DDT<V> a, Double b) {
    const V p = a.hi * b;
    return QuickTwoSum(p, ProductError(a.hi, Splat<V>(b), p) + a.lo * b);
}
// a / b, given inverse = 1 / b rounded: the remainder a - q1.b is formed
// exactly and divided again, which leaves an error of order eps^2.
template <class V>
inline DDT<V> Div(DDT<V> a, Double b, Double inverse) {
    const V q1 = a.hi * inverse;
    const V p = q1 * b;
    const V r = ((a.hi - p) - ProductError(q1, Splat<V>(b), p)) + a.lo;
    return QuickTwoSum(q1, r * inverse);
}
template <class V>
__attribute__((always_inline)) inline V Value(const DDT<V>& a) {
    return a.hi + a.lo;
}

// The stiffness coefficients of a member, worked out once per solution.
struct MemberCoefficients {
    Double inverseLength, axial, bending2, bending6, pinned3, pinned3L;
};

MemberCoefficients CoefficientsOf(const FrameMemberRecord& mem) {
    const FramePropertyRecord& prop = FrameProperties[mem.property];
    const Double L = mem.length, EI = prop.e * prop.i;
    return {1 / L, prop.e * prop.a / L, 2 * EI / L, 6 * EI / (L * L), 3 * EI / L, 3 * EI / (L * L)};
}

std::vector<MemberCoefficients> AllCoefficients() {
    std::vector<MemberCoefficients> k(static_cast<std::size_t>(std::max<int>(FrameMemberCount, 0)) + 1);
    for (int m = 1; m <= FrameMemberCount; ++m) k[m] = CoefficientsOf(FrameMembers[m]);
    return k;
}

// The action of a member from the displacements of its ends (x, y and
// rotation at the start, then at the end), for one value or a pair of lanes.
template <class V>
struct ActionT {
    V axial, shear, momentStart, momentEnd;
};
template <class V>
ActionT<V> ActionFromEnds(const FrameMemberRecord& mem, const MemberCoefficients& k, const DDT<V> (&ds)[3],
                          const DDT<V> (&de)[3]) {
    const Double L = mem.length, c = mem.cosa, s = mem.sina;
    const DDT<V> dx = Add(de[0], Neg(ds[0]));
    const DDT<V> dy = Add(de[1], Neg(ds[1]));
    DDT<V> along, across;
    if (c == 0 && (s == 1 || s == -1)) {  // vertical: the wall, exactly
        along = s > 0 ? dy : Neg(dy);
        across = s > 0 ? Neg(dx) : dx;
    } else if (s == 0 && (c == 1 || c == -1)) {  // horizontal
        along = c > 0 ? dx : Neg(dx);
        across = c > 0 ? dy : Neg(dy);
    } else {
        along = Add(Mul(dx, c), Mul(dy, s));
        across = Add(Mul(dx, -s), Mul(dy, c));
    }
    const DDT<V> chord = Div(across, L, k.inverseLength);  // rotation of the chord
    const DDT<V> phiS = Add(ds[2], Neg(chord));             // end rotations from the chord
    const DDT<V> phiE = Add(de[2], Neg(chord));
    const V fs = Value(phiS), fe = Value(phiE), fsum = Value(Add(phiS, phiE));
    const V zero = Splat<V>(0.0);
    ActionT<V> r{zero, zero, zero, zero};
    r.axial = k.axial * Value(along);
    switch (mem.pins) {
        case 1:
            r.momentStart = k.pinned3 * fs;
            r.shear = k.pinned3L * fs;
            break;
        case 10:
            r.momentEnd = k.pinned3 * fe;
            r.shear = k.pinned3L * fe;
            break;
        case 11:
            break;
        default:
            // 4EI/L.phiS + 2EI/L.phiE written so that the near cancellation
            // of the two end moments of a short member is done in pairs.
            r.momentStart = k.bending2 * (fs + fsum);
            r.momentEnd = k.bending2 * (fe + fsum);
            r.shear = k.bending6 * fsum;
            break;
    }
    return r;
}

// hi and lo hold the displacements by degree of freedom (lo may be null).
MemberAction ActionOfMember(const FrameMemberRecord& mem, const MemberCoefficients& k, const Double* hi,
                            const Double* lo) {
    const int a = 3 * mem.js - 3, b = 3 * mem.je - 3;
    auto at = [hi, lo](int dof) { return DD{hi[dof], lo ? lo[dof] : 0.0}; };
    const DD ds[3] = {at(a + 1), at(a + 2), at(a + 3)};
    const DD de[3] = {at(b + 1), at(b + 2), at(b + 3)};
    const ActionT<Double> r = ActionFromEnds<Double>(mem, k, ds, de);
    return {r.axial, r.shear, r.momentStart, r.momentEnd};
}

void ForgetActions() { Kept().actions.clear(); }

// Global end forces (x, y, moment at the start, then at the end) of an action.
void GlobalEndForces(const FrameMemberRecord& mem, const MemberAction& act, Double F[7]) {
    const Double c = mem.cosa, s = mem.sina;
    F[1] = -c * act.axial - s * act.shear;
    F[2] = -s * act.axial + c * act.shear;
    F[3] = act.momentStart;
    F[4] = c * act.axial + s * act.shear;
    F[5] = s * act.axial - c * act.shear;
    F[6] = act.momentEnd;
}

// The diagonal of the box holding every joint (1 when they all coincide).
Double FrameExtent() {
    Double x0 = HUGE_VAL, x1 = -HUGE_VAL, y0 = HUGE_VAL, y1 = -HUGE_VAL;
    for (int n = 1; n <= FrameJointCount; ++n) {
        x0 = std::min(x0, FrameJoints[n].x);
        x1 = std::max(x1, FrameJoints[n].x);
        y0 = std::min(y0, FrameJoints[n].y);
        y1 = std::max(y1, FrameJoints[n].y);
    }
    const Double d = std::hypot(x1 - x0, y1 - y0);
    return d > 0 && std::isfinite(d) ? d : 1.0;
}

Double SupportStiffness(Double restraint) { return restraint == -1 ? kFixedStiffness : restraint; }

// r = f - K.x for the displacements hi + lo, with K the frame as built from
// its members and supports. Returns the largest |r| of a degree of freedom
// over the sum of the sizes of the terms summed there.
Double EquilibriumResidual(const std::vector<Double>& f, const std::vector<Double>& hi, const std::vector<Double>& lo,
                           std::vector<Double>& r, std::vector<Double>& size, MemberAction* actions,
                           const std::vector<MemberCoefficients>& coefficients) {
    const int N = static_cast<int>(f.size()) - 1;
    for (int p = 1; p <= N; ++p) {
        r[p] = f[p];
        size[p] = std::fabs(f[p]);
    }
    for (int m = 1; m <= FrameMemberCount; ++m) {
        const FrameMemberRecord& mem = FrameMembers[m];
        Double F[7];
        const MemberAction act = ActionOfMember(mem, coefficients[m], hi.data(), lo.data());
        actions[m] = act;
        GlobalEndForces(mem, act, F);
        const int a = 3 * mem.js - 3, b = 3 * mem.je - 3;
        for (int k = 1; k <= 3; ++k) {
            r[a + k] -= F[k];
            size[a + k] += std::fabs(F[k]);
            r[b + k] -= F[k + 3];
            size[b + k] += std::fabs(F[k + 3]);
        }
    }
    for (int n = 1; n <= FrameJointCount; ++n) {
        const FrameJointRecord& jt = FrameJoints[n];
        if (!IsSet(jt.sup)) continue;
        for (int k = 1; k <= 3; ++k) {
            const Double v = RestraintOf(jt, k);
            if (v == 0) continue;
            const int p = 3 * n - 3 + k;
            const Double kk = SupportStiffness(v);
            const Double force = kk * hi[p] + kk * lo[p];
            r[p] -= force;
            size[p] += std::fabs(force);
        }
    }
    // Where the forces of a joint are all but zero (the free top of a
    // cantilever), its own terms are no measure: there the forces of the
    // frame at large are, moments turned into forces over the frame's extent.
    Double largest[2] = {0, 0};
    for (int p = 1; p <= N; ++p) {
        if (!std::isfinite(r[p]) || !std::isfinite(size[p])) return HUGE_VAL;
        largest[p % 3 == 0 ? 1 : 0] = std::max(largest[p % 3 == 0 ? 1 : 0], size[p]);
    }
    const Double extent = FrameExtent();
    const Double forceScale = std::max(largest[0], largest[1] / extent);
    largest[0] = forceScale;
    largest[1] = forceScale * extent;
    Double worst = 0;
    for (int p = 1; p <= N; ++p) {
        if (r[p] == 0) continue;
        const Double scale = std::max(size[p], kJointScaleFloor * largest[p % 3 == 0 ? 1 : 0]);
        if (std::fabs(r[p]) > worst * scale) worst = std::fabs(r[p]) / scale;
    }
    return worst;
}

enum class PivotFault { None, NotPositive, Negligible };

// A load on every degree of freedom, of sizes and signs in no pattern that a
// frame could share with a mechanism's movement: unit forces, moments of the
// frame's extent.
void ProbeLoadInto(int N, Double extent, std::vector<Double>& f) {
    f.assign(static_cast<std::size_t>(N) + 1, 0.0);
    std::uint32_t x = 2463534242u;
    for (int p = 1; p <= N; ++p) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        const Double size = 0.5 + (x >> 8) / 16777216.0;
        f[p] = ((x & 1) ? size : -size) * (p % 3 == 0 ? extent : 1.0);
    }
}

std::vector<Double> ProbeLoad(int N) {
    std::vector<Double> f;
    ProbeLoadInto(N, FrameExtent(), f);
    return f;
}

// The smallest positive diagonal stiffness of the translations [0] and of
// the rotations [1]; 0 when there is none.
template <class T>
void SmallestDiagonals(const T* band, int N, int stride, Double minDiagonal[2]) {
    minDiagonal[0] = minDiagonal[1] = 0;
    for (int p = 1; p <= N; ++p) {
        const Double d = static_cast<Double>(band[1 + stride * p]);
        if (!(d > 0) || !std::isfinite(d)) continue;
        Double& m = minDiagonal[p % 3 == 0 ? 1 : 0];
        if (m == 0 || d < m) m = d;
    }
}

// What the substitutions need of the factor's diagonal: 1 / U(p, p), and the
// couplings with the neighbours U(p - 1, p) / U(p, p) and U(p, p + 1) / U(p, p),
// so that each unknown waits on one product of the one before.
template <class T>
struct Pivots {
    std::vector<T> inverse, down, up;
    std::vector<T> coupling;  // working row of the L.D.L' factor
};

// Banded Cholesky in place: K = U'U, U(p, q) at band[(q - p + 1) + stride p].
template <class T>
PivotFault FactorBand(T* band, int N, int W, Pivots<T>& pivots, bool& smallPivot) {
    smallPivot = false;
    std::vector<T>& inverse = pivots.inverse;
    inverse.assign(static_cast<std::size_t>(N) + 1, T(0));
    const int stride = W + 1;
    Double minDiagonal[2];
    SmallestDiagonals(band, N, stride, minDiagonal);
    auto U = [band, stride](int p, int q) -> T& { return band[(q - p + 1) + stride * p]; };
    for (int i = 1; i <= N; ++i) {
        const int jmax = std::min(i + W - 1, N);
        for (int j = i; j <= jmax; ++j) {
            T s = 0;
            for (int k = std::max(1, j - W + 1); k <= i - 1; ++k) s += U(k, j) * U(k, i);
            if (j == i) {
                const T pivot = U(i, i) - s;
                if (!(pivot > 0) || !std::isfinite(static_cast<Double>(pivot))) return PivotFault::NotPositive;
                if (!(pivot > static_cast<T>(kMinRelativePivot * minDiagonal[i % 3 == 0 ? 1 : 0])))
                    return PivotFault::Negligible;
                smallPivot = smallPivot || pivot < static_cast<T>(kProbeBelowPivotRatio) * U(i, i);
                U(i, i) = std::sqrt(pivot);
                inverse[i] = T(1) / U(i, i);
            } else {
                U(i, j) = (U(i, j) - s) * inverse[i];
            }
        }
    }
    pivots.down.assign(static_cast<std::size_t>(N) + 2, T(0));
    pivots.up.assign(static_cast<std::size_t>(N) + 2, T(0));
    for (int p = 1; p <= N; ++p) {
        if (p > 1 && W >= 2) pivots.down[p] = U(p - 1, p) * inverse[p];
        if (p < N && W >= 2) pivots.up[p] = U(p, p + 1) * inverse[p];
    }
    return PivotFault::None;
}

// Solves U'U.d = v in place, v indexed 1..N.
// Solves U'U.d = v in place; v is indexed 0..N + 1, with v[0] = v[N + 1] = 0.
template <class T>
void SubstituteBand(const T* band, const Pivots<T>& pivots, int N, int W, T* v) {
    const int stride = W + 1;
    auto U = [band, stride](int p, int q) { return band[(q - p + 1) + stride * p]; };
    const T* inverse = pivots.inverse.data();
    const T* down = pivots.down.data();
    const T* up = pivots.up.data();
    for (int j = 1; j <= N; ++j) {
        T s = v[j];
        for (int k = std::max(1, j - W + 1); k <= j - 2; ++k) s -= v[k] * U(k, j);
        v[j] = s * inverse[j] - down[j] * v[j - 1];
    }
    for (int p = N; p >= 1; --p) {
        T s = v[p];
        const int qmax = std::min(N, p + W - 1);
        for (int q = p + 2; q <= qmax; ++q) s -= U(p, q) * v[q];
        v[p] = s * inverse[p] - up[p] * v[p + 1];
    }
}

// The band of the whole frame, members and supports, assembled in long double.
void AssembleLongDoubleBand(std::vector<long double>& band, int N, int W) {
    const int stride = W + 1;
    band.assign(static_cast<std::size_t>(stride) * (N + 1), 0.0L);
    auto add = [&band, stride](int p, int q, long double v) {
        if (p > q) std::swap(p, q);
        band[(q - p + 1) + stride * p] += v;
    };
    long double S[4][4], C[4][4], E[4][4];
    for (int m = 1; m <= FrameMemberCount; ++m) {
        const FrameMemberRecord& mem = FrameMembers[m];
        MemberBlocks<long double>(mem, FrameProperties[mem.property], S, C, E);
        const int a = 3 * mem.js - 3, b = 3 * mem.je - 3;
        for (int r = 1; r <= 3; ++r) {
            for (int q = r; q <= 3; ++q) {
                add(a + r, a + q, S[r][q]);
                add(b + r, b + q, E[r][q]);
            }
            for (int q = 1; q <= 3; ++q) add(a + r, b + q, C[r][q]);
        }
    }
    for (int n = 1; n <= FrameJointCount; ++n) {
        const FrameJointRecord& jt = FrameJoints[n];
        if (!IsSet(jt.sup)) continue;
        for (int k = 1; k <= 3; ++k) {
            const Double v = RestraintOf(jt, k);
            if (v != 0) band[1 + stride * (3 * n - 3 + k)] += SupportStiffness(v);
        }
    }
}

enum class Refinement {
    Converged,  // to the rounding of the forces
    Close,      // stalled or stopped within kMaxEquilibriumError
    Failed,     // no equilibrium: a mechanism, or a factor too poor to correct
};

// Solves one load case with a factor and refines it towards equilibrium,
// until the residual is `enough`.
template <class T>
Refinement SolveAndRefine(const T* factor, const Pivots<T>& pivots, int N, int W, const std::vector<Double>& f,
                          std::vector<Double>& hi, std::vector<Double>& lo, MemberAction* actions,
                          const std::vector<MemberCoefficients>& coefficients, Double slowest, Double enough) {
    std::vector<T> v(static_cast<std::size_t>(N) + 2, T(0));
    std::vector<Double> r(static_cast<std::size_t>(N) + 1), size(static_cast<std::size_t>(N) + 1);
    for (int p = 1; p <= N; ++p) v[p] = f[p];
    SubstituteBand(factor, pivots, N, W, v.data());
    for (int p = 0; p <= N; ++p) {
        hi[p] = p == 0 ? 0 : static_cast<Double>(v[p]);
        lo[p] = p == 0 ? 0 : static_cast<Double>(v[p] - static_cast<T>(hi[p]));
    }
    Double previous = HUGE_VAL;
    for (int step = 0;; ++step) {
        const Double worst = EquilibriumResidual(f, hi, lo, r, size, actions, coefficients);
        if (!std::isfinite(worst)) return Refinement::Failed;
        if (worst <= enough) return Refinement::Converged;
        const bool stalled = step >= 2 && worst > slowest * previous;
        if (stalled || step == kMaxRefinementSteps)
            return worst <= kMaxEquilibriumError ? Refinement::Close : Refinement::Failed;
        previous = worst;
        for (int p = 1; p <= N; ++p) v[p] = r[p];
        SubstituteBand(factor, pivots, N, W, v.data());
        for (int p = 1; p <= N; ++p) {
            const DD sum = Add(DD{hi[p], lo[p]}, DD{static_cast<Double>(v[p]), 0.0});
            hi[p] = sum.hi;
            lo[p] = sum.lo;
        }
    }
}


// ---------------------------------------------------------------------------
// The factorisation, substitutions and refinement in double precision, laid
// out for speed. The factor is K = L.D.L' (L unit lower triangular, D
// diagonal) rather than U'U: each pivot then waits on one division of the
// pivot before it, where the U'U form waits on a square root and a division.
// The pivots are the same numbers as those of U'U before their square roots,
// so the mechanism tests read them unchanged. The band of the wall models
// (members between neighbouring joints, a width of 6) runs as fixed-size
// loops the compiler unrolls, and the right-hand sides go two at a time in
// the lanes of a DoublePair, each lane computing exactly what it would alone.
//
// In place: D(p) at band[1 + stride p] and L'(p, q) = L(q, p) at
// band[(q - p + 1) + stride p]. Pivots: inverse 1 / D(p), down L'(p - 1, p),
// up L'(p, p + 1).

// Whether the degree of freedom `offset` places from one of kind R (its
// number modulo 3: 1 x, 2 y, 0 rotation) can be coupled with it in the band
// of a frame of vertical members. There the displacements along the members
// (y) and those across them with the rotations (x, rotation) are not
// coupled: the entries between the two kinds are zero as assembled (the
// members' cosines are 0) and stay zero in the factor. R = -1: any frame,
// every entry counts.
template <int R>
constexpr bool SameKind(int offset) {
    if constexpr (R < 0) {
        return true;
    } else {
        const int q = ((R + offset) % 3 + 3) % 3;
        return (q == 2) == (R == 2);
    }
}

// The band of width WC (0: the width W given at run time). `split`: every
// member vertical (see SameKind); rows of the width-6 band away from its
// ends then form only the terms between degrees of freedom of one kind. The
// terms left out are products with an exact zero, and a sum that starts at
// +0 keeps its value when they are left out, so every pivot and every entry
// of the factor is the same number, from fewer than half the products.
template <int WC>
PivotFault FactorBandFixed(Double* band, int N, int Wrun, Pivots<Double>& pivots, bool& smallPivot,
                           bool split = false) {
    constexpr int kFixed = WC;
    const int W = kFixed > 0 ? kFixed : Wrun;
    smallPivot = false;
    std::vector<Double>& inverse = pivots.inverse;
    inverse.resize(static_cast<std::size_t>(N) + 1);
    inverse[0] = 0;
    const int stride = W + 1;
    Double minDiagonal[2];
    SmallestDiagonals(band, N, stride, minDiagonal);
    const Double minPivot[2] = {kMinRelativePivot * minDiagonal[0], kMinRelativePivot * minDiagonal[1]};
    auto U = [=](int p, int q) -> Double& { return band[(q - p + 1) + stride * p]; };
    // Of the row before, carried in registers to the next: its coupling with
    // the next row before the division by its pivot (a), the square of that,
    // and 1 / its pivot. They lie on the chain from pivot to pivot.
    Double aboveA = 0, aboveSquare = 0, aboveInverse = 0;
    bool aboveKnown = false;
    std::vector<Double>& coupling = pivots.coupling;
    coupling.resize(static_cast<std::size_t>(W) + 1);
    for (int i = 1; i <= N; ++i) {
        const int jmax = std::min(i + W - 1, N);
        if (kFixed > 0 && i >= kFixed && jmax == i + kFixed - 1) {
            // Row i away from the ends: every loop of fixed length.
            auto interior = [&]<int R>() __attribute__((always_inline)) -> PivotFault {
                constexpr int kW = kFixed > 0 ? kFixed : 1;
                // L'(i, i + d) is row[d + 1]; L'(i - e, i + d) is band[stride (i - e) + d + e + 1].
                Double* row = band + stride * i;
                // c[e] = D(i - e) L'(i - e, i): row i - e's coupling with row i.
                Double c[kW];
#pragma GCC unroll 8
                for (int e = 2; e < kW; ++e) {
                    if (!SameKind<R>(-e)) continue;
                    const Double* rk = band + stride * (i - e);
                    c[e] = rk[1] * rk[e + 1];
                }
                constexpr bool aboveCounts = SameKind<R>(-1);
                Double term1 = 0;  // the row before's share of the pivot
                if constexpr (aboveCounts) {
                    if (aboveKnown) {
                        c[1] = aboveA;
                        term1 = aboveSquare * aboveInverse;
                    } else {
                        const Double* rk = band + stride * (i - 1);
                        c[1] = rk[1] * rk[2];
                        term1 = rk[2] * c[1];
                    }
                }
                Double s[kW];
#pragma GCC unroll 8
                for (int d = 0; d < kW; ++d) {
                    if (d > 0 && !SameKind<R>(d)) continue;
                    Double sum = 0;
                    const int eLast = d == 0 ? 2 : 1;  // the row before's share of the pivot is term1
#pragma GCC unroll 8
                    for (int e = kW - 1 - d; e >= eLast; --e) {
                        if (!SameKind<R>(-e)) continue;
                        const Double* rk = band + stride * (i - e);
                        sum += rk[d + e + 1] * c[e];
                    }
                    s[d] = sum;
                }
                const Double pivot = aboveCounts ? (row[1] - s[0]) - term1 : row[1] - s[0];
                if (!(pivot > 0) || !std::isfinite(pivot)) return PivotFault::NotPositive;
                if (!(pivot > minPivot[i % 3 == 0 ? 1 : 0])) return PivotFault::Negligible;
                smallPivot = smallPivot || pivot < kProbeBelowPivotRatio * row[1];
                const Double inv = 1.0 / pivot;
                row[1] = pivot;
                inverse[i] = inv;
                // An entry between kinds is a zero that (zero - (+0)) times inv
                // leaves as it is.
                const Double a1 = SameKind<R>(1) ? row[2] - s[1] : row[2];
                row[2] = a1 * inv;
#pragma GCC unroll 8
                for (int d = 2; d < kW; ++d)
                    if (SameKind<R>(d)) row[d + 1] = (row[d + 1] - s[d]) * inv;
                aboveA = a1;
                aboveSquare = a1 * a1;
                aboveInverse = inv;
                aboveKnown = true;
                return PivotFault::None;
            };
            PivotFault fault;
            if (kFixed == 6 && split) {
                switch (i % 3) {
                    case 1: fault = interior.template operator()<1>(); break;
                    case 2: fault = interior.template operator()<2>(); break;
                    default: fault = interior.template operator()<0>(); break;
                }
            } else {
                fault = interior.template operator()<-1>();
            }
            if (fault != PivotFault::None) return fault;
            continue;
        }
        aboveKnown = false;
        const int kmin = std::max(1, i - W + 1);
        for (int k = kmin; k <= i - 1; ++k) coupling[static_cast<std::size_t>(i - k)] = U(k, k) * U(k, i);
        Double inv = 0;
        for (int j = i; j <= jmax; ++j) {
            Double s = 0;
            for (int k = std::max(kmin, j - W + 1); k <= i - 1; ++k)
                s += U(k, j) * coupling[static_cast<std::size_t>(i - k)];
            if (j == i) {
                const Double pivot = U(i, i) - s;
                if (!(pivot > 0) || !std::isfinite(pivot)) return PivotFault::NotPositive;
                if (!(pivot > minPivot[i % 3 == 0 ? 1 : 0])) return PivotFault::Negligible;
                smallPivot = smallPivot || pivot < kProbeBelowPivotRatio * U(i, i);
                U(i, i) = pivot;
                inv = 1.0 / pivot;
                inverse[i] = inv;
            } else {
                U(i, j) = (U(i, j) - s) * inv;
            }
        }
    }
    pivots.down.resize(static_cast<std::size_t>(N) + 2);
    pivots.up.resize(static_cast<std::size_t>(N) + 2);
    Double* down = pivots.down.data();
    Double* up = pivots.up.data();
    down[0] = down[1] = up[0] = 0;
    up[N] = up[N + 1] = down[N + 1] = 0;
    for (int p = 1; p <= N; ++p) {
        if (p > 1) down[p] = W >= 2 ? U(p - 1, p) : 0.0;
        if (p < N) up[p] = W >= 2 ? U(p, p + 1) : 0.0;
    }
    return PivotFault::None;
}

// Solves L.D.L'.d = v in place for every lane of v (indexed 0..N + 1, with
// v[0] = v[N + 1] = 0).
template <int WC, class V>
void SubstituteLanes(const Double* band, const Pivots<Double>& pivots, int N, int Wrun, V* v) {
    constexpr int kFixed = WC;
    const int W = kFixed > 0 ? kFixed : Wrun;
    const int stride = W + 1;
    auto U = [=](int p, int q) { return band[(q - p + 1) + stride * p]; };
    const Double* inverse = pivots.inverse.data();
    const Double* down = pivots.down.data();
    const Double* up = pivots.up.data();
    // The unknown just found is carried in a register to the next one, which
    // waits on it.
    V last = v[0];
    for (int j = 1; j <= N; ++j) {
        V s = v[j];
        if (kFixed > 0 && j >= W) {
#pragma GCC unroll 8
            for (int k = j - kFixed + 1; k <= j - 2; ++k) s -= v[k] * U(k, j);
        } else {
            for (int k = std::max(1, j - W + 1); k <= j - 2; ++k) s -= v[k] * U(k, j);
        }
        last = s - down[j] * last;
        v[j] = last;
    }
    last = v[N + 1];
    for (int p = N; p >= 1; --p) {
        V s = v[p];
        s = s * inverse[p];
        if (kFixed > 0 && p + W - 1 <= N) {
#pragma GCC unroll 8
            for (int q = p + 2; q <= p + kFixed - 1; ++q) s -= U(p, q) * v[q];
        } else {
            const int qmax = std::min(N, p + W - 1);
            for (int q = p + 2; q <= qmax; ++q) s -= U(p, q) * v[q];
        }
        last = s - up[p] * last;
        v[p] = last;
    }
}

// The L.D.L' factor of a band of any width (the cofferdam frames), row by
// row: once row i's pivot is known, its couplings are taken out of the rows
// below it, each row's share in one pass along the row, so that the work
// runs over neighbouring entries. The pivots are those of FactorBandFixed and
// go through the same tests.
PivotFault FactorBandWide(Double* band, int N, int W, Pivots<Double>& pivots, bool& smallPivot) {
    smallPivot = false;
    std::vector<Double>& inverse = pivots.inverse;
    inverse.assign(static_cast<std::size_t>(N) + 1, 0.0);
    const int stride = W + 1;
    Double minDiagonal[2];
    SmallestDiagonals(band, N, stride, minDiagonal);
    const Double minPivot[2] = {kMinRelativePivot * minDiagonal[0], kMinRelativePivot * minDiagonal[1]};
    // The diagonal as assembled: a pivot far below it asks for the probe.
    std::vector<Double>& assembled = pivots.coupling;
    assembled.resize(static_cast<std::size_t>(N) + 1);
    for (int p = 1; p <= N; ++p) assembled[p] = band[1 + stride * p];
    for (int i = 1; i <= N; ++i) {
        Double* const row = band + stride * i;
        const Double pivot = row[1];
        if (!(pivot > 0) || !std::isfinite(pivot)) return PivotFault::NotPositive;
        if (!(pivot > minPivot[i % 3 == 0 ? 1 : 0])) return PivotFault::Negligible;
        smallPivot = smallPivot || pivot < kProbeBelowPivotRatio * assembled[i];
        const Double inv = 1.0 / pivot;
        inverse[i] = inv;
        const int last = std::min(W - 1, N - i);  // row i reaches i + last
        const Double* __restrict const couplings = row + 1;  // couplings[d] is entry (i, i + d)
        for (int d1 = 1; d1 <= last; ++d1) {
            const Double a = couplings[d1];
            if (a == 0) continue;
            const Double f = a * inv;
            // below[d] is entry (i + d1, i + d), of a row after row i; two at a time.
            Double* __restrict const below = band + stride * (i + d1) + 1 - d1;
            const DoublePair fPair = {f, f};
            int d = d1;
            for (; d + 1 <= last; d += 2) {
                DoublePair x, y;
                std::memcpy(&x, below + d, sizeof x);
                std::memcpy(&y, couplings + d, sizeof y);
                x -= fPair * y;
                std::memcpy(below + d, &x, sizeof x);
            }
            if (d <= last) below[d] -= f * couplings[d];
        }
        for (int d = 1; d <= last; ++d) row[d + 1] *= inv;
    }
    pivots.down.resize(static_cast<std::size_t>(N) + 2);
    pivots.up.resize(static_cast<std::size_t>(N) + 2);
    Double* down = pivots.down.data();
    Double* up = pivots.up.data();
    down[0] = down[1] = up[0] = 0;
    up[N] = up[N + 1] = down[N + 1] = 0;
    for (int p = 1; p <= N; ++p) {
        if (p > 1) down[p] = W >= 2 ? band[2 + stride * (p - 1)] : 0.0;
        if (p < N) up[p] = W >= 2 ? band[2 + stride * p] : 0.0;
    }
    return PivotFault::None;
}

// What the residuals need of the frame, worked out once per solution.
struct FrameSetup {
    struct Member {
        int a, b;  // first degree of freedom of each end, less one
        const FrameMemberRecord* record;
        MemberCoefficients k;
    };
    std::vector<Member> members;                    // 1..FrameMemberCount
    std::vector<std::pair<int, Double>> supports;   // degree of freedom and stiffness, in joint order
    Double extent = 1;
    // Every member vertical (cosa 0, sina 1 or -1), as the members of the
    // wall models are: the residual can take several at once, each computing
    // what ActionFromEnds computes for it.
    bool allVertical = false;
    // For such frames, the members' constants lane by lane: wide[0] one value
    // a member (entry m), wide[1] each value twice (entries 2m and 2m + 1),
    // with room for a whole DoubleQuad from any member.
    struct WideConstants {
        std::vector<Double> length, inverseLength, axial, bending2, bending6, pinned3, pinned3L, cosa, sina;
        std::vector<Double> pins;  // the release code
    };
    WideConstants wide[2];
    bool wideBuilt[2] = {false, false};
    // The constants of wide[lanes - 1], once per solution and only for the
    // layouts the solution uses.
    void BuildWide(int lanes) {
        if (!allVertical || wideBuilt[lanes - 1]) return;
        wideBuilt[lanes - 1] = true;
        const int count = static_cast<int>(members.size()) - 1;
        {
            WideConstants& w = wide[lanes - 1];
            const std::size_t n = static_cast<std::size_t>(lanes) * (static_cast<std::size_t>(count) + 5);
            for (std::vector<Double>* v : {&w.length, &w.inverseLength, &w.axial, &w.bending2, &w.bending6,
                                           &w.pinned3, &w.pinned3L, &w.cosa, &w.sina, &w.pins})
                v->assign(n, 0.0);
            for (int m = 1; m <= count; ++m)
                for (int l = 0; l < lanes; ++l) {
                    const std::size_t e = static_cast<std::size_t>(lanes) * m + l;
                    const Member& x = members[m];
                    w.length[e] = x.record->length;
                    w.inverseLength[e] = x.k.inverseLength;
                    w.axial[e] = x.k.axial;
                    w.bending2[e] = x.k.bending2;
                    w.bending6[e] = x.k.bending6;
                    w.pinned3[e] = x.k.pinned3;
                    w.pinned3L[e] = x.k.pinned3L;
                    w.pins[e] = x.record->pins;
                    w.cosa[e] = x.record->cosa;
                    w.sina[e] = x.record->sina;
                }
        }
    }
    void Build() {
        const int count = std::max<int>(FrameMemberCount, 0);
        members.resize(static_cast<std::size_t>(count) + 1);
        allVertical = true;
        for (int m = 1; m <= count; ++m) {
            const FrameMemberRecord& mem = FrameMembers[m];
            members[m] = {3 * mem.js - 3, 3 * mem.je - 3, &mem, CoefficientsOf(mem)};
            allVertical = allVertical && mem.cosa == 0 && (mem.sina == 1 || mem.sina == -1);
        }
        wideBuilt[0] = wideBuilt[1] = false;
        supports.clear();
        for (int n = 1; n <= FrameJointCount; ++n) {
            const FrameJointRecord& jt = FrameJoints[n];
            if (!IsSet(jt.sup)) continue;
            for (int k = 1; k <= 3; ++k) {
                const Double v = RestraintOf(jt, k);
                if (v != 0) supports.emplace_back(3 * n - 3 + k, SupportStiffness(v));
            }
        }
        extent = FrameExtent();
    }
};

// What member m adds to r and size, as EquilibriumResidual adds it, for
// every lane; its actions go to actions[lane][m] where that is not null.
template <class V>
inline void ResidualOfMember(const FrameSetup& setup, int m, const V* hi, const V* lo, V* r, V* size,
                             MemberAction* const* actions, int lanes) {
    const FrameSetup::Member& sm = setup.members[m];
    const FrameMemberRecord& mem = *sm.record;
    const int a = sm.a, b = sm.b;
    const DDT<V> ds[3] = {{hi[a + 1], lo[a + 1]}, {hi[a + 2], lo[a + 2]}, {hi[a + 3], lo[a + 3]}};
    const DDT<V> de[3] = {{hi[b + 1], lo[b + 1]}, {hi[b + 2], lo[b + 2]}, {hi[b + 3], lo[b + 3]}};
    const ActionT<V> act = ActionFromEnds<V>(mem, sm.k, ds, de);
    for (int lane = 0; lane < lanes; ++lane)
        if (actions[lane])
            actions[lane][m] = {Lane(act.axial, lane), Lane(act.shear, lane), Lane(act.momentStart, lane),
                                Lane(act.momentEnd, lane)};
    const Double c = mem.cosa, s = mem.sina;
    const V F1 = -c * act.axial - s * act.shear;
    const V F2 = -s * act.axial + c * act.shear;
    const V F4 = c * act.axial + s * act.shear;
    const V F5 = s * act.axial - c * act.shear;
    r[a + 1] -= F1;
    size[a + 1] += Magnitude(F1);
    r[b + 1] -= F4;
    size[b + 1] += Magnitude(F4);
    r[a + 2] -= F2;
    size[a + 2] += Magnitude(F2);
    r[b + 2] -= F5;
    size[b + 2] += Magnitude(F5);
    r[a + 3] -= act.momentStart;
    size[a + 3] += Magnitude(act.momentStart);
    r[b + 3] -= act.momentEnd;
    size[b + 3] += Magnitude(act.momentEnd);
}

#ifdef TARQ_WIDE_RESIDUAL
// The members of a frame of vertical members, four lanes of a DoubleQuad at
// a time: kLanes right-hand sides (1 or 2) of 4 / kLanes members. Each lane
// does exactly the operations ResidualOfMember does for its member and
// right-hand side (the vertical branch of ActionFromEnds and the case of its
// release code), and the members' terms are added to r and size member by
// member in order, so the results are the same to the last bit. Returns the
// first member not taken.
template <int kLanes, class V>
__attribute__((target("avx"))) int WideResidual(const FrameSetup& setup, const V* hi, const V* lo, V* r, V* size,
                                                MemberAction* const* actions, int lanes) {
    using Q = DoubleQuad;
    constexpr int kMembers = 4 / kLanes;
    const int count = static_cast<int>(setup.members.size()) - 1;
    const Double* hiD = reinterpret_cast<const Double*>(hi);
    const Double* loD = reinterpret_cast<const Double*>(lo);
    int m = 1;
    for (; m + kMembers - 1 <= count; m += kMembers) {
        const FrameSetup::Member* sm = &setup.members[m];
        // Lane e of a quad is right-hand side e % kLanes of member m + e / kLanes.
        DDT<Q> ds[3], de[3];
        for (int k = 1; k <= 3; ++k) {
            if constexpr (kLanes == 1) {
                const int a0 = sm[0].a + k, a1 = sm[1].a + k, a2 = sm[2].a + k, a3 = sm[3].a + k;
                const int b0 = sm[0].b + k, b1 = sm[1].b + k, b2 = sm[2].b + k, b3 = sm[3].b + k;
                ds[k - 1] = {Q{hiD[a0], hiD[a1], hiD[a2], hiD[a3]}, Q{loD[a0], loD[a1], loD[a2], loD[a3]}};
                de[k - 1] = {Q{hiD[b0], hiD[b1], hiD[b2], hiD[b3]}, Q{loD[b0], loD[b1], loD[b2], loD[b3]}};
            } else {
                const int a0 = 2 * (sm[0].a + k), a1 = 2 * (sm[1].a + k);
                const int b0 = 2 * (sm[0].b + k), b1 = 2 * (sm[1].b + k);
                ds[k - 1] = {Q{hiD[a0], hiD[a0 + 1], hiD[a1], hiD[a1 + 1]},
                             Q{loD[a0], loD[a0 + 1], loD[a1], loD[a1 + 1]}};
                de[k - 1] = {Q{hiD[b0], hiD[b0 + 1], hiD[b1], hiD[b1 + 1]},
                             Q{loD[b0], loD[b0 + 1], loD[b1], loD[b1 + 1]}};
            }
        }
        // The members' constants, laid out lane by lane in the set-up.
        const std::size_t at = static_cast<std::size_t>(kLanes) * static_cast<std::size_t>(m);
        auto load = [&](const std::vector<Double>& v) {
            Q q;
            std::memcpy(&q, v.data() + at, sizeof q);
            return q;
        };
        const FrameSetup::WideConstants& w = setup.wide[kLanes - 1];
        const Q L = load(w.length);
        const Q inverseLength = load(w.inverseLength);
        const Q axialK = load(w.axial);
        const Q bending2 = load(w.bending2);
        const Q bending6 = load(w.bending6);
        const Q pinned3 = load(w.pinned3);
        const Q pinned3L = load(w.pinned3L);
        const Q pins = load(w.pins);
        const Q c = load(w.cosa);
        const Q s = load(w.sina);
        const Q zero = Splat<Q>(0.0);
        const auto up = s > zero;  // sina 1: the member runs up

        const DDT<Q> dx = Add(de[0], Neg(ds[0]));
        const DDT<Q> dy = Add(de[1], Neg(ds[1]));
        const DDT<Q> along = {up ? dy.hi : -dy.hi, up ? dy.lo : -dy.lo};
        const DDT<Q> across = {up ? -dx.hi : dx.hi, up ? -dx.lo : dx.lo};
        // Div(across, L, 1 / L) with L and 1 / L by lane.
        const Q q1 = across.hi * inverseLength;
        const Q pr = q1 * L;
        const Q rem = ((across.hi - pr) - ProductError(q1, L, pr)) + across.lo;
        const DDT<Q> chord = QuickTwoSum(q1, rem * inverseLength);
        const DDT<Q> phiS = Add(ds[2], Neg(chord));
        const DDT<Q> phiE = Add(de[2], Neg(chord));
        const Q fs = Value(phiS), fe = Value(phiE), fsum = Value(Add(phiS, phiE));
        const Q axial = axialK * Value(along);
        // Each release code's terms, and those of its member taken lane by lane.
        const auto fixedEnds = pins == zero;
        const auto endReleased = pins == Splat<Q>(1.0);
        const auto startReleased = pins == Splat<Q>(10.0);
        const Q momentStart = fixedEnds ? bending2 * (fs + fsum) : endReleased ? pinned3 * fs : zero;
        const Q momentEnd = fixedEnds ? bending2 * (fe + fsum) : startReleased ? pinned3 * fe : zero;
        const Q shear = fixedEnds        ? bending6 * fsum
                        : endReleased    ? pinned3L * fs
                        : startReleased  ? pinned3L * fe
                                         : zero;
        const Q F1 = -c * axial - s * shear;
        const Q F2 = -s * axial + c * shear;
        const Q F4 = c * axial + s * shear;
        const Q F5 = s * axial - c * shear;
        const Q mF1 = Magnitude(F1), mF2 = Magnitude(F2), mF4 = Magnitude(F4), mF5 = Magnitude(F5);
        const Q mMs = Magnitude(momentStart), mMe = Magnitude(momentEnd);
        for (int j = 0; j < kMembers; ++j) {
            for (int lane = 0; lane < lanes; ++lane)
                if (actions[lane]) {
                    const int e = j * kLanes + lane;
                    actions[lane][m + j] = {axial[e], shear[e], momentStart[e], momentEnd[e]};
                }
            const int a = sm[j].a, b = sm[j].b;
            if constexpr (kLanes == 2) {
                // Member j's two lanes as one pair, added as ResidualOfMember adds them.
                auto half = [j](const Q& q) { return V{q[2 * j], q[2 * j + 1]}; };
                r[a + 1] -= half(F1);
                size[a + 1] += half(mF1);
                r[b + 1] -= half(F4);
                size[b + 1] += half(mF4);
                r[a + 2] -= half(F2);
                size[a + 2] += half(mF2);
                r[b + 2] -= half(F5);
                size[b + 2] += half(mF5);
                r[a + 3] -= half(momentStart);
                size[a + 3] += half(mMs);
                r[b + 3] -= half(momentEnd);
                size[b + 3] += half(mMe);
            } else {
                r[a + 1] -= F1[j];
                size[a + 1] += mF1[j];
                r[b + 1] -= F4[j];
                size[b + 1] += mF4[j];
                r[a + 2] -= F2[j];
                size[a + 2] += mF2[j];
                r[b + 2] -= F5[j];
                size[b + 2] += mF5[j];
                r[a + 3] -= momentStart[j];
                size[a + 3] += mMs[j];
                r[b + 3] -= momentEnd[j];
                size[b + 3] += mMe[j];
            }
        }
    }
    return m;
}

bool HaveWideRegisters() {
    static const bool have = __builtin_cpu_supports("avx");
    return have;
}
#endif

// r = f - K.x and the sizes of the terms, as EquilibriumResidual forms them,
// for every lane; the members' actions go to actions[lane][m].
template <class V>
void ResidualLanes(const FrameSetup& setup, int N, const V* f, const V* hi, const V* lo, V* r, V* size,
                   MemberAction* const* actions, int lanes) {
    for (int p = 1; p <= N; ++p) {
        r[p] = f[p];
        size[p] = Magnitude(f[p]);
    }
    const int count = static_cast<int>(setup.members.size()) - 1;
    int m = 1;
#ifdef TARQ_WIDE_RESIDUAL
    if constexpr (sizeof(V) == 2 * sizeof(Double)) {
        if (setup.wideBuilt[1] && HaveWideRegisters()) m = WideResidual<2>(setup, hi, lo, r, size, actions, lanes);
    } else {
        if (setup.wideBuilt[0] && HaveWideRegisters()) m = WideResidual<1>(setup, hi, lo, r, size, actions, lanes);
    }
#endif
    for (; m <= count; ++m) ResidualOfMember(setup, m, hi, lo, r, size, actions, lanes);
    for (const auto& [p, kk] : setup.supports) {
        const V force = kk * hi[p] + kk * lo[p];
        r[p] -= force;
        size[p] += Magnitude(force);
    }
}

// The measure EquilibriumResidual returns, for one lane.
template <class V>
Double WorstOfLaneSlow(const V* r, const V* size, int N, int lane, Double extent) {
    Double largest[2] = {0, 0};
    for (int p = 1; p <= N; ++p) {
        const Double rp = Lane(r[p], lane), sp = Lane(size[p], lane);
        if (!std::isfinite(rp) || !std::isfinite(sp)) return HUGE_VAL;
        largest[p % 3 == 0 ? 1 : 0] = std::max(largest[p % 3 == 0 ? 1 : 0], sp);
    }
    const Double forceScale = std::max(largest[0], largest[1] / extent);
    largest[0] = forceScale;
    largest[1] = forceScale * extent;
    Double worst = 0;
    for (int p = 1; p <= N; ++p) {
        const Double rp = Lane(r[p], lane);
        if (rp == 0) continue;
        const Double scale = std::max(Lane(size[p], lane), kJointScaleFloor * largest[p % 3 == 0 ? 1 : 0]);
        if (std::fabs(rp) > worst * scale) worst = std::fabs(rp) / scale;
    }
    return worst;
}

// The larger of a and b, and a where mask holds else b, for one value or a
// pair of lanes.
template <class V>
inline V Larger(V a, V b) {
    return a < b ? b : a;
}
template <class V>
inline V ZeroWhereZero(V test, V value) {
    return test == Splat<V>(0.0) ? Splat<V>(0.0) : value;
}

// |r| over the larger of size and floor, and 0 where r is 0.
template <class V>
inline V ResidualRatio(V r, V size, V floor) {
    return ZeroWhereZero(r, Magnitude(r) / Larger(size, floor));
}

// The measure EquilibriumResidual returns, for every lane: the largest
// residual of a degree of freedom over the sizes of its terms (or the floor
// of its kind), taken joint by joint (two forces, then a moment) for every
// lane at once.
template <class V>
void WorstOfLanes(const V* r, const V* size, int N, int lanes, Double extent, Double* worst) {
    V largestForce = Splat<V>(0.0), largestMoment = Splat<V>(0.0);
    // Any infinity or NaN in a lane leaves its sum not finite.
    V check = Splat<V>(0.0);
    for (int p = 1; p + 2 <= N; p += 3) {
        check += r[p] + r[p + 1] + r[p + 2] + size[p] + size[p + 1] + size[p + 2];
        largestForce = largestForce < size[p] ? size[p] : largestForce;
        largestForce = largestForce < size[p + 1] ? size[p + 1] : largestForce;
        largestMoment = largestMoment < size[p + 2] ? size[p + 2] : largestMoment;
    }
    const V extentV = Splat<V>(extent);
    const V forceScale = Larger(largestForce, largestMoment / extentV);
    const V floorForce = Splat<V>(kJointScaleFloor) * forceScale;
    const V floorMoment = Splat<V>(kJointScaleFloor) * (forceScale * extentV);
    // Three running maxima, one for each component of a joint; the largest
    // of them is the same whatever the order.
    V w0 = Splat<V>(0.0), w1 = Splat<V>(0.0), w2 = Splat<V>(0.0);
    for (int p = 1; p + 2 <= N; p += 3) {
        w0 = Larger(w0, ResidualRatio(r[p], size[p], floorForce));
        w1 = Larger(w1, ResidualRatio(r[p + 1], size[p + 1], floorForce));
        w2 = Larger(w2, ResidualRatio(r[p + 2], size[p + 2], floorMoment));
    }
    const V w = Larger(Larger(w0, w1), w2);
    for (int lane = 0; lane < lanes; ++lane) {
        if (!std::isfinite(Lane(check, lane)) || N % 3 != 0)
            worst[lane] = WorstOfLaneSlow(r, size, N, lane, extent);
        else
            worst[lane] = Lane(w, lane);
    }
}

// The substitution that goes with the factor of the band width WC (0: any).
template <int WC, class V>
void Substitute(const Double* band, const Pivots<Double>& pivots, int N, int W, V* v) {
    SubstituteLanes<WC>(band, pivots, N, W, v);
}

// One right-hand side of the lanes: its load, the residual it must reach,
// where its solution and its members' actions go, and how it ended.
struct LaneCase {
    const Double* f = nullptr;  // 0..N
    Double enough = 0;
    Double* hi = nullptr;  // 0..N
    Double* lo = nullptr;
    MemberAction* actions = nullptr;  // 1..members
    Refinement outcome = Refinement::Failed;
};

template <class V>
struct LaneWork {
    std::vector<V> f, v, hi, lo, r, size;
};

// The refinement of one right-hand side from a step whose residual asked for
// a correction: w.f, w.hi and w.lo hold its load and solution and w.r that
// residual; `previous` is the residual of that step. Each step does what
// SolveAndRefineLanes does for the lane, so the lane ends as it would have
// there, at half the work of a pair of lanes.
template <int WC>
void RefineAlone(const Double* band, const Pivots<Double>& pivots, int N, int W, LaneCase& lc, int step,
                 Double previous, Double slowest, const FrameSetup& setup, LaneWork<Double>& w) {
    MemberAction* actions[2] = {lc.actions, nullptr};
    for (;;) {
        for (int p = 1; p <= N; ++p) w.v[p] = w.r[p];
        Substitute<WC>(band, pivots, N, W, w.v.data());
        for (int p = 1; p <= N; ++p) {
            const DD sum = Add(DD{w.hi[p], w.lo[p]}, DD{w.v[p], 0.0});
            w.hi[p] = sum.hi;
            w.lo[p] = sum.lo;
        }
        ++step;
        ResidualLanes(setup, N, w.f.data(), w.hi.data(), w.lo.data(), w.r.data(), w.size.data(), actions, 1);
        Double worst;
        WorstOfLanes(w.r.data(), w.size.data(), N, 1, setup.extent, &worst);
        if (!std::isfinite(worst)) {
            lc.outcome = Refinement::Failed;
            break;
        }
        if (worst <= lc.enough) {
            lc.outcome = Refinement::Converged;
            break;
        }
        if ((step >= 2 && worst > slowest * previous) || step == kMaxRefinementSteps) {
            lc.outcome = worst <= kMaxEquilibriumError ? Refinement::Close : Refinement::Failed;
            break;
        }
        previous = worst;
    }
    lc.hi[0] = lc.lo[0] = 0;
    for (int p = 1; p <= N; ++p) {
        lc.hi[p] = w.hi[p];
        lc.lo[p] = w.lo[p];
    }
}

// SolveAndRefine for up to as many right-hand sides as V has lanes, side by
// side: each lane stops where it would alone, and keeps its solution from
// then on while the other goes on. When one of two lanes is done, the other
// goes on alone in `alone` (the probe load of a wall is in equilibrium after
// the first substitution, while its load case takes a correction or two).
template <int WC, class V>
void SolveAndRefineLanes(const Double* band, const Pivots<Double>& pivots, int N, int W, LaneCase* cases,
                         int lanes, Double slowest, FrameSetup& setup, LaneWork<V>& w,
                         LaneWork<Double>* alone = nullptr) {
    const std::size_t n1 = static_cast<std::size_t>(N) + 1;
    const V zero = Splat<V>(0.0);
    // Every entry 1..N of f, v, hi, r and size is written before it is read.
    w.f.resize(n1);
    w.v.resize(n1 + 1);
    w.hi.resize(n1);
    w.lo.assign(n1, zero);
    w.r.resize(n1);
    w.size.resize(n1);
    w.f[0] = w.v[0] = w.v[N + 1] = w.hi[0] = zero;
    if (lanes < 2)
        for (int p = 1; p <= N; ++p) w.f[p] = zero;
    MemberAction* actions[2] = {nullptr, nullptr};
    for (int lane = 0; lane < lanes; ++lane) {
        actions[lane] = cases[lane].actions;
        for (int p = 1; p <= N; ++p) SetLane(w.f[p], lane, cases[lane].f[p]);
    }
    for (int p = 1; p <= N; ++p) w.v[p] = w.f[p];
    Substitute<WC>(band, pivots, N, W, w.v.data());
    for (int p = 1; p <= N; ++p) w.hi[p] = w.v[p];
    Double previous[2] = {HUGE_VAL, HUGE_VAL};
    bool done[2] = {false, false};
    for (int lane = lanes; lane < 2; ++lane) done[lane] = true;
    for (int step = 0;; ++step) {
        ResidualLanes(setup, N, w.f.data(), w.hi.data(), w.lo.data(), w.r.data(), w.size.data(), actions, lanes);
        bool correct[2] = {false, false};
        Double worstOf[2];
        WorstOfLanes(w.r.data(), w.size.data(), N, lanes, setup.extent, worstOf);
        for (int lane = 0; lane < lanes; ++lane) {
            if (done[lane]) continue;
            LaneCase& lc = cases[lane];
            const Double worst = worstOf[lane];
            if (!std::isfinite(worst)) {
                lc.outcome = Refinement::Failed;
            } else if (worst <= lc.enough) {
                lc.outcome = Refinement::Converged;
            } else if ((step >= 2 && worst > slowest * previous[lane]) || step == kMaxRefinementSteps) {
                lc.outcome = worst <= kMaxEquilibriumError ? Refinement::Close : Refinement::Failed;
            } else {
                previous[lane] = worst;
                correct[lane] = true;
                continue;
            }
            done[lane] = true;
        }
        if (!correct[0] && !correct[1]) break;
        if constexpr (!std::is_same_v<V, Double>) {
            if (lanes == 2 && alone && correct[0] != correct[1]) {
                const int going = correct[0] ? 0 : 1, done = 1 - going;
                LaneCase& finished = cases[done];
                finished.hi[0] = finished.lo[0] = 0;
                for (int p = 1; p <= N; ++p) {
                    finished.hi[p] = Lane(w.hi[p], done);
                    finished.lo[p] = Lane(w.lo[p], done);
                }
                LaneWork<Double>& a = *alone;
                a.f.resize(n1);
                a.v.resize(n1 + 1);
                a.hi.resize(n1);
                a.lo.resize(n1);
                a.r.resize(n1);
                a.size.resize(n1);
                a.f[0] = a.v[0] = a.v[N + 1] = a.hi[0] = a.lo[0] = 0;
                for (int p = 1; p <= N; ++p) {
                    a.f[p] = Lane(w.f[p], going);
                    a.hi[p] = Lane(w.hi[p], going);
                    a.lo[p] = Lane(w.lo[p], going);
                    a.r[p] = Lane(w.r[p], going);
                }
                setup.BuildWide(1);
                RefineAlone<WC>(band, pivots, N, W, cases[going], step, previous[going], slowest, setup, a);
                return;
            }
        }
        for (int p = 1; p <= N; ++p) w.v[p] = w.r[p];
        Substitute<WC>(band, pivots, N, W, w.v.data());
        const bool all = correct[0] && (lanes == 1 || correct[1]);
        for (int p = 1; p <= N; ++p) {
            const DDT<V> sum = Add(DDT<V>{w.hi[p], w.lo[p]}, DDT<V>{w.v[p], zero});
            if (all) {
                w.hi[p] = sum.hi;
                w.lo[p] = sum.lo;
            } else {
                for (int lane = 0; lane < lanes; ++lane) {
                    if (!correct[lane]) continue;
                    SetLane(w.hi[p], lane, Lane(sum.hi, lane));
                    SetLane(w.lo[p], lane, Lane(sum.lo, lane));
                }
            }
        }
    }
    for (int lane = 0; lane < lanes; ++lane) {
        LaneCase& lc = cases[lane];
        lc.hi[0] = lc.lo[0] = 0;
        for (int p = 1; p <= N; ++p) {
            lc.hi[p] = Lane(w.hi[p], lane);
            lc.lo[p] = Lane(w.lo[p], lane);
        }
    }
}

// The working vectors of SolveBanded, kept from one solution to the next so
// that solving the frame of every stage allocates nothing once the sizes are
// reached.
struct SolveWork {
    std::vector<std::vector<Double>> loads, hi, lo;
    std::vector<MemberAction> actions;
    std::vector<Double> probe, probeHi, probeLo;
    int probeDofs = -1;  // the frame size and extent probe was made for
    Double probeExtent = 0;
    Pivots<Double> pivots;
    FrameSetup setup;
    LaneWork<Double> single;
    LaneWork<DoublePair> pair;
};

// Solves every load case and, when smallPivot, the probe load, with the
// double factor, two at a time. True when every one converged.
template <int WC>
bool SolveAllLanes(const Double* band, int N, int W, int cases, int members, bool smallPivot) {
    SolveWork& w = *Kept().work;
    std::vector<LaneCase> all;
    all.reserve(static_cast<std::size_t>(cases) + 1);
    for (int lc = 1; lc <= cases; ++lc)
        all.push_back({w.loads[lc].data(), kConvergedResidual, w.hi[lc].data(), w.lo[lc].data(),
                       w.actions.data() + static_cast<std::size_t>(lc) * (members + 1), Refinement::Failed});
    if (smallPivot) {
        // The same load for the same frame size and extent: kept from the
        // last solution that needed it.
        if (w.probeDofs != N || w.probeExtent != w.setup.extent) {
            ProbeLoadInto(N, w.setup.extent, w.probe);
            w.probeDofs = N;
            w.probeExtent = w.setup.extent;
        }
        w.probeHi.resize(w.probe.size());
        w.probeLo.resize(w.probe.size());
        // Only its equilibrium counts: the actions of its members are not kept.
        all.push_back({w.probe.data(), kProbeEquilibrium, w.probeHi.data(), w.probeLo.data(), nullptr,
                       Refinement::Failed});
    }
    // A double factor that gains less than a digit a step is left for the
    // long double one.
    const Double slowest = 0.1;
    const int count = static_cast<int>(all.size());
    for (int first = 0; first < count; first += 2) {
        const int lanes = first + 1 < count ? 2 : 1;
        w.setup.BuildWide(lanes);
        if (lanes == 2)
            SolveAndRefineLanes<WC>(band, w.pivots, N, W, &all[first], 2, slowest, w.setup, w.pair, &w.single);
        else
            SolveAndRefineLanes<WC>(band, w.pivots, N, W, &all[first], 1, slowest, w.setup, w.single);
        for (int k = first; k < std::min(first + 2, count); ++k)
            if (all[k].outcome != Refinement::Converged) return false;
    }
    return true;
}

}  // namespace

void SolveBanded() {
    const int N = FrameSolver.DofCount;
    const int W = FrameSolver.BandWidth;
    const int cases = std::max<int>(LoadCaseCount, 0);
    ForgetLowParts();
    SolveWork& work = *Kept().work;

    std::vector<std::vector<Double>>& loads = work.loads;
    std::vector<std::vector<Double>>& hi = work.hi;
    std::vector<std::vector<Double>>& lo = work.lo;
    loads.resize(static_cast<std::size_t>(cases) + 1);
    hi.resize(loads.size());
    lo.resize(loads.size());
    for (int lc = 1; lc <= cases; ++lc) {
        loads[lc].resize(static_cast<std::size_t>(N) + 1);
        loads[lc][0] = 0;
        // FrameSolver.LoadVector holds (lc, dof) with the load case running fastest.
        const Double* f = FrameSolver.LoadVector.Data();
        const std::size_t stride = static_cast<std::size_t>(FrameSolver.LoadVector.Upper1()) + 1;
        if (FrameSolver.LoadVector.Upper1() < lc || FrameSolver.LoadVector.Upper2() < N) throw std::out_of_range("frame array index");
        for (int p = 1; p <= N; ++p) loads[lc][p] = f[lc + stride * p];
        // Every entry is written by the solution.
        hi[lc].resize(static_cast<std::size_t>(N) + 1);
        lo[lc].resize(static_cast<std::size_t>(N) + 1);
    }

    const int members = std::max<int>(FrameMemberCount, 0);
    std::vector<MemberAction>& actions = work.actions;
    // Every member's action is written by the residuals.
    actions.resize(static_cast<std::size_t>(cases + 1) * (members + 1));
    auto actionsOf = [&actions, members](int lc) {
        return actions.data() + static_cast<std::size_t>(lc) * (members + 1);
    };

    // The long double factor, when the double one will not do: every load
    // case and, when a pivot fell far below its diagonal, the probe load too
    // (see above), each given every chance.
    auto solveAllLong = [&](const long double* factor, const Pivots<long double>& pivots, bool smallPivot) {
        const std::vector<MemberCoefficients> coefficients = AllCoefficients();
        const Double slowest = 0.5;
        auto good = [](Refinement r) { return r == Refinement::Converged || r == Refinement::Close; };
        for (int lc = 1; lc <= cases; ++lc) {
            if (!good(SolveAndRefine(factor, pivots, N, W, loads[lc], hi[lc], lo[lc], actionsOf(lc), coefficients,
                                     slowest, kConvergedResidual)))
                return false;
        }
        if (!smallPivot) return true;
        std::vector<Double> probe = ProbeLoad(N), probeHi(probe.size()), probeLo(probe.size());
        std::vector<MemberAction> probeActions(static_cast<std::size_t>(members) + 1);
        return good(SolveAndRefine(factor, pivots, N, W, probe, probeHi, probeLo, probeActions.data(), coefficients,
                                   slowest, kProbeEquilibrium));
    };

    bool smallPivot = false;
    work.setup.Build();
    bool solved = W == 6 ? FactorBandFixed<6>(FrameSolver.BandStiffness.Data(), N, W, work.pivots, smallPivot,
                                              work.setup.allVertical) == PivotFault::None &&
                               SolveAllLanes<6>(FrameSolver.BandStiffness.Data(), N, W, cases, members, smallPivot)
                         : FactorBandWide(FrameSolver.BandStiffness.Data(), N, W, work.pivots, smallPivot) == PivotFault::None &&
                               SolveAllLanes<0>(FrameSolver.BandStiffness.Data(), N, W, cases, members, smallPivot);
    if (!solved) {
        std::vector<long double> band;
        Pivots<long double> pivotsL;
        AssembleLongDoubleBand(band, N, W);
        solved = FactorBand(band.data(), N, W, pivotsL, smallPivot) == PivotFault::None &&
                 solveAllLong(band.data(), pivotsL, smallPivot);
    }
    if (!solved) {
        SolverError = kTrue;
        SolverStatus = FrameSolveStatus::Mechanism;
        return;
    }

    Kept().actions.swap(actions);
    Kept().dispLo.swap(lo);
    Kept().dispLoCases = cases;
    Kept().dispLoDofs = N;
    for (int lc = 1; lc <= cases; ++lc) {
        const Double* h = hi[lc].data();
        for (int n = 1; n <= N / 3; ++n) {
            JointResultRecord& res = JointResults(lc, n);
            res.DispX = h[3 * n - 2];
            res.DispY = h[3 * n - 1];
            res.Rotation = h[3 * n];
        }
    }
    FrameSolver.BandStiffness.Clear();
    FrameSolver.LoadVector.Clear();
}

// End forces from each member's deformation (see above), with the low parts
// of the displacements when they belong to these results.
void CalcMemberForces() {
    const int N = 3 * std::max<int>(FrameJointCount, 0);
    const bool haveLow = Kept().dispLoCases == LoadCaseCount && Kept().dispLoDofs == N;
    const bool haveActions =
        haveLow && Kept().actions.size() == static_cast<std::size_t>(LoadCaseCount + 1) * (FrameMemberCount + 1);
    // Without the actions of the last solution they are worked out from the
    // displacements.
    std::vector<Double> hi, lo;
    if (!haveActions) {
        hi.assign(static_cast<std::size_t>(N) + 1, 0.0);
        lo.assign(static_cast<std::size_t>(N) + 1, 0.0);
    }
    // FrameSolver.FixedEndForces is (lc, component, member) with the load case running
    // fastest; every index below is checked once here.
    if (LoadCaseCount > 0 && FrameMemberCount > 0 &&
        (FrameSolver.FixedEndForces.Upper1() < LoadCaseCount || FrameSolver.FixedEndForces.Upper2() < 6 ||
         FrameSolver.FixedEndForces.Upper3() < FrameMemberCount))
        throw std::out_of_range("frame array index");
    const Double* fef = FrameSolver.FixedEndForces.Data();
    const std::size_t cases1 = static_cast<std::size_t>(FrameSolver.FixedEndForces.Upper1()) + 1;
    const std::size_t perMember = cases1 * (static_cast<std::size_t>(FrameSolver.FixedEndForces.Upper2()) + 1);
    for (int lc = 1; lc <= LoadCaseCount; ++lc) {
        if (!haveActions) {
            for (int n = 1; n <= FrameJointCount; ++n) {
                const JointResultRecord& res = JointResults(lc, n);
                hi[3 * n - 2] = res.DispX;
                hi[3 * n - 1] = res.DispY;
                hi[3 * n] = res.Rotation;
            }
            for (int p = 1; p <= N; ++p)
                lo[p] = haveLow ? Kept().dispLo[static_cast<std::size_t>(lc)][static_cast<std::size_t>(p)] : 0.0;
        }
        const MemberAction* actions =
            haveActions ? Kept().actions.data() + static_cast<std::size_t>(lc) * (FrameMemberCount + 1) : nullptr;
        for (int m = 1; m <= FrameMemberCount; ++m) {
            const FrameMemberRecord& mem = FrameMembers[m];
            const Double c = mem.cosa, s = mem.sina;
            const MemberAction act =
                haveActions ? actions[m] : ActionOfMember(mem, CoefficientsOf(mem), hi.data(), lo.data());
            Double G[7];
            GlobalEndForces(mem, act, G);
            const Double* F = fef + lc + perMember * static_cast<std::size_t>(m);  // component 0
            Double fs[4], fe[4];
            for (int r = 1; r <= 3; ++r) {
                fs[r] = G[r] + F[cases1 * r];
                fe[r] = G[r + 3] + F[cases1 * (r + 3)];
            }
            // In member axes straight from the action, so that rounding of
            // the axes does not mix shear into axial force and back.
            const Double f1 = F[cases1], f2 = F[cases1 * 2];
            const Double f4 = F[cases1 * 4], f5 = F[cases1 * 5];
            MemberForceRecord& f = MemberEndForces(lc, m);
            f.AxialStart = -act.axial + (c * f1 + s * f2);
            f.ShearStart = act.shear + (-s * f1 + c * f2);
            f.MomentStart = fs[3];
            f.AxialEnd = act.axial + (c * f4 + s * f5);
            f.ShearEnd = -act.shear + (-s * f4 + c * f5);
            f.MomentEnd = fe[3];

            const FrameJointRecord& jointS = FrameJoints[mem.js];
            const FrameJointRecord& jointE = FrameJoints[mem.je];
            if (!IsSet(jointS.sup) && !IsSet(jointE.sup)) continue;  // no reaction at either end
            JointResultRecord& ws = JointResults(lc, mem.js);
            JointResultRecord& we = JointResults(lc, mem.je);
            if (Restrained(jointS, 1)) ws.ReactionX += fs[1];
            if (Restrained(jointS, 2)) ws.ReactionY += fs[2];
            if (Restrained(jointS, 3)) ws.ReactionM += fs[3];
            if (Restrained(jointE, 1)) we.ReactionX += fe[1];
            if (Restrained(jointE, 2)) we.ReactionY += fe[2];
            if (Restrained(jointE, 3)) we.ReactionM += fe[3];
        }
    }
    for (int k = 1; k <= JointLoadCount; ++k) {
        const JointLoadRecord& jl = JointLoads[k];
        if (jl.j < 1 || jl.j > FrameJointCount) continue;
        const FrameJointRecord& jt = FrameJoints[jl.j];
        JointResultRecord& r = JointResults(jl.lc, jl.j);
        if (Restrained(jt, 1)) r.ReactionX -= jl.fx;
        if (Restrained(jt, 2)) r.ReactionY -= jl.fy;
        if (Restrained(jt, 3)) r.ReactionM -= jl.mz;
    }
    FrameSolver.FixedEndForces.Clear();
}


// ---------------------------------------------------------------------------
// Joint numbering. The factor costs the degrees of freedom times the square
// of the band, and the band is three times the largest gap between the
// numbers of a member's joints. A frame numbered round its plan (the
// cofferdam frames: the perimeter first, then the strut crossings) has
// struts that span half the numbering; numbered by reverse Cuthill-McKee,
// breadth first from a joint at the edge of the frame, the gap becomes a
// row of the frame. The solution is the same frame whatever its numbering,
// so the caller's numbering is put back before SolveFrame returns.

namespace {

// The new number of every joint (entries 1..joints) by reverse
// Cuthill-McKee; empty when that would not narrow the band below `gap`.
std::vector<int> NarrowBandNumbering(int joints, int gap) {
    std::vector<int> none;
    if (joints < 3 || gap <= 1) return none;
    // Each joint's neighbours, joint by joint.
    std::vector<int> first(static_cast<std::size_t>(joints) + 2, 0);
    for (int m = 1; m <= FrameMemberCount; ++m) {
        ++first[static_cast<std::size_t>(FrameMembers[m].js) + 1];
        ++first[static_cast<std::size_t>(FrameMembers[m].je) + 1];
    }
    for (int j = 1; j <= joints + 1; ++j) first[j] += first[j - 1];
    std::vector<int> next(first.begin(), first.end() - 1);
    std::vector<int> neighbours(static_cast<std::size_t>(first[joints + 1]));
    for (int m = 1; m <= FrameMemberCount; ++m) {
        const int a = FrameMembers[m].js, b = FrameMembers[m].je;
        neighbours[static_cast<std::size_t>(next[a]++)] = b;
        neighbours[static_cast<std::size_t>(next[b]++)] = a;
    }
    auto degree = [&first](int j) { return first[j + 1] - first[j]; };
    // Neighbours of lowest degree first, then by number, so that the order
    // is the same on every run.
    for (int j = 1; j <= joints; ++j)
        std::sort(neighbours.begin() + first[j], neighbours.begin() + first[j + 1], [&degree](int p, int q) {
            return degree(p) != degree(q) ? degree(p) < degree(q) : p < q;
        });

    std::vector<int> order;  // Cuthill-McKee order
    order.reserve(static_cast<std::size_t>(joints));
    std::vector<int> level(static_cast<std::size_t>(joints) + 1, -1);
    std::vector<char> placed(static_cast<std::size_t>(joints) + 1, 0);
    // Breadth first from `start` over the joints not yet placed: the joints
    // reached in `reached`, level by level, and each one's level in `level`
    // (until the next call); returns the last level.
    std::vector<int> reached;
    auto spread = [&](int start) {
        for (int j : reached) level[j] = -1;
        reached.clear();
        reached.push_back(start);
        level[start] = 0;
        for (std::size_t k = 0; k < reached.size(); ++k) {
            const int j = reached[k];
            for (int e = first[j]; e < first[j + 1]; ++e) {
                const int q = neighbours[static_cast<std::size_t>(e)];
                if (placed[q] || level[q] >= 0) continue;
                level[q] = level[j] + 1;
                reached.push_back(q);
            }
        }
        return level[reached.back()];
    };
    for (int seed = 1; seed <= joints; ++seed) {
        if (placed[seed]) continue;
        // A joint at the edge of this part of the frame: from its joint of
        // least degree, go to the joint of least degree of the last level
        // while that lies further away.
        spread(seed);
        int start = seed;
        for (int j : reached)
            if (degree(j) < degree(start)) start = j;
        int depth = spread(start);
        for (int round = 0; round < 8; ++round) {
            int far = -1;
            for (int j : reached)
                if (level[j] == depth && (far < 0 || degree(j) < degree(far))) far = j;
            const int farDepth = spread(far);
            if (farDepth <= depth) break;
            start = far;
            depth = farDepth;
        }
        for (int j : reached) level[j] = -1;
        reached.clear();
        // Cuthill-McKee from the start joint.
        const std::size_t begin = order.size();
        order.push_back(start);
        placed[start] = 1;
        for (std::size_t k = begin; k < order.size(); ++k) {
            const int j = order[k];
            for (int e = first[j]; e < first[j + 1]; ++e) {
                const int q = neighbours[static_cast<std::size_t>(e)];
                if (placed[q]) continue;
                placed[q] = 1;
                order.push_back(q);
            }
        }
    }
    std::vector<int> newNumber(static_cast<std::size_t>(joints) + 1, 0);
    for (int k = 0; k < joints; ++k) newNumber[static_cast<std::size_t>(order[k])] = joints - k;
    int newGap = 0;
    for (int m = 1; m <= FrameMemberCount; ++m)
        newGap = std::max(newGap, std::abs(newNumber[FrameMembers[m].je] - newNumber[FrameMembers[m].js]));
    if (newGap >= gap) return none;
    return newNumber;
}

// Below this many joints a frame is solved as numbered: its factor costs
// less than working out another numbering.
constexpr int kRenumberFromJoints = 20;

// Puts the model into a narrower numbering for the solution, and the
// caller's numbering back, with the joint results in it, when it ends.
class Renumbering {
public:
    // Renumbers the model when that narrows its band; false when it is
    // solved as numbered.
    bool Apply() {
        if (FrameJointCount < kRenumberFromJoints) return false;
        newNumber_ = NarrowBandNumbering(FrameJointCount, FrameSolver.MaxJointGap);
        if (newNumber_.empty()) return false;
        const int joints = FrameJointCount;
        joints_ = FrameJoints;
        for (int j = 1; j <= joints; ++j) FrameJoints[static_cast<std::size_t>(newNumber_[j])] = joints_[j];
        ends_.resize(static_cast<std::size_t>(FrameMemberCount) + 1);
        for (int m = 1; m <= FrameMemberCount; ++m) {
            FrameMemberRecord& mem = FrameMembers[m];
            ends_[m] = {mem.js, mem.je};
            mem.js = static_cast<Integer>(newNumber_[mem.js]);
            mem.je = static_cast<Integer>(newNumber_[mem.je]);
        }
        loadJoints_.resize(static_cast<std::size_t>(JointLoadCount) + 1);
        for (int k = 1; k <= JointLoadCount; ++k) {
            JointLoadRecord& jl = JointLoads[k];
            loadJoints_[k] = jl.j;
            // A load beyond the joints is ignored, and stays so.
            if (jl.j >= 1 && jl.j <= joints) jl.j = static_cast<Integer>(newNumber_[jl.j]);
        }
        applied_ = true;
        return true;
    }
    // The caller's model back, the joint results and the low parts of the
    // displacements in its numbering.
    ~Renumbering() {
        if (!applied_) return;
        const int joints = static_cast<int>(newNumber_.size()) - 1;
        std::swap(FrameJoints, joints_);
        for (int m = 1; m < static_cast<int>(ends_.size()); ++m) {
            FrameMembers[m].js = ends_[m].first;
            FrameMembers[m].je = ends_[m].second;
        }
        for (int k = 1; k < static_cast<int>(loadJoints_.size()); ++k) JointLoads[k].j = loadJoints_[k];
        if (JointResults.Upper2() == joints) {
            const int cases = JointResults.Upper1();
            std::vector<JointResultRecord> solved(JointResults.Data(),
                                                  JointResults.Data() + static_cast<std::size_t>(cases + 1) * (joints + 1));
            JointResultRecord* out = JointResults.Data();
            for (int j = 1; j <= joints; ++j)
                for (int lc = 0; lc <= cases; ++lc)
                    out[lc + static_cast<std::size_t>(cases + 1) * j] =
                        solved[lc + static_cast<std::size_t>(cases + 1) * newNumber_[j]];
        }
        if (Kept().dispLoCases >= 0 && Kept().dispLoDofs == 3 * joints) {
            std::vector<Double> solved;
            for (int lc = 1; lc <= Kept().dispLoCases; ++lc) {
                std::vector<Double>& lo = Kept().dispLo[static_cast<std::size_t>(lc)];
                solved = lo;
                for (int j = 1; j <= joints; ++j)
                    for (int k = 1; k <= 3; ++k) lo[3 * j - 3 + k] = solved[3 * newNumber_[j] - 3 + k];
            }
        }
    }

private:
    bool applied_ = false;
    std::vector<int> newNumber_;
    std::vector<FrameJointRecord> joints_;
    std::vector<std::pair<Integer, Integer>> ends_;
    std::vector<Integer> loadJoints_;
};

}  // namespace

void SolveFrame() {
    SolverError = kFalse;
    SolverStatus = FrameSolveStatus::Solved;
    SolverErrorDetail.clear();
    SolverDiagnostics.clear();
    ReleaseWorkingArrays();
    ForgetLowParts();
    // The results are there, all zero, whatever happens next, so a caller
    // never indexes an array that is missing.
    JointResults.Dim(std::max<int>(LoadCaseCount, 0), std::max<int>(FrameJointCount, 0));
    MemberEndForces.Dim(std::max<int>(LoadCaseCount, 0), std::max<int>(FrameMemberCount, 0));

    if (!CheckModelAndSetGeometry()) return;
    CalcBandWidth();
    Renumbering renumbering;
    if (renumbering.Apply()) CalcBandWidth();
    AssembleStiffness();
    AssembleFrameLoads();
    if (IsSet(SolverError)) {
        ReleaseWorkingArrays();
        return;
    }
    ApplySupports();
    SolveBanded();
    if (IsSet(SolverError)) {
        ReleaseWorkingArrays();
        // Whatever the substitution may have written is no result.
        JointResults.Dim(LoadCaseCount, FrameJointCount);
        Give(SolverDiagnostics, kFrameFailureMessage, platform::Buttons::OK, platform::Icon::Exclamation);
        return;
    }
    CalcMemberForces();
}

// ---------------------------------------------------------------------------
// Load assembly.

namespace {

// Resolves a pair of load components into member axes (px along, py across).
void ResolveIntoMemberAxes(Integer coord, Double s, Double c, Double fx, Double fy, Double& px, Double& py) {
    switch (coord) {
        case kGlobalAxes:
            px = c * fx + s * fy;
            py = -s * fx + c * fy;
            break;
        case kGlobalProjected: {
            // fx acts per unit of the member's extent along global y, fy per
            // unit of its extent along global x. The extents are lengths, so
            // their sizes count and not their signs: a load keeps its global
            // direction whichever way the member is numbered.
            const Double gx = fx * std::fabs(s);
            const Double gy = fy * std::fabs(c);
            px = c * gx + s * gy;
            py = -s * gx + c * gy;
            break;
        }
        default:  // kMemberAxes
            px = fx;
            py = fy;
            break;
    }
}

void PointLoadTerms(Integer pins, Double L, Double a, Double b, Double P, Double Q, Double F[7]) {
    if (Q != 0) {  // a zero taken away would leave both sums as they are
        F[1] -= Q * b / L;
        F[4] -= Q * a / L;
    }
    const Double L2 = L * L, L3 = L2 * L;
    switch (pins) {
        case 1: {
            const Double R1 = P * a * a * (2 * L + b) / (2 * L3);
            F[2] -= P - R1;
            F[3] -= P * b * (L2 - b * b) / (2 * L2);
            F[5] -= R1;
            break;
        }
        case 10: {
            const Double R10 = P * b * b * (2 * L + a) / (2 * L3);
            F[2] -= R10;
            F[5] -= P - R10;
            F[6] += P * a * (L2 - a * a) / (2 * L2);
            break;
        }
        case 11:
            F[2] -= P * b / L;
            F[5] -= P * a / L;
            break;
        default:
            F[2] -= P * b * b * (L + 2 * a) / L3;
            F[3] -= P * a * b * b / L2;
            F[5] -= P * a * a * (L + 2 * b) / L3;
            F[6] += P * a * a * b / L2;
            break;
    }
}

void FullUdlTerms(Integer pins, Double L, Double w, Double q, Double F[7]) {
    F[1] -= q * L / 2;
    F[4] -= q * L / 2;
    switch (pins) {
        case 1:
            F[2] -= 5 * w * L / 8;
            F[3] -= w * L * L / 8;
            F[5] -= 3 * w * L / 8;
            break;
        case 10:
            F[2] -= 3 * w * L / 8;
            F[5] -= 5 * w * L / 8;
            F[6] += w * L * L / 8;
            break;
        case 11:
            F[2] -= w * L / 2;
            F[5] -= w * L / 2;
            break;
        default:
            F[2] -= w * L / 2;
            F[3] -= w * L * L / 12;
            F[5] -= w * L / 2;
            F[6] += w * L * L / 12;
            break;
    }
}

}  // namespace

void AssembleFrameLoads() {
    const int lcs = std::max<int>(LoadCaseCount, 0);
    const int members = std::max<int>(FrameMemberCount, 0);
    // Fixed-end forces in member axes, by (load case, member, component);
    // every index is checked before use.
    // Kept from one call to the next: the frames of the stages are much the
    // same size.
    std::vector<Double>& workArray = Kept().memberLoadWork;
    FillFrameVector(workArray, static_cast<std::size_t>(lcs + 1) * (members + 1) * 7);
    Double* const workData = workArray.data();
    auto work = [workData, members](int lc, int comp, int m) -> Double& {
        return workData[(static_cast<std::size_t>(lc) * (members + 1) + m) * 7 + comp];
    };
    FrameSolver.FixedEndForces.Dim(lcs, 6, members);
    FrameSolver.LoadVector.Dim(lcs, 3 * std::max<int>(FrameJointCount, 0));
    if (MemberLoadCount > 0 && MemberLoads.size() <= static_cast<std::size_t>(MemberLoadCount))
        throw std::out_of_range("member load index");

    for (int k = 1; k <= MemberLoadCount; ++k) {
        const MemberLoadRecord& ml = MemberLoads[k];
        if (ml.Type < kPointLoad || ml.Type > kTrapezoidalLoad) {
            ReportInternalError("member load " + Num(k) + " has the unknown load type " + Num(ml.Type) + ".");
            return;
        }
        if (ml.Coord < kGlobalAxes || ml.Coord > kMemberAxes) {
            ReportInternalError("member load " + Num(k) + " has the unknown axes code " + Num(ml.Coord) + ".");
            return;
        }
        if (ml.lc < 1 || ml.lc > lcs || ml.m < 1 || ml.m > members) {
            ReportInternalError("member load " + Num(k) + " names load case " + Num(ml.lc) + " and member " +
                                Num(ml.m) + ".");
            return;
        }
        const FrameMemberRecord& mem = FrameMembers.at(ml.m);
        const Double L = mem.length, s = mem.sina, c = mem.cosa;
        const Double a = ml.l1 * L;
        Double px1, py1, px2, py2;
        ResolveIntoMemberAxes(ml.Coord, s, c, ml.fx1, ml.fy1, px1, py1);
        ResolveIntoMemberAxes(ml.Coord, s, c, ml.fx2, ml.fy2, px2, py2);

        Double F[7] = {0, 0, 0, 0, 0, 0, 0};
        switch (ml.Type) {
            case kPointLoad: {
                const Double b = L - a;
                if (ml.mz != 0 && mem.pins != 0) {
                    Give(SolverDiagnostics, "Moment load on pinned member not supported", platform::Buttons::OK);
                } else if (ml.mz != 0) {
                    const Double M = ml.mz, L2 = L * L, L3 = L2 * L;
                    F[2] += 6 * M * a * b / L3;
                    F[3] += M * b * (2 * a - b) / L2;
                    F[5] -= 6 * M * a * b / L3;
                    F[6] += M * a * (2 * b - a) / L2;
                }
                PointLoadTerms(mem.pins, L, a, b, py1, px1, F);
                break;
            }
            case kFullUdl:
                FullUdlTerms(mem.pins, L, py1, px1, F);
                break;
            case kPartUdl: {
                if (mem.pins != 0) {
                    Give(SolverDiagnostics, "Only point loads or full UDL\nallowed on pinned members",
                         platform::Buttons::OK);
                    continue;
                }
                const Double b = ml.l2 * L;
                const Double cc = L - a - b;
                const Double d = a + b;
                const Double e = b + cc;
                const Double w = py1, q = px1, W = w * b, L2 = L * L;
                const Double M1 = w * (e * e * e * (4 * L - 3 * e) - cc * cc * cc * (4 * L - 3 * cc)) / (12 * L2);
                const Double M2 = w * (d * d * d * (4 * L - 3 * d) - a * a * a * (4 * L - 3 * a)) / (12 * L2);
                // The axial load q·b acts at the middle of the loaded length;
                // a member held at both ends shares it by lever, as it shares
                // an axial point load there.
                F[1] -= q * b * (cc + b / 2) / L;
                F[4] -= q * b * (a + b / 2) / L;
                F[2] -= (W * (cc + b / 2) + M1 - M2) / L;
                F[3] -= M1;
                F[5] -= (W * (a + b / 2) - M1 + M2) / L;
                F[6] += M2;
                break;
            }
            default: {  // kTrapezoidalLoad
                if (mem.pins != 0) {
                    Give(SolverDiagnostics, "Only point loads or full UDL\nallowed on pinned members",
                         platform::Buttons::OK);
                    continue;
                }
                FullUdlTerms(0, L, py1, px1, F);
                const Double Dy = py2 - py1, Dx = px2 - px1;
                F[1] -= Dx * L / 6;
                F[4] -= Dx * L / 3;
                F[2] -= 3 * Dy * L / 20;
                F[3] -= Dy * L * L / 30;
                F[5] -= 7 * Dy * L / 20;
                F[6] += Dy * L * L / 20;
                break;
            }
        }
        for (int comp = 1; comp <= 6; ++comp) work(ml.lc, comp, ml.m) += F[comp];
    }

    // FrameSolver.FixedEndForces is (lc, component, member) and FrameSolver.LoadVector (lc, dof),
    // the load case running fastest in both; the model was checked, so every
    // joint of a member has its degrees of freedom in FrameSolver.LoadVector.
    Double* const fef = FrameSolver.FixedEndForces.Data();
    Double* const loadVector = FrameSolver.LoadVector.Data();
    const std::size_t cases1 = static_cast<std::size_t>(lcs) + 1;
    if (members > 0 && FrameMembers.size() <= static_cast<std::size_t>(members))
        throw std::out_of_range("frame member index");
    for (int lc = 1; lc <= lcs; ++lc) {
        for (int m = 1; m <= members; ++m) {
            const FrameMemberRecord& mem = FrameMembers[m];
            if (mem.js < 1 || mem.js > FrameJointCount || mem.je < 1 || mem.je > FrameJointCount)
                throw std::out_of_range("frame joint index");
            const Double s = mem.sina, c = mem.cosa;
            const Double F1 = work(lc, 1, m), F2 = work(lc, 2, m), F3 = work(lc, 3, m);
            const Double F4 = work(lc, 4, m), F5 = work(lc, 5, m), F6 = work(lc, 6, m);
            Double* const out = fef + lc + cases1 * 7 * static_cast<std::size_t>(m);  // component 0
            const Double G[7] = {0, c * F1 - s * F2, s * F1 + c * F2, F3, c * F4 - s * F5, s * F4 + c * F5, F6};
            for (int k = 1; k <= 6; ++k) out[cases1 * k] = G[k];
            Double* const atStart = loadVector + lc + cases1 * (3 * static_cast<std::size_t>(mem.js) - 3);
            Double* const atEnd = loadVector + lc + cases1 * (3 * static_cast<std::size_t>(mem.je) - 3);
            for (int k = 1; k <= 3; ++k) {
                atStart[cases1 * k] -= G[k];
                atEnd[cases1 * k] -= G[k + 3];
            }
        }
    }

    for (int k = 1; k <= JointLoadCount; ++k) {
        const JointLoadRecord& jl = JointLoads.at(k);
        if (jl.j < 1 || jl.j > FrameJointCount) continue;
        FrameSolver.LoadVector(jl.lc, 3 * jl.j - 2) += jl.fx;
        FrameSolver.LoadVector(jl.lc, 3 * jl.j - 1) += jl.fy;
        FrameSolver.LoadVector(jl.lc, 3 * jl.j) += jl.mz;
    }
}

FrameSolverWorkspace::Internal::Internal() : work(std::make_unique<SolveWork>()) {}
FrameSolverWorkspace::Internal::~Internal() = default;
FrameSolverWorkspace::FrameSolverWorkspace() : internal(std::make_unique<Internal>()) {}
FrameSolverWorkspace::~FrameSolverWorkspace() = default;
FrameSolverWorkspace FrameSolver;
