// Numbers read from a project file are brought within their limits: a value
// that is not a number takes its default, one beyond its box's limits (or a
// wide physical bound) the nearer limit, and one message names every field
// amended. Nothing that is not a number, or absurd, reaches the results.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "analysis/projectload.h"
#include "model/appstate.h"
#include "model/projectfile.h"
#include "model/projectlimits.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "shell_run.h"

namespace fs = std::filesystem;

namespace {

const auto DriverPath = shelltest::AnalyseTool;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The driver's exit status and everything it writes (results and messages).
int RunDriver(const fs::path& dir, const fs::path& project, std::string& output) {
    const shelltest::Output r =
        shelltest::RunAnalyse(dir, shelltest::Quote(project.string()) + " --deflections", shelltest::Stderr::Merge);
    output = r.text;
    return r.status;
}

// A cantilever in dry sand (gamma 18, phi 30), 5 m retained, 15 m wall: a
// project whose results are all of ordinary size (moments of a few hundred
// kNm/m), so a number of a million or more in the output can only come from
// a value that should have been amended.
void SandCantilever() {
    ResetProgramState(ResetKind::ProgramStart);
    ProjectHeader.CodeOfPractice = 10;
    ProjectHeader.CoefficientMethod = 1;
    WallGeometry.PileTopLevel = 0;
    WallGeometry.PileLength = 15;
    WallGeometry.PileToeLevel = -15;
    WallGeometry.InitialWaterLevel = -20;
    ProjectHeader.SoilCount = 1;
    SoilRecord& s = Soils[1];
    s.TopLevel = 0;
    s.Description = "Sand";
    s.BulkDensity = s.SaturatedDensity = 18;
    s.ActivePhi = s.PassivePhi = 30;
    s.ActiveWallFriction = s.PassiveWallFriction = 0;
    s.ActiveCohesion = s.PassiveCohesion = 0;
    s.YoungsModulus = 50000;
    Stages[1].Type = 3;  // passive side excavation
    Stages[1].Level = -5;
    ProjectHeader.StageCount = 1;
}

struct FieldCase {
    const char* name;  // as the message names it
    std::function<void(float)> set;
    bool level;        // a level: 1e38 goes to 10000 m, too long a wall to analyse here
};

const std::vector<FieldCase>& Fields() {
    static const std::vector<FieldCase> fields = {
        {"Analysis options: WaterUnitWeight", [](float v) { AnalysisOptions.WaterUnitWeight = v; }, false},
        {"Analysis options: RequiredFos", [](float v) { AnalysisOptions.RequiredFos = v; }, false},
        {"Analysis options: NominalLoadPhi", [](float v) { AnalysisOptions.NominalLoadPhi = v; }, false},
        {"Analysis options: TensionCrackDepth", [](float v) { AnalysisOptions.TensionCrackDepth = v; }, false},
        {"Analysis options: FactorPassiveSoil", [](float v) { AnalysisOptions.FactorPassiveSoil = v; }, false},
        {"Soil 1: BulkDensity", [](float v) { Soils[1].BulkDensity = v; }, false},
        {"Soil 1: SaturatedDensity", [](float v) { Soils[1].SaturatedDensity = v; }, false},
        {"Soil 1: ActivePhi", [](float v) { Soils[1].ActivePhi = v; }, false},
        {"Soil 1: PassivePhi", [](float v) { Soils[1].PassivePhi = v; }, false},
        {"Soil 1: ActiveWallFriction", [](float v) { Soils[1].ActiveWallFriction = v; }, false},
        {"Soil 1: YoungsModulus", [](float v) { Soils[1].YoungsModulus = v; }, false},
        {"Stage 1: Load", [](float v) { Stages[1].Load = v; }, false},
        {"Stiffness: WallE", [](float v) { DeflectionData.WallE = v; }, false},
        {"Stiffness: WallI", [](float v) { DeflectionData.WallI = v; }, false},
        {"Stage 1: Level", [](float v) { Stages[1].Level = v; }, true},
        {"Wall geometry: PileToeLevel", [](float v) { WallGeometry.PileToeLevel = v; }, true},
        {"Soil 1: TopLevel", [](float v) { Soils[1].TopLevel = v; }, true},
    };
    return fields;
}

// Words and numbers that must never be printed: not-a-number and infinity
// in any spelling, and any magnitude of a million or more.
std::string Absurd(const std::string& output) {
    static const std::regex words(R"(\b(nan|inf|infinity)\b)", std::regex::icase);
    std::smatch m;
    if (std::regex_search(output, m, words)) return m.str();
    static const std::regex number(R"([-+]?[0-9]+(\.[0-9]*)?([eE][-+]?[0-9]+)?)");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), number); it != std::sregex_iterator(); ++it)
        if (std::fabs(std::strtod(it->str().c_str(), nullptr)) >= 1e6) return it->str();
    return {};
}

