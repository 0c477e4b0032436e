// Loads that the soil below the dredge can hold and loads it cannot.
//
// The wall model's second beam stands on the soil's elastic supports from
// the dredge to the toe (k = E / L per metre of wall). Each support holds no
// more than what is left of the passive resistance on its side once the
// stage's own pressures are counted: the soil in front holds the wall back
// with at most its passive pressure less the retained soil's active
// pressure (and the water either side); the retained soil pushes it out
// with at most its passive pressure less the front soil's active pressure.
// Past that the soil yields and the forces grow faster than the load. Where
// no pushes within those limits hold the load (the wall slides or turns on
// the soil), the stage is refused with the reason and its numbers.
//
// The figures are checked against the own beam of own_beam_on_springs.h
// (2 mm cubic elements, each spring capped at its reserve, solved again
// until no spring passes its cap) under the load alone, added to the forces
// of the same stage without the load (superposition: the second beam
// carries the load, the first the stage's pressures), and against the
// rigid-body limit of the wall on the reserves, worked here on a 1 mm grid
// of pivots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "analysis/projectload.h"
#include "analysis/soilcapacity.h"
#include "model/appstate.h"
#include "model/records.h"
#include "own_beam_on_springs.h"
#include "platform/testing/scripted.h"
#include "shell_run.h"

namespace {

bool OpenCaseIn(const std::string& folder, const std::string& name) {
    ResetProgramState(ResetKind::ProgramStart);
    const std::string file = name + ".ryn";
    return static_cast<bool>(OpenProject(std::string(TARQ_SOURCE_DIR "/tests/data/cases/") + folder + "/" + file, file));
}
bool OpenCase(const std::string& name) { return OpenCaseIn("capacity-and-supports", name); }

int OrdinalOf(int stage) {
    for (int k = 1; k <= AnalysedStageCount; ++k)
        if (StageResults[std::size_t(k)].StageNumber == stage) return k;
    return 0;
}

// The stage that carries the load: the last one.
int LoadStage() {
    for (int s = ProjectHeader.StageCount; s >= 1; --s)
        if (Stages[std::size_t(s)].Type == 21) return s;
    return 0;
}

Single Lev(int i) { return CalcLevels[std::size_t(i)].Level; }

// A level's value at level y, straight between the levels either side.
template <class F>
double At(double y, F value) {
    int q = 1;
    while (q < CalcLevelCount && Lev(q + 1) >= y) ++q;
    if (q >= CalcLevelCount) return value(q);
    const double h = static_cast<double>(Lev(q)) - Lev(q + 1);
    return h > 0 ? value(q) + (value(q + 1) - value(q)) * (Lev(q) - y) / h : value(q);
}

// What the soil of the stage in column k holds at level y, by the hand
// formulas from its pressures and its soil: in front, the passive pressure
// less the retained soil's active pressure and the water either side;
// behind, Kp times the retained soil's effective stress less the front
// soil's active pressure Ka times its effective stress, and the water.
struct Reserves {
    int k = 0;
    double Front(double y) const {
        return std::max(0.0, At(y, [&](int i) {
            const LevelResultRecord& r = LevelResults(i, k);
            return static_cast<double>(r.PassivePressure) + r.PassiveWater - r.ActivePressure - r.ActiveWater;
        }));
    }
    double Back(double y) const {
        return std::max(0.0, At(y, [&](int i) {
            const LevelResultRecord& r = LevelResults(i, k);
            const SoilRecord& back = FactoredSoils[std::size_t(r.ActiveSoil)];
            const SoilRecord& front = FactoredSoils[std::size_t(r.PassiveSoil)];
            const double cb = back.ActiveCohesion + back.ActiveCohesionIncrease * (back.TopLevel - Lev(i));
            const double cf = front.PassiveCohesion + front.PassiveCohesionIncrease * (front.TopLevel - Lev(i));
            const double pf = r.PassiveEffectiveStress > 0 ? std::max(0.0, front.Ka * r.PassiveEffectiveStress - front.Kac * cf) : 0;
            return back.Kp * r.ActiveEffectiveStress + back.Kpc * cb + r.ActiveWater - pf - r.PassiveWater;
        }));
    }
};

// The largest load at depth `at` (towards the excavation, or back where
// `sense` is -1) that a rigid wall standing on the reserves from the dredge
// to the toe can hold: free (sliding and turning about any point), or
// turning about a prop. By virtual work, the least over the pivots of what
// the soil resists over the load's work.
double RigidLimit(const Reserves& rs, double dredge, double toe, double at, double sense, bool free, double prop = 0) {
    constexpr double dz = 0.001;
    auto resisted = [&](auto move) {
        double w = 0;
        for (double y = dredge - dz / 2; y > toe; y -= dz) {
            const double d = move(y);
            w += (d > 0 ? rs.Front(y) * d : rs.Back(y) * -d) * dz;
        }
        return w;
    };
    double least = std::numeric_limits<double>::infinity();
    auto consider = [&](auto move) {
        const double work = sense * move(at);
        if (work > 1e-12) least = std::min(least, resisted(move) / work);
    };
    if (!free) {
        for (double s : {1.0, -1.0}) consider([&](double y) { return s * (prop - y); });
        return least;
    }
    for (double s : {1.0, -1.0}) {
        consider([&](double) { return s; });
        for (double pivot = dredge; pivot >= toe - 1e-9; pivot -= 0.01)
            consider([&](double y) { return s * (pivot - y); });
    }
    return least;
}

bool Warned(const std::string& text) { return AnalysisWarningLable.find(text) != std::string::npos; }

}  // namespace

