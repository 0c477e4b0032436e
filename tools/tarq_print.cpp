// Command-line driver of the report pages and drawings, without a window
// (it runs offscreen). Pages go through the same output-device layer and the
// same printer and preview targets as in the program.
//
//   tarq-print PROJECT.ryn --pdf OUT.pdf [--sections LIST] [--stages all|N,M]
//              [--first-page N]
//   tarq-print PROJECT.ryn --brief OUT.pdf
//   tarq-print PROJECT.ryn --dxf VIEW OUT.dxf | --bmp VIEW OUT.bmp
//   tarq-print --selftest [--pdf OUT.pdf] [--dxf test OUT.dxf] [--bmp test OUT.bmp]
//              [--preview-dir DIR]
//
// With a project: --pdf prints the report of the project's own selection, or
// of the sections LIST names (comma-separated: input, diagram, table, graphs,
// envelope, design, slip-grid, slip-stage, slip-section, slip-results,
// slip-slices, or slip-all for the five slip circle sections; tied-input,
// tied-calc, tied-section, tied-plan, or tied-all for the four tied wall
// pages; cofferdam-input,
// cofferdam-forces, cofferdam-check, cofferdam-section, cofferdam-plan,
// cofferdam-layouts, or cofferdam-all for the whole cofferdam section, whose
// frame pages are those of the frames the project prints); --stages chooses
// the analysed stages printed (all, or stage numbers); --first-page sets the number of the first page (a
// whole number from 1 to 900, as the Printing tab takes it). --brief
// prints the brief printout. --dxf and --bmp export a drawing: VIEW is
// section (or cofferdam-section), plan (or cofferdam-plan), frameN, or
// frame-layout for frame 1.
//
// --selftest forms a fixed three-page test document on every target: the
// printer (a PDF file; --pdf names it), the two page previews (kept in
// memory; --preview-dir writes their pages there as image01.bmp ..., the
// folder made when it is not there) and a
// DXF file (--dxf, view "test"). --bmp saves the last preview page, the test
// drawing as the preview window shows it.
//
// A section whose calculation failed or never ran prints one page saying why
// in place of its pages. One rule, shared with tarq-analyse: a section that
// does not apply to the project (the tied wall or the frame pages of a wall
// without props) prints "Not designed: the project has no prop levels
// defined" and is no failure; a section that applies but cannot be designed
// prints why and makes the exit status 1. The envelope of a project with
// fewer than two analysed stages is left out with its reason on standard
// error: no failure when the run prints other pages, and nothing written
// when it prints none.
//
// Exit status 0 on success, 1 when a file cannot be read or written, a page
// cannot be formed, the wall analysis failed or did not run (no soils, no
// stage to analyse; whatever was asked for), a drawing's analysis cannot be
// brought up to date, or a
// calculation the report or drawing needs failed or was not completed (a
// slip circle search stopped by its 200-circle limit; the reason is on standard
// error and, for a report section, on its page; pages that print a value as
// not determined, for want of the permissible stress table, count as such,
// as do the wall forces of a stage that could not be determined and, for
// pages, a "Design" row whose stability FOS, required toe level or a prop's
// force is "N/A"; a drawing without the frame it shows is not written at
// all, while one that does not show the part that failed is written with a
// warning), or a cofferdam frame printed or drawn cannot be built as laid out
// (its members run into each other; its pages say where, and a drawing that
// shows it is not written: the reason, with where, is on standard error),
// 2 for a wrong command line. Nothing is written to standard output; should
// anything be and fail to be written, the status is 1 as well.
#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/programstate.h"
#include "analysis/projectload.h"
#include "model/diagnostics.h"
#include "model/appstate.h"
#include "model/binio.h"
#include "model/catalogues.h"
#include "model/defaults.h"
#include "model/projectfile.h"
#include "model/records.h"
#include "model/results.h"
#include "analysis/analysis.h"
#include "analysis/forces.h"
#include "model/settings.h"
#include "model/viewstate.h"
#include "platform/canvas.h"
#include "cofferdam/cofferdamdrawings.h"
#include "cofferdam/cofferdampages.h"
#include "report/drawingscale.h"
#include "report/dxf.h"
#include "report/export.h"
#include "report/outputdevice.h"
#include "report/report.h"
#include "report/testdocument.h"
#include "report/wallpages.h"
#include "platform/platform.h"
#include "report/ui/pagetargets.h"
#include "tools/driver_output.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: tarq-print PROJECT.ryn --pdf OUT.pdf [--sections LIST] [--stages all|N,M] [--first-page N]\n"
                 "       tarq-print PROJECT.ryn --brief OUT.pdf\n"
                 "       tarq-print PROJECT.ryn --dxf VIEW OUT.dxf | --bmp VIEW OUT.bmp\n"
                 "       tarq-print --selftest [--pdf OUT.pdf] [--dxf test OUT.dxf] [--bmp test OUT.bmp]"
                 " [--preview-dir DIR]\n"
                 "\n"
                 "LIST, comma-separated section names:\n"
                 "  wall:      input, diagram, table, graphs, envelope, design\n"
                 "  slip:      slip-grid, slip-stage, slip-section, slip-results, slip-slices, slip-all\n"
                 "  tied wall: tied-input, tied-calc, tied-section, tied-plan, tied-all\n"
                 "  cofferdam: cofferdam-input, cofferdam-forces, cofferdam-check, cofferdam-section,\n"
                 "             cofferdam-plan, cofferdam-layouts, cofferdam-all\n"
                 "VIEW:\n"
                 "  section (or cofferdam-section)  the cross section through the wall\n"
                 "  plan (or cofferdam-plan)        the plan on the wall layout\n"
                 "  frameN                          the plan of frame N (1 to the number of props)\n"
                 "  frame-layout                    the plan of frame 1\n"
                 "Exit status: 0 success; 1 a file could not be read or written (standard output included), the "
                 "wall analysis failed or did not run, a calculation the pages or drawing need failed, or a frame "
                 "printed or drawn cannot be built as laid out; 2 a wrong "
                 "command line. A section that does not apply (a tie or frames without props) says so on its page "
                 "and is no failure.\n");
    return 2;
}

