// A prop or a load acts on the joint 2 mm below its level. A load that a
// later stage places within those 2 mm, even one of nil, must not move it to
// a joint of its own: the stage before keeps its results to the last digit
// of the tables.
//
// The wall: 12 m of dry sand (20 kN/m3, 32 degrees) from level 0. Stage 1
// props at -0.5, stage 2 puts a load of 20 kN/m at -1.0, stage 3 digs to
// -4.0 and is the one analysed; stage 4, not analysed, puts a nil load or
// couple just below the prop's or the load's level.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../one_sand_wall.h"
#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "model/appstate.h"
#include "model/defaults.h"
#include "model/listtexts.h"
#include "model/records.h"

namespace {

struct StageRun {
    StageResultRecord row;
    std::vector<double> levels, moments, shears;
};

StageRun Analyse(Integer nilType, Single nilLevel) {
    ResetProgramState(ResetKind::ProgramStart);
    OneSandWall();
    AnalysisOptions.StageSelection[0] = -1;
    const struct {
        Integer type;
        Single level;
        Single load;
        Flag analyse;
    } stages[] = {{4, -0.5f, 0, kFalse}, {21, -1.0f, 20, kFalse}, {3, -4.0f, 0, kTrue}, {nilType, nilLevel, 0, kFalse}};
    const int count = nilType == 0 ? 3 : 4;
    for (int i = 0; i < count; ++i) {
        StageRecord& s = Stages[std::size_t(i + 1)];
        s = StageRecord{};
        s.Type = stages[i].type;
        s.Level = stages[i].level;
        s.Load = stages[i].load;
        s.Analyse = stages[i].analyse;
    }
    ProjectHeader.StageCount = static_cast<Integer>(count);
    AnalyseWall();
    StageRun r;
    if (AnalysedStageCount != 1) return r;
    r.row = StageResults[1];
    for (int i = 1; i <= CalcLevelCount; ++i) {
        r.levels.push_back(CalcLevels[std::size_t(i)].Level);
        r.moments.push_back(WallMoments(i, 1));
        r.shears.push_back(WallShears(i, 1));
    }
    return r;
}

TEST(PointActionJoints, ANilLoadWithinTwoMillimetresOfAPropOrLoadChangesNothing) {
    const StageRun plain = Analyse(0, 0);
    ASSERT_FALSE(plain.levels.empty());
    ASSERT_FALSE(IsSet(plain.row.ForcesUndetermined));
    const struct {
        const char* what;
        Integer type;
        Single level;
    } cases[] = {
        {"nil couple 1 mm below the prop", 22, -0.501f},
        {"nil load 1 mm below the prop", 21, -0.501f},
        {"nil couple 1 mm below the load", 22, -1.001f},
        {"nil load 1.5 mm below the load", 21, -1.0015f},
        // Its joint, 2 mm lower, falls between the prop and the prop's own joint.
        {"nil couple 1 mm above the prop", 22, -0.499f},
        {"nil load 1.5 mm above the prop", 21, -0.4985f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const StageRun with = Analyse(c.type, c.level);
        ASSERT_EQ(with.levels.size() > 0, true);
        EXPECT_NEAR(with.row.Fos, plain.row.Fos, 1e-4);
        EXPECT_NEAR(with.row.FosOneToeLevel, plain.row.FosOneToeLevel, 1e-4);
        EXPECT_NEAR(with.row.MaxMoment, plain.row.MaxMoment, 1e-3);
        EXPECT_NEAR(with.row.MaxShear, plain.row.MaxShear, 1e-3);
        EXPECT_NEAR(with.row.PropForces[1], plain.row.PropForces[1], 1e-3);
        // Every level of the plain run, in the run with the nil stage.
        std::size_t j = 0;
        for (std::size_t i = 0; i < plain.levels.size(); ++i) {
            while (j < with.levels.size() && with.levels[j] > plain.levels[i]) ++j;
            ASSERT_LT(j, with.levels.size());
            if (with.levels[j] != plain.levels[i]) continue;
            SCOPED_TRACE(testing::Message() << "level " << plain.levels[i]);
            EXPECT_NEAR(with.moments[j], plain.moments[i], 1e-3);
            EXPECT_NEAR(with.shears[j], plain.shears[i], 1e-3);
            ++j;
        }
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// The load's 20 kN/m acts at -1.002 whatever comes after: the shear steps
// by the factored load between the joint above it and its own, less the
// nett pressure of the 2 mm slice between them (negligible: under 0.05).
TEST(PointActionJoints, TheLoadStillStepsTheShearOnItsOwnJoint) {
    for (const Single nil : {0.0f, -1.001f}) {
        SCOPED_TRACE(nil);
        const StageRun r = Analyse(nil == 0 ? 0 : 21, nil);
        ASSERT_FALSE(r.levels.empty());
        ASSERT_FALSE(IsSet(r.row.ForcesUndetermined));
        std::size_t at = 0;
        for (std::size_t i = 0; i < r.levels.size() && at == 0; ++i)
            if (r.levels[i] == -1.0f) at = i;
        ASSERT_GT(at, 0u);
        ASSERT_NEAR(r.levels[at + 1], -1.002, 1e-5);  // the load's joint comes next
        EXPECT_NEAR(std::fabs(r.shears[at + 1] - r.shears[at]), 20.0 * AnalysisOptions.FactorWallLoads, 0.05);
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// The prop at -0.5 holds the wall on its own joint at -0.502 even where a
// nil couple at -0.499 puts its joint at -0.501, between the prop and that
// joint. Statics of the two slices: across the 1 mm from -0.500 to -0.501
// nothing but the active pressure acts (Rankine Ka = (1 - sin 32) /
// (1 + sin 32) = 0.307, so 0.307 x 20 x 0.5 = 3.07 kPa at -0.5: 0.003 kN/m
// over 1 mm), so the shear stays; across the next 1 mm, from -0.501 to
// -0.502, it steps by the whole prop force. Above the prop the shear is the
// active thrust of the top half metre, 3.07 x 0.5 / 2 = 0.768 kN/m.
TEST(PointActionJoints, APropHoldsOnItsOwnJointWhateverLiesBetween) {
    const StageRun r = Analyse(22, -0.499f);
    ASSERT_FALSE(r.levels.empty());
    ASSERT_FALSE(IsSet(r.row.ForcesUndetermined));
    auto at = [&](Single level) {
        for (std::size_t i = 0; i < r.levels.size(); ++i)
            if (std::fabs(r.levels[i] - level) < 1e-5) return i;
        return r.levels.size();
    };
    const std::size_t prop = at(-0.5f), between = at(-0.501f), joint = at(-0.502f);
    ASSERT_LT(joint, r.levels.size());
    ASSERT_EQ(between, prop + 1);
    ASSERT_EQ(joint, between + 1);
    const double force = r.row.PropForces[1];
    ASSERT_GT(force, 1.0);
    EXPECT_NEAR(std::fabs(r.shears[prop]), 0.768, 0.005);
    EXPECT_NEAR(r.shears[between], r.shears[prop], 0.01);
    EXPECT_NEAR(std::fabs(r.shears[joint] - r.shears[between]), force, 0.01);
    ResetProgramState(ResetKind::ProgramStart);
}

// A prop on a doubled level: sand (20 kN/m3 saturated, 19 dry, 30
// degrees, no wall friction) from 0 over denser sand (36 degrees) from -1.5,
// dry; stage 1 digs to -2.5, stage 2 props at -1.5, on the boundary, stage 3
// digs to -5, and stage 4 either digs to -7 or puts 5 kN/m at -1.498, whose
// joint is the boundary's upper copy. Nothing a later stage does moves an
// earlier stage's rows: the two copies of -1.5 are joints 1 mm apart with
// nothing acting between them but the prop on the lower one, so the upper
// copy's shear is the active thrust above, Rankine Ka = (1 - sin 30) /
// (1 + sin 30) = 1/3: 0.5 x 1/3 x 19 x 1.5^2 = 7.125 kN/m, and the lower
// copy's steps by the whole prop force (the statics of the joint); the row
// 2 mm lower adds only the pressure of those 2 mm (under 0.05 kN/m).
TEST(PointActionJoints, APropOnADoubledLevelStepsTheShearOnTheLowerCopyWhateverComesLater) {
    struct Run {
        std::vector<double> upper, lower, below, props;
    };
    auto analyse = [](bool loadNextToTheProp) {
        ResetProgramState(ResetKind::ProgramStart);
        ProjectHeader.CodeOfPractice = 0;
        ApplyCodePresets();
        AnalysisOptions.StageSelection[0] = kTrue;
        WallGeometry.PileTopLevel = 0;
        WallGeometry.PileLength = 15;
        WallGeometry.PileToeLevel = -15;
        WallGeometry.InitialWaterLevel = -10;
        ProjectHeader.SoilCount = 2;
        for (int k = 1; k <= 2; ++k) {
            SoilRecord& s = Soils[std::size_t(k)];
            s.TopLevel = k == 1 ? 0.0f : -1.5f;
            s.BulkDensity = 19;
            s.SaturatedDensity = 20;
            s.ActivePhi = s.PassivePhi = k == 1 ? 30.0f : 36.0f;
            s.YoungsModulus = 20000;
            s.CiriaClass = 11;
        }
        struct StageRow {
            Integer type;
            Single level, load;
        };
        const StageRow stages[] = {{stPassiveSideExcavation, -2.5f, 0},
                                   {stInsertProp, -1.5f, 0},
                                   {stPassiveSideExcavation, -5, 0},
                                   loadNextToTheProp ? StageRow{stHorizontalLoad, -1.498f, 5}
                                                     : StageRow{stPassiveSideExcavation, -7, 0}};
        int count = 0;
        for (const auto& st : stages) {
            StageRecord& s = Stages[std::size_t(++count)];
            s = StageRecord{};
            s.Type = st.type;
            s.Level = st.level;
            s.Load = st.load;
            s.Width = s.Length = 1;
            s.Analyse = kTrue;
        }
        ProjectHeader.StageCount = static_cast<Integer>(count);
        AnalyseWall();
        Run r;
        if (AnalysedStageCount != 4) return r;
        int at = 0;
        for (int i = 1; i < CalcLevelCount && at == 0; ++i)
            if (CalcLevels[std::size_t(i)].Level == -1.5f && CalcLevels[std::size_t(i) + 1].Level == -1.5f) at = i;
        if (at == 0 || std::fabs(CalcLevels[std::size_t(at) + 2].Level + 1.502f) > 1e-5f) return r;
        for (int k = 1; k <= 3; ++k) {
            r.upper.push_back(WallShears(at, k));
            r.lower.push_back(WallShears(at + 1, k));
            r.below.push_back(WallShears(at + 2, k));
            r.props.push_back(StageResults[std::size_t(k)].PropForces[1]);
        }
        return r;
    };
    const Run dug = analyse(false), loaded = analyse(true);
    ASSERT_EQ(dug.upper.size(), 3u) << AnalysisWarningLable;
    ASSERT_EQ(loaded.upper.size(), 3u) << AnalysisWarningLable;
    for (const Run* r : {&dug, &loaded}) {
        SCOPED_TRACE(r == &dug ? "stage 4 digs" : "stage 4 loads the upper copy");
        for (std::size_t k = 0; k < 3; ++k) {
            SCOPED_TRACE(k + 1);
            EXPECT_NEAR(r->upper[k], -7.125, 0.01);
            // Stage 1 has no prop yet; stages 2 and 3 do.
            const double jump = k == 0 ? 0.0 : r->props[k];
            if (k > 0) {
                EXPECT_GT(jump, 5.0);
            }
            EXPECT_NEAR(r->lower[k] - r->upper[k], jump, 0.01);
            EXPECT_NEAR(r->below[k], r->lower[k], 0.05);
        }
    }
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(loaded.upper[k], dug.upper[k]) << k + 1;
        EXPECT_EQ(loaded.lower[k], dug.lower[k]) << k + 1;
        EXPECT_EQ(loaded.props[k], dug.props[k]) << k + 1;
    }
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace
