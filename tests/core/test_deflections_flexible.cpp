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
#include "model/defaults.h"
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

namespace {

// The same wall dug on to -4.5 in a second stage.
void FlexibleTwoStages(Single wallI) {
    FlexibleCantilever(wallI, 2.1e8f);
    Stages[2].Type = 3;
    Stages[2].Level = -4.5f;
    ProjectHeader.StageCount = 2;
}

// The rotation of the wall between its top and the end of its model, by
// the moment-area rule: the area of the moment diagram over EI (trapezia
// between the levels of the model).
double RotationByMomentArea(int column, double ei) {
    double area = 0;
    for (int i = 1; i < CalcLevelCount; ++i) {
        const double dz = static_cast<double>(CalcLevels[std::size_t(i)].Level) - CalcLevels[std::size_t(i) + 1].Level;
        area += (static_cast<double>(WallMoments(i, column)) + WallMoments(i + 1, column)) / 2 * dz;
    }
    return std::fabs(area) / ei;
}

// The beam model is one of small deflections. A sheet pile of EI 42 kNm2/m
// (I 2e-7 m4/m) under the moments of a 4 m dig in sand turns, by the
// moment-area rule, by radians, far more than the fifth of a radian a beam of
// small deflections allows: its deflections are
// not determined, nor those of the stage that builds on them, while its
// forces are those of the stiff wall (a cantilever's moments do not depend
// on its stiffness). Two thousand times stiffer (EI 84,000 kNm2/m), it turns by
// some 0.005 rad and its deflections stand.
TEST_F(FlexibleWall, AWallTurnedByMoreThanAFifthOfARadianHasNoDeflections) {
    FlexibleTwoStages(4e-4f);
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 2);
    const double stiffRotation = RotationByMomentArea(1, 2.1e8 * 4e-4);
    const Single stiffMoment = StageResults[1].MaxMoment;
    for (int k = 1; k <= 2; ++k) EXPECT_FALSE(IsSet(StageResults[std::size_t(k)].DeflectionsUndetermined)) << k;
    EXPECT_LT(stiffRotation, 0.01);
    EXPECT_EQ(AnalysisWarningLable.find("the deflections are not determined"), std::string::npos);

    FlexibleTwoStages(2e-7f);
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 2);
    EXPECT_GT(RotationByMomentArea(1, 2.1e8 * 2e-7), 0.2);
    EXPECT_NEAR(StageResults[1].MaxMoment, stiffMoment, 1e-3 * stiffMoment);
    for (int k = 1; k <= 2; ++k) {
        EXPECT_FALSE(IsSet(StageResults[std::size_t(k)].ForcesUndetermined)) << k;
        EXPECT_TRUE(IsSet(StageResults[std::size_t(k)].DeflectionsUndetermined)) << k;
    }
    for (int i = 1; i <= CalcLevelCount; ++i) EXPECT_EQ(WallDeflections(i, 1), 0.0f) << i;
    EXPECT_NE(AnalysisWarningLable.find("In the analysis of stage number 1 the deflections are not determined: the "
                                        "wall or its props are far too flexible for the loads"),
              std::string::npos)
        << AnalysisWarningLable;
}

}  // namespace

namespace {

// How often `part` stands in `text`.
int Occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// The too-flexible wall of two stages (EI 42 kNm2/m, turned by radians in
// stage 1) under each code of practice. Where the code's partial factors
// (code 7: 1.35 on the pressures, code 8: 1.25 on tan phi) mean
// deflections are never shown, the warnings say so once and say nothing of
// deflections not determined. Where they are shown (10 and 0, all factors
// 1), stage 1 says why its deflections are not determined, and stage 2,
// which builds on them, says so in its own line.
TEST_F(FlexibleWall, NotDeterminedIsSaidOnlyWhereDeflectionsAreShown) {
    const std::string first =
        "In the analysis of stage number 1 the deflections are not determined: the wall or its props are far too "
        "flexible for the loads";
    const std::string second =
        "In the analysis of stage number 2 the deflections are not determined: they build on those of stage number "
        "1, which are not determined";
    const std::string notShown = "Partial factors have been applied in the analysis and deflections will not be shown.";
    struct Case {
        int code;
        bool shown;
    } cases[] = {{10, true}, {0, true}, {7, false}, {8, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        FlexibleTwoStages(2e-7f);
        ProjectHeader.CodeOfPractice = static_cast<Single>(c.code);
        ApplyCodePresets();
        AnalyseWall();
        ASSERT_EQ(AnalysedStageCount, 2) << AnalysisWarningLable;
        ASSERT_EQ(IsSet(DeflectionsValid), c.shown);
        for (int k = 1; k <= 2; ++k) EXPECT_FALSE(IsSet(StageResults[std::size_t(k)].ForcesUndetermined)) << k;
        const std::string& w = AnalysisWarningLable;
        EXPECT_EQ(Occurrences(w, first), c.shown ? 1 : 0) << w;
        EXPECT_EQ(Occurrences(w, second), c.shown ? 1 : 0) << w;
        EXPECT_EQ(Occurrences(w, notShown), c.shown ? 0 : 1) << w;
        if (!c.shown) {
            EXPECT_EQ(w.find("deflections are not determined"), std::string::npos) << w;
        }
    }
}

}  // namespace
