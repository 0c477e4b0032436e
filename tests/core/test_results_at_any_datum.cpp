// The results of a project do not depend on the datum of its levels: each
// pair of projects below is one wall, every level of the second moved by a
// whole number of metres, and every stage must print the same row.
//
// datum-a / datum-b (moved by -37 m): a cofferdam dug in stages to -13.25
// under four props, its excavation kept flooded to the retained water level.
// The water stands at the same level on both sides, so its pressure is
// 13.5 (w - z) on each (10 kN/m3 factored by 1.35) and cancels; the retained
// clay pulls away from the wall above the dredge (its crack holds that same
// water), so the soil pushes nothing there. The nett pressure above the
// dredge is nil, and the wall and its props carry nothing: every moment,
// shear and prop force is 0.0 in every stage. At -37 m the two water
// pressures, worked out along two paths (the crack's and the water table's),
// came out a digit apart in single precision: a nett of 1.5e-5 kN/m2 just
// below the lowest prop turned the wall about that prop with a "moment" of a
// rounding, moved the level of a factor of 1 in stage 11 from -10.01 to
// -10.25, and the wall model carried the passive push down there: the prop
// at -46.50 pulled 0.2 kN/m and the run failed.
//
// datum2-a / datum2-b (moved by +10 m): a cantilever dug to -2.25 in clay
// whose crack opens to 1.1547 m below the ground and holds 10 x 1.1547 =
// 11.547 kN/m2 of water at its foot, which presses on below it. The minimum
// fluid pressure, 5 kN/m3 x depth, reaches the same 11.547 kN/m2 at 2.3094 m,
// a level of the list: there the two are one value, and the pressure keeps
// its kind (the crack's water). Which of the two came out a digit larger
// turned on the datum, and with it on which side of the stability check the
// pressure at that level counted (water with what disturbs, soil with what
// restores): stage 2 printed a factor of 29.33 or 30.48 and toes 5 cm apart.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../level_at.h"
#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "analysis/projectload.h"
#include "model/appstate.h"
#include "model/records.h"
#include "platform/testing/scripted.h"

namespace {

// What a stage's row prints, with its levels taken back to the first
// project's datum.
struct Row {
    int stage = 0;
    bool forcesKnown = false;
    double fos = 0, toe = 0, moment = 0, shear = 0;
    std::vector<double> props;
};

std::vector<Row> RowsOf(const char* name, double datum) {
    ResetProgramState(ResetKind::ProgramStart);
    const std::string path = std::string(TARQ_SOURCE_DIR "/tests/data/cases/wall-model/") + name;
    EXPECT_TRUE(OpenProject(path, name)) << path;
    EXPECT_FALSE(IsSet(AnalysisFailed)) << name;
    std::vector<Row> rows;
    for (int k = 1; k <= AnalysedStageCount + 1; ++k) {
        const StageResultRecord& r = StageResults[std::size_t(k)];
        Row row;
        row.stage = r.StageNumber;
        row.forcesKnown = !IsSet(r.ForcesUndetermined);
        row.fos = r.Fos;
        row.toe = r.RequiredToeLevel == kNotDetermined ? kNotDetermined : r.RequiredToeLevel - datum;
        row.moment = r.MaxMoment;
        row.shear = r.MaxShear;
        for (int j = 1; j <= ProjectHeader.PropCount; ++j) row.props.push_back(r.PropForces[std::size_t(j)]);
        rows.push_back(row);
    }
    return rows;
}

bool AnyTension() {
    for (const std::string& line : PropForceWarnings())
        if (line.find("pulls on the wall") != std::string::npos) return true;
    return false;
}

// The rows agree to what they print: factors to 0.01 (single precision may
// move the last digit), levels to the centimetre, forces to 0.1.
void ExpectSameRows(const std::vector<Row>& a, const std::vector<Row>& b, const char* pair) {
    ASSERT_EQ(a.size(), b.size()) << pair;
    for (std::size_t k = 0; k < a.size(); ++k) {
        SCOPED_TRACE(std::string(pair) + " stage " + std::to_string(a[k].stage));
        EXPECT_EQ(a[k].stage, b[k].stage);
        EXPECT_TRUE(a[k].forcesKnown);
        EXPECT_TRUE(b[k].forcesKnown);
        EXPECT_NEAR(b[k].fos, a[k].fos, 0.006 + 1e-5 * std::fabs(a[k].fos));
        EXPECT_NEAR(b[k].toe, a[k].toe, 0.006);
        EXPECT_NEAR(b[k].moment, a[k].moment, 0.06);
        EXPECT_NEAR(b[k].shear, a[k].shear, 0.06);
        ASSERT_EQ(a[k].props.size(), b[k].props.size());
        for (std::size_t j = 0; j < a[k].props.size(); ++j) EXPECT_NEAR(b[k].props[j], a[k].props[j], 0.06);
    }
}

}  // namespace

