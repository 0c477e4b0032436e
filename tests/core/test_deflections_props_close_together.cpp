// Deflections where two props come close together. The wall forces of a
// stage with props between 0.25 and 0.5 m apart blend the pair as one
// support and as two; the deflections must run on with them, and a pair
// less than 0.25 m apart must count its one force once: each prop prints
// the pair's force, but the wall and the soil below carry it once, and the
// two struts share it side by side.
//
// The case files hold props at -1.01 and -1.2599 (-a, one support) or
// -1.2601 (-b, blended), continuous or pinned frames: stage 4 fits the
// lower prop, stage 5 digs to -6.00. Before, stage 5 printed 0.845 mm at
// -1.00 in -a and 1.146 mm in -b, and the toe 0.129 mm in both, the pair's
// force taken off the soil's load twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/deflections.h"
#include "analysis/programstate.h"
#include "analysis/projectload.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/listtexts.h"
#include "model/records.h"
#include "platform/testing/scripted.h"

namespace {

bool OpenCase(const std::string& name) {
    LoadSheetPileCatalogue();
    ResetProgramState(ResetKind::ProgramStart);
    const std::string file = name + ".ryn";
    return static_cast<bool>(
        OpenProject(std::string(TARQ_SOURCE_DIR "/tests/data/cases/capacity-and-supports/") + file, file));
}

// The printed deflections of every analysed stage, by stage number and
// level (rows on the wall; a level standing twice keeps its upper row).
using Printed = std::map<int, std::map<Single, double>>;

Printed PrintedDeflections() {
    Printed all;
    for (int k = 1; k <= AnalysedStageCount; ++k) {
        if (!DeflectionsDetermined(k)) continue;
        std::map<Single, double>& rows = all[StageResults[std::size_t(k)].StageNumber];
        for (int j = 1; j <= OutputLevelCount; ++j) {
            const int i = OutputLevels[std::size_t(j)];
            if (i < 1 || i > CalcLevelCount || !DeflectionRowOnWall(i)) continue;
            rows.emplace(CalcLevels[std::size_t(i)].Level, WallDeflections(i, k));
        }
    }
    return all;
}

// The largest amount by which a row common to both sets (same stage, same
// level) differs beyond `allowed(stage, level, a, b)`; and the largest
// difference itself.
template <class Allowed>
std::pair<double, double> WorstDifference(const Printed& a, const Printed& b, Allowed allowed) {
    double beyond = 0, largest = 0;
    for (const auto& [stage, rows] : a) {
        const auto other = b.find(stage);
        if (other == b.end()) continue;
        for (const auto& [level, value] : rows) {
            const auto row = other->second.find(level);
            if (row == other->second.end()) continue;
            const double d = std::fabs(value - row->second);
            largest = std::max(largest, d);
            beyond = std::max(beyond, d - allowed(stage, level, value, row->second));
        }
    }
    return {beyond, largest};
}

// The lower prop of the pair, and the stage that fits it (whose level is
// the prop's), moved to `spacing` below the upper one at -1.01.
struct Pair {
    int lower = 0;
    int fitted = 0;
    bool Find() {
        for (int p = 1; p <= ProjectHeader.PropCount; ++p)
            if (std::fabs(Props[std::size_t(p)].Level + 1.26) < 0.001) lower = p;
        if (lower == 0) return false;
        fitted = Props[std::size_t(lower)].InstallStage;
        return fitted >= 1 && std::fabs(Stages[std::size_t(fitted)].Level - Props[std::size_t(lower)].Level) < 1e-4;
    }
    void Space(double spacing) const {
        Props[std::size_t(lower)].Level = -1.01 - spacing;
        Stages[std::size_t(fitted)].Level = static_cast<Single>(-1.01 - spacing);
        AnalyseWall();
    }
};

}  // namespace

// 0.2 mm of spacing explains nothing a printed deflection shows: the lower
// prop's lock-in moves by its slope over 0.2 mm (some 1e-5 mm) and the
// blend's weight at 0.2501 m is 3 x 0.0004^2. Every common row of every
// stage within 0.005 mm (before: 0.845 / 1.146 at -1.00 in stage 5).
TEST(DeflectionsOfPropsCloseTogether, ThePairsEitherSideOfAQuarterMetreDeflectAlike) {
    platform::testing::ScriptedBackend backend;
    const std::pair<const char*, const char*> pairs[] = {{"props-within-slice-a", "props-within-slice-b"},
                                                         {"props-within-slice-pinned-a", "props-within-slice-pinned-b"}};
    for (const auto& [near, apart] : pairs) {
        SCOPED_TRACE(near);
        ASSERT_TRUE(OpenCase(near));
        const Printed a = PrintedDeflections();
        ASSERT_TRUE(OpenCase(apart));
        const Printed b = PrintedDeflections();
        ASSERT_EQ(a.size(), 5u);
        ASSERT_EQ(b.size(), 5u);
        const auto [beyond, largest] = WorstDifference(a, b, [](int, Single, double, double) { return 0.005; });
        EXPECT_LE(beyond, 0.0) << "largest difference " << largest << " mm";
        EXPECT_NEAR(a.at(5).at(-1.0f), b.at(5).at(-1.0f), 0.005);
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// The wall's rigid-body movement in stage 5 (the baseline the last stage
// leaves in column 0), by hand: the soil block below the dredge (-6.00 to
// the toe at -11.00, e = 5 m, L = e) under the disturbing force above the
// level of equilibrium less what the props carry, F, scaled by F / R where
// the passive reserve R exceeds it: u = 1000 F L / (Em e), Em the mean of
// 20000 + 3000 z over z = 6 to 11 m below the soil's top, 45500 kN/m2. A
// strut (E 2.1e8 kN/m2, A 0.02 m2, half length 10 m, at 6 m) gives
// c s = 1000 x 10 x 6 / (2.1e8 x 0.02) = 0.0142857 mm per kN/m.
//  - 0 m apart, one support: the pair's force counts once on the soil, and
//    the two struts share it side by side, u = F / (2 / c s), from the
//    larger lock-in; the top on the line from the toe through the prop.
//  - 0.5 m apart, two supports: each prop's own force on the soil and on its
//    own strut (a prop in tension does not shorten).
// The disturbing force and the reserve are summed from the stage's table as
// printed; the prop forces are the printed ones.
TEST(DeflectionsOfPropsCloseTogether, TheWallMovesAsStrutsAndTheSoilBelowCarryThePropsForces) {
    platform::testing::ScriptedBackend backend;
    for (const char* file : {"props-within-slice-b", "props-within-slice-pinned-b"}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(OpenCase(file));
        Pair pair;
        ASSERT_TRUE(pair.Find());
        for (const double spacing : {0.0, 0.5}) {
            SCOPED_TRACE(spacing);
            pair.Space(spacing);
            ASSERT_EQ(AnalysedStageCount, 5);
            ASSERT_TRUE(DeflectionsDetermined(5));
            const StageResultRecord& r = StageResults[5];
            int toe = 0, p1 = 0, p2 = 0;
            for (int i = 1; i <= CalcLevelCount; ++i) {
                const Single z = CalcLevels[std::size_t(i)].Level;
                if (z == -11.0f) toe = i;
                if (p1 == 0 && z <= static_cast<Single>(Props[1].Level)) p1 = i;
                if (p2 == 0 && z <= static_cast<Single>(Props[std::size_t(pair.lower)].Level)) p2 = i;
            }
            ASSERT_TRUE(toe > 0 && p1 > 0 && p2 > 0);
            // The disturbing force above the level of equilibrium (the part
            // of the slice it cuts above it), and the reserve below the dredge.
            const double cut = r.FosOneRoot;
            double disturbing = 0, reserve = 0;
            for (int i = 1; i < CalcLevelCount && CalcLevels[std::size_t(i)].Level >= cut; ++i) {
                const double top = CalcLevels[std::size_t(i)].Level, below = CalcLevels[std::size_t(i) + 1].Level;
                const double share = below < cut ? (top - cut) / (top - below) : 1.0;
                const LevelResultRecord& lr = LevelResults(i, 5);
                disturbing += lr.DisturbingForceRect * share + lr.DisturbingForceTri * share * share;
            }
            for (int i = 1; i < toe; ++i)
                if (CalcLevels[std::size_t(i)].Level <= -6.0f)
                    reserve -= LevelResults(i, 5).NetForceRect + LevelResults(i, 5).NetForceTri;
            const double f1 = r.PropForces[1], f2 = r.PropForces[std::size_t(pair.lower)];
            const double cs = 1000.0 * 10 * 6 / (2.1e8 * 0.02);
            const double em = 20000 + 3000 * 8.5;
            double onSoil = disturbing - (spacing == 0 ? f1 : f1 + f2);
            if (reserve > onSoil) onSoil *= onSoil / reserve;
            const double atToe = 1000 * onSoil * 5 / (em * 5);
            EXPECT_NEAR(WallDeflections(toe, 0), atToe, 0.001);
            const double locked1 = LockedDeflections[1], locked2 = LockedDeflections[std::size_t(pair.lower)];
            if (spacing == 0) {
                EXPECT_EQ(f1, f2);
                const double atProps = std::max(locked1, locked2) + f1 / (2 / cs);
                EXPECT_NEAR(WallDeflections(p1, 0), atProps, 0.001);
                EXPECT_NEAR(WallDeflections(p2, 0), atProps, 0.001);
                const double top = atProps + (atProps - atToe) * (0 + 1.01) / (-1.01 + 11);
                EXPECT_NEAR(WallDeflections(1, 0), top, 0.001);
                // Before: the toe 0.129 mm (the pair taken off the soil's
                // load twice) and the props 0.805 mm each on their strut.
                EXPECT_GT(atToe, 0.4);
            } else {
                // The lower prop pushes; the upper one pulls (continuous) or
                // carries a few kN/m (pinned) and stays where the wall was.
                ASSERT_GT(f2, 0);
                EXPECT_NEAR(WallDeflections(p2, 0), locked2 + cs * f2, 0.001);
                EXPECT_GE(WallDeflections(p1, 0), locked1 + cs * std::max(0.0, f1) - 0.001);
            }
        }
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// The lower prop moving up to the upper one from 0.5 m to 0 m in 1 mm
// steps, continuous and pinned frames: between neighbours no printed
// deflection of any stage changes by more than 5 % and what the millimetre
// explains. Between one slice apart (0.25 m) and two (0.5 m) the wall goes
// over from the one support's shape to the two supports' by the blend's
// weight, at its steepest 1.5 times as fast as evenly over the 250 mm: a
// millimetre explains 1.5 / 250 of the difference between the two shapes
// at that row (taken at 0.25 m and at 0.5 m), and 0.005 mm more for the
// prop's own move (its lock-in and its lever on the line to the top).
// Before, every row of stages 4 and 5 stepped at 0.25 m (0.845 to 1.146 mm
// at -1.00).
TEST(DeflectionsOfPropsCloseTogether, TwoPropsApproachingMoveTheDeflectionsSmoothly) {
    platform::testing::ScriptedBackend backend;
    for (const char* file : {"props-within-slice-b", "props-within-slice-pinned-b"}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(OpenCase(file));
        Pair pair;
        ASSERT_TRUE(pair.Find());
        pair.Space(0.25);
        const Printed one = PrintedDeflections();
        pair.Space(0.5);
        const Printed two = PrintedDeflections();
        auto explained = [&](int stage, Single level, double a, double b) {
            double shapes = 0;
            if (one.count(stage) && two.count(stage) && one.at(stage).count(level) && two.at(stage).count(level))
                shapes = std::fabs(one.at(stage).at(level) - two.at(stage).at(level));
            return 0.05 * std::max(std::fabs(a), std::fabs(b)) + 1.5 * shapes / 250 + 0.005;
        };
        Printed previous;
        double worstBeyond = 0, largest = 0, at = 0;
        for (int mm = 500; mm >= 0; --mm) {
            pair.Space(mm / 1000.0);
            const Printed now = PrintedDeflections();
            ASSERT_EQ(now.size(), 5u) << mm << " mm\n" << AnalysisWarningLable;
            if (mm < 500) {
                const auto [beyond, change] = WorstDifference(previous, now, explained);
                EXPECT_LE(beyond, 0.0) << (mm + 1) << " to " << mm << " mm apart: a change of " << change << " mm";
                worstBeyond = std::max(worstBeyond, beyond);
                if (change > largest) {
                    largest = change;
                    at = mm / 1000.0;
                }
            }
            previous = now;
        }
        std::cout << file << ": props approaching, the largest change of a printed deflection between neighbours "
                  << largest << " mm (to " << at << " m apart)\n";
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// A stage that changes nothing, analysed after stage 5 (a horizontal load
// of nil at -0.95), with the pair 0.4 m apart (the two models weighted 0.65
// and 0.35): the wall stays where stage 5 left it, every row alike. Each
// model holding its own props where the wall had reached would move the
// wall on by the models' differences at every such stage.
TEST(DeflectionsOfPropsCloseTogether, AStageThatChangesNothingLeavesTheBlendedWallWhereItWas) {
    platform::testing::ScriptedBackend backend;
    for (const char* file : {"props-within-slice-b", "props-within-slice-pinned-b"}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(OpenCase(file));
        Pair pair;
        ASSERT_TRUE(pair.Find());
        const int count = ProjectHeader.StageCount;
        ASSERT_EQ(count, 5);
        StageRecord nil;
        nil.Type = stHorizontalLoad;
        nil.Level = -0.95f;
        nil.Load = 0;
        Stages[std::size_t(count) + 1] = nil;
        ProjectHeader.StageCount = static_cast<Integer>(count + 1);
        AnalysisOptions.StageSelection[0] = kTrue;
        for (int j = 1; j <= count + 1; ++j) Stages[std::size_t(j)].Analyse = kTrue;
        pair.Space(0.4);
        const Printed rows = PrintedDeflections();
        ASSERT_TRUE(rows.count(5) && rows.count(6)) << AnalysisWarningLable;
        std::map<int, std::map<Single, double>> stage5{{6, rows.at(5)}}, stage6{{6, rows.at(6)}};
        const auto [beyond, largest] = WorstDifference(stage5, stage6, [](int, Single, double, double) { return 0.0005; });
        EXPECT_LE(beyond, 0.0) << "largest difference " << largest << " mm";
    }
    ResetProgramState(ResetKind::ProgramStart);
}
