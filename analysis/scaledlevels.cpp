// Levels scaled by the factor of safety on embedment, and the re-runs of the
// pressure chain that a change of the level list needs.
//
// Scaled levels get no rows in the wall-force tables (WallMoments, WallShears,
// WallDeflections): those keep one row per real level throughout, and
// InsertCalcLevel places a level inserted meanwhile at its row among the real
// levels, so the rows of the stages analysed earlier stay aligned.
//
// With an embedment factor F the factor of safety of a wall embedded to depth
// d below the dredge is taken as that of a wall embedded to d / F. For every
// level below the dredge a level at 1 / F of its depth is added for the
// stability check, and taken away again before the wall forces.
#include <algorithm>
#include <limits>
#include <numeric>
#include <utility>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/stability.h"
#include "model/records.h"

namespace {


StageMode& ModeOf(int ordinal) {
    if (ordinal < 0) ordinal = 0;
    if (static_cast<std::size_t>(ordinal) >= StagePressureModes.size()) StagePressureModes.resize(static_cast<std::size_t>(ordinal) + 1);
    return StagePressureModes[static_cast<std::size_t>(ordinal)];
}

// Output levels and the index of the lowest toe, after the list changed.
void RebuildOutputLevels() {
    OutputLevels.assign(1, 0);
    OutputLevelCount = 0;
    int toe = 0, lastAbove = 0;
    for (int j = 1; j <= CalcLevelCount; ++j) {
        const CalcLevelRecord& c = CalcLevels[static_cast<std::size_t>(j)];
        if (c.Kind != 2 && c.Level >= LowestToeLevel) {
            OutputLevels.push_back(static_cast<Integer>(j));
            ++OutputLevelCount;
        }
        if (c.Level >= LowestToeLevel) lastAbove = j;
        if (c.Level == LowestToeLevel) toe = j;
    }
    ToeLevelIndex = static_cast<Integer>(toe != 0 ? toe : (lastAbove != 0 ? lastAbove : CalcLevelCount));
}

}  // namespace

// ---------------------------------------------------------------------------
void RecordStagePressureMode(int ordinal, Single passiveFactor, bool lowProp) {
    StageMode& m = ModeOf(ordinal);
    m.passiveFactor = passiveFactor;
    m.lowProp = lowProp;
    if (!lowProp) {
        m.lowPropShare = 1.0f;
        m.normalReserves.clear();
        m.endBalancesLoadsBelow = false;
        m.riseKept = 1.0f;
        m.pushedOut = {};
    }
}
void RecordRiseKept(int ordinal, Single share) { ModeOf(ordinal).riseKept = share; }
void RecordPushedOut(int ordinal, PushedOutFront front) {
    if (!(front.share > 0)) front = {};
    ModeOf(ordinal).pushedOut = std::move(front);
}
const PushedOutFront& RecordedPushedOut(int ordinal) { return ModeOf(ordinal).pushedOut; }
void RecordKickOut(int ordinal, const KickOutMoments& moments) { ModeOf(ordinal).kickOut = moments; }
KickOutMoments RecordedKickOut(int ordinal) { return ModeOf(ordinal).kickOut; }
Single RecordedRiseKept(int ordinal) { return ordinal < 0 ? 1.0f : ModeOf(ordinal).riseKept; }
void RecordEndBalancesLoadsBelow(int ordinal, bool balances) { ModeOf(ordinal).endBalancesLoadsBelow = balances; }
bool RecordedEndBalancesLoadsBelow(int ordinal) { return ModeOf(ordinal).endBalancesLoadsBelow; }
void RecordNormalReserves(int ordinal, std::vector<SoilReserveAt> reserves) {
    ModeOf(ordinal).normalReserves = std::move(reserves);
}
const std::vector<SoilReserveAt>& RecordedNormalReserves(int ordinal) { return ModeOf(ordinal).normalReserves; }
void RecordHeldToe(int ordinal, bool held, double level, double share) {
    ModeOf(ordinal).heldToe = held;
    ModeOf(ordinal).heldLevel = held ? level : std::numeric_limits<double>::quiet_NaN();
    ModeOf(ordinal).heldShare = held ? share : 0.0;
}
double RecordedHeldLevel(int ordinal) { return ModeOf(ordinal).heldLevel; }
double RecordedHeldShare(int ordinal) { return ModeOf(ordinal).heldShare; }
bool RecordedHeldToe(int ordinal) { return ModeOf(ordinal).heldToe; }
Single RecordedPassiveFactor(int ordinal) { return ModeOf(ordinal).passiveFactor; }
bool RecordedLowProp(int ordinal) { return ModeOf(ordinal).lowProp; }

