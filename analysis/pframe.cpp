#include "analysis/pframe.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "platform/platform.h"

Integer FrameJointCount = 0;
Integer FrameMemberCount = 0;
Integer FramePropertyCount = 0;
Integer LoadCaseCount = 0;
Integer JointLoadCount = 0;
Integer MemberLoadCount = 0;

std::vector<FrameJointRecord> FrameJoints;
std::vector<FrameMemberRecord> FrameMembers;
std::vector<FramePropertyRecord> FrameProperties;
std::vector<JointLoadRecord> JointLoads;
std::vector<MemberLoadRecord> MemberLoads;

FrameArray2<JointResultRecord> JointResults;
FrameArray2<MemberForceRecord> MemberEndForces;

Flag SolverError = 0;
FrameSolveStatus SolverStatus = FrameSolveStatus::Solved;
std::string SolverErrorDetail;

const char* const kFrameFailureMessage =
    "An error occured internally in the finite element analysis.\r"
    "The calculated wall and prop forces may not be correct.\r"
    "This can generally be resolved by changing the wall or prop stiffness data.";

Integer MaxJointGap = 0;
Integer DofCount = 0;
Integer BandWidth = 0;
FrameArray2<Double> BandStiffness;
FrameArray3<Double> FixedEndForces;
FrameArray2<Double> LoadVector;
Double StiffnessStart[4][4];
Double StiffnessCross[4][4];
Double StiffnessEnd[4][4];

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
    platform::MsgBox("An internal error occurred in the finite element analysis:\r" + detail +
                         "\rNo wall or frame forces have been calculated.",
                     platform::Buttons::OK, platform::Icon::Critical);
}

std::string Num(int v) { return std::to_string(v); }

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
        for (Double v : {ml.l1, ml.l2, ml.fx1, ml.fy1, ml.fx2, ml.fy2, ml.mz}) {
            if (!std::isfinite(v)) {
                ReportInternalError("member load " + Num(k) + " is not a number.");
                return false;
            }
        }
    }
    return true;
}

// Adds v to the global stiffness entry (p, q); the matrix is symmetric and
// only its upper band is stored.
inline void AddStiffness(int p, int q, Double v) {
    if (p > q) std::swap(p, q);
    BandStiffness(q - p + 1, p) += v;
}

void ReleaseWorkingArrays() {
    BandStiffness.Release();
    LoadVector.Release();
    FixedEndForces.Release();
}

}  // namespace

// ---------------------------------------------------------------------------

void CalcBandWidth() {
    int gap = 0;
    for (int m = 1; m <= FrameMemberCount; ++m)
        gap = std::max(gap, std::abs(FrameMembers[m].je - FrameMembers[m].js));
    MaxJointGap = static_cast<Integer>(gap);
}

