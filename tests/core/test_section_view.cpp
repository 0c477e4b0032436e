// The cross section: where the wall, props, ground, water, soils, loads and
// result curves land on the picture, checked through the recorded primitives
// (twips) against positions worked out by hand from the fixture's levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "mainwindow/drawing.h"
#include "platform/testing/recording_canvas.h"
#include "platform/testing/scripted.h"
#include "section_fixture.h"

namespace {

using Kind = RecordedPrimitive::Kind;
namespace fx = section_fixture;

// Expected pen colours. Tests tell drawn items apart by colour and line width, so each value must
// equal the drawing's own to the last digit.
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kDarkGreen{0, 100, 0};
constexpr Rgb kDarkRed{128, 0, 0};
// Same value as kDarkRed, so a filter on one also returns lines drawn in the other. The curve
// tests therefore rely on the pen width as well.
constexpr Rgb kMaroon{128, 0, 0};
constexpr Rgb kGrey{150, 150, 150};
constexpr Rgb kNavy{0, 0, 128};

// Absolute tolerance in twips. The comparison is strict and fails for a NaN, so a coordinate that
// is not a number never counts as a match.
bool Near(double a, double b) { return std::fabs(a - b) < 0.01; }

// Direction counts: a line recorded from its other end does not match. The expected ends in the
// tests must therefore follow the order in which the drawing draws them.
bool SameLine(const RecordedPrimitive& p, double x1, double y1, double x2, double y2) {
    return p.kind == Kind::Line && Near(p.x1, x1) && Near(p.y1, y1) && Near(p.x2, x2) && Near(p.y2, y2);
}

// Builds the sample project and points the drawing at a recording canvas. The drawing takes its
// input from program globals, so tests change those, call Show and then read the recorded
// primitives. The helpers search that record by pen, by position or by text.
class SectionView : public ::testing::Test {
protected:
    platform::testing::ScriptedBackend backend;
    RecordingCanvas canvas{fx::kWidth, fx::kHeight};

    void SetUp() override {
        fx::Build();
        // The view settings are globals that outlive a test. They are reset here so that a scale
        // or envelope choice from an earlier test cannot change the expected positions.
        EnvelopeCheckValue = 0;
        FullScale = 0;
        AutoScale = kTrue;
        // The drawing holds only a pointer to this member. TearDown sets it back to null before
        // the fixture is destroyed, otherwise the global would dangle.
        SectionCanvas = &canvas;
    }
    void TearDown() override {
        SectionCanvas = nullptr;
        EnvelopeCheckValue = 0;
        ResetProgramState(ResetKind::ProgramStart);
    }

    // The stage row and the view index are globals, so both must be set before the redraw.
    // Successive calls in one test can be checked separately, because each redraw starts with a
    // clear and the record then holds only the latest picture.
    void Show(int stage, int view = 0) {
        StageGridRow = stage;
        DrawListIndex = view;
        RedrawSection();
    }

    // The lines drawn with a pen of this colour and width.
    std::vector<RecordedPrimitive> LinesWith(Rgb colour, int width) const {
        // Copies in drawing order, so tests can index them and they stay valid after the next
        // redraw. For example, black at width 3 finds the wall and black at width 2 the ground
        // lines.
        std::vector<RecordedPrimitive> out;
        for (const auto& p : canvas.Lines())
            if (p.pen.Colour == colour && p.pen.Width == width) out.push_back(p);
        return out;
    }
    // Ignores pen and order, so it suits outlines whose sides may be mixed with other lines. A
    // test that must exclude extra lines counts LinesWith instead.
    bool HasLine(double x1, double y1, double x2, double y2) const {
        for (const auto& p : canvas.Lines())
            if (SameLine(p, x1, y1, x2, y2)) return true;
        return false;
    }
    // Tips of the prop arrows: the first line of each arrow starts at the
    // tip (x0, y0) and runs to (x0 + 80, y0 + 80).
    std::vector<double> PropTipLevels() const {
        // Holds picture heights in twips, not metres: a prop at +1 gives 1000 when +2 lies at 500
        // and a metre takes 500 twips. Of an arrow's seven sides only the first runs from 30 to
        // 110 twips right of the wall while dropping 80, so each prop is counted once.
        std::vector<double> ys;
        for (const auto& p : canvas.Lines())
            if (Near(p.x1, fx::kCentre + 30) && Near(p.x2, fx::kCentre + 110) && Near(p.y2 - p.y1, 80))
                ys.push_back(p.y1);
        return ys;
    }
    // The full-scale label at the right: it ends at the frame's right edge.
    const RecordedPrimitive* RightScaleLabel(const std::string& text) const {
        // The start is worked back from the text's width. Another label of equal width would begin
        // at the same place, so callers also compare the text they get.
        return TextAt(fx::kRight - canvas.TextWidth(text), 200);
    }
    // Returns the first text at that spot, or null. The pointer leads into the canvas's own
    // record, so read it before the next redraw; callers check for null before using it.
    const RecordedPrimitive* TextAt(double x, double y) const {
        for (const auto& p : canvas.Primitives())
            if (p.kind == Kind::Text && Near(p.x1, x) && Near(p.y1, y)) return &p;
        return nullptr;
    }
    bool AllFinite() const {
        // Checks all nine numeric fields whatever the kind of primitive, so a field that a kind
        // does not use must be finite too.
        for (const auto& p : canvas.Primitives())
            for (double v : {p.x1, p.y1, p.x2, p.y2, p.cx, p.cy, p.r, p.a1, p.a2})
                if (!std::isfinite(v)) return false;
        return true;
    }

    // Results filled by hand: analysed stages 4 and 7, calculation levels
    // every metre from +2 down to -14 and one 5 m below the toe, moments
    // M = k (2 - z) in stage k's column.
    void FillResults() {
        // The flags mark stages 4 and 7 as analysed. Their results go into rows and columns 1 and
        // 2, in stage order, and StageNumber ties each row back to its stage.
        Stages[4].Analyse = kTrue;
        Stages[7].Analyse = kTrue;
        AnalysedStageCount = 2;
        CalcLevelCount = 18;
        // Levels count from 1, so 18 of them need 19 elements; element 0 is filled below with a
        // copy of the first.
        CalcLevels.assign(19, {});
        for (int i = 1; i <= 17; ++i) CalcLevels[i].Level = static_cast<Single>(3 - i);
        // This level lies below the lowest toe and must stay out of the plots. Were it included,
        // stage 4's moment of 21 here would lift the full scale from 20 to 50 and the point count
        // from 17 to 18.
        CalcLevels[18].Level = -19;
        CalcLevels[0] = CalcLevels[1];
        // Row 0 is a spare, rows 1 and 2 are the two analysed stages, and row 3, just after them,
        // holds the largest prop forces, which the envelope shows.
        StageResults.assign(4, {});
        StageResults[1].StageNumber = 4;
        StageResults[2].StageNumber = 7;
        StageResults[1].PropForces[1] = 123.4f;
        StageResults[2].PropForces[1] = 80.6f;
        // Small enough to round to zero, for the label that prints only its unit.
        StageResults[2].PropForces[2] = 0.4f;
        StageResults[3].PropForces[1] = 150;
        StageResults[3].PropForces[2] = 0.4f;
        LevelResults.Create(18, 2);
        // Two columns for the stages and two more for the envelope, so the width is always the
        // number of analysed stages plus two.
        WallMoments.Create(18, 4);
        WallShears.Create(18, 4);
        WallDeflections.Create(18, 4);
        for (int i = 1; i <= 18; ++i) {
            // Depth below the wall top: 0 at +2 and 16 at the toe of -14. Every result is a
            // multiple of it, so each expected value can be worked out from the level alone.
            const double depth = 2 - CalcLevels[i].Level;
            for (int k = 1; k <= 2; ++k) {
                WallMoments(i, k) = static_cast<Single>(k * depth);
                // Shears are stored negative and moments positive, so that the tests can see which
                // views turn the sign.
                WallShears(i, k) = static_cast<Single>(-k * depth);
                WallDeflections(i, k) = static_cast<Single>(0.5 * k * depth);
                LevelResults(i, k).ActivePressure = static_cast<Single>(5 * depth);
                LevelResults(i, k).PassivePressure = static_cast<Single>(8 * depth);
                LevelResults(i, k).ActiveWater = static_cast<Single>(depth);
                LevelResults(i, k).PassiveWater = static_cast<Single>(2 * depth);
                LevelResults(i, k).NetPressure = static_cast<Single>(-3 * depth);
                LevelResults(i, k).DisturbingPressure = static_cast<Single>(4 * depth);
                LevelResults(i, k).RestoringPressure = static_cast<Single>(6 * depth);
            }
            // Envelope columns after the stage columns: the minimum in column 3, down to -48 at
            // -14, and the maximum in column 4, up to 64.
            WallMoments(i, 3) = static_cast<Single>(-3 * depth);
            WallMoments(i, 4) = static_cast<Single>(4 * depth);
        }
        // Without this mark the refresh would treat the results as stale and run an analysis,
        // which would replace the numbers set by hand.
        MarkResultsComputed(kWallResults);
        AnalysisFailed = kFalse;
    }
};

// ---------------------------------------------------------------------------
// The frame, the wall, props and ground lines common to every view

TEST_F(SectionView, FrameAndScaleFollowThePictureAndTheLevelsOfEveryStage) {
    Show(5);
    EXPECT_FLOAT_EQ(DrawingLeft, 400);
    EXPECT_FLOAT_EQ(DrawingRight, 11800);
    // The wall line stands midway between the frame's sides: (400 + 11800) / 2 = 6100.
    EXPECT_FLOAT_EQ(DrawingCentreX, 6100);
    EXPECT_FLOAT_EQ(DrawingTop, 500);
    EXPECT_FLOAT_EQ(DrawingBottom, 8500);
    // Wall top +2 to toe -14: 16 m over 8000 twips.
    EXPECT_FLOAT_EQ(SectionScale, 500);
    ASSERT_FALSE(canvas.Primitives().empty());
    // The clear must come first, so that nothing of an earlier picture remains under the new one.
    EXPECT_EQ(canvas.Primitives().front().kind, Kind::Cls);
}

TEST_F(SectionView, WallRunsFromTopToTheToeOfTheStageTenTwipsShortOfEachEnd) {
    Show(5);
    auto wall = LinesWith(kBlack, 3);
    ASSERT_EQ(wall.size(), 1u);
    // With +2 at 500 and -14 at 8500 the stroke runs from 510 to 8490. PileTopY and PileToeY,
    // checked next, keep the full ends; only the stroke is shortened.
    EXPECT_TRUE(SameLine(wall[0], fx::kCentre, fx::Y(2) + 10, fx::kCentre, fx::Y(-14) - 10));
    EXPECT_FLOAT_EQ(PileTopY, 500);
    EXPECT_FLOAT_EQ(PileToeY, 8500);
}

TEST_F(SectionView, PropsShowFromTheirInstallStageUntilRemoved) {
    // The cases sit on both sides of each installation: the prop at +1 is absent at stage 2 and
    // present at 3, the one at -3 is absent at stage 4 and present at 5. Stage 0 shows none.
    struct Case {
        int stage;
        std::vector<double> levels;
    } cases[] = {
        {0, {}}, {2, {}}, {3, {1.0}}, {4, {1.0}}, {5, {1.0, -3.0}}, {8, {1.0, -3.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        Show(c.stage);
        auto tips = PropTipLevels();
        // Must stop the test on a mismatch, since the loop below indexes both lists by the same
        // counter.
        ASSERT_EQ(tips.size(), c.levels.size());
        for (std::size_t i = 0; i < tips.size(); ++i) EXPECT_NEAR(tips[i], fx::Y(c.levels[i]), 0.01);
    }
}

TEST_F(SectionView, PropArrowIsAClosedOutlinePointingAtTheWall) {
    Show(3);
    const double x0 = fx::kCentre + 30, y0 = fx::Y(1);
    // Corners as offsets from the tip, which stands 30 twips right of the wall: a head 160 high
    // and 80 long, then a shaft 60 high that ends 320 from the tip. The first corner is repeated
    // to close the outline, so eight points give seven sides.
    const double pts[][2] = {{0, 0}, {80, 80}, {80, 30}, {320, 30}, {320, -30}, {80, -30}, {80, -80}, {0, 0}};
    for (int i = 0; i + 1 < 8; ++i)
        EXPECT_TRUE(HasLine(x0 + pts[i][0], y0 + pts[i][1], x0 + pts[i + 1][0], y0 + pts[i + 1][1])) << i;
}

TEST_F(SectionView, GroundLinesFollowTheExcavationsOfTheShownStage) {
    // Only the excavated side moves, from +2 through +0.5 and -3.5 down to -7. The retained side
    // stays at +2 in every case, and it is the first of the two lines drawn.
    struct Case {
        int stage;
        double passive;
    } cases[] = {{0, 2}, {1, 2}, {2, 0.5}, {4, -3.5}, {7, -7}};
    for (const auto& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        Show(c.stage);
        auto ground = LinesWith(kBlack, 2);
        ASSERT_EQ(ground.size(), 2u);
        EXPECT_TRUE(SameLine(ground[0], fx::kCentre, fx::Y(2), fx::kLeft, fx::Y(2)));
        EXPECT_TRUE(SameLine(ground[1], fx::kCentre, fx::Y(c.passive), fx::kRight, fx::Y(c.passive)));
    }
}

TEST_F(SectionView, SlopedGroundRisesBehindAndFallsInFrontOfTheWall) {
    fx::PutStage(9, 13, 0, 0, 0);  // active slope change
    Stages[9].Angle = 10;
    fx::PutStage(10, 14, 0, 0, 0);  // passive slope change
    Stages[10].Angle = 20;
    // The table must be lengthened to take in the added stages, or the stage row asked for would
    // lie beyond its end.
    ProjectHeader.StageCount = 10;
    Show(10);
    // The active slope change raises the top of the section by 2 m: +4 to -14.
    ASSERT_FLOAT_EQ(SectionTopLevel, 4);
    // The section is now 18 m high over the same 8000 twips, so a metre takes about 444 twips
    // instead of 500. All heights below are measured from the new top at +4.
    const double s = 8000.0 / 18.0;
    const double ay = 500 + 2 * s, py = 500 + 11 * s;  // ground +2, excavation -7
    // This shortened pi is off by about 0.00000015, which over the 5700 twips to the frame edge
    // moves the line end far less than the tolerance of 0.01.
    const double rad = 3.1415925 / 180;
    auto ground = LinesWith(kBlack, 2);
    ASSERT_EQ(ground.size(), 2u);
    // Picture heights grow downwards, so the retained ground rises by subtracting. At 10 degrees
    // it gains about 1005 twips over the 5700 to the edge; the excavation at 20 degrees drops
    // about 2075.
    EXPECT_TRUE(SameLine(ground[0], 6100, ay, 400, ay - 5700 * std::tan(10 * rad)));
    EXPECT_TRUE(SameLine(ground[1], 6100, py, 11800, py + 5700 * std::tan(20 * rad)));
}

TEST_F(SectionView, FiniteSlopeAndBermOfNoAngleAreDrawnWithVerticalFaces) {
    // Finite slope 2 m high, 3 m from the wall, at the ground level +2; a
    // berm to -8, 1 m high, 2 m wide; both at an angle of 0.
    fx::PutStage(9, 11, 2, 0, 3);
    Stages[9].Height = 2;
    Stages[9].Angle = 0;
    fx::PutStage(10, 12, -8, 0, 2);
    Stages[10].Height = 1;
    Stages[10].Angle = 0;
    ProjectHeader.StageCount = 10;
    Show(10);
    // At an angle of 0 the run of a slope, its height divided by the tangent, would be infinite.
    // The face has to be drawn upright instead, and this is checked before any position.
    ASSERT_TRUE(AllFinite());
    // The slope raises the section top to 2 + 2 + 1 = +5 (scale 8000 / 19).
    ASSERT_FLOAT_EQ(SectionTopLevel, 5);
    const double s = 8000.0 / 19.0;
    // Ground at +2 lies 3 m below the new top, and the berm at -8 lies 13 m below it.
    const double ay = 500 + 3 * s, py = 500 + 13 * s;
    auto ground = LinesWith(kBlack, 2);
    ASSERT_EQ(ground.size(), 6u);
    EXPECT_TRUE(SameLine(ground[0], 6100, ay, 6100 - 3 * s, ay));
    EXPECT_TRUE(SameLine(ground[1], 6100 - 3 * s, ay, 6100 - 3 * s, ay - 2 * s));
    // Beyond the slope the ground runs level for another 100 m, from 3 m to 103 m behind the wall.
    // That is far past the frame, so the line reaches its edge at any usual scale.
    EXPECT_TRUE(SameLine(ground[2], 6100 - 3 * s, ay - 2 * s, 6100 - 103 * s, ay - 2 * s));
    EXPECT_TRUE(SameLine(ground[3], 6100, py, 6100 + 2 * s, py));
    // The berm falls away from the wall: level at -8 for its 2 m width, then upright down to -9.
    EXPECT_TRUE(SameLine(ground[4], 6100 + 2 * s, py, 6100 + 2 * s, py + s));
    EXPECT_TRUE(SameLine(ground[5], 6100 + 2 * s, py + s, 6100 + 102 * s, py + s));
}

TEST_F(SectionView, FiniteSlopeAtFortyFiveDegreesRunsAsFarAsItRises) {
    fx::PutStage(9, 11, 2, 0, 3);
    Stages[9].Height = 2;
    Stages[9].Angle = 45;
    ProjectHeader.StageCount = 9;
    Show(9);
    const double s = 8000.0 / 19.0, ay = 500 + 3 * s;
    auto ground = LinesWith(kBlack, 2);
    ASSERT_GE(ground.size(), 2u);
    // The slope starts 3 m from the wall and at 45 degrees runs 2 m for its 2 m rise, so it ends 5
    // m out. The horizontal tolerance is wider here because the run depends on a tangent.
    EXPECT_NEAR(ground[1].x2, 6100 - 5 * s, 0.5);
    EXPECT_NEAR(ground[1].y2, ay - 2 * s, 0.01);
}

TEST_F(SectionView, TitleStandsUnderTheFrame) {
    Show(5);
    const RecordedPrimitive* t = canvas.FindText("Outline of Pile Wall");
    ASSERT_NE(t, nullptr);
    EXPECT_DOUBLE_EQ(t->x1, 400);
    // Ten twips below the frame's bottom at 8500.
    EXPECT_DOUBLE_EQ(t->y1, 8510);
    EXPECT_EQ(DiagramTitle, "Outline of Pile Wall");
}

TEST_F(SectionView, WallShorterThanOneMetreIsNotDrawn) {
    // The limit itself counts as long enough: 1.0 m is drawn and 0.99 m is not. A negative length
    // takes the same path as a short one.
    struct Case {
        Single length;
        bool drawn;
    } cases[] = {{0.99f, false}, {1.0f, true}, {-0.5f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        WallGeometry.PileLength = c.length;
        // The toe moves with the length, so that top, toe and length still agree: a pile of 1 m
        // from +2 ends at +1.
        WallGeometry.PileToeLevel = 2 - c.length;
        Show(0);
        if (c.drawn) {
            EXPECT_EQ(LinesWith(kBlack, 3).size(), 1u);
        } else {
            ASSERT_EQ(canvas.Texts().size(), 1u);
            const auto t = canvas.Texts()[0];
            EXPECT_EQ(t.text, "Pile less than 1m long");
            // The next print zone after x = 400: 14 characters of 90 twips.
            EXPECT_DOUBLE_EQ(t.x1, 1260);
            EXPECT_DOUBLE_EQ(t.y1, 2500);
            // The message replaces the whole picture; not even the frame or the ground is drawn.
            EXPECT_TRUE(canvas.Lines().empty());
        }
    }
}

TEST_F(SectionView, StageRowOutsideTheTableIsKeptWithinIt) {
    // Far beyond the last stage, and below the first one further down. Both rows must be brought
    // into the table before it is read, and the wall must still be drawn exactly once.
    StageGridRow = 77;
    DrawListIndex = 0;
    RedrawSection();
    EXPECT_EQ(LinesWith(kBlack, 3).size(), 1u);
    StageGridRow = -3;
    RedrawSection();
    EXPECT_EQ(LinesWith(kBlack, 3).size(), 1u);
}

// ---------------------------------------------------------------------------
// The outline

TEST_F(SectionView, OutlineMarksTheGroundLevelsWithTriangleAndLevel) {
    Show(4);
    const double ay = fx::Y(2), py = fx::Y(-3.5);
    // The marker hangs 10 twips above the ground line: a short stroke at the tip, then a triangle
    // with its point down and its base 100 higher. For ground at 500 the tip is at 490 and the
    // base at 390.
    EXPECT_TRUE(HasLine(6200, ay - 10, 6300, ay - 10));
    EXPECT_TRUE(HasLine(6250, ay - 10, 6200, ay - 110));
    EXPECT_TRUE(HasLine(6200, ay - 110, 6300, ay - 110));
    EXPECT_TRUE(HasLine(6300, ay - 110, 6250, ay - 10));
    ASSERT_NE(TextAt(6350, ay - 200), nullptr);
    // A level that is not negative prints a blank where the sign would stand; compare the passive
    // level of -3.5 below.
    EXPECT_EQ(TextAt(6350, ay - 200)->text, " 2 ");
    EXPECT_TRUE(HasLine(11350, py - 10, 11300, py - 110));
    EXPECT_TRUE(HasLine(11300, py - 110, 11400, py - 110));
    ASSERT_NE(TextAt(11450, py - 200), nullptr);
    EXPECT_EQ(TextAt(11450, py - 200)->text, "-3.5 ");
}

TEST_F(SectionView, OutlineDrawsBothWaterLevelsWithTheirDashes) {
    Show(7);
    auto water = canvas.LinesIn(kBlue);
    ASSERT_EQ(water.size(), 8u);
    // Water stands at 0 on the retained side and at -7, the excavation level, on the other, which
    // puts the lines at 1500 and 5000.
    const double ya = fx::Y(0), yp = fx::Y(-7);
    EXPECT_TRUE(SameLine(water[0], 6100, ya, 400, ya));
    // Under each water line hang three dashes 40 twips apart, 500, 300 and 100 long, all centred
    // on one point. The left set is drawn from right to left and the right set from left to right,
    // which matters because SameLine compares direction.
    EXPECT_TRUE(SameLine(water[1], 1500, ya + 40, 1000, ya + 40));
    EXPECT_TRUE(SameLine(water[2], 1400, ya + 80, 1100, ya + 80));
    EXPECT_TRUE(SameLine(water[3], 1300, ya + 120, 1200, ya + 120));
    EXPECT_TRUE(SameLine(water[4], 6100, yp, 11800, yp));
    EXPECT_TRUE(SameLine(water[5], 10700, yp + 40, 11200, yp + 40));
    EXPECT_TRUE(SameLine(water[6], 10800, yp + 80, 11100, yp + 80));
    EXPECT_TRUE(SameLine(water[7], 10900, yp + 120, 11000, yp + 120));
}

TEST_F(SectionView, OutlineDrawsNoWaterLevelsUnderAWaterProfile) {
    fx::PutStage(9, 23, 0);  // water profile 1
    ProjectHeader.StageCount = 9;
    Show(9);
    EXPECT_TRUE(canvas.LinesIn(kBlue).empty());
    // The profile acts only from its own stage on: the stage before it still shows both levels
    // with their dashes, four lines on each side.
    Show(8);
    EXPECT_EQ(canvas.LinesIn(kBlue).size(), 8u);
}

TEST_F(SectionView, OutlineNamesTheStrataAndDrawsTheirBoundariesWhereTheGroundIs) {
    Show(4);  // retained ground +2, excavation -3.5
    std::vector<RecordedPrimitive> names;
    // Strata names are recognised by their green pen, which leaves out level marks, loads and the
    // title.
    for (const auto& t : canvas.Texts())
        if (t.pen.Colour == kDarkGreen) names.push_back(t);
    ASSERT_EQ(names.size(), 3u);
    // Names as stored, blanks to fifteen characters included.
    EXPECT_EQ(names[0].text, "Made Ground    ");
    EXPECT_DOUBLE_EQ(names[0].y1, fx::Y(2));
    EXPECT_EQ(names[1].text, "Sand           ");
    EXPECT_DOUBLE_EQ(names[1].y1, fx::Y(-1));
    EXPECT_EQ(names[2].text, "Stiff Clay     ");
    for (const auto& n : names) EXPECT_DOUBLE_EQ(n.x1, 400);
    // A stratum whose top is the retained ground gets no boundary; Sand gets
    // the active one only (its top lies above the excavation); Stiff Clay both.
    auto lines = canvas.LinesIn(kDarkGreen);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(SameLine(lines[0], 6100, fx::Y(-1), 400, fx::Y(-1)));
    EXPECT_TRUE(SameLine(lines[1], 6100, fx::Y(-6), 400, fx::Y(-6)));
    EXPECT_TRUE(SameLine(lines[2], 6100, fx::Y(-6), 11800, fx::Y(-6)));
}

TEST_F(SectionView, StratumTopAtThePassiveGroundGetsThePassiveBoundary) {
    // Tests the edge of the rule. On the excavated side a stratum top that equals the ground still
    // gets its line, while on the retained side a top equal to the ground gets none.
    Stages[4].Level = -6;  // the second excavation down to the top of the clay
    Show(4);
    auto lines = canvas.LinesIn(kDarkGreen);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const auto& p) { return SameLine(p, 6100, fx::Y(-6), 11800, fx::Y(-6)); }));
}

TEST_F(SectionView, FillAboveTheNaturalGroundShowsTheFillLevelAndBothNames) {
    fx::PutStage(9, 9, 3);  // active fill to +3
    ProjectHeader.StageCount = 9;
    Show(9);
    // Fill raises the section top to +3 (scale 8000 / 17).
    const double s = 8000.0 / 17.0;
    // Heights under the raised top: +3 falls on 500 and +2 about 470.6 twips lower.
    auto y = [&](double z) { return 500 + (3 - z) * s; };
    ASSERT_NE(TextAt(6350, y(3) - 200), nullptr);
    EXPECT_EQ(TextAt(6350, y(3) - 200)->text, " 3 ");
    const RecordedPrimitive* fill = TextAt(400, y(3));
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->text, Soils[26].Description.str());
    // The fill's name is black, unlike the green strata names, so a search by green does not find
    // it.
    EXPECT_EQ(fill->pen.Colour, kBlack);
    // The natural ground +2 lies in Made Ground: a boundary and its name.
    auto lines = canvas.LinesIn(kDarkGreen);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [&](const auto& p) { return SameLine(p, 6100, y(2), 400, y(2)); }));
    // Names are matched by height only, so both prints at the natural ground are counted, whatever
    // their x.
    int madeGround = 0;
    for (const auto& t : canvas.Texts())
        if (t.text == "Made Ground    " && Near(t.y1, y(2))) ++madeGround;
    EXPECT_EQ(madeGround, 2);  // once as a stratum, once under the fill
}

