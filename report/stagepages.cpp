// The results pages of the wall report: per analysed stage the diagram, the
// table and the graphs, and the envelope of the stages.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/deflections.h"
#include "analysis/forces.h"
#include "analysis/levelfactor.h"
#include "analysis/stability.h"
#include "model/format.h"
#include "model/listtexts.h"
#include "model/records.h"
#include "model/settings.h"
#include "model/viewstate.h"
#include "platform/canvas.h"
#include "platform/platform.h"
#include "report/diagrams.h"
#include "report/drawingscale.h"
#include "report/outputdevice.h"
#include "report/report.h"
#include "report/wallpages.h"

namespace {

const char* const kBlankZero = "####.0;-####.0;\\";
const char* const kLevelMarkerLegend =
    "t  water-filled tension crack    w  minimum water pressure    m  minimum fluid pressure";
const char* const kZeroShown = "####.0;-####.0;0";

// In place of the deflections of a stage whose deflections are not determined.
const char* const kDeflectionDiagramNotDetermined = "Deflection diagram not shown: deflections not determined";
const char* const kDeflectionTableNotDetermined =
    "The deflections of this stage are not determined: see the warnings of the analysis.";
// In place of wall forces that could not be determined: the cells of the
// tables, as in the results grid, and the diagrams.
const char* const kForceNotDetermined = "N/A";
const char* const kMomentDiagramNotDetermined = "Bending moment diagram not shown: wall forces not determined";
const char* const kShearDiagramNotDetermined = "Shear force diagram not shown: wall forces not determined";
const char* const kEnvelopeNotDetermined =
    "Envelope not shown: the wall forces of one or more stages could not be determined";

// The page's printable width and height (the printer's).
Single PageWidth() {
    OutputTarget* p = OutputTargetFor(DevicePrinter);
    if (!p) throw OutputDeviceError("no printer available");
    return static_cast<Single>(p->PageWidth());
}
Single PageHeight() {
    OutputTarget* p = OutputTargetFor(DevicePrinter);
    if (!p) throw OutputDeviceError("no printer available");
    return static_cast<Single>(p->PageHeight());
}

// The diagram window across the page: 160 mm centred on the text area.
void WindowAcross() {
    DrawingCentreX = (PageWidth() - LeftMargin - RightMargin) / 2;
    DrawingLeft = DrawingCentreX - 80;
    DrawingRight = DrawingCentreX + 80;
}

void BoldCentredCaption(Single y, const std::string& text) {
    if (LableBoldFlag == -1) BoldOn();
    TextAlign = 0.5f;
    MoveTo(DrawingCentreX, y);
    PrintTextAtPoint(text);
    if (LableBoldFlag == -1) BoldOff();
}

// The rows of the report tables: every calculation level down to the lowest
// toe, or the output levels.
std::vector<int> ReportLevels() {
    std::vector<int> rows;
    if (ProjectHeader.ReportLevelMode == -1) {
        int n = 1;
        for (int k = CalcLevelCount; k >= 2; --k)
            if (CalcLevels[static_cast<std::size_t>(k)].Level >= LowestToeLevel) {
                n = k;
                ToeLevelIndex = static_cast<Integer>(k);
                break;
            }
        for (int k = 1; k <= n; ++k) rows.push_back(k);
    } else {
        for (int k = 1; k <= OutputLevelCount && k < static_cast<int>(OutputLevels.size()); ++k)
            rows.push_back(OutputLevels[static_cast<std::size_t>(k)]);
    }
    return rows;
}

// Prints the forces of the props at a row's level that this table has not
// printed yet. A stage's prop that does not act in it has no force there; the
// envelope of a prop with no design force is not determined, while that of
// any other prop stands even where some other stage's forces are not known.
void PropForcesAt(Single level, Single column, const StageResultRecord& r, std::vector<bool>& printed,
                  ReportTable& table, bool envelope = false) {
    for (int i = 1; i <= ProjectHeader.PropCount && i <= kMaxProps; ++i) {
        if (printed[static_cast<std::size_t>(i)]) continue;
        const PropRecord& p = Props[static_cast<std::size_t>(i)];
        if (PropAnalysisLevel(p) != level) continue;
        printed[static_cast<std::size_t>(i)] = true;
        const std::string force = FormatNumber(r.PropForces[static_cast<std::size_t>(i)], kBlankZero);
        if (envelope) {
            table.Cell(column, PropNotDeterminedReason(i).empty() ? force : std::string(kForceNotDetermined));
            continue;
        }
        if (!PropShownInRow(p, r.StageNumber)) continue;
        table.Cell(column, IsSet(r.ForcesUndetermined) ? std::string(kForceNotDetermined) : force);
    }
}

// The FOS column: each level's factor as the Wall Analysis tab shows it too
// (analysis/levelfactor.h), through the pages' own pattern.
constexpr const char* kLevelFactorPattern = "###.00;-###.00;\\";

// The same text for two factors: the FOS cells of the stage table and of
// the results row read alike (both ">100.00", both "N/A", or the same
// value to two decimals).
bool SameFactorShown(const std::string& a, const std::string& b) {
    if (a == b) return true;
    auto number = [](const std::string& t, double& v) {
        if (t.empty() || t.find_first_not_of("-.0123456789") != std::string::npos) return false;
        v = std::atof(t.c_str());
        return true;
    };
    double x = 0, y = 0;
    return number(a, x) && number(b, y) && std::lround(x * 100) == std::lround(y * 100);
}

// The note under a stage table whose FOS column could be read as something
// it is not: where a negative quotient is shown as what it means, and where
// the stage's factor of safety (the results row) differs from the column at
// the stage's toe, which it cannot always be (the revised pressures of a
// low-propped wall). Empty when the column needs no word.
std::string FactorColumnNote(int ordinal, bool nothingDisturbs, bool nothingRestores) {
    const StageResultRecord& result = StageResults.at(static_cast<std::size_t>(ordinal));
    const Single toe = Stages.at(static_cast<std::size_t>(result.StageNumber)).ToeLevel;
    std::string toeText;
    for (int k = 1; k <= CalcLevelCount; ++k)
        if (CalcLevels.at(static_cast<std::size_t>(k)).Level == toe) {
            toeText = LevelFactorText(LevelResults(k, ordinal), kLevelFactorPattern);
            break;
        }
    const std::string stageText = ResultRowTexts(ordinal).at(1);
    // A stage cantilevering below its frames shows no factor in its row.
    const bool differs = !toeText.empty() && stageText != "Cantilever" && !SameFactorShown(stageText, toeText);
    if (!nothingDisturbs && !nothingRestores && !differs) return {};
    std::string note =
        "FOS: each level's factor of safety, its restoring over its disturbing moment (about the prop, or for a "
        "cantilever about the level itself).";
    if (nothingDisturbs)
        note += "\rWhere that quotient is negative because the disturbing moment is nil or has turned back, the "
                "column shows >100.00: nothing disturbs the wall there.";
    if (nothingRestores)
        note += "\rWhere it is negative because the restoring moment acts with the disturbing one, the column shows "
                "0.00: nothing restores the wall there.";
    if (differs) {
        note += "\rThe stage's factor of safety, " + stageText + " in the results, is not this column's " + toeText +
                " at the toe (" + FormatNumber(toe, "###0.00") + ")";
        note += RecordedLowProp(ordinal)
                    ? ": the column gives the factors of the revised pressures of a low-propped wall shown here, "
                      "while the stage's factor also takes the normal pressure distributions into account."
                    : ".";
    }
    return note;
}

// The scale of a diagram window `d` mm high for its level grid: the same
// extent as the curves drawn in it, from the wall top to the lowest toe of
// the stages (a toe lowered by a stage included). A wall too short to draw
// keeps the wall's length here; the curves' own scale stops the run.
Single GridScale(Single d) {
    const Single height = WallGeometry.PileTopLevel - LowestToeLevel;
    return std::fabs(height) >= 1 ? d / height : d / WallGeometry.PileLength;
}

std::string StageRefText() { return GeneralNumber(static_cast<Single>(ReportStageRef)); }

}  // namespace

bool TablePageFits() {
    if (LinesPerPage >= 19) return true;
    platform::MsgBox("The page is too small to hold the report tables");
    AbortPrinting = kTrue;
    return false;
}

Single ReportTable::NextRow() {
    // A full page, or one without room for the headings and a row under
    // them, leaves the table to the next.
    if (std::lround(ReportLine) >= LinesPerPage || (!headed_ && std::lround(ReportLine) + 5 > LinesPerPage)) {
        BeginReportPage(continuation_);
        ReportLine = 14;
        headed_ = false;
    }
    if (!headed_) {
        // A right-aligned heading as wide as its column would run into the
        // one before it ("Nett" and "Moment"): it stands a blank clear, as
        // little further right as that takes.
        Single ends[3] = {kLineStart, kLineStart, kLineStart};
        for (const ReportTableColumn& c : columns_) {
            const std::string* headings[3] = {&c.Heading1, &c.Heading2, &c.Heading3};
            for (int k = 0; k < 3; ++k) {
                const std::string& h = *headings[k];
                if (h.empty()) continue;
                if (c.Align == 1) {
                    ends[k] = PrintRightClearOf(c.Column, ReportLine + 1 + k, h, ends[k]);
                } else {
                    TextAlign = c.Align;
                    PrintText(c.Column, ReportLine + 1 + k, h);
                    ends[k] = c.Column * ColumnWidth + (1 - c.Align) * TextWidthOnPage(h);
                }
            }
        }
        ReportLine += 4;
        headed_ = true;
    }
    ReportLine += 1;
    TextAlign = 1;
    rowEnd_ = kLineStart;
    return ReportLine;
}