class ProjectLimits : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tarq-limits-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        fs::remove_all(dir_);
        ResetProgramState(ResetKind::ProgramStart);
    }
    // Writes the sand cantilever with one field set to `value`.
    fs::path WriteWith(const FieldCase& f, float value, const std::string& file) {
        platform::testing::ScriptedBackend quiet;
        SandCantilever();
        f.set(value);
        ProjectPath = (dir_ / file).string();
        EXPECT_TRUE(WriteProjectFile());
        return dir_ / file;
    }
    fs::path dir_;
};

TEST_F(ProjectLimits, ANewProjectIsWithinEveryLimit) {
    ResetProgramState(ResetKind::ProgramStart);
    const auto out = ProjectValuesOutOfRange();
    EXPECT_TRUE(out.empty()) << out.front();
}

// Hand-set values against the limits: a phi of 95 degrees is above the 50
// the soils grid allows; NaN takes the default (a new project's water unit weight,
// 10 kN/m3); a required factor of 0.5 goes up to 1, the lower limit of its
// box; -1e38 for a stratum's top goes to the grid's -1000 m; a stage offset of 80 m down to
// the 50 m its cell allows. Values within limits are left exactly as read.
TEST_F(ProjectLimits, EachValueGoesToItsDefaultOrItsNearerLimitAndOneMessageNamesThem) {
    platform::testing::ScriptedBackend ui;
    SandCantilever();
    Soils[1].ActivePhi = 95;
    AnalysisOptions.WaterUnitWeight = kNaN;
    AnalysisOptions.RequiredFos = 0.5f;
    Soils[1].TopLevel = -1e38f;
    Stages[1].Offset = 80;
    Stages[1].Load = -kInf;
    ProjectPath = (dir_ / "hand.ryn").string();
    ASSERT_TRUE(WriteProjectFile());
    const auto bytes = ProjectFileBytes();
    ResetProgramState(ResetKind::NewProject);
    std::string reason;
    Diagnostics said;
    ASSERT_TRUE(LoadProjectBytes(bytes.data(), bytes.size(), reason, said)) << reason;
    // One message, returned to the caller: the reader opens no box.
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].text.find("Analysis options: RequiredFos\r     Analysis options: WaterUnitWeight\r     "
                                "Stage 1: Load\r     Stage 1: Offset\r     Soil 1: TopLevel\r     Soil 1: ActivePhi\r"),
              std::string::npos)
        << said[0].text;
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(Soils[1].ActivePhi, 50.0f);
    EXPECT_EQ(AnalysisOptions.WaterUnitWeight, 10.0f);
    EXPECT_EQ(AnalysisOptions.RequiredFos, 1.0f);
    EXPECT_EQ(Soils[1].TopLevel, -1000.0f);
    EXPECT_EQ(Stages[1].Offset, 50.0f);
    EXPECT_EQ(Stages[1].Load, 0.0f);  // a stage's load defaults to none
    EXPECT_EQ(Soils[1].PassivePhi, 30.0f);
    EXPECT_EQ(Soils[1].BulkDensity, 18.0f);
    EXPECT_EQ(Stages[1].Level, -5.0f);
    EXPECT_TRUE(ProjectValuesOutOfRange().empty());
    const auto unmet = ui.Unmet();
    EXPECT_TRUE(unmet.empty()) << unmet.front();

    // The amended project writes and reads back with no message at all.
    const auto again = ProjectFileBytes();
    said.clear();
    ASSERT_TRUE(LoadProjectBytes(again.data(), again.size(), reason, said)) << reason;
    EXPECT_EQ(ProjectFileBytes(), again);
    EXPECT_TRUE(said.empty());
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(ProjectLimits, TheMessageListsTwentyFieldsThenHowManyMore) {
    std::vector<std::string> names;
    for (int i = 1; i <= 23; ++i) names.push_back("Stage " + std::to_string(i) + ": Load");
    const std::string text = AmendedValuesMessage(ProjectAmendments{names, {}});
    EXPECT_NE(text.find("Stage 20: Load"), std::string::npos);
    EXPECT_EQ(text.find("Stage 21: Load"), std::string::npos);
    EXPECT_NE(text.find("and 3 more"), std::string::npos);
}

// Every field of the table with every hostile value, through the driver:
// nothing that is not a number and nothing absurd in what it prints, and the
// field named in the message (or the run refused) whenever it was amended.
TEST_F(ProjectLimits, HostileValuesThroughTheDriverPrintNothingAbsurd) {
    if (!fs::exists(DriverPath())) GTEST_SKIP() << "no driver at " << DriverPath();
    const float hostile[] = {kNaN, kInf, -kInf, 1e38f, -1e38f};
    int runs = 0;
    for (const FieldCase& f : Fields()) {
        for (float value : hostile) {
            if (f.level && std::isfinite(value)) continue;
            const fs::path file = WriteWith(f, value, "hostile.ryn");
            std::string output;
            const int rc = RunDriver(dir_, file, output);
            ++runs;
            const std::string where = std::string(f.name) + " = " + std::to_string(value) + "\n" + output;
            EXPECT_EQ(Absurd(output), "") << where;
            EXPECT_TRUE(rc != 0 || output.find(f.name) != std::string::npos) << where;
            EXPECT_NE(output.find("amended"), std::string::npos) << where;
        }
    }
    EXPECT_GT(runs, 60);
}

// The sound project itself prints no amendment.
TEST_F(ProjectLimits, ASoundProjectIsNotAmended) {
    if (!fs::exists(DriverPath())) GTEST_SKIP() << "no driver at " << DriverPath();
    const fs::path file = WriteWith(Fields()[0], 10, "sound.ryn");
    std::string output;
    EXPECT_EQ(RunDriver(dir_, file, output), 0) << output;
    EXPECT_EQ(output.find("amended"), std::string::npos) << output;
    EXPECT_EQ(Absurd(output), "") << output;
}

// Opening a project analyses the wall once, and a message the analysis
// raises is given once. Water of 12 kN/m3 (the heaviest its box allows) in
// sand of 11 (the lightest saturated unit weight the grid allows) up to the
// surface leaves a negative effective stress in front of the wall. The read
// returns the message and opens no box; the window is handed it once.
TEST_F(ProjectLimits, OneOpenGivesEachAnalysisMessageOnce) {
    platform::testing::ScriptedBackend ui;
    SandCantilever();
    Soils[1].SaturatedDensity = 11;
    AnalysisOptions.WaterUnitWeight = 12;
    WallGeometry.InitialWaterLevel = 0;
    ProjectPath = (dir_ / "heavywater.ryn").string();
    ASSERT_TRUE(WriteProjectFile());
    ResetProgramState(ResetKind::NewProject);
    int analyses = 0, handed = 0;
    Diagnostics shown;
    // Every analysis that gets as far as the stages rebuilds the list of views once.
    Ui().DrawListChanged = [&] { ++analyses; };
    Ui().ShowDiagnostics = [&](const Diagnostics& list) {
        ++handed;
        shown = list;
    };
    const ProjectReadResult read = ReadProjectFile();
    Ui() = UiHooks{};
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(analyses, 1);
    EXPECT_TRUE(ui.Messages().empty());
    ASSERT_EQ(read.diagnostics.size(), 1u);
    EXPECT_EQ(read.diagnostics[0].text,
              "Negative vertical effective stress on passive side.\rCheck water pressure profiles if these are active.");
    EXPECT_EQ(handed, 1);
    EXPECT_EQ(shown, read.diagnostics);
}

}  // namespace
