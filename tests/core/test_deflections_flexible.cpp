// A wall whose entered stiffness is next to nothing: its deflections would
// be millions of kilometres, which no wall can have. The stage's deflections
// are not determined (and say so), while its forces, which a uniform wall's
// stiffness does not change, stand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "model/appstate.h"
#include "model/records.h"
#include "one_sand_wall.h"
#include "platform/testing/scripted.h"

namespace {

// A cantilever in dry sand (gamma 18, phi 30), 4 m dug in front of a 12 m
// wall, analysed without partial factors so that deflections are worked out.
void FlexibleCantilever(Single wallI, Single wallE) {
    ResetProgramState(ResetKind::ProgramStart);
    ProjectHeader.CodeOfPractice = 10;
    ProjectHeader.CoefficientMethod = 1;
    SoilRecord& s = OneSoilWall(0, 12, -30);
    s.Description = "Sand";
    s.BulkDensity = s.SaturatedDensity = 18;
    s.ActivePhi = s.PassivePhi = 30;
    s.YoungsModulus = 50000;
    Stages[1].Type = 3;
    Stages[1].Level = -4;
    ProjectHeader.StageCount = 1;
    DeflectionData.WallStiffnessOption = 1;  // entered
    DeflectionData.WallI = wallI;
    DeflectionData.WallE = wallE;
}

class FlexibleWall : public ::testing::Test {
protected:
    void TearDown() override { ResetProgramState(ResetKind::ProgramStart); }
    platform::testing::ScriptedBackend ui;
};

// EI = 1e-9 kNm2/m: a cantilever of some 8 m under forces of tens of kN
// would move q L^4 / 8 EI, of the order of 1e12 m. Not a deflection.
TEST_F(FlexibleWall, AbsurdDeflectionsAreNotDetermined) {
    FlexibleCantilever(1e-9f, 1);
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 1);
    ASSERT_TRUE(IsSet(DeflectionsValid));
    const StageResultRecord& r = StageResults[1];
    EXPECT_FALSE(IsSet(r.ForcesUndetermined));
    EXPECT_TRUE(IsSet(r.DeflectionsUndetermined));
    for (int i = 1; i <= CalcLevelCount; ++i) EXPECT_EQ(WallDeflections(i, 1), 0.0f) << i;
    EXPECT_NE(AnalysisWarningLable.find("the deflections are not determined"), std::string::npos)
        << AnalysisWarningLable;
    EXPECT_TRUE(std::isfinite(r.MaxMoment) && r.MaxMoment > 0);
}

// The same wall as a stiff sheet pile (EI some 4e4 kNm2/m) deflects by
// millimetres and its deflections stand.
TEST_F(FlexibleWall, OrdinaryStiffnessGivesDeflections) {
    FlexibleCantilever(2e-4f, 2.1e8f);
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 1);
    const StageResultRecord& r = StageResults[1];
    EXPECT_FALSE(IsSet(r.DeflectionsUndetermined));
    EXPECT_NE(WallDeflections(1, 1), 0.0f);
    EXPECT_LT(std::fabs(WallDeflections(1, 1)), 1000.0f);
}

}  // namespace
