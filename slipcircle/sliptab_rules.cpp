#include "slipcircle/sliptab_rules.h"

#include <algorithm>
#include <cmath>

#include "analysis/analysis.h"
#include "model/numbers.h"
#include "model/appstate.h"
#include "model/format.h"
#include "model/records.h"
#include "platform/platform.h"
#include "slipcircle/slipboxes.h"
#include "slipcircle/slipcircle.h"
#include "slipcircle/slipview.h"

namespace {

bool Filling() { return IsSet(SuppressEvents); }

// An input changed: the project is modified, the search out of date, the tab shown again.
void Changed() {
    DataModified = kTrue;
    MarkProjectChanged(kSlipResults);
    CallHook(Ui().RefreshCurrentTab);
}

const Single* GridField(const SlipInputRecord& in, int box) {
    switch (box) {
        case 1: return &in.GridXMin;
        case 2: return &in.GridXMax;
        case 3: return &in.GridXStep;
        case 4: return &in.GridYMin;
        case 5: return &in.GridYMax;
        case 6: return &in.GridYStep;
        default: return nullptr;
    }
}

Single* FactorField(int box) {
    SlipInputRecord& in = SlipInput;
    switch (box) {
        case 0: return &in.LoadFactor;
        case 1: return &in.TanPhiFactor;
        case 2: return &in.CohesionFactor;
        default: return nullptr;
    }
}

}  // namespace

bool PrepareSlipCirclesTab() {
    if (!NameSlipStage()) return false;
    // The search turns a submerged slip stage to Bishop's method and says
    // so; results searched by the Swedish method under water are never kept.
    if (SlipStageSubmerged() && SlipInput.Method == 0) MarkProjectChanged(kSlipResults);
    // The stage and the grid that the user left to the program are placed
    // by the search in its own copy, never in the inputs (a project saved
    // now searches the same grid when it is read again); results searched
    // with another stage or grid than the one placed now are not kept.
    const SlipInputRecord placed = SlipInputAsSearched(), &searched = SlipSearch.input;
    if (placed.Stage != searched.Stage || placed.GridYMin != searched.GridYMin ||
        placed.GridYMax != searched.GridYMax)
        MarkProjectChanged(kSlipResults);
    if (IsOutOfDate(kSlipResults)) AnalyseSlipCircles();
    return true;
}

std::array<std::string, 5> SlipSummaryTexts() {
    if (CriticalSlip <= 0 || CriticalSlip > SlipCount) return {"", "", "", "", kNoValidSlipCircle};
    const SlipRecord& c = Slips[CriticalSlip];
    // A search stopped by its limit found no minimum: its least factor is
    // only an upper bound of it.
    const std::string fos = FormatNumber(c.FOS, "####0.00") + (SlipSearch.limitReached ? " (upper bound)" : "");
    return {FormatNumber(c.CentreX, "####0.0"), FormatNumber(c.CentreY, "####0.0"), FormatNumber(c.Radius, "####0.0"),
            FormatNumber(c.Weight, "######0"), fos};
}

std::array<std::string, 5> SlipResultRowTexts(long i) {
    if (i < 1 || i > SlipCount) return {};
    const SlipRecord& s = Slips[static_cast<std::size_t>(i)];
    return {FormatNumber(s.CentreX, "#####0.0"), FormatNumber(s.CentreY, "#####0.0"), FormatNumber(s.Radius, "#####0.0"),
            FormatNumber(s.Weight, "#######0"), s.FOS == kSlipNoFactor ? "N/A" : FormatNumber(s.FOS, "####0.00")};
}

std::string SlipStageItemText(int ordinal) {
    if (ordinal < 1 || ordinal >= static_cast<int>(StageResults.size())) return {};
    return "Stage " + std::to_string(StageResults[static_cast<std::size_t>(ordinal)].StageNumber);
}

void CodeOptionClick(int set) {
    if (Filling() || set < 0 || set > 3) return;
    SlipInputRecord& in = SlipInput;
    in.FactorSet = static_cast<Integer>(set);
    static const Single presets[3][3] = {{1.5f, 1.0f, 1.0f}, {1.3f, 1.25f, 1.4f}, {1.0f, 1.0f, 1.0f}};
    if (set < 3) {
        in.LoadFactor = presets[set][0];
        in.TanPhiFactor = presets[set][1];
        in.CohesionFactor = presets[set][2];
    }
    Changed();
}

void FactorBoxChange() {
    if (!Filling()) BoxEdited = kTrue;
}

void FactorBoxGotFocus() { BoxEdited = kFalse; }

bool FactorBoxLostFocus(int box, const std::string& text) {
    Single* field = FactorField(box);
    if (!field || !IsSet(BoxEdited)) return true;
    const double v = RoundTypedValue(ReadLeadingNumber(text), 2);
    if (!(v >= 1 && v <= 3)) {
        platform::MsgBox(kFactorLimits, platform::Buttons::OK, platform::Icon::None, kFactorTitle);
        platform::Beep();
        CallHook(Ui().RefreshCurrentTab);
        return false;
    }
    *field = static_cast<Single>(v);
    BoxEdited = kFalse;
    Changed();
    return true;
}

std::string FactorBoxText(int box) {
    const Single* field = FactorField(box);
    return field ? FormatNumber(*field, "###0.00") : std::string();
}

void AutoGridOptClick(bool checked) {
    if (Filling()) return;
    SlipInput.AutoExtendGrid = ToFlag(checked);
    Changed();
}

void DrawOptClick(int option) {
    if (Filling() || option < 0 || option > 3) return;
    SlipViewOption = static_cast<Integer>(option);
    DrawSlipCircles();
}

void MethodOptClick(int method) {
    if (Filling() || method < 0 || method > 1) return;
    SlipInput.Method = static_cast<Integer>(method);
    Changed();
}

void PropCheckClick(int state) {
    if (Filling()) return;
    if (state == 0) SlipInput.ApplyPropLoads = kFalse;
    if (state == 1) SlipInput.ApplyPropLoads = kTrue;
    Changed();
}

void TensionCheckClick(int state) {
    if (Filling()) return;
    if (state == 0) SlipInput.ApplyTensionCrack = kFalse;
    if (state == 1) SlipInput.ApplyTensionCrack = kTrue;
    Changed();
}

bool SliceSpinUp() {
    if (SlipInput.MinSlices > 50) return false;
    ++SlipInput.MinSlices;
    DataModified = kTrue;
    MarkProjectChanged(kSlipResults);
    return true;
}

bool SliceSpinDown() {
    if (SlipInput.MinSlices < 7) return false;
    --SlipInput.MinSlices;
    DataModified = kTrue;
    MarkProjectChanged(kSlipResults);
    return true;
}

void SlipStageListClick(int index) {
    if (Filling()) return;
    const int ordinal = index + 1;
    if (ordinal < 1 || ordinal > AnalysedStageCount || ordinal >= static_cast<int>(StageResults.size())) return;
    CurrentStageOrdinal = static_cast<Integer>(ordinal);
    CurrentStage = SlipInput.Stage = StageResults[static_cast<std::size_t>(ordinal)].StageNumber;
    // The search that the refresh runs turns a submerged stage to Bishop's method.
    Changed();
}

void SlipGridBoxChange() {
    if (!Filling()) BoxEdited = kTrue;
}

void SlipGridBoxLostFocus(int box, const std::string& text, const std::function<void(const std::string&)>& putBack) {
    if (box < 1 || box > kSlipBoxCount) return;
    SlipBoxLostFocus(box, text, putBack, [] { DrawSlipCircles(); });
}

std::string SlipGridBoxText(int box) {
    // The grid as the search places it: a grid left to the program shows
    // where it stands, while the input keeps it left to the program.
    const SlipInputRecord placed = SlipInputAsSearched();
    const Single* field = GridField(placed, box);
    return field ? NumberText(*field) : std::string();
}
