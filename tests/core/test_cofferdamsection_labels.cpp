// The texts of the cofferdam's cross section on a page, read from the
// recorded primitives: a level's value is not crossed by the ground line
// above a water level just under the ground, a stratum's name in front of
// the wall stands clear of the wall's face, and a name with no room in its
// stratum is tagged beside the drawing, on its side, and keyed under it, on
// the page and in the DXF file alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/programstate.h"
#include "cofferdam/cofferdamdrawings.h"
#include "model/appstate.h"
#include "model/records.h"
#include "model/settings.h"
#include "model/viewstate.h"
#include "platform/testing/scripted.h"
#include "recording_target.h"
#include "report/drawingscale.h"
#include "report/outputdevice.h"
#include "report/report.h"
#include "label_boxes.h"

namespace {

using Kind = RecordedOp::Kind;

class CofferdamSectionLabels : public ::testing::Test {
protected:
    platform::testing::ScriptedBackend backend;
    RecordingDevices devices;
    RecordingTarget& page = devices.previewWindow;

    void SetUp() override {
        ResetProgramState(ResetKind::ProgramStart);
        SetSettingsDefaults();
        page.LineHeightAt = [](double) { return 4.0; };
        OutputDevice = DevicePreviewWindow;
        SetUpPage();
        ProjectHeader.PropCount = 0;
        // 1 to 100 about (100, 150): a level L lies at 150 - 7.5 x 10 + (1 - L) x 10.
        DrawingScale = 100;
        DrawingCentreX = 100;
        DrawingCentreY = 150;
        WallGeometry.PileTopLevel = 1;
        DesignInput.WallType = 2;
        DesignInput.PanelThickness = 800;
        ProjectHeader.StageCount = 1;
        StageRecord& s = Stages[1];
        s = StageRecord{};
        s.ActiveGroundLevel = s.ActiveSurfaceLevel = 1;
        s.ActiveWaterLevel = 0.5f;  // half a metre (5 mm) under the ground
        s.ActiveFillLevel = s.PassiveFillLevel = kNoFill;
        s.PassiveGroundLevel = s.PassiveSurfaceLevel = -7;
        s.PassiveWaterLevel = -7;
        s.ToeLevel = -14;
        LowestToeLevel = -14;
        ProjectHeader.SoilCount = 2;
        const std::pair<Single, const char*> strata[] = {{1, "Sand and gravel"}, {-9, "Dense gravel"}};
        for (int j = 1; j <= 2; ++j) {
            Soils[std::size_t(j)] = SoilRecord{};
            Soils[std::size_t(j)].TopLevel = strata[j - 1].first;
            Soils[std::size_t(j)].Description = strata[j - 1].second;
            FactoredSoils[std::size_t(j)] = Soils[std::size_t(j)];
        }
    }
    void TearDown() override {
        ResetProgramState(ResetKind::ProgramStart);
        EXPECT_TRUE(backend.Unmet().empty());
    }
    std::vector<Box> Texts() const {
        std::vector<Box> out;
        for (const RecordedOp& o : page.OfKind(Kind::Text)) {
            std::string shown = o.text;
            while (!shown.empty() && shown.back() == ' ') shown.pop_back();
            if (shown.empty()) continue;
            out.push_back({o.x1, o.y1, o.x1 + 0.2 * o.fontPoints * static_cast<double>(shown.size()), o.y1 + 4.0, shown});
        }
        return out;
    }
};

TEST_F(CofferdamSectionLabels, NoLineThroughATextAndNamesOffTheWall) {
    DrawCofferdamSection();
    const std::vector<Box> texts = Texts();
    ASSERT_FALSE(texts.empty());
    for (const Box& t : texts)
        for (const RecordedOp& l : page.OfKind(Kind::Line))
            EXPECT_FALSE(Crosses(l, t)) << "line (" << l.x1 << ", " << l.y1 << ")-(" << l.x2 << ", " << l.y2
                                        << ") through \"" << t.text << "\" at (" << t.x1 << ", " << t.y1 << ")";
    // The water's level is printed, and near its mark: within a line and a
    // half of the water level's page y, 150 - 75 + 5 = 80 (+ the margin).
    const double yWater = TopMargin + 150 - 75 + 5;
    bool water = false;
    for (const Box& t : texts)
        if (t.text == "0.50m") {
            water = true;
            EXPECT_LT(std::fabs(t.y2 - yWater), 6) << t.y1;
        }
    EXPECT_TRUE(water);
    // In front of the wall (its face at x 100), the names keep 2 mm off it.
    const double face = LeftMargin + 100;
    for (const Box& t : texts) {
        if (t.text == "Dense gravel" && t.x1 >= face - 1) {
            EXPECT_GE(t.x1, face + 2) << t.x1;
        }
    }
}

// Ten strata 0.3 m thick (3 mm at 1 to 100, under a line of text) on both
// sides of the wall: every name is on the page, in its stratum or on a row
// of the key with its tag, and the tag stands beside the drawing with a
// leader to the end of its stratum's boundary (left on the retained side,
// right on the excavated side); nothing is crossed or overprinted, and the
// DXF file names every stratum too.
TEST_F(CofferdamSectionLabels, ThinStrataTaggedBesideTheDrawingAndKeyed) {
    // Lines as high as the texts are measured here.
    devices.printer.LineHeightAt = [](double) { return 4.0; };
    SetUpPage();
    StageRecord& s = Stages[1];
    s.ActiveWaterLevel = s.PassiveWaterLevel = -20;  // below everything
    s.PassiveGroundLevel = s.PassiveSurfaceLevel = -0.5f;
    ProjectHeader.SoilCount = 10;
    for (int j = 1; j <= 10; ++j) {
        Soils[std::size_t(j)] = SoilRecord{};
        Soils[std::size_t(j)].TopLevel = 1 - 0.3f * static_cast<Single>(j - 1);
        Soils[std::size_t(j)].Description = "Thin bed " + std::to_string(j);
        FactoredSoils[std::size_t(j)] = Soils[std::size_t(j)];
    }
    DrawCofferdamSection();
    const std::vector<Box> texts = Texts();
    const auto lines = page.OfKind(Kind::Line);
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
    double keyTop = 1e9;
    for (const Box& t : texts)
        if (t.text == "Key") keyTop = t.y1;
    ASSERT_LT(keyTop, 1e9) << "no key";
    // The drawing's edges, where the boundaries end: the leftmost and the
    // rightmost end of a level line as long as a boundary (40 mm and more).
    double left = 1e9, right = -1e9;
    for (const RecordedOp& l : lines)
        if (l.y1 == l.y2 && l.y1 < keyTop && std::fabs(l.x2 - l.x1) >= 40) {
            left = std::min({left, l.x1, l.x2});
            right = std::max({right, l.x1, l.x2});
        }
    int tagsLeft = 0, tagsRight = 0;
    for (int j = 2; j <= 10; ++j) {  // stratum 1's top is the ground
        const std::string name = "Thin bed " + std::to_string(j), tag(1, static_cast<char>('A' + j - 1));
        SCOPED_TRACE(name);
        bool named = false;
        for (const Box& t : texts)
            if (t.text == name) {
                named = true;
                if (t.y1 > keyTop) {
                    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const Box& k) {
                        return k.text == tag && std::fabs(k.y1 - t.y1) < 1e-6 && k.x2 < t.x1;
                    })) << "its row of the key has no tag";
                }
            }
        EXPECT_TRUE(named);
        // A tag beside the drawing on either side has its leader from the
        // tag to an end of a boundary line.
        for (const Box& t : texts) {
            if (t.text != tag || t.y1 > keyTop) continue;
            const bool onLeft = t.x2 < left, onRight = t.x1 > right;
            EXPECT_TRUE(onLeft || onRight) << "a tag inside the drawing";
            bool tied = false;
            for (const RecordedOp& l : lines) {
                const bool fromTag = onLeft ? (l.x1 > t.x2 && l.x1 < t.x2 + 1.5 && std::fabs(l.x2 - left) < 1e-3)
                                            : (l.x1 < t.x1 && l.x1 > t.x1 - 1.5 && std::fabs(l.x2 - right) < 1e-3);
                if (!fromTag || !(l.y1 > t.y1 && l.y1 < t.y2)) continue;
                // The leader ends where a boundary line ends.
                for (const RecordedOp& b : lines)
                    if (b.y1 == b.y2 && std::fabs(b.y1 - l.y2) < 1e-3 &&
                        (std::fabs(b.x1 - l.x2) < 1e-3 || std::fabs(b.x2 - l.x2) < 1e-3) && std::fabs(b.x2 - b.x1) > 5)
                        tied = true;
            }
            EXPECT_TRUE(tied) << "tag " << tag << " at (" << t.x1 << ", " << t.y1 << ") not tied to a boundary; edges "
                              << left << ", " << right;
            (onLeft ? tagsLeft : tagsRight) += 1;
        }
    }
    EXPECT_GT(tagsLeft, 0);
    EXPECT_GT(tagsRight, 0);

    // The DXF file of the same section names every stratum as well.
    devices.dxf.ops.clear();
    OutputDevice = DeviceDxf;
    DrawCofferdamSection();
    for (int j = 2; j <= 10; ++j) {
        const std::string name = "Thin bed " + std::to_string(j);
        const auto dxfTexts = devices.dxf.OfKind(Kind::Text);
        EXPECT_TRUE(std::any_of(dxfTexts.begin(), dxfTexts.end(), [&](const RecordedOp& o) {
            std::string shown = o.text;
            while (!shown.empty() && shown.back() == ' ') shown.pop_back();
            return shown == name;
        })) << name << " not in the DXF file";
    }
}

