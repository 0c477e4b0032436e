/*
 * Holds the input rules of the Tied Wall tab and turns its results into display text. Typing in a
 * box only raises BoxEdited; when the box loses focus the text is parsed, held to its limits,
 * rounded and stored in TiedWallInput. Option, list and tick handlers store their choice at once.
 * Handlers for the design inputs end in Changed(), which marks the tied results and refreshes the
 * tab, and event handlers do nothing to the inputs while SuppressEvents is set. The grid and load
 * labels are built from results already worked out, and the last function decides whether the tab
 * may open.
 */
#include "tiedwall/tiedtab_rules.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "analysis/analysis.h"
#include "analysis/tab_entry.h"
#include "model/numbers.h"
#include "model/appstate.h"
#include "model/boxentry.h"
#include "model/format.h"
#include "model/records.h"
#include "model/stateowners.h"
#include "platform/platform.h"
#include "tiedwall/tiecatalogues.h"
#include "tiedwall/tiedchecks.h"
#include "tiedwall/tiedwall.h"

// Its InLostFocus flag is up while InputTieBoxLostFocus runs, so that a nested call returns at
// once.
TiedWallTabState TiedWallTabData;

namespace {

// Both limits are inclusive. A typed value is rounded to `decimals` before it is stored, while
// `format` governs only how it is shown, so the two need to agree.
struct BoxRule {
    double lower, upper;
    int decimals;
    const char* format;
    const char* name;  // as a refused entry names the box: its caption
};

// Boxes 0..24. Box 0 shows a length and takes no entry; box 15's upper
// limit is worked out when used.
constexpr BoxRule kBoxes[kTieBoxCount] = {
    {0, 0, 1, "#####0.0", "Length of sheet piles"},                       // 0 length of anchor sheet piles
    {0.8, 2, 2, "#####0.00", "Analysis prop load factor"},                // 1 TieLoadFactor
    {0, 5000, 1, "#####0.0", "Minimum load"},                             // 2 MinimumTieLoad
    {0, 100, 1, "#####0.0", "Surcharge at anchor"},                       // 3 AnchorSurcharge
    {2, 100, 1, "#####0.0", "Dim. wall to anchor"},                       // 4 AnchorDistance
    {200, 1200, 0, "#####0", "Waling details: Yield stress"},             // 5 WalingYield
    {1, 5, 2, "#####0.00", "Waling details: Factor on yield for bending stress limit"},  // 6 WalingYieldFactor
    {10, 300, 1, "#####0.0", "Diameter of tie"},                          // 7 TieDiameter
    {10, 300, 1, "#####0.0", "Minor diameter of thread"},                 // 8 ThreadDiameter
    {200, 1200, 0, "#####0", "Yield stress of steel tie"},                // 9 TieYield
    {1, 5, 2, "#####0.00", "Factor on yield for tie bar"},                // 10 TieBarFactor
    {1, 5, 2, "#####0.00", "Factor on yield for thread"},                 // 11 ThreadFactor
    {0.3, 10, 2, "#####0.00", "Tie spacing at wall"},                     // 12 TieSpacing
    {-1000, 10000, 2, "#####0.00", "Tie level at anchor"},                // 13 AnchorTieLevel
    {1, 10, 0, "#####0", "Number of ties per anchor"},                    // 14 TiesPerBlock
    {1, 0, 2, "#####0.00", "Plan length of anchor"},                      // 15 BlockLength
    {0.2, 5, 2, "#####0.00", "Width of concrete anchor"},                 // 16 BlockWidth
    {0.5, 10, 2, "#####0.00", "Height of concrete anchor"},               // 17 BlockHeight
    {200, 1200, 0, "#####0", "Yield stress of sheet piles"},              // 18 AnchorPileYield
    {1, 5, 2, "#####0.00", "Anchor sheet piles: Factor on bending yield"},  // 19 AnchorPileYieldFactor
    {0.3, 5, 2, "#####0.00", "Width of concrete beam"},                   // 20 BeamWidth
    {0.3, 5, 2, "#####0.00", "Height of concrete beam"},                  // 21 BeamHeight
    {0.3, 10, 2, "#####0.00", "Spacing of bearing piles"},                // 22 BearingPileSpacing
    {1, 10, 1, "#####0.0", "Rake of bearing piles 1 in"},                 // 23 BearingPileRake
    {1, 9.99, 2, "#####0.00", "Required factor on anchor soil resistance"},  // 24 RequiredSoilFactor
};

// Guards each lookup in kBoxes that takes a caller's box number; a number outside the table gets
// 0, false or an empty text instead of a read past the end.
bool ValidBox(int box) { return box >= 0 && box < kTieBoxCount; }

// The Single field of a box; null for box 0 and for box 14 (an Integer).
Single* BoxField(int box) {
    // The pointer goes into the global record itself, so one routine can both show and store a
    // box. A new box needs its case here as well as its row in kBoxes.
    TiedWallInputRecord& t = TiedWallInput;
    switch (box) {
        case 1: return &t.TieLoadFactor;
        case 2: return &t.MinimumTieLoad;
        case 3: return &t.AnchorSurcharge;
        case 4: return &t.AnchorDistance;
        case 5: return &t.WalingYield;
        case 6: return &t.WalingYieldFactor;
        case 7: return &t.TieDiameter;
        case 8: return &t.ThreadDiameter;
        case 9: return &t.TieYield;
        case 10: return &t.TieBarFactor;
        case 11: return &t.ThreadFactor;
        case 12: return &t.TieSpacing;
        case 13: return &t.AnchorTieLevel;
        case 15: return &t.BlockLength;
        case 16: return &t.BlockWidth;
        case 17: return &t.BlockHeight;
        case 18: return &t.AnchorPileYield;
        case 19: return &t.AnchorPileYieldFactor;
        case 20: return &t.BeamWidth;
        case 21: return &t.BeamHeight;
        case 22: return &t.BearingPileSpacing;
        case 23: return &t.BearingPileRake;
        case 24: return &t.RequiredSoilFactor;
        default: return nullptr;
    }
}


// The flags are set before the hook is called, so whatever the refresh runs finds the project
// already modified and the tied results already marked.
void Changed() {
    DataModified = kTrue;
    MarkProjectChanged(kTiedResults);
    CallHook(Ui().RefreshCurrentTab);
}

// True while the controls are being set by the program; without this test, filling the tab would
// count as user edits.
bool Filling() { return IsSet(SuppressEvents); }

}  // namespace

// The plan length of discrete anchor sheet piles is at least one pile pair
// (or one U pile): limits that would ask for less are raised to it.
double TieBoxLower(int box) {
    // With a smallest length of 1.2 the limit is 1.2; with 0 it stays at the table's 1.
    if (box == 15) return std::max<double>(kBoxes[box].lower, SmallestAnchorLength());
    return ValidBox(box) ? kBoxes[box].lower : 0;
}

// The upper limit of box 15 depends on the current tie spacing and tie count, so it moves when
// boxes 12 or 14 change; a stored length is not checked again here.
double TieBoxUpper(int box) {
    if (box == 15) {
        const TiedWallInputRecord& t = TiedWallInput;
        // The anchor stays 0.1 short of the wall length its ties cover: 4 ties at 2.5 give 10 -
        // 0.1 = 9.9.
        const Single longest = static_cast<Single>(t.TieSpacing * static_cast<Single>(t.TiesPerBlock) - 0.1f);
        // With a smallest pile length the upper limit cannot fall below the lower. Without one it
        // can: one tie at 0.3 gives 0.2 against a lower limit of 1.
        return SmallestAnchorLength() > 0 ? std::max<double>(longest, TieBoxLower(15)) : longest;
    }
    return ValidBox(box) ? kBoxes[box].upper : 0;
}

int TieBoxDecimals(int box) { return ValidBox(box) ? kBoxes[box].decimals : 0; }

std::string TieBoxText(int box, bool afterEdit) {
    if (!ValidBox(box)) return {};
    const TiedWallInputRecord& t = TiedWallInput;
    const char* format = kBoxes[box].format;
    // Box 0 has no stored field; its value is worked out afresh from the two levels at each call.
    if (box == 0) return FormatNumber(static_cast<double>(AnchorTopLevel) - t.AnchorTieLevel, format);
    if (box == 1 && !afterEdit) format = "###0.00";
    if (box == 14) return FormatNumber(t.TiesPerBlock, format);
    // Unless SoilFactorsOnly is 1 the box shows the factor of the analysis, and TieBoxEnabled
    // closes it. The tab's own RequiredSoilFactor is kept meanwhile and shows again when the
    // option returns to 1.
    if (box == 24 && t.SoilFactorsOnly != 1) return FormatNumber(AnalysisOptions.RequiredFos, format);
    const Single* f = BoxField(box);
    return f ? FormatNumber(*f, format) : std::string();
}

// A box is open only while its value is a free choice: the tie sizes for the first entry of the
// tie list, the spacing when it does not follow the modules, the tie count and plan length for a
// discrete anchor.
bool TieBoxEnabled(int box) {
    const TiedWallInputRecord& t = TiedWallInput;
    switch (box) {
        case 7:
        case 8: return t.TieBar == 1;
        case 12: return !IsSet(t.SpaceByModule);
        case 13: return !IsSet(t.HorizontalTies);
        case 14:
        case 15: return !IsSet(t.ContinuousAnchor);
        case 24: return t.SoilFactorsOnly == 1;
        default: return ValidBox(box);
    }
}

void InputTieBoxChange() {
    if (!Filling()) BoxEdited = kTrue;
}

void InputTieBoxLostFocus(int box, const std::string& text,
                          const std::function<void(const std::string&)>& putBack) {
    // Passing through a box without typing stores nothing and leaves the results alone. The
    // InLostFocus test stops a second run started while the first is putting text back or showing
    // a message.
    if (TiedWallTabData.InLostFocus || box <= 0 || box >= kTieBoxCount || !IsSet(BoxEdited)) return;
    TiedWallTabData.InLostFocus = true;
    const int decimals = TieBoxDecimals(box);
    auto shown = [&](double limit) {
        return FormatNumber(RoundTypedValue(limit, decimals), box == 1 ? "#####0.00" : kBoxes[box].format);
    };
    // The limits are quoted rounded to the box's own decimals, so the message reads like the box.
    const std::string limits = LimitsText(shown(TieBoxLower(box)), shown(TieBoxUpper(box)));
    const std::optional<double> typed = TypedNumber(text, kBoxes[box].name, limits);
    if (!typed) {
        // Refused: the box shows the value it keeps; nothing is stored or run.
        if (putBack) putBack(TieBoxText(box));
        BoxEdited = kFalse;
        TiedWallTabData.InLostFocus = false;
        return;
    }
    double v = *typed;
    auto amend = [&](double limit) {
        v = limit;
        if (putBack) putBack(FormatNumber(RoundTypedValue(v, decimals), box == 1 ? "#####0.00" : kBoxes[box].format));
        platform::Beep();
        platform::MsgBox(AmendedMessage(kBoxes[box].name, limits, shown(limit)));
    };
    // Each limit separately: a box whose limits cross (box 15 with short
    // ties) is raised to the lower and then brought down to the upper.
    if (v < TieBoxLower(box)) amend(TieBoxLower(box));
    // With no smallest pile length, 2 ties at 0.5 give limits of 1 and 0.9: a typed 0.5 is raised
    // to 1, then brought down to 0.9, with a message for each step.
    if (v > TieBoxUpper(box)) amend(TieBoxUpper(box));
    // Rounding follows the limit tests, so 1.96 in box 4 counts as under 2 and is amended with a
    // message, although it would round to 2.0.
    v = RoundTypedValue(v, decimals);
    TiedWallInputRecord& t = TiedWallInput;
    // Box 14 is the one Integer field, for which BoxField gives null. Its 0 decimals and limits of
    // 1 to 10 let the cast lose nothing.
    if (box == 14)
        t.TiesPerBlock = static_cast<Integer>(v);
    else if (Single* f = BoxField(box))
        *f = static_cast<Single>(v);
    // The text is read back from the record, so the box shows what was actually stored.
    if (putBack) putBack(TieBoxText(box, true));
    // Cleared after the text is put back, so that a change event raised by that write does not
    // leave the box marked as edited.
    BoxEdited = kFalse;
    TiedWallTabData.InLostFocus = false;
    // Comes last because the refresh hook runs inside it: the value is stored and both flags are
    // down by then.
    Changed();
}

void AnchorContOptionClick(int option) {
    if (Filling()) return;
    TiedWallInput.ContinuousAnchor = option == 0 ? kTrue : kFalse;
    Changed();
}

void AnchorTabsClick(int index) {
    if (Filling()) return;
    // The tab index is stored as it is, counted from 0, unlike the list positions below, which are
    // stored from 1.
    TiedWallInput.AnchorType = static_cast<Integer>(index);
    Changed();
}

void FrontWalingListClick(int position) {
    if (Filling()) return;
    TiedWallInput.FrontWalingSection = static_cast<Integer>(position + 1);
    // The lookup follows the new section number and precedes Changed(), so the refresh does not
    // run ahead of it.
    LookUpWalings();
    Changed();
}

void AnchorWalingListClick(int position) {
    if (Filling()) return;
    TiedWallInput.AnchorWalingSection = static_cast<Integer>(position + 1);
    LookUpWalings();
    Changed();
}

void HorizTiesCheckClick(bool ticked) {
    if (Filling()) return;
    TiedWallInput.HorizontalTies = ToFlag(ticked);
    Changed();
}

void TieSpcOptionClick(int option) {
    if (Filling()) return;
    // Option 0 leaves the spacing to be typed and opens box 12; any other takes it from the
    // modules and closes the box.
    TiedWallInput.SpaceByModule = option == 0 ? kFalse : kTrue;
    Changed();
}

void TieSpcListClick(int position) {
    if (Filling()) return;
    TiedWallInput.ModulesPerTie = static_cast<Integer>(position + 1);
    Changed();
}

void TieListClick(int position) {
    if (Filling()) return;
    // The first entry is stored as 1, the value for which TieBoxEnabled opens the diameter boxes 7
    // and 8.
    TiedWallInput.TieBar = static_cast<Integer>(position + 1);
    Changed();
}

void TiedSSPListClick(int position) {
    if (Filling()) return;
    TiedWallInput.AnchorPileSection = static_cast<Integer>(position + 1);
    Changed();
}

void TiedFactorOptClick(int index) {
    if (Filling()) return;
    // Index 1 opens box 24 and makes it show the tab's own factor instead of that of the analysis.
    TiedWallInput.SoilFactorsOnly = static_cast<Integer>(index);
    Changed();
}

void TiedFrictionCheckClick(bool ticked) {
    if (Filling()) return;
    TiedWallInput.AnchorFriction = ToFlag(ticked);
    Changed();
}

void ShowSlipCheckClick(bool ticked) {
    if (Filling()) return;
    // No Changed() here or in TieDrawOptClick: these choices neither mark the design results nor
    // set DataModified.
    ShowSlipCircle = ToFlag(ticked);
}

void TieDrawOptClick(int option) {
    if (Filling()) return;
    TieDrawOption = static_cast<Integer>(option == 0 ? 0 : 1);
}

std::vector<TiedGridRow> TiedCheckGridRows() {
    std::vector<TiedGridRow> rows;
    // Bounded by the count and by the size of the vector, so a count larger than the storage reads
    // nothing beyond it.
    for (int i = 0; i < TiedCheckCount && i < static_cast<int>(TiedChecks.size()); ++i) {
        const TiedCheckRecord& c = TiedChecks[std::size_t(i)];
        TiedGridRow r;
        const char* format = TiedCheckPattern(c.FormatCode);
        std::string d = c.Description.trimmed();
        // Leading blanks go here. For a text of blanks alone the search finds nothing and the
        // erase empties the string.
        d.erase(0, d.find_first_not_of(' '));
        r.Description = d;
        r.Required = IsSet(c.RequiredUnknown) ? "N/A" : FormatNumber(c.Required, format);
        // A row without a verdict gets no colour, and its provided value stays blank when it is
        // zero or less; a compared row shows even a zero.
        const bool compared = c.Outcome != kTiedNoVerdict;
        if (IsSet(c.ProvidedUnknown))
            r.Provided = "N/A";
        else if (c.Provided > 0 || compared)
            r.Provided = FormatNumber(c.Provided, format);
        std::string u = c.Units.trimmed();
        u.erase(0, u.find_first_not_of(' '));
        r.Units = u;
        if (compared) {
            r.Coloured = true;
            const bool known = !IsSet(c.RequiredUnknown) && !IsSet(c.ProvidedUnknown);
            if (c.Outcome == kTiedFail && known && c.Required <= c.Provided) {
                // Failed for a reason beside its numbers (a factor on a
                // resistance that is not all there): red, however large.
                r.Colour = Rgb{255, 0, 0};
            } else if (known && c.Provided > 0) {
                // The margin of the required value over the provided, per cent.
                const double m = (static_cast<double>(c.Required) - c.Provided) * 100 / c.Provided;
                // Against 100 provided, 90 required gives -10 and green, 95 gives -5 and yellow,
                // 101 gives 1 and red. The 0.01 lets a required value equal to the provided, or a
                // hair over it, stay yellow.
                r.Colour = m <= -10 ? Rgb{0, 255, 0} : m <= 0.01 ? Rgb{255, 255, 0} : Rgb{255, 0, 0};
            } else {
                // Nothing provided (an anchor meeting no soil), or a value not
                // worked out: the row's own verdict, never an empty cell.
                r.Colour = c.Outcome == kTiedPass ? Rgb{0, 255, 0} : Rgb{255, 0, 0};
            }
        }
        rows.push_back(r);
    }
    return rows;
}

std::array<std::string, 2> TiedLoadLabelTexts() {
    // Both labels turn to N/A together, so a design load is not shown beside a prop load that was
    // not determined.
    if (!PropNotDeterminedReason(1).empty()) return {"N/A", "N/A"};
    return {FormatNumber(Props[1].BasicLoad, "#####0.0"), FormatNumber(TieDesignLoad, "#####0.0")};
}

namespace {

// The prop levels the user was last told "more than one prop" for. The note
// says nothing new while the props stay as they were, so it comes once for
// each change of them, not at every visit of the tab or every edit on it. A
// new or opened project has been told nothing.
struct ManyPropsNote {
    // Compared as a whole, in prop order and by exact value, so a moved, added or removed level
    // counts as a change.
    std::vector<double> ToldLevels;
};
ManyPropsNote ManyPropsTold;
// The variable exists for its initialiser, which registers the reset at start-up; with Project
// lifetime the told levels are built afresh, hence empty, for another project.
[[maybe_unused]] const bool kManyPropsOwned =
    RegisterOwnerReset(&BuildAfresh<ManyPropsTold>, OwnerLifetime::Project);

std::vector<double> PropLevels() {
    std::vector<double> levels;
    // The count is held to the size of Props, whose entries are used from 1, so a bad count cannot
    // read outside the array.
    const int n = std::clamp<int>(ProjectHeader.PropCount, 0, kMaxProps);
    for (int i = 1; i <= n; ++i) levels.push_back(Props[static_cast<std::size_t>(i)].Level);
    return levels;
}

}  // namespace

// The analysis is required first, then at least one prop; either lacking keeps the tab shut.
// Several props bring only a note, and the tab still opens.
bool TiedWallTabMayOpen() {
    if (!RequireWallAnalysis()) return false;
    if (ProjectHeader.PropCount == 0) {
        platform::MsgBox("The project has no prop levels defined.\rDefine a prop in the construction sequence.",
                         platform::Buttons::OK, platform::Icon::Critical, "No props");
        return false;
    }
    std::vector<double> levels = PropLevels();
    // A single prop does not clear the told levels: going from two props to one and back to the
    // same two brings no second note.
    if (levels.size() > 1 && levels != ManyPropsTold.ToldLevels) {
        // Recorded before the message is shown, so a further call while it is open does not repeat
        // it.
        ManyPropsTold.ToldLevels = std::move(levels);
        platform::MsgBox("The project has more than one prop level defined.\r"
                         "The anchor design is based on the levels and loads from the top prop.",
                         platform::Buttons::OK, platform::Icon::Information, "More than one prop");
    }
    return true;
}
