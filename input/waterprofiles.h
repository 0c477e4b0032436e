// The six water pressure profiles of the project and their editing: the
// "Water Pressure Profiles" dialog's grids and buttons, and the point editor
// "Profile data definition and editing" that adds or changes one point.
//
// Each side of a profile is kept in the shape the analysis reads: points
// from the highest level down (equal levels in the order they came), the
// first point's water level equal to its level (no pressure at the top),
// no water level below its point, at most ten points, the list ended by a
// level of -100000 (kProfileEnd) in the slot after the last point.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "model/records.h"
#include "model/vbtypes.h"
#include "input/editors.h"

// The two sides, as the dialog's grids and buttons name them.
enum WaterSide { wsActive = 0, wsPassive = 1 };

// The limits of a level or a water level typed in the point editor, m.
inline constexpr double kLowestProfileLevel = -1000;
inline constexpr double kHighestProfileLevel = 10000;

// Messages of the point editor and of a full side.
inline constexpr const char* kProfileLimitsMessage = "Data lies outside acceptable limits";
inline constexpr const char* kWaterBelowLevelMessage = "Water level must not be below actual level";
inline constexpr const char* kProfileFullMessage =
    "A side of a profile holds at most 10 points. Delete a point before adding another.";

// The levels and water levels of one side of a profile (slots 0..10).
std::array<Single, 11>& ProfileLevels(WaterProfileRecord& p, int side);
std::array<Single, 11>& ProfileWaterLevels(WaterProfileRecord& p, int side);

// The number of points of a side: the slots before the first level of
// -100000 (10 when there is none).
int ProfilePointCount(const WaterProfileRecord& p, int side);

// Re-sorts a side from the highest level down, keeping points of equal
// level in their order, then gives point 1 zero pressure (water level =
// level).
void ResortProfileSide(WaterProfileRecord& p, int side);

// What the dialog's grids and buttons show for the profile
// CurrentWaterProfile: per side one row per point (level and water level
// in "#####0.00", row 1 showing its level in both columns), and which
// buttons are enabled.
struct WaterGridContents {
    std::array<std::vector<std::array<std::string, 2>>, 2> Rows;  // [side][point - 1]
    bool CopyEnabled = false;                                     // "Copy data from previous profile"
    std::array<bool, 2> DeleteEnabled{};                          // "Delete ... side point"
};
WaterGridContents WaterGridsShown();

// Opening the dialog: the profile it opens on, CurrentWaterProfile (taken
// as 1 when it lies outside 1 to 6), so that the selected tab and the grids
// show the same profile.
int OpenWaterProfiles();

// The tab strip's click: profile p (1 to 6) becomes the one shown. Marks nothing.
void SelectWaterProfile(int p);

// The dialog's hands: shows the point editor modally, and refills the grids
// and buttons from the project (LoadWaterGrids).
struct WaterDialogHands {
    std::function<void()> ShowPointEditor;
    std::function<void()> LoadWaterGrids;
};

// "Copy data from previous profile": profile p - 1 replaces the current
// profile p whole, without a question; nothing on profile 1.
void CopyPreviousWaterProfile(const WaterDialogHands& hands);

// "Add ... side point": a side already holding 10 points refuses with a
// message before the editor opens; otherwise the editor asks for the point,
// which is placed by its level (after any point of the same level). A
// cancelled editor changes nothing.
void AddWaterPoint(int side, const WaterDialogHands& hands);

// "Delete ... side point": removes point `row` (1 to n) of the side without
// a question; point 1 is then given zero pressure.
void DeleteWaterPoint(int side, int row, const WaterDialogHands& hands);

// A double click on a grid: edits point `row` of the side in the editor and
// re-sorts the side. Nothing for row 0 (no point rows) or a cancelled edit.
// Re-runs the analysis but does not redraw the cross section.
void EditWaterPoint(int side, int row, const WaterDialogHands& hands);

// The point editor. Its two boxes' texts when it opens: the point's level
// and water level in "#####0.00", or empty for a new point.
std::array<std::string, 2> PointEditorTexts();
// O.K.: reads both texts as numbers; refuses values outside -1000 to 10000 m
// or a water level below the level with a message (false: the editor stays
// open); otherwise stores both in whole centimetres, rounded down, in
// EditPointLevel and EditPointWaterLevel (true: the editor closes). For the
// first point the water level is the level, whatever its box holds.
bool PointEditorOK(const std::string& levelText, const std::string& waterText);
// Cancel or Escape: EditPointLevel = -100000.
void PointEditorCancel();