// A braced cofferdam's 25 strata 0.1 to 0.4 m thick under a fill raised to
// +1.50 over the first stratum's top at 0.00, the passive ground at -9.00
// inside stratum 25, exported at full size as the driver exports it (no
// page set up, so that no page measures the texts). 15.5 m of wall over the
// window's 180 mm is 1 to 86.1, so the section is laid out at 1 to 100 and
// its texts are 2.5 mm x 100 = 250 units high; one of 0.1 m is 100 units
// thick. Every stratum is named in the file, the first (whose top is the
// natural ground under the fill, with no line of its own) in the key; no
// two texts overlap, taking a character as 0.75 of the height; and each tag
// is listed once in the key. The page of the same section names the first
// stratum too and lists each tag once.
TEST_F(CofferdamSectionLabels, ThinStrataUnderAFillKeyedOnceInTheDxfFileAndOnThePage) {
    WallGeometry.PileTopLevel = 1.5f;
    StageRecord& s = Stages[1];
    s.ActiveGroundLevel = 0;
    s.ActiveFillLevel = s.ActiveSurfaceLevel = 1.5f;
    s.ActiveWaterLevel = -0.3f;
    s.PassiveGroundLevel = s.PassiveSurfaceLevel = s.PassiveWaterLevel = -9;
    ProjectHeader.SoilCount = 25;
    std::vector<std::string> names;
    Single top = 0;
    for (int j = 1; j <= 25; ++j) {
        Soils[std::size_t(j)] = SoilRecord{};
        Soils[std::size_t(j)].TopLevel = top;
        names.push_back(std::string("Cof layer ") + (j < 10 ? "0" : "") + std::to_string(j));
        Soils[std::size_t(j)].Description = names.back();
        FactoredSoils[std::size_t(j)] = Soils[std::size_t(j)];
        top -= 0.1f * static_cast<Single>(1 + (j - 1) % 4);
    }
    FactoredSoils[kFillSoil].Description = "Granular Fill";
    auto isTag = [](const std::string& t) {
        return !t.empty() && t.size() <= 4 && t != "Key" &&
               std::all_of(t.begin(), t.end(), [](char c) { return std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)); }) &&
               std::isupper(static_cast<unsigned char>(t[0]));
    };
    auto keyTags = [&isTag](const std::vector<Box>& all) {
        double keyTop = -1e18;
        for (const Box& t : all)
            if (t.text == "Key") keyTop = t.y1;
        std::vector<std::string> tags;
        for (const Box& t : all)
            if (t.y1 > keyTop + 1e-6 && isTag(t.text)) tags.push_back(t.text);
        return std::make_pair(keyTop, tags);
    };
    // The page, at 1 to 100 about (100, 150), its lines as high as the
    // texts are measured here.
    devices.printer.LineHeightAt = [](double) { return 4.0; };
    SetUpPage();
    DrawCofferdamSection();
    const std::vector<Box> onPage = Texts();
    const auto [pageKey, pageTags] = keyTags(onPage);
    ASSERT_GT(pageKey, -1e18) << "no key on the page";
    for (std::size_t i = 0; i < pageTags.size(); ++i)
        for (std::size_t k = i + 1; k < pageTags.size(); ++k) EXPECT_NE(pageTags[i], pageTags[k]) << "listed twice on the page";
    for (const std::string& n : names)
        EXPECT_TRUE(std::any_of(onPage.begin(), onPage.end(), [&](const Box& t) { return t.text == n; })) << n << " not on the page";
    for (std::size_t i = 0; i < onPage.size(); ++i)
        for (std::size_t k = i + 1; k < onPage.size(); ++k) {
            const Box& a = onPage[i];
            const Box& b = onPage[k];
            // Rows of the key and tags in a column touch, to the rounding of
            // single precision.
            EXPECT_FALSE(a.x1 < b.x2 - 1e-3 && b.x1 < a.x2 - 1e-3 && a.y1 < b.y2 - 1e-3 && b.y1 < a.y2 - 1e-3)
                << "\"" << a.text << "\" (" << a.x1 << ", " << a.y1 << ") and \"" << b.text << "\" (" << b.x1 << ", " << b.y1 << ") on the page";
        }

    // The file.
    LineHeight = 0;
    ColumnWidth = 0;
    OutputDevice = DeviceDxf;
    DrawingScale = 1;
    DrawingCentreX = 0;
    DrawingCentreY = 0;
    DrawCofferdamSection();
    const double h = 250;
    std::vector<Box> texts;
    for (const RecordedOp& o : devices.dxf.OfKind(Kind::Text)) {
        std::string shown = o.text;
        while (!shown.empty() && shown.back() == ' ') shown.pop_back();
        if (shown.empty()) continue;
        // A DXF text stands on its point: its box rises from it.
        texts.push_back({o.x1, o.y1 - h, o.x1 + 0.75 * h * static_cast<double>(shown.size()), o.y1, shown});
    }
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t k = i + 1; k < texts.size(); ++k) {
            const Box& a = texts[i];
            const Box& b = texts[k];
            EXPECT_FALSE(a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2)
                << "\"" << a.text << "\" at (" << a.x1 << ", " << a.y1 << ") and \"" << b.text << "\" at (" << b.x1
                << ", " << b.y1 << ")";
        }
    for (const std::string& n : names)
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const Box& t) { return t.text == n; })) << n << " not in the file";
    const auto [fileKey, fileTags] = keyTags(texts);
    ASSERT_GT(fileKey, -1e18) << "no key in the file";
    ASSERT_FALSE(fileTags.empty());
    for (std::size_t i = 0; i < fileTags.size(); ++i)
        for (std::size_t k = i + 1; k < fileTags.size(); ++k) EXPECT_NE(fileTags[i], fileTags[k]) << "listed twice in the file's key";
    // Stratum 1 is keyed with its own top, 0.00m: its tag "A" on a row with
    // that level and its name.
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const Box& t) { return t.text == "A" && t.y1 > fileKey; }));
    // No prop or stratum tag "P" beside a P1.
    EXPECT_TRUE(std::none_of(fileTags.begin(), fileTags.end(), [](const std::string& t) { return t == "P"; }));
}

// Strata left without a name (3 and 5 of six, tops 1, -3, -5, -8, -10,
// -12, the excavation at -7, the toe at -14): their boundaries are drawn as
// the others' are, and each is keyed by its level, tag and level on a row
// of the key and the tag beside the drawing, on the page and in the DXF
// file alike; the key's letters run on (C and E with B, D, F named in
// place); the named strata keep their names in place, unkeyed.
TEST_F(CofferdamSectionLabels, StrataWithoutNamesKeyedByTheirLevels) {
    devices.printer.LineHeightAt = [](double) { return 4.0; };
    SetUpPage();
    StageRecord& s = Stages[1];
    s.ActiveWaterLevel = s.PassiveWaterLevel = -20;  // below everything
    const std::pair<Single, const char*> strata[] = {{1, "Made ground"}, {-3, "Soft clay"}, {-5, ""},
                                                     {-8, "Firm clay"},  {-10, "   "},     {-12, "Chalk"}};
    ProjectHeader.SoilCount = 6;
    for (int j = 1; j <= 6; ++j) {
        Soils[std::size_t(j)] = SoilRecord{};
        Soils[std::size_t(j)].TopLevel = strata[j - 1].first;
        Soils[std::size_t(j)].Description = strata[j - 1].second;
        FactoredSoils[std::size_t(j)] = Soils[std::size_t(j)];
    }
    struct Drawn {
        const char* what;
        std::vector<Box> texts;
    };
    std::vector<Drawn> drawn;
    DrawCofferdamSection();
    drawn.push_back({"page", Texts()});
    // The file at full size: 15 m of wall over the window's 180 mm is 1 to
    // 83.3, laid out at 1 to 100, its texts 250 units high.
    LineHeight = 0;
    ColumnWidth = 0;
    OutputDevice = DeviceDxf;
    DrawingScale = 1;
    DrawingCentreX = 0;
    DrawingCentreY = 0;
    DrawCofferdamSection();
    std::vector<Box> file;
    for (const RecordedOp& o : devices.dxf.OfKind(Kind::Text)) {
        std::string shown = o.text;
        while (!shown.empty() && shown.back() == ' ') shown.pop_back();
        if (!shown.empty()) file.push_back({o.x1, o.y1 - 250, o.x1 + 0.75 * 250 * static_cast<double>(shown.size()), o.y1, shown});
    }
    drawn.push_back({"DXF file", file});
    for (const Drawn& d : drawn) {
        SCOPED_TRACE(d.what);
        double keyTop = 1e18;
        for (const Box& t : d.texts)
            if (t.text == "Key") keyTop = t.y1;
        ASSERT_LT(keyTop, 1e18) << "no key";
        auto row = [&](const std::string& text, double y) {
            return std::any_of(d.texts.begin(), d.texts.end(),
                               [&](const Box& t) { return t.text == text && t.y1 > keyTop && std::fabs(t.y1 - y) < 1e-3; });
        };
        for (const auto& [tag, level] : {std::pair{"C", "-5.00m"}, std::pair{"E", "-10.00m"}}) {
            int rows = 0, beside = 0;
            for (const Box& t : d.texts) {
                if (t.text != tag) continue;
                if (t.y1 > keyTop) {
                    ++rows;
                    EXPECT_TRUE(row(level, t.y1)) << tag << " without its level " << level;
                } else {
                    ++beside;
                }
            }
            EXPECT_EQ(rows, 1) << tag;
            EXPECT_GE(beside, 1) << tag << " not beside the drawing";
        }
        for (const char* name : {"Soft clay", "Firm clay", "Chalk"}) {
            EXPECT_TRUE(std::any_of(d.texts.begin(), d.texts.end(), [&](const Box& t) { return t.text == name && t.y1 < keyTop; }))
                << name << " not in place";
            EXPECT_FALSE(std::any_of(d.texts.begin(), d.texts.end(), [&](const Box& t) { return t.text == name && t.y1 > keyTop; }))
                << name << " keyed";
        }
    }
}

// The section drawn on the preview window's picture by a caller that never
// set a page up on it (the command-line driver's bitmap): the drawing sets
// the page up as a report's page, so its labels are kept apart by a line
// 4 mm high as on the page, not by a line of no height. Ten strata 0.1 m
// thick (9 m of wall, +1 to a toe at -8, over the page's 287 - 6 - 10 =
// 271 mm is 1 to 33.2, so 3 mm a stratum, under a line) keyed under the
// drawing: "Key" and each row on lines of their own,
// no two texts on each other, and the level marks' values apart.
TEST_F(CofferdamSectionLabels, ThePictureSetsItsPageUpAsThePageDoes) {
    devices.printer.LineHeightAt = [](double) { return 4.0; };
    StageRecord& s = Stages[1];
    s.ActiveWaterLevel = s.PassiveWaterLevel = -20;
    s.PassiveGroundLevel = s.PassiveSurfaceLevel = -0.5f;
    ProjectHeader.SoilCount = 10;
    for (int j = 1; j <= 10; ++j) {
        Soils[std::size_t(j)] = SoilRecord{};
        Soils[std::size_t(j)].TopLevel = 1 - 0.1f * static_cast<Single>(j - 1);
        Soils[std::size_t(j)].Description = "Thin bed " + std::to_string(j);
        FactoredSoils[std::size_t(j)] = Soils[std::size_t(j)];
    }
    const DrawingRoutines saved = Drawings();
    InstallCofferdamDrawings();
    MarkResultsComputed(kWallResults);
    s.ToeLevel = -8;
    LowestToeLevel = -8;
    // No page set up: no line height, no columns.
    LineHeight = 0;
    ColumnWidth = 0;
    OutputDevice = DevicePreviewWindow;
    DrawingKind = -1;
    PrepareDrawing();
    PrintDrawing();
    Drawings() = saved;
    EXPECT_DOUBLE_EQ(LineHeight, 4.0);
    const std::vector<Box> texts = Texts();
    ASSERT_TRUE(std::any_of(texts.begin(), texts.end(), [](const Box& t) { return t.text == "Key"; })) << "no key";
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t k = i + 1; k < texts.size(); ++k) {
            const Box& a = texts[i];
            const Box& b = texts[k];
            EXPECT_FALSE(a.x1 < b.x2 - 1e-3 && b.x1 < a.x2 - 1e-3 && a.y1 < b.y2 - 1e-3 && b.y1 < a.y2 - 1e-3)
                << "\"" << a.text << "\" (" << a.x1 << ", " << a.y1 << ") and \"" << b.text << "\" (" << b.x1 << ", "
                << b.y1 << ")";
        }
}

// A drawing of its own of a deep section whose strata are too thin for
// their names (twenty of 0.25 m at the top of a 30 m wall: 30 m over the
// page's 271 mm is 1 to 111, so 2.3 mm a stratum, under a line of 4 mm)
// has its key where the report's page has it: under the drawing, below
// every line of it, at the left of the wall, and ending above the page's
// last line (lines of 4 mm on a page 287 mm high less the margins of 3 mm:
// 69 lines, the last ending 3 + 68 x 4 = 275 mm down). The drawing is drawn
// shorter to leave the key that room, rather than the key standing between
// the strata's lines.
// The drawing command's drawing of a wall 30 m deep whose top twenty strata
// are 0.25 m thick, fitted to its page.
void CofferdamSectionLabels_DrawDeepThinStrata(RecordingDevices& devices) {
    devices.printer.LineHeightAt = [](double) { return 4.0; };
    StageRecord& s = Stages[1];
    s.ActiveWaterLevel = s.PassiveWaterLevel = -40;
    s.PassiveGroundLevel = s.PassiveSurfaceLevel = -12;
    s.ToeLevel = -29;
    LowestToeLevel = -29;
    ProjectHeader.SoilCount = 20;
    for (int j = 1; j <= 20; ++j) {
        Soils[std::size_t(j)] = SoilRecord{};
        Soils[std::size_t(j)].TopLevel = 1 - 0.25f * static_cast<Single>(j - 1);
        Soils[std::size_t(j)].Description = "Layer " + std::to_string(j) + " sandy";
        FactoredSoils[std::size_t(j)] = Soils[std::size_t(j)];
    }
    const DrawingRoutines saved = Drawings();
    InstallCofferdamDrawings();
    MarkResultsComputed(kWallResults);
    OutputDevice = DevicePreviewWindow;
    DrawingKind = -1;
    PrepareDrawing();
    PrintDrawing();
    Drawings() = saved;
}

