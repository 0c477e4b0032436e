/*
 * Edits the custom sheet pile sections in a working copy, so the functions that change a section
 * never touch SheetPiles. LoadCustomSectionEditor fills EditSections, the lost-focus functions
 * write to the entry chosen by EditSectionIndex, and the list commands add, remove or swap
 * entries. CustomSaveSections passes the copy to the library writer. CustomEditorUnload has to run
 * after a save and after a cancel alike: it reads the file back, so cancelled edits vanish because
 * they were never written. List indexes count from 0 and sections from entry 1, hence the + 1
 * wherever an index becomes an entry.
 */
#include "design/customsections.h"

#include <cmath>
#include <limits>

#include "model/appstate.h"
#include "model/binio.h"
#include "model/boxentry.h"
#include "model/format.h"
#include "model/records.h"
#include "model/rounding.h"
#include "platform/platform.h"

WallDesignTabState WallDesignTabData;

namespace {

std::string Trim(const std::string& s) {
    const std::size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return std::string();
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// An index below 0 or past the list falls back to entry 0, so an edit with nothing selected cannot
// reach outside the vector. With two sections the vector has three entries, and index 2 gives i =
// 3, which falls back. Entry 0 must therefore exist at all times.
SheetPileSection& Current() {
    const std::size_t i = std::size_t(EditSectionIndex) + 1;
    if (EditSectionIndex < 0 || i >= EditSections.size()) return EditSections[0];
    return EditSections[i];
}

}  // namespace

// The spare entry 0 is not counted: a vector of four entries holds three sections.
int EditSectionCount() { return static_cast<int>(EditSections.size()) - 1; }

std::string CustomBoxText(int entry, int box) {
    if (entry < 0 || std::size_t(entry) >= EditSections.size()) return std::string();
    return FormatNumber(CustomBoxField(EditSections[std::size_t(entry)], box), CustomBoxInfo(box).format);
}

void LoadCustomSectionEditor() {
    // Starting again from one blank entry also clears whatever was typed into entry 0 with nothing
    // selected.
    EditSections.assign(1, SheetPileSection{});
    for (int i = 1; i <= CustomSheetPileCount && std::size_t(i) < SheetPiles.size(); ++i)
        EditSections.push_back(SheetPiles[std::size_t(i)]);
    EditSectionIndex = 0;
}

std::string CustomBoxLostFocus(int box, const std::string& text, const std::string& widthBoxText) {
    const CustomBoxRules& r = CustomBoxInfo(box);
    double v = ReadBoxNumber(text);
    // Text that gives no finite number, or one too large for a Single, counts as 0. The limits
    // below then decide, so a box whose lower limit is above 0 ends at that limit.
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<Single>::max()) v = 0;
    const double upper = box == 5 ? ReadBoxNumber(widthBoxText) : r.upper;
    auto amend = [&](double limit) {
        v = limit;
        platform::Beep();
        platform::MsgBox(AmendedMessage(std::string(r.label) + " (" + r.unit + ")",
                                        LimitsText(FormatNumber(r.lower, r.format), FormatNumber(upper, r.format)),
                                        FormatNumber(limit, r.format)));
    };
    // The lower limit is tested first and amend changes v itself, so the upper test sees the
    // amended value and has the last word.
    if (v < r.lower) amend(r.lower);
    if (v > upper) amend(upper);
    // Rounded before both the store and the returned text, so that the box does not show a number
    // the section does not hold.
    v = RoundTypedValue(v, r.decimals);
    SheetPileSection& s = Current();
    CustomBoxField(s, box) = static_cast<Single>(v);
    return FormatNumber(v, r.format);
}

void CustomReferenceLostFocus(const std::string& text) { Current().Reference = Trim(text); }

void CustomShapeLostFocus(int item) { Current().ShapeType = item == 0 ? "U" : "Z"; }
void CustomRollingLostFocus(int item) { Current().Rolling = item == 0 ? "H" : "C"; }
int CustomShapeItem(const SheetPileSection& s) { return s.ShapeType.str() == "U" ? 0 : 1; }
int CustomRollingItem(const SheetPileSection& s) { return s.Rolling.str() == "H" ? 0 : 1; }

// With two sections k is 3: the new one is named "Custom 3", becomes entry 3 and is returned as
// list index 2.
int CustomAddSection() {
    SheetPileSection s;
    const int k = EditSectionCount() + 1;
    s.Reference = "Custom " + FormatNumber(k, "#######0");
    s.ShapeType = "U";
    s.Rolling = "H";
    for (int b = 0; b < kCustomBoxCount; ++b) CustomBoxField(s, b) = static_cast<Single>(CustomBoxInfo(b).newValue);
    s.Inertia = 0;
    EditSections.push_back(s);
    return k - 1;
}

int CustomDeleteSection(int selected) {
    const int k = EditSectionCount();
    if (k == 0 || selected < 0 || selected >= k) {
        platform::MsgBox("No section selected - Click on steel list first");
        return selected;
    }
    if (platform::MsgBox("Current section data will be deleted!", platform::Buttons::OKCancel) !=
        platform::Answer::OK)
        return selected;
    // selected + 1 is at least 1, so entry 0 survives. Later entries move down by one: with three
    // sections and selected 1, entry 2 goes and entry 3 takes its place.
    EditSections.erase(EditSections.begin() + selected + 1);
    return EditSectionCount() > 0 ? 0 : -1;
}