// The first page number as the Printing tab's page number box takes it: a
// whole number from 1 to 900. Anything else is a wrong command line.
constexpr int kFirstPageLowest = 1, kFirstPageHighest = 900;
bool FirstPageNumberArgument(const std::string& text, Integer& page) {
    if (text.empty()) return false;
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
        if (n > kFirstPageHighest) return false;
    }
    if (n < kFirstPageLowest || n > kFirstPageHighest) return false;
    page = static_cast<Integer>(n);
    return true;
}

struct Options {
    bool selftest = false;
    std::string project, pdf, brief, dxfView, dxf, bmpView, bmp, previewDir, sections, stages;
    Integer firstPage = 0;  // 0: the project's own
};

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        if (a == "--selftest") o.selftest = true;
        else if (a == "--pdf") {
            if (!next(o.pdf)) return false;
        } else if (a == "--dxf") {
            if (!next(o.dxfView) || !next(o.dxf)) return false;
        } else if (a == "--bmp") {
            if (!next(o.bmpView) || !next(o.bmp)) return false;
        } else if (a == "--preview-dir") {
            if (!next(o.previewDir)) return false;
        } else if (a == "--brief") {
            if (!next(o.brief)) return false;
        } else if (a == "--sections") {
            if (!next(o.sections)) return false;
        } else if (a == "--stages") {
            if (!next(o.stages)) return false;
        } else if (a == "--first-page") {
            std::string text;
            if (!next(text)) return false;
            if (!FirstPageNumberArgument(text, o.firstPage)) {
                std::fprintf(stderr, "tarq-print: --first-page takes a whole number from %d to %d, not \"%s\"\n",
                             kFirstPageLowest, kFirstPageHighest, text.c_str());
                return false;
            }
        } else if (!a.empty() && a[0] != '-' && o.project.empty()) {
            o.project = a;
        } else {
            return false;
        }
    }
    if (o.selftest) {
        if (!o.project.empty() || !o.brief.empty()) return false;
        if (!o.dxf.empty() && o.dxfView != "test") return false;
        if (!o.bmp.empty() && o.bmpView != "test") return false;
        return true;
    }
    if (o.project.empty()) return false;
    return !o.pdf.empty() || !o.brief.empty() || !o.dxf.empty() || !o.bmp.empty();
}

// The start-up the pages rely on: folders, the section catalogues, the
// project defaults and the settings as a new machine has them.
void StartUp() {
    StartOptions start;
    // The tables supplied with the program are found beside it.
    start.programFolder = QCoreApplication::applicationDirPath().toStdString() + "/";
    start.settings = StartSettings::Defaults;
    driver::PrintDiagnostics(StartProgram(start));
    InstallCofferdamDrawings();
    // What the reader and the calculations have to tell the user goes to
    // standard error, in the order given.
    Ui().ShowDiagnostics = driver::PrintDiagnostics;
}

// A reason as its page prints it, on standard error: its lines (a carriage
// return or a line feed ends one, blank ones are left out), the first after
// `lead`, the others under it indented by `indent` blanks.
void PrintReason(const std::string& lead, const std::string& reason, int indent) {
    std::vector<std::string> lines(1);
    for (char c : reason) {
        if (c == '\r' || c == '\n') lines.emplace_back();
        else lines.back() += c;
    }
    bool first = true;
    for (const std::string& line : lines) {
        if (line.find_first_not_of(' ') == std::string::npos) continue;
        if (first) std::fprintf(stderr, "%s%s\n", lead.c_str(), line.c_str());
        else std::fprintf(stderr, "%*s%s\n", indent, "", line.c_str());
        first = false;
    }
    if (first) std::fprintf(stderr, "%s\n", lead.c_str());
}

// A preview picture `heightPx` high shaped to the printer page.
std::unique_ptr<PreviewTarget> MakePreview(const PrinterTarget& printer, int heightPx) {
    const double w = printer.PageWidth(), h = printer.PageHeight();
    const int widthPx = static_cast<int>(heightPx * w / h + 0.5);
    return std::make_unique<PreviewTarget>(widthPx, heightPx, w, h);
}

// Forms the test document on a preview and keeps its last page as the run's
// caller does.
void RunOnPreview(Integer device, PreviewTarget& preview) {
    SetOutputTarget(device, &preview);
    OutputDevice = device;
    AbortPrinting = kFalse;
    PrintTestDocument();
    preview.SavePageImage(PageCount);
}

