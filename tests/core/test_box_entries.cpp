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

std::string OutOfRange(const std::string& what, const std::string& text, const std::string& limits) {
    return "Invalid entry\r" + what + "\r\"" + text + "\" is out of range" + (limits.empty() ? "" : ": " + limits);
}

std::string Amended(const std::string& what, const std::string& limits, const std::string& value) {
    return "Data outside valid limits and has been amended\r" + what + ": " + limits + "\rThe value is now " + value;
}

// The reading shared by every box: the texts it takes and the value each
// gives, and the texts it refuses with one beep and the message: not a
// number, or a number too large to hold (out of range; one too small to
// hold is 0).
TEST(BoxEntries, ANumberAndNothingMoreIsTaken) {
    platform::testing::ScriptedBackend script;
    enum Kind { kTaken, kNotANumber, kOutOfRange };
    struct Case {
        const char* text;
        Kind kind;
        double value = 0;
    };
    const Case cases[] = {
        {"20", kTaken, 20},        {" 20 ", kTaken, 20},     {"-2.5", kTaken, -2.5},
        {"-2,5", kTaken, -2.5},    // a decimal comma is the point
        {".5", kTaken, 0.5},       {"2.5e1", kTaken, 25},    {"+4", kTaken, 4},
        {"1e3", kTaken, 1000},     {"1e308", kTaken, 1e308}, {"1e-400", kTaken, 0},
        {"-5e-999", kTaken, 0},    {"0e999", kTaken, 0},     {"0.000e-400", kTaken, 0},
        {"abc", kNotANumber},      {"", kNotANumber},        {" ", kNotANumber},
        {"20m", kNotANumber},      // a unit typed after the number
        {"20 m", kNotANumber},     {"2 0", kNotANumber},     {"-2;5", kNotANumber},
        {".", kNotANumber},        {"-", kNotANumber},       {"1.2.3", kNotANumber},
        {"12abc", kNotANumber},    {"1e400x", kNotANumber},  {"1e", kNotANumber},
        {"1e400", kOutOfRange},    {"-1e400", kOutOfRange},  {" 0.1e310 ", kOutOfRange},
        {"123456e304", kOutOfRange}, {"1,5e999", kOutOfRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        script.Clear();
        if (c.kind == kNotANumber) script.ExpectMessage(NotANumber("Pile length", c.text), Answer::OK, true);
        if (c.kind == kOutOfRange) script.ExpectMessage(OutOfRange("Pile length", c.text, ""), Answer::OK, true);
        const std::optional<double> got = TypedNumber(c.text, "Pile length");
        ASSERT_EQ(got.has_value(), c.kind == kTaken);
        if (got) { EXPECT_DOUBLE_EQ(*got, c.value); }
        EXPECT_EQ(script.Beeps(), c.kind == kTaken ? 0 : 1);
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
        {"1e400", {}, false},  // out of range, with the range
        {"1e-400", 1, true},   // 0, raised to the lower limit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        script.Clear();
        // The amended message names the box, its limits and its new value.
        if (c.amended) script.ExpectMessage(Amended("Pile length", "from 1 to 100", c.value == 1.0 ? "1" : "100"),
                                            Answer::OK, true);
        if (!c.value)
            script.ExpectMessage(std::string(c.text) == "1e400" ? OutOfRange("Pile length", c.text, "from 1 to 100")
                                                               : NotANumber("Pile length", c.text),
                                 Answer::OK, true);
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
        const char* limits;  // as the messages name them
        const char* beyond;  // an entry beyond the upper limit
        const char* upper;   // the upper limit as the amended message names it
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
         [] { return WallGeometry.PileLength; }, 20, "20", "30", "from 1 to 100", "150", "100"},
        {"geometry", "Water density", [] { AnalysisOptions.WaterUnitWeight = 9.81f; },
         [](const std::string& t, const PutBack& p) {
             GeometryBoxChange();
             GeometryBoxLostFocus(gbWaterDensity, t, [&](int, const std::string& s) { p(s); });
         },
         [] { return AnalysisOptions.WaterUnitWeight; }, 9.81f, "9.81", "10", "from 8 to 12", "13", "12"},
        {"options", "Global stability factor", [] { AnalysisOptions.RequiredFos = 1.5f; },
         [](const std::string& t, const PutBack& p) { OptionBoxChange(), OptionBoxLostFocus(0, t, p); },
         [] { return AnalysisOptions.RequiredFos; }, 1.5, "1.50", "2", "from 1 to 10", "11", "10"},
        {"options", "Struts: Strut spacing", [] { DeflectionData.PropSpacing[1] = 6; },
         [](const std::string& t, const PutBack& p) { OptionBoxChange(), OptionBoxLostFocus(17, t, p); },
         [] { return DeflectionData.PropSpacing[1]; }, 6, "6", "8", "from 0.1 to 200", "201", "200"},
        {"wall design", "King pile spacing", [] { DesignInput.KingPileSpacing = 1200; },
         [](const std::string& t, const PutBack& p) { DesignBoxChange(), DesignBoxLostFocus(13, t, p); },
         [] { return DesignInput.KingPileSpacing; }, 1200, "1200", "1500", "from 500 to 5000", "6000", "5000"},
        {"tied wall", "Dim. wall to anchor", [] { TiedWallInput.AnchorDistance = 20; },
         [](const std::string& t, const PutBack& p) { InputTieBoxChange(), InputTieBoxLostFocus(4, t, p); },
         [] { return TiedWallInput.AnchorDistance; }, 20, "20.0", "30", "from 2.0 to 100.0", "101", "100.0"},
        {"cofferdam", "Min. load",
         [] {
             ProjectHeader.PropCount = 1;
             CurrentFrame = 1;
             Props[1].MinimumLoad = 50;
         },
         [](const std::string& t, const PutBack&) { MarkBoxEdited(), CofferdamBoxLostFocus(8, t); },
         [] { return Props[1].MinimumLoad; }, 50, nullptr, "60", "from 1 to 10000", "20000", "10000"},
    };
    for (const Box& b : boxes) {
        for (const char* typed : {"abc", "", "25m", "1e400"}) {
            SCOPED_TRACE(std::string(b.tab) + ", " + b.name + " <- \"" + typed + "\"");
            b.set();
            DataModified = kFalse;
            MarkResultsComputed(kWallResults);
            const Revision revision = ProjectRevision();
            refreshes = redraws = 0;
            script.Clear();
            // A number too large to hold is out of range, with the box's range.
            script.ExpectMessage(std::string(typed) == "1e400" ? OutOfRange(b.name, typed, b.limits)
                                                              : NotANumber(b.name, typed),
                                 Answer::OK, true);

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
        // Beyond the upper limit: the message names the box, its limits and
        // the value it now holds.
        script.Clear();
        script.ExpectMessage(Amended(b.name, b.limits, b.upper), Answer::OK, true);
        b.leave(b.beyond, [](const std::string&) {});
        EXPECT_TRUE(script.Unmet().empty()) << ::testing::PrintToString(script.Unmet());
        EXPECT_FLOAT_EQ(static_cast<Single>(b.stored()), std::stof(b.upper));
    }
    Ui() = saved;
    BoxEdited = kFalse;
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace
