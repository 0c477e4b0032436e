// A small cantilever project for the option tests: dry sand from level 0
// with Rankine coefficients typed in (Ka 1/3, Kp 3, unit weight 18), a wall
// from 0 to -15, one excavation to -5 on the passive side. By hand, the
// factor of safety on moments about the toe of a wall embedded d below a
// dredge H down is Kp d^3 / (Ka (H + d)^3).
#pragma once

#include <cmath>

#include "analysis/programstate.h"
#include "model/defaults.h"
#include "model/records.h"

namespace optionsfixture {

inline constexpr double kKa = 1.0 / 3.0;
inline constexpr double kKp = 3.0;
inline constexpr double kGamma = 18.0;
inline constexpr double kRetained = 5.0;  // H
inline constexpr double kToe = -15.0;

inline double CantileverFos(double H, double d) { return (kKp * d * d * d) / (kKa * std::pow(H + d, 3)); }

// The embedment d below the dredge at which the factor reaches `fos`.
inline double EmbedmentFor(double fos, double H = kRetained) {
    double lo = 0.01, hi = 100;
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        (CantileverFos(H, mid) < fos ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

inline void MakeCantileverProject(int props = 0) {
    ResetProgramState(ResetKind::ProgramStart);
    WallGeometry.PileTopLevel = 0;
    WallGeometry.PileLength = static_cast<Single>(-kToe);
    WallGeometry.PileToeLevel = static_cast<Single>(kToe);
    WallGeometry.InitialWaterLevel = -100;
    ProjectHeader.CoefficientMethod = 2;
    ProjectHeader.SoilCount = 1;
    SoilRecord& s = Soils[1];
    s.TopLevel = 0;
    s.Description = "Dry sand";
    s.BulkDensity = s.SaturatedDensity = static_cast<Single>(kGamma);
    s.ActiveDrained = s.PassiveDrained = kTrue;
    s.ActivePhi = s.PassivePhi = 30;
    s.Ka = static_cast<Single>(kKa);
    s.Kp = static_cast<Single>(kKp);
    s.Kac = s.Kpc = 0;
    s.YoungsModulus = 20000;  // kN/m2, for the deflections
    // Props first (stage p inserts a prop at level -p), then the excavation.
    int n = 0;
    for (int p = 1; p <= props; ++p) {
        Stages[++n].Type = 4;
        Stages[n].Level = static_cast<Single>(-p);
    }
    Stages[++n].Type = 3;  // excavation on the passive side
    Stages[n].Level = static_cast<Single>(-kRetained);
    ProjectHeader.StageCount = static_cast<Integer>(n);
}

}  // namespace optionsfixture
