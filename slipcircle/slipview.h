// The slip circle view of the Slip Circles tab: the last search drawn over
// the slip stage's cross section (ground, water, props in place and the
// wall), in one of four views chosen by SlipViewOption: the critical circle,
// the extreme circles (the four corners of the grid searched), all circles,
// or the grid alone with each centre's factor of safety.
//
// It draws through a Canvas in twips (origin top left, y down), one scale for
// both axes, and sets the shared drawing window (platform/canvas.h) in the
// canvas's units; DrawingCentreY is left alone.
#pragma once

#include "platform/canvas.h"

// The surface the view is drawn on (the main window's picture, or a recorder
// in tests); null: DrawSlipCircles draws nothing.
extern Canvas* SlipCanvas;

inline constexpr Rgb kSlipWater{0, 0, 255};
inline constexpr Rgb kSlipGrey{150, 150, 150};
inline constexpr Rgb kSlipRed{255, 50, 50};

// Draws the view from scratch from the last search, the slip stage
// (CurrentStage, CurrentStageOrdinal) and the input grid. Runs no search.
// With no valid circle it draws no critical circle and says so.
void DrawSlipCircles();