// Every case file of the fault: each stage that the soil below the dredge
// cannot hold is refused with the reason in numbers, a factor below 1
// beside it (the one that refused), and exits 1 from the driver; each it
// can hold stands.
//   cantilever-load-N: dug to -4.0, toe -10, N kN/m at -9.5 (sand phi' 32):
//     the soil below the dredge holds about 604 kN/m there turning and
//     sliding (778 by horizontal balance alone); 2000 and 3000 kN/m are
//     refused already by the factor about the toe that counts the load
//     (0.80 and 0.61 by hand, test_factor_counts_every_load.cpp), which
//     left out the load and read 1.99 before;
//   load-at-toe-N: clay, N kN/m (x 1.3, the partial factor on wall loads)
//     at the toe -6.50: a load with no lever arm about the toe, which the
//     factor on moments cannot see. By horizontal balance and moment the
//     clay below the dredge holds about 311 kN/m there (its horizontal
//     balance alone about 750), so 446 and 4459 kN/m are refused;
//   load-above-toe-N: clay over sands, N kN/m at -4.5, 1 m above the toe:
//     990 kN/m is refused by the factor counting the load, below 1 (it
//     read 1.87 with the load's arm about the scaled toe too short);
//   propped-reverse-load-N: one prop -1.0, dug to -4.0, -N kN/m at -9.5: the
//     retained soil holds about 1,780 kN/m turning about the prop.
// The factor beside a refusal is the one that refused: below 1. Where the
// soil refuses, it is the share of the load the soil holds, the wall's
// rigid-body limit on the reserves by hand.
TEST(SoilCapacity, EachCaseStandsOrIsRefusedWithItsReason) {
    platform::testing::ScriptedBackend backend;
    const std::string soil = "is more than the soil below the dredge can hold, about";
    const std::string factor = "the stability factor at the toe of the wall is below 1";
    struct Case {
        const char* file;
        bool stands;
        std::string reason;
    };
    for (const Case& c : {Case{"cantilever-load-500", true, ""}, Case{"cantilever-load-2000", false, factor},
                          Case{"cantilever-load-3000", false, factor}, Case{"load-at-toe-343", false, soil},
                          Case{"load-at-toe-3430", false, soil}, Case{"load-above-toe-99", true, ""},
                          Case{"load-above-toe-990", false, factor}, Case{"propped-reverse-load-1000", true, ""},
                          Case{"propped-reverse-load-1500", true, ""}, Case{"propped-reverse-load-3000", false, soil}}) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(OpenCase(c.file));
        const int s = LoadStage();
        const int k = OrdinalOf(s);
        ASSERT_GT(k, 0) << AnalysisWarningLable;
        const StageResultRecord& r = StageResults[std::size_t(k)];
        EXPECT_EQ(!IsSet(r.ForcesUndetermined), c.stands) << AnalysisWarningLable;
        if (c.stands) continue;
        EXPECT_TRUE(Warned(c.reason)) << AnalysisWarningLable;
        EXPECT_EQ(r.MaxMoment, 0);
        EXPECT_LT(r.Fos, 1) << "the factor beside the refusal is the one that refused";
        if (c.reason != soil) continue;
        const StageRecord& st = Stages[std::size_t(s)];
        const double load = AnalysisOptions.FactorWallLoads * st.Load;
        const bool free = ProjectHeader.PropCount == 0;
        const double at = std::max<double>(st.Level - 0.002, st.ToeLevel);
        const double limit = RigidLimit(Reserves{k}, st.PassiveSurfaceLevel, st.ToeLevel, at, load > 0 ? 1 : -1, free,
                                        free ? 0 : Props[1].Level - 0.002);
        EXPECT_NEAR(r.Fos, limit / std::fabs(load), 0.03 * limit / std::fabs(load));
    }
}

namespace {

// The wall on its supports under the load alone, by hand: the own beam on
// springs E / L (E of the soil in front at the depth, L the embedded
// length) from the dredge to the toe, each holding no more than the
// reserves above, a single prop (if any) rigid on its joint 2 mm below its
// level, the load on its joint 2 mm below its own.
struct OwnLoadedBeam {
    Beam beam;
    double top = 0;
};

OwnLoadedBeam OwnBeamUnderTheLoad(int k, int stage) {
    OwnLoadedBeam own;
    const StageRecord& st = Stages[std::size_t(stage)];
    const double top = WallGeometry.PileTopLevel, toe = st.ToeLevel, dredge = st.PassiveSurfaceLevel;
    own.top = top;
    Beam& b = own.beam;
    b.length = top - toe;
    b.ei = static_cast<double>(DeflectionData.WallE) * DeflectionData.WallI;
    b.pressure = [](double) { return 0.0; };
    b.springsFrom = top - dredge;
    const double L = dredge - toe;
    b.stiffness = [k, top, L](double z) {
        const double y = top - z;
        const int soil = static_cast<int>(std::lround(At(y, [k](int i) { return double(LevelResults(i, k).PassiveSoil); })));
        const SoilRecord& s = FactoredSoils[std::size_t(std::clamp(soil, 0, kFillSoil))];
        return (s.YoungsModulus + s.YoungsModulusIncrease * (s.TopLevel - y)) / L;
    };
    const Reserves rs{k};
    b.reserve = [rs, top](double z) { return rs.Front(top - z); };
    b.reserveOut = [rs, top](double z) { return rs.Back(top - z); };
    for (int p = 1; p <= ProjectHeader.PropCount; ++p) {
        const PropRecord& pr = Props[std::size_t(p)];
        if (pr.InstallStage <= stage && pr.RemoveStage > stage) b.prop = top - (pr.Level - 0.002);
    }
    b.loads.push_back({top - (st.Level - 0.002), AnalysisOptions.FactorWallLoads * st.Load});
    b.Solve();
    return own;
}

// The moments of the loaded stage, less those of the same stage with its
// load set to nil (the first beam's), against the own beam under the load
// alone, at every level from the top to the toe. Returns the own beam's
// largest moment.
double ExpectSpringBeamAsOwn(const std::string& folder, const std::string& file, double tolerance) {
    SCOPED_TRACE(file);
    EXPECT_TRUE(OpenCaseIn(folder, file));
    const int s = LoadStage(), k = OrdinalOf(s);
    EXPECT_GT(k, 0);
    if (k == 0) return 0;
    EXPECT_FALSE(IsSet(StageResults[std::size_t(k)].ForcesUndetermined)) << AnalysisWarningLable;
    const OwnLoadedBeam own = OwnBeamUnderTheLoad(k, s);
    const Single toe = Stages[std::size_t(s)].ToeLevel;
    std::vector<std::pair<Single, double>> loaded;
    for (int i = 1; i <= CalcLevelCount; ++i)
        if (Lev(i) <= own.top && Lev(i) >= toe) loaded.push_back({Lev(i), WallMoments(i, k)});
    Stages[std::size_t(s)].Load = 0;
    AnalyseWall();
    const double peak = own.beam.MaxMoment();
    int compared = 0;
    for (const auto& [level, moment] : loaded) {
        int i = 0;
        for (int j = 1; j <= CalcLevelCount && i == 0; ++j)
            if (Lev(j) == level) i = j;
        if (i == 0) continue;
        EXPECT_NEAR(moment - WallMoments(i, k), own.beam.MomentAt(own.top - level), tolerance * peak + 3) << "at " << level;
        ++compared;
    }
    EXPECT_GT(compared, 5);
    return peak;
}

}  // namespace

