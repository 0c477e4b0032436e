// Walls whose toe the water in front turns back towards the retained soil
// below the dredge (a flooded excavation). Each pair of files differs by a
// fraction of a millimetre in the water level in front, across the switch
// between the normal check and the treatment of a toe turned back: the
// required toe, the factor and the exit status may not jump there.
//
// In these walls every level below the dredge is turned back about the prop
// (the water in front pushes harder than the sand behind): nothing below the
// dredge needs embedment, and the required toe is the dredge itself, read
// from the files (stage 4 digs to -12.75, resp. -2.25). The Design row takes
// the lowest required toe and the least factor over the stages, so there it
// is the stage whose wall does need embedment (stage 3 or stage 5).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "analysis/projectload.h"
#include "model/appstate.h"
#include "model/records.h"
#include "platform/testing/scripted.h"

namespace {

bool OpenCase(const std::string& name) {
    ResetProgramState(ResetKind::ProgramStart);
    const std::string file = name + ".ryn";
    return static_cast<bool>(
        OpenProject(std::string(TARQ_SOURCE_DIR "/tests/data/cases/turned-back/") + file, file));
}

struct Row {
    bool found = false;
    double fos = 0, toe = 0, dredge = 0, wallToe = 0, moment = 0, shear = 0, prop1 = 0, prop2 = 0;
};

Row RowOfStage(int stage) {
    Row row;
    for (int k = 1; k <= AnalysedStageCount; ++k) {
        const StageResultRecord& r = StageResults[std::size_t(k)];
        if (r.StageNumber != stage) continue;
        row.found = true;
        row.fos = r.Fos;
        row.toe = r.RequiredToeLevel;
        row.dredge = Stages.at(std::size_t(stage)).PassiveSurfaceLevel;
        row.wallToe = Stages.at(std::size_t(stage)).ToeLevel;
        row.moment = r.MaxMoment;
        row.shear = r.MaxShear;
        row.prop1 = r.PropForces[1];
        row.prop2 = r.PropForces[2];
    }
    return row;
}

Row DesignRow() {
    Row row;
    if (AnalysedStageCount < 1) return row;
    const StageResultRecord& r = StageResults[std::size_t(AnalysedStageCount + 1)];
    row.found = true;
    row.fos = r.Fos;
    row.toe = r.RequiredToeLevel;
    return row;
}

}  // namespace

