#include "tiedwall/anchorsoils.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "analysis/analysis.h"
#include "analysis/coefficients.h"
#include "tiedwall/tiedwall.h"
#include "model/pi.h"


namespace {

int SoilCount() { return std::clamp<int>(ProjectHeader.SoilCount, 0, kMaxSoils); }

const StageRecord& DesignStage() { return Stages[std::size_t(std::clamp<int>(TieStage, 0, kMaxStages))]; }

Single Radians(Single degrees) { return degrees * kPiAsSingleF / 180; }

}  // namespace

Integer AnchorLevelSoil(Single level, bool closesLayer) {
    const int count = SoilCount();
    if (count < 1 || level > FactoredSoils[1].TopLevel) return kFillSoil;
    // The strata stand in descending order of their tops: the soil of the
    // level is the last whose top is at or above it.
    int k = 1;
    for (int j = 1; j <= count; ++j)
        if (FactoredSoils[std::size_t(j)].TopLevel >= level) k = j;
    // A level on a boundary that closes the layer above belongs to that layer.
    if (closesLayer && FactoredSoils[std::size_t(k)].TopLevel == level)
        return k > 1 ? static_cast<Integer>(k - 1) : static_cast<Integer>(kFillSoil);
    return static_cast<Integer>(k);
}

Single ProfileWaterHead(int profile, Single level) {
    const WaterProfileRecord& p = WaterProfiles[std::size_t(std::clamp(profile, 1, kWaterProfileCount))];
    const auto& lev = p.ActiveLevels;
    const auto& wl = p.ActiveWaterLevels;
    if (level > lev[1]) return 0;
    for (int j = 1; j <= kMaxProfilePoints; ++j) {
        if (!(lev[std::size_t(j)] <= level)) continue;
        if (lev[std::size_t(j)] == kProfileEnd) return wl[std::size_t(j - 1)] - level;
        if (lev[std::size_t(j)] == level || j == 1) return wl[std::size_t(j)] - level;
        const Single l0 = lev[std::size_t(j - 1)], l1 = lev[std::size_t(j)];
        const Single w0 = wl[std::size_t(j - 1)], w1 = wl[std::size_t(j)];
        return w0 + (w1 - w0) * (level - l0) / (l1 - l0) - level;
    }
    // Every point lies above the level and the list has no end marker: the
    // water stands at the last point's water level.
    return wl[kMaxProfilePoints] - level;
}

void BuildAnchorPressurePoints() {
    const StageRecord& s = DesignStage();
    const int count = SoilCount();
    const Single top = AnchorTopLevel;
    // No soil acts on an anchor whose bottom stands above the ground.
    const Single bottom = std::min(AnchorBottomLevel, AnchorTopLevel);

    std::vector<Single> levels = {top, bottom};
    // 2. The water table, where it lies within the anchor.
    if (s.WaterProfile == 0 && s.ActiveWaterLevel > bottom && s.ActiveWaterLevel < top)
        levels.push_back(s.ActiveWaterLevel);
    // 3. Soil boundaries within the anchor.
    for (int k = 1; k <= count; ++k) {
        const Single t = FactoredSoils[std::size_t(k)].TopLevel;
        if (t > bottom && t < top) levels.push_back(t);
    }
    // 4. Fill placed on the ground: a level just above the ground.
    if (s.ActiveGroundLevel < s.ActiveFillLevel && s.ActiveGroundLevel > bottom)
        levels.push_back(s.ActiveGroundLevel + 0.001f);
    // 5. Every 0.25 m down from the top.
    for (Single x = top - 0.25f; x > bottom; x -= 0.25f) levels.push_back(x);
    // 6, 7. Highest first, each level once.
    std::sort(levels.begin(), levels.end(), std::greater<Single>());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    // 8. Each soil boundary within the anchor stands twice: the upper entry
    // closes the soil above, the lower one opens the soil below.
    std::vector<bool> closes(levels.size(), false);
    std::size_t j = 0;
    for (int k = 1; k <= count; ++k) {
        const Single t = FactoredSoils[std::size_t(k)].TopLevel;
        if (!(t < top && t > levels.back())) continue;
        while (j < levels.size() && levels[j] > t) ++j;
        if (j >= levels.size()) break;
        levels.insert(levels.begin() + std::ptrdiff_t(j), t);
        closes.insert(closes.begin() + std::ptrdiff_t(j), true);
    }
    closes.back() = true;  // the last level closes the lowest layer

    // 9. The soils.
    PressurePointCount = static_cast<Integer>(std::min<std::size_t>(levels.size(), 32767));
    AnchorPressures.assign(std::size_t(PressurePointCount) + 1, AnchorPressureRecord{});
    for (int i = 1; i <= PressurePointCount; ++i) {
        AnchorPressureRecord& r = AnchorPressures[std::size_t(i)];
        r.Level = levels[std::size_t(i - 1)];
        r.Soil = AnchorLevelSoil(r.Level, closes[std::size_t(i - 1)]);
    }
}

void SetAnchorSoils() {
    const TiedWallInputRecord& t = TiedWallInput;
    const AnalysisOptionsRecord& o = AnalysisOptions;
    const int count = SoilCount();
    std::vector<int> soils;
    for (int k = 1; k <= count; ++k) soils.push_back(k);
    soils.push_back(kFillSoil);

    for (int k : soils) {
        AnchorSoils[std::size_t(k)] = Soils[std::size_t(k)];
        if (!IsSet(t.AnchorFriction)) {
            AnchorSoils[std::size_t(k)].ActiveWallFriction = 0;
            AnchorSoils[std::size_t(k)].PassiveWallFriction = 0;
        }
    }
    if (t.SoilFactorsOnly == 0) {
        // The partial factors of the wall analysis on the strengths.
        for (int k : soils) {
            SoilRecord& a = AnchorSoils[std::size_t(k)];
            const SoilRecord& p = Soils[std::size_t(k)];
            a.ActivePhi = std::atan(std::tan(Radians(a.ActivePhi)) / o.FactorTanPhi) * 180 / kPiAsSingleF;
            a.PassivePhi = std::atan(std::tan(Radians(a.PassivePhi)) / o.FactorTanPhi) * 180 / kPiAsSingleF;
            const Single af = IsSet(p.ActiveDrained) ? o.FactorDrainedCohesion : o.FactorUndrainedCohesion;
            const Single pf = IsSet(p.PassiveDrained) ? o.FactorDrainedCohesion : o.FactorUndrainedCohesion;
            a.ActiveCohesion /= af;
            a.ActiveCohesionIncrease /= af;
            a.PassiveCohesion /= pf;
            a.PassiveCohesionIncrease /= pf;
        }
    }
    for (int k = 1; k <= count; ++k) CalcPressureCoefficients("T", static_cast<Integer>(k), 0, 0);
    CalcPressureCoefficients("T", kFillSoil, 0, 0);
}

Single AnchorSurchargeFactor() {
    return TiedWallInput.SoilFactorsOnly == 0 ? AnalysisOptions.FactorSoilLoads : Single(1);
}

void CalculateAnchorPressures() {
    const TiedWallInputRecord& t = TiedWallInput;
    const AnalysisOptionsRecord& o = AnalysisOptions;
    const StageRecord& s = DesignStage();
    const Single uw = o.WaterUnitWeight;
    const int n = PressurePointCount;
    auto& p = AnchorPressures;

    // 1. Water.
    for (int i = 1; i <= n; ++i) {
        AnchorPressureRecord& r = p[std::size_t(i)];
        const Single h = s.WaterProfile >= 1 && s.WaterProfile <= kWaterProfileCount
                             ? ProfileWaterHead(s.WaterProfile, r.Level)
                             : s.ActiveWaterLevel - r.Level;
        r.WaterPressure = h > 0 && IsSet(AnchorSoils[std::size_t(r.Soil)].ActiveDrained) ? h * uw : Single(0);
    }
    // 2, 3. Vertical and effective stresses from the top down; only behind
    // the anchor does the surcharge act. The pore pressure comes off in a
    // drained soil at every level, the top one too: water standing over the
    // anchor loads the ground, but does not add to its effective stress.
    const Single q = t.AnchorSurcharge * AnchorSurchargeFactor();
    for (int i = 1; i <= n; ++i) {
        AnchorPressureRecord& r = p[std::size_t(i)];
        // At the top the level's own soil; below it the soil of the layer above.
        int layerSoil = r.Soil;
        if (i == 1) {
            r.ActiveVerticalStress = r.WaterPressure + q;
            r.PassiveVerticalStress = r.WaterPressure;
        } else {
            const AnchorPressureRecord& above = p[std::size_t(i - 1)];
            layerSoil = above.Soil;
            const SoilRecord& soil = AnchorSoils[std::size_t(layerSoil)];
            const Single g = above.Level > s.ActiveWaterLevel ? soil.BulkDensity : soil.SaturatedDensity;
            r.ActiveVerticalStress = above.ActiveVerticalStress + g * (above.Level - r.Level);
            r.PassiveVerticalStress = above.PassiveVerticalStress + g * (above.Level - r.Level);
        }
        if (layerSoil != 0 && IsSet(FactoredSoils[std::size_t(layerSoil)].ActiveDrained)) {
            r.ActiveEffectiveStress = r.ActiveVerticalStress - r.WaterPressure;
            r.PassiveEffectiveStress = r.PassiveVerticalStress - r.WaterPressure;
        } else {
            r.ActiveEffectiveStress = r.ActiveVerticalStress;
            r.PassiveEffectiveStress = r.PassiveVerticalStress;
        }
    }
    // 4, 5. Earth pressures by the level's own soil.
    for (int i = 1; i <= n; ++i) {
        AnchorPressureRecord& r = p[std::size_t(i)];
        const SoilRecord& k = AnchorSoils[std::size_t(r.Soil)];
        const Single d = k.TopLevel - r.Level;
        r.ActivePressure = r.ActiveEffectiveStress * k.Ka - (k.ActiveCohesion + d * k.ActiveCohesionIncrease) * k.Kac;
        if (r.ActivePressure < 0) r.ActivePressure = 0;
        r.PassivePressure =
            r.PassiveEffectiveStress * k.Kp + (k.PassiveCohesion + d * k.PassiveCohesionIncrease) * k.Kpc;
        if (r.PassivePressure < 0) r.PassivePressure = 0;
        r.ActiveWater = 0;
        r.PassiveWater = 0;
        if (t.SoilFactorsOnly == 0) {
            r.ActivePressure *= o.FactorActiveSoil;
            r.ActiveWater = o.FactorActiveWater * r.WaterPressure;
            r.PassivePressure *= o.FactorPassiveSoil;
            r.PassiveWater = o.FactorPassiveWater * r.WaterPressure;
        }
    }
}

Single AnchorFaceTopLevel() {
    const TiedWallInputRecord& t = TiedWallInput;
    if (t.AnchorType == 1 && AnchorTopLevel > t.AnchorTieLevel)
        return t.AnchorTieLevel + (AnchorTopLevel - t.AnchorTieLevel) / 2;
    return AnchorTopLevel;
}

void CalculateAnchorForces() {
    const int n = PressurePointCount;
    auto& p = AnchorPressures;
    AnchorActiveForcePerMetre = 0;
    AnchorPassiveForcePerMetre = 0;
    const Single face = AnchorFaceTopLevel();
    // 1. Layer forces, trapezium by trapezium, over the part of each layer
    // that lies on the anchor's face. The trapezia take the pressures as
    // linear between two levels, so where the face starts inside a layer
    // its pressure is read off that line.
    for (int i = 1; i <= n - 1; ++i) {
        AnchorPressureRecord& r = p[std::size_t(i)];
        const AnchorPressureRecord& b = p[std::size_t(i + 1)];
        r.Thickness = r.Level - b.Level;
        if (!(r.Level > face)) {
            r.ActiveForce = (r.ActivePressure + b.ActivePressure + r.ActiveWater + b.ActiveWater - r.PassiveWater -
                             b.PassiveWater) *
                            r.Thickness / 2;
            r.PassiveForce = (r.PassivePressure + b.PassivePressure) * r.Thickness / 2;
        } else if (b.Level < face) {
            const Single f = (r.Level - face) / r.Thickness;
            const Single above = r.ActivePressure + r.ActiveWater - r.PassiveWater;
            const Single below = b.ActivePressure + b.ActiveWater - b.PassiveWater;
            const Single active = above + (below - above) * f;
            const Single passive = r.PassivePressure + (b.PassivePressure - r.PassivePressure) * f;
            r.ActiveForce = (active + below) * (face - b.Level) / 2;
            r.PassiveForce = (passive + b.PassivePressure) * (face - b.Level) / 2;
        } else {
            r.ActiveForce = r.PassiveForce = 0;  // above the face
        }
        AnchorActiveForcePerMetre += r.ActiveForce;
        AnchorPassiveForcePerMetre += r.PassiveForce;
    }
    if (n >= 1) p[std::size_t(n)].Thickness = 0;
    // 2. The passive wedge rises from the anchor's bottom at 45 - phi/2 to
    // the horizontal.
    if (n >= 1) p[std::size_t(n)].WedgeWidth = 0;
    for (int i = n - 1; i >= 1; --i) {
        AnchorPressureRecord& r = p[std::size_t(i)];
        const Single phi = AnchorSoils[std::size_t(r.Soil)].ActivePhi;
        r.WedgeWidth = p[std::size_t(i + 1)].WedgeWidth + r.Thickness / std::tan(Radians(45 - phi / 2));
    }
    // 3. Shear strength on a side face: the effective vertical stress times
    // Ka as the normal stress, with the soil's cohesion.
    for (int i = 1; i <= n; ++i) {
        AnchorPressureRecord& r = p[std::size_t(i)];
        const SoilRecord& k = AnchorSoils[std::size_t(r.Soil)];
        r.SideShearStress = r.PassiveEffectiveStress * k.Ka * std::tan(Radians(k.ActivePhi)) +
                            (k.ActiveCohesion + (k.TopLevel - r.Level) * k.ActiveCohesionIncrease);
    }
    // 4. Friction on the two side faces.
    WedgeSideFriction = 0;
    for (int i = 1; i <= n - 1; ++i) {
        AnchorPressureRecord& r = p[std::size_t(i)];
        const AnchorPressureRecord& b = p[std::size_t(i + 1)];
        r.SideFriction = (r.SideShearStress * r.WedgeWidth + b.SideShearStress * b.WedgeWidth) / 2 * r.Thickness;
        WedgeSideFriction += 2 * r.SideFriction;
    }
    // 5.
    AnchorActiveForce = AnchorActiveForcePerMetre * AnchorPlanLength;
    AnchorPassiveForce = AnchorPassiveForcePerMetre * AnchorPlanLength;
}
