// The Tied Wall tab's rules: its numeric boxes (fields, limits, decimals and
// display patterns), what each box and choice stores, which controls are
// open to editing, and the rows of the check grid. The window only moves
// these values in and out of its controls.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "model/vbtypes.h"
#include "platform/canvas.h"

inline constexpr int kTieBoxCount = 25;  // InputTieBox 0..24

// The drawing the tab shows: 0 the cross section, 1 the plan; and whether
// the cross section shows the critical slip circle. Kept for the whole run,
// never saved.
struct TiedWallTabState {
    Integer TieDrawOption = 0;
    Flag ShowSlipCircle = kFalse;
    bool InLostFocus = false;  // an event raised while a box message is up does nothing
};
extern TiedWallTabState TiedWallTabData;

inline Integer& TieDrawOption = TiedWallTabData.TieDrawOption;
inline Flag& ShowSlipCircle = TiedWallTabData.ShowSlipCircle;

// Limits of box `box` (box 15's upper limit follows the tie spacing and the
// ties per anchor); decimals kept when a value is stored.
double TieBoxLower(int box);
double TieBoxUpper(int box);
int TieBoxDecimals(int box);
// The text box `box` shows: its field in its pattern. Box 1 shows "###0.00"
// when the tab is loaded and "#####0.00" after an edit; box 0 the length of
// anchor sheet piles; box 24 the wall's required factor of safety unless
// the anchor's own factor is in use.
std::string TieBoxText(int box, bool afterEdit = false);
// Whether the box takes entries at present.
bool TieBoxEnabled(int box);

// A box's Change event: marks the box edited unless the program is filling it.
void InputTieBoxChange();
// A box's LostFocus event: does nothing for box 0 or a box not edited.
// Text that is not a number is refused (TypedNumber, model/boxentry.h): the
// box's own text is put back and nothing else happens. Otherwise reads the
// number, brings it within the limits (each limit amended with a
// beep and "Data outside valid limits and has been amended", the text put
// back through `putBack`), rounds it to the box's decimals, shows it, stores
// it, marks the project modified and the design stale, and refreshes the tab.
void InputTieBoxLostFocus(int box, const std::string& text,
                          const std::function<void(const std::string&)>& putBack = {});

// The choices. Each does nothing while SuppressEvents is set; each stores
// its value, marks the project modified and the design stale, and refreshes
// the tab.
void AnchorContOptionClick(int option);   // 0 continuous, 1 discrete
void AnchorTabsClick(int index);          // AnchorType
void FrontWalingListClick(int position);  // FrontWalingSection = position + 1
void AnchorWalingListClick(int position); // AnchorWalingSection = position + 1
void HorizTiesCheckClick(bool ticked);
void TieSpcOptionClick(int option);       // 0 spacing typed, 1 by module
void TieSpcListClick(int position);       // ModulesPerTie = position + 1
void TieListClick(int position);          // TieBar = position + 1
void TiedSSPListClick(int position);      // AnchorPileSection = position + 1
void TiedFactorOptClick(int index);       // SoilFactorsOnly
void TiedFrictionCheckClick(bool ticked);
// The drawing choices change no data; the window redraws.
void ShowSlipCheckClick(bool ticked);
void TieDrawOptClick(int option);

// One row of the check grid as shown: the four cells, and the colour of the
// description cell (none: the window's background).
struct TiedGridRow {
    std::string Description, Required, Provided, Units;
    bool Coloured = false;
    Rgb Colour;
};
// Rows 1..TiedCheckCount. A row passes by a margin of 10 % or more: green;
// by less: yellow; fails: red. A load with no capacity to compare, or a
// factor with no tie load, is left uncoloured.
std::vector<TiedGridRow> TiedCheckGridRows();

// The tab's two load labels: prop 1's basic load from the wall analysis and
// the tie's design load; "N/A" both when no analysed stage holds prop 1.
std::array<std::string, 2> TiedLoadLabelTexts();

// The tab's condition of entry: a valid wall analysis and at least one prop
// level. A refusal tells the user why and returns false; with more than one
// prop the user is told that the anchor follows the top one, and the tab
// opens. That note is given once for the prop levels as they stand: again
// only when they have changed (or another project is opened or begun).
bool TiedWallTabMayOpen();
