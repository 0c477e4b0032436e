// The water pressure profiles' editing rules: points kept sorted from the
// top down with no pressure at the first, whole centimetres rounded down,
// the limits of the point editor, ten points a side, every edit on the
// profile the dialog shows, the flags after each change, and the water
// pressures an analysis takes from a profile entered this way.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "input/waterprofiles.h"
#include "model/appstate.h"
#include "model/defaults.h"
#include "model/listtexts.h"
#include "model/records.h"
#include "platform/testing/scripted.h"

namespace {

using Row = std::array<std::string, 2>;

class WaterProfilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState(ResetKind::ProgramStart);
        saved = Ui();
        Ui().RedrawSection = [this] { ++redraws; };
        hands.LoadWaterGrids = [this] { ++reloads; };
        hands.ShowPointEditor = [this] {
            ++editorShown;
            openedWith = PointEditorTexts();
            firstPointSeen = EditFirstPoint;
            if (typed.empty()) {
                PointEditorCancel();
                return;
            }
            // The person keeps typing until O.K. is accepted.
            for (const Row& t : typed)
                if (PointEditorOK(t[0], t[1])) break;
            typed.clear();
        };
        DataModified = kFalse;
        MarkResultsComputed(kWallResults);
    }
    void TearDown() override {
        Ui() = saved;
        EXPECT_TRUE(script.Unmet().empty());
        ResetProgramState(ResetKind::ProgramStart);
    }

    // "Add ... side point" with the editor's two boxes typed.
    void Add(int side, const std::string& level, const std::string& water = "") {
        typed = {{level, water}};
        AddWaterPoint(side, hands);
    }
    void Edit(int side, int row, const std::string& level, const std::string& water) {
        typed = {{level, water}};
        EditWaterPoint(side, row, hands);
    }
    // The rows the dialog's grid of `side` shows.
    std::vector<Row> Shown(int side) { return WaterGridsShown().Rows[static_cast<std::size_t>(side)]; }

    platform::testing::ScriptedBackend script;
    UiHooks saved;
    WaterDialogHands hands;
    std::vector<Row> typed;  // empty: the editor is cancelled
    std::array<std::string, 2> openedWith;
    Flag firstPointSeen = kFalse;
    int editorShown = 0, reloads = 0, redraws = 0;
};

TEST_F(WaterProfilesTest, PointsEnteredOutOfOrderComeBackSortedWithNoPressureAtTheTop) {
    // The first point of an empty side: its water level box follows the level.
    Add(wsActive, "2", "");
    EXPECT_EQ(firstPointSeen, kTrue);
    EXPECT_EQ(openedWith, (std::array<std::string, 2>{"", ""}));
    Add(wsActive, "8", "9.5");  // goes to the top and loses its pressure
    EXPECT_EQ(firstPointSeen, kFalse);
    Add(wsActive, "5", "6");
    EXPECT_EQ(Shown(wsActive), (std::vector<Row>{{"8.00", "8.00"}, {"5.00", "6.00"}, {"2.00", "2.00"}}));
    const WaterProfileRecord& p = WaterProfiles[1];
    EXPECT_EQ(p.ActiveWaterLevels[1], 8.0f);
    EXPECT_EQ(p.ActiveLevels[4], kProfileEnd);
    EXPECT_EQ(ProfilePointCount(p, wsPassive), 0);

    // A level equal to an existing one goes directly below it.
    Add(wsActive, "5", "7");
    EXPECT_EQ(Shown(wsActive), (std::vector<Row>{{"8.00", "8.00"}, {"5.00", "6.00"}, {"5.00", "7.00"}, {"2.00", "2.00"}}));
    EXPECT_EQ(ProfilePointCount(p, wsActive), 4);
    EXPECT_EQ(p.ActiveLevels[5], kProfileEnd);

    // The passive side is a list of its own.
    Add(wsPassive, "-1", "");
    EXPECT_EQ(Shown(wsPassive), (std::vector<Row>{{"-1.00", "-1.00"}}));
    EXPECT_EQ(ProfilePointCount(p, wsActive), 4);
}

