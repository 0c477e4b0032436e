// Fuzz target of the project file reader, the wall analysis and the slip
// circle search: any bytes either load (every number within its limits, and
// then write and load again to the same bytes, and analyse and search without
// fault) or are refused with a reason; nothing crashes, leaks, hangs or reads outside its data.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/quiet.h"
#include "analysis/analysis.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/defaults.h"
#include "analysis/projectload.h"
#include "model/projectfile.h"
#include "model/projectlimits.h"
#include "model/records.h"
#include "slipcircle/slipcircle.h"

namespace {

// The stability steps take time in the square of the number of calculation
// levels: a wall of a thousand metres in quarter-metre levels takes seconds
// per stage. Each input must stay fast, so a project whose wall needs more
// than about a thousand grid levels is read but not analysed; one so long
// that its level list cannot be built at all (the analysis gives up at once)
// is analysed.
bool FastToAnalyse() {
    double toe = WallGeometry.PileToeLevel;
    const int stages = std::clamp<int>(ProjectHeader.StageCount, 0, kMaxStages);
    for (int i = 1; i <= stages; ++i)
        if (Stages[i].Type == 15) toe = std::min<double>(toe, Stages[i].Level);  // a pile toe level
    const double spacing = AnalysisOptions.LevelSpacing > 0 ? AnalysisOptions.LevelSpacing : 1.0;
    const double fine = AnalysisOptions.FineLevelSpacing > 0 ? AnalysisOptions.FineLevelSpacing : 0.25;
    const double levels = (WallGeometry.PileTopLevel - toe) / std::min(spacing, fine);
    return !(levels > 1000) || levels > 1e6;
}

// The slip circle search takes time in the number of centres, which the
// entry limits allow to reach half a million; each input searches only a
// grid of a few hundred.
bool FastToSearch() {
    const SlipInputRecord& in = SlipInput;
    const double columns = SlipGridCount(static_cast<double>(in.GridXMax) - in.GridXMin, std::max(in.GridXStep, 0.1f));
    const double rows = SlipGridCount(static_cast<double>(in.GridYMax) - in.GridYMin, std::max(in.GridYStep, 0.1f));
    return columns * rows <= 400;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static QuietBackend quiet;
    platform::Install(&quiet);
    DataFolder = "/nonexistent-tarq-fuzz/";
    ReadCustomSectionFile();
    LoadSheetPileCatalogue();
    LoadUCCatalogue();
    LoadUBCatalogue();
    LoadTubeCatalogue();
    SetProjectDefaults();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string reason;
    const std::vector<std::uint8_t> current = ProjectFileBytes();
    if (!LoadProjectBytes(data, size, reason)) {
        if (reason.empty()) std::abort();              // a refusal always says why
        if (ProjectFileBytes() != current) std::abort();  // and leaves the project alone
        return 0;
    }
    // Every number of every record read is a number within its limits.
    if (!ProjectValuesOutOfRange().empty()) std::abort();
    // What was read is written in the current layout and reads back to the
    // same project.
    const std::vector<std::uint8_t> once = ProjectFileBytes();
    if (!LoadProjectBytes(once.data(), once.size(), reason)) std::abort();
    if (ProjectFileBytes() != once) std::abort();
    // A project that opens is analysed, as opening it in the program does.
    if (!FastToAnalyse()) return 0;
    AnalyseWall();
    // And its slip circles searched: every circle gets a factor that is a number.
    if (AnalysedStageCount > 0 && FastToSearch()) {
        AnalyseSlipCircles();
        for (Long i = 1; i <= SlipCount; ++i)
            if (!std::isfinite(Slips[i].FOS) || Slips[i].FOS < 0) std::abort();
    }
    return 0;
}
