// Cumulative deflections: toe movement, locked-in prop deflections, lack of
// fit, strut shortening FL/EA and waling bending 5wL^4/384EI.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/forces.h"
#include "analysis/programstate.h"
#include "model/appstate.h"
#include "model/defaults.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "whole_metre_levels.h"

namespace {

// Whole-metre levels from 10 down to -3; stage s is ordinal s.
class Deflections : public ::testing::Test {
protected:
    platform::testing::ScriptedBackend backend;

    void SetUp() override {
        ResetProgramState(ResetKind::ProgramStart);
        UseWholeMetreLevels(2);
        for (int s = 1; s <= 2; ++s) {
            StageResults[std::size_t(s)].StageNumber = static_cast<Integer>(s);
            Stages[std::size_t(s)].ToeLevel = 0;
            Stages[std::size_t(s)].PassiveSurfaceLevel = 4;
        }
        WallGeometry.PileTopLevel = 10;
        LowestToeLevel = 0;
        ProjectHeader.PropCount = 0;
        Stage(1);
        ResetLocks();
    }
    void TearDown() override { ResetProgramState(ResetKind::ProgramStart); }
    static int Index(double level) { return static_cast<int>(std::lround(11 - level)); }
    // The calculation levels at `levels` (highest first) in place of the
    // whole metres, the wall top still at 10, and the level results and
    // the deflections sized to them as SetUp sizes them; returns their count.
    static int UseLevels(const std::vector<double>& levels) {
        const int n = static_cast<int>(levels.size());
        CalcLevelCount = static_cast<Integer>(n);
        CalcLevels.assign(std::size_t(n) + 1, CalcLevelRecord{});
        for (int i = 1; i <= n; ++i) CalcLevels[std::size_t(i)].Level = static_cast<Single>(levels[std::size_t(i - 1)]);
        CalcLevels[0].Level = 10;
        LevelResults.Create(n, 2);
        WallDeflections.Create(n, 4);
        return n;
    }
    static void Stage(int s) {
        CurrentStage = static_cast<Integer>(s);
        CurrentStageOrdinal = static_cast<Integer>(s);
    }
    static void ResetLocks() {
        const std::size_t n = std::size_t(ProjectHeader.PropCount) + 1;
        LockedDeflections.assign(n, 0);
        PropLocked.assign(n, 0);
        PropLevelIndexes.assign(n, 0);
    }
    // Prop `p` at `level`, installed in `stage`, with the stiffness data of
    // a 5 m half-strut of 0.01 m2 at 3 m spacing.
    static void Prop(int p, double level, int stage = 1) {
        ProjectHeader.PropCount = static_cast<Integer>(std::max<int>(ProjectHeader.PropCount, p));
        Props[std::size_t(p)].Level = level;
        Props[std::size_t(p)].InstallStage = static_cast<Integer>(stage);
        DeflectionRecord& d = DeflectionData;
        d.PropSpacing[std::size_t(p)] = 3;
        d.PropLength[std::size_t(p)] = 5;
        d.PropE[std::size_t(p)] = 2e8f;
        d.PropArea[std::size_t(p)] = 0.01f;
        d.PropPreload[std::size_t(p)] = 0;
        d.PropLackOfFit[std::size_t(p)] = 0;
        d.WalingOption[std::size_t(p)] = 0;
        ResetLocks();
    }
    static void Active(std::vector<std::pair<int, double>> props) {
        ActiveProps.assign(1, ActivePropRecord{});
        for (auto [p, level] : props)
            ActiveProps.push_back(ActivePropRecord{static_cast<Integer>(p), static_cast<Single>(level)});
        ActivePropCount = static_cast<Integer>(props.size());
    }
    // The chord below the one prop at 8.0 of stage 1 (its level of a factor
    // of 1 at 0.25) drawn on a wall whose levels and deflections are given
    // top down, its toe at 0.0.
    static void CorrectBelowThePropAt8(const std::vector<double>& lev, const std::vector<double>& defl) {
        const int n = static_cast<int>(lev.size());
        CalcLevelCount = static_cast<Integer>(n);
        CalcLevels.assign(std::size_t(n) + 1, CalcLevelRecord{});
        for (int i = 1; i <= n; ++i) CalcLevels[std::size_t(i)].Level = static_cast<Single>(lev[std::size_t(i) - 1]);
        CalcLevels[0].Level = CalcLevels[1].Level;
        LevelResults.Create(n, 2);
        WallDeflections.Create(n, 4);
        Prop(1, 8);
        Active({{1, 8}});
        StageResults[1].FosOneToeLevel = 0.25f;
        int toe = 0;
        for (int i = 1; i <= n; ++i) {
            WallDeflections(i, 1) = static_cast<Single>(defl[std::size_t(i) - 1]);
            if (lev[std::size_t(i) - 1] == 0) toe = i;
        }
        StageToeIndex = static_cast<Integer>(toe);
        CorrectDeflectionBelowProp();
    }
    // A passive soil of modulus e from the dredge (4.0) to the toe (0.0).
    static void SoilBelowDredge(int ordinal, Single e) {
        FactoredSoils[1].TopLevel = 4;
        FactoredSoils[1].YoungsModulus = e;
        FactoredSoils[1].YoungsModulusIncrease = 0;
        for (int i = Index(4); i < Index(0); ++i) LevelResults(i, ordinal).PassiveSoil = 1;
        DredgeLevelIndex = static_cast<Integer>(Index(4));
    }
    static Single& Defl(double level, int col) { return WallDeflections(Index(level), col); }
    // Stage 1 pushed by 100 kN/m, its factor 1 at 0.5, the one prop at 8.0
    // carrying 60 kN/m of it: 40 kN/m is left for the soil below the dredge.
    static void PropAt8Carrying60Of100() {
        LevelResults(1, 1).DisturbingForceRect = 100;
        StageResults[1].FosOneToeLevel = 0.5f;
        Prop(1, 8);
        Active({{1, 8}});
        StageResults[1].PropForces[1] = 60;
    }
};

TEST_F(Deflections, StrutShorteningAndWalingBendingBeyondThePreload) {
    // Force F kN/m on struts at s m: each strut carries F s, the preload P is
    // per strut, so (F s - P) L / EA shortens it and, with the waling,
    // 5 w s^4 / 384 EI with w = (F s - P) / s bends the waling between struts.
    struct Case {
        Single force, spacing, preload;
        Integer waling;
        double expected;  // mm
    } cases[] = {
        {100, 3, 50, 0, 1000.0 * 250 * 5 / (2e8 * 0.01)},  // 0.625
        {100, 3, 50, 1, 0.625 + 1000.0 * 5 / 384 * 250 * 27 / (2e8 * 5e-4)},  // + 0.879
        {40, 3, 50, 0, 1000.0 * 70 * 5 / (2e8 * 0.01)},  // 120 kN a strut exceeds 50
        {60, 0.5f, 50, 1, 0},   // 30 kN a strut: below the preload, nothing
        {10, 5, 50, 0, 0},      // exactly the preload: nothing
    };
    for (const Case& c : cases) {
        Prop(1, 8);
        Active({{1, 8}});
        DeflectionData.PropSpacing[1] = c.spacing;
        DeflectionData.PropPreload[1] = c.preload;
        DeflectionData.WalingOption[1] = c.waling;
        DeflectionData.WalingI[1] = 5e-4f;
        DeflectionData.WalingE[1] = 2e8f;
        StageResults[1].PropForces[1] = c.force;
        for (int i = 0; i <= 14; ++i) WallDeflections(i, 0) = 0;
        AddPropDeflections();
        EXPECT_NEAR(Defl(8, 0), c.expected, 1e-4) << c.force << " x " << c.spacing << " vs " << c.preload;
    }
}

TEST_F(Deflections, LackOfFitLocksInAtTheFirstStageOfTheProp) {
    // The prop is installed in stage 2: stage 1's deflection at its level
    // (12 mm) plus a 5 mm lack of fit is where it holds the wall.
    Prop(1, 8, 2);
    DeflectionData.PropLackOfFit[1] = 5;
    Defl(8, 1) = 12;
    Stage(2);
    Active({{1, 8}});
    AddPropDeflections();
    EXPECT_EQ(PropLocked[1], kTrue);
    EXPECT_EQ(PropLevelIndexes[1], Index(8));
    EXPECT_FLOAT_EQ(LockedDeflections[1], 17);
    EXPECT_FLOAT_EQ(Defl(8, 0), 17);

    // Locked once: a larger deflection later does not move the lock, and a
    // prop carrying less than before keeps the deflection the wall had there.
    Defl(8, 1) = 30;
    AddPropDeflections();
    EXPECT_FLOAT_EQ(LockedDeflections[1], 17);
    EXPECT_FLOAT_EQ(Defl(8, 0), 30);
}

TEST_F(Deflections, CantileverTurnsAboutItsEmbedment) {
    // Uniform soil of E = 20000 kN/m2 over the 4 m below the dredge: the
    // average (weighted by height above the toe) is 20000. A disturbing force
    // of 10 kN/m with nothing of the passive reserve mobilised (R = 0):
    // u = 1000 F L / (E A) with L = A = 4 m: 0.5 mm; the top moves
    // (10 - 0) x u / x with x = 4 - (4 - 1) / 2 = 2.5: 2 mm; the toe does not.
    SoilBelowDredge(1, 20000);
    LevelResults(1, 1).DisturbingForceRect = 10;
    StageResults[1].FosOneToeLevel = 1;
    AccumulateDeflections();
    EXPECT_EQ(StageToeIndex, Index(0));
    for (double y : {10.0, 8.0, 5.0, 2.0, 0.0}) EXPECT_NEAR(Defl(y, 1), 2.0 * y / 10, 1e-5) << y;
    EXPECT_EQ(StageResults[1].DeflectionsUndetermined, 0);
}

TEST_F(Deflections, ProppedStageOnTheLineThroughToeAndProp) {
    // E = 10000 kN/m2 below the dredge (average S / e = 10000); force on the
    // soil 100 - 60 (the prop) = 40 kN/m: u = 1000 x 40 x 4 / (10000 x 4) = 4 mm
    // at the toe. The prop at 8.0 carries 60 kN/m x 3 m = 180 kN a strut:
    // 1000 x 180 x 5 / (2e8 x 0.01) = 0.45 mm. The top lies on the line from
    // the toe through the prop: 4 - (4 - 0.45) x 10 / 8 = -0.4375 mm. That
    // is backwards, at the top of the retained soil (which starts at the
    // top here): halved to -0.21875. The line crosses 0 at 9.014, so the
    // fade of the reduction ends above 9.0, which keeps its value.
    // Below the props the chord from the toe then runs up to the first level
    // where the wall bends back inside it. The wall is one straight line
    // from the toe to 9.0, along the chord, and the halved top bends it
    // forward, not back: no level bends back, and the chord runs from the
    // toe (4) to the top (-0.21875), 4 - 0.421875 y at every level.
    SoilBelowDredge(1, 10000);
    PropAt8Carrying60Of100();
    AccumulateDeflections();
    const double slope = (4 - 0.45) / 8;
    EXPECT_NEAR(Defl(10, 1), (4 - slope * 10) / 2, 1e-4);
    const double chord = (4 + 0.21875) / 10;
    for (double y : {9.0, 8.0, 5.0, 1.0, 0.0}) EXPECT_NEAR(Defl(y, 1), 4 - chord * y, 1e-4) << y;
}

TEST_F(Deflections, APropThatHasNotMovedStaysPut) {
    // Two props fitted in this stage with nothing locked in and no force
    // beyond their preload stay at 0: a baseline of 0 at a prop is a point of
    // the line, not a gap to bridge from the prop above to the toe.
    SoilBelowDredge(1, 10000);
    LevelResults(1, 1).DisturbingForceRect = 40;
    StageResults[1].FosOneToeLevel = 0.5f;
    Prop(1, 8);
    Prop(2, 5);
    DeflectionData.PropPreload[1] = DeflectionData.PropPreload[2] = 1e6f;
    Active({{1, 8}, {2, 5}});
    AccumulateDeflections();
    EXPECT_FLOAT_EQ(Defl(8, 0), 0);
    EXPECT_FLOAT_EQ(Defl(6, 0), 0);
    EXPECT_FLOAT_EQ(Defl(5, 0), 0);
    EXPECT_NEAR(Defl(0, 0), 4, 1e-5);
    EXPECT_NEAR(Defl(2.0, 0), 4 * 3.0 / 5, 1e-5);
}

TEST_F(Deflections, BackwardTopAboveTheSoilIsHalved) {
    // Soil from 9.0 down; the wall moves back at the top and forward from 7.0.
    // The reduction fades out from the top of the soil to where the wall
    // crosses 0, on the line between the levels either side: between 8.0
    // (-4) and 7.0 (2) at 8 - 4 / 6 = 7.333, 1.667 m below the soil's top.
    LevelResults(1, 1).ActiveSoil = 0;
    const std::vector<Single> d = {-10, -8, -4, 2, 3};
    for (std::size_t i = 0; i < d.size(); ++i) WallDeflections(int(i) + 1, 1) = d[i];
    ReduceTopDeflection();
    EXPECT_FLOAT_EQ(Defl(10, 1), -5);  // above the soil: halved
    EXPECT_FLOAT_EQ(Defl(9, 1), -4);   // top of the soil: halved
    // 0.667 m above the crossing, 0.4 of the way up: 1 - 0.5 x 0.4^(1/6).
    EXPECT_NEAR(Defl(8, 1), -4 * (1 - 0.5 * std::pow(0.4, 1.0 / 6)), 1e-5);
    EXPECT_FLOAT_EQ(Defl(7, 1), 2);
    // The crossing between 7.0 (-4) and 6.0 (1) at 6.2, 2.8 m below the
    // soil's top: 8.0 stands 1.8 / 2.8 of the way up.
    WallDeflections(1, 1) = -10;
    WallDeflections(2, 1) = -8;
    WallDeflections(3, 1) = -6;
    WallDeflections(4, 1) = -4;
    WallDeflections(5, 1) = 1;
    ReduceTopDeflection();
    EXPECT_NEAR(Defl(8, 1), -6 * (1 - 0.5 * std::pow(1.8 / 2.8, 1.0 / 6)), 1e-5);
    // Soil from 8.0: whether the soil's top is the last level before the
    // crossing (7.5) or another level lies between them (crossing at 6.67),
    // the top of the soil and everything above it is halved.
    for (const std::vector<Single>& column : {std::vector<Single>{-3, -2, -1, 1, 2}, std::vector<Single>{-3, -2, -1, -0.5f, 1}}) {
        for (std::size_t i = 0; i < column.size(); ++i) WallDeflections(int(i) + 1, 1) = column[i];
        LevelResults(2, 1).ActiveSoil = 0;
        ReduceTopDeflection();
        EXPECT_FLOAT_EQ(Defl(10, 1), -1.5f);
        EXPECT_FLOAT_EQ(Defl(9, 1), -1);
        EXPECT_FLOAT_EQ(Defl(8, 1), -0.5f);
        LevelResults(2, 1).ActiveSoil = 1;
    }
    // A wall moving forward at the top is left alone.
    WallDeflections(1, 1) = 1;
    ReduceTopDeflection();
    EXPECT_FLOAT_EQ(Defl(10, 1), 1);
}

TEST_F(Deflections, BelowTheTangentPointTheChordFromTheToe) {
    Prop(1, 8);
    Active({{1, 8}});
    StageToeIndex = static_cast<Integer>(Index(0));
    StageResults[1].FosOneToeLevel = 0.5f;
    const std::vector<Single> d = {0, 2, 4, 6, 8, 6, 4, 3, 2.5f, 2.2f, 2};  // levels 10 .. 0
    for (std::size_t i = 0; i < d.size(); ++i) WallDeflections(int(i) + 1, 1) = d[i];
    CorrectDeflectionBelowProp();
    // Walking up from the toe the first level where the wall bends back
    // inside the chord is 7.0 (slope -2 against 4/7): the chord from (0, 2)
    // to (7, 6) replaces everything below it.
    for (double y : {7.0, 6.0, 3.0, 1.0, 0.0}) EXPECT_NEAR(Defl(y, 1), 2 + 4 * y / 7, 1e-5) << y;
    EXPECT_FLOAT_EQ(Defl(8, 1), 4);
}

TEST_F(Deflections, UnknownForcesLeaveLaterDeflectionsUnknown) {
    SoilBelowDredge(1, 10000);
    SoilBelowDredge(2, 10000);
    StageResults[1].ForcesUndetermined = kTrue;
    Defl(5, 1) = 3;
    AccumulateDeflections();
    EXPECT_EQ(StageResults[1].DeflectionsUndetermined, kTrue);
    EXPECT_EQ(Defl(5, 1), 0);
    Stage(2);
    Defl(5, 2) = 3;
    AccumulateDeflections();
    EXPECT_EQ(StageResults[2].ForcesUndetermined, 0);
    EXPECT_EQ(StageResults[2].DeflectionsUndetermined, kTrue);
    EXPECT_EQ(Defl(5, 2), 0);
}

TEST_F(Deflections, NoWallStiffnessNoDeflections) {
    SoilBelowDredge(1, 10000);
    LevelResults(1, 1).DisturbingForceRect = 10;
    Defl(5, 1) = 3;
    WallStiffnessUnknown = kTrue;
    AccumulateDeflections();
    WallStiffnessUnknown = kFalse;
    EXPECT_EQ(StageResults[1].DeflectionsUndetermined, kTrue);
    EXPECT_EQ(Defl(5, 1), 0);
}

TEST_F(Deflections, ZeroStrutStiffnessIsReportedNotDividedBy) {
    SoilBelowDredge(1, 10000);
    Prop(1, 8);
    DeflectionData.PropArea[1] = 0;
    Active({{1, 8}});
    StageResults[1].PropForces[1] = 50;
    AccumulateDeflections();
    EXPECT_EQ(StageResults[1].DeflectionsUndetermined, kTrue);
    EXPECT_NE(AnalysisWarningLable.find("In the analysis of stage number 1 the deflections are not determined"),
              std::string::npos);
    for (int i = 1; i <= 14; ++i) EXPECT_TRUE(std::isfinite(WallDeflections(i, 1)));
}

TEST_F(Deflections, NoSoilStiffnessBeepsAndUsesAFixedModulus) {
    // S = 0 (no modulus below the dredge): 100 kN/m2 with a beep.
    SoilBelowDredge(1, 0);
    LevelResults(1, 1).DisturbingForceRect = 1;
    StageResults[1].FosOneToeLevel = 1;
    AccumulateDeflections();
    EXPECT_EQ(backend.Beeps(), 1);
    // u = 1000 x 1 x 4 / (100 x 4) = 10 mm; top 10 x 10 / 2.5.
    EXPECT_NEAR(Defl(10, 1), 40, 1e-4);
}

TEST_F(Deflections, PropsLessThanASliceApartAreOnePropForTheTopOfTheWall) {
    // Levels every metre from 10 down to -3 with the props' own levels added;
    // the toe (0.0) has moved 4 mm, the props are locked at their lack of
    // fit and carry nothing beyond their preload. The top lies on the line
    // through the highest prop and the next one at least a slice (0.25 m)
    // below it; props closer than that stand as one, the highest, and the
    // line runs from the toe through it: 2 + (2 - 4) x (10 - 8) / 8 = 1.5 mm.
    // (Through 8.0 and 7.99 the line would give 2 + 1.5 x 2 / 0.01 = 302 mm.)
    struct Case {
        const char* what;
        std::vector<std::pair<double, Single>> props;  // level, lack of fit (mm)
        double top;                                    // mm
    } cases[] = {
        {"two props 0.01 m apart", {{8, 2}, {7.99, 0.5f}}, 2 + (2 - 4) * 2.0 / 8},
        {"two props 0.1 m apart", {{8, 2}, {7.9, 0.5f}}, 2 + (2 - 4) * 2.0 / 8},
        {"two props a slice apart", {{8, 2}, {7.75, 0.5f}}, 2 + (2 - 0.5) * 2.0 / 0.25},
        {"a pair 0.01 m apart over a third prop 3 m lower", {{8, 2}, {7.99, 0.5f}, {5, 1}}, 2 + (2 - 1) * 2.0 / 3},
    };
    for (const Case& c : cases) {
        SetUp();
        std::vector<double> levels;
        for (int y = 10; y >= -3; --y) levels.push_back(y);
        for (auto [level, fit] : c.props) levels.push_back(level);
        std::sort(levels.begin(), levels.end(), std::greater<double>());
        levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
        const int n = UseLevels(levels);
        std::vector<std::pair<int, double>> active;
        int p = 0;
        for (auto [level, fit] : c.props) {
            Prop(++p, level);
            active.push_back({p, level});
        }
        for (int q = 1; q <= p; ++q) {
            DeflectionData.PropLackOfFit[std::size_t(q)] = c.props[std::size_t(q - 1)].second;
            DeflectionData.PropPreload[std::size_t(q)] = 1e6f;
        }
        Active(active);
        int toe = 0;
        for (int i = 1; i <= n; ++i)
            if (CalcLevels[std::size_t(i)].Level == 0) toe = i;
        StageToeIndex = static_cast<Integer>(toe);
        WallDeflections(toe, 0) = 4;
        AddPropDeflections();
        EXPECT_NEAR(WallDeflections(1, 0), c.top, 1e-4) << c.what;
    }
}

TEST_F(Deflections, FillBelowTheDredgeStiffensFromItsOwnTop) {
    // Passive fill placed up to 4.0 (the dredge) with E = 0 + 5000 kN/m3 of
    // depth below its top; the fill record's own top level (0.0 here) is no
    // level of the site. Mid-slice depths 0.5, 1.5, 2.5, 3.5 m: S = 5000 x 8
    // x 1 m = 40000, Em = S / e = 10000 kN/m2 over e = 4 m. Force on the soil
    // 100 - 60 (the prop) = 40 kN/m: u = 1000 x 40 x 4 / (10000 x 4) = 4 mm at
    // the toe, as with a uniform 10000 kN/m2.
    SoilBelowDredge(1, 0);
    for (int i = Index(4); i < Index(0); ++i) LevelResults(i, 1).PassiveSoil = kFillSoil;
    FactoredSoils[kFillSoil].TopLevel = 0;
    FactoredSoils[kFillSoil].YoungsModulus = 0;
    FactoredSoils[kFillSoil].YoungsModulusIncrease = 5000;
    Stages[1].PassiveFillLevel = 4;
    PropAt8Carrying60Of100();
    AccumulateDeflections();
    EXPECT_NEAR(Defl(0, 1), 4, 1e-4);
}

TEST_F(Deflections, PropsLessThanASliceApartDeflectAsOneSupport) {
    // Props at 8.0 and 7.99 are one support of the wall model, which carries
    // 200 kN/m, and each prop is given that force (200 each, the pair's one
    // force, never their sum). Struts side by side at one movement u:
    // each carries (u / c + P) / s, c = 1000 L / EA mm per kN of one strut.
    // Equal struts (c = 1000 x 5 / 2e6 = 0.0025, s = 3): 100 kN/m each, 300 kN
    // a strut, u = 300 x 0.0025 = 0.75 mm. The support starts from the larger
    // of the two locked-in deflections, 2 mm (lack of fit).
    struct Case {
        const char* what;
        double lower;          // level of the second prop
        Single area2;          // m2, the second strut
        Single preload;        // kN a strut, both
        double at8, at799;     // mm, baseline at the two props
        bool oneSupport;
    } cases[] = {
        {"equal struts", 7.99, 0.01f, 0, 2 + 0.75, 2 + 0.75, true},
        // 1 / (c s): 133.33 and 400: u = 200 / 533.33 = 0.375 mm.
        {"the lower strut three times as stiff", 7.99, 0.03f, 0, 2 + 0.375, 2 + 0.375, true},
        // 150 kN a strut preload: (200 - 2 x 50) / 266.67 = 0.375 mm (each
        // strut 300 - 150 kN beyond its preload: 150 x 0.0025).
        {"preloaded struts", 7.99, 0.01f, 150, 2 + 0.375, 2 + 0.375, true},
        // A preload above what the pair carries: no shortening.
        {"preload beyond the force", 7.99, 0.01f, 400, 2, 2, true},
        // A slice apart: two supports, each under its own force (+300 and
        // -100 kN/m): +300 x 3 = 900 kN: 2 + 2.25 mm; the one pulling does
        // not shorten: 0.5 mm.
        {"props a slice apart", 7.75, 0.01f, 0, 2 + 2.25, 0.5, false},
    };
    for (const Case& c : cases) {
        SetUp();
        std::vector<double> levels;
        for (int y = 10; y >= -3; --y) levels.push_back(y);
        levels.push_back(c.lower);
        std::sort(levels.begin(), levels.end(), std::greater<double>());
        const int n = UseLevels(levels);
        Prop(1, 8);
        Prop(2, c.lower);
        DeflectionData.PropLackOfFit[1] = 2;
        DeflectionData.PropLackOfFit[2] = 0.5f;
        DeflectionData.PropArea[2] = c.area2;
        DeflectionData.PropPreload[1] = DeflectionData.PropPreload[2] = c.preload;
        StageResults[1].PropForces[1] = c.oneSupport ? 200 : 300;
        StageResults[1].PropForces[2] = c.oneSupport ? 200 : -100;
        Active({{1, 8}, {2, c.lower}});
        StageToeIndex = static_cast<Integer>(n - 3);  // level 0.0
        AnalysisWarningLable.clear();
        AddPropDeflections();
        EXPECT_NEAR(WallDeflections(Index(8), 0), c.at8, 1e-4) << c.what;
        EXPECT_NEAR(WallDeflections(Index(8) + 1, 0), c.at799, 1e-4) << c.what;
        const std::string line = "In the analysis of stage number 1 the props at 8.00 and " +
                                 std::string(c.lower == 7.99 ? "7.99" : "7.75") +
                                 " are less than 0.25 m apart: they deflect as one support carrying their "
                                 "combined force of 200.0 kN/m.";
        EXPECT_EQ(AnalysisWarningLable.find(line) != std::string::npos, c.oneSupport) << c.what << "\n"
                                                                                      << AnalysisWarningLable;
    }
}

TEST_F(Deflections, TheForceOnTheSoilStopsAtTheLevelOfEquilibrium) {
    // A cantilever under a disturbing pressure growing linearly from 0 at
    // the top (10.0) by 2 kPa a metre: slice i (from 11 - i to 10 - i) holds
    // the rectangle 2 (i - 1) and the triangle 1. The level of equilibrium
    // (1.5) lies inside the slice from 2.0 to 1.0. The force above it is the
    // triangle of the load down to it: 2 x 8.5^2 / 2 = 72.25 kN/m (the whole
    // slice below 2.0 would give 2 x 9^2 / 2 = 81). Soil of E = 20000 below
    // the dredge (4.0), the toe at 0.0, nothing of the reserve mobilised:
    // u = 1000 x 72.25 x 4 / (20000 x 4) = 3.6125 mm; the wall turns about
    // x = 4 - (4 - 1.5) / 2 = 2.75 m above the toe, so the top moves
    // 10 x 3.6125 / 2.75 = 13.136 mm and the line runs to 0 at the toe.
    SoilBelowDredge(1, 20000);
    for (int i = 1; i <= 10; ++i) {
        LevelResults(i, 1).DisturbingForceRect = static_cast<Single>(2 * (i - 1));
        LevelResults(i, 1).DisturbingForceTri = 1;
    }
    StageResults[1].FosOneToeLevel = 1.5f;
    AccumulateDeflections();
    const double top = 10 * (1000.0 * 72.25 * 4 / (20000.0 * 4)) / 2.75;
    for (double y : {10.0, 7.0, 3.0, 1.0, 0.0}) EXPECT_NEAR(Defl(y, 1), top * y / 10, 1e-3) << y;
}

TEST_F(Deflections, TheWallTopStaysTheTopWithLevelsAboveIt) {
    // The wall stands from 9.0; a later stage's load at 10.0 puts a level
    // above it. The movements are those of the wall from 9.0:
    // - a cantilever (as in CantileverTurnsAboutItsEmbedment, u = 0.5 mm,
    //   x = 2.5 m) moves (9 - 0) x 0.5 / 2.5 = 1.8 mm at its top;
    // - one prop at 8.0 (as in ProppedStageOnTheLineThroughToeAndProp: 4 mm
    //   at the toe, 0.45 mm at the prop) puts the top on the line from the
    //   toe through the prop: 4 - (4 - 0.45) x 9 / 8 = 0.00625 mm.
    // Below the top the line runs on to the toe; above the wall there is no
    // wall to deflect, and the level there reads 0.
    struct Case {
        bool propped;
        double atTop;
    } cases[] = {{false, 9 * 0.5 / 2.5}, {true, 4 - (4 - 0.45) * 9 / 8}};
    for (const Case& c : cases) {
        SetUp();
        WallGeometry.PileTopLevel = 9;
        SoilBelowDredge(1, c.propped ? 10000 : 20000);
        LevelResults(1, 1).DisturbingForceRect = c.propped ? 100 : 10;
        StageResults[1].FosOneToeLevel = c.propped ? 0.5f : 1;
        if (c.propped) {
            Prop(1, 8);
            Active({{1, 8}});
            StageResults[1].PropForces[1] = 60;
        }
        AccumulateDeflections();
        EXPECT_NEAR(Defl(9, 1), c.atTop, 1e-4) << c.propped;
        const double slope = (c.atTop - (c.propped ? 4 : 0)) / 9;  // per metre up from the toe
        for (double y : {5.0, 0.0}) EXPECT_NEAR(Defl(y, 1), (c.propped ? 4 : 0) + slope * y, 1e-4) << c.propped << " " << y;
        EXPECT_EQ(Defl(10, 1), 0) << c.propped;
    }
}

TEST_F(Deflections, AStageAnalysedAgainAsItStoodLeavesTheWallWhereItWas) {
    // Stage 2 is stage 1 over again (a stage that changes nothing, analysed
    // because a prop follows it). Each has the same elastic deflections: 0.5
    // mm at the prop's level (8.0), 0.3 at 9.0. The prop (as in
    // ProppedStageOnTheLineThroughToeAndProp) shortens 0.45 mm under 60 kN/m
    // and the toe moves 4 mm. Stage 1: 0.5 + 0.45 = 0.95 mm at the prop. A
    // prop level never moves back, but the wall's own 0.5 mm there is the
    // stage's and no movement of the prop: stage 2 builds on 0.95 again, not
    // 0.5 + 0.95 = 1.45, and reads as stage 1 at every level.
    // Each stage then draws the chord from the toe (4 mm) up to 9.0, the
    // first level where the wall bends back inside it: the baseline runs
    // straight from the toe to the prop (4 - 0.44375 y, along the chord),
    // and from the prop to the top, -0.4375 at 10, halved to -0.21875 (the
    // top of the soil); 9.0 reads 0.00625 + 0.3 = 0.30625, its slope down
    // to 8.0 (0.30625 - 0.95) = -0.644 against the chord's
    // (0.30625 - 4) / 9 = -0.410. The parabola through 10, 9 and 8 touches
    // the line from the toe at sqrt(c / a) = 10.36, above 10, so the chord
    // ends at 9.0 itself: the prop's level reads 4 - 3.69375 x 8 / 9 =
    // 0.71667.
    for (int s = 1; s <= 2; ++s) {
        Stage(s);
        SoilBelowDredge(s, 10000);
        LevelResults(1, s).DisturbingForceRect = 100;
        StageResults[std::size_t(s)].FosOneToeLevel = 0.5f;
        StageResults[std::size_t(s)].PropForces[1] = 60;
        if (s == 1) Prop(1, 8);
        Active({{1, 8}});
        Defl(9, s) = 0.3f;
        Defl(8, s) = 0.5f;
        AccumulateDeflections();
    }
    EXPECT_NEAR(Defl(8, 1), 4 - 3.69375 * 8 / 9, 1e-4);
    for (int i = 1; i <= 14; ++i) EXPECT_FLOAT_EQ(WallDeflections(i, 2), WallDeflections(i, 1)) << i;
}

TEST_F(Deflections, TheChordBelowThePropsTouchesTheWallWhereverTheLevelsFall) {
    // Above the toe (0.0, deflection 0) the wall deflects as
    // f(y) = -0.5 y^2 + 6 y - 4. The line from the toe touching it meets it
    // where f(y) = f'(y) y: -0.5 y^2 + 6 y - 4 = -y^2 + 6 y, y = sqrt(8) =
    // 2.828, with the slope f'(2.828) = 6 - 2.828 = 3.172 mm a metre. So the
    // chord reads 3.172 y from the toe up to 2.828 (6.343 at 2.0, 3.172 at
    // 1.0), and the wall above keeps its own deflection (9.5 at 3.0), on a
    // list of levels every metre and on one every half metre alike. (Ended
    // at the first level above the touch, the chord ran to (4.0, 12) on the
    // one, 6.0 at 2.0, and to another point on the other.)
    for (const double step : {1.0, 0.5}) {
        const int n = static_cast<int>(std::lround(13 / step)) + 1;  // 10 down to -3
        std::vector<double> lev, defl;
        for (int i = 1; i <= n; ++i) {
            const double y = static_cast<Single>(10 - (i - 1) * step);
            lev.push_back(y);
            defl.push_back(y > 0 ? -0.5 * y * y + 6 * y - 4 : 0);
        }
        CorrectBelowThePropAt8(lev, defl);
        auto at = [&](double y) { return WallDeflections(static_cast<int>(std::lround((10 - y) / step)) + 1, 1); };
        const double slope = 6 - std::sqrt(8.0);
        EXPECT_NEAR(at(2), 2 * slope, 1e-4) << step;
        EXPECT_NEAR(at(1), slope, 1e-4) << step;
        EXPECT_NEAR(at(0), 0, 1e-6) << step;
        EXPECT_NEAR(at(3), 9.5, 1e-6) << step;
        EXPECT_NEAR(at(6), 14, 1e-6) << step;
    }
}

}  // namespace

