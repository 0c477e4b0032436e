// Finite slopes, berms, the C517 envelopes and the low-propped distributions.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "analysis/stages.h"
#include "model/appstate.h"
#include "model/defaults.h"
#include "model/records.h"

namespace {

class Berms : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState(ResetKind::ProgramStart);
        ProjectHeader.CoefficientMethod = 2;
        ProjectHeader.SoilCount = 1;
        SoilRecord& s = Soils[1];
        s.TopLevel = 0;
        s.BulkDensity = s.SaturatedDensity = 20;
        s.ActivePhi = s.PassivePhi = 30;
        s.Ka = 1.0f / 3.0f;
        s.Kp = 3;
        s.CiriaClass = 31;
        WallGeometry.PileTopLevel = 0;
        WallGeometry.PileLength = 12;
        WallGeometry.PileToeLevel = -12;
        WallGeometry.InitialWaterLevel = -40;
        AnalysisOptions.StageSelection[0] = -1;
        for (int i = 1; i <= 6; ++i) AnalysisOptions.StageSelection[i] = 0;
    }
    void TearDown() override { ResetProgramState(ResetKind::ProgramStart); }

    // A hand-made list of levels for the geometric rules, soil 1 everywhere.
    void Levels(std::initializer_list<Single> levels) {
        CalcLevels.assign(1, CalcLevelRecord{});
        for (Single z : levels) CalcLevels.push_back(CalcLevelRecord{z, 0});
        CalcLevelCount = static_cast<Integer>(CalcLevels.size() - 1);
        CalcLevels[0].Level = CalcLevels[1].Level;
        LevelResults.Create(CalcLevelCount, 1);
        for (int i = 1; i <= CalcLevelCount; ++i) LevelResults(i, 1).ActiveSoil = LevelResults(i, 1).PassiveSoil = 1;
        CurrentStage = 1;
        CurrentStageOrdinal = 1;
        Stages[1] = StageRecord{};
        FactoredSoils[1] = Soils[1];
    }

    int count = 0;
    StageRecord& AddStage(int type, Single level) {
        StageRecord& s = Stages[++count];
        s = StageRecord{};
        s.Type = static_cast<Integer>(type);
        s.Level = level;
        s.Analyse = kTrue;
        ProjectHeader.StageCount = static_cast<Integer>(count);
        return s;
    }
    void RunChain() {
        MarkAnalysisStages();
        PrepareStages();
        ListAnalysedStages();
        CurrentStage = 0;
        FactorSoils();
        BuildCalcLevels();
        for (int k = 1; k <= AnalysedStageCount; ++k) {
            CurrentStageOrdinal = static_cast<Integer>(k);
            CurrentStage = StageResults[k].StageNumber;
            FindActiveProps();
            FactorSoils();
            AssignLevelSoils();
            CalcWaterPressures();
            CalcEarthPressures();
        }
    }
    const LevelResultRecord& At(Single z, int k) {
        for (int i = CalcLevelCount; i >= 1; --i)
            if (std::fabs(CalcLevels[i].Level - z) < 1e-4f) return LevelResults(i, k);
        ADD_FAILURE() << "no level " << z;
        return LevelResults(1, k);
    }
};

TEST_F(Berms, FiniteSlopeBecomesAnEquivalentUniformSlope) {
    // Wedge width X = 6 m: 6 tan 60 = 10.392 m of phi-30 soil between the
    // ground at 0 and the toe; the level below the toe plays no part.
    Levels({0.0f, static_cast<Single>(-6 * std::tan(60 * 3.1415925 / 180)), -20.0f});
    StageRecord& s = Stages[1];
    s.ActiveSurfaceLevel = 0;
    s.ToeLevel = CalcLevels[2].Level;
    s.FiniteSlopeHeight = 2;
    s.FiniteSlopeOffset = 0;
    s.FiniteSlopeAngle = 20;
    CalcEquivalentActiveSlope();
    // A = 7.155 x 2 - 5.495 - 1.155 = 7.66 m2; atan(1 / (18 / 7.66 + 0.577)) = 18.9 degrees.
    EXPECT_NEAR(s.ActiveEquivalentSlope, 18.9, 0.05);

    s.FiniteSlopeOffset = 10;  // beyond the wedge
    CalcEquivalentActiveSlope();
    EXPECT_EQ(s.ActiveEquivalentSlope, 0);
}

