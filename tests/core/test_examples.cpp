// The example projects shipped in examples/: each opens through the
// program's own reader, analyses with nothing in the warning box but the
// closing line, and stands: its factor of safety at least the one required
// and its required toe above the wall's toe.
#include <gtest/gtest.h>

#include <string>

#include "analysis/analysis.h"
#include "analysis/projectload.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/defaults.h"
#include "model/projectfile.h"
#include "model/records.h"
#include "platform/testing/scripted.h"

namespace {

struct Example {
    const char* file;
    int stages;
    int props;
};

TEST(Examples, EachAnalysesCleanlyAndStands) {
    const Example examples[] = {
        {"cantilever-sand.ryn", 2, 0},
        {"propped-clay.ryn", 5, 1},
        {"braced-cofferdam.ryn", 7, 2},
    };
    LoadSheetPileCatalogue();
    LoadUCCatalogue();
    LoadUBCatalogue();
    LoadTubeCatalogue();
    for (const Example& e : examples) {
        platform::testing::ScriptedBackend backend;
        SetProjectDefaults();
        const std::string path = std::string(TARQ_SOURCE_DIR "/examples/") + e.file;
        ASSERT_TRUE(OpenProject(path, e.file)) << path;
        EXPECT_EQ(ProjectHeader.StageCount, e.stages) << e.file;
        EXPECT_EQ(ProjectHeader.PropCount, e.props) << e.file;
        ASSERT_TRUE(IsCurrent(kWallResults)) << e.file;
        EXPECT_EQ(AnalysisWarningLable, "Analysis completed.") << e.file;
        ASSERT_GT(AnalysedStageCount, 0) << e.file;
        const StageResultRecord& design = StageResults[AnalysedStageCount + 1];
        EXPECT_GE(design.Fos, AnalysisOptions.RequiredFos) << e.file;
        EXPECT_GT(design.RequiredToeLevel, WallGeometry.PileToeLevel) << e.file;
        EXPECT_TRUE(backend.Messages().empty()) << e.file;
    }
    SetProjectDefaults();
}

}  // namespace