TEST_F(SectionView, LoadsShowFromTheirStageOn) {
    // Before the first stage no load acts. The surcharge appears at stage 1 and must still be
    // there at stage 8, where the line load has joined it.
    Show(0);
    EXPECT_EQ(canvas.FindText(" 10 kN/m2"), nullptr);
    Show(1);
    EXPECT_NE(canvas.FindText(" 10 kN/m2"), nullptr);
    EXPECT_EQ(canvas.FindText(" 20 kN/m"), nullptr);
    Show(8);
    EXPECT_NE(canvas.FindText(" 10 kN/m2"), nullptr);
    EXPECT_NE(canvas.FindText(" 20 kN/m"), nullptr);
}

TEST_F(SectionView, SurchargeIsARowOfHalfCirclesFromTheWallToTheFrameEdge) {
    Show(1);
    auto arcs = canvas.Arcs();
    // Centres 6020, 5860, ... down to 420: 36 half circles of radius 80 on y(+2).
    ASSERT_EQ(arcs.size(), 36u);
    for (std::size_t i = 0; i < arcs.size(); ++i) {
        // The first half circle touches the wall, as 6020 is 6100 less the radius, and each
        // further one starts where the last ended. The centre at 420 is the last inside the
        // frame's left edge of 400; the next, at 260, would lie outside.
        EXPECT_DOUBLE_EQ(arcs[i].cx, 6020 - 160.0 * static_cast<double>(i));
        EXPECT_DOUBLE_EQ(arcs[i].cy, fx::Y(2));
        EXPECT_DOUBLE_EQ(arcs[i].r, 80);
        EXPECT_DOUBLE_EQ(arcs[i].a1, 0);
        EXPECT_NEAR(arcs[i].a2, 3.14152, 1e-9);
        EXPECT_EQ(arcs[i].pen.Colour, kDarkRed);
    }
    const RecordedPrimitive* t = canvas.FindText(" 10 kN/m2");
    ASSERT_NE(t, nullptr);
    // The value is centred on the stretch from wall to frame edge, so its text starts at 3250, 280
    // twips above the ground.
    EXPECT_DOUBLE_EQ(t->x1, (6100 + 400) / 2.0);
    EXPECT_DOUBLE_EQ(t->y1, fx::Y(2) - 280);
}

TEST_F(SectionView, SurchargeBeyondTheLeftEdgeDrawsNoHalfCircles) {
    // The load would begin at 6100 - 10000 = -3900, left of the frame edge at 400, so no centre is
    // left to draw. The value is printed all the same.
    Stages[1].Offset = 20;  // 10000 twips from the wall: past the frame
    PrepareStages();
    Show(1);
    EXPECT_TRUE(canvas.Arcs().empty());
    EXPECT_NE(canvas.FindText(" 10 kN/m2"), nullptr);
}

TEST_F(SectionView, LineLoadIsADownArrowAtItsOffset) {
    Show(8);
    // Three metres behind the wall at 500 twips a metre, so the arrow stands at 4600.
    const double xs = 6100 - 3 * 500, y = fx::Y(2);
    // The same arrow shape as a prop's, turned to point down: the tip stays 10 twips above the
    // ground and the shaft ends 330 above it.
    const double pts[][2] = {{0, -10}, {80, -90}, {30, -90}, {30, -330}, {-30, -330}, {-30, -90}, {-80, -90}, {0, -10}};
    for (int i = 0; i + 1 < 8; ++i)
        EXPECT_TRUE(HasLine(xs + pts[i][0], y + pts[i][1], xs + pts[i + 1][0], y + pts[i + 1][1])) << i;
    const RecordedPrimitive* t = canvas.FindText(" 20 kN/m");
    ASSERT_NE(t, nullptr);
    EXPECT_DOUBLE_EQ(t->x1, xs + 100);
    EXPECT_DOUBLE_EQ(t->y1, y - 450);
}

TEST_F(SectionView, StripLoadSpansItsWidthAndANarrowOneOnlyPrintsItsValue) {
    fx::PutStage(9, 18, 1, 15, 2);  // strip load 15 kN/m at +1, 2 m from the wall, 3 m wide
    Stages[9].Width = 3;
    fx::PutStage(10, 19, 1, 7.5f, 8);  // patch load 0.3 m wide: 150 twips
    Stages[10].Width = 0.3f;
    ProjectHeader.StageCount = 10;
    Show(10);
    std::vector<double> centres;
    for (const auto& a : canvas.Arcs())
        if (Near(a.cy, fx::Y(1))) centres.push_back(a.cx);
    // xa = 5100, xb = 3600: centres 5020, 4860, ... while >= 3680.
    ASSERT_EQ(centres.size(), 9u);
    EXPECT_DOUBLE_EQ(centres.front(), 5020);
    EXPECT_DOUBLE_EQ(centres.back(), 3740);
    const RecordedPrimitive* strip = canvas.FindText(" 15 kN/m");
    ASSERT_NE(strip, nullptr);
    EXPECT_DOUBLE_EQ(strip->x1, (5100 + 3600) / 2.0);
    // The patch spans 2100 to 1950, 150 twips, and a half circle needs 160. Its first centre of
    // 2020 already fails the limit of 1950 + 80, so only the value appears, starting at the middle
    // of the load.
    const RecordedPrimitive* patch = canvas.FindText(" 7.5 kN");
    ASSERT_NE(patch, nullptr);
    EXPECT_NEAR(patch->x1, (2100 + 1950) / 2.0, 0.01);
}

TEST_F(SectionView, HorizontalLoadAndMomentStandAtTheWall) {
    fx::PutStage(9, 21, -2, 12);   // horizontal load 12 kN/m at -2
    fx::PutStage(10, 22, -4, 0.5f);  // moment 0.5 kNm/m at -4
    ProjectHeader.StageCount = 10;
    Show(10);
    const double yh = fx::Y(-2), ym = fx::Y(-4);
    // A prop arrow mirrored to the other side of the wall: the tip is 30 twips left of it, at
    // 6070, and the tail 320 further left, at 5750.
    EXPECT_TRUE(HasLine(6070, yh, 5990, yh - 80));
    EXPECT_TRUE(HasLine(5750, yh - 30, 5750, yh + 30));
    EXPECT_TRUE(HasLine(5990, yh + 80, 6070, yh));
    ASSERT_NE(canvas.FindText(" 12 kN/m"), nullptr);
    EXPECT_DOUBLE_EQ(canvas.FindText(" 12 kN/m")->x1, 6250);
    bool arc = false;
    // The radius and both angles are compared exactly; only the centre has a tolerance.
    for (const auto& a : canvas.Arcs())
        if (Near(a.cx, 6100) && Near(a.cy, ym) && a.r == 150 && a.a1 == 0.5 && a.a2 == 0) arc = true;
    EXPECT_TRUE(arc);
    // The arrowhead sits at the left end of the moment's arc, 150 twips from the wall, with two
    // strokes of 50 running down to either side.
    EXPECT_TRUE(HasLine(5950, ym, 6000, ym + 50));
    EXPECT_TRUE(HasLine(5950, ym, 5900, ym + 50));
    // Below one the value prints without a zero before the point.
    EXPECT_NE(canvas.FindText(" .5 kNm/m"), nullptr);
}