TEST_F(Berms, BermWithinTheWedgeCountsInFullAndASmallOneIsSpread) {
    // A wide, tall berm: the passive wedge never leaves it, P0 is its top.
    Levels({0, -1, -2, -3, -4, -5, -6});
    StageRecord& s = Stages[1];
    s.ToeLevel = -5;
    s.PassiveSurfaceLevel = -1;
    s.BermHeight = 4;
    s.BermOffset = 20;
    s.BermAngle = 30;
    EXPECT_EQ(CalcEquivalentPassiveLevel(), -1.0f);

    // A small berm (0.5 m high, 0.2 m wide, 45 degrees) in front of a deep wedge:
    // its area 0.5 x (0.2 + 0.25) = 0.225 m2 over the wedge width at its toe.
    Levels({0, -1, -1.5f, -2, -3, -4, -5, -6, -7, -8});
    s.ToeLevel = -7;
    s.PassiveSurfaceLevel = -1;
    s.BermHeight = 0.5f;
    s.BermOffset = 0.2f;
    s.BermAngle = 45;
    const double tp = std::tan((45 - 15) * 3.1415925 / 180);
    const double width = (-1.5 - -7) / tp;  // from the wall toe (-7) up to the berm's toe -1.5
    EXPECT_NEAR(CalcEquivalentPassiveLevel(), -1.5 + 0.225 / width, 1e-4);
}

TEST_F(Berms, BermLeftThroughItsSideSlope) {
    // Berm top -1, 3 m high, 1 m wide on top, 45 degree side: the passive
    // plane from -6 (phi 30, 1.732 m of width per metre) outgrows the berm
    // at -3 (5.196 m against 3 m) and leaves through the side slope at
    // -3 - 2.196 / (1 + 1.732) = -3.8038; the berm above that level,
    // 6.7346 m2 over 3.8038 m, stands for 1.7705 m of soil.
    Levels({0, -1, -2, -3, -4, -5, -6, -7});
    StageRecord& s = Stages[1];
    s.ToeLevel = -6;
    s.PassiveSurfaceLevel = -1;
    s.BermHeight = 3;
    s.BermOffset = 1;
    s.BermAngle = 45;
    const double k = 1 / std::tan(30 * 3.1415925 / 180);
    const double le = -3 - (3 * k - 3) / (1 + k);
    const double y = -1 - le, we = 1 + y;
    const double ae = (we - 1) * y / 2 + y * 1;
    EXPECT_NEAR(CalcEquivalentPassiveLevel(), le + ae / we, 1e-4);
    EXPECT_NEAR(CalcEquivalentPassiveLevel(), -2.0334, 1e-3);
}

// The berm's toe stands in the level list as the stage put it there, a
// level of single precision, while the rule works in double: the wedge
// below the berm's toe counts in full whichever way the two round, so the
// same berm at any datum stands for the same depth of soil. A berm 1.3126 m
// high (area 1.3126 x (0.2 + 1.3126 / 2) = 1.1238 m2 at 45 degrees) whose
// toe is 3.8 m above the wall's toe: the wedge there is 3.8 / tan 30 =
// 6.5818 m wide, and the berm stands for 1.1238 / 6.5818 = 0.1707 m of soil.
TEST_F(Berms, TheWedgeBelowTheBermsToeCountsAtEveryDatum) {
    const double tp = std::tan((45 - 15) * 3.1415925 / 180);
    for (double datum : {0.0, 10.0, -37.0, 3.3, -1.1, 7.7, 0.37, -12.9}) {
        const Single top = static_cast<Single>(datum - 4.7697);
        const Single hb = 1.3126f;
        const Single toeOfBerm = top - hb;  // as the level list holds it
        const Single wallToe = static_cast<Single>(toeOfBerm - 3.8);
        Levels({static_cast<Single>(datum), top, toeOfBerm, toeOfBerm - 0.25f, toeOfBerm - 1.25f, wallToe,
                wallToe - 1});
        StageRecord& s = Stages[1];
        s.ToeLevel = wallToe;
        s.PassiveSurfaceLevel = top;
        s.BermHeight = hb;
        s.BermOffset = 0.2f;
        s.BermAngle = 45;
        const double width = (static_cast<double>(toeOfBerm) - wallToe) / tp;
        const double area = 1.3126 * (0.2 + 1.3126 / 2);
        EXPECT_NEAR(CalcEquivalentPassiveLevel() - toeOfBerm, area / width, 1e-4) << "datum " << datum;
        EXPECT_NEAR(area / width, 0.1707, 1e-4);
    }
}

// The lateral pressure of each kind of load, integrated down the wall, is
// q Ka with Ka = 1/3 for the nominal phi of 30 degrees; q by the load's kind.
TEST_F(Berms, ResultantOfLinePointStripAndPatchLoads) {
    struct Case {
        Integer type;
        Single load, offset, width, length;
        double q;
    } cases[] = {
        {2, 20, 2, 0, 0, 20},          // line load
        {3, 100, 1.0f, 0, 0, 100},     // point load within 1 m: over 1 m
        {3, 100, 1.5f, 0, 0, 100 / 3.0},  // point load: over 2 x offset
        {4, 30, 1, 2, 0, 30},          // strip load
        {5, 100, 0.2f, 1, 0.4f, 100},  // patch load with 2 x 0.2 + 0.4 <= 1: over 1 m
        {5, 100, 1, 1, 2, 25},         // patch load over 2 x 1 + 2 m
        {2, 20, 0, 0, 0, 20},          // at the wall: over the metre below the ground
    };
    std::vector<Single> levels;
    for (int i = 0; i <= 12000; ++i) levels.push_back(static_cast<Single>(-0.001 * i));
    for (const Case& c : cases) {
        CalcLevels.assign(1, CalcLevelRecord{});
        for (Single z : levels) CalcLevels.push_back(CalcLevelRecord{z, 0});
        CalcLevelCount = static_cast<Integer>(CalcLevels.size() - 1);
        LevelResults.Create(CalcLevelCount, 1);
        CurrentStage = 1;
        CurrentStageOrdinal = 1;
        Stages[1] = StageRecord{};
        Stages[1].ActiveSurfaceLevel = 0;
        LoadCount = 1;
        Loads[1] = LoadRecord{c.type, 1, 0, c.load, c.offset, c.length, c.width};
        ApplyWallLoads();
        double resultant = 0;
        for (int i = 1; i < CalcLevelCount; ++i)
            resultant += (LevelResults(i, 1).ActivePressure + LevelResults(i + 1, 1).ActivePressure) / 2 *
                         (CalcLevels[i].Level - CalcLevels[i + 1].Level);
        EXPECT_NEAR(resultant, c.q / 3, c.q / 3 * 2e-3) << "type " << c.type << " offset " << c.offset;
    }
    LoadCount = 0;
}

TEST_F(Berms, C517FirmClayEnvelopeDownToTheDredge) {
    Soils[1].CiriaClass = 11;
    AnalysisOptions.CiriaPressures = -1;
    AddStage(3, -10);
    RunChain();
    // sD = 20 x 10 = 200 kN/m2 at the dredge; 0.2 sD above 2 m depth, 0.3 sD below.
    EXPECT_NEAR(At(-1, 1).ActivePressure, 40, 1e-3);
    EXPECT_NEAR(At(-1.75f, 1).ActivePressure, 40, 1e-3);
    EXPECT_NEAR(At(-2, 1).ActivePressure, 60, 1e-3);
    EXPECT_NEAR(At(-9, 1).ActivePressure, 60, 1e-3);
    // The envelope steps at the dredge: the level stands twice, the upper
    // copy ending the envelope and the lower one starting Ka there.
    std::vector<int> dredge;
    for (int i = 1; i <= CalcLevelCount; ++i)
        if (CalcLevels[i].Level == -10) dredge.push_back(i);
    ASSERT_EQ(dredge.size(), 2u);
    EXPECT_NEAR(LevelResults(dredge[0], 1).ActivePressure, 60, 1e-3);
    EXPECT_NEAR(LevelResults(dredge[1], 1).ActivePressure, 200 / 3.0, 1e-3);
    // Likewise at a fifth of the retained height: 0.2 sD on the upper copy.
    std::vector<int> fifth;
    for (int i = 1; i <= CalcLevelCount; ++i)
        if (CalcLevels[i].Level == -2) fifth.push_back(i);
    ASSERT_EQ(fifth.size(), 2u);
    EXPECT_NEAR(LevelResults(fifth[0], 1).ActivePressure, 40, 1e-3);
    EXPECT_NEAR(LevelResults(fifth[1], 1).ActivePressure, 60, 1e-3);
    EXPECT_NEAR(At(-11, 1).ActivePressure, 20 * 11 / 3.0, 1e-3);  // below: Ka
}

TEST_F(Berms, C517GranularBelowWaterIsRaisedToTheTotalEnvelope) {
    AnalysisOptions.CiriaPressures = -1;
    WallGeometry.InitialWaterLevel = -4;
    AddStage(3, -9);
    RunChain();
    // sD = 180 at the dredge -9 with 50 of water there: s'D = 130, 0.2 s'D = 26.
    // At -8 (water 40) 26 + 40 >= 36: 26 stays.
    EXPECT_NEAR(At(-8, 1).ActivePressure, 0.2 * 130, 1e-3);
    EXPECT_NEAR(At(-8, 1).ActiveWater, 40, 1e-3);
    EXPECT_NEAR(At(-4.25f, 1).ActivePressure, 0.2 * 180 - 2.5, 1e-3);  // 26 + 2.5 < 36
    EXPECT_NEAR(At(-2, 1).ActivePressure, 36, 1e-3);                   // dry: 0.2 sD
}

TEST_F(Berms, LowProppedPilingHandbookDistribution) {
    AddStage(4, -2);
    AddStage(3, -4);
    RunChain();
    ASSERT_EQ(ActivePropCount, 1);
    LowPropMode = -1;
    CalcWaterPressures();
    CalcEarthPressures();
    LowPropMode = 0;
    const int k = CurrentStageOrdinal;
    // At the prop the ordinary rule: Ka sv.
    EXPECT_NEAR(At(-2, k).ActivePressure, 40.0 / 3, 1e-3);
    // Halfway from the prop (-2) to the toe (-12): halfway between Ka sv and Kp sv.
    const double sv = 20 * 7;
    EXPECT_NEAR(At(-7, k).ActivePressure, sv / 3 + (3 * sv - sv / 3) * 0.5, 1e-2);
    EXPECT_NEAR(At(-12, k).ActivePressure, 3 * 20 * 12, 1e-2);
    // Passive side: Ka on the passive stress, at least the fluid minimum.
    EXPECT_NEAR(At(-7, k).PassivePressure, std::max(20 * 3 / 3.0, 5 * 3.0), 1e-3);
}


// CIRIA C580: the retained soil below the top prop presses with its full
// passive pressure and the excavated side with its vertical effective stress.
TEST_F(Berms, LowProppedC580Distribution) {
    AnalysisOptions.LowPropMethod = -1;
    AddStage(4, -2);
    AddStage(3, -4);
    RunChain();
    ASSERT_EQ(ActivePropCount, 1);
    LowPropMode = -1;
    CalcWaterPressures();
    CalcEarthPressures();
    LowPropMode = 0;
    const int k = CurrentStageOrdinal;
    EXPECT_NEAR(At(-2, k).ActivePressure, 40.0 / 3, 1e-3);  // at the prop: Ka sv
    EXPECT_NEAR(At(-7, k).ActivePressure, 3 * 140, 1e-2);
    EXPECT_NEAR(At(-7, k).PassivePressure, 60, 1e-3);
}

// The other C517 classes on a 10 m retained height, sD = 200 kN/m2: the
// upper value down to 2 m depth, the lower one below.
TEST_F(Berms, C517EnvelopeOfEveryClass) {
    const struct {
        Integer cls;
        double upper, lower;
    } cases[] = {{12, 0.5, 0.65}, {13, 0.65, 1.15}, {21, 0.3, 0.3}, {22, 0.5, 0.5}, {31, 0.2, 0.2}};
    for (const auto& c : cases) {
        SetUp();
        AnalysisOptions.CiriaPressures = -1;
        Soils[1].CiriaClass = c.cls;
        count = 0;
        AddStage(3, -10);
        RunChain();
        EXPECT_NEAR(At(-1, 1).ActivePressure, c.upper * 200, 1e-3) << c.cls;
        EXPECT_NEAR(At(-2, 1).ActivePressure, c.lower * 200, 1e-3) << c.cls;
        EXPECT_EQ(At(-2, 1).ActiveWater, 0) << c.cls;
    }
}

}  // namespace
