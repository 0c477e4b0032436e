// Whether a block or sheet pile anchor stands far enough behind the main
// wall: the soil in front of the anchor resists the tie only where it does
// not also slide in the wall's active wedge. While the two wedges meet
// below the ground the soil resistance rows of the checks do not pass
// (their resistance is not all there), and the design warns of it.
//
// The rule, on a section through a tie: the main wall's active plane rises
// from the wall's back face at its toe, the deepest the wall's movement
// reaches, at 45 + phi'/2 to the horizontal, slice by slice through the
// calculation levels of the design stage with the phi' of the soil on the
// active side there (the plane the cross section draws); the anchor's
// passive wedge rises from the anchor's front face at its bottom at
// 45 - phi'/2, layer by layer through the anchor's levels with the phi' of
// each layer's soil (AnchorSoils): the wedge whose sides carry the side
// friction, and the one the cross section draws. Both reach the ground at
// the anchor (AnchorTopLevel); they cut each other below it when their
// widths there add up to more than the clear distance between the wall's
// back face and the anchor's front face.
#pragma once

#include <string>
#include <vector>

// One layer of the anchor's passive wedge: m up and m away from the anchor.
struct PassiveWedgeStep {
    double rise = 0;
    double run = 0;
    double phi = 0;  // degrees, of the layer's soil
};
struct PassiveWedge {
    std::vector<PassiveWedgeStep> steps;  // from the ground down to the anchor's bottom
    double width = 0;                     // m at the ground, in front of the anchor
};
// The passive wedge of a block or sheet pile anchor as the design worked it
// (the widths of AnchorPressures); none for a beam on raking piles.
PassiveWedge FindPassiveWedge();

// The main wall's thickness and the anchor's width along the ties, m: the
// faces the wedges start from lie half of each off the centrelines that
// AnchorDistance joins. 0 where the section is not known.
double MainWallThickness();
double AnchorWidth();

struct SheetPileSection;
struct SteelSection;
// Catalogue row `index` of the sheet piles; nullptr when there is none.
const SheetPileSection* SheetPileAt(int index);
// The main wall's sheet pile: the entry carrying the stored name when custom
// sections have moved it, else the stored number; nullptr when none.
const SheetPileSection* WallSheetPile();
// The main wall's king pile section; nullptr when none.
const SteelSection* KingPile();

struct AnchorWedges {
    bool applies = false;     // a block or sheet pile anchor with a design stage
    double ground = 0;        // m, the retained ground at the anchor
    double dredge = 0;        // m, the dig at the wall: with none there is no active wedge
    double toe = 0;           // m, where the active plane starts at the wall
    double bottom = 0;        // m, the anchor's bottom
    double activePhi = 0;     // degrees, at the toe (the plane's lowest slice)
    PassiveWedge passive;     // the anchor's wedge, layer by layer
    double activeWidth = 0;   // m at the ground, from the wall's back face
    double passiveWidth = 0;  // m at the ground, from the anchor's front face
    double distance = 0;      // m, from the wall's centreline to the anchor's
    double wallThickness = 0; // m
    double anchorWidth = 0;   // m
    double clear = 0;         // m, from the wall's back face to the anchor's front face
    bool cut = false;         // the wedges cut each other below the ground
};

// The phi' of the project soil on the active side at calculation level i of
// the design stage, degrees; 0 outside the tables.
double DesignStageLevelPhi(int i);
// The height of the slice below calculation level i in the design stage, m;
// 0 outside the tables.
double DesignStageSliceHeight(int i);
// The lowest calculation level above `level` (0: none).
int LowestLevelAbove(double level);

// One slice of the active plane: m towards the anchor and m up.
struct ActivePlaneStep {
    double run = 0;
    double rise = 0;
    double phi = 0;  // degrees
};
struct ActivePlane {
    std::vector<ActivePlaneStep> steps;  // from the toe upwards
    double width = 0;                    // m from the wall where it stops
    int nextLevel = 0;                   // the calculation level above the last it reached (0: none)
};
// The active plane of the design stage (TieStage, TieStageResult) from
// `toe` up through every calculation level at or below `top`.
ActivePlane FindActivePlane(double toe, double top);

// The two wedges of the design as it stands (the results of AnalyseAnchor).
AnchorWedges FindAnchorWedges();
// The warning the design gives when the wedges cut each other, with the
// rule and its numbers; empty when they do not.
std::string AnchorWedgeWarning(const AnchorWedges& w);
// Fills TiedWallDesign.Warnings from the design as it stands.
void BuildTiedWallWarnings();
