#include "model/viewstate.h"

ViewState View;

DrawingState Drawing;