int SelfTest(const Options& o) {
    // The folder of the page images is made first, as the files' own folders
    // are not: a folder that cannot be made stops the test before anything
    // is written.
    if (!o.previewDir.empty()) {
        std::error_code made;
        std::filesystem::create_directories(o.previewDir, made);
        if (made || !std::filesystem::is_directory(o.previewDir)) {
            std::fprintf(stderr, "%s: cannot make the folder: %s\n", o.previewDir.c_str(),
                         (made ? made : std::make_error_code(std::errc::not_a_directory)).message().c_str());
            return 1;
        }
    }
    const std::string pdfPath = o.pdf;
    // Without --pdf the document still goes to a PDF printer, in a private
    // folder, and is then thrown away.
    QTemporaryDir scratch;
    std::unique_ptr<PrinterTarget> printer = PrinterTarget::ForPdf(
        pdfPath.empty() ? JoinPath(scratch.path().toStdString(), "selftest.pdf") : pdfPath);
    SetOutputTarget(DevicePrinter, printer.get());

    // The printer.
    OutputDevice = DevicePrinter;
    AbortPrinting = kFalse;
    PrintTestDocument();
    std::string error;
    if (pdfPath.empty()) {
        printer->CancelDocument();
    } else if (!printer->EndDocument(error)) {
        std::fprintf(stderr, "%s: %s\n", pdfPath.c_str(), error.c_str());
        return 1;
    }

    // The two previews, at the sizes of the Printing tab and of the preview
    // window.
    std::unique_ptr<PreviewTarget> tabPreview = MakePreview(*printer, 700);
    std::unique_ptr<PreviewTarget> windowPreview = MakePreview(*printer, 1400);
    RunOnPreview(DeviceMainPreview, *tabPreview);
    RunOnPreview(DevicePreviewWindow, *windowPreview);
    if (!o.previewDir.empty()) {
        for (const auto& [page, image] : windowPreview->Pages()) {
            const std::string path = JoinPath(o.previewDir, PageImageName(page));
            if (!SaveBitmapFile(image, path, error, windowPreview->PageWidth(), windowPreview->PageHeight())) {
                std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
                return 1;
            }
        }
    }
    if (!o.bmp.empty()) {
        const QImage* last = windowPreview->PageImage(PageCount);
        if (!last || !SaveBitmapFile(*last, o.bmp, error, windowPreview->PageWidth(), windowPreview->PageHeight())) {
            std::fprintf(stderr, "%s: %s\n", o.bmp.c_str(), last ? error.c_str() : "no page");
            return 1;
        }
    }

    // The DXF file: the test drawing at scale 1 about the origin.
    if (!o.dxf.empty()) {
        const bool ok = ExportDxf(o.dxf,
                                  [] {
                                      DrawingScale = 1;
                                      DrawingCentreX = 0;
                                      DrawingCentreY = 0;
                                      SetPen(0);
                                      TextAlign = 0;
                                      DrawTestDrawing();
                                  },
                                  error);
        if (!ok) {
            std::fprintf(stderr, "%s: %s\n", o.dxf.c_str(), error.c_str());
            return 1;
        }
    }
    SetOutputTarget(DevicePrinter, nullptr);
    SetOutputTarget(DeviceMainPreview, nullptr);
    SetOutputTarget(DevicePreviewWindow, nullptr);
    return 0;
}

// Sets the report's selection from a list of section names.
bool SelectSections(const std::string& list) {
    ProjectHeaderRecord& h = ProjectHeader;
    h.PrintSelWallInput = h.PrintSelStageDiagram = h.PrintSelStageTable = kFalse;
    h.PrintSelStageGraphs = h.PrintSelEnvelope = h.PrintSelWallDesign = kFalse;
    h.PrintSelCofferdamGroup = kFalse;
    h.PrintSelCofferdamInput = h.PrintSelFrameGraphs = h.PrintSelFrameChecks = kFalse;
    h.PrintSelCofferdamSection = h.PrintSelCofferdamPlan = h.PrintSelFrameLayouts = kFalse;
    SlipInput.PrintSlipCircles = kFalse;
    TiedWallInput.PrintTiedWall = kFalse;
    TiedWallInput.PrintInput = TiedWallInput.PrintCalculations = kFalse;
    TiedWallInput.PrintSectionDrawing = TiedWallInput.PrintPlanDrawing = kFalse;
    bool wall = false;
    SlipInputRecord& slip = SlipInput;
    slip.PrintGrid = slip.PrintStageData = slip.PrintCrossSection = slip.PrintResults = slip.PrintSlices = kFalse;
    std::stringstream ss(list);
    std::string name;
    while (std::getline(ss, name, ',')) {
        Flag* const slipFlags[] = {&slip.PrintGrid, &slip.PrintStageData, &slip.PrintCrossSection, &slip.PrintResults,
                                   &slip.PrintSlices};
        const char* const slipNames[] = {"slip-grid", "slip-stage", "slip-section", "slip-results", "slip-slices"};
        bool slipSection = false;
        for (int k = 0; k < 5; ++k)
            if (name == slipNames[k] || name == "slip-all") {
                *slipFlags[k] = kTrue;
                slipSection = true;
            }
        if (slipSection) {
            slip.PrintSlipCircles = kTrue;
            continue;
        }
        TiedWallInputRecord& tied = TiedWallInput;
        Flag* const tiedFlags[] = {&tied.PrintInput, &tied.PrintCalculations, &tied.PrintSectionDrawing,
                                   &tied.PrintPlanDrawing};
        const char* const tiedNames[] = {"tied-input", "tied-calc", "tied-section", "tied-plan"};
        bool tiedSection = false;
        for (int k = 0; k < 4; ++k)
            if (name == tiedNames[k] || name == "tied-all") {
                *tiedFlags[k] = kTrue;
                tiedSection = true;
            }
        if (tiedSection) {
            tied.PrintTiedWall = kTrue;
            continue;
        }
        Flag* const cofferdamFlags[] = {&h.PrintSelCofferdamInput,   &h.PrintSelFrameGraphs,
                                        &h.PrintSelFrameChecks,      &h.PrintSelCofferdamSection,
                                        &h.PrintSelCofferdamPlan,    &h.PrintSelFrameLayouts};
        const char* const cofferdamNames[] = {"cofferdam-input",   "cofferdam-forces", "cofferdam-check",
                                              "cofferdam-section", "cofferdam-plan",   "cofferdam-layouts"};
        bool cofferdamSection = false;
        for (int k = 0; k < 6; ++k)
            if (name == cofferdamNames[k] || name == "cofferdam-all") {
                *cofferdamFlags[k] = kTrue;
                cofferdamSection = true;
            }
        if (cofferdamSection) {
            h.PrintSelCofferdamGroup = kTrue;
            continue;
        }
        Flag* f = nullptr;
        if (name == "input") f = &h.PrintSelWallInput;
        else if (name == "diagram") f = &h.PrintSelStageDiagram;
        else if (name == "table") f = &h.PrintSelStageTable;
        else if (name == "graphs") f = &h.PrintSelStageGraphs;
        else if (name == "envelope") f = &h.PrintSelEnvelope;
        else if (name == "design") f = &h.PrintSelWallDesign;
        if (!f) {
            std::fprintf(stderr, "tarq-print: unknown section \"%s\"\n", name.c_str());
            return false;
        }
        *f = kTrue;
        wall = true;
    }
    h.PrintSelWallGroup = ToFlag(wall);
    return true;
}

// Marks the analysed stages to print: "all", or stage numbers.
bool SelectStages(const std::string& list) {
    const int n = AnalysedStageCount;
    if (list == "all") {
        for (int i = 1; i <= n; ++i) StageResults[static_cast<std::size_t>(i)].PrintFlag = kTrue;
        return true;
    }
    for (int i = 1; i <= n; ++i) StageResults[static_cast<std::size_t>(i)].PrintFlag = kFalse;
    std::stringstream ss(list);
    std::string item;
    while (std::getline(ss, item, ',')) {
        bool found = false;
        for (int i = 1; i <= n; ++i)
            if (std::to_string(StageResults[static_cast<std::size_t>(i)].StageNumber) == item) {
                StageResults[static_cast<std::size_t>(i)].PrintFlag = kTrue;
                found = true;
            }
        if (!found) {
            std::fprintf(stderr, "tarq-print: stage %s was not analysed\n", item.c_str());
            return false;
        }
    }
    return true;
}

bool ViewKind(const std::string& view, Integer& kind) {
    if (view == "section" || view == "cofferdam-section") kind = -1;
    else if (view == "plan" || view == "cofferdam-plan") kind = -2;
    else if (view == "frame-layout") kind = 1;
    else if (view.rfind("frame", 0) == 0 && view.size() > 5) {
        const int f = std::atoi(view.c_str() + 5);
        if (f < 1 || f > kMaxProps) return false;
        kind = static_cast<Integer>(f);
    } else {
        return false;
    }
    return true;
}

// A frame printed whose members run into each other cannot be built as laid
// out: its pages say so, and the run is not a success.
void SayFrameLayoutFails(int frame) { std::fprintf(stderr, "tarq-print: %s\n", FrameLayoutFailsText(frame).c_str()); }

// Why the envelope asked for cannot be given: it needs two analysed stages.
// Empty when it is not asked for or can be given.
std::string EnvelopeLeftOutReason() {
    const ProjectHeaderRecord& h = ProjectHeader;
    const int n = AnalysedStageCount;
    if (!IsSet(h.PrintSelWallGroup) || !IsSet(h.PrintSelEnvelope) || n >= 2) return {};
    return "the envelope needs at least two analysed stages, and the project has " + std::to_string(n);
}

// Why a report run that stopped at nothing formed no page: the sections
// chosen print nothing for this project. The envelope needs two analysed
// stages and the stage pages an analysed stage chosen to print; empty when
// a section should have printed.
std::string NothingPrintedReason() {
    const ProjectHeaderRecord& h = ProjectHeader;
    if (!IsSet(h.PrintSelWallGroup)) return {};
    const bool stagePages = IsSet(h.PrintSelStageDiagram) || IsSet(h.PrintSelStageTable) ||
                            IsSet(h.PrintSelStageGraphs);
    // Sections that print a page whatever the stages.
    if (IsSet(h.PrintSelWallInput) || IsSet(h.PrintSelWallDesign) || IsSet(SlipInput.PrintSlipCircles) ||
        IsSet(h.PrintSelCofferdamGroup) || IsSet(TiedWallInput.PrintTiedWall))
        return {};
    std::vector<std::string> reasons;
    const int n = AnalysedStageCount;
    if (const std::string envelope = EnvelopeLeftOutReason(); !envelope.empty()) reasons.push_back(envelope);
    if (stagePages) {
        bool chosen = false;
        for (int i = 1; i <= n && i < static_cast<int>(StageResults.size()); ++i)
            chosen = chosen || IsSet(StageResults[static_cast<std::size_t>(i)].PrintFlag);
        if (n < 1) reasons.push_back("the stage pages need an analysed stage, and the project has none");
        else if (!chosen) reasons.push_back("no analysed stage is chosen to print");
    }
    std::string why;
    for (const std::string& r : reasons) why += (why.empty() ? "" : "; ") + r;
    return why;
}

// Ends a printer document: kept when the run formed whole pages, thrown
// away otherwise; `empty` says why a run that stopped at nothing formed no
// page.
int Finish(PrinterTarget& printer, const std::string& path, bool whole, const std::string& empty = {}) {
    if (!printer.Refusal().empty()) {
        printer.CancelDocument();
        std::fprintf(stderr, "%s: %s\n", path.c_str(), printer.Refusal().c_str());
        return 1;
    }
    if (!whole) {
        std::string why = printer.FormingFailure();
        if (why.empty()) why = empty;
        printer.CancelDocument();
        std::fprintf(stderr, "tarq-print: nothing was written to %s%s\n", path.c_str(),
                     why.empty() ? "" : (": " + why).c_str());
        return 1;
    }
    std::string error;
    if (!printer.EndDocument(error)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    return 0;
}

int ProjectMode(const Options& o) {
    ProjectPath = o.project;
    ProjectTitle = FileNamePart(o.project);
    if (!ReadProjectFile()) return 1;
    if (o.firstPage != 0) ProjectHeader.FirstPageNumber = o.firstPage;
    AnalyseWall();
    if (!o.sections.empty() && !SelectSections(o.sections)) return 2;
    if (!o.stages.empty() && !SelectStages(o.stages)) return 2;
    Integer kindDxf = 0, kindBmp = 0;
    if (!o.dxf.empty() && !ViewKind(o.dxfView, kindDxf)) return Usage();
    if (!o.bmp.empty() && !ViewKind(o.bmpView, kindBmp)) return Usage();
    // A frame drawing of a frame the project does not have would be a full
    // drawing of nothing real: refused before anything is written.
    for (const auto& [file, view, kind] : {std::tuple{&o.dxf, &o.dxfView, kindDxf}, std::tuple{&o.bmp, &o.bmpView, kindBmp}}) {
        if (file->empty() || kind < 1 || kind <= ProjectHeader.PropCount) continue;
        if (ProjectHeader.PropCount <= 0)
            std::fprintf(stderr, "tarq-print: %s: the wall has no props, so there is no frame to draw\n", view->c_str());
        else
            std::fprintf(stderr, "tarq-print: %s: there is no frame %d, the project has %d frame(s)\n", view->c_str(), int(kind),
                         int(ProjectHeader.PropCount));
        return 1;
    }

    int rc = 0;
    if (!o.pdf.empty()) {
        std::unique_ptr<PrinterTarget> printer = PrinterTarget::ForPdf(o.pdf);
        SetOutputTarget(DevicePrinter, printer.get());
        OutputDevice = DevicePrinter;
        AbortPrinting = kFalse;
        if (printer->Refusal().empty()) {
            PrepareReport();
            PrintReport();
        }
        const bool stopped = IsSet(AbortPrinting);
        const bool written = !stopped && PageCount > 0;
        const int finished = Finish(*printer, o.pdf, written,
                                    !stopped && PageCount == 0 ? NothingPrintedReason() : std::string());
        rc = std::max(rc, finished);
        // The other pages are written without it: said, but no failure, as
        // a section that does not apply to the project is none.
        if (written && finished == 0)
            if (const std::string why = EnvelopeLeftOutReason(); !why.empty())
                std::fprintf(stderr, "tarq-print: the envelope was left out of %s: %s\n", o.pdf.c_str(), why.c_str());
        if (ReportSectionsNotDesigned() > 0) {
            // Each such section and the reason its page prints.
            std::fprintf(stderr, "tarq-print: %d section(s) of %s could not be designed:\n",
                         ReportSectionsNotDesigned(), o.pdf.c_str());
            for (const NotDesignedSection& s : ReportSectionsNotDesignedList())
                PrintReason("  " + s.title + ": ", s.reason, 4);
            rc = std::max(rc, 1);
        }
        for (int frame : ReportFramesWithLayoutFaults()) {
            SayFrameLayoutFails(frame);
            rc = std::max(rc, 1);
        }
        // Check pages with values in place of which they print "n/d" are
        // checks that were not made.
        if (ReportValuesNotDetermined() > 0) {
            std::fprintf(stderr, "tarq-print: %d value(s) of %s could not be determined and print as \"n/d\"\n",
                         ReportValuesNotDetermined(), o.pdf.c_str());
            rc = std::max(rc, 1);
        }
        SetOutputTarget(DevicePrinter, nullptr);
    }
    if (!o.brief.empty()) {
        std::unique_ptr<PrinterTarget> printer = PrinterTarget::ForPdf(o.brief);
        SetOutputTarget(DevicePrinter, printer.get());
        AbortPrinting = kFalse;
        const bool ok = printer->Refusal().empty() && PrintBrief();
        rc = std::max(rc, Finish(*printer, o.brief, ok));
        // A brief without results printed why in their place: written, but
        // not a success.
        if (ok && ReportSectionsNotDesigned() > 0) {
            std::fprintf(stderr, "tarq-print: %s was printed without its brief results:\n", o.brief.c_str());
            for (const NotDesignedSection& s : ReportSectionsNotDesignedList()) PrintReason("  ", s.reason, 2);
            rc = std::max(rc, 1);
        }
        SetOutputTarget(DevicePrinter, nullptr);
    }
    // Pages that print a stage's wall forces as not determined print no
    // results for them: written, but not a success.
    if (!o.pdf.empty() || !o.brief.empty())
        for (int stage : StagesWithoutWallForces()) {
            std::fprintf(stderr, "tarq-print: the wall forces of stage %d could not be determined\n", stage);
            rc = std::max(rc, 1);
        }
    // A drawing of results that could not be brought up to date would be an
    // empty file reported as written: refused, as in the window.
    const std::string refused = DrawingExportProblem();
    if ((!o.dxf.empty() || !o.bmp.empty()) && !refused.empty()) {
        std::fprintf(stderr, "tarq-print: %s\n", refused.c_str());
        return 1;
    }
    if (!o.dxf.empty()) {
        DrawingKind = kindDxf;
        std::string error;
        PrepareDrawing();
        // A drawing without the frame it shows, or of a frame whose members
        // run into each other, is not written at all: a file there would be
        // taken for the drawing of a frame that can be built.
        if (const std::string why = DrawingIncompleteReason(kindDxf); !why.empty()) {
            PrintReason("tarq-print: nothing was written to " + o.dxf + ": ", why, 2);
            rc = 1;
        } else if (!ExportDxf(o.dxf, [] { PrintDrawing(); }, error)) {
            std::fprintf(stderr, "%s: %s\n", o.dxf.c_str(), error.c_str());
            rc = 1;
        }
    }
    if (!o.bmp.empty()) {
        QTemporaryDir scratch;
        std::unique_ptr<PrinterTarget> printer =
            PrinterTarget::ForPdf(JoinPath(scratch.path().toStdString(), "page.pdf"));
        SetOutputTarget(DevicePrinter, printer.get());
        std::unique_ptr<PreviewTarget> preview = MakePreview(*printer, 1400);
        SetOutputTarget(DevicePreviewWindow, preview.get());
        OutputDevice = DevicePreviewWindow;
        DrawingKind = kindBmp;
        PrepareDrawing();
        std::string error;
        if (const std::string why = DrawingIncompleteReason(kindBmp); !why.empty()) {
            PrintReason("tarq-print: nothing was written to " + o.bmp + ": ", why, 2);
            rc = 1;
        } else {
            PrintDrawing();
            if (!SaveBitmapFile(preview->Image(), o.bmp, error, preview->PageWidth(), preview->PageHeight())) {
                std::fprintf(stderr, "%s: %s\n", o.bmp.c_str(), error.c_str());
                rc = 1;
            }
        }
        printer->CancelDocument();
        SetOutputTarget(DevicePreviewWindow, nullptr);
        SetOutputTarget(DevicePrinter, nullptr);
    }
    // Pages of a wall whose "Design" row could not be determined are
    // written, but the run is not a success. A drawing shows neither that
    // row nor the props' forces (a frame it shows without its design was
    // refused above): drawn alone, it is written with these as warnings and
    // the run succeeds.
    const bool pages = !o.pdf.empty() || !o.brief.empty();
    if (driver::DesignRowUndetermined("tarq-print") && pages) rc = std::max(rc, 1);
    if (driver::PropDesignForcesUndetermined("tarq-print") && pages) rc = std::max(rc, 1);
    // Nor is a run whose wall analysis failed or did not run (no soils, no
    // stage to analyse), whatever pages it was asked for: as in tarq-analyse.
    if (driver::WallAnalysisDidNotStand("tarq-print")) rc = std::max(rc, 1);
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    IgnoreFileSizeSignal();
    KeepStandardStreamsOpen();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Options o;
    if (!Parse(argc, argv, o)) return Usage();
    int status = 1;
    try {
        StartUp();
        status = o.selftest ? SelfTest(o) : ProjectMode(o);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Error during printing: %s\n", e.what());
    }
    return driver::FinishOutput("tarq-print", status);
}
