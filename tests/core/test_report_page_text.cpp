// The texts of the report pages on a recording printer: messages wrapped
// within the text area, the brief printout of results that are missing, the
// soils table carried on over a page with its headings, the legend of the
// level markers on the tabular results and the refusal of a drawing after a
// failed analysis.
//
// The recorder measures 0.2 mm per point per character on a page of 200 x
// 287 mm: the font fit settles at 9.25 pt, a character is 1.85 mm wide, and
// the text area from the 15 mm left margin to the 3 mm right margin is
// 182 mm, room for 98 characters (98 x 1.85 = 181.3 mm; 99 would be
// 183.15). With 4 mm lines a page has (287 - 6) / 4 - 1 = 69.25, so 69 lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/listtexts.h"
#include "model/records.h"
#include "model/results.h"
#include "model/settings.h"
#include "platform/testing/scripted.h"
#include "recording_target.h"
#include "report/export.h"
#include "report/outputdevice.h"
#include "report/report.h"
#include "report/wallpages.h"
#include "section_fixture.h"
#include "wall_report_items.h"

namespace {

using Kind = RecordedOp::Kind;

constexpr double kCharacter = 1.85;              // mm, at the fitted 9.25 pt
constexpr double kTextRight = 200.0 - 3.0;       // the right edge of the text area
constexpr const char* kFactoredMessage =
    "In the analysis of stage number 2 all passive earth pressures have been factored by 2.00 for the "
    "calculation of pile and prop forces.";

class ReportPageText : public ::testing::Test {
protected:
    platform::testing::ScriptedBackend backend;
    RecordingDevices devices;
    RecordingTarget& printer = devices.printer;
    double lineMm = 4;  // the recorder's line height

    void SetUp() override {
        if (SheetPileCount == 0) LoadSheetPileCatalogue();
        if (UCSectionCount == 0) LoadUCCatalogue();
        SetSettingsDefaults();
        section_fixture::Build();
        for (int i = 1; i <= 8; ++i) Stages[i].Analyse = static_cast<Flag>(i == 2 || i == 4 || i == 7 ? -1 : 0);
        ProjectHeader.FirstPageNumber = 1;
        ProjectTitle = "wall.ryn";
        printer.LineHeightAt = [this](double) { return lineMm; };
    }
    void TearDown() override {
        AnalysedStageCount = 0;
        StageResults.clear();
        ReportLine = 0;
        AnalysisFailed = kFalse;
        AnalysisWarningLable.clear();
    }

    // The texts of a line (its top at 3 + (line - 1) x lineMm) of a page, in order.
    std::vector<std::string> TextsOnLine(double line, int page = 1) const {
        std::vector<std::string> out;
        int sheet = 1;
        for (const RecordedOp& o : printer.ops) {
            if (o.kind == Kind::NextSheet) ++sheet;
            if (o.kind == Kind::Text && sheet == page && std::fabs(o.y1 - (3 + (line - 1) * lineMm)) < 1e-3)
                out.push_back(o.text);
        }
        return out;
    }
    // The line and page of the first text equal to `text` (blanks after a
    // text not counted); {0, 0} when none.
    std::pair<int, int> Where(const std::string& text) const {
        int sheet = 1;
        for (const RecordedOp& o : printer.ops) {
            if (o.kind == Kind::NextSheet) ++sheet;
            std::string t = o.text;
            while (!t.empty() && t.back() == ' ') t.pop_back();
            if (o.kind == Kind::Text && t == text)
                return {static_cast<int>(std::lround((o.y1 - 3) / lineMm)) + 1, sheet};
        }
        return {0, 0};
    }
    int Count(const std::string& text) const {
        int n = 0;
        for (const RecordedOp& o : printer.OfKind(Kind::Text)) n += o.text == text;
        return n;
    }
    void SelectOnly(Flag ProjectHeaderRecord::*item) { SelectWallItems({item}); }
    void Run() {
        OutputDevice = DevicePrinter;
        AbortPrinting = 0;
        PrepareReport();
        PrintReport();
    }
    // The state a failed analysis leaves: no stage, results out of date, the
    // failure flag and the analysis' warning lines.
    void FailAnalysis(const std::string& warnings) {
        AnalyseWall();
        AnalysedStageCount = 0;
        MarkResultsOutOfDate(kWallResults);
        AnalysisFailed = kTrue;
        AnalysisWarningLable = warnings;
    }
    // Every text ends within the text area: 1.85 mm a character.
    void ExpectWithinTextArea() const {
        for (const RecordedOp& o : printer.OfKind(Kind::Text))
            EXPECT_LE(o.x1 + kCharacter * static_cast<double>(o.text.size()), kTextRight + 1e-3) << o.text;
    }
};

// Lines broken at blanks within the room, counted in characters of 1.85 mm.
TEST_F(ReportPageText, MessagesWrapAtBlanksWithinTheRoom) {
    OutputDevice = DevicePrinter;
    SetUpPage();
    ASSERT_NEAR(ColumnWidth, kCharacter, 1e-4);
    // From column 0 the room is the text area, 182 mm.
    EXPECT_NEAR(TextRoomFrom(0), 182, 1e-3);
    EXPECT_NEAR(TextRoomFrom(3), 182 - 3 * kCharacter, 1e-3);
    struct Case {
        std::string text;
        int characters;  // the room
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // 133 characters: the first 96 end at "the"; with " calculation" it would be 108.
        {kFactoredMessage, 98,
         {"In the analysis of stage number 2 all passive earth pressures have been factored by 2.00 for the",
          "calculation of pile and prop forces."}},
        // Exactly the room: one line, kept as written.
        {"abcd  efgh", 10, {"abcd  efgh"}},
        // One character over: broken at the blank.
        {"abcd efghij", 10, {"abcd", "efghij"}},
        // Lines of a message stay lines; empty ones are dropped.
        {"first\r\rsecond line\n", 20, {"first", "second line"}},
        // A word wider than the room is cut between characters.
        {"ab cdefghijkl m", 4, {"ab", "cdef", "ghij", "kl m"}},
        // No room at all (a column past the text area): a character a line.
        {"ab c", -1, {"a", "b", "c"}},
        {"", 10, {}},
        {"   \r ", 10, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A hair over the characters' width, as a float room would be.
        const auto lines = WrapTextToWidth(c.text, static_cast<Single>(c.characters * kCharacter + 0.01));
        EXPECT_EQ(lines, c.lines);
    }
}

// The page of a failed analysis: each warning on its own line, the long one
// wrapped onto a second, nothing past the text area and no word lost.
TEST_F(ReportPageText, FailedAnalysisPageWrapsItsLinesWithinThePage) {
    FailAnalysis(std::string("Warning: no solution for stage 3\r") + kFactoredMessage + "\rUnable to complete analysis.\r");
    SelectOnly(&ProjectHeaderRecord::PrintSelStageDiagram);
    OutputDevice = DevicePrinter;
    AbortPrinting = 0;
    PrintReport();
    EXPECT_EQ(PageCount, 1);
    EXPECT_EQ(ReportSectionsNotDesigned(), 1);
    EXPECT_EQ(TextsOnLine(12), std::vector<std::string>{"Wall analysis"});
    EXPECT_EQ(TextsOnLine(14), std::vector<std::string>{"Warning: no solution for stage 3"});
    EXPECT_EQ(TextsOnLine(15), std::vector<std::string>{
                                   "In the analysis of stage number 2 all passive earth pressures have been factored "
                                   "by 2.00 for the"});
    EXPECT_EQ(TextsOnLine(16), std::vector<std::string>{"calculation of pile and prop forces."});
    EXPECT_EQ(TextsOnLine(17), std::vector<std::string>{"Unable to complete analysis."});
    ExpectWithinTextArea();

    // More lines than the page holds go on over a page of their own.
    std::string many;
    for (int k = 1; k <= 60; ++k) many += "Warning line " + std::to_string(k) + "\r";
    FailAnalysis(many);
    printer.ops.clear();
    AbortPrinting = 0;
    PrintReport();
    // Lines 14 to 69 hold 56 of them; the other 4 from line 14 of page 2.
    EXPECT_EQ(PageCount, 2);
    EXPECT_EQ(Where("Warning line 56"), std::make_pair(69, 1));
    EXPECT_EQ(Where("Warning line 57"), std::make_pair(14, 2));
    EXPECT_EQ(Where("Wall analysis continued"), std::make_pair(12, 2));
    EXPECT_EQ(Where("Warning line 60"), std::make_pair(17, 2));
}

// The brief printout without results: the heading, then why, in place of
// the table; the run counts it as a failure. With results: the table.
TEST_F(ReportPageText, BriefPrintoutSaysWhyItsResultsAreMissing) {
    enum class State { Failed, FailedSilently, OutOfDate, NoStage, Analysed };
    struct Case {
        const char* name;
        State state;
        std::vector<std::string> says;  // the lines under "Brief results"
    };
    const Case cases[] = {
        {"failed", State::Failed,
         {"Warning: no solution for stage 3",
          "In the analysis of stage number 2 all passive earth pressures have been factored by 2.00 for the",
          "calculation of pile and prop forces."}},
        {"failed without a message", State::FailedSilently, {"Not analysed: the wall analysis failed"}},
        {"out of date", State::OutOfDate, {"Not analysed: the wall analysis is not up to date"}},
        {"no stage", State::NoStage, {"Not analysed: no stage has been analysed"}},
        {"analysed", State::Analysed, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnalysisFailed = kFalse;
        AnalysisWarningLable.clear();
        switch (c.state) {
        case State::Failed: FailAnalysis(std::string("Warning: no solution for stage 3\r") + kFactoredMessage); break;
        case State::FailedSilently: FailAnalysis(""); break;
        case State::OutOfDate:
            AnalyseWall();
            MarkProjectChanged(kAllResults);
            break;
        case State::NoStage:
            AnalyseWall();
            AnalysedStageCount = 0;
            break;
        case State::Analysed: AnalyseWall(); break;
        }
        printer.ops.clear();
        ASSERT_TRUE(PrintBrief());
        const auto [line, page] = Where("Brief results");
        ASSERT_GT(line, 0);
        if (c.says.empty()) {
            EXPECT_EQ(ReportSectionsNotDesigned(), 0);
            EXPECT_EQ(Count("Stability"), 1);
            EXPECT_EQ(Count("Design"), 1);
            continue;
        }
        EXPECT_EQ(ReportSectionsNotDesigned(), 1);
        // No headings over nothing.
        EXPECT_EQ(Count("Stability"), 0);
        EXPECT_EQ(Count("Req. toe"), 0);
        for (std::size_t k = 0; k < c.says.size(); ++k)
            EXPECT_EQ(TextsOnLine(line + 2 + static_cast<double>(k), page), std::vector<std::string>{c.says[k]}) << k;
        EXPECT_TRUE(TextsOnLine(line + 2 + static_cast<double>(c.says.size()), page).empty());
        ExpectWithinTextArea();
    }
}

// The brief results table carried on over a page: its title as continued
// and its headings again, as the construction sequence before it.
TEST_F(ReportPageText, BriefResultsCarryTheirHeadingsOntoTheNextPage) {
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 5);
    // 5.25 mm lines: 281 / 5.25 - 1 = 52.52, so 53 lines. The sequence's
    // eight stages on lines 18 to 25; the code of practice from 27; the
    // results' title on 44, headings 46 to 48 and rows from 49: the five
    // stages on 49 to 53, the "Design" row on the next page.
    lineMm = 5.25;
    ASSERT_TRUE(PrintBrief());
    ASSERT_EQ(LinesPerPage, 53);
    EXPECT_EQ(Where("Brief results"), std::make_pair(44, 1));
    EXPECT_EQ(Where("Stage"), std::make_pair(14, 1));  // the sequence's heading first
    EXPECT_EQ(TextsOnLine(53, 1).front(), std::to_string(StageResults[5].StageNumber));
    EXPECT_EQ(Where("Brief results - continued"), std::make_pair(12, 2));
    EXPECT_EQ(TextsOnLine(14, 2), TextsOnLine(46, 1));
    EXPECT_EQ(TextsOnLine(15, 2), TextsOnLine(47, 1));
    EXPECT_EQ(TextsOnLine(16, 2), TextsOnLine(48, 1));
    ASSERT_FALSE(TextsOnLine(17, 2).empty());
    EXPECT_EQ(TextsOnLine(17, 2).front(), "Design");
    EXPECT_EQ(PageCount, 2);
}

// A soils table longer than the page goes on below the title "... -
// continued" and its three heading lines; a page filled by the last row
// ends the table without them.
TEST_F(ReportPageText, SoilsTableCarriesItsHeadingsOntoTheNextPage) {
    // Rows every 3 lines from 27; the page is full once ReportLine + 7 > 69,
    // after the row on line 60 (12 rows: 27 + 3 x 11). A row still to come
    // goes on from line 18: title 12, headings 14 to 16.
    struct Case {
        int soils;
        bool fill;
        bool continued;
        const char* firstOnPage2;  // its line 18
    };
    const Case cases[] = {
        {20, false, true, "Soil 13"},
        {12, true, true, "Fill material"},
        {12, false, false, nullptr},
        {11, true, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.soils) + (c.fill ? " with fill" : ""));
        section_fixture::Build();
        ProjectHeader.SoilCount = static_cast<Integer>(c.soils);
        for (int s = 1; s <= c.soils; ++s) {
            const std::string name = "Soil " + std::to_string(s);
            section_fixture::PutSoil(s, 3.0f - s, name.c_str(), 30, 0, 0.33f, 1.1f, 3, 3.5f);
        }
        Soils[kFillSoil].Description = "Fill material";
        if (c.fill) {
            section_fixture::PutStage(9, stPassiveSideFill, -6);
            ProjectHeader.StageCount = 9;
        }
        SelectOnly(&ProjectHeaderRecord::PrintSelWallInput);
        // The input pages read the project alone: no analysis is needed.
        MarkResultsComputed(kWallResults);
        printer.ops.clear();
        OutputDevice = DevicePrinter;
        AbortPrinting = 0;
        PrintReport();
        EXPECT_EQ(Where("Soil 1"), std::make_pair(27, 1));
        EXPECT_EQ(Where("Soil " + std::to_string(std::min(c.soils, 12))), std::make_pair(27 + 3 * (std::min(c.soils, 12) - 1), 1));
        EXPECT_EQ(Count("Soils and ground water initial data - continued"), c.continued ? 1 : 0);
        if (c.continued) {
            EXPECT_EQ(TextsOnLine(12, 2), std::vector<std::string>{"Soils and ground water initial data - continued"});
            EXPECT_EQ(TextsOnLine(14, 2), TextsOnLine(23, 1)) << "the first heading line";
            EXPECT_EQ(TextsOnLine(15, 2), TextsOnLine(24, 1)) << "the second, with \"Description\"";
            EXPECT_EQ(TextsOnLine(16, 2), TextsOnLine(25, 1)) << "the units";
            EXPECT_EQ(Where(c.firstOnPage2), std::make_pair(18, 2));
        }
        if (c.soils == 20) {
            EXPECT_EQ(Where("Soil 20"), std::make_pair(18 + 3 * 7, 2));
        }
        // Soil 11 on line 57; the fill row 3 lines after the next row's place.
        if (c.soils == 11 && c.fill) {
            EXPECT_EQ(Where("Fill material"), std::make_pair(57 + 6, 1));
        }
    }
}

// The water pressure profiles: a profile that would run past the page's
// last line begins the next page under "Water pressure profiles -
// continued" and the headings; a page break after the last profile leaves
// no headings over nothing.
TEST_F(ReportPageText, WaterProfilesCarryTheirHeadingsOntoTheNextPage) {
    // The fixture's three strata on lines 27 to 33 and the note on 36: the
    // profiles' title and headings on 39 to 41. A profile of n points takes
    // lines l + 1 to l + n and leaves ReportLine at l + n + 1.
    struct Case {
        std::vector<int> points;      // per profile
        int firstProfileOnPage2;      // 0: none
        int activeHeadings;           // "Active" is printed twice per heading block
    };
    const Case cases[] = {
        // 6 points: 43-48, ReportLine 49; 10: 50-59, ReportLine 60 (9 lines
        // left, no break); the third's 10 would end on line 70: page 2.
        {{6, 10, 10}, 3, 4},
        // 10: 43-52, ReportLine 53; 10: 54-63, ReportLine 64: fewer than 8
        // lines left, a new page, and no profile after it.
        {{10, 10}, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points.size());
        section_fixture::Build();
        for (int p = 1; p <= kWaterProfileCount; ++p) {
            WaterProfileRecord& w = WaterProfiles[static_cast<std::size_t>(p)];
            w = WaterProfileRecord{};
            const int n = p <= static_cast<int>(c.points.size()) ? c.points[static_cast<std::size_t>(p - 1)] : 0;
            for (int k = 1; k <= 10; ++k) {
                w.ActiveLevels[static_cast<std::size_t>(k)] = k <= n ? 2.0f - k : -100000.0f;
                w.ActiveWaterLevels[static_cast<std::size_t>(k)] = k <= n ? 1.0f - k : 0.0f;
                w.PassiveLevels[static_cast<std::size_t>(k)] = -100000.0f;
            }
        }
        section_fixture::PutStage(9, stWaterProfile1, 0);
        ProjectHeader.StageCount = 9;
        PrepareStages();
        ASSERT_EQ(Stages[9].WaterProfile, 1);
        SelectOnly(&ProjectHeaderRecord::PrintSelWallInput);
        MarkResultsComputed(kWallResults);
        printer.ops.clear();
        OutputDevice = DevicePrinter;
        AbortPrinting = 0;
        PrintReport();
        EXPECT_EQ(Where("Water pressure profiles"), std::make_pair(39, 1));
        EXPECT_EQ(Where("Water pressure profile 1"), std::make_pair(43, 1));
        EXPECT_EQ(Count("Active"), c.activeHeadings);
        // Nothing below the page's last line: tops at most 3 + 68 x 4 = 275 mm.
        for (const RecordedOp& o : printer.OfKind(Kind::Text)) EXPECT_LE(o.y1, 275 + 1e-3) << o.text;
        if (c.firstProfileOnPage2 != 0) {
            EXPECT_EQ(Where("Water pressure profiles - continued"), std::make_pair(12, 2));
            const std::vector<std::string> first = {"Active", "Active", "Passive", "Passive"};
            EXPECT_EQ(TextsOnLine(39, 1), (std::vector<std::string>{"Water pressure profiles", "Active", "Active",
                                                                    "Passive", "Passive"}));
            EXPECT_EQ(TextsOnLine(14, 2), first);
            EXPECT_EQ(TextsOnLine(15, 2), (std::vector<std::string>{"Actual", "Water", "Actual", "Water"}));
            EXPECT_EQ(Where("Water pressure profile " + std::to_string(c.firstProfileOnPage2)),
                      std::make_pair(18, 2));
        } else {
            EXPECT_EQ(Count("Water pressure profiles - continued"), 0);
            EXPECT_EQ(Where("Construction sequence"), std::make_pair(13, 2));
        }
    }
}

// A design that failed prints its reason under the checks' headings,
// wrapped within the text area from column 3 (182 - 3 x 1.85 = 176.45 mm,
// room for 95 characters).
TEST_F(ReportPageText, DesignFailureReasonWrapsUnderTheChecksHeadings) {
    AnalyseWall();
    DesignInput.WallType = 0;
    SelectOnly(&ProjectHeaderRecord::PrintSelWallDesign);
    Run();
    ASSERT_EQ(PageCount, 1);
    const auto [headingLine, headingPage] = Where("Check description");
    ASSERT_EQ(headingPage, 1);
    // The design the run made, as failed for a reason of 133 characters.
    WallDesign.ok = false;
    WallDesign.reason = kFactoredMessage;
    printer.ops.clear();
    OutputDevice = DevicePrinter;
    AbortPrinting = 0;
    PrintReport();
    // 92 characters end at "for"; with " the" it would be 96.
    EXPECT_EQ(TextsOnLine(headingLine + 2), std::vector<std::string>{
        "In the analysis of stage number 2 all passive earth pressures have been factored by 2.00 for"});
    EXPECT_EQ(TextsOnLine(headingLine + 3), std::vector<std::string>{"the calculation of pile and prop forces."});
    ExpectWithinTextArea();
}

// The king pile page says what its checks take: the yield strength of the
// flange's thickness (UC 356 x 368 x 129, a 17.5 mm flange: 345 of S355),
// under UK standards the permissible stresses from it (Int(345 / 1.55) =
// 222, Int(0.6 x 345 / 1.55) = 133), under European standards the load
// factor and not the permissible-stress ratio they do not use, and that the
// compression flange is taken as restrained.
TEST_F(ReportPageText, KingPilePageSaysWhatItsChecksTake) {
    AnalyseWall();
    DesignInput.WallType = 3;
    DesignInput.KingPileIndex = 22;
    DesignInput.KingPileName = "UC 356 x 368 x 129";
    DesignInput.SteelYield = 355;
    DesignInput.AutoWallForceFactor = kFalse;
    DesignInput.WallForceFactor = 1.4f;
    SelectOnly(&ProjectHeaderRecord::PrintSelWallDesign);
    struct Case {
        int code;
        std::vector<std::pair<std::string, std::string>> shown;  // label and value
        std::vector<std::string> absent;
    } cases[] = {
        {0,
         {{"Yield stress of steel", "355"},
          {"Yield stress for flange of 17.5 mm", "345"},
          {"Bending stress ratio", "1.55"},
          {"Allowable bending stress", "222"},
          {"Allowable shear stress", "133"}},
         {"Ultimate load factor"}},
        {1,
         {{"Yield stress of steel", "355"}, {"Yield stress for flange of 17.5 mm", "345"}, {"Ultimate load factor", "1.40"}},
         {"Bending stress ratio", "Allowable bending stress", "Allowable shear stress"}},
    };
    for (const Case& c : cases) {
        DesignInput.DesignCode = static_cast<Integer>(c.code);
        DesignInput.BendingStressRatio = 1.55f;
        printer.ops.clear();
        Run();
        for (const auto& [label, value] : c.shown) {
            const auto [line, page] = Where(label);
            ASSERT_EQ(page, 1) << label;
            const std::vector<std::string> texts = TextsOnLine(line);
            EXPECT_NE(std::find(texts.begin(), texts.end(), value), texts.end()) << label << " " << c.code;
        }
        for (const std::string& label : c.absent) EXPECT_EQ(Where(label).second, 0) << label << " " << c.code;
        EXPECT_EQ(Where("Compression flange taken as restrained: no lateral-torsional buckling check").second, 1)
            << c.code;
        // The material lines come before the checks' headings.
        EXPECT_LT(Where("Compression flange taken as restrained: no lateral-torsional buckling check").first,
                  Where("Wall structural design checks").first);
        ExpectWithinTextArea();
    }
}

// What the design says of its checks stands on its page, under the last
// check row, wrapped within the text area from column 3 (room for 95
// characters of 1.85 mm), as the Wall Design tab shows it. European
// standards (load factor 1.4):
// - HP 400 x 122 at S355 is class 4: its flange's c/t is (390 - 14 - 2 x 15)
//   / 2 / 14 = 12.36, not below 14 epsilon = 14 x sqrt(235 / 355) = 11.39,
//   so both bending rows fail, and the page says why;
// - UC 356 x 368 x 129 has a 17.5 mm flange, over 16 mm, so S355 is taken
//   at 345 N/mm2 (and it is class 3, with no other message);
// - HP 400 x 122 at S275 (14 x sqrt(235 / 275) = 12.94 above 12.36) is
//   class 3 and the design says nothing: nothing follows the checks.
TEST_F(ReportPageText, DesignMessagesStandUnderTheChecks) {
    AnalyseWall();
    DesignInput.WallType = 3;
    DesignInput.DesignCode = 1;
    DesignInput.AutoWallForceFactor = kFalse;
    DesignInput.WallForceFactor = 1.4f;
    SelectOnly(&ProjectHeaderRecord::PrintSelWallDesign);
    auto choose = [](const char* name) {
        for (int i = 1; i <= UCSectionCount; ++i)
            if (UCSections[std::size_t(i)].Name.trimmed() == name) {
                DesignInput.KingPileIndex = static_cast<Integer>(i);
                DesignInput.KingPileName = name;
                return true;
            }
        return false;
    };
    struct Case {
        const char* section;
        Single yield;
        std::string said;  // empty: nothing
    } cases[] = {
        {"HP 400 x 122", 355,
         "King pile wall: HP 400 x 122 is class 4 at 355 N/mm2 (flange c/t 12.36, not below 14 epsilon = 11.39): "
         "its bending resistance needs the effective section modulus of EN 1993-1-5, which is not worked out, so "
         "the bending checks fail."},
        {"UC 356 x 368 x 129", 355,
         "King pile wall: the flange of UC 356 x 368 x 129 is 17.5 mm thick, so the yield strength of the 355 N/mm2 "
         "steel is taken as 345 N/mm2."},
        {"HP 400 x 122", 275, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + " at " + std::to_string(c.yield));
        ASSERT_TRUE(choose(c.section));
        DesignInput.SteelYield = c.yield;
        printer.ops.clear();
        Run();
        ASSERT_EQ(PageCount, 1);
        // The texts after the last check row's description, from column 3.
        const auto [last, page] = Where("Timber infill shear. BS5975:2019");
        ASSERT_EQ(page, 1);
        std::vector<std::string> after;
        for (const RecordedOp& o : printer.OfKind(Kind::Text))
            if (o.y1 > 3 + (last - 1) * lineMm + 1e-3 && o.x1 < LeftMargin + 3 * kCharacter + 1e-3) {
                EXPECT_NEAR(o.x1, LeftMargin + 3 * kCharacter, 1e-3) << o.text;
                after.push_back(o.text);
            }
        std::string joined;
        for (const std::string& t : after) joined += (joined.empty() ? "" : " ") + t;
        EXPECT_EQ(joined, c.said);
        if (!c.said.empty()) {
            EXPECT_GE(after.size(), 2u) << "a message of more than 95 characters on one line";
        }
        ExpectWithinTextArea();
    }
}

// The tabular results explain the letters in front of the levels, in the
// window's words, between the title (and the note on partial factors, or
// the stage's deflection notes) and the table's headings.
TEST_F(ReportPageText, TabularResultsCarryTheLegendOfTheLevelMarkers) {
    const std::string legend =
        "t  water-filled tension crack    w  minimum water pressure    m  minimum fluid pressure";
    SelectOnly(&ProjectHeaderRecord::PrintSelStageTable);
    AnalyseWall();
    ASSERT_TRUE(IsCurrent(kWallResults));
    struct Case {
        const char* name;
        Flag deflectionsValid;
        int legendLine, firstHeadingLine;
    };
    const Case cases[] = {
        {"no partial factor", kTrue, 14, 16},
        {"partial factors: two lines of note first", kFalse, 16, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeflectionsValid = c.deflectionsValid;
        printer.ops.clear();
        OutputDevice = DevicePrinter;
        AbortPrinting = 0;
        PrintReport();
        EXPECT_EQ(Count(legend), 1);
        // Where the stage's deflections go on from the previous stage's, its
        // notes stand above the legend (deflections shown only).
        int legendLine = c.legendLine;
        std::string notes;
        while (legendLine < c.legendLine + 8 && TextsOnLine(legendLine) != std::vector<std::string>{legend}) {
            for (const std::string& t : TextsOnLine(legendLine)) notes += t + " ";
            ++legendLine;
        }
        EXPECT_EQ(TextsOnLine(legendLine), std::vector<std::string>{legend});
        if (!notes.empty()) {
            EXPECT_EQ(c.deflectionsValid, kTrue) << notes;
            EXPECT_NE(notes.find(" the deflections of stage "), std::string::npos) << notes;
        }
        const auto headings = TextsOnLine(c.firstHeadingLine + (legendLine - c.legendLine));
        ASSERT_FALSE(headings.empty());
        EXPECT_EQ(headings.front(), "Calc");
        EXPECT_TRUE(TextsOnLine(legendLine + 1).empty());
        ExpectWithinTextArea();
    }
}

// On a page of 19 lines (14.05 mm lines: 281 / 14.05 - 1 = 19) the title,
// the legend and the two lines of note leave no room for the headings and a
// row: the table begins on the next page, never below the page's last line.
TEST_F(ReportPageText, TableHeadingsAndTheirFirstRowStayOnThePage) {
    SelectOnly(&ProjectHeaderRecord::PrintSelStageTable);
    AnalyseWall();
    lineMm = 14.05;
    for (Flag valid : {kTrue, kFalse}) {
        SCOPED_TRACE(valid);
        DeflectionsValid = valid;
        printer.ops.clear();
        OutputDevice = DevicePrinter;
        AbortPrinting = 0;
        PrintReport();
        ASSERT_EQ(LinesPerPage, 19);
        ASSERT_GT(PageCount, 2);
        // The top of line 19 is at 3 + 18 x 14.05 = 255.9 mm.
        for (const RecordedOp& o : printer.OfKind(Kind::Text)) EXPECT_LE(o.y1, 255.9 + 1e-3) << o.text;
        // Headings on every page but the first; there, no row either.
        EXPECT_EQ(Count("Calc"), PageCount - 1);
        int sheet = 1;
        for (const RecordedOp& o : printer.ops) {
            if (o.kind == Kind::NextSheet) ++sheet;
            if (sheet == 1 && o.kind == Kind::Text) {
                EXPECT_LE(o.y1, 3 + 15 * 14.05 + 1e-3) << o.text;
            }
        }
    }
}

// A drawing refused after a failed analysis says it failed, not that it is
// out of date (a failed analysis leaves its results out of date as well).
TEST_F(ReportPageText, DrawingRefusalNamesAFailedAnalysis) {
    struct Case {
        const char* name;
        bool failed, outOfDate;
        std::string says;
    };
    const Case cases[] = {
        {"failed", true, true, "The drawing cannot be exported: the wall analysis failed."},
        {"out of date", false, true, "The wall analysis is not up to date, so the drawing cannot be exported."},
        {"current", false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnalyseWall();
        AnalysisFailed = c.failed ? kTrue : kFalse;
        if (c.outOfDate) MarkResultsOutOfDate(kWallResults);
        EXPECT_EQ(DrawingExportProblem(), c.says);
    }
}

}  // namespace
