// What the tests of a stage's wall forces add up by hand beside the own
// beam on springs: its shear, a cantilever's end shear spread below the
// end, and the statics above a level of point actions and of the push of
// the soil's elastic supports that the stage recorded.
//
// Depths z below the wall top (0) downwards; forces towards the excavation
// positive; a couple C adds C to the moment below it. The moment at depth z
// is the statics of what acts above it, M = sum F (z - z_i) + sum C, and
// the shear is minus the sum of the forces above, as the analysis prints
// them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/forces.h"
#include "model/records.h"
#include "own_beam_on_springs.h"

// The own beam's shear over the element below depth z (the last element at
// the toe): its moment's slope there, less the step of a couple at the
// element's foot.
inline double OwnShearBelow(const Beam& b, double z) {
    const int top = std::clamp(b.Node(z), 0, b.Node(b.length) - 1);
    double step = 0;
    for (const auto& [at, c] : b.couples)
        if (b.Node(at) == top + 1) step += c;
    return -(b.moment[std::size_t(top) + 1] - b.moment[std::size_t(top)] - step) / b.h;
}
// Its shear at depth z, where no load acts on its node: the mean of the
// elements either side (the spring on the node steps it by a few
// hundredths of a per cent).
inline double OwnShearAt(const Beam& b, double z) { return (OwnShearBelow(b, z - b.h) + OwnShearBelow(b, z)) / 2; }

// The 10 m sand wall of bending stiffness `ei` on the soil's springs from
// the dredge `from` down to the toe, E / L per metre of wall (E
// 20,000 kN/m2, L the embedded length): the springs of the wall model from
// the dredge, each holding no more than what is left of the passive
// resistance on its side once the stage's own pressures are counted. Dry
// sand, gamma 18, Ka 1/3, Kp 3: the soil in front holds the wall back with
// at most 54 (z - from) - 6 z kN/m2, the retained soil pushes it out with at
// most 54 z - 6 (z - from).
inline Beam SandWallOnSpringsFrom(double from, double ei = 1e5) {
    Beam b = SandBelowATwoMetreDig(from);
    b.ei = ei;
    b.springK = 20000.0 / (b.length - from);
    b.reserve = [from](double z) { return 54 * (z - from) - 6 * z; };
    b.reserveOut = [from](double z) { return 54 * z - 6 * (z - from); };
    return b;
}

// A moment (kNm/m) and a shear (kN/m) at one depth.
struct MomentShear {
    double moment = 0, shear = 0;
};

// A cantilever's end shear v spread below its end over the depth h, d
// below the end (t = d / h): the shear v (1 - t)(1 - 3 t) and its statics,
// the moment -v d (1 - t)^2; nought below h.
inline MomentShear EndShearSpread(double v, double h, double d) {
    if (!(d >= 0 && d < h)) return {};
    const double u = 1 - d / h;
    return {-v * d * u * u, v * u * (3 * u - 2)};
}

// The wall model of the 10 m sand wall (Ka g = 6, Kp g = 54 kN/m2 per m)
// dug to 2 m under the nett pressure alone, a cantilever: down to where its
// moments balance, t^3 = 9 (t - 2)^3, t = 2 / (1 - 9^(-1/3)) = 3.8517, the
// statics M = z^3 - 9 (z - 2)^3 and V = -(3 z^2 - 27 (z - 2)^2); below it
// the end's shear, 48.07, spread over 0.2 (t - 2) = 0.3703 m.
inline double SandDugTwoMetresModelEnd() { return 2 / (1 - std::cbrt(1.0 / 9)); }
inline MomentShear SandDugTwoMetresModel(double z) {
    const double t = SandDugTwoMetresModelEnd(), e = std::max(0.0, z - 2);
    if (z < t) return {z * z * z - 9 * e * e * e, -(3 * z * z - 27 * e * e)};
    return EndShearSpread(-(3 * t * t - 27 * (t - 2) * (t - 2)), 0.2 * (t - 2), z - t);
}

// A load (towards the excavation) and a couple acting at a depth.
struct PointAction {
    double depth = 0, force = 0, couple = 0;
};

// The moment and shear at depth z of the point actions at and above z (a
// row reads below what acts on its own joint) and of the push of the
// soil's elastic supports above z that stage ordinal `k` recorded (each
// cell's push spread evenly over its cell), the wall's top at level `top`.
inline MomentShear ActionsAndSoilAbove(int k, double top, double z, const std::vector<PointAction>& actions) {
    double force = 0, moment = 0;
    for (const PointAction& a : actions) {
        if (a.depth > z + 1e-6) continue;
        force += a.force;
        moment += a.force * (z - a.depth) + a.couple;
    }
    if (std::size_t(k) < Work.SoilCells.size())
        for (const AnalysisWork::SoilCellForce& c : Work.SoilCells[std::size_t(k)]) {
            const double cellTop = top - c.top, cellBottom = std::min(top - c.bottom, z);
            if (!(cellBottom > cellTop) || !(c.top > c.bottom)) continue;
            const double part = c.force * (cellBottom - cellTop) / (c.top - c.bottom);
            force += part;
            moment += part * (z - (cellTop + cellBottom) / 2);
        }
    return {moment, -force};
}

// Every row of stage ordinal `k` down to the wall's toe, the wall's top at
// level 0, is what the limit-equilibrium beam gives there by hand, `first`
// (the statics of the nett pressure above its end, its spread below), and
// the statics of the point actions that rest on the soil's springs and of
// the springs' push above it. The rows counted.
inline int ExpectRowsOfTheTwoBeams(int k, const std::function<MomentShear(double)>& first,
                                   const std::vector<PointAction>& onSprings, double tolerance) {
    int rows = 0;
    const double toe = -static_cast<double>(WallGeometry.PileToeLevel);
    for (int i = 1; i <= CalcLevelCount; ++i) {
        const double z = -ModelJointLevel(i);
        if (z > toe + 1e-4) break;
        const MomentShear a = first(z), b = ActionsAndSoilAbove(k, 0, z, onSprings);
        EXPECT_NEAR(WallMoments(i, k), a.moment + b.moment, tolerance) << "at " << -z;
        EXPECT_NEAR(WallShears(i, k), a.shear + b.shear, tolerance) << "at " << -z;
        ++rows;
    }
    return rows;
}
