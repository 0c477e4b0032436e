// Scans across each switch of the stability check of a wall that water in
// front (a flooded excavation) or a load towards the retained soil turns
// back: the normal check, the wall held by the soil in front short of its
// passive resistance, the revised distributions of a low propped wall, the
// blend of the two where the factor about the prop is least at the toe, and
// for several props and a cantilever the checks of their own. Each scan
// finds the places in a coarse sweep where the check changes its treatment
// (or the moment about the lowest prop at the dredge its sign), closes in on
// each to 0.01 mm, then steps across it in 0.01 mm steps: between
// neighbouring steps no factor, required toe or force may move by more than
// 5 % (plus the hair the step itself explains), the stage may not stop or
// start standing, and where every level below the dredge holds, its required
// toe is never below the wall's own toe.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "analysis/stability.h"
#include "model/appstate.h"
#include "model/defaults.h"
#include "model/listtexts.h"
#include "model/records.h"
#include "platform/testing/scripted.h"

namespace {

// Dry sand (18 kN/m3, phi 30, Rankine without wall friction) from 0 down a
// 10 m wall, the presets of code 2 with the stages' own marks.
void SandWall() {
    ResetProgramState(ResetKind::ProgramStart);
    ProjectHeader.CodeOfPractice = 2;
    ApplyCodePresets();
    AnalysisOptions.StageSelection[0] = kTrue;
    AnalysisOptions.AutoTensionCrack = kFalse;
    ProjectHeader.CoefficientMethod = 1;
    WallGeometry.PileTopLevel = 0;
    WallGeometry.PileLength = 10;
    WallGeometry.PileToeLevel = -10;
    WallGeometry.InitialWaterLevel = -30;
    ProjectHeader.SoilCount = 1;
    SoilRecord s;
    s.BulkDensity = s.SaturatedDensity = 18;
    s.ActivePhi = s.PassivePhi = 30;
    s.CiriaClass = 31;
    s.TopLevel = 0;
    s.YoungsModulus = 20000;
    Soils[1] = s;
    ProjectHeader.StageCount = 0;
}

StageRecord& AddStage(int type, double level, double load = 0) {
    StageRecord& s = Stages[++ProjectHeader.StageCount];
    s = StageRecord{};
    s.Type = static_cast<Integer>(type);
    s.Level = static_cast<Single>(level);
    s.Load = static_cast<Single>(load);
    s.Width = s.Length = 1;
    s.Analyse = kTrue;
    return s;
}

// The wall dug to -6 under props at `props` (highest first; none for a
// cantilever dug to -3), each put in 0.5 m above the dig that follows it.
void DugWall(const std::vector<double>& props) {
    SandWall();
    for (double p : props) {
        AddStage(stPassiveSideExcavation, p - 0.5);
        AddStage(stInsertProp, p);
    }
    AddStage(stPassiveSideExcavation, props.empty() ? -3.0 : -6.0);
}

struct Watched {
    bool found = false, standing = false, belowHolds = true;
    double fos = 0, toe = 0, wallToe = 0, dredge = 0;
    std::vector<double> forces;  // moment, shear, each prop's force
    int state = 0;               // which treatment the check took (see StateOf)
};

// The treatment of stage ordinal k, as bits: the revised distributions of a
// low propped wall, a wall held at a least factor, the moment about the
// lowest prop (or a cantilever's about the dredge) turning the wall back at
// the dredge, nothing disturbing, no factor.
int StateOf(int k, const StageResultRecord& r) {
    int dredge = 0;
    const Single d = Stages.at(std::size_t(r.StageNumber)).PassiveSurfaceLevel;
    for (int i = 1; i <= CalcLevelCount && dredge == 0; ++i)
        if (CalcLevels[std::size_t(i)].Level == d) dredge = i;
    const bool back = dredge > 0 && ActivePropCount > 0 && LevelResults(dredge, k).DisturbingMoment < 0;
    return (RecordedLowProp(k) ? 1 : 0) | (RecordedHeldToe(k) ? 2 : 0) | (back ? 4 : 0) |
           (r.Fos >= kNothingDisturbs && r.Fos != kNotDetermined ? 8 : 0) | (r.Fos == kNotDetermined ? 16 : 0);
}

Watched Watch(int stage) {
    Watched w;
    for (int k = 1; k <= AnalysedStageCount; ++k) {
        const StageResultRecord& r = StageResults[std::size_t(k)];
        if (r.StageNumber != stage) continue;
        w.found = true;
        w.standing = !IsSet(AnalysisFailed) && r.Fos != kNotDetermined && r.RequiredToeLevel != kNotDetermined &&
                     !IsSet(r.ForcesUndetermined);
        w.fos = r.Fos;
        w.toe = r.RequiredToeLevel;
        w.wallToe = Stages.at(std::size_t(stage)).ToeLevel;
        w.dredge = Stages.at(std::size_t(stage)).PassiveSurfaceLevel;
        w.forces = {r.MaxMoment, r.MaxShear};
        for (int p = 1; p <= 3; ++p) w.forces.push_back(r.PropForces[std::size_t(p)]);
        w.state = StateOf(k, r);
        for (int i = 1; i <= CalcLevelCount; ++i) {
            const Single z = CalcLevels[std::size_t(i)].Level;
            if (z < w.dredge && z >= w.wallToe && LevelResults(i, k).LevelFos < 1.0f) w.belowHolds = false;
        }
    }
    return w;
}

struct Scan {
    const char* name;
    std::function<void()> build;  // the wall, with the stage whose value moves last
    int stage;                    // the stage watched
    bool load;                    // the moving value is a load's level (else the water in front)
    double from, to;              // the sweep in which the switches are looked for
};

struct Largest {
    double fos = 0, toe = 0, force = 0;  // factor relatively, toe in m, force in kN/m (or kNm/m)
    int switches = 0;
};

Watched At(const Scan& s, double value) {
    Stages.at(std::size_t(ProjectHeader.StageCount)).Level = static_cast<Single>(value);
    AnalyseWall();
    return Watch(s.stage);
}

// Steps across the switch at `at` in 0.01 mm steps, 0.3 mm either side.
void Across(const Scan& s, double at, Largest& largest) {
    Watched last;
    for (int step = -30; step <= 30; ++step) {
        const double value = at + step * 1e-5;
        const Watched w = At(s, value);
        ASSERT_TRUE(w.found) << s.name << " at " << value << "\n" << AnalysisWarningLable;
        if (w.standing && w.belowHolds) {
            EXPECT_GE(w.toe, w.wallToe - 1e-4) << s.name << " at " << value;
        }
        if (step > -30) {
            EXPECT_EQ(w.standing, last.standing) << s.name << " at " << value << "\n" << AnalysisWarningLable;
            if (w.standing && last.standing) {
                if (w.fos < 100 || last.fos < 100) {
                    const double jump = std::fabs(w.fos - last.fos) / std::max(1.0, std::fabs(last.fos));
                    largest.fos = std::max(largest.fos, jump);
                    EXPECT_LE(jump, 0.05) << s.name << " at " << value;
                }
                const double toeJump = std::fabs(w.toe - last.toe);
                largest.toe = std::max(largest.toe, toeJump);
                EXPECT_LE(toeJump, 0.0025 + 0.05 * std::fabs(last.toe - last.dredge)) << s.name << " at " << value;
                for (std::size_t f = 0; f < w.forces.size(); ++f) {
                    const double jump = std::fabs(w.forces[f] - last.forces[f]);
                    largest.force = std::max(largest.force, jump);
                    EXPECT_LE(jump, 0.05 * std::max(std::fabs(w.forces[f]), std::fabs(last.forces[f])) + 0.05)
                        << s.name << " at " << value << ", force " << f;
                }
            }
        }
        last = w;
    }
}

Largest RunScan(const Scan& s) {
    Largest largest;
    s.build();
    constexpr int kSweep = 120;
    std::vector<Watched> sweep;
    for (int i = 0; i <= kSweep; ++i) sweep.push_back(At(s, s.from + (s.to - s.from) * i / kSweep));
    double lastSwitch = std::nan("");
    for (int i = 0; i < kSweep; ++i) {
        if (sweep[std::size_t(i)].state == sweep[std::size_t(i) + 1].state &&
            sweep[std::size_t(i)].standing == sweep[std::size_t(i) + 1].standing)
            continue;
        // Close in on the change to a hundredth of a millimetre.
        double lo = s.from + (s.to - s.from) * i / kSweep, hi = s.from + (s.to - s.from) * (i + 1) / kSweep;
        const int loState = sweep[std::size_t(i)].state;
        const bool loStanding = sweep[std::size_t(i)].standing;
        while (std::fabs(hi - lo) > 1e-5) {
            const double mid = (lo + hi) / 2;
            const Watched w = At(s, mid);
            (w.state == loState && w.standing == loStanding ? lo : hi) = mid;
        }
        if (!std::isnan(lastSwitch) && std::fabs(lo - lastSwitch) < 1e-3) continue;
        lastSwitch = lo;
        ++largest.switches;
        const Watched a = At(s, lo), b = At(s, hi);
        if (!a.found || !b.found) {
            ADD_FAILURE() << s.name << ": the stage is not analysed near " << lo << "\n" << AnalysisWarningLable;
            continue;
        }
        std::printf("  %s: switch at %.5f (treatment %d -> %d): factor %.2f / %.2f, toe %.3f / %.3f, moment %.1f / "
                    "%.1f, prop %.1f / %.1f%s\n",
                    s.name, lo, a.state, b.state, a.fos, b.fos, a.toe, b.toe, a.forces[0], b.forces[0], a.forces[2],
                    b.forces[2], a.standing && b.standing ? "" : " (not standing)");
        Across(s, lo, largest);
    }
    return largest;
}

}  // namespace

// The walls: one, two and three props and a cantilever with the water in
// front rising past the level at which it turns the wall back at the dredge
// (and, for the props, on past the toe held at its least factor), and a
// load of 120 kN/m towards the retained soil moved down a single prop's
// wall past the level at which its moment about the prop outweighs the
// sand's at the dredge (6 x (6^3 / 3 - 6^2 / 2) = 324 kNm/m, 2.7 m below
// the prop). Each has at least one switch in its sweep.
TEST(TurnedBackScans, NothingJumpsAcrossTheSwitchesOfTheCheck) {
    platform::testing::ScriptedBackend backend;
    auto water = [](std::vector<double> props) {
        return [props] {
            DugWall(props);
            AddStage(stPassiveWaterLevel, props.empty() ? -3.0 : -6.0);
        };
    };
    // The same with the retained water at -3.0 (stage before the water in
    // front): the sand below the dredge turns the wall out again, so that
    // the factor about the prop dips below the dredge.
    auto waterBehind = [](std::vector<double> props) {
        return [props] {
            DugWall(props);
            AddStage(stActiveWaterLevel, -3.0);
            AddStage(stPassiveWaterLevel, -6.0);
        };
    };
    const Scan scans[] = {
        {"one prop, water behind and in front", waterBehind({-1.0}), 5, false, -3.0, 0.0},
        {"two props, water behind and in front", waterBehind({-1.0, -3.0}), 7, false, -3.0, 0.0},
        {"three props, water behind and in front", waterBehind({-1.0, -2.5, -4.0}), 9, false, -3.0, 0.0},
        {"cantilever, water behind and in front", waterBehind({}), 3, false, -3.0, 0.0},
        {"one prop, water in front", water({-1.0}), 4, false, -6.0, 0.0},
        {"two props, water in front", water({-1.0, -3.0}), 6, false, -6.0, 0.0},
        {"three props, water in front", water({-1.0, -2.5, -4.0}), 8, false, -6.0, 0.0},
        {"cantilever, water in front", water({}), 2, false, -3.0, 0.0},
        {"one prop, a load towards the retained soil",
         [] {
             DugWall({-1.0});
             AddStage(stHorizontalLoad, -1.2, -120);
         },
         4, true, -1.2, -5.9},
    };
    for (const Scan& s : scans) {
        SCOPED_TRACE(s.name);
        const Largest l = RunScan(s);
        std::printf("scan %s: %d switch(es), largest jumps: factor %.2e (relative), toe %.4f m, force %.3f\n", s.name,
                    l.switches, l.fos, l.toe, l.force);
        EXPECT_GE(l.switches, 1);
    }
    ResetProgramState(ResetKind::ProgramStart);
}
