// Projects in which the ground in front or behind the wall was not taken as
// it lies, and one whose prop pulls on the wall where only a warning said so.
//  - One propped wall moved by a datum (0, -10, +3.5, +10 m): a fill placed
//    in front (E 0 + 5000 kN/m2 per m) stiffened its springs by its depth
//    below level 0.00, so the same wall printed 39.0 / 32.2 / 43.9 / 45.1.
//    Its modulus grows from the fill's own top.
//  - 20 kPa on a fill at +1.0 (above the wall's top at 0.00) buried by more
//    fill to +2.0: the step at +1.0 was spread over the metre above it.
//  - A prop pulled 973 kN/m in one stage: the "Design" row showed 26.9.
// The figures are worked by hand: Rankine pressures of the fill, statics of
// the slices above the wall's top, and a beam on springs of the modulus.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/designrow.h"
#include "analysis/programstate.h"
#include "analysis/projectload.h"
#include "model/appstate.h"
#include "model/format.h"
#include "model/records.h"
#include "own_beam_on_springs.h"
#include "platform/testing/scripted.h"
#include "recording_target.h"
#include "report/outputdevice.h"
#include "report/report.h"
#include "report/wallpages.h"
#include "wall_report_items.h"

namespace {

bool OpenCase(const std::string& name) {
    ResetProgramState(ResetKind::ProgramStart);
    const std::string file = name + ".ryn";
    return static_cast<bool>(
        OpenProject(std::string(TARQ_SOURCE_DIR "/tests/data/cases/capacity-and-supports/") + file, file));
}

int OrdinalOf(int stage) {
    for (int k = 1; k <= AnalysedStageCount; ++k)
        if (StageResults[std::size_t(k)].StageNumber == stage) return k;
    return 0;
}

// The first and the last index of a level in the list (0 when none).
std::pair<int, int> IndexesOf(double level) {
    int first = 0, last = 0;
    for (int i = 1; i <= CalcLevelCount; ++i)
        if (std::fabs(CalcLevels[std::size_t(i)].Level - level) < 1e-4) {
            if (first == 0) first = i;
            last = i;
        }
    return {first, last};
}

constexpr double kPi = 3.14159265358979;
double RankineKa(double phiDegrees) {
    const double s = std::sin(phiDegrees * kPi / 180);
    return (1 - s) / (1 + s);
}

}  // namespace

