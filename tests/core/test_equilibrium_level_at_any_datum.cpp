// The level at which a cantilever is in moment equilibrium (the end of its
// wall model) does not depend on where the datum lies.
//
// The depth search steps down a slice and back up by 2 mm and stops at the
// first trial point at which the wall stands. Its moments come from
// pressures held in single precision, whose last digits change when the
// whole project moves up or down by whole metres; where the factor at a
// trial point lies within those digits of 1, the two datums stop a whole
// step apart, and the model's end with them. Below the end the moment grows
// by the toe shear per metre, so 2 mm of end moves the diagrams there by a
// third of a kNm/m on a wall that carries 340 kN/m. The end is the root of
// the moment balance inside the last step, which those digits move only by
// micrometres.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "datum_shift.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "loaded_project_at_datum.h"
#include "random_wall.h"

namespace {

struct StageForces {
    int stage = 0;
    bool none = false;  // no level of equilibrium (nothing disturbs the wall)
    double equilibrium = 0, maxShear = 0;
    std::vector<double> levels, moments;
};

std::vector<StageForces> Analyse(int seed, int metres) {
    platform::testing::ScriptedBackend backend;
    LoadedProjectAtDatum(seed, metres);
    AnalyseWall();
    std::vector<StageForces> out;
    for (int k = 1; k <= AnalysedStageCount; ++k) {
        const StageResultRecord& r = StageResults[std::size_t(k)];
        StageForces s;
        s.stage = r.StageNumber;
        s.none = r.FosOneToeLevel == kNotDetermined;
        s.equilibrium = static_cast<double>(r.FosOneToeLevel) - metres;
        s.maxShear = IsSet(r.ForcesUndetermined) ? -1 : r.MaxShear;
        for (int i = 1; i <= CalcLevelCount; ++i) {
            s.levels.push_back(static_cast<double>(CalcLevels[std::size_t(i)].Level) - metres);
            s.moments.push_back(WallMoments(i, k));
        }
        out.push_back(s);
    }
    ResetProgramState(ResetKind::ProgramStart);
    return out;
}

// Two projects found one step apart: seed 642 stage 7 (at datum 0 and 3 m
// up: the end at -14.7304 and -14.7324, the moment at -14.75 -3.30 and
// -2.97 kNm/m) and seed 754 stage 2 (100 m up: the largest shear 70.01 and
// 70.56 kN/m). Every stage of each now ends within a few micrometres and
// carries the same forces to a hundredth.
TEST(EquilibriumLevelAtAnyDatum, ACantileverEndsAtTheSameLevelWhereverTheDatumLies) {
    struct Case {
        int seed, metres;
    };
    for (const Case c : {Case{642, 3}, Case{754, 100}, Case{642, -37}}) {
        SCOPED_TRACE("seed " + std::to_string(c.seed) + " moved " + std::to_string(c.metres) + " m");
        const std::vector<StageForces> a = Analyse(c.seed, 0), b = Analyse(c.seed, c.metres);
        ASSERT_EQ(a.size(), b.size());
        ASSERT_GE(a.size(), 2u);
        for (std::size_t s = 0; s < a.size(); ++s) {
            SCOPED_TRACE("stage " + std::to_string(a[s].stage));
            EXPECT_EQ(a[s].none, b[s].none);
            if (!a[s].none) { EXPECT_NEAR(a[s].equilibrium, b[s].equilibrium, 1e-4); }
            EXPECT_NEAR(a[s].maxShear, b[s].maxShear, 0.01);
            if (a[s].levels.size() != b[s].levels.size()) continue;
            for (std::size_t i = 0; i < a[s].levels.size(); ++i) {
                if (std::fabs(a[s].levels[i] - b[s].levels[i]) > 1e-4) continue;
                EXPECT_NEAR(a[s].moments[i], b[s].moments[i], 0.01) << "at " << a[s].levels[i];
            }
        }
    }
}

// Seed 1266, stage 13: a 27.7 m wall of EI 105,000 kNm2/m (E 2.1e8, I 5e-4)
// dug to -11.14 as a cantilever carries 5,507 kNm/m. By the moment-area
// rule its top turns by the area of its moment diagram over EI, some 0.56
// rad, and moves metres: far beyond the small deflections of a beam model.
// (Stage 14, dug to -11.97, was the one bent so far, 5,380 kNm/m and 9.56 m
// at its top, until the crack in the soil of c' 42 kPa under its two
// granular strata was counted: its water from the retained surface, some
// 60 kPa at the soil's foot at -3.78, leaves that stage short of a factor
// of 1, 0.96, with no wall forces; at datum 0 its deflections read 9.6 m
// once, 37 m down nothing.) Stage 13 has no deflections, nor has stage 12
// before it (3,287 kNm/m, turned 0.27 rad), on which they build.
TEST(EquilibriumLevelAtAnyDatum, AWallBentFarBeyondABeamsSmallDeflectionsHasNone) {
    platform::testing::ScriptedBackend backend;
    LoadedProjectAtDatum(1266, 0);
    AnalyseWall();
    int column = 0;
    for (int k = 1; k <= AnalysedStageCount; ++k)
        if (StageResults[std::size_t(k)].StageNumber == 13) column = k;
    ASSERT_GT(column, 0);
    const StageResultRecord& r = StageResults[std::size_t(column)];
    ASSERT_FALSE(IsSet(r.ForcesUndetermined));
    double area = 0;
    for (int i = 1; i < CalcLevelCount; ++i) {
        const double dz = static_cast<double>(CalcLevels[std::size_t(i)].Level) - CalcLevels[std::size_t(i) + 1].Level;
        area += (static_cast<double>(WallMoments(i, column)) + WallMoments(i + 1, column)) / 2 * dz;
    }
    const double ei = static_cast<double>(DeflectionData.WallE) * DeflectionData.WallI;
    EXPECT_NEAR(ei, 105000, 1);
    EXPECT_GT(std::fabs(area) / ei, 0.3);
    EXPECT_TRUE(IsSet(r.DeflectionsUndetermined));
    for (int i = 1; i <= CalcLevelCount; ++i) EXPECT_EQ(WallDeflections(i, column), 0.0f) << i;
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace
