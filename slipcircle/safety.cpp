// The loads of the slip stage on the current circle and its factor of safety
// on moments about the centre, by the Swedish method of slices (Fellenius)
// or by Bishop's simplified method, with the partial factors of the slip
// inputs. Moments that do not come from slices are divided by the radius and
// added to the disturbing side.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "analysis/analysis.h"
#include "analysis/stages.h"
#include "model/pi.h"
#include "model/records.h"
#include "platform/platform.h"
#include "slipcircle/slipcircle.h"

namespace {

constexpr Single kDegree = kPiAsSingleF / 180.0f;
constexpr int kMaxBishopIterations = 100;
constexpr Single kBishopTolerance = 0.01f;

// Strength at the base of slice i: the active or passive parameters of its
// soil, with the cohesion grown with depth below the soil's top. A base
// above that top (the soil goes on up into a finite slope or raised ground
// over the wall's level) has the cohesion of the top: the strength grows
// with depth below it, and a negative depth would make it negative.
struct Strength {
    Single tanPhi;
    Single cohesion;
};

Strength SliceStrength(int i) {
    const SliceRecord& s = Slices[i];
    const SoilRecord& soil = Soils[s.Soil];
    const bool active = i <= ActiveSliceCount;
    const Single phi = active ? soil.ActivePhi : soil.PassivePhi;
    const Single c = active ? soil.ActiveCohesion : soil.PassiveCohesion;
    const Single dc = active ? soil.ActiveCohesionIncrease : soil.PassiveCohesionIncrease;
    const Single depth = std::max<Single>(0, soil.TopLevel - s.BaseLevel);
    return {std::tan(phi * kDegree), c + dc * depth};
}

// Total vertical force on slice i: free water standing on it, its soil and its load.
Single SliceVerticalForce(const SliceRecord& s) { return s.WaterTop * s.Width + s.Weight + s.AppliedLoad; }

// What single-precision rounding may leave of a sum of `terms` forces whose
// sizes add up to `scale`: mirrored slices whose disturbing forces cancel
// exactly leave a residue of this order, which is no force at all. Dividing
// by it would give a factor of millions or billions for a circle that
// nothing drives.
Single RoundingResidue(int terms, Single scale) {
    return 8 * static_cast<Single>(terms + 1) * std::numeric_limits<Single>::epsilon() * scale;
}

// The active slice with X1 < x <= X2, 0 for none.
int ActiveSliceAt(Single x) {
    for (int i = 1; i <= ActiveSliceCount; ++i)
        if (Slices[i].X1 < x && x <= Slices[i].X2) return i;
    return 0;
}

}  // namespace

void ResetSlipMessages() {
    SlipSearch.ConvergenceReported = false;
    SlipSearch.diagnostics.clear();
    SlipSearch.warnings.clear();
    SlipSearch.limitReached = false;
}

void ApplySlipLoads() {
    const SlipRecord& c = Slips[CurrentSlip];
    const StageRecord& st = Stages[CurrentStage];
    const SlipInputRecord& in = SlipInput;
    const Single gw = AnalysisOptions.WaterUnitWeight;
    const Single yc = c.CentreY;
    const Single lf = in.LoadFactor;

    // Free water above the passive ground at the passive end of the slices:
    // the water outside pushes the water the slices carry towards the wall,
    // h / 3 above the ground there, h deep (h at the circle's end, as on the
    // retained side, not at the wall: ground that falls away is deeper
    // under the water where the arc meets it).
    SubmergedPileMoment = 0;
    const Single passiveEndGround = SlipPassiveGround(st, c.PassiveEndX);
    if (st.PassiveWaterLevel > passiveEndGround) {
        const Single h = st.PassiveWaterLevel - passiveEndGround;
        SubmergedPileMoment = gw * h * h / 2 * (yc - st.PassiveWaterLevel + 2 * h / 3);
    }

    // Free water above the retained ground at the active end of the slices:
    // the water outside pushes the water the slices carry towards the wall,
    // h / 3 above the ground there, h deep. The water in a crack there is
    // the same water, continued down (its moment counts its full head).
    RetainedWaterMoment = 0;
    if (st.ActiveWaterLevel > c.ActiveEndLevel) {
        const Single h = st.ActiveWaterLevel - c.ActiveEndLevel;
        RetainedWaterMoment = gw * h * h / 2 * (yc - st.ActiveWaterLevel + 2 * h / 3);
    }

    PropLoadMoment = 0;
    if (IsSet(in.ApplyPropLoads)) {
        const StageResultRecord& res = StageResults[CurrentStageOrdinal];
        for (int n = 1; n <= ProjectHeader.PropCount && n <= kMaxProps; ++n) {
            const PropRecord& p = Props[n];
            if (p.InstallStage <= CurrentStage && CurrentStage < p.RemoveStage)
                PropLoadMoment -= res.PropForces[n] * (yc - static_cast<Single>(p.Level));
        }
    }

    for (int j = 1; j <= kMaxLoads; ++j) {
        const LoadRecord& ld = Loads[j];
        if (ld.Stage == 0 || ld.Stage > CurrentStage) continue;
        int at = 0;
        switch (ld.LoadType) {
            case 1:  // active surcharge: every slice reaching beyond its start, whole width
                for (int i = 1; i <= ActiveSliceCount; ++i)
                    if (Slices[i].X1 < -ld.Offset) Slices[i].AppliedLoad += lf * Slices[i].Width * ld.Load;
                break;
            case 2:  // line load, kN/m
                if ((at = ActiveSliceAt(-ld.Offset)) != 0) Slices[at].AppliedLoad += lf * ld.Load;
                break;
            case 3: {  // point load spread along the wall over its retained height
                const Single height = st.ActiveSurfaceLevel - LowestToeLevel;
                if ((at = ActiveSliceAt(-ld.Offset)) != 0) Slices[at].AppliedLoad += lf * ld.Load / height;
                break;
            }
            case 4:  // strip load: its Load is already per metre run of wall
                if ((at = ActiveSliceAt(-(ld.Offset + ld.Width / 2))) != 0) Slices[at].AppliedLoad += lf * ld.Load;
                break;
            case 5:  // patch load, kN over its length along the wall
                if ((at = ActiveSliceAt(-(ld.Offset + ld.Width / 2))) != 0)
                    Slices[at].AppliedLoad += lf * ld.Load / ld.Length;
                break;
            case 7:  // horizontal load on the wall
                PropLoadMoment += lf * ld.Load * (yc - ld.Level);
                break;
            case 8:  // moment on the wall
                PropLoadMoment -= lf * ld.Load;
                break;
            default:  // passive surcharges do not act on the slip
                break;
        }
    }
}

void CalculateFelleniusFOS() {
    SlipRecord& c = Slips[CurrentSlip];
    const SlipInputRecord& in = SlipInput;
    Single sumR = 0, sumD = 0, sizeD = 0, weight = 0;
    for (int i = 1; i <= SliceCount; ++i) {
        SliceRecord& s = Slices[i];
        const Single w = SliceVerticalForce(s);
        const Single cosA = std::cos(s.BaseAngle);
        s.DisturbingForce = w * std::sin(s.BaseAngle);
        sizeD += std::fabs(s.DisturbingForce);
        Single normal = w * cosA - s.WaterBase * s.Width / cosA;
        if (normal < 0) normal = 0;
        const Strength k = SliceStrength(i);
        s.RestoringForce = s.BaseLength * k.cohesion / in.CohesionFactor + normal * k.tanPhi / in.TanPhiFactor;
        sumR += s.RestoringForce;
        sumD += s.DisturbingForce;
        weight += s.Weight;
    }
    c.Weight = weight;
    // The search turns a stage whose passive water stands above the passive
    // ground at the wall to Bishop's method; free water over passive ground
    // that falls away below that water further out still reaches this method,
    // and the slices carry its weight, so they carry its thrust too.
    const Single disturbing =
        sumD + (TensionCrackMoment + PropLoadMoment + RetainedWaterMoment - SubmergedPileMoment) / c.Radius;
    const Single sizeAll = sizeD + (std::fabs(TensionCrackMoment) + std::fabs(PropLoadMoment) +
                                    std::fabs(RetainedWaterMoment) + std::fabs(SubmergedPileMoment)) /
                                       c.Radius;
    // Nothing disturbs (what is left is rounding): no failure to speak of.
    const bool driven = sumD > RoundingResidue(SliceCount, sizeD) && disturbing > RoundingResidue(SliceCount + 3, sizeAll);
    c.FOS = driven ? sumR / disturbing : kSlipNoFactor;
}

void CalculateBishopFOS() {
    SlipRecord& c = Slips[CurrentSlip];
    const SlipInputRecord& in = SlipInput;
    Single weight = 0;
    for (int i = 1; i <= SliceCount; ++i) weight += Slices[i].Weight;
    c.Weight = weight;

    Single trial = 10;
    for (int iteration = 0; iteration < kMaxBishopIterations; ++iteration) {
        Single sumR = 0, sumD = 0, sizeD = 0;
        for (int i = 1; i <= SliceCount; ++i) {
            SliceRecord& s = Slices[i];
            const Single w = SliceVerticalForce(s);
            s.DisturbingForce = w * std::sin(s.BaseAngle);
            sizeD += std::fabs(s.DisturbingForce);
            Single normal = w - s.WaterBase * s.Width;
            if (normal < 0) normal = 0;
            const Strength k = SliceStrength(i);
            const Single tanPhiD = k.tanPhi / in.TanPhiFactor;
            const Single resisting = s.Width * k.cohesion / in.CohesionFactor + normal * tanPhiD;
            s.RestoringForce = resisting / (std::cos(s.BaseAngle) * (1 + std::tan(s.BaseAngle) * tanPhiD / trial));
            sumR += s.RestoringForce;
            sumD += s.DisturbingForce;
        }
        const Single disturbing =
            (TensionCrackMoment + PropLoadMoment + RetainedWaterMoment - SubmergedPileMoment) / c.Radius + sumD;
        const Single sizeAll = sizeD + (std::fabs(TensionCrackMoment) + std::fabs(PropLoadMoment) +
                                        std::fabs(RetainedWaterMoment) + std::fabs(SubmergedPileMoment)) /
                                           c.Radius;
        // The disturbing sum does not depend on the trial factor: when it is
        // not positive, or no more than rounding, nothing disturbs the circle.
        if (!(sumD > RoundingResidue(SliceCount, sizeD)) || !(disturbing > RoundingResidue(SliceCount + 3, sizeAll))) {
            c.FOS = kSlipNoFactor;
            return;
        }
        const Single next = sumR / disturbing;
        c.FOS = next;
        // A factor that is not a number or below 0 cannot be iterated on.
        if (!std::isfinite(next) || next < 0) {
            c.FOS = kSlipNoFactor;
            return;
        }
        // Nothing resists: the factor is 0 and stays 0 (no further trial to divide by).
        if (next == 0) return;
        if (std::fabs(next - trial) < kBishopTolerance) return;
        trial = next;
    }
    // No convergence: the circle cannot be used, and the search says so once.
    c.FOS = kSlipNoFactor;
    if (!SlipSearch.ConvergenceReported) {
        SlipSearch.ConvergenceReported = true;
        Give(SlipSearch.diagnostics, std::string("No convergence for FOS value in slip ") +
                                         std::to_string(CurrentSlip) + '\r' + "Slip circle abandoned (FOS=N/A)");
    }
}
