// A U sheet pile section of sound values: h 408, b 750, tf 10, tw 8.3, flat
// of pan 303, Zel 1405, Zpl 1663 (the properties of a common 750 mm wide U
// pile), under the reference given.
#pragma once

#include <string>

#include "model/catalogues.h"

inline SheetPileSection CommonUSection(const std::string& reference) {
    SheetPileSection s;
    s.Reference = reference;
    s.ShapeType = "U";
    s.Rolling = "H";
    s.DefaultYield = 355;
    s.DepthOfPair = 408;
    s.WidthOfSingle = 750;
    s.FlangeThickness = 10;
    s.WebThickness = 8.3f;
    s.FlatOfPan = 303;
    s.Weight = 103.8f;
    s.ElasticModulus = 1405;
    s.PlasticModulus = 1663;
    return s;
}