Single LowPropShare() { return Work.LowPropShareInUse; }
void SetLowPropShare(Single share) { Work.LowPropShareInUse = share; }
void RecordLowPropShare(int ordinal, Single share) {
    if (ordinal >= 0) ModeOf(ordinal).lowPropShare = share;
}
Single RecordedLowPropShare(int ordinal) { return ordinal < 0 ? 1.0f : ModeOf(ordinal).lowPropShare; }

void ClearStageColumn(int ordinal) {
    for (int i = 1; i <= CalcLevelCount; ++i) ClearLevelPressures(LevelResults(i, ordinal));
}

namespace {
void RunPressureChainWarn(Flag warn) {
    AssignLevelSoils();
    CalcWaterPressures();
    CalcEarthPressures();
    ApplyWallLoads();
    ApplyTensionCracks();
    ApplyMinimumPressures();
    CalcStabilityPressures(warn);
}
}  // namespace

void RunPressureChain() { RunPressureChainWarn(kTrue); }

void ReapplyPassiveFactor(Single factor) {
    if (factor == 1.0f) return;
    AppliedPassiveFactor = factor;
    for (int i = 1; i <= CalcLevelCount; ++i) {
        LevelResultRecord& r = StageLevel(i);
        r.PassivePressure = factor == 0.0f ? 0.0f : r.PassivePressure / factor;
    }
    CalcStabilityPressures(kFalse);
}

// ---------------------------------------------------------------------------
void AddScaledLevels() {
    const Single F = EmbedmentFactor();
    if (F == 1.0f) return;
    const int m = CalcLevelCount;
    const int di = DredgeLevelIndex;
    if (di < 1 || di > m) return;
    const Single D = LevelOf(di);

    // 1. One scaled level for every level below the dredge, at the end of the list.
    CalcLevels.resize(static_cast<std::size_t>(m) + 1);
    for (int k = di + 1; k <= m; ++k) {
        const Single original = LevelOf(k);
        CalcLevelRecord c;
        c.Level = D - (D - original) / F;
        c.Kind = 0;
        CalcLevels.push_back(c);
        LevelResults.InsertRow(LevelResults.LastRow() + 1);
        ++CalcLevelCount;
        LevelResultRecord& r = LevelResults(CalcLevelCount, CurrentStageOrdinal);
        r.ScaledLevel = kTrue;
        r.OriginalLevel = original;
    }
    const int total = CalcLevelCount;

    // 2. Descending order; equal levels keep their order, so a scaled level
    //    that falls on an existing level stays below it.
    std::vector<int> order(static_cast<std::size_t>(total));
    std::iota(order.begin(), order.end(), 1);
    std::stable_sort(order.begin(), order.end(),
                     [](int a, int b) { return LevelOf(a) > LevelOf(b); });

    // The rows of the results move by reference; no cell is copied.
    std::vector<CalcLevelRecord> levels(static_cast<std::size_t>(total) + 1);
    std::vector<int> from(static_cast<std::size_t>(total) + 1, 0);
    for (int r = 1; r <= total; ++r) {
        from[static_cast<std::size_t>(r)] = order[static_cast<std::size_t>(r - 1)];
        levels[static_cast<std::size_t>(r)] = CalcLevels[static_cast<std::size_t>(from[static_cast<std::size_t>(r)])];
    }
    levels[0] = levels[1];
    levels[0].Kind = 0;
    LevelResults.ResizeRows(total);
    LevelResults.ReorderRows(from);
    CalcLevels = std::move(levels);

    // 3.-4. The stage's pressures on the new list.
    ClearStageColumn(CurrentStageOrdinal);
    RunPressureChain();
}

