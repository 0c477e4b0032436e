#include "analysis/options_rules.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "analysis/analysis.h"
#include "model/appstate.h"
#include "model/boxentry.h"
#include "model/defaults.h"
#include "model/format.h"
#include "model/records.h"
#include "model/stateowners.h"
#include "platform/platform.h"

OptionsTabState OptionsTabData;

namespace {
[[maybe_unused]] const bool kOptionsTabOwned =
    RegisterOwnerReset(&BuildAfresh<OptionsTabData>, OwnerLifetime::Program);

constexpr const char* kFactorsTab =
    "The shear strength factors cannot be changed from unity unless the automatic generation of Ka, Kp "
    "values is selected on the soils tab.";
constexpr const char* kFactorsForm =
    "The shear strength factors cannot be changed from unity unless the automatic generation of Ka, Kp "
    "values is selected on the soils data form.";

constexpr const char* kFactor = "#####0.00";
constexpr bool kStrict = false;
constexpr bool kInclusive = true;

// The power of ten from the entered unit to the stored one, by box (the
// stored value is the entry times 10^e), then the rest of each box.
struct BoxRow {
    int exponent;
    OptionBoxRules rules;
};

OptionBoxRules Box(const char* format, bool hasLower, double lower, bool inclusive, const char* lowerText,
                  bool hasUpper, double upper, const char* upperText) {
    return OptionBoxRules{1.0, format, hasLower, lower, inclusive, lowerText, hasUpper, upper, upperText};
}

const std::array<BoxRow, kOptionBoxCount>& Rows() {
    static const std::array<BoxRow, kOptionBoxCount> rows = [] {
        std::array<BoxRow, kOptionBoxCount> r{};
        auto factor = [](double upper, const char* upperText) {
            return BoxRow{0, Box(kFactor, true, 1, kStrict, "1", true, upper, upperText)};
        };
        auto general = [](double lower, const char* lowerText, double upper, const char* upperText) {
            return BoxRow{0, Box(nullptr, true, lower, kStrict, lowerText, true, upper, upperText)};
        };
        r[0] = factor(10, "10");
        r[1] = factor(10, "10");
        r[2] = factor(10, "10");
        r[3] = factor(10, "10");
        r[4] = factor(5, "5");
        r[5] = general(0, "0", 10, "10");
        r[6] = general(1, "1", 10, "10");
        r[7] = general(0, "0", 10, "10");
        r[8] = general(0, "0", 45, "45");
        r[9] = general(0, "0", 10, "10");
        r[10] = general(0, "0", 20, "20");
        r[11] = {-8, Box("#########0", true, 1e-6, kStrict, "100", false, 0, nullptr)};
        r[12] = {6, Box(nullptr, true, 1000, kInclusive, "0.001", false, 0, nullptr)};
        r[13] = general(0, "0", 100, "100");
        r[14] = {-4, Box("######0", true, 1e-4, kStrict, "1", true, 100, "1000000")};
        r[15] = {6, Box(nullptr, true, 1e5, kInclusive, "0.1", false, 0, nullptr)};
        r[16] = general(0, "0", 200, "200");
        r[17] = general(0.1, "0.1", 200, "200");
        r[18] = general(0, "0", 100000, "100000");
        r[19] = general(0, "0", 100, "100");
        r[20] = {-8, Box("#########0", true, 1e-8, kStrict, "1", true, 0.02, "2000000")};
        r[21] = {6, Box(nullptr, true, 1e5, kStrict, "0.1", true, 1e9, "1000")};
        for (int b = 22; b <= 28; ++b) r[b] = factor(b == 22 ? 10 : 2, b == 22 ? "10" : "2");
        for (BoxRow& row : r) row.rules.entryToStored = std::pow(10.0, row.exponent);
        return r;
    }();
    return rows;
}

// A box as a refused entry names it: its caption, with the frame or the
// column where the caption alone would not tell.
const char* BoxName(int box) {
    static const char* const names[kOptionBoxCount] = {
        "Global stability factor",
        "Factor on Tan(Phi)",
        "Factor on drained cohesion",
        "FOS on embedment",
        "Additional embedment factor on cantilever wall as part of calculation method",
        "User defined trigger FOS value",
        "User defined applied FOS value",
        "Min. equivalent fluid density",
        "Nominal phi for applied loads",
        "Depth of passive softened soil",
        "Depth of tension crack",
        "Wall: Moment of Inertia (Ixx)",
        "Wall: Young's Modulus (E)",
        "Dimension L",
        "Struts: Cross sectional area",
        "Struts: Young's Modulus (E)",
        "Struts: Length for deflection",
        "Struts: Strut spacing",
        "Struts: Strut/tie preload",
        "Struts: Lack of fit",
        "Walings: Moment of Inertia (Ixx)",
        "Walings: Young's Modulus (E)",
        "Factor on undrained cohesion",
        "Factor on soil pressures, active side",
        "Factor on soil pressures, passive side",
        "Factor on water pressures, active side",
        "Factor on water pressures, passive side",
        "Factor on applied loads, loads applied to the soil",
        "Factor on applied loads, loads applied to the wall",
    };
    return names[box];
}

// Entry to stored unit and back, in double precision. A power of ten below
// one is not exact in binary, so those units divide by the exact inverse.
double ToStored(int box, double entry) {
    const int e = Rows()[box].exponent;
    return e >= 0 ? entry * std::pow(10.0, e) : entry / std::pow(10.0, -e);
}
double ToShown(int box, double stored) {
    const int e = Rows()[box].exponent;
    return e >= 0 ? stored / std::pow(10.0, e) : stored * std::pow(10.0, -e);
}

int PropIndex() {
    return CurrentPropLevel >= 1 && CurrentPropLevel <= kMaxProps ? CurrentPropLevel : 1;
}

void MarkChanged() {
    DataModified = kTrue;
    MarkProjectChanged();
}

}  // namespace

const OptionBoxRules& OptionBoxInfo(int box) {
    return Rows()[static_cast<std::size_t>(box < 0 || box >= kOptionBoxCount ? 0 : box)].rules;
}

Single* OptionBoxField(int box) {
    AnalysisOptionsRecord& o = AnalysisOptions;
    DeflectionRecord& d = DeflectionData;
    const int p = PropIndex();
    switch (box) {
        case 0: return &o.RequiredFos;
        case 1: return &o.FactorTanPhi;
        case 2: return &o.FactorDrainedCohesion;
        case 3: return &o.EmbedmentFos;
        case 4: return &o.CantileverFactor;
        case 5: return &o.TriggerFos;
        case 6: return &o.AppliedPassiveFos;
        case 7: return &o.MinFluidDensity;
        case 8: return &o.NominalLoadPhi;
        case 9: return &o.PassiveSofteningDepth;
        case 10: return &o.TensionCrackDepth;
        case 11: return &d.WallI;
        case 12: return &d.WallE;
        case 13: return &WallGeometry.DimensionL;
        case 14: return &d.PropArea[p];
        case 15: return &d.PropE[p];
        case 16: return &d.PropLength[p];
        case 17: return &d.PropSpacing[p];
        case 18: return &d.PropPreload[p];
        case 19: return &d.PropLackOfFit[p];
        case 20: return &d.WalingI[p];
        case 21: return &d.WalingE[p];
        case 22: return &o.FactorUndrainedCohesion;
        case 23: return &o.FactorActiveSoil;
        case 24: return &o.FactorPassiveSoil;
        case 25: return &o.FactorActiveWater;
        case 26: return &o.FactorPassiveWater;
        case 27: return &o.FactorSoilLoads;
        case 28: return &o.FactorWallLoads;
        default: return nullptr;
    }
}

std::string OptionBoxText(int box) {
    const Single* f = OptionBoxField(box);
    if (!f) return {};
    const double shown = ToShown(box, *f);
    const OptionBoxRules& s = OptionBoxInfo(box);
    return s.format ? FormatNumber(shown, s.format) : NumberText(static_cast<Single>(shown));
}

void OptionBoxChange() {
    if (!IsSet(SuppressEvents)) BoxEdited = kTrue;
}

void OptionBoxLostFocus(int box, const std::string& text, const std::function<void(const std::string&)>& putBack) {
    // A message box taking the focus raises this event again: the first call
    // does the work, the one raised meanwhile nothing.
    static bool validating = false;
    if (validating || !IsSet(BoxEdited)) return;
    Single* field = OptionBoxField(box);
    if (!field) return;
    validating = true;
    BoxEdited = kFalse;
    const OptionBoxRules& s = OptionBoxInfo(box);
    const std::string limits = LimitsText(s.hasLower ? s.lowerText : "", s.hasUpper ? s.upperText : "");
    auto amend = [&](double limit, const char* limitText) {
        *field = static_cast<Single>(limit);
        if (putBack) putBack(limitText);
        platform::MsgBox(AmendedMessage(BoxName(box), limits, limitText));
    };

    const std::optional<double> typed = TypedNumber(text, BoxName(box), limits);
    if (!typed) {
        // Refused: the box shows the value it keeps; nothing is stored or run.
        if (putBack) putBack(OptionBoxText(box));
        validating = false;
        return;
    }
    double stored = ToStored(box, *typed);
    // A number too large for the field counts as no number at all.
    if (!std::isfinite(stored) || std::fabs(stored) > std::numeric_limits<Single>::max()) stored = 0;
    *field = static_cast<Single>(stored);
    // The limits are compared in the field's own precision, so that typing
    // a limit's own text is never taken as beyond it.
    if (s.hasLower) {
        const Single lower = static_cast<Single>(s.lower);
        if (s.lowerInclusive ? !(*field > lower) : *field < lower) amend(s.lower, s.lowerText);
    }
    if (s.hasUpper && *field > static_cast<Single>(s.upper)) amend(s.upper, s.upperText);
    if ((box == 1 || box == 2 || box == 22) && *field != 1 && ProjectHeader.CoefficientMethod == 2) {
        platform::MsgBox(box == 1 ? kFactorsTab : kFactorsForm);
        *field = 1;
        if (putBack) putBack("1");
    }

    MarkChanged();
    BoxEdited = kFalse;
    validating = false;
    CallHook(Ui().RefreshCurrentTab);
    CallHook(Ui().RedrawSection);
}

// ---------------------------------------------------------------------------
// Option buttons and check boxes

namespace {

bool Filling() { return IsSet(SuppressEvents); }

void Analyse() {
    MarkChanged();
    AnalyseWall();
}

void AnalyseAndRedraw() {
    Analyse();
    CallHook(Ui().RedrawSection);
}

void AnalyseRefreshAndRedraw() {
    Analyse();
    CallHook(Ui().RefreshCurrentTab);
    CallHook(Ui().RedrawSection);
}

}  // namespace

void AnalysisTypeClick(int method) {
    if (Filling() || method < 1 || method > 3) return;
    AnalysisOptions.StabilityMethod = static_cast<Integer>(method);
    AnalyseAndRedraw();
}

void AnalysisPinsClick(bool pins) {
    if (Filling()) return;
    AnalysisOptions.PinnedFrames = ToFlag(pins);
    AnalyseAndRedraw();
}

void AnalysisLowPropClick(bool ciriaC580) {
    if (Filling()) return;
    AnalysisOptions.LowPropMethod = ToFlag(ciriaC580);
    AnalyseAndRedraw();
}

void AnalysisStageClick(int index, bool ticked) {
    if (Filling() || index < 1 || index > 6) return;
    AnalysisOptions.StageSelection[static_cast<std::size_t>(index)] = ToFlag(ticked);
    Analyse();
}

void StageSelOptClick(bool manual) {
    if (Filling()) return;
    AnalysisOptions.StageSelection[0] = ToFlag(manual);
    Analyse();
}

void TotalStressOptClick(bool effectiveOnly) {
    if (Filling()) return;
    AnalysisOptions.EffectiveStressOnly = effectiveOnly ? 1 : 0;
    Analyse();
}

void FOSTriggerOptClick(int index) {
    if (Filling() || index < 0 || index > 2) return;
    AnalysisOptions.PassiveTrigger = static_cast<Integer>(index);
    Analyse();
}

void FOSAppliedOptClick(int index) {
    if (Filling() || index < 0 || index > 3) return;
    AnalysisOptions.PassiveApplied = static_cast<Integer>(index);
    Analyse();
}

void AutoTensionCheckClick(bool ticked) {
    if (Filling()) return;
    AnalysisOptions.AutoTensionCrack = ToFlag(ticked);
    Analyse();
}

void LOptClick(bool manual) {
    if (Filling()) return;
    WallGeometry.DimensionLManual = ToFlag(manual);
    AnalyseAndRedraw();
}

void WallOptClick(int index) {
    if (Filling() || index < 0 || index > 1) return;
    DeflectionData.WallStiffnessOption = static_cast<Integer>(index);
    AnalyseRefreshAndRedraw();
}

void PropOptClick(int index) {
    if (Filling() || index < 0 || index > 1) return;
    DeflectionData.PropStiffnessSource[static_cast<std::size_t>(PropIndex())] = static_cast<Integer>(index);
    AnalyseRefreshAndRedraw();
}

void WalingOptClick(int index) {
    if (Filling() || index < 0 || index > 2) return;
    DeflectionData.WalingOption[static_cast<std::size_t>(PropIndex())] = static_cast<Integer>(index);
    AnalyseRefreshAndRedraw();
}

void FrameListClick(int listIndex) {
    if (Filling() || listIndex < 0 || listIndex >= kMaxProps) return;
    CurrentPropLevel = static_cast<Integer>(listIndex + 1);
    CallHook(Ui().RefreshCurrentTab);
}

void NormaliseOptionsForTab() {
    AnalysisOptions.StageSelection[1] = kTrue;
    AnalysisOptions.StageSelection[2] = kTrue;
    if (ProjectHeader.PropCount > 0) return;
    for (int p = 1; p <= kMaxProps; ++p) {
        if (DeflectionData.PropStiffnessSource[p] == 1) DeflectionData.PropStiffnessSource[p] = 0;
        if (DeflectionData.WalingOption[p] == 2) DeflectionData.WalingOption[p] = 1;
    }
}

void ClampCurrentPropLevel() {
    const int entries = ProjectHeader.PropCount > 0 ? std::min<int>(ProjectHeader.PropCount, kMaxProps) : 1;
    if (CurrentPropLevel > entries) CurrentPropLevel = static_cast<Integer>(entries);
    if (CurrentPropLevel < 1) CurrentPropLevel = 1;
}

void SelectCodeOfPractice(int code) {
    if (IsSet(SuppressEvents)) return;
    ProjectHeader.CodeOfPractice = static_cast<Single>(code);

    // The design, tied wall and prop load factors that go with the code:
    // working-stress values for the British codes and EC7 serviceability,
    // limit-state values for EC7 ULS; a custom code keeps the last ones.
    bool setFactors = false;
    Single bending = 0, wallForce = 0, anchorPile = 0, waling = 0;
    Single tieBar = 0, thread = 0, soil = 0;
    Double propLoad = 0;
    if ((code >= 0 && code <= 3) || code == kCodeEC7Serviceability) {
        setFactors = true;
        bending = 1.55f, wallForce = 1.4f, anchorPile = 1.55f, waling = 1.55f;
        tieBar = 1.67f, thread = 2, soil = 2, propLoad = 1.15;
    } else if (code == kCodeEC7Combination1 || code == kCodeEC7Combination2) {
        setFactors = true;
        bending = 1.05f, wallForce = 1.05f, anchorPile = 1.05f, waling = 1.05f;
        tieBar = 1.2f, thread = 1.45f, soil = 1.4f, propLoad = 0.82;
    }
    if (setFactors) {
        DesignInput.BendingStressRatio = bending;
        DesignInput.WallForceFactor = wallForce;
        TiedWallInput.AnchorPileYieldFactor = anchorPile;
        TiedWallInput.WalingYieldFactor = waling;
        TiedWallInput.TieBarFactor = tieBar;
        TiedWallInput.ThreadFactor = thread;
        TiedWallInput.RequiredSoilFactor = soil;
        for (int i = 1; i <= kMaxProps; ++i) Props[i].LoadFactor = propLoad;
    }

    ApplyCodePresets();
    DataModified = kTrue;
    MarkProjectChanged();
    CallHook(Ui().RefreshCurrentTab);
    CallHook(Ui().RedrawSection);
}