TEST_F(SectionView, PassiveSurchargeRunsFromItsOffsetToNearTheRightEdge) {
    fx::PutStage(9, 20, -7, 5, 1);  // passive surcharge 5 kN/m2, 1 m from the wall
    ProjectHeader.StageCount = 9;
    Show(9);
    std::vector<double> centres;
    for (const auto& a : canvas.Arcs())
        if (Near(a.cy, fx::Y(-7))) centres.push_back(a.cx);
    // From 6100 + 500 + 80 = 6680 in steps of 160 while <= 11470.
    ASSERT_EQ(centres.size(), 30u);
    EXPECT_DOUBLE_EQ(centres.front(), 6680);
    EXPECT_DOUBLE_EQ(centres.back(), 6680 + 29 * 160);
    ASSERT_NE(canvas.FindText(" 5 kN/m2"), nullptr);
    // The value stands 100 twips right of the wall and does not move with the load's offset, which
    // would have put it at 6600 or more.
    EXPECT_DOUBLE_EQ(canvas.FindText(" 5 kN/m2")->x1, 6200);
}

TEST_F(SectionView, FarAwayLoadsStayFiniteAndCheap) {
    fx::PutStage(9, 18, 2, 15, -1.0e9f);  // strip load absurdly far to the right and wide
    // A strip this wide would hold over nine thousand million half circles at 160 twips each. The
    // drawing has to limit the range before it loops, not skip circles one at a time.
    Stages[9].Width = 3.0e9f;
    fx::PutStage(10, 20, -7, 5, -1.0e9f);
    ProjectHeader.StageCount = 10;
    Show(10);
    EXPECT_TRUE(AllFinite());
    EXPECT_LT(canvas.Primitives().size(), 1000u);
}

// ---------------------------------------------------------------------------
// Result views

TEST_F(SectionView, ResultViewOfAStageNotAnalysedShowsTheOutline) {
    FillResults();
    // Stage 5 has no results of its own, so asking for the bending moment gives the outline, not
    // the figures of stage 4.
    Show(5, 4);
    EXPECT_EQ(DiagramTitle, "Outline of Pile Wall");
    // No force labels on the outline.
    for (const auto& t : canvas.Texts()) EXPECT_EQ(t.text.find("kN/m (Max)"), std::string::npos);
    EXPECT_EQ(canvas.FindText("123 kN/m"), nullptr);
}

TEST_F(SectionView, BendingMomentCurveRunsToTheLowestToeAtItsScale) {
    FillResults();
    Show(4, 4);
    EXPECT_EQ(DiagramTitle, "Bending Moment Diagram (kNm/m)");
    // The ordinal counts analysed stages, not stages of the table: stage 4 is the first analysed
    // one.
    EXPECT_EQ(CurrentStageOrdinal, 1);
    // Stage 4's moments reach 16 at -14: full scale 20.
    EXPECT_FLOAT_EQ(FullScale, 20);
    // Levels +2 to -14; the level at -19 below the toe is left out.
    EXPECT_EQ(PlotPointCount, 17);
    EXPECT_EQ(PlotCurveCount, 1);
    auto curve = LinesWith(kMaroon, 2);
    ASSERT_EQ(curve.size(), 16u);
    // Twips for each unit of moment: half the frame's width over the full scale, 285. Positive
    // moments go to the left, so the 16 at the toe lands at 6100 - 4560 = 1540.
    const double r = 5700.0 / 20;
    for (std::size_t i = 0; i < curve.size(); ++i) {
        const double z = 1 - static_cast<double>(i);  // the line's lower end
        EXPECT_NEAR(curve[i].x2, 6100 - r * (2 - z), 0.01);
        EXPECT_NEAR(curve[i].y2, fx::Y(z), 0.01);
    }
    EXPECT_NEAR(curve.front().x1, 6100, 0.01);
    EXPECT_NEAR(curve.front().y1, fx::Y(2), 0.01);
    // The scale labels.
    ASSERT_NE(RightScaleLabel(" 20 "), nullptr);
    EXPECT_EQ(RightScaleLabel(" 20 ")->text, " 20 ");
    ASSERT_NE(TextAt(400, 200), nullptr);
    EXPECT_EQ(TextAt(400, 200)->text, " 20 ");
    // The zero mark starts 20 twips left of the wall line and has no blanks around it, unlike the
    // two full-scale labels.
    ASSERT_NE(TextAt(6080, 200), nullptr);
    EXPECT_EQ(TextAt(6080, 200)->text, "0");
}

TEST_F(SectionView, EnvelopeAddsTwoThinCurvesAndWidensTheScale) {
    FillResults();
    EnvelopeCheckValue = 1;
    Show(4, 4);
    EXPECT_EQ(DiagramTitle, "Bending Moment Envelope (kNm/m)");
    EXPECT_EQ(PlotCurveCount, 3);
    // The envelope maximum reaches 4 x 16 = 64: full scale 100.
    EXPECT_FLOAT_EQ(FullScale, 100);
    // The stage's own curve stays at width 2 beside the two envelope curves at width 1, which is
    // how the lines are separated here.
    EXPECT_EQ(LinesWith(kMaroon, 2).size(), 16u);
    auto thin = LinesWith(kMaroon, 1);
    ASSERT_EQ(thin.size(), 32u);
    // Maximum curve (negated, so on the left) at the toe: x = C - 57 x 64.
    EXPECT_NEAR(thin.back().x2, 6100 - 57.0 * 64, 0.01);
    // Each thin curve has 16 lines, so index 15 is the last of the first one. That is the minimum,
    // whose -48 is plotted to the right.
    EXPECT_NEAR(thin[15].x2, 6100 + 57.0 * 48, 0.01);
}

TEST_F(SectionView, ShearAndDeflectionViewsTakeTheirColoursAndSigns) {
    FillResults();
    Show(7, 5);
    EXPECT_EQ(DiagramTitle, "Shear Force Diagram (kN/m)");
    EXPECT_EQ(CurrentStageOrdinal, 2);
    // Shears -2 x depth, negated: to the right, up to 32 at the toe: scale 50.
    EXPECT_FLOAT_EQ(FullScale, 50);
    auto shear = LinesWith(Rgb{0, 128, 0}, 2);
    ASSERT_EQ(shear.size(), 16u);
    EXPECT_NEAR(shear.back().x2, 6100 + 5700.0 / 50 * 32, 0.01);

    DrawListIndex = 6;
    // Goes through the list's click handler instead of Show: it must redraw by itself, with stage
    // 7 still selected.
    DrawListClick();
    EXPECT_EQ(DiagramTitle, "Wall Deflection Diagram (mm)");
    EXPECT_FLOAT_EQ(FullScale, 20);  // 0.5 x 2 x 16 = 16 mm, not negated
    auto defl = LinesWith(kNavy, 2);
    ASSERT_EQ(defl.size(), 16u);
    EXPECT_NEAR(defl.back().x2, 6100 + 5700.0 / 20 * 16, 0.01);
}

