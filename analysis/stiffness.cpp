// Wall and prop stiffness for the wall forces and the deflections: the wall
// from the section chosen for the structural design, the struts and walings
// from each prop's own cofferdam frame.
#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/analysis.h"
#include "analysis/forces.h"
#include "cofferdam/cofferdam_plan.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/pi.h"
#include "model/records.h"


namespace {

constexpr Single kSteelE = 2.0e8f;      // kN/m2, 200 kN/mm2
constexpr double kConcreteE = 27.0;     // kN/mm2

bool Positive(double v) { return std::isfinite(v) && v > 0; }

// Adds a line to the warning box unless the box holds it already (the options
// tab derives the values too, and must not pile up copies).
void WarnOnce(const std::string& line) {
    if (AnalysisWarningLable.find(line) == std::string::npos) AppendWarning(line);
}

}  // namespace

bool DeriveWallStiffness(Single& e, Single& area, Single& inertia, std::string& reason) {
    const DesignInputRecord& d = DesignInput;
    double E = 0, A = 0, I = 0;  // kN/mm2, mm2, mm4
    reason.clear();
    switch (d.WallType) {
        case 0: {
            // The second moment of area is what the wall model and the
            // deflections take from the section; the area of one pile is
            // only shown, so a section without a published flange thickness
            // or pile width still has its stiffness (and an area of 0).
            const int k = UsableSheetPileIndex();
            if (k < 1) {
                reason = "no sheet pile section is available.";
                break;
            }
            if (!SheetPileHasProperties(k, kSpInertia)) {
                reason = SheetPileMissingMessage(k, kSpInertia);
                break;
            }
            const SheetPileSection& s = SheetPiles[std::size_t(k)];
            E = 200;
            if (SheetPileHasProperties(k, kSpFlangeThickness | kSpWidthOfSingle))
                A = 1.5 * s.FlangeThickness * s.WidthOfSingle;  // one pile
            I = static_cast<double>(s.Inertia) * 10000.0;
            break;
        }
        case 1: {
            if (!Positive(d.PileSpacing) || !Positive(d.PileDiameter)) {
                reason = "the pile diameter and spacing must be greater than 0.";
                break;
            }
            const double per = 1000.0 / d.PileSpacing;
            const double dia = d.PileDiameter;
            E = kConcreteE;
            A = per * kPiAsSingle * dia * dia / 4;
            I = per * kPiAsSingle * dia * dia * dia * dia / 64;
            break;
        }
        case 2: {
            if (!Positive(d.PanelThickness)) {
                reason = "the panel thickness must be greater than 0.";
                break;
            }
            const double t = d.PanelThickness;
            E = kConcreteE;
            A = 1000.0 * t;
            I = t * t * t * 1000.0 / 12;
            break;
        }
        case 3: {
            const int k = UsableUCNumber(d.KingPileIndex);
            if (k < 1 || !Positive(d.KingPileSpacing)) {
                reason = "the king pile section and spacing are not usable.";
                break;
            }
            const SteelSection& s = UCSections[std::size_t(k)];
            const double per = 1000.0 / d.KingPileSpacing;
            E = 200;
            A = static_cast<double>(s.Area) * 100.0 * per;
            I = static_cast<double>(s.Ixx) * 10000.0 * per;
            break;
        }
        default:
            reason = "the wall type " + std::to_string(d.WallType) + " is not one the program knows.";
            break;
    }
    if (reason.empty() && !(Positive(E) && Positive(I) && (Positive(A) || (d.WallType == 0 && A == 0))))
        reason = "the section has no usable area or second moment of area.";
    if (!reason.empty()) {
        e = area = inertia = 0;
        return false;
    }
    e = static_cast<Single>(E * 1.0e6);
    area = static_cast<Single>(A / 1.0e6);
    inertia = static_cast<Single>(I / 1.0e12);
    return true;
}

void DeriveFrameStiffness(int prop) {
    if (prop < 1 || prop > kMaxProps) return;
    const std::size_t i = std::size_t(prop);
    const PropRecord& p = Props[i];
    DeflectionRecord& dd = DerivedDeflectionData;

    // The plan and this prop's own frame (never the frame the Cofferdam tab shows).
    FitCofferdamPlan();
    SizeFrame(prop);

    dd.PropE[i] = kSteelE;
    switch (p.StrutType) {
        case 1: {
            const int k = UsableTubeNumber(p.StrutTubeNumber);
            if (k) dd.PropArea[i] = TubeSections[std::size_t(k)].Area / 1.0e4f;
            break;
        }
        case 2: {
            const int k = UsableUBNumber(p.StrutUBNumber);
            if (k) dd.PropArea[i] = UBSections[std::size_t(k)].Area / 1.0e4f;
            break;
        }
        case 3:
        case 4: {
            const int k = UsableFrameUCNumber(p.StrutUCNumber);
            if (k) dd.PropArea[i] = FrameUCSections[std::size_t(k)].Area / 1.0e4f;
            break;
        }
        default:
            break;  // an unknown strut type keeps the area it had
    }
    // A strut deflects its wall by half its own shortening: half the span.
    dd.PropLength[i] = FrameCentreWidth / 2;
    if (LengthStrutCount != 0 && FrameCentreLength > FrameCentreWidth) dd.PropLength[i] = FrameCentreLength / 2;

    dd.WalingE[i] = kSteelE;
    if (p.WalingType == 1 || p.WalingType == 2) {
        const int k = UsableUBNumber(p.WalingUBNumber);
        const Single ixx = k ? UBSections[std::size_t(k)].Ixx : 0;
        dd.WalingI[i] = (p.WalingType == 1 ? 2 * ixx : ixx) / 1.0e8f;
    } else {
        const int k = UsableFrameUCNumber(p.WalingUCNumber);
        dd.WalingI[i] = (k ? FrameUCSections[std::size_t(k)].Ixx : 0) / 1.0e8f;
    }
    dd.PropSpacing[i] = static_cast<Single>(p.StrutSpacing);

    DeflectionRecord& d = DeflectionData;
    if (d.PropStiffnessSource[i] == 1) {
        d.PropArea[i] = dd.PropArea[i];
        d.PropE[i] = dd.PropE[i];
        d.PropLength[i] = dd.PropLength[i];
        d.PropSpacing[i] = dd.PropSpacing[i];
    }
    if (d.WalingOption[i] == 2) {
        d.WalingI[i] = dd.WalingI[i];
        d.WalingE[i] = dd.WalingE[i];
    }
}

void CalcStiffness() {
    DeflectionRecord& dd = DerivedDeflectionData;
    std::string reason;
    const bool wallOk = DeriveWallStiffness(dd.WallE, dd.WallArea, dd.WallI, reason);
    WallStiffnessUnknown = kFalse;
    if (DeflectionData.WallStiffnessOption == 0) {
        if (wallOk) {
            DeflectionData.WallI = dd.WallI;
            DeflectionData.WallE = dd.WallE;
        } else {
            // The saved values are left alone, but they belong to no current
            // section: the wall forces (which a uniform wall's stiffness does
            // not change) are still found, its deflections are not.
            WallStiffnessUnknown = kTrue;
            WarnOnce("The wall stiffness cannot be calculated from the wall design values: " + reason +
                     " Deflections are not determined.");
        }
    }

    const int props = std::clamp<int>(ProjectHeader.PropCount, 0, kMaxProps);
    for (int i = 1; i <= props; ++i) DeriveFrameStiffness(i);

    // Leave the frame globals describing the frame the Cofferdam tab shows.
    if (props > 0 && CurrentFrame >= 1 && CurrentFrame <= kMaxProps) {
        FitCofferdamPlan();
        SizeFrame(CurrentFrame);
    }
}
