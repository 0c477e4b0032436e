/*
 * Turns events from the tab's controls into changes to DesignInput, and answers the window's
 * questions about captions, limits, text, visibility and enabling. A typed value goes from
 * DesignBoxChange, which sets the shared BoxEdited flag, to DesignBoxLostFocus, which parses,
 * clamps, rounds and stores it. List, option and check box clicks store their choice directly. An
 * accepted edit or choice marks results stale before asking for a refresh through a hook, so the
 * refreshed tab reads the new data. While SuppressEvents is set, edits are not flagged and the
 * handlers that test it return at once.
 */
#include "design/designtab.h"

#include <cmath>
#include <limits>

#include "analysis/analysis.h"
#include "design/design.h"
#include "model/appstate.h"
#include "model/boxentry.h"
#include "model/catalogues.h"
#include "model/format.h"
#include "model/records.h"
#include "model/rounding.h"
#include "platform/platform.h"


namespace {

// A row's position in the table below is its box number, so inserting or reordering rows also
// means renumbering the switch in DesignBoxField and the box ranges tested further down.
struct BoxInfo {
    const char* label;
    const char* unit;
    double lower, upper;  // fixed limits (boxes 1 and 2 work theirs out)
};

// Boxes 0..22; box 26 apart.
const BoxInfo kBoxes[] = {
    {"Primary pile diameter", "mm", 150, 5000},
    {"Primary pile spacing", "mm", 0, 0},
    {"Infill pile diameter", "mm", 0, 0},
    {"Main bars - diameter", "mm", 12, 100},
    {"Main bars - number", "", 4, 100},
    {"Links - diameter", "mm", 6, 32},
    {"Links - spacing/pitch", "mm", 50, 1000},
    {"Wall panel thickness", "mm", 450, 2000},
    {"Vertical bars - dia.", "mm", 12, 100},
    {"Vertical bars - spc.", "mm", 50, 500},
    {"Links - diameter", "mm", 6, 32},
    {"Link leg vert. spacing", "mm", 50, 1000},
    {"Link leg horz. spacing", "mm", 50, 1000},
    {"King pile spacing", "mm", 500, 5000},
    {"Prebore diameter", "mm", 0, 5000},
    {"Infill thickness", "mm", 18, 500},
    {"Infill concrete bar diameter", "mm", 6, 50},
    {"Infill concrete bar spacing", "mm", 50, 500},
    {"Structural steel grade", "N/mm2", 200, 1000},
    {"Concrete cube strength", "N/mm2", 25, 60},
    {"Concrete cover", "mm", 25, 150},
    {"Main bar steel grade", "N/mm2", 250, 1000},
    {"Link bar steel grade", "N/mm2", 250, 1000},
};
constexpr BoxInfo kFactorBox{"Partial factor on load effects (applied to wall forces)", "", 0.5, 3};

// Does no range check: boxes 23 to 25 would index past the 23 rows, so callers establish first
// that the box exists.
const BoxInfo& Info(int box) { return box == 26 ? kFactorBox : kBoxes[box]; }

bool Filling() { return IsSet(SuppressEvents); }

void Refresh() { CallHook(Ui().RefreshCurrentTab); }

// Pass true when an input may affect the analysis as well as the design, and false when only the
// wall design checks depend on it, which leaves the other results standing.
void Changed(bool stale) {
    DataModified = kTrue;
    MarkProjectChanged(stale ? kAllResults : kWallDesignResults);
}

// Whole numbers, or hundredths for the factor; halves to the even neighbour
// of the decimal typed.
Single Rounded(int box, double v) { return static_cast<Single>(RoundTypedValue(v, box == 26 ? 2 : 0)); }

}  // namespace

// The numbering has a gap: 23, 24 and 25 do not exist, so a loop up to kDesignBoxLast has to ask
// here for each number.
bool DesignBoxExists(int box) { return (box >= 0 && box <= 22) || box == 26; }

DesignBoxLabels DesignBoxCaption(int box) {
    if (!DesignBoxExists(box)) return {"", ""};
    return {Info(box).label, Info(box).unit};
}

// The pointer leads into the live DesignInput. Writing through it marks nothing as changed, so a
// writer must follow up as DesignBoxLostFocus does with Changed.
Single* DesignBoxField(int box) {
    DesignInputRecord& d = DesignInput;
    switch (box) {
        case 0: return &d.PileDiameter;
        case 1: return &d.PileSpacing;
        case 2: return &d.InfillPileDiameter;
        case 3: return &d.PileBarDiameter;
        case 4: return &d.PileBarCount;
        case 5: return &d.PileLinkDiameter;
        case 6: return &d.PileLinkPitch;
        case 7: return &d.PanelThickness;
        case 8: return &d.PanelBarDiameter;
        case 9: return &d.PanelBarSpacing;
        case 10: return &d.PanelLinkDiameter;
        case 11: return &d.PanelLinkVertSpacing;
        case 12: return &d.PanelLinkHorzSpacing;
        case 13: return &d.KingPileSpacing;
        case 14: return &d.PreboreDiameter;
        case 15: return &d.InfillThickness;
        case 16: return &d.InfillBarDiameter;
        case 17: return &d.InfillBarSpacing;
        case 18: return &d.SteelYield;
        case 19: return &d.ConcreteStrength;
        case 20: return &d.ConcreteCover;
        case 21: return &d.MainBarGrade;
        case 22: return &d.LinkBarGrade;
        case 26: return &d.WallForceFactor;
        default: return nullptr;
    }
}

