// A project file whose wall toe is not its top less its length. The reader
// makes the three agree as the geometry boxes keep them: the toe read is
// kept and the length follows it, a length outside the box's 1 to 100 m
// takes the nearer limit and the toe follows the length. Its one notice
// names every value changed; a stage level below the new toe is no change
// to the file, and the analysis says it digs to the toe.
// A wall whose toe is at or above its top never passes as analysed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "analysis/projectload.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/projectfile.h"
#include "model/projectlimits.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "shell_run.h"

namespace fs = std::filesystem;

namespace {

// The wall geometry block follows the 4-byte version and the 193-byte header:
// the top, the length and the toe, three Singles.
constexpr std::size_t kGeometryOffset = 4 + 193;

const char* const kExample = TARQ_SOURCE_DIR "/examples/cantilever-sand.ryn";

std::vector<std::uint8_t> FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The example (a cantilever retaining 3.5 m of sand: a surcharge in stage 1,
// the excavation to -3.5 m in stage 2) with its top, length and toe as given.
std::vector<std::uint8_t> ExampleWith(float top, float length, float toe) {
    std::vector<std::uint8_t> bytes = FileBytes(kExample);
    const float g[3] = {top, length, toe};
    std::memcpy(bytes.data() + kGeometryOffset, g, sizeof g);
    return bytes;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string AllText(const Diagnostics& said) {
    std::string all;
    for (const Diagnostic& d : said) all += d.text + "\n";
    return all;
}

class WallGeometryRead : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState(ResetKind::ProgramStart);
        LoadSheetPileCatalogue();
        LoadUCCatalogue();
        LoadUBCatalogue();
        LoadTubeCatalogue();
        dir_ = shelltest::FreshFolder("tarq-wall-geometry-" +
                                      std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
        ResetProgramState(ResetKind::ProgramStart);
    }
    // Writes `bytes` as NAME and opens it as the window does.
    ProjectReadResult Open(const std::vector<std::uint8_t>& bytes, const std::string& name) {
        WriteBytes(dir_ / name, bytes);
        platform::testing::ScriptedBackend quiet;
        return OpenProject((dir_ / name).string(), name);
    }
    fs::path dir_;
};

// The results the tables, reports and export read: every row of the grid and
// the moments, shears and deflections of every level and column.
struct Results {
    std::vector<std::vector<std::string>> rows;
    std::vector<float> forces;
    bool operator==(const Results&) const = default;
};
Results CurrentResults() {
    Results r;
    for (int k = 1; k <= AnalysedStageCount + 1; ++k) r.rows.push_back(ResultRowTexts(k));
    for (const LevelTable<Single>* t : {&WallMoments, &WallShears, &WallDeflections})
        for (int i = 0; i <= t->LastRow(); ++i)
            for (int c = 0; c <= t->LastCol(); ++c) r.forces.push_back((*t)(i, c));
    return r;
}

// The three walls whose toe is at their top: each reads as the shortest
// wall the length box allows, with its toe 1 m below the top, the
// excavation dug to that toe by the analysis, and a notice naming the two
// changes to the wall.
// Dug to its toe, such a wall has nothing to stand on: the analysis fails
// with its reason, as a toe 0.01 m below the top already did, and nothing is
// analysed. A file saved afterwards holds the amended values and reads with
// no notice at all.
TEST_F(WallGeometryRead, AToeAtTheTopReadsAsTheShortestWallAndItsAnalysisFails) {
    struct Case {
        const char* name;
        float top, length, toe;  // as the file holds them
        const char* toeNow;      // as the notice gives it
        float newToe;
    };
    const Case cases[] = {
        {"toe at the top, length 8", 0, 8, 0, "-1", -1},
        {"length 0, toe at the top", 0, 0, 0, "-1", -1},
        {"top and toe both at -1", -1, 8, -1, "-2", -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProjectReadResult read = Open(ExampleWith(c.top, c.length, c.toe), "toe.ryn");
        ASSERT_TRUE(read.ok) << AllText(read.diagnostics);
        EXPECT_EQ(WallGeometry.PileTopLevel, c.top);
        EXPECT_EQ(WallGeometry.PileLength, 1.0f);
        EXPECT_EQ(WallGeometry.PileToeLevel, c.newToe);
        EXPECT_EQ(LowestToeLevel, c.newToe);
        // The dig keeps the level typed; the analysis digs to the toe.
        EXPECT_EQ(Stages[2].Level, -3.5f);
        EXPECT_EQ(Stages[2].PassiveSurfaceLevel, c.newToe);

        // One notice of what was amended, the first of the read's messages.
        ASSERT_FALSE(read.diagnostics.empty());
        const std::string notice = read.diagnostics.front().text;
        EXPECT_TRUE(Contains(notice, "the toe level read is kept and the length follows it")) << notice;
        EXPECT_TRUE(Contains(notice, "\r     Wall geometry: PileLength, now 1 m\r")) << notice;
        EXPECT_TRUE(Contains(notice, std::string("\r     Wall geometry: PileToeLevel, now ") + c.toeNow + " m\r"))
            << notice;
        // The dig below the new toe is no amendment of the file: the
        // analysis says so in its own words, in the warning box.
        EXPECT_FALSE(Contains(notice, "below the pile toe")) << notice;
        EXPECT_TRUE(Contains(AnalysisWarningLable,
                             "Excavation in stage 2 is below the pile toe and its level has been adjusted\r"))
            << AnalysisWarningLable;
        int notices = 0;
        for (const Diagnostic& d : read.diagnostics) notices += Contains(d.text, "Please check the data") ? 1 : 0;
        EXPECT_EQ(notices, 1) << AllText(read.diagnostics);

        // A failure everywhere the analysis shows: no stage analysed, the reason in the box.
        EXPECT_TRUE(IsSet(AnalysisFailed));
        EXPECT_EQ(AnalysedStageCount, 0);
        EXPECT_TRUE(Contains(AnalysisWarningLable, "In construction stage 2 no solution was found")) << AnalysisWarningLable;
        EXPECT_FALSE(Contains(AnalysisWarningLable, "Analysis completed.")) << AnalysisWarningLable;

        // Saved, the file holds what the read settled and reads back silently.
        const std::vector<std::uint8_t> saved = ProjectFileBytes();
        const ProjectReadResult again = Open(saved, "saved.ryn");
        ASSERT_TRUE(again.ok);
        EXPECT_FALSE(Contains(AllText(again.diagnostics), "amended")) << AllText(again.diagnostics);
        EXPECT_EQ(Stages[2].Level, -3.5f);
        EXPECT_EQ(WallGeometry.PileToeLevel, c.newToe);
        EXPECT_EQ(WallGeometry.PileLength, 1.0f);
        EXPECT_EQ(ProjectFileBytes(), saved);
    }
}

// Files whose wall stands. The example reads unchanged, with no notice, and
// writes back byte for byte. The same wall with a wrong length alone has its
// length made the top less the toe, says so, and gives exactly the results
// of the example, because the analysis stands on the top and the toe. A toe
// within rounding of the top less the length (the boxes show 2 decimals) is
// no disagreement: nothing changes and nothing is said.
TEST_F(WallGeometryRead, AWallThatStandsKeepsItsToeAndItsResults) {
    const ProjectReadResult example = Open(FileBytes(kExample), "example.ryn");
    ASSERT_TRUE(example.ok);
    EXPECT_TRUE(example.diagnostics.empty()) << AllText(example.diagnostics);
    ASSERT_FALSE(IsSet(AnalysisFailed));
    ASSERT_EQ(AnalysedStageCount, 1);
    EXPECT_TRUE(Contains(AnalysisWarningLable, "Analysis completed."));
    EXPECT_EQ(WallGeometry.PileLength, 8.0f);
    EXPECT_EQ(WallGeometry.PileToeLevel, -8.0f);
    EXPECT_EQ(Stages[2].Level, -3.5f);
    EXPECT_EQ(ProjectFileBytes(), FileBytes(kExample));
    const Results expected = CurrentResults();

    const ProjectReadResult wrongLength = Open(ExampleWith(0, 12, -8), "length.ryn");
    ASSERT_TRUE(wrongLength.ok);
    ASSERT_EQ(wrongLength.diagnostics.size(), 1u) << AllText(wrongLength.diagnostics);
    const std::string notice = wrongLength.diagnostics[0].text;
    EXPECT_TRUE(Contains(notice, "\r     Wall geometry: PileLength, now 8 m\r")) << notice;
    EXPECT_FALSE(Contains(notice, "PileToeLevel")) << notice;
    EXPECT_FALSE(Contains(notice, "below the pile toe")) << notice;
    EXPECT_EQ(WallGeometry.PileLength, 8.0f);
    EXPECT_EQ(WallGeometry.PileToeLevel, -8.0f);
    ASSERT_FALSE(IsSet(AnalysisFailed));
    EXPECT_TRUE(CurrentResults() == expected);
    EXPECT_EQ(ProjectFileBytes(), FileBytes(kExample));

    const ProjectReadResult rounding = Open(ExampleWith(0, 8, -8.003f), "rounding.ryn");
    ASSERT_TRUE(rounding.ok);
    EXPECT_TRUE(rounding.diagnostics.empty()) << AllText(rounding.diagnostics);
    EXPECT_EQ(WallGeometry.PileLength, 8.0f);
    EXPECT_EQ(WallGeometry.PileToeLevel, -8.003f);
    EXPECT_FALSE(IsSet(AnalysisFailed));
}

// Whatever a file holds for the top, the length and the toe, the read leaves
// them agreeing and within their limits, and the project it writes reads
// back to the same bytes with nothing to say: the amendment is made once.
TEST_F(WallGeometryRead, AnyTopLengthAndToeReadOnceAgreeAndStay) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float values[] = {nan, inf, -inf, 1e38f, -1e38f, -10000, -9999.99f, 0, 0.5f, 1, 8, 100, 150, 10000};
    for (float top : values)
        for (float length : values)
            for (float toe : values) {
                SCOPED_TRACE(std::to_string(top) + " " + std::to_string(length) + " " + std::to_string(toe));
                const std::vector<std::uint8_t> bytes = ExampleWith(top, length, toe);
                std::string reason;
                Diagnostics said;
                ASSERT_TRUE(LoadProjectBytes(bytes.data(), bytes.size(), reason, said)) << reason;
                const WallGeometryRecord& g = WallGeometry;
                ASSERT_GE(g.PileLength, 1.0f);
                ASSERT_LE(g.PileLength, 100.0f);
                ASSERT_LE(std::fabs(double(g.PileTopLevel) - g.PileLength - g.PileToeLevel), 0.001);
                ASSERT_TRUE(ProjectValuesOutOfRange().empty()) << ProjectValuesOutOfRange().front();
                // A toe that was a number within its box keeps its value.
                if (std::isfinite(top) && std::fabs(top) <= 10000 && std::fabs(toe) <= 10000 && top - toe >= 1 &&
                    top - toe <= 100) {
                    ASSERT_EQ(g.PileToeLevel, toe);
                }
                const std::vector<std::uint8_t> once = ProjectFileBytes();
                said.clear();
                ASSERT_TRUE(LoadProjectBytes(once.data(), once.size(), reason, said)) << reason;
                ASSERT_TRUE(said.empty()) << AllText(said);
                ASSERT_EQ(ProjectFileBytes(), once);
            }
}

// A "Pile toe level" stage that puts the toe at or above the top: the wall
// has no length from that stage on, and the analysis fails there with the
// reason rather than finishing with a factor of safety over 100 and zero
// forces. A toe stage below the top is no such wall.
TEST_F(WallGeometryRead, AToeStageAtOrAboveTheTopFailsTheAnalysis) {
    struct Case {
        float toe;
        bool fails;
    };
    for (const Case c : {Case{0, true}, Case{0.5f, true}, Case{-6, false}}) {
        SCOPED_TRACE(c.toe);
        ASSERT_TRUE(Open(FileBytes(kExample), "example.ryn").ok);
        // Stage 1 becomes the toe stage; the surcharge and the excavation follow.
        Stages[3] = Stages[2];
        Stages[2] = Stages[1];
        Stages[1] = StageRecord{};
        Stages[1].Type = 15;
        Stages[1].Level = c.toe;
        ProjectHeader.StageCount = 3;
        MarkProjectChanged();
        platform::testing::ScriptedBackend quiet;
        AnalyseWall();
        const std::string reason = "In construction stage 3 the pile toe is not below the pile top: the wall has no "
                                   "length to analyse.\r";
        EXPECT_EQ(IsSet(AnalysisFailed), c.fails) << AnalysisWarningLable;
        EXPECT_EQ(Contains(AnalysisWarningLable, reason), c.fails) << AnalysisWarningLable;
        if (c.fails) {
            EXPECT_EQ(AnalysedStageCount, 0);
            EXPECT_FALSE(Contains(AnalysisWarningLable, "Analysis completed.")) << AnalysisWarningLable;
        } else {
            EXPECT_TRUE(Contains(AnalysisWarningLable, "Analysis completed.")) << AnalysisWarningLable;
        }
    }
}

// Through the analysis driver: each toe-at-top file exits 1 with the notice
// on standard error and no results on standard output; --save writes the
// amended wall, which the driver then reads with nothing to say.
TEST_F(WallGeometryRead, TheDriverReportsTheAmendedWallAndTheFailure) {
    if (!fs::exists(shelltest::AnalyseTool())) GTEST_SKIP() << "no driver";
    const struct {
        float top, length, toe;
    } files[] = {{0, 8, 0}, {0, 0, 0}, {-1, 8, -1}};
    for (const auto& f : files) {
        SCOPED_TRACE(std::to_string(f.top) + " " + std::to_string(f.length) + " " + std::to_string(f.toe));
        WriteBytes(dir_ / "toe.ryn", ExampleWith(f.top, f.length, f.toe));
        const shelltest::Output run = shelltest::RunAnalyse(
            dir_, shelltest::Quote((dir_ / "toe.ryn").string()) + " --design --save " +
                      shelltest::Quote((dir_ / "saved.ryn").string()),
            shelltest::Stderr::Apart);
        EXPECT_EQ(run.status, 1) << run.text << run.err;
        EXPECT_TRUE(Contains(run.err, "Wall geometry: PileLength, now 1 m")) << run.err;
        EXPECT_TRUE(Contains(run.err, "Wall geometry: PileToeLevel, now")) << run.err;
        EXPECT_TRUE(Contains(run.text, "Excavation in stage 2 is below the pile toe and its level has been adjusted"))
            << run.text;
        EXPECT_TRUE(Contains(run.text, "no solution was found")) << run.text;
        EXPECT_FALSE(Contains(run.text, "Analysis completed.")) << run.text;
        EXPECT_FALSE(Contains(run.text, ">100.00")) << run.text;
        EXPECT_FALSE(Contains(run.text, "\tpass")) << run.text;

        const shelltest::Output again =
            shelltest::RunAnalyse(dir_, shelltest::Quote((dir_ / "saved.ryn").string()), shelltest::Stderr::Apart);
        EXPECT_EQ(again.status, 1);
        EXPECT_FALSE(Contains(again.err, "amended")) << again.err;
        EXPECT_FALSE(Contains(again.err, "below the pile toe")) << again.err;
    }
}

}  // namespace
