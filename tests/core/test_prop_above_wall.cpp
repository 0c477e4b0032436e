// A prop above the top of the wall holds no wall and takes no part in the
// analysis: every analysed stage in which it is in place has no results at
// all (FOS, toe level and forces "N/A"), one warning names the prop's level,
// the pile top, the stage that inserts it and what to change, and the stages
// without it read exactly as they do with no prop at all. A prop less than
// 1 mm above the top stands at the top. Through tarq-analyse, on the propped
// clay example (a prop at -1.00 inserted in stage 3, stages 2 and 5
// analysed) with its wall moved down, and on a sequence that removes the
// prop before the last stages.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/calctable.h"
#include "analysis/programstate.h"
#include "analysis/projectload.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/listtexts.h"
#include "model/projectfile.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "shell_run.h"

namespace fs = std::filesystem;

namespace {

using shelltest::Cells;
using shelltest::Lines;
using shelltest::Quote;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

struct Row {
    Integer type;
    Single level;
    bool analyse;
};

// The example with its wall from `top` down to `toe`. With `rows`, those
// stages replace the example's, analysed as marked (manual selection, no
// stage marked by a rule). With `dropProps`, every "Insert prop" stage
// becomes a surcharge of nothing, which changes no pressure: the same
// sequence without the prop.
void WriteClayWall(const fs::path& file, float top, float toe, const std::vector<Row>& rows = {},
                   bool dropProps = false) {
    platform::testing::ScriptedBackend backend;
    ResetProgramState(ResetKind::ProgramStart);
    ASSERT_TRUE(OpenProject(TARQ_SOURCE_DIR "/examples/propped-clay.ryn", "propped-clay.ryn"));
    WallGeometry.PileTopLevel = top;
    WallGeometry.PileLength = top - toe;
    WallGeometry.PileToeLevel = toe;
    if (!rows.empty()) {
        AnalysisOptions.StageSelection.fill(0);
        AnalysisOptions.StageSelection[0] = -1;
        for (int i = 1; i <= kMaxStages; ++i) Stages[std::size_t(i)] = StageRecord{};
        for (std::size_t i = 0; i < rows.size(); ++i) {
            StageRecord& s = Stages[i + 1];
            s.Type = rows[i].type;
            s.Level = rows[i].level;
            s.Analyse = rows[i].analyse ? kTrue : kFalse;
        }
        ProjectHeader.StageCount = static_cast<Integer>(rows.size());
    }
    for (int i = 1; dropProps && i <= ProjectHeader.StageCount; ++i) {
        StageRecord& s = Stages[std::size_t(i)];
        if (s.Type != stInsertProp) continue;
        s.Type = stActiveSurcharge;
        s.Level = 0;
        s.Load = s.Offset = 0;
    }
    ProjectPath = file.string();
    ASSERT_TRUE(WriteProjectFile());
    ResetProgramState(ResetKind::ProgramStart);
}

class PropAboveWall : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(shelltest::AnalyseTool())) GTEST_SKIP() << "no driver at " << shelltest::AnalyseTool();
        dir_ = shelltest::FreshFolder("tarq-prop-above-wall-" +
                                      std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(dir_ / "TARQ" / "RYN");
        fs::copy_file(TARQ_BUILD_DIR "/STEEL449.LIB", dir_ / "TARQ" / "RYN" / "STEEL449.LIB");
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    shelltest::Output Analyse(const fs::path& file, const std::string& options = "") const {
        return shelltest::RunAnalyse(dir_, Quote(file.string()) + options, shelltest::Stderr::Apart);
    }
    // The row of the results grid that starts with `first` ("5", "Design").
    static std::vector<std::string> GridRow(const std::string& text, const std::string& first) {
        for (const std::string& line : Lines(text))
            if (line.rfind(first + "\t", 0) == 0) return Cells(line);
        return {};
    }
    // The first five cells of a row: stage, FOS, toe level, moment, shear.
    static std::vector<std::string> Results(const std::vector<std::string>& row) {
        return {row.begin(), row.begin() + std::min<std::size_t>(row.size(), 5)};
    }
    fs::path dir_;
};

const std::vector<std::string> kStage5NotDetermined{"5", "N/A", "N/A", "N/A", "N/A"};

// The example's prop at -1.00 with the wall top 1 m below it, at it and
// between: a prop 1 mm, 0.1 m or 1 m above the top has no wall to hold.
TEST_F(PropAboveWall, StagesWithItHaveNoResultsAndStagesWithoutItReadAsWithoutTheProp) {
    const char* const whatToChange = " Lower the prop to the pile top or below it, or raise the pile top to the prop.";
    const struct {
        const char* name;
        float top;
        const char* warning;  // empty: the prop is on the wall
    } cases[] = {
        {"the example, the prop 1 m below the top", 0, ""},
        {"the prop at the top", -1, ""},
        {"the prop 0.1 mm above the top stands at it", -1.0001f, ""},
        {"the prop 1 mm above the top", -1.001f, "The prop at -1.000, inserted in stage 3, is above the pile top at -1.001"},
        {"the prop 0.1 m above the top", -1.1f, "The prop at -1.00, inserted in stage 3, is above the pile top at -1.10"},
        {"the prop 1 m above the top", -2, "The prop at -1.00, inserted in stage 3, is above the pile top at -2.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool above = *c.warning != '\0';
        const float toe = c.top - 15;
        const fs::path file = dir_ / "clay.ryn", without = dir_ / "clay-without-prop.ryn";
        WriteClayWall(file, c.top, toe);
        // The same sequence with the prop's stage a surcharge of nothing.
        WriteClayWall(without, c.top, toe, {}, true);
        const shelltest::Output plain = Analyse(file);
        const shelltest::Output bare = Analyse(without);
        ASSERT_EQ(Cells(Lines(plain.text).at(0)).back(), "Prop at -1.00") << plain.text;

        // Stage 2, before a prop above the wall goes in, reads as without the
        // prop: the calculation levels do not start at the prop. (A prop on
        // the wall is a calculation level of every stage.)
        if (above) {
            ASSERT_FALSE(GridRow(bare.text, "2").empty()) << bare.text;
            EXPECT_EQ(Results(GridRow(plain.text, "2")), Results(GridRow(bare.text, "2"))) << plain.text << bare.text;
        }
        // With the top at -2.00 the dig to -1.50 of stage 2 lies above the
        // ground (the wall top, -2.00): both sides stand at -2.00, nothing is
        // retained or disturbs the wall, so it needs no embedment below the
        // dredge at -2.00 and carries no moment or shear.
        if (c.top == -2) {
            EXPECT_EQ(Results(GridRow(plain.text, "2")),
                      (std::vector<std::string>{"2", ">100.00", "-2.00", "0.0", "0.0"}))
                << plain.text;
        }

        const std::vector<std::string> stage5 = Results(GridRow(plain.text, "5"));
        if (above) {
            // One warning, naming the prop, the top, the stage inserting it,
            // the stage it leaves without results and what to change.
            EXPECT_EQ(Count(plain.text,
                            std::string(c.warning) +
                                ": it has no wall to hold and takes no part in the analysis, and stage 5, in which "
                                "it is in place, has no results (FOS, toe level and forces not determined)." +
                                whatToChange + "\n"),
                      1)
                << plain.text;
            EXPECT_EQ(stage5, kStage5NotDetermined) << plain.text;
            EXPECT_EQ(GridRow(plain.text, "5").back(), "N/A") << plain.text;
            EXPECT_EQ(GridRow(plain.text, "Design"),
                      (std::vector<std::string>{"Design", "N/A", "N/A", "N/A", "N/A", "N/A"}))
                << plain.text;
            EXPECT_FALSE(Contains(plain.text, "does not lie on the wall model")) << plain.text;
            EXPECT_EQ(plain.status, 1) << plain.err;
        } else {
            EXPECT_FALSE(Contains(plain.text, "above the pile top")) << plain.text;
            ASSERT_EQ(stage5.size(), 5u) << plain.text;
            for (std::size_t k = 1; k < 5; ++k) EXPECT_NE(stage5[k], "N/A") << plain.text;
            EXPECT_NE(GridRow(plain.text, "5").back(), "N/A") << plain.text;
            EXPECT_EQ(plain.status, 0) << plain.err;
        }

        // Nothing is designed on a stage without results, and every driver
        // option says the run failed; the tie and the frame say why.
        const std::string why = "Not designed: the prop at " +
                                std::string(c.top == -1.001f ? "-1.000" : "-1.00") +
                                " is above the pile top at " +
                                (c.top == -1.001f ? "-1.001" : c.top == -1.1f ? "-1.10" : "-2.00") +
                                " and holds no wall";
        const struct {
            const char* option;
            const char* designed;  // what only a design prints
            bool saysWhy;
        } designs[] = {{" --design", "\tpass", false},
                       {" --tied", "\tpass", true},
                       {" --frames", "\twaling\t", true},
                       {" --deflections", "\t", false}};
        for (const auto& [option, designed, saysWhy] : designs) {
            SCOPED_TRACE(option);
            const shelltest::Output run = Analyse(file, option);
            EXPECT_EQ(run.status, above ? 1 : 0) << run.text << run.err;
            if (std::string(option) != " --deflections") {
                EXPECT_EQ(Contains(run.text, designed), !above) << run.text;
            }
            if (saysWhy) { EXPECT_EQ(Contains(run.text, why), above) << run.text; }
        }
    }
}

// In the window: the warning box holds the one warning, and the table of
// pressures and wall forces of the stage with the prop gives no value (no
// nett pressure, moment, shear or factor of 0), while stage 2's has them.
TEST_F(PropAboveWall, TheWindowsTableOfTheStageWithThePropHoldsNoValue) {
    const fs::path file = dir_ / "clay.ryn";
    WriteClayWall(file, -2, -17);
    platform::testing::ScriptedBackend backend;
    ResetProgramState(ResetKind::ProgramStart);
    ASSERT_TRUE(OpenProject(file.string(), "clay.ryn"));
    BringWallAnalysisUpToDate();
    ASSERT_EQ(AnalysedStageCount, 2);
    EXPECT_EQ(Count(AnalysisWarningLable, "The prop at -1.00, inserted in stage 3, is above the pile top at -2.00"), 1)
        << AnalysisWarningLable;
    EXPECT_FALSE(Contains(AnalysisWarningLable, "does not lie on the wall model")) << AnalysisWarningLable;
    const int nett = 7, moment = 8, shear = 9;
    for (const int ordinal : {1, 2}) {
        SCOPED_TRACE(ordinal);
        TableStageOrdinal = static_cast<Integer>(ordinal);
        const std::vector<int> rows = CalcTableLevels(false);
        ASSERT_FALSE(rows.empty());
        for (int level : rows) {
            const std::vector<std::string> cells = CalcTableRowTexts(level);
            if (cells[0].empty()) continue;  // below the stage's toe
            const bool none = ordinal == 2;
            for (int c : {nett, moment, shear}) EXPECT_EQ(cells[std::size_t(c)] == "N/A", none) << cells[0];
            EXPECT_EQ(cells.back() == "N/A", none) << cells[0];
        }
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// A prop 0.1 mm above the top stands at the top: the results are those of
// the same prop typed at the top's own level.
TEST_F(PropAboveWall, APropLessThanAMillimetreAboveTheTopIsAtTheTop) {
    const fs::path above = dir_ / "above.ryn", at = dir_ / "at.ryn";
    const std::vector<Row> sequence{{stPassiveSideExcavation, -1.5f, true},
                                    {stInsertProp, -1.0000f, false},
                                    {stPassiveSideExcavation, -6, true}};
    std::vector<Row> atTop = sequence;
    atTop[1].level = -1.0001f;
    WriteClayWall(above, -1.0001f, -16.0001f, sequence);
    WriteClayWall(at, -1.0001f, -16.0001f, atTop);
    const shelltest::Output a = Analyse(above), b = Analyse(at);
    EXPECT_EQ(a.status, 0) << a.text << a.err;
    for (const char* row : {"1", "3", "Design"}) {
        SCOPED_TRACE(row);
        ASSERT_FALSE(GridRow(a.text, row).empty()) << a.text;
        EXPECT_EQ(GridRow(a.text, row), GridRow(b.text, row)) << a.text << b.text;
    }
}

// A sequence that inserts the prop above the top after the first analysed
// stage and removes it before the last two: only the stage with it in place
// loses its results; the stages before and after read as the same sequence
// without the prop (a surcharge of nothing in place of the prop's rows).
// Their deflections build on the stage without results and are not
// determined.
TEST_F(PropAboveWall, OnlyTheStagesWithThePropInPlaceLoseTheirResults) {
    const struct {
        const char* name;
        float prop;
        const char* level;  // the prop and the top as the warning gives them
        const char* top;
    } cases[] = {
        {"1 mm above the top", -1.999f, "-1.999", "-2.000"},
        {"0.1 m above the top", -1.9f, "-1.90", "-2.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path with = dir_ / "with.ryn", without = dir_ / "without.ryn";
        WriteClayWall(with, -2, -17,
                      {{stPassiveSideExcavation, -3, true},
                       {stInsertProp, c.prop, false},
                       {stPassiveSideExcavation, -4, true},
                       {stRemoveProp, c.prop, true},
                       {stPassiveSideExcavation, -5, true}});
        WriteClayWall(without, -2, -17,
                      {{stPassiveSideExcavation, -3, true},
                       {stActiveSurcharge, -2, false},
                       {stPassiveSideExcavation, -4, true},
                       {stActiveSurcharge, -2, true},
                       {stPassiveSideExcavation, -5, true}});
        const shelltest::Output a = Analyse(with), b = Analyse(without);
        EXPECT_EQ(a.status, 1) << a.err;
        EXPECT_EQ(b.status, 0) << b.err;
        EXPECT_EQ(Count(a.text, std::string("The prop at ") + c.level + ", inserted in stage 2, is above the pile top at " +
                                    c.top +
                                    ": it has no wall to hold and takes no part in the analysis, and stage 3, in "
                                    "which it is in place, has no results"),
                  1)
            << a.text;
        EXPECT_EQ(Results(GridRow(a.text, "3")), (std::vector<std::string>{"3", "N/A", "N/A", "N/A", "N/A"})) << a.text;
        for (const char* stage : {"1", "4", "5"}) {
            SCOPED_TRACE(stage);
            ASSERT_FALSE(GridRow(b.text, stage).empty()) << b.text;
            EXPECT_EQ(Results(GridRow(a.text, stage)), Results(GridRow(b.text, stage))) << a.text << b.text;
        }

        // Deflections: the first stage's are determined; the stage without
        // results and those built on it are not.
        const shelltest::Output d = Analyse(with, " --deflections");
        EXPECT_EQ(d.status, 1) << d.err;
        const auto lines = Lines(d.text);
        std::size_t heading = 0;
        while (heading < lines.size() && lines[heading].rfind("Level\t", 0) != 0) ++heading;
        ASSERT_LT(heading + 1, lines.size()) << d.text;
        EXPECT_EQ(Cells(lines[heading]), (std::vector<std::string>{"Level", "1", "3", "4", "5"}));
        const auto first = Cells(lines[heading + 1]);
        ASSERT_EQ(first.size(), 5u) << lines[heading + 1];
        EXPECT_NE(first[1], "not determined");
        for (std::size_t k = 2; k < 5; ++k) EXPECT_EQ(first[k], "not determined") << lines[heading + 1];
    }
}

}  // namespace
