// Wall and prop stiffness for the wall forces and the deflections: the wall
// from the section chosen for the structural design, the struts and walings
// from each prop's own cofferdam frame (through the routine the cofferdam
// feature registers).
#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/analysis.h"
#include "analysis/forces.h"
#include "model/appstate.h"
#include "model/catalogue_rows.h"
#include "model/catalogues.h"
#include "model/pi.h"
#include "model/records.h"


namespace {

constexpr double kConcreteE = 27.0;     // kN/mm2

// Set while the program's static objects are built, before main runs; a
// function's own static so that it exists before the registration.
FrameStiffnessRoutine& FrameStiffness() {
    static FrameStiffnessRoutine routine = nullptr;
    return routine;
}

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

bool RegisterFrameStiffness(FrameStiffnessRoutine routine) {
    if (routine == nullptr || FrameStiffness() != nullptr) return false;
    FrameStiffness() = routine;
    return true;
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
            // section: the wall forces are still found with them (the wall on
            // the soil's springs bends by them, as the project file holds
            // them), its deflections are not.
            WallStiffnessUnknown = kTrue;
            // Said only where deflections are shown.
            if (IsSet(DeflectionsValid))
                WarnOnce("The wall stiffness cannot be calculated from the wall design values: " + reason +
                         " Deflections are not determined.");
        }
    }

    const int props = std::clamp<int>(ProjectHeader.PropCount, 0, kMaxProps);
    if (FrameStiffness()) FrameStiffness()(props);
}
