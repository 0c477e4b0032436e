// Diaphragm wall, per metre run of panel: symmetric vertical bars (one face
// counted in bending), links in a grid of legs; BS 8110 or EC2.
#include <algorithm>
#include <cmath>
#include <limits>

#include "design/design.h"
#include "design/design_rows.h"
#include "model/pi.h"
#include "model/records.h"

namespace {

constexpr const char* kWall = "Diaphragm wall";

// EC2 strut angle for a design shear VEd (kN/m) on effective depth d (mm):
// the angle at which the strut capacity 0.9 d nu1 fcd sin(2 theta) / 2 equals
// VEd, kept between cot 2.5 (21.8 degrees) and 45 degrees. A shear the struts
// cannot carry at any angle takes 45 degrees; no shear takes 21.8 degrees.
double StrutAngle(double VEd, double d, double nu1, double fcd) {
    const double flattest = std::atan(1 / 2.5);
    const double r = VEd / (0.45 * d * nu1 * fcd);
    if (!std::isfinite(r)) return std::numeric_limits<double>::quiet_NaN();
    double theta;
    if (r >= 1) theta = std::atan(1.0);
    else if (r <= 0) theta = 0;
    else theta = 0.5 * std::asin(r);
    return std::max(theta, flattest);
}

}  // namespace

void DesignDiaphragmWall() {
    const DesignInputRecord& in = DesignInput;
    const bool uk = in.DesignCode == 0;
    const double fyv = in.LinkBarGrade > 0 ? in.LinkBarGrade : in.MainBarGrade;
    if (!RequirePositive(kWall, {{"panel thickness", in.PanelThickness},
                                 {"vertical bar diameter", in.PanelBarDiameter},
                                 {"vertical bar spacing", in.PanelBarSpacing},
                                 {"link diameter", in.PanelLinkDiameter},
                                 {"link leg vertical spacing", in.PanelLinkVertSpacing},
                                 {"link leg horizontal spacing", in.PanelLinkHorzSpacing},
                                 {"concrete strength", in.ConcreteStrength},
                                 {"main bar grade", in.MainBarGrade},
                                 {"link bar grade", fyv}}))
        return;

    const StageResultRecord& row = DesignRow();
    const double h = in.PanelThickness;
    const double phi = in.PanelBarDiameter;
    const double s = in.PanelBarSpacing;
    const double phiw = in.PanelLinkDiameter;
    const double sv = in.PanelLinkVertSpacing;
    const double sh = in.PanelLinkHorzSpacing;
    const double fcu = in.ConcreteStrength;
    const double fy = in.MainBarGrade;
    const double Ag = 1000.0 * h;
    const double As = kPiSevenDecimals * phi * phi / 4 * (1000.0 / s);  // one face, mm2/m
    const double d = h - in.ConcreteCover - phiw - phi / 2;
    const double MEd = in.WallForceFactor * row.MaxMoment;
    const double VEd = in.WallForceFactor * row.MaxShear;
    if (!(d > 0)) {
        DesignMessage("Diaphragm wall: the cover, link and bar leave no effective depth in the panel; "
                      "no design checks are made.");
        return;
    }

    if (uk) {
        const double Mu = 0.156 * d * d * fcu / 1000;
        const double AsLim = Mu * 1.15 * 1000 / ((fy / 1000) * 0.775 * d);
        double Mr;
        if (As > AsLim) {
            Mr = Mu;
        } else {
            const double x = ((fy / 1000) * As / 1.15) / ((0.67 / 1.5) * fcu);
            double z = d - x / 2;
            if (static_cast<Single>(z / d) > 0.95f) z = 0.95 * d;
            Mr = (fy / 1000) * As * (z / 1000) / 1.15;
        }
        const double fcv = std::min(fcu, 40.0);
        const double dv = std::max(d, 1.0);
        const double F = dv > 400 ? 1.0 : std::pow(400 / dv, 0.25);
        // The steel ratio 100 As / (b d) counts up to 3, as in any BS 8110 section.
        const double ratio = std::min(100 * As / (1000 * dv), 3.0);
        const double vc = std::cbrt(fcv / 25) * F * 0.79 * std::cbrt(ratio) / 1.25;
        const double Asv = kPiSevenDecimals * phiw * phiw / 4 * (1000 / sh);
        double vs = 0.87 * fyv * Asv / (1000 * sv);
        if (vs < 0.4) vs = 0;
        // Links work only where their legs stand close enough to cross every
        // shear crack: no more than 0.75 d apart down the wall (the span) and
        // d apart along it (BS 8110 3.4.5.5). Legs further apart count for
        // nothing, as their rows show; the limits are compared as the rows
        // compare them.
        const Single alongLimit = static_cast<Single>(0.75 * d), acrossLimit = static_cast<Single>(d);
        const bool legsSpaced = in.PanelLinkVertSpacing <= alongLimit && in.PanelLinkHorzSpacing <= acrossLimit;
        if (!legsSpaced) {
            if (vs > 0)
                DesignMessage("Diaphragm wall: the link legs stand further apart than BS 8110 allows, so the "
                              "links add nothing to the shear resistance.");
            vs = 0;
        }
        // As in any BS 8110 section, the shear stress is capped.
        const double v = std::min({vc + vs, 0.8 * std::sqrt(fcu), 5.0});
        const double Vr = v * dv;
        double rhoMin;
        if (fy <= 250) rhoMin = 0.24;
        else if (fy >= 460) rhoMin = 0.13;
        else rhoMin = 0.13 + 0.11 * (460 - fy) / 210;

        DesignCheckCount = 6;
        WriteCheck(1, "Bending resistance. BS8110", 1, MEd, Mr, "kNm/m");
        WriteCheck(2, "Maximum vertical steel. BS8110, 4% by area", -1, 4.0 / 100 * Ag, 2 * As, "mm2/m");
        WriteCheck(3, "Minimum vertical steel. BS8110", 1, rhoMin / 100 * Ag, As, "mm2/m");
        WriteCheck(4, "Shear resistance, BS8110, Clause 3.5.5", 1, VEd, Vr, "kN/m");
        WriteCheck(5, "Link leg vert. spc. BS8110 3.4.5.5, 0.75d", -1, alongLimit, sv, "mm");
        WriteCheck(6, "Link leg horz. spc. BS8110 3.4.5.5, d", -1, acrossLimit, sh, "mm");
        return;
    }

    const double gammaC = 1.5 * 1.1;
    const double fck = 0.79 * fcu;
    const double Kd = fcu > 45 ? 0.098 : 0.12;
    const double lever = fcu > 45 ? 0.86 : 0.82;
    const double Mu = Kd * d * d * fcu / 1000;
    const double AsLim = Mu * 1.15 * 1000 / ((fy / 1000) * lever * d);
    double Mr;
    if (As > AsLim) {
        Mr = Mu;
    } else {
        const double x = ((fy / 1000) * As / 1.15) / ((0.67 / gammaC) * fcu);
        Mr = (fy / 1000) * As * ((d - x / 2) / 1000) / 1.15;
    }
    const double k = std::min(1 + std::sqrt(200 / d), 2.0);
    const double rho1 = std::min(As / (1000 * d), 0.02);
    const double VRdc = std::max((0.18 / gammaC) * k * std::cbrt(100 * rho1 * fck) * d,
                                 0.035 * std::pow(k, 1.5) * std::sqrt(fck) * d);
    const double nu1 = 0.6 * (1 - fck / 250);
    const double fcd = 0.67 * fcu / gammaC;
    const double theta = StrutAngle(VEd, d, nu1, fcd);
    const double cot = 1 / std::tan(theta);
    const double VRdmax = 0.9 * d * nu1 * fcd / (cot + std::tan(theta));
    const double AswMin = 0.08 * std::sqrt(fck) / fyv * 1000 * 1000;
    double AswReq = AswMin;
    if (!(VRdc > VEd)) AswReq = std::max(VEd * 1000 / (0.9 * d * (fyv / 1.15) * cot) * 1000, AswMin);
    const double Asw = kPiAsSingle * phiw * phiw / 4 * (1000 / sh) * (1000 / sv);
    const double fctm = 0.3 * std::pow(fck, 2.0 / 3.0);
    const double rhoMin = std::max(0.26 * fctm / fy * 100, 0.13);

    DesignCheckCount = 8;
    WriteCheck(1, "Bending resistance. EC2", 1, MEd, Mr, "kNm/m");
    WriteCheck(2, "Maximum total vertical steel. EC2, 4% by area", -1, 4.0 / 100 * Ag, 2 * As, "mm2/m");
    WriteCheck(3, "Minimum vertical steel. EC2 9.2.1", 1, rhoMin / 100 * Ag, As, "mm2/m");
    WriteCheck(4, "Shear resistance limited by concrete strut capacity", 1, VEd, VRdmax, "kN/m");
    WriteCheck(5, "Shear resistance concrete capacity alone", 1, VEd, VRdc, "kN/m");
    WriteCheck(6, "Shear steel area required", 1, AswReq, Asw, "mm2/m2");
    WriteCheck(7, "Shear steel max vertical spacing. EC2 9.2.2, 0.75d", -1, 0.75 * d, sv, "mm");
    // The legs of a series of links must also stand close enough across the
    // wall, along its length, to engage the whole width of the section:
    // EC2 9.2.2(8) limits their transverse spacing to 0.75 d and 600 mm.
    WriteCheck(8, "Shear steel max horizontal spacing. EC2 9.2.2(8)", -1, std::min(0.75 * d, 600.0), sh,
               "mm");
}
