// The whole report of the largest project to a PDF file: the wall input,
// every analysed stage's diagram, table and graphs, the envelope and the
// wall design, through the printer target the program prints with.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>
#include <string>

#include "analysis/analysis.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/defaults.h"
#include "model/records.h"
#include "bench_project.h"
#include "model/settings.h"
#include "report/outputdevice.h"
#include "report/report.h"
#include "report/ui/pagetargets.h"

// The largest project the program takes: 25 strata, 50 stages (all
// analysed) inserting 10 props on a 30 m wall, with water changes, loads and
// a toe level stage.
static void BuildReportProject() {
    SetLargeWallAndSoils();
    StageWriter add;
    int& n = add.n;
    add(1, 0, 10, 1);     // active surcharge
    add(16, 0, 20, 2);    // line load
    add(18, 0, 15, 1);    // strip load
    add(3, -1.5f);
    for (int p = 0; p < 10; ++p) {
        const Single prop = -1.0f - 2.0f * p;
        add(4, prop);                          // insert prop
        add(3, prop - 1.5f);                   // excavate below it
        add(p % 2 ? 7 : 6, prop - 1.5f);       // water level on one side
        if (p % 3 == 0) add(21, prop - 0.5f, 5);  // horizontal load
    }
    add(8, 0);  // equalise water at the toe
    while (n < 50) add(17, 0, 50, 1.5f);  // point loads to fill the table
    ProjectHeader.StageCount = static_cast<Integer>(n);
}

static void BM_Report_Full(benchmark::State& state) {
    static int argc = 1;
    static char name[] = "tarq-bench";
    static char* argv[] = {name, nullptr};
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(argc, argv);
    if (SheetPileCount == 0) LoadSheetPileCatalogue();
    if (UCSectionCount == 0) LoadUCCatalogue();
    SetSettingsDefaults();
    BuildReportProject();
    AnalyseWall();
    ProjectHeader.PrintSelWallGroup = ProjectHeader.PrintSelWallInput = ProjectHeader.PrintSelStageDiagram = kTrue;
    ProjectHeader.PrintSelStageTable = ProjectHeader.PrintSelStageGraphs = ProjectHeader.PrintSelEnvelope = kTrue;
    ProjectHeader.PrintSelWallDesign = kTrue;
    for (int i = 1; i <= AnalysedStageCount; ++i) StageResults[static_cast<std::size_t>(i)].PrintFlag = kTrue;
    QTemporaryDir dir;
    const std::string pdf = dir.path().toStdString() + "/report.pdf";
    int pages = 0;
    for (auto _ : state) {
        std::unique_ptr<PrinterTarget> printer = PrinterTarget::ForPdf(pdf);
        SetOutputTarget(DevicePrinter, printer.get());
        OutputDevice = DevicePrinter;
        AbortPrinting = kFalse;
        PrepareReport();
        PrintReport();
        pages = PageCount;
        std::string error;
        if (IsSet(AbortPrinting) || !printer->EndDocument(error)) state.SkipWithError("the report did not finish");
        SetOutputTarget(DevicePrinter, nullptr);
    }
    state.counters["pages"] = pages;
    state.counters["stages"] = AnalysedStageCount;
}
BENCHMARK(BM_Report_Full)->Unit(benchmark::kMillisecond);
