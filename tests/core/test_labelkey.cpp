// The tags and the key of a drawing's labels that have no room in place,
// read from the recorded primitives: each tag of a key has one meaning, a
// key's height is known before it is printed, and a line is cut to its
// drawing's area.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/programstate.h"
#include "model/settings.h"
#include "platform/labelroom.h"
#include "platform/testing/scripted.h"
#include "recording_target.h"
#include "report/labelkey.h"
#include "report/outputdevice.h"

namespace {

using Kind = RecordedOp::Kind;

class LabelKey : public ::testing::Test {
protected:
    platform::testing::ScriptedBackend backend;
    RecordingDevices devices;

    void SetUp() override {
        ResetProgramState(ResetKind::ProgramStart);
        SetSettingsDefaults();
        devices.printer.LineHeightAt = [](double) { return 4.0; };
        OutputDevice = DevicePrinter;
        SetUpPage();
    }
    void TearDown() override { ResetProgramState(ResetKind::ProgramStart); }
    std::vector<RecordedOp> Texts() const { return devices.printer.OfKind(Kind::Text); }
};

// The strata's letters leave out P: 1 to 15 are A to O, 16 to 25 Q to Z.
TEST(StratumTags, LeaveOutTheLetterOfTheProps) {
    const std::pair<int, const char*> cases[] = {{1, "A"}, {15, "O"}, {16, "Q"}, {25, "Z"}};
    for (const auto& [j, tag] : cases) EXPECT_EQ(StratumTag(j), tag) << j;
    for (int j = 1; j <= 25; ++j) EXPECT_NE(StratumTag(j), "P") << j;
    EXPECT_EQ(PropTag(1), "P1");
}

// A stratum tagged on both sides has one row; the fill keyed on the
// retained side at 1.50 and on the excavated side at -2.00 is two things:
// the second takes "Fill2", in the key and in its margin.
TEST_F(LabelKey, EachTagOneMeaning) {
    std::vector<KeyedLabel> labels = {
        {100, "A", "0.00", "Sand"},
        {100, "A", "0.00", "Sand", false, true},
        {90, "Fill", "1.50", "Granular Fill"},
        {130, "Fill", "-2.00", "Granular Fill", false, true},
    };
    LabelRoom room(0.3);
    KeyPlace at;
    at.leftEdge = 40;
    at.rightEdge = 160;
    at.top = 60;
    at.bottom = 240;
    at.keyTop = 200;
    at.keyLeft = 0;
    at.keyRight = 60;  // one column of rows
    const Single under = PrintTagsAndKey(labels, room, at);
    double keyTop = 0;
    for (const RecordedOp& o : Texts())
        if (o.text == "Key") keyTop = o.y1;
    std::vector<std::string> rows, margin;
    for (const RecordedOp& o : Texts())
        if (o.text != "Key" && o.x1 < 15 + 5 && o.y1 > keyTop) rows.push_back(o.text);
        else if (o.y1 < keyTop) margin.push_back(o.text);
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{"A", "Fill", "Fill2"}));
    EXPECT_NE(std::find(margin.begin(), margin.end(), "Fill2"), margin.end());
    // Three rows under the heading, 4 mm each, from 200: the key ends at
    // 200 + 4 x 4 = 216; measured beforehand, it is 16 high.
    EXPECT_NEAR(under, 216, 1e-4);
    EXPECT_NEAR(KeyHeight(labels, at), 16, 1e-4);
    EXPECT_EQ(KeyHeight({}, at), 0);
}

// A line from (0, 0) to (10, 10) in the area from (2, 0) to (20, 5) keeps
// its part from (2, 2) to (5, 5); one inside keeps its ends exactly; one
// outside is gone.
TEST(ClipSegments, KeepThePartInsideTheArea) {
    const LabelBox area{2, 0, 20, 5};
    const auto cut = ClipSegment({0, 0, 10, 10}, area);
    ASSERT_TRUE(cut);
    EXPECT_NEAR(cut->x1, 2, 1e-12);
    EXPECT_NEAR(cut->y1, 2, 1e-12);
    EXPECT_NEAR(cut->x2, 5, 1e-12);
    EXPECT_NEAR(cut->y2, 5, 1e-12);
    const LabelBox inside{3.1, 1.7, 19.3, 4.9};
    const auto kept = ClipSegment(inside, area);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->x1, inside.x1);
    EXPECT_EQ(kept->y1, inside.y1);
    EXPECT_EQ(kept->x2, inside.x2);
    EXPECT_EQ(kept->y2, inside.y2);
    EXPECT_FALSE(ClipSegment({0, 6, 30, 9}, area));
}

}  // namespace
