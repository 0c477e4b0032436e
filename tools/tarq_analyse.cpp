// Command-line driver: opens a project file through the program's own reader
// (with its upgrades of older versions) and optionally saves it again with
// the program's own writer. Messages that would be boxes go to standard error.
// After opening, the wall analysis runs and standard output gets the results
// grid as the Wall Analysis tab shows it (heading row first, one row per
// line, cells separated by tabs), then the lines of the analysis warning box;
// the messages of the reading and its analysis follow on standard error.
// With --forces the wall forces are written to FILE.csv as the "Export wall
// forces" button writes them. With --design the structural design of the
// wall follows: a line "Design checks", one tab-separated line per check
// (description, required, provided, units with 4 decimals, then "pass" or
// "fail"), then the design messages, one a line.
// With --tied the tie and anchor of the tied wall are designed as the Tied
// Wall tab designs them, and a line "Tied wall" follows, then key<TAB>value
// lines of the design stage, the tie load, spacing and count, the anchor's
// plan length and the forces its checks use, then a line "Tied wall checks"
// and one line per check: description, required, provided, units and pass,
// fail or N/A (numbers to 4 decimals); when the design warns of something
// beside its checks, a line "Tied wall warnings" and the warnings, one a line.
// A project without props has no tie: "Not designed: the project has no prop
// levels defined" follows the line "Tied wall".
// With --frames every cofferdam frame is designed and printed last: a line
// "Frame N", then its member end forces (a heading line, then member, kind,
// end 1 or 2, axial kN, shear kN, moment kNm) and its check table (a heading
// line, then one line per member case with the values of the check table
// window and "pass" or "fail"), all tab-separated with 4 decimals, then
// one line "Layout fails: " and where for each place where the frame's
// members run into each other (such a frame makes the exit status 1); a frame
// that cannot be designed prints "Analysis of frame N failed!" instead, and
// one whose prop no analysed stage holds prints "Not designed: " and why. A
// project without props prints a line "Frames" and "Not designed: the project
// has no prop levels defined".
// With --slip the slip circle search runs for the project's slip stage and its
// results follow the tied wall: a line "Slip circles", key<TAB>value lines
// (Method, Circles, Critical FOS, Centre X, Centre Y, Radius; "Critical
// FOS<TAB>none" alone when no circle is valid), then one line "Warning<TAB>"
// and the text for each warning of the search (the method it changed, a
// water profile it does not use, a minimum it did not locate), then a
// heading line and one line per circle (4 decimals; "N/A" for a circle
// without a factor). A search that its 200-circle limit stopped before it
// located the minimum is a calculation not completed (exit status 1).
//
// With --deflections the cumulative deflection of each analysed stage at
// every output level follows: a heading line of the stage numbers, then one
// line per level (the level, then each stage's deflection in mm with three
// decimals), tab-separated; a stage whose deflections are not determined
// prints "not determined" at every level, and the exit status is then 1.
// Levels above the wall's top have no row. After the rows, a line
// "Note<TAB>stage<TAB>text" for each place where a stage's deflections are
// held where the wall cannot have moved back (a stage that only adds
// restoring pressure or props without preload, the level of a prop taken
// out in compression).
// An analysis with partial factors above 1 has no deflections (the window
// and the report show none): the line "Deflections not shown for analysis
// with partial factors applied" stands in place of the table.
//
//   tarq-analyse PROJECT.ryn [--save OUT.ryn] [--forces FILE.csv] [--design] [--tied] [--frames] [--slip] [--deflections]
//
// A calculation that fails, or that cannot run because the wall analysis
// failed or analysed no stage or no analysed stage holds the prop it
// designs for, prints why in place of its results: the
// calculation's own message ("Analysis of frame N failed!"), or "Not
// designed: " and the reason.
//
// One rule for a section asked for, shared with tarq-print: a section that
// does not apply to the project (a tie or frames without props, deflections
// of a factored analysis) says so in place of its results and is no failure;
// a section that applies but cannot be designed or worked out prints why and
// makes the exit status 1.
//
// Exit status 0 on success; 1 when the project cannot be read or written,
// when the wall analysis did not run (no soils, no stage to analyse: the
// reason is on standard error), found no solution, could not determine the wall
// forces of a stage or could not work out the wall's stiffness, when the
// "Design" row's stability FOS, required toe level or a prop's force is not
// determined ("N/A"; the reason is on standard error), when a requested calculation failed or had no analysis to
// stand on, when a file it needs (the permissible stress table) could
// not be read (the program's message is on standard error), or when standard
// output could not be written (a full disk, a closed stream: the reason is
// on standard error); 2 for a wrong command line.
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/programstate.h"
#include "analysis/analysis.h"
#include "analysis/deflections.h"
#include "analysis/forces.h"
#include "model/results.h"
#include "analysis/forces_export.h"
#include "analysis/projectload.h"
#include "design/design.h"
#include "analysis/pframe.h"
#include "cofferdam/frame_checks.h"
#include "cofferdam/frame_model.h"
#include "cofferdam/frame_texts.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/defaults.h"
#include "model/diagnostics.h"
#include "model/format.h"
#include "model/projectfile.h"
#include "model/records.h"
#include "platform/platform.h"
#include "slipcircle/slipcircle.h"
#include "tiedwall/anchorsoils.h"
#include "tiedwall/tiedchecks.h"
#include "tiedwall/tiedwall.h"
#include "tools/driver_output.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: tarq-analyse PROJECT.ryn [--save OUT.ryn] [--forces FILE.csv] [--design] [--tied] "
                 "[--frames] [--slip] [--deflections]\n"
                 "Exit status: 0 success; 1 a file could not be read or written (standard output included), the "
                 "analysis failed or did not run, or a requested calculation that applies to the project failed; 2 a "
                 "wrong command line. A calculation that does not apply (a tie or frames without props, deflections "
                 "with partial factors) says so and is no failure.\n");
    return 2;
}

// One line on standard error with why the run is not a success, after what
// standard output holds so far.
void Reason(const std::string& why) {
    driver::FlushOutput();
    std::fprintf(stderr, "tarq-analyse: %s\n", why.c_str());
}

// A section's reason without the "Not designed: " its page puts before it.
std::string BareReason(std::string why) {
    const std::string lead = NotDesignedText("");
    if (why.compare(0, lead.size(), lead) == 0) why.erase(0, lead.size());
    return why;
}

// A section that cannot stand for want of a wall analysis adds nothing to
// the line that says the analysis did not stand.
bool WallAnalysisStood() { return WallAnalysisProblem(AnalysisFailed, AnalysedStageCount) == nullptr; }

// The program's start-up: the data and documents folders, the section
// catalogues and a fresh program state. The settings stay as the program
// holds them before any read. The files supplied with the program (the
// permissible stress table) are found as the window finds them: in the data
// folder, else beside the program, else in the installation's share folder.
void StartUp() {
    StartOptions start;
    start.programFolder = platform::Current().ProgramLocation();
    driver::PrintDiagnostics(StartProgram(start));
    // What the reader and the calculations have to tell the user goes to
    // standard error, in the order given.
    Ui().ShowDiagnostics = driver::PrintDiagnostics;
}

void PrintCells(const std::vector<std::string>& cells) {
    std::string line;
    for (std::size_t c = 0; c < cells.size(); ++c) {
        if (c) line += '\t';
        line += cells[c];
    }
    std::printf("%s\n", line.c_str());
}

