// The conditions of entry of the tabs that read the wall analysis: what each
// refuses, the message it gives and the events it lets through.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "analysis/tab_entry.h"
#include "cofferdam/cofferdamtab_rules.h"
#include "model/appstate.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "tiedwall/tiedtab_rules.h"

namespace {

using platform::Icon;

const char kNeedAnalysis[] =
    "To access this tab a valid wall analysis must be completed\rYou will be returned to the last tab displayed";
const char kNoProps[] = "The project has no prop levels defined.\rDefine a prop in the construction sequence.";
const char kManyProps[] = "The project has more than one prop level defined.\r"
                          "The anchor design is based on the levels and loads from the top prop.";

struct Message {
    const char* text;
    const char* title;  // nullptr: the program's title
    Icon icon;
};

struct Case {
    const char* name;
    std::function<bool()> mayOpen;
    int analysedStages;
    int props;
    bool opens;
    std::vector<Message> messages;
    Flag suppressAfter;  // SuppressEvents afterwards, set before the call
};

TEST(TabEntry, EachConditionRefusesWithItsMessage) {
    const Message needAnalysis{kNeedAnalysis, nullptr, Icon::None};
    const Message noProps{kNoProps, "No props", Icon::Critical};
    const Message noFrames{kNoProps, "No frames", Icon::Critical};
    const Message manyProps{kManyProps, "More than one prop", Icon::Information};
    const Case cases[] = {
        // The refusal for want of an analysis lets events through again, so
        // that the return to the last tab loads it.
        {"slip circles, no analysis", RequireWallAnalysis, 0, 1, false, {needAnalysis}, kFalse},
        {"slip circles, no props", RequireWallAnalysis, 2, 0, true, {}, kTrue},
        {"tied wall, no analysis", TiedWallTabMayOpen, 0, 0, false, {needAnalysis}, kFalse},
        {"tied wall, no props", TiedWallTabMayOpen, 2, 0, false, {noProps}, kTrue},
        {"tied wall, one prop", TiedWallTabMayOpen, 2, 1, true, {}, kTrue},
        {"tied wall, two props: told, and opens", TiedWallTabMayOpen, 2, 2, true, {manyProps}, kTrue},
        {"cofferdam, no analysis", CofferdamTabMayOpen, 0, 2, false, {needAnalysis}, kFalse},
        {"cofferdam, no props", CofferdamTabMayOpen, 2, 0, false, {noFrames}, kTrue},
        {"cofferdam, three frames", CofferdamTabMayOpen, 2, 3, true, {}, kTrue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::testing::ScriptedBackend backend;
        ResetProgramState(ResetKind::ProgramStart);
        AnalysedStageCount = static_cast<Integer>(c.analysedStages);
        ProjectHeader.PropCount = static_cast<Integer>(c.props);
        for (const Message& m : c.messages) backend.ExpectMessage(m.text, platform::Answer::OK, true);
        SuppressEvents = kTrue;
        EXPECT_EQ(c.mayOpen(), c.opens);
        EXPECT_EQ(SuppressEvents, c.suppressAfter);
        EXPECT_TRUE(backend.Unmet().empty()) << backend.Unmet().front();
        ASSERT_EQ(backend.Messages().size(), c.messages.size());
        for (std::size_t i = 0; i < c.messages.size(); ++i) {
            const platform::testing::RecordedMessage& got = backend.Messages()[i];
            EXPECT_EQ(got.icon, c.messages[i].icon);
            EXPECT_EQ(got.buttons, platform::Buttons::OK);
            if (c.messages[i].title) { EXPECT_EQ(got.title, c.messages[i].title); }
        }
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// "More than one prop" says the anchor follows the top prop: it is told
// once for the prop levels as they stand, not at every entry of the tab or
// after every edit on it, and again when a level, or the number of props,
// changes, or another project is begun.
TEST(TabEntry, MoreThanOnePropIsToldOnceForEachChangeOfTheProps) {
    platform::testing::ScriptedBackend backend;
    auto twoProps = [] {
        AnalysedStageCount = 2;
        ProjectHeader.PropCount = 2;
        Props[1].Level = -1;
        Props[2].Level = -4;
    };
    ResetProgramState(ResetKind::ProgramStart);
    twoProps();
    struct Step {
        const char* what;
        std::function<void()> change;
        bool told;
    };
    const Step steps[] = {
        {"first entry", [] {}, true},
        {"entered again", [] {}, false},
        {"an edit that leaves the props as they were", [] { TiedWallInput.AnchorDistance = 25; }, false},
        {"the second prop moved", [] { Props[2].Level = -5; }, true},
        {"entered again", [] {}, false},
        {"a third prop", [] { ProjectHeader.PropCount = 3, Props[3].Level = -7; }, true},
        {"one prop: nothing to tell", [] { ProjectHeader.PropCount = 1; }, false},
        {"a new project with two props", [] { ResetProgramState(ResetKind::NewProject); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        if (ProjectHeader.PropCount == 0) twoProps();
        backend.Clear();
        if (step.told) backend.ExpectMessage(kManyProps, platform::Answer::OK, true);
        EXPECT_TRUE(TiedWallTabMayOpen());
        EXPECT_EQ(backend.Messages().size(), step.told ? 1u : 0u);
        EXPECT_TRUE(backend.Unmet().empty()) << backend.Unmet().front();
    }
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace
