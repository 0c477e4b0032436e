// The brief printout and the report pages of a wall with a prop above its
// top, through build/tarq-print and read back with pdftotext: the stages
// with the prop in place print "N/A", the warning naming the prop, the pile
// top, the stage inserting it and what to change stands with the results,
// nothing is designed for the prop, and the run fails (status 1), as
// tarq-analyse's does. A prop less than 1 mm above the top stands at the top
// and prints as any other. And the one rule of both drivers: an analysis that
// did not run fails whatever pages are asked for, and the frame pages of a
// wall without props say they do not apply, which is no failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "analysis/programstate.h"
#include "analysis/projectload.h"
#include "model/appstate.h"
#include "model/projectfile.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "print_driver_test.h"
#include "shell_run.h"

namespace fs = std::filesystem;

namespace {

using shelltest::Quote;

using shelltest::Words;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class PropAboveWallPrint : public PrintDriverTest {
protected:
    void SetUp() override {
        SetUpFolder("tarq-prop-above-print-");
        if (IsSkipped()) return;
        platform::testing::ScriptedBackend backend;
        LoadCatalogues();
    }
    // The propped clay example (prop at -1.00 inserted in stage 3, stages 2
    // and 5 analysed) with its wall from `top` down 15 m.
    fs::path WriteClay(float top) {
        platform::testing::ScriptedBackend backend;
        EXPECT_TRUE(OpenProject(TARQ_SOURCE_DIR "/examples/propped-clay.ryn", "propped-clay.ryn"));
        WallGeometry.PileTopLevel = top;
        WallGeometry.PileLength = 15;
        WallGeometry.PileToeLevel = top - 15;
        const fs::path file = dir_ / "clay.ryn";
        ProjectPath = file.string();
        EXPECT_TRUE(WriteProjectFile());
        ResetProgramState(ResetKind::ProgramStart);
        return file;
    }
    struct Printed {
        int status = -1;
        std::string words;  // the pages' words, one blank between them
    };
    Printed Print(const fs::path& project, const std::string& what) {
        const std::string pdf = (dir_ / "out.pdf").string();
        fs::remove(pdf);
        Printed p;
        p.status = shelltest::Shell(Driver() + " " + Quote(project.string()) + " " + what + " " + Quote(pdf),
                                    shelltest::Stderr::Discard)
                       .status;
        if (fs::exists(pdf))
            p.words = Words(shelltest::Shell("pdftotext -layout " + Quote(pdf) + " -", shelltest::Stderr::Discard).text);
        return p;
    }
};

TEST_F(PropAboveWallPrint, TheBriefAndThePagesGiveNoResultsForStagesWithThePropAndFail) {
    const struct {
        const char* name;
        float top;
        const char* prop;  // the prop and the top as the texts give them
        const char* pileTop;
    } cases[] = {
        {"1 mm above the top", -1.001f, "-1.000", "-1.001"},
        {"0.1 m above the top", -1.1f, "-1.00", "-1.10"},
        {"1 m above the top", -2, "-1.00", "-2.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = WriteClay(c.top);
        const std::string warning =
            std::string("The prop at ") + c.prop + ", inserted in stage 3, is above the pile top at " + c.pileTop +
            ": it has no wall to hold and takes no part in the analysis, and stage 5, in which it is in place, has no "
            "results (FOS, toe level and forces not determined). Lower the prop to the pile top or below it, or raise "
            "the pile top to the prop.";
        const Printed brief = Print(file, "--brief");
        EXPECT_EQ(brief.status, 1);
        EXPECT_TRUE(Has(brief.words, warning)) << brief.words;
        // Stage 5's row: its number then "N/A" for FOS, toe, moment, shear
        // and the prop.
        EXPECT_TRUE(Has(brief.words, " 5 N/A N/A N/A N/A N/A ")) << brief.words;
        EXPECT_FALSE(Has(brief.words, "does not lie on the wall model")) << brief.words;
        // With the top at -2.00 nothing is retained in stage 2 (its dig at
        // -1.50 lies above the ground at the wall top): no disturbing
        // moment, no embedment needed below -2.00, no forces.
        if (c.top == -2) { EXPECT_TRUE(Has(brief.words, " 2 >100.00 -2.00 0.0 0.0 ")) << brief.words; }

        const Printed pages = Print(file, "--sections table,design,tied-all,cofferdam-check --stages all --pdf");
        EXPECT_EQ(pages.status, 1);
        EXPECT_TRUE(Has(pages.words, warning)) << pages.words;
        const std::string notDesigned =
            std::string("Not designed: the prop at ") + c.prop + " is above the pile top at " + c.pileTop +
            " and holds no wall";
        EXPECT_TRUE(Has(pages.words, "Tied Wall Design " + notDesigned)) << pages.words;
        EXPECT_TRUE(Has(pages.words, "Frame 1 " + notDesigned)) << pages.words;
    }

    // 0.1 mm above the top: at the top, printed and designed as usual.
    const fs::path atTop = WriteClay(-1.0001f);
    const Printed brief = Print(atTop, "--brief");
    EXPECT_EQ(brief.status, 0) << brief.words;
    EXPECT_FALSE(Has(brief.words, "N/A")) << brief.words;
    EXPECT_FALSE(Has(brief.words, "above the pile top")) << brief.words;
}

// Pages asked for on a project whose analysis did not run (no stage to
// analyse): a failure, even for pages that need no results.
TEST_F(PropAboveWallPrint, AnAnalysisThatDidNotRunFailsEveryRun) {
    platform::testing::ScriptedBackend backend;
    ASSERT_TRUE(OpenProject(TARQ_SOURCE_DIR "/examples/propped-clay.ryn", "propped-clay.ryn"));
    for (int i = 1; i <= kMaxStages; ++i) Stages[std::size_t(i)] = StageRecord{};
    ProjectHeader.StageCount = 0;
    const fs::path file = dir_ / "nostage.ryn";
    ProjectPath = file.string();
    ASSERT_TRUE(WriteProjectFile());
    ResetProgramState(ResetKind::ProgramStart);
    for (const char* what : {"--brief", "--sections input --pdf", "--sections tied-all --pdf"}) {
        SCOPED_TRACE(what);
        const std::string pdf = (dir_ / "out.pdf").string();
        const shelltest::Output r = shelltest::Shell(Driver() + " " + Quote(file.string()) + " " + what + " " + Quote(pdf),
                                                     shelltest::Stderr::Apart);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_TRUE(Has(r.err, "tarq-print: the wall analysis did not run: no stage has been analysed\n")) << r.err;
    }
}

// The frame pages of a wall without props: one page saying they do not
// apply, and no failure, as the tied wall's page.
TEST_F(PropAboveWallPrint, FramePagesOfAWallWithoutPropsDoNotApply) {
    const fs::path sand = fs::path(TARQ_SOURCE_DIR) / "examples" / "cantilever-sand.ryn";
    for (const char* sections : {"cofferdam-check", "cofferdam-forces", "cofferdam-layouts", "tied-all"}) {
        SCOPED_TRACE(sections);
        const Printed p = Print(sand, std::string("--sections ") + sections + " --pdf");
        EXPECT_EQ(p.status, 0);
        EXPECT_TRUE(Has(p.words, "Not designed: the project has no prop levels defined")) << p.words;
    }
}

}  // namespace
