// The rules of the Cofferdam tab.
#include "cofferdam/cofferdamtab_rules.h"

#include <algorithm>

#include "analysis/analysis.h"
#include "analysis/tab_entry.h"
#include "cofferdam/cofferdam_plan.h"
#include "cofferdam/cofferdamboxes.h"
#include "cofferdam/frame_checks.h"
#include "cofferdam/frame_model.h"
#include "cofferdam/frame_texts.h"
#include "cofferdam/frame_views.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/format.h"
#include "model/records.h"
#include "platform/platform.h"


namespace {

// Set while the tab's controls are being filled, so the events that filling raises are not taken
// for the user's edits and do not mark the project changed.
bool Filling() { return IsSet(SuppressEvents); }
// The frame's own controls test both flags, so either one alone silences them; handlers for the
// whole cofferdam test only the first.
bool FillingFrame() { return IsSet(SuppressEvents) || IsSet(SuppressFrameEvents); }

// Null when CurrentFrame lies outside 1 to kMaxProps. The bound is the array's, not PropCount, so
// a record returned here need not belong to a defined frame unless KeepCurrentFrameInRange has
// run. Records count from 1.
PropRecord* Frame() {
    if (CurrentFrame < 1 || CurrentFrame > kMaxProps) return nullptr;
    return &Props[std::size_t(CurrentFrame)];
}

// An edit of what the frames read: the design of the frame on show is out of date.
void Edited() { MarkProjectChanged(kCofferdamResults); }
void Modified() { DataModified = kTrue; }
void Refresh() { CallHook(Ui().RefreshCurrentTab); }

// The frames there are: CurrentFrame names one of them whenever there is one.
void KeepCurrentFrameInRange() {
    // PropCount is held to the array's size before it serves as the upper limit. With 3 frames, a
    // CurrentFrame of 5 becomes 3 and one of 0 becomes 1; with no frames it is left as it stands.
    const int count = std::clamp<int>(ProjectHeader.PropCount, 0, kMaxProps);
    if (count >= 1) CurrentFrame = static_cast<Integer>(std::clamp<int>(CurrentFrame, 1, count));
}

// Section numbers brought into their catalogues, as the design takes them, so
// that the lists show the section designed.
void RepairSectionNumbers(PropRecord& p) {
    // A result below 1 means the catalogue offers no usable section; the stored number is then
    // kept.
    auto repair = [](Integer& number, int usable) {
        if (usable >= 1) number = static_cast<Integer>(usable);
    };
    repair(p.WalingUBNumber, UsableUBNumber(p.WalingUBNumber));
    repair(p.WalingUCNumber, UsableFrameUCNumber(p.WalingUCNumber));
    repair(p.StrutTubeNumber, UsableTubeNumber(p.StrutTubeNumber));
    repair(p.StrutUBNumber, UsableUBNumber(p.StrutUBNumber));
    repair(p.StrutUCNumber, UsableFrameUCNumber(p.StrutUCNumber));
}

}  // namespace

// Types 1 and 2 share the UB list, as they share the UB catalogue in the checks; every other
// value, even one out of range, shows the UC list.
int WalingListShown(Integer walingType) { return walingType == 1 || walingType == 2 ? 0 : 1; }

// Types 3 and 4 both take a UC: they differ in which way the section is turned, not in the
// catalogue, so one list serves both.
int StrutListShown(Integer strutType) {
    if (strutType == 1) return 0;
    if (strutType == 2) return 1;
    return 2;
}

int ShownGradeIndex(Integer grade) { return GradeIsS355(grade) ? 1 : 0; }

std::vector<std::string> CofferdamFrameListTexts() {
    std::vector<std::string> lines;
    const int count = std::clamp<int>(ProjectHeader.PropCount, 0, kMaxProps);
    for (int i = 1; i <= count; ++i) {
        const double level = Props[std::size_t(i)].Level;
        // The plus sign is added by hand for levels above zero; a negative level brings its own
        // sign from the number, and a level of exactly 0 shows none.
        lines.push_back(FormatNumber(i, "#0") + " at " + (level > 0 ? "+" : "") + FormatNumber(level, "####0.00m"));
    }
    return lines;
}

// The order matters: the frame number is brought into range first, then that frame's section
// numbers are repaired, and only then is it designed, so the values read below belong to the
// sections the design used.
CofferdamTabValues LoadCofferdamTabValues() {
    KeepCurrentFrameInRange();
    if (PropRecord* p = Frame()) RepairSectionNumbers(*p);
    const FrameDesignResult& design = DesignFrame(CurrentFrame);
    // The sizes of the plan with this frame sized on it; a frame stopped
    // before it was sized shows the plan as last laid out.
    const CofferdamPlanState& plan = design.Solved ? design.Solved->Plan : FramePlan;

    CofferdamTabValues v;
    v.fitToPiles = IsSet(DesignInput.FitCofferdamToPiles);
    // The arrays are indexed by box number itself, not from 0, so the entries below the first box
    // stay empty and disabled.
    for (int n = kFirstCofferdamBox; n <= kLastCofferdamBox; ++n) {
        v.boxText[std::size_t(n)] = CofferdamBoxText(n);
        v.boxEnabled[std::size_t(n)] = CofferdamBoxEnabled(n);
    }
    v.finalLength = FormatNumber(plan.CofferdamFinalLength, "####.000");
    v.finalWidth = FormatNumber(plan.CofferdamFinalWidth, "####.000");
    v.overallLength = FormatNumber(plan.FrameOverallLength, "###0.000");
    v.overallWidth = FormatNumber(plan.FrameOverallWidth, "###0.000");
    v.centreLength = FormatNumber(plan.FrameCentreLength, "###0.000");
    v.centreWidth = FormatNumber(plan.FrameCentreWidth, "###0.000");
    v.frameLines = CofferdamFrameListTexts();
    v.frameLine = std::max(0, CurrentFrame - 1);
    v.cornerPins = IsSet(CofferdamInput.CornerPins);
    v.propPins = IsSet(CofferdamInput.PropPins);
    v.effectiveLength = CofferdamInput.WalingLengthOption >= 0 && CofferdamInput.WalingLengthOption <= 3
                            ? CofferdamInput.WalingLengthOption
                            : -1;
    v.drawOption = std::clamp<int>(FrameViewOption, 0, 3);
    // Without a frame, the defaults of CofferdamTabValues stand for all the fields set here.
    if (const PropRecord* p = Frame()) {
        v.walingType = p->WalingType >= 1 && p->WalingType <= 3 ? p->WalingType : 0;
        v.walingList = WalingListShown(p->WalingType);
        v.walingSection = (v.walingList == 0 ? p->WalingUBNumber : p->WalingUCNumber) - 1;
        v.walingGrade = ShownGradeIndex(p->WalingGrade);
        v.strutType = p->StrutType >= 1 && p->StrutType <= 4 ? p->StrutType : 0;
        v.strutList = StrutListShown(p->StrutType);
        v.strutSection =
            (v.strutList == 0 ? p->StrutTubeNumber : v.strutList == 1 ? p->StrutUBNumber : p->StrutUCNumber) - 1;
        v.strutGrade = ShownGradeIndex(p->StrutGrade);
        v.brace = IsSet(p->Brace);
        // A frame whose prop's force no analysed stage found has no load at all.
        const bool loadKnown = PropNotDeterminedReason(CurrentFrame).empty();
        v.basicLoad = loadKnown ? FormatNumber(p->BasicLoad, "####0.0") : std::string("N/A");
        v.designLoad = loadKnown ? FormatNumber(p->DesignLoad, "####0.0") : std::string("N/A");
    }
    // Notes come only from a design that succeeded, the crossing note ahead of the layout faults.
    if (design.ok) {
        if (const std::string crossing = StrutCrossingNote(design); !crossing.empty()) v.frameNotes.push_back(crossing);
        for (const std::string& fault : FrameLayoutFaultTexts(design)) v.frameNotes.push_back(fault);
    }
    return v;
}

void CofferDimsClick(bool ticked) {
    if (Filling()) return;
    DesignInput.FitCofferdamToPiles = ToFlag(ticked);
    Edited();
    Modified();
    // The plan is laid out afresh before the frame is designed, since the frame's sizes follow
    // from the plan.
    FitCofferdamPlan();
    DesignFrame(CurrentFrame);
    // The dimensions and the view show the new plan at once.
    Refresh();
}

void JointCheckClick(bool cornersTicked, bool propsTicked) {
    if (Filling()) return;
    CofferdamInput.CornerPins = ToFlag(cornersTicked);
    CofferdamInput.PropPins = ToFlag(propsTicked);
    Edited();
    Modified();
    // Redrawing the view is enough to redesign: Edited has made the design stale, so
    // PrepareFrameCheckTable designs the frame again before it is drawn.
    ShowFrameView();
}

