// The force and moment of the nett pressure on the upper part of one slice,
// against the resultants worked by hand (a rectangle's at its middle, a
// triangle's two thirds from its point).
#include <gtest/gtest.h>

#include "analysis/slicestatics.h"

namespace {

struct OverTopCase {
    const char* what;
    double rect, tri, h;  // the slice as the model loads it
    double len, arm;      // the part counted, and the level the moment is about
    double force, moment; // by hand
};

TEST(SliceStaticsOverTop, ForceAndMomentOfThePressureAboveALevel) {
    const OverTopCase cases[] = {
        // 5 kN/m2 over 2 m; the top 1.2 m: 6 kN/m at 0.6 m down.
        {"uniform, about the foot of the part", 10, 0, 2, 1.2, 1.2, 6, 6 * 0.6},
        {"uniform, about a level below the part", 10, 0, 2, 1.2, 2, 6, 6 * (2 - 0.6)},
        // 0 at the top to 6 kN/m2 at the foot of 2 m: 6 kN/m two thirds down.
        {"triangle, whole slice about its foot", 0, 6, 2, 2, 2, 6, 6 * 2.0 / 3},
        // Its top metre: 3 kN/m2 at 1 m, 1.5 kN/m two thirds down.
        {"triangle, top metre about its foot", 0, 6, 2, 1, 1, 1.5, 1.5 / 3},
        // 2 to 6 kN/m2 over 2 m: 4 kN/m at 1 m and 4 kN/m at 4/3 m down.
        {"trapezoid, whole slice about its foot", 4, 4, 2, 2, 2, 8, 4 * 1 + 4 * 2.0 / 3},
    };
    for (const OverTopCase& c : cases) {
        SCOPED_TRACE(c.what);
        const SliceStatics slice{c.rect, c.tri, c.h};
        const SliceStatics::Resultant r = slice.OverTop(c.len, c.arm);
        EXPECT_NEAR(r.force, c.force, 1e-12);
        EXPECT_NEAR(r.moment, c.moment, 1e-12);
        // The same moment about the same level, by the lever arm arm - s.
        EXPECT_NEAR(slice.MomentOverTop(c.len, c.arm, -1).Sum(), c.moment, 1e-12);
    }
}

TEST(SliceStaticsOverTop, MomentAboutAPointAboveTheSliceAndTheSizeOfItsParts) {
    // 5 kN/m2 on the top 1.2 m about a point 3 m above the slice's top (lever
    // arm 3 + s): 6 kN/m at 3.6 m, parts 5 x 3 x 1.2 and 5 x 1.2^2 / 2.
    const SliceStatics uniform{10, 0, 2};
    const SliceStatics::MomentParts above = uniform.MomentOverTop(1.2, 3, 1);
    EXPECT_NEAR(above.Sum(), 6 * 3.6, 1e-12);
    EXPECT_NEAR(above.Size(), 18 + 3.6, 1e-12);
    // p = 3 s over 2 m about its middle (lever arm 1 - s): the part above
    // turns one way (3 s (1 - s) from 0 to 1: 0.5), the part below the other
    // (from 1 to 2: -2.5). The sum -2 comes of parts 6 and -8, so that their
    // size, 14, tells a moment of none from a rounding of one.
    const SliceStatics triangle{0, 6, 2};
    const SliceStatics::MomentParts middle = triangle.MomentOverTop(2, 1, -1);
    EXPECT_NEAR(middle.Sum(), -2, 1e-12);
    EXPECT_NEAR(middle.Size(), 14, 1e-12);
}

}  // namespace
