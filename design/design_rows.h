// What the wall-type design routines share: the design row, writing a check,
// the design messages and the chosen sections looked up by name.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "analysis/analysis.h"

// The "Design" envelope row of the last analysis; DesignWall makes sure it
// exists before a routine runs.
const StageResultRecord& DesignRow();

// Writes entry `entry` (1..10) of DesignChecks. A value that is not a finite
// number (or does not fit a Single) is never written: the entry becomes a
// failed check (Sense 1, Required and Provided 0) and a message names it.
void WriteCheck(int entry, const char* description, double sense, double required, double provided,
                const char* units);

// Adds a line to DesignMessages (once: a repeated line is not added again).
void DesignMessage(const std::string& line);

// Refuses the design when any named value is not a finite number above 0:
// adds "<wall>: <name> must be greater than 0 ..." and returns false.
bool RequirePositive(const char* wall, std::initializer_list<std::pair<const char*, double>> values);

// The wall's sheet pile section: the entry that carries SheetPileName (the
// stored number is moved onto it); with a blank name the stored number; a
// number outside the list becomes 1. A name that is in no entry gives a
// message naming the section used instead. 0 when the list is empty.
int ResolveSheetPileSection();
// The king pile section of UCSections, looked up the same way by KingPileName.
int ResolveKingPileSection();

// Whole part towards minus infinity, as a double.
double WholePart(double v);
