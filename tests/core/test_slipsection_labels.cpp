// The labels of the printed slip cross section, read from the recorded
// primitives: however thin the strata, no text lies on another text, no line
// or symbol of the drawing runs through a text, and a soil's name stands
// inside its own stratum. A section with room for everything keeps every
// level and every name.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "model/format.h"
#include "model/settings.h"
#include "recording_target.h"
#include "report/outputdevice.h"
#include "report/report.h"
#include "slip_fixture.h"
#include "slipcircle/slippages.h"
#include "label_boxes.h"

namespace {

using Kind = RecordedOp::Kind;

class SlipSectionLabels : public SlipStage {
protected:
    RecordingDevices devices;
    RecordingTarget& printer = devices.printer;

    void SetUp() override {
        SlipStage::SetUp();
        SetSettingsDefaults();
        ProjectHeader.FirstPageNumber = 1;
        ProjectTitle = "slip.ryn";
        printer.LineHeightAt = [](double) { return 4.0; };
        WallGeometry.PileTopLevel = 0;
        SlipInput.Stage = 1;
        SlipInput.GridXMin = -5;
        SlipInput.GridXMax = 5;
        SlipInput.GridXStep = 1;
        SlipInput.GridYMin = 1;
        SlipInput.GridYMax = 10;
        SlipInput.GridYStep = 1;
        SlipInput.MinSlices = 51;
        SlipInput.PrintSlipCircles = kTrue;
        SlipInput.PrintGrid = SlipInput.PrintStageData = SlipInput.PrintResults = SlipInput.PrintSlices = kFalse;
        SlipInput.PrintCrossSection = kTrue;
    }
    void TearDown() override {
        AnalysedStageCount = 0;
        ReportLine = 0;
        SlipStage::TearDown();
    }
    // Strata from level 0 down, each of the thickness given, named
    // "Stratum 1", "Stratum 2", ...
    std::vector<Single> Strata(const std::vector<Single>& thickness) {
        std::vector<Single> tops;
        Single top = 0;
        ProjectHeader.SoilCount = static_cast<Integer>(thickness.size());
        for (std::size_t j = 0; j < thickness.size(); ++j) {
            const int n = static_cast<int>(j) + 1;
            Soils[n].Description = "Stratum " + std::to_string(n);
            Soil(n, top, 18, 2, 30);
            tops.push_back(top);
            top -= thickness[j];
        }
        return tops;
    }
    void Print() {
        MarkResultsOutOfDate(kSlipResults);
        printer.ops.clear();
        OutputDevice = DevicePrinter;
        AbortPrinting = 0;
        ProjectHeader.PrintSelWallGroup = 0;
        PrepareReport();
        PrintReport();
    }
    // The texts of the drawing (below the page's titles), as boxes measured
    // as the recorder measures them.
    std::vector<Box> DrawingTexts() const {
        std::vector<Box> out;
        for (const RecordedOp& o : printer.OfKind(Kind::Text)) {
            std::string shown = o.text;  // a name is printed blank-padded
            while (!shown.empty() && shown.back() == ' ') shown.pop_back();
            if (o.y1 > 70 && !shown.empty())
                out.push_back({o.x1, o.y1, o.x1 + 0.2 * o.fontPoints * static_cast<double>(shown.size()), o.y1 + 4.0, shown});
        }
        return out;
    }
    // The wall: the one vertical line from level 0 (its top) to the toe.
    RecordedOp Wall() const {
        RecordedOp best;
        for (const RecordedOp& o : printer.OfKind(Kind::Line))
            if (o.x1 == o.x2 && std::fabs(o.y2 - o.y1) > std::fabs(best.y2 - best.y1)) best = o;
        return best;
    }
};

TEST_F(SlipSectionLabels, NoTextOverAnotherOrUnderALineAndEveryNameAndLevelShown) {
    struct Case {
        const char* what;
        std::vector<Single> thickness;
        Single water;
        bool roomForAll;
    };
    std::vector<Single> thin;
    for (int j = 0; j < 20; ++j) thin.push_back(j % 3 == 0 ? 0.5f : (j % 3 == 1 ? 0.75f : 1.0f));
    const Case cases[] = {
        {"twenty strata of 0.5 m to 1 m, water at -2.3", thin, -2.3f, false},
        {"three strata of 4 m, water below the toe", {4, 4, 8}, -100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const std::vector<Single> tops = Strata(c.thickness);
        Stage().ToeLevel = -16;
        LowestToeLevel = -16;
        Stage().ActiveWaterLevel = Stage().PassiveWaterLevel = c.water;
        Print();
        ASSERT_GT(CriticalSlip, 0);

        const std::vector<Box> texts = DrawingTexts();
        ASSERT_FALSE(texts.empty());
        for (std::size_t i = 0; i < texts.size(); ++i)
            for (std::size_t k = i + 1; k < texts.size(); ++k) {
                const Box& a = texts[i];
                const Box& b = texts[k];
                EXPECT_FALSE(a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2)
                    << "\"" << a.text << "\" at (" << a.x1 << ", " << a.y1 << ") and \"" << b.text << "\" at (" << b.x1
                    << ", " << b.y1 << ")";
            }
        for (const RecordedOp& l : printer.OfKind(Kind::Line))
            for (const Box& t : texts)
                EXPECT_FALSE(Crosses(l, t)) << "line (" << l.x1 << ", " << l.y1 << ")-(" << l.x2 << ", " << l.y2
                                            << ") through \"" << t.text << "\" at (" << t.x1 << ", " << t.y1 << ")";
        // The critical circle is in the way of a label as a line is.
        const auto arcs = printer.OfKind(Kind::Arc);
        ASSERT_FALSE(arcs.empty());
        for (const RecordedOp& a : arcs)
            for (const Box& t : texts)
                EXPECT_FALSE(ArcCrosses(a.cx, a.cy, a.r, a.a1, a.a2, t)) << "the circle through \"" << t.text << "\" at ("
                                                                         << t.x1 << ", " << t.y1 << ")";

        // The page y of a level, from the wall's two ends: level 0 at its
        // top and -16 at its toe; the window's left edge, where the
        // boundaries end; the key, when there is one, under the drawing.
        const RecordedOp wall = Wall();
        const double top = std::min(wall.y1, wall.y2), perMetre = std::fabs(wall.y2 - wall.y1) / 16.0;
        ASSERT_GT(perMetre, 0);
        auto y = [&](double level) { return top - level * perMetre; };
        double left = 1e9;
        for (const RecordedOp& o : printer.OfKind(Kind::Line))
            if (o.y1 == o.y2 && o.x1 == wall.x1) left = std::min(left, o.x2);
        double keyTop = 1e9;
        for (const Box& t : texts)
            if (t.text == "Key") keyTop = t.y1;
        auto rowAt = [&](double yRow, const std::string& text) {
            return std::any_of(texts.begin(), texts.end(),
                                [&](const Box& t) { return t.y1 > keyTop && std::fabs(t.y1 - yRow) < 1e-6 && t.text == text; });
        };
        int inPlace = 0;
        for (std::size_t j = 0; j < tops.size(); ++j) {
            SCOPED_TRACE(j + 1);
            const std::string name = "Stratum " + std::to_string(j + 1);
            const std::string level = FormatNumber(tops[j], "#####0.00");
            // The strata's letters leave out P, the props' letter.
            const std::string tag = std::string(1, static_cast<char>(j < 15 ? 'A' + j : 'A' + j + 1));
            const double upper = y(tops[j]);
            const double lower = j + 1 < tops.size() ? y(tops[j + 1]) : 1e9;
            bool named = false, levelled = false, keyed = false;
            for (const Box& t : texts) {
                if (t.y1 < keyTop && t.text == name) {
                    named = true;
                    EXPECT_GT(t.y1, upper);
                    EXPECT_LT(t.y2, lower);
                }
                if (t.y1 < keyTop && t.text == level && t.x1 < wall.x1) levelled = true;
                // A row of the key: the tag, the level and the name on one line.
                if (t.y1 > keyTop && t.text == name) {
                    keyed = true;
                    EXPECT_TRUE(rowAt(t.y1, tag)) << tag;
                    EXPECT_TRUE(rowAt(t.y1, level)) << level;
                }
            }
            EXPECT_TRUE((named && levelled) || keyed) << name << " and " << level << " not on the page";
            if (named && levelled && !keyed) ++inPlace;
            if (!keyed) continue;
            // Its tag in the margin, and a leader from the tag to where the
            // stratum's top meets the drawing's left edge.
            bool tied = false;
            for (const Box& t : texts)
                if (t.y1 < keyTop && t.text == tag && t.x2 < left)
                    for (const RecordedOp& l : printer.OfKind(Kind::Line))
                        if (std::fabs(l.x2 - left) < 1e-3 && std::fabs(l.y2 - upper) < 1e-3 && l.x1 > t.x2 &&
                            l.x1 < t.x2 + 1.5 && l.y1 > t.y1 && l.y1 < t.y2)
                            tied = true;
            EXPECT_TRUE(tied) << "no tag " << tag << " tied to " << name;
        }
        if (c.roomForAll) {
            EXPECT_EQ(inPlace, static_cast<int>(tops.size()));
            std::string keyed;
            for (const Box& t : texts)
                if (t.y1 > keyTop) keyed += " " + t.text;
            EXPECT_EQ(keyTop, 1e9) << "a key with nothing to key:" << keyed;
        }
        TearDown();
    }
}

// With room for everything, the labels stand where they always have: the
// level above its triangle (2 mm left of the point, 10 mm above it) and a
// name 3.5 mm under its stratum's top, halfway between the left edge and
// the wall.
TEST_F(SlipSectionLabels, RoomyStrataKeepTheirPlaces) {
    Strata({5, 5, 6});
    Stage().ToeLevel = -16;
    LowestToeLevel = -16;
    Print();
    ASSERT_GT(CriticalSlip, 0);
    const RecordedOp wall = Wall();
    const double top = std::min(wall.y1, wall.y2), perMetre = std::fabs(wall.y2 - wall.y1) / 16.0;
    double left = 1e9;  // the window's left edge: where the boundaries end
    for (const RecordedOp& o : printer.OfKind(Kind::Line))
        if (o.y1 == o.y2 && o.x1 == wall.x1) left = std::min(left, o.x2);
    bool name = false, level = false;
    for (const Box& t : DrawingTexts()) {
        if (t.text == "Stratum 2") {
            name = true;
            EXPECT_NEAR(t.x1, (left + wall.x1) / 2, 1e-3);
            EXPECT_NEAR(t.y1, top + 5 * perMetre + 3.5, 1e-3);
        }
        if (t.text == "-5.00" && t.x1 < wall.x1) {  // not the excavated ground's, also at -5
            level = true;
            EXPECT_NEAR(t.x1, left + 10 - 2, 1e-3);
            EXPECT_NEAR(t.y1, top + 5 * perMetre - 10, 1e-3);
        }
    }
    EXPECT_TRUE(name);
    EXPECT_TRUE(level);
}

// 25 strata 0.1 to 0.6 m thick: a level's value that could not stand above
// its triangle stands nearer that triangle's point than any other's, and
// never on a line (sharing a height) with the name of a stratum other than
// the one whose top it gives; a level with no such place is keyed.
TEST_F(SlipSectionLabels, ThinStrataLevelsReadAsTheirOwnMarkers) {
    std::vector<Single> thickness;
    for (int j = 0; j < 25; ++j) thickness.push_back(0.1f * static_cast<Single>(1 + j % 6));
    const std::vector<Single> tops = Strata(thickness);
    Stage().ToeLevel = -16;
    LowestToeLevel = -16;
    Stage().ActiveWaterLevel = Stage().PassiveWaterLevel = -100;
    Print();
    ASSERT_GT(CriticalSlip, 0);
    const std::vector<Box> texts = DrawingTexts();
    const RecordedOp wall = Wall();
    const double top = std::min(wall.y1, wall.y2), perMetre = std::fabs(wall.y2 - wall.y1) / 16.0;
    ASSERT_GT(perMetre, 0);
    double keyTop = 1e9;
    for (const Box& t : texts)
        if (t.text == "Key") keyTop = t.y1;
    // The level markers' points: a triangle's top edge is a level line 4 mm
    // long, 4 mm above its point, from whose middle another line of the
    // triangle runs down to it.
    struct Point {
        double x, y;
    };
    std::vector<Point> points;
    const auto lines = printer.OfKind(Kind::Line);
    for (const RecordedOp& e : lines) {
        if (e.y1 != e.y2 || std::fabs(std::fabs(e.x2 - e.x1) - 4) > 1e-3) continue;
        const Point p{(e.x1 + e.x2) / 2, e.y1 + 4};
        for (const RecordedOp& o : lines)
            if ((std::fabs(o.x1 - p.x) < 1e-3 && std::fabs(o.y1 - p.y) < 1e-3) || (std::fabs(o.x2 - p.x) < 1e-3 && std::fabs(o.y2 - p.y) < 1e-3)) {
                points.push_back(p);
                break;
            }
    }
    ASSERT_FALSE(points.empty());
    auto away = [](const Box& b, const Point& p) {
        return std::hypot(std::max({b.x1 - p.x, 0.0, p.x - b.x2}), std::max({b.y1 - p.y, 0.0, p.y - b.y2}));
    };
    int values = 0;
    for (const Box& t : texts) {
        if (t.y1 > keyTop || t.text.find('.') == std::string::npos || t.text.find_first_not_of("-0123456789.") != std::string::npos)
            continue;
        ++values;
        const double level = std::stod(t.text);
        const Point* nearest = nullptr;
        for (const Point& p : points)
            if (!nearest || away(t, p) < away(t, *nearest)) nearest = &p;
        ASSERT_TRUE(nearest);
        EXPECT_NEAR(nearest->y, top - level * perMetre, 0.02) << t.text << " at (" << t.x1 << ", " << t.y1
                                                              << ") is nearest another marker";
        if (t.x2 >= wall.x1) continue;
        for (std::size_t j = 0; j < tops.size(); ++j) {
            const std::string name = "Stratum " + std::to_string(j + 1);
            for (const Box& n : texts)
                if (n.text == name && n.y1 < keyTop && n.y1 < t.y2 && t.y1 < n.y2) {
                    EXPECT_NEAR(tops[j], level, 0.004) << t.text << " on one line with " << name;
                }
        }
    }
    EXPECT_GT(values, 0);
}

// 25 strata 0.3 to 0.6 m thick from 0 down, three props and the toe at
// -12, as a reader reads the section: every level marker drawn has its
// value, and the value nearest a marker's triangle is that marker's own
// (nearest by the triangle, 4 mm wide and 4 mm high over its point, as the
// eye takes it, not by its point alone); a level with no such place is
// keyed. A stratum's name stands inside its stratum and, for the last,
// above the toe: the section tells of the ground down to the toe, however
// far the circle runs below it. In the second and third cases a prop's
// value once stood beside its own triangle just under another prop's, and
// so nearer that one than the other's own value above it.
TEST_F(SlipSectionLabels, LevelsBesideTheirOwnMarkersWithProps) {
    struct Case {
        const char* what;
        std::vector<Single> thickness;
        std::array<double, 3> props;
    };
    std::vector<Single> cycle;
    for (int j = 0; j < 25; ++j) cycle.push_back(0.3f + 0.1f * static_cast<Single>(j % 4));
    const Case cases[] = {
        {"0.3 to 0.6 m in turn, props at -1.35, -4.50 and -7.95", cycle, {-1.35, -4.5, -7.95}},
        {"props at -1.50, -5.05 and -2.50",
         {0.4f, 0.5f, 0.3f, 0.5f, 0.6f, 0.5f, 0.6f, 0.3f, 0.4f, 0.5f, 0.3f, 0.4f, 0.6f,
          0.4f, 0.4f, 0.4f, 0.3f, 0.3f, 0.4f, 0.4f, 0.5f, 0.5f, 0.3f, 0.4f, 0.6f},
         {-1.5, -5.05, -2.5}},
        {"props at -3.05, -4.00 and -3.60",
         {0.3f, 0.4f, 0.3f, 0.3f, 0.4f, 0.4f, 0.3f, 0.6f, 0.5f, 0.6f, 0.3f, 0.3f, 0.3f,
          0.3f, 0.5f, 0.4f, 0.4f, 0.6f, 0.5f, 0.5f, 0.4f, 0.6f, 0.3f, 0.6f, 0.3f},
         {-3.05, -4.0, -3.6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const std::vector<Single> tops = Strata(c.thickness);
        Stage().ToeLevel = -12;
        LowestToeLevel = -12;
        Stage().ActiveWaterLevel = Stage().PassiveWaterLevel = -100;
        ProjectHeader.PropCount = 3;
        for (int i = 1; i <= 3; ++i) {
            Props[i] = PropRecord{};
            Props[i].Level = c.props[static_cast<std::size_t>(i - 1)];
            Props[i].InstallStage = 1;
            Props[i].RemoveStage = 100;
        }
        Print();
        ASSERT_GT(CriticalSlip, 0);
        const std::vector<Box> texts = DrawingTexts();
        const RecordedOp wall = Wall();
        const double top = std::min(wall.y1, wall.y2), perMetre = std::fabs(wall.y2 - wall.y1) / 12.0;
        ASSERT_GT(perMetre, 0);
        double keyTop = 1e9;
        for (const Box& t : texts)
            if (t.text == "Key") keyTop = t.y1;
        // The markers: a triangle's top edge is a level line 4 mm long, 4 mm
        // above its point, from whose middle another line runs down to it.
        std::vector<Box> triangles;
        const auto lines = printer.OfKind(Kind::Line);
        for (const RecordedOp& e : lines) {
            if (e.y1 != e.y2 || std::fabs(std::fabs(e.x2 - e.x1) - 4) > 1e-3) continue;
            const double px = (e.x1 + e.x2) / 2, py = e.y1 + 4;
            for (const RecordedOp& o : lines)
                if ((std::fabs(o.x1 - px) < 1e-3 && std::fabs(o.y1 - py) < 1e-3) ||
                    (std::fabs(o.x2 - px) < 1e-3 && std::fabs(o.y2 - py) < 1e-3)) {
                    triangles.push_back({px - 2, py - 4, px + 2, py, ""});
                    break;
                }
        }
        ASSERT_FALSE(triangles.empty());
        auto apart = [](const Box& a, const Box& b) {
            return std::hypot(std::max({a.x1 - b.x2, 0.0, b.x1 - a.x2}), std::max({a.y1 - b.y2, 0.0, b.y1 - a.y2}));
        };
        auto isValue = [](const std::string& t) {
            return t.find('.') != std::string::npos && t.find_first_not_of("-0123456789.") == std::string::npos;
        };
        std::vector<const Box*> values;
        for (const Box& t : texts)
            if (t.y1 < keyTop && isValue(t.text)) values.push_back(&t);
        for (const Box& m : triangles) {
            const double level = (top - m.y2) / perMetre;
            const Box* nearest = nullptr;
            for (const Box* v : values)
                if (!nearest || apart(*v, m) < apart(*nearest, m)) nearest = v;
            ASSERT_TRUE(nearest);
            EXPECT_NEAR(std::stod(nearest->text), level, 0.006)
                << "the marker of " << level << " at (" << m.x1 << ", " << m.y1 << ") has \"" << nearest->text << "\" nearest";
        }
        for (const Box* v : values) {
            const Box* nearest = nullptr;
            for (const Box& m : triangles)
                if (!nearest || apart(*v, m) < apart(*v, *nearest)) nearest = &m;
            EXPECT_NEAR((top - nearest->y2) / perMetre, std::stod(v->text), 0.006)
                << "\"" << v->text << "\" at (" << v->x1 << ", " << v->y1 << ") is nearest another marker";
        }
        const double yToe = top + 12 * perMetre;
        for (std::size_t j = 0; j < tops.size(); ++j) {
            const std::string name = "Stratum " + std::to_string(j + 1);
            for (const Box& t : texts)
                if (t.text == name && t.y1 < keyTop) {
                    EXPECT_GT(t.y1, top - tops[j] * perMetre) << name;
                    EXPECT_LE(t.y2, j + 1 < tops.size() ? top - tops[j + 1] * perMetre : yToe) << name;
                }
        }
        TearDown();
    }
}

}  // namespace
