// What the wall report's pages must say themselves rather than leave to
// standard error or to a reader's guess: the envelope left out of a project
// with one analysed stage, a failed section class check without a
// percentage of class numbers, the stage table's FOS column read as what it
// is (a negative quotient printed as what it means, and a note where the
// stage's own factor differs from it), and columns that never run together.
//
// The recorders measure 0.2 mm per point per character: the font fit
// settles at 9.25 pt, every character 1.85 mm, one column wide.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/calctable.h"
#include "analysis/programstate.h"
#include "analysis/projectload.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/format.h"
#include "model/records.h"
#include "model/settings.h"
#include "platform/testing/scripted.h"
#include "recording_target.h"
#include "report/outputdevice.h"
#include "report/report.h"
#include "wall_report_items.h"

namespace {

using Kind = RecordedOp::Kind;

std::string Case(const char* name) { return std::string(TARQ_SOURCE_DIR "/tests/data/cases/other/") + name + ".ryn"; }

// A text on a page: where it starts and ends (mm).
struct Placed {
    double left, right;
    std::string text;
};

class PagesSay : public ::testing::Test {
protected:
    platform::testing::ScriptedBackend backend;
    RecordingDevices devices;

    void SetUp() override {
        if (SheetPileCount == 0) LoadSheetPileCatalogue();
        if (UCSectionCount == 0) LoadUCCatalogue();
        ResetProgramState(ResetKind::ProgramStart);
        for (Integer d : {DevicePrinter, DeviceMainPreview}) devices.For(d).LineHeightAt = [](double) { return 4.0; };
    }
    void TearDown() override { ResetProgramState(ResetKind::ProgramStart); }

    void Open(const char* name) {
        ASSERT_TRUE(OpenProject(Case(name), std::string(name) + ".ryn")) << name;
        SetSettingsDefaults();
        ProjectHeader.FirstPageNumber = 1;
    }
    // The wall group with only the items named; no other group.
    void Select(std::initializer_list<Flag ProjectHeaderRecord::*> items) {
        SelectWallItems(items);
        ProjectHeaderRecord& h = ProjectHeader;
        h.PrintSelCofferdamGroup = 0;
        SlipInput.PrintSlipCircles = 0;
        TiedWallInput.PrintTiedWall = 0;
    }
    // Only the stage table of stage `stage`.
    void TableOf(int stage) {
        Select({&ProjectHeaderRecord::PrintSelStageTable});
        bool found = false;
        for (int i = 1; i <= AnalysedStageCount; ++i) {
            StageResults[static_cast<std::size_t>(i)].PrintFlag = ToFlag(StageResults[i].StageNumber == stage);
            found = found || StageResults[i].StageNumber == stage;
        }
        ASSERT_TRUE(found) << "stage " << stage;
    }
    void Run(Integer device = DevicePrinter) {
        devices.For(device).ops.clear();
        OutputDevice = device;
        AbortPrinting = 0;
        PrepareReport();
        PrintReport();
        EXPECT_EQ(AbortPrinting, 0);
    }
    // The texts of the run by page (from 1) and line top (0.01 mm), each
    // with where it starts and ends.
    using Rows = std::map<long, std::vector<Placed>>;
    std::map<int, Rows> Pages(Integer device = DevicePrinter) const {
        std::map<int, Rows> pages;
        int page = 1;
        RecordingDevices& d = const_cast<RecordingDevices&>(devices);
        for (const RecordedOp& o : d.For(device).ops) {
            if (o.kind == Kind::NextSheet) ++page;
            if (o.kind != Kind::Text || o.text.empty()) continue;
            const double width = 0.2 * o.fontPoints * static_cast<double>(o.text.size());
            pages[page][std::lround(o.y1 * 100)].push_back({o.x1, o.x1 + width, o.text});
        }
        return pages;
    }
    // Every text of the run, in order, blanks between.
    std::string AllText(Integer device = DevicePrinter) const {
        std::string all;
        RecordingDevices& d = const_cast<RecordingDevices&>(devices);
        for (const RecordedOp& o : d.For(device).OfKind(Kind::Text)) all += (all.empty() ? "" : " ") + o.text;
        return all;
    }
    // The level of a table row: the last word of its first cell.
    static std::string Level(const std::vector<Placed>& row) {
        const std::string& t = row.at(0).text;
        const std::size_t blank = t.find_last_of(' ');
        return blank == std::string::npos ? t : t.substr(blank + 1);
    }

    // The FOS cell of a stage table row (column 89, or moved right of it),
    // empty when the row has none.
    static std::string Fos(const std::vector<Placed>& row) {
        return row.back().right >= LeftMargin + 88.5 * ColumnWidth ? row.back().text : std::string();
    }
    // The cells of the stage table's rows (those with a level in the first
    // column), left to right.
    std::vector<std::vector<Placed>> TableRows() const {
        std::vector<std::vector<Placed>> rows;
        for (auto& [page, lines] : Pages())
            for (auto [y, cells] : lines) {
                std::sort(cells.begin(), cells.end(), [](const Placed& a, const Placed& b) { return a.left < b.left; });
                // A row starts with its level, "  -1.00" or "t -.35".
                const std::string level = Level(cells);
                if (cells.size() < 3 || level.empty() || level.find_first_not_of("-.0123456789") != std::string::npos ||
                    level.find_first_of("0123456789") == std::string::npos)
                    continue;
                rows.push_back(cells);
            }
        return rows;
    }
};

// A project of one analysed stage with the envelope asked for beside its
// stage table: the envelope is left out, and a page where it would stand
// says so, on the printer and on the print preview alike; the estimate
// counts that page. Asked for alone, it makes no report of that one note:
// nothing is printed (the driver says why).
TEST_F(PagesSay, TheEnvelopeLeftOutIsSaidWhereItWouldStand) {
    Open("one-stage-envelope");
    ASSERT_EQ(AnalysedStageCount, 1);
    for (int i = 1; i <= AnalysedStageCount; ++i) StageResults[static_cast<std::size_t>(i)].PrintFlag = -1;
    const std::string said =
        "The envelope is not printed: it needs at least two analysed stages, and the project has 1. The results of "
        "stage 1 are those of its own pages.";
    for (Integer device : {DevicePrinter, DeviceMainPreview}) {
        SCOPED_TRACE(device == DevicePrinter ? "printer" : "preview");
        Select({&ProjectHeaderRecord::PrintSelStageTable});
        Run(device);
        const int tablePages = PageCount, tableEstimate = PageEstimate;
        Select({&ProjectHeaderRecord::PrintSelStageTable, &ProjectHeaderRecord::PrintSelEnvelope});
        Run(device);
        EXPECT_EQ(PageCount, tablePages + 1);
        EXPECT_EQ(PageEstimate, tableEstimate + 1);
        const std::string all = AllText(device);
        EXPECT_NE(all.find("Envelope of wall forces " + said), std::string::npos) << all.substr(all.size() - 400);
    }
    // With the design after it, the note stands before the design page.
    Select({&ProjectHeaderRecord::PrintSelEnvelope, &ProjectHeaderRecord::PrintSelWallDesign});
    Run();
    EXPECT_EQ(PageCount, 2);
    EXPECT_EQ(PageEstimate, 2);
    const std::string all = AllText();
    EXPECT_LT(all.find(said), all.find("Structural design of wall"));
    // Alone: no page.
    Select({&ProjectHeaderRecord::PrintSelEnvelope});
    Run();
    EXPECT_EQ(PageCount, 0);
    EXPECT_EQ(PageEstimate, 0);
}

// A king pile of class 4 against the class 3 limit: the check fails, and
// its row says so without a share of one class number over another (not
// (4 - 3) / 3 = 33 %). The bending rows, with nothing provided, keep their
// 100 % overstress.
TEST_F(PagesSay, AFailedSectionClassCheckHasNoPercentage) {
    Open("class4-king-pile");
    Select({&ProjectHeaderRecord::PrintSelWallDesign});
    Run();
    bool seen = false;
    for (auto& [page, lines] : Pages())
        for (auto& [y, cells] : lines) {
            const bool classRow =
                std::any_of(cells.begin(), cells.end(), [](const Placed& p) { return p.text.rfind("Section Class", 0) == 0; });
            if (!classRow) continue;
            seen = true;
            std::vector<std::string> texts;
            for (const Placed& p : cells) texts.push_back(p.text);
            EXPECT_NE(std::find(texts.begin(), texts.end(), "3"), texts.end());
            EXPECT_NE(std::find(texts.begin(), texts.end(), "4"), texts.end());
            EXPECT_NE(std::find(texts.begin(), texts.end(), " Fails"), texts.end());
            for (const std::string& t : texts) {
                EXPECT_EQ(t.find('%'), std::string::npos) << t;
                EXPECT_EQ(t.find("Overstress"), std::string::npos) << t;
            }
        }
    EXPECT_TRUE(seen);
    EXPECT_NE(AllText().find("100%  Overstress"), std::string::npos);
}

// No two cells of a row of the stage tables touch: each stands at least a
// blank (one character) clear of the one before it.
void ExpectApart(const std::vector<std::vector<Placed>>& rows) {
    for (const auto& row : rows)
        for (std::size_t k = 1; k < row.size(); ++k)
            EXPECT_GE(row[k].left, row[k - 1].right + 1.85 - 1e-3)
                << "\"" << row[k - 1].text << "\" and \"" << row[k].text << "\" on the row of " << row[0].text;
}

// Stage 9 inserts a prop at -2.50 that pulls (-27.0 kN/m); the water in
// front stands higher than the ground, so above the toe nothing pushes the
// wall out: its disturbing moment about the prop is nil, the level
// quotients are negative (-9043.26 at -2.50 beside the prop force, the two
// printed as one token), and the stage's factor is >100.00. The column
// prints >100.00 at those levels, apart from the prop force, and says why.
TEST_F(PagesSay, ThePropForceAndTheFactorStandApart) {
    Open("table-prop-and-factor-run-together");
    TableOf(9);
    Run();
    const auto rows = TableRows();
    ASSERT_GT(rows.size(), 20u);
    ExpectApart(rows);
    bool propRow = false;
    for (const auto& row : rows) {
        if (Level(row) != "-2.50") continue;
        const auto prop = std::find_if(row.begin(), row.end(), [](const Placed& p) { return p.text == "-27.0"; });
        if (prop == row.end()) continue;
        propRow = true;
        ASSERT_NE(prop + 1, row.end());
        EXPECT_EQ((prop + 1)->text, ">100.00");
    }
    EXPECT_TRUE(propRow);
    for (const auto& row : rows) EXPECT_NE(Fos(row).rfind('-', 0), 0u) << Level(row) << " " << Fos(row);
    const std::string all = AllText();
    EXPECT_NE(all.find("the column shows >100.00: nothing disturbs the wall there."), std::string::npos) << all;
    EXPECT_EQ(all.find("The stage's factor of safety"), std::string::npos);
}

// Stage 4: a couple of 20 kNm/m at -10.00 (the moment jumps from -10.3 to
// 9.7 there) turns the wall back below it, so the disturbing moment about
// the prop at -0.50 turns negative and every quotient below is negative
// (-294.96 to -2610.51), while the stage's row reads >100.00: nothing
// disturbs it. The column reads >100.00 there too, down to the toe, so the
// row and the table agree; the note says what the column shows.
TEST_F(PagesSay, BelowACoupleTheTableAndTheRowAgree) {
    Open("table-factor-below-couple");
    int ordinal = 0;
    for (int i = 1; i <= AnalysedStageCount; ++i)
        if (StageResults[i].StageNumber == 4) ordinal = i;
    ASSERT_GT(ordinal, 0);
    ASSERT_EQ(ResultRowTexts(ordinal).at(1), ">100.00");
    TableOf(4);
    Run();
    const auto rows = TableRows();
    ExpectApart(rows);
    int below = 0;
    for (const auto& row : rows) {
        const double level = std::atof(Level(row).c_str());
        EXPECT_NE(Fos(row).rfind('-', 0), 0u) << Level(row) << " " << Fos(row);
        if (level <= -10.0 + 1e-3) {
            EXPECT_EQ(Fos(row), ">100.00") << Level(row);
            ++below;
        }
    }
    EXPECT_GE(below, 10);
    // The toe row, at -15.50, and the stage's row agree.
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(Level(rows.back()), "-15.50");
    EXPECT_EQ(Fos(rows.back()), ">100.00");
    const std::string all = AllText();
    EXPECT_NE(all.find("FOS: each level's factor of safety, its restoring over its disturbing moment"), std::string::npos);
    EXPECT_NE(all.find("nothing disturbs the wall there."), std::string::npos);
    EXPECT_EQ(all.find("The stage's factor of safety"), std::string::npos);
}

// The Wall Analysis tab's table shows the same factor as the printed stage
// table at every level: the same words (">100.00", "0.00", "N/A", blank) or
// the same value to two decimals (the pages print ".50" where the window
// shows "0.50"). Below the couple of table-factor-below-couple both read
// >100.00 (the window used to leave those cells blank); the prop's stage
// and the low-propped stage read alike as well.
TEST_F(PagesSay, TheWindowShowsThePagesFactorAtEveryLevel) {
    struct Shown {
        const char* project;
        int stage;
    };
    for (const Shown& c : {Shown{"table-factor-below-couple", 4}, Shown{"table-factor-below-couple", 5},
                           Shown{"table-prop-and-factor-run-together", 9},
                           Shown{"low-prop-row-and-table", 8}}) {
        SCOPED_TRACE(std::string(c.project) + " stage " + std::to_string(c.stage));
        Open(c.project);
        ProjectHeader.ReportLevelMode = -1;  // every calculation level, as the window's increased detail
        TableOf(c.stage);
        Run();
        const auto rows = TableRows();
        TableStageOrdinal = 0;
        for (int i = 1; i <= AnalysedStageCount; ++i)
            if (StageResults[std::size_t(i)].StageNumber == c.stage) TableStageOrdinal = static_cast<Integer>(i);
        ASSERT_GT(TableStageOrdinal, 0);
        std::vector<std::vector<std::string>> window;
        for (int k : CalcTableLevels(true)) {
            std::vector<std::string> cells = CalcTableRowTexts(k);
            if (!cells.at(0).empty()) window.push_back(cells);
        }
        ASSERT_GT(rows.size(), 10u);
        ASSERT_EQ(window.size(), rows.size());
        auto number = [](const std::string& t) {
            return std::atof(t.c_str() + std::min(t.size(), t.find_first_of("-.0123456789")));
        };
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::string page = Fos(rows[i]);
            const std::string shown = window[i].back();
            EXPECT_NEAR(number(window[i].at(0)), number(Level(rows[i])), 1e-6) << i;
            if (page.empty() || page == ">100.00" || page == "N/A" || page == "0.00")
                EXPECT_EQ(shown, page.empty() ? " " : page) << Level(rows[i]);
            else
                EXPECT_EQ(std::lround(number(shown) * 100), std::lround(number(page) * 100))
                    << Level(rows[i]) << " " << page << " " << shown;
        }
    }
}

// Stage 8 of this project turned its toe towards the retained soil before
// the check took its treatment of such a toe by a share growing from
// nothing at the switch: the table then showed the revised pressures' 9.64
// at the toe against the stage's 4.30, and said why. Now the stage is
// barely past the switch, its pressures are the normal check's but for a
// small share, and the table's factor at the toe (-8.00) is the stage's own:
// the two agree, and no note is needed.
TEST_F(PagesSay, ALowPropStageBarelyPastTheSwitchReadsItsOwnFactorInTheTable) {
    Open("low-prop-row-and-table");
    TableOf(8);
    Run();
    const auto rows = TableRows();
    ExpectApart(rows);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(Level(rows.back()), "-8.00");
    const StageResultRecord* row = nullptr;
    for (int k = 1; k <= AnalysedStageCount; ++k)
        if (StageResults[std::size_t(k)].StageNumber == 8) row = &StageResults[std::size_t(k)];
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(Fos(rows.back()), FormatNumber(row->Fos, "##0.00"));
    const std::string all = AllText();
    EXPECT_EQ(all.find("The stage's factor of safety"), std::string::npos) << all;
}

}  // namespace
