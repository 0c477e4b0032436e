// The fixed texts of the main window's choice lists. A text's position in its
// list is the code or catalogue row the project records store, so the reports
// print a stored code through the same table the window lists.
#pragma once

#include <string>
#include <vector>

#include "model/vbtypes.h"

// Stage type codes: 1..28, 0 an empty stage row.
enum StageType : Integer {
    stEmpty = 0,
    stActiveSurcharge = 1,
    stActiveSideExcavation = 2,
    stPassiveSideExcavation = 3,
    stInsertProp = 4,
    stRemoveProp = 5,
    stActiveWaterLevel = 6,
    stPassiveWaterLevel = 7,
    stEqualizeWaterAtToe = 8,
    stActiveSideFill = 9,
    stPassiveSideFill = 10,
    stActiveFiniteSlope = 11,
    stPassiveBerm = 12,
    stActiveSlopeChange = 13,
    stPassiveSlopeChange = 14,
    stPileToeLevel = 15,
    stLineLoad = 16,
    stPointLoad = 17,
    stStripLoad = 18,
    stPatchLoad = 19,
    stPassiveSurcharge = 20,
    stHorizontalLoad = 21,
    stMomentLoad = 22,
    stWaterProfile1 = 23,
    stWaterProfile2 = 24,
    stWaterProfile3 = 25,
    stWaterProfile4 = 26,
    stWaterProfile5 = 27,
    stWaterProfile6 = 28,
};
inline constexpr int kStageTypeCount = 28;

// The 28 stage type names in code order (entry code - 1).
const std::vector<std::string>& StageTypeNames();
// The name of a stage type code; empty for 0 or a code out of range.
std::string StageTypeName(int code);

// CIRIA soil classes, in the order of their codes 11, 12, 13, 21, 22, 31.
const std::vector<std::string>& CiriaClassTexts();
const std::vector<Integer>& CiriaClassCodes();

const std::vector<std::string>& LaggingTexts();      // index = LaggingType
const std::vector<std::string>& TimberGradeTexts();  // position = TimberGrade 1..6
const std::vector<std::string>& SteelGradeTexts();   // index = WalingGrade / StrutGrade
const std::vector<std::string>& TieSpacingTexts();
// The 65 tie bars; position = TieBar - 1 (position 0 the custom tie). Texts are UTF-8.
const std::vector<std::string>& TieBarTexts();
// The 30 waling channels; position = the waling channel catalogue row - 1.
const std::vector<std::string>& WalingChannelTexts();

// A sheet pile section as its list entry: the reference without trailing
// blanks, padded with blanks to 17 characters, then "(" + weight in "####0.0"
// + "Kg/m2)". A reference longer than 17 characters is followed by "(" directly.
std::string SheetPileListText(const std::string& reference, Single weight);

// The entry of SheetPiles(index) in the sheet pile lists: its list text,
// with kSheetPileListMark straight after the reference when the section
// cannot be used as it stands (SheetPileListNote says why), so that nobody
// picks it unwarned. The mark takes two places of the reference's padding:
// it stays beside the name, seen however narrow the list, and the entry
// keeps the width of an unmarked one.
inline constexpr const char* kSheetPileListMark = " *";
std::string SheetPileListItemText(int index);
// Why the entry is marked, in a sentence; empty when it is not: a value no
// published table gives (the flat of pan of many catalogue rows), a custom
// section whose values the editor would not take, or dimensions that need
// more steel than the section's weight gives or leave its web no run. A
// missing plastic modulus is no mark: the design then works elastically.
std::string SheetPileListNote(int index);
