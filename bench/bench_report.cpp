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
#include "model/settings.h"
#include "report/outputdevice.h"
#include "report/report.h"
#include "report/ui/pagetargets.h"

// The largest project the program takes: 25 strata, 50 stages (all
// analysed) inserting 10 props on a 30 m wall, with water changes, loads and
// a toe level stage.
static void BuildReportProject() {
    SetProjectDefaults();
    WallGeometry.PileTopLevel = 0;
    WallGeometry.PileLength = 30;
    WallGeometry.PileToeLevel = -30;
    WallGeometry.InitialWaterLevel = -2;
    ProjectHeader.SoilCount = 25;
    for (int i = 1; i <= 25; ++i) {
        SoilRecord& s = Soils[i];
        s.TopLevel = static_cast<Single>(-(i - 1));
        s.BulkDensity = 18 + (i % 3);
        s.SaturatedDensity = 20 + (i % 3);
        s.ActivePhi = s.PassivePhi = 28 + (i % 5);
        s.ActiveWallFriction = s.PassiveWallFriction = 0.5f;
        s.ActiveCohesion = s.PassiveCohesion = (i % 4 == 0) ? 5.0f : 0.0f;
        s.YoungsModulus = 20000;
        s.YoungsModulusIncrease = 2000;
        s.CiriaClass = 31;
    }
    AnalysisOptions.StageSelection[0] = -1;  // every stage marked below
    int n = 0;
    auto add = [&](int type, Single level, Single load = 0, Single offset = 0) {
        StageRecord& s = Stages[++n];
        s = StageRecord{};
        s.Type = static_cast<Integer>(type);
        s.Level = level;
        s.Load = load;
        s.Offset = offset;
        s.Width = 2;
        s.Length = 3;
        s.Analyse = kTrue;
    };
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
    ProjectHeader.PrintSelWallGroup = ProjectHeader.PrintSelWallInput = ProjectHeader.PrintSelStageDiagram = -1;
    ProjectHeader.PrintSelStageTable = ProjectHeader.PrintSelStageGraphs = ProjectHeader.PrintSelEnvelope = -1;
    ProjectHeader.PrintSelWallDesign = -1;
    for (int i = 1; i <= AnalysedStageCount; ++i) StageResults[static_cast<std::size_t>(i)].PrintFlag = -1;
    QTemporaryDir dir;
    const std::string pdf = dir.path().toStdString() + "/report.pdf";
    int pages = 0;
    for (auto _ : state) {
        std::unique_ptr<PrinterTarget> printer = PrinterTarget::ForPdf(pdf);
        SetOutputTarget(DevicePrinter, printer.get());
        OutputDevice = DevicePrinter;
        AbortPrinting = 0;
        PrintReport();
        pages = PageCount;
        std::string error;
        if (AbortPrinting != 0 || !printer->EndDocument(error)) state.SkipWithError("the report did not finish");
        SetOutputTarget(DevicePrinter, nullptr);
    }
    state.counters["pages"] = pages;
    state.counters["stages"] = AnalysedStageCount;
}
BENCHMARK(BM_Report_Full)->Unit(benchmark::kMillisecond);
