#include "model/results.h"

FrameDesignResult FrameDesign;

std::string NotDesignedText(const std::string& reason) { return "Not designed: " + reason; }
