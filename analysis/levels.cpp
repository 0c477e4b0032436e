// The shared list of calculation levels: built once per analysis, grown by
// InsertCalcLevel where a stage needs a level of its own.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/forces.h"
#include "analysis/slicestatics.h"
#include "analysis/stages.h"
#include "model/pi.h"
#include "model/records.h"

namespace {


double TanDeg(double degrees) { return std::tan(degrees * kPiSevenDecimals / 180.0); }

// A level moved by a small step, worked in double precision and stored as a Single.
Single Offset(Single level, double delta) { return static_cast<Single>(static_cast<double>(level) + delta); }

// Every level of Kind 0 at or above the lowest toe is an output level; the
// (last) level equal to the lowest toe is the toe index.
void RebuildOutputLevels() {
    OutputLevels.assign(1, 0);
    OutputLevelCount = 0;
    for (int j = 1; j <= CalcLevelCount; ++j) {
        const CalcLevelRecord& c = CalcLevels[j];
        if (c.Kind != 2 && c.Level >= LowestToeLevel) {
            OutputLevels.push_back(static_cast<Integer>(j));
            ++OutputLevelCount;
        }
        if (c.Level == LowestToeLevel) ToeLevelIndex = static_cast<Integer>(j);
    }
}

// Merges descending grid values into the descending list: a value equal to
// a level already there adds nothing (the level keeps its Kind); any other
// value goes in front of the first level below it, or at the end.
void MergeGridValues(std::vector<CalcLevelRecord>& list, const std::vector<Single>& values, Integer kind) {
    std::vector<CalcLevelRecord> out;
    out.reserve(list.size() + values.size());
    out.push_back(list[0]);
    std::size_t i = 1, v = 0;
    while (i < list.size() || v < values.size()) {
        if (v >= values.size()) {
            out.push_back(list[i++]);
        } else if (i >= list.size() || values[v] > list[i].Level) {
            out.push_back(CalcLevelRecord{values[v++], kind});
        } else if (values[v] == list[i].Level) {
            ++v;  // already a level
        } else {
            out.push_back(list[i++]);
        }
    }
    list = std::move(out);
}

// The list may hold at most this many levels (its count is an Integer).
constexpr std::size_t kMaxLevels = 30000;

void CheckLevelCount(std::size_t count) {
    if (count > kMaxLevels) throw std::length_error("too many calculation levels");
}

// Where the water pressure of one side of a profile bends: at each of its
// points (the water level changes its slope there) and where the head runs
// out (the water surface in the ground). Without a level there the slice
// across it takes the chord, and a level another stage or a load of nil puts
// in would change the pressures.
void AddProfileBends(const std::array<Single, 11>& pl, const std::array<Single, 11>& pw, std::vector<Single>& out) {
    if (pl[1] == kProfileEnd) return;
    int last = 1;
    out.push_back(pl[1]);
    for (int j = 2; j <= kMaxProfilePoints && pl[std::size_t(j)] != kProfileEnd; ++j) {
        last = j;
        const double a = pl[std::size_t(j - 1)], b = pl[std::size_t(j)];
        out.push_back(pl[std::size_t(j)]);
        const double ha = pw[std::size_t(j - 1)] - a, hb = pw[std::size_t(j)] - b;
        if (a > b && ((ha > 0 && hb < 0) || (ha < 0 && hb > 0)))
            out.push_back(static_cast<Single>(a - ha / (ha - hb) * (a - b)));
    }
    // Below the last point its water level holds.
    if (pw[std::size_t(last)] < pl[std::size_t(last)]) out.push_back(pw[std::size_t(last)]);
}

}  // namespace

void BuildCalcLevels() {
    const WallGeometryRecord& g = WallGeometry;
    const AnalysisOptionsRecord& o = AnalysisOptions;
    const int n = AnalysedStageCount;
    const double phi = o.NominalLoadPhi;
    if (!std::isfinite(g.PileTopLevel) || !std::isfinite(LowestToeLevel))
        throw std::domain_error("wall levels are not numbers");

    std::vector<Single> levels;
    levels.reserve(512);
    levels.push_back(g.PileTopLevel);
    levels.push_back(g.PileToeLevel);
    // The lowest toe always stands in the list, so that the tables and the
    // reports have a level to stop at.
    levels.push_back(LowestToeLevel);

    // Levels at which a pressure steps: each stands twice in the list, the
    // upper copy ending the pressure above and the lower one starting the
    // pressure below, as a soil boundary does. Standing once, the step would
    // be spread as a ramp over the slice below or above it, and the answer
    // would turn on where the next level happens to fall.
    std::vector<Single> steps;
    bool envelopeSteps = false;  // a clay envelope with an upper and a lower value
    for (int i = 1; i <= kFillSoil; ++i) {
        if (i > ProjectHeader.SoilCount && i != kFillSoil) continue;
        const Integer c = FactoredSoils[i].CiriaClass;
        if (c == 11 || c == 12 || c == 13) envelopeSteps = true;
    }

    // The passive cohesion is ramped in from nil at the dredge to its full
    // value the softening depth below, and held there: the passive pressure
    // bends at that depth. Without a level on the bend the slice across it
    // takes the chord, and a level put in there by another stage or a load
    // of nil would change the forces.
    const bool softened = o.PassiveSofteningDepth > 0 && AnySoilHasPassiveCohesion();

    // The highest ground of any analysed stage, on either side.
    Single highestGround = -std::numeric_limits<Single>::infinity();
    for (int k = 1; k <= n; ++k) {
        const StageRecord& s = Stages[StageResults[k].StageNumber];
        highestGround = std::max({highestGround, s.ActiveSurfaceLevel, s.PassiveSurfaceLevel});
    }

    for (int k = 1; k <= n; ++k) {
        const StageRecord& s = Stages[StageResults[k].StageNumber];
        if (softened) {
            const Single bend = Offset(s.PassiveSurfaceLevel, -static_cast<double>(o.PassiveSofteningDepth));
            if (bend > LowestToeLevel - 5.0f) levels.push_back(bend);
        }
        // The envelopes of multi-propped walls end at the dredge, where the
        // ordinary pressures take over, and the clay ones step a fifth of the
        // retained height down.
        if (IsSet(o.CiriaPressures) && s.ActiveSurfaceLevel > s.PassiveSurfaceLevel) {
            steps.push_back(s.PassiveSurfaceLevel);
            if (envelopeSteps) {
                levels.push_back(C517StepLevel(s));
                steps.push_back(C517StepLevel(s));
            }
        }
        levels.push_back(s.ActiveSurfaceLevel);
        // Retained ground below the top of the wall with an envelope or a
        // surcharge on it: the pressure starts there in full, nothing above.
        if (s.ActiveSurfaceLevel < g.PileTopLevel) {
            bool loaded = IsSet(o.CiriaPressures);
            for (int j = 1; j <= LoadCount && j <= kMaxLoads && !loaded; ++j) {
                const LoadRecord& ld = Loads[j];
                loaded = ld.LoadType == 1 && ld.Stage <= StageResults[k].StageNumber && ld.Offset == 0 &&
                         ld.Level >= s.ActiveSurfaceLevel;
            }
            if (loaded) steps.push_back(s.ActiveSurfaceLevel);
        }
        if (s.ActiveSurfaceLevel > s.PassiveSurfaceLevel) levels.push_back(Offset(s.PassiveSurfaceLevel, 0.002));
        levels.push_back(s.PassiveSurfaceLevel);
        // A water level above the top of the wall and above the ground of
        // every analysed stage acts on no stage's wall: as a level it would
        // only start the list in the air above the top, and the pressure at
        // the top of every stage would be spread over that slice.
        for (const Single w : {s.ActiveWaterLevel, s.PassiveWaterLevel})
            if (!(w > g.PileTopLevel && w > highestGround)) levels.push_back(w);
        if (s.WaterProfile >= 1 && s.WaterProfile <= kWaterProfileCount) {
            const WaterProfileRecord& profile = WaterProfiles[std::size_t(s.WaterProfile)];
            std::vector<Single> bends;
            AddProfileBends(profile.ActiveLevels, profile.ActiveWaterLevels, bends);
            AddProfileBends(profile.PassiveLevels, profile.PassiveWaterLevels, bends);
            for (Single b : bends)
                if (b < g.PileTopLevel && b > LowestToeLevel - 5.0f) levels.push_back(b);
        }
        // The toe of every analysed stage is a level: its stability and its
        // deflections are read there.
        levels.push_back(s.ToeLevel);
        if (o.TensionCrackDepth > 0) levels.push_back(s.ActiveSurfaceLevel - o.TensionCrackDepth);
        if (s.ActiveGroundLevel < s.ActiveFillLevel) levels.push_back(Offset(s.ActiveGroundLevel, 0.002));
        if (s.PassiveGroundLevel < s.PassiveFillLevel) levels.push_back(Offset(s.PassiveGroundLevel, 0.002));
        if (s.Type == 12) levels.push_back(s.PassiveGroundLevel - s.BermHeight);
        // A berm stays in front of the wall in the stages after it, and the
        // passive wedge that finds its equivalent level bends where it meets
        // the berm's toe: every stage in front of a berm has a level there.
        if (s.BermHeight > 0) levels.push_back(Offset(s.PassiveSurfaceLevel, -static_cast<double>(s.BermHeight)));
    }

    // The levels of the props and of the loads and couples on the wall:
    // each acts on the joint 2 mm below its level.
    std::vector<Single> pointActions;
    // A prop above the wall has no level on it; one just above the top
    // stands at the top.
    for (int i = 1; i <= ProjectHeader.PropCount && i <= kMaxProps; ++i) {
        const PropRecord& p = Props[i];
        if (PropAboveWall(p)) continue;
        const double level = PropAnalysisLevel(p) == static_cast<Single>(p.Level) ? p.Level : PropAnalysisLevel(p);
        levels.push_back(static_cast<Single>(level));
        levels.push_back(static_cast<Single>(level - 0.002));
        pointActions.push_back(static_cast<Single>(level));
    }

    for (int i = 1; i <= ProjectHeader.SoilCount && i <= kMaxSoils; ++i) {
        const Single top = FactoredSoils[i].TopLevel;
        if (top < g.PileTopLevel && top > LowestToeLevel) levels.push_back(top);
    }

    const double tanPhi = TanDeg(phi);
    const double tanActive = TanDeg(45.0 + phi / 2.0);
    std::vector<Single> wallLoads;  // levels of the loads and couples on the wall
    for (int j = 1; j <= LoadCount && j <= kMaxLoads; ++j) {
        const LoadRecord& ld = Loads[j];
        switch (ld.LoadType) {
            case 1:
                for (int k = 1; k <= n; ++k) {
                    const Single ground = Stages[StageResults[k].StageNumber].ActiveSurfaceLevel;
                    levels.push_back(static_cast<Single>(ground - ld.Offset * tanPhi));
                }
                break;
            case 2:
            case 3:
                for (int k = 1; k <= n; ++k) {
                    const Single ground = Stages[StageResults[k].StageNumber].ActiveSurfaceLevel;
                    levels.push_back(static_cast<Single>(ground - ld.Offset * tanPhi));
                    levels.push_back(static_cast<Single>(ground - ld.Offset * tanActive));
                }
                break;
            case 4:
            case 5:
                for (int k = 1; k <= n; ++k) {
                    const Single ground = Stages[StageResults[k].StageNumber].ActiveSurfaceLevel;
                    levels.push_back(static_cast<Single>(ground - ld.Offset * tanPhi));
                    levels.push_back(
                        static_cast<Single>(ground - (static_cast<double>(ld.Offset) + ld.Width) * tanActive));
                }
                break;
            case 7:
            case 8:
                // The load acts on the joint of the level after its own, the
                // one 2 mm below it; its own level goes in once all are known.
                wallLoads.push_back(ld.Level);
                pointActions.push_back(ld.Level);
                levels.push_back(Offset(ld.Level, -0.002));
                break;
            default:
                break;
        }
        // Where a load acts in a stage, measured from the level it acts at
        // (the ground, or its own level below it): the top of a spread, and
        // the start of a surcharge set back from the wall, step the pressure.
        for (int k = 1; k <= n; ++k) {
            const int stage = StageResults[k].StageNumber;
            if (ld.Stage > stage) continue;
            const StageRecord& s = Stages[stage];
            if (ld.LoadType >= 2 && ld.LoadType <= 5) {
                const Single ra = std::min(ld.Level, s.ActiveSurfaceLevel);
                const bool wide = ld.LoadType == 4 || ld.LoadType == 5;
                const double e = wide ? static_cast<double>(ld.Offset) + ld.Width : ld.Offset;
                const Single top = static_cast<Single>(ra - ld.Offset * tanPhi);
                levels.push_back(top);
                levels.push_back(static_cast<Single>(ra - e * tanActive));
                steps.push_back(top);
            } else if (ld.LoadType == 1 || ld.LoadType == 6) {
                // (A surcharge given below the stage's ground, with no offset,
                // starts at its own level: without a level there it would
                // act from the next one down, a metre lower where that is
                // the next, and a centimetre's move of it would carry it so.)
                const Single surface = ld.LoadType == 1 ? s.ActiveSurfaceLevel : s.PassiveSurfaceLevel;
                const Single ref = std::min(ld.Level, surface);
                const Single start = static_cast<Single>(ref - std::max<Single>(ld.Offset, 0) * tanPhi);
                if (start < surface) {
                    levels.push_back(start);
                    steps.push_back(start);
                }
            }
        }
    }

    // A prop's or a load's level is followed in the list by its joint 2 mm
    // below, which it acts on. The level of a load within those 2 mm would
    // come between them and carry the prop or the load above to a joint of
    // its own, so that a load of nil (or any load in a later stage) would
    // move it: that level is left out, and the load acts on the next joint
    // at or below its level, which is then its own joint 2 mm down.
    for (Single l : wallLoads) {
        bool inside = false;
        for (Single other : pointActions)
            inside = inside || (l < other && l > Offset(other, -0.002));
        if (!inside) levels.push_back(l);
    }

    // Descending, each level once; a level that is not a number is no level.
    levels.erase(std::remove_if(levels.begin(), levels.end(), [](Single v) { return !std::isfinite(v); }),
                 levels.end());
    std::sort(levels.begin(), levels.end(), [](Single a, Single b) { return a > b; });
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());

    std::vector<CalcLevelRecord> list;
    list.reserve(levels.size() * 2 + 128);
    list.push_back(CalcLevelRecord{});  // entry 0, filled at the end
    for (Single v : levels) list.push_back(CalcLevelRecord{v, 0});

    // Grid levels: whole spacings from the origin, then the fine grid.
    const Single spacing = o.LevelSpacing > 0 ? o.LevelSpacing : 1.0f;
    const Single fine = o.FineLevelSpacing > 0 ? o.FineLevelSpacing : 0.25f;
    const Single origin = (spacing == 1.0f) ? static_cast<Single>(std::floor(g.PileTopLevel))
                                            : g.PileTopLevel - spacing;
    {
        std::vector<Single> values;
        Single v = origin;
        values.push_back(v);
        for (;;) {
            v = v - spacing;
            if (!(v > LowestToeLevel)) break;
            values.push_back(v);
            CheckLevelCount(values.size());
        }
        MergeGridValues(list, values, 0);
        Work.GridLevels = values;
    }
    {
        // The fine pass starts at the highest fine-grid value not above the
        // wall top, so that the list still starts at the top of the wall.
        std::vector<Single> values;
        Single v = origin;
        for (std::size_t guard = 0; guard < 4 * kMaxLevels && v + fine <= g.PileTopLevel; ++guard) v = v + fine;
        values.push_back(v);
        for (;;) {
            v = v - fine;
            if (!(v > LowestToeLevel)) break;
            values.push_back(v);
            CheckLevelCount(values.size());
        }
        MergeGridValues(list, values, 2);
        Work.GridLevels.insert(Work.GridLevels.end(), values.begin(), values.end());
        std::sort(Work.GridLevels.begin(), Work.GridLevels.end(), [](Single a, Single b) { return a > b; });
    }
    CheckLevelCount(list.size());

    // The list reaches at least 5 m below the lowest toe. This comes before
    // the soil boundaries so that a boundary in those 5 m is doubled as well:
    // otherwise the levels below it would carry the soil above it.
    if (LowestToeLevel - list.back().Level < 5.0f) list.push_back(CalcLevelRecord{LowestToeLevel - 5.0f, 0});

    // Soil boundaries below the initial ground are doubled: the upper copy
    // is the bottom of one soil, the lower copy the top of the next.
    {
        const StageRecord& s0 = Stages[0];
        int idx = 1;
        for (int i = 1; i <= ProjectHeader.SoilCount && i <= kMaxSoils; ++i) {
            const Single top = FactoredSoils[i].TopLevel;
            if (!(s0.PassiveGroundLevel > top || s0.ActiveGroundLevel > top)) continue;
            if (!(list.back().Level < top)) continue;
            const int last = static_cast<int>(list.size()) - 1;
            while (idx < last && list[idx].Level > top) ++idx;
            const Integer kind = list[idx].Kind;
            list.insert(list.begin() + idx, CalcLevelRecord{top, kind});
            // A boundary that was not a level yet gets both copies.
            if (list[idx + 1].Level != top) list.insert(list.begin() + idx, CalcLevelRecord{top, kind});
        }
    }

    // Steps in the pressures are doubled like soil boundaries (a level that
    // already stands twice is left so). The top of the wall is not doubled
    // here: nothing acts above it, unless a level stands there (below). A
    // step above the top (a surcharge buried under a fill that rises above
    // the wall) is doubled as one below it is, for the soil above the top
    // weighs on the wall all the same; the first level has nothing above
    // it to end.
    std::sort(steps.begin(), steps.end(), [](Single a, Single b) { return a > b; });
    steps.erase(std::unique(steps.begin(), steps.end()), steps.end());
    for (Single v : steps) {
        if (!std::isfinite(v) || v == g.PileTopLevel || !(v < list[1].Level) || !(v > list.back().Level)) continue;
        std::size_t idx = 1;
        while (idx < list.size() && list[idx].Level > v) ++idx;
        if (idx >= list.size() || list[idx].Level != v) continue;
        if (idx + 1 < list.size() && list[idx + 1].Level == v) continue;
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(idx), CalcLevelRecord{v, list[idx].Kind});
    }

    // A level above the top (a fill above it, a load on the wall carried up
    // to it) doubles the top: the upper copy ends what acts above the top,
    // nothing on a stage whose ground is below it, and the lower copy starts
    // that stage's pressures there in full.
    if (list.size() > 2 && list[1].Level > g.PileTopLevel) {
        std::size_t idx = 1;
        while (idx < list.size() && list[idx].Level > g.PileTopLevel) ++idx;
        if (idx + 1 < list.size() && list[idx].Level == g.PileTopLevel && list[idx + 1].Level != g.PileTopLevel)
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(idx), CalcLevelRecord{g.PileTopLevel, list[idx].Kind});
    }

    CheckLevelCount(list.size());
    CalcLevels = std::move(list);
    CalcLevelCount = static_cast<Integer>(CalcLevels.size() - 1);
    CalcLevels[0] = CalcLevelRecord{CalcLevels.size() > 1 ? CalcLevels[1].Level : 0.0f, 0};

    LevelResults.Create(CalcLevelCount, n);
    // Each stage finds its berm's equivalent level again on the new levels.
    BermPassiveLevels.clear();
    Work.SetAsideLevels.clear();
    Work.NoLevelsAdded = false;
    WallMoments.Create(CalcLevelCount, n + 2);
    WallShears.Create(CalcLevelCount, n + 2);
    WallDeflections.Create(CalcLevelCount, n + 2);

    ToeLevelIndex = 0;
    RebuildOutputLevels();
    // Should the lowest toe still be missing, the last level above it stands for it.
    if (ToeLevelIndex == 0) {
        for (int j = 1; j <= CalcLevelCount; ++j)
            if (CalcLevels[j].Level >= LowestToeLevel) ToeLevelIndex = static_cast<Integer>(j);
        if (ToeLevelIndex == 0) ToeLevelIndex = CalcLevelCount;
    }
}

