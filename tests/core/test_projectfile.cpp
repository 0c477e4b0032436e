// The project file: sizes and offsets of the written file, the extension
// rule, failed saves, reading back every field, damaged files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <unistd.h>

#include "core/test_projectfile_gen.h"
#include "analysis/programstate.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "analysis/projectload.h"
#include "model/projectfile.h"
#include "model/records.h"
#include "platform/platform.h"
#include "model/viewstate.h"
#include "platform/testing/scripted.h"

namespace fs = std::filesystem;
using platform::Answer;
using platform::testing::ScriptedBackend;

namespace {

const char kSaveFailed[] =
    "An unknown error occured while saving the data. The save was terminated. Please try again with a different "
    "file name";

std::vector<std::uint8_t> Slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}
void Spit(const fs::path& p, const std::vector<std::uint8_t>& b) {
    std::ofstream f(p, std::ios::binary);
    f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Values that every rule of the reader leaves as they are: the custom code of
// practice (no presets), manual coefficients, the level spacings at the
// program's values, the two stage selections that are always on, sections
// numbered 1, and slip inputs within their limits. Everything else is a pattern.
ryngen::Values Clean() {
    ryngen::Values v;
    v.Num("H.CodeOfPractice", 10);
    v.Num("H.CoefficientMethod", 2);
    v.Num("O.SpareSpacing", 0.01);
    v.Num("O.LevelSpacing", 1);
    v.Num("O.FineLevelSpacing", 0.25);
    v.Num("O.StageSelection[1]", -1);
    v.Num("O.StageSelection[2]", -1);
    v.Num("D.SheetPileIndex", 1);
    v.Num("D.KingPileIndex", 1);
    v.Num("L.LoadFactor", 1.5);
    // Slip inputs within the limits of their boxes (the grid levels "not placed").
    v.Num("L.GridXMin", -1.5);
    v.Num("L.GridXMax", 4);
    v.Num("L.GridXStep", 0.5);
    v.Num("L.GridYMin", -1000);
    v.Num("L.GridYMax", -1000);
    v.Num("L.GridYStep", 2.5);
    v.Num("L.MinSlices", 12);
    v.Num("L.Method", 0);
    v.Num("L.FactorSet", 3);
    v.Num("L.TanPhiFactor", 1.25);
    v.Num("L.CohesionFactor", 2.75);
    return v;
}

// Keys whose values the reader derives rather than keeps: the pressure
// coefficients of the fill soil are recomputed from its angles.
bool Derived(const std::string& key) {
    return key == "M26.Ka" || key == "M26.Kac" || key == "M26.Kp" || key == "M26.Kpc";
}

// The section catalogues as the program loads them at start-up, without
// custom sections.
void LoadCatalogues() {
    const std::string keep = DataFolder;
    DataFolder = "/nonexistent-tarq-folder/";
    ReadCustomSectionFile();
    LoadSheetPileCatalogue();
    LoadUCCatalogue();
    LoadUBCatalogue();
    LoadTubeCatalogue();
    DataFolder = keep;
}

class ProjectFile : public ::testing::Test {
protected:
    void SetUp() override {
        keepDataFolder_ = DataFolder;
        LoadCatalogues();
        dir_ = fs::temp_directory_path() /
               ("tarq-ryn-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        ResetProgramState(ResetKind::ProgramStart);
        ProjectPath = (dir_ / "untitled").string();
        ProjectTitle = "untitled";
    }
    void TearDown() override {
        Ui() = UiHooks{};
        fs::remove_all(dir_);
        DataFolder = keepDataFolder_;
        LoadCatalogues();
        ResetProgramState(ResetKind::ProgramStart);
        auto unmet = ui_.Unmet();
        EXPECT_TRUE(unmet.empty()) << unmet.front();
    }
    // The reader opens no message box (the scripted backend fails the test on
    // any nobody expected); what it has to say is kept in `said_`.
    bool Load(const std::vector<std::uint8_t>& b) {
        std::string reason;
        said_.clear();
        bool ok = LoadProjectBytes(b.data(), b.size(), reason, said_);
        if (!ok) last_reason_ = reason;
        return ok;
    }
    // The texts of a read's diagnostics, in order.
    static std::vector<std::string> Texts(const Diagnostics& list) {
        std::vector<std::string> texts;
        for (const Diagnostic& d : list) texts.push_back(d.text);
        return texts;
    }
    static bool Holds(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }
    Diagnostics said_;
    fs::path dir_;
    std::string keepDataFolder_;
    std::string last_reason_;
    ScriptedBackend ui_;
};

}  // namespace

TEST(ProjectFileLayouts, GeneratorLayoutsHaveTheBlockSizes) {
    using namespace ryngen;
    EXPECT_EQ(Size(kHeader), 193u);
    EXPECT_EQ(Size(kGeometry), 54u);
    EXPECT_EQ(Size(kOptions), 152u);
    EXPECT_EQ(Size(kOptionsBefore202), 84u);
    EXPECT_EQ(Size(kCofferdam), 38u);
    EXPECT_EQ(Size(kCofferdamBefore202), 36u);
    EXPECT_EQ(Size(kDesign), 236u);
    EXPECT_EQ(Size(kDesignBefore202), 116u);
    EXPECT_EQ(Size(kStage), 134u);
    EXPECT_EQ(Size(kStageBefore202), 152u);
    EXPECT_EQ(Size(kSoil), 99u);
    EXPECT_EQ(Size(kProp), 216u);
    EXPECT_EQ(Size(kPropBefore202), 114u);
    EXPECT_EQ(Size(kDeflection), 1016u);
    EXPECT_EQ(Size(kDeflectionShort), 68u);
    EXPECT_EQ(Size(kSlip), 102u);
    EXPECT_EQ(Size(kWaterProfile), 176u);
    EXPECT_EQ(Size(kTiedFront), 82u);
    EXPECT_EQ(Size(kTiedFront) + Size(kTiedName) + Size(kTiedRest), 218u);
}

TEST_F(ProjectFile, ADefaultProjectSavesTo3168BytesStartingWithTheVersion) {
    DataModified = kTrue;
    ASSERT_TRUE(WriteProjectFile());
    EXPECT_EQ(ProjectPath, (dir_ / "untitled.ryn").string());
    auto b = Slurp(ProjectPath);
    ASSERT_EQ(b.size(), 3168u);
    EXPECT_EQ(b[0], 0x5C);
    EXPECT_EQ(b[1], 0x8F);
    EXPECT_EQ(b[2], 0xC2);
    EXPECT_EQ(b[3], 0x40);
    EXPECT_EQ(DataModified, kFalse);
    // Only the fill soil is in block 7: "Granular Fill" at 677 + 4.
    EXPECT_EQ(std::string(b.begin() + 681, b.begin() + 696), "Granular Fill  ");
}

TEST_F(ProjectFile, LengthGrowsWithStagesSoilsAndProps) {
    struct Case {
        int s, m, p;
    } cases[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {3, 2, 1}, {50, 25, 25}, {7, 13, 4}};
    for (const auto& c : cases) {
        ResetProgramState(ResetKind::ProgramStart);
        ProjectHeader.StageCount = static_cast<Integer>(c.s);
        ProjectHeader.SoilCount = static_cast<Integer>(c.m);
        ProjectHeader.PropCount = static_cast<Integer>(c.p);
        auto b = ProjectFileBytes();
        EXPECT_EQ(b.size(), 3168u + 134u * c.s + 99u * c.m + 216u * c.p) << c.s << " " << c.m << " " << c.p;
    }
}

TEST_F(ProjectFile, ThreeStagesTwoSoilsOneProp) {
    ProjectHeader.StageCount = 3;
    ProjectHeader.SoilCount = 2;
    ProjectHeader.PropCount = 1;
    Soils[1].TopLevel = 12.5f;
    Soils[2].TopLevel = -3.25f;
    Props[1].InstallStage = 2;
    Stages[3].Type = 0;  // an empty row inside the count is written all the same
    Stages[2].Type = 4;
    ASSERT_TRUE(WriteProjectFile());
    auto b = Slurp(ProjectPath);
    ASSERT_EQ(b.size(), 3984u);
    auto f32 = [&](std::size_t at) {
        float v;
        std::memcpy(&v, b.data() + at, 4);
        return v;
    };
    auto i16 = [&](std::size_t at) {
        std::int16_t v;
        std::memcpy(&v, b.data() + at, 2);
        return v;
    };
    EXPECT_EQ(i16(677 + 134), 4);     // stage 2's type
    EXPECT_EQ(f32(1079), 12.5f);      // soil 1
    EXPECT_EQ(f32(1079 + 99), -3.25f);
    EXPECT_EQ(std::string(b.begin() + 1277 + 4, b.begin() + 1277 + 17), "Granular Fill");  // soil 26
    EXPECT_EQ(i16(1376), 2);          // prop 1
}

TEST_F(ProjectFile, ExtensionRuleLooksAtTheFileNameOnly) {
    int captions = 0;
    Ui().CaptionChanged = [&] { ++captions; };
    fs::create_directories(dir_ / "site.2");
    struct Case {
        std::string path, title, expectPath, expectTitle;
        bool caption;
    } cases[] = {
        {(dir_ / "wall1").string(), "Wall1", (dir_ / "wall1.ryn").string(), "Wall1.ryn", true},
        {(dir_ / "site.2" / "wall1").string(), "wall1", (dir_ / "site.2" / "wall1.ryn").string(), "wall1.ryn", true},
        {(dir_ / "wall2.ryn").string(), "wall2.ryn", (dir_ / "wall2.ryn").string(), "wall2.ryn", false},
        {(dir_ / "wall3.dat").string(), "wall3.dat", (dir_ / "wall3.dat").string(), "wall3.dat", false},
    };
    for (const auto& c : cases) {
        captions = 0;
        ProjectPath = c.path;
        ProjectTitle = c.title;
        ASSERT_TRUE(WriteProjectFile());
        EXPECT_EQ(ProjectPath, c.expectPath);
        EXPECT_EQ(ProjectTitle, c.expectTitle);
        EXPECT_EQ(captions, c.caption ? 1 : 0) << c.path;
        EXPECT_TRUE(fs::exists(c.expectPath));
    }
    EXPECT_EQ(ProjectCaption("Wall1.ryn"), "TARQ RYN (wall1.ryn)");
}

TEST_F(ProjectFile, AFailedSaveKeepsTheOldFileAndDataModifiedAndSaysSo) {
    // Into a folder that does not exist.
    ProjectPath = (dir_ / "missing" / "wall").string();
    ProjectTitle = "wall";
    DataModified = kTrue;
    // The message names the file and the system's reason.
    ui_.ExpectMessage(std::string(kSaveFailed) + "\rThe file " + (dir_ / "missing" / "wall.ryn").string() +
                          " was not written: No such file or directory.",
                      Answer::OK, true);
    EXPECT_FALSE(WriteProjectFile());
    EXPECT_EQ(DataModified, kTrue);
    EXPECT_EQ(ProjectPath, (dir_ / "missing" / "wall.ryn").string());  // the extension stays
    EXPECT_EQ(ProjectTitle, "wall.ryn");
    ASSERT_EQ(ui_.Messages().size(), 1u);
    EXPECT_EQ(ui_.Messages()[0].icon, platform::Icon::None);
    EXPECT_EQ(ui_.Messages()[0].title, platform::kProgramTitle);

    // A second save to a valid path succeeds.
    ProjectPath = (dir_ / "wall.ryn").string();
    ASSERT_TRUE(WriteProjectFile());
    EXPECT_EQ(DataModified, kFalse);
    auto good = Slurp(ProjectPath);

    // A count beyond its array stops the save; the old file stays whole.
    ProjectHeader.StageCount = 51;
    DataModified = kTrue;
    ui_.ExpectMessage(kSaveFailed);
    EXPECT_FALSE(WriteProjectFile());
    EXPECT_EQ(DataModified, kTrue);
    EXPECT_EQ(Slurp(ProjectPath), good);
    ProjectHeader.StageCount = -1;
    ui_.ExpectMessage(kSaveFailed);
    EXPECT_FALSE(WriteProjectFile());
    EXPECT_EQ(Slurp(ProjectPath), good);
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++files;
    EXPECT_EQ(files, 1);  // no temporary file left behind
}

TEST_F(ProjectFile, EveryFieldOfTheCurrentLayoutReadsAndWritesBack) {
    struct Case {
        int s, m, p;
    } cases[] = {{0, 0, 0}, {3, 2, 1}, {50, 25, 25}};
    for (const auto& c : cases) {
        auto values = Clean();
        auto file = ryngen::Build(6.08f, values, c.s, c.m, c.p);
        ASSERT_EQ(file.size(), 3168u + 134u * c.s + 99u * c.m + 216u * c.p);
        ASSERT_TRUE(Load(file)) << last_reason_;
        EXPECT_EQ(FileVersion, 6.08f);
        auto out = ProjectFileBytes();
        ASSERT_EQ(out.size(), file.size());
        auto got = ryngen::DecodeFile(out);
        auto want = ryngen::Expected(6.08f, values, c.s, c.m, c.p);
        int differences = 0;
        for (const auto& [key, value] : want) {
            if (Derived(key)) continue;
            if (got[key] != value && ++differences < 20) ADD_FAILURE() << key << ": " << got[key] << " != " << value;
        }
        EXPECT_EQ(differences, 0);
    }
}

TEST_F(ProjectFile, SaveOpenSaveIsByteIdentical) {
    auto file = ryngen::Build(6.08f, Clean(), 12, 5, 3);
    Spit(dir_ / "in.ryn", file);
    ProjectPath = (dir_ / "in.ryn").string();
    ASSERT_TRUE(ReadProjectFile());
    EXPECT_EQ(DataModified, kFalse);
    ProjectPath = (dir_ / "one.ryn").string();
    ASSERT_TRUE(WriteProjectFile());
    ASSERT_TRUE(ReadProjectFile());
    ProjectPath = (dir_ / "two.ryn").string();
    ASSERT_TRUE(WriteProjectFile());
    EXPECT_EQ(Slurp(dir_ / "one.ryn"), Slurp(dir_ / "two.ryn"));
}

TEST_F(ProjectFile, DamagedFilesAreRefusedAndTheProjectStaysAsItWas) {
    // A project of its own in memory, modified.
    ProjectHeader.MainTitle = "Current project";
    ProjectHeader.SoilCount = 1;
    Soils[1].Description = "Clay";
    DataModified = kTrue;
    const auto before = ProjectFileBytes();

    auto refused = [&](const std::vector<std::uint8_t>& b, const char* what) {
        EXPECT_FALSE(Load(b)) << what;
        EXPECT_EQ(ProjectFileBytes(), before) << what;
        EXPECT_EQ(DataModified, kTrue) << what;
    };
    // Every truncation of files of several versions.
    for (float v : {1.5f, 2.05f, 3.0f, 5.0f, 5.26f, 6.08f}) {
        auto file = ryngen::Build(v, Clean(), 2, 3, 1);
        ASSERT_EQ(file.size(), ProjectFileLength(v, 2, 3, 1));
        for (std::size_t n = 0; n < file.size(); n += (n < 200 ? 1 : 7))
            refused({file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n)}, "truncated");
        refused({file.begin(), file.end() - 1}, "one byte short");
    }
    // Counts outside the arrays.
    struct Counts {
        int s, m, p;
    } bad[] = {{51, 0, 0}, {0, 26, 0}, {0, 0, 26}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -32768}, {32767, 32767, 32767}};
    for (const auto& c : bad) {
        auto file = ryngen::Build(6.08f, Clean(), 0, 0, 0);
        std::int16_t counts[3] = {static_cast<std::int16_t>(c.s), static_cast<std::int16_t>(c.m),
                                  static_cast<std::int16_t>(c.p)};
        std::memcpy(file.data() + 179, counts, 6);
        file.resize(100000, 0);  // long enough for anything
        refused(file, "counts");
    }
    // A version that is not a number.
    for (float v : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()}) {
        auto file = ryngen::Build(6.08f, Clean(), 0, 0, 0);
        std::memcpy(file.data(), &v, 4);
        refused(file, "version");
    }
}

TEST_F(ProjectFile, OpeningADamagedFileSaysSoAndKeepsTheProject) {
    ProjectHeader.MainTitle = "Current project";
    DataModified = kTrue;
    const auto before = ProjectFileBytes();
    auto file = ryngen::Build(6.08f, Clean(), 4, 2, 1);
    file.resize(file.size() - 10);
    Spit(dir_ / "short.ryn", file);
    ProjectPath = "\"" + (dir_ / "short.ryn").string() + "\"";
    const ProjectReadResult read = ReadProjectFile();
    EXPECT_FALSE(read.ok);
    ASSERT_EQ(read.diagnostics.size(), 1u);
    EXPECT_TRUE(Holds(read.diagnostics[0].text, "cannot be read as a project file")) << read.diagnostics[0].text;
    EXPECT_EQ(read.diagnostics[0].buttons, platform::Buttons::OK);
    EXPECT_EQ(read.diagnostics[0].icon, platform::Icon::None);
    EXPECT_EQ(ProjectPath, (dir_ / "short.ryn").string());  // quotes removed
    EXPECT_EQ(ProjectFileBytes(), before);
    EXPECT_EQ(DataModified, kTrue);
}

TEST_F(ProjectFile, OpeningAPathThatDoesNotExistDoesNotCreateIt) {
    ProjectPath = (dir_ / "nothing.ryn").string();
    ProjectReadResult read = ReadProjectFile();
    EXPECT_FALSE(read.ok);
    ASSERT_EQ(read.diagnostics.size(), 1u);
    EXPECT_TRUE(Holds(read.diagnostics[0].text, "cannot be opened")) << read.diagnostics[0].text;
    EXPECT_FALSE(fs::exists(dir_ / "nothing.ryn"));
    ProjectPath = dir_.string();  // a folder
    read = ReadProjectFile();
    EXPECT_FALSE(read.ok);
    ASSERT_EQ(read.diagnostics.size(), 1u);
    EXPECT_TRUE(Holds(read.diagnostics[0].text, "cannot be opened")) << read.diagnostics[0].text;
}

// The longest file of each layout, with the most stages, soils and props a
// project has (50, 25, 25), worked out by hand from the block sizes of the
// version: none is longer than the current layout's 17743 bytes, and every
// one reads through the file path (the size limit refuses none of them).
TEST_F(ProjectFile, TheLongestFileOfEveryVersionIsReadAndNoneIsLongerThanTheCurrentOne) {
    struct Case {
        float version;
        std::size_t bytes;
    };
    // Before 2.02: 4 + 193 + 54 + 84 + 36 + 116 + 50 x 152 + 26 x 99 + 25 x 114 = 13511,
    // and the 68-byte deflection block after 1.99. From 2.02: 4 + 193 + 54 + 152
    // + 38 + 236 + 50 x 134 + 26 x 99 + 25 x 216 = 15351, then deflections (68
    // up to 2.12, 1016 after), slip inputs 102 after 2.2, water profiles 6 x 176
    // from 3.22, tied wall 198 before 5.26, 102 at 5.26 and 218 after.
    const Case cases[] = {
        {1.5f, 13511},  {1.99f, 13511}, {2.0f, 13579},  {2.12f, 15419}, {2.2f, 16367}, {3.22f, 17525},
        {4.99f, 17525}, {5.0f, 17723},  {5.26f, 17627}, {5.3f, 17743},  {6.0f, 17743}, {6.08f, 17743},
    };
    EXPECT_EQ(kLargestProjectFileBytes, 17743u);
    for (const Case& c : cases) {
        EXPECT_EQ(ProjectFileLength(c.version, kMaxStages, kMaxSoils, kMaxProps), c.bytes) << c.version;
        EXPECT_LE(c.bytes, kLargestProjectFileBytes) << c.version;
        const auto file = ryngen::Build(c.version, Clean(), kMaxStages, kMaxSoils, kMaxProps);
        ASSERT_EQ(file.size(), c.bytes) << c.version;
        Spit(dir_ / "longest.ryn", file);
        ProjectPath = (dir_ / "longest.ryn").string();
        const ProjectReadResult read = ReadProjectFile();
        EXPECT_TRUE(read.ok) << c.version << ": " << Texts(read.diagnostics).back();
        EXPECT_EQ(ProjectHeader.StageCount, kMaxStages) << c.version;
    }
}

// A file longer than any project file can be is refused as not a project
// file, whatever it holds, and the project in memory stays; up to the limit,
// zero bytes after the last block are padding and the file reads.
TEST_F(ProjectFile, AFileLongerThanAnyProjectIsRefused) {
    const auto file = ryngen::Build(6.08f, Clean(), 3, 2, 1);
    struct Case {
        const char* what;
        std::uintmax_t size;  // the project's bytes, then zero bytes up to this size
        bool reads;
    };
    const Case cases[] = {
        {"padded to the limit", kProjectFileSizeLimit, true},
        {"one byte past the limit", kProjectFileSizeLimit + 1, false},
        {"2 GiB", std::uintmax_t(2) << 30, false},
        {"1 TiB", std::uintmax_t(1) << 40, false},
    };
    const std::string refused = "The file is larger than a project file can be (65536 bytes). It is damaged or "
                                "not a project file.";
    for (const Case& c : cases) {
        ResetProgramState(ResetKind::ProgramStart);
        ProjectHeader.MainTitle = "Current project";
        const auto before = ProjectFileBytes();
        const fs::path path = dir_ / "big.ryn";
        Spit(path, file);
        // Sparse: the zero bytes take no room on the disk.
        fs::resize_file(path, c.size);
        ProjectPath = path.string();
        const ProjectReadResult read = ReadProjectFile();
        EXPECT_EQ(read.ok, c.reads) << c.what;
        if (c.reads) {
            EXPECT_EQ(ProjectHeader.StageCount, 3) << c.what;
            continue;
        }
        ASSERT_EQ(read.diagnostics.size(), 1u) << c.what;
        EXPECT_EQ(read.diagnostics[0].text, "The file " + path.string() + " cannot be read as a project file.\r" +
                                                refused + "\rThe current project has not been changed.")
            << c.what;
        EXPECT_EQ(ProjectFileBytes(), before) << c.what;
    }
}

TEST_F(ProjectFile, ReadingEndsWithTheAnalysisAndTheWindowRefresh) {
    std::vector<std::string> calls;
    Ui().CaptionChanged = [&] { calls.push_back(std::string("caption") + (SuppressEvents ? "+" : "-")); };
    Ui().RefreshCurrentTab = [&] { calls.push_back(std::string("refresh") + (SuppressEvents ? "+" : "-")); };
    Ui().LoadStageGrid = [&] { calls.push_back(std::string("grid") + (SuppressEvents ? "+" : "-")); };
    Ui().RedrawSection = [&] { calls.push_back(std::string("section") + (SuppressEvents ? "+" : "-")); };
    auto values = Clean();
    values.Num("G.PileToeLevel", -17.5);
    Spit(dir_ / "p.ryn", ryngen::Build(6.08f, values, 2, 1, 1));
    ProjectPath = (dir_ / "p.ryn").string();
    MainTabIndex = 3;
    OptionsTabIndex = 2;
    CurrentWaterProfile = 4;
    DataModified = kTrue;
    MarkResultsComputed(kSlipResults | kTiedResults | kCofferdamResults);
    ASSERT_TRUE(ReadProjectFile());
    // A completed analysis refreshes the tab itself (with events allowed);
    // the window refresh that ends the read comes after the analyses.
    std::vector<std::string> last(calls.end() - std::min<std::size_t>(calls.size(), 4), calls.end());
    EXPECT_EQ(last, (std::vector<std::string>{"caption+", "refresh+", "grid+", "section+"}));
    for (std::size_t i = 0; i + 4 < calls.size(); ++i) EXPECT_EQ(calls[i], "refresh-");
    EXPECT_EQ(SuppressEvents, kFalse);
    EXPECT_EQ(DataModified, kFalse);
    EXPECT_TRUE(IsOutOfDate(kSlipResults));
    EXPECT_TRUE(IsOutOfDate(kTiedResults));
    EXPECT_TRUE(IsOutOfDate(kCofferdamResults));
    EXPECT_EQ(MainTabIndex, 0);
    EXPECT_EQ(OptionsTabIndex, 0);
    EXPECT_EQ(CurrentWaterProfile, 1);
    EXPECT_EQ(WallGeometry.PileToeLevel, -17.5f);
}

TEST_F(ProjectFile, ReadRulesOfEveryVersion) {
    // Fields the reader always puts right: level spacings, the two stage
    // selections that are always on, zero factors, CoefficientMethod -1 and
    // CiriaClass 0, slip factors below 1, section numbers beyond the catalogues.
    auto v = Clean();
    v.Num("O.SpareSpacing", 7);
    v.Num("O.LevelSpacing", 7);
    v.Num("O.FineLevelSpacing", 7);
    v.Num("O.StageSelection[1]", 0);
    v.Num("O.StageSelection[2]", 0);
    v.Num("O.FactorTanPhi", 0);
    v.Num("O.FactorWallLoads", 0);
    v.Num("O.CantileverFactor", 0);
    v.Num("O.AppliedPassiveFos", 0);
    v.Num("O.RequiredFos", 0);
    v.Num("H.CoefficientMethod", -1);
    v.Num("M1.CiriaClass", 0);
    v.Num("M26.CiriaClass", 0);
    v.Num("L.LoadFactor", 0.5);
    v.Num("L.FactorSet", 0);
    v.Num("L.TanPhiFactor", 1.3);
    v.Num("D.SheetPileIndex", 200);
    v.Text("D.SheetPileName", "MY SECTION");
    v.Num("D.KingPileIndex", 30000);
    v.Num("D.TimberGrade", 0);
    auto file = ryngen::Build(6.08f, v, 1, 1, 0);
    file.insert(file.end(), 500, 0);  // zero bytes after block 12 are padding
    ASSERT_TRUE(Load(file)) << last_reason_;
    ASSERT_EQ(said_.size(), 1u);
    EXPECT_TRUE(Holds(said_[0].text, "outside the limits")) << said_[0].text;
    const auto& o = AnalysisOptions;
    EXPECT_EQ(o.SpareSpacing, 0.01f);
    EXPECT_EQ(o.LevelSpacing, 1.0f);
    EXPECT_EQ(o.FineLevelSpacing, 0.25f);
    EXPECT_EQ(o.StageSelection[1], -1);
    EXPECT_EQ(o.StageSelection[2], -1);
    EXPECT_EQ(o.FactorTanPhi, 1.0f);
    EXPECT_EQ(o.FactorWallLoads, 1.0f);
    EXPECT_EQ(o.CantileverFactor, 1.2f);
    EXPECT_EQ(o.AppliedPassiveFos, 2.0f);
    // A required factor of safety of 0 is below what its box allows (from
    // 1): brought to 1 and named in the one message the read gives.
    EXPECT_EQ(o.RequiredFos, 1.0f);
    EXPECT_TRUE(Holds(said_[0].text, "Analysis options: RequiredFos")) << said_[0].text;
    EXPECT_EQ(ProjectHeader.CoefficientMethod, 2);
    EXPECT_EQ(Soils[1].CiriaClass, 31);
    EXPECT_EQ(Soils[26].CiriaClass, 31);
    EXPECT_EQ(SlipInput.FactorSet, 2);
    EXPECT_EQ(SlipInput.LoadFactor, 1.0f);
    EXPECT_EQ(SlipInput.TanPhiFactor, 1.0f);
    EXPECT_EQ(SlipInput.CohesionFactor, 1.0f);
    EXPECT_EQ(DesignInput.SheetPileIndex, 1);
    EXPECT_EQ(DesignInput.SheetPileName.trimmed(), "MY SECTION");
    EXPECT_EQ(DesignInput.KingPileIndex, 1);
    EXPECT_EQ(DesignInput.TimberGrade, 4);
    EXPECT_EQ(LowestToeLevel, WallGeometry.PileToeLevel);
}