TEST_F(CofferdamSectionLabels, TheKeyOfADrawingOfItsOwnStandsUnderIt) {
    CofferdamSectionLabels_DrawDeepThinStrata(devices);
    ASSERT_DOUBLE_EQ(devices.printer.PageHeight(), 287);
    const std::vector<Box> texts = Texts();
    const auto key = std::find_if(texts.begin(), texts.end(), [](const Box& t) { return t.text == "Key"; });
    ASSERT_NE(key, texts.end()) << "no key";
    // The lines and boxes of the drawing (the wall is a box on a picture),
    // and the wall's back face, the left side of the tall box.
    double lowestLine = -1e9, backFace = 1e9;
    for (const RecordedOp& l : page.OfKind(Kind::Line)) lowestLine = std::max({lowestLine, l.y1, l.y2});
    for (const RecordedOp& r : page.OfKind(Kind::Rectangle)) {
        lowestLine = std::max({lowestLine, r.y1, r.y2});
        if (std::fabs(r.y2 - r.y1) > 100) backFace = std::min({backFace, r.x1, r.x2});
    }
    ASSERT_LT(backFace, 1e9) << "no wall";
    EXPECT_GT(key->y1, lowestLine) << "the key among the drawing's lines";
    EXPECT_LT(key->x1, backFace) << "the key not at the left";
    for (const Box& t : texts) EXPECT_LE(t.y2, 3 + 68 * 4.0 + 1e-3) << "\"" << t.text << "\" off the page's last line";
    // Every stratum is named: in place or on a row of the key.
    for (int j = 2; j <= 20; ++j) {
        const std::string name = "Layer " + std::to_string(j) + " sandy";
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const Box& t) { return t.text == name; })) << name;
    }
}

