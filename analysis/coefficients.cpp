#include "analysis/coefficients.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "analysis/analysis.h"
#include "model/appstate.h"
#include "model/pi.h"
#include "model/records.h"
#include "platform/platform.h"

// Passive coefficients for delta = phi (Caquot and Kerisel); columns beta/phi
// from -1.0 to 1.0 in steps of 0.1.
extern const Single KpTable[kKpPhiRows][21] = {
    {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},  // phi 0 deg
    {0.99f, 1.08f, 1.12f, 1.15f, 1.18f, 1.21f, 1.24f, 1.26f, 1.28f, 1.3f, 1.32f, 1.34f, 1.35f, 1.37f, 1.39f, 1.4f, 1.42f, 1.44f, 1.45f, 1.46f, 1.46f},  // phi 5 deg
    {0.98f, 1.16f, 1.24f, 1.3f, 1.37f, 1.43f, 1.48f, 1.53f, 1.57f, 1.6f, 1.64f, 1.68f, 1.71f, 1.74f, 1.78f, 1.81f, 1.84f, 1.88f, 1.9f, 1.92f, 1.93f},  // phi 10 deg
    {0.97f, 1.24f, 1.37f, 1.49f, 1.61f, 1.73f, 1.83f, 1.96f, 2.02f, 2.11f, 2.19f, 2.27f, 2.35f, 2.43f, 2.51f, 2.59f, 2.68f, 2.76f, 2.84f, 2.9f, 2.91f},  // phi 15 deg
    {0.94f, 1.32f, 1.52f, 1.72f, 1.92f, 2.12f, 2.31f, 2.49f, 2.67f, 2.84f, 3.01f, 3.18f, 3.35f, 3.54f, 3.71f, 3.91f, 4.11f, 4.32f, 4.52f, 4.65f, 4.66f},  // phi 20 deg
    {0.91f, 1.4f, 1.69f, 1.99f, 2.31f, 2.64f, 2.96f, 3.29f, 3.62f, 3.95f, 4.29f, 4.65f, 5.02f, 5.42f, 5.81f, 6.25f, 6.72f, 7.22f, 7.71f, 8.09f, 8.16f},  // phi 25 deg
    {0.87f, 1.47f, 1.89f, 2.33f, 2.82f, 3.35f, 3.9f, 4.49f, 5.09f, 5.73f, 6.42f, 7.16f, 7.95f, 8.83f, 9.74f, 10.8f, 11.9f, 13.1f, 14.4f, 15.5f, 15.9f},  // phi 30 deg
    {0.82f, 1.54f, 2.11f, 2.77f, 3.53f, 4.38f, 5.32f, 6.37f, 7.5f, 8.78f, 10.2f, 11.8f, 13.6f, 15.6f, 17.8f, 20.3f, 23.1f, 26.4f, 29.9f, 33.1f, 34.9f},  // phi 35 deg
    {0.77f, 1.61f, 2.39f, 3.36f, 4.54f, 5.96f, 7.61f, 9.55f, 11.8f, 14.4f, 17.5f, 21.2f, 25.5f, 30.5f, 36.2f, 42.9f, 50.6f, 60.3f, 71.0f, 81.8f, 88.7f},  // phi 40 deg
    {0.71f, 1.68f, 2.76f, 4.2f, 6.1f, 8.53f, 11.6f, 15.4f, 20.1f, 26.1f, 33.5f, 42.8f, 54.3f, 68.5f, 85.4f, 106.0f, 132.0f, 164.0f, 203.0f, 244.0f, 275.0f},  // phi 45 deg
    {0.64f, 1.76f, 3.25f, 5.47f, 8.67f, 13.1f, 19.2f, 27.5f, 38.6f, 53.8f, 74.3f, 102.0f, 138.0f, 187.0f, 248.0f, 300.0f, 300.0f, 300.0f, 300.0f, 300.0f, 300.0f},  // phi 50 deg
    {0.57f, 1.86f, 3.98f, 7.57f, 13.4f, 22.4f, 36.0f, 56.8f, 87.5f, 134.0f, 204.0f, 300.0f, 300.0f, 300.0f, 300.0f, 300.0f, 300.0f, 300.0f, 300.0f, 300.0f, 300.0f},  // phi 55 deg
};

// Reduction factors for delta/phi from 0 to 1.0 in steps of 0.1. The first
// factor of the 5 degree row is the published value, larger than its
// neighbour; it is kept as published.
extern const Single KpReductionTable[kKpPhiRows][11] = {
    {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},  // phi 0 deg
    {0.993f, 0.941f, 0.949f, 0.956f, 0.965f, 0.973f, 0.981f, 0.989f, 0.995f, 0.996f, 1.0f},  // phi 5 deg
    {0.864f, 0.881f, 0.898f, 0.912f, 0.929f, 0.946f, 0.962f, 0.978f, 0.989f, 0.991f, 1.0f},  // phi 10 deg
    {0.775f, 0.803f, 0.83f, 0.854f, 0.881f, 0.907f, 0.934f, 0.961f, 0.979f, 0.986f, 1.0f},  // phi 15 deg
    {0.678f, 0.716f, 0.752f, 0.787f, 0.824f, 0.862f, 0.901f, 0.939f, 0.968f, 0.983f, 1.0f},  // phi 20 deg
    {0.574f, 0.62f, 0.666f, 0.711f, 0.759f, 0.808f, 0.86f, 0.912f, 0.954f, 0.98f, 1.0f},  // phi 25 deg
    {0.467f, 0.52f, 0.574f, 0.627f, 0.686f, 0.746f, 0.811f, 0.878f, 0.937f, 0.98f, 1.0f},  // phi 30 deg
    {0.362f, 0.417f, 0.475f, 0.523f, 0.603f, 0.674f, 0.752f, 0.836f, 0.916f, 0.98f, 1.0f},  // phi 35 deg
    {0.262f, 0.316f, 0.375f, 0.439f, 0.512f, 0.592f, 0.682f, 0.783f, 0.886f, 0.98f, 1.0f},  // phi 40 deg
    {0.174f, 0.221f, 0.276f, 0.339f, 0.414f, 0.5f, 0.6f, 0.718f, 0.848f, 0.979f, 1.0f},  // phi 45 deg
    {0.102f, 0.138f, 0.185f, 0.242f, 0.313f, 0.399f, 0.506f, 0.638f, 0.797f, 0.975f, 1.0f},  // phi 50 deg
    {0.049f, 0.074f, 0.108f, 0.153f, 0.215f, 0.295f, 0.401f, 0.543f, 0.731f, 0.966f, 1.0f},  // phi 55 deg
};

