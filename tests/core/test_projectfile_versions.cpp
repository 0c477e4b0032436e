// Project files of older versions, generated field by field from the old
// layouts: every field an old layout holds lands in its current field, every
// field it lacks keeps its default, and the upgrades of each version apply.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "core/test_projectfile_gen.h"
#include "analysis/programstate.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/listtexts.h"
#include "analysis/projectload.h"
#include "model/projectfile.h"
#include "model/records.h"
#include "platform/testing/scripted.h"

using platform::Answer;
using platform::testing::ScriptedBackend;

namespace {

const char kSteelMessageStart[] = "This data file was written using TARQ RYN Version ";
const char kDeflectionMessageStart[] = "This data file was created with TARQ RYN version ";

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

bool StartsWith(const std::string& s, const std::string& p) { return s.compare(0, p.size(), p) == 0; }
// The field name of a key: "S2.Level" -> "Level", "F.PropArea[3]" -> "PropArea[3]".
std::string FieldOf(const std::string& key) { return key.substr(key.find('.') + 1); }

// Keys whose values a file of version v does not keep as stored: the
// upgrades of that version and the values the reader derives.
bool Changed(float v, const std::string& key) {
    const std::string f = FieldOf(key);
    static const std::set<std::string> presets = {
        "O.StabilityMethod",        "O.RequiredFos",      "O.EmbedmentFos",      "O.CantileverFactor",
        "O.FactorTanPhi",           "O.FactorDrainedCohesion", "O.FactorUndrainedCohesion", "O.FactorActiveSoil",
        "O.FactorActiveWater",      "O.FactorPassiveSoil", "O.FactorPassiveWater", "O.FactorSoilLoads",
        "O.FactorWallLoads"};
    if (key == "M26.Ka" || key == "M26.Kac" || key == "M26.Kp" || key == "M26.Kpc") return true;
    if (v < 5.01f && (key == "H.PrintSelStageDiagram" || key == "H.CodeOfPractice" || presets.count(key))) return true;
    if (v < 5.0f && key == "O.FactorUndrainedCohesion") return true;
    if (v < 6.0f) {
        if (key == "H.CodeOfPractice" || key == "D.DesignCode" || key == "D.InfillBarDiameter" ||
            key == "D.InfillBarSpacing" || key == "D.AutoWallForceFactor" || key == "D.BendingStressRatio" ||
            key == "D.LaggingType")
            return true;
        if (key[0] == 'S' && (f == "Type" || f == "Level" || f == "Height" || f == "Angle")) return true;
    }
    if (v < 6.06f && key == "D.TimberGrade") return true;
    if (v < 2.02f) {
        if (key == "G.DimensionL" || key == "G.DimensionLManual" || key == "D.DesignReserved1" ||
            StartsWith(key, "D.SheetPile") || StartsWith(key, "D.UBSection") || StartsWith(key, "D.KingPile"))
            return key != "D.KingPileSpacing";
        if (key[0] == 'P' && (f.find("Name") != std::string::npos || f.find("Number") != std::string::npos))
            return true;
    }
    if (v > 1.99f && v <= 2.12f && key[0] == 'F' && f.find('[') != std::string::npos && f.find("[0]") == std::string::npos &&
        f.find("[1]") == std::string::npos && !StartsWith(f, "Spare"))
        return true;  // copied from prop 1
    // A new project's anchor piles are a section with all its values; a file
    // without the tied wall block keeps the number it always had (below).
    if (v <= 4.99f && key == "T.AnchorPileSection") return true;
    if (v > 4.99f && v < 5.26f && key == "T.AnchorPileName") return true;
    if (v > 4.99f && v < 5.08f && key == "T.AnchorFriction") return true;
    if (v > 4.99f && v < 5.13f && key == "T.SoilFactorsOnly") return true;
    if (v > 4.99f && v < 5.05f && key == "T.RequiredSoilFactor") return true;
    return false;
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

class OldVersions : public ::testing::Test {
protected:
    void SetUp() override {
        LoadCatalogues();
        ResetProgramState(ResetKind::ProgramStart);
    }
    void TearDown() override {
        ResetProgramState(ResetKind::ProgramStart);
        auto unmet = ui_.Unmet();
        EXPECT_TRUE(unmet.empty()) << unmet.front();
    }
    // Expects the messages a file of version v gives while it is read.
    void ExpectMessages(float v) {
        if (v < 2.02f) ui_.ExpectMessage(kSteelMessageStart);
        if (v < 2.0f) ui_.ExpectMessage(kDeflectionMessageStart);
    }
    bool Load(float v, const ryngen::Values& values, int s, int m, int p) {
        ExpectMessages(v);
        auto file = ryngen::Build(v, values, s, m, p);
        std::string reason;
        Diagnostics said;
        const std::size_t boxes = ui_.Messages().size();
        bool ok = LoadProjectBytes(file.data(), file.size(), reason, said);
        EXPECT_TRUE(ok) << "version " << v << ": " << reason;
        // The reader opens no box; its diagnostics are shown here as the
        // window shows them, so that their texts and order are checked.
        EXPECT_EQ(ui_.Messages().size(), boxes) << "the reader opened a message box";
        for (const Diagnostic& d : said) platform::MsgBox(d.text, d.buttons, d.icon, d.title);
        return ok;
    }
    // The current file of a new project with these counts: the values of
    // fields that an older file lacks.
    std::map<std::string, std::string> DefaultsFor(int s, int m, int p) {
        ResetProgramState(ResetKind::NewProject);
        ProjectHeader.StageCount = static_cast<Integer>(s);
        ProjectHeader.SoilCount = static_cast<Integer>(m);
        ProjectHeader.PropCount = static_cast<Integer>(p);
        return ryngen::DecodeFile(ProjectFileBytes());
    }
    ScriptedBackend ui_;
};

// Each threshold with the versions on both sides of it.
const float kVersions[] = {1.5f,  1.99f, 2.0f,  2.01f, 2.02f, 2.05f, 2.12f, 2.13f, 2.2f,  2.21f, 3.21f,
                           3.22f, 4.99f, 5.0f,  5.01f, 5.04f, 5.05f, 5.07f, 5.08f, 5.12f, 5.13f, 5.25f,
                           5.26f, 5.27f, 5.5f,  5.99f, 6.0f,  6.05f, 6.06f, 6.08f, 7.0f};

}  // namespace

TEST_F(OldVersions, LengthOfTheBlocksOfEveryVersion) {
    // Version 1.99 with 2 stages, 3 soils and 1 prop: the blocks end at byte 1301.
    EXPECT_EQ(ryngen::Build(1.99f, Clean(), 2, 3, 1).size(), 1301u);
    EXPECT_EQ(ProjectFileLength(1.99f, 2, 3, 1), 1301u);
    for (float v : kVersions)
        for (auto [s, m, p] : {std::tuple{0, 0, 0}, std::tuple{2, 3, 1}, std::tuple{50, 25, 25}})
            EXPECT_EQ(ProjectFileLength(v, s, m, p), ryngen::Build(v, Clean(), s, m, p).size()) << v;
    // The thresholds by their neighbours.
    auto len = [](float v) { return ProjectFileLength(v, 0, 0, 0); };
    EXPECT_EQ(len(2.13f) - len(2.12f), 1016u - 68u);
    EXPECT_EQ(len(2.21f) - len(2.2f), 102u);
    EXPECT_EQ(len(3.22f) - len(3.21f), 6u * 176u);
    EXPECT_EQ(len(5.0f) - len(4.99f), 198u);
    EXPECT_EQ(len(5.26f) - len(4.99f), 102u);
    EXPECT_EQ(len(5.27f) - len(4.99f), 218u);
}

TEST_F(OldVersions, EveryStoredFieldLandsInItsFieldAndEveryMissingFieldKeepsItsDefault) {
    const int s = 2, m = 3, p = 2;
    for (float v : kVersions) {
        auto defaults = DefaultsFor(s, m, p);
        auto values = Clean();
        if (!Load(v, values, s, m, p)) continue;
        auto got = ryngen::DecodeFile(ProjectFileBytes());
        auto stored = ryngen::Expected(v, values, s, m, p);
        int bad = 0;
        for (const auto& [key, want] : got) {
            if (key == "version" || Changed(v, key)) continue;
            auto it = stored.find(key);
            const std::string& expect = it != stored.end() ? it->second : defaults[key];
            if (want != expect && ++bad <= 10)
                ADD_FAILURE() << "version " << v << " " << key << ": " << want << ", expected " << expect
                              << (it != stored.end() ? " (stored)" : " (default)");
        }
        EXPECT_EQ(bad, 0) << "version " << v;
        EXPECT_EQ(FileVersion, v);
    }
}

TEST_F(OldVersions, ResultingCodeOfPractice) {
    // Stored value, then the code after reading a file of 1.50, 3.00, 5.50, 6.08.
    struct Case {
        float stored;
        float expect[4];
    } cases[] = {
        {0, {10, 0, 0, 0}},    {1, {10, 2, 1, 1}},     {2, {10, 3, 2, 2}},    {3, {10, 10, 3, 3}},
        {4, {10, 10, 10, 4}},  {5, {10, 7, 10, 5}},    {6, {10, 10, 10, 6}},  {7, {10, 10, 7, 7}},
        {8, {10, 10, 8, 8}},   {9, {10, 10, 10, 9}},   {10, {10, 1, 10, 10}}, {11, {10, 2, 11, 11}},
        {12, {10, 3, 12, 12}}, {13, {10, 10, 13, 13}}, {14, {10, 10, 14, 14}}, {15, {10, 7, 15, 15}},
        {20, {10, 10, 20, 20}}, {2.5f, {10, 10, 2.5f, 2.5f}},
    };
    const float versions[4] = {1.5f, 3.0f, 5.5f, 6.08f};
    for (const auto& c : cases)
        for (int i = 0; i < 4; ++i) {
            auto values = Clean();
            values.Num("H.CodeOfPractice", c.stored);
            if (!Load(versions[i], values, 0, 0, 0)) continue;
            EXPECT_EQ(ProjectHeader.CodeOfPractice, c.expect[i]) << "stored " << c.stored << " version " << versions[i];
        }
}

TEST_F(OldVersions, CodeOfPracticeAtTheVersionThresholds) {
    // The renumbering holds up to 5.00 and stops at 5.01; the final rules of
    // files before 2.0 and before 6.0 stop at 2.00 and 6.00.
    struct Case {
        float v, stored, expect;
    } cases[] = {
        {1.99f, 0, 10}, {2.0f, 0, 0},   {2.0f, 1, 2},   {5.0f, 1, 2},   {5.01f, 1, 1},  {5.0f, 10, 1},
        {5.01f, 10, 10}, {5.0f, 5, 7},  {5.01f, 5, 10}, {5.99f, 9, 10}, {6.0f, 9, 9},   {5.99f, 4, 10},
        {6.0f, 4, 4},   {5.0f, 15, 7},  {5.01f, 15, 15},
    };
    for (const auto& c : cases) {
        auto values = Clean();
        values.Num("H.CodeOfPractice", c.stored);
        values.Num("H.PrintSelStageDiagram", 0);
        if (!Load(c.v, values, 0, 0, 0)) continue;
        EXPECT_EQ(ProjectHeader.CodeOfPractice, c.expect) << "stored " << c.stored << " version " << c.v;
        EXPECT_EQ(ProjectHeader.PrintSelStageDiagram, c.v < 5.01f ? -1 : 0) << c.v;
    }
}

TEST_F(OldVersions, PresetsOfTheCodeReadReplaceTheStoredFactors) {
    // 5.50 with code 9: the presets of 9 while block 3 is read, then code 10.
    auto values = Clean();
    values.Num("H.CodeOfPractice", 9);
    values.Num("O.FactorActiveSoil", 1.7);
    values.Num("O.RequiredFos", 3.5);
    values.Num("O.StabilityMethod", 3);
    ASSERT_TRUE(Load(5.5f, values, 0, 0, 0));
    EXPECT_EQ(ProjectHeader.CodeOfPractice, 10);
    EXPECT_EQ(AnalysisOptions.FactorActiveSoil, 1.0f);
    EXPECT_EQ(AnalysisOptions.RequiredFos, 1.0f);
    EXPECT_EQ(AnalysisOptions.StabilityMethod, 1);
    EXPECT_EQ(AnalysisOptions.EmbedmentFos, 1.0f);
    EXPECT_EQ(AnalysisOptions.CantileverFactor, 1.2f);

    // 5.00 with code 1: code 2 (CP2) and its presets; the stage diagram is printed.
    values = Clean();
    values.Num("H.CodeOfPractice", 1);
    values.Num("H.PrintSelStageDiagram", 0);
    values.Num("O.RequiredFos", 3.5);
    ASSERT_TRUE(Load(5.0f, values, 0, 0, 0));
    EXPECT_EQ(ProjectHeader.CodeOfPractice, 2);
    EXPECT_EQ(AnalysisOptions.StabilityMethod, 1);
    EXPECT_EQ(AnalysisOptions.RequiredFos, 2.0f);
    EXPECT_EQ(ProjectHeader.PrintSelStageDiagram, -1);

    // 6.08 with code 8: the presets replace the stored factors; code 10 keeps them.
    values = Clean();
    values.Num("H.CodeOfPractice", 8);
    values.Num("O.FactorTanPhi", 1.7);
    ASSERT_TRUE(Load(6.08f, values, 0, 0, 0));
    EXPECT_EQ(AnalysisOptions.FactorTanPhi, 1.25f);
    EXPECT_EQ(AnalysisOptions.FactorUndrainedCohesion, 1.4f);
    values.Num("H.CodeOfPractice", 10);
    ASSERT_TRUE(Load(6.08f, values, 0, 0, 0));
    EXPECT_EQ(AnalysisOptions.FactorTanPhi, 1.7f);

    // Before 5.0 the factor on undrained cohesion is the drained one.
    values = Clean();
    values.Num("O.FactorDrainedCohesion", 1.6);
    values.Num("O.FactorUndrainedCohesion", 1.9);
    values.Num("H.CodeOfPractice", 16);  // old numbering: none of the listed codes, becomes 9, then 10
    ASSERT_TRUE(Load(4.5f, values, 0, 0, 0));
    EXPECT_EQ(ProjectHeader.CodeOfPractice, 10);
    EXPECT_EQ(AnalysisOptions.FactorUndrainedCohesion, 1.0f);  // presets of 9 ran in blocks 1 and 3
    values.Num("H.CodeOfPractice", 4);  // old 4 becomes 6: no presets
    ASSERT_TRUE(Load(4.5f, values, 0, 0, 0));
    EXPECT_EQ(AnalysisOptions.FactorUndrainedCohesion, 1.6f);
    ASSERT_TRUE(Load(5.0f, values, 0, 0, 0));
    EXPECT_EQ(AnalysisOptions.FactorUndrainedCohesion, 1.9f);
}

TEST_F(OldVersions, StageTypesAreRenumbered) {
    struct Case {
        float v;
        int stored, type;
        bool angle;  // the stored level became the angle of a slope change
    } cases[] = {
        {5.5f, 11, 13, true}, {5.5f, 12, 14, true}, {5.5f, 10, 10, false}, {5.5f, 15, 17, false},
        {5.5f, 1, 1, false},  {6.08f, 11, 11, false}, {6.08f, 13, 13, false},
        {1.99f, 11, 16, false}, {1.99f, 12, 17, false}, {1.99f, 13, 21, false}, {1.99f, 14, 22, false},
        {1.99f, 15, 15, false}, {1.99f, 16, 18, false}, {1.99f, 5, 5, false},
    };
    for (const auto& c : cases) {
        auto values = Clean();
        values.Num("S1.Type", c.stored);
        values.Num("S1.Level", -4.5);
        values.Num("S1.ActiveGroundLevel", 1.25);
        values.Num("S1.Angle", 33);
        values.Num("S1.Height", 2);
        if (!Load(c.v, values, 1, 0, 0)) continue;
        const StageRecord& s = Stages[1];
        EXPECT_EQ(s.Type, c.type) << c.v << " " << c.stored;
        if (c.angle) {
            EXPECT_EQ(s.Angle, -4.5f);
            EXPECT_EQ(s.Level, 0.0f);
        } else {
            EXPECT_EQ(s.Level, -4.5f);
            EXPECT_EQ(s.Angle, c.v < 6.0f ? 0.0f : 33.0f);
        }
        EXPECT_EQ(s.Height, c.v < 6.0f ? 0.0f : 2.0f);
    }
    // Before 2.02 an active surcharge stands at the active ground level.
    auto values = Clean();
    values.Num("S1.Type", 1);
    values.Num("S1.Level", -4.5);
    values.Num("S1.ActiveGroundLevel", 1.25);
    ASSERT_TRUE(Load(1.99f, values, 1, 0, 0));
    EXPECT_EQ(Stages[1].Level, 1.25f);
    // Fields the old stage layout lacks keep their defaults.
    EXPECT_EQ(Stages[1].Offset, 0.0f);
    EXPECT_EQ(Stages[1].ActiveSurfaceSlope, 0.0f);
}

TEST_F(OldVersions, YoungsModulusFromThePassiveStrengthBefore200) {
    struct Case {
        float phi, cohesion, e, increase, expect;
    } cases[] = {
        {36, 0, 0, 0, 13200},  // N = 22, M = 8.8, Int(132.0) = 132
        {30, 0, 0, 0, 6000},   // N = 10
        {27, 0, 0, 0, 5300},   // M just below 3.6: 15 M just short of 54
        {40, 10, 0, 0, 20000}, // 18000 + 2000
        {36, 0, 7000, 0, 7000},  // a modulus of its own stays
        {36, 0, 0, 50, 0},       // so does an increase
    };
    auto values = Clean();
    for (int i = 0; i < 6; ++i) {
        std::string k = "M" + std::to_string(i + 1) + ".";
        values.Num(k + "PassivePhi", cases[i].phi);
        values.Num(k + "PassiveCohesion", cases[i].cohesion);
        values.Num(k + "YoungsModulus", cases[i].e);
        values.Num(k + "YoungsModulusIncrease", cases[i].increase);
    }
    values.Num("M26.PassivePhi", 36);
    values.Num("M26.PassiveCohesion", 0);
    values.Num("M26.YoungsModulus", 0);
    values.Num("M26.YoungsModulusIncrease", 0);
    ASSERT_TRUE(Load(1.5f, values, 0, 6, 0));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Soils[i + 1].YoungsModulus, cases[i].expect) << cases[i].phi;
    EXPECT_EQ(Soils[26].YoungsModulus, 0.0f);  // the fill soil is not touched
    // The steel section message comes first, then the deflection message.
    ASSERT_EQ(ui_.Messages().size(), 2u);
    EXPECT_EQ(ui_.Messages()[0].text,
              "This data file was written using TARQ RYN Version 1.50\rIn version 2.00 changes were made to the steel "
              "section libraries.\rThe steel sections in wall design and frame data will be incorrect.\rPlease check "
              "and ammend the data as necessary.");
    EXPECT_EQ(ui_.Messages()[1].text,
              "This data file was created with TARQ RYN version 1.50\rVersion 6.08 requires additional data to allow "
              "the calculation of deflections. The required soils Young's Modulus will be created by the software "
              "together with default structural stiffness values. All of these parameters need to be checked and "
              "adjusted if necessary by the user\r");
    for (const auto& msg : ui_.Messages()) {
        EXPECT_EQ(msg.buttons, platform::Buttons::OK);
        EXPECT_EQ(msg.icon, platform::Icon::None);
    }
    // 2.00 gives neither the modulus nor its message.
    values.Num("M1.PassivePhi", 36);
    ASSERT_TRUE(Load(2.0f, values, 0, 6, 0));
    EXPECT_EQ(Soils[1].YoungsModulus, 0.0f);
    EXPECT_EQ(ui_.Messages().size(), 3u);
}

TEST_F(OldVersions, DesignAndPropSectionsBefore202) {
    auto values = Clean();
    values.Num("D.BendingStressRatio", 9.5);
    ASSERT_TRUE(Load(2.01f, values, 0, 0, 2));
    EXPECT_EQ(DesignInput.SheetPileIndex, 1);
    EXPECT_EQ(DesignInput.UBSectionIndex, 1);
    EXPECT_EQ(DesignInput.KingPileIndex, 1);
    EXPECT_EQ(DesignInput.BendingStressRatio, 1.55f);
    EXPECT_EQ(DesignInput.DesignReserved1, 0.2f);
    EXPECT_EQ(DesignInput.DesignCode, 1);  // keeps the default: European
    EXPECT_EQ(DesignInput.TimberGrade, 2);  // default 2, then the rule before 6.06
    for (int p = 1; p <= 2; ++p) {
        EXPECT_EQ(Props[p].WalingUBNumber, 1);
        EXPECT_EQ(Props[p].WalingUCNumber, 1);
        EXPECT_EQ(Props[p].StrutTubeNumber, 1);
        EXPECT_EQ(Props[p].StrutUBNumber, 1);
        EXPECT_EQ(Props[p].StrutUCNumber, 1);
    }
    EXPECT_EQ(WallGeometry.DimensionL, 3.0f);
    EXPECT_EQ(WallGeometry.DimensionLManual, 0);
    // From 2.02 on: UK standards and the later design defaults before 6.0.
    values.Num("D.DesignCode", 1);
    ASSERT_TRUE(Load(2.02f, values, 0, 0, 0));
    EXPECT_EQ(DesignInput.DesignCode, 0);
    EXPECT_EQ(DesignInput.BendingStressRatio, 1.55f);
    EXPECT_EQ(DesignInput.AutoWallForceFactor, -1);
    EXPECT_EQ(DesignInput.InfillBarDiameter, 16.0f);
    EXPECT_EQ(DesignInput.InfillBarSpacing, 200.0f);
    EXPECT_EQ(DesignInput.LaggingType, 0);
}

TEST_F(OldVersions, TimberGrade) {
    struct Case {
        float v;
        int stored, expect;
    } cases[] = {{5.5f, 5, 3}, {5.5f, 3, 1}, {5.5f, 8, 6}, {5.5f, 1, 2}, {5.5f, 9, 2}, {5.5f, 0, 2},
                 {6.05f, 5, 3}, {6.06f, 5, 5}, {6.06f, 0, 4}, {6.08f, 1, 1}};
    for (const auto& c : cases) {
        auto values = Clean();
        values.Num("D.TimberGrade", c.stored);
        if (!Load(c.v, values, 0, 0, 0)) continue;
        EXPECT_EQ(DesignInput.TimberGrade, c.expect) << c.v << " " << c.stored;
    }
}

TEST_F(OldVersions, ShortDeflectionBlockServesEveryProp) {
    auto values = Clean();
    ASSERT_TRUE(Load(2.05f, values, 0, 0, 1));
    const DeflectionRecord& d = DeflectionData;
    for (int p = 2; p <= 25; ++p) {
        EXPECT_EQ(d.PropStiffnessSource[p], d.PropStiffnessSource[1]);
        EXPECT_EQ(d.PropArea[p], d.PropArea[1]);
        EXPECT_EQ(d.PropE[p], d.PropE[1]);
        EXPECT_EQ(d.PropLength[p], d.PropLength[1]);
        EXPECT_EQ(d.PropSpacing[p], d.PropSpacing[1]);
        EXPECT_EQ(d.WalingOption[p], d.WalingOption[1]);
        EXPECT_EQ(d.WalingI[p], d.WalingI[1]);
        EXPECT_EQ(d.WalingE[p], d.WalingE[1]);
        EXPECT_EQ(d.PropPreload[p], d.PropPreload[1]);
        EXPECT_EQ(d.PropLackOfFit[p], d.PropLackOfFit[1]);
    }
    EXPECT_NE(d.PropArea[1], 0.02f);  // read from the file, not the default
    // 1.99: no deflection block at all.
    ASSERT_TRUE(Load(1.99f, values, 0, 0, 1));
    EXPECT_EQ(DeflectionData.WallI, 0.0005f);
    EXPECT_EQ(DeflectionData.PropArea[7], 0.02f);
}

