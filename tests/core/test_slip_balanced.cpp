// A slip circle whose disturbing forces balance: with level ground at one
// level on both sides of the wall and the centre on the wall's line, the
// slices either side are mirror images, their disturbing forces cancel and
// nothing drives the circle. What the single-precision sums leave over is
// rounding, not a moment: the circle has no factor (N/A), never a factor of
// billions made by dividing by that residue.
#include <gtest/gtest.h>

#include <cmath>

#include "slip_fixture.h"

namespace {

struct BalancedCase {
    Integer method;  // 0 Fellenius, 1 Bishop
    Integer slices;  // at least this many slices
    Single ground;   // level of the ground on both sides, m
    Single water;    // level of the water on both sides, m
    Single toe;      // level of the wall's toe, m
    Single centre;   // level of the centre, m
    Single c, phi;   // soil strength
};

}  // namespace

TEST_F(SlipStage, BalancedCircleHasNoFactor) {
    const BalancedCase cases[] = {
        {0, 51, 0, -100, -10, 5, 10, 30},   {1, 51, 0, -100, -10, 5, 10, 30},   {0, 10, 0, -100, -10, 20, 0, 35},
        {1, 10, 0, -100, -10, 20, 0, 35},   {0, 10, -3, -100, -10, 40, 50, 0},  {1, 10, -3, -100, -10, 40, 50, 0},
        {0, 10, 0, 0, -10, 5, 10, 30},      {1, 10, 0, 0, -10, 5, 10, 30},      {0, 10, 0, -2, -20, 60, 0, 30},
        {1, 10, 0, -2, -20, 60, 0, 30},     {0, 10, 0, 0, -2, 200, 0, 30},      {1, 10, 0, 0, -2, 200, 0, 30},
        {0, 10, 53.875f, 53.875f, 493.75f, 247.875f, 0, 30},
        {1, 10, 53.875f, 53.875f, 493.75f, 247.875f, 0, 30},
    };
    for (const BalancedCase& k : cases) {
        SCOPED_TRACE(::testing::Message() << "method " << k.method << ", " << k.slices << " slices, ground "
                                          << k.ground << ", water " << k.water << ", toe " << k.toe << ", centre "
                                          << k.centre);
        Ground(k.ground, k.ground);
        Stage().ActiveWaterLevel = Stage().PassiveWaterLevel = k.water;
        Stage().ToeLevel = k.toe;
        Soil(1, k.ground, 20, k.c, k.phi);
        SlipInput.Method = k.method;
        SlipInput.MinSlices = k.slices;
        EXPECT_EQ(Evaluate(0, k.centre), kSlipNoFactor);
    }
}

// The same circles with the ground a little lower in front of the wall are
// driven, however gently (a step of a centimetre moves a few tonnes of a
// circle that weighs thousands): they keep a factor, larger the smaller the
// step.
TEST_F(SlipStage, SlightlyUnbalancedCircleKeepsItsFactor) {
    for (Integer method : {0, 1}) {
        for (Integer slices : {10, 51}) {
            SCOPED_TRACE(::testing::Message() << "method " << method << ", " << slices << " slices");
            SlipInput.Method = method;
            SlipInput.MinSlices = slices;
            Soil(1, 0, 20, 10, 30);
            Single previous = 0;
            for (Single step : {1.0f, 0.25f, 0.01f}) {
                SCOPED_TRACE(::testing::Message() << "step " << step);
                Ground(0, -step);
                const Single fos = Evaluate(0, 5);
                ASSERT_NE(fos, kSlipNoFactor);
                EXPECT_TRUE(std::isfinite(fos));
                EXPECT_GT(fos, previous);
                previous = fos;
            }
        }
    }
}
