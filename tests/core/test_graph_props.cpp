// The props on the stage graphs: a graph spans the wall from its top to the
// lowest toe, and a prop above the wall's top stands outside it; drawn at
// its level it would run through the graph's title; the graphs leave it
// out, as they leave out a prop not in place. The cross-section
// fixture's wall runs from +2 to -14 with prop 1 at +1 (stage 3); here prop
// 1 stands at +3, a metre above the wall's top, and prop 2 at -3.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/analysis.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/records.h"
#include "model/settings.h"
#include "recording_target.h"
#include "report/outputdevice.h"
#include "report/report.h"
#include "section_fixture.h"
#include "label_boxes.h"

namespace {

namespace fx = section_fixture;
using Kind = RecordedOp::Kind;

TEST(StageGraphProps, APropAboveTheWallStaysOffTheGraphsTitles) {
    RecordingDevices devices;
    RecordingTarget& printer = devices.printer;
    if (SheetPileCount == 0) LoadSheetPileCatalogue();
    SetSettingsDefaults();
    printer.LineHeightAt = [](double) { return 4.0; };
    fx::Build();
    Stages[3].Level = 3;  // prop 1 a metre above the wall's top
    PrepareStages();
    for (int i = 1; i <= 8; ++i) Stages[i].Analyse = static_cast<Flag>(i == 4 ? kTrue : kFalse);
    AnalysisOptions.StageSelection[0] = kTrue;
    for (int i = 1; i <= 6; ++i) AnalysisOptions.StageSelection[std::size_t(i)] = kFalse;
    AnalyseWall();
    ASSERT_GE(AnalysedStageCount, 1) << AnalysisWarningLable;
    ProjectHeaderRecord& h = ProjectHeader;
    h.PrintSelWallGroup = kTrue;
    h.PrintSelWallInput = h.PrintSelStageDiagram = h.PrintSelEnvelope = h.PrintSelWallDesign = kFalse;
    h.PrintSelStageTable = kFalse;
    h.PrintSelStageGraphs = kTrue;
    h.FirstPageNumber = 1;
    ProjectTitle = "wall.ryn";
    for (int k = 1; k <= AnalysedStageCount; ++k) StageResults[std::size_t(k)].PrintFlag = kTrue;
    OutputDevice = DevicePrinter;
    AbortPrinting = 0;
    PrepareReport();
    PrintReport();
    ASSERT_EQ(AbortPrinting, 0);

    // The graphs' titles and captions, each measured as the recorder
    // measures it (0.2 mm a point a character, 4 mm high), and no prop
    // symbol runs through one: the symbol's shaft is two level lines 4 mm
    // long. (The curves start at the analysis's top level, which is the
    // analysis's to choose.)
    const char* captions[] = {"Active Earth + Nett Water    kN/m2     Passive Earth Pressures  ",
                              "Nett Pressures (Shown in thin line) kN/m2", "Deflection diagram (mm)",
                              "Bending Moment Diagram (kNm/m)", "Shear Force Diagram (kN/m)"};
    int found = 0;
    int page = 1;
    std::vector<std::pair<int, Box>> titles;
    std::vector<std::pair<int, RecordedOp>> lines;
    for (const RecordedOp& o : printer.ops) {
        if (o.kind == Kind::NextSheet) ++page;
        if (o.kind == Kind::Line && o.y1 == o.y2 && std::fabs(std::fabs(o.x2 - o.x1) - 4) < 1e-3) lines.push_back({page, o});
        if (o.kind == Kind::Text && std::any_of(std::begin(captions), std::end(captions), [&](const char* c) { return o.text == c; })) {
            titles.push_back({page, Box{o.x1, o.y1, o.x1 + printer.Measure(o.text, o.fontPoints, o.bold), o.y1 + 4, o.text}});
            ++found;
        }
    }
    EXPECT_GE(found, 2);
    for (const auto& [tp, t] : titles)
        for (const auto& [lp, l] : lines)
            if (tp == lp) {
                EXPECT_FALSE(Crosses(l, t)) << "line (" << l.x1 << ", " << l.y1 << ")-(" << l.x2 << ", " << l.y2
                                            << ") through \"" << t.text << "\" on page " << tp;
            }
}

}  // namespace
