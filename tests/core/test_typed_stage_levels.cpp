// A stage level below the pile toe is corrected by the analysis in its own
// copy of the stages, for as long as the toe lies above it: the stage table,
// the saved file and every later analysis keep the level the user typed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "analysis/projectload.h"
#include "analysis/stages.h"
#include "input/geometryinput.h"
#include "model/appstate.h"
#include "model/projectfile.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "one_sand_wall.h"
#include "shell_run.h"

namespace fs = std::filesystem;

namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class TypedStageLevels : public ::testing::Test {
protected:
    platform::testing::ScriptedBackend backend;

    void SetUp() override {
        ResetProgramState(ResetKind::ProgramStart);
        Ui() = UiHooks{};
    }
    void TearDown() override {
        Ui() = UiHooks{};
        ResetProgramState(ResetKind::ProgramStart);
    }
    int count = 0;
    StageRecord& AddStage(int type, Single level, bool analyse = false) {
        StageRecord& s = Stages[++count];
        s = StageRecord{};
        s.Type = static_cast<Integer>(type);
        s.Level = level;
        s.Analyse = analyse ? kTrue : kFalse;
        ProjectHeader.StageCount = static_cast<Integer>(count);
        return s;
    }
    // A sand wall 15 m long from level 0: dig to -2, prop at -1, dig to -4,
    // dig to -6 in stage 4, a 10 kN/m2 surcharge in stage 5; stages 4 and 5
    // analysed.
    void PropAndDigToSix() {
        ResetProgramState(ResetKind::ProgramStart);
        count = 0;
        OneSandWall();
        WallGeometry.PileLength = 15;
        WallGeometry.PileToeLevel = -15;
        AnalysisOptions.StageSelection = {};
        AnalysisOptions.StageSelection[0] = kTrue;
        AddStage(3, -2);
        AddStage(4, -1);
        AddStage(3, -4);
        AddStage(3, -6, true);
        AddStage(1, 0, true).Load = 10;
    }
    // The pile length typed in its box, as the geometry tab does, then the
    // redraw's preparation and the analysis that follow.
    static void TypePileLength(const std::string& text) {
        GeometryBoxChange();
        GeometryBoxLostFocus(gbPileLength, text);
        PrepareStages();
        AnalyseWall();
    }
};

const std::string kStage4Line = "Excavation in stage 4 is below the pile toe and its level has been adjusted";

// The pile shortened to 5 m and lengthened to 15 m again: while it is 5 m
// the dig of stage 4 acts at the toe (-5), with the line in the box; back at
// 15 m the line goes, the table has kept -6 all along, and stage 5 gives
// what the same project gives when its pile was never shortened.
TEST_F(TypedStageLevels, APileShortenedAndLengthenedAgainDigsToTheLevelTyped) {
    PropAndDigToSix();
    AnalyseWall();
    ASSERT_FALSE(IsSet(AnalysisFailed)) << AnalysisWarningLable;
    ASSERT_EQ(AnalysedStageCount, 2);
    const StageResultRecord untouched = StageResults[2];
    ASSERT_EQ(untouched.StageNumber, 5);
    ASSERT_LT(untouched.Fos, kNotDetermined);

    TypePileLength("5");
    ASSERT_FLOAT_EQ(WallGeometry.PileToeLevel, -5);
    EXPECT_FLOAT_EQ(Stages[4].Level, -6);
    EXPECT_FLOAT_EQ(ActingLevels[4], -5);
    EXPECT_FLOAT_EQ(Stages[4].PassiveSurfaceLevel, -5);
    EXPECT_TRUE(Contains(AnalysisWarningLable, kStage4Line + "\r")) << AnalysisWarningLable;
    // Analysed again with the short pile, the box says it again: the
    // correction still applies.
    AnalyseWall();
    EXPECT_TRUE(Contains(AnalysisWarningLable, kStage4Line + "\r")) << AnalysisWarningLable;
    // The file written now keeps the level typed.
    const std::vector<std::uint8_t> shortPile = ProjectFileBytes();

    TypePileLength("15");
    ASSERT_FLOAT_EQ(WallGeometry.PileToeLevel, -15);
    EXPECT_FLOAT_EQ(Stages[4].Level, -6);
    EXPECT_FLOAT_EQ(ActingLevels[4], -6);
    EXPECT_FLOAT_EQ(Stages[4].PassiveSurfaceLevel, -6);
    EXPECT_FLOAT_EQ(Stages[5].PassiveSurfaceLevel, -6);
    EXPECT_FALSE(Contains(AnalysisWarningLable, "below the pile toe")) << AnalysisWarningLable;
    ASSERT_FALSE(IsSet(AnalysisFailed)) << AnalysisWarningLable;
    ASSERT_EQ(AnalysedStageCount, 2);
    const StageResultRecord& again = StageResults[2];
    EXPECT_EQ(again.StageNumber, 5);
    EXPECT_FLOAT_EQ(again.Fos, untouched.Fos);
    EXPECT_FLOAT_EQ(again.RequiredToeLevel, untouched.RequiredToeLevel);
    EXPECT_FLOAT_EQ(again.MaxMoment, untouched.MaxMoment);
    EXPECT_FLOAT_EQ(again.MaxShear, untouched.MaxShear);
    EXPECT_FLOAT_EQ(again.PropForces[1], untouched.PropForces[1]);

    // The file saved with the short pile reads back with the dig at -6.
    std::string reason;
    ASSERT_TRUE(LoadProjectBytes(shortPile.data(), shortPile.size(), reason)) << reason;
    EXPECT_FLOAT_EQ(WallGeometry.PileToeLevel, -5);
    EXPECT_FLOAT_EQ(Stages[4].Level, -6);
}

