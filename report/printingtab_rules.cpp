/*
 * Decides what the printing tab shows and stores: which report parts are ticked, the title boxes,
 * the preview's paging and the name of the PDF. One table ties each check box index to a flag in
 * the project, slip circle or tied wall record, and both the queries and the clicks go through it.
 * A text box is stored when it loses focus, but only if TxtBoxChange marked it as edited since it
 * gained focus. Report runs are bracketed by BeginReportRun and EndReportRun.
 */
#include "report/printingtab_rules.h"

#include <optional>

#include "model/appstate.h"
#include "model/boxentry.h"
#include "model/records.h"
#include "model/settings.h"
#include "platform/platform.h"
#include "report/outputdevice.h"


namespace {

// The user lines are settings: written at once, a failed write said in a box.
void saveSettings() {
    Diagnostics diagnostics;
    WriteSettingsFile(diagnostics);
    CallHook(Ui().ShowDiagnostics, diagnostics);
}


// The flag is held as a function, so the record's address is taken at each lookup and not when the
// table is built.
struct PrintItem {
    int index;
    const char* caption;
    Flag* (*flag)();
};

#define HEADER_FLAG(name) [] { return &ProjectHeader.name; }
#define SLIP_FLAG(name) [] { return &SlipInput.name; }
#define TIED_FLAG(name) [] { return &TiedWallInput.name; }

// The index carries the grouping: a multiple of ten is a group box, and the other numbers of that
// ten are its items. A new item needs a group row in its own ten, because PrintCheckEnabled reads
// the group's flag without a null test.
const PrintItem kItems[] = {
    {0, "Wall analysis/design", HEADER_FLAG(PrintSelWallGroup)},
    {1, "Wall input data", HEADER_FLAG(PrintSelWallInput)},
    {2, "Stage diagram", HEADER_FLAG(PrintSelStageDiagram)},
    {3, "Stage tabular results", HEADER_FLAG(PrintSelStageTable)},
    {4, "Stage graphical results", HEADER_FLAG(PrintSelStageGraphs)},
    {5, "Envelope of all stages", HEADER_FLAG(PrintSelEnvelope)},
    {6, "Wall design", HEADER_FLAG(PrintSelWallDesign)},
    {10, "Slip circle", SLIP_FLAG(PrintSlipCircles)},
    {11, "Slip circle input data", SLIP_FLAG(PrintGrid)},
    {12, "Construction stage geometry", SLIP_FLAG(PrintStageData)},
    {13, "Cross section through critical slip", SLIP_FLAG(PrintCrossSection)},
    {14, "Tabular results for all circles", SLIP_FLAG(PrintResults)},
    {15, "Detail results for critical circle", SLIP_FLAG(PrintSlices)},
    {20, "Tied wall", TIED_FLAG(PrintTiedWall)},
    {21, "Input data", TIED_FLAG(PrintInput)},
    {22, "Design Checks", TIED_FLAG(PrintCalculations)},
    {23, "Cross section drawing", TIED_FLAG(PrintSectionDrawing)},
    {24, "Plan drawing", TIED_FLAG(PrintPlanDrawing)},
    {30, "Cofferdam", HEADER_FLAG(PrintSelCofferdamGroup)},
    {31, "Cofferdam input data", HEADER_FLAG(PrintSelCofferdamInput)},
    {32, "Graphical results", HEADER_FLAG(PrintSelFrameGraphs)},
    {33, "Structural design", HEADER_FLAG(PrintSelFrameChecks)},
    {34, "Cross section drawing", HEADER_FLAG(PrintSelCofferdamSection)},
    {35, "Plan layout drawing", HEADER_FLAG(PrintSelCofferdamPlan)},
    {36, "Frame layout drawings", HEADER_FLAG(PrintSelFrameLayouts)},
};

#undef HEADER_FLAG
#undef SLIP_FLAG
#undef TIED_FLAG

const PrintItem* Item(int index) {
    for (const PrintItem& item : kItems)
        if (item.index == index) return &item;
    return nullptr;
}

}  // namespace

bool IsPrintCheck(int index) { return Item(index) != nullptr; }

bool IsPrintGroupBox(int index) { return IsPrintCheck(index) && index % 10 == 0; }

int PrintCheckGroup(int index) {
    if (!IsPrintCheck(index) || IsPrintGroupBox(index)) return -1;
    // Integer division drops the last digit, so item 23 belongs to group 20.
    return index / 10 * 10;
}

Flag* PrintCheckFlag(int index) {
    const PrintItem* item = Item(index);
    return item ? item->flag() : nullptr;
}

const char* PrintCheckCaption(int index) {
    const PrintItem* item = Item(index);
    return item ? item->caption : "";
}

int PrintCheckValue(int index) {
    const Flag* flag = PrintCheckFlag(index);
    if (!flag) return 0;
    return IsSet(*flag) ? 1 : 0;
}

bool PrintCheckEnabled(int index) {
    if (!IsPrintCheck(index)) return false;
    if (IsPrintGroupBox(index)) return true;
    // An item can be ticked but disabled: its own flag is kept while its group is off.
    return IsSet(*PrintCheckFlag(PrintCheckGroup(index)));
}

bool FramesBtnEnabled() {
    return ProjectHeader.PropCount >= 1 && IsSet(ProjectHeader.PrintSelCofferdamGroup);
}

void PrintCheckClick(int index, int value) {
    // While SuppressEvents is set, a change of the check box neither alters the flag nor marks the
    // project as modified.
    if (IsSet(SuppressEvents)) return;
    Flag* flag = PrintCheckFlag(index);
    if (!flag) return;
    *flag = value == 1 ? kTrue : kFalse;
    // The slip circle items start cleared, unlike those of the other groups:
    // the group ticked with none of them would add nothing to the report, so
    // it brings them all. Items the user chose keep their ticks.
    if (index == 10 && IsSet(*flag)) {
        bool anyItem = false;
        for (int item = 11; item <= 15; ++item) anyItem = anyItem || IsSet(*PrintCheckFlag(item));
        if (!anyItem)
            for (int item = 11; item <= 15; ++item) *PrintCheckFlag(item) = kTrue;
    }
    DataModified = kTrue;
    MarkProjectChanged(kNoResults);
    // Called last, so a refresh that reads the flags finds the new values.
    CallHook(Ui().RefreshCurrentTab);
}

std::string TxtBoxText(int box) {
    const ProjectHeaderRecord& h = ProjectHeader;
    switch (box) {
        case 0: return h.MainTitle.trimmed();
        case 1: return h.SubTitle.trimmed();
        case 2: return h.ProjectRef.trimmed();
        case 3: return h.AnalysisRef.trimmed();
        case 4: return h.EngineerRef.trimmed();
        case 5: return std::to_string(h.FirstPageNumber);
        case 6: return UserNameLine1;
        case 7: return UserNameLine2;
        default: return {};
    }
}

int TxtBoxMaxLength(int box) {
    switch (box) {
        case 0: case 1: case 6: case 7: return 50;
        case 2: case 3: case 4: case 5: return 15;
        default: return 0;
    }
}

void TxtBoxChange() {
    if (!IsSet(SuppressEvents)) BoxEdited = kTrue;
}

// Starts a fresh edit: without a change after this, losing focus stores nothing.
void TxtBoxGotFocus() { BoxEdited = kFalse; }

void TxtBoxLostFocus(int box, const std::string& text) {
    if (!IsSet(BoxEdited)) return;
    // Cleared before storing, so a second loss of focus without a new edit does nothing.
    BoxEdited = kFalse;
    ProjectHeaderRecord& h = ProjectHeader;
    switch (box) {
        case 0: h.MainTitle = text; DataModified = kTrue; MarkProjectChanged(kNoResults); break;
        case 1: h.SubTitle = text; DataModified = kTrue; MarkProjectChanged(kNoResults); break;
        case 2: h.ProjectRef = text; DataModified = kTrue; MarkProjectChanged(kNoResults); break;
        case 3: h.AnalysisRef = text; DataModified = kTrue; MarkProjectChanged(kNoResults); break;
        case 4: h.EngineerRef = text; DataModified = kTrue; MarkProjectChanged(kNoResults); break;
        case 5: {
            // Text that is not a number, or a number outside 1 to 900, is
            // refused with its message and the number before stays.
            const std::optional<double> n = BoxValueWithinLimits(text, kFirstPageBoxName, 0, 1, 900);
            // A fraction is cut off before the comparison. An unchanged number leaves the project
            // unmodified and the preview as it is.
            if (!n || static_cast<Integer>(*n) == h.FirstPageNumber) break;
            // The number is saved with the project, so a new one modifies it;
            // the preview's page headers carry it, so they are formed again.
            h.FirstPageNumber = static_cast<Integer>(*n);
            DataModified = kTrue;
            MarkProjectChanged(kNoResults);
            CallHook(Ui().RefreshCurrentTab);
            break;
        }
        // The user lines belong to the settings, not the project, so the project is not marked as
        // modified.
        case 6: UserNameLine1 = text; saveSettings(); break;
        case 7: UserNameLine2 = text; saveSettings(); break;
        default: break;
    }
}

bool FinishPreviewRun() {
    // A page that still exists stays in view after the preview is formed again; page 5 of a
    // preview that now has 3 goes back to page 1.
    if (PreviewPage < 1 || PreviewPage > PageCount) PreviewPage = 1;
    if (IsSet(AbortPrinting) || PageCount < 1) {
        // With no pages, both paging buttons are disabled, as PreviewPage is at least 1 here.
        PageCount = 0;
        return false;
    }
    return true;
}

bool NextEnabled() { return PreviewPage < PageCount; }
bool PreviousEnabled() { return PreviewPage > 1 && PageCount >= 1; }

bool PreviewNext() {
    if (!NextEnabled()) return false;
    ++PreviewPage;
    return true;
}

bool PreviewPrevious() {
    if (!PreviousEnabled()) return false;
    --PreviewPage;
    return true;
}

std::string DefaultPdfPath() {
    std::string name = ProjectTitle;
    // Only the file name counts; its extension gives way to ".pdf".
    if (const auto slash = name.find_last_of('/'); slash != std::string::npos) name.erase(0, slash + 1);
    // Only the last extension goes, so "Quay.v2.dat" becomes "Quay.v2.pdf". A dot in first place
    // is kept, since cutting there would leave no name.
    if (const auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name.erase(dot);
    // Reached with an empty title or one that ends in a slash.
    if (name.empty()) name = "untitled";
    // No separator is put in, so DocumentsFolder has to end with its own.
    return DocumentsFolder + name + ".pdf";
}

bool BeginReportRun() {
    // A second run is refused while one is going. Only the caller that got true should call
    // EndReportRun; a call from the refused one would clear the mark of the run still going.
    if (PrintingTabRunGoing) return false;
    PrintingTabRunGoing = true;
    return true;
}

void EndReportRun() { PrintingTabRunGoing = false; }

bool ReportRunning() { return PrintingTabRunGoing; }
