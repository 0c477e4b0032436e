// Printing the results pages of the analysed stages in a test: the stage
// tables and the stage graphs, nothing else of the report.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "analysis/analysis.h"
#include "model/appstate.h"
#include "model/records.h"
#include "report/outputdevice.h"
#include "report/report.h"

// The stage tables and graphs of the analysed stages numbered in `stages`
// (every analysed stage when it is empty), printed on the printer device as
// the report driver prints them.
inline void PrintStageTablesAndGraphs(const std::vector<int>& stages = {}) {
    ProjectHeaderRecord& h = ProjectHeader;
    h.PrintSelWallGroup = kTrue;
    h.PrintSelWallInput = h.PrintSelStageDiagram = h.PrintSelEnvelope = h.PrintSelWallDesign = kFalse;
    h.PrintSelStageTable = h.PrintSelStageGraphs = kTrue;
    h.FirstPageNumber = 1;
    ProjectTitle = "wall.ryn";
    for (int k = 1; k <= AnalysedStageCount; ++k) {
        bool printed = stages.empty();
        for (int stage : stages) printed = printed || StageResults[std::size_t(k)].StageNumber == stage;
        StageResults[std::size_t(k)].PrintFlag = printed ? kTrue : kFalse;
    }
    OutputDevice = DevicePrinter;
    AbortPrinting = 0;
    PrepareReport();
    PrintReport();
    ASSERT_EQ(AbortPrinting, 0);
}