TEST(ResultsAtAnyDatum, FloodedCofferdamCarriesNothingAtEitherDatum) {
    platform::testing::ScriptedBackend backend;
    const std::vector<Row> a = RowsOf("datum-a.ryn", 0);
    EXPECT_FALSE(AnyTension());
    const std::vector<Row> b = RowsOf("datum-b.ryn", -37);
    EXPECT_FALSE(AnyTension());
    ExpectSameRows(a, b, "datum-a/-b");
    // By hand: the nett above the dredge is nil, so nothing loads the wall.
    for (const std::vector<Row>* rows : {&a, &b})
        for (const Row& r : *rows) {
            SCOPED_TRACE("stage " + std::to_string(r.stage));
            EXPECT_NEAR(r.moment, 0, 0.05);
            EXPECT_NEAR(r.shear, 0, 0.05);
            for (double p : r.props) EXPECT_NEAR(p, 0, 0.05);
        }
    // Stage 11 stands on its dredge at -10.00 (-47.00): nothing asks for
    // embedment below it but the digits of its first step.
    const Row& s11a = a[6];
    ASSERT_EQ(s11a.stage, 11);
    EXPECT_NEAR(s11a.toe, -10.0, 0.015);
    ResetProgramState(ResetKind::ProgramStart);
}

TEST(ResultsAtAnyDatum, CrackWaterMeetingTheMinimumFluidKeepsItsKindAtEitherDatum) {
    platform::testing::ScriptedBackend backend;
    struct Pair {
        const char* file;
        double datum;
    };
    std::vector<std::vector<Row>> rows;
    for (const Pair& p : {Pair{"datum2-a.ryn", 0}, Pair{"datum2-b.ryn", 10}}) {
        rows.push_back(RowsOf(p.file, p.datum));
        SCOPED_TRACE(p.file);
        // The warning of a negative nett passive resistance came only from
        // the level counted as soil.
        EXPECT_EQ(AnalysisWarningLable.find("nett available passive resistance is negative"), std::string::npos);
        // Stage 2 (column 2): at 2.3094 m below the ground, where the minimum
        // fluid 5 x 2.3094 meets the crack's water 10 x 1.1547 = 11.547 kN/m2,
        // the pressure is the crack's water at both copies of the level.
        const int at = LevelAt(p.datum - 2.0 * 1.1547005, 2e-4);
        ASSERT_GT(at, 0);
        const Single z = CalcLevels[std::size_t(at)].Level;
        for (int i = at; i <= CalcLevelCount && CalcLevels[std::size_t(i)].Level == z; ++i) {
            EXPECT_EQ(LevelResults(i, 2).Marker.str(), "t") << i;
            EXPECT_NEAR(LevelResults(i, 2).ActiveWater, 11.547, 2e-3) << i;
            EXPECT_NEAR(LevelResults(i, 2).ActivePressure, 0, 1e-6) << i;
        }
    }
    ExpectSameRows(rows[0], rows[1], "datum2-a/-b");
    ResetProgramState(ResetKind::ProgramStart);
}
