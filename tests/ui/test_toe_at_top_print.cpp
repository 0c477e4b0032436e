// Walls whose toe is at their top, through build/tarq-print and read back
// with pdftotext: the stage pages, the design page and the brief printout
// say why the analysis failed, never a factor of safety over 100 with zero
// forces and passing checks, and the driver exits 1.
//
// The files are the cantilever example with its toe at its top (length 8),
// with length 0 and the toe at the top, and with top and toe both at -1;
// the reader makes each the shortest wall, dug to its toe, whose analysis
// finds no solution. A "Pile toe level" stage at the top fails the analysis
// with its own reason.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "analysis/programstate.h"
#include "analysis/projectload.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/projectfile.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "print_driver_test.h"
#include "shell_run.h"

namespace fs = std::filesystem;

namespace {

using shelltest::Quote;

const char* const kExample = TARQ_SOURCE_DIR "/examples/cantilever-sand.ryn";

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class ToeAtTopPrint : public PrintDriverTest {
protected:
    void SetUp() override {
        SetUpFolder("tarq-toe-print-");
    }
    void TearDown() override {
        PrintDriverTest::TearDown();
        ResetProgramState(ResetKind::ProgramStart);
    }

    // The example with its wall's top, length and toe (the geometry block
    // follows the version and the 193-byte header) as given.
    std::string ExampleWith(float top, float length, float toe) {
        std::ifstream in(kExample, std::ios::binary);
        std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const float g[3] = {top, length, toe};
        std::memcpy(bytes.data() + 4 + 193, g, sizeof g);
        const fs::path path = dir_ / "toe.ryn";
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    struct Printed {
        int status = -1;
        std::string text;  // the pages, pdftotext -layout
        std::string err;
    };
    // `how` is "--pdf" with the sections, or "--brief".
    Printed Print(const std::string& project, const std::string& how, const std::string& sections = {}) {
        const std::string pdf = (dir_ / "out.pdf").string();
        fs::remove(pdf);
        Printed p;
        const shelltest::Output run = shelltest::Shell(
            Driver() + " " +
                Quote(project) + " " + how + " " + Quote(pdf) + (sections.empty() ? "" : " --sections " + sections),
            shelltest::Stderr::Apart);
        p.status = run.status;
        p.err = run.err;
        if (fs::exists(pdf)) p.text = shelltest::Shell("pdftotext -layout " + Quote(pdf) + " -", shelltest::Stderr::Discard).text;
        return p;
    }
};

TEST_F(ToeAtTopPrint, PagesAndBriefOfAToeAtTheTopSayTheAnalysisFailed) {
    const struct {
        const char* name;
        float top, length, toe;
    } cases[] = {
        {"toe at the top, length 8", 0, 8, 0},
        {"length 0, toe at the top", 0, 0, 0},
        {"top and toe both at -1", -1, 8, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = ExampleWith(c.top, c.length, c.toe);
        const Printed pages = Print(file, "--pdf", "diagram,table,graphs,design");
        EXPECT_EQ(pages.status, 1) << pages.err;
        EXPECT_TRUE(Contains(pages.text, "In construction stage 2 no solution was found")) << pages.text;
        EXPECT_TRUE(Contains(pages.text, "Not designed: the wall analysis failed")) << pages.text;
        EXPECT_FALSE(Contains(pages.text, ">100.00")) << pages.text;
        // The notice of what the reader amended goes to standard error.
        EXPECT_TRUE(Contains(pages.err, "Wall geometry: PileLength, now 1 m")) << pages.err;
        // The dig below the new toe is no amendment of the file: the
        // analysis says it digs to the toe, among its own warnings.
        const std::string notice = pages.err.substr(0, pages.err.find("Please check the data"));
        EXPECT_FALSE(Contains(notice, "below the pile toe")) << pages.err;
        EXPECT_TRUE(Contains(pages.err, "Wall analysis: Excavation in stage 2 is below the pile toe")) << pages.err;

        const Printed brief = Print(file, "--brief");
        EXPECT_EQ(brief.status, 1) << brief.err;
        EXPECT_TRUE(Contains(brief.text, "In construction stage 2 no solution was found")) << brief.text;
        EXPECT_FALSE(Contains(brief.text, ">100.00")) << brief.text;
    }
}

TEST_F(ToeAtTopPrint, TheBriefOfAToeStageAtTheTopGivesItsReason) {
    {
        platform::testing::ScriptedBackend quiet;
        ResetProgramState(ResetKind::ProgramStart);
        LoadCatalogues();
        ASSERT_TRUE(OpenProject(kExample, "cantilever-sand.ryn"));
        // A "Pile toe level" stage at the top before the surcharge and the excavation.
        Stages[3] = Stages[2];
        Stages[2] = Stages[1];
        Stages[1] = StageRecord{};
        Stages[1].Type = 15;
        Stages[1].Level = WallGeometry.PileTopLevel;
        ProjectHeader.StageCount = 3;
        ProjectPath = (dir_ / "stage.ryn").string();
        ASSERT_TRUE(WriteProjectFile());
    }
    const Printed brief = Print((dir_ / "stage.ryn").string(), "--brief");
    EXPECT_EQ(brief.status, 1) << brief.err;
    EXPECT_TRUE(Contains(brief.text, "In construction stage 3 the pile toe is not below the pile top: the wall has no"))
        << brief.text;
    EXPECT_FALSE(Contains(brief.text, ">100.00")) << brief.text;
}

}  // namespace
