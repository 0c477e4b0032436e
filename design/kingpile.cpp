// King pile wall: steel H piles at KingPileSpacing centres, checked for the
// forces of one spacing (UK permissible stresses, or EC3 with the shear and
// moment interaction), and the lagging spanning between them under the
// largest nett pressure it carries (timber, or reinforced concrete to BS 8110
// or EC2).
#include <algorithm>
#include <cmath>

#include "design/design.h"
#include "design/design_rows.h"
#include "design/kingpile.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/format.h"
#include "model/pi.h"
#include "model/records.h"
#include "platform/platform.h"

namespace {

constexpr const char* kWall = "King pile wall";

Integer StoredStress(double v) {
    return (std::isfinite(v) && v >= -32768 && v <= 32767) ? static_cast<Integer>(v) : Integer(0);
}

// The timber lagging: a one-way span of L metres under p kN/m2, per metre of
// height, with the factors of the code on the grade strengths.
void TimberLaggingRows(int first, bool uk, double L, double p, double t) {
    const TimberStrength ts = TimberStrengths(DesignInput.TimberGrade);
    const double K = uk ? 1.2 * 1.1 : 1.2 * 1.06 * 1.1;
    const double Ks = uk ? 1.2 * 1.1 : 1.2 * 1.04 * 1.1;
    WriteCheck(first, "Timber infill bending. BS5975:2019", 1, L * L * p / 8, ts.Bending * t * t / 6 * K / 1000,
               "kNm/m");
    // Shear on a rectangle peaks at 1.5 times the mean: 2/3 of tau x t.
    WriteCheck(first + 1, "Timber infill shear. BS5975:2019", 1, L * p / 2, 2.0 / 3.0 * ts.Shear * t * Ks, "kN/m");
}

// The reinforced concrete lagging, bars at one face and no links. Too thin
// a slab for 25 mm of effective depth is thickened first.
void ConcreteLaggingRows(int first, bool uk, double S, double p) {
    DesignInputRecord& d = DesignInput;
    const double L = S / 1000;
    const double c = d.ConcreteCover;
    const double phi = d.InfillBarDiameter;
    const double sb = d.InfillBarSpacing;
    const double fcu = d.ConcreteStrength;
    const double fyb = d.MainBarGrade;
    const double w = d.WallForceFactor * (uk ? 1.4 : 1.5) * p;

    double t = d.InfillThickness;
    double dEff = t - c - phi / 2;
    if (dEff < 25) {
        // Rounded up to the whole millimetre so that the new slab does give
        // 25 mm, and the next design finds nothing to change.
        const double raised = std::ceil(phi / 2 + c + 25 - 1e-6);
        if (std::isfinite(raised) && raised > t && raised <= 32767) {
            d.InfillThickness = static_cast<Single>(raised);
            DataModified = kTrue;
            platform::Beep();
            DesignMessage("Infill thickness raised from " + NumberText(static_cast<float>(t)) + " mm to " +
                          NumberText(static_cast<float>(raised)) +
                          " mm to give the concrete infill an effective depth of at least 25 mm.");
            t = d.InfillThickness;
            dEff = t - c - phi / 2;
        }
    }
    const double As = (kPiAsSingle / 4) * phi * phi * (1000 / sb);
    const double Fs = 0.87 * fyb * As;
    double Mlim, z;
    if (uk) {
        Mlim = 0.156 * fcu * 1000 * dEff * dEff / 1e6;
        z = dEff - Fs / ((0.67 / 1.5) * fcu * 1000) / 2;
        if (z > static_cast<Single>(0.95 * dEff)) z = static_cast<Single>(0.95 * dEff);
    } else {
        Mlim = 0.12 * fcu * 1000 * dEff * dEff / 1e6;
        z = dEff - Fs / ((0.67 / (1.5 * 1.1)) * fcu * 1000) / 2;
    }
    const double Mr = z > 0 ? Fs * z / 1e6 : Mlim;
    const double a = std::max(uk ? (S - 3 * dEff) / 1000 / 2 : (S - 2 * 2.5 * 0.95 * dEff) / 1000 / 2, 0.0);

    double shear;
    if (uk) {
        const double fc = fcu >= 40 ? 40.0 : fcu;
        const double q = std::min(100 * As / (1000 * dEff), 3.0);
        const double e = std::max(400 / dEff, 1.0);
        const double vc = std::cbrt(fc / 25) * 0.79 * std::cbrt(q) * std::pow(e, 0.25) / 1.25;
        shear = vc * dEff;
    } else {
        const double fck = 0.79 * fcu;
        const double k = std::min(1 + std::sqrt(200 / dEff), 2.0);
        const double rho = std::min(As / (1000 * dEff), 0.02);
        const double VRdc = (0.18 / (1.5 * 1.1)) * k * std::cbrt(100 * rho * fck) * dEff;
        const double Vmin = 0.035 * std::pow(k, 1.5) * std::sqrt(fck) * dEff;
        shear = std::max(VRdc, Vmin);
    }
    WriteCheck(first,
               uk ? "Concrete infill bending. BS8110 (1.40 load factor)"
                  : "Concrete infill bending. EC2 (1.50 load factor)",
               1, w * L * L / 8, std::min(Mr, Mlim), "kNm/m");
    WriteCheck(first + 1,
               uk ? "Concrete infill shear. BS8110 (1.40 load factor)" : "Concrete infill shear. EC2 (1.50 load factor)",
               1, w * a, shear, "kN/m");
}

}  // namespace

TimberStrength TimberStrengths(int grade) {
    switch (grade) {
        case 1: return {4.24f, 0.6f};
        case 2: return {6.0f, 0.64f};
        case 3: return {7.6f, 0.99f};
        case 4: return {7.2f, 1.26f};
        case 5: return {10.0f, 1.8f};
        case 6: return {12.8f, 1.98f};
        default: return {0.0f, 0.0f};
    }
}

namespace {

// Width-to-thickness ratios of the outstand flange and of the web.
Single FlangeRatio(const SteelSection& sec) {
    return static_cast<Single>(((sec.Width - sec.WebThickness) - 2.0 * sec.RootRadius) / 2.0 / sec.FlangeThickness);
}
Single WebRatio(const SteelSection& sec) {
    return static_cast<Single>((sec.Depth - 2.0 * sec.FlangeThickness - 2.0 * sec.RootRadius) / sec.WebThickness);
}

}  // namespace

std::string ClassFourMessage(const SteelSection& sec, double fy) {
    const double eps = std::sqrt(235.0 / fy);
    std::string parts;
    const auto part = [&](const char* name, Single ratio, double factor) {
        const Single limit = static_cast<Single>(factor * eps);
        if (limit > ratio) return;
        if (!parts.empty()) parts += " and ";
        parts += std::string(name) + " c/t " + FormatNumber(ratio, "0.00") + ", not below " +
                 NumberText(static_cast<float>(factor)) + " epsilon = " + FormatNumber(limit, "0.00");
    };
    part("flange", FlangeRatio(sec), 14);
    part("web", WebRatio(sec), 124);
    return "King pile wall: " + sec.Name.trimmed() + " is class 4 at " + NumberText(static_cast<float>(fy)) +
           " N/mm2 (" + parts +
           "): its bending resistance needs the effective section modulus of EN 1993-1-5, which is not worked "
           "out, so the bending checks fail.";
}

int KingPileSectionClass(const SteelSection& sec, double fy) {
    const double eps = std::sqrt(235.0 / fy);
    const Single cf = FlangeRatio(sec);
    const Single cw = WebRatio(sec);
    auto lim = [&](double f) { return static_cast<Single>(f * eps); };
    int cls = 4;
    if (lim(14) > cf && lim(124) > cw) cls = 3;
    if (lim(10) > cf && lim(83) > cw) cls = 2;
    if (lim(9) > cf && lim(72) > cw) cls = 1;
    return cls;
}