void ReportTable::Cell(Single column, const std::string& text) {
    if (text.empty()) return;
    rowEnd_ = PrintRightClearOf(column, ReportLine, text, rowEnd_);
    TextAlign = 1;
}

void ReportTable::CellPrinted(Single column) { rowEnd_ = std::max(rowEnd_, column * ColumnWidth); }

void PrintStageDiagram() {
    const int ordinal = CurrentStageOrdinal;
    const int stage = StageResults.at(static_cast<std::size_t>(ordinal)).StageNumber;
    BeginReportPage("Stage ref.", "Stage type");
    if (LableBoldFlag == -1) BoldOn();
    PrintText(14, 12, GeneralNumber(static_cast<Single>(stage)));
    PrintText(14, 13, StageTypeName(Stages.at(static_cast<std::size_t>(stage)).Type));
    if (LableBoldFlag == -1) BoldOff();
    WindowAcross();
    DrawingTop = 80;
    DrawingBottom = 240;
    SetVerticalScale();
    StageDiagramMode = kTrue;
    DrawStageProps();
    StageDiagramMode = kFalse;
    DrawStageLoads();
}

void PrintStageGraphs() {
    const Single d = (PageHeight() - 55 - 36 - TopMargin - BottomMargin) / 2;
    const std::string title = "Graphical results from analysis of stage ref " + StageRefText();
    auto upper = [&] {
        WindowAcross();
        DrawingTop = 60;
        DrawingBottom = 60 + d;
        VerticalScale = GridScale(d);
    };
    auto lower = [&] {
        SetPen(1);
        DrawLine(0, DrawingBottom + 12, 180, DrawingBottom + 12);
        SetPen(0);
        DrawingTop = DrawingBottom + 24;
        DrawingBottom = DrawingTop + d;
    };

    BeginReportPage(title);
    TextAlign = 0;
    ReportLine = 14;
    upper();
    if (LableBoldFlag == -1) BoldOn();
    TextAlign = 0.5f;
    MoveTo(DrawingCentreX, DrawingTop - 8);
    PrintTextAtPoint("Active Earth + Nett Water    kN/m2     Passive Earth Pressures  ");
    // Under the line of the nett pressure axis's figures (DrawingBottom + 1).
    MoveTo(DrawingCentreX, DrawingBottom + 1.5f + LineHeight);
    PrintTextAtPoint("Nett Pressures (Shown in thin line) kN/m2");
    if (LableBoldFlag == -1) BoldOff();
    DrawReportGrid();
    SetVerticalScale();
    PreparePressureCurves();
    DrawStageProps();
    lower();
    if (!IsSet(DeflectionsValid)) {
        BoldCentredCaption((DrawingTop + DrawingBottom) / 2,
                           "Deflection diagram not shown for analysis with partial factors applied");
    } else if (!DeflectionsDetermined(CurrentStageOrdinal)) {
        // A column of zeros would read as a wall that does not move.
        BoldCentredCaption((DrawingTop + DrawingBottom) / 2, kDeflectionDiagramNotDetermined);
    } else {
        BoldCentredCaption(DrawingBottom + 4, "Deflection diagram (mm)");
        DrawReportGrid();
        SetVerticalScale();
        PrepareDeflectionCurve();
        DrawStageProps();
        // Where the wall is held where it cannot have moved back: one line
        // over the diagram, above its axis's figures and below the rule
        // (the tabular results say it in full). Only a line that fits.
        const std::string held = DeflectionHeldLine(CurrentStageOrdinal);
        if (!held.empty() && WrapTextToWidth(held, DrawingRight - DrawingLeft).size() == 1) {
            TextAlign = 0.5f;
            MoveTo(DrawingCentreX, DrawingTop - 2 * LineHeight);
            PrintTextAtPoint(held);
        }
    }

    BeginReportPage(title + " continued");
    TextAlign = 0;
    ReportLine = 14;
    upper();
    // A line of zeros would read as a wall that carries nothing.
    const bool forces = WallForcesDetermined(CurrentStageOrdinal);
    if (!forces) {
        BoldCentredCaption((DrawingTop + DrawingBottom) / 2, kMomentDiagramNotDetermined);
    } else {
        BoldCentredCaption(DrawingBottom + 4, "Bending Moment Diagram (kNm/m)");
        DrawReportGrid();
        SetVerticalScale();
        PrepareMomentCurve();
        DrawStageProps();
    }
    lower();
    if (!forces) {
        BoldCentredCaption((DrawingTop + DrawingBottom) / 2, kShearDiagramNotDetermined);
    } else {
        BoldCentredCaption(DrawingBottom + 4, "Shear Force Diagram (kN/m)");
        DrawReportGrid();
        SetVerticalScale();
        PrepareShearCurve();
        DrawStageProps();
    }
}

