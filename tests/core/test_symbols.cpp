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
