#include "model/results.h"

WallDesignResult WallDesign;
SlipResult SlipSearch;
TiedWallResult TiedWallDesign;
FrameDesignResult FrameDesign;

std::string NotDesignedText(const std::string& reason) { return "Not designed: " + reason; }