// A new project offers no anchor sheet pile that its checks and drawings
// would refuse: it starts with the catalogue's first section, whichever
// number custom sections have moved it to. A file read keeps what it holds.
TEST_F(OldVersions, NewProjectsAnchorPilesAreASectionWithAllItsValues) {
    ResetProgramState(ResetKind::NewProject);
    const int k = TiedWallInput.AnchorPileSection;
    ASSERT_EQ(k, CustomSheetPileCount + 1);
    EXPECT_EQ(SheetPiles[std::size_t(k)].Reference.trimmed(), "AU 14");
    EXPECT_TRUE(SheetPileHasProperties(k));
    EXPECT_EQ(SheetPileListNote(k), "");
    // The old default, number 3, is AU 18, whose flat of pan is not known.
    EXPECT_FALSE(SheetPileHasProperties(3, kSpFlatOfPan));

    auto values = Clean();
    values.Num("T.AnchorPileSection", 3);
    ASSERT_TRUE(Load(7.0f, values, 0, 0, 0));
    EXPECT_EQ(TiedWallInput.AnchorPileSection, 3);
}

TEST_F(OldVersions, TiedWallBlockOfEachVersion) {
    auto values = Clean();
    values.Text("T.AnchorPileName", "PU 22");
    values.Num("T.AnchorFriction", -1);
    values.Num("T.SoilFactorsOnly", 0);
    values.Num("T.RequiredSoilFactor", 3.5);
    values.Num("T.AnchorPileYield", 430);
    values.Num("T.AnchorType", 2);

    ASSERT_TRUE(Load(4.99f, values, 0, 0, 0));
    EXPECT_EQ(TiedWallInput.AnchorType, 0);
    EXPECT_EQ(TiedWallInput.TieLoadFactor, 1.15f);
    EXPECT_EQ(TiedWallInput.AnchorPileSection, 3);  // what such files were designed with

    ASSERT_TRUE(Load(5.0f, values, 0, 0, 0));
    EXPECT_EQ(TiedWallInput.AnchorType, 2);
    EXPECT_EQ(TiedWallInput.AnchorPileName.str(), std::string(20, ' '));
    EXPECT_EQ(TiedWallInput.AnchorFriction, 0);
    EXPECT_EQ(TiedWallInput.SoilFactorsOnly, 1);
    EXPECT_EQ(TiedWallInput.RequiredSoilFactor, 2.0f);
    EXPECT_EQ(TiedWallInput.AnchorPileYield, 430.0f);

    ASSERT_TRUE(Load(5.26f, values, 0, 0, 0));
    EXPECT_EQ(TiedWallInput.AnchorPileName.trimmed(), "PU 22");
    EXPECT_EQ(TiedWallInput.AnchorPileYield, 355.0f);  // after the name: defaults
    EXPECT_EQ(TiedWallInput.RequiredSoilFactor, 2.0f);

    ASSERT_TRUE(Load(5.27f, values, 0, 0, 0));
    EXPECT_EQ(TiedWallInput.AnchorPileName.trimmed(), "PU 22");
    EXPECT_EQ(TiedWallInput.AnchorFriction, -1);
    EXPECT_EQ(TiedWallInput.SoilFactorsOnly, 0);
    EXPECT_EQ(TiedWallInput.RequiredSoilFactor, 3.5f);
    EXPECT_EQ(TiedWallInput.AnchorPileYield, 430.0f);
}