TEST_F(ProjectFile, ASheetPileThatMovedInTheListIsFoundByName) {
    // Two custom sections put "AU 14" third in the list; a project saved
    // before them stored it as number 1.
    SheetPileSection a, b;
    a.Reference = "My Z 1";
    b.Reference = "My U 2";
    // Sections the design can use, as the editor makes them.
    for (SheetPileSection* s : {&a, &b}) {
        s->ShapeType = "U";
        s->Rolling = "H";
        for (int k = 0; k < kCustomBoxCount; ++k) CustomBoxField(*s, k) = static_cast<Single>(CustomBoxInfo(k).newValue);
    }
    DataFolder = dir_.string() + "/";
    std::string error;
    ASSERT_TRUE(WriteCustomSectionFile({a, b}, error)) << error;
    ReadCustomSectionFile();
    LoadSheetPileCatalogue();
    ASSERT_EQ(SheetPiles[3].Reference.trimmed(), "AU 14");
    auto values = Clean();
    values.Num("D.SheetPileIndex", 1);
    values.Text("D.SheetPileName", "AU 14");
    auto file = ryngen::Build(6.08f, values, 0, 0, 0);
    ASSERT_TRUE(Load(file)) << last_reason_;
    ASSERT_EQ(said_.size(), 1u);
    EXPECT_TRUE(Holds(said_[0].text, "AU 14")) << said_[0].text;
    EXPECT_EQ(DesignInput.SheetPileIndex, 3);
    // A name no section carries: the number stands when it is in range.
    values.Num("D.SheetPileIndex", 2);
    values.Text("D.SheetPileName", "Gone");
    file = ryngen::Build(6.08f, values, 0, 0, 0);
    ASSERT_TRUE(Load(file)) << last_reason_;
    EXPECT_EQ(DesignInput.SheetPileIndex, 2);
    EXPECT_EQ(DesignInput.SheetPileName.trimmed(), "Gone");
}