bool AnySoilHasPassiveCohesion() {
    for (int i = 1; i <= kFillSoil; ++i) {
        if (i > ProjectHeader.SoilCount && i != kFillSoil) continue;
        const SoilRecord& soil = FactoredSoils[i];
        if (soil.Kpc != 0 && (soil.PassiveCohesion != 0 || soil.PassiveCohesionIncrease != 0)) return true;
    }
    return false;
}

// The lower copy of a doubled level is a joint a millimetre below the upper
// one, but never on or under the next level down: where that lies within
// 2 mm, the copy takes the middle of the gap, so that neither member around
// it has nil or reversed length (a later stage's water 1 mm under a doubled
// wall top would else share the copy's joint), and the joint moves smoothly
// with the next level. Neither member is shorter than half a millimetre,
// though: one of a tenth of a millimetre bends some 1e10 times as stiffly
// as a quarter-metre slice, and on a wall 27 m long the factorisation loses
// the wall beside it (the model is refused as not solved). So
// with the next level within 1 mm the copy stays half a millimetre down and
// the next level's joint half a millimetre below the copy, no more than a
// millimetre from its own level (a load's joint stands 2 mm from its own).
double ModelJointLevel(int j) {
    constexpr double kLeast = 0.0005;
    auto level = [](int i) { return static_cast<double>(CalcLevels[std::size_t(i)].Level); };
    auto lowerCopy = [](int i) { return i > 1 && CalcLevels[std::size_t(i - 1)].Level == CalcLevels[std::size_t(i)].Level; };
    const double z = level(j);
    if (lowerCopy(j)) {
        double drop = 0.001;
        if (j < CalcLevelCount) {
            const double gap = z - level(j + 1);
            if (gap > 0) drop = std::clamp(gap / 2, kLeast, 0.001);
        }
        // (Below an upper copy that itself follows a lower copy down.)
        return std::min(z - drop, ModelJointLevel(j - 1) - kLeast);
    }
    if (j > 2 && lowerCopy(j - 1)) return std::min(z, ModelJointLevel(j - 1) - kLeast);
    return z;
}

namespace {

// Linear interpolation between the values of the rows above and below.
inline Single Lerp(Single f, Single above, Single below) { return f * (below - above) + above; }

void InterpolateRow(LevelResultRecord& r, const LevelResultRecord& b, const LevelResultRecord& below, Single f) {
    r.ScaledLevel = 0;
    r.OriginalLevel = 0;
    r.ActiveSoil = b.ActiveSoil;
    r.PassiveSoil = b.PassiveSoil;
    r.Marker = b.Marker;
    r.ActiveVerticalStress = Lerp(f, b.ActiveVerticalStress, below.ActiveVerticalStress);
    r.ActiveEffectiveStress = Lerp(f, b.ActiveEffectiveStress, below.ActiveEffectiveStress);
    r.ActivePressure = Lerp(f, b.ActivePressure, below.ActivePressure);
    r.ActiveWater = Lerp(f, b.ActiveWater, below.ActiveWater);
    r.PassiveVerticalStress = Lerp(f, b.PassiveVerticalStress, below.PassiveVerticalStress);
    r.PassiveEffectiveStress = Lerp(f, b.PassiveEffectiveStress, below.PassiveEffectiveStress);
    r.PassivePressure = Lerp(f, b.PassivePressure, below.PassivePressure);
    r.PassiveWater = Lerp(f, b.PassiveWater, below.PassiveWater);
    r.NetPressure = Lerp(f, b.NetPressure, below.NetPressure);
    r.DisturbingPressure = Lerp(f, b.DisturbingPressure, below.DisturbingPressure);
    r.RestoringPressure = Lerp(f, b.RestoringPressure, below.RestoringPressure);
    r.DisturbingMoment = Lerp(f, b.DisturbingMoment, below.DisturbingMoment);
    r.RestoringMoment = Lerp(f, b.RestoringMoment, below.RestoringMoment);
    // A factor runs between two factors; next to a marker (nothing disturbs,
    // not determined) the level reads the one below it, where the moments
    // were last taken: a value halfway to a marker is no factor at all, and
    // would decide whether anything disturbs the wall by where a level falls.
    auto marker = [](Single v) { return v == kNothingDisturbs || v == kNotDetermined; };
    r.LevelFos = marker(b.LevelFos) || marker(below.LevelFos) ? below.LevelFos : Lerp(f, b.LevelFos, below.LevelFos);
    // A load applied at a level acts at that level only: the new level does
    // not take over the load of the level below it.
    r.HorizontalLoad = 0;
    r.MomentLoad = 0;
}

void SliceForces(LevelResultRecord& r, const LevelResultRecord& below) {
    const Single h = r.SliceHeight;
    r.NetForceRect = r.NetPressure * h;
    r.NetForceTri = (below.NetPressure - r.NetPressure) * h / 2;
    r.DisturbingForceRect = r.DisturbingPressure * h;
    r.DisturbingForceTri = (below.DisturbingPressure - r.DisturbingPressure) * h / 2;
    r.RestoringForceRect = r.RestoringPressure * h;
    r.RestoringForceTri = (below.RestoringPressure - r.RestoringPressure) * h / 2;
}

// Scaled levels of the current stage above index `i`: the wall-force arrays
// have no rows for them.
int ScaledLevelsAbove(int i) {
    const int col = CurrentStageOrdinal;
    if (col < 0 || col > LevelResults.LastCol()) return 0;
    int count = 0;
    for (int j = 1; j < i && j <= LevelResults.LastRow(); ++j)
        if (LevelResults(j, col).ScaledLevel != 0) ++count;
    return count;
}

void InsertWallForceRow(LevelTable<Single>& t, int row, Single f) {
    if (t.LastCol() < 0) return;
    if (row < 1) row = 1;
    if (row > t.LastRow() + 1) row = t.LastRow() + 1;
    t.InsertRow(row);
    if (row + 1 > t.LastRow()) {  // a new last row: it continues the one above
        for (int k = 1; k <= t.LastCol(); ++k) t(row, k) = t(row - 1, k);
        return;
    }
    for (int k = 1; k <= t.LastCol(); ++k) t(row, k) = Lerp(f, t(row - 1, k), t(row + 1, k));
}

// Stage column k's values at level i just put in the list, from the levels
// either side (below the last level it continues the last one), and the
// slices either side of it split there.
void FillInsertedLevel(int i, int k, bool append) {
    const int b = i - 1;
    LevelResultRecord& rb = LevelResults(b, k);
    LevelResultRecord& ri = LevelResults(i, k);
    if (append) {
        InterpolateRow(ri, rb, rb, 0);
        rb.SliceHeight = CalcLevels[b].Level - CalcLevels[i].Level;
        ri.SliceHeight = 0;
        SliceForces(rb, ri);
        return;
    }
    const LevelResultRecord& rn = LevelResults(i + 1, k);
    const Single f = (CalcLevels[b].Level - CalcLevels[i].Level) / (CalcLevels[b].Level - CalcLevels[i + 1].Level);
    InterpolateRow(ri, rb, rn, f);
    ri.SliceHeight = (1 - f) * rb.SliceHeight;
    rb.SliceHeight = rb.SliceHeight - ri.SliceHeight;
    SliceForces(rb, ri);
    SliceForces(ri, rn);
}

// Whether level j lies inside the limit-equilibrium beam of analysed stage
// k, above the joint where it ends: the level the model recorded, or,
// without it, the level of equilibrium, or the toe when the wall
// cantilevers below its lowest frame. (Below it the forces are the spread of
// the end's reaction, not a statics of the slices.)
bool InsideWallModel(int k, int j) {
    const StageResultRecord& r = StageResults[std::size_t(k)];
    const Single z = CalcLevels[std::size_t(j)].Level;
    if (r.ModelEndLevel != kNotDetermined) return !(z < r.ModelEndLevel - 1e-5f);
    if (r.CantileverBelowFrame != 0) {
        const int s = r.StageNumber;
        return s >= 0 && s <= kMaxStages && z > Stages[std::size_t(s)].ToeLevel;
    }
    return !(z < r.FosOneToeLevel + 0.001f);
}

// An earlier stage's values at level j, which the stage in hand has put in
// the list after that stage's pressures and forces were found.
// - Its pressures lie on the straight line between the nearest levels the
//   stage in hand did not put in: those are the levels that stage had (or
//   that lie on its lines), whereas the levels either side of j when it was
//   put in may have skipped one of that stage's own levels, set aside then.
// - Its shear and moment are the statics of what acts above: the row above
//   plus the nett pressure of the slice down to j. Within a slice the
//   pressure is linear and no load or prop acts (they sit on joints), so the
//   shear is quadratic and the moment cubic there, never a straight line.
void SettleEarlierStagesAt(int j, bool pressures) {
    const int ord = CurrentStageOrdinal;
    const int count = CalcLevelCount;
    if (j < 2 || j > count) return;
    const int last = std::min({ord - 1, LevelResults.LastCol(), static_cast<int>(StageResults.size()) - 1});
    auto fresh = [&](int m) { return CalcLevels[std::size_t(m)].InsertedBy == ord; };
    for (int k = 1; k <= last; ++k) {
        if (pressures) {
            int a = j - 1;
            while (a > 1 && fresh(a)) --a;
            int b = j + 1;
            while (b <= count && fresh(b)) ++b;
            LevelResultRecord& ri = LevelResults(j, k);
            const LevelResultRecord& ra = LevelResults(a, k);
            if (b > count) {
                InterpolateRow(ri, ra, ra, 0);
            } else {
                const Single span = CalcLevels[std::size_t(a)].Level - CalcLevels[std::size_t(b)].Level;
                const Single f = span > 0 ? (CalcLevels[std::size_t(a)].Level - CalcLevels[std::size_t(j)].Level) / span : 0;
                InterpolateRow(ri, ra, LevelResults(b, k), f);
            }
            LevelResultRecord& rb = LevelResults(j - 1, k);
            rb.SliceHeight = CalcLevels[std::size_t(j - 1)].Level - CalcLevels[std::size_t(j)].Level;
            SliceForces(rb, ri);
            if (j < count) {
                ri.SliceHeight = CalcLevels[std::size_t(j)].Level - CalcLevels[std::size_t(j + 1)].Level;
                SliceForces(ri, LevelResults(j + 1, k));
            } else {
                ri.SliceHeight = 0;
                SliceForces(ri, ri);
            }
        }
        // The wall-force rows follow the levels only when no level is set
        // aside and no scaled level is in the list.
        if (WallMoments.LastRow() != count || WallShears.LastRow() != count || WallMoments.LastCol() < k ||
            WallShears.LastCol() < k)
            continue;
        const StageResultRecord& r = StageResults[std::size_t(k)];
        if (IsSet(r.ForcesUndetermined) || (r.MaxMoment == 0 && r.MaxShear == 0)) continue;
        // The lower copy of a level this stage doubled reads just below it,
        // as the two copies of any doubled level do: a load or couple the
        // earlier stage gave at the level (which acted on its joint 2 mm
        // below) lies above it, and the copy's row shows the shear and
        // moment it stepped to.
        const LevelResultRecord& given = LevelResults(j - 1, k);
        const bool belowGiven = CalcLevels[std::size_t(j - 1)].Level == CalcLevels[std::size_t(j)].Level &&
                                (given.HorizontalLoad != 0 || given.MomentLoad != 0);
        auto passGiven = [&] {
            if (!belowGiven) return;
            WallShears(j, k) -= given.HorizontalLoad;
            WallMoments(j, k) += given.MomentLoad;
        };
        // The statics from the row above down to the level: inside the
        // stage's limit-equilibrium beam the nett pressure of the slice;
        // below its end what the soil takes over there (a cantilever's
        // spread; nothing under a pin); and, from the dredge down, the push
        // of the soil's elastic supports on the cells between, spread evenly
        // over each cell as the stage's rows count it. A straight line
        // between the rows either side would follow where those happen to
        // fall.
        const double za = CalcLevels[std::size_t(j - 1)].Level, z = CalcLevels[std::size_t(j)].Level;
        const double shearA = WallShears(j - 1, k), momentA = WallMoments(j - 1, k);
        double shear = shearA, moment = momentA - shearA * (za - z);
        // The row above carried down through the slice's nett pressure.
        const double p1 = LevelResults(j - 1, k).NetPressure, p2 = LevelResults(j, k).NetPressure, h = za - z;
        const SliceStatics slice{p1 * h, (p2 - p1) * h / 2, h, momentA, shearA};
        const double lever = ModelJointLevel(j - 1) - z;  // of the slice's top joint
        if (InsideWallModel(k, j)) {
            shear = slice.ShearAtFoot();
            moment = slice.MomentAtFoot(lever);
        } else {
            // Below the (higher) end, the spread there; where the row blends
            // in a model ending lower, that model's part is its own: the
            // slice's nett pressure down to its end, its spread below.
            const double w = r.LowerEndWeight > 0 ? r.LowerEndWeight : 0.0;
            auto spreadStep = [&](auto spread, double part) {
                Single spreadMomentA = 0, spreadShearA = 0, spreadMoment = 0, spreadShear = 0;
                if (spread(r, static_cast<Single>(za), spreadMomentA, spreadShearA) &&
                    spread(r, static_cast<Single>(z), spreadMoment, spreadShear)) {
                    shear += part * (spreadShear - spreadShearA);
                    moment += part * (spreadMoment - spreadMomentA + spreadShearA * (za - z));
                }
            };
            spreadStep(SpreadBelowModelEnd, 1 - w);
            if (w > 0 && !(z < r.LowerEndLevel - 1e-5f)) {
                shear += w * (slice.ShearAtFoot() - shearA);
                moment += w * (slice.MomentAtFoot(lever) - (momentA - shearA * (za - z)));
            } else if (w > 0) {
                spreadStep(SpreadBelowLowerEnd, w);
            }
        }
        if (r.SoilSupportLength > 0 && std::size_t(k) < Work.SoilCells.size())
            for (const AnalysisWork::SoilCellForce& c : Work.SoilCells[std::size_t(k)]) {
                const double top = std::min(c.top, za), bottom = std::max(c.bottom, z);
                if (!(top > bottom) || !(c.top > c.bottom)) continue;
                const double part = c.force * (top - bottom) / (c.top - c.bottom);
                shear -= part;
                moment += part * ((top + bottom) / 2 - z);
            }
        WallShears(j, k) = static_cast<Single>(shear);
        WallMoments(j, k) = static_cast<Single>(moment);
        passGiven();
    }
}

// Every level the stage in hand has put in, top down, so that each row
// above is settled before the one below is worked from it.
void SettleEarlierStagesRows(bool pressures) {
    // Scaled levels still in the list (a stage that failed before they were
    // taken out): its rows are left as they are.
    if (WallMoments.LastRow() != CalcLevelCount) return;
    for (int j = 2; j <= CalcLevelCount; ++j)
        if (CalcLevels[std::size_t(j)].InsertedBy == CurrentStageOrdinal) SettleEarlierStagesAt(j, pressures);
}

}  // namespace

