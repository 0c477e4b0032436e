#include <gtest/gtest.h>

#include <vector>

#include "platform/symbols.h"
#include "platform/testing/recording_canvas.h"

namespace {

struct Step {
    bool draw;
    double x, y;
    bool operator==(const Step&) const = default;
};

class StepPen : public SymbolPen {
public:
    void MoveTo(double x, double y) override { steps.push_back({false, x, y}); }
    void LineTo(double x, double y) override { steps.push_back({true, x, y}); }
    void Line(double x1, double y1, double x2, double y2) override {
        MoveTo(x1, y1);
        LineTo(x2, y2);
    }
    std::vector<Step> steps;
};

// The outlines as the drawings have always drawn them: on the page the prop
// by the moves (4,2) (0,-1) (4,0) (0,-2) (-4,0) (0,-1) (-4,2) and the marker
// by (-2,-4) (4,0) (-2,4); on the screen the prop through (80,80) (80,30)
// (320,30) (320,-30) (80,-30) (80,-80) from its point and the marker from
// its point to 50 twips either side 100 above it.
TEST(Symbols, OutlinesOnThePageAndTheScreen) {
    struct Case {
        const char* name;
        bool prop;
        PropSymbolSize propSize;
        LevelMarkerSize markerSize;
        std::vector<Step> expected;
    } cases[] = {
        {"page prop", true, kPagePropSymbol, {},
         {{false, 10, 20}, {true, 14, 22}, {true, 14, 21}, {true, 18, 21}, {true, 18, 19}, {true, 14, 19},
          {true, 14, 18}, {true, 10, 20}}},
        {"screen prop", true, kScreenPropSymbol, {},
         {{false, 1000, 2000}, {true, 1080, 2080}, {true, 1080, 2030}, {true, 1320, 2030}, {true, 1320, 1970},
          {true, 1080, 1970}, {true, 1080, 1920}, {true, 1000, 2000}}},
        {"page marker", false, {}, kPageLevelMarker, {{false, 10, 20}, {true, 8, 16}, {true, 12, 16}, {true, 10, 20}}},
        {"screen marker", false, {}, kScreenLevelMarker,
         {{false, 1000, 2000}, {true, 950, 1900}, {true, 1050, 1900}, {true, 1000, 2000}}},
    };
    for (const Case& c : cases) {
        StepPen pen;
        const double x = c.expected[0].x, y = c.expected[0].y;
        if (c.prop) DrawPropSymbol(pen, x, y, c.propSize);
        else DrawLevelMarker(pen, x, y, c.markerSize);
        EXPECT_EQ(pen.steps, c.expected) << c.name;
    }
}

// The water markers as drawn under the active and the passive water line:
// on the page from 19, 16 and 13 mm off the wall to 5, 8 and 11 mm, 1, 2 and
// 3 mm down; on the screen from 1100, 1000 and 900 twips off the edge to 600,
// 700 and 800, 40, 80 and 120 twips down.
TEST(Symbols, WaterMarkers) {
    struct Case {
        const char* name;
        double x, y, from;
        WaterMarkerSize size;
        std::vector<Step> expected;
    } cases[] = {
        {"page, active side", 100 - 12, 50, -1, kPageWaterMarker,
         {{false, 81, 51}, {true, 95, 51}, {false, 84, 52}, {true, 92, 52}, {false, 87, 53}, {true, 89, 53}}},
        {"page, passive side", 100 + 12, 50, 1, kPageWaterMarker,
         {{false, 119, 51}, {true, 105, 51}, {false, 116, 52}, {true, 108, 52}, {false, 113, 53}, {true, 111, 53}}},
        {"screen, active side", 0 + 850, 2000, 1, kScreenWaterMarker,
         {{false, 1100, 2040}, {true, 600, 2040}, {false, 1000, 2080}, {true, 700, 2080}, {false, 900, 2120},
          {true, 800, 2120}}},
        {"screen, passive side", 9000 - 850, 2000, -1, kScreenWaterMarker,
         {{false, 7900, 2040}, {true, 8400, 2040}, {false, 8000, 2080}, {true, 8300, 2080}, {false, 8100, 2120},
          {true, 8200, 2120}}},
    };
    for (const Case& c : cases) {
        StepPen pen;
        DrawWaterMarker(pen, c.x, c.y, c.from, c.size);
        EXPECT_EQ(pen.steps, c.expected) << c.name;
    }
}

// On a canvas the pen draws lines from point to point and leaves the current
// point back at the symbol's point.
TEST(Symbols, ACanvasDrawsTheOutlineAsLines) {
    RecordingCanvas canvas(10000, 10000);
    CanvasSymbolPen pen(canvas);
    DrawLevelMarker(pen, 500, 700, kScreenLevelMarker);
    const auto lines = canvas.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_DOUBLE_EQ(lines[0].x1, 500);
    EXPECT_DOUBLE_EQ(lines[0].y1, 700);
    EXPECT_DOUBLE_EQ(lines[0].x2, 450);
    EXPECT_DOUBLE_EQ(lines[0].y2, 600);
    EXPECT_DOUBLE_EQ(lines[2].x2, 500);
    EXPECT_DOUBLE_EQ(lines[2].y2, 700);
    EXPECT_DOUBLE_EQ(canvas.CurrentX(), 500);
    EXPECT_DOUBLE_EQ(canvas.CurrentY(), 700);
}

}  // namespace
