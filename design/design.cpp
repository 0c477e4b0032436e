/*
 * Takes a wall from its analysis results to a table of checks and a grid ready to show. DesignWall
 * clears the last result, refuses when the analysis or the inputs cannot carry a design, and then
 * hands over to the routine of the wall type, for which DesignRow, WriteCheck and DesignMessage
 * are provided. The rows and messages live in the one shared WallDesign, so each design replaces
 * the one before. CheckMargin reduces a row to a signed percentage on which both the pass test and
 * the grid colours rest. A design can change its own inputs, since the section lookups and the
 * automatic factor write to DesignInput.
 */
#include "design/design.h"

#include <cmath>
#include <limits>

#include "analysis/analysis.h"
#include "design/design_rows.h"
#include "model/catalogues.h"
#include "model/format.h"
#include "model/records.h"


// ---------------------------------------------------------------------------
// Shared helpers

const StageResultRecord& DesignRow() { return StageResults.at(std::size_t(AnalysedStageCount) + 1); }

// Keeps the order in which lines first arose. A helper may thus be called twice in one design
// without its message showing twice.
void DesignMessage(const std::string& line) {
    for (const std::string& m : DesignMessages)
        if (m == line) return;
    DesignMessages.push_back(line);
}

namespace {

// Tested before the casts in WriteCheck, because converting a double beyond the range of Single is
// undefined. NaN and infinity are refused as well.
bool FitsSingle(double v) {
    return std::isfinite(v) && std::fabs(v) <= static_cast<double>(std::numeric_limits<Single>::max());
}

std::string Trim(const std::string& s) {
    const std::size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return std::string();
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

}  // namespace

void WriteCheck(int entry, const char* description, double sense, double required, double provided,
                const char* units) {
    // An entry outside the table is ignored, and entry 0 stays unused. DesignCheckCount is not
    // changed here, so writing a row does not by itself make it part of the grid.
    if (entry < 1 || entry > kMaxDesignChecks) return;
    DesignCheckRecord& c = DesignChecks[std::size_t(entry)];
    c.Description = description;
    c.Units = units;
    if (FitsSingle(required) && FitsSingle(provided)) {
        c.Sense = static_cast<Single>(sense);
        c.Required = static_cast<Single>(required);
        c.Provided = static_cast<Single>(provided);
        return;
    }
    // A value the inputs cannot give a number for must never read as a
    // pass: the row is a failed check (a Provided of 0 fails a Sense 1 row).
    c.Sense = 1;
    c.Required = 0;
    c.Provided = 0;
    DesignMessage("\"" + Trim(c.Description.str()) +
                  "\" could not be worked out from the design inputs and is shown as failed.");
}

bool RequirePositive(const char* wall, std::initializer_list<std::pair<const char*, double>> values) {
    // Stops at the first bad value, so one message appears and the order of the list decides which
    // name it gives. The finite test is needed for infinity, which would pass v > 0.
    for (const auto& [name, v] : values) {
        if (std::isfinite(v) && v > 0) continue;
        DesignMessage(std::string(wall) + ": the " + name +
                      " must be greater than 0; no design checks are made.");
        return false;
    }
    return true;
}

// Differs from a cast to int below zero: -2.3 gives -3, not -2.
double WholePart(double v) { return std::floor(v); }

int ResolveSheetPileSection() {
    DesignInputRecord& d = DesignInput;
    // Entry 0 is not a section, so a vector of fewer than two entries has nothing to choose from.
    if (SheetPileCount < 1 || SheetPiles.size() < 2) return 0;
    const std::string name = d.SheetPileName.trimmed();
    const SheetPileMatch m = MatchSheetPile(d.SheetPileIndex, name);
    if (m.Found) {
        if (m.Moved) {
            DesignMessage(SheetPileMovedMessage(name, d.SheetPileIndex, m.Index));
            // Storing the new number lets later code that reads SheetPileIndex directly reach the
            // same section as the returned index.
            d.SheetPileIndex = static_cast<Integer>(m.Index);
        }
        return m.Index;
    }
    // Limited by both the count and the vector, so that the index used below exists even if the
    // two disagree.
    const int last = std::min<int>(SheetPileCount, static_cast<int>(SheetPiles.size()) - 1);
    if (d.SheetPileIndex < 1 || d.SheetPileIndex > last) d.SheetPileIndex = 1;
    if (!name.empty())
        DesignMessage("Sheet pile section \"" + name + "\" is not in the section list: the design uses section " +
                      std::to_string(d.SheetPileIndex) + " \"" +
                      SheetPiles[std::size_t(d.SheetPileIndex)].Reference.trimmed() + "\".");
    return d.SheetPileIndex;
}

int ResolveKingPileSection() {
    DesignInputRecord& d = DesignInput;
    const int last = std::min<int>(UCSectionCount, static_cast<int>(UCSections.size()) - 1);
    if (last < 1) return 0;
    const std::string name = d.KingPileName.trimmed();
    if (!name.empty()) {
        // The stored number is tried first, so when two entries carry the same name the chosen one
        // is kept. The search below would take the first of them.
        if (d.KingPileIndex >= 1 && d.KingPileIndex <= last &&
            UCSections[std::size_t(d.KingPileIndex)].Name.trimmed() == name)
            return d.KingPileIndex;
        for (int i = 1; i <= last; ++i) {
            if (UCSections[std::size_t(i)].Name.trimmed() != name) continue;
            DesignMessage("King pile section \"" + name + "\" is number " + std::to_string(i) +
                          " in the section list (it was number " + std::to_string(d.KingPileIndex) + ").");
            d.KingPileIndex = static_cast<Integer>(i);
            return i;
        }
    }
    // Reached with a blank name or one that no entry carries. The stored number is kept if it lies
    // in the list, otherwise section 1 is used.
    if (d.KingPileIndex < 1 || d.KingPileIndex > last) d.KingPileIndex = 1;
    if (!name.empty())
        DesignMessage("King pile section \"" + name + "\" is not in the section list: the design uses section " +
                      std::to_string(d.KingPileIndex) + " \"" +
                      UCSections[std::size_t(d.KingPileIndex)].Name.trimmed() + "\".");
    return d.KingPileIndex;
}

// ---------------------------------------------------------------------------
// The driver

Single AutomaticWallForceFactor() {
    const AnalysisOptionsRecord& o = AnalysisOptions;
    // One factor above 1 is enough. The wall forces then already come from factored soil values or
    // loads, and 1.4 on top would factor them twice.
    const bool factored = o.FactorTanPhi > 1 || o.FactorDrainedCohesion > 1 || o.FactorActiveSoil > 1 ||
                          o.FactorPassiveSoil > 1 || o.FactorSoilLoads > 1;
    if (factored) return 1.0f;
    const DesignInputRecord& d = DesignInput;
    if (d.DesignCode == 0 && (d.WallType == 0 || d.WallType == 3)) return 1.0f;
    return 1.4f;
}

const WallDesignResult& DesignWall() {
    DesignCheckCount = 0;
    for (int i = 1; i <= kMaxDesignChecks; ++i) DesignChecks[std::size_t(i)] = DesignCheckRecord{};
    DesignMessages.clear();
    WallDesign.ok = false;
    WallDesign.reason.clear();
    WallDesign.revision = kNoRevision;
    // Noted before the design writes to DesignInput. A refusal leaves revision at kNoRevision
    // while tried still tells which state of the project was attempted; a completed design sets
    // both to this value.
    const Revision from = ProjectRevision();
    WallDesign.tried = from;

    if (const char* problem = WallAnalysisProblem(AnalysisFailed, AnalysedStageCount)) {
        WallDesign.reason = NotDesignedText(problem);
        return WallDesign;
    }
    // DesignRow reads the entry after the last stage, and its at() throws if that is absent. With
    // 3 analysed stages the row is entry 4, so the vector needs at least 5 entries.
    if (StageResults.size() < std::size_t(AnalysedStageCount) + 2) {
        WallDesign.reason = NotDesignedText(kNoAnalysedStageReason);
        return WallDesign;
    }

    DesignInputRecord& d = DesignInput;
    // Set before the factor is tested below, so with the automatic factor on, a bad stored value
    // is replaced and does not stop the design.
    if (IsSet(d.AutoWallForceFactor)) d.WallForceFactor = AutomaticWallForceFactor();

    // The envelope is only as good as the stages in it: with the forces of a
    // stage unknown its largest moment and shear are not the wall's.
    const StageResultRecord& row = DesignRow();
    if (IsSet(row.ForcesUndetermined)) {
        DesignMessage("The wall forces of one or more analysed stages are not known (\"N/A\" in the results): "
                      "the wall cannot be designed.");
        // back() is the line just added, since the list was cleared at the start and this text is
        // new. DesignMessage does not append a repeated line, and back() would then be a different
        // message.
        WallDesign.reason = DesignMessages.back();
        return WallDesign;
    }
    if (!(std::isfinite(d.WallForceFactor) && d.WallForceFactor > 0)) {
        DesignMessage("The partial factor on load effects must be greater than 0; no design checks are made.");
        WallDesign.reason = DesignMessages.back();
        return WallDesign;
    }

    // The library read said such a section is left out of the design: no
    // check may stand on it, whichever of its values the checks read.
    if (d.WallType == 0) {
        // The lookup comes first because it may move the stored number, and the test has to be
        // made on the section the design would use.
        const std::string leftOut = SheetPileLeftOutMessage(ResolveSheetPileSection());
        if (!leftOut.empty()) {
            DesignMessage(leftOut);
            WallDesign.reason = DesignMessages.back();
            return WallDesign;
        }
    }

    switch (d.WallType) {
        case 0: DesignSheetPileWall(); break;
        case 1: DesignBoredPileWall(); break;
        case 2: DesignDiaphragmWall(); break;
        case 3: DesignKingPileWall(); break;
        default: break;
    }
    WallDesign.ok = true;
    WallDesign.revision = from;
    return WallDesign;
}

// ---------------------------------------------------------------------------
// Margins, colours and the grid

Single CheckMargin(const DesignCheckRecord& c) {
    const Single p = c.Provided;
    const Single r = c.Required;
    // Handled apart because the formulas below divide by Provided: 0 has no quotient and a
    // negative value would turn the sign round. The failed row WriteCheck makes (Sense 1, Provided
    // 0) ends here with 100.
    if (p <= 0) {
        if (c.Sense >= 0) return 100.0f;
        // An actual value of nothing (a stress under no moment) sits within
        // any limit that is not below it.
        if (p > r) return 100.0f;
        return p == r ? 0.0f : -100.0f;
    }
    // Both formulas divide by Provided. A required 90 against 100 provided gives -10; a limit of
    // 200 with an actual 250 gives (250 - 200) x 100 / 250 = 20, a failure.
    if (c.Sense >= 0) return (r - p) * 100.0f / p;
    return (p - r) * 100.0f / p;
}

// A value exactly at its limit has margin 0 and passes.
bool CheckPasses(const DesignCheckRecord& c) { return CheckMargin(c) <= 0; }

bool CheckOfClass(const DesignCheckRecord& c) { return c.Units.trimmed() == kClassUnits; }

CheckColour MarginColour(Single m) {
    if (m > 0) return kCheckFailColour;
    // The bounds are strict: -9.9 is close, while exactly -10 is already ample.
    if (m > -10) return kCheckCloseColour;
    return kCheckAmpleColour;
}

const std::array<std::string, 4>& CheckGridHeadings() {
    static const std::array<std::string, 4> h = {"Description of check", "Required or limit", "Provided or actual",
                                                 "Units"};
    return h;
}

CheckGridContents LoadCheckGrid() {
    CheckGridContents g;
    // Keeps the loop inside the table whatever the count holds.
    const int n = std::clamp<int>(DesignCheckCount, 0, kMaxDesignChecks);
    g.RowCount = n + 1;
    for (int i = 1; i <= n; ++i) {
        const DesignCheckRecord& c = DesignChecks[std::size_t(i)];
        CheckGridRow row;
        row.Cells[0] = Trim(c.Description.str());
        row.Cells[1] = FormatNumber(c.Required, "######0");
        row.Cells[2] = FormatNumber(c.Provided, "######0");
        row.Cells[3] = Trim(c.Units.str());
        // Worked from the stored values, not the whole numbers shown: 100.4 required against 100
        // provided reads 100 and 100 but has a margin of 0.4 and the fail colour.
        row.DescriptionColour = MarginColour(CheckMargin(c));
        g.Rows.push_back(row);
    }
    g.CurrentRow = n > 0 ? 1 : 0;
    return g;
}