TEST_F(OldVersions, SlipBlockAndWaterProfilesByVersion) {
    auto values = Clean();
    values.Num("L.Method", 0);
    values.Num("W1.ActiveLevels[1]", -2.5);
    ASSERT_TRUE(Load(2.2f, values, 0, 0, 0));
    EXPECT_EQ(SlipInput.Method, 1);  // default
    EXPECT_EQ(SlipInput.LoadFactor, 1.0f);
    ASSERT_TRUE(Load(2.21f, values, 0, 0, 0));
    EXPECT_EQ(SlipInput.Method, 0);
    EXPECT_EQ(SlipInput.LoadFactor, 1.5f);
    EXPECT_EQ(WaterProfiles[1].ActiveLevels[1], -100000.0f);  // 2.21 has no profiles
    ASSERT_TRUE(Load(3.21f, values, 0, 0, 0));
    EXPECT_EQ(WaterProfiles[1].ActiveLevels[1], -100000.0f);
    ASSERT_TRUE(Load(3.22f, values, 0, 0, 0));
    EXPECT_EQ(WaterProfiles[1].ActiveLevels[1], -2.5f);
}

TEST_F(OldVersions, SectionsBefore202AreTheFirstOfEachCatalogue) {
    ASSERT_TRUE(Load(1.99f, Clean(), 0, 0, 1));
    EXPECT_EQ(DesignInput.SheetPileName.trimmed(), "AU 14");
    EXPECT_EQ(DesignInput.SheetPileName, SheetPiles[1].Reference);
    EXPECT_EQ(DesignInput.UBSectionName, UBSections[1].Name);
    EXPECT_EQ(DesignInput.KingPileName, UCSections[1].Name);
    const PropRecord& p = Props[1];
    EXPECT_EQ(p.WalingUBName, UBSections[1].Name);
    EXPECT_EQ(p.WalingUCName, FrameUCSections[1].Name);
    EXPECT_EQ(p.StrutTubeName.trimmed(), "CHS 114.3 x 3.6");
    EXPECT_EQ(p.StrutUBName, UBSections[1].Name);
    EXPECT_EQ(p.StrutUCName, FrameUCSections[1].Name);
}