void InsertCalcLevel(bool secondCopy) {
    const Single z = InsertLevel;
    const int count = CalcLevelCount;
    if (count < 1) {
        InsertLevel = 0;
        return;
    }
    int i = 0;
    for (int j = 2; j <= count; ++j)
        if (CalcLevels[j].Level < z) {
            i = j;
            break;
        }
    const bool append = (i == 0);  // at or below the last level
    if (append) i = count + 1;
    const int b = i - 1;
    // A second copy where a stage's pressure steps: the lower copy starts
    // the pressure below it.
    const bool copy = secondCopy && CalcLevels[b].Level == z;
    if ((CalcLevels[b].Level - z < 0.001f && !copy) || Work.NoLevelsAdded) {
        InsertLevel = static_cast<Single>(b);
        return;
    }

    const int wallRowsBefore = WallMoments.LastRow();
    const int scaledAbove = ScaledLevelsAbove(i);

    const int n = LevelResults.LastCol();
    CalcLevelRecord added{z, 0};
    if (CurrentStageOrdinal >= 1 && CurrentStageOrdinal <= n) added.InsertedBy = CurrentStageOrdinal;
    CalcLevels.insert(CalcLevels.begin() + i, added);
    CalcLevelCount = static_cast<Integer>(count + 1);
    LevelResults.InsertRow(i);

    // Another stage's column is split here only on the whole list. With
    // levels set aside the slice above the new level may run down to one of
    // them in that column, not to the next level of this list: its rows are
    // settled when the levels set aside come back.
    for (int k = 1; k <= n; ++k)
        if (Work.SetAsideLevels.empty() || k == CurrentStageOrdinal) FillInsertedLevel(i, k, append);

    // The wall-force rows follow the real levels (scaled levels have none),
    // the levels set aside for the stage in hand included: they keep their
    // rows there. A level equal to one set aside has its row already.
    // (A level set aside that this stage has put in again is in the list.)
    std::vector<SetAsideLevel>& aside = Work.SetAsideLevels;
    bool rowKept = false;
    // Each copy of a level standing twice keeps the row of one copy set aside.
    for (SetAsideLevel& h : aside)
        if (h.level.Level == z && !h.back) {
            rowKept = h.back = true;
            break;
        }
    if (!rowKept) {
        const int asideAbove = static_cast<int>(std::count_if(
            aside.begin(), aside.end(), [&](const SetAsideLevel& h) { return h.level.Level > z && !h.back; }));
        const int row = i - scaledAbove + asideAbove;
        Single fw = 0;
        if (!append) {
            int above = b;
            while (above > 0 && CurrentStageOrdinal <= n && CurrentStageOrdinal >= 0 &&
                   LevelResults(above, CurrentStageOrdinal).ScaledLevel != 0)
                --above;
            int below = i + 1;
            while (below <= CalcLevelCount && CurrentStageOrdinal <= n && CurrentStageOrdinal >= 0 &&
                   LevelResults(below, CurrentStageOrdinal).ScaledLevel != 0)
                ++below;
            if (above >= 1 && below <= CalcLevelCount) {
                // The rows either side in the wall-force tables.
                Single top = CalcLevels[above].Level, bottom = CalcLevels[below].Level;
                for (const SetAsideLevel& h : aside) {
                    if (h.level.Level > z) top = std::min(top, h.level.Level);
                    if (h.level.Level < z) bottom = std::max(bottom, h.level.Level);
                }
                const Single d = top - bottom;
                if (d > 0) fw = (top - z) / d;
            }
        }
        if (wallRowsBefore >= 0) {
            InsertWallForceRow(WallMoments, row, fw);
            InsertWallForceRow(WallShears, row, fw);
            InsertWallForceRow(WallDeflections, row, fw);
        }
    }
    // With the whole list in hand the earlier stages' rows at the new level
    // are worked out at once; otherwise when the levels set aside come back.
    if (!append && Work.SetAsideLevels.empty() && CurrentStageOrdinal >= 1) SettleEarlierStagesAt(i, false);

    CalcLevels[0].Level = CalcLevels[1].Level;
    if (CurrentStage >= 0 && CurrentStage <= kMaxStages) {
        const Single dredge = Stages[CurrentStage].PassiveSurfaceLevel;
        for (int j = 1; j <= CalcLevelCount; ++j)
            if (CalcLevels[j].Level == dredge) {
                DredgeLevelIndex = static_cast<Integer>(j);
                break;
            }
    }
    RebuildOutputLevels();
    InsertLevel = static_cast<Single>(i);
}

