// The state of the input editors between events: the soils grids and the
// library grid as shown, the soil description generator's and the stage
// generator's choices, the water profile point being edited and the in-cell
// editors' guards. One instance; built afresh at program start (File New
// keeps the user's choices).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/records.h"
#include "model/vbtypes.h"

// The dialog's five lists.
enum GeneratorList { glGroup = 0, glStrength = 1, glComp = 2, glGrade = 3, glNature = 4 };
inline constexpr int kGeneratorLists = 5;

// The selections of the dialog: an index into each list's items (counted
// from 0), -1 for no selection; and the two short-term boxes. Whenever the
// group changes the four other lists are refilled and have no selection.
struct GeneratorSelection {
    std::array<int, kGeneratorLists> Index{0, -1, -1, -1, -1};
    Flag ActiveShortTerm = kFalse;
    Flag PassiveShortTerm = kFalse;
};

// Views of the grid (the "Soils grid view" option): not project data.
enum SoilsGridViewIndex { sgvActive = 0, sgvPassive = 1, sgvBoth = 2 };

inline constexpr int kSoilsGridCols = 13;

// What the grid shows, rebuilt by LoadSoilsGrid: the column count (13 with
// the class column, 12 without), the headings of columns 10 and 11 and the
// data rows 1..Rows - 1 (Cells[0] is not used).
struct SoilsGridContents {
    int Rows = 1;
    int Cols = 12;
    std::string Heading10, Heading11;
    std::vector<std::array<std::string, kSoilsGridCols>> Cells;
};

// What the library grid shows, rebuilt by LoadLibraryGrid: rows 1..Rows - 1
// (Cells[0] is not used), 14 columns.
inline constexpr int kLibraryGridCols = 14;
struct LibraryGridContents {
    int Rows = 1;
    std::vector<std::array<std::string, kLibraryGridCols>> Cells;
};

inline constexpr int kMaxGeneratedFrames = 15;

struct InputEditorState {
    GeneratorSelection GeneratorChoice{};
    Integer SoilsGridView = sgvBoth;  // "Both sides" at start-up
    // Which soils grid last had the focus: 0 neither, 1 the strata grid, 2 the
    // library grid.
    Integer SoilsGridFocus = 0;
    SoilsGridContents SoilsGridShown{};
    LibraryGridContents LibraryGridShown{};
    // The planned levels, recomputed by PlanFrameLevels (m).
    Single GenGroundLevel = 0;  // G: the ground in front of the wall before excavation
    Single GenFinalLevel = 0;  // F: the final excavation level
    Integer GenFrameCount = 0;  // n: 0..15
    std::array<Single, kMaxGeneratedFrames + 1> GenFrameLevels{};  // L(1)..L(n), from the top down
    // The point editor's three values, one edit at a time. EditPointLevel of
    // kProfileEnd going in asks for a new point (empty boxes); coming back it
    // means the edit was cancelled.
    Flag EditFirstPoint = kFalse;  // -1 for point 1 or the first point of an empty side
    Single EditPointLevel = kProfileEnd;  // m
    Single EditPointWaterLevel = 0;  // m
    // The level the prompt closed with, or -500 when it was cancelled.
    Single NewSoilLevel = 0;
    // -1 while the next selection notification of the class list is only to be
    // cleared (the list is being opened, or a key moves through it).
    Flag IgnoreSoilsListClick = kFalse;
    // -1 while the next selection notification of the stage type list is only to
    // be cleared: the list is being opened over a cell, or a key moves through it.
    Flag IgnoreStageListClick = kFalse;
    // Set while a box's message is up: the focus moves to the box and back
    // raise events that must not act again.
    bool GeometryMessageUp = false;
    // What closing would leave had nothing been typed; set on opening.
    std::vector<std::uint8_t> FillSoilUntouched{};
    // The fill soil dialog's boxes, in its order: the text and the value
    // each box last held that were taken (what a refused entry goes back
    // to), and whether each was typed in since it was last taken or refused.
    std::array<std::string, 11> FillKeptTexts{};
    std::array<Single, 11> FillKeptValues{};
    std::array<bool, 11> FillBoxEdited{};
};

extern InputEditorState Editors;

inline GeneratorSelection& GeneratorChoice = Editors.GeneratorChoice;
inline Integer& SoilsGridView = Editors.SoilsGridView;
inline Integer& SoilsGridFocus = Editors.SoilsGridFocus;
inline SoilsGridContents& SoilsGridShown = Editors.SoilsGridShown;
inline LibraryGridContents& LibraryGridShown = Editors.LibraryGridShown;
inline Single& GenGroundLevel = Editors.GenGroundLevel;
inline Single& GenFinalLevel = Editors.GenFinalLevel;
inline Integer& GenFrameCount = Editors.GenFrameCount;
inline std::array<Single, kMaxGeneratedFrames + 1>& GenFrameLevels = Editors.GenFrameLevels;
inline Flag& EditFirstPoint = Editors.EditFirstPoint;
inline Single& EditPointLevel = Editors.EditPointLevel;
inline Single& EditPointWaterLevel = Editors.EditPointWaterLevel;
inline Single& NewSoilLevel = Editors.NewSoilLevel;
inline Flag& IgnoreSoilsListClick = Editors.IgnoreSoilsListClick;
inline Flag& IgnoreStageListClick = Editors.IgnoreStageListClick;
inline bool& GeometryMessageUp = Editors.GeometryMessageUp;
inline std::vector<std::uint8_t>& FillSoilUntouched = Editors.FillSoilUntouched;
inline std::array<std::string, 11>& FillKeptTexts = Editors.FillKeptTexts;
inline std::array<Single, 11>& FillKeptValues = Editors.FillKeptValues;
inline std::array<bool, 11>& FillBoxEdited = Editors.FillBoxEdited;

