// The analysis driver's rule for what it is asked for, the same as the page
// driver's: an analysis that did not run is a failure (status 1); a section
// that does not apply to the project (a tie or frames of a wall without
// props, deflections of an analysis with partial factors) says so in place
// of its results and is no failure (status 0).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/programstate.h"
#include "analysis/projectload.h"
#include "model/appstate.h"
#include "model/defaults.h"
#include "model/projectfile.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "shell_run.h"

namespace fs = std::filesystem;

namespace {

using shelltest::Lines;
using shelltest::Quote;

bool HasLine(const std::string& text, const std::string& line) {
    const auto lines = Lines(text);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Whether `second` is the line right after the line `first`.
bool LineFollows(const std::string& text, const std::string& first, const std::string& second) {
    const auto lines = Lines(text);
    const auto at = std::find(lines.begin(), lines.end(), first);
    return at != lines.end() && at + 1 != lines.end() && *(at + 1) == second;
}

class DriverSectionRules : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(shelltest::AnalyseTool())) GTEST_SKIP() << "no driver at " << shelltest::AnalyseTool();
        dir_ = shelltest::FreshFolder("tarq-section-rules-" +
                                      std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(dir_ / "TARQ" / "RYN");
        fs::copy_file(TARQ_BUILD_DIR "/STEEL449.LIB", dir_ / "TARQ" / "RYN" / "STEEL449.LIB");
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
        ResetProgramState(ResetKind::ProgramStart);
    }
    // An example changed by `change`, written into the test's folder.
    template <class Change>
    fs::path Write(const char* example, const std::string& name, Change change) {
        platform::testing::ScriptedBackend backend;
        ResetProgramState(ResetKind::ProgramStart);
        EXPECT_TRUE(OpenProject(std::string(TARQ_SOURCE_DIR "/examples/") + example, example));
        change();
        ProjectPath = (dir_ / name).string();
        EXPECT_TRUE(WriteProjectFile());
        ResetProgramState(ResetKind::ProgramStart);
        return dir_ / name;
    }
    shelltest::Output Analyse(const fs::path& file, const std::string& options) const {
        return shelltest::RunAnalyse(dir_, Quote(file.string()) + options, shelltest::Stderr::Apart);
    }
    fs::path dir_;
};

// No stage to analyse, or no soils: the analysis did not run, whatever was
// asked for, and standard error says why.
TEST_F(DriverSectionRules, AnAnalysisThatDidNotRunIsAFailure) {
    const fs::path noStage = Write("propped-clay.ryn", "nostage.ryn", [] {
        for (int i = 1; i <= kMaxStages; ++i) Stages[std::size_t(i)] = StageRecord{};
        ProjectHeader.StageCount = 0;
    });
    const fs::path noSoil = Write("cantilever-sand.ryn", "nosoil.ryn", [] { ProjectHeader.SoilCount = 0; });
    const struct {
        fs::path file;
        const char* box;
        const char* why;
    } projects[] = {
        {noStage, "No construction stages to analyse.", "the wall analysis did not run: no stage has been analysed"},
        {noSoil, "No soils data.", "the wall analysis did not run: the project has no soils data"},
    };
    for (const auto& p : projects) {
        for (const char* options : {"", " --design", " --tied --frames --slip --deflections"}) {
            SCOPED_TRACE(p.file.string() + options);
            const shelltest::Output r = Analyse(p.file, options);
            EXPECT_EQ(r.status, 1) << r.text << r.err;
            EXPECT_TRUE(LineFollows(r.text, p.box, "Unable to complete wall analysis.")) << r.text;
            EXPECT_TRUE(HasLine(r.err, std::string("tarq-analyse: ") + p.why)) << r.err;
        }
    }
}

// A wall without props has no tie and no frame: each says so, and the run
// (whose analysis and design stand) succeeds.
TEST_F(DriverSectionRules, ATieOrFramesOfAWallWithoutPropsDoNotApply) {
    const fs::path sand = fs::path(TARQ_SOURCE_DIR) / "examples" / "cantilever-sand.ryn";
    const struct {
        const char* option;
        const char* heading;
    } cases[] = {{" --tied", "Tied wall"}, {" --frames", "Frames"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        const shelltest::Output r = Analyse(sand, c.option);
        EXPECT_EQ(r.status, 0) << r.text << r.err;
        EXPECT_TRUE(LineFollows(r.text, c.heading, "Not designed: the project has no prop levels defined")) << r.text;
        EXPECT_TRUE(r.err.empty()) << r.err;
    }
    // Together with the design and the slip circles: still a success.
    const shelltest::Output all = Analyse(sand, " --design --tied --frames --slip");
    EXPECT_EQ(all.status, 0) << all.err;
}

// Partial factors above 1 (codes 7 and 8): the window and the report show
// no deflections, and the driver prints none either: the line saying so in
// place of the table, and no failure. Without factors the table is there.
TEST_F(DriverSectionRules, AFactoredAnalysisPrintsNoDeflectionTable) {
    const struct {
        const char* name;
        Integer code;
        bool table;
    } cases[] = {{"code 7", 7, false}, {"code 8", 8, false}, {"the example's own code", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = Write("cantilever-sand.ryn", "factored.ryn", [&] {
            if (c.code == 0) return;
            ProjectHeader.CodeOfPractice = c.code;
            ApplyCodePresets();
        });
        const shelltest::Output r = Analyse(file, " --deflections");
        EXPECT_EQ(r.status, 0) << r.text << r.err;
        EXPECT_EQ(HasLine(r.text, "Partial factors have been applied in the analysis and deflections will not be shown."),
                  !c.table)
            << r.text;
        EXPECT_EQ(HasLine(r.text, "Deflections not shown for analysis with partial factors applied"), !c.table)
            << r.text;
        bool heading = false;
        for (const std::string& line : Lines(r.text)) heading = heading || line.rfind("Level\t", 0) == 0;
        EXPECT_EQ(heading, c.table) << r.text;
    }
}

}  // namespace
