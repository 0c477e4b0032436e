// The sand wall of one_sand_wall.h built in six stages whose analysis marks
// differ with the options of the automatic stage selection:
//   1 active water level to -10, 2 dig to -1 in front, 3 a prop at -0.5,
//   4 dig to -3, 5 dig to -5, 6 a 10 kN/m2 surcharge behind (the last).
// With the options as a new project sets them ("Load application" alone
// clear) stages 1, 2, 4, 5 and 6 are analysed: 1 a change of water, 2 an
// excavation and the stage before a prop, 4 and 5 excavations, 6 the final
// stage. With "Excavation or fill" cleared and "Load application" ticked
// only 1, 2 (before the prop) and 6 are.
#pragma once

#include "model/records.h"
#include "one_sand_wall.h"

inline void MarkedStagesWall() {
    OneSandWall();
    AnalysisOptions.StageSelection[0] = 0;
    const Flag defaults[] = {-1, -1, -1, -1, 0, -1};
    for (int i = 1; i <= 6; ++i) AnalysisOptions.StageSelection[static_cast<std::size_t>(i)] = defaults[i - 1];
    struct Step {
        Integer type;
        Single level, load;
    };
    const Step steps[] = {{6, -10, 0}, {3, -1, 0}, {4, -0.5f, 0}, {3, -3, 0}, {3, -5, 0}, {1, 0, 10}};
    int n = 0;
    for (const Step& s : steps) {
        StageRecord& st = Stages[static_cast<std::size_t>(++n)];
        st = StageRecord{};
        st.Type = s.type;
        st.Level = s.level;
        st.Load = s.load;
    }
    ProjectHeader.StageCount = static_cast<Integer>(n);
}
