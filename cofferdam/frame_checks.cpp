// BS 449 member checks of a cofferdam frame.
#include "cofferdam/frame_checks.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cofferdam/cofferdam_plan.h"
#include "analysis/pframe.h"
#include "cofferdam/frame_model.h"
#include "cofferdam/steel449_table.h"
#include "model/catalogues.h"
#include "model/format.h"
#include "model/pi.h"
#include "model/records.h"


namespace {

constexpr double kGravity = 9.81;

// The axes of a section, as the design result records them.
constexpr int kAxisXX = 1;
constexpr int kAxisYY = 2;

PropRecord& Frame() { return Props[std::size_t(FrameDesignWork.Frame)]; }

// The waling section of the frame (one section of a twin pair).
const SteelSection* WalingSteel(const PropRecord& p) {
    if (p.WalingType == 1 || p.WalingType == 2) {
        const int k = UsableUBNumber(p.WalingUBNumber);
        return k ? &UBSections[std::size_t(k)] : nullptr;
    }
    const int k = UsableFrameUCNumber(p.WalingUCNumber);
    return k ? &FrameUCSections[std::size_t(k)] : nullptr;
}

// The strut section for strut types 2 to 4.
const SteelSection* StrutSteel(const PropRecord& p) {
    if (p.StrutType == 2) {
        const int k = UsableUBNumber(p.StrutUBNumber);
        return k ? &UBSections[std::size_t(k)] : nullptr;
    }
    if (p.StrutType == 3 || p.StrutType == 4) {
        const int k = UsableFrameUCNumber(p.StrutUCNumber);
        return k ? &FrameUCSections[std::size_t(k)] : nullptr;
    }
    return nullptr;
}

const TubeSection* StrutTube(const PropRecord& p) {
    if (p.StrutType != 1) return nullptr;
    const int k = UsableTubeNumber(p.StrutTubeNumber);
    return k ? &TubeSections[std::size_t(k)] : nullptr;
}

// A force of the solution as the Single a row holds. The solver's forces
// carry rounding of a few parts in 1e15. The design load is a Single, so a
// force the frame's statics fix exactly (a strut's share of the load) can lie
// exactly halfway between two Singles, and that rounding alone would decide
// which of them the check reads. Such a force is taken as the halfway value,
// which rounds to even as any exact value does.
Single ForceOf(double v) {
    const Single f = static_cast<Single>(v);
    if (!std::isfinite(f) || f == 0) return f;
    const double next = std::nextafter(f, v >= static_cast<double>(f) ? HUGE_VALF : -HUGE_VALF);
    const double half = (static_cast<double>(f) + next) / 2;  // exact
    if (std::fabs(v - half) <= 1e-12 * std::fabs(v)) return static_cast<Single>(half);
    return f;
}

// A row takes the forces at one end of a member.
void TakeEnd(FrameCheckRecord& r, double axial, double shear, double moment) {
    r.AxialForce = ForceOf(axial);
    r.ShearForce = ForceOf(shear);
    r.BendingXX = ForceOf(moment);
}

// Effective length of the walings, m.
double WalingEffectiveLength() {
    const double largestSide = std::max<double>(FrameCentreLength, FrameCentreWidth);
    switch (CofferdamInput.WalingLengthOption) {
        case 0: return largestSide;
        case 1: {
            const double s = std::max<double>(WidthStrutSpacing, LengthStrutSpacing);
            return s == 0 ? largestSide : s;
        }
        case 2: return CofferdamInput.BracketSpacing;
        default: return 0;  // 3: fully restrained
    }
}

void WalingSectionRows() {
    const PropRecord& p = Frame();
    const SteelSection* s = WalingSteel(p);
    if (!s) return;
    const Single n = p.WalingType == 1 ? 2.0f : 1.0f;  // twin UB: two sections
    // Bending about the major axis, the compression flange buckles sideways
    // about the minor axis, so the permissible bending stress is read at
    // l / ry; a strut of the same length buckles about the axis of the
    // smaller radius too. The chosen effective length holds for both axes,
    // so the smaller radius governs both stresses. A twin pair is taken as
    // two sections each free to buckle on its own (one section's radius).
    const Single rxx = std::sqrt(s->Ixx / s->Area);  // cm, of one section
    const Single ryy = std::sqrt(s->Iyy / s->Area);
    const Single radius = std::min(rxx, ryy);
    const Single length = static_cast<Single>(WalingEffectiveLength() * 1000);
    for (int row = 1; row <= 4; ++row) {
        FrameCheckRecord& r = FrameChecks[std::size_t(row)];
        r.Area = n * s->Area * 100;
        r.ShearArea = n * s->Depth * s->WebThickness;
        r.ModulusXX = n * s->Zxx * 1000;
        r.ModulusYY = n * s->Zyy * 1000;
        r.DepthThickness = s->Depth / s->FlangeThickness;
        r.EffectiveLength = length;
        r.Slenderness = length / (radius * 10);
    }
}

// The longest member of a run of members, m.
double LongestMember(int first, int last) {
    double longest = 0;
    for (int m = first; m <= last; ++m) longest = std::max(longest, FrameMembers[std::size_t(m)].length);
    return longest;
}

void StrutSectionRows(int P, int a, int b, int c) {
    const PropRecord& p = Frame();
    const int firstWidth = P + 4 * a + 1;
    const int lastWidth = P + 4 * a + (c + 1) * b;
    const double lengths[3] = {a == 1 ? FrameMembers[std::size_t(P + 1)].length : 0.0,
                               LongestMember(firstWidth, lastWidth),
                               LongestMember(lastWidth + 1, FrameMemberCount)};
    const TubeSection* tube = StrutTube(p);
    const SteelSection* steel = StrutSteel(p);
    for (int row = 5; row <= 7; ++row) {
        FrameCheckRecord& r = FrameChecks[std::size_t(row)];
        r.EffectiveLength = static_cast<Single>(lengths[row - 5] * 1000);
        Single radius = 0;
        if (tube) {
            r.Area = tube->Area * 100;
            radius = std::sqrt(tube->Ixx / tube->Area);
            r.ModulusXX = tube->Zxx * 1000;
            r.ModulusYY = tube->Zxx * 1000;
            r.ShearArea = tube->Area * 100 / 2;
            r.DepthThickness = 0;
        } else if (steel) {
            r.Area = steel->Area * 100;
            radius = std::sqrt(steel->Iyy / steel->Area);
            // The section's own axes, however it is turned: which loads bend
            // it about which axis is the strut forces' business.
            r.ModulusXX = steel->Zxx * 1000;
            r.ModulusYY = steel->Zyy * 1000;
            // The shear area goes with the plane of the shear (StrutForces).
            r.DepthThickness = steel->Depth / steel->FlangeThickness;
        }
        r.Slenderness = radius > 0 ? r.EffectiveLength / (radius * 10) : 0;
    }
}

Integer RowGrade(int row) { return row <= 4 ? Frame().WalingGrade : Frame().StrutGrade; }

void PermissibleStresses() {
    for (int row = 1; row <= kFrameCheckRows; ++row) {
        FrameCheckRecord& r = FrameChecks[std::size_t(row)];
        const Integer grade = RowGrade(row);
        const bool s355 = GradeIsS355(grade);
        if (r.DepthThickness == 0) {
            r.Pbc = s355 ? 230.0f : 180.0f;  // a tube does not buckle laterally
        } else {
            ReadPermissibleStressTable(grade, FrameDesignWork.diagnostics);
            Single pbc = 0;
            if (LookupPermissibleBendingStress(r.Slenderness, r.DepthThickness, pbc)) {
                r.Pbc = pbc;
            } else {
                r.Pbc = 0;
                PbcNotDetermined[std::size_t(row)] = kTrue;
            }
        }
        r.Pc = PermissibleCompressiveStress(r.Slenderness, grade);
        r.Pq = s355 ? 140.0f : 110.0f;
    }
}

void GoverningWalingForces() {
    FrameCheckRecord& axial = FrameChecks[1];
    FrameCheckRecord& hog = FrameChecks[2];
    FrameCheckRecord& sag = FrameChecks[3];
    FrameCheckRecord& shear = FrameChecks[4];
    // A force within a few parts in 1e9 of the largest waling end force is
    // the solver's rounding, not a force: the end moments of a ring under an
    // even load are all zero but for it. Taken as zero, ties are decided by
    // the rules below and never by which rounding came out larger.
    double largest = 0;
    for (int m = 1; m <= WalingMemberCount; ++m) {
        const MemberForceRecord& f = MemberEndForces(1, m);
        for (const double v : {f.AxialStart, f.ShearStart, f.MomentStart, f.AxialEnd, f.ShearEnd, f.MomentEnd})
            if (std::isfinite(v)) largest = std::max(largest, std::fabs(v));
    }
    const double noise = 1e-9 * largest;
    const auto size = [noise](double v) {
        v = std::fabs(v);
        return v <= noise ? 0.0 : v;
    };
    const auto larger = [noise](double v, double held) { return v > held + noise; };
    const auto same = [noise](double v, double held) { return std::fabs(v - held) <= noise; };

    // Each row takes the largest value of its kind at any waling end, with
    // the other forces at that end. The values held are kept unrounded, so
    // that an equal force met later (walings alike) is told from a larger
    // one by the solver's rounding alone, not by the Single the row keeps.
    struct End {
        double N = 0, V = 0, M = 0;
    };
    End axialHeld, hogHeld, shearHeld;
    const auto take = [](FrameCheckRecord& r, End& held, const End& e) {
        held = e;
        TakeEnd(r, e.N, e.V, e.M);
    };
    double sagHeld = 0;  // the span moment the sag row holds, unrounded
    for (int m = 1; m <= WalingMemberCount; ++m) {
        const MemberForceRecord& f = MemberEndForces(1, m);
        const double N1 = size(f.AxialStart), V1 = size(f.ShearStart), M1 = size(f.MomentStart);
        const End ends[2] = {{N1, V1, M1}, {size(f.AxialEnd), size(f.ShearEnd), size(f.MomentEnd)}};
        for (const End& e : ends) {
            // Largest axial force; between equal forces the larger moment.
            if (larger(e.N, axialHeld.N) || (same(e.N, axialHeld.N) && larger(e.M, axialHeld.M)))
                take(axial, axialHeld, e);
            // Largest end moment; between equal moments (none anywhere, say)
            // the larger axial force.
            if (larger(e.M, hogHeld.M) || (same(e.M, hogHeld.M) && larger(e.N, hogHeld.N))) take(hog, hogHeld, e);
            // Largest end shear; between equal shears the larger moment.
            if (larger(e.V, shearHeld.V) || (same(e.V, shearHeld.V) && larger(e.M, shearHeld.M)))
                take(shear, shearHeld, e);
        }

        // Largest moment within the span, with the shear near that point.
        // Every point that exceeds the moment held replaces it: a margin
        // here would stop short of the peak as the moment rises towards
        // mid-span, and the check would understate the span moment.
        // Compared unrounded; equal moments (a symmetric span, or walings
        // alike) keep the first met unless they exceed it by more than the
        // solver's rounding.
        for (int pt = 4; pt <= 16; ++pt) {
            const double v = std::fabs(WalingMoments(pt, m));
            if (v > sagHeld + noise) {
                sagHeld = v;
                sag.BendingXX = ForceOf(v);
                sag.AxialForce = ForceOf(N1);
                sag.ShearForce = ForceOf(std::fabs((f.ShearEnd - f.ShearStart) * pt / 20 + f.ShearStart));
            }
        }
    }

    // Bending in the vertical plane under self weight and the access load,
    // between the support brackets.
    const PropRecord& p = Frame();
    const SteelSection* s = WalingSteel(p);
    const double sections = p.WalingType == 1 ? 2 : 1;
    const double w = CofferdamInput.WalingAccessLoad + sections * (s ? s->Mass : 0) * kGravity / 1000;
    const double span = CofferdamInput.BracketSpacing;
    for (int row = 1; row <= 4; ++row)
        FrameChecks[std::size_t(row)].BendingYY = static_cast<Single>(span * span * w / 8);
}

void StrutForces(int P, int a, int b, int c) {
    const PropRecord& p = Frame();
    double mass = 0;
    if (const TubeSection* t = StrutTube(p)) mass = t->Mass;
    else if (const SteelSection* s = StrutSteel(p)) mass = s->Mass;
    const double g = mass * kGravity / 1000;
    const double Q = CofferdamInput.StrutAccidentalLoad;

    if (a == 1) FrameChecks[5].AxialForce = ForceOf(std::fabs(MemberEndForces(1, P + 1).AxialStart));
    const int lastWidth = P + 4 * a + (c + 1) * b;
    for (int m = P + 4 * a + 1; m <= FrameMemberCount; ++m) {
        FrameCheckRecord& r = FrameChecks[m <= lastWidth ? 6 : 7];
        const double n = std::fabs(MemberEndForces(1, m).AxialStart);
        if (n > r.AxialForce) r.AxialForce = ForceOf(n);
    }

    // Self weight bends a strut in the vertical plane: about its minor axis
    // when it stands as an H (web horizontal, its depth in plan), about its
    // major axis when it is turned as an I (web vertical). A tube is alike
    // every way; its XX stands for the vertical plane and YY for the plan.
    const bool webHorizontal = p.StrutType == 2 || p.StrutType == 3;
    const int vertical = webHorizontal ? kAxisYY : kAxisXX;
    const int inPlan = webHorizontal ? kAxisXX : kAxisYY;
    // The accidental load may strike from above or from the side: it is
    // taken in the plane where the section is weaker, where the same moment
    // gives the larger stress (every row has the same section and one
    // permissible bending stress for both axes). A tube, alike both ways,
    // takes it in plan.
    const FrameCheckRecord& section = FrameChecks[6];
    const auto modulus = [&](int axis) { return axis == kAxisXX ? section.ModulusXX : section.ModulusYY; };
    const bool accidentalVertical = modulus(vertical) < modulus(inPlan);
    const int accidental = accidentalVertical ? vertical : inPlan;
    FrameDesignWork.StrutTypeChecked = p.StrutType >= 1 && p.StrutType <= 4 ? p.StrutType : 0;
    FrameDesignWork.SelfWeightAxis = static_cast<Integer>(vertical);
    FrameDesignWork.AccidentalAxis = static_cast<Integer>(accidental);
    FrameDesignWork.AccidentalVertical = accidentalVertical;

    // Which plates carry the shear: the web carries a shear along its own
    // plane, the two flanges one across the web. An H (web horizontal) so
    // carries its vertical shear in its flanges, 2 B T, an I in its web,
    // D t. With shear in both planes (an I under a load in plan) the two
    // are added on the smaller area, a stress no less than either plane's.
    if (const SteelSection* s = StrutSteel(p)) {
        const Single web = s->Depth * s->WebThickness;
        const Single flanges = 2 * s->Width * s->FlangeThickness;
        const auto areaOf = [&](int axis) {
            // Bending about XX goes with a shear along the web.
            return axis == kAxisXX ? web : flanges;
        };
        const bool verticalShear = g > 0 || (Q != 0 && accidentalVertical);
        const bool planShear = Q != 0 && !accidentalVertical;
        Single area = areaOf(vertical);  // also with no load at all
        if (planShear) area = verticalShear ? std::min(area, areaOf(inPlan)) : areaOf(inPlan);
        for (int row = 5; row <= 7; ++row) FrameChecks[std::size_t(row)].ShearArea = area;
    }

    for (int row = a == 1 ? 5 : 6; row <= 7; ++row) {
        FrameCheckRecord& r = FrameChecks[std::size_t(row)];
        const double l = r.EffectiveLength / 1000.0;
        r.ShearForce = static_cast<Single>(g * l / 2 + Q);
        double about[3] = {0, 0, 0};  // by axis
        about[vertical] += g * l * l / 8;
        about[accidental] += Q * l / 4;
        r.BendingXX = static_cast<Single>(about[kAxisXX]);
        r.BendingYY = static_cast<Single>(about[kAxisYY]);
    }
}

Single Ratio(Single actual, Single permissible) {
    if (actual == 0) return 0;
    return permissible > 0 ? actual / permissible : 1.0e9f;
}

void StressesAndRatios() {
    for (int row = 1; row <= kFrameCheckRows; ++row) {
        FrameCheckRecord& r = FrameChecks[std::size_t(row)];
        const double bxx = r.ModulusXX > 0 ? r.BendingXX / static_cast<double>(r.ModulusXX) : 0;
        const double byy = r.ModulusYY > 0 ? r.BendingYY / static_cast<double>(r.ModulusYY) : 0;
        r.Fbc = static_cast<Single>((bxx + byy) * 1.0e6);
        r.Fc = r.Area > 0 ? static_cast<Single>(r.AxialForce / static_cast<double>(r.Area) * 1000) : 0;
        r.Fq = r.ShearArea > 0 ? static_cast<Single>(r.ShearForce / static_cast<double>(r.ShearArea) * 1000) : 0;
        const bool undetermined = IsSet(PbcNotDetermined[std::size_t(row)]);
        r.BendingRatio = undetermined ? 0 : Ratio(r.Fbc, r.Pbc);
        r.AxialRatio = Ratio(r.Fc, r.Pc);
        r.ShearRatio = Ratio(r.Fq, r.Pq);
        r.BendingAxialRatio = undetermined ? 0 : r.AxialRatio + r.BendingRatio;
        r.BendingShearRatio =
            undetermined ? 0 : (r.BendingRatio * r.BendingRatio + r.ShearRatio * r.ShearRatio) / 1.25f;
        const Single R = std::max({0.0f, r.BendingRatio, r.AxialRatio, r.ShearRatio, r.BendingAxialRatio,
                                   r.BendingShearRatio});
        if (undetermined || R > 1.0f) r.CheckStatus = 3;
        else if (R <= 0.9f) r.CheckStatus = 1;
        else r.CheckStatus = 2;
    }
    // Row 1 stands for the waling as a whole.
    for (int row = 2; row <= 4; ++row)
        FrameChecks[1].CheckStatus = std::max(FrameChecks[1].CheckStatus, FrameChecks[std::size_t(row)].CheckStatus);
}

// Metres as whole millimetres, and as metres to the centimetre.
std::string Millimetres(double metres) { return FormatNumber(std::round(metres * 1000), "0"); }
std::string Metres(double metres) { return FormatNumber(metres, "0.00"); }

// Members of the sized frame that run into each other: such a frame cannot
// be built as drawn, whatever its stresses, so the rows of the members at
// fault fail and the design says where. Plan widths: d of the walings, w of
// the struts and braces (one section); the walings' inner faces lie d / 2
// inside their centrelines. Members that only touch do not overlap: half a
// millimetre is allowed for the single-precision sizes.
void CheckFrameLayout(int a, int b, int c) {
    std::vector<std::string>& faults = FrameDesignWork.LayoutFaults;
    constexpr double kTouch = 0.0005;
    const double d = WalingDepth, w = StrutDepth, R = w / 2;
    const double root2 = std::sqrt(2.0);
    const double o = Frame().BraceOffset;
    const double s = WidthStrutSpacing;
    const double sides[2] = {FrameCentreLength, FrameCentreWidth};  // along y, along x
    const auto fail = [](int row) { FrameChecks[std::size_t(row)].CheckStatus = 3; };

    if (a == 1) {
        // A brace's centreline x + y = o passes (o - d) / sqrt 2 beyond the
        // walings' inner corner (d / 2, d / 2): less than its half width and
        // the brace runs into the walings; it clears them from an offset of
        // d + R sqrt 2.
        if ((o - d) / root2 < R - kTouch) {
            const double needed = std::ceil((d + R * root2) * 100 - 1e-6) / 100;
            faults.push_back("Corner braces run into the walings at the corners: the brace offset is " + Metres(o) +
                             " m, they need at least " + Metres(needed) + " m");
            fail(5);
        }
        // The two braces that bear on one waling meet its inner face
        // R sqrt 2 either side of o - d / 2 from each end; they part from
        // there into the frame.
        const char* const walings[2] = {"length", "width"};
        for (int k = 0; k < 2; ++k) {
            const double overlap = 2 * o + 2 * R * root2 - d - sides[k];
            if (overlap > kTouch) {
                faults.push_back("Corner braces at the two ends of the " + std::string(walings[k]) +
                                 " walings overlap by " + Millimetres(overlap) + " mm");
                fail(5);
            }
        }
    }

    // The struts of one direction: the first and last lie nearest the walings
    // that run beside them (and the braces at their ends), neighbours one
    // spacing apart.
    struct Direction {
        const char* name;
        int count, row;
        double first, last, side;
    };
    const int C5 = CornerJoints[5];
    const Direction directions[2] = {
        {"width", b, 6, b > 0 ? FrameJoints[std::size_t(a + 2)].y : 0.0,
         b > 0 ? FrameJoints[std::size_t(a + 1 + b)].y : 0.0, sides[0]},
        {"length", c, 7, c > 0 ? FrameJoints[std::size_t(C5 - a - 1)].x : 0.0,
         c > 0 ? FrameJoints[std::size_t(C5 - a - c)].x : 0.0, sides[1]},
    };
    for (const Direction& dir : directions) {
        if (dir.count == 0) continue;
        const std::string name = dir.name;
        if (dir.count >= 2 && w - s > kTouch) {
            faults.push_back("Neighbouring " + name + " struts overlap by " + Millimetres(w - s) +
                             " mm: the strut spacing is " + Metres(s) + " m, the struts " + Millimetres(w) + " mm wide");
            fail(dir.row);
        }
        // Clear of the walings beside them: the end struts' edges from the
        // walings' centrelines.
        const double edge = std::min(std::min(dir.first, dir.last), std::min(dir.side - dir.first, dir.side - dir.last)) - R;
        if (d / 2 - edge > kTouch) {
            faults.push_back("The first and last " + name + " struts run " + Millimetres(d / 2 - edge) +
                             " mm into the walings beside them");
            fail(dir.row);
        }
        // Clear of the corner braces, whose far edge meets the waling's
        // inner face o + R sqrt 2 - d / 2 from the corner.
        if (a == 1) {
            const double into = (o + R * root2 - d / 2) - edge;
            if (into > kTouch) {
                faults.push_back("Corner braces run " + Millimetres(into) + " mm into the first and last " + name +
                                 " struts");
                fail(5);
                fail(dir.row);
            }
        }
    }
}

}  // namespace