// Boxes 1 and 2 form a chain: the diameter bounds the spacing, and the spacing bounds the infill
// diameter. With 600 mm piles the spacing may run from 600 to 1800, and a spacing of 750 then lets
// the infill pile be 0 to 750.
void DesignBoxLimits(int box, double& lower, double& upper) {
    const DesignInputRecord& d = DesignInput;
    if (box == 1) {
        lower = d.PileDiameter;
        upper = 3.0 * d.PileDiameter;
    } else if (box == 2) {
        lower = 0;
        upper = d.PileSpacing;
    } else if (DesignBoxExists(box)) {
        lower = Info(box).lower;
        upper = Info(box).upper;
    } else {
        lower = upper = 0;
    }
}

std::string DesignBoxText(int box) {
    const Single* f = DesignBoxField(box);
    if (!f) return std::string();
    return FormatNumber(*f, box == 26 ? "###0.00" : "####0");
}

// Boxes 18 to 22 and 26 reach the last line and show for every wall type; DesignBoxEnabled is what
// tells those apart.
bool DesignBoxShown(int box) {
    const DesignInputRecord& d = DesignInput;
    if (box >= 0 && box <= 6) return d.WallType == 1;
    if (box >= 7 && box <= 12) return d.WallType == 2;
    if (box >= 13 && box <= 15) return d.WallType == 3;
    if (box == 16 || box == 17) return d.WallType == 3 && d.LaggingType == 1;
    return DesignBoxExists(box);
}

// Boxes 0 to 17 are enabled whatever the wall type, since visibility alone governs them. The
// concrete and bar grade boxes open for a king pile wall only with concrete lagging, as the timber
// checks use none of them.
bool DesignBoxEnabled(int box) {
    const DesignInputRecord& d = DesignInput;
    if (box == 18) return d.WallType == 0 || d.WallType == 3;
    if (box >= 19 && box <= 22)
        return d.WallType == 1 || d.WallType == 2 || (d.WallType == 3 && d.LaggingType == 1);
    if (box == 26) return !IsSet(d.AutoWallForceFactor);
    return DesignBoxExists(box);
}

bool TimberGradeListEnabled() { return DesignInput.WallType == 3 && DesignInput.LaggingType == 0; }

void DesignBoxChange() {
    if (!Filling()) BoxEdited = kTrue;
}

void DesignBoxLostFocus(int box, const std::string& text, const std::function<void(const std::string&)>& putBack) {
    // A message box taking the focus raises this event again: the first
    // call does the work, the one raised meanwhile nothing.
    static bool validating = false;
    if (validating || !IsSet(BoxEdited)) return;
    Single* field = DesignBoxField(box);
    if (!field) return;
    validating = true;
    double lower, upper;
    DesignBoxLimits(box, lower, upper);
    const char* pattern = box == 26 ? "###0.00" : "#####0";
    const std::string limits = LimitsText(FormatNumber(lower, pattern), FormatNumber(upper, pattern));
    const std::optional<double> typed = TypedNumber(text, Info(box).label, limits);
    if (!typed) {
        // Refused: the box shows the value it keeps; nothing is stored or run.
        if (putBack) putBack(DesignBoxText(box));
        BoxEdited = kFalse;
        validating = false;
        return;
    }
    double v = *typed;
    // A number too large for a Single, such as 1e39, becomes 0 before the conversion below and
    // then meets the limits like any other: box 0 would end at its lower limit of 150.
    if (std::fabs(v) > std::numeric_limits<Single>::max()) v = 0;
    // Compared in the field's own precision: typing a limit's own value is
    // never beyond it.
    const Single vs = static_cast<Single>(v);
    if (vs < static_cast<Single>(lower) || vs > static_cast<Single>(upper)) {
        // The nearer limit replaces the value: 40 typed for a link diameter limited to 6 to 32
        // becomes 32. The box is rewritten before the message appears, so it already shows the
        // amended figure behind it.
        v = vs < static_cast<Single>(lower) ? lower : upper;
        if (putBack) putBack(FormatNumber(v, pattern));
        platform::Beep();
        platform::MsgBox(AmendedMessage(Info(box).label, limits, FormatNumber(v, pattern)));
    }
    // Values within the limits are rewritten too, so the box shows what is kept: 600.4 reads 600.
    if (putBack) putBack(FormatNumber(v, pattern));
    *field = Rounded(box, v);
    // Cleared after the last putBack, so a Change event raised by that write cannot leave the box
    // marked as edited.
    BoxEdited = kFalse;
    Changed(true);
    validating = false;
    Refresh();
}

