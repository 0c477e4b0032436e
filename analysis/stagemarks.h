// The stage table's hand on the analysis marks. MarkAnalysisStages decides
// which stages are analysed (the one place that does) and calls this each
// time it has set the marks, so that the table shows them at once: never a
// stage marked that the analysis leaves out, nor the other way round. The
// window installs it; it does nothing while no window is there (tests, the
// command-line drivers).
#pragma once

#include <functional>

std::function<void()>& StageMarksChanged();