// The load the soil can hold, carried by supports that yield: the moments
// the load adds are the own elastic–plastic beam's, which past the soil's
// limits are well above what linear springs give (README: at -1000 the
// program printed 441 against 474-610 by own beams, at -1500 661.5 against
// about 1,510).
TEST(SoilCapacity, TheLoadsMomentsAreThoseOfTheOwnElasticPlasticBeam) {
    platform::testing::ScriptedBackend backend;
    for (const char* file : {"cantilever-load-500", "propped-reverse-load-1000", "propped-reverse-load-1500"})
        ExpectSpringBeamAsOwn("capacity-and-supports", file, 0.03);
    // Loads the wall model carried on springs that held whatever they were
    // pushed with: near the dredge of a deep dig the soil in front has no
    // passive resistance left beyond the retained active pressure, and the
    // load goes down to soil that has.
    std::printf("own beam under the load: %.1f %.1f\n",
                ExpectSpringBeamAsOwn("wall-model", "cantilever-forward-load-at-model-end-a", 0.03),
                ExpectSpringBeamAsOwn("wall-model", "load-at-dredge-b", 0.03));
    // Linear springs would give much less at -1500: the caps matter.
    ASSERT_TRUE(OpenCase("propped-reverse-load-1500"));
    const int s = LoadStage(), k = OrdinalOf(s);
    OwnLoadedBeam linear = OwnBeamUnderTheLoad(k, s);
    linear.beam.reserve = nullptr;
    linear.beam.reserveOut = nullptr;
    linear.beam.Solve();
    EXPECT_GT(StageResults[std::size_t(k)].MaxMoment, 1.5 * linear.beam.MaxMoment());
}

namespace {

struct ScanPoint {
    double load = 0;
    bool stands = false;
    double moment = 0, shear = 0, fos = 0;
};

// The loaded stage of `file` re-analysed with its load from `from` to `to`
// in `steps` steps.
std::vector<ScanPoint> ScanTheLoad(const std::string& file, double from, double to, int steps) {
    std::vector<ScanPoint> scan;
    if (!OpenCase(file)) return scan;
    const int s = LoadStage();
    for (int i = 0; i <= steps; ++i) {
        ScanPoint p;
        p.load = from + (to - from) * i / steps;
        Stages[std::size_t(s)].Load = static_cast<Single>(p.load);
        AnalyseWall();
        const int k = OrdinalOf(s);
        if (k == 0) return {};
        const StageResultRecord& r = StageResults[std::size_t(k)];
        p.stands = !IsSet(r.ForcesUndetermined);
        p.moment = r.MaxMoment;
        p.shear = r.MaxShear;
        p.fos = r.Fos;
        scan.push_back(p);
    }
    return scan;
}

// The largest change of the largest moment between neighbouring loads
// that stand, over the mean change: 1 where the forces grow evenly, more
// where they grow faster, and a leap shows as a step many times the mean.
double LargestJump(const std::vector<ScanPoint>& scan) {
    double largest = 0, total = 0;
    int steps = 0;
    for (std::size_t i = 1; i < scan.size() && scan[i].stands; ++i) {
        const double step = std::fabs(scan[i].moment - scan[i - 1].moment);
        largest = std::max(largest, step);
        total += step;
        ++steps;
    }
    return steps > 0 && total > 0 ? largest / (total / steps) : 0;
}

}  // namespace

