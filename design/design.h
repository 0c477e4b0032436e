// Structural design of the wall: the checks of the chosen wall section
// against the factored "Design" envelope row of the last analysis.
//
// DesignWall rebuilds DesignChecks from nothing on every call and keeps no
// state of its own; the Wall Design tab and the report call it whenever they
// need the checks. Each wall type has its routine (sheet pile, bored pile,
// diaphragm, king pile) which writes its rows from entry 1 in a fixed order.
//
// Who defines what:
//   design/design.cpp     the globals below, DesignWall, the margins and
//                         colours, LoadCheckGrid, the shared helpers of
//                         design/design_rows.h
//   design/sheetpile.cpp  DesignSheetPileWall
//   design/boredpile.cpp  DesignBoredPileWall, BarPositions, SolvePileSection
//   design/diaphragm.cpp  DesignDiaphragmWall
//   design/kingpile.cpp   DesignKingPileWall, TimberStrengths
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/results.h"
#include "model/vbtypes.h"

// Entries 1..DesignCheckCount are the checks of the last design; entry 0 is
// never used and every entry above the count is blank. Memory only. The
// records (DesignCheckRecord) and the result are in model/results.h.
inline std::array<DesignCheckRecord, kMaxDesignChecks + 1>& DesignChecks = WallDesign.DesignChecks;
inline Integer& DesignCheckCount = WallDesign.DesignCheckCount;

// UK permissible steel stresses (N/mm2, whole numbers rounded down) of the
// last UK sheet pile or king pile design; other designs leave them.
inline Integer& PermissibleBending = WallDesign.PermissibleBending;
inline Integer& PermissibleShear = WallDesign.PermissibleShear;

// Why the last design made fewer checks than its wall type has, or what it
// changed or assumed: one line each, in the order they arose. Rebuilt by
// every DesignWall.
inline std::vector<std::string>& DesignMessages = WallDesign.DesignMessages;

// Runs the design of DesignInput.WallType under DesignInput.DesignCode and
// leaves its checks in DesignChecks / DesignCheckCount. With the automatic
// wall force factor on, first sets DesignInput.WallForceFactor to suit the
// analysis. Nothing is checked while no stage has been analysed or after an
// analysis that failed. Returns WallDesign: not ok, with the reason, when
// no check could be made.
const WallDesignResult& DesignWall();

// The wall-type routines; only DesignWall calls them.
void DesignSheetPileWall();
void DesignBoredPileWall();
void DesignDiaphragmWall();
void DesignKingPileWall();

// The factor DesignWall gives WallForceFactor when the automatic factor is
// on: 1.0 for a factored analysis (any of the soil strength, soil pressure
// or soil load factors above 1), 1.0 for a UK sheet pile or king pile wall,
// otherwise 1.4.
Single AutomaticWallForceFactor();

// ---------------------------------------------------------------------------
// Margins and colours

// The margin of a check in per cent, worked in single precision; positive
// means the check fails. Sense >= 0: (Required - Provided) x 100 / Provided;
// Sense < 0: (Provided - Required) x 100 / Provided. A Provided of 0 or less
// fails a Sense 1 check (100); in a limit check (Sense < 0) an actual value
// of 0 or less passes when it does not exceed the limit (-100, or 0 when it
// equals the limit) and fails otherwise (100).
Single CheckMargin(const DesignCheckRecord& check);
bool CheckPasses(const DesignCheckRecord& check);  // margin 0 or less

// The units of a section class check, whose values are class numbers (the
// limit and the section's class, 1 to 4): one that fails is of a class
// above the limit, and no share by which a class number exceeds another
// measures anything.
inline constexpr const char* kClassUnits = "Class";
bool CheckOfClass(const DesignCheckRecord& check);

struct CheckColour {
    int Red = 0;
    int Green = 0;
    int Blue = 0;
    bool operator==(const CheckColour&) const = default;
};
inline constexpr CheckColour kCheckFailColour{255, 0, 0};    // margin above 0
inline constexpr CheckColour kCheckCloseColour{255, 255, 0}; // above -10, at most 0
inline constexpr CheckColour kCheckAmpleColour{0, 255, 0};   // -10 or less
CheckColour MarginColour(Single margin);

// ---------------------------------------------------------------------------
// The check grid as data: what the Wall Design tab's grid shows.

struct CheckGridRow {
    std::array<std::string, 4> Cells;  // description, required, provided, units
    CheckColour DescriptionColour;     // background of the description cell
};

struct CheckGridContents {
    int RowCount = 1;                 // the header row and one per check
    std::vector<CheckGridRow> Rows;   // the checks, in order (grid rows 1..)
    int CurrentRow = 0;               // 1 when there are checks, else 0
};

// "Description of check", "Required or limit", "Provided or actual", "Units".
const std::array<std::string, 4>& CheckGridHeadings();
// Entries 1..DesignCheckCount: trimmed texts, values as "######0".
CheckGridContents LoadCheckGrid();
