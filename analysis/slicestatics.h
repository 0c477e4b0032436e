// The statics of one slice of the wall: the shear and the moment at a point
// inside it, or at its foot, from those at its top and the nett pressure on
// it, and the force and moment of the pressure on its upper part alone.
// Shared by the wall forces (the peaks inside a slice, the nett moment that
// ends the first beam, that beam's statics between its levels) and the
// levels (an earlier stage's rows at a level put in later), which must agree.
#pragma once

#include <cmath>

// A slice of height h under a nett pressure that runs linearly from its top
// to its foot, given as the wall model loads it: its rectangular and
// triangular resultants `rect` and `tri`. With z down from the top,
// p(z) = p0 + dp z / h (p0 = rect / h, dp = 2 tri / h), the force above
// F(z) = -shear(z) = F0 + p0 z + dp z^2 / (2 h) and the moment
// M(z) = M0 + F0 z + p0 z^2 / 2 + dp z^3 / (6 h), F0 and M0 at the top.
// Within a slice no load or prop acts: they stand on its end joints.
struct SliceStatics {
    double rect = 0, tri = 0, h = 0;  // kN/m, kN/m, m
    double m0 = 0, shear0 = 0;        // kNm/m, kN/m at the top

    double P0() const { return rect / h; }
    double Dp() const { return 2.0 * tri / h; }
    // The pressure's slope down the slice, per metre: p(z) = P0() + Gradient() z.
    double Gradient() const { return 2.0 * tri / (h * h); }
    // The force above the depth z below the top (minus the shear there).
    double Force(double z) const {
        const double p0 = P0(), dp = Dp();
        return -shear0 + p0 * z + dp * z * z / (2 * h);
    }
    double Moment(double z) const {
        const double p0 = P0(), dp = Dp();
        return m0 + -shear0 * z + p0 * z * z / 2 + dp * z * z * z / (6 * h);
    }
    // At the foot of the slice's member, `length` long: the slice's height,
    // or a millimetre less below the lower copy of a doubled level, the
    // resultants at its middle and two thirds down as the model has them.
    double ShearAtFoot() const { return shear0 - rect - tri; }
    double MomentAtFoot(double length) const { return m0 - shear0 * length + rect * length / 2 + tri * length / 3; }

    // The pressure on the top `len` of the slice (0 < len <= h) alone,
    // nothing above it counted: its force, and its moment about the level
    // `arm` below the slice's top (the lever arm to the depth s is arm - s).
    struct Resultant {
        double force = 0, moment = 0;
    };
    Resultant OverTop(double len, double arm) const {
        const double p0 = P0(), g = Gradient();
        return {p0 * len + g * len * len / 2, p0 * (arm * len - len * len / 2) + g * (arm * len * len / 2 - len * len * len / 3)};
    }
    // The moment of the same pressure about a point whose lever arm to the
    // depth s is a + b s, in the three parts whose sum it is (of p0 a, of
    // p0 b + g a, of g b): their magnitudes tell a moment from the rounding
    // of none.
    struct MomentParts {
        double first = 0, second = 0, third = 0;
        double Sum() const { return first + second + third; }
        double Size() const { return std::fabs(first) + std::fabs(second) + std::fabs(third); }
    };
    MomentParts MomentOverTop(double len, double a, double b) const {
        const double p0 = P0(), g = Gradient();
        return {p0 * a * len, (p0 * b + g * a) * len * len / 2, g * b * len * len * len / 3};
    }
};
