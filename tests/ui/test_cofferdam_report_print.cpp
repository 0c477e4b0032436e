// The cofferdam pages of an example project's report through build/tarq-print,
// read back with pdftotext: the pages of the section, and every figure of the
// design check pages and the force diagram captions equal to what
// tarq-analyse --frames gives for the same frames.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

struct Output {
    int status = -1;
    std::string text;
};

Output Shell(const std::string& command) {
    Output out;
    FILE* p = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (!p) return out;
    std::array<char, 4096> buf{};
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.text.append(buf.data(), n);
    const int rc = ::pclose(p);
    out.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

std::string Quote(const std::string& s) { return "'" + s + "'"; }

std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> cells;
    std::stringstream ss(text);
    std::string c;
    while (std::getline(ss, c, sep)) cells.push_back(c);
    return cells;
}

// A word of a line and the position just after its last character.
struct Word {
    std::string text;
    std::size_t end = 0;
};

std::vector<Word> Words(const std::string& line) {
    std::vector<Word> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (i > start) out.push_back({line.substr(start, i - start), i});
    }
    return out;
}

bool IsNumber(const std::string& s, double& v) {
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return !s.empty() && end == s.c_str() + s.size();
}

// What tarq-analyse --frames gives: per frame, the check rows by caption (22
// values each) and the largest shear of the walings and axial force of any
// member.
struct FrameResults {
    std::map<std::string, std::vector<double>> checks;
    double shear = 0, axial = 0;
};

std::map<int, FrameResults> ReadAnalysis(const std::string& text) {
    std::map<int, FrameResults> frames;
    int frame = 0;
    for (const std::string& line : Split(text, '\n')) {
        if (line.rfind("Frame ", 0) == 0) {
            frame = std::atoi(line.c_str() + 6);
            frames[frame];
            continue;
        }
        if (frame == 0) continue;
        const auto cells = Split(line, '\t');
        double v = 0;
        if (cells.size() == 6 && IsNumber(cells[0], v)) {  // member, kind, end, axial, shear, moment
            const double axial = std::fabs(std::stod(cells[3])), shear = std::fabs(std::stod(cells[4]));
            frames[frame].axial = std::max(frames[frame].axial, axial);
            if (cells[1] == "waling") frames[frame].shear = std::max(frames[frame].shear, shear);
        } else if (cells.size() == 24 && cells[0] != "Check") {
            std::vector<double> values;
            for (int k = 1; k <= 22; ++k) values.push_back(std::stod(cells[std::size_t(k)]));
            frames[frame].checks[cells[0]] = values;
        }
    }
    return frames;
}

// The check table's property of a row label of the check pages, 1..22; 0 for
// no row.
int PropertyOf(const std::string& label) {
    static const char* const kLabels[22] = {
        "Axial Force",          "Bending Moment XX",  "Bending Moment YY",  "Shear Force",
        "Cross Sectional Area", "Shear Area",         "Section Modulus XX", "Section Modulus YY",
        "Effective Length",     "Slenderness Ratio",  "D/T Ratio",          "Pbc",
        "Pc",                   "Pq",                 "Fbc",                "Fc",
        "Fq",                   "Bending stress check", "Axial stress check", "Shear stress check",
        "Combined bending and axial", "Combined bending and shear"};
    for (int k = 0; k < 22; ++k) {
        const std::string l = kLabels[k];
        if (label.rfind(l, 0) == 0 && (label.size() == l.size() || label[l.size()] == ' ')) return k + 1;
    }
    return 0;
}

