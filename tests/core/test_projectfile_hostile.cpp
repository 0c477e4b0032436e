// Project files holding what no window would write: flags other than -1 and
// 0, values beyond their boxes' limits, integers and choices outside their
// lists, and counts or versions that disagree with the file's length.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "analysis/programstate.h"
#include "analysis/projectload.h"
#include "input/soilcelledit.h"
#include "model/appstate.h"
#include "model/binio.h"
#include "model/projectfile.h"
#include "model/projectlimits.h"
#include "model/records.h"
#include "platform/testing/scripted.h"

namespace {

// A cantilever in dry sand: one stratum, one excavation, one prop, so that
// every record a file holds is present once.
void SmallProject() {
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
    ProjectHeader.StageCount = 1;
    Stages[1].Type = 3;  // passive side excavation
    Stages[1].Level = -5;
    ProjectHeader.PropCount = 1;
}

// The project as a file, read back into memory with every message kept.
struct Reread {
    bool ok = false;
    std::string reason;
    std::vector<std::string> messages;
};

Reread ReadBack(const std::vector<std::uint8_t>& bytes) {
    platform::testing::ScriptedBackend ui;
    Reread r;
    ResetProgramState(ResetKind::ProgramStart);
    Diagnostics said;
    r.ok = LoadProjectBytes(bytes.data(), bytes.size(), r.reason, said);
    // The reader returns its messages and opens no box.
    EXPECT_TRUE(ui.Messages().empty());
    for (const Diagnostic& d : said) r.messages.push_back(d.text);
    return r;
}

class ProjectFileHostile : public ::testing::Test {
protected:
    void TearDown() override { ResetProgramState(ResetKind::ProgramStart); }
};

// ---------------------------------------------------------------- flags

struct FlagCase {
    const char* name;
    std::function<Flag&()> field;
};

const std::vector<FlagCase>& FlagFields() {
    static const std::vector<FlagCase> cases = {
        {"SlipInput.ApplyTensionCrack", []() -> Flag& { return SlipInput.ApplyTensionCrack; }},
        {"SlipInput.ApplyPropLoads", []() -> Flag& { return SlipInput.ApplyPropLoads; }},
        {"SlipInput.PrintSlices", []() -> Flag& { return SlipInput.PrintSlices; }},
        {"AnalysisOptions.AutoTensionCrack", []() -> Flag& { return AnalysisOptions.AutoTensionCrack; }},
        {"AnalysisOptions.CiriaPressures", []() -> Flag& { return AnalysisOptions.CiriaPressures; }},
        {"AnalysisOptions.LowPropMethod", []() -> Flag& { return AnalysisOptions.LowPropMethod; }},
        {"AnalysisOptions.StageSelection(0)", []() -> Flag& { return AnalysisOptions.StageSelection[0]; }},
        {"ProjectHeader.PrintSelEnvelope", []() -> Flag& { return ProjectHeader.PrintSelEnvelope; }},
        {"ProjectHeader.StandardReportScales", []() -> Flag& { return ProjectHeader.StandardReportScales; }},
        {"WallGeometry.DimensionLManual", []() -> Flag& { return WallGeometry.DimensionLManual; }},
        {"Soils(1).ActiveDrained", []() -> Flag& { return Soils[1].ActiveDrained; }},
        {"Soils(26).PassiveDrained", []() -> Flag& { return Soils[kFillSoil].PassiveDrained; }},
        {"Stages(1).Analyse", []() -> Flag& { return Stages[1].Analyse; }},
        {"Props(1).Brace", []() -> Flag& { return Props[1].Brace; }},
        {"CofferdamInput.CornerPins", []() -> Flag& { return CofferdamInput.CornerPins; }},
        {"DesignInput.AutoWallForceFactor", []() -> Flag& { return DesignInput.AutoWallForceFactor; }},
        {"TiedWallInput.SpaceByModule", []() -> Flag& { return TiedWallInput.SpaceByModule; }},
        {"TiedWallInput.AnchorFriction", []() -> Flag& { return TiedWallInput.AnchorFriction; }},
    };
    return cases;
}

// Any value but 0 is a set flag and reads as -1; 0 stays 0. One value in a
// file is then the same answer to every test of the flag.
TEST_F(ProjectFileHostile, EveryFlagReadsAsMinusOneOrZero) {
    const Flag values[] = {1, 2, -2, 255, 0x7FFF, std::numeric_limits<Flag>::min(), -1, 0};
    for (const FlagCase& c : FlagFields()) {
        for (Flag v : values) {
            SmallProject();
            c.field() = v;
            const Reread r = ReadBack(ProjectFileBytes());
            ASSERT_TRUE(r.ok) << c.name << " = " << v << ": " << r.reason;
            EXPECT_EQ(c.field(), v == 0 ? kFalse : kTrue) << c.name << " = " << v;
            // Not an amendment: the flag means what the file meant.
            EXPECT_TRUE(r.messages.empty()) << c.name << " = " << v << ": " << r.messages.front();
        }
    }
}

// The reported case: a tension crack flag of 1 is applied by the search and
// must equally be shown ticked and printed; after the read it is -1.
TEST_F(ProjectFileHostile, ATensionCrackFlagOfOneReadsAsSet) {
    SmallProject();
    SlipInput.ApplyTensionCrack = 1;
    std::vector<std::uint8_t> bytes = ProjectFileBytes();
    ASSERT_TRUE(ReadBack(bytes).ok);
    EXPECT_EQ(SlipInput.ApplyTensionCrack, kTrue);
    // Saved again, the file holds -1.
    const std::vector<std::uint8_t> again = ProjectFileBytes();
    ResetProgramState(ResetKind::NewProject);
    ASSERT_TRUE(ReadBack(again).ok);
    EXPECT_EQ(SlipInput.ApplyTensionCrack, kTrue);
}

// ---------------------------------------------------------------- limits

// One value a file may hold, what the read makes of it, and the name the
// one message gives it.
struct LimitCase {
    const char* name;
    std::function<void(double)> set;
    std::function<double()> get;
    double hostile, amended;
};

const std::vector<LimitCase>& LimitCases() {
    static const std::vector<LimitCase> cases = {
        // The soils grid: phi 0..50, friction ratio 0..1, cohesion increase
        // 0..100, unit weights 5..28 and 11..28.
        {"Soil 1: PassivePhi", [](double x) { Soils[1].PassivePhi = float(x); }, [] { return double(Soils[1].PassivePhi); }, 89.9, 50},
        {"Soil 1: ActivePhi", [](double x) { Soils[1].ActivePhi = float(x); }, [] { return double(Soils[1].ActivePhi); }, -5, 0},
        {"Soil 1: ActiveCohesionIncrease", [](double x) { Soils[1].ActiveCohesionIncrease = float(x); },
         [] { return double(Soils[1].ActiveCohesionIncrease); }, -1000, 0},
        {"Soil 1: PassiveCohesionIncrease", [](double x) { Soils[1].PassiveCohesionIncrease = float(x); },
         [] { return double(Soils[1].PassiveCohesionIncrease); }, 1e6, 100},
        {"Soil 1: ActiveWallFriction", [](double x) { Soils[1].ActiveWallFriction = float(x); },
         [] { return double(Soils[1].ActiveWallFriction); }, 45, 1},
        {"Soil 1: PassiveWallFriction", [](double x) { Soils[1].PassiveWallFriction = float(x); },
         [] { return double(Soils[1].PassiveWallFriction); }, -0.5, 0},
        {"Soil 1: BulkDensity", [](double x) { Soils[1].BulkDensity = float(x); }, [] { return double(Soils[1].BulkDensity); }, 1, 5},
        {"Soil 1: SaturatedDensity", [](double x) { Soils[1].SaturatedDensity = float(x); },
         [] { return double(Soils[1].SaturatedDensity); }, 90, 28},
        {"Soil 1: ActiveCohesion", [](double x) { Soils[1].ActiveCohesion = float(x); },
         [] { return double(Soils[1].ActiveCohesion); }, 5e5, 10000},
        {"Fill soil: PassivePhi", [](double x) { Soils[kFillSoil].PassivePhi = float(x); },
         [] { return double(Soils[kFillSoil].PassivePhi); }, 70, 50},
        // Whole numbers: the bracket spacing's box is 0..100 m.
        {"Cofferdam: BracketSpacing", [](double x) { CofferdamInput.BracketSpacing = Integer(x); },
         [] { return double(CofferdamInput.BracketSpacing); }, -1, 0},
        {"Cofferdam: BracketSpacing", [](double x) { CofferdamInput.BracketSpacing = Integer(x); },
         [] { return double(CofferdamInput.BracketSpacing); }, 32767, 100},
        {"Cofferdam: WalingAccessLoad", [](double x) { CofferdamInput.WalingAccessLoad = float(x); },
         [] { return double(CofferdamInput.WalingAccessLoad); }, 1e5, 50},
        // The frame's boxes: load factor 0.5..3, strut spacing 0.5..20 m.
        {"Prop 1: LoadFactor", [](double x) { Props[1].LoadFactor = x; }, [] { return Props[1].LoadFactor; }, 1e6, 3},
        {"Prop 1: StrutSpacing", [](double x) { Props[1].StrutSpacing = x; }, [] { return Props[1].StrutSpacing; }, 0, 0.5},
        // A wall 5000 m long (its toe 5000 m below its top): the length box's
        // 100 m, the toe following it.
        {"Wall geometry: PileLength",
         [](double x) {
             WallGeometry.PileLength = float(x);
             WallGeometry.PileToeLevel = WallGeometry.PileTopLevel - float(x);
         },
         [] { return WallGeometry.PileToeLevel == WallGeometry.PileTopLevel - 100 ? double(WallGeometry.PileLength) : -1; },
         5000, 100},
        {"Analysis options: WaterUnitWeight", [](double x) { AnalysisOptions.WaterUnitWeight = float(x); },
         [] { return double(AnalysisOptions.WaterUnitWeight); }, 1, 8},
        {"Wall design: SteelYield", [](double x) { DesignInput.SteelYield = float(x); },
         [] { return double(DesignInput.SteelYield); }, 1e9, 1000},
        {"Wall design: BendingStressRatio", [](double x) { DesignInput.BendingStressRatio = float(x); },
         [] { return double(DesignInput.BendingStressRatio); }, 1e-22, 1},
        {"Wall design: WallForceFactor", [](double x) { DesignInput.WallForceFactor = float(x); },
         [] { return double(DesignInput.WallForceFactor); }, 0.01, 0.5},
        {"Tied wall: TieLoadFactor", [](double x) { TiedWallInput.TieLoadFactor = float(x); },
         [] { return double(TiedWallInput.TieLoadFactor); }, 100, 2},
        {"Tied wall: TiesPerBlock", [](double x) { TiedWallInput.TiesPerBlock = Integer(x); },
         [] { return double(TiedWallInput.TiesPerBlock); }, -3, 1},
        // Choices outside their lists take the value a new project has.
        {"Stage 1: Type", [](double x) { Stages[1].Type = Integer(x); }, [] { return double(Stages[1].Type); }, 29, 0},
        {"Stage 1: WaterProfile", [](double x) { Stages[1].WaterProfile = Integer(x); },
         [] { return double(Stages[1].WaterProfile); }, 7, 0},
        {"Wall design: WallType", [](double x) { DesignInput.WallType = Integer(x); },
         [] { return double(DesignInput.WallType); }, 4, 0},
        {"Wall design: TimberGrade", [](double x) { DesignInput.TimberGrade = Integer(x); },
         [] { return double(DesignInput.TimberGrade); }, 7, 2},
        {"Prop 1: StrutType", [](double x) { Props[1].StrutType = Integer(x); }, [] { return double(Props[1].StrutType); }, -1, 1},
        {"Project header: CoefficientMethod", [](double x) { ProjectHeader.CoefficientMethod = Integer(x); },
         [] { return double(ProjectHeader.CoefficientMethod); }, 3, 1},
        {"Project header: FirstPageNumber", [](double x) { ProjectHeader.FirstPageNumber = Integer(x); },
         [] { return double(ProjectHeader.FirstPageNumber); }, 0, 1},
        {"Analysis options: PassiveApplied", [](double x) { AnalysisOptions.PassiveApplied = Integer(x); },
         [] { return double(AnalysisOptions.PassiveApplied); }, 9, 1},
        {"Stiffness: WalingOption(1)", [](double x) { DeflectionData.WalingOption[1] = Integer(x); },
         [] { return double(DeflectionData.WalingOption[1]); }, 3, 0},
    };
    return cases;
}

// Each value beyond its box (or its list) is amended as the box would have
// amended it, and the one message names it.
TEST_F(ProjectFileHostile, ValuesBeyondTheirBoxesAreAmendedAndNamed) {
    for (const LimitCase& c : LimitCases()) {
        SmallProject();
        c.set(c.hostile);
        const Reread r = ReadBack(ProjectFileBytes());
        const std::string what = std::string(c.name) + " = " + std::to_string(c.hostile);
        ASSERT_TRUE(r.ok) << what << ": " << r.reason;
        EXPECT_FLOAT_EQ(c.get(), c.amended) << what;
        ASSERT_EQ(r.messages.size(), 1u) << what;
        EXPECT_NE(r.messages[0].find("amended"), std::string::npos) << what;
        EXPECT_NE(r.messages[0].find(c.name), std::string::npos) << what << "\n" << r.messages[0];
        // Amended once, the project reads back with no message.
        EXPECT_TRUE(ReadBack(ProjectFileBytes()).messages.empty()) << what;
    }
}

// The limits themselves are values a box accepts: read unchanged, no message.
TEST_F(ProjectFileHostile, ValuesAtTheLimitsOfTheirBoxesAreKept) {
    SmallProject();
    Soils[1].PassivePhi = 50;
    Soils[1].ActiveWallFriction = 1;
    Soils[1].ActiveCohesionIncrease = 100;
    Soils[1].BulkDensity = 5;
    Soils[1].SaturatedDensity = 28;
    CofferdamInput.BracketSpacing = 100;
    Props[1].LoadFactor = 3;
    Props[1].MinimumLoad = 0;  // a new prop's: none
    const Reread r = ReadBack(ProjectFileBytes());
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_TRUE(r.messages.empty()) << r.messages.front();
    EXPECT_EQ(Soils[1].PassivePhi, 50.0f);
    EXPECT_EQ(Soils[1].ActiveWallFriction, 1.0f);
    EXPECT_EQ(CofferdamInput.BracketSpacing, 100);
    EXPECT_EQ(Props[1].LoadFactor, 3.0);
}

// The soils grid refuses what the reader amends: one table serves both.
TEST_F(ProjectFileHostile, TheSoilsGridAndTheReaderKeepTheSameLimits) {
    for (int col : {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}) {
        Single lower = 0, upper = 0;
        ASSERT_TRUE(SoilColumnLimits(col, lower, upper));
        EXPECT_EQ(lower, kSoilColumnLimits[col].lower) << col;
        EXPECT_EQ(upper, kSoilColumnLimits[col].upper) << col;
    }
    EXPECT_EQ(kSoilColumnLimits[8].upper, 50.0f);  // phi
    EXPECT_EQ(kSoilColumnLimits[9].upper, 1.0f);   // wall friction ratio
}

// The reported cases on the propped clay example: a passive phi of 89.9 and
// an active cohesion increase of -1000 are amended with the message.
TEST_F(ProjectFileHostile, TheProppedClayCasesAreAmended) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(ReadWholeFile(std::string(TARQ_SOURCE_DIR) + "/examples/propped-clay.ryn", bytes, error)) << error;
    ASSERT_TRUE(ReadBack(bytes).ok);
    ASSERT_GE(ProjectHeader.SoilCount, 2);
    Soils[2].PassivePhi = 89.9f;
    Soils[1].ActiveCohesionIncrease = -1000;
    const Reread r = ReadBack(ProjectFileBytes());
    ASSERT_TRUE(r.ok) << r.reason;
    ASSERT_FALSE(r.messages.empty());
    EXPECT_NE(r.messages[0].find("Soil 2: PassivePhi"), std::string::npos) << r.messages[0];
    EXPECT_NE(r.messages[0].find("Soil 1: ActiveCohesionIncrease"), std::string::npos) << r.messages[0];
    EXPECT_EQ(Soils[2].PassivePhi, 50.0f);
    EXPECT_EQ(Soils[1].ActiveCohesionIncrease, 0.0f);
}

// ---------------------------------------------------------------- length

// A project of three stages, two soils and two props, and the file of it.
std::vector<std::uint8_t> ThreeTwoTwo() {
    SmallProject();
    ProjectHeader.StageCount = 3;
    Stages[2].Type = 3;
    Stages[2].Level = -6;
    Stages[3].Type = 3;
    Stages[3].Level = -7;
    ProjectHeader.SoilCount = 2;
    Soils[2] = Soils[1];
    Soils[2].TopLevel = -8;
    ProjectHeader.PropCount = 2;
    return ProjectFileBytes();
}

void PutI16(std::vector<std::uint8_t>& file, std::size_t at, int v) {
    const auto x = static_cast<std::int16_t>(v);
    std::memcpy(file.data() + at, &x, 2);
}

void PutF32(std::vector<std::uint8_t>& file, float v) { std::memcpy(file.data(), &v, 4); }

// A count one too low or a version that is not the writer's leaves bytes
// over after the last block the reader would take: the file is refused as
// a damaged one, and the project in memory stays as it was.
TEST_F(ProjectFileHostile, AFileLongerThanItsCountsAndVersionCallForIsRefused) {
    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> damage;
    };
    const Case cases[] = {
        {"StageCount - 1", [](auto& f) { PutI16(f, 179, 2); }},
        {"SoilCount - 1", [](auto& f) { PutI16(f, 181, 1); }},
        {"PropCount - 1", [](auto& f) { PutI16(f, 183, 1); }},
        {"all counts 0", [](auto& f) { PutI16(f, 179, 0), PutI16(f, 181, 0), PutI16(f, 183, 0); }},
        {"version 0", [](auto& f) { PutF32(f, 0); }},
        {"version -1", [](auto& f) { PutF32(f, -1); }},
        {"version -1e38", [](auto& f) { PutF32(f, -1e38f); }},
        {"version 5.26", [](auto& f) { PutF32(f, 5.26f); }},
        {"one byte more", [](auto& f) { f.push_back(1); }},
        {"zeros then a byte", [](auto& f) { f.insert(f.end(), 100, 0), f.push_back(0x20); }},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> file = ThreeTwoTwo();
        c.damage(file);
        SmallProject();
        ProjectHeader.MainTitle = "Current project";
        const std::vector<std::uint8_t> before = ProjectFileBytes();
        std::string reason;
        platform::testing::ScriptedBackend ui;
        EXPECT_FALSE(CheckProjectBytes(file.data(), file.size(), reason)) << c.what;
        EXPECT_FALSE(LoadProjectBytes(file.data(), file.size(), reason)) << c.what;
        EXPECT_NE(reason.find("damaged"), std::string::npos) << c.what << ": " << reason;
        EXPECT_EQ(ProjectFileBytes(), before) << c.what;
    }
}

// Zero bytes after the last block may be padding: the file reads as without them.
TEST_F(ProjectFileHostile, ZeroBytesAfterTheLastBlockArePadding) {
    const std::vector<std::uint8_t> file = ThreeTwoTwo();
    ASSERT_TRUE(ReadBack(file).ok);
    const std::vector<std::uint8_t> read = ProjectFileBytes();
    for (std::size_t pad : {1u, 7u, 4096u}) {
        std::vector<std::uint8_t> padded = file;
        padded.insert(padded.end(), pad, 0);
        const Reread r = ReadBack(padded);
        ASSERT_TRUE(r.ok) << pad << ": " << r.reason;
        EXPECT_TRUE(ProjectFileBytes() == read) << pad;
    }
}

}  // namespace
