// Both command-line drivers as they start on a new machine: the permissible
// stress table is found by the one rule (the data folder, else beside the
// program), whatever stands in the data folder under its name; and the
// page driver's --first-page takes the page number box's range only.
//
// Every run goes through `timeout`, so a driver that waited on a pipe would
// end with status 124 instead of hanging the test run.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell_run.h"

namespace fs = std::filesystem;

namespace {

using shelltest::Cells;
using shelltest::Lines;
using shelltest::Output;
using shelltest::Quote;

const std::string kBuild = TARQ_BUILD_DIR;
const std::string kAnalyse = kBuild + "/tarq-analyse";
const std::string kPrint = kBuild + "/tarq-print";
const std::string kCofferdam = std::string(TARQ_SOURCE_DIR) + "/examples/braced-cofferdam.ryn";
const std::string kCantilever = std::string(TARQ_SOURCE_DIR) + "/examples/cantilever-sand.ryn";

// Runs a driver with `home` as its home and data folder base.
Output RunDriver(const fs::path& home, const std::string& command) {
    return shelltest::Shell("QT_QPA_PLATFORM=offscreen XDG_DATA_HOME=" + Quote(home.string()) + " HOME=" +
                                Quote(home.string()) + " timeout 300 " + command + " </dev/null",
                            shelltest::Stderr::Apart);
}

// The Pbc cells (column 13) of every check row of --frames output.
std::vector<std::string> PbcCells(const std::string& out) {
    std::vector<std::string> cells;
    bool inChecks = false;
    for (const std::string& line : Lines(out)) {
        const auto c = Cells(line);
        if (!c.empty() && c[0] == "Check") {
            inChecks = c.size() > 12 && c[12] == "Pbc N/mm2";
            continue;
        }
        if (c.size() < 24) {
            inChecks = false;
            continue;
        }
        if (inChecks) cells.push_back(c[12]);
    }
    return cells;
}

class DriversStartUp : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kAnalyse) || !fs::exists(kPrint)) GTEST_SKIP() << "drivers not built";
        ASSERT_TRUE(fs::exists(kBuild + "/STEEL449.LIB")) << "no table beside the drivers";
        root_ = shelltest::FreshFolder(std::string("tarq-drivers-") +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    fs::path root_;
};

// The analysis driver, from a data folder holding the table, from an empty
// one, and from one where a pipe or a folder stands under the table's name:
// always the table beside the program when the data folder has none, so the
// same output every time, every Pbc a stress within the supplied table's
// bounds (32 to 230 N/mm2), no reinstall message and status 0.
TEST_F(DriversStartUp, TheAnalysisDriverFindsTheTableBesideItself) {
    const char* kinds[] = {"the table in the data folder", "no data folder yet", "a pipe under the table's name",
                           "a folder under the table's name"};
    std::string reference;
    for (int kind = 0; kind < 4; ++kind) {
        const fs::path home = root_ / std::to_string(kind);
        fs::create_directories(home);
        const fs::path data = home / "TARQ" / "RYN";
        const fs::path table = data / "STEEL449.LIB";
        if (kind != 1) fs::create_directories(data);
        if (kind == 0) fs::copy_file(kBuild + "/STEEL449.LIB", table);
        if (kind == 2) {
            ASSERT_EQ(::mkfifo(table.c_str(), 0600), 0);
        }
        if (kind == 3) fs::create_directory(table);
        const Output r = RunDriver(home, Quote(kAnalyse) + " " + Quote(kCofferdam) + " --frames");
        EXPECT_EQ(r.status, 0) << kinds[kind] << ": " << r.err;
        EXPECT_EQ(r.err.find("reinstall"), std::string::npos) << kinds[kind] << ": " << r.err;
        const auto pbc = PbcCells(r.text);
        // Two frames, six check rows each.
        EXPECT_EQ(pbc.size(), 12u) << kinds[kind];
        for (const std::string& cell : pbc) {
            ASSERT_NE(cell, "not determined") << kinds[kind];
            const double v = std::stod(cell);
            EXPECT_GE(v, 32.0) << kinds[kind];
            EXPECT_LE(v, 230.0) << kinds[kind];
        }
        if (kind == 0) {
            reference = r.text;
        } else {
            EXPECT_EQ(r.text, reference) << kinds[kind];
        }
        // The driver never puts a table into the data folder.
        if (kind == 1) {
            EXPECT_FALSE(fs::exists(table)) << kinds[kind];
        }
        if (kind == 2) {
            EXPECT_TRUE(fs::is_fifo(fs::symlink_status(table)));
        }
    }
}

// The page driver by the same rule, from an empty data folder and from one
// with a pipe under the table's name: the frame check pages with no
// reinstall message.
TEST_F(DriversStartUp, ThePageDriverFindsTheTableBesideItself) {
    for (const bool pipe : {false, true}) {
        const fs::path home = root_ / (pipe ? "pipe" : "empty");
        const fs::path table = home / "TARQ" / "RYN" / "STEEL449.LIB";
        fs::create_directories(home);
        if (pipe) {
            fs::create_directories(table.parent_path());
            ASSERT_EQ(::mkfifo(table.c_str(), 0600), 0);
        }
        const fs::path pdf = home / "check.pdf";
        const Output r = RunDriver(home, Quote(kPrint) + " " + Quote(kCofferdam) + " --pdf " + Quote(pdf.string()) +
                                       " --sections cofferdam-check");
        EXPECT_EQ(r.status, 0) << pipe << ": " << r.err;
        EXPECT_EQ(r.err.find("reinstall"), std::string::npos) << r.err;
        EXPECT_TRUE(fs::exists(pdf)) << pipe;
        if (!pipe) {
            EXPECT_FALSE(fs::exists(table));
        } else {
            EXPECT_TRUE(fs::is_fifo(fs::symlink_status(table)));
        }
    }
}

// --first-page takes what the Printing tab's page number box keeps: a whole
// number from 1 to 900. Anything else is a wrong command line (status 2, the
// usage, no file written); a number in range numbers the first page.
TEST_F(DriversStartUp, TheFirstPageIsAWholeNumberFrom1To900) {
    const fs::path home = root_ / "home";
    fs::create_directories(home);
    for (const char* wrong : {"abc", "99999", "0", "901", "-5", "2.5", "12x", "", " 7", "+3"}) {
        const fs::path pdf = root_ / "wrong.pdf";
        const Output r = RunDriver(home, Quote(kPrint) + " " + Quote(kCantilever) + " --pdf " + Quote(pdf.string()) +
                                       " --sections input --first-page " + Quote(wrong));
        EXPECT_EQ(r.status, 2) << "'" << wrong << "': " << r.err;
        EXPECT_NE(r.err.find("usage: tarq-print"), std::string::npos) << "'" << wrong << "'";
        EXPECT_NE(r.err.find("--first-page takes a whole number from 1 to 900"), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(pdf)) << "'" << wrong << "'";
    }
    for (const int first : {1, 37, 900}) {
        const fs::path pdf = root_ / ("first" + std::to_string(first) + ".pdf");
        const Output r = RunDriver(home, Quote(kPrint) + " " + Quote(kCantilever) + " --pdf " + Quote(pdf.string()) +
                                       " --sections input --first-page " + std::to_string(first));
        ASSERT_EQ(r.status, 0) << first << ": " << r.err;
        // The first page's header: "Page No" then the number.
        const Output text = shelltest::Shell("pdftotext -l 1 -layout " + Quote(pdf.string()) + " -",
                                             shelltest::Stderr::Discard);
        ASSERT_EQ(text.status, 0);
        bool numbered = false;
        for (const std::string& line : Lines(text.text)) {
            const std::size_t at = line.find("Page No");
            if (at == std::string::npos) continue;
            std::string rest = line.substr(at + 7);
            rest.erase(0, rest.find_first_not_of(' '));
            numbered = rest.rfind(std::to_string(first), 0) == 0 &&
                       (rest.size() == std::to_string(first).size() || rest[std::to_string(first).size()] == ' ');
        }
        EXPECT_TRUE(numbered) << first << ":\n" << text.text;
    }
}