class CofferdamReportPrint : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string build = TARQ_BUILD_DIR;
        print_ = build + "/tarq-print";
        analyse_ = build + "/tarq-analyse";
        project_ = build + "/../examples/braced-cofferdam.ryn";
        if (!std::filesystem::exists(print_) || !std::filesystem::exists(analyse_)) GTEST_SKIP() << "no tools";
        if (!std::filesystem::exists(project_)) GTEST_SKIP() << "no " << project_;
        if (Shell("which pdfinfo pdftotext").status != 0) GTEST_SKIP() << "no poppler tools";
        // A folder of each test's own (ctest runs the tests of this file at
        // once), which is also the tools' home: the settings they write stay
        // there, and the steel stresses are the build's.
        dir_ = build + "/test-cofferdam-report-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ + "/TARQ/RYN");
        std::filesystem::copy_file(build + "/STEEL449.LIB", dir_ + "/TARQ/RYN/STEEL449.LIB");
        env_ = "HOME=" + Quote(dir_) + " XDG_DATA_HOME=" + Quote(dir_) + " ";
    }
    // The pages of the report of `sections`, as text laid out.
    std::vector<std::string> Print(const std::string& sections, int& pages) {
        const std::string pdf = dir_ + "/" + sections + ".pdf";
        Output r = Shell(env_ + Quote(print_) + " " + Quote(project_) + " --pdf " + Quote(pdf) + " --sections " + sections);
        EXPECT_EQ(r.status, 0) << r.text;
        Output info = Shell("pdfinfo " + Quote(pdf));
        pages = -1;
        for (const std::string& line : Split(info.text, '\n'))
            if (line.rfind("Pages:", 0) == 0) pages = std::atoi(line.c_str() + 6);
        Output text = Shell("pdftotext -layout " + Quote(pdf) + " -");
        EXPECT_EQ(text.status, 0);
        std::vector<std::string> out = Split(text.text, '\f');
        if (!out.empty() && out.back().find_first_not_of(" \n") == std::string::npos) out.pop_back();
        return out;
    }
    std::string print_, analyse_, project_, dir_, env_;
};

int FrameRef(const std::string& page) {
    const std::size_t at = page.find("Frame ref.");
    return at == std::string::npos ? 0 : std::atoi(page.c_str() + at + 10);
}

// Every page of the section: the input page, for each of the two frames its
// own page, three force diagram pages and two check pages, the cross section,
// the plan and a layout page for each frame. A frame's own page comes with
// its other pages whatever is chosen of them.
TEST_F(CofferdamReportPrint, SectionPages) {
    int pages = 0;
    const std::vector<std::string> all = Print("cofferdam-all", pages);
    EXPECT_EQ(pages, 1 + 2 * (1 + 3 + 2) + 1 + 1 + 2);
    ASSERT_EQ(static_cast<int>(all.size()), pages);
    EXPECT_NE(all[0].find("Wall plan geometry"), std::string::npos);
    EXPECT_NE(all[0].find("Frame Analysis Parameters"), std::string::npos);
    const char* const perFrame[] = {"Waling Section", "Bending moment diagram", "Shear Force diagram", "Axial force diagram",
                                    "Frame Design Checks, Waling Members", "Frame Design Checks, Strut Members"};
    for (int f = 0; f < 2; ++f)
        for (int k = 0; k < 6; ++k) {
            const std::string& page = all[std::size_t(1 + 6 * f + k)];
            EXPECT_NE(page.find(perFrame[k]), std::string::npos) << f << " " << k;
            EXPECT_EQ(FrameRef(page), f + 1);
        }
    EXPECT_NE(all[13].find("Typical cross section through wall"), std::string::npos);
    EXPECT_NE(all[14].find("Plan on wall layout"), std::string::npos);
    EXPECT_NE(all[15].find("Typical plan on frame 1 at level -1.00m"), std::string::npos);
    EXPECT_NE(all[16].find("Typical plan on frame 2 at level -4.00m"), std::string::npos);

    Print("cofferdam-check", pages);
    EXPECT_EQ(pages, 2 * (1 + 2));
    Print("cofferdam-input", pages);
    EXPECT_EQ(pages, 1 + 2);
}

