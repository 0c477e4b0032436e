// The frame model of one cofferdam frame and the design driver.
#include "cofferdam/frame_model.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "analysis/analysis.h"
#include "cofferdam/cofferdam_plan.h"
#include "cofferdam/frame_checks.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/records.h"
#include "platform/platform.h"

namespace {

// The frame's counts as whole numbers: a corner braces (0 or 1), b width
// struts, c length struts. DesignFrame has checked that they are usable.
struct Counts {
    int a = 0, b = 0, c = 0;
    int P() const { return 2 * b + 2 * c + 8 * a + 4; }
};

Counts FrameCounts() {
    Counts n;
    n.a = CornerBraces == 1 ? 1 : 0;
    n.b = static_cast<int>(WidthStrutCount);
    n.c = static_cast<int>(LengthStrutCount);
    return n;
}

PropRecord& Frame() { return Props[std::size_t(FrameDesignWork.Frame)]; }

// Crossing joint of width strut r and length strut q.
int Crossing(const Counts& n, int r, int q) { return CornerJoints[5] - 1 + (r - 1) * n.c + q; }

// Strut positions along a side of centreline length `side`: count struts at
// `spacing`, centred on the side, worked in single precision.
Single StrutPosition(Single side, int count, Single spacing, int k) {
    const Single first = (side - static_cast<Single>(count - 1) * spacing) / 2.0f;
    return first + static_cast<Single>(k - 1) * spacing;
}

void SetJoint(int j, Double x, Double y) {
    FrameJoints[std::size_t(j)].n = static_cast<Integer>(j);
    FrameJoints[std::size_t(j)].x = x;
    FrameJoints[std::size_t(j)].y = y;
}

void Fix(int j, bool x, bool y, bool rotation) {
    FrameJointRecord& r = FrameJoints[std::size_t(j)];
    r.sup = kTrue;
    if (x) r.sx = -1;
    if (y) r.sy = -1;
    if (rotation) r.sz = -1;
}

void SetMember(int m, int js, int je, int property, int pins) {
    FrameMemberRecord& r = FrameMembers[std::size_t(m)];
    r.n = static_cast<Integer>(m);
    r.js = static_cast<Integer>(js);
    r.je = static_cast<Integer>(je);
    r.property = static_cast<Integer>(property);
    r.pins = static_cast<Integer>(pins);
}

// Swaps a member's ends, and its end releases with them.
void ReverseMember(int m) {
    FrameMemberRecord& r = FrameMembers[std::size_t(m)];
    std::swap(r.js, r.je);
    const bool startReleased = r.pins / 10 == 1;
    const bool endReleased = r.pins % 10 == 1;
    r.pins = static_cast<Integer>((endReleased ? 10 : 0) + (startReleased ? 1 : 0));
    MemberReversed[std::size_t(m)] = kTrue;
}

// The frame's sections: area (cm2) and second moments (cm4) used by the
// model; false when a catalogue has no usable row.
struct SectionValues {
    double area = 0, inertia = 0;
};

bool WalingSection(const PropRecord& p, SectionValues& s) {
    const SteelSection* sec = nullptr;
    if (p.WalingType == 1 || p.WalingType == 2) {
        const int k = UsableUBNumber(p.WalingUBNumber);
        if (k) sec = &UBSections[std::size_t(k)];
    } else {
        const int k = UsableFrameUCNumber(p.WalingUCNumber);
        if (k) sec = &FrameUCSections[std::size_t(k)];
    }
    if (!sec) return false;
    const double n = p.WalingType == 1 ? 2 : 1;  // twin UB: two sections side by side
    s.area = n * sec->Area;
    s.inertia = n * sec->Ixx;
    return true;
}

bool StrutSection(const PropRecord& p, SectionValues& s) {
    switch (p.StrutType) {
        case 1: {
            const int k = UsableTubeNumber(p.StrutTubeNumber);
            if (!k) return false;
            s.area = TubeSections[std::size_t(k)].Area;
            s.inertia = TubeSections[std::size_t(k)].Ixx;
            return true;
        }
        case 2: {
            const int k = UsableUBNumber(p.StrutUBNumber);
            if (!k) return false;
            s.area = UBSections[std::size_t(k)].Area;
            s.inertia = UBSections[std::size_t(k)].Ixx;
            return true;
        }
        case 3:
        case 4: {
            const int k = UsableFrameUCNumber(p.StrutUCNumber);
            if (!k) return false;
            const SteelSection& sec = FrameUCSections[std::size_t(k)];
            s.area = sec.Area;
            // Turned on its side ("UC as I") the strut bends in plan about its minor axis.
            s.inertia = p.StrutType == 4 ? sec.Iyy : sec.Ixx;
            return true;
        }
        default:
            return false;
    }
}

bool Positive(double v) { return std::isfinite(v) && v > 0; }

// Whether the sized frame can be modelled: sensible sizes, whole strut
// counts within the model's size, braces that fit, known sections.
bool FrameCanBeModelled() {
    const PropRecord& p = Frame();
    if (!Positive(FrameCentreLength) || !Positive(FrameCentreWidth)) return false;
    // The strut counts are worked by dividing by the spacing.
    if (!Positive(p.StrutSpacing)) return false;
    const double counts[2] = {WidthStrutCount, LengthStrutCount};
    for (double v : counts)
        if (!std::isfinite(v) || v < 0 || v > kMaxFrameJoints || v != std::floor(v)) return false;
    if (WidthStrutCount > 0 || LengthStrutCount > 0)
        if (!Positive(WidthStrutSpacing) || !Positive(LengthStrutSpacing)) return false;
    const Counts n = FrameCounts();
    if (static_cast<long long>(n.P()) + static_cast<long long>(n.b) * n.c > kMaxFrameJoints) return false;
    if (n.a == 1) {
        const double o = p.BraceOffset;
        if (!Positive(o) || 2 * o >= FrameCentreLength || 2 * o >= FrameCentreWidth) return false;
    }
    SectionValues w, s;
    if (!WalingSection(p, w) || !StrutSection(p, s)) return false;
    if (!Positive(w.area) || !Positive(w.inertia) || !Positive(s.area) || !Positive(s.inertia)) return false;
    if (!FrameSectionsUsable()) return false;
    return std::isfinite(p.DesignLoad) && std::isfinite(WalingDepth);
}

// Every member has a length, and every result the solver gave is a number.
bool MembersHaveLength() {
    for (int m = 1; m <= FrameMemberCount; ++m) {
        const FrameMemberRecord& r = FrameMembers[std::size_t(m)];
        const FrameJointRecord& s = FrameJoints[std::size_t(r.js)];
        const FrameJointRecord& e = FrameJoints[std::size_t(r.je)];
        if (!(std::hypot(e.x - s.x, e.y - s.y) > 1e-6)) return false;
    }
    return true;
}

bool ResultsAreNumbers() {
    for (int m = 1; m <= FrameMemberCount; ++m) {
        const MemberForceRecord& f = MemberEndForces(1, m);
        const double v[6] = {f.AxialStart, f.ShearStart, f.MomentStart, f.AxialEnd, f.ShearEnd, f.MomentEnd};
        for (double x : v)
            if (!std::isfinite(x)) return false;
    }
    return true;
}

// A frame that could not be designed: no row may read as a pass.
void MarkDesignFailed() {
    FrameDesignFailed = kTrue;
    FrameDesignWork.ok = false;
    FrameDesignWork.reason = FrameFailedText(FrameDesignWork.Frame);
    ClearFrameChecks();
    for (int r = 1; r < static_cast<int>(FrameChecks.size()); ++r) FrameChecks[std::size_t(r)].CheckStatus = 3;
}

}  // namespace

std::string FrameFailedText(int frame) { return "Analysis of frame " + std::to_string(frame) + " failed!"; }

void BuildFrameJoints() {
    const Counts n = FrameCounts();
    const int a = n.a, b = n.b, c = n.c, P = n.P();
    const PropRecord& p = Frame();
    const Double L = FrameCentreLength, W = FrameCentreWidth, o = p.BraceOffset;

    CornerJoints.fill(0);
    CornerJoints[1] = 1;
    CornerJoints[2] = static_cast<Integer>(2 * a + 2 + b);
    CornerJoints[3] = static_cast<Integer>(CornerJoints[2] + 2 * a + 1 + c);
    CornerJoints[4] = static_cast<Integer>(CornerJoints[3] + 2 * a + 1 + b);
    CornerJoints[5] = static_cast<Integer>(P + 1);
    const int C2 = CornerJoints[2], C3 = CornerJoints[3], C4 = CornerJoints[4], C5 = CornerJoints[5];

    FrameJointCount = static_cast<Integer>(P + b * c);
    FrameJoints.assign(std::size_t(FrameJointCount) + 1, FrameJointRecord{});

    SetJoint(1, 0, 0);
    SetJoint(C2, 0, L);
    SetJoint(C3, W, L);
    SetJoint(C4, W, 0);
    if (a == 1) {
        SetJoint(2, 0, o);
        SetJoint(C2 - 1, 0, L - o);
        SetJoint(C2 + 1, o, L);
        SetJoint(C3 - 1, W - o, L);
        SetJoint(C3 + 1, W, L - o);
        SetJoint(C4 - 1, W, o);
        SetJoint(C4 + 1, W - o, 0);
        SetJoint(P, o, 0);
    }
    const Single s = WidthStrutSpacing;
    for (int k = 1; k <= b; ++k) {
        const Double y = StrutPosition(FrameCentreLength, b, s, k);
        SetJoint(a + 1 + k, 0, y);
        SetJoint(C4 - a - k, W, y);
    }
    for (int k = 1; k <= c; ++k) {
        const Double x = StrutPosition(FrameCentreWidth, c, LengthStrutSpacing, k);
        SetJoint(C5 - a - k, x, 0);
        SetJoint(C2 + a + k, x, L);
    }
    for (int r = 1; r <= b; ++r)
        for (int q = 1; q <= c; ++q)
            SetJoint(Crossing(n, r, q), StrutPosition(FrameCentreWidth, c, LengthStrutSpacing, q),
                     StrutPosition(FrameCentreLength, b, s, r));

    // Supports: the frame is held in plan at three corners; the struts' ends
    // on two sides when the walings are pinned at the struts; every crossing
    // against rotation, since the strut pieces are pinned at their ends.
    Fix(1, true, true, false);
    Fix(C2, true, false, false);
    Fix(C4, false, true, false);
    if (IsSet(CofferdamInput.PropPins)) {
        for (int k = 1; k <= b; ++k) Fix(a + 1 + k, true, false, false);
        for (int k = 1; k <= c; ++k) Fix(C5 - a - k, false, true, false);
    }
    for (int r = 1; r <= b; ++r)
        for (int q = 1; q <= c; ++q) Fix(Crossing(n, r, q), false, false, true);
}

void BuildFrameMembers() {
    const Counts n = FrameCounts();
    const int a = n.a, b = n.b, c = n.c, P = n.P();
    const int C2 = CornerJoints[2], C3 = CornerJoints[3], C4 = CornerJoints[4], C5 = CornerJoints[5];
    const PropRecord& p = Frame();

    WalingMemberCount = static_cast<Integer>(P);
    StrutMemberCount = static_cast<Integer>((c + 1) * b + 4 * a + (b + 1) * c);
    FrameMemberCount = static_cast<Integer>(P + StrutMemberCount);
    FrameMembers.assign(std::size_t(FrameMemberCount) + 1, FrameMemberRecord{});
    MemberReversed.assign(std::size_t(FrameMemberCount) + 1, kFalse);

    // Section properties: 1 walings, 2 struts and braces (kN, m).
    FramePropertyCount = 2;
    FrameProperties.assign(3, FramePropertyRecord{});
    SectionValues w, s;
    WalingSection(p, w);
    StrutSection(p, s);
    for (int k = 1; k <= 2; ++k) {
        FramePropertyRecord& r = FrameProperties[std::size_t(k)];
        r.Type = 0;
        r.e = 2.0e8;
        const SectionValues& v = k == 1 ? w : s;
        r.a = v.area / 1.0e4;
        r.i = v.inertia / 1.0e8;
    }

    // Walings round the perimeter, with their end releases.
    std::vector<char> startFree(std::size_t(P) + 1, 0), endFree(std::size_t(P) + 1, 0);
    if (IsSet(CofferdamInput.CornerPins)) {
        startFree[1] = 1;                      // leaving C1
        endFree[std::size_t(C2 - 1)] = 1;      // arriving at C2
        startFree[std::size_t(C3)] = 1;        // leaving C3
        endFree[std::size_t(C4 - 1)] = 1;      // arriving at C4
    }
    if (IsSet(CofferdamInput.PropPins)) {
        // The waling that ends at a strut's end joint is released there; the
        // one that starts there stays rigid.
        auto releaseInto = [&](int joint) { endFree[std::size_t(joint - 1)] = 1; };
        for (int k = 1; k <= b; ++k) {
            releaseInto(a + 1 + k);
            releaseInto(C4 - a - k);
        }
        for (int k = 1; k <= c; ++k) {
            releaseInto(C5 - a - k);
            releaseInto(C2 + a + k);
        }
    }
    for (int m = 1; m <= P; ++m)
        SetMember(m, m, m == P ? 1 : m + 1, 1, (startFree[std::size_t(m)] ? 10 : 0) + (endFree[std::size_t(m)] ? 1 : 0));

    // Corner braces, then the struts, all pinned at both ends.
    int m = P;
    if (a == 1) {
        SetMember(++m, P, 2, 2, 11);
        SetMember(++m, C2 - 1, C2 + 1, 2, 11);
        SetMember(++m, C3 - 1, C3 + 1, 2, 11);
        SetMember(++m, C4 - 1, C4 + 1, 2, 11);
    }
    if (b * c == 0) {
        for (int k = 1; k <= b; ++k) SetMember(++m, a + 1 + k, C4 - a - k, 2, 11);
        for (int k = 1; k <= c; ++k) SetMember(++m, C5 - a - k, C2 + a + k, 2, 11);
    } else {
        for (int r = 1; r <= b; ++r) {
            SetMember(++m, a + 1 + r, Crossing(n, r, 1), 2, 11);
            for (int q = 1; q <= c - 1; ++q) SetMember(++m, Crossing(n, r, q), Crossing(n, r, q + 1), 2, 11);
            SetMember(++m, Crossing(n, r, c), C4 - a - r, 2, 11);
        }
        for (int q = 1; q <= c; ++q) {
            SetMember(++m, C5 - a - q, Crossing(n, 1, q), 2, 11);
            for (int r = 1; r <= b - 1; ++r) SetMember(++m, Crossing(n, r, q), Crossing(n, r + 1, q), 2, 11);
            SetMember(++m, Crossing(n, b, q), C2 + a + q, 2, 11);
        }
    }
}

void LoadFrameModel() {
    const Counts n = FrameCounts();
    const int P = n.P();
    const Double load = Frame().DesignLoad;
    LoadCaseCount = 1;

    // The design load on every waling, toward the inside of the cofferdam: in
    // member axes that is -y for a member running round the frame from its
    // lower-numbered joint, +y for the closing member once it is turned round.
    MemberLoadCount = static_cast<Integer>(P);
    MemberLoads.assign(std::size_t(P) + 1, MemberLoadRecord{});
    for (int m = 1; m <= P; ++m) {
        MemberLoadRecord& r = MemberLoads[std::size_t(m)];
        r.lc = 1;
        r.m = static_cast<Integer>(m);
        r.Type = kFullUdl;
        r.Coord = kMemberAxes;
        r.fy1 = -load;
        if (FrameMembers[std::size_t(m)].js >= FrameMembers[std::size_t(m)].je) {
            ReverseMember(m);
            r.fy1 = load;
        }
    }
    for (int m = P + 1; m <= FrameMemberCount; ++m)
        if (FrameMembers[std::size_t(m)].je < FrameMembers[std::size_t(m)].js) ReverseMember(m);

    // The load on the half waling depth beyond the centreline at each corner.
    const Double F = static_cast<Double>(WalingDepth) * load / 2;
    JointLoadCount = 4;
    JointLoads.assign(5, JointLoadRecord{});
    const double sx[5] = {0, +1, +1, -1, -1};
    const double sy[5] = {0, +1, -1, -1, +1};
    for (int k = 1; k <= 4; ++k) {
        JointLoadRecord& r = JointLoads[std::size_t(k)];
        r.lc = 1;
        r.j = CornerJoints[std::size_t(k)];
        r.fx = sx[k] * F;
        r.fy = sy[k] * F;
    }
}

void CalculateWalingMoments() {
    WalingMoments.Dim(20, WalingMemberCount);
    for (int m = 1; m <= WalingMemberCount; ++m) {
        const Double l = FrameMembers[std::size_t(m)].length;
        const Double M1 = MemberEndForces(1, m).MomentStart;
        const Double M2 = MemberEndForces(1, m).MomentEnd;
        const Double w = MemberLoads[std::size_t(m)].fy1;
        Double largest = 0;
        for (int j = 1; j <= 20; ++j) {
            const Double x = (j - 1) / 19.0 * l;
            const Double v = M1 - (M1 + M2) * x / l + w * l * x / 2 - w * x * x / 2;
            WalingMoments(j, m) = v;
            if (std::fabs(v) > largest) largest = std::fabs(v);
        }
        WalingMoments(0, m) = largest;
    }
}

void SetMemberNormals() {
    MemberNormalX.assign(std::size_t(FrameMemberCount) + 1, 0.0f);
    MemberNormalY.assign(std::size_t(FrameMemberCount) + 1, 0.0f);
    for (int m = 1; m <= FrameMemberCount; ++m) {
        MemberNormalX[std::size_t(m)] = static_cast<Single>(-FrameMembers[std::size_t(m)].sina);
        MemberNormalY[std::size_t(m)] = static_cast<Single>(-FrameMembers[std::size_t(m)].cosa);
    }
}

namespace {

// The solved model the frame's pages, drawings and views read, copied from
// the solver, which the wall analysis and the next frame reuse.
std::shared_ptr<const SolvedFrameModel> KeepSolvedModel(bool solvedModel) {
    auto solved = std::make_shared<SolvedFrameModel>();
    solved->Plan = FramePlan;
    solved->DesignLoad = Frame().DesignLoad;
    if (!solvedModel) return solved;
    solved->Joints.assign(FrameJoints.begin(), FrameJoints.begin() + FrameJointCount + 1);
    solved->Members.assign(FrameMembers.begin(), FrameMembers.begin() + FrameMemberCount + 1);
    solved->EndForces.assign(std::size_t(FrameMemberCount) + 1, MemberForceRecord{});
    for (int m = 1; m <= FrameMemberCount; ++m) solved->EndForces[std::size_t(m)] = MemberEndForces(1, m);
    return solved;
}

void DesignOneFrame(int frame) {
    platform::BusyCursor busy;
    FrameDesignWork = FrameDesignResult{};
    FrameDesignWork.Frame = static_cast<Integer>(frame);
    FrameDesignFailed = kFalse;

    // The frame's load is the wall analysis' prop force: without an analysis
    // that stands there is none, whatever loads the project holds.
    if (IsSet(AnalysisFailed) || AnalysedStageCount <= 0) {
        MarkDesignFailed();
        FrameDesignWork.reason = NotDesignedText(IsSet(AnalysisFailed) ? kWallAnalysisFailedReason : kNoAnalysedStageReason);
        return;
    }
    // Nor is there one for a prop that no analysed stage holds.
    if (const std::string why = PropNotDeterminedReason(frame); !why.empty()) {
        MarkDesignFailed();
        FrameDesignWork.reason = NotDesignedText(why);
        return;
    }

    // The design load: the analysis' largest prop force times its factor, or
    // the frame's minimum load when that is larger (or equal).
    PropRecord& p = Frame();
    const Single factored = static_cast<Single>(p.BasicLoad * p.LoadFactor);
    const Single minimum = static_cast<Single>(p.MinimumLoad);
    p.DesignLoad = factored > minimum ? factored : minimum;
    const bool loadKnown = std::isfinite(factored) && std::isfinite(minimum);

    FitCofferdamPlan();
    SizeFrame(frame);
    if (!loadKnown || !FrameCanBeModelled()) {
        MarkDesignFailed();
        FrameDesignWork.Solved = KeepSolvedModel(false);
        return;
    }
    BuildFrameJoints();
    BuildFrameMembers();
    if (!MembersHaveLength()) {
        MarkDesignFailed();
        FrameDesignWork.Solved = KeepSolvedModel(false);
        return;
    }
    LoadFrameModel();
    SolveFrame();
    Append(FrameDesignWork.diagnostics, SolverDiagnostics);
    if (IsSet(SolverError) || !ResultsAreNumbers()) {
        MarkDesignFailed();
        FrameDesignWork.Solved = KeepSolvedModel(false);
        return;
    }
    CalculateWalingMoments();
    SetMemberNormals();
    CheckFrameMembers();
    FrameDesignWork.Solved = KeepSolvedModel(true);
    FrameDesignWork.ok = true;
}

}  // namespace

const SolvedFrameModel& SolvedModelOf(const FrameDesignResult& design) {
    static const SolvedFrameModel none;
    return design.Solved ? *design.Solved : none;
}

const FrameDesignResult& DesignFrame(int frame) {
    if (frame < 1 || frame > kMaxProps) return FrameDesignOf(frame);
    const Revision from = ProjectRevision();
    DesignOneFrame(frame);
    // The result is this frame's; only a design that succeeded is current.
    FrameDesignWork.tried = from;
    FrameDesignWork.revision = FrameDesignWork.ok ? from : kNoRevision;
    FrameDesignResult& kept = FrameDesigns.Frames[std::size_t(frame)];
    kept = FrameDesignWork;
    CallHook(Ui().ShowDiagnostics, kept.diagnostics);
    return kept;
}
