// What a level's factor of safety says, as the tables of a stage show it
// level by level: the Wall Analysis tab's table and the printed stage table
// read it here, so that the window and the pages never show two different
// factors for one level.
//
// The factor is the level's quotient of its restoring and disturbing
// moments. A negative quotient is no factor: one of the two moments has
// turned. A disturbing moment that is nil (the stability check keeps a token
// of 0.001 kNm/m for it) or has turned back (below a couple or a load that
// turns the wall back) disturbs nothing: the level reads as a stage nothing
// disturbs, ">100.00". A restoring moment that acts with the disturbing one
// leaves no reserve: "0.00". Where the two moments of a level agree in sign
// yet its factor is negative, the factor was interpolated across such a turn
// from the levels either side: the level's own moments are read.
#pragma once

#include <string>

struct LevelResultRecord;

struct LevelFactor {
    double value = 0;              // the factor to show, never negative
    bool nothingDisturbs = false;  // a negative quotient read as nothing disturbing
    bool nothingRestores = false;  // a negative quotient read as no reserve (value 0)
};

LevelFactor ReadLevelFactor(const LevelResultRecord& r);

// The text of the level's factor: "N/A" where the check found none, ">100.00"
// above 100 and where nothing disturbs, "0.00" where nothing restores, and
// otherwise the value through `pattern` (the table's own display pattern,
// whose zero section says how a nought shows).
std::string LevelFactorText(const LevelResultRecord& r, const char* pattern);
