#pragma once

#include <functional>

namespace handcalc {

// Root of f on [a, b] by bisection, f(a) and f(b) of opposite signs: the
// hand calculations of the tests solve their equilibrium equations with it.
inline double Root(const std::function<double(double)>& f, double a, double b) {
    double fa = f(a);
    for (int i = 0; i < 200; ++i) {
        const double m = 0.5 * (a + b);
        const double fm = f(m);
        if ((fm < 0) == (fa < 0)) {
            a = m;
            fa = fm;
        } else {
            b = m;
        }
    }
    return 0.5 * (a + b);
}

}  // namespace handcalc