TEST_F(SectionView, PressureViewsDrawTheirCurvesDownToTheStageToe) {
    FillResults();
    fx::PutStage(9, 15, -11.7f);  // the toe raised to -11.7 from stage 9 on
    Stages[9].Analyse = kTrue;
    ProjectHeader.StageCount = 9;
    // Inserted before the row of largest forces, which moves up to row 4 and so still follows the
    // last analysed stage.
    StageResults.insert(StageResults.begin() + 3, StageResultRecord{});
    StageResults[3].StageNumber = 9;
    AnalysedStageCount = 3;
    // The table is created again with a third column for stage 9. Only that column is filled,
    // since no other stage is shown below.
    LevelResults.Create(18, 3);
    for (int i = 1; i <= 18; ++i) {
        const double depth = 2 - CalcLevels[i].Level;
        LevelResults(i, 3).ActivePressure = static_cast<Single>(5 * depth);
        LevelResults(i, 3).PassivePressure = static_cast<Single>(8 * depth);
        LevelResults(i, 3).ActiveWater = static_cast<Single>(depth);
        LevelResults(i, 3).PassiveWater = static_cast<Single>(2 * depth);
        LevelResults(i, 3).NetPressure = static_cast<Single>(-3 * depth);
        LevelResults(i, 3).DisturbingPressure = static_cast<Single>(4 * depth);
        LevelResults(i, 3).RestoringPressure = static_cast<Single>(6 * depth);
    }
    AnalysisOptions.RequiredFos = 1.5f;

    Show(9, 1);
    EXPECT_EQ(DiagramTitle, "Gross Pressure Diagram (kN/m2)");
    // Levels +2 down to -12, the first at or below the toe of -11.7.
    EXPECT_EQ(PlotPointCount, 15);
    EXPECT_EQ(PlotCurveCount, 4);
    // Passive pressure governs, 8 x 14 = 112 at -12, and the next scale step above it is 200.
    EXPECT_FLOAT_EQ(PlotMaxValue, 8 * 14);
    EXPECT_FLOAT_EQ(FullScale, 200);
    // Two water curves in blue and two soil pressure curves in maroon, each with 15 points and so
    // 14 lines.
    EXPECT_EQ(LinesWith(kBlue, 2).size(), 28u);
    EXPECT_EQ(LinesWith(kMaroon, 2).size(), 28u);

    Show(9, 2);
    EXPECT_EQ(DiagramTitle, "Nett Pressure Diagram (kN/m2)");
    // The nett pressure is stored as -3 x depth and plotted with its sign turned.
    EXPECT_FLOAT_EQ(PlotValues(1, 15), 3 * 14);

    Show(9, 3);
    EXPECT_EQ(DiagramTitle, "Factored Design Pressures (kN/m2)");
    // The disturbing pressure is plotted to the left, with its sign turned. The restoring one goes
    // to the right divided by the required factor of safety: 84 / 1.5 = 56.
    EXPECT_FLOAT_EQ(PlotValues(1, 15), -4 * 14);
    EXPECT_FLOAT_EQ(PlotValues(2, 15), 6 * 14 / 1.5f);

    // The bending moment of the same stage runs on to the lowest toe.
    WallMoments.Create(18, 5);
    Show(9, 4);
    EXPECT_EQ(PlotPointCount, 17);
}

TEST_F(SectionView, PropForcesAreLabelledOnResultViews) {
    FillResults();
    Show(4, 4);
    // The tip of the prop at +1: 30 twips right of the wall. The box and the label are placed from
    // it.
    const double x0 = 6130, y0 = fx::Y(1);
    const RecordedPrimitive* t = TextAt(x0 + 400, y0 - 100);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text, "123 kN/m");
    bool boxed = false;
    // The white box begins 50 twips left of the text and spans 100 above to 100 below the prop's
    // level, so that lines behind the force do not run through it.
    for (const auto& p : canvas.OfKind(Kind::FillBox))
        if (Near(p.x1, x0 + 350) && Near(p.y1, y0 - 100) && Near(p.x2, x0 + 1150) && Near(p.y2, y0 + 100) &&
            p.fill == kWhite)
            boxed = true;
    EXPECT_TRUE(boxed);

    // A force that rounds to nothing prints the unit alone.
    Show(7, 4);
    ASSERT_NE(TextAt(x0 + 400, fx::Y(1) - 100), nullptr);
    EXPECT_EQ(TextAt(x0 + 400, fx::Y(1) - 100)->text, "81 kN/m");
    ASSERT_NE(TextAt(x0 + 400, fx::Y(-3) - 100), nullptr);
    EXPECT_EQ(TextAt(x0 + 400, fx::Y(-3) - 100)->text, " kN/m");

    // With the envelope every analysed stage shows the largest forces.
    EnvelopeCheckValue = 1;
    // The 150 comes from the row after the analysed stages, not from stage 4's own 123.4, and
    // "(Max)" tells the reader so.
    Show(4, 4);
    ASSERT_NE(TextAt(x0 + 400, y0 - 100), nullptr);
    EXPECT_EQ(TextAt(x0 + 400, y0 - 100)->text, "150 kN/m (Max)");

    // No labels on the outline, nor while the results are stale.
    EnvelopeCheckValue = 0;
    Show(4, 0);
    EXPECT_EQ(TextAt(x0 + 400, y0 - 100), nullptr);
}

TEST_F(SectionView, AnalysedStageWithoutAResultRowShowsTheLastAnalysedStage) {
    FillResults();
    // Flagged for analysis but without a row in StageResults. The lookup settles on the last
    // analysed row, stage 7, and does not fall back to the outline.
    Stages[6].Analyse = kTrue;
    Show(6, 4);
    EXPECT_EQ(CurrentStageOrdinal, 2);
    EXPECT_EQ(DiagramTitle, "Bending Moment Diagram (kNm/m)");
}

TEST_F(SectionView, FailedAnalysisSaysSoInPlaceOfResults) {
    FillResults();
    AnalysisFailed = kTrue;
    MarkResultsOutOfDate(kWallResults);
    // Out of date, with the failure flag set and no analysed stage: each result view must then
    // print the message alone, at the same spot as the short pile's.
    AnalysedStageCount = 0;
    for (int view : {1, 4, 6}) {
        SCOPED_TRACE(view);
        Show(4, view);
        ASSERT_EQ(canvas.Texts().size(), 1u);
        EXPECT_EQ(canvas.Texts()[0].text, "Unable to complete analysis");
        EXPECT_DOUBLE_EQ(canvas.Texts()[0].x1, 1260);
        EXPECT_DOUBLE_EQ(canvas.Texts()[0].y1, 2500);
    }
    // The outline is still drawn.
    Show(4, 0);
    EXPECT_EQ(DiagramTitle, "Outline of Pile Wall");
}

TEST_F(SectionView, StaleResultsAreBroughtUpToDateBeforeAResultView) {
    // FillResults is not called here, so whatever the view shows must come from the analysis that
    // the redraw itself starts.
    Stages[4].Analyse = kTrue;
    MarkResultsOutOfDate(kWallResults);
    AnalysisFailed = kFalse;
    Show(4, 2);
    EXPECT_TRUE(IsCurrent(kWallResults));
    ASSERT_GE(AnalysedStageCount, 1);
    EXPECT_EQ(StageResults[CurrentStageOrdinal].StageNumber, 4);
    EXPECT_EQ(DiagramTitle, "Nett Pressure Diagram (kN/m2)");
    EXPECT_GT(PlotPointCount, 1);
    // Drawn once, on a cleared picture.
    int clears = 0;
    for (const auto& p : canvas.Primitives()) clears += p.kind == Kind::Cls;
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(LinesWith(kBlack, 3).size(), 1u);
}

// The drawing alone reads the results as they stand: after an edit it draws
// no result of the project as it was and starts no analysis; the outline
// needs none. The refresh the handlers call brings the analysis up to date
// and then draws the view.
TEST_F(SectionView, DrawingAloneNeverAnalysesAndTheRefreshDoes) {
    FillResults();
    Show(4, 4);
    // Proves that the label is there while the results are current, so that its absence further
    // down means something.
    ASSERT_NE(TextAt(6130 + 400, fx::Y(1) - 100), nullptr);  // "123 kN/m", the filled prop force

    MarkProjectChanged();
    // The revision is kept to detect an analysis: if one ran, it would no longer match.
    const Revision before = WallResults.revision;
    struct Case {
        int view;
        bool drawsSomething;
        const char* title;
    } cases[] = {{4, false, ""}, {1, false, ""}, {6, false, ""}, {0, true, "Outline of Pile Wall"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        StageGridRow = 4;
        DrawListIndex = c.view;
        // Cleared so that the title of an earlier picture cannot pass for one set by this call.
        DiagramTitle.clear();
        // Calls the drawing directly; Show would use the refresh, which analyses first.
        DrawSection();
        EXPECT_EQ(WallResults.revision, before) << "no analysis";
        EXPECT_TRUE(IsOutOfDate(kWallResults));
        EXPECT_EQ(!canvas.Lines().empty(), c.drawsSomething);
        EXPECT_EQ(DiagramTitle, c.title);
        // No prop force ("123 kN/m") of the old analysis.
        for (const auto& t : canvas.Texts())
            EXPECT_FALSE(t.text.size() >= 4 && t.text.compare(t.text.size() - 4, 4, "kN/m") == 0) << t.text;
        // Even an empty picture counts as up to date, because it shows the project as it stands.
        EXPECT_FALSE(SectionOutOfDate()) << "drawn from the project as it is";
    }

    Show(4, 4);
    EXPECT_TRUE(IsCurrent(kWallResults));
    EXPECT_EQ(DiagramTitle, "Bending Moment Diagram (kNm/m)");
    EXPECT_FALSE(canvas.Lines().empty());
    EXPECT_FALSE(SectionOutOfDate());
}

// ---------------------------------------------------------------------------
// Scales

TEST_F(SectionView, AutomaticFullScaleIsTheNextStepAboveTheLargestValue) {
    struct Case {
        Single max;
        Single full;
        const char* label;
    } cases[] = {
        {0, 10, " 10 "},          {9.99f, 10, " 10 "},        {10, 20, " 20 "},
        {1999, 5000, " 5000 "},   {5000, 10000, " 10000 "},   {10000, 10000, " 10000 "},
        {12345.6f, 12345.6f, " 12345.6 "},
    };
    // Filled once for all cases: changing the moments below does not mark the results stale, so
    // they survive each redraw.
    FillResults();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.max);
        for (int i = 1; i <= 18; ++i) WallMoments(i, 1) = 0;
        // Level 9 is -6, inside the wall. The value is stored negative because the moment view
        // turns the sign, so it is plotted as a positive number to the right.
        WallMoments(9, 1) = -c.max;
        Show(4, 4);
        EXPECT_FLOAT_EQ(PlotMaxValue, c.max);
        // A value equal to a step moves on to the next one, so 10 gives 20. From 10000 on there is
        // no further step and the largest value itself becomes the scale.
        EXPECT_FLOAT_EQ(FullScale, c.full);
        ASSERT_NE(RightScaleLabel(c.label), nullptr);
        EXPECT_EQ(RightScaleLabel(c.label)->text, c.label);
    }
}

TEST_F(SectionView, AllZeroCurveLiesOnTheWallLine) {
    FillResults();
    WallMoments.Create(18, 4);
    Show(4, 4);
    // With nothing to plot the smallest step is used, which also keeps the division by the full
    // scale away from zero.
    EXPECT_FLOAT_EQ(FullScale, 10);
    for (const auto& p : LinesWith(kMaroon, 2)) {
        EXPECT_DOUBLE_EQ(p.x1, 6100);
        EXPECT_DOUBLE_EQ(p.x2, 6100);
    }
}

TEST_F(SectionView, HandSetScaleIsKeptAndCurvesMayRunPastTheFrame) {
    FillResults();
    Show(4, 4);
    ASSERT_FLOAT_EQ(FullScale, 20);
    // Up enlarges the curve by lowering the full scale one step, and it switches the automatic
    // scale off.
    ScaleUpDownUpClick();  // 20 -> 10
    EXPECT_EQ(AutoScale, kFalse);
    EXPECT_FLOAT_EQ(FullScale, 10);
    ASSERT_NE(RightScaleLabel(" 10 "), nullptr);
    EXPECT_EQ(RightScaleLabel(" 10 ")->text, " 10 ");
    auto curve = LinesWith(kMaroon, 2);
    // At 570 twips a unit the toe lands at 6100 - 9120 = -3020. The line is recorded unclipped, so
    // a hand-set scale is never overruled to make the curve fit.
    EXPECT_NEAR(curve.back().x2, 6100 - 570.0 * 16, 0.01);  // past the left edge
    // A new choice of view returns to the automatic scale.
    DrawListIndex = 4;
    // The index is the same as before; the click alone is enough to bring the automatic scale
    // back.
    DrawListClick();
    EXPECT_EQ(AutoScale, kTrue);
    EXPECT_FLOAT_EQ(FullScale, 20);
    EXPECT_TRUE(ScaleUpDownEnabled);
}

TEST_F(SectionView, ScaleOfZeroSetByHandFallsBackToTheAutomaticScale) {
    FillResults();
    FullScale = 0;
    ScaleUpDownUpClick();  // nothing to halve: beeps, stays 0
    EXPECT_EQ(backend.Beeps(), 1);
    AutoScale = kFalse;
    // A kept scale of 0 would mean dividing by zero when the curve is placed, so the drawing has
    // to choose its own scale even though the automatic one is off.
    FullScale = 0;
    Show(4, 4);
    EXPECT_FLOAT_EQ(FullScale, 20);
    EXPECT_TRUE(AllFinite());
    EXPECT_EQ(LinesWith(kMaroon, 2).size(), 16u);
}

TEST_F(SectionView, ScaleStepsFollowTheirSeries) {
    // It also means that both click handlers must work with no canvas set.
    SectionCanvas = nullptr;  // only the scale matters here
    struct Case {
        Single from, down, up;
        bool upBeeps;
    } cases[] = {
        {10, 20, 5, false},       {20, 50, 10, false},      {50, 100, 20, false},   {100, 200, 50, false},
        {200, 500, 100, false},   {500, 1000, 200, false},  {1000, 5000, 500, false}, {5000, 10000, 1000, false},
        {10000, 20000, 5000, false}, {20000, 40000, 10000, false}, {2000, 4000, 1000, false},
        {15, 30, 7, false},       {5, 10, 5, true},         {0, 0, 0, true},        {7, 14, 7, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        FullScale = c.from;
        AutoScale = kTrue;
        ScaleUpDownDownClick();
        EXPECT_FLOAT_EQ(FullScale, c.down);
        EXPECT_EQ(AutoScale, kFalse);
        // Set back to the starting value, so that up is tested from the same place as down and not
        // from its result.
        FullScale = c.from;
        AutoScale = kTrue;
        // The beep count runs on through all cases, so only the difference is compared.
        const int beeps = backend.Beeps();
        ScaleUpDownUpClick();
        EXPECT_FLOAT_EQ(FullScale, c.up);
        EXPECT_EQ(AutoScale, kFalse);
        EXPECT_EQ(backend.Beeps() - beeps, c.upBeeps ? 1 : 0);
    }
    // Doubling stops before the number overflows.
    FullScale = 3.0e38f;
    ScaleUpDownDownClick();
    EXPECT_FLOAT_EQ(FullScale, 3.0e38f);
    EXPECT_TRUE(std::isfinite(FullScale));
}

TEST_F(SectionView, ViewListIgnoresClicksWhileControlsAreFilledAndLocksTheScaleOnTheOutline) {
    // While this flag is set the handler must do nothing, so the hand-set scale survives the
    // click.
    SuppressEvents = kTrue;
    AutoScale = kFalse;
    DrawListIndex = 4;
    DrawListClick();
    EXPECT_EQ(AutoScale, kFalse);
    SuppressEvents = kFalse;
    DrawListClick();
    EXPECT_TRUE(ScaleUpDownEnabled);
    EXPECT_EQ(AutoScale, kTrue);
    DrawListIndex = 0;
    DrawListClick();
    EXPECT_FALSE(ScaleUpDownEnabled);
}

// ---------------------------------------------------------------------------
// The axes of the diagrams, on given levels

class DiagramAxes : public ::testing::Test {
protected:
    RecordingCanvas canvas{12000, 9000};
    void SetUp() override {
        SectionCanvas = &canvas;
        DrawingLeft = 400;
        DrawingRight = 11800;
        DrawingCentreX = 6100;
        DrawingTop = 500;
        DrawingBottom = 8600;
        AutoScale = kTrue;
        PlotMaxValue = 0;
    }
    void TearDown() override {
        SectionCanvas = nullptr;
        ResetProgramState(ResetKind::ProgramStart);
    }
    void Axes(Single top, Single bottom) {
        SectionTopLevel = top;
        SectionBottomLevel = bottom;
        // Twips for each metre, so the top must lie above the bottom. It must be set along with
        // the two levels, as the axes are placed from all three.
        SectionScale = (DrawingBottom - DrawingTop) / (top - bottom);
        canvas.Cls();
        DrawDiagramAxes();
    }
    std::vector<RecordedPrimitive> LevelLines() const {
        std::vector<RecordedPrimitive> out;
        // Level lines are the dotted lines that are exactly horizontal; the dotted verticals fail
        // the height comparison and the frame is solid.
        for (const auto& p : canvas.Lines())
            if (p.pen.Style == PenStyle::Dotted && p.y1 == p.y2) out.push_back(p);
        return out;
    }
    std::vector<std::string> LevelLabels() const {
        std::vector<std::string> out;
        // Level labels are known by their x of 50, left of the frame at 400.
        for (const auto& t : canvas.Texts())
            if (t.x1 == 50) out.push_back(t.text);
        return out;
    }
};

TEST_F(DiagramAxes, LevelLinesEveryThreeMetresFromTenAndAHalfToMinusTwelve) {
    Axes(10.5f, -12);
    // 360 twips a metre: the first line, at +10, lies half a metre below the top, at 680. The next
    // after -11 would be -14, below the section's bottom.
    const double s = 8100.0 / 22.5;
    auto lines = LevelLines();
    ASSERT_EQ(lines.size(), 8u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const double level = 10 - 3.0 * static_cast<double>(i);
        EXPECT_NEAR(lines[i].y1, 500 + (10.5 - level) * s, 0.01);
        EXPECT_DOUBLE_EQ(lines[i].x1, 400);
        EXPECT_DOUBLE_EQ(lines[i].x2, 11800);
        EXPECT_EQ(lines[i].pen.Colour, kGrey);
    }
    EXPECT_EQ(LevelLabels(), (std::vector<std::string>{" 10 ", " 7 ", " 4 ", " 1 ", "-2 ", "-5 ", "-8 ", "-11 "}));
    for (const auto& t : canvas.Texts()) EXPECT_EQ(t.pen.Colour, kBlack);
}

TEST_F(DiagramAxes, NegativeSectionTopStartsAtTheWholeMetreBelow) {
    Axes(-2.5f, -7.5f);
    // The first line must not lie above the section. Cutting -2.5 towards zero would give -2,
    // which is above the top, so the level is rounded down to -3. Over this height of 5 m the
    // lines come every metre.
    EXPECT_EQ(LevelLabels(), (std::vector<std::string>{"-3 ", "-4 ", "-5 ", "-6 ", "-7 "}));
    EXPECT_NEAR(LevelLines().front().y1, 500 + 0.5 * 8100 / 5.0, 0.01);
}

TEST_F(DiagramAxes, NineDottedVerticalsAndAGreyFrame) {
    Axes(2, -14);
    std::vector<double> xs;
    for (const auto& p : canvas.Lines())
        if (p.pen.Style == PenStyle::Dotted && p.x1 == p.x2) xs.push_back(p.x1);
    // Tenths of the frame's width, 1140 twips apart. The wall line at 6100 is left out of the run
    // and drawn last.
    std::vector<double> want{1540, 2680, 3820, 4960, 7240, 8380, 9520, 10660, 6100};
    ASSERT_EQ(xs.size(), want.size());
    for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], want[i], 0.01);
    int frame = 0;
    for (const auto& p : canvas.Lines())
        if (p.pen.Style == PenStyle::Solid && p.pen.Colour == kGrey) ++frame;
    EXPECT_EQ(frame, 4);
    // The axes must leave the pen solid and black, or whatever is drawn next would come out grey
    // or dotted.
    EXPECT_EQ(canvas.CurrentPen().Colour, kBlack);
    EXPECT_EQ(canvas.CurrentPen().Style, PenStyle::Solid);
}