void SetAsideOtherStagesLevels() {
    std::vector<SetAsideLevel>& aside = Work.SetAsideLevels;
    aside.clear();
    const int ord = CurrentStageOrdinal;
    // A level above the wall top and above the stage's ground (a later
    // fill's surface, a water level over the top) lies in the air over this
    // stage's wall: as its first level it would spread the pressure at the
    // top over a slice of nothing, so that a fill another stage puts a
    // centimetre above the top would change this one. It is set aside too.
    Single ground = -std::numeric_limits<Single>::infinity();
    if (CurrentStage >= 0 && CurrentStage <= kMaxStages)
        ground = std::max(Stages[CurrentStage].ActiveSurfaceLevel, Stages[CurrentStage].PassiveSurfaceLevel);
    const Single top = WallGeometry.PileTopLevel;
    // A load or couple of this stage above the top acts on the wall model
    // carried up to it: the stage keeps the levels up to the highest such
    // load, and only those, so that a level above it that the stage does
    // not own leaves it alone. One at the top itself is given on the upper
    // copy of a doubled top, which the stage keeps then.
    Single reach = top;
    bool loaded = false;
    for (int j = 1; j <= LoadCount && j <= kMaxLoads; ++j) {
        const LoadRecord& ld = Loads[j];
        if (!((ld.LoadType == 7 || ld.LoadType == 8) && ld.Stage <= CurrentStage && ld.Level >= top)) continue;
        loaded = true;
        reach = std::max(reach, ld.Level);
    }
    // Only where the top is doubled: the upper copy ends the air, the lower
    // starts the stage, and the rows read as the stage's pressures do.
    bool doubled = false;
    for (int i = 1; i < CalcLevelCount && !doubled; ++i)
        doubled = CalcLevels[std::size_t(i)].Level == top && CalcLevels[std::size_t(i + 1)].Level == top;
    auto inAir = [&](int i) {
        const Single z = CalcLevels[std::size_t(i)].Level;
        return doubled && z > reach && z > ground && i < CalcLevelCount;
    };
    // The upper copy of the top goes with them where nothing above the top
    // stays: the stage's list then starts at the top, as with nothing above.
    bool upperKept = loaded;
    for (int i = 1; i <= CalcLevelCount && CalcLevels[std::size_t(i)].Level > top; ++i) upperKept = upperKept || !inAir(i);
    // Highest first; each taken out from the bottom up, so that the indexes
    // above it still hold.
    for (int i = CalcLevelCount; i >= 1; --i) {
        const Integer owner = CalcLevels[std::size_t(i)].InsertedBy;
        const Single z = CalcLevels[std::size_t(i)].Level;
        const bool upperTop = z == top && !upperKept && !(ground > top) && i < CalcLevelCount &&
                              CalcLevels[std::size_t(i + 1)].Level == top;
        const bool air = inAir(i) || upperTop;
        if ((owner == 0 || owner == ord) && !air) continue;
        int keptAbove = 0;
        for (int j = 1; j < i; ++j) {
            const Integer o = CalcLevels[std::size_t(j)].InsertedBy;
            if (CalcLevels[std::size_t(j)].Level == z && (o == 0 || o == ord)) ++keptAbove;
        }
        aside.insert(aside.begin(), SetAsideLevel{CalcLevels[std::size_t(i)], LevelResults.TakeOut(i)});
        aside.front().air = air;
        aside.front().keptAbove = air ? 0 : keptAbove;
        CalcLevels.erase(CalcLevels.begin() + i);
        CalcLevelCount = static_cast<Integer>(CalcLevelCount - 1);
    }
    if (aside.empty()) return;
    CalcLevels[0].Level = CalcLevels[1].Level;
    RebuildOutputLevels();
}

