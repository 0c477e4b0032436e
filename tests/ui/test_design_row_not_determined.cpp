// A "Design" row whose required toe level could not be determined ("N/A")
// leaves the wall without a design basis: tarq-analyse and tarq-print still
// print the row and the warning that says why, and exit 1.
//
// The fixture: a cantilever in dry sand (gamma 18, phi 30, no wall friction:
// Ka = 1/3, Kp = 3), 5 m retained, toe 10 m below the dredge, water at the
// last calculation level 5 m below the toe, gross passive method. The factor
// of safety at a depth d below the dredge is
//   Kp d^3 / (Ka (5 + d)^3):  2.67 at the toe (d = 10), 3.80 at d = 15,
// the last calculation level. A required factor of 2 is
// reached at d = 7.68 (toe -12.68); one of 4 is reached nowhere above the
// last level, so the required toe level is not determined.
#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/programstate.h"
#include "model/appstate.h"
#include "model/defaults.h"
#include "model/projectfile.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "print_driver_test.h"
#include "shell_run.h"

namespace fs = std::filesystem;

namespace {

using shelltest::Cells;
using shelltest::Lines;
using shelltest::Quote;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class DesignRowNotDetermined : public PrintDriverTest {
protected:
    void SetUp() override { SetUpFolder("tarq-design-row-"); }

    std::string WriteCantilever(float requiredFos) {
        platform::testing::ScriptedBackend backend;
        ResetProgramState(ResetKind::ProgramStart);
        ProjectHeader.CodeOfPractice = 2;
        ApplyCodePresets();
        ProjectHeader.CodeOfPractice = 10;  // custom factors based on it
        AnalysisOptions.CantileverFactor = 1;
        AnalysisOptions.EmbedmentFos = 1;
        AnalysisOptions.StabilityMethod = 1;
        AnalysisOptions.RequiredFos = requiredFos;
        ProjectHeader.CoefficientMethod = 1;
        WallGeometry.PileTopLevel = 0;
        WallGeometry.PileLength = 15;
        WallGeometry.PileToeLevel = -15;
        WallGeometry.InitialWaterLevel = -20;  // the last level, 5 m below the toe
        ProjectHeader.SoilCount = 1;
        SoilRecord& s = Soils[1];
        s.TopLevel = 0;
        s.Description = "Sand";
        s.BulkDensity = s.SaturatedDensity = 18;
        s.ActivePhi = s.PassivePhi = 30;
        s.ActiveWallFriction = s.PassiveWallFriction = 0;
        s.ActiveCohesion = s.PassiveCohesion = 0;
        Stages[1].Type = 3;  // passive side excavation
        Stages[1].Level = -5;
        ProjectHeader.StageCount = 1;
        const std::string path = (dir_ / "cantilever.ryn").string();
        ProjectPath = path;
        EXPECT_TRUE(WriteProjectFile());
        ResetProgramState(ResetKind::ProgramStart);
        return path;
    }
};

TEST_F(DesignRowNotDetermined, BothDriversPrintTheRowAndExit1) {
    if (IsSkipped()) return;
    const std::string fiveMetres =
        "In construction stage 1 the toe level of pile is at least 5m above the level required to achieve the "
        "desired stability factor.";
    const std::string said = "the required toe level of the Design row could not be determined (\"N/A\")";
    const struct {
        float required;
        const char* toe;  // the Design row's required toe level
        int status;
    } cases[] = {
        {2, "-12.68", 0},
        {4, "N/A", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.required);
        const std::string project = WriteCantilever(c.required);

        const shelltest::Output analysed = shelltest::RunAnalyse(dir_, Quote(project), shelltest::Stderr::Apart);
        EXPECT_EQ(analysed.status, c.status) << analysed.err;
        const auto lines = Lines(analysed.text);
        ASSERT_GE(lines.size(), 3u) << analysed.text;
        const auto design = Cells(lines[2]);
        ASSERT_GE(design.size(), 3u) << lines[2];
        EXPECT_EQ(design[0], "Design");
        EXPECT_EQ(design[1], "2.67");
        EXPECT_EQ(design[2], c.toe);
        EXPECT_EQ(Contains(analysed.text, fiveMetres), c.status == 1) << analysed.text;
        EXPECT_EQ(Contains(analysed.err, "tarq-analyse: " + said), c.status == 1) << analysed.err;

        for (const std::string how : {"--pdf", "--brief"}) {
            SCOPED_TRACE(how);
            const std::string pdf = (dir_ / "out.pdf").string();
            fs::remove(pdf);
            const shelltest::Output printed =
                shelltest::Shell(Driver() + " " + Quote(project) + " " + how + " " + Quote(pdf), shelltest::Stderr::Apart);
            EXPECT_EQ(printed.status, c.status) << printed.err;
            EXPECT_EQ(Contains(printed.err, "tarq-print: " + said), c.status == 1) << printed.err;
            // The pages are written all the same; the brief's results end
            // with the row as it is.
            ASSERT_TRUE(fs::exists(pdf));
            if (how != "--brief") continue;
            const std::string text =
                shelltest::Shell("pdftotext -layout " + Quote(pdf) + " -", shelltest::Stderr::Discard).text;
            std::vector<std::string> row;
            for (const std::string& line : Lines(text)) {
                std::istringstream words(line);
                std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
                if (!w.empty() && w[0] == "Design") row = w;
            }
            ASSERT_GE(row.size(), 3u) << text;
            EXPECT_EQ(row[1], "2.67");
            EXPECT_EQ(row[2], c.toe);
        }
    }
}

}  // namespace