void CalcMemberStiffness(Integer member) {
    const FrameMemberRecord& mem = FrameMembers.at(member);
    const FramePropertyRecord& prop = FrameProperties.at(mem.property);
    const Double L = mem.length, c = mem.cosa, s = mem.sina;
    const Double E = prop.e, A = prop.a, I = prop.i;
    const Double kA = E * A / L;
    const Double k12 = 12 * E * I / (L * L * L);
    const Double k6 = 6 * E * I / (L * L);
    const Double k4 = 4 * E * I / L;
    const Double k2 = 2 * E * I / L;

    // Bending terms of the member as released at its ends: t the transverse
    // stiffness, r6s / r6e the couplings of the start / end rotation with the
    // transverse displacements, rs / re the rotational stiffnesses, rc the
    // coupling of the two rotations.
    Double t, r6s, r6e, rs, re, rc;
    switch (mem.pins) {
        case 1: t = k12 / 4; r6s = k6 / 2; r6e = 0; rs = 3 * k4 / 4; re = 0; rc = 0; break;
        case 10: t = k12 / 4; r6s = 0; r6e = k6 / 2; rs = 0; re = 3 * k4 / 4; rc = 0; break;
        case 11: t = 0; r6s = 0; r6e = 0; rs = 0; re = 0; rc = 0; break;
        default: t = k12; r6s = k6; r6e = k6; rs = k4; re = k4; rc = k2; break;
    }

    Double (&S)[4][4] = StiffnessStart;
    Double (&C)[4][4] = StiffnessCross;
    Double (&Eb)[4][4] = StiffnessEnd;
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

void AssembleStiffness() {
    DofCount = static_cast<Integer>(3 * FrameJointCount);
    BandWidth = static_cast<Integer>(3 * MaxJointGap + 3);
    BandStiffness.Dim(BandWidth, DofCount);
    for (int m = 1; m <= FrameMemberCount; ++m) {
        CalcMemberStiffness(static_cast<Integer>(m));
        const int a = 3 * FrameMembers[m].js - 3;
        const int b = 3 * FrameMembers[m].je - 3;
        for (int r = 1; r <= 3; ++r) {
            for (int q = r; q <= 3; ++q) {
                AddStiffness(a + r, a + q, StiffnessStart[r][q]);
                AddStiffness(b + r, b + q, StiffnessEnd[r][q]);
            }
            for (int q = 1; q <= 3; ++q) AddStiffness(a + r, b + q, StiffnessCross[r][q]);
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
            BandStiffness(1, 3 * n - 3 + k) += (v == -1) ? kFixedStiffness : v;
        }
    }
}

// Banded Cholesky: K = U'U with U upper triangular, stored over K in place.
//
// A pivot must be positive and also more than kMinRelativePivot (1e-10) times
// the diagonal entry it was reduced from. The ratio pivot / diagonal is the
// share of a degree of freedom's own stiffness left once the degrees
// eliminated before it have taken theirs, and about as many significant
// digits as its exponent shows are lost in the results that hang on it.
// Where the frame is a mechanism the ratio is zero in exact arithmetic, but
// rounding leaves a residue of some units of the double precision (2.2e-16)
// times the terms summed, 1e-15 to 1e-13, and accepting that pivot returns
// displacements of 1e12 and more as if they were results. At 1e-10 about ten
// of the sixteen digits are gone and the smallest results keep four or five:
// a 400-joint diaphragm wall floating on two springs of 100 kN/m reaches
// 3e-10 and its reactions still agree with statics to 1e-4, while with
// springs of 1 kN/m (3e-12) they are off by a thousandth and with springs of
// 0.01 kN/m by eight percent. Stiff
// supports, fixed components (1e30) and members that reach a support keep
// the ratios of real walls and frames far above the limit.
void SolveBanded() {
    const int N = DofCount;
    const int W = BandWidth;
    const int stride = W + 1;
    Double* band = BandStiffness.Data();
    auto U = [band, stride](int p, int q) -> Double& { return band[(q - p + 1) + stride * p]; };

    for (int i = 1; i <= N; ++i) {
        const int jmax = std::min(i + W - 1, N);
        for (int j = i; j <= jmax; ++j) {
            Double s = 0;
            for (int k = std::max(1, j - W + 1); k <= i - 1; ++k) s += U(k, j) * U(k, i);
            if (j == i) {
                const Double diagonal = U(i, i);
                const Double pivot = diagonal - s;
                if (!(pivot > 0) || !(pivot > kMinRelativePivot * diagonal) || !std::isfinite(pivot)) {
                    SolverError = kTrue;
                    SolverStatus = FrameSolveStatus::Mechanism;
                    return;
                }
                U(i, i) = std::sqrt(pivot);
            } else {
                U(i, j) = (U(i, j) - s) / U(i, i);
            }
        }
    }

    std::vector<Double> d(static_cast<std::size_t>(N) + 1);
    for (int lc = 1; lc <= LoadCaseCount; ++lc) {
        for (int j = 1; j <= N; ++j) {
            Double s = LoadVector(lc, j);
            for (int k = std::max(1, j - W + 1); k <= j - 1; ++k) s -= d[k] * U(k, j);
            d[j] = s / U(j, j);
        }
        for (int p = N; p >= 1; --p) {
            Double s = d[p];
            const int qmax = std::min(N, p + W - 1);
            for (int q = p + 1; q <= qmax; ++q) s -= U(p, q) * d[q];
            d[p] = s / U(p, p);
        }
        for (int p = 1; p <= N; ++p) LoadVector(lc, p) = d[p];
        for (int n = 1; n <= N / 3; ++n) {
            JointResultRecord& r = JointResults(lc, n);
            r.DispX = d[3 * n - 2];
            r.DispY = d[3 * n - 1];
            r.Rotation = d[3 * n];
        }
    }
    BandStiffness.Release();
    LoadVector.Release();
}

void CalcMemberForces() {
    for (int m = 1; m <= FrameMemberCount; ++m) {
        CalcMemberStiffness(static_cast<Integer>(m));
        const FrameMemberRecord& mem = FrameMembers[m];
        const Double c = mem.cosa, s = mem.sina;
        const FrameJointRecord& jointS = FrameJoints[mem.js];
        const FrameJointRecord& jointE = FrameJoints[mem.je];
        for (int lc = 1; lc <= LoadCaseCount; ++lc) {
            const JointResultRecord& rs = JointResults(lc, mem.js);
            const JointResultRecord& re = JointResults(lc, mem.je);
            const Double ds[4] = {0, rs.DispX, rs.DispY, rs.Rotation};
            const Double de[4] = {0, re.DispX, re.DispY, re.Rotation};
            Double fs[4], fe[4];
            for (int r = 1; r <= 3; ++r) {
                Double vs = FixedEndForces(lc, r, m);
                Double ve = FixedEndForces(lc, r + 3, m);
                for (int q = 1; q <= 3; ++q) {
                    vs += StiffnessStart[r][q] * ds[q] + StiffnessCross[r][q] * de[q];
                    ve += StiffnessCross[q][r] * ds[q] + StiffnessEnd[r][q] * de[q];
                }
                fs[r] = vs;
                fe[r] = ve;
            }
            MemberForceRecord& f = MemberEndForces(lc, m);
            f.AxialStart = c * fs[1] + s * fs[2];
            f.ShearStart = -s * fs[1] + c * fs[2];
            f.MomentStart = fs[3];
            f.AxialEnd = c * fe[1] + s * fe[2];
            f.ShearEnd = -s * fe[1] + c * fe[2];
            f.MomentEnd = fe[3];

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
    FixedEndForces.Release();
}

void SolveFrame() {
    SolverError = kFalse;
    SolverStatus = FrameSolveStatus::Solved;
    SolverErrorDetail.clear();
    ReleaseWorkingArrays();
    // The results are there, all zero, whatever happens next, so a caller
    // never indexes an array that is missing.
    JointResults.Dim(std::max<int>(LoadCaseCount, 0), std::max<int>(FrameJointCount, 0));
    MemberEndForces.Dim(std::max<int>(LoadCaseCount, 0), std::max<int>(FrameMemberCount, 0));

    if (!CheckModelAndSetGeometry()) return;
    CalcBandWidth();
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
        platform::MsgBox(kFrameFailureMessage, platform::Buttons::OK, platform::Icon::Exclamation);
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
    F[1] -= Q * b / L;
    F[4] -= Q * a / L;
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
    FrameArray3<Double> work;
    work.Dim(lcs, 6, members);
    FixedEndForces.Dim(lcs, 6, members);
    LoadVector.Dim(lcs, 3 * std::max<int>(FrameJointCount, 0));

    for (int k = 1; k <= MemberLoadCount; ++k) {
        const MemberLoadRecord& ml = MemberLoads.at(k);
        if (ml.Type < kPointLoad || ml.Type > kTrapezoidalLoad) {
            ReportInternalError("member load " + Num(k) + " has the unknown load type " + Num(ml.Type) + ".");
            return;
        }
        if (ml.Coord < kGlobalAxes || ml.Coord > kMemberAxes) {
            ReportInternalError("member load " + Num(k) + " has the unknown axes code " + Num(ml.Coord) + ".");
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
                    platform::MsgBox("Moment load on pinned member not supported", platform::Buttons::OK);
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
                    platform::MsgBox("Only point loads or full UDL\nallowed on pinned members", platform::Buttons::OK);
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
                    platform::MsgBox("Only point loads or full UDL\nallowed on pinned members", platform::Buttons::OK);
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

    for (int lc = 1; lc <= lcs; ++lc) {
        for (int m = 1; m <= members; ++m) {
            const FrameMemberRecord& mem = FrameMembers[m];
            const Double s = mem.sina, c = mem.cosa;
            const Double F1 = work(lc, 1, m), F2 = work(lc, 2, m), F3 = work(lc, 3, m);
            const Double F4 = work(lc, 4, m), F5 = work(lc, 5, m), F6 = work(lc, 6, m);
            FixedEndForces(lc, 1, m) = c * F1 - s * F2;
            FixedEndForces(lc, 2, m) = s * F1 + c * F2;
            FixedEndForces(lc, 3, m) = F3;
            FixedEndForces(lc, 4, m) = c * F4 - s * F5;
            FixedEndForces(lc, 5, m) = s * F4 + c * F5;
            FixedEndForces(lc, 6, m) = F6;
            for (int k = 1; k <= 3; ++k) {
                LoadVector(lc, 3 * mem.js - 3 + k) -= FixedEndForces(lc, k, m);
                LoadVector(lc, 3 * mem.je - 3 + k) -= FixedEndForces(lc, k + 3, m);
            }
        }
    }

    for (int k = 1; k <= JointLoadCount; ++k) {
        const JointLoadRecord& jl = JointLoads.at(k);
        if (jl.j < 1 || jl.j > FrameJointCount) continue;
        LoadVector(jl.lc, 3 * jl.j - 2) += jl.fx;
        LoadVector(jl.lc, 3 * jl.j - 1) += jl.fy;
        LoadVector(jl.lc, 3 * jl.j) += jl.mz;
    }
}