// The same drawing keeps everything it draws on its page: the tags beside
// its top strata stand at or below the top of the text area (the margin,
// 3 mm down), never above the picture, as does every line and leader, and
// nothing runs past the page's sides. The strata's tags run down from their
// levels in order, so the first tags, of the topmost strata, are the
// highest texts: without room above the wall's top they move down.
TEST_F(CofferdamSectionLabels, EverythingADrawingOfItsOwnDrawsIsOnItsPage) {
    CofferdamSectionLabels_DrawDeepThinStrata(devices);
    const double width = devices.printer.PageWidth(), height = devices.printer.PageHeight();
    const double top = TopMargin;
    const std::vector<Box> texts = Texts();
    ASSERT_FALSE(texts.empty());
    for (const Box& t : texts) {
        EXPECT_GE(t.y1, top - 1e-3) << "\"" << t.text << "\" above the page's text area";
        EXPECT_GE(t.x1, 0) << t.text;
        EXPECT_LE(t.x2, width) << t.text;
        EXPECT_LE(t.y2, height) << t.text;
    }
    for (const RecordedOp& l : page.OfKind(Kind::Line)) {
        EXPECT_GE(std::min(l.y1, l.y2), 0) << "line (" << l.x1 << ", " << l.y1 << ")-(" << l.x2 << ", " << l.y2 << ")";
        EXPECT_GE(std::min(l.x1, l.x2), 0);
        EXPECT_LE(std::max(l.x1, l.x2), width);
        EXPECT_LE(std::max(l.y1, l.y2), height);
    }
    // The tags A and B (the top strata) are drawn, inside.
    for (const char* tag : {"A", "B", "C"})
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const Box& t) { return t.text == tag && t.y1 >= top; }))
            << tag;
}

// A drawing of its own keeps its key and tags on the picture however thick
// the wall. They stand left of the wall's back face: the ground and strata
// lines end 50 mm behind it, the key begins 30 mm further left and the
// tags 4 mm and a tag's width out from those lines' ends. The drawing is
// centred on the page, 200 / 2 - 15 = 85 mm from the left margin, so with
// a wall drawn w mm thick the key would begin at 85 - w - 80 mm, left of
// the picture's edge (at -15 mm) once w passes 20 mm. A 1200 mm diaphragm
// wall from +1 to a toe at -9 fitted to the page's 287 - 6 - 10 = 271 mm is
// drawn at 1 to 36.9, 1200 / 36.9 = 32.5 mm thick: its key would begin at
// -27.5 mm, 12.5 mm off the picture. Thinner strata, more of them and
// thicker walls (1500 mm to a toe at -5: 1 to 22.1, 67.8 mm thick) leave
// every text, line and leader on the picture, the key still under the
// drawing at the left of the wall. The strata are thinner than the 3 mm
// their names need at the scale (0.08 m at 1 to 36.9 is 2.2 mm), so that
// they are tagged and keyed.
TEST_F(CofferdamSectionLabels, ADrawingOfItsOwnKeepsItsKeyAndTagsOnThePicture) {
    struct Case {
        int strata;
        Single thickness;  // m
        Single panel;      // mm
        Single toe;
    } cases[] = {
        {8, 0.08f, 1200, -9},
        {16, 0.1f, 1000, -11},
        {24, 0.06f, 800, -7},
        {24, 0.05f, 1500, -5},
        {12, 0.12f, 600, -14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.strata) + " strata, " + std::to_string(c.panel) + " mm to " +
                     std::to_string(c.toe));
        devices.previewWindow.ops.clear();
        devices.printer.LineHeightAt = [](double) { return 4.0; };
        DesignInput.PanelThickness = c.panel;
        StageRecord& s = Stages[1];
        s.ActiveWaterLevel = s.PassiveWaterLevel = -40;
        // Dug through the lower half of the strata: tags on both sides.
        s.PassiveGroundLevel = s.PassiveSurfaceLevel = 1.01f - c.thickness * static_cast<Single>(c.strata) / 2;
        s.ToeLevel = c.toe;
        LowestToeLevel = c.toe;
        ProjectHeader.SoilCount = static_cast<Integer>(c.strata);
        for (int j = 1; j <= c.strata; ++j) {
            Soils[std::size_t(j)] = SoilRecord{};
            Soils[std::size_t(j)].TopLevel = 1 - c.thickness * static_cast<Single>(j - 1);
            Soils[std::size_t(j)].Description = "Layer " + std::to_string(j) + " clayey";
            FactoredSoils[std::size_t(j)] = Soils[std::size_t(j)];
        }
        const DrawingRoutines saved = Drawings();
        InstallCofferdamDrawings();
        MarkResultsComputed(kWallResults);
        OutputDevice = DevicePreviewWindow;
        DrawingKind = -1;
        PrepareDrawing();
        PrintDrawing();
        Drawings() = saved;

        const double width = page.PageWidth(), height = page.PageHeight();
        const std::vector<Box> texts = Texts();
        const auto key = std::find_if(texts.begin(), texts.end(), [](const Box& t) { return t.text == "Key"; });
        ASSERT_NE(key, texts.end()) << "no key";
        for (const Box& t : texts) {
            EXPECT_GE(t.x1, 0) << "\"" << t.text << "\" cut at the left";
            EXPECT_LE(t.x2, width) << "\"" << t.text << "\" cut at the right";
            EXPECT_GE(t.y1, 0) << "\"" << t.text << "\" cut at the top";
            EXPECT_LE(t.y2, height) << "\"" << t.text << "\" cut at the bottom";
        }
        for (const RecordedOp& l : page.OfKind(Kind::Line)) {
            EXPECT_GE(std::min(l.x1, l.x2), 0) << "line (" << l.x1 << ", " << l.y1 << ")-(" << l.x2 << ", " << l.y2 << ")";
            EXPECT_LE(std::max(l.x1, l.x2), width);
        }
        // Each stratum below the ground is named, in place or on a row of
        // the key with its tag.
        for (int j = 2; j <= c.strata; ++j) {
            const std::string name = "Layer " + std::to_string(j) + " clayey";
            EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const Box& t) { return t.text == name; })) << name;
        }
        // The key is under the drawing at the left of the wall's back face.
        double backFace = 1e9, lowest = -1e9;
        for (const RecordedOp& r : page.OfKind(Kind::Rectangle)) {
            lowest = std::max({lowest, r.y1, r.y2});
            if (std::fabs(r.y2 - r.y1) > 50) backFace = std::min({backFace, r.x1, r.x2});
        }
        ASSERT_LT(backFace, 1e9) << "no wall";
        EXPECT_LT(key->x1, backFace);
        EXPECT_GT(key->y1, lowest);
    }
}

}  // namespace
