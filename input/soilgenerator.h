// The soil description generator: a soil group and a few descriptive terms
// picked in lists give a whole set of soil parameters by fixed rule tables,
// one rule set per group. The proposal lives in GeneratedSoil (model/records.h)
// and is inserted into the project strata at a level the user types.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "model/records.h"
#include "model/vbtypes.h"
#include "input/editors.h"

// An ActivePhi of GeneratedSoil equal to this marks a cancelled dialog.
inline constexpr Single kGeneratorCancelled = -10000;

// The items of a list for the group now selected ("Gravels" .. "Rocks" for
// the group list itself). A list the group does not use is empty.
std::vector<std::string> GeneratorListItems(int list);
// The text of the item selected in a list, empty for none.
std::string GeneratorSelectedText(int list);

// The short-term boxes are usable with "Clays" only.
bool GeneratorShortTermEnabled();

// Clears the four lists after the group: they are refilled with no selection.
void FillGeneratorLists();

// The rule sets: each reads GeneratorChoice and writes GeneratedSoil.
void GenerateGravel();
void GenerateSand();
void GenerateSilt();
void GenerateClay();
void GeneratePeat();
void GenerateMadeGround();
void GenerateRock();
// Runs the selected group's rule set, sets the wall friction ratios and
// computes the proposal's coefficients by the project's coefficient method.
void GenerateSoil();

// Young's modulus index of a friction angle: 2 phi - 50 above 30 degrees,
// phi / 3 otherwise.
Single StiffnessIndex(Single phi);

// What the dialog shows of GeneratedSoil, in the order of its value labels.
enum GeneratedSoilLabel {
    gsDescription, gsBulk, gsSaturated, gsYoungs,
    gsActiveC, gsActivePhi, gsActiveFriction, gsKa, gsKac, gsClass,
    gsPassiveC, gsPassivePhi, gsPassiveFriction, gsKp, gsKpc,
    kGeneratedSoilLabels
};
using GeneratedSoilTexts = std::array<std::string, kGeneratedSoilLabels>;
// The label texts (a class code other than the six is stored as 31 first).
GeneratedSoilTexts ShowGeneratedSoil();

// The dialog's events. Opening selects "Gravels" with no other selection and
// both boxes clear; every click re-derives the proposal.
void OpenSoilGenerator();
void GroupListClick(int index);
void GeneratorListClick(int list, int index);
void ShortTermClick(bool activeSide, bool ticked);
void GeneratorApply();   // "Apply": the proposal once more from the selections
void GeneratorCancel();  // "Cancel" (or Escape): the cancel marker

// "Soils Generator": shows the dialog (showGenerator) and then the level
// prompt (askLevel, which leaves NewSoilLevel), and inserts the proposal as a
// new stratum by its level. True when a stratum was added (the window then
// gives the soils grid the focus).
bool SoilsGenBtnClick(const std::function<void()>& showGenerator, const std::function<void()>& askLevel);
