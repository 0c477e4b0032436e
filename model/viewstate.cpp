#include "model/viewstate.h"

ViewState View;

Single DrawingLeft = 0;
Single DrawingRight = 0;
Single DrawingCentreX = 0;
Single DrawingTop = 0;
Single DrawingBottom = 0;
Single DrawingCentreY = 0;

Single SectionScale = 0;
Single SectionScaleX = 0;
Single PileTopY = 0;
Single PileToeY = 0;
Single ActiveGroundY = 0;
Single PassiveGroundY = 0;
std::string DiagramTitle;
Single FullScale = 0;
