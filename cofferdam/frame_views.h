// The views of the designed cofferdam frame in the picture of the Cofferdam
// tab (module rynCofferdam): the general arrangement with every member filled
// in the colour of its check, and the member lines with the bending moment,
// shear force or axial force diagram drawn along them.
//
// Plan position (x, y) in metres is drawn at X = DrawingLeft + FrameScale x,
// Y = DrawingBottom - FrameScale y, in twips from the picture's top left.
#pragma once

#include "model/vbtypes.h"
#include "platform/canvas.h"

// The frame view and the Cofferdam tab as they stand: one value for the
// run, never saved.
struct CofferdamViewState {
    Canvas* FrameViewCanvas = nullptr;  // the picture the views draw on (the window sets it); null: nothing is drawn
    Integer FrameMargin = 600;          // twips kept free round the frame
    Double FrameScale = 0;              // twips per metre, both axes
    Flag SuppressFrameEvents = kFalse;       // -1 while the tab fills the frame's controls
};
extern CofferdamViewState CofferdamView;

inline Canvas*& FrameViewCanvas = CofferdamView.FrameViewCanvas;
inline Integer& FrameMargin = CofferdamView.FrameMargin;
inline Double& FrameScale = CofferdamView.FrameScale;

// Fill colours of the general arrangement by check status 1, 2, 3.
inline constexpr Rgb kFramePassFill{192, 255, 192};
inline constexpr Rgb kFrameNearFill{255, 192, 128};
inline constexpr Rgb kFrameFailFill{255, 128, 128};

// Clears the picture and draws the view FrameViewOption of CurrentFrame from
// its design (FrameDesignOf(CurrentFrame)); it designs nothing. A frame
// whose design failed shows why ("Analysis of frame n failed!", or "Not
// designed: " and the reason) instead of a drawing, and so does a frame not
// designed from the project as it is now.
void DrawFrameView();
void DrawFrameView(Canvas& c);

// The parts of the views; DrawFrameView sets the scale and origin first.
void DrawFrameArrangement(Canvas& c);
void DrawFrameLines(Canvas& c);
void DrawFrameBendingMoments(Canvas& c);
void DrawFrameShearForces(Canvas& c);
void DrawFrameAxialForces(Canvas& c);
