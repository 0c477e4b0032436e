// The texts of the stage diagram, read from the recorded primitives: a load's
// value is never crossed by its own arrow or by any other line of the
// diagram, no text lies on another, every load keeps its value near its
// symbol, and a soil's name that is printed stands inside its stratum.
#include <gtest/gtest.h>

#include <cstdio>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/programstate.h"
#include "analysis/stages.h"
#include "model/appstate.h"
#include "model/records.h"
#include "model/settings.h"
#include "model/viewstate.h"
#include "platform/testing/scripted.h"
#include "recording_target.h"
#include "report/diagrams.h"
#include "report/outputdevice.h"
#include "report/report.h"
#include "label_boxes.h"

namespace {

using Kind = RecordedOp::Kind;

class StageDiagramLabels : public ::testing::Test {
protected:
    platform::testing::ScriptedBackend backend;
    RecordingDevices devices;
    RecordingTarget& printer = devices.printer;

    void SetUp() override {
        ResetProgramState(ResetKind::ProgramStart);
        SetSettingsDefaults();
        printer.LineHeightAt = [](double) { return 4.0; };
        OutputDevice = DevicePrinter;
        SetUpPage();
        // The stage diagram's window: 160 mm across, 80 to 240 mm down.
        DrawingLeft = 11;
        DrawingRight = 171;
        DrawingCentreX = 91;
        DrawingTop = 80;
        DrawingBottom = 240;
        WallGeometry.PileTopLevel = 0;
        LowestToeLevel = -16;
        VerticalScale = 10;  // 160 mm for 16 m: level L lies at 80 - 10 L mm
        ProjectHeader.StageCount = 1;
        StageRecord& s = Stages[1];
        s = StageRecord{};
        s.ActiveGroundLevel = s.ActiveSurfaceLevel = 0;
        s.PassiveGroundLevel = s.PassiveSurfaceLevel = -6;
        s.ActiveFillLevel = s.PassiveFillLevel = kNoFill;
        s.ToeLevel = -16;
        s.WaterProfile = 0;
        ReportStageRef = 1;
        for (auto& l : Loads) l = LoadRecord{};
    }
    void TearDown() override { ReportStageRef = 0; }