// Both drivers copied into a folder of their own, away from the table built
// beside them, with an empty data folder: the table is nowhere. The frame
// checks cannot be made, so the run fails (status 1) although the pages and
// the results print, and the message says so once, in the program's own words
// first, then every folder looked in: the data folder, the program's folder
// and the installation's share folder. With the table put in that share
// folder the same runs succeed without a word about it.
TEST_F(DriversStartUp, DriversAwayFromTheirTableSayWhereTheyLookedAndFail) {
    const fs::path prefix = root_ / "prefix";
    const fs::path bin = prefix / "bin";
    const fs::path share = prefix / "share" / "tarq-velmora";
    fs::create_directories(bin);
    fs::create_directories(share);
    for (const std::string& driver : {kAnalyse, kPrint})
        fs::copy_file(driver, bin / fs::path(driver).filename());
    const std::string analyse = (bin / "tarq-analyse").string(), print = (bin / "tarq-print").string();
    const fs::path home = root_ / "home";
    fs::create_directories(home);
    const std::string data = (home / "TARQ" / "RYN").string() + "/";
    const std::string message = "An error occured while loading data from file " + data +
                                "STEEL449.LIB\nPlease reinstall this file\nSTEEL449.LIB was looked for in:\n" + data +
                                "\n" + bin.string() + "/\n" + bin.string() + "/../share/tarq-velmora\n";
    auto count = [](const std::string& text, const std::string& part) {
        int n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    };
    const std::string pdf = Quote((root_ / "frames.pdf").string());
    struct Case {
        const char* what;
        std::string command;
        bool checkPages;  // the report prints the frame check pages
    };
    const Case cases[] = {
        {"tarq-print cofferdam-all", Quote(print) + " " + Quote(kCofferdam) + " --pdf " + pdf + " --sections cofferdam-all",
         true},
        {"tarq-print cofferdam-check", Quote(print) + " " + Quote(kCofferdam) + " --pdf " + pdf +
                                           " --sections cofferdam-check",
         true},
        {"tarq-analyse --frames", Quote(analyse) + " " + Quote(kCofferdam) + " --frames", false},
    };
    for (const bool installed : {false, true}) {
        if (installed) fs::copy_file(kBuild + "/STEEL449.LIB", share / "STEEL449.LIB");
        for (const Case& c : cases) {
            fs::remove(root_ / "frames.pdf");
            const Output r = RunDriver(home, c.command);
            const std::string what = std::string(c.what) + (installed ? " (installed)" : " (nowhere)");
            EXPECT_EQ(r.status, installed ? 0 : 1) << what << ": " << r.err;
            EXPECT_EQ(count(r.err, "Please reinstall this file"), installed ? 0 : 1) << what << ": " << r.err;
            if (!installed) {
                EXPECT_EQ(count(r.err, message), 1) << what << ": " << r.err;
            }
            if (c.checkPages) {
                EXPECT_TRUE(fs::exists(root_ / "frames.pdf")) << what;
                EXPECT_EQ(count(r.err, "could not be determined and print as \"n/d\""), installed ? 0 : 1)
                    << what << ": " << r.err;
            } else {
                // The rolled sections' rows need the table; a tube's does not.
                const auto pbc = PbcCells(r.text);
                EXPECT_EQ(pbc.size(), 12u) << what;
                EXPECT_EQ(std::count(pbc.begin(), pbc.end(), "not determined") > 0, !installed) << what;
            }
        }
    }
    // The driver never puts a table into the data folder.
    EXPECT_FALSE(fs::exists(data + "STEEL449.LIB"));
}

// The page driver writes its pages and drawings to files and nothing to
// standard output, in every mode: a full standard output (/dev/full) or a
// closed one has nothing to lose, so the status is what it is with standard
// output open. With standard output and standard error both closed, a file
// the driver opens never takes their place: the drawing written is the same
// file, byte for byte, with no message in it.
TEST_F(DriversStartUp, ThePageDriverWritesNothingToStandardOutput) {
    const fs::path home = root_ / "home";
    fs::create_directories(home);
    auto file = [&](const std::string& name) { return Quote((root_ / name).string()); };
    const std::string project = Quote(kCofferdam) + " ";
    const std::string modes[] = {
        "--selftest --dxf test " + file("test.dxf"),
        project + "--pdf " + file("report.pdf") + " --sections input,cofferdam-check",
        project + "--brief " + file("brief.pdf"),
        project + "--dxf section " + file("section.dxf"),
        project + "--bmp plan " + file("plan.bmp"),
    };
    for (const std::string& mode : modes) {
        const Output open = RunDriver(home, Quote(kPrint) + " " + mode);
        EXPECT_EQ(open.status, 0) << mode << ": " << open.err;
        EXPECT_EQ(open.text, "") << mode;
        for (const char* sink : {">/dev/full", ">&-"}) {
            const Output r = RunDriver(home, Quote(kPrint) + " " + mode + " " + sink);
            EXPECT_EQ(r.status, 0) << mode << " " << sink << ": " << r.err;
            EXPECT_EQ(r.err.find("standard output"), std::string::npos) << mode << " " << sink << ": " << r.err;
        }
    }
    auto slurp = [](const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    };
    const Output open = RunDriver(home, Quote(kPrint) + " " + project + "--dxf frame1 " + file("open.dxf"));
    ASSERT_EQ(open.status, 0) << open.err;
    // Through a shell of its own, so that standard error stays closed.
    const Output closed = RunDriver(home, "bash -c \"" + Quote(kPrint) + " " + project + "--dxf frame1 " +
                                              file("closed.dxf") + " >&- 2>&-\"");
    EXPECT_EQ(closed.status, 0);
    EXPECT_FALSE(slurp(root_ / "open.dxf").empty());
    EXPECT_EQ(slurp(root_ / "closed.dxf"), slurp(root_ / "open.dxf"));
}

}  // namespace
