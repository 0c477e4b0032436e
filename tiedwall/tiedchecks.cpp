#include "tiedwall/tiedchecks.h"

#include <cmath>

#include "model/catalogues.h"
#include "model/pi.h"
#include "model/records.h"
#include "tiedwall/anchorsoils.h"
#include "tiedwall/anchorwedges.h"
#include "tiedwall/tiecatalogues.h"
#include "tiedwall/tiedwall.h"


namespace {

enum class RowKind {
    Compared,     // required against provided
    LoadOnly,     // a load with no capacity given
    NoPull,       // a factor on the pull on the anchor, and there is none
    Lost,         // a factor on a resistance that is not all there: it never passes
};

void AddRow(const char* description, double required, double provided, const char* units, Integer format,
            RowKind kind = RowKind::Compared) {
    if (TiedCheckCount >= static_cast<Integer>(TiedChecks.size())) return;
    TiedCheckRecord r;
    r.Description = description;
    r.Units = units;
    r.FormatCode = format;
    const Single req = static_cast<Single>(required);
    const Single prov = static_cast<Single>(provided);
    r.Required = std::isfinite(req) ? req : Single(0);
    r.Provided = std::isfinite(prov) ? prov : Single(0);
    r.RequiredUnknown = ToFlag(!std::isfinite(req));
    r.ProvidedUnknown = ToFlag(!std::isfinite(prov));
    if (kind == RowKind::NoPull) {
        // No tie load to divide by: the factor has no meaning and the design goes on.
        r.Provided = 0;
        r.ProvidedUnknown = kTrue;
        r.Outcome = kTiedNoVerdict;
    } else if (IsSet(r.RequiredUnknown) || IsSet(r.ProvidedUnknown)) {
        // A value that could not be worked out never passes.
        r.Outcome = kTiedFail;
    } else if (kind == RowKind::LoadOnly) {
        r.Outcome = kTiedNoVerdict;
    } else if (kind == RowKind::Lost) {
        r.Outcome = kTiedFail;
    } else {
        r.Outcome = r.Required <= r.Provided ? kTiedPass : kTiedFail;
    }
    TiedChecks[std::size_t(TiedCheckCount)] = r;
    ++TiedCheckCount;
}

// A force below one newton is what rounding leaves of none: the wall forces
// are worked in single precision, and a prop force of 1e-40 kN/m would give
// a factor of 1e40. (kN or kN/m)
constexpr double kNoForce = 1e-3;

// Whether a soil resistance factor has something to divide by: a tie load,
// and a pull on the anchor. A pull that could not be worked out is no
// reason to pass over the row: its factor fails as undetermined.
RowKind FactorKind(double pull, bool wedgesCut) {
    if (!std::isfinite(pull)) return RowKind::Compared;
    if (!(TieCheckLoad >= kNoForce && pull >= kNoForce)) return RowKind::NoPull;
    // The anchor's passive wedge reaches into the wall's active wedge: the
    // soil there is already on the move, so the resistance counted is not
    // all there and the factor, however large, is no pass.
    return wedgesCut ? RowKind::Lost : RowKind::Compared;
}

// The factor, undetermined when the pull is.
double Factor(double resistance, double pull) { return std::isfinite(pull) ? resistance / pull : std::nan(""); }

}  // namespace