void PrintStageTable() {
    const int s = CurrentStageOrdinal;
    const StageResultRecord& result = StageResults.at(static_cast<std::size_t>(s));
    const std::string title = "Tabular results from analysis of stage ref " + StageRefText();
    BeginReportPage(title);
    ReportLine = 14;
    if (!TablePageFits()) return;
    const bool deflections = IsSet(DeflectionsValid) && DeflectionsDetermined(s);
    if (!IsSet(DeflectionsValid)) {
        TextAlign = 0;
        PrintText(0, 14, "The current analysis has partial factors applied to loads, pressures or soil shear strength.");
        PrintText(0, 15, "The software does not show deflections for this type of analysis.");
        ReportLine += 2;
    } else if (!deflections) {
        TextAlign = 0;
        PrintText(0, 14, kDeflectionTableNotDetermined);
        ReportLine += 2;
    }
    const bool forces = WallForcesDetermined(s);
    if (!forces) {
        TextAlign = 0;
        PrintText(0, ReportLine, WallForcesNotDeterminedLine(ReportStageRef));
        ReportLine += 1;
    }
    // Loads below the level at which the factor is 1 rest on the soil there.
    for (const std::string& note : SoilSupportNote(s)) {
        TextAlign = 0;
        PrintText(0, ReportLine, note);
        ReportLine += 1;
    }
    // Where the stage's deflections stand where the wall cannot have moved
    // back, or go on from where a prop taken out held it.
    if (deflections)
        for (const std::string& note : DeflectionNotes(s))
            for (const std::string& line : WrapTextToWidth(note, TextRoomFrom(0))) {
                TextAlign = 0;
                PrintText(0, ReportLine, line);
                ReportLine += 1;
            }
    // What the letter in front of a level says about its active pressure,
    // in the words of the window's pressure table.
    TextAlign = 0;
    PrintText(0, ReportLine, kLevelMarkerLegend);
    ReportLine += 1;
    ReportTable table({{5, "Calc", "Level", "m"},
                       {12, "Active", "Vert", "kN/m2"},
                       {19, "Active", "Earth", "kN/m2"},
                       {26, "Active", "Water", "kN/m2"},
                       {33, "Pas'", "Vert", "kN/m2"},
                       {40, "Pas'", "Earth", "kN/m2"},
                       {47, "Pas'", "Water", "kN/m2"},
                       {54, "Total", "Nett", "kN/m2"},
                       {61, "Bend.", "Moment", "kNm/m"},
                       {68, "Shear", "Force", "kN/m"},
                       {75, "", "Defl't", "mm"},
                       {82, "Prop", "Force", "kN/m"},
                       {89, "", "FOS", ""}},
                      title + " continued...");
    std::vector<bool> printed(kMaxProps + 1, false);
    const Single toe = Stages.at(static_cast<std::size_t>(ReportStageRef)).ToeLevel;
    bool nothingDisturbs = false, nothingRestores = false;
    for (int k : ReportLevels()) {
        const Single level = CalcLevels.at(static_cast<std::size_t>(k)).Level;
        if (level < toe) continue;
        const Single line = table.NextRow();
        const LevelResultRecord& r = LevelResults(k, s);
        table.Cell(5, r.Marker.str() + " " + FormatNumber(level, "####.00"));
        table.Cell(12, FormatNumber(r.ActiveEffectiveStress, kBlankZero));
        table.Cell(19, FormatNumber(r.ActivePressure, kBlankZero));
        table.Cell(26, FormatNumber(r.ActiveWater, kBlankZero));
        table.Cell(33, FormatNumber(r.PassiveEffectiveStress, kBlankZero));
        table.Cell(40, FormatNumber(r.PassivePressure, kBlankZero));
        table.Cell(47, FormatNumber(r.PassiveWater, kBlankZero));
        // A stage with a prop above the wall has no pressures: no nett zero.
        table.Cell(54, StageHoldsPropAboveWall(ReportStageRef) ? std::string(kForceNotDetermined)
                                                               : FormatNumber(r.NetPressure, kZeroShown));
        table.Cell(61, forces ? FormatNumber(WallMoments(k, s), kZeroShown) : std::string(kForceNotDetermined));
        table.Cell(68, forces ? FormatNumber(WallShears(k, s), kZeroShown) : std::string(kForceNotDetermined));
        if (deflections && DeflectionRowOnWall(k)) PrintText(75, line, FormatNumber(WallDeflections(k, s), kZeroShown));
        if (deflections && DeflectionRowOnWall(k)) table.CellPrinted(75);
        PropForcesAt(level, 82, result, printed, table);
        const LevelFactor fos = ReadLevelFactor(r);
        table.Cell(89, LevelFactorText(r, kLevelFactorPattern));
        nothingDisturbs = nothingDisturbs || fos.nothingDisturbs;
        nothingRestores = nothingRestores || fos.nothingRestores;
    }
    const std::string note = FactorColumnNote(s, nothingDisturbs, nothingRestores);
    if (note.empty()) return;
    auto newPage = [&] {
        BeginReportPage(title + " continued...");
        return Single(14);
    };
    // The note is read whole: on the next page when it does not fit below the table.
    Single first = ReportLine + 2;
    const auto lines = static_cast<Single>(WrapTextToWidth(note, TextRoomFrom(0)).size());
    if (first + lines - 1 > LinesPerPage) first = newPage();
    ReportLine = PrintMessageLines(0, first, note, newPage);
}

void PrintEnvelope() {
    BeginReportPage("Graphical plot of envelope from selected construction stages");
    ReportLine = 14;
    const Single d = (PageHeight() - 60 - 36) / 2;
    WindowAcross();
    DrawingTop = 60;
    DrawingBottom = 60 + d;
    VerticalScale = GridScale(d);
    BoldCentredCaption(DrawingTop - 8, "Bending Moment Envelope");
    ReportStageRef = 0;
    // An envelope without the forces of a stage could look better than the wall is.
    const bool forces = WallForcesDetermined(AnalysedStageCount + 1);
    if (!forces) {
        BoldCentredCaption((DrawingTop + DrawingBottom) / 2, kEnvelopeNotDetermined);
    } else {
        DrawReportGrid();
        SetVerticalScale();
        PrepareMomentEnvelope();
        DrawStageProps();
    }
    SetPen(1);
    DrawLine(0, DrawingBottom + 12, 180, DrawingBottom + 12);
    SetPen(0);
    DrawingTop = DrawingBottom + 24;
    DrawingBottom = DrawingTop + d;
    BoldCentredCaption(DrawingTop - 8, "Shear Force Envelope");
    if (!forces) {
        BoldCentredCaption((DrawingTop + DrawingBottom) / 2, kEnvelopeNotDetermined);
    } else {
        DrawReportGrid();
        SetVerticalScale();
        PrepareShearEnvelope();
        DrawStageProps();
    }

    BeginReportPage("Table of envelope for wall forces");
    TextAlign = 0;
    ReportLine = 14;
    if (!TablePageFits()) return;
    ReportTable table({{5, "Calc", "Level", "m"},
                       {15, "Bending", "Minimum", "kNm/m"},
                       {25, "Bending", "Maximum", "kNm/m"},
                       {35, "Shear", "Minimum", "kN/m"},
                       {45, "Shear", "Maximum", "kN/m"},
                       {55, "Prop", "Force", "kN/m"}},
                      "Table of envelope for wall forces, continued...");
    const int lo = AnalysedStageCount + 1, hi = AnalysedStageCount + 2;
    const StageResultRecord& envelope = StageResults.at(static_cast<std::size_t>(AnalysedStageCount + 1));
    std::vector<bool> printed(kMaxProps + 1, false);
    for (int k : ReportLevels()) {
        const Single level = CalcLevels.at(static_cast<std::size_t>(k)).Level;
        table.NextRow();
        table.Cell(5, FormatNumber(level, "####.00"));
        auto value = [&](Single v) { return forces ? FormatNumber(v, kBlankZero) : std::string(kForceNotDetermined); };
        table.Cell(15, value(WallMoments(k, lo)));
        table.Cell(25, value(WallMoments(k, hi)));
        table.Cell(35, value(WallShears(k, lo)));
        table.Cell(45, value(WallShears(k, hi)));
        PropForcesAt(level, 55, envelope, printed, table, true);
    }
}
