// The stage generator: the frames it plans, the sequences it writes, its
// refusals and its preview sketch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/programstate.h"
#include "input/stagegenerator.h"
#include "model/appstate.h"
#include "model/binio.h"
#include "model/listtexts.h"
#include "model/records.h"
#include "model/records_io.h"
#include "platform/testing/recording_canvas.h"
#include "platform/testing/scripted.h"

namespace {

struct Expected {
    Integer type;
    Single level;
};

class StageGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState(ResetKind::ProgramStart);
        // The generator's defaults: 7, 1, 4, 1, 3.5, no backfill.
        WallGeometry.PileTopLevel = 0;
        WallGeometry.PileLength = 10;
        WallGeometry.PileToeLevel = -10;
        WallGeometry.InitialWaterLevel = 0;
        ClearFramePlan();
    }
    void TearDown() override {
        EXPECT_TRUE(script.Unmet().empty());
        ResetProgramState(ResetKind::ProgramStart);
    }
    static void ExpectStages(const std::vector<Expected>& want) {
        ASSERT_EQ(ProjectHeader.StageCount, static_cast<Integer>(want.size()));
        for (std::size_t i = 0; i < want.size(); ++i) {
            const StageRecord& s = Stages[i + 1];
            EXPECT_EQ(s.Type, want[i].type) << "stage " << i + 1;
            EXPECT_FLOAT_EQ(s.Level, want[i].level) << "stage " << i + 1;
        }
        for (std::size_t i = want.size() + 1; i <= kMaxStages; ++i) EXPECT_EQ(Stages[i].Type, 0) << i;
    }
    static std::vector<std::uint8_t> TableBytes() {
        BinaryWriter w;
        for (const StageRecord& s : Stages) WriteStageBlock(w, s);
        w.I16(ProjectHeader.StageCount);
        return w.bytes();
    }
    platform::testing::ScriptedBackend script;
};

constexpr Integer Dig = stPassiveSideExcavation, Water = stPassiveWaterLevel, Prop = stInsertProp,
                  Remove = stRemoveProp, Fill = stPassiveSideFill, Surcharge = stActiveSurcharge;

// G = 0, F = 0 - 7 = -7. L(1) = 0 - 1 = -1; L(2) = -5 since -1 - 4 - 1 = -6
// >= -7; no L(3), since -5 - 4 - 1 = -10 < -7. Each lift digs 1 m below its
// frame, and the water (W = 0) follows every dig.
const std::vector<Expected> kDefaultSequence = {
    {Surcharge, 0}, {Dig, -2}, {Water, -2}, {Prop, -1}, {Dig, -6}, {Water, -6}, {Prop, -5}, {Dig, -7}, {Water, -7}};

TEST_F(StageGeneratorTest, TheDefaultsGiveTwoFramesAndNineStages) {
    ASSERT_TRUE(PlanFrameLevels());
    EXPECT_FLOAT_EQ(GenGroundLevel, 0);
    EXPECT_FLOAT_EQ(GenFinalLevel, -7);
    ASSERT_EQ(GenFrameCount, 2);
    EXPECT_FLOAT_EQ(GenFrameLevels[1], -1);
    EXPECT_FLOAT_EQ(GenFrameLevels[2], -5);

    ASSERT_TRUE(GenerateStages(false));
    ExpectStages(kDefaultSequence);
    EXPECT_FLOAT_EQ(Stages[1].Load, 15);
    EXPECT_EQ(DataModified, kTrue);
}

TEST_F(StageGeneratorTest, BackfillRemovesTheFramesFromTheBottomUp) {
    // After the nine stages: frame 2 (B = -7): fill to -5 - 1 = -6; W = 0 >
    // -7 and -5 - 0.5 = -5.5 < 0, so the water at the fill, -6; remove -5.
    // Frame 1 (B = -6): fill -2, water -2, remove -1. Then the fill to the
    // wall top 0 (above -1) and, W = 0 being above B = -2, the water back at 0.
    std::vector<Expected> want = kDefaultSequence;
    for (Expected e : std::vector<Expected>{{Fill, -6}, {Water, -6}, {Remove, -5}, {Fill, -2}, {Water, -2},
                                            {Remove, -1}, {Fill, 0}, {Water, 0}})
        want.push_back(e);
    ASSERT_TRUE(GenerateStages(true));
    ExpectStages(want);
    EXPECT_EQ(want.size(), 17u);
}

