// One trial circle: where it meets the ground on each side, the vertical
// slices above it (cut at a regular spacing and wherever the arc crosses a
// soil layer boundary or the water table) and their soils, water pressures
// and weights. Values are held in single precision.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "analysis/analysis.h"
#include "model/pi.h"
#include "model/records.h"
#include "slipcircle/slipcircle.h"

namespace {

constexpr Single kDegree = kPiAsSingleF / 180.0f;
// Two boundaries closer than this make one.
constexpr Single kMergeGap = 0.01f;
// The ground intersection settles within this.
constexpr Single kSettled = 0.001f;
// A ground intersection that has not settled after this many steps is not
// found (a steep slope can make the steps circle for ever).
constexpr int kMaxIntersectionSteps = 1000;
constexpr Single kPassiveStep = 0.01f;

// Soil at a level: the last stratum whose top is at or above it (soil 1 when
// even the first lies below it).
Integer SoilAtLevel(Single level) {
    int k = 1;
    while (k + 1 <= ProjectHeader.SoilCount && k + 1 <= kMaxSoils && Soils[k + 1].TopLevel >= level) ++k;
    return static_cast<Integer>(k);
}

void BuildSide(std::vector<LayerBoundaryRecord>& list, Integer& count, Single surface, Single ground, Single water,
               bool rises = false) {
    list.assign(1, LayerBoundaryRecord{});
    const bool fill = surface > ground;
    // Natural ground rising away from the wall stands above the surface at
    // the wall: it is the soil that lies at those levels, not the soil found
    // at the wall's surface carried upwards. (Fill rising away stays fill.)
    if (rises && !fill) {
        list.push_back({kLayerListTop, 1});
        for (int j = 2; j <= ProjectHeader.SoilCount && j <= kMaxSoils; ++j)
            if (Soils[j].TopLevel > surface) list.push_back({Soils[j].TopLevel, static_cast<Integer>(j)});
    }
    list.push_back({surface, fill ? static_cast<Integer>(kFillSoil) : SoilAtLevel(surface)});
    if (fill) list.push_back({ground, SoilAtLevel(ground)});
    for (int j = 1; j <= ProjectHeader.SoilCount && j <= kMaxSoils; ++j)
        if (Soils[j].TopLevel < ground) list.push_back({Soils[j].TopLevel, static_cast<Integer>(j)});
    if (water < surface) {
        std::size_t at = 1;
        for (std::size_t k = 1; k < list.size(); ++k)
            if (list[k].Level >= water) at = k;
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at) + 1, LayerBoundaryRecord{water, list[at].Soil});
    }
    list.push_back({kLayerListEnd, static_cast<Integer>(kFillSoil)});
    count = static_cast<Integer>(list.size() - 1);
}

// Distance from the wall at which a circle meets a ground plane through
// `level` at the wall rising away from it with `tanSlope`: the steps
// t <- |Xc - sqrt(R^2 - (Yc - level - t tan)^2)| from R - Xc until two differ
// by no more than 1 mm, keeping the value before the last step. False when a
// step leaves the circle or the steps do not settle.
bool GroundIntersection(Single xc, Single yc, Single r, Single level, Single tanSlope, Single& t) {
    Single prev = r - xc;
    for (int i = 0; i < kMaxIntersectionSteps; ++i) {
        const Single dy = yc - level - prev * tanSlope;
        const Single arg = r * r - dy * dy;
        if (!(arg >= 0)) return false;
        const Single next = std::fabs(xc - std::sqrt(arg));
        if (std::fabs(next - prev) <= kSettled) {
            t = prev;
            return true;
        }
        prev = next;
    }
    return false;
}

// Where the lower branch of the circle first meets the ground, walking from
// the wall outwards (`side` -1 behind it, +1 in front) to the branch's end
// at the centre's level. `breaks` are the distances from the wall at which
// the ground changes its slope. Between two breaks ground minus arc is
// concave (a line less a convex branch): positive at the nearer break and
// at the further one, it is positive all the way; positive at the nearer
// and not at the further, it crosses zero once, found by halving. False
// when the ground at the wall is not above the arc there, or when the
// branch ends still under the ground.
bool MeetGround(const std::function<Single(Single)>& ground, std::vector<double> breaks, double xc, double yc,
                double r, int side, Single& at) {
    const double end = r + side * xc;  // distance from the wall to the branch's end
    auto gap = [&](double u) {
        const double x = side * u, dx = x - xc;
        return static_cast<double>(ground(static_cast<Single>(x))) - (yc - std::sqrt(std::max(0.0, r * r - dx * dx)));
    };
    if (!(end > 0) || !(gap(0) > 0)) return false;
    std::sort(breaks.begin(), breaks.end());
    breaks.push_back(end);
    double lo = 0;
    for (const double b : breaks) {
        if (!(b > lo)) continue;
        const double hi = std::min(b, end);
        if (gap(hi) <= 0) {
            double a = lo, z = hi;
            for (int i = 0; i < 60; ++i) {
                const double m = (a + z) / 2;
                (gap(m) > 0 ? a : z) = m;
            }
            at = static_cast<Single>(side * (a + z) / 2);
            return true;
        }
        lo = hi;
        if (hi >= end) break;
    }
    return false;
}

// Removes, pass after pass, the left one of every two boundaries less than
// 1 cm apart; the last boundary always stays.
void MergeClose(std::vector<Single>& b) {
    for (bool removed = true; removed;) {
        removed = false;
        for (std::size_t i = 0; i + 1 < b.size();) {
            if (b[i + 1] - b[i] < kMergeGap) {
                b.erase(b.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
            } else {
                ++i;
            }
        }
    }
}

// Slices on one side: regular boundaries from `start` at spacing w, `count`
// of them, then `end`, with the cuts between them.

bool AllFinite(const SliceRecord& s) {
    return std::isfinite(s.X1) && std::isfinite(s.X2) && std::isfinite(s.Y1) && std::isfinite(s.Y2) &&
           std::isfinite(s.GroundLevel) && std::isfinite(s.BaseAngle) && std::isfinite(s.BaseLength);
}

SlipGroundStep GroundStep(Single height, Single offset, Single angle) {
    SlipGroundStep g;
    const Single t = std::tan(angle * kDegree);
    if (!(height > 0) || !(angle > 0) || !(t > 0) || !std::isfinite(t)) return g;
    g.stands = true;
    g.offset = offset > 0 ? offset : 0;
    g.height = height;
    g.tanAngle = t;
    g.run = height / t;
    return g;
}

// Level at distance u from the wall of ground `base` there with the step `g`
// rising (sign +1) or falling (-1) away from the wall.
Single StepGround(const SlipGroundStep& g, Single base, Single u, Single sign) {
    if (u <= g.offset) return base;
    if (u >= g.offset + g.run) return base + sign * g.height;
    return base + sign * (u - g.offset) * g.tanAngle;
}

}  // namespace

SlipGroundStep SlipFiniteSlope(const StageRecord& s) {
    return GroundStep(s.FiniteSlopeHeight, s.FiniteSlopeOffset, s.FiniteSlopeAngle);
}

SlipGroundStep SlipBerm(const StageRecord& s) { return GroundStep(s.BermHeight, s.BermOffset, s.BermAngle); }

Single SlipActiveGround(const StageRecord& s, Single x) {
    const SlipGroundStep g = SlipFiniteSlope(s);
    if (g.stands) return StepGround(g, s.ActiveSurfaceLevel, -x, 1);
    return s.ActiveSurfaceLevel - x * std::tan(s.ActiveSurfaceSlope * kDegree);
}

Single SlipPassiveGround(const StageRecord& s, Single x) {
    const SlipGroundStep g = SlipBerm(s);
    if (g.stands) return StepGround(g, s.PassiveSurfaceLevel, x, -1);
    return s.PassiveSurfaceLevel - x * std::tan(s.PassiveSurfaceSlope * kDegree);
}

void BuildLayerBoundaries() {
    const StageRecord& s = Stages[CurrentStage];
    // Ground rising to a finite slope's crest is weighed, like ground rising
    // in front, as the soils at its levels.
    BuildSide(ActiveBoundaries, ActiveBoundaryCount, s.ActiveSurfaceLevel, s.ActiveGroundLevel, s.ActiveWaterLevel,
              SlipFiniteSlope(s).stands);
    BuildSide(PassiveBoundaries, PassiveBoundaryCount, s.PassiveSurfaceLevel, s.PassiveGroundLevel,
              s.PassiveWaterLevel, s.PassiveSurfaceSlope < 0);
}

void BuildSlipSlices(bool withCrack) {
    SlipRecord& c = Slips[CurrentSlip];
    const StageRecord& st = Stages[CurrentStage];
    const Single xc = c.CentreX, yc = c.CentreY;
    const Single gw = AnalysisOptions.WaterUnitWeight;
    const Single as = st.ActiveSurfaceLevel, ps = st.PassiveSurfaceLevel;

    const Single toeRise = yc - st.ToeLevel;
    const Single r = std::sqrt(xc * xc + toeRise * toeRise);
    c.Radius = r;

    // A crack full of water, from d0 below the ground down to d: 0 for one
    // that opens at the ground, the depth of the granular soil over the
    // clay for one that opens under it. The slices start at its foot: what
    // lies beyond the crack, and beyond the vertical through it up to the
    // ground, does not slide with them (no strength is counted on that
    // plane, as none is on the crack's faces). Its water stands in the crack
    // only, from its top. (Whether the circle fails this way or past the
    // crack as if there were none, the search takes the lower factor.)
    Single d = 0, d0 = 0;
    TensionCrackMoment = 0;
    if (withCrack && IsSet(SlipInput.ApplyTensionCrack)) {
        const StageResultRecord& res = StageResults[CurrentStageOrdinal];
        d = res.CrackDepth;
        if (res.CrackTopDepth > 0 && res.CrackTopDepth < d) d0 = res.CrackTopDepth;
    }

    // Active ground, then the bottom of the crack on the ground lowered by d.
    const Single ta = std::tan(st.ActiveSurfaceSlope * kDegree);
    const SlipGroundStep finite = SlipFiniteSlope(st), berm = SlipBerm(st);
    Single t = r - xc;
    Single extent = t;
    Single foot = t;  // where the arc meets the crack's foot
    if (finite.stands) {
        // The arc meets the level ground short of the slope, its rising
        // side or the level ground above its crest; a circle still under
        // the ground where its branch ends is never traced.
        const std::vector<double> breaks{finite.offset, static_cast<double>(finite.offset) + finite.run};
        auto meet = [&](Single lowered, Single& u) {
            Single x = 0;
            const bool met = MeetGround([&](Single X) { return SlipActiveGround(st, X) - lowered; }, breaks, xc, yc, r,
                                        -1, x);
            u = met ? -x : r - xc;
            return met;
        };
        if (!meet(0, t)) SlipInvalid = kTrue;
        foot = t;
        if (d != 0 && !meet(d, foot)) {
            SlipInvalid = kTrue;
            foot = t;
        }
        extent = foot;
        c.ActiveEndX = -t;
        c.ActiveEndAngle = kPiAsSingleF - std::atan((SlipActiveGround(st, -t) - yc) / (t + xc));
        c.ActiveExtent = extent;
        c.ActiveEndLevel = SlipActiveGround(st, -extent);
    } else {
        if (!GroundIntersection(xc, yc, r, as, ta, t)) {
            SlipInvalid = kTrue;
            t = r - xc;
        }
        c.ActiveEndX = -t;
        c.ActiveEndAngle = kPiAsSingleF - std::atan((as + t * ta - yc) / (t + xc));
        foot = t;
        if (d != 0 && !GroundIntersection(xc, yc, r, as - d, ta, foot)) {
            SlipInvalid = kTrue;
            foot = t;
        }
        extent = foot;
        c.ActiveExtent = extent;
        c.ActiveEndLevel = as + extent * ta;
    }

    // The crack full of water where the arc meets its foot, from its top
    // there down k = d - d0. Under water standing h above that top (free
    // water on the ground, or ground water in the soil over the crack) the
    // crack's water is continuous with it: at s below the top its pressure
    // is gw (h + s), a thrust gw (h k + k^2 / 2) whose moment about the
    // centre is
    //   gw [ (yc - top) (h k + k^2 / 2) + h k^2 / 2 + k^3 / 3 ].
    // Without water above it that is gw k^2 / 2 at two thirds of its height.
    if (d != 0) {
        const Single top = SlipActiveGround(st, -foot) - d0;
        const Single k = d - d0;
        const Single h = st.ActiveWaterLevel > top ? st.ActiveWaterLevel - top : 0;
        TensionCrackMoment = gw * ((yc - top) * (h * k + k * k / 2) + h * k * k / 2 + k * k * k / 3);
    }
    if (c.ActiveEndLevel > yc) {
        SlipInvalid = kTrue;
        c.ActiveExtent = extent = r - xc;
    }

    // Passive end: where the arc meets the passive ground, stepping back
    // from the level of the surface at the wall when the ground falls away.
    const Single tb = std::tan(st.PassiveSurfaceSlope * kDegree);
    const Single pRise = yc - ps;
    const Single x0 = xc + std::sqrt(r * r - pRise * pRise);
    Single pex = x0;
    if (berm.stands) {
        // The arc meets the berm's top, its side or the ground beyond it,
        // which all lie below the centre: it always comes out.
        const std::vector<double> breaks{berm.offset, static_cast<double>(berm.offset) + berm.run};
        if (!MeetGround([&](Single X) { return SlipPassiveGround(st, X); }, breaks, xc, yc, r, 1, pex))
            SlipInvalid = kTrue;
    } else if (st.PassiveSurfaceSlope < 0) {
        // Ground rising away from the wall lies above the arc where the arc
        // reaches the level of the surface at the wall: the arc goes on
        // rising until it meets the ground further out. Ground minus arc is
        // concave there (a line less a convex branch), positive at x0, so it
        // crosses zero once before the branch ends at the centre's level;
        // ground still above the centre there is never met.
        const double R = r, a = xc, b = yc, s0 = ps, slope = tb;
        auto gap = [&](double x) {
            const double dx = x - a;
            return (s0 - x * slope) - (b - std::sqrt(std::max(0.0, R * R - dx * dx)));
        };
        double lo = x0, hi = a + R;
        if (!(gap(hi) < 0) || !(gap(lo) >= 0)) {
            SlipInvalid = kTrue;
        } else {
            for (int i = 0; i < 60; ++i) {
                const double m = (lo + hi) / 2;
                (gap(m) >= 0 ? lo : hi) = m;
            }
            pex = static_cast<Single>((lo + hi) / 2);
        }
    } else if (st.PassiveSurfaceSlope > 0) {
        bool met = false;
        Single x = x0;
        // The ground at the wall lies above the toe, so the arc is met
        // before the wall; never step past it.
        while (x > 0) {
            x -= kPassiveStep;
            const Single dx = x - xc;
            if (ps - x * tb >= yc - std::sqrt(r * r - dx * dx)) {
                met = true;
                break;
            }
        }
        if (!met) SlipInvalid = kTrue;
        pex = x;
    }
    c.PassiveEndX = pex;
    const Single below = berm.stands ? yc - SlipPassiveGround(st, pex) : yc - ps + pex * tb;
    c.PassiveEndAngle = below == 0 ? 3 * kPiAsSingleF / 2 : 3 * kPiAsSingleF / 2 + std::atan((pex - xc) / below);

    // Slice spacing.
    if (SlipInput.MinSlices <= 0) SlipInput.MinSlices = 10;
    const Single w = (extent + pex) / static_cast<Single>(SlipInput.MinSlices);
    Slices.assign(1, SliceRecord{});
    SliceCount = ActiveSliceCount = PassiveSliceCount = 0;
    if (!std::isfinite(c.Radius) || !std::isfinite(extent) || !std::isfinite(pex) || !(extent >= 0) ||
        !(pex >= 0) || !(w > 0) || !std::isfinite(c.ActiveEndAngle) || !std::isfinite(c.PassiveEndAngle)) {
        SlipInvalid = kTrue;
        return;
    }
    auto sliceCount = [w](Single length) {
        const Single q = length / w;
        const Single whole = std::floor(q);
        return static_cast<int>(whole) + (whole == q ? 0 : 1);
    };
    const int nActive = sliceCount(extent);
    const int nPassive = sliceCount(pex);

    std::vector<Single>& a = SlipSearch.ActiveCuts;
    a.clear();
    for (int k = 0; k < nActive; ++k) a.push_back(-extent + static_cast<Single>(k) * w);
    a.push_back(0);
    const Single low = yc - r;
    // Behind a finite slope the soils above the ground at the wall stand in
    // the list too, and the arc rises through them on its way to the crest.
    const Single activeTop = finite.stands ? kLayerListTop : as;
    for (int k = 1; k <= ActiveBoundaryCount; ++k) {
        const Single level = ActiveBoundaries[k].Level;
        if (level > low && level < activeTop) {
            const Single rise = yc - level;
            const Single x = xc - std::sqrt(r * r - rise * rise);
            if (x > -extent && x < 0) a.push_back(x);
        }
    }
    std::vector<Single>& p = SlipSearch.PassiveCuts;
    p.clear();
    for (int k = 0; k < nPassive; ++k) p.push_back(static_cast<Single>(k) * w);
    p.push_back(pex);
    for (int k = 1; k <= PassiveBoundaryCount; ++k) {
        const Single level = PassiveBoundaries[k].Level;
        if (level > low && level < kLayerListTop) {
            const Single rise = yc - level;
            const Single half = std::sqrt(r * r - rise * rise);
            for (const Single x : {xc - half, xc + half})
                if (x > 0 && x < pex) p.push_back(x);
        }
    }
    // Water standing at or above the ground at the wall has no entry in the
    // layer lists, but where the ground rises out of it the arc still passes
    // from under the water table to above it: a cut there, as at the water
    // entry of lower water, keeps every base on one side of the water table.
    const auto waterCut = [&](std::vector<Single>& cuts, Single water, Single surface, Single lo, Single hi,
                              Single (*ground)(const StageRecord&, Single)) {
        if (!(water >= surface) || !(water > low) || !(water < yc)) return;
        const Single rise = yc - water;
        const Single half = std::sqrt(r * r - rise * rise);
        for (const Single x : {xc - half, xc + half})
            if (x > lo && x < hi && ground(st, x) > water) cuts.push_back(x);
    };
    waterCut(a, st.ActiveWaterLevel, as, -extent, 0, SlipActiveGround);
    waterCut(p, st.PassiveWaterLevel, ps, 0, pex, SlipPassiveGround);
    // Where the ground changes its slope a slice ends, so that the ground
    // over every slice is one straight line.
    for (const double u : {finite.offset, finite.offset + finite.run})
        if (finite.stands && -u > -extent && -u < 0) a.push_back(static_cast<Single>(-u));
    for (const double u : {berm.offset, berm.offset + berm.run})
        if (berm.stands && u > 0 && u < pex) p.push_back(static_cast<Single>(u));
    // The last boundary of a side is its end and sorts last: the cuts lie
    // strictly inside.
    std::sort(a.begin(), a.end());
    std::sort(p.begin(), p.end());
    MergeClose(a);
    MergeClose(p);

    ActiveSliceCount = static_cast<Integer>(a.size() - 1);
    PassiveSliceCount = static_cast<Integer>(p.size() - 1);
    SliceCount = static_cast<Integer>(ActiveSliceCount + PassiveSliceCount);
    Slices.assign(static_cast<std::size_t>(SliceCount) + 1, SliceRecord{});
    auto arc = [&](Single x) {
        const Single dx = xc - x;
        return yc - std::sqrt(r * r - dx * dx + 0.01f);
    };
    int i = 0;
    for (int side = 0; side < 2; ++side) {
        const std::vector<Single>& b = side == 0 ? a : p;
        for (std::size_t k = 0; k + 1 < b.size(); ++k) {
            SliceRecord& s = Slices[++i];
            s.X1 = b[k];
            s.X2 = b[k + 1];
            s.Width = s.X2 - s.X1;
            const Single mid = (s.X1 + s.X2) / 2;
            s.GroundLevel = side == 0 ? SlipActiveGround(st, mid) : SlipPassiveGround(st, mid);
            s.Y1 = arc(s.X1);
            s.Y2 = arc(s.X2);
            s.BaseLevel = (s.Y1 + s.Y2) / 2;
            const Single dy = s.Y2 - s.Y1;
            s.BaseAngle = -std::atan(dy / s.Width);
            s.BaseLength = std::sqrt(dy * dy + s.Width * s.Width);
            if (!AllFinite(s)) SlipInvalid = kTrue;
        }
    }
}

void CalculateSliceWeights() {
    const StageRecord& st = Stages[CurrentStage];
    const Single gw = AnalysisOptions.WaterUnitWeight;
    for (int i = 1; i <= SliceCount; ++i) {
        SliceRecord& s = Slices[i];
        const bool active = i <= ActiveSliceCount;
        const std::vector<LayerBoundaryRecord>& list = active ? ActiveBoundaries : PassiveBoundaries;
        const int count = active ? ActiveBoundaryCount : PassiveBoundaryCount;
        const Single water = active ? st.ActiveWaterLevel : st.PassiveWaterLevel;

        int k = 1;
        while (k < count && list[k + 1].Level >= s.BaseLevel) ++k;
        s.Soil = list[k].Soil;

        s.WaterTop = water > s.GroundLevel ? gw * (water - s.GroundLevel) : 0;
        s.WaterBase = water > s.BaseLevel ? gw * (water - s.BaseLevel) : 0;
        // No pore pressure under a base in a soil taken in total stress,
        // decided as the wall analysis decides it on that side.
        const SoilRecord& soil = Soils[s.Soil];
        if (!IsSet(active ? soil.ActiveDrained : soil.PassiveDrained)) s.WaterBase = 0;

        // Bands from the ground down to the base, each of the soil of its
        // entry, bulk above the water and saturated below it. The water
        // table is an entry of the list only where it lies below the ground
        // at the wall; where the ground rises out of higher water, the band
        // it passes through is split at it here.
        int j = 1;
        while (j < count && list[j + 1].Level > s.GroundLevel) ++j;
        Single top = s.GroundLevel;
        Single weight = 0;
        for (; j <= count; ++j) {
            Single bottom = j < count ? list[j + 1].Level : s.BaseLevel;
            if (bottom < s.BaseLevel) bottom = s.BaseLevel;
            const SoilRecord& soil = FactoredSoils[list[j].Soil];
            const Single wet = std::min(std::max(water, bottom), top);  // bulk above, saturated below
            weight += (soil.BulkDensity * (top - wet) + soil.SaturatedDensity * (wet - bottom)) * s.Width;
            top = bottom;
            if (top <= s.BaseLevel) break;  // the bands below add nothing
        }
        s.Weight = weight;
    }
}
