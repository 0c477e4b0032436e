// The tie bars and waling channels a tied wall is built from. The list texts
// of both catalogues are in model/listtexts.h (TieBarTexts, WalingChannelTexts),
// in the same order as the rows here.
#pragma once

#include <array>

#include "model/results.h"
#include "model/vbtypes.h"

// One catalogue tie bar; diameters in mm, yield in N/mm2.
struct TieBarRecord {
    Single NominalDiameter = 0;
    Single ThreadMinorDiameter = 0;  // minor diameter of the threaded end
    Single YieldStress = 0;
};

// WalingChannelRecord is in model/results.h.

inline constexpr int kFirstTieBar = 2;        // TieBar 1 is the custom bar
inline constexpr int kLastTieBar = 65;
inline constexpr int kWalingChannelCount = 30;

// Rows 2..65 as the TieBar values that select them; rows 0 and 1 are empty.
extern const std::array<TieBarRecord, kLastTieBar + 1> TieBars;
// Rows 1..30 as the waling section numbers; row 0 is empty.
extern const std::array<WalingChannelRecord, kWalingChannelCount + 1> WalingChannels;

// The channels of the waling on the main wall and on anchor sheet piles, as
// last looked up.
inline WalingChannelRecord& FrontWaling = TiedWallDesign.FrontWaling;
inline WalingChannelRecord& AnchorWaling = TiedWallDesign.AnchorWaling;

// A catalogue bar (TieBar 2..65) puts its diameters and yield into
// TiedWallInput; the custom bar (any other value) keeps what was typed.
void LookUpTieBar();
// Copies the chosen channels into FrontWaling and AnchorWaling; a section
// number outside 1..30 leaves that waling as it was.
void LookUpWalings();
