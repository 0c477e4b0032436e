// A wall on springs solved on its own, to check the wall forces of the
// analysis against: finite elements every 2 mm (a cubic element is exact
// for a beam under nodal loads), the nett pressures as nodal loads, the
// soil as springs per metre of wall from a depth down to the toe, each
// holding no more than the soil's reserve at its depth, a prop as a rigid
// support.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

// ------------------------------------------------------------ the own beam
//
// Depth z below the top (0) downwards; v towards the excavation. Loads
// towards the excavation positive; a couple C adds C to the moment below
// it. The moment at depth z is the statics of what acts above it,
//   M(z) = sum F_i (z - z_i) + sum C_j,
// positive with the retained face in tension, as the analysis prints it.
struct Beam {
    double length = 0, h = 0.002;
    double ei = 1.0e5;  // kNm2/m
    std::function<double(double)> pressure;  // nett pressure, kN/m2, down to `loadedTo`
    double loadedTo = 0;
    double springsFrom = 0, springK = 0;  // kN/m per m of wall, down to the toe
    // Or, where given, the springs' stiffness per m of wall at depth z.
    std::function<double(double)> stiffness;
    // The most the soil holds, kN/m per m of wall at depth z (none: no cap):
    // a spring that would push harder holds that much and no more.
    std::function<double(double)> reserve;
    // Where given, the most the soil holds pushing the wall towards the
    // excavation (the retained soil's, a wall pushed back into it); `reserve`
    // then caps the pushes back only.
    std::function<double(double)> reserveOut;
    double prop = -1;  // depth of a rigid prop, or none
    std::vector<std::pair<double, double>> loads, couples;  // (depth, value)

    // Results: the prop force (compression positive) and the moments at the nodes.
    double propForce = 0;
    std::vector<double> moment;

    int Node(double z) const { return static_cast<int>(std::lround(z / h)); }

    void Solve() {
        const int nodes = Node(length) + 1;
        std::vector<double> nodeForce(std::size_t(nodes), 0.0), nodeSpring(std::size_t(nodes), 0.0),
            nodeCouple(std::size_t(nodes), 0.0), nodeReserve(std::size_t(nodes), -1.0),
            nodeReserveOut(std::size_t(nodes), -1.0);
        // The pressure as nodal loads over each node's share of the wall.
        for (int i = 0; i < nodes; ++i) {
            const double z = i * h, top = std::max(0.0, z - h / 2), bottom = std::min(loadedTo, z + h / 2);
            if (bottom > top) nodeForce[std::size_t(i)] += pressure((top + bottom) / 2) * (bottom - top);
            const double st = std::max(springsFrom, z - h / 2), sb = std::min(length, z + h / 2);
            if (sb > st) {
                nodeSpring[std::size_t(i)] = (stiffness ? stiffness((st + sb) / 2) : springK) * (sb - st);
                if (reserve) nodeReserve[std::size_t(i)] = std::max(0.0, reserve((st + sb) / 2)) * (sb - st);
                nodeReserveOut[std::size_t(i)] =
                    reserveOut ? std::max(0.0, reserveOut((st + sb) / 2)) * (sb - st) : nodeReserve[std::size_t(i)];
            }
        }
        for (const auto& [z, f] : loads) nodeForce[std::size_t(Node(z))] += f;
        for (const auto& [z, c] : couples) nodeCouple[std::size_t(Node(z))] += c;
        // Solved again with every spring that pushes past its reserve
        // replaced by the reserve, until none does.
        std::vector<double> held(std::size_t(nodes), 0.0);
        std::vector<bool> capped(std::size_t(nodes), false);
        std::vector<long double> x;
        const double k0 = ei / (h * h * h), rigid = 1e6 * k0;
        for (int pass = 0; pass < 200; ++pass) {
            x = Displacements(nodeForce, nodeSpring, nodeCouple, capped, held, rigid);
            bool changed = false;
            for (int i = 0; i < nodes; ++i) {
                if (capped[std::size_t(i)] || nodeSpring[std::size_t(i)] == 0) continue;
                const double push = -static_cast<double>(nodeSpring[std::size_t(i)] * x[std::size_t(2 * i)]);
                const double most = push > 0 ? nodeReserveOut[std::size_t(i)] : nodeReserve[std::size_t(i)];
                if (most < 0 || std::fabs(push) <= most) continue;
                capped[std::size_t(i)] = true;
                held[std::size_t(i)] = std::copysign(most, push);
                changed = true;
            }
            if (!changed) break;
        }
        // Every force on the wall at each node: the loads, the springs'
        // push and the prop's.
        std::vector<double> f(std::size_t(nodes), 0.0);
        for (int i = 0; i < nodes; ++i)
            f[std::size_t(i)] = nodeForce[std::size_t(i)] +
                                (capped[std::size_t(i)] ? held[std::size_t(i)]
                                                        : -static_cast<double>(nodeSpring[std::size_t(i)] * x[std::size_t(2 * i)]));
        if (prop >= 0) {
            const double r = static_cast<double>(-rigid * x[std::size_t(2 * Node(prop))]);
            f[std::size_t(Node(prop))] += r;
            propForce = -r;
        }
        moment.assign(std::size_t(nodes), 0.0);
        double force = 0, m = 0;
        for (int i = 0; i < nodes; ++i) {
            if (i > 0) m += force * h;
            m += nodeCouple[std::size_t(i)];
            force += f[std::size_t(i)];
            moment[std::size_t(i)] = m;
        }
    }

    std::vector<long double> Displacements(const std::vector<double>& nodeForce, const std::vector<double>& nodeSpring,
                                           const std::vector<double>& nodeCouple, const std::vector<bool>& capped,
                                           const std::vector<double>& held, double rigid) const {
        const int nodes = static_cast<int>(nodeForce.size()), dofs = 2 * nodes, b = 3;
        // (Long double: 2 mm elements some 1e13 kN/m stiff beside springs of
        // a few kN/m.)
        std::vector<long double> band(std::size_t(dofs) * (2 * b + 1), 0.0L), rhs(std::size_t(dofs), 0.0L);
        auto at = [&](int i, int j) -> long double& {
            return band[std::size_t(i) * (2 * b + 1) + std::size_t(j - i + b)];
        };
        const double k0 = ei / (h * h * h);
        const double ke[4][4] = {{12, 6 * h, -12, 6 * h},
                                 {6 * h, 4 * h * h, -6 * h, 2 * h * h},
                                 {-12, -6 * h, 12, -6 * h},
                                 {6 * h, 2 * h * h, -6 * h, 4 * h * h}};
        for (int e = 0; e + 1 < nodes; ++e)
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c) at(2 * e + r, 2 * e + c) += k0 * ke[r][c];
        for (int i = 0; i < nodes; ++i) {
            if (capped[std::size_t(i)])
                rhs[std::size_t(2 * i)] = nodeForce[std::size_t(i)] + held[std::size_t(i)];
            else {
                at(2 * i, 2 * i) += nodeSpring[std::size_t(i)];
                rhs[std::size_t(2 * i)] = nodeForce[std::size_t(i)];
            }
            // A couple adding C to the moment below it does work on the
            // slope dv/dz with the opposite sign.
            rhs[std::size_t(2 * i + 1)] = -nodeCouple[std::size_t(i)];
        }
        if (prop >= 0) at(2 * Node(prop), 2 * Node(prop)) += rigid;
        // Gaussian elimination on the band (symmetric, positive definite).
        for (int k = 0; k < dofs; ++k)
            for (int i = k + 1; i <= std::min(dofs - 1, k + b); ++i) {
                const long double f = at(i, k) / at(k, k);
                for (int j = k; j <= std::min(dofs - 1, k + b); ++j) at(i, j) -= f * at(k, j);
                rhs[std::size_t(i)] -= f * rhs[std::size_t(k)];
            }
        std::vector<long double> x(std::size_t(dofs), 0.0L);
        for (int i = dofs - 1; i >= 0; --i) {
            long double s = rhs[std::size_t(i)];
            for (int j = i + 1; j <= std::min(dofs - 1, i + b); ++j) s -= at(i, j) * x[std::size_t(j)];
            x[std::size_t(i)] = s / at(i, i);
        }
        return x;
    }
    double MaxMoment() const {
        double peak = 0;
        for (double v : moment) peak = std::max(peak, std::fabs(v));
        return peak;
    }
    double MomentAt(double z) const { return moment[std::size_t(Node(z))]; }
};

// The soil in front of the stiff 10 m dry sand wall (gamma 18, Ka 1/3,
// Kp 3) dug to 2 m, as springs from `from` down to the toe: E / 8 per metre
// of wall (E 20,000 kPa over the 8 m below the dredge), each holding no
// more than the nett passive reserve 54 (z - 2) - 6 z, nothing else on it.
inline Beam SandBelowATwoMetreDig(double from) {
    Beam b;
    b.length = 10;
    b.pressure = [](double) { return 0.0; };
    b.springsFrom = from;
    b.springK = 20000.0 / 8;
    b.reserve = [](double z) { return 54 * (z - 2) - 6 * z; };
    return b;
}