// ---------------------------------------------------------------------------
void RemoveScaledLevels() {
    // 1. Each scaled level hands its factor of safety to the level it stands
    //    for and goes. A level that is in the list twice (a soil boundary)
    //    has two scaled levels; each copy takes its own.
    const int count = CalcLevelCount;
    std::vector<bool> taken(static_cast<std::size_t>(count) + 1, false);
    for (int i = 1; i <= count; ++i) {
        const LevelResultRecord& r = StageLevel(i);
        if (!IsSet(r.ScaledLevel)) continue;
        auto fits = [&](int k) {
            return !taken[static_cast<std::size_t>(k)] && !IsSet(StageLevel(k).ScaledLevel) &&
                   LevelOf(k) == r.OriginalLevel;
        };
        int j = 0;
        for (int k = i + 1; k <= count && j == 0; ++k)
            if (fits(k)) j = k;
        for (int k = 1; k < i && j == 0; ++k)
            if (fits(k)) j = k;
        if (j != 0) {
            taken[static_cast<std::size_t>(j)] = true;
            StageLevel(j).LevelFos = r.LevelFos;
        }
    }
    for (int i = count; i >= 1; --i) {
        if (!IsSet(StageLevel(i).ScaledLevel)) continue;
        CalcLevels.erase(CalcLevels.begin() + i);
        LevelResults.EraseRow(i);
        --CalcLevelCount;
    }
    CalcLevels.resize(static_cast<std::size_t>(CalcLevelCount) + 1);
    if (CalcLevelCount >= 1) CalcLevels[0].Level = CalcLevels[1].Level;
    RebuildOutputLevels();

    // 2. The stage in hand gets its pressures on the list without the scaled
    //    levels: with its own props, soils and pressure mode, and the passive
    //    factoring its stability check applied, so that the wall forces use
    //    the pressures the warning box reports. The stages analysed before it
    //    keep the columns of their own runs, from which their forces came:
    //    found again here, on a list without the levels they put in (set
    //    aside meanwhile), they could differ from them.
    // A stage with a prop above the wall has no results, pressures included.
    const int ord = CurrentStageOrdinal;
    if (ord < 1 || StageHoldsPropAboveWall(StageResults.at(static_cast<std::size_t>(ord)).StageNumber)) return;
    const Flag entryLowProp = LowPropMode;
    const Single entryFactor = AppliedPassiveFactor;
    FindActiveProps();
    FactorSoils();
    ClearStageColumn(ord);
    const bool lowProp = RecordedLowProp(ord);
    AppliedPassiveFactor = 1.0f;
    // A stage that took only a share of the revision: its pressures are that
    // share of the way from the normal check's (with their factoring for the
    // forces) to those of the whole revision.
    const Single blend = lowProp ? RecordedLowPropShare(ord) : 1.0f;
    std::vector<LevelResultRecord> normal;
    if (blend < 1.0f) {
        LowPropMode = kFalse;
        RunPressureChainWarn(kFalse);
        ReapplyPassiveFactor(RecordedPassiveFactor(ord));
        AppliedPassiveFactor = 1.0f;
        normal.assign(static_cast<std::size_t>(CalcLevelCount) + 1, LevelResultRecord{});
        for (int i = 1; i <= CalcLevelCount; ++i) normal[static_cast<std::size_t>(i)] = StageLevel(i);
        ClearStageColumn(ord);
    }
    LowPropMode = lowProp ? kTrue : kFalse;
    const Single entryShare = LowPropShare();
    SetLowPropShare(lowProp ? RecordedRiseKept(ord) : 1.0f);
    RunPressureChainWarn(kFalse);
    SetLowPropShare(entryShare);
    if (blend < 1.0f)
        BlendStageColumn(normal, blend);
    else
        ReapplyPassiveFactor(RecordedPassiveFactor(ord));
    LowPropMode = entryLowProp;
    AppliedPassiveFactor = entryFactor;
}
