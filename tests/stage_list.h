// A test's construction sequence, built one stage at a time.
#pragma once

#include <cstddef>

#include "model/records.h"

// The next stage of the project: a fresh record of `type` at `level`,
// analysed unless told otherwise, counted in the project's header. Every
// other field is left at nothing for the test to set.
inline StageRecord& AppendStage(int type, double level, bool analyse = true) {
    StageRecord& s = Stages[std::size_t(++ProjectHeader.StageCount)];
    s = StageRecord{};
    s.Type = static_cast<Integer>(type);
    s.Level = static_cast<Single>(level);
    s.Analyse = analyse ? kTrue : kFalse;
    return s;
}

// The same with a width and length of 1 m, so that a strip or area load the
// test puts on it covers a whole metre each way.
inline StageRecord& AppendUnitStage(int type, double level, bool analyse = true) {
    StageRecord& s = AppendStage(type, level, analyse);
    s.Width = s.Length = 1;
    return s;
}

// An analysed stage of 1 m by 1 m carrying `load`: a horizontal load, a
// couple, a surcharge or a strip's pressure, by its type.
inline StageRecord& AppendLoadedStage(int type, double level, double load = 0) {
    StageRecord& s = AppendUnitStage(type, level);
    s.Load = static_cast<Single>(load);
    return s;
}