bool FrameSectionsUsable() {
    auto ok = [](Single v) { return std::isfinite(v) && v > 0; };
    const PropRecord& p = Frame();
    const SteelSection* w = WalingSteel(p);
    if (!w || !ok(w->Area) || !ok(w->Ixx) || !ok(w->Iyy) || !ok(w->Depth) || !ok(w->WebThickness) || !ok(w->FlangeThickness) ||
        !ok(w->Zxx) || !ok(w->Zyy) || !(w->Mass >= 0))
        return false;
    if (const TubeSection* t = StrutTube(p)) return ok(t->Area) && ok(t->Ixx) && ok(t->Zxx) && t->Mass >= 0;
    const SteelSection* s = StrutSteel(p);
    return s && ok(s->Area) && ok(s->Ixx) && ok(s->Iyy) && ok(s->Depth) && ok(s->WebThickness) &&
           ok(s->FlangeThickness) && ok(s->Zxx) && ok(s->Zyy) && s->Mass >= 0;
}

void ClearFrameChecks() {
    FrameChecks.fill(FrameCheckRecord{});
    PbcNotDetermined.fill(kFalse);
    FrameDesignWork.StrutTypeChecked = FrameDesignWork.SelfWeightAxis = FrameDesignWork.AccidentalAxis = 0;
    FrameDesignWork.AccidentalVertical = false;
    FrameDesignWork.LayoutFaults.clear();
}

