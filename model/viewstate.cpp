#include "model/viewstate.h"

ViewState View;

Single DrawingLeft = 0;
Single DrawingRight = 0;
Single DrawingCentreX = 0;
Single DrawingTop = 0;
Single DrawingBottom = 0;
Single DrawingCentreY = 0;
