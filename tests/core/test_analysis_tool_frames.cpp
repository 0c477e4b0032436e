// The command-line driver's --frames: every cofferdam frame designed and
// printed after the results grid, checked against a closed ring worked by hand.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "analysis/programstate.h"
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
const auto DriverPath = shelltest::AnalyseTool;

int RunDriver(const fs::path& dir, const std::string& args, std::string& output, std::string& errors) {
    const shelltest::Output r = shelltest::RunAnalyse(dir, args, shelltest::Stderr::Apart);
    output = r.text;
    errors = r.err;
    return r.status;
}

// The index of the line equal to `text`, or -1.
int Find(const std::vector<std::string>& lines, const std::string& text, int from = 0) {
    for (int i = from; i < static_cast<int>(lines.size()); ++i)
        if (lines[std::size_t(i)] == text) return i;
    return -1;
}

class AnalyseToolFrames : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(DriverPath())) GTEST_SKIP() << "no driver at " << DriverPath();
        dir_ = fs::temp_directory_path() / ("tarq-frames-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "TARQ" / "RYN");
        if (UBSectionCount == 0) LoadUBCatalogue();
        for (int k = 1; k <= UBSectionCount; ++k)
            if (UBSections[std::size_t(k)].Name.trimmed() == "UB 533 x 210 x 122") ub_ = k;
        ASSERT_GT(ub_, 0);
        WriteProject();
    }
    // The project of two frames; frame 1's struts at `spacing` m, of tube row
    // `tube` (row 1 the tube a new prop takes).
    void WriteProject(double spacing = 20, Integer tube = 1) {
        platform::testing::ScriptedBackend backend;
        ResetProgramState(ResetKind::ProgramStart);
        WallGeometry.PileTopLevel = 0;
        WallGeometry.PileLength = 12;
        WallGeometry.PileToeLevel = -12;
        WallGeometry.InitialWaterLevel = -30;
        ProjectHeader.SoilCount = 1;
        Soils[1].TopLevel = 0;
        Soils[1].BulkDensity = Soils[1].SaturatedDensity = 20;
        Soils[1].ActivePhi = Soils[1].PassivePhi = 32;
        const struct {
            Integer type;
            Single level;
        } stages[] = {{3, -1}, {4, -0.5f}, {3, -2}, {4, -1.5f}, {3, -3}};
        for (int s = 0; s < 5; ++s) {
            Stages[std::size_t(s + 1)].Type = stages[s].type;
            Stages[std::size_t(s + 1)].Level = stages[s].level;
        }
        ProjectHeader.StageCount = 5;
        DesignInput.WallType = 2;  // a diaphragm wall: the required plan size stands
        DesignInput.CofferdamLength = 8.7f;
        DesignInput.CofferdamWidth = 6.7f;
        CofferdamInput.CornerPins = 0;
        CofferdamInput.PropPins = 0;
        for (int f = 1; f <= 2; ++f) {
            PropRecord& p = Props[std::size_t(f)];
            p.WalingType = 2;
            p.WalingUBNumber = static_cast<Integer>(ub_);
            p.WalingGrade = 0;
            p.StrutGrade = 0;
            p.StrutSpacing = 20;  // no struts: a closed ring
            p.LoadFactor = 0.5;
            p.MinimumLoad = 100;  // well above half the prop force of this small wall
        }
        Props[1].StrutType = 1;
        Props[1].StrutSpacing = spacing;
        Props[1].StrutTubeNumber = tube;
        // Not a strut type, as a damaged file may hold it: the reader takes a
        // new prop's strut type (a tube) instead, and frame 2 is designed.
        Props[2].StrutType = 9;
        ProjectHeader.PropCount = 2;  // the file holds the props in use
        ProjectPath = (dir_ / "frames.ryn").string();
        ASSERT_TRUE(WriteProjectFile());
        ResetProgramState(ResetKind::ProgramStart);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
    int ub_ = 0;
};

// Frame 1 is a ring of one UB 533 x 210 x 122 (depth 544.5 mm, area 155 cm2,
// Zxx 2790 cm3, Zyy 320 cm3, 122 kg/m) under w = 100 kN/m: overall 8.4 x
// 6.4 m, on its centrelines L = 8.4 - 0.5445 = 7.8555 m, W = 5.8555 m.
// Rigid corners: Mc = w (L^2 - L W + W^2) / 12 = 100 (61.709 - 45.998 +
// 34.287) / 12 = 416.65 kNm. Axial: w (W + d) / 2 = 320 kN on the long
// sides, w (L + d) / 2 = 420 kN on the short ones; end shears w l / 2.
// The hogging row takes a short side (same moment, larger axial force):
//   Fc = 420 kN / 15500 mm2 = 27.097 N/mm2
//   vertical bending: 3^2 (1.5 + 122 x 9.81 / 1000) / 8 = 3.0339 kNm
//   Fbc = 416.65 / 2790 + 3.0339 / 320 (x 1000) = 149.34 + 9.48 = 158.82 N/mm2
// Slenderness about the minor axis 3000 / 10 sqrt(3390 / 155) = 64.149,
// D/T 544.5 / 21.3 = 25.563. Pbc (S275) between the printed rows 55 and 65:
// D/T 25: 176 - 9.149 x 12 / 10 = 165.02 -> 165; D/T 30: 175 - 10.98 =
// 164.02 -> 164; Pbc = 165 - 0.563 / 5 = 164.887. Pc at 64.149: eta
// 0.12345, Co 503.668, d 417.923, Pc 130.163. Bending 158.82 / 164.887 =
// 0.9632, axial 27.097 / 130.163 = 0.2082, together 1.1714: the waling fails.
TEST_F(AnalyseToolFrames, FramesAfterTheResultsGrid) {
    fs::copy_file(TARQ_BUILD_DIR "/STEEL449.LIB", dir_ / "TARQ" / "RYN" / "STEEL449.LIB");
    std::string out, err;
    ASSERT_EQ(RunDriver(dir_, "'" + (dir_ / "frames.ryn").string() + "' --frames", out, err), 0) << err;
    const auto lines = Lines(out);
    const int f1 = Find(lines, "Frame 1");
    ASSERT_GT(f1, 1) << out;
    EXPECT_EQ(lines[std::size_t(f1 + 1)], "Member\tKind\tEnd\tAxial kN\tShear kN\tMoment kNm");

    const double w = 100, d = 0.5445, L = 8.4 - d, W = 6.4 - d;
    const double Mc = w * (L * L - L * W + W * W) / 12;
    for (int k = 0; k < 8; ++k) {
        const auto c = Cells(lines[std::size_t(f1 + 2 + k)]);
        ASSERT_EQ(c.size(), 6u) << lines[std::size_t(f1 + 2 + k)];
        const int m = k / 2 + 1;
        EXPECT_EQ(c[0], std::to_string(m));
        EXPECT_EQ(c[1], "waling");
        EXPECT_EQ(c[2], k % 2 == 0 ? "1" : "2");
        const bool longSide = m % 2 == 1;
        EXPECT_NEAR(std::fabs(std::stod(c[3])), w * ((longSide ? W : L) + d) / 2, 0.01) << m;
        EXPECT_NEAR(std::fabs(std::stod(c[4])), w * (longSide ? L : W) / 2, 0.01) << m;
        EXPECT_NEAR(std::fabs(std::stod(c[5])), Mc, 0.05) << m;
        EXPECT_EQ(c[5].find(','), std::string::npos);
        EXPECT_EQ(c[5].size() - c[5].find('.'), 5u) << c[5];  // 4 decimals
    }

    const auto heading = Cells(lines[std::size_t(f1 + 10)]);
    ASSERT_EQ(heading.size(), 24u);
    EXPECT_EQ(heading[0], "Check");
    EXPECT_EQ(heading[1], "Axial force kN");
    EXPECT_EQ(heading[12], "Pbc N/mm2");
    EXPECT_EQ(heading[21], "Bending + axial Ratio");
    EXPECT_EQ(heading[23], "Result");
    const char* rows[] = {"Waling axial", "Waling hog BM", "Waling sag BM", "Waling shear"};
    for (int r = 0; r < 4; ++r) EXPECT_EQ(Cells(lines[std::size_t(f1 + 11 + r)])[0], rows[r]);
    const auto hog = Cells(lines[std::size_t(f1 + 12)]);
    ASSERT_EQ(hog.size(), 24u);
    EXPECT_NEAR(std::stod(hog[1]), 420, 0.01);       // axial force
    EXPECT_NEAR(std::stod(hog[2]), Mc, 0.05);        // moment XX
    EXPECT_NEAR(std::stod(hog[3]), 3.0339, 1e-3);    // moment YY
    EXPECT_NEAR(std::stod(hog[5]), 155, 1e-3);       // area, cm2
    EXPECT_NEAR(std::stod(hog[7]), 2790, 1e-2);      // modulus, cm3
    EXPECT_NEAR(std::stod(hog[12]), 164.887, 1e-3);  // Pbc
    EXPECT_NEAR(std::stod(hog[16]), 27.097, 1e-2);   // Fc
    EXPECT_NEAR(std::stod(hog[15]), 158.82, 0.05);   // Fbc
    EXPECT_NEAR(std::stod(hog[21]), 1.1714, 2e-3);   // bending + axial
    EXPECT_EQ(hog[23], "fail");
    // Rows of members the frame does not have are left out.
    EXPECT_EQ(lines[std::size_t(f1 + 15)], "Frame 2");
    EXPECT_EQ(lines[std::size_t(f1 + 16)], "Member\tKind\tEnd\tAxial kN\tShear kN\tMoment kNm");
    EXPECT_EQ(Find(lines, "Analysis of frame 2 failed!"), -1);
}

// A frame whose members run into each other fails the run. Frame 1's
// walings are 544.5 mm deep (d / 2 = 0.27225 m) on centrelines of 7.8555 x
// 5.8555 m; CHS 457 struts (R = 0.2285 m) at 0.5 m: 15 width struts, the
// first at y = (7.8555 - 14 x 0.5) / 2 = 0.42775 m, its edge 0.19925 m from
// the waling centreline, 73 mm inside the inner face; 11 length struts, the
// first at (5.8555 - 10 x 0.5) / 2 = 0.42775 m, alike. Neighbours stand 43 mm
// apart.
TEST_F(AnalyseToolFrames, AFrameThatCannotBeBuiltFailsTheRun) {
    int tube = 0;
    const CatalogueState keep = Catalogues;
    LoadTubeCatalogue();
    for (int k = 1; k <= TubeSectionCount; ++k)
        if (TubeSections[std::size_t(k)].Diameter == 457 && TubeSections[std::size_t(k)].Thickness == 10) tube = k;
    Catalogues = keep;
    ASSERT_GT(tube, 0);
    WriteProject(0.5, static_cast<Integer>(tube));
    fs::copy_file(TARQ_BUILD_DIR "/STEEL449.LIB", dir_ / "TARQ" / "RYN" / "STEEL449.LIB");
    std::string out, err;
    EXPECT_EQ(RunDriver(dir_, "'" + (dir_ / "frames.ryn").string() + "' --frames", out, err), 1) << err;
    EXPECT_NE(err.find("tarq-analyse: frame 1 cannot be built as laid out: its members run into each other"),
              std::string::npos)
        << err;
    EXPECT_EQ(err.find("frame 2 cannot be built"), std::string::npos) << err;
    const auto lines = Lines(out);
    const int f1 = Find(lines, "Frame 1"), f2 = Find(lines, "Frame 2");
    ASSERT_GT(f1, 0) << out;
    ASSERT_GT(f2, f1) << out;
    // Under frame 1's table, before frame 2.
    EXPECT_EQ(lines[std::size_t(f2 - 2)],
              "Layout fails: the first and last width struts run 73 mm into the walings beside them");
    EXPECT_EQ(lines[std::size_t(f2 - 1)],
              "Layout fails: the first and last length struts run 73 mm into the walings beside them");
    EXPECT_EQ(Cells(lines[std::size_t(f2 - 3)]).back(), "fail");  // "Length struts", failed by it
}

// Without the table file the I and H rows cannot be checked in bending: the
// message names the file, the cells say so and the rows fail. The driver is
// run from a folder of its own, so that no table beside it is found either.
TEST_F(AnalyseToolFrames, WithoutTheTableFileBendingIsNotDetermined) {
    fs::create_directories(dir_ / "bin");
    const fs::path driver = dir_ / "bin" / "tarq-analyse";
    fs::copy_file(DriverPath(), driver, fs::copy_options::overwrite_existing);
    std::string out, err;
    // A file the checks need could not be read: status 1.
    const shelltest::Output r = shelltest::Shell(
        "XDG_DATA_HOME=" + shelltest::Quote(dir_.string()) + " HOME=" + shelltest::Quote(dir_.string()) + " " +
            shelltest::Quote(driver.string()) + " '" + (dir_ / "frames.ryn").string() + "' --frames",
        shelltest::Stderr::Apart);
    out = r.text;
    err = r.err;
    ASSERT_EQ(r.status, 1) << err;
    EXPECT_NE(err.find("STEEL449.LIB"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(dir_ / "TARQ" / "RYN" / "STEEL449.LIB"));
    const auto lines = Lines(out);
    const int f1 = Find(lines, "Frame 1");
    ASSERT_GT(f1, 0) << out;
    const auto axial = Cells(lines[std::size_t(f1 + 11)]);
    ASSERT_EQ(axial.size(), 24u);
    EXPECT_EQ(axial[12], "not determined");
    EXPECT_EQ(axial[18], "not determined");
    EXPECT_NE(axial[19], "not determined");
    EXPECT_EQ(axial[23], "fail");
}

}  // namespace