TEST(PictureNumbers, PrintLikeTheDiagramsLabels) {
    // A number that is not negative gets a leading blank in place of the sign, each ends in a
    // blank, and a value below one has no zero before the point, as in " .5 ".
    struct Case {
        Single v;
        const char* text;
    } cases[] = {{10, " 10 "}, {-2.5f, "-2.5 "}, {0.5f, " .5 "}, {-0.25f, "-.25 "}, {0, " 0 "}, {12345.6f, " 12345.6 "}};
    for (const auto& c : cases) EXPECT_EQ(PictureNumber(c.v), c.text) << c.v;
}

}  // namespace

namespace {

// Stage tables of every kind with values from ordinary to absurd (huge,
// negative, not a number, as a damaged file may hold): the picture is always
// drawn with finite coordinates, in bounded time, without throwing.
TEST(SectionViewRobustness, AnyStageTableDrawsFinitePrimitives) {
    platform::testing::ScriptedBackend backend;
    RecordingCanvas canvas{fx::kWidth, fx::kHeight};
    const Single values[] = {0, 1, -1, 2.5f, -7, 45, 90, 1.0e9f, -1.0e9f, 3.0e38f, -3.0e38f,
                             std::numeric_limits<Single>::quiet_NaN(), std::numeric_limits<Single>::infinity()};
    const int nValues = static_cast<int>(std::size(values));
    // A fixed seed makes every run draw the same tables, so a failure can be repeated from the
    // round and stage it reports.
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short cycles, so they are dropped before
        // the remainders are taken.
        return seed >> 8;
    };
    std::size_t total = 0;
    for (int round = 0; round < 150; ++round) {
        // Built again each round, so that a stratum level or stage changed earlier does not carry
        // over.
        fx::Build();
        SectionCanvas = &canvas;
        const int stages = 1 + static_cast<int>(next() % 12);
        for (int i = 1; i <= stages; ++i) {
            StageRecord& s = Stages[i];
            s = StageRecord{};
            s.Type = static_cast<Integer>(next() % 29);
            // About one value in three comes from the extreme list, the rest are whole numbers
            // from -10 to 9. The conversion to Single happens before the subtraction, otherwise
            // the unsigned number would wrap below zero.
            auto pick = [&] { return next() % 3 == 0 ? values[next() % nValues] : static_cast<Single>(next() % 20) - 10; };
            s.Level = pick();
            s.Load = pick();
            s.Offset = pick();
            s.Width = pick();
            s.Height = pick();
            s.Angle = pick();
        }
        ProjectHeader.StageCount = static_cast<Integer>(stages);
        // Every fifth round also disturbs a stratum level, which the stage fields alone would
        // leave in order.
        if (round % 5 == 0) Soils[2].TopLevel = values[next() % nValues];
        for (int stage = 0; stage <= stages; ++stage) {
            StageGridRow = stage;
            DrawListIndex = 0;
            ASSERT_NO_THROW(RedrawSection()) << "round " << round << " stage " << stage;
            for (const auto& p : canvas.Primitives())
                for (double v : {p.x1, p.y1, p.x2, p.y2, p.cx, p.cy, p.r, p.a1, p.a2})
                    ASSERT_TRUE(std::isfinite(v)) << "round " << round << " stage " << stage;
            // Bounds the work for each picture: a loop stepping along a huge load would exceed it
            // long before running out of memory.
            ASSERT_LT(canvas.Primitives().size(), 5000u) << "round " << round << " stage " << stage;
            total += canvas.Primitives().size();
        }
    }
    // The rounds drew real pictures.
    EXPECT_GT(total, 150u * 20u);
    // This test has no fixture, so it must release its local canvas and reset the globals itself.
    SectionCanvas = nullptr;
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace

// The two full-scale labels over a force diagram carry the whole number, and
// the right-hand one ends at the frame's right edge whatever its length.
TEST_F(SectionView, FullScaleLabelsShowEveryFigureInsideTheFrame) {
    FillResults();
    struct Case {
        Single scale;
        const char* label;
    };
    const Case cases[] = {{5, " 5 "}, {20000, " 20000 "}, {10002.93f, " 10002.93 "}};
    for (const Case& k : cases) {
        // Off, so that Show keeps the scale given here instead of fitting one to the moments.
        AutoScale = kFalse;
        FullScale = k.scale;
        Show(4, 4);
        // Kept in a named list because the pointers collected below lead into it.
        const std::vector<RecordedPrimitive> texts = canvas.Texts();
        std::vector<const RecordedPrimitive*> labels;
        for (const auto& t : texts)
            if (t.text == k.label) labels.push_back(&t);
        ASSERT_EQ(labels.size(), 2u) << k.label;
        // The two labels carry the same text, so only their x tells them apart; nothing is assumed
        // about which is drawn first.
        const RecordedPrimitive* right = labels[0]->x1 > labels[1]->x1 ? labels[0] : labels[1];
        const RecordedPrimitive* left = right == labels[0] ? labels[1] : labels[0];
        EXPECT_DOUBLE_EQ(left->x1, fx::kLeft) << k.label;
        // The text's end is checked, not its start, so the rule holds for " 5 " as for the longer
        // " 10002.93 ".
        EXPECT_NEAR(right->x1 + canvas.TextWidth(k.label), fx::kRight, 1e-6) << k.label;
    }
}

namespace {

// A prop's force label blanks a box for its text: the result curve is drawn
// again after it, so that the label hides no part of the curve.
TEST_F(SectionView, PropForceLabelsLeaveTheResultCurveWhole) {
    // Bending moment and deflection, whose curves are maroon and navy.
    for (int view : {4, 6}) {
        FillResults();
        Show(4, view);
        const auto& all = canvas.Primitives();
        // Positions in drawing order, signed so that -1 can mean none was found.
        std::ptrdiff_t lastBox = -1, lastCurve = -1;
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (all[i].kind == Kind::FillBox) lastBox = static_cast<std::ptrdiff_t>(i);
            if (all[i].kind == Kind::Line && all[i].pen.Width == 2 &&
                (all[i].pen.Colour == kMaroon || all[i].pen.Colour == kNavy))
                lastCurve = static_cast<std::ptrdiff_t>(i);
        }
        // Without a box the comparison after it would hold for any curve, so there must be at
        // least one.
        ASSERT_GE(lastBox, 0) << view;
        EXPECT_GT(lastCurve, lastBox) << view;
    }
}

}  // namespace
