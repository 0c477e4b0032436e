// A prop above the top of the wall holds no wall: the stage's wall and prop
// forces are refused as for a prop below the wall model's toe, and the wall
// is not designed on them. Through tarq-analyse, on the propped clay
// example (a prop at -1.00) with its wall moved down.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "analysis/programstate.h"
#include "analysis/projectload.h"
#include "model/appstate.h"
#include "model/catalogues.h"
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

// The example with its wall from `top` down to `toe`.
void WriteClayWall(const fs::path& file, float top, float toe) {
    platform::testing::ScriptedBackend backend;
    ResetProgramState(ResetKind::ProgramStart);
    ASSERT_TRUE(OpenProject(TARQ_SOURCE_DIR "/examples/propped-clay.ryn", "propped-clay.ryn"));
    WallGeometry.PileTopLevel = top;
    WallGeometry.PileLength = top - toe;
    WallGeometry.PileToeLevel = toe;
    ProjectPath = file.string();
    ASSERT_TRUE(WriteProjectFile());
    ResetProgramState(ResetKind::ProgramStart);
}

TEST(PropAboveWall, IsRefusedLikeAPropOffTheWallModel) {
    if (!fs::exists(shelltest::AnalyseTool())) GTEST_SKIP() << "no driver at " << shelltest::AnalyseTool();
    const fs::path dir = shelltest::FreshFolder("tarq-prop-above-wall");
    fs::create_directories(dir / "TARQ" / "RYN");
    fs::copy_file(TARQ_BUILD_DIR "/STEEL449.LIB", dir / "TARQ" / "RYN" / "STEEL449.LIB");
    const std::string refusal =
        "In the analysis of stage number 5 the wall and prop forces are not determined: prop 1 does not lie on the "
        "wall model.";
    const struct {
        const char* name;
        float top, toe;
        bool refused;
    } cases[] = {
        {"the example, the prop 1 m below the top", 0, -15, false},
        {"the prop at the top", -1, -16, false},
        {"the prop 1 m above the top", -2, -17, true},
        {"the prop 1 mm above the top", -1.001f, -16, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / "clay.ryn";
        WriteClayWall(file, c.top, c.toe);
        const shelltest::Output plain = shelltest::RunAnalyse(dir, Quote(file.string()), shelltest::Stderr::Apart);
        const auto lines = Lines(plain.text);
        ASSERT_GE(lines.size(), 4u) << plain.text;
        EXPECT_EQ(Cells(lines[0]).back(), "Prop at -1.00");
        const auto stage5 = Cells(lines[2]);
        ASSERT_EQ(stage5.size(), 6u) << lines[2];
        ASSERT_EQ(stage5[0], "5");
        EXPECT_EQ(Contains(plain.text, refusal), c.refused) << plain.text;
        // No force where the prop has no wall: the stage's and the envelope's
        // prop columns say so.
        EXPECT_EQ(stage5[5] == "N/A", c.refused) << lines[2];
        EXPECT_EQ(Cells(lines[3])[5] == "N/A", c.refused) << lines[3];

        // The wall is not designed on such forces, nor are deflections given
        // for them, and the driver says the run failed.
        const shelltest::Output design =
            shelltest::RunAnalyse(dir, Quote(file.string()) + " --design", shelltest::Stderr::Apart);
        EXPECT_EQ(design.status, c.refused ? 1 : 0) << design.text << design.err;
        EXPECT_EQ(Contains(design.text, "\tpass"), !c.refused) << design.text;
        EXPECT_EQ(Contains(design.text, "the wall cannot be designed."), c.refused) << design.text;
        const shelltest::Output deflections =
            shelltest::RunAnalyse(dir, Quote(file.string()) + " --deflections", shelltest::Stderr::Apart);
        EXPECT_EQ(deflections.status, c.refused ? 1 : 0) << deflections.text << deflections.err;

        // Nor is the tie or the frame of a prop whose force that stage did
        // not give: no load of 0 is designed for.
        const std::string why =
            "the wall forces of stage 5, in which the prop at -1.00 is in place, could not be determined";
        const struct {
            const char* option;
            const char* designed;  // what only a design prints
        } designs[] = {{" --tied", "\tpass"}, {" --frames", "\twaling\t"}};
        for (const auto& [option, designed] : designs) {
            SCOPED_TRACE(option);
            const shelltest::Output run =
                shelltest::RunAnalyse(dir, Quote(file.string()) + option, shelltest::Stderr::Apart);
            EXPECT_EQ(run.status, c.refused ? 1 : 0) << run.text << run.err;
            EXPECT_EQ(Contains(run.text, why), c.refused) << run.text;
            EXPECT_EQ(Contains(run.err, why), c.refused) << run.err;
            EXPECT_EQ(Contains(run.text, designed), !c.refused) << run.text;
        }
    }
    fs::remove_all(dir);
}

}  // namespace
