// The rules of the Slip Circles tab: what its loader changes before it shows
// the inputs, the texts of its summary and results grid, and what each of its
// controls does to the slip inputs. The window only moves values between
// these and its controls. Every handler does nothing while SuppressEvents is
// set (the program is filling the controls), except the slice spinner.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "model/vbtypes.h"

inline constexpr const char* kFactorLimits = "Factor must lie between 1.00 and 3.00";
inline constexpr const char* kFactorTitle = "Factor validation";

// The loader's steps that change data, in order: names the slip stage,
// turns a submerged slip stage to Bishop's method (with its message), raises
// the grid to the ground, and searches when the results are stale. None of
// them marks the project modified. False when no stage is analysed.
bool PrepareSlipCirclesTab();

// The critical slip summary: X, Y, radius, slipped weight, factor of safety
// (followed by " (upper bound)" when the 200-circle limit stopped the
// search before it located the minimum). With no valid circle the first
// four are empty and the last says so.
std::array<std::string, 5> SlipSummaryTexts();
// Cell texts of the results grid row i (1..SlipCount): X, Y, radius, weight,
// factor ("N/A" for a circle without one).
std::array<std::string, 5> SlipResultRowTexts(long i);
// The items of the stage list: "Stage n" per analysed stage.
std::string SlipStageItemText(int ordinal);

// The partial factors of each code option: set 0 DA1 C1, 1 DA1 C2, 2 none;
// set 3 keeps the values.
void CodeOptionClick(int set);
// The factor boxes 0..2 (imposed loads, tan phi, cohesion).
void FactorBoxChange();
void FactorBoxGotFocus();
// Reads the box, rounded to 2 decimals. Outside 1 to 3 it says "Factor must
// lie between 1.00 and 3.00" and stores nothing (false: the window puts the
// focus back); otherwise it stores the factor and refreshes the tab.
bool FactorBoxLostFocus(int box, const std::string& text);
// Text of factor box 0..2.
std::string FactorBoxText(int box);

void AutoGridOptClick(bool checked);
void DrawOptClick(int option);
void MethodOptClick(int method);
// Check box states: 0 clear, 1 ticked, 2 grey (leaves the flag as it is).
void PropCheckClick(int state);
void TensionCheckClick(int state);
// The slice spinner keeps MinSlices within 6 to 51; true when it changed
// (the results are then stale, the tab is not refreshed).
bool SliceSpinUp();
bool SliceSpinDown();
// A stage chosen in the list (index from 0).
void SlipStageListClick(int index);

// The six grid boxes (1 X minimum, 2 X maximum, 3 X step, 4 Y minimum,
// 5 Y maximum, 6 Y step): Change marks a box edited; LostFocus stores the
// value rounded to one decimal and held within the box's limits (beep and
// "Data outside valid limits and has been amended"), puts the stored value
// back in the box, marks the results stale and redraws the view with the
// previous search.
void SlipGridBoxChange();
void SlipGridBoxLostFocus(int box, const std::string& text, const std::function<void(const std::string&)>& putBack);
// Text of grid box 1..6 as the loader shows it.
std::string SlipGridBoxText(int box);