// Each kind of stage the toe checks, typed 2 m below a toe at -8: the table
// keeps the level typed, the analysis acts at the toe and says so with the
// stage's own words. Only the ground and the prop the stage gives follow the
// toe; nothing else in the stage record changes.
TEST_F(TypedStageLevels, EveryToeCheckCorrectsTheAnalysisCopyOnly) {
    struct Case {
        const char* name;
        int type;
        const char* line;
    };
    const Case cases[] = {
        {"active side excavation", 2, "Excavation in stage 1 is below the pile toe and its level has been adjusted.\r"},
        {"passive side excavation", 3, "Excavation in stage 1 is below the pile toe and its level has been adjusted\r"},
        {"insert prop", 4, "Frame in stage 1 is below the pile toe and its level has been adjusted\r"},
        {"active finite slope", 11, "Excavation in stage 1 is below the pile toe and its level has been adjusted.\r"},
        {"passive berm", 12, "Excavation in stage 1 is below the pile toe and its level has been adjusted.\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetProgramState(ResetKind::ProgramStart);
        count = 0;
        OneSandWall();
        WallGeometry.PileLength = 8;
        WallGeometry.PileToeLevel = -8;
        StageRecord& s = AddStage(c.type, -10);
        s.Offset = 1;
        s.Height = 1;
        s.Angle = 20;
        const StageRecord typed = s;
        AnalysisWarningLable.clear();
        PrepareStages();
        EXPECT_FLOAT_EQ(Stages[1].Level, -10);
        EXPECT_EQ(Stages[1].Offset, typed.Offset);
        EXPECT_EQ(Stages[1].Height, typed.Height);
        EXPECT_EQ(Stages[1].Angle, typed.Angle);
        EXPECT_FLOAT_EQ(ActingLevels[1], -8);
        EXPECT_EQ(AnalysisWarningLable, c.line);
        EXPECT_EQ(StagesCorrectedWarnings, c.line);
        if (c.type == 2 || c.type == 11) {
            EXPECT_FLOAT_EQ(Stages[1].ActiveSurfaceLevel, -8);
        }
        if (c.type == 3 || c.type == 12) {
            EXPECT_FLOAT_EQ(Stages[1].PassiveSurfaceLevel, -8);
        }
        if (c.type == 4) {
            ASSERT_EQ(ProjectHeader.PropCount, 1);
            EXPECT_DOUBLE_EQ(Props[1].Level, -8);
        }
        // A second preparation (a redraw) does not say it twice while the
        // box holds it, and still corrects.
        PrepareStages();
        EXPECT_EQ(AnalysisWarningLable, c.line);
        EXPECT_FLOAT_EQ(Stages[1].Level, -10);
        EXPECT_FLOAT_EQ(ActingLevels[1], -8);
        // With the toe below the level typed, the level typed acts and
        // nothing is said.
        WallGeometry.PileLength = 12;
        WallGeometry.PileToeLevel = -12;
        AnalysisWarningLable.clear();
        PrepareStages();
        EXPECT_FLOAT_EQ(ActingLevels[1], -10);
        EXPECT_EQ(AnalysisWarningLable, "");
        EXPECT_EQ(StagesCorrectedWarnings, "");
    }
}

// A prop typed at -4 under a toe at -3 stands at -3 and its removal typed at
// -4 goes with it; the table keeps -4 on both rows. Once the toe in force at
// the insert is below -4, the prop stands at -4 and the same removal row
// takes it out, without a word.
TEST_F(TypedStageLevels, ARemovalMovedWithItsFrameKeepsItsTypedLevel) {
    OneSandWall();
    AddStage(15, -3);  // pile toe level
    AddStage(4, -4);
    AddStage(15, -12);
    AddStage(3, -5);
    AddStage(5, -4);
    AnalysisWarningLable.clear();
    PrepareStages();
    EXPECT_FLOAT_EQ(Stages[2].Level, -4);
    EXPECT_FLOAT_EQ(Stages[5].Level, -4);
    EXPECT_FLOAT_EQ(ActingLevels[2], -3);
    EXPECT_FLOAT_EQ(ActingLevels[5], -3);
    ASSERT_EQ(ProjectHeader.PropCount, 1);
    EXPECT_DOUBLE_EQ(Props[1].Level, -3);
    EXPECT_EQ(Props[1].RemoveStage, 5);
    EXPECT_TRUE(Contains(AnalysisWarningLable, "Removal of prop in stage 5 has been moved with the frame of stage 2 to -3.00\r"))
        << AnalysisWarningLable;

    Stages[1].Level = -6;  // the toe at the insert now below the prop typed
    AnalysisWarningLable.clear();
    PrepareStages();
    EXPECT_FLOAT_EQ(ActingLevels[2], -4);
    EXPECT_FLOAT_EQ(ActingLevels[5], -4);
    EXPECT_DOUBLE_EQ(Props[1].Level, -4);
    EXPECT_EQ(Props[1].RemoveStage, 5);
    EXPECT_EQ(AnalysisWarningLable, "");
}

// The headless driver on a project whose dig is below the toe (the sand
// cantilever example with its wall cut to 3 m, the dig typed at -3.5): it
// reports the correction, and the copy it saves keeps -3.5.
TEST_F(TypedStageLevels, TheDriverSavesTheLevelTyped) {
    if (!fs::exists(shelltest::AnalyseTool())) GTEST_SKIP() << "no driver";
    const fs::path dir = shelltest::FreshFolder("tarq-typed-stage-levels");
    std::vector<std::uint8_t> bytes;
    {
        std::ifstream in(TARQ_SOURCE_DIR "/examples/cantilever-sand.ryn", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The wall geometry follows the 4-byte version and the 193-byte header:
    // top, length and toe, three Singles.
    const float geometry[3] = {0, 3, -3};
    ASSERT_GT(bytes.size(), 4u + 193u + sizeof geometry);
    std::memcpy(bytes.data() + 4 + 193, geometry, sizeof geometry);
    {
        std::ofstream out(dir / "short.ryn", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The file as read: its dig is typed at -3.5.
    std::string reason;
    ASSERT_TRUE(LoadProjectBytes(bytes.data(), bytes.size(), reason)) << reason;
    ASSERT_EQ(Stages[2].Type, 3);
    ASSERT_FLOAT_EQ(Stages[2].Level, -3.5f);
    ASSERT_FLOAT_EQ(WallGeometry.PileToeLevel, -3);

    const shelltest::Output run = shelltest::RunAnalyse(
        dir, shelltest::Quote((dir / "short.ryn").string()) + " --save " + shelltest::Quote((dir / "saved.ryn").string()),
        shelltest::Stderr::Merge);
    EXPECT_TRUE(Contains(run.text, "Excavation in stage 2 is below the pile toe and its level has been adjusted"))
        << run.text;
    std::vector<std::uint8_t> saved;
    {
        std::ifstream in(dir / "saved.ryn", std::ios::binary);
        saved.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_FALSE(saved.empty()) << run.text;
    ResetProgramState(ResetKind::ProgramStart);
    ASSERT_TRUE(LoadProjectBytes(saved.data(), saved.size(), reason)) << reason;
    EXPECT_FLOAT_EQ(Stages[2].Level, -3.5f);
    EXPECT_FLOAT_EQ(WallGeometry.PileToeLevel, -3);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
