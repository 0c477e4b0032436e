// The wall geometry and ground water boxes: rounding, limits, and the toe,
// top and length kept in step.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "analysis/programstate.h"
#include "input/geometryinput.h"
#include "model/appstate.h"
#include "model/format.h"
#include "model/records.h"
#include "platform/testing/scripted.h"

namespace {

class GeometryInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState(ResetKind::ProgramStart);
        WallGeometry.PileTopLevel = 0;
        WallGeometry.PileLength = 10;
        WallGeometry.PileToeLevel = -10;
        AnalysisOptions.WaterUnitWeight = 10;
        saved = Ui();
        Ui().RedrawSection = [this] { ++redraws; };
    }
    void TearDown() override {
        Ui() = saved;
        EXPECT_TRUE(script.Unmet().empty());
        ResetProgramState(ResetKind::ProgramStart);
    }
    // Types `text` in box `box` and leaves it.
    void Leave(int box, const std::string& text) {
        GeometryBoxChange();
        GeometryBoxLostFocus(box, text, [this](int b, const std::string& t) {
            EXPECT_EQ(SuppressEvents, kTrue);
            shown[b] = t;
        });
    }
    platform::testing::ScriptedBackend script;
    UiHooks saved;
    std::map<int, std::string> shown;
    int redraws = 0;
};

TEST_F(GeometryInputTest, TheThirdValueFollowsTheTwoTyped) {
    Leave(gbPileTop, "5");  // toe = 5 - 10
    EXPECT_FLOAT_EQ(WallGeometry.PileToeLevel, -5);
    EXPECT_EQ(shown[gbPileToe], "-5");
    Leave(gbPileLength, "12");  // toe = 5 - 12
    EXPECT_FLOAT_EQ(WallGeometry.PileToeLevel, -7);
    EXPECT_EQ(shown[gbPileToe], "-7");
    Leave(gbPileTop, "0");
    Leave(gbPileToe, "-12");  // length = 0 - (-12)
    EXPECT_FLOAT_EQ(WallGeometry.PileLength, 12);
    EXPECT_EQ(shown[gbPileLength], "12");
    EXPECT_EQ(DataModified, kTrue);
    EXPECT_EQ(BoxEdited, kFalse);
    EXPECT_EQ(redraws, 4);
    EXPECT_EQ(script.Beeps(), 0);
}

TEST_F(GeometryInputTest, ValuesOutsideTheLimitsBecomeTheLimit) {
    struct Case {
        int box;
        const char* text;
        Single stored;
        bool amended;
    };
    const Case cases[] = {
        {gbPileLength, "0.5", 1, true},      {gbPileLength, "150", 100, true},
        {gbPileLength, "7.125", 7.12f, false},  // half to even
        {gbPileLength, "1.015", 1.02f, false},  // 101.5 hundredths as typed: the even 102
        {gbWaterDensity, "7", 8, true},      {gbWaterDensity, "13", 12, true},
        {gbWaterDensity, "9.81", 9.81f, false}, {gbPileTop, "-20000", -10000, true},
        {gbWaterLevel, "12.3456", 12.35f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("box ") + std::to_string(c.box) + " \"" + c.text + "\"");
        WallGeometry.PileTopLevel = 0;
        WallGeometry.PileLength = 10;
        // The message names the box, its limits and the value it now holds.
        const std::string limits = c.box == gbPileLength     ? "Pile length: from 1 to 100"
                                   : c.box == gbWaterDensity ? "Water density: from 8 to 12"
                                                             : "Pile top level: from -10000 to 10000";
        if (c.amended)
            script.ExpectMessage("Data outside valid limits and has been amended\r" + limits + "\rThe value is now " +
                                     NumberText(c.stored),
                                 platform::Answer::OK, true);
        const int beeps = script.Beeps();
        Leave(c.box, c.text);
        EXPECT_EQ(script.Beeps(), beeps + (c.amended ? 1 : 0));
        const double got = c.box == gbPileLength ? WallGeometry.PileLength
                         : c.box == gbWaterDensity ? AnalysisOptions.WaterUnitWeight
                         : c.box == gbPileTop ? WallGeometry.PileTopLevel
                                              : WallGeometry.InitialWaterLevel;
        EXPECT_FLOAT_EQ(static_cast<Single>(got), c.stored);
        if (c.box == gbPileLength) { EXPECT_FLOAT_EQ(WallGeometry.PileToeLevel, -c.stored); }
    }
    // The water level shows as typed, rounded; the density box's change
    // does not redraw the section.
    EXPECT_EQ(shown[gbWaterLevel], "12.35");
}

TEST_F(GeometryInputTest, AToeAtOrAboveTheTopKeepsTheLengthWithinItsLimits) {
    // Top 0: a toe of 0.5 would give a length of -0.5; a toe of -0.4 one of
    // 0.4; a toe of -150 one of 150. Each gives the nearer length limit with
    // one message, and the toe that goes with it.
    struct Case {
        const char* toe;
        Single length, toeStored;
    };
    for (const Case& c : {Case{"0.5", 1, -1}, Case{"0", 1, -1}, Case{"-0.4", 1, -1}, Case{"-150", 100, -100}}) {
        SCOPED_TRACE(c.toe);
        // The length is amended, and the message says so.
        script.ExpectMessage(std::string("Data outside valid limits and has been amended\rPile length: from 1 to 100\r"
                                         "The value is now ") + (c.length == 1 ? "1" : "100"),
                             platform::Answer::OK, true);
        Leave(gbPileToe, c.toe);
        EXPECT_FLOAT_EQ(WallGeometry.PileLength, c.length);
        EXPECT_FLOAT_EQ(WallGeometry.PileToeLevel, c.toeStored);
        EXPECT_EQ(shown[gbPileLength], c.length == 1 ? "1" : "100");
    }
}

TEST_F(GeometryInputTest, LeavingABoxNotEditedDoesNothing) {
    DataModified = kFalse;
    GeometryBoxLostFocus(gbPileTop, "5");
    EXPECT_FLOAT_EQ(WallGeometry.PileTopLevel, 0);
    EXPECT_EQ(DataModified, kFalse);
    EXPECT_EQ(redraws, 0);
    // A change made while the program fills the boxes is no edit.
    SuppressEvents = kTrue;
    GeometryBoxChange();
    SuppressEvents = kFalse;
    EXPECT_EQ(BoxEdited, kFalse);
    EXPECT_EQ(GeometryBoxText(gbPileLength), "10");
    WallGeometry.PileToeLevel = -10.004f;
    EXPECT_EQ(GeometryBoxText(gbPileToe), "-10");
}

}  // namespace
