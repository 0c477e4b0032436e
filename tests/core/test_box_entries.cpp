// What the main window's number boxes take: a number and nothing more, as
// the grid cells take it. Text that is not one is refused with the grid's
// words, and the box keeps its value: nothing is stored, amended, marked or
// run again. A number is then rounded and held within the box's limits.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "analysis/options_rules.h"
#include "analysis/programstate.h"
#include "cofferdam/cofferdamboxes.h"
#include "design/designtab.h"
#include "input/geometryinput.h"
#include "model/appstate.h"
#include "model/boxentry.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "tiedwall/tiedtab_rules.h"

namespace {

using platform::Answer;

std::string NotANumber(const std::string& what, const std::string& text) {
    return "Invalid entry\r" + what + "\r\"" + text + "\" is not a number";
}

// The reading shared by every box: the texts it takes and the value each
// gives, and the texts it refuses with one beep and the message.
TEST(BoxEntries, ANumberAndNothingMoreIsTaken) {
    platform::testing::ScriptedBackend script;
    struct Case {
        const char* text;
        std::optional<double> value;  // nullopt: refused
    };
    const Case cases[] = {
        {"20", 20},       {" 20 ", 20},      {"-2.5", -2.5},   {"-2,5", -2.5},  // a decimal comma is the point
        {".5", 0.5},      {"2.5e1", 25},     {"+4", 4},        {"1e3", 1000},
        {"abc", {}},      {"", {}},          {" ", {}},        {"20m", {}},     // a unit typed after the number
        {"20 m", {}},     {"2 0", {}},       {"-2;5", {}},     {".", {}},
        {"-", {}},        {"1e400", {}},     {"1.2.3", {}},    {"12abc", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        script.Clear();
        if (!c.value) script.ExpectMessage(NotANumber("Pile length", c.text), Answer::OK, true);
        const std::optional<double> got = TypedNumber(c.text, "Pile length");
        ASSERT_EQ(got.has_value(), c.value.has_value());
        if (c.value) { EXPECT_DOUBLE_EQ(*got, *c.value); }
        EXPECT_EQ(script.Beeps(), c.value ? 0 : 1);
        EXPECT_TRUE(script.Unmet().empty()) << ::testing::PrintToString(script.Unmet());
    }
}

// A number is rounded as typed and brought to the nearer limit with the
// amended message; text that is not a number is refused before either.
TEST(BoxEntries, ANumberIsRoundedAndHeldWithinTheLimits) {
    platform::testing::ScriptedBackend script;
    struct Case {
        const char* text;
        std::optional<double> value;
        bool amended;
    };
    const Case cases[] = {
        {"7.125", 7.12, false},  // half to the even hundredth
        {"0.5", 1, true},
        {"150", 100, true},
        {"100", 100, false},
        {"abc", {}, false},
        {"150m", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        script.Clear();
        if (c.amended) script.ExpectMessage(kAmendedMessage, Answer::OK, true);
        if (!c.value) script.ExpectMessage(NotANumber("Pile length", c.text), Answer::OK, true);
        const std::optional<double> got = AmendedBoxValue(c.text, "Pile length", 2, 1, 100);
        ASSERT_EQ(got.has_value(), c.value.has_value());
        if (c.value) { EXPECT_DOUBLE_EQ(*got, *c.value); }
        EXPECT_EQ(script.Beeps(), c.value && !c.amended ? 0 : 1);
        EXPECT_TRUE(script.Unmet().empty()) << ::testing::PrintToString(script.Unmet());
    }
}

// One box of each tab given letters, nothing, or a number with a unit: the
// message names the box, the box shows its value again, and the project is
// as it was (same revision, not modified, results still current, nothing
// redrawn or refreshed, except the Cofferdam tab, whose refresh is how its
// boxes show their values).
TEST(BoxEntries, EveryTabsBoxKeepsItsValue) {
    platform::testing::ScriptedBackend script;
    ResetProgramState(ResetKind::ProgramStart);
    const UiHooks saved = Ui();
    int refreshes = 0;
    int redraws = 0;
    Ui() = UiHooks{};
    Ui().RefreshCurrentTab = [&] { ++refreshes; };
    Ui().RedrawSection = [&] { ++redraws; };

    using PutBack = std::function<void(const std::string&)>;
    struct Box {
        const char* tab;
        const char* name;           // as the message names it
        std::function<void()> set;  // the value the box holds before
        std::function<void(const std::string&, const PutBack&)> leave;  // typing the text and leaving
        std::function<double()> stored;
        double before;
        const char* shown;   // the text put back; nullptr: the tab's refresh shows it
        const char* number;  // an entry within the limits, taken as it stands
    };
    const Box boxes[] = {
        {"geometry", "Pile length",
         [] {
             WallGeometry.PileTopLevel = 0;
             WallGeometry.PileLength = 20;
             WallGeometry.PileToeLevel = -20;
         },
         [](const std::string& t, const PutBack& p) {
             GeometryBoxChange();
             GeometryBoxLostFocus(gbPileLength, t, [&](int b, const std::string& s) {
                 if (b == gbPileLength) p(s);
             });
         },
         [] { return WallGeometry.PileLength; }, 20, "20", "30"},
        {"geometry", "Water density", [] { AnalysisOptions.WaterUnitWeight = 9.81f; },
         [](const std::string& t, const PutBack& p) {
             GeometryBoxChange();
             GeometryBoxLostFocus(gbWaterDensity, t, [&](int, const std::string& s) { p(s); });
         },
         [] { return AnalysisOptions.WaterUnitWeight; }, 9.81f, "9.81", "10"},
        {"options", "Global stability factor", [] { AnalysisOptions.RequiredFos = 1.5f; },
         [](const std::string& t, const PutBack& p) { OptionBoxChange(), OptionBoxLostFocus(0, t, p); },
         [] { return AnalysisOptions.RequiredFos; }, 1.5, "1.50", "2"},
        {"options", "Struts: Strut spacing", [] { DeflectionData.PropSpacing[1] = 6; },
         [](const std::string& t, const PutBack& p) { OptionBoxChange(), OptionBoxLostFocus(17, t, p); },
         [] { return DeflectionData.PropSpacing[1]; }, 6, "6", "8"},
        {"wall design", "King pile spacing", [] { DesignInput.KingPileSpacing = 1200; },
         [](const std::string& t, const PutBack& p) { DesignBoxChange(), DesignBoxLostFocus(13, t, p); },
         [] { return DesignInput.KingPileSpacing; }, 1200, "1200", "1500"},
        {"tied wall", "Dim. wall to anchor", [] { TiedWallInput.AnchorDistance = 20; },
         [](const std::string& t, const PutBack& p) { InputTieBoxChange(), InputTieBoxLostFocus(4, t, p); },
         [] { return TiedWallInput.AnchorDistance; }, 20, "20.0", "30"},
        {"cofferdam", "Min. load",
         [] {
             ProjectHeader.PropCount = 1;
             CurrentFrame = 1;
             Props[1].MinimumLoad = 50;
         },
         [](const std::string& t, const PutBack&) { MarkBoxEdited(), CofferdamBoxLostFocus(8, t); },
         [] { return Props[1].MinimumLoad; }, 50, nullptr, "60"},
    };
    for (const Box& b : boxes) {
        for (const char* typed : {"abc", "", "25m"}) {
            SCOPED_TRACE(std::string(b.tab) + ", " + b.name + " <- \"" + typed + "\"");
            b.set();
            DataModified = kFalse;
            MarkResultsComputed(kWallResults);
            const Revision revision = ProjectRevision();
            refreshes = redraws = 0;
            script.Clear();
            script.ExpectMessage(NotANumber(b.name, typed), Answer::OK, true);

            std::optional<std::string> shown;
            b.leave(typed, [&](const std::string& s) { shown = s; });

            EXPECT_TRUE(script.Unmet().empty()) << ::testing::PrintToString(script.Unmet());
            EXPECT_EQ(script.Messages().size(), 1u) << "no amended message";
            EXPECT_EQ(script.Beeps(), 1);
            EXPECT_FLOAT_EQ(static_cast<Single>(b.stored()), static_cast<Single>(b.before));
            if (b.shown) {
                EXPECT_EQ(shown, std::optional<std::string>(b.shown));
            }
            EXPECT_EQ(ProjectRevision(), revision);
            EXPECT_TRUE(IsCurrent(kWallResults));
            EXPECT_EQ(DataModified, kFalse);
            EXPECT_EQ(BoxEdited, kFalse);
            EXPECT_EQ(SuppressEvents, kFalse);
            EXPECT_EQ(redraws, 0);
            EXPECT_EQ(refreshes, b.shown ? 0 : 1);
        }
        // The next entry is a number, and the box takes it: the guards
        // against an event raised while the message was up are down again.
        SCOPED_TRACE(std::string(b.tab) + ", " + b.name + " after the refusals");
        script.Clear();
        MarkResultsComputed(kWallResults);
        b.leave(b.number, [](const std::string&) {});
        EXPECT_FLOAT_EQ(static_cast<Single>(b.stored()), std::stof(b.number));
        EXPECT_EQ(DataModified, kTrue);
        EXPECT_TRUE(script.Messages().empty()) << script.Messages().front().text;
    }
    Ui() = saved;
    BoxEdited = kFalse;
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace
