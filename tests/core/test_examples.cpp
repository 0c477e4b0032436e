// The example projects shipped in examples/: each opens through the
// program's own reader, analyses with nothing in the warning box but the
// closing line, and stands: its factor of safety at least the one required
// and its required toe above the wall's toe.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "analysis/projectload.h"
#include "design/design.h"
#include "model/appstate.h"
#include "model/catalogues.h"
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
        ResetProgramState(ResetKind::ProgramStart);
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
    ResetProgramState(ResetKind::ProgramStart);
}

// Each example names its wall section: read on a machine whose custom
// sections come first in the list, it still designs AU 14 (elastic modulus
// 1405 cm3/m, class 3 at fy 355), not whatever section now stands first.
TEST(Examples, EachKeepsItsSheetPileWhenCustomSectionsComeFirst) {
    const std::vector<SheetPileSection> savedPiles = SheetPiles;
    const Integer savedCustom = CustomSheetPileCount;
    SheetPileSection custom;
    custom.Reference = "Custom 1";
    custom.ShapeType = "U";
    custom.Rolling = "H";
    custom.DepthOfPair = 300;
    custom.WidthOfSingle = 600;
    custom.FlangeThickness = 12;
    custom.WebThickness = 10;
    custom.FlatOfPan = 300;
    custom.Weight = 100;
    custom.ElasticModulus = 3000;
    custom.PlasticModulus = 3500;
    SheetPileSection second = custom;
    second.Reference = "Custom 2";
    SheetPiles = {SheetPileSection{}, custom, second};
    CustomSheetPileCount = 2;
    LoadSheetPileCatalogue();
    LoadUCCatalogue();
    LoadUBCatalogue();
    LoadTubeCatalogue();
    for (const char* file : {"cantilever-sand.ryn", "propped-clay.ryn", "braced-cofferdam.ryn"}) {
        platform::testing::ScriptedBackend backend;
        ResetProgramState(ResetKind::ProgramStart);
        const std::string path = std::string(TARQ_SOURCE_DIR "/examples/") + file;
        ASSERT_TRUE(OpenProject(path, file)) << path;
        EXPECT_EQ(DesignInput.SheetPileIndex, 3) << file;  // AU 14, after the two custom sections
        EXPECT_EQ(DesignInput.SheetPileName.trimmed(), "AU 14") << file;
        ASSERT_EQ(DesignInput.DesignCode, 1) << file;
        DesignWall();
        ASSERT_GE(DesignCheckCount, 3) << file;
        EXPECT_FLOAT_EQ(DesignChecks[1].Provided, 3) << file;     // class 3
        EXPECT_FLOAT_EQ(DesignChecks[3].Provided, 1405) << file;  // elastic modulus, cm3/m
    }
    SheetPiles = savedPiles;
    CustomSheetPileCount = savedCustom;
    LoadSheetPileCatalogue();
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace
