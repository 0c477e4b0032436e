// The brief printout: the construction sequence, the code of practice with
// its factors and one row of brief results per analysed stage and the
// envelope, straight to the printer; in place of the rows, when the analysis
// failed or does not stand for the project, why there are none; under them
// the analysis' warnings, as the window's warning box gives them.
#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/designrow.h"
#include "model/appstate.h"
#include "model/format.h"
#include "model/listtexts.h"
#include "model/records.h"
#include "model/results.h"
#include "model/settings.h"
#include "platform/platform.h"
#include "report/outputdevice.h"
#include "report/report.h"
#include "report/wallpages.h"

namespace {

// Props per block of result columns: the seventh ends at column 96, within
// the page's 98 columns; further props go to blocks of their own below.
constexpr int kPropsPerBlock = 7;


void Heading(Single line, const std::string& text) {
    TextAlign = 0;
    if (LableBoldFlag == -1) BoldOn();
    PrintText(0, line, text);
    if (LableBoldFlag == -1) BoldOff();
}

void PageBreak() {
    NewPage();
    PrintPageHeader();
}

void Sequence() {
    const Single rl = ReportLine;
    Heading(rl, "Construction sequence");
    SequenceHeadings(rl);
    Single row = rl + 5;
    const char* field = "#####.0;-#####.0;";
    for (int i = 1; i <= ProjectHeader.StageCount && i <= kMaxStages; ++i) {
        row += 1;
        if (row > LinesPerPage) {
            PageBreak();
            Heading(ReportLine, "Construction sequence - continued");
            SequenceHeadings(ReportLine);
            row = ReportLine + 6;
        }
        const StageRecord& s = Stages[static_cast<std::size_t>(i)];
        PrintRight(5, row, FormatNumber(i, "###"));
        if (IsSet(s.Analyse)) PrintRight(7, row, "A");
        PrintLeft(9, row, StageTypeName(s.Type));
        if (s.Type == stActiveSlopeChange || s.Type == stPassiveSlopeChange)
            PrintRight(45, row, FormatNumber(s.Angle, "###0.0"));
        else
            PrintRight(45, row, FormatNumber(s.Level, "###0.00"));
        PrintRight(51, row, FormatNumber(s.Load, field));
        PrintRight(57, row, FormatNumber(s.Offset, field));
        PrintRight(63, row, FormatNumber(s.Width, field));
        PrintRight(69, row, FormatNumber(s.Length, field));
    }
    ReportLine = row + 2;  // seven lines below the heading with no stage
}

// A page the results table goes on to: its title as continued, two lines
// above the headings.
void ContinueResults() {
    PageBreak();
    Heading(ReportLine, "Brief results - continued");
    ReportLine += 2;
}

std::string FosText(Single fos) {
    if (fos == 100000) return "N/A";
    if (fos > 100) return ">100.00";
    return FormatNumber(fos, "####0.00");
}

// One block of the brief results: the stage column, the five result columns
// on the first block, and props first..last.
void ResultBlock(bool first, int firstProp, int lastProp, int rows) {
    auto headings = [&](Single l) {
        PrintRight(8, l, "Stage");
        PrintRight(8, l + 1, "Ref.");
        if (first) {
            PrintRight(16, l, "Stability");
            PrintRight(16, l + 1, "Factor");
            PrintRight(24, l, "Req. toe");
            PrintRight(24, l + 1, "Level");
            PrintRight(24, l + 2, "m");
            PrintRight(32, l, "Max.");
            PrintRight(32, l + 1, "Bending");
            PrintRight(32, l + 2, "kNm/m");
            PrintRight(40, l, "Max.");
            PrintRight(40, l + 1, "Shear");
            PrintRight(40, l + 2, "kN/m");
        }
        for (int j = firstProp; j <= lastProp; ++j) {
            const Single c = static_cast<Single>(8 * (j - firstProp + 1) + 40);
            PrintRight(c, l, "Prop at");
            PrintRight(c, l + 1, FormatNumber(Props[static_cast<std::size_t>(j)].Level, "####0.00") + "m");
            PrintRight(c, l + 2, "kN/m");
        }
    };
    headings(ReportLine);
    ReportLine += 2;
    for (int j = 1; j <= rows; ++j) {
        Single line = ReportLine + 1;
        if (line > LinesPerPage) {
            ContinueResults();
            headings(ReportLine);
            ReportLine += 2;
            line = ReportLine + 1;
        }
        const StageResultRecord& r = StageResults[static_cast<std::size_t>(j)];
        // Forces that could not be determined are not zeros (the warnings say why).
        auto force = [&](Single v) {
            return IsSet(r.ForcesUndetermined) ? std::string("N/A") : FormatNumber(v, "#####0.0");
        };
        PrintRight(8, line, j <= AnalysedStageCount ? FormatNumber(r.StageNumber, "####0") : std::string("Design"));
        if (first) {
            PrintRight(16, line, FosText(r.Fos));
            PrintRight(24, line, r.RequiredToeLevel == 100000 ? std::string("N/A")
                                                          : FormatNumber(r.RequiredToeLevel, "####0.00"));
            PrintRight(32, line, force(r.MaxMoment));
            PrintRight(40, line, force(r.MaxShear));
        }
        // A prop's cell as the results grid shows it: blank in a stage row
        // where the prop is not in place, so that 0.0 is always a force found.
        // The "Design" row's cell of a prop that pulls in some stage holds
        // its compression here, and the pull stands under it on a line of
        // its own: the two would not fit one column.
        const bool design = j > AnalysedStageCount;
        bool pulls = false;
        for (int k = firstProp; k <= lastProp; ++k) {
            std::string cell = PropForceText(j, k);
            if (design && PropNotDeterminedReason(k).empty() && PropDesignPull(k) < 0) {
                cell = FormatNumber(r.PropForces[static_cast<std::size_t>(k)], "#####0.0");
                pulls = true;
            }
            if (!cell.empty()) PrintRight(static_cast<Single>(8 * (k - firstProp + 1) + 40), line, cell);
        }
        if (pulls) {
            ++line;
            if (line > LinesPerPage) {
                ContinueResults();
                headings(ReportLine);
                ReportLine += 2;
                line = ReportLine + 1;
            }
            PrintRight(8, line, "Tension");
            for (int k = firstProp; k <= lastProp; ++k)
                if (PropNotDeterminedReason(k).empty() && PropDesignPull(k) < 0)
                    PrintRight(static_cast<Single>(8 * (k - firstProp + 1) + 40), line,
                               FormatNumber(PropDesignPull(k), "#####0.0"));
        }
        ReportLine = line;
    }
}

// Why the brief has no results to print: empty when the last analysis
// stands for the project as it is and analysed at least one stage.
std::string MissingResults() {
    if (IsSet(AnalysisFailed)) return WallAnalysisFailureText();
    if (IsOutOfDate(kWallResults)) return NotAnalysedText(kWallAnalysisNotCurrentReason);
    if (AnalysedStageCount <= 0) return NotAnalysedText(kNoAnalysedStageReason);
    return {};
}

void Results() {
    // Without results the table would be headings over nothing: the
    // analysis' own reason stands in its place, and the run counts it.
    const std::string missing = MissingResults();
    if (!missing.empty()) {
        ReportRun.SectionsNotDesigned.push_back({"Brief results", missing});
        if (LinesPerPage - ReportLine < 3) PageBreak();
        Heading(ReportLine, "Brief results");
        ReportLine = PrintMessageLines(0, ReportLine + 2, missing, [] {
            PageBreak();
            return ReportLine;
        });
        return;
    }
    // The analysed stages and the envelope row, as the results grid shows them.
    int rows = AnalysisGridRows - 1;
    rows = std::min(rows, static_cast<int>(StageResults.size()) - 1);
    if (AnalysedStageCount == 0) rows = 0;
    rows = std::max(rows, 0);
    if (LinesPerPage - ReportLine < AnalysedStageCount + 3) PageBreak();
    Heading(ReportLine, "Brief results");
    ReportLine += 2;
    const int props = std::min<int>(ProjectHeader.PropCount, kMaxProps);
    ResultBlock(true, 1, std::min(props, kPropsPerBlock), rows);
    for (int first = kPropsPerBlock + 1; first <= props; first += kPropsPerBlock) {
        ReportLine += 2;
        if (LinesPerPage - ReportLine < 4) ContinueResults();
        ResultBlock(false, first, std::min(props, first + kPropsPerBlock - 1), rows);
    }
    // What the analysis warned of stands under the table, in its own words.
    const std::string warnings = WallAnalysisWarningsText();
    if (!warnings.empty())
        ReportLine = PrintMessageLines(0, ReportLine + 2, warnings, [] {
            PageBreak();
            return ReportLine;
        });
    // Rows whose forces print "N/A" say why under the table.
    const std::string noForces = WallForcesNotDeterminedText();
    if (!noForces.empty())
        ReportLine = PrintMessageLines(0, ReportLine + 2, noForces, [] {
            PageBreak();
            return ReportLine;
        });
}

}  // namespace

bool PrintBrief() {
    if (BriefRunning || ReportRunInProgress()) return false;
    BriefRunning = true;
    struct Done {
        ~Done() { BriefRunning = false; }
    } done;
    PageCount = 0;
    ReportRun.SectionsNotDesigned.clear();
    OutputDevice = DevicePrinter;
    OutputTarget* printer = OutputTargetFor(DevicePrinter);
    try {
        if (!printer) throw OutputDeviceError("no printer");
        SetUpPage();
        printer->Line(0, 0, 0, 0);
    } catch (const std::exception&) {
        platform::MsgBox("Default printer not valid or printing cancelled by user");
        return false;
    }
    try {
        NewPage();
        PrintPageHeader();
        platform::YieldToEvents();
        Sequence();
        if (LinesPerPage - ReportLine < 15) PageBreak();
        PrintCodeOfPracticeBlock(ReportLine, true);
        ReportLine += 17;
        Results();
    } catch (const std::exception&) {
        // A failure part-way leaves a printout that is not whole: it is not
        // sent as if it were.
        AbortPrinting = kTrue;
        platform::MsgBox(kReportFailedMessage);
        return false;
    }
    return true;
}