void RestoreOtherStagesLevels() {
    std::vector<SetAsideLevel>& aside = Work.SetAsideLevels;
    if (aside.empty()) {
        SettleEarlierStagesRows(true);
        return;
    }
    const int ord = CurrentStageOrdinal;
    const int cols = LevelResults.LastCol();
    const bool column = ord >= 0 && ord <= cols;
    Single previous = std::numeric_limits<Single>::quiet_NaN();
    int copies = 0;  // copies of the same level put back before this one
    // The levels set aside in the air over the stage's wall are the highest:
    // they go back at the head of the list, in order (see
    // SetAsideOtherStagesLevels).
    int airPlaced = 0;
    for (const SetAsideLevel& h : aside) {
        const Single z = h.level.Level;
        const int count = CalcLevelCount;
        copies = z == previous ? copies + 1 : 0;
        previous = z;
        // This stage put in a level equal to it meanwhile: one level, on which
        // the other stages keep their own rows and this one its own. A level
        // set aside twice (a step) is two: each copy goes onto a copy of its
        // own, or in below the last.
        int equal = 0;
        for (int j = 1, seen = 0; j <= count && equal == 0; ++j)
            if (CalcLevels[std::size_t(j)].Level == z && seen++ == copies + h.keptAbove) equal = j;
        if (equal != 0 && !h.air) {
            LevelResults.PutBack(equal, h.row);
            if (column) LevelResults(equal, ord) = LevelResults(equal + 1, ord);
            LevelResults.EraseRow(equal + 1);
            // The level and its rows were the other stage's first.
            CalcLevels[std::size_t(equal)].InsertedBy = h.level.InsertedBy;
            continue;
        }
        int i = count + 1;
        for (int j = 1; j <= count; ++j)
            if (CalcLevels[std::size_t(j)].Level < z) {
                i = j;
                break;
            }
        const bool air = h.air;
        if (air) i = ++airPlaced;
        if (i < 2 && !air) i = 2;  // never above the top of the wall, where no model ends
        const bool append = i > count;
        CalcLevels.insert(CalcLevels.begin() + i, h.level);
        LevelResults.PutBack(i, h.row);
        CalcLevelCount = static_cast<Integer>(count + 1);
        if (column && air) {
            // Nothing of this stage acts there: no soil, no pressure; the
            // slices down to the top carry no force, and the one from the
            // upper copy of the top to the lower, no height.
            LevelResultRecord& r = LevelResults(i, ord);
            r = LevelResultRecord{};
            r.Marker = " ";
        } else if (column) {
            // This stage's values there, as at any level inserted after its
            // pressures were found.
            FillInsertedLevel(i, ord, append);
        }
    }
    aside.clear();
    const int own = airPlaced + 1;  // the stage's first level, below those in the air over it
    for (int j = 1; column && j < own && j < CalcLevelCount; ++j) {
        LevelResultRecord& r = LevelResults(j, ord);
        r.SliceHeight = CalcLevels[std::size_t(j)].Level - CalcLevels[std::size_t(j + 1)].Level;
        SliceForces(r, LevelResults(j + 1, ord));
    }
    // A wall that nothing disturbs has every level but the list's first
    // marked so: its own first level is no longer the list's first.
    if (column && own > 1 && own < CalcLevelCount && LevelResults(own + 1, ord).LevelFos == kNothingDisturbs)
        for (int j = 2; j <= own; ++j) LevelResults(j, ord).LevelFos = kNothingDisturbs;
    SettleEarlierStagesRows(true);
    CalcLevels[0].Level = CalcLevels[1].Level;
    if (CurrentStage >= 0 && CurrentStage <= kMaxStages) {
        const Single dredge = Stages[CurrentStage].PassiveSurfaceLevel;
        for (int j = 1; j <= CalcLevelCount; ++j)
            if (CalcLevels[std::size_t(j)].Level == dredge) {
                DredgeLevelIndex = static_cast<Integer>(j);
                break;
            }
        // A dredge at the top is the stage's own copy of it, not the air's.
        if (DredgeLevelIndex < own && CalcLevels[std::size_t(own)].Level == dredge)
            DredgeLevelIndex = static_cast<Integer>(own);
    }
    RebuildOutputLevels();
}