Single PermissibleCompressiveStress(Single slenderness, Integer grade) {
    const Single lambda = std::isfinite(slenderness) && slenderness >= 30.0f ? slenderness : 30.0f;
    const Single eta = 0.3f * (lambda / 100.0f) * (lambda / 100.0f);
    const Single Co = kPiAsSingleF * kPiAsSingleF * 210000.0f / (lambda * lambda);
    const Single Ys = GradeIsS355(grade) ? 345.0f : 270.0f;
    const Single d = ((eta + 1.0f) * Co + Ys) / 2.0f;
    const double dd = d;
    return static_cast<Single>((dd - std::sqrt(dd * dd - static_cast<double>(Ys) * Co)) / 1.7);
}

bool LookupPermissibleBendingStress(Single slenderness, Single depthThickness, Single& pbc) {
    if (!IsSet(PermissibleTableLoaded) || !std::isfinite(slenderness) || !std::isfinite(depthThickness))
        return false;
    const auto& T = PermissibleBendingTable;
    const double L = std::clamp<double>(slenderness, 0, 300);
    const double D = std::clamp<double>(depthThickness, 5, 50);

    // The last bracket that holds wins: a value on an inner heading takes the
    // bracket that starts at it.
    int i = 0, j = 0;
    for (int k = 1; k < kSlendernessHeadings; ++k)
        if (T[std::size_t(k)][0] <= L && L <= T[std::size_t(k + 1)][0]) i = k;
    for (int k = 1; k < kDepthThicknessHeadings; ++k)
        if (T[0][std::size_t(k)] <= D && D <= T[0][std::size_t(k + 1)]) j = k;
    if (i == 0 || j == 0) return false;

    const double s1 = T[std::size_t(i)][0], s2 = T[std::size_t(i + 1)][0];
    const double t1 = T[0][std::size_t(j)], t2 = T[0][std::size_t(j + 1)];
    double p11 = T[std::size_t(i)][std::size_t(j)], p12 = T[std::size_t(i)][std::size_t(j + 1)];
    const double p21 = T[std::size_t(i + 1)][std::size_t(j)], p22 = T[std::size_t(i + 1)][std::size_t(j + 1)];
    if (s2 != s1) {
        // Whole numbers along the slenderness, halves to the even number.
        p11 = std::nearbyint((L - s1) * (p21 - p11) / (s2 - s1) + p11);
        p12 = std::nearbyint((L - s1) * (p22 - p12) / (s2 - s1) + p12);
    }
    double v = t2 == t1 ? p11 : (D - t1) * (p12 - p11) / (t2 - t1) + p11;
    if (v < 1) v = 1;
    pbc = static_cast<Single>(v);
    return true;
}

void CheckFrameMembers() {
    ClearFrameChecks();
    const int a = CornerBraces == 1 ? 1 : 0;
    const int b = static_cast<int>(WidthStrutCount);
    const int c = static_cast<int>(LengthStrutCount);
    const int P = WalingMemberCount;
    WalingSectionRows();
    StrutSectionRows(P, a, b, c);
    PermissibleStresses();
    GoverningWalingForces();
    StrutForces(P, a, b, c);
    StressesAndRatios();
    CheckFrameLayout(a, b, c);
}
