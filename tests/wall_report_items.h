// The wall group of the report with only the items a test names selected.
#pragma once

#include <initializer_list>

#include "model/records.h"

inline void SelectWallItems(std::initializer_list<Flag ProjectHeaderRecord::*> items) {
    ProjectHeaderRecord& h = ProjectHeader;
    h.PrintSelWallGroup = -1;
    for (auto f : {&ProjectHeaderRecord::PrintSelWallInput, &ProjectHeaderRecord::PrintSelStageDiagram,
                   &ProjectHeaderRecord::PrintSelStageTable, &ProjectHeaderRecord::PrintSelStageGraphs,
                   &ProjectHeaderRecord::PrintSelEnvelope, &ProjectHeaderRecord::PrintSelWallDesign})
        h.*f = 0;
    for (auto f : items)
        if (f) h.*f = -1;
}
