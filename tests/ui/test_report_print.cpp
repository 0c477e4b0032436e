// The report of a whole project through build/tarq-print, read back with the
// poppler tools: the page count the report's rules give, the header on every
// page and its numbering, the stage table's numbers against the result
// arrays, the design page against tarq-analyse --design, a wall too short to
// draw, and the brief printout of a ten-prop project.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "design/design.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/format.h"
#include "model/projectfile.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "section_fixture.h"
#include "shell_run.h"

namespace {

using shelltest::Output;
using shelltest::Quote;

Output Shell(const std::string& command) { return shelltest::Shell(command, shelltest::Stderr::Merge); }

std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string item;
    std::stringstream ss(s);
    while (std::getline(ss, item, sep)) out.push_back(item);
    return out;
}

std::vector<std::string> Tokens(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream ss(line);
    std::string t;
    while (ss >> t) out.push_back(t);
    return out;
}

class ReportPrint : public ::testing::Test {
protected:
    platform::testing::ScriptedBackend backend;
    std::string dir, project;
    const std::string print = std::string(TARQ_BUILD_DIR) + "/tarq-print";
    const std::string analyse = std::string(TARQ_BUILD_DIR) + "/tarq-analyse";

    void SetUp() override {
        dir = std::string(TARQ_BUILD_DIR) + "/test-report-print/" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        project = dir + "/wall.ryn";
        if (SheetPileCount == 0) LoadSheetPileCatalogue();
        if (UCSectionCount == 0) LoadUCCatalogue();
        section_fixture::Build();
        // Stages 2, 4 and 7 marked; the analysis adds the passive water
        // level (6) and the last stage (8): five analysed stages.
        for (int i = 1; i <= 8; ++i) Stages[i].Analyse = static_cast<Flag>(i == 2 || i == 4 || i == 7 ? -1 : 0);
        ProjectHeader.MainTitle = "Report test wall";
    }
    void TearDown() override {
        AnalysedStageCount = 0;
        StageResults.clear();
    }
    void Save() {
        ProjectPath = project;
        ProjectTitle = FileNamePart(project);
        ASSERT_TRUE(WriteProjectFile());
    }
    // The pages of a PDF as pdftotext lays them out.
    std::vector<std::string> Pages(const std::string& pdf) {
        Output t = Shell("pdftotext -layout " + Quote(pdf) + " -");
        EXPECT_EQ(t.status, 0) << t.text;
        std::vector<std::string> pages = Split(t.text, '\f');
        if (!pages.empty() && pages.back().find_first_not_of(" \n") == std::string::npos) pages.pop_back();
        return pages;
    }
};

TEST_F(ReportPrint, EveryPageHasItsHeaderAndTheCountTheRulesGive) {
    Save();
    const std::string pdf = dir + "/report.pdf";
    Output r = Shell(print + " " + Quote(project) + " --pdf " + Quote(pdf) + " --stages all --first-page 5");
    ASSERT_EQ(r.status, 0) << r.text;
    // Input data 2 pages (the soils, sequence and code of practice fill the
    // first page), per analysed stage 1 diagram + 1 table + 2 graph pages
    // (x 5), the envelope 2, the wall design 1: 2 + 20 + 2 + 1 = 25.
    Output info = Shell("pdfinfo " + Quote(pdf));
    EXPECT_NE(info.text.find("Pages:           25"), std::string::npos) << info.text;
    const auto pages = Pages(pdf);
    ASSERT_EQ(pages.size(), 25u);
    for (std::size_t k = 0; k < pages.size(); ++k) {
        EXPECT_NE(pages[k].find("Design of embedded retaining walls and cofferdams"), std::string::npos) << k;
        EXPECT_NE(pages[k].find("Report test wall"), std::string::npos) << k;
        // Page k + 1 is numbered 5 + k.
        const auto lines = Split(pages[k], '\n');
        bool numbered = false;
        for (const std::string& l : lines) {
            const auto t = Tokens(l);
            if (t.size() == 4 && t[0] == "Page" && t[1] == "No" ) numbered = t[2] == std::to_string(5 + k);
            if (t.size() >= 3 && t[t.size() - 3] == "Page" && t[t.size() - 2] == "No")
                numbered = t.back() == std::to_string(5 + k);
        }
        EXPECT_TRUE(numbered) << "page " << k + 1;
    }
    EXPECT_NE(pages[2].find("Stage ref."), std::string::npos);
    EXPECT_NE(pages[24].find("Structural design of wall"), std::string::npos);
}

TEST_F(ReportPrint, StageTableNumbersAreTheResultArrays) {
    Save();
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 5);
    ASSERT_EQ(StageResults[1].StageNumber, 2);
    const std::string pdf = dir + "/table.pdf";
    Output r = Shell(print + " " + Quote(project) + " --pdf " + Quote(pdf) + " --sections table --stages 2");
    ASSERT_EQ(r.status, 0) << r.text;
    const auto pages = Pages(pdf);
    ASSERT_FALSE(pages.empty());
    // The rows as printed, after the heading line ending in "kN/m".
    std::vector<std::vector<std::string>> printed;
    for (const std::string& page : pages) {
        bool inTable = false;
        for (const std::string& l : Split(page, '\n')) {
            const auto t = Tokens(l);
            if (!t.empty() && t[0] == "m" && t.back() == "kN/m") {
                inTable = true;
                continue;
            }
            if (inTable && !t.empty()) printed.push_back(t);
        }
    }
    // The rows the arrays give: the output levels at or above the stage's
    // toe, each cell that holds a value, in column order.
    std::vector<std::vector<std::string>> expected;
    const char* blankZero = "####.0;-####.0;\\";
    const char* zeroShown = "####.0;-####.0;0";
    for (int i = 1; i <= OutputLevelCount; ++i) {
        const int k = OutputLevels[static_cast<std::size_t>(i)];
        const Single level = CalcLevels[static_cast<std::size_t>(k)].Level;
        if (level < Stages[2].ToeLevel) continue;
        const LevelResultRecord& lr = LevelResults(k, 1);
        std::vector<std::string> row;
        if (lr.Marker.str() != " ") row.push_back(lr.Marker.str());
        row.push_back(FormatNumber(level, "####.00"));
        for (Single v : {lr.ActiveEffectiveStress, lr.ActivePressure, lr.ActiveWater, lr.PassiveEffectiveStress,
                         lr.PassivePressure, lr.PassiveWater}) {
            const std::string s = FormatNumber(v, blankZero);
            if (!s.empty()) row.push_back(s);
        }
        row.push_back(FormatNumber(lr.NetPressure, zeroShown));
        row.push_back(FormatNumber(WallMoments(k, 1), zeroShown));
        row.push_back(FormatNumber(WallShears(k, 1), zeroShown));
        if (IsSet(DeflectionsValid)) row.push_back(FormatNumber(WallDeflections(k, 1), zeroShown));
        // No prop is in place at stage 2.
        if (lr.LevelFos == 100000) row.push_back("N/A");
        else if (lr.LevelFos > 100) row.push_back(">100.00");
        else if (lr.LevelFos != 0) row.push_back(FormatNumber(lr.LevelFos, "###.00"));
        expected.push_back(row);
    }
    EXPECT_GT(expected.size(), 20u);
    EXPECT_EQ(printed, expected);
}

TEST_F(ReportPrint, DesignPageShowsTheChecksOfTheDesign) {
    Save();
    Output a = Shell(analyse + " " + Quote(project) + " --design");
    ASSERT_EQ(a.status, 0) << a.text;
    // "Design checks" then one row a check: description, required, provided, units, verdict.
    std::vector<std::vector<std::string>> checks;
    bool in = false;
    for (const std::string& l : Split(a.text, '\n')) {
        if (l == "Design checks") {
            in = true;
            continue;
        }
        if (in) {
            const auto cells = Split(l, '\t');
            if (cells.size() == 5) checks.push_back(cells);
        }
    }
    ASSERT_FALSE(checks.empty());
    const std::string pdf = dir + "/design.pdf";
    Output r = Shell(print + " " + Quote(project) + " --pdf " + Quote(pdf) + " --sections design");
    ASSERT_EQ(r.status, 0) << r.text;
    const auto pages = Pages(pdf);
    ASSERT_EQ(pages.size(), 1u);
    int found = 0;
    for (const auto& c : checks) {
        // Whole numbers on the page: the driver's four decimals rounded half away from zero.
        const std::string required = FormatNumber(std::stod(c[1]), "####;-####;\\");
        const std::string provided = FormatNumber(std::stod(c[2]), "####;-####;\\");
        for (const std::string& l : Split(pages[0], '\n')) {
            const std::string trimmed = l.substr(std::min(l.find_first_not_of(' '), l.size()));
            if (trimmed.rfind(c[0], 0) != 0) continue;
            const auto t = Tokens(trimmed.substr(c[0].size()));
            ASSERT_GE(t.size(), 3u) << l;
            EXPECT_EQ(t[0], required) << l;
            EXPECT_EQ(t[1], provided) << l;
            EXPECT_EQ(t[2], c[3]) << l;
            const bool overstressed = l.find("Overstress") != std::string::npos;
            if (c[4] == "pass") { EXPECT_FALSE(overstressed) << l; }
            ++found;
            break;
        }
    }
    EXPECT_EQ(found, static_cast<int>(checks.size()));
}

TEST_F(ReportPrint, AWallShorterThanTheLengthBoxAllowsIsReadAsTheShortestAndDrawn) {
    // A file holding a 0.8 m wall, shorter than the length box allows: the
    // reader keeps its toe and takes the length to the box's 1 m, the toe
    // following it, and says so; the 1 m wall is drawn to scale.
    WallGeometry.PileLength = 0.8f;
    WallGeometry.PileToeLevel = 1.2f;
    for (int i = 1; i <= 8; ++i) Stages[i] = StageRecord{};
    section_fixture::PutStage(1, 3, 1.8f);  // excavate 0.2 m
    Stages[1].Analyse = -1;
    ProjectHeader.StageCount = 1;
    Save();
    Output a = Shell(analyse + " " + Quote(project));
    ASSERT_EQ(a.status, 0) << a.text;
    ASSERT_NE(a.text.find("\n1\t"), std::string::npos) << "the stage must analyse:\n" << a.text;
    EXPECT_NE(a.text.find("Wall geometry: PileLength, now 1 m"), std::string::npos) << a.text;
    EXPECT_NE(a.text.find("Wall geometry: PileToeLevel, now 1 m"), std::string::npos) << a.text;
    const std::string pdf = dir + "/short.pdf";
    Output r = Shell(print + " " + Quote(project) + " --pdf " + Quote(pdf) + " --sections input,diagram,graphs");
    EXPECT_EQ(r.status, 0) << r.text;
    EXPECT_EQ(r.text.find("Pile very short - Abort printing"), std::string::npos) << r.text;
    EXPECT_TRUE(std::filesystem::exists(pdf));
}

TEST_F(ReportPrint, BriefPrintoutOfTenPropsShowsEveryPropColumn) {
    // Eight more props below the fixture's two, each placed after the dig
    // that exposes it.
    const Single levels[] = {-4, -5, -5.5f, -6, -6.5f};
    int n = 8;
    for (Single l : levels) section_fixture::PutStage(++n, 4, l);
    section_fixture::PutStage(++n, 3, -9);
    for (Single l : {-7.5f, -8.0f, -8.5f}) section_fixture::PutStage(++n, 4, l);
    ProjectHeader.StageCount = static_cast<Integer>(n);
    Save();
    const std::string pdf = dir + "/brief.pdf";
    Output r = Shell(print + " " + Quote(project) + " --brief " + Quote(pdf));
    ASSERT_EQ(r.status, 0) << r.text;
    const auto pages = Pages(pdf);
    std::string all;
    for (const auto& p : pages) all += p;
    int props = 0;
    for (std::size_t at = all.find("Prop at"); at != std::string::npos; at = all.find("Prop at", at + 1)) ++props;
    EXPECT_EQ(props, 10);
    for (const char* level : {"1.00m", "-3.00m", "-4.00m", "-5.00m", "-5.50m", "-6.00m", "-6.50m", "-7.50m", "-8.00m",
                              "-8.50m"})
        EXPECT_NE(all.find(level), std::string::npos) << level;
    EXPECT_NE(all.find("Brief results"), std::string::npos);
    EXPECT_NE(all.find("Construction sequence"), std::string::npos);
}

}  // namespace