void DesignKingPileWall() {
    const DesignInputRecord& d = DesignInput;
    const bool uk = d.DesignCode == 0;
    const int k = ResolveKingPileSection();
    if (k < 1) {
        DesignMessage("No king pile section is available; no design checks are made.");
        return;
    }
    const SteelSection& sec = UCSections[std::size_t(k)];
    const bool concrete = d.LaggingType != 0;
    if (!RequirePositive(kWall, {{"king pile spacing", d.KingPileSpacing},
                                 {"steel yield stress", d.SteelYield},
                                 {"infill thickness", d.InfillThickness}}))
        return;
    if (concrete && !RequirePositive(kWall, {{"infill bar diameter", d.InfillBarDiameter},
                                             {"infill bar spacing", d.InfillBarSpacing},
                                             {"concrete strength", d.ConcreteStrength},
                                             {"main bar grade", d.MainBarGrade}}))
        return;

    const StageResultRecord& row = DesignRow();
    const double S = d.KingPileSpacing;
    const double L = S / 1000;
    const double gF = d.WallForceFactor;
    // A thick flange has a lower yield strength than its grade's name says.
    const double fy = RolledSteelYield(d.SteelYield, sec);
    if (fy < d.SteelYield)
        DesignMessage("King pile wall: the flange of " + sec.Name.trimmed() + " is " +
                      NumberText(RolledSteelThickness(sec)) + " mm thick, so the yield strength of the " +
                      NumberText(d.SteelYield) + " N/mm2 steel is taken as " + NumberText(static_cast<Single>(fy)) +
                      " N/mm2.");
    const double MEd = gF * row.MaxMoment * L;
    const double VEd = gF * row.MaxShear * L;
    // The lagging goes in as the dig goes down: it spans between the piles
    // from the top to the dredge, so the pressure it carries is the largest
    // over that height, not the largest below the dredge.
    const double p = row.MaxLaggingPressure;

    int first;
    if (uk) {
        if (!RequirePositive(kWall, {{"bending stress ratio", d.BendingStressRatio}})) return;
        const double pb = WholePart(fy / d.BendingStressRatio);
        const double ps = WholePart(0.6 * fy / d.BendingStressRatio);
        PermissibleBending = StoredStress(pb);
        PermissibleShear = StoredStress(ps);
        DesignCheckCount = 5;
        WriteCheck(1, "Bending resistance. Permissible stress = Yield / 1.55", 1, MEd, pb * sec.Zxx / 1000.0, "kNm");
        WriteCheck(2, "Section modulus. Permissible stress check", 1, MEd * 1000 / pb, sec.Zxx, "cm3");
        WriteCheck(3, "Shear resistance. Permissible = 0.6 x Yield / 1.55", 1, VEd,
                   static_cast<double>(sec.Depth) * sec.WebThickness * ps / 1000.0, "kN");
        first = 4;
    } else {
        const int cls = KingPileSectionClass(sec, fy);
        const double T = sec.FlangeThickness;
        const double Av = 100.0 * sec.Area - 2.0 * sec.Width * T + (sec.WebThickness + 2.0 * sec.RootRadius) * T;
        const double Vpl = fy / std::sqrt(3.0) * Av / 1000;
        const bool plastic = cls <= 2;
        const double Mc = fy * (plastic ? sec.Sxx : sec.Zxx) / 1000;
        double f = 1;
        if (!(static_cast<Single>(Vpl / 2) >= static_cast<Single>(VEd))) {
            const double rho = 2 * VEd / Vpl - 1;
            f = 1 - rho * rho;
        }
        // A class 4 flange or web buckles locally before the elastic moment
        // is reached: its resistance rests on the effective modulus of the
        // section's effective widths (EN 1993-1-5), which is not worked out
        // here. Wel would overstate it, so both bending rows fail and say why.
        const bool slender = cls == 4;
        if (slender) DesignMessage(ClassFourMessage(sec, fy));
        DesignCheckCount = 6;
        WriteCheck(1, "Section Class. EC3 Section 5.5", -1, 3, cls, kClassUnits);
        WriteCheck(2, plastic ? "Bending resistance. EC3 6.2.5 Plastic" : "Bending resistance. EC3 6.2.5 Elastic", 1,
                   MEd, slender ? 0.0 : Mc, "kNm");
        WriteCheck(3, "Shear resistance. EC3 6.2.6", 1, VEd, Vpl, "kN");
        if (f < 0) {
            // Past the plastic shear resistance the formula goes on to a
            // negative moment: no bending resistance is left at all.
            DesignMessage("King pile wall: the shear exceeds the plastic shear resistance of the web, so no bending "
                          "resistance remains under it; the bending and shear check fails.");
            f = 0;
        }
        WriteCheck(4, "Bending combined with shear. EC3 6.2.8", 1, MEd, slender ? 0.0 : f * Mc, "kNm");
        first = 5;
    }
    if (concrete) ConcreteLaggingRows(first, uk, S, p);
    else TimberLaggingRows(first, uk, L, p, d.InfillThickness);
}