    void Strata(const std::vector<Single>& tops) {
        ProjectHeader.SoilCount = static_cast<Integer>(tops.size());
        for (std::size_t j = 0; j < tops.size(); ++j) {
            SoilRecord& soil = FactoredSoils[j + 1];
            soil = SoilRecord{};
            soil.TopLevel = tops[j];
            soil.Description = "Soil " + std::to_string(j + 1);
        }
    }
    static void Load(int n, Integer type, Single level, Single load, Single offset, Single width = 0) {
        LoadRecord& l = Loads[n];
        l.LoadType = type;
        l.Stage = 1;
        l.Level = level;
        l.Load = load;
        l.Offset = offset;
        l.Width = width;
    }
    void Draw() {
        printer.ops.clear();
        StageDiagramMode = kTrue;
        DrawStageProps();
        StageDiagramMode = kFalse;
        DrawStageLoads();
    }
    std::vector<Box> Texts() const {
        std::vector<Box> out;
        for (const RecordedOp& o : printer.OfKind(Kind::Text)) {
            std::string shown = o.text;
            while (!shown.empty() && shown.back() == ' ') shown.pop_back();
            while (!shown.empty() && shown.front() == ' ') shown.erase(shown.begin());
            if (shown.empty()) continue;
            // Measured as printed, blanks and all, as the recorder measures.
            out.push_back({o.x1, o.y1, o.x1 + 0.2 * o.fontPoints * static_cast<double>(o.text.size()), o.y1 + LineHeight,
                           shown});
        }
        return out;
    }
};

TEST_F(StageDiagramLabels, TextsClearOfLinesAndOfEachOther) {
    struct LoadCase {
        Integer type;
        Single level, load, offset, width;
        const char* value;  // the text the load's value is printed as
    };
    struct Case {
        const char* what;
        std::vector<Single> tops;
        Single water;
        std::vector<LoadCase> loads;
    };
    const Case cases[] = {
        {"two point loads side by side over a surcharge, water through the first name",
         {0, -3, -9},
         -0.6f,
         {{1, 0, 10, 0, 0, "10 kN/m2"}, {3, 0, 50, 2, 0, "50 kN"}, {3, 0, 50, 2.5f, 0, "50 kN"}}},
        {"a patch load over strata half a metre thick",
         {0, -0.5f, -1, -1.5f, -2, -2.5f, -3, -3.5f, -4},
         -1.2f,
         {{5, -0.5f, 20, 1, 3, "20 kN"}, {4, 0, 15, 5, 2, "15 kN/m"}, {2, 0, 30, 1, 0, "30 kN/m"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Strata(c.tops);
        Stages[1].ActiveWaterLevel = Stages[1].PassiveWaterLevel = c.water;
        int n = 0;
        for (const LoadCase& l : c.loads) Load(++n, l.type, l.level, l.load, l.offset, l.width);
        Draw();
        const std::vector<Box> texts = Texts();
        const auto lines = printer.OfKind(Kind::Line);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            for (const RecordedOp& l : lines)
                EXPECT_FALSE(Crosses(l, texts[i])) << "line (" << l.x1 << ", " << l.y1 << ")-(" << l.x2 << ", " << l.y2
                                                   << ") through \"" << texts[i].text << "\" at (" << texts[i].x1
                                                   << ", " << texts[i].y1 << ")";
            for (std::size_t k = i + 1; k < texts.size(); ++k) {
                const Box& a = texts[i];
                const Box& b = texts[k];
                EXPECT_FALSE(a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2)
                    << "\"" << a.text << "\" and \"" << b.text << "\"";
            }
        }
        // Every load's value is printed, within 40 mm of its level (page
        // y = 3 mm margin + 80 - 10 x level).
        for (const LoadCase& l : c.loads) {
            const double y = 3 + 80 - 10.0 * l.level;
            const bool near = std::any_of(texts.begin(), texts.end(), [&](const Box& t) {
                return t.text == l.value && std::fabs(t.y1 - y) < 40;
            });
            EXPECT_TRUE(near) << l.value;
        }
        // A name printed in the diagram lies between its stratum's top and
        // the next; one with no room there is in the key under the diagram,
        // on a row with its stratum's tag, and the tag stands in the margin
        // with a leader to where the stratum's top meets the left edge.
        double keyTop = 1e9;
        for (const Box& t : texts)
            if (t.text == "Key") keyTop = t.y1;
        EXPECT_GT(keyTop, 3 + 240) << "the key over the diagram";
        for (std::size_t j = 0; j < c.tops.size(); ++j) {
            const std::string name = "Soil " + std::to_string(j + 1), tag(1, static_cast<char>('A' + j));
            SCOPED_TRACE(name);
            const double upper = 3 + 80 - 10.0 * c.tops[j];
            const double lower = j + 1 < c.tops.size() ? 3 + 80 - 10.0 * c.tops[j + 1] : 1e9;
            bool named = false, keyed = false, tied = false;
            for (const Box& t : texts) {
                if (t.text != name) continue;
                if (t.y1 < keyTop) {
                    named = true;
                    EXPECT_GT(t.y1, upper);
                    EXPECT_LT(t.y2, lower);
                } else {
                    keyed = std::any_of(texts.begin(), texts.end(), [&](const Box& k) {
                        return k.text == tag && std::fabs(k.y1 - t.y1) < 1e-6 && k.x2 < t.x1;
                    });
                    // Its level with two decimals, as every drawing's key
                    // writes levels: -0.5 as "-0.50", 0 as "0.00".
                    char level[32];
                    std::snprintf(level, sizeof level, "%.2f", static_cast<double>(c.tops[j]));
                    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const Box& k) {
                        return k.text == level && std::fabs(k.y1 - t.y1) < 1e-6 && k.x2 < t.x1;
                    })) << "no level " << level << " on its row";
                }
            }
            for (const Box& t : texts)
                if (t.y1 < keyTop && t.text == tag && t.x2 < 15 + 11)
                    for (const RecordedOp& l : lines)
                        if (std::fabs(l.x2 - (15 + 11)) < 1e-3 && std::fabs(l.y2 - upper) < 1e-3 && l.x1 > t.x2 &&
                            l.x1 < t.x2 + 1.5 && l.y1 > t.y1 && l.y1 < t.y2)
                            tied = true;
            EXPECT_TRUE(named || keyed) << "not on the page";
            EXPECT_EQ(keyed, tied) << "a row of the key without its tag, or a tag without its row";
        }
    }
}

