// Whole analyses of many generated projects: whatever the construction
// sequence, the analysis ends (completed or stopped with its message) with
// consistent results and never reads outside its tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/forces.h"
#include "analysis/stability.h"
#include "analysis/programstate.h"
#include "model/appstate.h"
#include "model/defaults.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "random_wall.h"

#ifndef RUNS
#define RUNS 300
#endif

namespace {

TEST(AnalysisOfGeneratedProjects, EndsWithConsistentResults) {
    platform::testing::ScriptedBackend backend;
    std::mt19937 rng(20261214);
    int completed = 0;
    for (int run = 0; run < RUNS; ++run) {
        RandomWall(rng, RandomWallMix{});
        backend.Clear();
        ASSERT_NO_THROW(AnalyseWall()) << "project " << run;
        ASSERT_EQ(AnalysisRunning, kFalse);
        const int n = AnalysedStageCount;
        // A table index out of range inside the analysis ends it with the bare closing line.
        if (AnalysisWarningLable.find("Unable to complete wall analysis.") != std::string::npos) {
            EXPECT_NE(AnalysisWarningLable.find("No construction stages to analyse."), std::string::npos)
                << "project " << run << ": " << AnalysisWarningLable;
        }
        ASSERT_EQ(static_cast<int>(StageResults.size()) >= n + 2, true) << run;
        if (n == 0) continue;
        ++completed;
        EXPECT_TRUE(IsCurrent(kWallResults)) << run;
        ASSERT_GE(CalcLevelCount, 2) << run;
        ASSERT_EQ(static_cast<int>(CalcLevels.size()), CalcLevelCount + 1) << run;
        ASSERT_EQ(LevelResults.LastRow(), CalcLevelCount) << run;
        ASSERT_EQ(WallMoments.LastRow(), CalcLevelCount) << run;
        for (int i = 2; i <= CalcLevelCount; ++i) ASSERT_LE(CalcLevels[i].Level, CalcLevels[i - 1].Level) << run;
        for (int k = 1; k <= n; ++k)
            for (int i = 1; i <= CalcLevelCount; ++i) {
                const LevelResultRecord& r = LevelResults(i, k);
                ASSERT_EQ(r.ScaledLevel, 0) << run;
                ASSERT_GE(r.PassivePressure, 0) << "project " << run << " stage " << k << " level " << CalcLevels[i].Level;
                ASSERT_TRUE(std::isfinite(r.ActivePressure)) << run;
            }
        EXPECT_NE(AnalysisWarningLable.find("Analysis completed."), std::string::npos) << run;
        const StageResultRecord& d = StageResults[n + 1];
        EXPECT_GE(d.MaxMoment, 0);
        EXPECT_GE(d.MaxNetPressure, 0);
    }
    EXPECT_GT(completed, 50);
    ResetProgramState(ResetKind::ProgramStart);
}

// The moment of a stage's nett pressures (and its loads) about the level
// `at`, summed independently of the analysis: each span between two
// calculation levels from `from` down to `at` as a trapezoid of its two nett
// pressures, with lever arms measured from `about` (the level about which
// moments are taken) downwards. Positive when it turns the wall towards the
// excavation: the factor of safety at `at` is below 1 exactly when it is
// positive.
double NettMoment(int k, int from, int at, double about) {
    double m = 0;
    for (int i = from; i < at; ++i) {
        const double top = CalcLevels[i].Level, bottom = CalcLevels[i + 1].Level;
        const double h = top - bottom;
        const double p1 = LevelResults(i, k).NetPressure, p2 = LevelResults(i + 1, k).NetPressure;
        // The uniform part at mid-slice, the rising part two thirds down.
        m += p1 * h * (about - (top - h / 2)) + (p2 - p1) * h / 2 * (about - (top - 2 * h / 3));
        // Loads act on the wall at their level.
        m += LevelResults(i, k).HorizontalLoad * (about - top);
        m -= LevelResults(i, k).MomentLoad * (about == CalcLevels[at].Level ? -1 : 1);
    }
    return m;
}

int LevelIndex(Single level) {
    for (int i = 1; i <= CalcLevelCount; ++i)
        if (CalcLevels[i].Level == level) return i;
    return 0;
}

// Whether the stage's factor about its point of moments comes up through 1
// inside the wall and stays there down to the toe, by the independent sum of
// its nett pressures: the moment is well below 0 at the toe and above 0 at
// some level between the point of moments and the toe. Only cantilevers and
// single props with their pressures as the stability check took them.
bool CrossesOneInsideTheWall(int k) {
    const int stage = StageResults[k].StageNumber;
    const StageRecord& st = Stages[stage];
    if (RecordedPassiveFactor(k) != 1.0f || RecordedLowProp(k)) return false;
    for (int i = 1; i <= CalcLevelCount; ++i)
        if (IsSet(LevelResults(i, k).ScaledLevel)) return false;
    std::vector<double> props;
    for (int j = 1; j <= ProjectHeader.PropCount; ++j)
        if (PropInPlace(Props[j], stage) && Props[j].Level >= st.PassiveSurfaceLevel) props.push_back(Props[j].Level);
    if (props.size() > 1) return false;
    const int dredge = LevelIndex(st.PassiveSurfaceLevel), toe = LevelIndex(st.ToeLevel);
    if (dredge == 0 || toe <= dredge) return false;
    const double scale = 1.0 + std::fabs(NettMoment(k, 1, toe, props.empty() ? CalcLevels[toe].Level : props[0]));
    auto moment = [&](int at) {
        return NettMoment(k, 1, at, props.empty() ? CalcLevels[at].Level : props[0]) / scale;
    };
    if (!(moment(toe) < -0.01)) return false;
    const int first = props.empty() ? dredge : std::max(dredge, LevelIndex(static_cast<Single>(props[0])));
    for (int i = std::max(first, 1) + 1; i < toe; ++i)
        if (moment(i) > 0.01) return true;
    return false;
}

// The moment that turns the wall out, towards the excavation, about the level
// `about` of everything on the wall from its top down to level `at`: for a
// cantilever `about` is the level `at` itself, below all of it, and for a
// wall on one prop the prop, about which what acts above it turns the toe
// back. Each span between two calculation levels as a trapezoid of its two
// nett pressures; loads at their level; a couple turns a cantilever out and
// holds the toe of a propped wall back (positive couples add to the bending
// moment below them).
double TurningOut(int k, int at, double about, bool cantilever) {
    double t = 0;
    const double sense = cantilever ? -1 : 1;
    for (int i = 1; i < at; ++i) {
        const double top = CalcLevels[i].Level, bottom = CalcLevels[i + 1].Level;
        const double h = top - bottom;
        const double p1 = LevelResults(i, k).NetPressure, p2 = LevelResults(i + 1, k).NetPressure;
        t += sense * (p1 * h * (about - (top - h / 2)) + (p2 - p1) * h / 2 * (about - (top - 2 * h / 3)));
        t += sense * LevelResults(i, k).HorizontalLoad * (about - top);
        t -= sense * LevelResults(i, k).MomentLoad;
    }
    return t;
}

// Whether a stage stands at the wall's toe by the independent sum of its nett
// pressures and loads: what turns the wall out about the toe (about the prop,
// for a single prop) is well below nothing, that is the factor there is above
// 1 whatever the method. Only cantilevers and single props with their
// pressures as the stability check took them.
bool StandsAtItsToe(int k) {
    const int stage = StageResults[k].StageNumber;
    const StageRecord& st = Stages[stage];
    if (RecordedPassiveFactor(k) != 1.0f || RecordedLowProp(k)) return false;
    for (int i = 1; i <= CalcLevelCount; ++i)
        if (IsSet(LevelResults(i, k).ScaledLevel)) return false;
    std::vector<double> props;
    for (int j = 1; j <= ProjectHeader.PropCount; ++j)
        if (PropInPlace(Props[j], stage) && Props[j].Level >= st.PassiveSurfaceLevel) props.push_back(Props[j].Level);
    if (props.size() > 1) return false;
    const int dredge = LevelIndex(st.PassiveSurfaceLevel), toe = LevelIndex(st.ToeLevel);
    if (dredge == 0 || toe <= dredge) return false;
    const bool cantilever = props.empty();
    const double about = cantilever ? CalcLevels[toe].Level : props[0];
    double size = 1;  // what the sum is made of, for its rounding
    for (int i = 1; i < toe; ++i)
        size += std::fabs(LevelResults(i, k).NetForceRect) * std::fabs(about - CalcLevels[i].Level) +
                std::fabs(LevelResults(i, k).NetForceTri) * std::fabs(about - CalcLevels[i].Level);
    return TurningOut(k, toe, about, cantilever) / size < -0.01;
}

// Whether a stage's loads on the wall all lie on its wall model (above the
// level of a factor of 1 that ends it, or the wall's toe when it cantilevers
// below its lowest frame), and whether a stage with a load on it passes for
// one that nothing disturbs (no level of a factor of 1 and no forces).
// The loads of a stage with wall forces. A load on the wall below the level
// of a factor of 1 rests on the soil there; it is carried only if the forces
// show it: a wall model that left it out has no moment and no shear at its
// level or its joint (the spread of the model's end dies away above it), so
// a load silently dropped is `dropped`. A load on the wall down to the level
// of a factor of 1 is inside the model. A load below the wall's toe acts on
// no wall; so does one below the model of a wall cantilevering below its
// lowest frame, whose model runs to the toe.
struct LoadsOnTheModel {
    bool loaded = false, dropped = false, nothingDisturbs = false;
    int onSoil = 0;
};
LoadsOnTheModel LoadsOf(int k) {
    LoadsOnTheModel l;
    const StageResultRecord& r = StageResults[k];
    const double toe = Stages[r.StageNumber].ToeLevel;
    const double end = r.CantileverBelowFrame != 0 ? toe : r.FosOneToeLevel;
    for (int i = 1; i < CalcLevelCount; ++i) {
        const LevelResultRecord& lr = LevelResults(i, k);
        if (lr.HorizontalLoad == 0 && lr.MomentLoad == 0) continue;
        l.loaded = true;
        // The load acts on the joint 2 mm below its level.
        const double joint = CalcLevels[i].Level - 0.002;
        if (joint >= end - 0.0015 || joint < toe - 0.0015) continue;
        if (r.CantileverBelowFrame != 0) {
            l.dropped = true;
            continue;
        }
        ++l.onSoil;
        const double shown = std::fabs(WallShears(i, k)) + std::fabs(WallShears(i + 1, k)) +
                             std::fabs(WallMoments(i, k)) + std::fabs(WallMoments(i + 1, k));
        if (!(shown > 0.01 * (std::fabs(lr.HorizontalLoad) + std::fabs(lr.MomentLoad)))) l.dropped = true;
    }
    l.nothingDisturbs = l.loaded && r.Fos == kNothingDisturbs && r.FosOneToeLevel == 0 && r.MaxMoment == 0 &&
                        r.MaxShear == 0;
    return l;
}

// Whether a stage's forces stay within what its own loading can give: W, the
// magnitudes of its nett pressure over the whole wall (each span as its
// uniform and rising parts) and of its horizontal loads; the applied moments
// M; no moment above W x the length of the wall + M, no shear or prop force
// above 3 x (W + M / s + Mo / s1), s the shortest distance between two of its
// supports (props in place and the level of a factor of 1), plus rounding.
// Mo is the moment about the highest prop of the pressures and loads on the
// wall above it, which hangs there: by statics alone the wall's moment at
// that prop is Mo, whatever lies below, and rigid supports hold it as a
// couple over s1, the span down to the next support. (Two props 0.1 m apart
// under 2.5 m of sand pushing 6 z kPa, hinged at the lower one, hold
// 2.602^3 = 17.6 kNm/m as a push of 176 kN/m in the upper prop.)
bool WithinLoading(int k) {
    const StageResultRecord& r = StageResults[k];
    double w = 0, m = 0;
    for (int i = 1; i < CalcLevelCount; ++i) {
        const double h = CalcLevels[i].Level - CalcLevels[i + 1].Level;
        const double p1 = LevelResults(i, k).NetPressure, p2 = LevelResults(i + 1, k).NetPressure;
        w += std::fabs(p1 * h) + std::fabs((p2 - p1) * h / 2);
    }
    for (int i = 1; i <= CalcLevelCount; ++i) {
        w += std::fabs(LevelResults(i, k).HorizontalLoad);
        m += std::fabs(LevelResults(i, k).MomentLoad);
    }
    const double length = CalcLevels[1].Level - CalcLevels[std::size_t(CalcLevelCount)].Level;
    std::vector<double> supports;
    for (int j = 1; j <= ProjectHeader.PropCount; ++j)
        if (PropInPlace(Props[j], r.StageNumber)) supports.push_back(Props[j].Level);
    if (r.FosOneToeLevel != 0 && r.FosOneToeLevel != kNotDetermined) supports.push_back(r.FosOneToeLevel);
    std::sort(supports.begin(), supports.end());
    double span = length;
    for (std::size_t i = 1; i < supports.size(); ++i)
        if (supports[i] - supports[i - 1] > 0.001) span = std::min(span, supports[i] - supports[i - 1] - 0.004);
    // The wall above the highest prop, to its support 2 mm below it.
    double hanging = 0;
    std::vector<double> props;
    for (int j = 1; j <= ProjectHeader.PropCount; ++j)
        if (PropInPlace(Props[j], r.StageNumber)) props.push_back(Props[j].Level);
    if (!props.empty() && supports.size() >= 2) {
        const double top = *std::max_element(props.begin(), props.end());
        const double y = top - 0.002;
        double next = -1e9;
        for (double v : supports)
            if (v < top - 0.001) next = std::max(next, v);
        double mo = 0;
        for (int i = 1; i < CalcLevelCount; ++i) {
            const double a = CalcLevels[i].Level, b = CalcLevels[i + 1].Level, h = a - b;
            if (!(h > 0) || b < y - 1e-6) continue;
            const double p1 = LevelResults(i, k).NetPressure, p2 = LevelResults(i + 1, k).NetPressure;
            mo += p1 * h * (a - h / 2 - y) + (p2 - p1) * h / 2 * (a - 2 * h / 3 - y);
        }
        for (int i = 1; i <= CalcLevelCount; ++i)
            if (CalcLevels[i].Level - 0.002 > y) mo += LevelResults(i, k).HorizontalLoad * (CalcLevels[i].Level - 0.002 - y);
        if (next > -1e9) hanging = std::fabs(mo) / std::max(top - next - 0.004, 0.0005);
    }
    double force = r.MaxShear;
    for (Single p : r.PropForces) force = std::max<double>(force, std::fabs(p));
    return r.MaxMoment <= 1.01 * (w * length + m) + 0.05 &&
           force <= 1.01 * 3 * (w + m / span + hanging) + 0.05;
}

// Realistic generated projects: an analysis that completes never shows a
// Design factor above the factor of one of its stages at the wall's toe; no
// stage whose factor comes up through 1 inside the wall, or that stands at
// its toe, is refused (the analysis abandoned, or no level of a factor of 1
// found); no force exceeds what the stage's loading can give, and none
// leaves out a load on the wall.
TEST(AnalysisOfGeneratedProjects, StagesThatStandAreNotRefusedAndDesignFactorIsTheLeast) {
    platform::testing::ScriptedBackend backend;
    const RandomWallMix mix{15, true, 3, true};
    int refused = 0, abandoned = 0, crossing = 0, analysed = 0, onSoil = 0;
    for (int seed = 1; seed <= 3000; ++seed) {
        std::mt19937 rng(static_cast<unsigned>(seed) * 7919u);
        RandomWall(rng, mix);
        backend.Clear();
        AnalyseWall();
        const int n = AnalysedStageCount;
        if (IsSet(AnalysisFailed)) {
            ++refused;
            ++abandoned;
            const int k = CurrentStageOrdinal;
            if (k >= 1 && k <= LevelResults.LastCol() && CrossesOneInsideTheWall(k)) {
                ++crossing;
                ADD_FAILURE() << "seed " << seed << ": stage " << StageResults[k].StageNumber
                              << " refused, yet its factor comes up through 1 inside the wall";
            }
            continue;
        }
        if (n == 0) continue;
        analysed += n;
        const StageResultRecord& d = StageResults[n + 1];
        for (int k = 1; k <= n; ++k) {
            const StageResultRecord& r = StageResults[k];
            // (A wall that nothing disturbs has no level of a factor of 1
            // either, and is not refused: its factor never comes down to 1.)
            if (r.FosOneToeLevel == kNotDetermined && r.CantileverBelowFrame == 0 && r.Fos != kNothingDisturbs) {
                ++refused;
                if (CrossesOneInsideTheWall(k)) {
                    ++crossing;
                    ADD_FAILURE() << "seed " << seed << ": stage " << r.StageNumber
                                  << " has no level of a factor of 1, yet its factor comes up through 1 inside the wall";
                }
                // A wall standing at its toe reaches a factor of 1 somewhere
                // above it: at the dredge at the lowest.
                EXPECT_FALSE(StandsAtItsToe(k)) << "seed " << seed << ": stage " << r.StageNumber
                                                << " has no level of a factor of 1, yet stands at its toe";
            }
            if (!IsSet(r.ForcesUndetermined)) {
                EXPECT_TRUE(WithinLoading(k)) << "seed " << seed << " stage " << r.StageNumber;
                // Every load on the wall is in the forces.
                const LoadsOnTheModel l = LoadsOf(k);
                EXPECT_FALSE(l.dropped) << "seed " << seed << ": stage " << r.StageNumber
                                        << " has forces that leave out a load on the wall";
                onSoil += l.onSoil;
                EXPECT_FALSE(l.nothingDisturbs) << "seed " << seed << ": stage " << r.StageNumber
                                                << " has a load on the wall, yet passes for one nothing disturbs";
            }
            // The Design factor, when it is one, is never above a stage's.
            if (r.Fos != kNotDetermined && d.Fos != kNotDetermined) {
                EXPECT_LE(d.Fos, r.Fos) << "seed " << seed << " stage " << r.StageNumber;
            }
        }
    }
    std::printf("generated projects: %d stages analysed, %d refused (%d of them ending the analysis), %d of them "
                "crossing 1 inside the wall; %d loads carried on the soil below the level of a factor of 1\n",
                analysed, refused, abandoned, crossing, onSoil);
    EXPECT_GT(analysed, 3000);
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace
