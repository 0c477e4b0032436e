// A prop that acts and carries no force: its tie and its frame are designed
// (a prop that carries nothing is no fault of the project), and the tie's
// and the frame's results say so, in the tab, on the page and from the
// driver, with what the design is for: the minimum load alone, or no load.
// The tie's design stage is a stage in which the tie acts, never one before
// it is in place or after it is taken out, whose force of 0 is no force.
//
// The wall: 29.5 m into stiff clay (cu 115 over cu 85 from -3.0), water at
// the ground on both sides, dug to -3.0 in front, then propped at -1.0, then
// the prop taken out. By hand nothing loads the wall: above the dredge the
// water on the two sides is one and the clay, whose active pressure
// 17 z - 230 is below nothing, does not push; below it the clay resists
// more than the water pushes at every level (nett available passive: the
// restoring cu terms grow faster than the water). A wall nothing pushes
// carries no bending and its prop no force, by statics.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../recording_target.h"
#include "../shell_run.h"
#include "../one_sand_wall.h"
#include "analysis/analysis.h"
#include "cofferdam/cofferdamdrawings.h"
#include "cofferdam/cofferdamtab_rules.h"
#include "cofferdam/frame_model.h"
#include "model/appstate.h"
#include "model/projectfile.h"
#include "model/records.h"
#include "model/settings.h"
#include "report/outputdevice.h"
#include "deep_clay_wall.h"
#include "test_frame_fixture.h"
#include "tiedwall/tiedwall.h"

namespace fs = std::filesystem;

namespace {

// The clay wall and its three stages, all analysed.
void ClayWallPropCarryingNothing() {
    DeepClayWall();
    const struct {
        Integer type;
        Single level;
    } stages[] = {{3, -3.0f}, {4, -1.0f}, {5, -1.0f}};  // dig, prop, prop out
    for (int i = 0; i < 3; ++i) {
        StageRecord& st = Stages[std::size_t(i + 1)];
        st = StageRecord{};
        st.Type = stages[i].type;
        st.Level = stages[i].level;
        st.Analyse = kTrue;
    }
    ProjectHeader.StageCount = 3;
}

std::string NoForceLine(const char* designed, const char* designedFor) {
    return std::string("The prop at -1.00 carries no force in any analysed stage it acts in (0.0 kN/m in stage 2). "
                       "The ") +
           designed + " is designed for " + designedFor;
}

const char* const kNoLoad = "no load: its checks say nothing of the load it could carry.";

class PropCarryingNothing : public framefixture::CofferdamFrameTest {
protected:
    void SetUp() override {
        CofferdamFrameTest::SetUp();
        savedBold_ = LableBoldFlag;
        LableBoldFlag = 0;
        if (SheetPileCount < 1) LoadSheetPileCatalogue();
        ClayWallPropCarryingNothing();  // the fixture's frame becomes the prop
        AnalyseWallWithoutShowing();
        ASSERT_EQ(AnalysedStageCount, 3);
    }
    void TearDown() override {
        LableBoldFlag = savedBold_;
        ReportFrame = 0;
        CofferdamFrameTest::TearDown();
    }
    // The texts of the frame page, one string, lines joined by blanks.
    std::string FramePageText() {
        OutputDevice = DevicePrinter;
        SetUpPage();
        ReportFrame = 1;
        devices.printer.ops.clear();
        PrintFramePage();
        std::string all;
        for (const RecordedOp& o : devices.printer.OfKind(RecordedOp::Kind::Text)) {
            std::string t = o.text;
            while (!t.empty() && t.back() == ' ') t.pop_back();
            all += (all.empty() ? "" : " ") + t;
        }
        return all;
    }
    RecordingDevices devices;
    Flag savedBold_ = 0;
};

// Every analysed stage gives the prop 0: none before it is in, stage 2 with
// it, none after it is out. The design stage of the tie is stage 2, where it
// acts (the analysis' "Design" force 0 is also the force of stages 1 and 3,
// in which there is no tie). With no minimum load both are designed for no
// load; with a minimum load, for it alone.
TEST_F(PropCarryingNothing, TieAndFrameSayTheyCarryNothingAndWhatTheyAreDesignedFor) {
    // 0.0 as printed: the beam model's rounding, nothing more.
    for (int k = 1; k <= 3; ++k) EXPECT_NEAR(StageResults[std::size_t(k)].PropForces[1], 0, 1e-4) << k;
    EXPECT_NEAR(Props[1].BasicLoad, 0, 1e-4);
    EXPECT_TRUE(PropCarriesNoForce(1));
    EXPECT_EQ(StagesPropCarriesNothingIn(1), std::vector<int>{2});

    struct Case {
        Single minimum;
        const char* designedFor;
    };
    const Case cases[] = {{0, kNoLoad}, {25, "its minimum load of 25.0 kN/m alone."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minimum);
        TiedWallInput.MinimumTieLoad = c.minimum;
        MarkResultsOutOfDate(kTiedResults);
        const TiedWallResult& tie = DesignTiedWall();
        ASSERT_TRUE(tie.ok) << tie.reason;
        EXPECT_EQ(TieStage, 2);
        EXPECT_EQ(TieDesignLoad, c.minimum);
        ASSERT_FALSE(tie.Warnings.empty());
        EXPECT_EQ(tie.Warnings.front(), NoForceLine("tie", c.designedFor));

        Props[1].MinimumLoad = c.minimum;
        CurrentFrame = 1;
        const CofferdamTabValues shown = LoadCofferdamTabValues();
        ASSERT_NE(CurrentFrameDesign(1), nullptr);
        EXPECT_EQ(Props[1].DesignLoad, c.minimum);
        EXPECT_EQ(shown.loadNote, NoForceLine("frame", c.designedFor));
        EXPECT_NE(FramePageText().find(NoForceLine("frame", c.designedFor)), std::string::npos) << FramePageText();
    }
}

// A prop that carries a force says nothing of the kind: a wall in dry sand
// dug to -1, propped at -0.5 and dug on to -4 pushes on its prop.
TEST_F(PropCarryingNothing, APropThatCarriesAForceSaysNothingOfTheKind) {
    ResetFrame();
    if (SheetPileCount < 1) LoadSheetPileCatalogue();
    OneSandWall();
    const struct {
        Integer type;
        Single level;
    } stages[] = {{3, -1}, {4, -0.5f}, {3, -4}};
    for (int i = 0; i < 3; ++i) {
        Stages[std::size_t(i + 1)].Type = stages[i].type;
        Stages[std::size_t(i + 1)].Level = stages[i].level;
        Stages[std::size_t(i + 1)].Analyse = kTrue;
    }
    ProjectHeader.StageCount = 3;
    AnalysisOptions.StageSelection[0] = kTrue;
    for (int i = 1; i <= 6; ++i) AnalysisOptions.StageSelection[i] = kFalse;
    AnalyseWallWithoutShowing();
    ASSERT_EQ(AnalysedStageCount, 3);
    ASSERT_GE(StageResults[3].PropForces[1], 1);
    EXPECT_FALSE(PropCarriesNoForce(1));
    EXPECT_EQ(PropNoForceLine(1, "frame", 10), "");
    const TiedWallResult& tie = DesignTiedWall();
    ASSERT_TRUE(tie.ok) << tie.reason;
    EXPECT_EQ(TieStage, 3);
    for (const std::string& w : tie.Warnings) EXPECT_EQ(w.find("carries no force"), std::string::npos) << w;
    CurrentFrame = 1;
    EXPECT_EQ(LoadCofferdamTabValues().loadNote, "");
}

// Through the driver: the tie's design stage and the two lines, and no
// failure (exit status 0).
TEST(PropCarryingNothingDriver, TheDriverDesignsBothAndSaysTheyCarryNothing) {
    if (!fs::exists(shelltest::AnalyseTool())) GTEST_SKIP() << "no driver at " << shelltest::AnalyseTool();
    platform::testing::ScriptedBackend backend;
    const fs::path dir = shelltest::FreshFolder("tarq-prop-carrying-nothing");
    fs::create_directories(dir / "TARQ" / "RYN");
    fs::copy_file(TARQ_BUILD_DIR "/STEEL449.LIB", dir / "TARQ" / "RYN" / "STEEL449.LIB");
    ResetProgramState(ResetKind::ProgramStart);
    ClayWallPropCarryingNothing();
    ProjectHeader.PropCount = 1;  // the file holds the props in use
    Props[1].InstallStage = 2;
    Props[1].RemoveStage = 3;
    Props[1].Level = -1;
    ProjectPath = (dir / "nothing.ryn").string();
    ASSERT_TRUE(WriteProjectFile());
    ResetProgramState(ResetKind::ProgramStart);

    const shelltest::Output r = shelltest::RunAnalyse(
        dir, shelltest::Quote((dir / "nothing.ryn").string()) + " --tied --frames", shelltest::Stderr::Apart);
    EXPECT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = shelltest::Lines(r.text);
    auto at = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l); };
    EXPECT_NE(at("Design stage\t2"), lines.end()) << r.text;
    EXPECT_NE(at(NoForceLine("tie", kNoLoad)), lines.end()) << r.text;
    const auto frame = at("Frame 1");
    ASSERT_NE(frame, lines.end()) << r.text;
    ASSERT_NE(frame + 1, lines.end());
    EXPECT_EQ(*(frame + 1), NoForceLine("frame", kNoLoad));
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
