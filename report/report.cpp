#include "report/report.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <exception>
#include <functional>

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/forces.h"
#include "design/design.h"
#include "model/appstate.h"
#include "model/format.h"
#include "model/records.h"
#include "model/results.h"
#include "model/settings.h"
#include "platform/platform.h"
#include "report/drawingscale.h"
#include "report/outputdevice.h"
#include "report/reportsections.h"
#include "report/wallpages.h"


const char* const kReportFailedMessage = "Error during printing\rAborting task!";

namespace {


bool Selected(Flag f) { return IsSet(f); }

// True when the run is to stop: a section asked for it.
bool Aborted() { return IsSet(AbortPrinting); }

std::string Today() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%d/%m/%Y", &tm);
    return buf;
}

// The page of an analysis that failed: its warning lines, each wrapped
// within the page.
void PrintAnalysisFailedPage() { PrintNotDesignedPage("Wall analysis", WallAnalysisFailureText()); }

// Whether the wall group prints a page of the warnings of a completed
// analysis: a finished document is not to pass its results off as free of
// what the window's warning box says of them.
bool AnalysisWarningsPrinted() { return !IsSet(AnalysisFailed) && !WallAnalysisWarningsText().empty(); }

// Why the wall pages built on the analysis cannot be printed from the
// results as they stand: the analysis was not brought up to date for the
// project as it is now. A failed analysis is not this: its own page says why.
bool WallResultsNotPrepared() { return IsOutOfDate(kWallResults) && !IsSet(AnalysisFailed); }

constexpr const char* kWallNotDesignedReason = "the wall design is not up to date";

// Whether WallDesign is the design of the wall as the project stands, a
// design that stood or one that failed for its own reason (an edit the
// design does not read, such as the tied wall's derived inputs, leaves it so).
bool WallDesignCurrent() { return WallDesign.tried != kNoRevision && WallDesign.tried == ProjectRevision(); }

constexpr const char* kEnvelopeLeftOutTitle = "Envelope of wall forces";

// Whether the envelope asked for cannot be given: the analysis stands, but
// with a single analysed stage there is nothing to envelop.
bool EnvelopeLeftOut() {
    return Selected(ProjectHeader.PrintSelEnvelope) && !IsSet(AnalysisFailed) && AnalysedStageCount == 1 &&
           !WallResultsNotPrepared();
}

// Whether pages of the run follow the envelope's place: the wall design, or
// a later section of the report that prints.
bool OtherPagesFollowEnvelope() {
    if (Selected(ProjectHeader.PrintSelWallDesign)) return true;
    for (const ReportSection& section : ReportSections()) {
        if (section.order <= kWallSectionOrder || !section.selected || !section.selected()) continue;
        if (!section.pageEstimate || section.pageEstimate() > 0) return true;
    }
    return false;
}

// The envelope left out says so where it would have stood, on a page of its
// own, in a report that prints other pages (a report of nothing but that
// note is not made: the run says why it printed nothing).
bool EnvelopeLeftOutPagePrinted() { return EnvelopeLeftOut() && (PageCount > 0 || OtherPagesFollowEnvelope()); }

// The wall group's preparation: the analysis up to date, then the design of
// the wall when its page is asked for.
void PrepareWallGroup() {
    const ProjectHeaderRecord& h = ProjectHeader;
    if (IsOutOfDate(kWallResults)) AnalyseWall();
    if (Selected(h.PrintSelWallDesign) && !WallResultsNotPrepared()) {
        DesignWall();
    }
}

// The wall group of the report, printed from the analysis and the design as
// they stand.
void PrintWallGroup() {
    const ProjectHeaderRecord& h = ProjectHeader;
    if (Selected(h.PrintSelWallInput)) {
        PrintWallInput();
        if (Aborted()) return;
    }
    const bool analysisPages = Selected(h.PrintSelStageDiagram) || Selected(h.PrintSelStageTable) ||
                               Selected(h.PrintSelStageGraphs) || Selected(h.PrintSelEnvelope);
    // Results of an earlier project are never printed as this one's: without
    // an analysis brought up to date there is no stage and no design.
    if (WallResultsNotPrepared()) {
        if (analysisPages || Selected(h.PrintSelWallDesign)) {
            PrintNotDesignedPage("Wall analysis", NotAnalysedText(kWallAnalysisNotCurrentReason));
            if (Aborted()) return;
        }
        return;
    }
    // An analysis that failed has no stage to print: its own messages say
    // why, in place of the stage pages.
    if (IsSet(AnalysisFailed) && analysisPages) {
        PrintAnalysisFailedPage();
        if (Aborted()) return;
    }
    if (AnalysisWarningsPrinted()) {
        PrintNotDesignedPage("Wall analysis", WallAnalysisWarningsText(), false);
        if (Aborted()) return;
    }
    const Integer stages = AnalysedStageCount;
    for (Integer i = 1; i <= stages; ++i) {
        if (i >= static_cast<Integer>(StageResults.size()) || !IsSet(StageResults[i].PrintFlag)) continue;
        ReportStageRef = StageResults[i].StageNumber;
        CurrentStageOrdinal = i;
        if (Selected(h.PrintSelStageDiagram)) {
            PrintStageDiagram();
            if (Aborted()) return;
        }
        if (Selected(h.PrintSelStageTable)) {
            PrintStageTable();
            if (Aborted()) return;
        }
        if (Selected(h.PrintSelStageGraphs)) {
            PrintStageGraphs();
            if (Aborted()) return;
        }
    }
    if (Selected(h.PrintSelEnvelope) && AnalysedStageCount > 1) {
        PrintEnvelope();
        if (Aborted()) return;
    } else if (EnvelopeLeftOutPagePrinted()) {
        PrintNotDesignedPage(kEnvelopeLeftOutTitle, EnvelopeLeftOutText(), false);
        if (Aborted()) return;
    }
    if (Selected(h.PrintSelWallDesign)) {
        if (!WallDesignCurrent())
            PrintNotDesignedPage("Structural design of wall", NotDesignedText(kWallNotDesignedReason));
        else if (WallDesign.ok || AnalysedStageCount != 0)
            PrintWallDesign();
        else
            PrintNotDesignedPage("Structural design of wall", WallDesign.reason);
        if (Aborted()) return;
    }
}

int WallPageEstimate() {
    const ProjectHeaderRecord& h = ProjectHeader;
    int pages = 0;
    if (Selected(h.PrintSelWallInput)) pages += 2;
    if (!WallResultsNotPrepared() && AnalysisWarningsPrinted()) pages += 1;
    for (int i = 1; i <= AnalysedStageCount && i < static_cast<int>(StageResults.size()); ++i) {
        if (!IsSet(StageResults[static_cast<std::size_t>(i)].PrintFlag)) continue;
        if (Selected(h.PrintSelStageDiagram)) pages += 1;
        if (Selected(h.PrintSelStageTable)) pages += 1;
        if (Selected(h.PrintSelStageGraphs)) pages += 2;
    }
    if (Selected(h.PrintSelEnvelope) && AnalysedStageCount > 1) pages += 2;
    if (EnvelopeLeftOut() && (pages > 0 || OtherPagesFollowEnvelope())) pages += 1;
    if (Selected(h.PrintSelWallDesign)) pages += 1;
    return pages;
}

[[maybe_unused]] const bool kWallSectionRegistered = RegisterReportSection(
    {kWallSectionOrder, "Wall", [] { return Selected(ProjectHeader.PrintSelWallGroup); }, WallPageEstimate,
     PrintWallGroup, PrepareWallGroup});

}  // namespace

bool ReportRunInProgress() { return FullReportRunning; }

void PrintNotDesignedPage(const std::string& title, const std::string& reason, bool failure) {
    if (failure) ReportRun.SectionsNotDesigned.push_back({title, reason});
    BeginReportPage(title);
    PrintMessageLines(0, 14, reason, [&] {
        BeginReportPage(title + " continued");
        return Single(14);
    });
}

std::string WallAnalysisFailureText() {
    for (char c : AnalysisWarningLable)
        if (c != '\r' && c != '\n' && c != ' ') return AnalysisWarningLable;
    return NotAnalysedText(kWallAnalysisFailedReason);
}

std::string WallAnalysisWarningsText() {
    std::string text;
    for (const std::string& line : WallResults.Warnings) {
        if (!text.empty()) text += '\r';
        text += line;
    }
    return text;
}

std::string WallForcesNotDeterminedLine(int stage) {
    return "The wall forces of stage " + std::to_string(stage) +
           " could not be determined: see the warnings of the analysis.";
}

std::string WallForcesNotDeterminedText() {
    std::string text;
    for (int stage : StagesWithoutWallForces()) {
        if (!text.empty()) text += '\r';
        text += WallForcesNotDeterminedLine(stage);
    }
    return text;
}

std::string EnvelopeLeftOutText() {
    const int n = AnalysedStageCount;
    std::string text = "The envelope is not printed: it needs at least two analysed stages, and the project has " +
                       std::to_string(n) + ".";
    if (n == 1 && StageResults.size() > 1)
        text += " The results of stage " + std::to_string(StageResults[1].StageNumber) +
                " are those of its own pages.";
    return text;
}

std::string NotAnalysedText(const std::string& reason) { return "Not analysed: " + reason; }

Single TextRoomFrom(Single column) { return (ColumnCount - column) * ColumnWidth; }

std::vector<std::string> WrapTextToWidth(const std::string& text, Single width) {
    // A UTF-8 sequence is never split: the length of the character at `at`.
    auto charLength = [](const std::string& t, std::size_t at) {
        std::size_t next = at + 1;
        while (next < t.size() && (static_cast<unsigned char>(t[next]) & 0xC0) == 0x80) ++next;
        return next - at;
    };
    std::vector<std::string> out;
    std::string paragraph;
    auto flush = [&] {
        // A line that fits is printed as it was written, blanks and all.
        if (paragraph.find_first_not_of(' ') != std::string::npos && TextWidthOnPage(paragraph) <= width) {
            out.push_back(paragraph);
            paragraph.clear();
            return;
        }
        std::string line;
        std::size_t at = 0;
        while (at < paragraph.size()) {
            while (at < paragraph.size() && paragraph[at] == ' ') ++at;
            if (at >= paragraph.size()) break;
            std::size_t end = paragraph.find(' ', at);
            if (end == std::string::npos) end = paragraph.size();
            std::string word = paragraph.substr(at, end - at);
            at = end;
            const std::string joined = line.empty() ? word : line + " " + word;
            if (TextWidthOnPage(joined) <= width) {
                line = joined;
                continue;
            }
            if (!line.empty()) out.push_back(line);
            line.clear();
            // A word wider than a whole line goes on in pieces, cut at a
            // character, each as wide as fits (at least one character, even
            // where nothing fits at all).
            while (!word.empty() && TextWidthOnPage(word) > width) {
                std::size_t cut = charLength(word, 0);
                while (cut < word.size()) {
                    const std::size_t more = cut + charLength(word, cut);
                    if (TextWidthOnPage(word.substr(0, more)) > width) break;
                    cut = more;
                }
                out.push_back(word.substr(0, cut));
                word.erase(0, cut);
            }
            line = word;
        }
        if (!line.empty()) out.push_back(line);
        paragraph.clear();
    };
    for (char c : text) {
        if (c == '\r' || c == '\n') flush();
        else paragraph += c;
    }
    flush();
    return out;
}

Single PrintRightClearOf(Single column, Single line, const std::string& text, Single clearOf) {
    if (text.empty()) return clearOf;
    TextAlign = 1;
    Single right = column * ColumnWidth;
    const Single left = right - TextWidthOnPage(text), blank = TextWidthOnPage(" ");
    if (ColumnWidth > 0 && left < clearOf + blank) {
        right += clearOf + blank - left;
        column = right / ColumnWidth;
    }
    PrintText(column, line, text);
    return right;
}

Single PrintMessageLines(Single column, Single line, const std::string& text, const std::function<Single()>& newPage,
                         Single rightEdge) {
    TextAlign = 0;
    Single room = TextRoomFrom(column);
    if (rightEdge > 0) room = std::min(room, rightEdge - column * ColumnWidth);
    for (const std::string& l : WrapTextToWidth(text, room)) {
        if (line > LinesPerPage && newPage) line = newPage();
        TextAlign = 0;
        PrintText(column, line, l);
        line += 1;
    }
    return line;
}

int ReportSectionsNotDesigned() { return static_cast<int>(ReportRun.SectionsNotDesigned.size()); }

const std::vector<NotDesignedSection>& ReportSectionsNotDesignedList() { return ReportRun.SectionsNotDesigned; }
int ReportValuesNotDetermined() { return ReportRun.ValuesNotDetermined; }
void CountValueNotDetermined() { ++ReportRun.ValuesNotDetermined; }

std::string GeneralNumber(Single value) { return NumberText(value); }
std::string GeneralNumber(Double value) { return NumberText(value); }

std::string LeadingBlankNumber(Single value) {
    const std::string t = NumberText(value);
    return value < 0 && t != "0" ? t : " " + t;
}

std::string ColumnNumber(double value, const char* pattern, int width) {
    if (!std::isfinite(value)) return "N/A";
    std::string text = FormatNumber(value, pattern);
    if (static_cast<int>(text.size()) <= width) return text;
    for (int digits = 2; digits >= 0; --digits) {
        // to_chars: a point whatever the locale.
        char buf[32];
        const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, digits);
        text.assign(buf, r.ptr);
        for (char& ch : text)
            if (ch == 'e') ch = 'E';
        if (static_cast<int>(text.size()) <= width) return text;
    }
    return text;
}

std::string CodeOfPracticeReportName(Single code) {
    if (code == 0) return "CIRIA R104 Burland and Potts Permanent Works";
    if (code == 1) return "CIRIA R104 Burland and Potts Temporary Works (Drained)";
    if (code == 2) return "CP2 - Code of practice on earth retaining structures";
    if (code == 3) return "BSC Piling Handbook (Sixth edition)";
    if (code == 7) return "Eurocode 7 ULS Design Approach 1 Combination 1";
    if (code == 8) return "Eurocode 7 ULS Design Approach 1 Combination 2";
    if (code == 9) return "Eurocode 7 SLS - Deflection calculation";
    if (code == 10) return "Custom parameters (user selection)";
    return "";
}

void EstimatePageCount() {
    int pages = 0;
    for (const ReportSection& section : ReportSections())
        if (section.pageEstimate && section.selected && section.selected()) pages += section.pageEstimate();
    PageEstimate = static_cast<Integer>(pages > 32767 ? 32767 : pages);
}

void PrintPageHeader() {
    DrawRuleBox(0, 0.35f, 180, 9.35f);
    DrawRule(0, 3.35f, 120, 3.35f);
    DrawRule(0, 6.35f, 120, 6.35f);
    DrawRule(120, 0.35f, 120, 9.35f);

    // The left block's texts stand from 1 mm to the rule at 120: a long
    // title or user name is shortened with "…" like the values on the right,
    // so that it never runs over "Engineer" or "Date".
    const Single left = 120 - 1 - 1;
    const auto fitLeft = [left](const std::string& text) {
        // A stored title is blank-padded: only its printed characters count,
        // and only they are printed.
        std::string shown = text;
        while (!shown.empty() && (shown.back() == ' ' || shown.back() == '\0')) shown.pop_back();
        return TextWidthOnPage(shown) <= left ? shown : FitTextToWidth(shown, left);
    };
    PrintText(1, 2, fitLeft(UserNameLine1));
    PrintTextAtPoint(fitLeft(UserNameLine2));
    PrintTextAtPoint("");
    PrintTextAtPoint("TARQ Velmora Version " + FormatNumber(ProgramVersion, "0.00"));
    PrintTextAtPoint("Design of embedded retaining walls and cofferdams");
    PrintTextAtPoint("");
    PrintTextAtPoint(fitLeft(ProjectHeader.MainTitle.trimmed()));
    PrintTextAtPoint(fitLeft(ProjectHeader.SubTitle.trimmed()));

    // The values stand in the header box from 141 mm to its edge at 180:
    // one too long is shortened inside it, a file name from its front so that
    // its end stays.
    const Single room = 180 - 141 - 1;
    std::string file = ProjectTitle;
    if (file.size() > 23) file = "..." + file.substr(file.size() - 20);
    if (TextWidthOnPage(file) > room) {
        std::string rest = ProjectTitle;
        while (!rest.empty() && TextWidthOnPage("\u2026" + rest) > room) {
            std::size_t next = 1;
            while (next < rest.size() && (static_cast<unsigned char>(rest[next]) & 0xC0) == 0x80) ++next;
            rest.erase(0, next);
        }
        file = "\u2026" + rest;
    }
    const char* labels[] = {"Page No", "Analysis", "", "Project", "File Name", "", "Engineer", "Date"};
    const std::string values[] = {std::to_string(ProjectHeader.FirstPageNumber + PageCount - 1),
                                  ProjectHeader.AnalysisRef.trimmed(),
                                  "",
                                  ProjectHeader.ProjectRef.trimmed(),
                                  file,
                                  "",
                                  ProjectHeader.EngineerRef.trimmed(),
                                  Today()};
    for (int k = 0; k < 8; ++k) {
        PrintTextAtX(122, static_cast<Single>(2 + k), labels[k]);
        PrintTextAtX(141, static_cast<Single>(2 + k), FitTextToWidth(values[k], room));
    }
    platform::YieldToEvents();
    ReportLine = 12;
}

void BeginReportPage(const std::string& title, const std::string& second) {
    NewPage();
    PrintPageHeader();
    if (LableBoldFlag == -1) BoldOn();
    PrintText(0, 12, title);
    if (!second.empty()) PrintText(0, 13, second);
    if (LableBoldFlag == -1) BoldOff();
}

void PrepareReport() {
    // A print command met while a run draws its pages prints nothing (see
    // PrintReport): nor may it compute under the pages being drawn.
    if (FullReportRunning) return;
    for (const ReportSection& section : ReportSections()) {
        if (section.selected && !section.selected()) continue;
        if (section.prepare) section.prepare();
    }
}

void PrintReport() {
    if (FullReportRunning) return;  // never a run inside a run
    FullReportRunning = true;
    struct Done {
        ~Done() { FullReportRunning = false; }
    } done;
    try {
        StageDiagramMode = kFalse;
        PageCount = 0;
        ReportRun.SectionsNotDesigned.clear();
        ReportRun.ValuesNotDetermined = 0;
        EstimatePageCount();
        SetUpPage();
        if (Aborted()) return;
        for (const ReportSection& section : ReportSections()) {
            if (section.selected && !section.selected()) continue;
            section.print();
            if (Aborted()) return;
        }
    } catch (const std::exception&) {
        AbortPrinting = kTrue;
        platform::MsgBox(kReportFailedMessage);
    }
}
