// The soils grid of the "Geometry, Soils and Water" tab: the project strata
// in one of three views (active side, passive side, both sides), the CIRIA
// class column, the method of the earth pressure coefficients, and "Add
// soil". The strata are kept top stratum first, in descending order of top
// level; entry 26, the fill soil, is never shown here.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/records.h"
#include "model/vbtypes.h"
#include "input/editors.h"

// The stratum a grid row shows in the current view, and whether the row is
// an active row.
int SoilRowStratum(int row);
bool SoilRowActive(int row);

// The cell text of a CIRIA class code ("A1".."C"); any other code is "C".
std::string CiriaClassText(Integer code);

// Recomputes the strata's coefficients (by the coefficient method, for the
// initial active slope) and refills SoilsGridShown; the window then shows it.
void LoadSoilsGrid();

// The options beside the grid.
void ViewOptClick(int index);   // another view; nothing is marked
void CiriaOptClick(int index);  // 0 "From Ka, Kac", 1 "Ciria C517 (multi prop walls)"
// Chooses the coefficient method (0 Coulomb/Caquot + Kerisel, 1 Eurocode 7,
// 2 Manual) and returns the method in force afterwards, which the window
// shows. Manual is refused, with its message, while the soil strength
// factors are not 1 or a finite slope or berm stage exists: the method in
// force before stays, and nothing is changed.
Integer KEditOptClick(int index);

// A new stratum's values.
void SetNewSoilDefaults(SoilRecord& s);

// Inserts `soil` as a new stratum with its top at `level`, before the first
// stratum whose top is lower; returns its place (1..25), or 0 after the
// message when a stratum already has that top ("Duplicate Top Level") or the
// table already holds 25 strata. Marks nothing.
int InsertStratum(Single level, const SoilRecord& soil);

// "Add soil" once the level prompt has closed with `level` (-500: cancelled):
// a new stratum with the defaults, then the grid, the flags and the analysis.
// True when a stratum was added.
bool AddSoilAtLevel(Single level);

// The strata grid got the focus. Returns whether "Copy soil to library" is
// to be enabled.
bool SoilsGridGotFocus();
