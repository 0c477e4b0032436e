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
    };
    const Pair pairs[] = {
        {"turned-back-toe-a", "turned-back-toe-b", 4},
        {"turned-back-2props-a", "turned-back-2props-b", 6},
        {"free-water-at-ground-b", "free-water-at-ground-a", 4},
        {"turned-back-forces-a", "turned-back-forces-b", 4},
        {"turned-back-forces-c", "turned-back-forces-d", 4},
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
        // (Where the least factor reaches the toe, the share of the
        // revision grows from nil at a rate the revised rise sets: 0.04 mm
        // of water moves the forces of c / d by some 0.4 %.)
        EXPECT_NEAR(a.moment, b.moment, 0.1 + 0.01 * std::fabs(a.moment));
        EXPECT_NEAR(a.shear, b.shear, 0.1 + 0.01 * std::fabs(a.shear));
        EXPECT_NEAR(a.prop1, b.prop1, 0.1 + 0.01 * std::fabs(a.prop1));
        EXPECT_NEAR(a.prop2, b.prop2, 0.1 + 0.01 * std::fabs(a.prop2));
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
    };
    const Scan scans[] = {
        {"turned-back-toe-a", 4, -4.5825, -4.5805},     // one prop
        {"turned-back-2props-a", 6, -5.2503, -5.2496},  // two props
        {"turned-back-forces-a", 4, -0.3010, -0.3000},  // one prop, water behind
        {"turned-back-forces-c", 4, -3.0955, -3.0945},  // one prop, water behind lower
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
        EXPECT_LE(j.force, 0.5);
    }
    ResetProgramState(ResetKind::ProgramStart);
}

namespace {

// The forces of a single prop's wall by statics of the nett pressures the
// stage prints, on a beam pinned at the prop's joint (2 mm below the prop)
// and at the end of the wall model: the prop's force is the moment of the
// nett pressures about the end over the span, and the moment at a point
// that of everything above it. The nett pressure is linear between two
// levels (a level standing twice carries a step).
struct Statics {
    double prop = 0, moment = 0;
};

Statics StaticsOfNettPressures(int stage, double propLevel) {
    Statics st;
    int k = 0;
    for (int i = 1; i <= AnalysedStageCount; ++i)
        if (StageResults[std::size_t(i)].StageNumber == stage) k = i;
    if (k == 0) return st;
    const double end = StageResults[std::size_t(k)].ModelEndLevel;
    const double joint = propLevel - 0.002;
    // Pieces of the nett pressure above the end: top, bottom, pressures.
    struct Piece {
        double zt, zb, pt, pb;
    };
    std::vector<Piece> pieces;
    for (int i = 1; i < CalcLevelCount; ++i) {
        const double zt = CalcLevels[std::size_t(i)].Level, zb = CalcLevels[std::size_t(i) + 1].Level;
        if (!(zt > zb) || zb < end - 1e-6) continue;
        pieces.push_back({zt, zb, LevelResults(i, k).NetPressure, LevelResults(i + 1, k).NetPressure});
    }
    // Force and moment about z of the nett pressure above z (Simpson's rule
    // is exact on each linear piece).
    auto above = [&](double z, double& force, double& moment) {
        force = moment = 0;
        for (const Piece& q : pieces) {
            if (!(q.zt > z)) continue;
            const double zb = std::max(q.zb, z), h = q.zt - zb;
            auto p = [&](double y) { return q.pt + (q.pb - q.pt) * (q.zt - y) / (q.zt - q.zb); };
            const double pm = p((q.zt + zb) / 2);
            force += h * (p(q.zt) + 4 * pm + p(zb)) / 6;
            moment += h * (p(q.zt) * (q.zt - z) + 4 * pm * ((q.zt + zb) / 2 - z) + p(zb) * (zb - z)) / 6;
        }
    };
    double f = 0, m = 0;
    above(end, f, m);
    st.prop = m / (joint - end);
    for (int j = 0; j <= 4000; ++j) {
        const double z = pieces.front().zt - (pieces.front().zt - end) * j / 4000.0;
        above(z, f, m);
        const double mz = m - (z < joint ? st.prop * (joint - z) : 0.0);
        st.moment = std::max(st.moment, std::fabs(mz));
    }
    return st;
}

}  // namespace

// Water in front 0.03 mm (a / b) or 0.04 mm (c / d) higher carries the
// wall across the point where its factor about the prop, least at its toe,
// stops falling there: the wall held at its toe by a share of the soil in
// front on one side, held there and revised by a share that starts from
// nil on the other. Both read the forces of the same model, and each row's
// prop force and largest moment are the statics of the nett pressures it
// prints (a: -57.9 kN/m and 141.1 kNm/m, where b read -49.2 and 107.5; c:
// 31.3 and 30.1, where d read 34.9 and 35.0; b and d within 1 % of a and
// c).
TEST(TurnedBackCases, TheForcesAcrossTheSwitchAreTheStaticsOfTheNettPressures) {
    platform::testing::ScriptedBackend backend;
    struct Case {
        const char* file;
        double prop, moment;  // the row as printed on the held side
    };
    const Case cases[] = {
        {"turned-back-forces-a", -57.9, 141.1},
        {"turned-back-forces-b", -57.9, 141.1},
        {"turned-back-forces-c", 31.3, 30.1},
        {"turned-back-forces-d", 31.3, 30.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(OpenCase(c.file));
        AnalyseWall();
        const Row row = RowOfStage(4);
        ASSERT_TRUE(row.found) << AnalysisWarningLable;
        const Statics st = StaticsOfNettPressures(4, -1.5);
        EXPECT_NEAR(row.prop1, st.prop, 0.01 * std::fabs(st.prop) + 0.05);
        EXPECT_NEAR(row.moment, st.moment, 0.01 * st.moment + 0.05);
        EXPECT_NEAR(row.prop1, c.prop, 0.1 + 0.01 * std::fabs(c.prop));
        EXPECT_NEAR(row.moment, c.moment, 0.1 + 0.01 * std::fabs(c.moment));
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