// The design runs before the indexes are corrected, so it sees them as stored. An empty catalogue
// still leaves an index of 1, so code using the index must check the count itself.
void PrepareWallDesignTab() {
    DesignWall();
    DesignInputRecord& d = DesignInput;
    if (d.SheetPileIndex < 1 || d.SheetPileIndex > SheetPileCount) d.SheetPileIndex = 1;
    if (d.KingPileIndex < 1 || d.KingPileIndex > UCSectionCount) d.KingPileIndex = 1;
}

// Does not test SuppressEvents. Clicking the tab recorded in LastWallTab stores the type and
// refreshes without repeating the analysis; tab 3, for example, stores WallType 2, the panel wall.
void WallTabsClick(int tabNumber) {
    if (tabNumber < 1 || tabNumber > 4) return;
    DesignInput.WallType = static_cast<Integer>(tabNumber - 1);
    if (tabNumber != LastWallTab) {
        MarkProjectChanged();
        AnalyseWall();
        LastWallTab = static_cast<Integer>(tabNumber);
    }
    Refresh();
}

// List items count from 0 and catalogue entries from 1, so item 0 is SheetPiles[1]; the vector
// must therefore hold more than k elements.
void WallSSPListClick(int item) {
    if (Filling()) return;
    const int k = item + 1;
    if (k < 1 || k > SheetPileCount || std::size_t(k) >= SheetPiles.size()) return;
    DesignInputRecord& d = DesignInput;
    d.SheetPileIndex = static_cast<Integer>(k);
    d.SheetPileName = SheetPiles[std::size_t(k)].Reference.trimmed();
    // The section's default yield, when it has one to give. It replaces the
    // grade in use without asking, so the tab says so.
    const Single before = d.SteelYield;
    if (SheetPileHasProperties(k, kSpDefaultYield)) d.SteelYield = SheetPiles[std::size_t(k)].DefaultYield;
    Changed(true);
    WallDesignTabState& tab = WallDesignTabData;
    tab.SectionYieldNote.clear();
    if (d.SteelYield != before) {
        tab.SectionYieldNote = "Steel grade changed from " + FormatNumber(before, "####0") + " to " +
                               FormatNumber(d.SteelYield, "####0") + " N/mm2, the yield stress of " +
                               d.SheetPileName.trimmed() + ": type the grade to be used in \"" +
                               DesignBoxCaption(18).label + "\" if it is another.";
        // Read after Changed, so the change made by this very pick does not count as a later one
        // and hide the note.
        tab.SectionYieldNoteRevision = ProjectRevision();
    }
    Refresh();
}

// The note is hidden, not erased, once the project revision moves on; the next accepted pick
// clears or replaces it.
std::string SectionPickNote() {
    const WallDesignTabState& tab = WallDesignTabData;
    if (tab.SectionYieldNote.empty() || tab.SectionYieldNoteRevision != ProjectRevision()) return std::string();
    return tab.SectionYieldNote;
}

// Unlike a sheet pile pick, this leaves the steel grade as it is.
void UCListClick(int item) {
    if (Filling()) return;
    const int k = item + 1;
    if (k < 1 || k > UCSectionCount || std::size_t(k) >= UCSections.size()) return;
    DesignInput.KingPileIndex = static_cast<Integer>(k);
    DesignInput.KingPileName = UCSections[std::size_t(k)].Name.trimmed();
    Changed(true);
    Refresh();
}

void LaggingListClick(int item) {
    if (Filling() || item < 0 || item > 1) return;
    DesignInput.LaggingType = static_cast<Integer>(item);
    Changed(true);
    Refresh();
}

// Items 0 to 5 become grades 1 to 6, the range TimberStrengths knows; any other grade would give
// zero strengths there. Item 2 stores grade 3, for instance, with a bending strength of 7.6.
void TimberGradeListClick(int item) {
    if (Filling() || item < 0 || item > 5) return;
    DesignInput.TimberGrade = static_cast<Integer>(item + 1);
    Changed(false);
    Refresh();
}

void DesignCodeOptClick(int index) {
    if (Filling() || index < 0 || index > 1) return;
    DesignInput.DesignCode = static_cast<Integer>(index);
    Changed(false);
    Refresh();
}

// The factor itself is not altered here; the flag also decides, through DesignBoxEnabled, whether
// box 26 can be typed in.
void PFLoadAutoCheckClick(bool ticked) {
    if (Filling()) return;
    DesignInput.AutoWallForceFactor = ToFlag(ticked);
    Changed(false);
    Refresh();
}
