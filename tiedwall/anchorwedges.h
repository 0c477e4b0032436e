// Whether a block or sheet pile anchor stands far enough behind the main
// wall: the soil in front of the anchor resists the tie only where it does
// not also slide in the wall's active wedge. The check rows count the whole
// passive resistance wherever the anchor is; this tells the user when the
// two wedges meet below the ground.
//
// The rule, straight lines on a section through a tie: the main wall's
// active wedge rises from the wall at the dredge level at 45 + phi'/2 to
// the horizontal, the anchor's passive wedge from the anchor's bottom at
// 45 - phi'/2, each with the phi' of the anchor's soil (AnchorSoils) just
// above that level. Both reach the ground at the anchor (AnchorTopLevel);
// they cut each other below it when their widths there add up to more than
// the distance from the wall to the anchor.
#pragma once

#include <string>

struct AnchorWedges {
    bool applies = false;     // a block or sheet pile anchor with a design stage
    double ground = 0;        // m, the retained ground at the anchor
    double dredge = 0;        // m, where the active wedge starts at the wall
    double bottom = 0;        // m, the anchor's bottom
    double activePhi = 0;     // degrees
    double passivePhi = 0;    // degrees
    double activeWidth = 0;   // m at the ground, from the wall
    double passiveWidth = 0;  // m at the ground, in front of the anchor
    double distance = 0;      // m, from the wall to the anchor
    bool cut = false;         // the wedges cut each other below the ground
};

// The two wedges of the design as it stands (the results of AnalyseAnchor).
AnchorWedges FindAnchorWedges();
// The warning the design gives when the wedges cut each other, with the
// rule and its numbers; empty when they do not.
std::string AnchorWedgeWarning(const AnchorWedges& w);
// Fills TiedWallDesign.Warnings from the design as it stands.
void BuildTiedWallWarnings();
