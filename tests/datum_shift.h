// Moves a whole project in memory up or down the datum: every field that
// holds a level moves by the same whole number of metres, and nothing else
// changes. The markers that stand for "none" or "not placed yet" (no fill,
// the end of a water profile's points, a slip grid still to be placed) are
// not levels and stay as they are. A project moved so describes the same
// wall in the same ground: every result but the levels themselves must be
// the same.
#pragma once

#include <cmath>

#include "model/records.h"

namespace datum_detail {

inline constexpr Single kGridNotPlaced = -1000.0f;

template <typename T>
inline void Move(T& level, double metres) {
    level = static_cast<T>(static_cast<double>(level) + metres);
}

template <typename T>
inline void Snap(T& level, double) {
    level = static_cast<T>(std::round(static_cast<double>(level) * 1024.0) / 1024.0);
}

// Every level field of the project, passed to `f(field, metres)`.
template <typename F>
inline void ForEachLevel(F f, double metres) {
    f(WallGeometry.PileTopLevel, metres);
    f(WallGeometry.PileToeLevel, metres);
    f(WallGeometry.InitialWaterLevel, metres);
    f(LowestToeLevel, metres);
    // The project strata and the fill soil (whose top the fill stages set).
    for (int i = 1; i <= kFillSoil; ++i) f(Soils[std::size_t(i)].TopLevel, metres);
    // The stages, the initial state 0 with them: the input level and the
    // state after each stage (rebuilt by every analysis from the inputs, but
    // moved too, so that the copy in memory is the moved project whole).
    for (int i = 0; i <= kMaxStages; ++i) {
        StageRecord& s = Stages[std::size_t(i)];
        f(s.Level, metres);
        f(s.ActiveGroundLevel, metres);
        f(s.PassiveGroundLevel, metres);
        if (s.ActiveFillLevel != kNoFill) f(s.ActiveFillLevel, metres);
        if (s.PassiveFillLevel != kNoFill) f(s.PassiveFillLevel, metres);
        f(s.ActiveWaterLevel, metres);
        f(s.PassiveWaterLevel, metres);
        f(s.ActiveSurfaceLevel, metres);
        f(s.PassiveSurfaceLevel, metres);
        f(s.ToeLevel, metres);
    }
    for (int i = 1; i <= kMaxProps; ++i) f(Props[std::size_t(i)].Level, metres);
    // Each side of a water profile: its points down to the end marker, each
    // with the water level that belongs to it.
    for (int p = 1; p <= kWaterProfileCount; ++p) {
        WaterProfileRecord& w = WaterProfiles[std::size_t(p)];
        for (int i = 1; i <= kMaxProfilePoints && w.ActiveLevels[std::size_t(i)] != kProfileEnd; ++i) {
            f(w.ActiveLevels[std::size_t(i)], metres);
            f(w.ActiveWaterLevels[std::size_t(i)], metres);
        }
        for (int i = 1; i <= kMaxProfilePoints && w.PassiveLevels[std::size_t(i)] != kProfileEnd; ++i) {
            f(w.PassiveLevels[std::size_t(i)], metres);
            f(w.PassiveWaterLevels[std::size_t(i)], metres);
        }
    }
    // The slip circle grid's levels, once placed.
    if (SlipInput.GridYMin != kGridNotPlaced) f(SlipInput.GridYMin, metres);
    if (SlipInput.GridYMax != kGridNotPlaced) f(SlipInput.GridYMax, metres);
    // The tie's level at the anchor.
    f(TiedWallInput.AnchorTieLevel, metres);
}

}  // namespace datum_detail

// Moves the project up (metres > 0) or down by a whole number of metres.
inline void ShiftDatum(int metres) {
    datum_detail::ForEachLevel([](auto& level, double m) { datum_detail::Move(level, m); }, metres);
}

// Rounds every level of the project to a multiple of 1/1024 m, which a Single
// holds exactly however far the datum moves (below 8192 m): the project and
// its moved copy then start from the very same numbers, and what differs
// between their results is the datum and not the rounding of their inputs.
inline void SnapLevelsToGrid() {
    datum_detail::ForEachLevel([](auto& level, double m) { datum_detail::Snap(level, m); }, 0);
    WallGeometry.PileLength = WallGeometry.PileTopLevel - WallGeometry.PileToeLevel;
}