// Stage 4 places the fill in front to -3.5 (dug to -5.0 before), stage 5 a
// load of 30 kN/m at -3.6, 0.1 m below the fill's top. The load rests on the
// springs of the soil in front (k = E / L, L the 6.5 m from the dredge to the
// toe): the fill from its top, E = 5000 (d - 3.5) down to -5.0, the sand
// E = 20000 + 3000 d below (its top at 0.00), d the depth below the top.
// Stage 4 is the stage without the load: what stage 5 adds to its moment
// below the prop is the load alone on that beam, with the prop rigid. At
// every datum the rows are the same.
TEST(GroundInFrontCases, AFillsModulusGrowsFromItsOwnTopAtEveryDatum) {
    platform::testing::ScriptedBackend backend;
    Beam beam;
    beam.length = 10;
    beam.ei = 1.05e5;  // the file's own: E 2.1e8 kN/m2, I 5e-4 m4 per m
    beam.pressure = [](double) { return 0.0; };
    beam.springsFrom = 3.5;
    beam.stiffness = [](double d) { return (d < 5.0 ? 5000.0 * (d - 3.5) : 20000.0 + 3000.0 * d) / 6.5; };
    beam.prop = 1.002;  // on its joint 2 mm below
    beam.loads = {{3.602, 30.0}};
    beam.Solve();

    struct Datum {
        const char* name;
        double shift;
    };
    const Datum datums[] = {{"fill-modulus-datum-0", 0}, {"fill-modulus-datum-minus10", -10},
                            {"fill-modulus-datum-plus3.5", 3.5}, {"fill-modulus-datum-plus10", 10}};
    double moment0 = 0, shear0 = 0, prop0 = 0;
    for (const Datum& d : datums) {
        SCOPED_TRACE(d.name);
        ASSERT_TRUE(OpenCase(d.name));
        // The stiffness the file holds (the beam's), entered, whatever
        // section table another test left loaded (with one, the file's
        // sheet pile would give its own): the wall on the springs bends by it.
        DeflectionData.WallStiffnessOption = 1;
        DeflectionData.WallE = 2.1e8f;
        DeflectionData.WallI = 5e-4f;
        AnalyseWall();
        const int k4 = OrdinalOf(4), k5 = OrdinalOf(5);
        ASSERT_GT(k4, 0);
        ASSERT_GT(k5, 0);
        const StageResultRecord& r = StageResults[std::size_t(k5)];
        ASSERT_FALSE(IsSet(r.ForcesUndetermined)) << AnalysisWarningLable;
        if (d.shift == 0) {
            moment0 = r.MaxMoment;
            shear0 = r.MaxShear;
            prop0 = r.PropForces[1];
        } else {
            EXPECT_NEAR(r.MaxMoment, moment0, 0.05);
            EXPECT_NEAR(r.MaxShear, shear0, 0.05);
            EXPECT_NEAR(r.PropForces[1], prop0, 0.05);
        }
        // The load's share below the prop: stage 5 less stage 4, against
        // the beam, down the embedded length where the springs carry it.
        for (double depth : {2.0, 3.0, 3.5, 4.0, 4.5, 5.0, 6.0, 7.0}) {
            const auto [i, last] = IndexesOf(d.shift - depth);
            ASSERT_GT(i, 0) << depth;
            const double added = WallMoments(last, k5) - WallMoments(last, k4);
            EXPECT_NEAR(added, beam.MomentAt(depth), 0.5 + 0.03 * std::fabs(beam.MomentAt(depth))) << depth;
        }
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// Fill (phi' 35, gamma 18, Rankine Ka = 0.2710) to +1.0, 20 kPa on it, then
// fill to +2.0 (a); or the fill to +2.0 first and the 20 kPa at +1.0 placed
// already buried (c): stage 6 of both is the same ground. Above +1.0 the
// vertical stress is that of the fill alone, 18 kPa at +1.0; below it 38.
// The active pressure Ka x 18 z is below the minimum fluid pressure 5 z over
// the metre above +1.0, which then holds: 0 -> 5 kPa, 2.5 kN/m. Below +1.0:
// Ka x 38 = 10.30 -> Ka x 56 = 15.18 at the wall's top 0.00. At the top the
// wall carries by statics V = 2.5 + 47 Ka = 15.24 kN/m and
// M = 2.5 x 4/3 + Ka (38 / 2 + 18 / 6) = 3.33 + 22 Ka = 9.30 kNm/m (the
// stress spread over the metre above +1.0 gave 17.9 and 12.8). The
// surcharge placed on the ground at +2.0 (b) steps the stress there, as it
// did; and where it lay on the ground at +1.0 (stage 5 of a) it acts from
// there down, nothing above.
TEST(GroundInFrontCases, ASurchargeBuriedByAFillStepsThePressureAtItsLevel) {
    platform::testing::ScriptedBackend backend;
    const double ka = RankineKa(35);
    const double shearAtTop = 2.5 + 47 * ka, momentAtTop = 2.5 * 4 / 3 + 22 * ka;
    for (const char* name : {"buried-surcharge-a", "buried-surcharge-c"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(OpenCase(name));
        const int k = OrdinalOf(6);
        ASSERT_GT(k, 0);
        const auto [upper, lower] = IndexesOf(1.0);
        ASSERT_GT(upper, 0);
        ASSERT_LT(upper, lower) << "the step's level stands twice";
        EXPECT_NEAR(LevelResults(upper, k).ActiveEffectiveStress, 18.0, 0.01);
        EXPECT_NEAR(LevelResults(lower, k).ActiveEffectiveStress, 38.0, 0.01);
        EXPECT_NEAR(LevelResults(upper, k).ActivePressure, 5.0, 0.01);
        EXPECT_NEAR(LevelResults(lower, k).ActivePressure, 38 * ka, 0.01);
        const int top = IndexesOf(0.0).second;
        ASSERT_GT(top, 0);
        EXPECT_NEAR(std::fabs(WallShears(top, k)), shearAtTop, 0.05);
        EXPECT_NEAR(WallMoments(top, k), momentAtTop, 0.05);
    }
    // Stage 5 of (a): the 20 kPa on the ground at +1.0, nothing above it
    // (the level +2.0 that the later fill puts in carries no ramp of it):
    // V = Ka (20 + 38) / 2 = 7.86 kN/m and M = Ka (20 / 2 + 18 / 6) = 3.52
    // kNm/m at the top (it printed 10.5 and 7.1).
    ASSERT_TRUE(OpenCase("buried-surcharge-a"));
    {
        const int k = OrdinalOf(5), top = IndexesOf(0.0).second;
        ASSERT_GT(k, 0);
        ASSERT_GT(top, 0);
        EXPECT_NEAR(std::fabs(WallShears(top, k)), 29 * ka, 0.05);
        EXPECT_NEAR(WallMoments(top, k), 13 * ka, 0.05);
    }
    // The surcharge on the ground: 20 kPa from +2.0 down, 38 at +1.0.
    ASSERT_TRUE(OpenCase("buried-surcharge-b"));
    const int k = OrdinalOf(6);
    ASSERT_GT(k, 0);
    const auto [upper, lower] = IndexesOf(2.0);
    ASSERT_GT(upper, 0);
    EXPECT_NEAR(LevelResults(lower, k).ActiveEffectiveStress, 20.0, 0.01);
    EXPECT_NEAR(LevelResults(IndexesOf(1.0).first, k).ActiveEffectiveStress, 38.0, 0.01);
    ResetProgramState(ResetKind::ProgramStart);
}

// One prop at -1.0; stage 4 a load of -1000 kN/m at -1.0004, 0.4 mm below
// it: the rigid prop takes the load less the push of the ground it held in
// stage 3 (26.9 kN/m there), about -973 kN/m. The "Design" row shows the
// compression and the pull; the frame design keeps the compression.
TEST(GroundInFrontCases, APropsPullIsShownWhereverItsDesignForceIs) {
    platform::testing::ScriptedBackend backend;
    RecordingDevices devices;
    ASSERT_TRUE(OpenCase("prop-pulled-design-row"));
    const int k3 = OrdinalOf(3), k4 = OrdinalOf(4);
    ASSERT_GT(k3, 0);
    ASSERT_GT(k4, 0);
    const double pushed = StageResults[std::size_t(k3)].PropForces[1];
    const double pulled = StageResults[std::size_t(k4)].PropForces[1];
    EXPECT_GT(pushed, 20);
    EXPECT_NEAR(pulled, -1000 + pushed, 1.0);
    EXPECT_NEAR(PropDesignPull(1), pulled, 1e-4);
    // The frame design takes the largest compression.
    EXPECT_NEAR(Props[1].BasicLoad, pushed, 1e-4);

    const std::string compression = FormatNumber(static_cast<Single>(pushed), "#####0.0");
    const std::string pull = FormatNumber(static_cast<Single>(pulled), "#####0.0");
    ASSERT_EQ(pull.front(), '-');
    const std::vector<std::string> design = ResultRowTexts(AnalysedStageCount + 1);
    ASSERT_GE(design.size(), 6u);
    EXPECT_EQ(design[5], compression + " / " + pull);

    // The envelope table of the report shows the same.
    SelectWallItems({&ProjectHeaderRecord::PrintSelEnvelope});
    OutputDevice = DevicePrinter;
    AbortPrinting = 0;
    PrepareReport();
    PrintReport();
    bool enveloped = false;
    for (const RecordedOp& o : devices.printer.OfKind(RecordedOp::Kind::Text))
        enveloped = enveloped || o.text == compression + " / " + pull;
    EXPECT_TRUE(enveloped);

    // The brief: the compression on the "Design" line, the pull on its own
    // line under it.
    devices.printer.ops.clear();
    ASSERT_TRUE(PrintBrief());
    bool tensionLine = false, pullPrinted = false;
    for (const RecordedOp& o : devices.printer.OfKind(RecordedOp::Kind::Text)) {
        tensionLine = tensionLine || o.text == "Tension";
        pullPrinted = pullPrinted || o.text == pull;
    }
    EXPECT_TRUE(tensionLine);
    EXPECT_TRUE(pullPrinted);
    ResetProgramState(ResetKind::ProgramStart);
}
