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

// A load of 120 kN/m towards the retained soil at depth L on the wall of one
// prop at -1, dug to -6 (dry sand, phi 30: active 6 z, passive 54 y below
// the dredge, y its depth there). About the prop the pressures above the
// dredge turn the wall out by 324 kNm/m and the load holds it back by
// 120 (L - 1); below the dredge the nett pressure 36 - 48 y turns it out
// further by 180 y - 102 y^2 - 16 y^3, most at y = 0.75: 70.875 kNm/m.
// Down to L = 1 + 394.875 / 120 = 4.2906 the moment comes up to nought
// below the dredge and the free earth wall is pinned where it does; below
// that load level a hump at -6.75 stays short of nought. At the touch the
// wall pinned at -6.75 has no reaction there (the moment about the prop is
// nil): the prop carries the whole nett force, 108 + 13.5 - 120 = 1.5 kN/m,
// the moment at the load is L^3 - 1.5 (L - 1) = 74.05 kNm/m and the shear
// just below it 3 L^2 - 1.5 - 120 = -66.27 kN/m. Where the hump sinks below
// nought the model ending at its top is blended in with the one ending at
// the dredge, wholly the hump's at the touch. Before, the end leapt to the
// dredge there: between -4.292 and -4.290 the moment went from 82.5 to 74.0
// kNm/m and the prop from -1.0 to 1.5 kN/m.
TEST(TurnedBackScans, ALoadWhoseHumpBelowTheDredgeTouchesNoughtMovesTheForcesByWhatItExplains) {
    platform::testing::ScriptedBackend backend;
    const double touch = 1 + 394.875 / 120;
    const double prop = 108 + 13.5 - 120;
    const double moment = touch * touch * touch - prop * (touch - 1), shear = 3 * touch * touch - prop - 120;
    EXPECT_NEAR(touch, 4.2906, 1e-4);
    EXPECT_NEAR(moment, 74.05, 0.01);
    EXPECT_NEAR(shear, -66.27, 0.01);
    const Scan s{"one prop, a load at the touch",
                 [] {
                     DugWall({-1.0});
                     AddStage(stHorizontalLoad, -4.0, -120);
                 },
                 4, true, 0, 0};
    s.build();
    Watched last;
    double largest = 0;
    for (int i = -50; i <= 50; ++i) {
        const double L = touch + i * 1e-4;
        const Watched w = At(s, -L);
        SCOPED_TRACE("load at " + std::to_string(-L));
        ASSERT_TRUE(w.found && w.standing) << AnalysisWarningLable;
        if (std::abs(i) <= 5) {
            EXPECT_NEAR(w.forces[2], prop, 0.1);
            EXPECT_NEAR(w.forces[0], moment, 0.003 * moment);
            EXPECT_NEAR(w.forces[1], -shear, 0.003 * -shear);
        }
        if (i > -50) {
            // 0.1 mm moves the load's moment by 120 x 0.0001 and the
            // moment at the load by (3 L^2 - 1.5) x 0.0001, 0.006.
            for (std::size_t f = 0; f < 3; ++f) {
                EXPECT_NEAR(w.forces[f], last.forces[f], 0.05) << "force " << f;
                largest = std::max(largest, std::fabs(w.forces[f] - last.forces[f]));
            }
        }
        last = w;
    }
    std::printf("largest step across the touch: %.4f\n", largest);
    ResetProgramState(ResetKind::ProgramStart);
}

// The same walls under a load of 60, 120 or 200 kN/m towards the retained
// soil, a single prop at -1, -2 or -3 or several props (the lowest at -2.5
// or -3.5), the load moved in 2 mm steps from 0.2 m below the lowest prop
// down to the dredge: past the level at which it turns the wall back at the
// dredge, past the touch of the hump below the dredge and into the half
// metre above the dredge where the soil's springs take a share of it. A
// step moves the load's moment about the prop by 0.4 kNm/m at most: no
// force moves by more than 1 % of the largest (the moment of its own size,
// the props and the shear of the shear's). Before, the forces leapt where
// the hump touched nought: by 10.2 % of the moment (prop -1, 120 kN/m),
// 9.0 % and 6.7 % (props -2 and -3), 9.5 % and 9.2 % (two and three props)
// and 3 to 4 % under 200 kN/m. Two props in clay (phi 20, c 10 kPa) under
// 100 kN/m, where the check reads the hump as short of nought for 3 mm of
// the load's travel while the first beam sees it just over: 14 %.
TEST(TurnedBackScans, ALoadMovedDownAPropsWallTowardsTheRetainedSoilMovesNoForceByMoreThanItExplains) {
    platform::testing::ScriptedBackend backend;
    struct Case {
        std::vector<double> props;
        std::vector<double> loads;
        bool clay = false;  // phi 20, c 10 kPa in place of the sand
    };
    const Case cases[] = {{{-1.0}, {-60, -120, -200}},
                          {{-2.0}, {-60, -120, -200}},
                          {{-3.0}, {-60, -120, -200}},
                          {{-1.0, -2.5}, {-120, -200}},
                          {{-1.0, -2.0, -3.5}, {-120, -200}},
                          {{-1.0, -3.0}, {-100}, true}};
    double worst = 0;
    for (const Case& c : cases) {
        for (double P : c.loads) {
            const double lowest = c.props.back();
            SCOPED_TRACE("lowest prop " + std::to_string(lowest) + ", load " + std::to_string(P) + (c.clay ? ", clay" : ""));
            const std::vector<double> props = c.props;
            const bool clay = c.clay;
            const Scan s{"props, a load moved down",
                         [props, lowest, P, clay] {
                             DugWall(props);
                             if (clay) {
                                 Soils[1].ActivePhi = Soils[1].PassivePhi = 20;
                                 Soils[1].ActiveCohesion = Soils[1].PassiveCohesion = 10;
                                 Soils[1].CiriaClass = 0;
                             }
                             AddStage(stHorizontalLoad, lowest - 0.2, P);
                         },
                         2 * static_cast<int>(props.size()) + 2, true, 0, 0};
            s.build();
            Watched last;
            for (int i = 0;; ++i) {
                const double at = lowest - 0.2 - 0.002 * i;
                if (at < -5.99) break;
                const Watched w = At(s, at);
                ASSERT_TRUE(w.found && w.standing) << at << "\n" << AnalysisWarningLable;
                if (i > 0) {
                    const double scale = std::max({std::fabs(w.forces[1]), std::fabs(last.forces[1]), 1.0});
                    const double moment = std::max({std::fabs(w.forces[0]), std::fabs(last.forces[0]), 1.0});
                    for (std::size_t f = 0; f < w.forces.size(); ++f) {
                        const double step = std::fabs(w.forces[f] - last.forces[f]) / (f == 0 ? moment : scale);
                        EXPECT_LE(step, 0.01) << "load at " << at << ", force " << f;
                        worst = std::max(worst, step);
                    }
                }
                last = w;
            }
        }
    }
    std::printf("largest step: %.2f %%\n", 100 * worst);
    ResetProgramState(ResetKind::ProgramStart);
}

// A cantilever dug to -3 in the same sand under a load of -15 kN/m (towards
// the retained soil) at a depth L. Its bending moment y below the dredge is
// (3 + y)^3 - 9 y^3 - 15 (3 + y - L): the active pressure turns it out
// below the dredge until the passive takes over, a hump at
// y* = (6 + sqrt 164) / 16 = 1.1754 m where the shear 3 (3 + y)^2 - 27 y^2
// - 15 is nought. Above L = 0.2968 the hump stands below nought and the
// check keeps its level at the dredge; below it the wall is fixed below the
// hump. At the touch the model ends at the hump's top, where the moment
// and the shear are both nought: nothing is handed on, and the forces are
// the statics of the pressures alone, the shear largest where the nett
// pressure 18 - 48 y is nought (y = 0.375): 12 + 6.75 - 3.375 = 15.375
// kN/m, the moment at the level sqrt 5 where the shear above the dredge is
// nought: 15 (sqrt 5 - L) - 5 sqrt 5 (the load acting on its joint 2 mm
// below its level, 0.03 kNm/m less). Before, the model's end stayed at the
// dredge until the check's search saw the hump over nought, 8 mm past the
// touch, and the shear leapt there from 14.72 to 15.375 kN/m; and past the
// touch the largest shear, at -3.375 between two ends of the soil's cells,
// was read at a cell's end: 15.360.
TEST(TurnedBackScans, ACantileverWhoseHumpBelowTheDredgeTouchesNoughtMovesTheForcesByWhatItExplains) {
    platform::testing::ScriptedBackend backend;
    const double y = (6 + std::sqrt(164.0)) / 16, z = 3 + y;
    const double touch = z - (z * z * z - 9 * y * y * y) / 15;
    EXPECT_NEAR(touch, 0.2968, 1e-4);
    const double shear = 12 + 18 * 0.375 - 24 * 0.375 * 0.375;
    EXPECT_DOUBLE_EQ(shear, 15.375);
    const Scan s{"a cantilever, a load at the touch",
                 [] {
                     DugWall({});
                     AddStage(stHorizontalLoad, -0.2, -15);
                 },
                 2, true, 0, 0};
    s.build();
    Watched last;
    double largest = 0;
    for (int i = -20; i <= 24; ++i) {
        const double L = touch + i * 5e-4;
        const Watched w = At(s, -L);
        SCOPED_TRACE("load at " + std::to_string(-L));
        ASSERT_TRUE(w.found && w.standing) << AnalysisWarningLable;
        if (std::abs(i) <= 2) {
            const double moment = 15 * (std::sqrt(5.0) - L) - 5 * std::sqrt(5.0);
            EXPECT_NEAR(w.forces[0], moment, 0.003 * moment);
            EXPECT_NEAR(w.forces[1], shear, 0.0005 * shear);
        }
        if (i > -20) {
            // 0.5 mm moves the moment by 15 x 0.0005, 0.0075 kNm/m.
            for (std::size_t f = 0; f < 2; ++f) {
                EXPECT_NEAR(w.forces[f], last.forces[f], 0.03) << "force " << f;
                largest = std::max(largest, std::fabs(w.forces[f] - last.forces[f]));
            }
        }
        last = w;
    }
    std::printf("largest step across the touch: %.4f\n", largest);
    ResetProgramState(ResetKind::ProgramStart);
}

// Cantilevers dug to -3, in the sand or in clay (phi 20, c 10 kPa), under
// a couple of -100 kNm/m coming down into the half metre above the dredge
// where the soil's springs take a share of it (the hump of the first beam's
// moment touches nought as its share falls to some 0.6), or under a load of
// -15 kN/m moved past the level where its hump touches (above): in 1 mm
// steps no force moves by more than 1 % of its largest. Before, the shear
// leapt by 18.8 % and 18.1 % under the couple (the model's end from the
// dredge to 1.6 m below it) and by 4.4 % under the load in the sand.
TEST(TurnedBackScans, ACantileverWhoseHumpTouchesNoughtMovesNoForceByMoreThanItExplains) {
    platform::testing::ScriptedBackend backend;
    struct Case {
        int type;
        double value, from, to;
        bool clay;
    };
    const Case cases[] = {{stMomentLoad, -100, -2.60, -2.85, false},
                          {stMomentLoad, -100, -2.60, -2.85, true},
                          {stHorizontalLoad, -15, -0.25, -0.35, false},
                          {stHorizontalLoad, -15, -0.25, -0.35, true}};
    double worst = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type == stMomentLoad ? "couple " : "load ") + std::to_string(c.value) +
                     (c.clay ? ", clay" : ", sand"));
        const Scan s{"a cantilever, an action moved down",
                     [c] {
                         DugWall({});
                         if (c.clay) {
                             Soils[1].ActivePhi = Soils[1].PassivePhi = 20;
                             Soils[1].ActiveCohesion = Soils[1].PassiveCohesion = 10;
                             Soils[1].CiriaClass = 0;
                         }
                         AddStage(c.type, c.from, c.value);
                     },
                     2, true, 0, 0};
        s.build();
        Watched last;
        for (int i = 0;; ++i) {
            const double at = c.from - 0.001 * i;
            if (at < c.to) break;
            const Watched w = At(s, at);
            ASSERT_TRUE(w.found && w.standing) << at << "\n" << AnalysisWarningLable;
            if (i > 0)
                for (std::size_t f = 0; f < 2; ++f) {
                    const double size = std::max({std::fabs(w.forces[f]), std::fabs(last.forces[f]), 1.0});
                    const double step = std::fabs(w.forces[f] - last.forces[f]) / size;
                    EXPECT_LE(step, 0.01) << "at " << at << ", force " << f;
                    worst = std::max(worst, step);
                }
            last = w;
        }
    }
    std::printf("largest step: %.2f %%\n", 100 * worst);
    ResetProgramState(ResetKind::ProgramStart);
}

// The rows an earlier stage is given at the levels a later stage puts in
// (its model's end, the top of its hump) below the earlier stage's end:
// the same as that stage's rows where its soil is split at those levels
// from the start, the soil below the split the same, so that only the
// levels differ. `earlier` and `later` are stage numbers, every stage
// analysed; `blended` says whether the earlier stage blends a model ending
// lower in, and `between` how many of the levels lie between its two ends.
void ExpectEarlierRowsAtLaterLevels(const std::function<void()>& build, int earlier, int later, bool* blended,
                                    int* between) {
    struct Row {
        double z, moment, shear;
    };
    auto rowsAt = [&](const std::vector<double>& levels) {
        std::vector<Row> rows;
        for (int i = 1; i <= CalcLevelCount; ++i) {
            const double z = CalcLevels[std::size_t(i)].Level;
            for (double l : levels)
                if (std::fabs(z - l) < 1e-5) rows.push_back({z, WallMoments(i, earlier), WallShears(i, earlier)});
        }
        return rows;
    };
    build();
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, ProjectHeader.StageCount);
    const StageResultRecord r = StageResults[std::size_t(earlier)];
    ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
    *blended = r.LowerEndWeight > 0.05 && r.LowerEndWeight < 0.95;
    *between = 0;
    std::vector<double> levels;
    for (int i = 1; i <= CalcLevelCount; ++i) {
        const double z = CalcLevels[std::size_t(i)].Level;
        if (CalcLevels[std::size_t(i)].InsertedBy != later || !(z < r.ModelEndLevel) || !(z > r.LowerEndLevel - 1.0)) continue;
        levels.push_back(z);
        if (z > r.LowerEndLevel) ++*between;
    }
    ASSERT_FALSE(levels.empty());
    const std::vector<Row> put = rowsAt(levels);
    build();
    for (double z : levels) {
        const int n = ++ProjectHeader.SoilCount;
        Soils[std::size_t(n)] = Soils[1];
        Soils[std::size_t(n)].TopLevel = static_cast<Single>(z);
    }
    AnalyseWall();
    const std::vector<Row> split = rowsAt(levels);
    for (const Row& a : put) {
        SCOPED_TRACE("at " + std::to_string(a.z));
        // (The split soil doubles the level: its upper copy reads as the
        // level put in does.)
        const auto b = std::find_if(split.begin(), split.end(), [&](const Row& x) { return std::fabs(x.z - a.z) < 1e-5; });
        ASSERT_NE(b, split.end());
        EXPECT_NEAR(a.moment, b->moment, 0.05 + 0.002 * std::fabs(b->moment));
        EXPECT_NEAR(a.shear, b->shear, 0.05 + 0.002 * std::fabs(b->shear));
    }
}

// A stage whose forces blend the model ending at the check's level kept at
// the dredge with the model ending at the top of a hump below it (its
// weight 0.87 and 0.80 here): a cantilever under a couple of -100 kNm/m at
// -2.65, a wall propped at -1 under a load of -120 kN/m at -4.8. A later
// stage puts a level in between the two ends (a load of -3 kN/m moving the
// cantilever's hump up to -4.443; a surcharge of 3 kPa in front moving the
// propped wall's up to -6.5625). There the earlier stage's rows are the
// blend of its two models: the nett pressure down to the lower end counts
// by that model's weight, and each end's spread below it by its own.
// Before, they were taken as the higher end's alone: the cantilever's shear
// at -4.443 read -18.00 kN/m for -10.32, and the propped wall's 10.32 for
// 9.80.
TEST(TurnedBackScans, AnEarlierStageBlendingTwoEndsKeepsItsRowsAtALaterStagesLevels) {
    platform::testing::ScriptedBackend backend;
    struct Case {
        const char* name;
        std::function<void()> build;
        int earlier, later;
    };
    const Case cases[] = {{"a cantilever",
                           [] {
                               DugWall({});
                               AddStage(stMomentLoad, -2.65, -100);
                               AddStage(stHorizontalLoad, -0.5, -3);
                           },
                           2, 3},
                          {"one prop",
                           [] {
                               DugWall({-1.0});
                               AddStage(stHorizontalLoad, -4.8, -120);
                               AddStage(stPassiveSurcharge, -6, 3);
                           },
                           4, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool blended = false;
        int between = 0;
        ExpectEarlierRowsAtLaterLevels(c.build, c.earlier, c.later, &blended, &between);
        EXPECT_TRUE(blended);
        EXPECT_GE(between, 1);
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// A cantilever dug to -3 in the sand without a modulus (no springs in
// front) under a couple of -100 kNm/m at -2: its bending moment below the
// dredge, (3 + y)^3 - 9 y^3 - 100, has its hump at y = 1.5 (-4.5), 39.25
// kNm/m short of nought, and the model ending there is blended in by a
// small weight w. That model's end holds the hump's moment, which no spring
// takes: it is handed on below the end as the dredge's is, so the row at
// -4.5 reads w x -39.25 (the dredge's moment is spread out by then), and
// the moment dies away below it. Before, the hump's model dropped it at its
// end, and the row read nought, the blend's statics broken there.
TEST(TurnedBackScans, ACantileverWithoutSpringsHandsAHumpsMomentOnBelowIt) {
    platform::testing::ScriptedBackend backend;
    DugWall({});
    Soils[1].YoungsModulus = 0;
    AddStage(stMomentLoad, -2.0, -100);
    AnalyseWall();
    ASSERT_EQ(AnalysedStageCount, 2);
    const StageResultRecord& r = StageResults[2];
    ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
    EXPECT_NEAR(r.LowerEndLevel, -4.5, 1e-4);
    const double w = r.LowerEndWeight;
    ASSERT_GT(w, 0.01);
    ASSERT_LT(w, 0.99);
    const double hump = 4.5 * 4.5 * 4.5 - 9 * 1.5 * 1.5 * 1.5 - 100;
    EXPECT_DOUBLE_EQ(hump, -39.25);
    double last = 0;
    bool below = false;
    for (int i = 1; i <= CalcLevelCount; ++i) {
        const double z = CalcLevels[std::size_t(i)].Level, m = WallMoments(i, 2);
        if (std::fabs(z + 4.5) < 1e-5) {
            EXPECT_NEAR(m, w * hump, 0.005 * std::fabs(w * hump) + 0.01);
            below = true;
        } else if (below && z >= -10) {
            // Dying away: no larger than the row above, of the same sign.
            EXPECT_LE(m, 1e-3) << z;
            EXPECT_LE(std::fabs(m), std::fabs(last) + 1e-3) << z;
        }
        if (below) last = m;
    }
    EXPECT_TRUE(below);
    ResetProgramState(ResetKind::ProgramStart);
}

// A cantilever dug to -3 in clay (phi 20, c 10 kPa) under a load of -100
// kN/m a few centimetres below its model's end (-5.365), resting on the
// soil's springs. The wall model puts the load on a joint 2 mm below its
// level; the largest shear is read just above the load at its level (the
// level's row), as a load is taken by hand. Moved in 0.05 mm steps, neither
// the largest moment nor the largest shear may move by more than 0.05.
// Before, one of forty points read down the end's spread fell between the
// level and the joint for some positions of the load, where the model's
// shear has gone on growing for 2 mm: the largest shear stepped from 51.91
// to 52.64 kN/m between -5.51715 and -5.51720.
TEST(TurnedBackScans, ALoadJustBelowACantileversEndMovesItsLargestShearByWhatItExplains) {
    platform::testing::ScriptedBackend backend;
    const Scan s{"a cantilever in clay, a load below its end",
                 [] {
                     DugWall({});
                     Soils[1].ActivePhi = Soils[1].PassivePhi = 20;
                     Soils[1].ActiveCohesion = Soils[1].PassiveCohesion = 10;
                     Soils[1].CiriaClass = 0;
                     AddStage(stHorizontalLoad, -5.515, -100);
                 },
                 2, true, 0, 0};
    s.build();
    Watched last;
    for (int i = 0; i <= 100; ++i) {
        const double at = -5.515 - 0.00005 * i;
        const Watched w = At(s, at);
        ASSERT_TRUE(w.found && w.standing) << at << "\n" << AnalysisWarningLable;
        // The largest shear is the row at the load's level, just above the
        // load as it stands on the wall.
        double aboveLoad = 0;
        for (int k = 1; k < CalcLevelCount; ++k)
            if (std::fabs(CalcLevels[std::size_t(k)].Level - at) < 1e-5) aboveLoad = WallShears(k, 2);
        EXPECT_NEAR(w.forces[1], std::fabs(aboveLoad), 0.005) << at;
        if (i > 0) {
            for (std::size_t f = 0; f < 2; ++f) {
                EXPECT_NEAR(w.forces[f], last.forces[f], 0.05) << "at " << at << ", force " << f;
            }
        }
        last = w;
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// The same cantilever under a couple of -100 kNm/m at -2.65, whose forces
// blend in the model ending at its hump's top by a weight near 0.87: a nil
// load put in as a later stage splits a slice of the embedment (the levels
// are the project's), and changes nothing of it. The
// hump's weight is measured against the size of what its moment is made
// of; read as the sum of the magnitudes of each slice's three parts, which
// have mixed signs about a level, a split slice moved it (a generated
// project's shear by 5 %).
TEST(TurnedBackScans, ALevelPutInBelowTheDredgeLeavesAHumpsWeightAlone) {
    platform::testing::ScriptedBackend backend;
    struct Result {
        double weight, moment, shear;
    };
    auto run = [](double nilAt) {
        DugWall({});
        AddStage(stMomentLoad, -2.65, -100);
        if (nilAt != 0) AddStage(stHorizontalLoad, nilAt, 0);
        AnalyseWall();
        for (int k = 1; k <= AnalysedStageCount; ++k) {
            const StageResultRecord& r = StageResults[std::size_t(k)];
            if (r.StageNumber != 2) continue;
            EXPECT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
            return Result{r.LowerEndWeight, r.MaxMoment, r.MaxShear};
        }
        ADD_FAILURE() << "stage 2 not analysed";
        return Result{};
    };
    const Result plain = run(0);
    EXPECT_GT(plain.weight, 0.05);
    EXPECT_LT(plain.weight, 0.95);
    for (double at : {-3.61, -3.87, -4.2, -4.43}) {
        SCOPED_TRACE("a nil load at " + std::to_string(at));
        const Result split = run(at);
        EXPECT_NEAR(split.weight, plain.weight, 1e-4);
        EXPECT_NEAR(split.moment, plain.moment, 1e-3 * plain.moment);
        EXPECT_NEAR(split.shear, plain.shear, 1e-3 * plain.shear);
    }
    ResetProgramState(ResetKind::ProgramStart);
}