// The results grid (no data rows without analysed stages) and the warning box.
void PrintResults() {
    PrintCells(ResultHeadingTexts());
    if (AnalysedStageCount > 0)
        for (int k = 1; k <= AnalysedStageCount + 1; ++k) PrintCells(ResultRowTexts(k));
    std::string line;
    for (char c : AnalysisWarningLable) {
        if (c == '\r') {
            std::printf("%s\n", line.c_str());
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) std::printf("%s\n", line.c_str());
    driver::FlushOutput();
}

// The wall design of the analysed project: its checks, then its messages.
bool PrintDesign() {
    const WallDesignResult& design = DesignWall();
    std::printf("Design checks\n");
    for (int i = 1; i <= DesignCheckCount; ++i) {
        const DesignCheckRecord& c = DesignChecks[std::size_t(i)];
        std::string description = c.Description.trimmed();
        description.erase(0, description.find_first_not_of(' '));
        std::string units = c.Units.trimmed();
        units.erase(0, units.find_first_not_of(' '));
        PrintCells({description, FormatNumber(c.Required, "0.0000"), FormatNumber(c.Provided, "0.0000"), units,
                    CheckPasses(c) ? "pass" : "fail"});
    }
    for (const std::string& m : DesignMessages) std::printf("%s\n", m.c_str());
    // The reason of a design that could not be made, unless its message is
    // already among the design's own.
    if (!design.ok && (DesignMessages.empty() || DesignMessages.back() != design.reason))
        std::printf("%s\n", design.reason.c_str());
    driver::FlushOutput();
    if (!design.ok && WallAnalysisStood()) Reason("the wall is not designed: " + BareReason(design.reason));
    return design.ok;
}

std::string Decimals(double v) { return FormatNumber(v, "0.0000"); }

// The tied wall design as the Tied Wall tab shows it, and its checks.
bool PrintTiedWall() {
    UpdateTiedWallDesign();
    std::printf("Tied wall\n");
    if (!TiedWallDesign.ok) {
        std::printf("%s\n", TiedWallDesign.reason.c_str());
        driver::FlushOutput();
        // No tie to design on a wall without props: said, and no failure.
        if (SectionDoesNotApply(TiedWallDesign.reason)) return true;
        const std::string unheld = PropNotDeterminedReason(1);
        if (ProjectHeader.PropCount > 0 && !WallAnalysisProblem(AnalysisFailed, AnalysedStageCount) && !unheld.empty())
            std::fprintf(stderr, "tarq-analyse: the tied wall is not designed: %s\n", unheld.c_str());
        else
            std::fprintf(stderr, "tarq-analyse: the tied wall needs an analysed stage and a prop\n");
        driver::FlushOutput();
        return false;
    }
    const TiedWallInputRecord& t = TiedWallInput;
    const bool continuous = IsSet(t.ContinuousAnchor);
    PrintCells({"Design stage", std::to_string(TieStage)});
    PrintCells({"Tie load", Decimals(TieCheckLoad)});
    PrintCells({"Tie spacing", Decimals(t.TieSpacing)});
    PrintCells({"Tie spacing at anchor", Decimals(AnchorTieSpacing)});
    PrintCells({"Ties per anchor", continuous ? std::string("N/A") : std::to_string(t.TiesPerBlock)});
    PrintCells({"Anchor plan length", Decimals(AnchorPlanLength)});
    PrintCells({"Tie vertical angle", Decimals(TieVerticalAngle)});
    PrintCells({"Tie plan angle", Decimals(TiePlanAngle)});
    PrintCells({"Tie force on anchor", Decimals(BlockTieForce)});
    if (t.AnchorType == 2) {
        PrintCells({"Anchor vertical load", Decimals(AnchorVerticalLoad)});
        PrintCells({"Front pile load", Decimals(FrontPileLoad)});
        PrintCells({"Rear pile load", Decimals(RearPileLoad)});
    } else {
        PrintCells({"Anchor top level", Decimals(AnchorTopLevel)});
        PrintCells({"Anchor bottom level", Decimals(AnchorBottomLevel)});
        PrintCells({"Active force per metre", Decimals(AnchorActiveForcePerMetre)});
        PrintCells({"Passive force per metre", Decimals(AnchorPassiveForcePerMetre)});
        PrintCells({"Active force on anchor", Decimals(AnchorActiveForce)});
        PrintCells({"Passive force on anchor", Decimals(AnchorPassiveForce)});
        PrintCells({"Wedge side friction", Decimals(WedgeSideFriction)});
    }
    std::printf("Tied wall checks\n");
    for (int i = 0; i < TiedCheckCount; ++i) {
        const TiedCheckRecord& r = TiedChecks[std::size_t(i)];
        PrintCells({r.Description.trimmed(), IsSet(r.RequiredUnknown) ? std::string("N/A") : Decimals(r.Required),
                    IsSet(r.ProvidedUnknown) ? std::string("N/A") : Decimals(r.Provided), r.Units.trimmed(),
                    TiedCheckVerdictText(r)});
    }
    if (!TiedWallDesign.Warnings.empty()) {
        std::printf("Tied wall warnings\n");
        for (const std::string& w : TiedWallDesign.Warnings) std::printf("%s\n", w.c_str());
    }
    driver::FlushOutput();
    return true;
}

// A value with 4 decimals and '.'; a value that rounds to zero is 0.0000
// whatever its sign.
std::string Fixed4(double v) {
    if (std::fabs(v) < 0.00005) v = 0;
    return FormatNumber(v, "0.0000");
}

// Every frame designed in turn, each printed from its own result: member
// end forces and the check table. False
// when a frame could not be designed, or could not be checked in full for
// want of the permissible stress table.
bool PrintFrames() {
    // No frame to design on a wall without props: said, and no failure
    // unless the wall analysis itself did not stand.
    if (ProjectHeader.PropCount <= 0) {
        const char* problem = WallAnalysisProblem(AnalysisFailed, AnalysedStageCount);
        std::printf("Frames\n%s\n", NotDesignedText(problem ? problem : kNoPropReason).c_str());
        driver::FlushOutput();
        return problem == nullptr;
    }
    bool all = true;
    for (int f = 1; f <= ProjectHeader.PropCount && f <= kMaxProps; ++f) {
        const FrameDesignResult& design = DesignFrame(f);
        std::printf("Frame %d\n", f);
        if (!design.ok) {
            std::printf("%s\n", design.reason.c_str());
            const std::string unheld = PropNotDeterminedReason(f);
            if (WallAnalysisStood())
                Reason("frame " + std::to_string(f) + " is not designed: " +
                       (unheld.empty() ? BareReason(design.reason) : unheld));
            all = false;
            continue;
        }
        for (int row = 1; row <= kFrameCheckRows; ++row)
            if (IsSet(design.PbcNotDetermined[std::size_t(row)])) all = false;
        const SolvedFrameModel& solved = *design.Solved;
        if (const std::string none = PropNoForceLine(f, "frame", static_cast<Single>(solved.DesignLoad)); !none.empty())
            std::printf("%s\n", none.c_str());
        PrintCells({"Member", "Kind", "End", "Axial kN", "Shear kN", "Moment kNm"});
        for (int m = 1; m <= solved.MemberCount(); ++m) {
            const MemberForceRecord& e = solved.EndForces[std::size_t(m)];
            const std::string n = std::to_string(m), kind = FrameMemberKind(design, m);
            PrintCells({n, kind, "1", Fixed4(e.AxialStart), Fixed4(e.ShearStart), Fixed4(e.MomentStart)});
            PrintCells({n, kind, "2", Fixed4(e.AxialEnd), Fixed4(e.ShearEnd), Fixed4(e.MomentEnd)});
        }
        std::vector<std::string> heading{"Check"};
        for (int k = 1; k <= kFrameCheckProperties; ++k)
            heading.push_back(FrameCheckLabel(k) + " " + FrameCheckUnits(k));
        heading.push_back("Result");
        PrintCells(heading);
        for (int row = 1; row <= kFrameCheckRows; ++row) {
            if (!FrameCheckRowShown(design, row)) continue;
            std::vector<std::string> cells{FrameCheckCaption(row)};
            for (int k = 1; k <= kFrameCheckProperties; ++k)
                cells.push_back(FrameCheckValueDetermined(design, row, k) ? Fixed4(FrameCheckValue(design, row, k))
                                                                          : kNotDeterminedText);
            cells.push_back(design.FrameChecks[std::size_t(row)].CheckStatus <= 2 ? "pass" : "fail");
            PrintCells(cells);
        }
        // A frame whose members run into each other cannot be built as laid
        // out: said under its table, and the run is not a success.
        for (const std::string& fault : FrameLayoutFaultTexts(design)) std::printf("%s\n", fault.c_str());
        if (!design.LayoutFaults.empty()) {
            Reason("frame " + std::to_string(f) + " cannot be built as laid out: its members run into each other");
            all = false;
        }
    }
    driver::FlushOutput();
    return all;
}

// The slip circle search of the slip stage and its results.
bool PrintSlipCircles() {
    const SlipResult& search = AnalyseSlipCircles();
    if (!search.searched) {
        std::printf("Slip circles\n%s\n", search.reason.c_str());
        if (WallAnalysisStood()) Reason("the slip circles are not searched: " + BareReason(search.reason));
        else driver::FlushOutput();
        return false;
    }
    auto number = [](Single v) { return FormatNumber(v, "0.0000;-0.0000"); };
    auto factor = [&](Single f) { return f == kSlipNoFactor ? std::string("N/A") : number(f); };
    std::printf("Slip circles\n");
    std::printf("Method\t%s\n", SlipInput.Method == 0 ? "Swedish" : "Bishop");
    std::printf("Circles\t%ld\n", static_cast<long>(SlipCount));
    if (CriticalSlip > 0) {
        const SlipRecord& c = Slips[CriticalSlip];
        std::printf("Critical FOS\t%s\n", factor(c.FOS).c_str());
        std::printf("Centre X\t%s\n", number(c.CentreX).c_str());
        std::printf("Centre Y\t%s\n", number(c.CentreY).c_str());
        std::printf("Radius\t%s\n", number(c.Radius).c_str());
    } else {
        std::printf("Critical FOS\tnone\n");
    }
    for (std::string w : search.warnings) {
        std::replace(w.begin(), w.end(), '\r', ' ');
        std::printf("Warning\t%s\n", w.c_str());
    }
    PrintCells({"Centre X", "Centre Y", "Radius", "FOS"});
    for (Long i = 1; i <= SlipCount; ++i) {
        const SlipRecord& s = Slips[i];
        PrintCells({number(s.CentreX), number(s.CentreY), number(s.Radius), factor(s.FOS)});
    }
    driver::FlushOutput();
    return !search.limitReached;
}

constexpr const char* kDeflectionsNotShownText = "Deflections not shown for analysis with partial factors applied";

// The cumulative deflections of the analysed stages at the output levels; a
// stage whose deflections are not determined says so at every level. False
// when any analysed stage's deflections are not determined.
bool PrintDeflections() {
    // Deflections of a factored analysis mean nothing: the window and the
    // report show none, and the warnings say why. No failure: they do not
    // apply to such an analysis.
    if (!IsSet(DeflectionsValid) && !WallAnalysisProblem(AnalysisFailed, AnalysedStageCount)) {
        std::printf("%s\n", kDeflectionsNotShownText);
        driver::FlushOutput();
        return true;
    }
    std::vector<std::string> heading{"Level"};
    for (int k = 1; k <= AnalysedStageCount; ++k) heading.push_back(std::to_string(StageResults[k].StageNumber));
    PrintCells(heading);
    // The wall analysis that did not stand has said so already.
    if (IsOutOfDate(kWallResults)) return false;
    const int count = std::min<int>(OutputLevelCount, static_cast<int>(OutputLevels.size()) - 1);
    for (int j = 1; j <= count; ++j) {
        const int i = OutputLevels[j];
        if (i < 1 || i > CalcLevelCount || i > WallDeflections.LastRow()) continue;
        // Above the wall's top (a later fill's level) there is no wall to deflect.
        if (!DeflectionRowOnWall(i)) continue;
        std::vector<std::string> cells{FormatNumber(CalcLevels[i].Level, "0.000")};
        for (int k = 1; k <= AnalysedStageCount && k <= WallDeflections.LastCol(); ++k) {
            if (!DeflectionsDetermined(k)) {
                cells.push_back(kDeflectionsNotDeterminedText);
                continue;
            }
            // A deflection that rounds to nothing prints as 0.000, never -0.000.
            const Single d = WallDeflections(i, k);
            cells.push_back(FormatNumber(std::fabs(d) < 0.0005f ? 0.0f : d, "0.000"));
        }
        PrintCells(cells);
    }
    // Where a stage's deflections are held where the wall cannot have moved back.
    for (int k = 1; k <= AnalysedStageCount; ++k)
        for (const std::string& note : DeflectionNotes(k))
            PrintCells({"Note", std::to_string(StageResults[k].StageNumber), note});
    driver::FlushOutput();
    bool all = AnalysedStageCount > 0;  // no stage analysed: none determined
    for (int k = 1; k <= AnalysedStageCount; ++k)
        if (!DeflectionsDetermined(k)) {
            Reason("the deflections of stage " + std::to_string(StageResults[k].StageNumber) + " are not determined");
            all = false;
        }
    return all;
}

int Run(int argc, char** argv) {
    std::string project, saveTo, forces;
    bool deflections = false;
    bool design = false;
    bool frames = false;
    bool tied = false;
    bool slip = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--design") {
            design = true;
        } else if (a == "--frames") {
            frames = true;
        } else if (a == "--slip") {
            slip = true;
        } else if (a == "--tied") {
            tied = true;
        } else if (a == "--save" || a == "--forces") {
            if (i + 1 >= argc) return Usage();
            (a == "--save" ? saveTo : forces) = argv[++i];
        } else if (a == "--deflections") {
            deflections = true;
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            return Usage();
        } else if (project.empty()) {
            project = a;
        } else {
            return Usage();
        }
    }
    if (project.empty()) return Usage();

    StartUp();
    ProjectPath = project;
    ProjectTitle = FileNamePart(project);
    // What reading and its analysis have to say (an amended value, the
    // finite element warning) follows the table: the output starts with the
    // table's heading line in every run, and a reader of both streams
    // together sees the messages after the rows they are about.
    Diagnostics held;
    Ui().ShowDiagnostics = [&held](const Diagnostics& list) { Append(held, list); };
    const bool read = ReadProjectFile().ok;  // reading analyses the wall
    Ui().ShowDiagnostics = driver::PrintDiagnostics;
    if (!read) {
        driver::PrintDiagnostics(held);
        return 1;
    }
    PrintResults();
    driver::PrintDiagnostics(held);
    // "no solution" and a wall stiffness that "cannot be calculated" are
    // failures of the analysis itself, whatever else it printed.
    int status = IsSet(AnalysisFailed) || IsSet(WallStiffnessUnknown) ? 1 : 0;
    if (IsSet(WallStiffnessUnknown)) Reason("the wall stiffness could not be calculated from the wall design values");
    // So is an analysis that did not run (no soils, no stage to analyse).
    if (driver::WallAnalysisDidNotStand("tarq-analyse")) status = 1;
    // So are wall forces that could not be determined (the rows show "N/A").
    for (int stage : StagesWithoutWallForces()) {
        Reason("the wall forces of stage " + std::to_string(stage) + " could not be determined");
        status = 1;
    }
    if (driver::DesignRowUndetermined("tarq-analyse")) status = 1;
    if (driver::PropDesignForcesUndetermined("tarq-analyse")) status = 1;
    if (deflections && !PrintDeflections()) status = 1;
    if (design && !PrintDesign()) status = 1;
    if (tied && !PrintTiedWall()) status = 1;
    if (slip && !PrintSlipCircles()) status = 1;

    if (!saveTo.empty()) {
        ProjectPath = saveTo;
        ProjectTitle = FileNamePart(saveTo);
        if (!WriteProjectFile()) return 1;
    }
    if (!forces.empty()) {
        std::string problem = WallForcesExportProblem();
        for (char& c : problem)
            if (c == '\r') c = ' ';
        if (!problem.empty()) {
            std::fprintf(stderr, "tarq-analyse: %s\n", problem.c_str());
            return 1;
        }
        std::string error;
        if (!WriteWallForcesFile(forces, error)) {
            std::fprintf(stderr, "tarq-analyse: the wall forces could not be written to %s: %s\n", forces.c_str(),
                         error.c_str());
            return 1;
        }
    }
    // Last, so that a saved copy holds the project as it was read.
    if (frames && !PrintFrames()) status = 1;
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    IgnoreFileSizeSignal();
    KeepStandardStreamsOpen();
    return driver::FinishOutput("tarq-analyse", Run(argc, argv));
}