TEST_F(StageGeneratorTest, WaterAboveAFrameComesBackToItsOwnLevel) {
    // W = -3 on a wall with its top at 0, frames at -1 and -5 over a dig to
    // -7: water stages only where W lies above the dig (-6, -7); on backfill
    // frame 2 has -5 - 0.5 = -5.5 < -3, so the water follows the fill (-6);
    // frame 1: W = -3 > B = -6 and -1 - 0.5 = -1.5 >= -3, so the water
    // stands at W = -3; no closing stage, since W = -3 is not above B = -2.
    WallGeometry.InitialWaterLevel = -3;
    ASSERT_TRUE(GenerateStages(true));
    ExpectStages({{Surcharge, 0}, {Dig, -2}, {Prop, -1}, {Dig, -6}, {Water, -6}, {Prop, -5}, {Dig, -7},
                  {Water, -7}, {Fill, -6}, {Water, -6}, {Remove, -5}, {Fill, -2}, {Water, -3}, {Remove, -1},
                  {Fill, 0}});
}

// After the backfill the closing stage puts the water in front back at its
// natural level W, not at L(1) - o; where W stands above the wall top, at
// the top, where the water behind the wall stands too.
TEST_F(StageGeneratorTest, TheClosingWaterStandsAtTheNaturalLevel) {
    struct Case {
        const char* what;
        Single top, length;
        double water;
        std::vector<Expected> want;
    };
    const std::vector<Case> cases = {
        // Top 0, W = 0.3: G = 0, F = -7, frames -1 and -5 as by default.
        // Down: every dig lies under W, so each is followed by its water.
        // Up: frame 2 (B = -7): -5.5 < 0.3, water at the fill -6; frame 1
        // (B = -6): -1.5 < 0.3, water at the fill -2; the fill to the top
        // 0; then 0.3 > B = -2: the closing water at W, held to the wall
        // top at 0 as the water behind it is (stage 17).
        {"water 0.3 m over the wall top at 0", 0, 10, 0.3,
         {{Surcharge, 0}, {Dig, -2}, {Water, -2}, {Prop, -1}, {Dig, -6}, {Water, -6}, {Prop, -5}, {Dig, -7},
          {Water, -7}, {Fill, -6}, {Water, -6}, {Remove, -5}, {Fill, -2}, {Water, -2}, {Remove, -1}, {Fill, 0},
          {Water, 0}}},
        // Top 3, W = 5: G = 3, F = -4, L(1) = 2, L(2) = -2 (2 - 5 = -3 >=
        // -4; -2 - 5 = -7 is not). Up: frame 2: -2.5 < 5, water at the fill
        // -3; frame 1: 1.5 < 5, water at the fill 1; the fill to the top 3;
        // then 5 > B = 1: the closing water at W, held to the top at 3.
        {"water 2 m over the wall top at 3", 3, 20, 5,
         {{Surcharge, 3}, {Dig, 1}, {Water, 1}, {Prop, 2}, {Dig, -3}, {Water, -3}, {Prop, -2}, {Dig, -4},
          {Water, -4}, {Fill, -3}, {Water, -3}, {Remove, -2}, {Fill, 1}, {Water, 1}, {Remove, 2}, {Fill, 3},
          {Water, 3}}},
        // Top 0, W = -1.5: the closing water lies under the wall top: W
        // again, not the top. Down: -2, -6, -7 lie under W. Up: frame 2:
        // -5.5 < -1.5, water at -6; frame 1: -1 - 0.5 = -1.5 >= -1.5, water
        // at W; then W = -1.5 > B = -2: the closing stage at W.
        {"water under the wall top", 0, 10, -1.5,
         {{Surcharge, 0}, {Dig, -2}, {Water, -2}, {Prop, -1}, {Dig, -6}, {Water, -6}, {Prop, -5}, {Dig, -7},
          {Water, -7}, {Fill, -6}, {Water, -6}, {Remove, -5}, {Fill, -2}, {Water, -1.5f}, {Remove, -1}, {Fill, 0},
          {Water, -1.5f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetProgramState(ResetKind::ProgramStart);
        WallGeometry.PileTopLevel = c.top;
        WallGeometry.PileLength = c.length;
        WallGeometry.PileToeLevel = c.top - c.length;
        WallGeometry.InitialWaterLevel = c.water;
        ClearFramePlan();
        ASSERT_TRUE(GenerateStages(true));
        ExpectStages(c.want);
    }
}

TEST_F(StageGeneratorTest, PlansFollowTheSettingsAndTheGround) {
    struct Case {
        const char* what;
        Single top, soilTop;  // soilTop NaN-free: 1000 means no strata
        Single maxDig, first, spacing, overdig, cantilever;
        double water;
        bool backfill;
        std::vector<Expected> want;
    };
    const std::vector<Case> cases = {
        {"water below every dig: no water stages", 0, 1000, 7, 1, 4, 1, 3.5, -20, false,
         {{Surcharge, 0}, {Dig, -2}, {Prop, -1}, {Dig, -6}, {Prop, -5}, {Dig, -7}}},
        {"a cantilever: no frames, the backfill has no effect", 0, 1000, 3, 1, 4, 1, 3.5, 0, true,
         {{Surcharge, 0}, {Dig, -3}, {Water, -3}}},
        // G = -1.5 (the stratum's top): F = -8.5, L(1) = -2.5, L(2) = -6.5
        // (-2.5 - 5 = -7.5 >= -8.5).
        {"a stratum below the wall top sets the ground", 0, -1.5f, 7, 1, 4, 1, 3.5, -20, false,
         {{Surcharge, -1.5f}, {Dig, -3.5f}, {Prop, -2.5f}, {Dig, -7.5f}, {Prop, -6.5f}, {Dig, -8.5f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetProgramState(ResetKind::ProgramStart);
        WallGeometry.PileTopLevel = c.top;
        WallGeometry.PileLength = 15;
        WallGeometry.InitialWaterLevel = c.water;
        WallGeometry.GenMaxExcavation = c.maxDig;
        WallGeometry.GenFirstFrameDepth = c.first;
        WallGeometry.GenFrameSpacing = c.spacing;
        WallGeometry.GenOverdig = c.overdig;
        WallGeometry.GenMaxCantilever = c.cantilever;
        if (c.soilTop != 1000) {
            ProjectHeader.SoilCount = 1;
            Soils[1].TopLevel = c.soilTop;
        }
        ASSERT_TRUE(GenerateStages(c.backfill));
        ExpectStages(c.want);
    }
}

TEST_F(StageGeneratorTest, FramesStopAtFifteen) {
    // Spacing 1, overdig 0, first frame 1 m down, a 30 m dig: frames would
    // go on to -29, but stop at the fifteenth, -15.
    WallGeometry.PileLength = 40;
    WallGeometry.GenMaxExcavation = 30;
    WallGeometry.GenFrameSpacing = 1;
    WallGeometry.GenOverdig = 0;
    WallGeometry.InitialWaterLevel = -100;
    ASSERT_TRUE(PlanFrameLevels());
    ASSERT_EQ(GenFrameCount, 15);
    for (int k = 1; k <= 15; ++k) EXPECT_FLOAT_EQ(GenFrameLevels[k], -static_cast<Single>(k));
    // 1 + 2 x 15 + 1 = 32 stages without water.
    ASSERT_TRUE(GenerateStages(false));
    EXPECT_EQ(ProjectHeader.StageCount, 32);
}

TEST_F(StageGeneratorTest, APlanLongerThanTheTableIsRefusedBeforeAnythingIsCleared) {
    // Eight frames with backfill and water over them all: 1 + 3 x 8 + 2 = 27
    // stages down, then 3 x 8 + 2 = 26 back up: 53 > 50.
    WallGeometry.PileLength = 40;
    WallGeometry.GenMaxExcavation = 17;
    WallGeometry.GenFrameSpacing = 2;
    WallGeometry.GenOverdig = 1;
    ASSERT_TRUE(PlanFrameLevels());
    ASSERT_EQ(GenFrameCount, 8);  // -1, -3, ... -15; -15 - 3 = -18 < -17
    EXPECT_EQ(PlannedStages(true).size(), 53u);
    EXPECT_EQ(PlannedStages(false).size(), 27u);

    Stages[1].Type = stLineLoad;
    Stages[1].Level = -0.5f;
    ProjectHeader.StageCount = 1;
    const std::vector<std::uint8_t> before = TableBytes();
    script.ExpectMessage("needs 53 construction stages");
    EXPECT_FALSE(GenerateStages(true));
    EXPECT_EQ(TableBytes(), before);

    // Without the backfill it fits; the existing stage is asked about, and
    // Cancel keeps the table.
    script.ExpectMessage("You have already defined some construction stages\rIf you continue the existing "
                         "stages will be deleted",
                         platform::Answer::Cancel, true);
    EXPECT_FALSE(GenerateStages(false));
    EXPECT_EQ(TableBytes(), before);
    EXPECT_EQ(script.Messages().back().title, "TARQ Velmora");
    script.ExpectMessage("You have already defined some construction stages", platform::Answer::OK);
    EXPECT_TRUE(GenerateStages(false));
    EXPECT_EQ(ProjectHeader.StageCount, 27);
}

// Apply under manual selection of the stages to analyse (kept from the
// last project by File New): the generated digs are not marked, so the
// generator says so and where the selection is changed; the marks stay as
// the manual rules leave them (the stages before the props) and the
// analysis says it stops short of the final stage. Automatic selection marks
// the digs and says nothing.
TEST_F(StageGeneratorTest, ApplyUnderManualSelectionSaysTheDigsAreNotMarked) {
    struct Case {
        const char* what;
        Flag manual;
        std::vector<int> marked;
        bool message;
    };
    const Case cases[] = {
        {"manual", kTrue, {2, 4}, true},
        // Excavation or fill and the final stage.
        {"automatic", kFalse, {2, 4, 6}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetProgramState(ResetKind::ProgramStart);
        AnalysisOptions.StageSelection[0] = c.manual;
        ResetProgramState(ResetKind::NewProject);  // File New keeps the selection mode
        ASSERT_EQ(AnalysisOptions.StageSelection[0], c.manual);
        WallGeometry.PileTopLevel = 0;
        WallGeometry.PileLength = 12;
        WallGeometry.PileToeLevel = -12;
        WallGeometry.InitialWaterLevel = -30;  // below every dig: no water stages
        ProjectHeader.SoilCount = 1;
        Soils[1].TopLevel = 0;
        Soils[1].Description = "Sand";
        Soils[1].BulkDensity = Soils[1].SaturatedDensity = 20;
        Soils[1].ActivePhi = Soils[1].PassivePhi = 32;
        ClearFramePlan();
        const std::size_t before = script.Messages().size();
        if (c.message) script.ExpectMessage(kGeneratedDigsUnmarkedMessage, platform::Answer::OK, true);
        ASSERT_TRUE(GenerateStages(false));
        ExpectStages({{Surcharge, 0}, {Dig, -2}, {Prop, -1}, {Dig, -6}, {Prop, -5}, {Dig, -7}});
        ASSERT_TRUE(IsCurrent(kWallResults)) << AnalysisWarningLable;
        std::vector<int> marked;
        for (int i = 1; i <= ProjectHeader.StageCount; ++i)
            if (IsSet(Stages[i].Analyse)) marked.push_back(i);
        EXPECT_EQ(marked, c.marked);
        EXPECT_EQ(GeneratedDigsLeftUnmarked(), c.message);
        ASSERT_EQ(script.Messages().size(), before + (c.message ? 1 : 0));
        if (c.message) {
            const auto& m = script.Messages().back();
            EXPECT_EQ(m.icon, platform::Icon::Exclamation);
            EXPECT_EQ(m.title, "TARQ Velmora");
            // The captions as the Analysis Options tab shows them.
            for (const char* caption : {"Analysis Options", "Stage selection for analysis",
                                        "Automatic generation of stages to analyse"})
                EXPECT_NE(m.text.find(caption), std::string::npos) << caption;
            // The analysis ran to stage 4 only: its box says so.
            EXPECT_NE(AnalysisWarningLable.find("Stage 6 (the final stage) is not analysed: the results cover the "
                                                "construction sequence up to stage 4 only."),
                      std::string::npos)
                << AnalysisWarningLable;
            EXPECT_NE(AnalysisWarningLable.find("The prop at -5.00, inserted at stage 5 after the last analysed "
                                                "stage"),
                      std::string::npos)
                << AnalysisWarningLable;
        } else {
            EXPECT_EQ(AnalysisWarningLable.find("not analysed"), std::string::npos) << AnalysisWarningLable;
        }
    }
}

TEST_F(StageGeneratorTest, TheSpacingBoxKeepsAtLeastOneMetre) {
    EXPECT_EQ(GeneratorBoxLeft(2, "0.5"), "1");
    EXPECT_EQ(script.Beeps(), 1);
    EXPECT_FLOAT_EQ(WallGeometry.GenFrameSpacing, 1);
    EXPECT_EQ(GeneratorBoxLeft(2, " 2.5 m"), "");
    EXPECT_FLOAT_EQ(WallGeometry.GenFrameSpacing, 2.5f);
    EXPECT_EQ(GeneratorBoxLeft(0, "x"), "");  // no number: 0, and no limit
    EXPECT_FLOAT_EQ(WallGeometry.GenMaxExcavation, 0);
    EXPECT_EQ(script.Beeps(), 1);
    WallGeometry.GenMaxCantilever = 3.5f;
    EXPECT_EQ(GeneratorBoxText(4), "3.5");
}

TEST_F(StageGeneratorTest, TheSketchDrawsTheWallTheGroundAndTheFrames) {
    // 1725 x 3300 twips: x_w = 862.5, x_r = 1475, y_b = 3050. k = (3050 -
    // 500) / 10 = 255 twips a metre: y(0) = 500, y(-1) = 755, y(-5) = 1775,
    // y(-7) = 2285.
    RecordingCanvas c(1725, 3300);
    ASSERT_TRUE(PlanFrameLevels(&c));
    const auto lines = c.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].pen.Width, 3);  // the wall
    EXPECT_NEAR(lines[0].y1, 510, 0.5);
    EXPECT_NEAR(lines[0].y2, 3040, 0.5);
    const RecordedPrimitive* g = c.FindText("0");
    ASSERT_NE(g, nullptr);
    EXPECT_DOUBLE_EQ(g->x1, 600);
    EXPECT_DOUBLE_EQ(g->y1, 300);
    const RecordedPrimitive* f = c.FindText("-7");
    ASSERT_NE(f, nullptr);
    EXPECT_DOUBLE_EQ(f->x1, 1475 - 250);
    EXPECT_DOUBLE_EQ(f->y1, 2285 - 200);
    for (auto [text, y] : {std::pair{"-1", 755.0}, std::pair{"-5", 1775.0}}) {
        const RecordedPrimitive* t = c.FindText(text);
        ASSERT_NE(t, nullptr) << text;
        EXPECT_NEAR(t->x1, 862.5 + 350, 0.5);
        EXPECT_DOUBLE_EQ(t->y1, y - 125);
    }
    // Each frame's arrow is seven strokes that close on its tip.
    int arrowsClosed = 0;
    for (std::size_t i = 0; i + 6 < lines.size(); ++i)
        if (lines[i].x2 - lines[i].x1 == 60 && lines[i].y2 - lines[i].y1 == 60 &&
            lines[i + 6].x2 == lines[i].x1 && lines[i + 6].y2 == lines[i].y1)
            ++arrowsClosed;
    EXPECT_EQ(arrowsClosed, 2);

    // A wall shorter than 1 m: only the notice, the plan kept as it was.
    WallGeometry.PileLength = 0.5f;
    c.Clear();
    EXPECT_FALSE(PlanFrameLevels(&c));
    EXPECT_EQ(c.TextStrings(), std::vector<std::string>{"Pile less than 1m long"});
    EXPECT_EQ(GenFrameCount, 2);
    // Nothing is generated from a plan that could not be made.
    const int beeps = script.Beeps();
    EXPECT_FALSE(GenerateStages(false));
    EXPECT_EQ(script.Beeps(), beeps + 1);
    EXPECT_EQ(ProjectHeader.StageCount, 0);
}

}  // namespace