// A load towards the retained soil below a single prop, from nil to past
// what the retained soil can hold: the moments rise with it, continuously
// and faster than linearly as the soil yields, and every load past the
// rigid-body limit of the wall turning about its prop on the reserves (by
// hand, about 1,780 kN/m at -9.5) is refused with the reason; none before
// it is. The largest step of the moment is a few times the mean (the
// yielded soil takes no more, the rest goes further down): no leap.
TEST(SoilCapacity, AScanOfTheLoadRisesContinuouslyToTheSoilsLimitAndIsRefusedPastIt) {
    platform::testing::ScriptedBackend backend;
    ASSERT_TRUE(OpenCase("propped-reverse-load-1000"));
    const int s = LoadStage(), k = OrdinalOf(s);
    const StageRecord& st = Stages[std::size_t(s)];
    const double limit = RigidLimit(Reserves{k}, st.PassiveSurfaceLevel, st.ToeLevel, st.Level - 0.002, -1, false,
                                    Props[1].Level - 0.002);
    EXPECT_NEAR(limit, 1780, 90);
    const std::vector<ScanPoint> scan = ScanTheLoad("propped-reverse-load-1000", 0, -2400, 96);
    ASSERT_EQ(scan.size(), 97u);
    for (std::size_t i = 1; i < scan.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "load " << scan[i].load);
        const double p = -scan[i].load;
        if (p < 0.98 * limit) {
            EXPECT_TRUE(scan[i].stands) << AnalysisWarningLable;
        }
        if (p > 1.02 * limit) {
            EXPECT_FALSE(scan[i].stands) << AnalysisWarningLable;
        }
        if (!scan[i].stands) {
            EXPECT_LT(scan[i].fos, 1) << "the factor beside the refusal is the one that refused";
            continue;
        }
        if (scan[i - 1].stands && i >= 2) {
            const double before = scan[i - 1].moment - scan[i - 2].moment, now = scan[i].moment - scan[i - 1].moment;
            EXPECT_GT(now, 0) << "the moment rises with the load";
            EXPECT_GE(now, 0.95 * before) << "and no slower as the soil yields";
        }
    }
    const double jump = LargestJump(scan);
    std::printf("largest step of the moment over the mean step, reverse load below a prop: %.2f\n", jump);
    EXPECT_LT(jump, 10);
}

// A cantilever's load near its toe from nil to past what the soil below
// the dredge holds: the forces rise continuously while it stands, and it is
// refused at every load the wall turning or sliding on the reserves cannot
// hold (by hand, the rigid-body limit).
TEST(SoilCapacity, ACantileversLoadNearTheToeIsRefusedPastWhatTheSoilHolds) {
    platform::testing::ScriptedBackend backend;
    ASSERT_TRUE(OpenCase("cantilever-load-500"));
    const int s = LoadStage(), k = OrdinalOf(s);
    const StageRecord& st = Stages[std::size_t(s)];
    const double limit = RigidLimit(Reserves{k}, st.PassiveSurfaceLevel, st.ToeLevel, st.Level - 0.002, 1, true);
    EXPECT_GT(limit, 500);
    EXPECT_LT(limit, 778) << "turning as well as sliding: less than the horizontal balance alone";
    const std::vector<ScanPoint> scan = ScanTheLoad("cantilever-load-500", 0, 1000, 100);
    ASSERT_EQ(scan.size(), 101u);
    for (std::size_t i = 1; i < scan.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "load " << scan[i].load);
        if (scan[i].load > 1.02 * limit) {
            EXPECT_FALSE(scan[i].stands);
        }
        if (!scan[i].stands) {
            EXPECT_FALSE(i + 1 < scan.size() && scan[i + 1].stands) << "refused from here on";
            continue;
        }
        EXPECT_GE(scan[i].moment, scan[i - 1].moment - 0.05);
    }
    const double jump = LargestJump(scan);
    std::printf("largest step of the moment over the mean step, cantilever load near the toe: %.2f\n", jump);
    EXPECT_LT(jump, 10);
}

// A load below the model's end of a cantilever in sand without a Young's
// modulus: no spring stands for the soil that would carry it, and it is not
// left out (the program printed M 2.2, V 12.0 and nothing below -2.25): the
// stage is refused with the reason.
TEST(SoilCapacity, ALoadBelowTheModelsEndOnSoilWithoutAModulusRefusesTheStage) {
    platform::testing::ScriptedBackend backend;
    ASSERT_TRUE(OpenCase("load-below-end-no-modulus"));
    const int k = AnalysedStageCount;
    ASSERT_GT(k, 0);
    EXPECT_TRUE(IsSet(StageResults[std::size_t(k)].ForcesUndetermined));
    EXPECT_TRUE(Warned("the load of 100.0 kN/m at -6.00 acts below the end of the wall model")) << AnalysisWarningLable;
    EXPECT_TRUE(Warned("no Young's modulus")) << AnalysisWarningLable;
}

// The driver exits 1 with no design for a refused stage, 0 for one that
// stands.
TEST(SoilCapacity, TheDriverExitsOneForARefusedStage) {
    namespace fs = std::filesystem;
    if (!fs::exists(shelltest::AnalyseTool())) GTEST_SKIP() << "no driver";
    const std::string dir = TARQ_SOURCE_DIR "/tests/data/cases/capacity-and-supports/";
    const fs::path home = shelltest::FreshFolder("soil-capacity");
    for (const auto& [file, status] : {std::pair<const char*, int>{"cantilever-load-2000.ryn", 1},
                                       {"propped-reverse-load-3000.ryn", 1},
                                       {"load-below-end-no-modulus.ryn", 1},
                                       {"propped-reverse-load-1000.ryn", 0}}) {
        const shelltest::Output r =
            shelltest::RunAnalyse(home, shelltest::Quote(dir + file) + " --design", shelltest::Stderr::Discard);
        EXPECT_EQ(r.status, status) << file << "\n" << r.text;
        if (status == 1) {
            EXPECT_EQ(r.text.find("\tpass"), std::string::npos) << file;
        }
    }
}

// The settling on elastic–plastic supports tells a support's push from the
// rounding of the solution by the size of everything the wall carries. A
// wall turning about its prop on one support with no reserve on either side,
// under two forces of 100 kN/m that balance: the solution leaves the support
// a push of 2e-12 kN/m, their rounding, and it stands elastic. A push of a
// ten-thousandth of a kN/m is no rounding: the support is held at its limit
// of nought, the wall has nothing elastic left, and no settled set is found.
// (Before, the allowance was that of the support's own push alone, 1e-12
// kN/m, and the rounding was taken for a push.)
TEST(SoilCapacity, ASupportPushedByTheRoundingOfWhatTheWallCarriesStandsWithinItsLimit) {
    WallFreedom freedom;
    freedom.kind = WallFreedom::kAboutProp;
    freedom.pivot = -5.7;
    SoilCellLimit cell;
    cell.top = -6.5;
    cell.bottom = -6.55;
    cell.y = -6.525;
    const std::vector<SoilCellLimit> cells{cell};
    const std::vector<double> stiffness{1000.0};
    for (const auto& [push, settles] : {std::pair{2e-12, true}, std::pair{1e-4, false}}) {
        SCOPED_TRACE(push);
        const SpringSolve solve = [push = push](const std::vector<char>&, const std::vector<double>&,
                                                std::vector<double>& displacement) {
            displacement.assign(1, -push / 1000.0);
            return true;
        };
        std::vector<char> yielded;
        std::vector<double> held;
        EXPECT_EQ(SettleOnSoil(freedom, cells, stiffness, solve, yielded, held, 200.0), settles);
        if (settles) {
            EXPECT_EQ(yielded.at(0), 0);
        }
    }
}
