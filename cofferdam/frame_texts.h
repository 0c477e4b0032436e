// What the frame check table shows: its member columns, its property rows
// with their labels, units and display patterns, and the colour band of a
// ratio. Shared by the check table window, the report pages and the
// command-line driver.
#pragma once

#include <string>
#include <vector>

#include "model/results.h"
#include "model/vbtypes.h"

// Each reader comes twice: of a frame's design result, which is what the
// table window, the report pages and the driver show, and of the design in
// progress (FrameDesignWork and the plan as last sized), which the checks
// work in.

inline constexpr int kFrameCheckProperties = 22;

// "Waling axial" .. "Length struts" for check rows 1..7.
std::string FrameCheckCaption(int row);
// Whether the design has a member for check row 1..7: the walings
// always; the corner brace, width struts and length struts when the frame
// has them.
bool FrameCheckRowShown(int row);
bool FrameCheckRowShown(const FrameDesignResult& design, int row);

// Property k = 1..22 of the table: "Axial force" .. "Bending + shear", its
// units ("kN" .. "Ratio") and pattern ("######" or "###.00").
std::string FrameCheckLabel(int k);
std::string FrameCheckUnits(int k);
std::string FrameCheckPattern(int k);
// The value property k shows for check row `row`, in the table's units
// (areas cm2, moduli cm3).
double FrameCheckValue(int row, int k);
double FrameCheckValue(const FrameDesignResult& design, int row, int k);
// False for the permissible bending stress and the ratios that use it when
// the row's stress could not be found.
bool FrameCheckValueDetermined(int row, int k);
bool FrameCheckValueDetermined(const FrameDesignResult& design, int row, int k);
// The cell text: the value through the property's pattern, or "not determined".
std::string FrameCheckCellText(int row, int k);
std::string FrameCheckCellText(const FrameDesignResult& design, int row, int k);
inline constexpr const char* kNotDeterminedText = "not determined";

// Colour band of a ratio: 1 up to 0.9, 2 up to 1, 3 above (as single floats).
int RatioBand(Single ratio);

// "waling", "brace" or "strut" for member m of a frame's design.
std::string FrameMemberKind(int m);
std::string FrameMemberKind(const FrameDesignResult& design, int m);

// How the struts and braces of a design were bent across their length, one
// line each: which section modulus their self weight takes (always in the
// vertical plane) and which the accidental load takes (in the plane that
// gives the larger stress), for struts standing as an H that their flanges
// carry the vertical shear, then, when the frame's struts cross, that they
// are taken as held vertically at every crossing. Empty for a design
// without strut checks.
std::vector<std::string> StrutCheckNotes(const FrameDesignResult& design);
inline constexpr const char* kStrutFlangeShearNote =
    "Their vertical shear is carried by the two flanges: shear area 2 x flange width x flange thickness";
// The last of those alone: empty for a frame whose struts do not cross.
std::string StrutCrossingNote(const FrameDesignResult& design);

// The design's layout faults (members that run into each other), each as
// shown: "Layout fails: " and where.
std::vector<std::string> FrameLayoutFaultTexts(const FrameDesignResult& design);
