// Steel sheet pile wall, per metre run: UK permissible stresses, or the
// EN 1993-5 section class followed by the plastic or elastic resistances.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "design/design.h"
#include "design/design_rows.h"
#include "model/catalogues.h"
#include "model/pi.h"
#include "model/records.h"

namespace {

constexpr const char* kWall = "Sheet pile wall";

Integer StoredStress(double v) {
    return (std::isfinite(v) && v >= -32768 && v <= 32767) ? static_cast<Integer>(v) : Integer(0);
}

}  // namespace

void DesignSheetPileWall() {
    const DesignInputRecord& in = DesignInput;
    const bool uk = in.DesignCode == 0;

    const int k = ResolveSheetPileSection();
    if (k < 1) {
        DesignMessage("No sheet pile section is available; no design checks are made.");
        return;
    }
    // A catalogue row without published values for what the checks read
    // cannot be designed.
    std::uint16_t needed = kSpDepthOfPair | kSpWidthOfSingle | kSpWebThickness | kSpElasticModulus;
    if (!uk) needed |= kSpFlangeThickness | kSpFlatOfPan | kSpShapeType;
    const std::string missing = SheetPileMissingMessage(k, needed);
    if (!missing.empty()) {
        DesignMessage(missing);
        return;
    }
    const SheetPileSection& s = SheetPiles[std::size_t(k)];

    const double F = in.WallForceFactor;
    const double fy = in.SteelYield;
    const DesignInputRecord& d = in;
    if (!RequirePositive(kWall, {{"steel yield stress", fy},
                                 {"width of single pile", s.WidthOfSingle},
                                 {"elastic modulus of the section", s.ElasticModulus}}))
        return;
    const StageResultRecord& row = DesignRow();
    const double M = row.MaxMoment;
    const double V = row.MaxShear;
    const double h = s.DepthOfPair;
    const double b = s.WidthOfSingle;
    const double tf = s.FlangeThickness;
    const double tw = s.WebThickness;
    const double Zel = s.ElasticModulus;
    const double Zpl = s.PlasticModulus;
    const double n = 1000.0 / b;  // piles per metre of wall

    if (uk) {
        if (!RequirePositive(kWall, {{"bending stress ratio", d.BendingStressRatio}})) return;
        const double r = d.BendingStressRatio;
        const double pb = WholePart(fy / r);
        const double pq = WholePart(0.6 * fy / r);
        PermissibleBending = StoredStress(pb);
        PermissibleShear = StoredStress(pq);
        DesignCheckCount = 5;
        WriteCheck(1, "Permissible Bending stress", -1, pb, F * M * 1000.0 / Zel, "N/mm2");
        WriteCheck(2, "Bending resistance. Permissible stress check", 1, F * M, pb * Zel / 1000.0, "kNm/m");
        WriteCheck(3, "Section modulus. Permissible stress check", 1, F * M * 1000.0 / pb, Zel, "cm3/m");
        WriteCheck(4, "Permissible = 0.6 x Yield / 1.55", -1, pq, F * V * 1000.0 / (n * h * tw), "N/mm2");
        WriteCheck(5, "Shear resistance. Permissible stress check", 1, F * V, n * h * tw * pq / 1000.0, "kN/m");
        return;
    }

    // EC3 Part 5 class from the flange slenderness (flat of pan over flange
    // thickness, scaled by epsilon); U and Z piles have their own limits.
    const double eps = std::sqrt(235.0 / fy);
    const Single lambda = static_cast<Single>((s.FlatOfPan / tf) / eps);
    const bool uShape = s.ShapeType.str() == "U";
    const Single limit2 = uShape ? 37.0f : 45.0f;
    const Single limit3 = uShape ? 49.0f : 66.0f;
    int cls = 4;
    if (lambda <= limit2) cls = 2;
    else if (lambda <= limit3) cls = 3;
    if (!std::isfinite(lambda)) cls = 4;

    DesignCheckCount = 1;
    WriteCheck(1, "Section Class. EC3 Part 5, cl 5.2", -1, 3, cls, kClassUnits);
    if (cls == 4) return;

    DesignCheckCount = 5;
    const bool plastic = Zpl != 0 && cls == 2;
    const double W = plastic ? Zpl : Zel;
    const double Mc = fy * W / 1000.0;
    WriteCheck(2,
               plastic ? "Bending resistance. EC3 Part 5, cl 5.2.2 plastic"
                       : "Bending resistance. EC3 Part 5, cl 5.2.2 elastic",
               1, F * M, Mc, "kNm/m");
    WriteCheck(3,
               plastic ? "Section modulus. EC3 Part 5, cl 5.2.2 plastic"
                       : "Section modulus. EC3 Part 5, cl 5.2.2 elastic",
               1, F * M * 1000.0 / fy, W, "cm3/m");
    const double shearArea = n * (h - tf) * tw;  // mm2 per metre of wall
    const double Vpl = shearArea * fy / (std::sqrt(3.0) * 1000.0);
    WriteCheck(4, "Shear resistance. EC3 Part 5, cl 5.2.2", 1, F * V, Vpl, "kN/m");

    // The web's slant height and angle come from the section's dimensions
    // (SheetPileWebOf): never shorter and never steeper than the true web,
    // while the dimensions agree with the section's weight. When they do
    // not, neither check that stands on them can be made.
    const SheetPileWeb web = SheetPileWebOf(s);
    const std::string webProblem = SheetPileWebProblem(s);

    // Shear buckling of the webs: the webs' shear area at the buckling
    // strength fbv of a web without stiffening at the support, from its
    // slenderness lambda_w = 0.346 (c / tw) sqrt(fy / E) with c the slant
    // height: 0.58 fy up to 0.83, 0.48 fy / lambda_w up to 1.40, then
    // 0.67 fy / lambda_w^2. A web of c / tw up to 72 epsilon does not
    // buckle in shear at all (lambda_w up to 0.8334, a shade past 0.83): it
    // keeps 0.58 fy, more than its plastic shear strength.
    const char* buckling = "Shear induced web buckling. EC3 Part 5, cl 5.2.2";
    if (webProblem.empty()) {
        constexpr double kE = 210000.0;  // N/mm2
        const double slenderness = web.Length / tw;
        const double lambdaW = 0.346 * slenderness * std::sqrt(fy / kE);
        const bool stocky = lambdaW <= 0.83 || slenderness <= 72 * eps;
        const double fbv = stocky ? 0.58 * fy : lambdaW < 1.40 ? 0.48 * fy / lambdaW : 0.67 * fy / (lambdaW * lambdaW);
        WriteCheck(5, buckling, 1, F * V, shearArea * fbv / 1000.0, "kN/m");
    } else {
        WriteCheck(5, buckling, 1, F * V, 0, "kN/m");
    }

    // Bending with high shear: once the shear passes half the webs' plastic
    // shear resistance, the webs carry less bending. With rho =
    // (2 VEd / Vpl - 1)^2 the webs' share of the modulus is reduced by rho;
    // for an inclined web that share is the web's own modulus about the wall
    // axis, which grows as 1 / sin(alpha): plastic tw (h - tf)^2 / (4 sin a)
    // and elastic tw (h - tf)^3 / (12 sin a) / (h / 2) per web, one web per
    // pile width, with the angle of SheetPileWebOf.
    DesignCheckCount = 6;
    const char* interaction = "Bending + shear. EC3-5 5.2.2, web angle derived";
    const double MEd = F * M;
    const double VEd = F * V;
    const double share = std::fabs(VEd) / Vpl;
    if (!(Vpl > 0) || !std::isfinite(share)) {
        // Without a web there is no shear resistance to measure against.
        DesignMessage("Sheet pile wall: the section has no shear area (web thickness times depth of pair less "
                      "flange thickness), so the bending and shear check cannot be worked out.");
        WriteCheck(6, interaction, 1, MEd, 0, "kNm/m");
        return;
    }
    const bool reduced = share > 0.5;
    if (!webProblem.empty())
        DesignMessage("Sheet pile wall: " + webProblem + "; the web buckling check" +
                      (reduced && share <= 1 ? " and the bending and shear check cannot be worked out."
                                             : " cannot be worked out."));
    if (!reduced) {
        WriteCheck(6, interaction, 1, MEd, Mc, "kNm/m");
        return;
    }
    if (share > 1) {
        // The reduction holds only for a shear the webs can carry at all;
        // beyond it no bending resistance is left to compare with.
        DesignMessage("Sheet pile wall: the shear exceeds the plastic shear resistance of the webs, so no "
                      "bending resistance remains under it; the bending and shear check fails.");
        WriteCheck(6, interaction, 1, MEd, 0, "kNm/m");
        return;
    }
    if (!webProblem.empty()) {
        WriteCheck(6, interaction, 1, MEd, 0, "kNm/m");
        return;
    }
    const double webDepth = web.Rise;
    const double sinAlpha = web.SinAngle;
    const double rho = (2 * share - 1) * (2 * share - 1);
    const double webModulus = plastic ? n * tw * webDepth * webDepth / (4 * sinAlpha) / 1000.0
                                      : n * tw * webDepth * webDepth * webDepth / (12 * sinAlpha) / (h / 2) / 1000.0;
    const double Mv = std::min(fy * (W - rho * webModulus) / 1000.0, Mc);
    char note[320];
    std::snprintf(note, sizeof note,
                  "Sheet pile wall: the shear is %.2f of the plastic shear resistance, so the bending resistance "
                  "is reduced (rho %.3f); the web angle, not in the section data, is taken as %.1f degrees from "
                  "the depth, width and flat of pan, which gives no smaller a reduction than the true angle.",
                  share, rho, web.AngleDegrees);
    DesignMessage(note);
    WriteCheck(6, interaction, 1, MEd, Mv, "kNm/m");
}