// The figures of the check pages and the largest shear and axial force of
// the diagram captions are those of the design the analysis tool reports.
TEST_F(CofferdamReportPrint, FiguresAgreeWithTheAnalysisTool) {
    Output a = Shell(env_ + Quote(analyse_) + " " + Quote(project_) + " --frames");
    ASSERT_EQ(a.status, 0) << a.text;
    const std::map<int, FrameResults> frames = ReadAnalysis(a.text);
    ASSERT_EQ(frames.size(), 2u);

    int pages = 0;
    const std::vector<std::string> all = Print("cofferdam-forces,cofferdam-check", pages);
    ASSERT_EQ(pages, 2 * (1 + 3 + 2));
    int checked = 0, captions = 0;
    for (const std::string& page : all) {
        const int frame = FrameRef(page);
        ASSERT_TRUE(frames.count(frame)) << page;
        const FrameResults& r = frames.at(frame);

        for (const char* caption : {"Shear Force diagram", "Axial force diagram"}) {
            if (page.find(caption) == std::string::npos) continue;
            const std::size_t at = page.find("Max value ");
            ASSERT_NE(at, std::string::npos);
            const double shown = std::atof(page.c_str() + at + 10);
            const double v = std::string(caption) == "Shear Force diagram" ? r.shear : r.axial;
            EXPECT_NEAR(shown, std::floor(v), 1.0) << caption << " of frame " << frame;
            EXPECT_LE(shown, v + 1e-3);
            ++captions;
        }

        const bool walings = page.find("Frame Design Checks, Waling Members") != std::string::npos;
        const bool struts = page.find("Frame Design Checks, Strut Members") != std::string::npos;
        if (!walings && !struts) continue;
        const std::vector<std::string> rows = walings
            ? std::vector<std::string>{"Waling axial", "Waling hog BM", "Waling sag BM", "Waling shear"}
            : std::vector<std::string>{"Corner brace", "Width struts", "Length struts"};
        const std::vector<std::string> lines = Split(page, '\n');
        // The member columns end where their last heading word ends.
        std::vector<std::size_t> columnEnds;
        for (const std::string& line : lines) {
            const auto words = Words(line);
            if (!words.empty() && (words[0].text == "Force" || words[0].text == "Braces")) {
                for (const Word& w : words) columnEnds.push_back(w.end);
                break;
            }
        }
        ASSERT_EQ(columnEnds.size(), rows.size()) << page;
        std::map<std::pair<int, int>, double> printed;  // (column, property) -> value
        for (const std::string& line : lines) {
            const auto words = Words(line);
            std::string label;
            std::vector<Word> numbers;
            for (const Word& w : words) {
                double v = 0;
                if (IsNumber(w.text, v)) numbers.push_back(w);
                else if (numbers.empty()) label += (label.empty() ? "" : " ") + w.text;
            }
            const int k = PropertyOf(label);
            if (k == 0) continue;
            for (const Word& n : numbers) {
                int best = 0;
                for (std::size_t c = 1; c < columnEnds.size(); ++c) {
                    const auto d = [&](std::size_t i) { return std::labs(long(columnEnds[i]) - long(n.end)); };
                    if (d(c) < d(std::size_t(best))) best = static_cast<int>(c);
                }
                EXPECT_FALSE(printed.count({best, k})) << line;
                printed[{best, k}] = std::stod(n.text);
            }
        }
        for (std::size_t c = 0; c < rows.size(); ++c) {
            const auto found = r.checks.find(rows[c]);
            for (int k = 1; k <= 22; ++k) {
                const auto p = printed.find({static_cast<int>(c), k});
                if (found == r.checks.end()) {
                    // A member the frame does not have: its column is blank.
                    EXPECT_TRUE(p == printed.end()) << rows[c] << " property " << k;
                    continue;
                }
                const double v = std::fabs(found->second[std::size_t(k - 1)]);
                if (k >= 18) {
                    ASSERT_TRUE(p != printed.end()) << rows[c] << " property " << k << " of frame " << frame;
                    EXPECT_NEAR(p->second, v, 0.0051) << rows[c] << " property " << k << " of frame " << frame;
                } else if (p == printed.end()) {
                    // Only a value that comes to zero prints nothing.
                    EXPECT_LT(v, 0.5) << rows[c] << " property " << k << " of frame " << frame;
                } else {
                    EXPECT_NEAR(p->second, v, 0.5001) << rows[c] << " property " << k << " of frame " << frame;
                }
                ++checked;
            }
        }
    }
    // Two frames, each with four waling rows and two strut rows of 22 values.
    EXPECT_EQ(checked, 2 * 6 * 22);
    EXPECT_EQ(captions, 4);
    Shell("pdftoppm -r 60 -png " + Quote(dir_ + "/cofferdam-forces,cofferdam-check.pdf") + " " +
          Quote(dir_ + "/page"));
}

}  // namespace
