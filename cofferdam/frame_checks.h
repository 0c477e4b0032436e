// BS 449 permissible stress checks of the members of a cofferdam frame
// (module rynCofferdam).
//
// CheckFrameMembers picks the governing forces of the walings, the corner
// braces and the struts of each direction from the solved frame model, adds
// self weight, the access load on walings and the accidental load on struts,
// and works out section values, slenderness, permissible and actual stresses
// and five utilisation ratios for seven check rows:
//   1 "Waling axial", 2 "Waling hog BM", 3 "Waling sag BM", 4 "Waling shear",
//   5 "Corner brace", 6 "Width struts", 7 "Length struts".
// Self weight bends the struts and braces in the vertical plane, the
// accidental load in whichever plane gives the larger stress; the design
// records which axis each took. Struts are taken as held vertically, as in
// plan, at every crossing: they are checked piece by piece between crossings.
// Last it looks for members that run into each other (braces into the
// walings' corners or each other or the end struts, neighbouring struts, end
// struts into the walings beside them): the design names each such fault and
// the rows of the members at fault fail.
// Units: forces kN and kNm, areas mm2, moduli mm3, lengths mm, stresses N/mm2.
#pragma once

#include <array>

#include "cofferdam/frame_model.h"
#include "model/results.h"
#include "model/vbtypes.h"


// Rows 0..7; row 0 is never filled.
inline std::array<FrameCheckRecord, kFrameCheckRows + 1>& FrameChecks = FrameDesignWork.FrameChecks;
// -1 for a row of an I or H section whose permissible bending stress could
// not be found (the table file could not be read): its Pbc and the ratios
// that use it are not determined, and the row fails.
inline std::array<Flag, kFrameCheckRows + 1>& PbcNotDetermined = FrameDesignWork.PbcNotDetermined;

// Steel grade of a frame's WalingGrade or StrutGrade, an index of the grade
// list "S275", "S355": 1 is S355; 0, and any index outside the list, S275,
// the weaker grade.
inline bool GradeIsS355(Integer grade) { return grade == 1; }

// Whether the sections of the frame in design have every value the checks
// divide by or take a root of (a catalogue row with a zero in it cannot be
// checked); DesignFrame refuses the frame otherwise.
bool FrameSectionsUsable();

// Checks the frame in design (FrameDesignWork); DesignFrame calls it last.
void CheckFrameMembers();

// Clears every row (and the not-determined marks).
void ClearFrameChecks();

// Permissible axial compressive stress by the Perry-Robertson formula of
// BS 449 (N/mm2), for a slenderness (below 30 taken as 30) and a grade.
Single PermissibleCompressiveStress(Single slenderness, Integer grade);

// Permissible bending stress pbc (N/mm2) of an I or H section from the table
// in PermissibleBendingTable (read it first): slenderness limited to 0..300,
// D/T to 5..50, interpolated between headings. False when the table gives no
// value (a failed read, or headings that do not cover the value).
bool LookupPermissibleBendingStress(Single slenderness, Single depthThickness, Single& pbc);