namespace {

constexpr double kDegToRad = kPiSevenDecimals / 180;
constexpr Single kSlopeMargin = 0.000001f;
constexpr Single kMaxPhi = static_cast<Single>(89 * kDegToRad);
constexpr double kMaxCoefficient = 1e6;  // keeps absurd inputs finite

// The soil a source letter reads from, or null for an unknown letter.
SoilRecord* SoilToRead(char letter, Integer index) {
    const bool inRange = index >= 0 && index <= kFillSoil;
    switch (letter) {
        case 'S': return inRange ? &FactoredSoils[index] : nullptr;
        case 'O': return inRange ? &Soils[index] : nullptr;
        case 'G': return &GeneratedSoil;
        case 'T': return inRange ? &AnchorSoils[index] : nullptr;
        default: return nullptr;
    }
}

// The soil a whole source text writes to, or null when it names none.
SoilRecord* SoilToWrite(const std::string& upper, Integer index) {
    if (upper.size() != 1) return nullptr;
    return SoilToRead(upper[0], index);
}

// Keeps a ground slope within the friction angle: a slope steeper than phi
// is taken just inside it, with a warning once per side between analyses;
// a slope exactly equal to phi is moved inside it silently.
Single LimitSlope(Single beta, Single phi, Flag& warned, const char* side, const char* k) {
    bool steep = false;
    if (beta > 0) {
        if (beta > phi) {
            beta = phi - kSlopeMargin;
            steep = true;
        }
    } else if (-beta > phi) {
        beta = kSlopeMargin - phi;
        steep = true;
    }
    if (steep && !IsSet(warned)) {
        AppendWarning(std::string("The specified ") + side +
                      " ground slope exceeds the Phi value of one or more of the soils.");
        AppendWarning(std::string("The standard formulae for ") + k +
                      " values are not valid in this condition. The " + k +
                      " value derived will be based on a slope equal to the Phi value of the soil.");
        warned = kTrue;
        CallHook(Ui().WarningsChanged);
    }
    if (beta == phi) beta = phi - kSlopeMargin;
    if (-beta == phi) beta = kSlopeMargin - phi;
    return beta;
}

// Sines, cosines and tangents in double precision whatever the argument type.
double Sin(double x) { return std::sin(x); }
double Cos(double x) { return std::cos(x); }
double Tan(double x) { return std::tan(x); }

double SafeAcos(double x) { return std::acos(std::clamp(x, -1.0, 1.0)); }
double SafeSqrt(double x) { return std::sqrt(std::max(0.0, x)); }

// EN 1997-1 Annex C: the normal earth pressure coefficient for a vertical
// wall, times cos^2 beta. phi, delta and beta in radians; for the active case
// the caller passes -phi and -delta.
Single AnnexC(Single phi, Single delta, Single beta) {
    const double sinPhi = Sin(phi);
    const Single twoMt = static_cast<Single>(SafeAcos(-Sin(beta) / sinPhi) - phi - beta);
    const Single twoMw = static_cast<Single>(SafeAcos(Sin(delta) / sinPhi) - phi - delta);
    const Single nu = twoMt / 2 + beta - twoMw / 2;
    const double kn = (1 + sinPhi * Sin(twoMw + phi)) / (1 - sinPhi * Sin(twoMt + phi)) *
                      std::exp(2 * nu * Tan(phi));
    const double cb = Cos(beta);
    return static_cast<Single>(std::min(kn * cb * cb, kMaxCoefficient));
}

// Coulomb's active coefficient, horizontal component, vertical wall. A wall
// friction outside -phi to 90 degrees (a ratio no editor should let through)
// is held at that range, where the roots stay real.
Single CoulombKa(Single phi, Single delta, Single beta) {
    delta = std::clamp(delta, -phi, static_cast<Single>(90 * kDegToRad));
    const double root = SafeSqrt(Sin(phi + delta) * Sin(phi - beta) / Cos(beta));
    const double f = Cos(phi) / (std::sqrt(Cos(delta)) + root);
    return static_cast<Single>(Cos(delta) * f * f);
}

// Caquot and Kerisel passive coefficient from the tables: within each
// tabulated phi the slope and wall friction positions are interpolated
// linearly and the two factors multiplied; that product is then interpolated
// linearly in tan phi between the two tabulated phi. (Interpolating the two
// factors in phi separately and multiplying them afterwards overstates Kp
// between the tabulated angles, by up to 7 % at phi = 42 degrees.)
Single TableKp(Single phi, Single ratio, Single beta) {
    // Row, column and factor positions below are cast to int: nothing that is
    // not a finite number may reach them.
    if (!std::isfinite(phi)) phi = 0;
    if (!std::isfinite(beta)) beta = 0;
    if (!std::isfinite(ratio)) ratio = 0;
    if (phi > static_cast<Single>(55 * kDegToRad)) phi = static_cast<Single>(55 * kDegToRad);
    const Single degToRadTable = kPiAsSingleF / 180;
    int i = static_cast<int>(std::floor((phi + 0.0001f) * 180 / kPiAsSingleF / 5));
    i = std::clamp(i, 0, kKpPhiRows - 1);
    const int iHi = std::min(i + 1, kKpPhiRows - 1);
    Single fPhi = 0;
    if (iHi != i) {
        const double tLo = Tan(5 * i * degToRadTable);
        const double tHi = Tan(5 * iHi * degToRadTable);
        fPhi = static_cast<Single>((Tan(phi) - tLo) / (tHi - tLo));
    }

    int j = 0;
    int jHi = 1;
    Single fBeta = 0;
    if (phi != 0) {
        if (beta / phi >= 1) beta = 0.99f * phi;
        if (beta / phi < -1) beta = -0.99f * phi;
        const Single pos = 10 * beta / phi;
        j = static_cast<int>(std::floor(pos));
        j = std::clamp(j, -10, 9);  // the last interval at either end
        jHi = j + 1;
        fBeta = pos - j;
    }

    ratio = std::clamp(ratio, 0.0f, 1.0f);
    const int k = static_cast<int>(std::floor(10 * ratio));
    const int kHi = std::min(k + 1, 10);
    const Single fDelta = (kHi == k) ? 0 : 10 * ratio - k;

    auto rowKp = [&](int row) {
        const Single t1 = KpTableAt(row, j) + (KpTableAt(row, jHi) - KpTableAt(row, j)) * fBeta;
        const Single t2 =
            KpReductionTable[row][k] + (KpReductionTable[row][kHi] - KpReductionTable[row][k]) * fDelta;
        return t1 * t2;
    };
    const Single lo = rowKp(i);
    const Single kpPhi = (iHi == i) ? lo : lo + (rowKp(iHi) - lo) * fPhi;
    return static_cast<Single>(Cos(ratio * phi) * kpPhi);
}

// A soil has cohesion on a side when it has some at its top or gains some
// with depth: a clay whose strength grows from nil at its top is still clay
// below it.
Single CohesionCoefficient(Single cohesion, Single increase, Single k, Single ratio) {
    if (cohesion == 0 && increase == 0) return 0;
    return static_cast<Single>(2 * SafeSqrt(static_cast<double>(k) * (1 + ratio)));
}

}  // namespace


void CalcPressureCoefficients(std::string_view source, Integer soilIndex, Single activeSlope,
                              Single passiveSlope) {
    std::string upper(source);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper.empty()) return;
    const Integer method = ProjectHeader.CoefficientMethod;

    // Coefficients typed by the user stay; the fill and the generated soil
    // are always computed.
    if (method == 2 && soilIndex != 26 && upper[0] != 'G') return;

    const SoilRecord* soil = SoilToRead(upper[0], soilIndex);
    if (!soil) return;

    // A damaged file can hold angles, slopes and ratios that are not finite
    // numbers: they are taken as zero (no friction, level ground, no wall
    // friction), never passed on to the tables.
    auto finite = [](Single v) { return std::isfinite(v) ? v : 0.0f; };
    auto toRad = [&](Single deg) { return static_cast<Single>(finite(deg) * kDegToRad); };
    Single betaA = toRad(activeSlope);
    Single betaP = -toRad(passiveSlope);  // a positive passive slope lowers Kp
    Single phiA = toRad(soil->ActivePhi);
    Single phiP = toRad(soil->PassivePhi);
    if (phiA < 0) phiA = 0.01f;
    if (phiP < 0) phiP = 0.01f;
    // The formulas have no real value from 90 degrees on; no soil comes near.
    phiA = std::min(phiA, kMaxPhi);
    phiP = std::min(phiP, kMaxPhi);
    const Single storedRatioA = finite(soil->ActiveWallFriction);
    const Single storedRatioP = finite(soil->PassiveWallFriction);

    // Active side.
    betaA = LimitSlope(betaA, phiA, ActiveSlopeWarned, "active", "Ka");
    Single ka;
    if (method == 0) {
        ka = CoulombKa(phiA, storedRatioA * phiA, betaA);
    } else {
        const Single r = storedRatioA >= 1 ? 0.99f : storedRatioA;
        ka = (phiA == 0) ? 1.0f : AnnexC(-phiA, -(r * phiA), betaA);
    }
    Single kac = CohesionCoefficient(soil->ActiveCohesion, soil->ActiveCohesionIncrease, ka, storedRatioA);
    if (method != 0 && kac > 2.56 * std::sqrt(static_cast<double>(ka)))
        kac = static_cast<Single>(2.56 * std::sqrt(static_cast<double>(ka)));

    // Passive side.
    betaP = LimitSlope(betaP, phiP, PassiveSlopeWarned, "passive", "Kp");
    Single kp;
    if (method == 0) {
        kp = TableKp(phiP, storedRatioP, betaP);
    } else {
        const Single r = storedRatioP >= 1 ? 0.99f : storedRatioP;
        kp = (phiP == 0) ? 1.0f : AnnexC(phiP, r * phiP, betaP);
    }
    Single kpc = CohesionCoefficient(soil->PassiveCohesion, soil->PassiveCohesionIncrease, kp, storedRatioP);
    if (method != 0 && kpc > 2.56 * std::sqrt(static_cast<double>(kp)))
        kpc = static_cast<Single>(2.56 * std::sqrt(static_cast<double>(kp)));

    SoilRecord* out = SoilToWrite(upper, soilIndex);
    if (!out) return;
    out->Ka = ka;
    out->Kac = kac;
    out->Kp = kp;
    out->Kpc = kpc;
}
