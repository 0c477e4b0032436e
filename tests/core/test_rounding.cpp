#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>

#include "model/rounding.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Typed values are rounded on the decimal typed. Each expected value is the
// decimal worked by hand: the dropped digits against a half of the last digit
// kept, an exact half going to the even digit.
TEST(Rounding, TypedValuesRoundOnTheirDecimalText) {
    struct Case {
        double typed;
        int decimals;
        double expected;
    } cases[] = {
        {1.015, 2, 1.02},     // 101.5 hundredths, a half: the even 102 (held in binary just below the half)
        {1.025, 2, 1.02},     // 102.5: the even 102 (held just above the half)
        {2.675, 2, 2.68},     // 267.5: the even 268 (held just below)
        {0.125, 2, 0.12},     // 12.5: the even 12 (exact in binary too)
        {0.015, 2, 0.02},
        {1.0151, 2, 1.02},    // beyond the half
        {1.0149, 2, 1.01},    // short of it
        {12.25, 1, 12.2},
        {12.35, 1, 12.4},     // 123.5 tenths, held just below the half
        {-1.015, 2, -1.02},   // the same on either side of zero
        {-2.675, 2, -2.68},
        {-0.125, 2, -0.12},
        {-1.0149, 2, -1.01},
        {0.5, 0, 0},          // half-way at whole numbers
        {1.5, 0, 2},
        {2.5, 0, 2},
        {3.5, 0, 4},
        {-2.5, 0, -2},
        {-3.5, 0, -4},
        {9.995, 2, 10},       // 999.5: the carry runs through every digit
        {99999999.995, 2, 100000000},
        {123456789012.345, 2, 123456789012.34},
        {1000000000000000.5, 0, 1000000000000000},  // exact halves of large values
        {1000000000000001.5, 0, 1000000000000002},
        {1e20, 2, 1e20},      // nothing beyond the places kept
        {2.5, 2, 2.5},
        {7, 0, 7},
        {0, 2, 0},
        {0.004, 2, 0},
        {1.26, -1, 1},        // no negative places
    };
    for (const Case& c : cases) EXPECT_EQ(RoundTypedValue(c.typed, c.decimals), c.expected) << c.typed << " to " << c.decimals;
}

TEST(Rounding, NonFiniteValuesComeBackAsTheyAre) {
    for (const double v : {kInf, -kInf}) {
        EXPECT_EQ(RoundTypedValue(v, 2), v);
        EXPECT_EQ(RoundHalfEven(v, 2), v);
    }
    EXPECT_TRUE(std::isnan(RoundTypedValue(std::nan(""), 2)));
    EXPECT_TRUE(std::isnan(RoundHalfEven(std::nan(""), 0)));
}

// Computed values are rounded as the machine holds them: 1.015 is held as
// 1.01499999999999990..., and 100 times that as 101.49999999999999.
TEST(Rounding, ComputedValuesRoundAsHeld) {
    struct Case {
        double value;
        int decimals;
        double expected;
    } cases[] = {
        {1.015, 2, 1.01},   // short of the half as held
        {1.025, 2, 1.02},   // 102.49999999999999
        {0.125, 2, 0.12},   // exact binary halves go to the even neighbour
        {12.25, 1, 12.2},
        {-7.25, 1, -7.2},
        {2.5, 0, 2},
        {3.5, 0, 4},
        {-2.5, 0, -2},
        {0.5, 0, 0},
        {2.4999, 0, 2},
        {2.5001, 0, 3},
    };
    for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.value, c.decimals), c.expected) << c.value;
}

// Whatever mode the floating-point unit was left in, halves go to the even
// neighbour, and the mode found is put back.
TEST(Rounding, TheCurrentRoundingModeIsIgnoredAndKept) {
    for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        ASSERT_EQ(std::fesetround(mode), 0);
        const double half = RoundHalfEven(2.5, 0), up = RoundHalfEven(2.6, 0), typed = RoundTypedValue(1.015, 2);
        const long within = RoundHalfEvenWithin(3.5, 0, 10);
        const int after = std::fegetround();
        std::fesetround(FE_TONEAREST);
        EXPECT_EQ(half, 2) << mode;
        EXPECT_EQ(up, 3) << mode;
        EXPECT_EQ(typed, 1.02) << mode;
        EXPECT_EQ(within, 4) << mode;
        EXPECT_EQ(after, mode);
    }
}

TEST(Rounding, WholeNumbersWithinARange) {
    struct Case {
        double value;
        long lowest, highest, expected;
    } cases[] = {
        {2.5, 0, 32767, 2},
        {3.5, 0, 32767, 4},
        {-0.4, 0, 32767, 0},
        {-3, 0, 32767, 0},             // below the range
        {40000.2, 0, 32767, 32767},    // above it
        {1e300, 0, 32767, 32767},      // far beyond any long
        {2.6e9, -2000000000L, 2000000000L, 2000000000L},
        {-1e300, -2000000000L, 2000000000L, -2000000000L},
        {-12.5, -2000000000L, 2000000000L, -12},
        {kInf, -2000000000L, 2000000000L, 0},  // no number is 0
        {-kInf, 0, 32767, 0},
        {std::nan(""), 5, 10, 5},      // 0 brought within a range without it
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundHalfEvenWithin(c.value, c.lowest, c.highest), c.expected) << c.value;
}

}  // namespace