TEST_F(Deflections, AStageChordIsNotStoppedByALevelAnotherStagePutsInMillimetresFromOneOfItsOwn) {
    // The wall of the test above, f(y) = -0.5 y^2 + 6 y - 4 above the toe
    // (0.0, deflection 0): the shape a uniform bending moment gives (f'' =
    // -1 mm/m^2, M = EI / 1000 m). The line from the toe touches it at y =
    // sqrt(8) = 2.828 with the slope 6 - 2.828 = 3.172 mm/m, and reads
    // 3.172 y below there: 4.757 at 1.5, 3.172 at 1.0.
    // The levels stand every quarter metre, and a load of this stage sits
    // at 1.5: two copies of the level, the lower one's joint a millimetre
    // below it, so it reads f(1.499) = -1.1235 + 8.994 - 4 = 3.8705 where
    // the upper reads f(1.5) = 3.875. A later stage's level at 1.498
    // (f = 3.8660) stands 1 mm below that joint: read over the 2 mm between
    // the levels, the slope is (3.8705 - 3.8660) / 0.002 = 2.25 mm/m, half
    // the wall's (4.50), and below the chord's from 1.5, 3.8705 / 1.5 =
    // 2.58; the chord was ended there, at 1.5, with or without the touch
    // 1.3 m higher. The chord is the same with that level and without it.
    for (const bool later : {false, true}) {
        std::vector<double> lev, defl;
        for (int k = 0; k <= 52; ++k) {
            const double y = 10 - 0.25 * k;  // 10 down to -3
            const auto f = [](double v) { return v > 0 ? -0.5 * v * v + 6 * v - 4 : 0.0; };
            lev.push_back(y);
            defl.push_back(f(y));
            if (y == 1.5) {
                lev.push_back(1.5);
                defl.push_back(f(1.499));
                if (later) {
                    lev.push_back(1.498);
                    defl.push_back(f(1.498));
                }
            }
        }
        CorrectBelowThePropAt8(lev, defl);
        const int n = static_cast<int>(lev.size());
        auto at = [&](double y) {
            for (int i = n; i >= 1; --i)
                if (std::fabs(lev[std::size_t(i) - 1] - y) < 1e-9) return static_cast<double>(WallDeflections(i, 1));
            return -1.0;
        };
        const double slope = 6 - std::sqrt(8.0);
        EXPECT_NEAR(at(2.5), 2.5 * slope, 1e-4) << later;  // 7.929, below the touch
        EXPECT_NEAR(at(1.5), 1.5 * slope, 1e-4) << later;  // 4.757 (the lower copy)
        EXPECT_NEAR(at(1.0), slope, 1e-4) << later;
        EXPECT_NEAR(at(0.5), 0.5 * slope, 1e-4) << later;
        EXPECT_NEAR(at(3.0), 9.5, 1e-6) << later;  // above the touch, the wall's own
        if (later) {
            EXPECT_NEAR(at(1.498), 1.498 * slope, 1e-4);  // 4.751
        }
    }
}
