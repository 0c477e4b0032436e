// Bored pile wall: one primary pile carries the factored moment and shear of
// one pile spacing. Its bending resistance comes from a plane-strain analysis
// of the circular section (rectangular stress block on the exact circular
// segment, elastic-perfectly-plastic bars, 0.0035 at the compression face);
// then the BS 8110 or EC2 (with BS EN 1536 spacing) checks.
#include "design/boredpile.h"

#include <algorithm>
#include <array>
#include <utility>
#include <cmath>

#include "design/design.h"
#include "design/design_rows.h"
#include "model/pi.h"
#include "model/records.h"


namespace {

constexpr const char* kWall = "Bored pile wall";
constexpr double kEs = 200000.0;     // N/mm2
constexpr double kStrainCu = 0.0035; // at the compression face
constexpr double kGammaS = 1.15;

struct Pile {
    double D = 0, r = 0, R = 0;  // diameter, radius, radius of the bar circle (mm)
    double phi = 0, A1 = 0;      // bar diameter (mm), area of one bar (mm2)
    int N = 0;                   // number of bars
    double fyd = 0;              // bar design strength, N/mm2
    double fcd = 0;              // concrete design stress of the block, N/mm2
    double k = 0;                // depth of the block over the neutral axis depth
    double turn = 0;             // the ring turned from its nominal place, radians
    bool eurocode = false;
};

// The number of bars as a whole count (a stored count is a Single).
int BarCountOf(Single n) {
    if (!std::isfinite(n)) return 0;
    return static_cast<int>(std::nearbyint(static_cast<double>(n)));
}

double BarCircleRadius(const DesignInputRecord& d) {
    return d.PileDiameter / 2.0 - d.ConcreteCover - d.PileLinkDiameter - d.PileBarDiameter / 2.0;
}

// Bars by depth below the compression face. BS 8110: rows of equal depth,
// symmetric about the plane of bending (one bar at the tension extreme, pairs,
// then the one or two left over); EC2: each bar on its own.
int LayOutBars(const Pile& p) {
    const double theta = 2 * kPiAsSingle / p.N;
    if (p.eurocode) {
        for (int i = 1; i <= p.N; ++i) {
            BarRecord& b = BarPositions[std::size_t(i - 1)];
            b.Depth = static_cast<Single>(p.D / 2 + p.R * std::sin(i * theta + kPiAsSingle / 4 + p.turn));
            b.Area = static_cast<Single>(p.A1);
        }
        return p.N;
    }
    if (p.turn != 0) {
        // Turned, the ring is no longer symmetric about the plane of
        // bending: each bar on its own.
        for (int i = 0; i < p.N; ++i) {
            BarRecord& b = BarPositions[std::size_t(i)];
            b.Depth = static_cast<Single>(p.D / 2 + p.R * std::cos(i * theta + p.turn));
            b.Area = static_cast<Single>(p.A1);
        }
        return p.N;
    }
    const int rows = p.N / 2 + 1;
    BarPositions[0].Depth = static_cast<Single>(p.D / 2 + p.R);
    BarPositions[0].Area = static_cast<Single>(p.A1);
    for (int k = 2; k <= rows - 1; ++k) {
        BarPositions[std::size_t(k - 1)].Depth = static_cast<Single>(p.D / 2 + p.R * std::cos((k - 1) * theta));
        BarPositions[std::size_t(k - 1)].Area = static_cast<Single>(2 * p.A1);
    }
    const int left = p.N - 1 - 2 * (rows - 2);
    BarPositions[std::size_t(rows - 1)].Depth = static_cast<Single>(p.D / 2 + p.R * std::cos((rows - 1) * theta));
    BarPositions[std::size_t(rows - 1)].Area = static_cast<Single>(left * p.A1);
    return rows;
}

struct Evaluation {
    double net = 0;  // concrete plus bar forces, N (compression positive)
    PileSectionResult s;
};

// The section at neutral axis depth x: the stress block is the circular
// segment of depth a = k x (the whole circle once a reaches D), its centroid
// 2 r^3 sin^3(alpha) / (3 Ab) above the centre for the half-angle alpha.
Evaluation Evaluate(const Pile& p, int entries, double x) {
    Evaluation e;
    PileSectionResult& s = e.s;
    s.NeutralAxis = x;
    const double a = p.k * x;
    const double aa = std::min(a, p.D);
    s.BlockDepth = a;
    if (aa > 0) {
        const double c = std::clamp((p.r - aa) / p.r, -1.0, 1.0);
        const double alpha = std::acos(c);
        const double sn = std::sin(alpha);
        s.BlockArea = p.r * p.r * (alpha - sn * c);
        s.ChordWidth = 2 * p.r * sn;
        s.BlockCentroid = s.BlockArea > 0 ? p.r - 2.0 * p.r * p.r * p.r * sn * sn * sn / (3.0 * s.BlockArea) : 0;
    }
    s.ConcreteForce = s.BlockArea * p.fcd;
    double sum = 0, moment = 0, ast = 0, astDepth = 0, dmax = 0;
    for (int j = 0; j < entries; ++j) {
        BarRecord& b = BarPositions[std::size_t(j)];
        const double dj = b.Depth;
        const double A = p.eurocode ? p.A1 : static_cast<double>(b.Area);
        const double strain = (x - dj) * (kStrainCu / x);
        const double stress = std::clamp(kEs * strain, -p.fyd, p.fyd);
        // A bar inside the block takes the place of concrete counted in Ab.
        const double force = dj > a ? stress * A : (stress - p.fcd) * A;
        b.Strain = static_cast<Single>(strain);
        b.Stress = static_cast<Single>(stress);
        b.Force = static_cast<Single>(force);
        sum += force;
        moment += force * (s.BlockCentroid - dj);
        if (strain < 0) {
            ast += A;
            astDepth += A * dj;
        }
        dmax = std::max(dmax, dj);
    }
    s.BarForce = sum;
    s.Moment = moment / 1e6;  // about the centroid of the block, kNm
    s.TensionSteel = ast;
    s.EffectiveDepth = ast > 0 ? astDepth / ast : 0;
    s.MaxBarDepth = dmax;
    s.Bars = entries;
    e.net = s.ConcreteForce + sum;
    return e;
}

}  // namespace

double Ec2DesignDiameter(double D) {
    if (D < 400) return D - 20;
    if (D <= 1000) return 0.95 * D;
    return D - 50;
}

PileSectionResult SolvePileSection(bool eurocode, double turn) {
    const DesignInputRecord& d = DesignInput;
    Pile p;
    p.turn = turn;
    p.D = eurocode ? Ec2DesignDiameter(d.PileDiameter) : d.PileDiameter;
    p.r = p.D / 2;
    p.R = BarCircleRadius(d);
    p.phi = d.PileBarDiameter;
    p.A1 = kPiAsSingle * p.phi * p.phi / 4;
    p.N = BarCountOf(d.PileBarCount);
    p.fyd = d.MainBarGrade / kGammaS;
    p.eurocode = eurocode;
    p.k = eurocode ? 0.8 : 0.9;
    p.fcd = eurocode ? 0.9 * 0.67 * d.ConcreteStrength / (1.5 * 1.1) : 0.67 * d.ConcreteStrength / 1.5;

    PileSectionResult none;
    if (!(std::isfinite(p.D) && d.PileDiameter >= 100 && p.D > 0) || p.N <= 3 || p.N > kMaxPileBars) return none;
    if (!(std::isfinite(p.R) && p.R > 0 && p.R < p.r) || !(p.fyd > 0) || !(p.fcd > 0) || !(p.phi > 0)) return none;

    const int entries = LayOutBars(p);
    // The net force grows with the neutral axis depth: all bars yield in
    // tension as x goes to 0, and everything is in compression once the
    // block covers the whole pile (x = D / k).
    double lo = 1e-6 * p.D;
    double hi = p.D / p.k * 1.001;
    if (!(Evaluate(p, entries, lo).net < 0) || !(Evaluate(p, entries, hi).net > 0)) return none;
    for (int it = 0; it < 200 && hi - lo > 1e-10 * p.D; ++it) {
        const double mid = 0.5 * (lo + hi);
        if (Evaluate(p, entries, mid).net > 0) hi = mid;
        else lo = mid;
    }
    PileSectionResult s = Evaluate(p, entries, 0.5 * (lo + hi)).s;
    s.Solved = true;
    return s;
}

PileTurns SolvePileTurns(bool eurocode) {
    PileTurns all;
    const int N = BarCountOf(DesignInput.PileBarCount);
    if (N <= 3 || N > kMaxPileBars) return all;
    // A scan finds the least favourable stretch for bending and a
    // golden-section search closes in on its lowest point. The scan holds
    // the nominal place and the place half a spacing on, where a symmetric
    // ring has its extremes, so the result is never above the nominal.
    const double spacing = 2 * kPi / N;
    constexpr int kScan = 48;
    auto add = [&all](double t, const PileSectionResult& s) {
        all.Turns.push_back(t);
        all.Sections.push_back(s);
        if (s.Moment < all.Sections[all.LeastMoment].Moment) all.LeastMoment = all.Sections.size() - 1;
    };
    for (int j = 0; j < kScan; ++j) {
        const PileSectionResult s = SolvePileSection(eurocode, spacing * j / kScan);
        if (!s.Solved) return PileTurns{};
        add(spacing * j / kScan, s);
    }
    const int worstStep = static_cast<int>(all.LeastMoment);
    const double golden = (std::sqrt(5.0) - 1) / 2;
    double lo = spacing * (worstStep - 1) / kScan, hi = spacing * (worstStep + 1) / kScan;
    double t1 = hi - golden * (hi - lo), t2 = lo + golden * (hi - lo);
    PileSectionResult s1 = SolvePileSection(eurocode, t1), s2 = SolvePileSection(eurocode, t2);
    for (int it = 0; it < 40 && hi - lo > 1e-7 * spacing; ++it) {
        if (!s1.Solved || !s2.Solved) break;
        if (s1.Moment < s2.Moment) {
            hi = t2;
            t2 = t1;
            s2 = s1;
            t1 = hi - golden * (hi - lo);
            s1 = SolvePileSection(eurocode, t1);
        } else {
            lo = t1;
            t1 = t2;
            s1 = s2;
            t2 = lo + golden * (hi - lo);
            s2 = SolvePileSection(eurocode, t2);
        }
    }
    // A turn below 0 is the same orientation a spacing further on.
    for (const auto& [t, s] : {std::pair{t1, s1}, std::pair{t2, s2}})
        if (s.Solved) add(t < 0 ? t + spacing : t, s);
    // The BS 8110 effective depth and tension steel jump where a bar crosses
    // the neutral axis, and the shear checks are least favourable right at
    // the jump, with the bar just in tension: between scan points whose
    // tension steel differs the crossing is closed in on, and the sections
    // either side of it are looked at too.
    if (!eurocode) {
        for (int j = 0; j < kScan; ++j) {
            double lo = all.Turns[std::size_t(j)], hi = j + 1 < kScan ? all.Turns[std::size_t(j + 1)] : spacing;
            PileSectionResult sLo = all.Sections[std::size_t(j)];
            PileSectionResult sHi = all.Sections[std::size_t(j + 1 < kScan ? j + 1 : 0)];
            const double steel = sLo.TensionSteel;
            if (std::fabs(sHi.TensionSteel - steel) <= 1e-9 * steel) continue;
            for (int it = 0; it < 30; ++it) {
                const double mid = 0.5 * (lo + hi);
                const PileSectionResult s = SolvePileSection(eurocode, mid);
                if (!s.Solved) return PileTurns{};
                if (std::fabs(s.TensionSteel - steel) <= 1e-9 * steel) {
                    lo = mid;
                    sLo = s;
                } else {
                    hi = mid;
                    sHi = s;
                }
            }
            add(lo, sLo);
            add(hi, sHi);
        }
    }
    all.Solved = true;
    return all;
}

PileSectionResult SolvePileSectionLeastFavourable(bool eurocode, double* worstTurn) {
    if (worstTurn) *worstTurn = 0;
    const PileTurns all = SolvePileTurns(eurocode);
    if (!all.Solved) return PileSectionResult{};
    if (worstTurn) *worstTurn = all.Turns[all.LeastMoment];
    return all.Sections[all.LeastMoment];
}