bool InsertPressureBendLevels() {
    std::vector<AnalysisWork::PressureBend> bends = std::move(Work.PressureBends);
    Work.PressureBends.clear();
    const std::vector<AnalysisWork::PressureBend> berm = std::move(Work.BermBends);
    Work.BermBends.clear();
    const int ord = CurrentStageOrdinal;
    if (ord < 1 || ord > LevelResults.LastCol()) return false;
    bool added = false;
    // The berm's equivalent level: a level of the stage, standing twice
    // where the diagram steps there (`meeting`), the upper copy ending the
    // nil diagram above it and the lower one starting the pressure below.
    for (const AnalysisWork::PressureBend& bend : berm) {
        const Single z = bend.level;
        if (!std::isfinite(z)) continue;
        int at = 0;
        for (int j = 1; j <= CalcLevelCount; ++j)
            if (CalcLevels[std::size_t(j)].Level == z) at = j;
        if (at != 0 && (!bend.meeting || (at > 1 && CalcLevels[std::size_t(at - 1)].Level == z))) continue;
        if (at == 0) bends.push_back({z, 0, false});
        if (at == 0 || !bend.meeting) continue;
        const int before = CalcLevelCount;
        InsertLevel = z;
        InsertCalcLevel(true);
        added = added || CalcLevelCount != before;
    }
    std::stable_sort(bends.begin(), bends.end(), [](const auto& a, const auto& b) { return a.level > b.level; });
    for (const AnalysisWork::PressureBend& bend : bends) {
        const Single z = bend.level;
        if (!std::isfinite(z)) continue;
        // A bend within a millimetre of a level is at that level.
        bool near = false;
        for (int j = 1; j <= CalcLevelCount && !near; ++j)
            near = std::fabs(CalcLevels[std::size_t(j)].Level - z) < 0.001f;
        if (near) continue;
        const int before = CalcLevelCount;
        InsertLevel = z;
        InsertCalcLevel();
        if (CalcLevelCount == before) continue;
        added = true;
        if (bend.rule != 0 && bend.meeting) Work.StageMeetings.push_back(bend);
    }
    return added;
}