// A crowded stage: nine props at the wall and loads of different values
// close together, at the wall and behind it. Each value is printed once,
// beside its own symbol (within two lines of it) and nearer to it than to
// any other load's symbol, so that a reader pins it on the right load; no
// value stands on a symbol, a text or a line. The symbols' boxes are worked
// out here from the loads: a level L lies at 3 + 80 - 10 L mm, a distance d
// behind the wall at 15 + 91 - 10 d mm; the half circles stand 2.5 mm on
// their level, a load's down arrow is 6 wide and 11 high over its point,
// the arrow of a horizontal load 11 long and 6 high at the wall, a moment's
// arc 8 round the wall with its arrowhead reaching 10 to the right.
TEST_F(StageDiagramLabels, CrowdedLoadsKeepTheirValuesBesideTheirOwnSymbols) {
    Strata({0, -1.2f, -2.4f, -3.6f, -4.8f, -7});
    Stages[1].ActiveWaterLevel = Stages[1].PassiveWaterLevel = -2.0f;
    ProjectHeader.PropCount = 9;
    for (int i = 1; i <= 9; ++i) {
        PropRecord& p = Props[std::size_t(i)];
        p = PropRecord{};
        p.Level = -0.6 - 0.9 * (i - 1);  // -0.6 .. -7.8
        p.InstallStage = 1;
        p.RemoveStage = 100;
    }
    struct LoadCase {
        Integer type;
        Single level, load, offset, width;
        const char* value;
    };
    // No two symbols overlap: each value has one symbol that it belongs to.
    const LoadCase loads[] = {
        {1, 0, 10, 4.5f, 0, "10 kN/m2"},    // half circles from x 58.5 to 43.5 at y 83
        {2, 0, 12, 3, 0, "12 kN/m"},        // arrow over x 73 .. 79
        {3, -0.4f, 60, 4, 0, "60 kN"},      // arrow over x 63 .. 69, point at y 87
        {5, 0, 40, 0, 1, "40 kN"},          // x 93.5 .. 108.5 at y 83
        {7, -0.3f, 5, 0, 0, "5 kN/m"},      // just under it, y 83 .. 89
        {7, -1.0f, 7, 0, 0, "7 kN/m"},      // y 90 .. 96
        {5, -3.0f, 30, 2, 1, "30 kN"},      // x 73.5 .. 88.5 at y 113
        {4, -0.8f, 25, 6, 1.5f, "25 kN/m"},  // x 33.5 .. 48.5 at y 91
        {8, -2.2f, 3, 0, 0, "3 kNm/m"},     // y 97 .. 113
        {8, -4.0f, 4, 0, 0, "4 kNm/m"},     // y 115 .. 131
        {7, -5.2f, 9, 0, 0, "9 kN/m"},      // y 132 .. 138
        {6, -6, 8, 0, 0, "8 kN/m2"},        // x 106 .. 171 at y 143
    };
    int n = 0;
    for (const LoadCase& l : loads) Load(++n, l.type, l.level, l.load, l.offset, l.width);
    Draw();

    auto levelY = [](double level) { return 3 + 80 - 10 * level; };
    const double wall = 15 + 91, left = 15 + 11, right = 15 + 171;
    std::vector<Box> symbols;
    for (const LoadCase& l : loads) {
        const double y = levelY(l.level), x0 = wall - 10 * l.offset;
        switch (l.type) {
        case 1: symbols.push_back({std::min(left + 15, x0), y - 2.5, x0, y, l.value}); break;
        case 2:
        case 3: symbols.push_back({x0 - 3, y - 11, x0 + 3, y, l.value}); break;
        case 4:
        case 5: {
            const double xe = std::max(x0 - 10 * l.width, left + 10);
            symbols.push_back({xe - 2.5, y - 2.5, x0 + 2.5, y, l.value});
            break;
        }
        case 6: symbols.push_back({wall, y - 2.5, right - 15, y, l.value}); break;
        case 7: symbols.push_back({wall - 11, y - 3, wall, y + 3, l.value}); break;
        case 8: symbols.push_back({wall - 8, y - 8, wall + 10, y + 8, l.value}); break;
        default: break;
        }
    }
    auto gap = [](const Box& a, const Box& b) {
        const double dx = std::max({0.0, a.x1 - b.x2, b.x1 - a.x2}), dy = std::max({0.0, a.y1 - b.y2, b.y1 - a.y2});
        return std::hypot(dx, dy);
    };
    const std::vector<Box> texts = Texts();
    const auto lines = printer.OfKind(Kind::Line);
    for (const Box& own : symbols) {
        SCOPED_TRACE(own.text);
        int seen = 0;
        for (const Box& t : texts) {
            if (t.text != own.text) continue;
            ++seen;
            const double mine = gap(t, own);
            EXPECT_LE(mine, 2 * LineHeight) << "at (" << t.x1 << ", " << t.y1 << ")";
            for (const Box& other : symbols) {
                if (other.text == own.text) continue;
                EXPECT_LT(mine, gap(t, other)) << "at (" << t.x1 << ", " << t.y1 << "), nearer to " << other.text;
                EXPECT_GT(gap(t, other), 0) << "on the symbol of " << other.text;
            }
        }
        EXPECT_EQ(seen, 1);
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        for (const RecordedOp& l : lines)
            EXPECT_FALSE(Crosses(l, texts[i])) << "line (" << l.x1 << ", " << l.y1 << ")-(" << l.x2 << ", " << l.y2
                                               << ") through \"" << texts[i].text << "\"";
        for (std::size_t k = i + 1; k < texts.size(); ++k) {
            const Box& a = texts[i];
            const Box& b = texts[k];
            EXPECT_FALSE(a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2)
                << "\"" << a.text << "\" and \"" << b.text << "\"";
        }
    }
}

// A point load with room about it keeps its label where it always stood:
// "Point Load" 25 mm above the load's level at the arrow's point, its value
// a line below.
TEST_F(StageDiagramLabels, PointLoadWithRoomKeepsItsPlace) {
    Strata({0, -8});
    Stages[1].ActiveWaterLevel = Stages[1].PassiveWaterLevel = -20;
    Load(1, 3, 0, 50, 4);
    Draw();
    bool seen = false;
    for (const Box& t : Texts())
        if (t.text == "Point Load") {
            seen = true;
            EXPECT_NEAR(t.x1, 15 + 91 - 40, 1e-3);  // 4 m from the wall at 10 mm a metre
            EXPECT_NEAR(t.y1, 3 + 80 - 25, 1e-3);
        }
    EXPECT_TRUE(seen);
}

// A finite slope 4 m high, 1 m from the wall at 30 degrees, rises 40 mm
// over the wall's top at 80 mm down the window (10 mm a metre), to 40 mm:
// into the page's titles on lines 12 and 13. Its line is cut a blank line
// under them, 14 lines of 4 mm = 56 mm down, and every line of the diagram
// stays inside the window across and between there and the window's foot.
TEST_F(StageDiagramLabels, FiniteSlopeKeptInsideTheDrawingArea) {
    Strata({0, -3, -9});
    StageRecord& s = Stages[1];
    s.ActiveWaterLevel = s.PassiveWaterLevel = -12;
    s.FiniteSlopeHeight = 4;
    s.FiniteSlopeOffset = 1;
    s.FiniteSlopeAngle = 30;
    Draw();
    const auto lines = printer.OfKind(Kind::Line);
    ASSERT_FALSE(lines.empty());
    bool cut = false;
    for (const RecordedOp& l : lines) {
        for (double x : {l.x1, l.x2}) {
            EXPECT_GE(x, 15 + 11 - 1e-3);
            EXPECT_LE(x, 15 + 171 + 1e-3);
        }
        for (double y : {l.y1, l.y2}) {
            EXPECT_GE(y, 3 + 56 - 1e-3) << "a line into the titles: (" << l.x1 << ", " << l.y1 << ")-(" << l.x2 << ", " << l.y2 << ")";
            EXPECT_LE(y, 3 + 240 + 1e-3);
            if (std::fabs(y - (3 + 56)) < 1e-3) cut = true;
        }
    }
    EXPECT_TRUE(cut) << "the slope does not reach the top of the area";
    // Nothing is printed across the slope.
    for (const Box& t : Texts())
        for (const RecordedOp& l : lines) EXPECT_FALSE(Crosses(l, t)) << "a line through \"" << t.text << "\"";
}

}  // namespace