TEST_F(WaterProfilesTest, WholeCentimetresRoundedDownAndTheEditorsLimits) {
    struct Case {
        const char* level;
        const char* water;
        const char* message;  // null: accepted
        Single storedLevel, storedWater;
    };
    const Case cases[] = {
        {"5.678", "6", nullptr, 5.67f, 6.0f},
        {"-2.341", "-2.341", nullptr, -2.35f, -2.35f},  // down is towards minus infinity
        {"0.53", "0.53", nullptr, 0.53f, 0.53f},        // 0.53 x 100 is 52.99999... in binary
        {"0.29", "1.15", nullptr, 0.29f, 1.15f},
        {"10000", "10000", nullptr, 10000.0f, 10000.0f},
        {"-1000", "-1000", nullptr, -1000.0f, -1000.0f},
        {"3", "3", nullptr, 3.0f, 3.0f},  // a water level equal to the level
        {"10000.01", "10000.01", kProfileLimitsMessage, 0, 0},
        {"-1000.01", "0", kProfileLimitsMessage, 0, 0},
        {"0", "10000.01", kProfileLimitsMessage, 0, 0},
        {"4", "3.99", kWaterBelowLevelMessage, 0, 0},
        // Compared as typed: 2.999 is below 2.9991 though both store 2.99.
        {"2.9991", "2.999", kWaterBelowLevelMessage, 0, 0},
        {"abc", "", nullptr, 0.0f, 0.0f},  // text that is not a number reads as 0
        {"-0.001", "0", nullptr, -0.01f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " / " + c.water);
        EditFirstPoint = kFalse;
        EditPointLevel = 123;
        EditPointWaterLevel = 456;
        if (c.message) script.ExpectMessage(c.message, platform::Answer::OK, true);
        const bool ok = PointEditorOK(c.level, c.water);
        EXPECT_EQ(ok, c.message == nullptr);
        if (ok) {
            EXPECT_EQ(EditPointLevel, c.storedLevel);
            EXPECT_EQ(EditPointWaterLevel, c.storedWater);
        } else {
            EXPECT_EQ(EditPointLevel, 123.0f);  // nothing taken: the editor stays open
        }
        EXPECT_TRUE(script.Unmet().empty());
    }
    // The first point takes its level as its water level, whatever the
    // (disabled) water box holds.
    EditFirstPoint = kTrue;
    EXPECT_TRUE(PointEditorOK("4.567", "1"));
    EXPECT_EQ(EditPointLevel, 4.56f);
    EXPECT_EQ(EditPointWaterLevel, 4.56f);

    // Through the dialog: 0.53 is stored and shown as 0.53.
    Add(wsActive, "0.53", "");
    Add(wsActive, "-2.341", "0.53");
    EXPECT_EQ(WaterProfiles[1].ActiveLevels[1], 0.53f);
    EXPECT_EQ(Shown(wsActive), (std::vector<Row>{{"0.53", "0.53"}, {"-2.35", "0.53"}}));
    // A refused entry keeps the editor open until an accepted one.
    typed = {{"-5", "-6"}, {"20000", "0"}, {"-5", "-4.999"}};
    script.ExpectMessage(kWaterBelowLevelMessage, platform::Answer::OK, true);
    script.ExpectMessage(kProfileLimitsMessage, platform::Answer::OK, true);
    AddWaterPoint(wsActive, hands);
    EXPECT_EQ(Shown(wsActive).back(), (Row{"-5.00", "-5.00"}));
}

TEST_F(WaterProfilesTest, AnEleventhPointIsRefusedWithAMessage) {
    for (int i = 1; i <= 10; ++i) Add(wsPassive, std::to_string(-i), std::to_string(-i + 0.5));
    const WaterProfileRecord before = WaterProfiles[1];
    EXPECT_EQ(ProfilePointCount(before, wsPassive), 10);
    DataModified = kFalse;
    const int shown = editorShown, reloaded = reloads;
    script.ExpectMessage("at most 10 points");
    Add(wsPassive, "-20", "-19");
    EXPECT_EQ(editorShown, shown);  // refused before anything is typed
    EXPECT_EQ(reloads, reloaded);
    EXPECT_EQ(DataModified, kFalse);
    const WaterProfileRecord& after = WaterProfiles[1];
    EXPECT_EQ(after.PassiveLevels, before.PassiveLevels);
    EXPECT_EQ(after.PassiveWaterLevels, before.PassiveWaterLevels);
    // The other side still takes points.
    Add(wsActive, "1", "");
    EXPECT_EQ(ProfilePointCount(WaterProfiles[1], wsActive), 1);

    // Editing a point of a full side re-sorts those ten points and nothing else.
    Edit(wsPassive, 10, "0", "0");
    const WaterProfileRecord& p = WaterProfiles[1];
    EXPECT_EQ(p.PassiveLevels[1], 0.0f);
    EXPECT_EQ(p.PassiveWaterLevels[1], 0.0f);
    // The old first point (-1) keeps the water level it had as the first.
    EXPECT_EQ(p.PassiveLevels[2], -1.0f);
    EXPECT_EQ(p.PassiveWaterLevels[2], -1.0f);
    for (int i = 3; i <= 10; ++i) {
        EXPECT_EQ(p.PassiveLevels[static_cast<std::size_t>(i)], static_cast<Single>(-(i - 1)));
        EXPECT_EQ(p.PassiveWaterLevels[static_cast<std::size_t>(i)], static_cast<Single>(-(i - 1) + 0.5)) << i;
    }
    EXPECT_EQ(ProfilePointCount(p, wsPassive), 10);
}

TEST_F(WaterProfilesTest, EditingProfileThreeEditsProfileThreeAndCopyNeverTouchesEntryZero) {
    for (int q = 1; q <= kWaterProfileCount; ++q) {
        SelectWaterProfile(q);
        Add(wsActive, std::to_string(q), "");
        Add(wsActive, std::to_string(q - 10), std::to_string(q - 5));
    }
    // A profile the dialog was left on is where it opens again.
    CurrentWaterProfile = 3;
    EXPECT_EQ(OpenWaterProfiles(), 3);
    const auto copy = WaterProfiles;
    Edit(wsActive, 2, "-1.5", "2");
    for (int q = 0; q <= kWaterProfileCount; ++q) {
        if (q == 3) continue;
        EXPECT_EQ(WaterProfiles[static_cast<std::size_t>(q)].ActiveLevels, copy[static_cast<std::size_t>(q)].ActiveLevels) << q;
        EXPECT_EQ(WaterProfiles[static_cast<std::size_t>(q)].ActiveWaterLevels, copy[static_cast<std::size_t>(q)].ActiveWaterLevels) << q;
    }
    EXPECT_EQ(WaterProfiles[3].ActiveLevels[2], -1.5f);
    EXPECT_EQ(WaterProfiles[3].ActiveWaterLevels[2], 2.0f);
    // The row the double click was on opened the editor with that point.
    EXPECT_EQ(openedWith, (std::array<std::string, 2>{"-7.00", "-2.00"}));

    // Copy on profile 3 takes profile 2, both sides, a side profile 2 leaves empty included.
    Add(wsPassive, "-3", "");
    CopyPreviousWaterProfile(hands);
    EXPECT_EQ(WaterProfiles[3].ActiveLevels, WaterProfiles[2].ActiveLevels);
    EXPECT_EQ(WaterProfiles[3].ActiveWaterLevels, WaterProfiles[2].ActiveWaterLevels);
    EXPECT_EQ(ProfilePointCount(WaterProfiles[3], wsPassive), 0);

    // A profile number outside 1 to 6 opens on profile 1, where Copy is not
    // offered and does nothing: the unused entry 0 never reaches profile 1.
    WaterProfiles[0].ActiveLevels = {0, 99, 98, kProfileEnd};
    const WaterProfileRecord one = WaterProfiles[1];
    CurrentWaterProfile = 0;
    EXPECT_EQ(OpenWaterProfiles(), 1);
    EXPECT_FALSE(WaterGridsShown().CopyEnabled);
    CopyPreviousWaterProfile(hands);
    EXPECT_EQ(WaterProfiles[1].ActiveLevels, one.ActiveLevels);
    SelectWaterProfile(2);
    EXPECT_TRUE(WaterGridsShown().CopyEnabled);
    SelectWaterProfile(7);  // no such tab
    EXPECT_EQ(CurrentWaterProfile, 2);
}

TEST_F(WaterProfilesTest, DeleteAndEditKeepTheSideInShape) {
    WaterProfileRecord& p = WaterProfiles[1];
    p.ActiveLevels = {0, 10, 5, 0, kProfileEnd, kProfileEnd};
    p.ActiveWaterLevels = {0, 10, 8, 6, 0};
    // Deleting point 1: the next point becomes the first, with no pressure.
    DeleteWaterPoint(wsActive, 1, hands);
    EXPECT_EQ(Shown(wsActive), (std::vector<Row>{{"5.00", "5.00"}, {"0.00", "6.00"}}));
    EXPECT_EQ(p.ActiveLevels[3], kProfileEnd);
    EXPECT_EQ(p.ActiveWaterLevels[3], 0.0f);
    // A row beyond the points, or no point row, deletes nothing.
    DeleteWaterPoint(wsActive, 3, hands);
    DeleteWaterPoint(wsActive, 0, hands);
    EXPECT_EQ(ProfilePointCount(p, wsActive), 2);

    // Editing point 3 to a level above point 1 brings it to the top, where
    // its water level becomes its level.
    p.ActiveLevels = {0, 10, 5, 0, kProfileEnd};
    p.ActiveWaterLevels = {0, 10, 8, 6, 0};
    Edit(wsActive, 3, "12", "15");
    EXPECT_EQ(Shown(wsActive), (std::vector<Row>{{"12.00", "12.00"}, {"10.00", "10.00"}, {"5.00", "8.00"}}));
    // Editing point 1 down below the others.
    Edit(wsActive, 1, "1", "1");
    EXPECT_EQ(Shown(wsActive), (std::vector<Row>{{"10.00", "10.00"}, {"5.00", "8.00"}, {"1.00", "1.00"}}));

    // The last point deleted leaves an empty side whose Delete is not offered.
    for (int i = 0; i < 3; ++i) DeleteWaterPoint(wsActive, 1, hands);
    EXPECT_EQ(ProfilePointCount(p, wsActive), 0);
    EXPECT_FALSE(WaterGridsShown().DeleteEnabled[wsActive]);
    // A double click on an empty grid does nothing.
    const int shown = editorShown;
    DataModified = kFalse;
    EditWaterPoint(wsActive, 0, hands);
    EditWaterPoint(wsActive, 1, hands);
    EXPECT_EQ(editorShown, shown);
    EXPECT_EQ(DataModified, kFalse);
}

TEST_F(WaterProfilesTest, EachChangeMarksTheProjectAndReRunsTheAnalysisACancelNothing) {
    // With no soils the analysis stops at once with its message: proof it ran.
    auto ran = [] { return AnalysisWarningLable.find("No soils data.") != std::string::npos; };
    AnalysisWarningLable.clear();
    Add(wsActive, "1", "");
    EXPECT_EQ(DataModified, kTrue);
    EXPECT_TRUE(IsOutOfDate(kWallResults));  // the analysis could not complete
    EXPECT_TRUE(ran());
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(redraws, 1);

    struct Step {
        const char* name;
        std::function<void()> act;
        bool redraw;
    };
    Add(wsActive, "-1", "0");
    const Step steps[] = {
        {"edit", [&] { Edit(wsActive, 2, "-2", "0"); }, false},
        {"delete", [&] { DeleteWaterPoint(wsActive, 2, hands); }, true},
        {"copy", [&] { SelectWaterProfile(2), CopyPreviousWaterProfile(hands); }, true},
        {"add", [&] { Add(wsPassive, "0", ""); }, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        DataModified = kFalse;
        MarkResultsComputed(kWallResults);
        AnalysisWarningLable.clear();
        const int r = reloads, d = redraws;
        s.act();
        EXPECT_EQ(DataModified, kTrue);
        EXPECT_TRUE(IsOutOfDate(kWallResults));
        EXPECT_TRUE(ran());
        EXPECT_EQ(reloads, r + 1);
        EXPECT_EQ(redraws, d + (s.redraw ? 1 : 0));
    }

    // A cancelled Add or Edit: no change, no flag, no analysis, no refill.
    DataModified = kFalse;
    MarkResultsComputed(kWallResults);
    AnalysisWarningLable.clear();
    const auto before = WaterProfiles;
    const int r = reloads, d = redraws;
    typed.clear();
    AddWaterPoint(wsActive, hands);
    EditWaterPoint(wsPassive, 1, hands);
    EXPECT_EQ(EditPointLevel, kProfileEnd);
    EXPECT_EQ(DataModified, kFalse);
    EXPECT_TRUE(IsCurrent(kWallResults));
    EXPECT_FALSE(ran());
    EXPECT_EQ(reloads, r);
    EXPECT_EQ(redraws, d);
    for (int q = 1; q <= kWaterProfileCount; ++q) {
        EXPECT_EQ(WaterProfiles[static_cast<std::size_t>(q)].ActiveLevels, before[static_cast<std::size_t>(q)].ActiveLevels);
        EXPECT_EQ(WaterProfiles[static_cast<std::size_t>(q)].PassiveLevels, before[static_cast<std::size_t>(q)].PassiveLevels);
    }
    // Choosing another profile's tab marks nothing.
    SelectWaterProfile(5);
    EXPECT_EQ(DataModified, kFalse);
}

// A cantilever in sand, excavated to -3 on the passive side, then water
// profile 1 put in force; the profile entered through the dialog's rules
// with the points out of order.
TEST_F(WaterProfilesTest, AnAnalysisTakesTheWaterPressuresOfTheProfile) {
    WallGeometry.PileTopLevel = 0;
    WallGeometry.PileLength = 10;
    WallGeometry.PileToeLevel = -10;
    WallGeometry.InitialWaterLevel = -20;  // dry but for the profile
    AnalysisOptions.WaterUnitWeight = 10;
    ProjectHeader.CoefficientMethod = 2;   // coefficients as typed: Rankine, phi 30
    ProjectHeader.SoilCount = 1;
    SoilRecord& s = Soils[1];
    s.TopLevel = 0;
    s.Description = "Sand";
    s.BulkDensity = 18;
    s.SaturatedDensity = 20;
    s.ActivePhi = s.PassivePhi = 30;
    s.Ka = 1.0f / 3.0f;
    s.Kp = 3;
    s.YoungsModulus = 20000;
    AnalysisOptions.StageSelection[0] = -1;  // stages chosen on the table
    for (int i = 1; i <= 6; ++i) AnalysisOptions.StageSelection[static_cast<std::size_t>(i)] = 0;
    Stages[1].Type = stPassiveSideExcavation;
    Stages[1].Level = -3;
    Stages[1].Analyse = kTrue;
    Stages[2].Type = stWaterProfile1;
    Stages[2].Analyse = kTrue;
    ProjectHeader.StageCount = 2;

    // Active side typed -1, then -8 (water -3), then -4 (water -2):
    // kept as (-1, -1), (-4, -2), (-8, -3).
    Add(wsActive, "-1", "");
    Add(wsActive, "-8", "-3");
    Add(wsActive, "-4", "-2");
    // Passive side typed -10 (water -5) after -3: (-3, -3), (-10, -5).
    Add(wsPassive, "-3", "");
    Add(wsPassive, "-10", "-5");
    ASSERT_EQ(Shown(wsActive), (std::vector<Row>{{"-1.00", "-1.00"}, {"-4.00", "-2.00"}, {"-8.00", "-3.00"}}));
    ASSERT_TRUE(IsCurrent(kWallResults)) << AnalysisWarningLable;
    ASSERT_EQ(AnalysedStageCount, 2);
    ASSERT_EQ(StageResults[2].StageNumber, 2);

    auto at = [](Single z) -> const LevelResultRecord& {
        int idx = 0;
        for (int i = 1; i <= CalcLevelCount; ++i)
            if (std::fabs(CalcLevels[static_cast<std::size_t>(i)].Level - z) < 1e-4f) idx = i;
        EXPECT_NE(idx, 0) << "no calculation level at " << z;
        return LevelResults(idx == 0 ? 1 : idx, 2);
    };
    // u = gamma_w x (water level at z - z), the water level interpolated
    // linearly between points and held at the last point's below it.
    // z = -2, active: between (-1, -1) and (-4, -2) one third of the way
    //   down, water level -1 - 1/3 = -1.3333; u = 10 x (-1.3333 + 2) = 6.667.
    //   Passive: above its first point (-3): u = 0.
    EXPECT_NEAR(at(-2).ActiveWater, 6.6667, 1e-3);
    EXPECT_NEAR(at(-2).PassiveWater, 0, 1e-6);
    // z = -6, active: half way from (-4, -2) to (-8, -3): water level -2.5;
    //   u = 10 x 3.5 = 35. Passive: 3/7 of the way from (-3, -3) to
    //   (-10, -5): water level -3 - 6/7 = -3.857; u = 10 x 2.143 = 21.43.
    EXPECT_NEAR(at(-6).ActiveWater, 35, 1e-3);
    EXPECT_NEAR(at(-6).PassiveWater, 21.4286, 1e-3);
    // z = -10 (the toe), active: below the last point its water level -3
    //   holds: u = 10 x 7 = 70. Passive: on the last point: u = 10 x 5 = 50.
    EXPECT_NEAR(at(-10).ActiveWater, 70, 1e-3);
    EXPECT_NEAR(at(-10).PassiveWater, 50, 1e-3);
    // Before the profile is in force (stage 1) the wall is dry.
    int toe = 0;
    for (int i = 1; i <= CalcLevelCount; ++i)
        if (CalcLevels[static_cast<std::size_t>(i)].Level == -10.0f) toe = i;
    EXPECT_EQ(LevelResults(toe, 1).ActiveWater, 0.0f);
}

}  // namespace