void BuildTiedChecks() {
    const TiedWallInputRecord& t = TiedWallInput;
    const AnalysisOptionsRecord& o = AnalysisOptions;
    TiedCheckCount = 0;
    const double pi = kPiAsSingleF;
    const double r = t.SoilFactorsOnly != 0 ? t.RequiredSoilFactor : o.RequiredFos;
    const bool discrete = !IsSet(t.ContinuousAnchor);
    const double spacing = t.TieSpacing;
    const double load = TieCheckLoad;
    const double planLength = AnchorPlanLength;

    // 1, 2. Piled beam: the raking pile loads.
    if (t.AnchorType == 2) {
        AddRow("Compression in front anchor piles", FrontPileLoad, 0, "kN", 0, RowKind::LoadOnly);
        AddRow("Tension in rear anchor piles", RearPileLoad, 0, "kN", 0, RowKind::LoadOnly);
    }
    // 3, 4. Block or sheet pile anchor: the soil resistance.
    if (t.AnchorType == 0 || t.AnchorType == 1) {
        const bool cut = FindAnchorWedges().cut;
        if (discrete) {
            const double pull = static_cast<double>(BlockTieForce) + AnchorActiveForce;
            AddRow("Factor on soil resistance as blocks", r,
                   Factor(static_cast<double>(AnchorPassiveForce) + WedgeSideFriction, pull), "-", 2,
                   FactorKind(pull, cut));
        }
        const double pull = load + AnchorActiveForcePerMetre;
        AddRow("Factor on soil resistance, continuous", r, Factor(AnchorPassiveForcePerMetre, pull), "-", 2,
               FactorKind(pull, cut));
    }
    // 5, 6. The tie bar, with P the axial load in one tie.
    const double tieLoad = spacing * load / (std::cos(static_cast<double>(TieVerticalAngle)) *
                                             std::cos(static_cast<double>(TiePlanAngle)));
    const double bar = static_cast<double>(t.TieDiameter) * t.TieDiameter * pi / 4 * t.TieYield / t.TieBarFactor / 1000;
    const double thread =
        static_cast<double>(t.ThreadDiameter) * t.ThreadDiameter * pi / 4 * t.TieYield / t.ThreadFactor / 1000;
    AddRow("Tie load - Limit in main bar", tieLoad, bar, "kN", 0);
    AddRow("Tie load - Limit in threaded section", tieLoad, thread, "kN", 0);
    // 7 to 10. Anchor sheet piles, the tie at mid-length, and their waling.
    if (t.AnchorType == 1) {
        double modulus = std::nan("");
        const int k = t.AnchorPileSection;
        if (k >= 1 && k <= SheetPileCount && std::size_t(k) < SheetPiles.size() &&
            SheetPileHasProperties(k, kSpElasticModulus) && SheetPileLeftOutMessage(k).empty())
            modulus = SheetPiles[std::size_t(k)].ElasticModulus;
        const double length = static_cast<double>(AnchorTopLevel) - t.AnchorTieLevel;
        const double perMetre = BlockTieForce / planLength;
        const double stress = static_cast<double>(t.AnchorPileYield) / t.AnchorPileYieldFactor;
        AddRow("Sheet pile bending", perMetre * length / 8,
               static_cast<double>(t.AnchorPileYield) * modulus / (static_cast<double>(t.AnchorPileYieldFactor) * 1000),
               "kNm/m", 0);
        AddRow("Sheet pile section modulus", perMetre * 1000 * length / 8 / stress, modulus, "cm3/m", 0);
        const bool singleTie = t.TiesPerBlock == 1 && discrete;
        const double ats = AnchorTieSpacing;
        const double ma = singleTie ? BlockTieForce * planLength / 8 : ats * ats * perMetre / 10;
        const double va = singleTie ? BlockTieForce * 0.5 : perMetre * 0.55 * ats;
        const double walingStress = static_cast<double>(t.WalingYield) / t.WalingYieldFactor;
        AddRow("Anchor waling bending", ma, walingStress * 2 * AnchorWaling.ElasticModulus / 1000, "kNm", 0);
        AddRow("Anchor waling shear", va,
               2.0 * AnchorWaling.Depth * AnchorWaling.WebThickness * (0.6 * walingStress) / 1000, "kN", 0);
    }
    // 11, 12. The waling on a steel main wall.
    if (DesignInput.WallType == 0 || DesignInput.WallType == 3) {
        const double walingStress = static_cast<double>(t.WalingYield) / t.WalingYieldFactor;
        AddRow("Main wall waling bending", spacing * spacing * load / 10,
               walingStress * 2 * FrontWaling.ElasticModulus / 1000, "kNm", 0);
        AddRow("Main wall waling shear", load * 0.55 * spacing,
               2.0 * FrontWaling.Depth * FrontWaling.WebThickness * (0.6 * walingStress) / 1000, "kN", 0);
    }
}

std::string TiedCheckVerdictText(const TiedCheckRecord& row) {
    switch (row.Outcome) {
        case kTiedPass: return "pass";
        case kTiedFail: return "fail";
        default: return "N/A";
    }
}

const char* TiedCheckPattern(Integer formatCode) {
    switch (formatCode) {
        case 1: return "#####0.0";
        case 2: return "#####0.00";
        case 3: return "#####0.000";
        default: return "######0";
    }
}