void DesignBoredPileWall() {
    const DesignInputRecord& d = DesignInput;
    const bool uk = d.DesignCode == 0;
    const int N = BarCountOf(d.PileBarCount);
    if (!(std::isfinite(d.PileDiameter) && d.PileDiameter >= 100)) {
        DesignMessage("Bored pile wall: the pile diameter must be at least 100 mm; no design checks are made.");
        return;
    }
    if (N <= 3 || N > kMaxPileBars) {
        DesignMessage("Bored pile wall: the number of main bars must be 4 to 100; no design checks are made.");
        return;
    }
    const double fyv = d.LinkBarGrade > 0 ? d.LinkBarGrade : d.MainBarGrade;
    if (!RequirePositive(kWall, {{"pile spacing", d.PileSpacing},
                                 {"main bar diameter", d.PileBarDiameter},
                                 {"link diameter", d.PileLinkDiameter},
                                 {"link spacing", d.PileLinkPitch},
                                 {"concrete strength", d.ConcreteStrength},
                                 {"main bar grade", d.MainBarGrade},
                                 {"link bar grade", fyv}}))
        return;
    const double R = BarCircleRadius(d);
    if (!(R > 0)) {
        DesignMessage("Bored pile wall: the cover, link and main bar leave no room for the reinforcement in a " +
                      std::to_string(static_cast<int>(std::lround(d.PileDiameter))) +
                      " mm pile (bar circle radius " + std::to_string(static_cast<int>(std::lround(R))) +
                      " mm); no design checks are made.");
        return;
    }
    // The concrete the EC2 checks count is a circle of the design diameter
    // round the cage as detailed: the cage must stand inside it.
    const double Dc = uk ? static_cast<double>(d.PileDiameter) : Ec2DesignDiameter(d.PileDiameter);
    if (!(R < Dc / 2)) {
        DesignMessage("Bored pile wall: the bar circle (radius " + std::to_string(static_cast<int>(std::lround(R))) +
                      " mm) does not lie within the " + std::to_string(static_cast<int>(std::lround(Dc))) +
                      " mm design diameter of the pile; no design checks are made.");
        return;
    }
    // The cage's rotation is not controlled on site: every check takes the
    // ring at the orientation least favourable to it, bending the one with
    // the lowest resistance, shear the one with the lowest shear resistance,
    // the link limits the ones that ask most of the links. The nominal
    // orientation is solved last so that BarPositions keep it.
    const PileTurns turns = SolvePileTurns(!uk);
    const PileSectionResult nominal = SolvePileSection(!uk);
    if (!turns.Solved || !nominal.Solved) {
        DesignMessage("Bored pile wall: no neutral axis depth balances the section; no design checks are made.");
        return;
    }
    const PileSectionResult& worst = turns.Sections[turns.LeastMoment];

    const StageResultRecord& row = DesignRow();
    const double gF = d.WallForceFactor;
    const double sp = d.PileSpacing;
    const double D = d.PileDiameter;
    const double phi = d.PileBarDiameter;
    const double phiw = d.PileLinkDiameter;
    const double sv = d.PileLinkPitch;
    const double fcu = d.ConcreteStrength;
    const double MEd = gF * row.MaxMoment * sp / 1000.0;  // kNm per pile
    const double VEd = gF * row.MaxShear * sp / 1000.0;   // kN per pile
    // The steel limits are those of the pile as built.
    const double Ac = kPiAsSingle * D * D / 4;
    const double As = N * kPiAsSingle * phi * phi / 4;
    const double twoLegs = 2 * kPiAsSingle * phiw * phiw / 4;  // mm2 per link
    const double Asv = twoLegs * 1000.0 / sv;           // mm2/m

    if (uk) {
        const double fcv = std::min(fcu, 40.0);
        double VR = INFINITY, spacingMax = 12 * phi, AsvReq = 0;
        for (const PileSectionResult& s : turns.Sections) {
            const double dEff = s.EffectiveDepth;
            const double bm = s.BlockDepth > 0 ? s.BlockArea / s.BlockDepth : 0;
            if (!(dEff > 0) || !(bm > 0)) {
                DesignMessage("Bored pile wall: no bar is in tension at the neutral axis depth found, so the "
                              "section has no effective depth; no design checks are made.");
                return;
            }
            const double K = dEff > 400 ? 1.0 : std::pow(400.0 / dEff, 0.25);
            // BS 8110 takes the steel ratio 100 As / (b d) as no more than 3: the
            // concrete's shear strength does not keep growing with the steel.
            const double ratio = std::min(100 * s.TensionSteel / (bm * dEff), 3.0);
            const double vc = std::cbrt(fcv / 25) * K * 0.79 * std::cbrt(ratio) / 1.25;
            double vs = 0.87 * fyv * twoLegs / (sv * bm);
            if (vs < 0.4) vs = 0;
            // The shear stress of the section is capped as for any BS 8110 beam.
            const double v = std::min({vc + vs, 0.8 * std::sqrt(fcu), 5.0});
            VR = std::min(VR, v * bm * dEff / 1000.0);
            spacingMax = std::min(spacingMax, 0.75 * dEff);
            const double vEd = gF * row.MaxShear * sp / (bm * dEff);
            const double vExcess = std::max(vEd - vc, 0.4);
            AsvReq = std::max(AsvReq, WholePart(vExcess * bm * 1000.0 / (0.87 * fyv)));
        }
        const double linkMin = phi > 24 ? phi / 4 : 6.0;

        DesignCheckCount = 7;
        WriteCheck(1, "Bending resistance. BS8110 plane strain analysis", 1, MEd, worst.Moment, "kNm");
        WriteCheck(2, "Max longitudinal steel. BS8110 max 6% by area", -1, 6.0 / 100 * Ac, As, "mm2");
        WriteCheck(3, "Min longitudinal steel. BS8110 min 0.4% by area", 1, 0.4 / 100 * Ac, As, "mm2");
        WriteCheck(4, "Shear resistance. BS8110", 1, VEd, VR, "kN");
        WriteCheck(5, "Min link dia. BS8110 6mm or 0.25x bar dia", 1, linkMin, phiw, "mm");
        WriteCheck(6, "Max link spacing. BS8110 12x main bar dia or 0.75d", -1, spacingMax, sv, "mm");
        WriteCheck(7, "Min shear link area. BS8110 Clause 3.4.5", 1, AsvReq, Asv, "mm2/m");
        return;
    }

    // EC2 variable angle truss on the circular section: lever arm from the
    // plane-strain analysis, links over 0.85 z, strut width bc.
    const double fck = (0.67 / 0.85) * fcu;
    const double fcdv = fck / (1.5 * 1.1);
    const double nu1 = 0.6 * (1 - fck / 250);
    double VR = INFINITY, spacingMax = std::min(400.0, 20 * phi), AswMin = 0;
    for (const PileSectionResult& s : turns.Sections) {
        const double z = s.ConcreteForce > 0 ? s.Moment * 1e6 / s.ConcreteForce : NAN;
        const double bc = s.ChordWidth;
        const double linksPerCot = twoLegs / sv * 0.85 * z * (fyv / kGammaS);  // N for cot(theta) = 1
        // From the flattest strut (cot 2.5) down to 45 degrees: the first angle
        // at which the links carry less than the struts can; with the struts
        // crushing even at 45 degrees they govern.
        double vr = NAN;
        for (int c = 250; c >= 100; --c) {
            const double cot = c / 100.0;
            const double vrds = linksPerCot * cot;
            const double vrdmax = bc * z * nu1 * fcdv / (cot + 1 / cot);
            if (vrds < vrdmax) {
                vr = vrds / 1000.0;
                break;
            }
            if (c == 100) vr = vrdmax / 1000.0;
        }
        // A resistance that is not a number stays one, so that its row fails.
        VR = std::isnan(vr) || std::isnan(VR) ? NAN : std::min(VR, vr);
        spacingMax = std::min(spacingMax, 0.75 * (s.MaxBarDepth - s.BlockCentroid));
        AswMin = std::max(AswMin, 0.08 * std::sqrt(fck) / fyv * 1000.0 * bc);
    }
    const double AcM2 = Ac / 1e6;
    double AsMin;
    if (AcM2 <= 0.5) AsMin = 0.005 * Ac;
    else if (AcM2 <= 1.0) AsMin = 2500;
    else AsMin = 0.0025 * Ac;
    const double theta = 2 * kPiAsSingle / N;
    const double clear = 2 * R * std::sin(theta / 2) - phi;
    const double t = 0.25 * phi;
    double linkMin = t;
    for (double size : {6.0, 8.0, 10.0, 12.0, 16.0})
        if (t <= size) {
            linkMin = size;
            break;
        }

    DesignCheckCount = 10;
    WriteCheck(1, "Bending resistance, EC2 plane strain model", 1, MEd, worst.Moment, "kNm");
    WriteCheck(2, "Max main steel, EC2 9.5.2(3), 4%", -1, 4.0 / 100 * Ac, As, "mm2");
    WriteCheck(3, "Min main steel, EC2 9.8.5(3)", 1, AsMin, As, "mm2");
    WriteCheck(4, "Shear resistance, EC2 variable angle truss model", 1, VEd, VR, "kN");
    WriteCheck(5, "Max main steel spc, BS EN 1536+A1:2015", -1, 400, clear, "mm");
    WriteCheck(6, "Min main steel spc, BS EN 1536+A1:2015", 1, 100, clear, "mm");
    WriteCheck(7, "Min link diameter, EC2 9.5.3(1), 0.25x long. bar dia.", 1, linkMin, phiw, "mm");
    WriteCheck(8, "Max link spc, EC2 9.5.3(2) + 9.2.2(6), 400mm/20xbar/0.75d", -1, spacingMax, sv, "mm");
    WriteCheck(9, "Min link spc, BS EN 1536:2010+A1:2015", 1, 100, sv, "mm");
    WriteCheck(10, "Min. shear link area, EC2 9.2.2(5) equation 9.4", 1, AswMin, Asv, "mm2/m");
}