TEST_F(ProjectFile, OpenProjectPutsThePathBackWhenTheFileCannotBeRead) {
    ProjectPath = (dir_ / "current.ryn").string();
    ProjectTitle = "current.ryn";
    Spit(dir_ / "bad.ryn", {1, 2, 3});
    const ProjectReadResult bad = OpenProject((dir_ / "bad.ryn").string(), "bad.ryn");
    EXPECT_FALSE(bad.ok);
    ASSERT_EQ(bad.diagnostics.size(), 1u);
    EXPECT_TRUE(Holds(bad.diagnostics[0].text, "cannot be read as a project file")) << bad.diagnostics[0].text;
    EXPECT_EQ(ProjectPath, (dir_ / "current.ryn").string());
    EXPECT_EQ(ProjectTitle, "current.ryn");
    Spit(dir_ / "good.ryn", ryngen::Build(6.08f, Clean(), 1, 1, 0));
    EXPECT_TRUE(OpenProject((dir_ / "good.ryn").string(), "good.ryn"));
    EXPECT_EQ(ProjectPath, (dir_ / "good.ryn").string());
    EXPECT_EQ(ProjectTitle, "good.ryn");
}

TEST_F(ProjectFile, TheBytesOfAProjectNeverReachPastTheArrays) {
    ProjectHeader.StageCount = 60;
    ProjectHeader.SoilCount = -4;
    ProjectHeader.PropCount = 30;
    EXPECT_EQ(ProjectFileBytes().size(), 3168u + 134u * 50 + 216u * 25);
}

TEST_F(ProjectFile, MutatedFilesEitherLoadAndRoundTripOrLeaveTheProjectAlone) {
    // A deterministic cousin of the fuzz target: files of several versions
    // with bytes changed, counts and lengths damaged.
    ProjectHeader.MainTitle = "Current project";
    std::uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    int loaded = 0, refused = 0;
    for (float v : {1.5f, 2.05f, 3.3f, 5.1f, 5.26f, 6.08f}) {
        const auto base = ryngen::Build(v, ryngen::Values{}, 3, 2, 2);
        for (int run = 0; run < 400; ++run) {
            auto file = base;
            const int edits = 1 + static_cast<int>(next() % 8);
            for (int e = 0; e < edits; ++e) {
                const std::size_t at = next() % file.size();
                switch (next() % 4) {
                    case 0: file[at] = static_cast<std::uint8_t>(next()); break;
                    case 1: file[at] ^= static_cast<std::uint8_t>(1u << (next() % 8)); break;
                    case 2: file.resize(at + 1); break;
                    default: file[at] = 0xFF; break;
                }
            }
            if (next() % 5 == 0) file[179 + next() % 6] = static_cast<std::uint8_t>(next());  // the counts
            const auto current = ProjectFileBytes();
            std::string reason;
            if (LoadProjectBytes(file.data(), file.size(), reason)) {
                ++loaded;
                const auto once = ProjectFileBytes();
                ASSERT_TRUE(LoadProjectBytes(once.data(), once.size(), reason)) << reason;
                ASSERT_EQ(ProjectFileBytes(), once);
            } else {
                ++refused;
                ASSERT_FALSE(reason.empty());
                ASSERT_EQ(ProjectFileBytes(), current);
            }
        }
    }
    EXPECT_GT(loaded, 100);
    EXPECT_GT(refused, 100);
    ui_.Clear();  // the old versions' messages
}
