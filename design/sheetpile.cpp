// Steel sheet pile wall, per metre run: UK permissible stresses, or the
// EN 1993-5 section class followed by the plastic or elastic resistances.
#include <cmath>

#include "design/design.h"
#include "design/design_rows.h"
#include "model/catalogues.h"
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
    WriteCheck(1, "Section Class. EC3 Part 5, cl 5.2", -1, 3, cls, "Class");
    if (cls == 4) return;

    DesignCheckCount = 5;
    const bool plastic = Zpl != 0 && cls == 2;
    const double W = plastic ? Zpl : Zel;
    WriteCheck(2,
               plastic ? "Bending resistance. EC3 Part 5, cl 5.2.2 plastic"
                       : "Bending resistance. EC3 Part 5, cl 5.2.2 elastic",
               1, F * M, fy * W / 1000.0, "kNm/m");
    WriteCheck(3,
               plastic ? "Section modulus. EC3 Part 5, cl 5.2.2 plastic"
                       : "Section modulus. EC3 Part 5, cl 5.2.2 elastic",
               1, F * M * 1000.0 / fy, W, "cm3/m");
    const double shearArea = n * (h - tf) * tw;  // mm2 per metre of wall
    WriteCheck(4, "Shear resistance. EC3 Part 5, cl 5.2.2", 1, F * V, shearArea * fy / (std::sqrt(3.0) * 1000.0),
               "kN/m");
    WriteCheck(5, "Shear induced web buckling. EC3 Part 5, cl 5.2.2", 1, F * V, shearArea * 0.5 * fy / 1000.0,
               "kN/m");
}