int CustomMoveUp(int selected) {
    // The first row cannot go up, and the test also stops -1 (nothing selected) before the casts
    // to an unsigned type.
    if (selected <= 0 || selected >= EditSectionCount()) return selected;
    // For selected 2 the section is entry 3 and its upper neighbour entry 2; after the swap it
    // stands at list index 1.
    std::swap(EditSections[std::size_t(selected)], EditSections[std::size_t(selected) + 1]);
    EditSectionIndex = static_cast<Integer>(selected);
    return selected - 1;
}

int CustomMoveDown(int selected) {
    // The section below is entry selected + 2, so the last row must be refused: with three
    // sections, selected 2 would reach entry 4, past the end.
    if (selected < 0 || selected + 1 >= EditSectionCount()) return selected;
    std::swap(EditSections[std::size_t(selected) + 1], EditSections[std::size_t(selected) + 2]);
    EditSectionIndex = static_cast<Integer>(selected);
    return selected + 1;
}

bool CustomSaveSections() {
    // Skips entry 0, so edits made with nothing selected stay out of the library. With no sections
    // the range is empty and the writer gets an empty list.
    const std::vector<SheetPileSection> sections(EditSections.begin() + 1, EditSections.end());
    std::string error, keptAs;
    if (WriteCustomSectionFile(sections, error, &keptAs)) {
        if (!keptAs.empty())
            platform::MsgBox("The custom sheet pile library that could not be read whole has been kept as " + keptAs +
                                 ".\rThe new library holds the " + std::to_string(sections.size()) +
                                 (sections.size() == 1 ? " section" : " sections") + " of this list.",
                             platform::Buttons::OK, platform::Icon::Exclamation);
        return true;
    }
    platform::MsgBox(std::string("Error writing file") + kCustomLibraryWriteName + "\rPlease check defined sections." +
                     "\r" + error + ".");
    return false;
}

bool CustomCancelConfirmed() {
    return platform::MsgBox("All changes to custom sections will be lost!", platform::Buttons::OKCancel) ==
           platform::Answer::OK;
}

// The order matters: the wall's name is fixed against the old list, the opening messages are
// copied before the new read, and the sections are matched only once the catalogue is loaded
// again. The two refresh hooks come last, so that they run with the settled section numbers.
void CustomEditorUnload() {
    // A wall section known only by its number (a new project) is named
    // before the list changes, so that it stays the section it was.
    DesignInputRecord& wallInput = DesignInput;
    if (wallInput.SheetPileName.trimmed().empty() && wallInput.SheetPileIndex >= 1 &&
        wallInput.SheetPileIndex <= SheetPileCount && std::size_t(wallInput.SheetPileIndex) < SheetPiles.size())
        wallInput.SheetPileName = SheetPiles[std::size_t(wallInput.SheetPileIndex)].Reference;
    // A library that still cannot be read whole, or still has other
    // spellings of its name beside it, was said so when the editor opened;
    // only news is shown again.
    const std::string saidOnOpening[] = {CustomLibraryNotWholeMessage(), CustomLibraryOthersMessage()};
    Diagnostics read = ReadCustomSectionFile();
    // Only an identical text is dropped; a message that differs in any way counts as news and is
    // shown.
    for (const std::string& said : saidOnOpening)
        if (!said.empty()) std::erase_if(read, [&said](const Diagnostic& d) { return d.text == said; });
    CallHook(Ui().ShowDiagnostics, read);
    LoadSheetPileCatalogue();
    // The wall and the anchor keep the sections they were designed with,
    // wherever those now stand in the list; a name that is gone is reported
    // by the next design.
    DesignInputRecord& d = DesignInput;
    const SheetPileMatch wall = MatchSheetPile(d.SheetPileIndex, d.SheetPileName.str());
    // Without a match the stored number is left as it was.
    if (wall.Found) d.SheetPileIndex = static_cast<Integer>(wall.Index);
    TiedWallInputRecord& t = TiedWallInput;
    const SheetPileMatch anchor = MatchSheetPile(t.AnchorPileSection, t.AnchorPileName.str());
    if (anchor.Found) t.AnchorPileSection = static_cast<Integer>(anchor.Index);
    CallHook(Ui().SheetPileListsChanged);
    CallHook(Ui().RefreshCurrentTab);
}

// A "\r" is added only when some text already stands before it, so the result stays empty when no
// source has anything to say.
std::string CustomLibraryProblems() {
    // What the last read of the library said, not a second look at the file:
    // the list shows the sections that read took.
    std::string out = CustomLibraryNotWholeMessage();
    for (int i = 1; i <= CustomSheetPileCount && std::size_t(i) < SheetPiles.size(); ++i) {
        const SheetPileSection& s = SheetPiles[std::size_t(i)];
        if (!s.MissingFields) continue;
        if (!out.empty()) out += "\r";
        out += "Custom section \"" + s.Reference.trimmed() + "\" has unusable values (" +
               SheetPileFieldNames(s.MissingFields) + "): it is not designed until they are corrected.";
    }
    const std::string others = CustomLibraryOthersMessage();
    if (!others.empty()) out += (out.empty() ? "" : "\r") + others;
    return out;
}