void EffectLenClick(int option) {
    if (Filling()) return;
    CofferdamInput.WalingLengthOption = static_cast<Integer>(option);
    Edited();
    Modified();
    Refresh();
}

// Only the choice of view changes, so neither the design nor the project is marked.
void FrameDrawOptionClick(int option) {
    if (Filling()) return;
    FrameViewOption = static_cast<Integer>(option);
    ShowFrameView();
}

void CFrameListClick(int line) {
    if (FillingFrame()) return;
    // Another frame on show, not an edit: its design is its own, and the
    // tab's loader designs it.
    CurrentFrame = static_cast<Integer>(line + 1);
    Refresh();
}

void WalingTypeClick(int type) {
    PropRecord* p = Frame();
    if (FillingFrame() || !p) return;
    // Only the type changes. The UB and UC numbers are held separately, so going back to an
    // earlier type finds its section again.
    p->WalingType = static_cast<Integer>(type);
    Edited();
    Modified();
    Refresh();
}

void StrutTypeClick(int type) {
    PropRecord* p = Frame();
    if (FillingFrame() || !p) return;
    p->StrutType = static_cast<Integer>(type);
    Edited();
    Modified();
    Refresh();
}

// Each case checks the line against its own catalogue before writing, so a line beyond the end, or
// an unknown list, leaves the record untouched and nothing marked as changed.
void SectionListClick(int which, int line) {
    PropRecord* p = Frame();
    if (FillingFrame() || !p || line < 0) return;
    const int k = line + 1;
    const Integer number = static_cast<Integer>(k);
    switch (which) {
        case 0:
            if (k > UBSectionCount) return;
            // Number and name are written together so that they describe the same section.
            p->WalingUBNumber = number;
            p->WalingUBName = UBSections[std::size_t(k)].Name.str();
            break;
        case 1:
            if (k > FrameUCSectionCount) return;
            p->WalingUCNumber = number;
            p->WalingUCName = FrameUCSections[std::size_t(k)].Name.str();
            break;
        case 2:
            if (k > TubeSectionCount) return;
            p->StrutTubeNumber = number;
            p->StrutTubeName = TubeSections[std::size_t(k)].Name.str();
            break;
        // The struts read the same UB catalogue as the walings but keep a number of their own, so
        // choosing one leaves the other alone.
        case 3:
            if (k > UBSectionCount) return;
            p->StrutUBNumber = number;
            p->StrutUBName = UBSections[std::size_t(k)].Name.str();
            break;
        case 4:
            if (k > FrameUCSectionCount) return;
            p->StrutUCNumber = number;
            p->StrutUCName = FrameUCSections[std::size_t(k)].Name.str();
            break;
        default: return;
    }
    Edited();
    Modified();
    Refresh();
}

void WalingGradeClick(int index) {
    PropRecord* p = Frame();
    if (FillingFrame() || !p) return;
    // The list index is stored as the grade: 1 is S355, 0 is S275. It sets the permissible
    // stresses of check rows 1 to 4.
    p->WalingGrade = static_cast<Integer>(index);
    Edited();
    Modified();
    Refresh();
}

void StrutGradeClick(int index) {
    PropRecord* p = Frame();
    if (FillingFrame() || !p) return;
    // This grade serves rows 5 to 7, so the corner braces take it along with the struts.
    p->StrutGrade = static_cast<Integer>(index);
    Edited();
    Modified();
    Refresh();
}

void BraceClick(bool ticked) {
    PropRecord* p = Frame();
    if (FillingFrame() || !p) return;
    p->Brace = ToFlag(ticked);
    Edited();
    Modified();
    Refresh();
}

// The design must come first, because drawing only reads it and would otherwise show stale
// results.
void ShowFrameView() {
    PrepareFrameCheckTable();
    DrawFrameView();
}

void ShowFrameView(Canvas& c) {
    PrepareFrameCheckTable();
    DrawFrameView(c);
}

void PrepareFrameCheckTable() {
    // Each frame keeps its own design: only one that is not from the project
    // as it is now, or that failed, is designed afresh.
    if (!FrameDesignIsCurrent(CurrentFrame)) DesignFrame(CurrentFrame);
}

// The analysis is required first, so the message about missing props appears only once that
// condition is met.
bool CofferdamTabMayOpen() {
    if (!RequireWallAnalysis()) return false;
    if (ProjectHeader.PropCount == 0) {
        platform::MsgBox("The project has no prop levels defined.\rDefine a prop in the construction sequence.",
                         platform::Buttons::OK, platform::Icon::Critical, "No frames");
        return false;
    }
    return true;
}