// Stage 4 on either side of the switch: the dredge as its required toe, a
// factor above 100 (nothing turns the wall out below the dredge), and the
// Design row that of the stage that needs embedment (`designStage`); no
// stage without a factor, so nothing is said to be undetermined.
TEST(TurnedBackCases, NothingBelowTheDredgeNeedsEmbedmentOnEitherSideOfTheSwitch) {
    platform::testing::ScriptedBackend backend;
    struct Case {
        const char* file;
        int stage;        // the stage turned back
        int designStage;  // the stage that drives the Design row
    };
    const Case cases[] = {
        {"turned-back-toe-a", 4, 3},      {"turned-back-toe-b", 4, 3},      {"free-water-at-ground-a", 4, 3},
        {"free-water-at-ground-b", 4, 3}, {"free-water-at-ground-c", 4, 3}, {"turned-back-2props-a", 6, 5},
        {"turned-back-2props-b", 6, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(OpenCase(c.file));
        AnalyseWall();
        const Row row = RowOfStage(c.stage);
        ASSERT_TRUE(row.found) << AnalysisWarningLable;
        EXPECT_NEAR(row.toe, row.dredge, 0.005) << AnalysisWarningLable;
        EXPECT_GE(row.toe, row.wallToe);
        EXPECT_GT(row.fos, 100.0);
        EXPECT_NE(row.fos, kNotDetermined);
        const Row needs = RowOfStage(c.designStage);
        const Row design = DesignRow();
        ASSERT_TRUE(needs.found && design.found);
        EXPECT_LT(needs.toe, row.dredge);  // that stage does need embedment
        EXPECT_FLOAT_EQ(design.toe, needs.toe);
        EXPECT_FLOAT_EQ(design.fos, needs.fos);
        EXPECT_EQ(AnalysisWarningLable.find("could not be determined"), std::string::npos) << AnalysisWarningLable;
        EXPECT_EQ(AnalysisWarningLable.find("cannot calculate the stability factor"), std::string::npos);
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// The pairs a fraction of a millimetre apart: the same factor and required
// toe, and forces that move by no more than the water moved explains (a few
// hundredths of a millimetre of water: far below a printed digit).
TEST(TurnedBackCases, FactorAndRequiredToeDoNotJumpAcrossTheSwitch) {
    platform::testing::ScriptedBackend backend;
    struct Pair {
        const char* a;
        const char* b;
        int stage;
        bool forcesAlike;  // forces already continuous across this switch
    };
    const Pair pairs[] = {
        {"turned-back-toe-a", "turned-back-toe-b", 4, true},
        {"turned-back-2props-a", "turned-back-2props-b", 6, true},
        {"free-water-at-ground-b", "free-water-at-ground-a", 4, true},
        {"turned-back-forces-a", "turned-back-forces-b", 4, false},
        {"turned-back-forces-c", "turned-back-forces-d", 4, false},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(std::string(p.a) + " / " + p.b);
        ASSERT_TRUE(OpenCase(p.a));
        AnalyseWall();
        const Row a = RowOfStage(p.stage);
        ASSERT_TRUE(OpenCase(p.b));
        AnalyseWall();
        const Row b = RowOfStage(p.stage);
        ASSERT_TRUE(a.found && b.found);
        EXPECT_NEAR(a.toe, b.toe, 0.005);
        // (Near 100 the printed factor moves in its second decimal with
        // a tenth of a per mille of what the soil holds: 96.55 / 96.60.)
        if (a.fos < 100 || b.fos < 100)
            EXPECT_NEAR(a.fos, b.fos, 1e-3 * a.fos);
        else
            EXPECT_EQ(a.fos >= 100, b.fos >= 100);
        if (p.forcesAlike) {
            EXPECT_NEAR(a.moment, b.moment, 0.1);
            EXPECT_NEAR(a.shear, b.shear, 0.1);
            EXPECT_NEAR(a.prop1, b.prop1, 0.1);
            EXPECT_NEAR(a.prop2, b.prop2, 0.1);
        }
    }
    ResetProgramState(ResetKind::ProgramStart);
}

namespace {

// What a scan watches of one stage, and the largest change between two
// neighbouring steps.
struct Watched {
    bool standing = false;  // the analysis completed, the stage has a factor and its forces
    double fos = 0, toe = 0, wallToe = 0, moment = 0, shear = 0, prop1 = 0, prop2 = 0;
};

Watched Watch(int stage) {
    Watched w;
    const Row r = RowOfStage(stage);
    if (!r.found) return w;
    for (int k = 1; k <= AnalysedStageCount; ++k)
        if (StageResults[std::size_t(k)].StageNumber == stage)
            w.standing = StageResults[std::size_t(k)].Fos != kNotDetermined &&
                         StageResults[std::size_t(k)].RequiredToeLevel != kNotDetermined &&
                         !IsSet(StageResults[std::size_t(k)].ForcesUndetermined);
    w.fos = r.fos;
    w.toe = r.toe;
    w.wallToe = r.wallToe;
    w.moment = r.moment;
    w.shear = r.shear;
    w.prop1 = r.prop1;
    w.prop2 = r.prop2;
    return w;
}

struct Jumps {
    double fos = 0, toe = 0, force = 0;
};

// Moves the water level in front of stage `stage` (a "Passive water level"
// stage) from `from` to `to` in steps of 0.01 mm, analysing the whole wall at
// each, and returns the largest jumps between neighbouring steps.
Jumps ScanWaterInFront(const char* file, int stage, double from, double to, bool& exitChanged, bool& toeBelowWall) {
    Jumps j;
    exitChanged = false;
    toeBelowWall = false;
    if (!OpenCase(file)) return j;
    constexpr int kWaterInFront = 7;
    if (Stages.at(std::size_t(stage)).Type != kWaterInFront) return j;
    Watched last;
    bool first = true;
    const int steps = static_cast<int>(std::lround((to - from) / 1e-5));
    for (int s = 0; s <= steps; ++s) {
        Stages.at(std::size_t(stage)).Level = static_cast<Single>(from + s * 1e-5);
        AnalyseWall();
        const Watched w = Watch(stage);
        if (w.standing && w.toe < w.wallToe - 1e-4) toeBelowWall = true;
        if (!first) {
            if (w.standing != last.standing) exitChanged = true;
            if (w.standing && last.standing) {
                const bool bothAbove = w.fos >= 100 && last.fos >= 100;
                if (!bothAbove) j.fos = std::max(j.fos, std::fabs(w.fos - last.fos) / std::max(1.0, std::fabs(w.fos)));
                j.toe = std::max(j.toe, std::fabs(w.toe - last.toe));
            }
            for (double d : {w.moment - last.moment, w.shear - last.shear, w.prop1 - last.prop1, w.prop2 - last.prop2})
                j.force = std::max(j.force, std::fabs(d));
        }
        last = w;
        first = false;
    }
    return j;
}

}  // namespace

// The water in front moved across each switch in steps of 0.01 mm: the
// stage's factor (relatively), required toe and forces move between
// neighbouring steps by no more than a search step of the toe (2 mm, where
// the level it finds steps) and a hair of the forces; the stage never stops
// standing within a step, and its required toe never falls below the wall's
// toe (nothing below the dredge turns these walls out).
TEST(TurnedBackCases, ScansOfTheWaterInFrontAcrossTheSwitch) {
    platform::testing::ScriptedBackend backend;
    struct Scan {
        const char* file;
        int stage;
        double from, to;
        bool forcesContinuous;  // forces already continuous across this switch
    };
    const Scan scans[] = {
        {"turned-back-toe-a", 4, -4.5825, -4.5805, true},     // one prop
        {"turned-back-2props-a", 6, -5.2503, -5.2496, true},  // two props
        {"turned-back-forces-a", 4, -0.3010, -0.3000, false}, // one prop, water behind
    };
    for (const Scan& s : scans) {
        SCOPED_TRACE(s.file);
        bool exitChanged = true, toeBelowWall = true;
        const Jumps j = ScanWaterInFront(s.file, s.stage, s.from, s.to, exitChanged, toeBelowWall);
        std::printf("scan %s: largest jumps: factor %.2e (relative), toe %.4f m, force %.3f\n", s.file, j.fos, j.toe,
                    j.force);
        EXPECT_FALSE(exitChanged);
        EXPECT_FALSE(toeBelowWall);
        EXPECT_LE(j.fos, 1e-3);
        EXPECT_LE(j.toe, 0.0025);
        if (s.forcesContinuous) {
            EXPECT_LE(j.force, 0.5);
        }
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// later-fill-b appends stage 10, a fill in front to -1.563, to the stages of
// later-fill-a: the fill's level (and the levels scaled from it for the
// embedment factor) come into the shared list below the dredge of stage 8,
// where the search for its required toe then starts. Every stage before the
// fill reads the same row in both: the required toe is counted on steps from
// the dredge, not from whichever level the search starts at.
TEST(TurnedBackCases, AStageAppendedLaterChangesNoEarlierStage) {
    platform::testing::ScriptedBackend backend;
    std::vector<Row> rows[2];
    const char* files[2] = {"later-fill-a", "later-fill-b"};
    for (int f = 0; f < 2; ++f) {
        ASSERT_TRUE(OpenCase(files[f]));
        AnalyseWall();
        for (int stage = 1; stage <= 9; ++stage) rows[f].push_back(RowOfStage(stage));
    }
    for (int stage = 1; stage <= 9; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        const Row& a = rows[0][std::size_t(stage - 1)];
        const Row& b = rows[1][std::size_t(stage - 1)];
        ASSERT_EQ(a.found, b.found);
        if (!a.found) continue;
        EXPECT_FLOAT_EQ(a.toe, b.toe);
        EXPECT_FLOAT_EQ(a.fos, b.fos);
        EXPECT_NEAR(a.moment, b.moment, 0.05);
        EXPECT_NEAR(a.shear, b.shear, 0.05);
    }
    ResetProgramState(ResetKind::ProgramStart);
}
