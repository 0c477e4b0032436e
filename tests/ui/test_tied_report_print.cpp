// The tied wall pages of an example project's report through build/tarq-print,
// read back with pdftotext: four pages (two of them drawings), and the figures of the calculations
// page that are the design's own equal to what tarq-analyse --tied gives.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "shell_run.h"

namespace {

using shelltest::Output;
using shelltest::Quote;

// Standard error is dropped, so text holds standard output alone and a stray notice cannot end up
// among the rows or page text parsed below.
Output Shell(const std::string& command) { return shelltest::Shell(command, shelltest::Stderr::Discard); }

// Empty cells between separators are kept, so columns hold their positions: "a", tab, tab, "b"
// gives three cells. An empty line gives none, and a trailing separator adds no empty cell.
std::vector<std::string> Split(const std::string& line, char sep) {
    std::vector<std::string> cells;
    std::stringstream ss(line);
    std::string c;
    while (std::getline(ss, c, sep)) cells.push_back(c);
    return cells;
}

// The number printed after a label on the page (the first word after it).
double PageValue(const std::string& text, const std::string& label) {
    // The first occurrence of the label counts, wherever it stands in the text. strtod skips the
    // blanks of the layout after it and gives 0 if no number follows.
    const std::size_t at = text.find(label);
    // A missing label gives a value far from any figure compared here, so EXPECT_NEAR fails
    // without ending the test.
    if (at == std::string::npos) return -1e30;
    return std::strtod(text.c_str() + at + label.size(), nullptr);
}

}  // namespace

TEST(TiedReportPrint, CalculationsAgreeWithTheAnalysisTool) {
    const std::string build = TARQ_BUILD_DIR;
    const std::string print = build + "/tarq-print", analyse = build + "/tarq-analyse";
    const std::string project = build + "/../examples/propped-clay.ryn";
    if (!std::filesystem::exists(print) || !std::filesystem::exists(analyse)) GTEST_SKIP() << "no tools";
    if (!std::filesystem::exists(project)) GTEST_SKIP() << "no " << project;
    // which fails if either tool is missing.
    if (Shell("which pdfinfo pdftotext").status != 0) GTEST_SKIP() << "no poppler tools";
    const std::string dir = build + "/test-tied-report";
    // Clearing the folder means the PDF read below can only come from this run.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);

    Output a = Shell(Quote(analyse) + " " + Quote(project) + " --tied");
    ASSERT_EQ(a.status, 0) << a.text;
    std::map<std::string, std::vector<std::string>> rows;
    for (const std::string& line : Split(a.text, '\n')) {
        const auto cells = Split(line, '\t');
        // The label stays in cell 0, so cell 1 is the first value. Lines without a tab are passed
        // over, and a repeated label keeps its last row.
        if (cells.size() >= 2) rows[cells[0]] = cells;
    }
    // Stop here if the row is missing: rows[key] in num would insert an empty one and index past
    // its end.
    ASSERT_TRUE(rows.count("Tie load"));
    ASSERT_TRUE(rows.count("Tie load - Limit in main bar"));

    const std::string pdf = dir + "/tied.pdf";
    Output r = Shell(Quote(print) + " " + Quote(project) + " --pdf " + Quote(pdf) + " --sections tied-all");
    ASSERT_EQ(r.status, 0) << r.text;
    Output info = Shell("pdfinfo " + Quote(pdf));
    EXPECT_NE(info.text.find("Pages:           4"), std::string::npos) << info.text;  // with the two drawings
    Output text = Shell("pdftotext -layout " + Quote(pdf) + " -");
    ASSERT_EQ(text.status, 0);
    const std::string& t = text.text;
    auto num = [&](const std::string& key, int cell) { return std::stod(rows[key][std::size_t(cell)]); };
    // Values to their printed tenth.
    EXPECT_NEAR(PageValue(t, "Tie force on unit length of anchor"), num("Tie load", 1), 0.051);
    // A figure printed to one decimal can be 0.05 off, as 12.35 shown as 12.4; the further 0.001
    // leaves room for floating point error.
    EXPECT_NEAR(PageValue(t, "Design load for tie system"), num("Tie load", 1), 0.051);
    EXPECT_NEAR(PageValue(t, "Maximum axial load in a single tie"), num("Tie load - Limit in main bar", 1), 0.051);
    // Cell 2 is the allowable load, in the same row as the actual load in cell 1.
    EXPECT_NEAR(PageValue(t, "Allowable load in main section of tie"), num("Tie load - Limit in main bar", 2), 0.051);
    EXPECT_NEAR(PageValue(t, "Allowable load in threaded section of tie"),
                num("Tie load - Limit in threaded section", 2), 0.051);
    EXPECT_NEAR(PageValue(t, "Active force on anchor"), num("Active force per metre", 1), 0.051);
    EXPECT_NEAR(PageValue(t, "Passive resistance of anchor"), num("Passive force per metre", 1), 0.051);
    // The waling figures are compared only when the tool printed a bending row.
    if (rows.count("Main wall waling bending")) {
        EXPECT_NEAR(PageValue(t, "Actual bending moment"), num("Main wall waling bending", 1), 0.051);
        EXPECT_NEAR(PageValue(t, "Actual shear force"), num("Main wall waling shear", 1), 0.051);
    }
    // The page images stay in the folder until the next run clears it; the result of this command
    // is not checked.
    Shell("pdftoppm -r 60 -png " + Quote(pdf) + " " + Quote(dir + "/page"));
}
