// Wall forces from the beam model of the wall on its props, checked against
// beam formulas with nett pressures and loads chosen to give the textbook
// load cases.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/forces.h"
#include "analysis/pframe.h"
#include "analysis/programstate.h"
#include "model/appstate.h"
#include "model/defaults.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "test_options_fixture.h"

namespace {

constexpr double kE = 2.0e8;   // kN/m2
constexpr double kI = 5.0e-4;  // m4/m
constexpr double kEI = kE * kI;
// The members 2 mm long that every model has (a level and the level 2 mm
// below it) make the stiffness span about twelve orders of magnitude; the
// solver still gives the beam formulas to rounding, so checks of values the
// model gives exactly allow only the rounding of the single-precision result
// arrays. Wider tolerances are for what the props 2 mm below their levels
// change in the model itself.

// One analysed stage (stage 1, ordinal 1) on a list of levels of our own.
class WallForces : public ::testing::Test {
protected:
    platform::testing::ScriptedBackend backend;

    void SetUp() override {
        ResetProgramState(ResetKind::ProgramStart);
        DeflectionData.WallE = static_cast<Single>(kE);
        DeflectionData.WallI = static_cast<Single>(kI);
        DeflectionData.WallArea = 0.01f;
        AnalysisOptions.PinnedFrames = kFalse;
        CurrentStage = 1;
        CurrentStageOrdinal = 1;
        AnalysedStageCount = 1;
        StageResults.assign(3, StageResultRecord{});
        StageResults[1].StageNumber = 1;
        Stages[1].ToeLevel = 0;
        Stages[1].PassiveSurfaceLevel = 4;
    }
    void TearDown() override { ResetProgramState(ResetKind::ProgramStart); }

    void Levels(const std::vector<double>& levels) {
        CalcLevelCount = static_cast<Integer>(levels.size());
        CalcLevels.assign(levels.size() + 1, CalcLevelRecord{});
        for (std::size_t i = 0; i < levels.size(); ++i) CalcLevels[i + 1].Level = static_cast<Single>(levels[i]);
        CalcLevels[0].Level = CalcLevels[1].Level;
        WallGeometry.PileTopLevel = CalcLevels[1].Level;  // the wall stands from the first level down
        LevelResults.Create(CalcLevelCount, 1);
        WallMoments.Create(CalcLevelCount, 3);
        WallShears.Create(CalcLevelCount, 3);
        WallDeflections.Create(CalcLevelCount, 3);
        for (int i = 1; i < CalcLevelCount; ++i) At(i).SliceHeight = CalcLevels[i].Level - CalcLevels[i + 1].Level;
    }
    // Levels from `top` down to `bottom` in steps of `step`.
    static std::vector<double> Grid(double top, double bottom, double step, std::vector<double> extra = {}) {
        std::vector<double> v;
        for (double y = top; y >= bottom - 1e-9; y -= step) v.push_back(std::round(y * 1000) / 1000);
        for (double e : extra) v.push_back(e);
        std::sort(v.begin(), v.end(), [](double a, double b) { return a > b; });
        return v;
    }
    int IndexOf(double level) const {
        for (int i = 1; i <= CalcLevelCount; ++i)
            if (std::fabs(CalcLevels[i].Level - level) < 1e-4) return i;
        ADD_FAILURE() << "no level " << level;
        return 1;
    }
    LevelResultRecord& At(int i) { return LevelResults(i, 1); }
    // A uniform nett pressure w (kN/m2) on every slice between two levels.
    void UniformPressure(double w, double from, double to) {
        for (int i = 1; i < CalcLevelCount; ++i) {
            const double y = CalcLevels[i].Level;
            if (y <= from + 1e-6 && y > to + 1e-6) At(i).NetForceRect = static_cast<Single>(w * At(i).SliceHeight);
        }
    }
    void AddProp(int prop, double level) {
        ActiveProps.push_back(ActivePropRecord{static_cast<Integer>(prop), static_cast<Single>(level)});
        ActivePropCount = static_cast<Integer>(ActiveProps.size() - 1);
    }
    const StageResultRecord& Row() const { return StageResults[1]; }
};

TEST_F(WallForces, CantileverTipLoadDeflectsByPL3Over3EI) {
    // Wall top 10.002, a 10 kN/m load there acting on the joint 2 mm below
    // (10.0), a fixed toe at 0.0: a 10 m cantilever with a tip load.
    Levels(Grid(10, -3, 1, {10.002}));
    const double p = 10, l = 10;
    At(1).HorizontalLoad = static_cast<Single>(p);
    CalcWallForces();

    ASSERT_EQ(Row().ForcesUndetermined, 0);
    const int tip = IndexOf(10);
    EXPECT_NEAR(WallDeflections(tip, 1), 1000 * p * l * l * l / (3 * kEI), 1e-5);
    for (double y : {10.0, 7.0, 3.0, 1.0}) {
        const int i = IndexOf(y);
        EXPECT_NEAR(WallMoments(i, 1), p * (10 - y), 1e-4) << y;  // retained face in tension
        EXPECT_NEAR(WallShears(i, 1), -p, 1e-5) << y;
        EXPECT_GT(WallDeflections(i, 1), 0) << y;                  // towards the excavation
    }
    EXPECT_NEAR(Row().MaxMoment, 90, 1e-4);  // the member from 1.0 m; the toe level has none
    EXPECT_NEAR(Row().MaxShear, 10, 1e-5);   // the toe reaction's size
    // At the fixed toe the shear is still minus the 10 kN/m above it: the
    // reaction there, with its sign, and no step where nothing acts.
    EXPECT_NEAR(WallShears(IndexOf(0), 1), -10, 1e-5);
    EXPECT_EQ(WallMoments(IndexOf(0), 1), 0);
    // Nothing of the model is left behind.
    EXPECT_EQ(FrameJointCount, 0);
    EXPECT_TRUE(JointResults.Empty());

    // A load below the toe of the wall (the stage's toe is 0.00 here) acts
    // on no wall: the forces are the tip load's alone, and the warning box
    // says that the load is left out.
    At(IndexOf(-1)).HorizontalLoad = 500;
    CalcWallForces();
    EXPECT_EQ(Row().ForcesUndetermined, 0);
    EXPECT_NEAR(Row().MaxMoment, 90, 1e-4);
    EXPECT_NEAR(WallMoments(IndexOf(1), 1), 90, 1e-4);
    EXPECT_NE(AnalysisWarningLable.find("the load at -1.00 lies below the toe of the wall at 0.00: it acts on no wall "
                                        "and is left out of the wall forces."),
              std::string::npos)
        << AnalysisWarningLable;
}

TEST_F(WallForces, CantileverMaxShearIsTheLargerOfItsMembersAndTheToeReaction) {
    // 10 kN/m at the top, 6 kN/m back at 5 m: 10 in the members above 5 m,
    // 4 at the toe, and the stage's largest shear is the 10 above 5 m, not
    // the toe's 4.
    Levels(Grid(10, -2, 1, {10.002, 5.002}));
    At(1).HorizontalLoad = 10;
    At(IndexOf(5.002)).HorizontalLoad = -6;
    CalcWallForces();
    EXPECT_NEAR(WallShears(IndexOf(8), 1), -10, 1e-5);
    EXPECT_NEAR(WallShears(IndexOf(3), 1), -4, 1e-5);
    EXPECT_NEAR(Row().MaxShear, 10, 1e-5);
    // The load back at 5 m grown to 14: -10 above it, +4 below it and at
    // the toe; the largest is still the 10 above it.
    At(IndexOf(5.002)).HorizontalLoad = -14;
    CalcWallForces();
    EXPECT_NEAR(WallShears(IndexOf(3), 1), 4, 1e-5);
    EXPECT_NEAR(Row().MaxShear, 10, 1e-5);
}

TEST_F(WallForces, AppliedMomentAddsBelowItsJoint) {
    // A moment of 20 kNm/m at the top of a 10 m cantilever: the moment is 20
    // everywhere below and the tip turns by ML/EI, deflecting ML^2/2EI.
    Levels(Grid(10, -2, 1, {10.002}));
    const double m = 20;
    At(1).MomentLoad = static_cast<Single>(m);
    CalcWallForces();
    for (double y : {9.0, 5.0, 1.0}) EXPECT_NEAR(WallMoments(IndexOf(y), 1), m, 1e-5) << y;
    EXPECT_NEAR(WallDeflections(IndexOf(10), 1), 1000 * m * 100 / (2 * kEI), 1e-5);
}

TEST_F(WallForces, ContinuousOverAMiddlePropGivesThePropedCantileverValues) {
    // Props at 10.002 and 5.002 (supports 2 mm below, at 10.0 and 5.0) and a
    // pinned toe at 0.0: two equal spans L = 5 m under a uniform 10 kN/m2.
    // By symmetry each span is a propped cantilever: end reactions 3wL/8,
    // the middle one 2 x 5wL/8; span moment 9wL^2/128 (the excavated face in
    // tension, so negative), hogging wL^2/8 over the middle prop.
    Levels(Grid(10, -3, 0.125, {10.002, 5.002}));
    const double w = 10, l = 5;
    UniformPressure(w, 10, 0);
    AddProp(1, 10.002);
    AddProp(2, 5.002);
    CalcWallForces();

    ASSERT_EQ(Row().ForcesUndetermined, 0);
    EXPECT_NEAR(Row().PropForces[1], 3 * w * l / 8, 0.05);  // compression positive
    EXPECT_NEAR(Row().PropForces[2], 10 * w * l / 8, 0.05);
    EXPECT_NEAR(WallMoments(IndexOf(10 - 3 * l / 8), 1), -9 * w * l * l / 128, 0.1);
    EXPECT_NEAR(WallMoments(IndexOf(5), 1), w * l * l / 8, 0.1);
    // Supports do not move; the spans bulge towards the excavation.
    EXPECT_NEAR(WallDeflections(IndexOf(10), 1), 0, 1e-2);
    EXPECT_NEAR(WallDeflections(IndexOf(5), 1), 0, 1e-2);
    EXPECT_GT(WallDeflections(IndexOf(7.5), 1), 0);
    EXPECT_NEAR(Row().MaxMoment, w * l * l / 8, 0.1);
}

TEST_F(WallForces, TheLargestMomentIsTheSpanPeakBetweenLevels) {
    // A prop at 10.002 (support at 10.0) and a pinned toe at 0.0: a simple
    // span L = 10 m under a uniform 10 kN/m2. The moment w x (L - x) / 2 is
    // 105 kNm/m at the levels 7 and 3, and peaks at wL^2/8 = 125 at
    // mid-span, where the shear is 0 and no calculation level lies.
    Levels({10.002, 10, 7, 3, 0});
    UniformPressure(10, 10, 0);
    AddProp(1, 10.002);
    CalcWallForces();
    ASSERT_EQ(Row().ForcesUndetermined, 0);
    EXPECT_NEAR(std::fabs(WallMoments(IndexOf(7), 1)), 105, 0.1);
    EXPECT_NEAR(Row().MaxMoment, 125, 0.1);
    EXPECT_NEAR(Row().MaxShear, 50, 0.1);
}

TEST_F(WallForces, TheLargestShearIsWhereThePressurePassesThroughZeroInsideASlice) {
    // A simple span L = 10 m (prop support at 10.0, pinned toe at 0.0) in
    // one slice, its nett pressure w = 10 kN/m2 at the top falling linearly
    // to -w at the toe, and a couple of -wL^2/6 on the prop's joint. About
    // the toe the pressure turns the span by w L^2 / 6 and the couple by
    // -w L^2 / 6: the prop holds nothing, and the force above x is
    // F = w (x - x^2 / L), 0 at both ends and w L / 4 = 25 kN/m at mid-span,
    // where the pressure passes through 0. The moment -wL^2/6 + w (x^2 / 2 -
    // x^3 / (3 L)) is largest at the prop, 166.7 kNm/m.
    Levels({10.002, 10, 0});
    const double w = 10, l = 10;
    At(2).NetForceRect = static_cast<Single>(w * l);
    At(2).NetForceTri = static_cast<Single>(-w * l);
    At(1).MomentLoad = static_cast<Single>(-w * l * l / 6);
    AddProp(1, 10.002);
    CalcWallForces();
    ASSERT_EQ(Row().ForcesUndetermined, 0);
    EXPECT_NEAR(Row().PropForces[1], 0, 0.05);
    EXPECT_NEAR(std::fabs(WallShears(2, 1)), 0, 0.05);
    EXPECT_NEAR(Row().MaxShear, w * l / 4, 0.05);
    EXPECT_NEAR(Row().MaxMoment, w * l * l / 6, 0.1);
}

TEST_F(WallForces, PinnedFramesHingeTheSecondProp) {
    // The same wall with hinged frames: two simple spans, reactions wL/2 and
    // wL, span moment wL^2/8 and nothing over the middle prop.
    Levels(Grid(10, -3, 0.125, {10.002, 5.002}));
    const double w = 10, l = 5;
    UniformPressure(w, 10, 0);
    AddProp(1, 10.002);
    AddProp(2, 5.002);
    AnalysisOptions.PinnedFrames = kTrue;
    CalcWallForces();
    EXPECT_NEAR(Row().PropForces[1], w * l / 2, 0.05);
    EXPECT_NEAR(Row().PropForces[2], w * l, 0.05);
    EXPECT_NEAR(WallMoments(IndexOf(7.5), 1), -w * l * l / 8, 0.1);
    EXPECT_NEAR(WallMoments(IndexOf(5), 1), 0, 1e-6);

    // One prop alone gets no hinge: the first prop never does.
    ActiveProps.resize(2);
    ActivePropCount = 1;
    StageResults[1] = StageResultRecord{};
    CalcWallForces();
    EXPECT_NEAR(Row().PropForces[1], w * 10 / 2, 0.05);  // one 10 m span
}

TEST_F(WallForces, CantileverBelowTheLowestOfThreeHingedFrames) {
    // Props at 10, 7 and 4 m (supports 2 mm below each), frames hinged, the
    // wall cantilevering 4 m below the lowest frame to a free toe at 0, under
    // 10 kN/m2. The hinge at the second prop makes 10..7 a simple span
    // (15 + 15); 7..4 with the 4 m overhang, moment 0 at 7: about 4.0,
    // R7 x 3 = 30 x 1.5 - 40 x 2, R7 = -11.67 and R4 = 81.67. The lowest
    // prop gets no hinge: the overhang's 80 kNm/m stands over it.
    Levels(Grid(10, -3, 0.25, {10.002, 7.002, 4.002}));
    const double w = 10;
    UniformPressure(w, 10, 0);
    AddProp(1, 10.002);
    AddProp(2, 7.002);
    AddProp(3, 4.002);
    AnalysisOptions.PinnedFrames = kTrue;
    CantileverBelowFrame = kTrue;
    CalcWallForces();
    ASSERT_EQ(Row().ForcesUndetermined, 0);
    EXPECT_NEAR(Row().PropForces[1], 15, 0.05);
    EXPECT_NEAR(Row().PropForces[2], 15 - 35.0 / 3, 0.05);
    EXPECT_NEAR(Row().PropForces[3], 70 + 35.0 / 3, 0.05);
    EXPECT_NEAR(WallMoments(IndexOf(7), 1), 0, 1e-5);
    EXPECT_NEAR(WallMoments(IndexOf(4), 1), 8 * w, 0.05);
    // The free toe moves: deflection at 0.25 m above it is well away from 0.
    EXPECT_GT(WallDeflections(IndexOf(0.25), 1), 1);
}

TEST_F(WallForces, TriangularPressureResultantActsTwoThirdsDown) {
    // A pressure rising linearly from 0 at the prop (10.0) to q at the toe
    // (0.0) on a simple span: prop reaction qL/6, toe qL/3.
    Levels(Grid(10, -2, 0.25, {10.002}));
    const double q = 30, l = 10;
    for (int i = 1; i < CalcLevelCount; ++i) {
        const double y0 = CalcLevels[i].Level, y1 = CalcLevels[i + 1].Level;
        if (y0 > 10 + 1e-6 || y0 <= 1e-6) continue;
        const double p0 = q * (10 - y0) / l, p1 = q * (10 - y1) / l;
        At(i).NetForceRect = static_cast<Single>(p0 * (y0 - y1));
        At(i).NetForceTri = static_cast<Single>((p1 - p0) * (y0 - y1) / 2);
    }
    AddProp(1, 10.002);
    CalcWallForces();
    EXPECT_NEAR(Row().PropForces[1], q * l / 6, 0.01);
}

TEST_F(WallForces, DepthOfTheModelFromTheLevelOfMomentEquilibrium) {
    // The toe of moment equilibrium, already a level, ends the model there.
    Levels(Grid(10, -3, 1, {10.002}));
    At(1).HorizontalLoad = 10;
    StageResults[1].FosOneToeLevel = 4;
    EXPECT_EQ(CalcWallForces(), IndexOf(4));
    EXPECT_NEAR(Row().MaxShear, 10, 1e-5);
    EXPECT_NEAR(WallDeflections(IndexOf(10), 1), 1000 * 10 * 216 / (3 * kEI), 1e-5);  // 6 m cantilever
}

TEST_F(WallForces, AnUnsolvableModelLeavesTheForcesNotDetermined) {
    // One prop and a free toe (cantilevering below the frame): the wall can
    // turn about the prop. The solver says so; the stage has no forces,
    // flagged as not determined and named in the warning box.
    Levels(Grid(10, -3, 1));
    UniformPressure(10, 10, 0);
    AddProp(1, 6);
    CantileverBelowFrame = kTrue;
    StageResults[1].MaxMoment = 77;
    WallResults.diagnostics.clear();
    CalcWallForces();
    // The solver's message comes back with the analysis' results; no box.
    EXPECT_TRUE(backend.Messages().empty());
    ASSERT_EQ(WallResults.diagnostics.size(), 1u);
    EXPECT_EQ(WallResults.diagnostics[0].text, kFrameFailureMessage);
    EXPECT_EQ(Row().ForcesUndetermined, kTrue);
    EXPECT_EQ(Row().PropForces[1], 0);
    EXPECT_EQ(Row().MaxMoment, 0);
    for (int i = 1; i <= CalcLevelCount; ++i) EXPECT_EQ(WallMoments(i, 1), 0);
    EXPECT_NE(AnalysisWarningLable.find("In the analysis of stage number 1 the wall and prop forces are not "
                                        "determined"),
              std::string::npos);
    EXPECT_EQ(FrameJointCount, 0);
}

TEST_F(WallForces, MissingStiffnessOrPropLevelIsRefusedWithoutTheSolver) {
    struct Case {
        const char* what;
        Single wallI;
        double propLevel;
        const char* reason;
    } cases[] = {
        {"no wall stiffness", 0, 6.002, "wall stiffness"},
        {"prop not on a level", 5e-4f, 6.5, "the prop at 6.50, inserted in stage 1, does not lie on the wall model"},
    };
    for (const Case& c : cases) {
        SetUp();
        Levels(Grid(10, -3, 1, {10.002, 6.002}));
        UniformPressure(10, 10, 0);
        AddProp(1, c.propLevel);
        Props[1].InstallStage = 1;
        DeflectionData.WallI = c.wallI;
        CalcWallForces();
        EXPECT_TRUE(backend.Messages().empty()) << c.what;
        EXPECT_EQ(Row().ForcesUndetermined, kTrue) << c.what;
        EXPECT_NE(AnalysisWarningLable.find(c.reason), std::string::npos) << c.what << ": " << AnalysisWarningLable;
    }
}

TEST_F(WallForces, DoubledLevelsBecomeJointsAMillimetreApart) {
    // A soil boundary at 5.0 is twice in the list; the model still solves and
    // both rows get the same moment (the joints are 1 mm apart).
    Levels(Grid(10, -3, 1, {10.002, 5.0}));
    At(1).HorizontalLoad = 10;
    CalcWallForces();
    ASSERT_EQ(Row().ForcesUndetermined, 0);
    EXPECT_NEAR(WallMoments(IndexOf(5), 1), 50, 1e-5);
    EXPECT_NEAR(WallMoments(IndexOf(5) + 1, 1), 50.01, 1e-5);
}

TEST_F(WallForces, LevelsMillionthsOfAMetreApartStillGiveTheBeamFormulas) {
    // The two-span wall of the propped-cantilever case above (props at
    // 10.002 and 5.002, pinned toe at 0.0, 10 kN/m2 over both spans), with
    // clusters of levels closer than a millimetre in it, as levels of
    // different stages rounded to single precision leave them. A member a
    // few millionths long would make the model unsolvable; the wall is the
    // same wall: end reactions 3wL/8, middle 10wL/8, hogging wL^2/8.
    struct Case {
        const char* what;
        std::vector<double> extra;
    } cases[] = {
        {"a level 2.4e-7 m below another", {7.25 - 2.4e-7}},
        {"a level a micrometre above the lower prop", {5.002 + 1e-6}},
        {"a doubled level with one a micrometre below it", {7.5, 7.5 - 1e-6}},
        {"a doubled level with one exactly 1 mm below it", {2.5, 2.499}},
        {"a cluster of four within a millimetre", {3.0 - 2e-4, 3.0 - 4e-4, 3.0 - 6e-4}},
    };
    const double w = 10, l = 5;
    for (const Case& c : cases) {
        SetUp();
        std::vector<double> extra{10.002, 5.002};
        extra.insert(extra.end(), c.extra.begin(), c.extra.end());
        Levels(Grid(10, -3, 0.25, extra));
        UniformPressure(w, 10, 0);
        AddProp(1, 10.002);
        AddProp(2, 5.002);
        CalcWallForces();
        ASSERT_EQ(Row().ForcesUndetermined, 0) << c.what << ": " << AnalysisWarningLable;
        EXPECT_NEAR(Row().PropForces[1], 3 * w * l / 8, 0.1) << c.what;
        EXPECT_NEAR(Row().PropForces[2], 10 * w * l / 8, 0.1) << c.what;
        EXPECT_NEAR(WallMoments(IndexOf(5), 1), w * l * l / 8, 0.2) << c.what;
        EXPECT_NEAR(Row().MaxMoment, w * l * l / 8, 0.2) << c.what;
    }
}

TEST_F(WallForces, CantileverShearIsSpreadBelowTheToe) {
    // Tip load 10 on a cantilever with its fixed toe at 0.0, dredge at 4.0:
    // the toe shear V = -10 (minus the load above, as at every level above)
    // dies away over h = f x 4 m below the toe as V (1 - t)(1 - 3 t),
    // t = d / h, with the moment its statics, -V d (1 - t)^2.
    struct Case {
        Single embedment;
        double h;
    } cases[] = {{1.0f, 0.8}, {1.5f, 2.0}, {2.5f, 0.8}};
    for (const Case& c : cases) {
        SetUp();
        Levels(Grid(10, -4, 0.25, {10.002}));
        At(1).HorizontalLoad = 10;
        At(2).LevelFos = 1.2f;
        AnalysisOptions.EmbedmentFos = c.embedment;
        CalcCantileverForces();
        EXPECT_EQ(WallMoments(IndexOf(0), 1), 0);
        for (double d : {0.25, 0.5, 0.75, 1.0, 1.5, 1.75, 2.0, 3.0}) {
            const int i = IndexOf(-d);
            const double moment = d < c.h ? 10 * d * (1 - d / c.h) * (1 - d / c.h) : 0;
            const double shear = d < c.h ? (1 - d / c.h) * (1 - 3 * d / c.h) * -10 : 0;
            EXPECT_NEAR(WallMoments(i, 1), moment, 1e-5) << c.embedment << " at " << d;
            EXPECT_NEAR(WallShears(i, 1), shear, 1e-5) << c.embedment << " at " << d;
        }
        EXPECT_EQ(WallMoments(CalcLevelCount, 1), 0);
    }
}

TEST_F(WallForces, NothingDisturbingMeansNoWallForces) {
    // The stability check marks every level below the top when nothing
    // disturbs the wall.
    Levels(Grid(10, -3, 1, {10.002}));
    for (int i = 2; i <= CalcLevelCount; ++i) At(i).LevelFos = kNothingDisturbs;
    CalcCantileverForces();
    EXPECT_EQ(Row().MaxShear, 0);
    EXPECT_EQ(Row().ForcesUndetermined, 0);
    for (int i = 1; i <= CalcLevelCount; ++i) EXPECT_EQ(WallMoments(i, 1), 0);

    // A load on the wall disturbs it, whatever the levels say: a 10 kN/m
    // load at the top of a 10 m cantilever, M = 10 (10 - y), V = 10.
    At(1).HorizontalLoad = 10;
    CalcCantileverForces();
    ASSERT_EQ(Row().ForcesUndetermined, 0);
    EXPECT_NEAR(WallMoments(IndexOf(4), 1), 60, 1e-4);
    EXPECT_NEAR(Row().MaxShear, 10, 1e-4);
}

TEST_F(WallForces, NothingAboveTheFirstLevelBelowTheTopIsNotNothingDisturbing) {
    // The tip load 10 at 10.0 turns the wall about every level below it; only
    // the first level under the top has nothing above it to disturb it
    // (retained ground below the dredge). The cantilever's forces are those
    // of the tip load, M = 10 d, never none.
    Levels(Grid(10, -4, 0.25, {10.002}));
    At(1).HorizontalLoad = 10;
    for (int i = 2; i <= CalcLevelCount; ++i) At(i).LevelFos = 1.2f;
    At(2).LevelFos = kNothingDisturbs;
    CalcCantileverForces();
    ASSERT_EQ(Row().ForcesUndetermined, 0);
    EXPECT_NEAR(WallMoments(IndexOf(5), 1), 50, 1e-4);
    EXPECT_NEAR(Row().MaxShear, 10, 1e-4);
}

}  // namespace

// Wall forces of whole analyses of small walls in dry sand with Rankine
// coefficients typed in (Ka 1/3, Kp 3, 18 kN/m3), against hand statics.
namespace {

using namespace optionsfixture;

class WholeWall : public ::testing::Test {
protected:
    platform::testing::ScriptedBackend backend;
    void TearDown() override { ResetProgramState(ResetKind::ProgramStart); }
    static int LevelIndex(double level) {
        for (int i = 1; i <= CalcLevelCount; ++i)
            if (std::fabs(CalcLevels[std::size_t(i)].Level - level) < 1e-4) return i;
        ADD_FAILURE() << "no level " << level;
        return 1;
    }
};

TEST_F(WholeWall, CantileverMomentsAndShearsByStatics) {
    // Retained 5 m: above the dredge only the active triangle acts, 6 z kN/m2:
    // 75 kN/m at 5/3 m above the dredge, so V = -75 kN/m and M = 125 kNm/m
    // there. Below the dredge the nett pressure is 30 - 48 x: the shear is 0
    // at x = 2.5 m, where M = 6 x 7.5^3 / 6 - 54 x 2.5^3 / 6 = 281.25 kNm/m.
    MakeCantileverProject(0);
    AnalysisOptions.PassiveApplied = 0;  // passive pressures as they are
    DeflectionData.WallStiffnessOption = 1;  // the entered wall stiffness
    Soils[1].YoungsModulus = 20000;
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 1) << AnalysisWarningLable;
    ASSERT_EQ(StageResults[1].ForcesUndetermined, 0);
    const int dredge = LevelIndex(-5);
    EXPECT_NEAR(WallShears(dredge, 1), -75, 0.2);
    EXPECT_NEAR(WallMoments(dredge, 1), 125, 0.3);
    EXPECT_NEAR(WallMoments(LevelIndex(-7.5), 1), 281.25, 0.5);
    EXPECT_NEAR(WallShears(LevelIndex(-7.5), 1), 0, 0.5);
    EXPECT_NEAR(StageResults[1].MaxMoment, 281.25, 0.5);
    // The wall leans towards the excavation, most at the top.
    EXPECT_EQ(StageResults[1].DeflectionsUndetermined, 0);
    EXPECT_GT(WallDeflections(1, 1), 0);
    EXPECT_GT(WallDeflections(1, 1), WallDeflections(dredge, 1));
}

TEST_F(WholeWall, ProppedWallForcesBalanceTheNettPressures) {
    // One prop at -1 and the excavation to -5: the prop force and the shear
    // just below it take the whole nett load above the model's toe.
    MakeCantileverProject(1);
    AnalysisOptions.PassiveApplied = 0;
    Stages[1].Analyse = 0;
    AnalyseWall();
    ASSERT_GE(AnalysedStageCount, 1) << AnalysisWarningLable;
    const int k = AnalysedStageCount;
    const StageResultRecord& r = StageResults[std::size_t(k)];
    ASSERT_EQ(r.ForcesUndetermined, 0) << AnalysisWarningLable;
    const double prop = r.PropForces[1];
    EXPECT_GT(prop, 0);  // compression
    // Active force above the prop support (6 z over 1.002 m) less the prop:
    // the shear just below the prop.
    const int below = LevelIndex(-1.002);
    const double above = 6 * 1.002 * 1.002 / 2;
    EXPECT_NEAR(WallShears(below, k), -(above - prop), 0.05);
    // Moment at the dredge: active triangle about it less the prop's 4 m arm.
    EXPECT_NEAR(WallMoments(LevelIndex(-5), k), 125 - prop * (4 - 0.002), 0.5);
}

}  // namespace
