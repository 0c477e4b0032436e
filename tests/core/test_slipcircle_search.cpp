// The slip circle search: the grid of centres, the choice of the critical
// slip, the growth of the grid, the naming of the slip stage, and inputs that
// must not upset it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "analysis/programstate.h"
#include "analysis/projectload.h"
#include "model/projectfile.h"
#include "model/format.h"
#include "slip_fixture.h"
#include "slipcircle/sliptab_rules.h"

namespace {

constexpr double kPi = 3.14159265358979;

// The factor of safety of a circle through the toe (-10) of a wall with the
// ground at 0 behind it and -5 in front, in clay of c = 50 kPa, gamma = 20,
// worked without slices (see test_slipcircle.cpp):
//   F = c R^2 theta / (gamma M), M = the moment of the slipped mass about the
//   centre per unit weight, theta the angle of the arc in the ground.
double ClayFactor(double a, double b) {
    const double R = std::hypot(a, b + 10);
    const double uA = -std::sqrt(R * R - b * b), uP = std::sqrt(R * R - (b + 5) * (b + 5));
    auto term = [&](double g, double u) { return -(g - b) * u * u / 2 + std::pow(R * R - u * u, 1.5) / 3; };
    const double M = term(0, -a) - term(0, uA) + term(-5, uP) - term(-5, -a);
    const double theta = std::atan2(-5 - b, uP) - std::atan2(-b, uA);
    return 50 * R * R * theta / (20 * M);
}

class SlipSearch : public SlipStage {
protected:
    void Grid(Single xMin, Single xMax, Single xStep, Single yMin, Single yMax, Single yStep) {
        SlipInput.GridXMin = xMin;
        SlipInput.GridXMax = xMax;
        SlipInput.GridXStep = xStep;
        SlipInput.GridYMin = yMin;
        SlipInput.GridYMax = yMax;
        SlipInput.GridYStep = yStep;
    }
    // The invariants every search leaves at the steps it took, and no factor
    // that is not a number.
    void ExpectConsistentGrid() {
        ASSERT_EQ(SlipCount, static_cast<Long>(SlipGridColumns) * SlipGridRows);
        ASSERT_EQ(Slips.size(), static_cast<std::size_t>(SlipCount) + 1);
        EXPECT_NEAR(SlipGridRight - SlipGridLeft, (SlipGridColumns - 1) * ::SlipSearch.input.GridXStep, 1e-4);
        EXPECT_NEAR(SlipGridTop - SlipGridBottom, (SlipGridRows - 1) * ::SlipSearch.input.GridYStep, 1e-4);
        EXPECT_EQ(SlipGridCount(SlipGridRight - SlipGridLeft, ::SlipSearch.input.GridXStep), SlipGridColumns);
        EXPECT_EQ(SlipGridCount(SlipGridTop - SlipGridBottom, ::SlipSearch.input.GridYStep), SlipGridRows);
        EXPECT_EQ(Slips[0].FOS, 0.0f);
        EXPECT_EQ(Slips[0].Radius, 0.0f);
        for (Long i = 1; i <= SlipCount; ++i) {
            const SlipRecord& s = Slips[i];
            const int column = static_cast<int>((i - 1) % SlipGridColumns), row = static_cast<int>((i - 1) / SlipGridColumns);
            EXPECT_NEAR(s.CentreX, SlipGridLeft + column * ::SlipSearch.input.GridXStep, 1e-4) << i;
            EXPECT_NEAR(s.CentreY, SlipGridBottom + row * ::SlipSearch.input.GridYStep, 1e-4) << i;
            EXPECT_TRUE(std::isfinite(s.FOS)) << i;
            EXPECT_GE(s.FOS, 0.0f) << i;
            EXPECT_GE(s.CentreY, Stage().ActiveSurfaceLevel) << i;
            EXPECT_GE(s.CentreY, Stage().PassiveSurfaceLevel) << i;
        }
        EXPECT_TRUE(IsCurrent(kSlipResults));
    }
};

// Columns from the minimum by whole steps up to the maximum.
TEST_F(SlipSearch, GridFitsWholeSteps) {
    struct Case {
        Single xMin, xMax, xStep;
        int columns;
        Single right;
    };
    const Case cases[] = {
        {0, 2, 2, 2, 2},        // 0 and 2
        {0, 3, 2, 2, 2},        // 4 would pass 3
        {0, -1, 2, 1, 0},       // maximum below the minimum: one column
        {-0.3f, 0, 0.1f, 4, 0},  // 0.3 / 0.1 is a hair under 3 in single precision
        {1, 1.25f, 0.05f, 3, 1.2f},  // the step is searched at 0.1
    };
    for (const Case& k : cases) {
        Grid(k.xMin, k.xMax, k.xStep, 1, 1, 1);
        AnalyseSlipCircles();
        EXPECT_EQ(SlipGridColumns, k.columns) << k.xMin << " " << k.xMax << " " << k.xStep;
        EXPECT_NEAR(SlipGridRight, k.right, 1e-5);
        EXPECT_EQ(SlipGridRows, 1);
        ExpectConsistentGrid();
    }
    EXPECT_EQ(::SlipSearch.input.GridXStep, 0.1f);
    EXPECT_EQ(SlipInput.GridXStep, 0.05f);  // the input as entered
    // No slice count given: 10, stored back.
    SlipInput.MinSlices = 0;
    AnalyseSlipCircles();
    EXPECT_EQ(SlipInput.MinSlices, 10);
    // Each side's extent over w = (active + passive) / 10, rounded up.
    EXPECT_GE(SliceCount, 10);
    EXPECT_LE(SliceCount, 11);
}

// The search of a grid far from the minimum grows it, one column or row at a
// time, until the minimum lies inside; the critical centre is then within a
// step of the lowest factor of a scan of every 5 cm by the closed form.
TEST_F(SlipSearch, AutomaticExtensionFindsTheMinimumOfAFineScan) {
    double best = 1e9, bestX = 0, bestY = 0;
    for (int i = -120; i <= 120; ++i)
        for (int j = 0; j <= 240; ++j) {
            const double f = ClayFactor(i * 0.05, j * 0.05);
            if (f < best) {
                best = f;
                bestX = i * 0.05;
                bestY = j * 0.05;
            }
        }
    // The minimum of this section lies near (0, 2.95) with F = 2.777.
    EXPECT_NEAR(best, 2.777, 0.001);
    Grid(3, 5, 1, 7, 9, 1);
    SlipInput.AutoExtendGrid = kTrue;
    AnalyseSlipCircles();
    ExpectConsistentGrid();
    ASSERT_GT(CriticalSlip, 0);
    const SlipRecord& c = Slips[CriticalSlip];
    EXPECT_LE(std::fabs(c.CentreX - bestX), 1.0) << c.CentreX;
    EXPECT_LE(std::fabs(c.CentreY - bestY), 1.0) << c.CentreY;
    EXPECT_NEAR(c.FOS, ClayFactor(c.CentreX, c.CentreY), 0.003 * c.FOS);
    EXPECT_LT(SlipGridLeft, 3.0f);
    // The critical slip lies inside the grid (or in a bottom row that may not go lower).
    const int column = static_cast<int>((CriticalSlip - 1) % SlipGridColumns) + 1;
    EXPECT_GT(column, 1);
    EXPECT_LT(column, SlipGridColumns);
    // The slices left behind are those of the critical slip.
    EXPECT_NEAR(Slices[1].X1, -c.ActiveExtent, 1e-4);
    EXPECT_NEAR(Slices[SliceCount].X2, c.PassiveEndX, 1e-4);
    // Every centre of the grid searched has its own factor (kept circles are not re-evaluated).
    for (Long i = 1; i <= SlipCount; ++i)
        EXPECT_NEAR(Slips[i].FOS, ClayFactor(Slips[i].CentreX, Slips[i].CentreY), 0.004 * Slips[i].FOS) << i;
    EXPECT_TRUE(backend.Messages().empty());
}

// Neither cohesion nor friction: every circle has the factor 0, and the first
// of the equal minima in grid order (lowest row, then furthest left) is critical.
TEST_F(SlipSearch, FirstOfEqualMinimaIsCritical) {
    Soil(1, 0, 20, 0, 0);
    Grid(-2, 2, 1, 1, 3, 1);
    for (Integer method : {0, 1}) {
        SlipInput.Method = method;
        AnalyseSlipCircles();
        ExpectConsistentGrid();
        EXPECT_EQ(SlipCount, 15);
        EXPECT_EQ(CriticalSlip, 1);
        EXPECT_EQ(Slips[1].FOS, 0.0f);
    }
}

// ExtendSlipGrid on a 3 x 3 grid (columns at 0, 1, 2; rows at 5, 6, 7) whose
// factors are their indexes, with the critical slip placed by hand.
TEST_F(SlipSearch, ExtensionRules) {
    struct Case {
        const char* what;
        Long critical;
        Single passiveSurface;
        int columns, rows;
        Single left, bottom, top;
        Long oldOne;  // where entry 1 of the old grid went (0: no extension)
    };
    const Case cases[] = {
        {"corner bottom left: a column on the left first", 1, -5, 4, 3, -1, 5, 7, 2},
        {"corner bottom right: a column on the right", 3, -5, 4, 3, 0, 5, 7, 1},
        {"bottom row: a row below", 2, -5, 3, 4, 0, 4, 7, 4},
        {"bottom row, the row below under the passive ground: none", 2, 4.5f, 3, 3, 0, 5, 7, 0},
        {"top row: a row above", 8, -5, 3, 4, 0, 5, 8, 1},
        {"inside: none", 5, -5, 3, 3, 0, 5, 7, 0},
        {"no critical slip: a row above", 0, -5, 3, 4, 0, 5, 8, 1},
    };
    SlipInput.AutoExtendGrid = kTrue;
    SlipInput.GridXStep = SlipInput.GridYStep = 1;
    for (const Case& k : cases) {
        Stage().PassiveSurfaceLevel = k.passiveSurface;
        SlipGridColumns = SlipGridRows = 3;
        SlipGridLeft = 0;
        SlipGridRight = 2;
        SlipGridBottom = 5;
        SlipGridTop = 7;
        SlipCount = 9;
        Slips.assign(10, SlipRecord{});
        for (Long i = 1; i <= 9; ++i) Slips[i].FOS = static_cast<Single>(i);
        CriticalSlip = k.critical;
        ::SlipSearch.input = SlipInput;  // as the search takes them
        ExtendSlipGrid();
        SCOPED_TRACE(k.what);
        EXPECT_EQ(SlipGridColumns, k.columns);
        EXPECT_EQ(SlipGridRows, k.rows);
        EXPECT_EQ(SlipGridLeft, k.left);
        EXPECT_EQ(SlipGridBottom, k.bottom);
        EXPECT_EQ(SlipGridTop, k.top);
        EXPECT_EQ(SlipGridExtended, k.oldOne ? kTrue : kFalse);
        EXPECT_EQ(SlipCount, static_cast<Long>(k.columns) * k.rows);
        if (!k.oldOne) continue;
        // The kept circles keep their factors at their new places; the new
        // ones wait with 0 for the next pass.
        int kept = 0, fresh = 0;
        for (Long i = 1; i <= SlipCount; ++i) (Slips[i].FOS == 0 ? fresh : kept)++;
        EXPECT_EQ(kept, 9);
        EXPECT_EQ(fresh, SlipCount - 9);
        EXPECT_EQ(Slips[k.oldOne].FOS, 1.0f);
        EXPECT_TRUE(SavedSlips.empty());
    }
    // A single row whose row below would lie under the ground grows upwards.
    Stage().PassiveSurfaceLevel = -5;
    Stage().ActiveSurfaceLevel = 4.5f;
    SlipGridRows = 1;
    SlipGridColumns = 3;
    SlipGridBottom = SlipGridTop = 5;
    SlipCount = 3;
    Slips.assign(4, SlipRecord{});
    CriticalSlip = 2;
    ExtendSlipGrid();
    EXPECT_EQ(SlipGridRows, 2);
    EXPECT_EQ(SlipGridTop, 6.0f);
    // Off: never.
    SlipInput.AutoExtendGrid = kFalse;
    ::SlipSearch.input = SlipInput;
    CriticalSlip = 0;
    ExtendSlipGrid();
    EXPECT_EQ(SlipGridExtended, kFalse);
    EXPECT_EQ(SlipGridRows, 2);
}

// 15 x 13 = 195 circles with the critical slip in the top row: a row is
// added (210 circles); the next call says the limit is passed and adds nothing.
TEST_F(SlipSearch, TwoHundredCircleLimit) {
    SlipInput.AutoExtendGrid = kTrue;
    SlipInput.GridXStep = SlipInput.GridYStep = 1;
    SlipGridColumns = 15;
    SlipGridRows = 13;
    SlipGridLeft = 0;
    SlipGridRight = 14;
    SlipGridBottom = 1;
    SlipGridTop = 13;
    SlipCount = 195;
    Slips.assign(196, SlipRecord{});
    CriticalSlip = 195 - 7;
    ::SlipSearch.input = SlipInput;
    ExtendSlipGrid();
    EXPECT_EQ(SlipCount, 210);
    ::SlipSearch.diagnostics.clear();
    CriticalSlip = 210 - 7;
    ExtendSlipGrid();
    EXPECT_TRUE(backend.Messages().empty());
    // The least factor is still in the top row, where the grid would have
    // grown: the minimum is not located and the factor is an upper bound.
    ASSERT_EQ(::SlipSearch.diagnostics.size(), 1u);
    EXPECT_EQ(::SlipSearch.diagnostics[0].text, std::string("Maximum number of slips (200) has been exceeded") + '\r' +
                                                    "Check data and edit if required" + '\r' + kSlipLimitNotLocated);
    EXPECT_TRUE(::SlipSearch.limitReached);
    ASSERT_EQ(::SlipSearch.warnings.size(), 1u);
    EXPECT_EQ(::SlipSearch.warnings[0], kSlipLimitNotLocated);
    EXPECT_EQ(SlipCount, 210);
    EXPECT_EQ(SlipGridExtended, kFalse);
}

// Past the limit, where the least factor lies decides whether the minimum
// was located: in the middle of the grid (row 7 of 14, column 8 of 15) it
// was, and only the limit's own message is given; on an edge the grid would
// have grown from (left, right, top, or the bottom row above the ground),
// or with no valid circle at all, it was not.
TEST_F(SlipSearch, LimitLeavesTheMinimumUnlocatedOnlyOnAGrowingEdge) {
    SlipInput.AutoExtendGrid = kTrue;
    SlipInput.GridXStep = SlipInput.GridYStep = 1;
    struct Case {
        const char* where;
        Long critical;
        bool located;
    };
    const Case cases[] = {
        {"inside", 6 * 15 + 8, true},
        {"left column", 6 * 15 + 1, false},
        {"right column", 6 * 15 + 15, false},
        {"top row", 13 * 15 + 8, false},
        {"bottom row, the row below still above the ground", 8, false},
        {"no valid circle", 0, false},
    };
    for (const Case& k : cases) {
        ResetSlipMessages();
        SlipGridColumns = 15;
        SlipGridRows = 14;
        SlipGridLeft = 0;
        SlipGridRight = 14;
        SlipGridBottom = 3;  // the ground is at 0 and -5
        SlipGridTop = 16;
        SlipCount = 210;
        Slips.assign(211, SlipRecord{});
        CriticalSlip = k.critical;
        ::SlipSearch.input = SlipInput;
        ExtendSlipGrid();
        EXPECT_EQ(SlipCount, 210) << k.where;
        EXPECT_EQ(::SlipSearch.limitReached, !k.located) << k.where;
        EXPECT_EQ(::SlipSearch.warnings.size(), k.located ? 0u : 1u) << k.where;
        ASSERT_EQ(::SlipSearch.diagnostics.size(), 1u) << k.where;
        EXPECT_EQ(::SlipSearch.diagnostics[0].text.find(kSlipLimitNotLocated) != std::string::npos, !k.located)
            << k.where;
    }
}

// A whole search stopped by the limit, in the clay of ClayFactor, whose
// least factor lies at the centre (0, 3) (2.777). A grid of 3 columns from
// X = 20 and 15 rows from 3 to 17 has its least factor in its left column
// (the factor grows with the distance from X = 0 at every level), so the
// grid grows left one column a pass: 45, 60, ... 210 circles, when the limit
// stops it with its left column at X = 20 - 11 = 9, still the least. The
// critical factor is that of the best centre at X = 9, well above the
// minimum the extension would have reached: an upper bound, and said so.
TEST_F(SlipSearch, SearchStoppedByTheLimitSaysItsFactorIsAnUpperBound) {
    Grid(20, 22, 1, 3, 17, 1);
    SlipInput.AutoExtendGrid = kTrue;
    SlipInput.Method = 1;
    backend.ExpectMessage("Maximum number of slips (200) has been exceeded");
    const SlipResult& r = AnalyseSlipCircles();
    EXPECT_EQ(SlipCount, 210);
    EXPECT_EQ(SlipGridLeft, 9.0f);
    ASSERT_TRUE(r.limitReached);
    ASSERT_GT(CriticalSlip, 0);
    EXPECT_EQ(Slips[CriticalSlip].CentreX, 9.0f);
    double best = 1e9;
    for (int b = 3; b <= 17; ++b) best = std::min(best, ClayFactor(9, b));
    EXPECT_NEAR(Slips[CriticalSlip].FOS, best, 0.003 * best + 0.01);
    EXPECT_NEAR(ClayFactor(0, 3), 2.7772, 0.0001);
    EXPECT_GT(best, ClayFactor(0, 3) + 0.1);
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_EQ(r.warnings[0], kSlipLimitNotLocated);
    EXPECT_EQ(SlipSummaryTexts()[4], FormatNumber(Slips[CriticalSlip].FOS, "####0.00") + " (upper bound)");
    // Started over the minimum the search locates it: nothing to say.
    Grid(-2, 2, 1, 1, 6, 1);
    const SlipResult& located = AnalyseSlipCircles();
    EXPECT_FALSE(located.limitReached);
    EXPECT_TRUE(located.warnings.empty());
    EXPECT_NEAR(Slips[CriticalSlip].FOS, 2.7772, 0.003 * 2.7772 + 0.01);
    EXPECT_EQ(SlipSummaryTexts()[4], FormatNumber(Slips[CriticalSlip].FOS, "####0.00"));
}

// A slip stage whose passive water stands above its passive ground is
// searched by Bishop's method whatever the stored method, and the search
// says so (a message, and a warning for its pages): the factor is the one
// whose moments the pages print. Clay c = 50, phi = 0, centre (0, 5), water
// at -3 in front of the wall (2 m over the passive ground at -5):
//   on the passive slices 20 x integral of -s ds from 0 to 11.180 = -1250,
//   submerged pile 10 x 4 / 2 x (5 + 3 + 4 / 3) = 186.67,
//   F = c R^2 theta / (gamma M - 1250 - 186.67)
//     = 23310 / (8333.3 - 1436.67) = 3.3799.
TEST_F(SlipSearch, SubmergedSlipStageIsSearchedByBishopsMethod) {
    Grid(0, 0, 1, 5, 5, 1);
    Stage().PassiveWaterLevel = -3;
    SlipInput.Method = 0;
    backend.ExpectMessage(kSubmergedSwedish);
    const SlipResult& r = AnalyseSlipCircles();
    EXPECT_EQ(SlipInput.Method, 1);
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_EQ(r.warnings[0], kSubmergedSwedish);
    ASSERT_EQ(CriticalSlip, 1);
    EXPECT_NEAR(SubmergedPileMoment, 186.667, 1e-3);
    EXPECT_NEAR(23310.0 / (8333.33 - 1250 - 186.667), 3.3799, 0.0001);
    EXPECT_NEAR(Slips[1].FOS, 3.3799, 0.003 * 3.38);
    // Searched again (Bishop's method now stored): nothing more to say.
    const SlipResult& again = AnalyseSlipCircles();
    EXPECT_TRUE(again.warnings.empty());
    EXPECT_NEAR(Slips[1].FOS, 3.3799, 0.003 * 3.38);
    // Dry in front of the wall the Swedish method stays.
    Stage().PassiveWaterLevel = -7;
    SlipInput.Method = 0;
    AnalyseSlipCircles();
    EXPECT_EQ(SlipInput.Method, 0);
}

// A stage whose wall analysis takes its water from a pressure profile: the
// slip reads the stage water levels all the same (the factor is that of the
// stage without the profile), and says so in one line naming the stage and
// the profile.
TEST_F(SlipSearch, WaterProfileOfTheSlipStageIsNamedAndNotUsed) {
    Grid(0, 0, 1, 5, 5, 1);
    Stage().ActiveWaterLevel = Stage().PassiveWaterLevel = -7;
    AnalyseSlipCircles();
    const Single without = Slips[1].FOS;
    EXPECT_TRUE(::SlipSearch.warnings.empty());
    Stage().WaterProfile = 4;
    const std::string line =
        "In construction stage 1 the water pressure profile 4 is not used by the slip circle check; the stage water "
        "levels are.";
    EXPECT_EQ(SlipWaterProfileWarning(1, 4), line);
    backend.ExpectMessage(line);
    const SlipResult& r = AnalyseSlipCircles();
    EXPECT_EQ(Slips[1].FOS, without);
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_EQ(r.warnings[0], line);
}

// An input grid of 210 circles: one pass, then the message, whatever the
// place of the critical slip.
TEST_F(SlipSearch, LargeInputGridIsSearchedOnce) {
    Grid(-7, 7, 1, 1, 14, 1);
    SlipInput.AutoExtendGrid = kTrue;
    backend.ExpectMessage("Maximum number of slips (200) has been exceeded");
    AnalyseSlipCircles();
    EXPECT_EQ(SlipCount, 210);
    ExpectConsistentGrid();
    EXPECT_GT(CriticalSlip, 0);
}

// Props holding back far more than the ground pushes: no circle has a
// factor. The grid grows upwards pass after pass until the limit, and the
// search says that no circle is valid; nothing is left for a reader to draw.
TEST_F(SlipSearch, NoValidCircle) {
    ProjectHeader.PropCount = 1;
    Props[1].InstallStage = 1;
    Props[1].RemoveStage = kPropNotRemoved;
    Props[1].Level = -1;
    StageResults[1].PropForces[1] = 1e6f;
    SlipInput.ApplyPropLoads = kTrue;
    Grid(-1, 1, 1, 0, 2, 1);
    SlipInput.AutoExtendGrid = kTrue;
    backend.ExpectMessage("Maximum number of slips (200) has been exceeded");
    backend.ExpectMessage(kNoValidSlipCircle, platform::Answer::OK, true);
    AnalyseSlipCircles();
    EXPECT_EQ(CriticalSlip, 0);
    EXPECT_GT(SlipCount, 200);
    EXPECT_EQ(SlipGridColumns, 3);
    ExpectConsistentGrid();
    for (Long i = 1; i <= SlipCount; ++i) EXPECT_EQ(Slips[i].FOS, kSlipNoFactor) << i;
    EXPECT_EQ(Slips[CriticalSlip].Radius, 0.0f);
}

// A grid below the ground, as a file or another caller may leave it: the
// centres are raised to the higher of the two surfaces, and the top row to
// one step above the bottom one. The search places the grid in its own copy
// of the inputs; the inputs keep what was entered.
TEST_F(SlipSearch, GridBelowTheGroundIsRaised) {
    Grid(-2, 2, 1, -50, -40, 1);
    AnalyseSlipCircles();
    ExpectConsistentGrid();
    EXPECT_EQ(SlipGridBottom, 0.0f);
    EXPECT_EQ(::SlipSearch.input.GridYMin, 0.0f);
    EXPECT_EQ(::SlipSearch.input.GridYMax, 1.0f);
    EXPECT_EQ(SlipInput.GridYMin, -50.0f);
    EXPECT_EQ(SlipInput.GridYMax, -40.0f);
    EXPECT_EQ(SlipGridRows, 2);
    EXPECT_GT(CriticalSlip, 0);
    // Passive ground above the active ground: its level rules.
    Ground(0, 2);
    SlipInputRecord in = SlipInput;
    in.GridYMin = 1;
    in.GridYMax = 4;
    in.GridYStep = 1;
    EXPECT_TRUE(RaiseSlipGridToGround(in, Stage()));
    EXPECT_EQ(in.GridYMin, 2.0f);
    EXPECT_EQ(in.GridYMax, 4.0f);
    EXPECT_FALSE(RaiseSlipGridToGround(in, Stage()));
}

// A grid and a slip stage left to the program (-1000 "place it", stage 0
// "the last analysed stage") stay so in the inputs after a search, which
// places and names them in its own copy: the grid on the higher surface
// (max(0, -5) = 0) with its top one step (2 m) above, the stage the last
// analysed one. Steps below 0.1 m are searched at 0.1 m and stay as entered.
TEST_F(SlipSearch, WhatIsLeftToTheProgramStaysSoInTheInputs) {
    Grid(-2, 2, 2, -1000, -1000, 2);
    SlipInput.Stage = 0;
    const SlipInputRecord before = SlipInput;
    AnalyseSlipCircles();
    EXPECT_GT(CriticalSlip, 0);
    EXPECT_EQ(SlipInput.Stage, 0);
    EXPECT_EQ(SlipInput.GridYMin, -1000.0f);
    EXPECT_EQ(SlipInput.GridYMax, -1000.0f);
    EXPECT_EQ(SlipInput.GridXMin, before.GridXMin);
    EXPECT_EQ(SlipInput.GridXMax, before.GridXMax);
    EXPECT_EQ(SlipInput.GridXStep, before.GridXStep);
    EXPECT_EQ(SlipInput.GridYStep, before.GridYStep);
    EXPECT_EQ(::SlipSearch.input.Stage, 1);
    EXPECT_EQ(::SlipSearch.input.GridYMin, 0.0f);
    EXPECT_EQ(::SlipSearch.input.GridYMax, 2.0f);
    EXPECT_EQ(SlipGridBottom, 0.0f);
    EXPECT_EQ(SlipGridTop, 2.0f);
    // Steps below the least are searched at 0.1 m, never stored.
    Grid(0, 0.2f, 0.01f, 1, 1.2f, 0);
    AnalyseSlipCircles();
    EXPECT_EQ(SlipInput.GridXStep, 0.01f);
    EXPECT_EQ(SlipInput.GridYStep, 0.0f);
    EXPECT_EQ(::SlipSearch.input.GridXStep, 0.1f);
    EXPECT_EQ(::SlipSearch.input.GridYStep, 0.1f);
    EXPECT_EQ(SlipGridColumns, 3);  // 0, 0.1, 0.2
    EXPECT_EQ(SlipGridRows, 3);     // 1, 1.1, 1.2
}

// Centres that are not numbers: every circle is invalid, the search ends
// (the grid grows to the limit one circle at a time) with no valid circle.
TEST_F(SlipSearch, CentresThatAreNotNumbers) {
    Grid(NAN, 2, 1, 0, 1, NAN);
    SlipInput.AutoExtendGrid = kTrue;
    backend.ExpectMessage("Maximum number of slips (200) has been exceeded");
    backend.ExpectMessage(kNoValidSlipCircle);
    AnalyseSlipCircles();
    EXPECT_EQ(CriticalSlip, 0);
    EXPECT_EQ(SlipGridColumns, 1);
    for (Long i = 1; i <= SlipCount; ++i) EXPECT_EQ(Slips[i].FOS, kSlipNoFactor) << i;
}

// The slip stage: an analysed stage named in the inputs, else the last one.
TEST_F(SlipSearch, SlipStageIsAnAnalysedStage) {
    ProjectHeader.StageCount = 3;
    for (int i = 1; i <= 3; ++i) Stages[i] = Stages[1];
    Stages[2].Analyse = kFalse;
    StageResults.assign(4, StageResultRecord{});
    StageResults[1].StageNumber = 1;
    StageResults[2].StageNumber = 3;
    AnalysedStageCount = 2;
    struct Case {
        Integer stage, named, ordinal;
    };
    for (const Case k : {Case{1, 1, 1}, Case{3, 3, 2}, Case{2, 3, 2}, Case{0, 3, 2}, Case{4, 3, 2}, Case{-7, 3, 2}}) {
        SlipInput.Stage = k.stage;
        CurrentStage = CurrentStageOrdinal = 0;
        ASSERT_TRUE(NameSlipStage());
        EXPECT_EQ(SlipInput.Stage, k.stage) << "the input is kept";
        EXPECT_EQ(SlipInputAsSearched().Stage, k.named) << k.stage;
        EXPECT_EQ(CurrentStage, k.named) << k.stage;
        EXPECT_EQ(CurrentStageOrdinal, k.ordinal) << k.stage;
    }
    // Marked for analysis but missing from the results: the last analysed stage.
    Stages[2].Analyse = kTrue;
    SlipInput.Stage = 2;
    ASSERT_TRUE(NameSlipStage());
    EXPECT_EQ(CurrentStage, 3);
    // Nothing analysed: no slip stage, and the search leaves no circle. It
    // tried none, so it does not say "No valid slip circle": its reason,
    // which the pages print, says why.
    AnalysedStageCount = 0;
    EXPECT_FALSE(NameSlipStage());
    const SlipResult& r = AnalyseSlipCircles();
    EXPECT_TRUE(backend.Messages().empty());
    EXPECT_TRUE(r.diagnostics.empty());
    EXPECT_FALSE(r.searched);
    EXPECT_EQ(r.reason, "Not designed: no stage has been analysed");
    EXPECT_EQ(SlipCount, 0);
    EXPECT_EQ(CriticalSlip, 0);
}

// Slip inputs from a file that no entry could have made: each is taken to
// the nearer limit of its box, or to its default when it is not a number or
// not a known code; the search of the project then ends with a factor for
// every circle.
TEST(SlipInputsFromAFile, AreClampedAndSearchable) {
    namespace fs = std::filesystem;
    const fs::path path = fs::temp_directory_path() / ("tarq-slip-hostile-" + std::to_string(::getpid()) + ".ryn");
    platform::testing::ScriptedBackend backend;
    ResetProgramState(ResetKind::ProgramStart);
    WallGeometry.PileTopLevel = 0;
    WallGeometry.PileLength = 10;
    WallGeometry.PileToeLevel = -10;
    WallGeometry.InitialWaterLevel = -100;
    ProjectHeader.SoilCount = 1;
    Soils[1].TopLevel = 0;
    Soils[1].BulkDensity = Soils[1].SaturatedDensity = 20;
    Soils[1].ActiveCohesion = Soils[1].PassiveCohesion = 50;
    Stages[1].Type = 3;
    Stages[1].Level = -2;
    ProjectHeader.StageCount = 1;
    SlipInputRecord& in = SlipInput;
    in.GridXMin = 1e30f;
    in.GridXMax = -INFINITY;
    in.GridXStep = NAN;
    in.GridYMin = -1e30f;
    in.GridYMax = INFINITY;
    in.GridYStep = 1e-30f;
    in.MinSlices = 30000;
    in.Method = 9;
    in.FactorSet = -4;
    in.LoadFactor = 1e9f;
    in.TanPhiFactor = NAN;
    in.CohesionFactor = 0.5f;
    in.SpareValues[3] = NAN;  // reserved, but not a number: the default
    ProjectPath = path.string();
    ASSERT_TRUE(WriteProjectFile());
    ResetProgramState(ResetKind::NewProject);
    const ProjectReadResult read = ReadProjectFile();
    ASSERT_TRUE(read.ok);
    fs::remove(path);
    // The read names the amended inputs in its one message and opens no box.
    ASSERT_EQ(read.diagnostics.size(), 1u);
    EXPECT_NE(read.diagnostics[0].text.find(
                  "Slip circles: GridXMin\r     Slip circles: GridXMax\r     Slip circles: GridXStep"),
              std::string::npos)
        << read.diagnostics[0].text;
    EXPECT_TRUE(backend.Messages().empty());
    EXPECT_EQ(in.GridXMin, 50.0f);
    EXPECT_EQ(in.GridXMax, 2.0f);    // the default
    EXPECT_EQ(in.GridXStep, 2.0f);   // the default
    EXPECT_EQ(in.GridYMin, 0.0f);    // the top of the first stratum
    EXPECT_EQ(in.GridYMax, -1000.0f);  // the default: not placed yet
    EXPECT_EQ(in.GridYStep, 0.1f);
    EXPECT_EQ(in.MinSlices, 51);
    EXPECT_EQ(in.Method, 1);
    EXPECT_EQ(in.FactorSet, 2);
    EXPECT_EQ(in.LoadFactor, 3.0f);
    EXPECT_EQ(in.TanPhiFactor, 1.0f);
    EXPECT_EQ(in.CohesionFactor, 1.0f);
    EXPECT_EQ(in.SpareValues[3], 0.0f);

    ASSERT_GT(AnalysedStageCount, 0) << AnalysisWarningLable << " " << Stages[1].Type << " " << ProjectHeader.StageCount;
    const SlipResult& search = AnalyseSlipCircles();
    ASSERT_EQ(search.diagnostics.size(), 1u);
    EXPECT_EQ(search.diagnostics[0].text.rfind("Maximum number of slips (200) has been exceeded", 0), 0u);
    EXPECT_TRUE(backend.Messages().empty());
    EXPECT_GT(CriticalSlip, 0);
    for (Long i = 1; i <= SlipCount; ++i) {
        EXPECT_TRUE(std::isfinite(Slips[i].FOS)) << i;
        EXPECT_GT(Slips[i].FOS, 0.0f) << i;
    }
    const auto unmet = backend.Unmet();
    EXPECT_TRUE(unmet.empty()) << unmet.front();
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace
