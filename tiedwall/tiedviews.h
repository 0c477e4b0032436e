// The two drawings of the designed anchorage on the Tied Wall tab's picture:
// the cross section at the design stage (the main wall and the anchor at
// their true distance apart, the tie and walings, ground, water, strata,
// the surcharge behind the anchor, the construction lines of the failure
// planes and, when asked, the critical slip circle) and the plan (anchor,
// ties and main wall as seen from above, the wall's length down the
// picture). Both draw in twips on a Canvas, the anchor on the left.
#pragma once

#include <vector>

#include "platform/labelroom.h"

#include "platform/canvas.h"

// What the tab does before it draws: designs the tied wall when its design
// is stale (the wall analysis brought up to date first), and searches the slip circles when the section is to show the
// critical circle and the search is stale.
void PrepareTiedWallView();
// Clears the picture and draws the drawing the tab has chosen
// (TieDrawOption) from the design as it stands; it calculates nothing. With
// no design, or one older than the project, it says why ("Not designed: "
// and the reason).
void DrawTiedWallView(Canvas& c);
// The cross section, drawn without clearing the picture.
void DrawTiedWallSection(Canvas& c);
// The strata the last cross section could not name in place, in its canvas
// units: a tag printed in place keeps only its row of the key; the others
// want a tag beside the drawing's left edge (`edge`), between `top` and
// `bottom`, which a printed page has room for and the picture has not.
struct TiedSectionKey {
    std::vector<KeyedLabel> labels;
    double edge = 0, top = 0, bottom = 0;
};
const TiedSectionKey& LastTiedSectionKey();
// The plan, drawn without clearing the picture.
void DrawTiedWallPlan(Canvas& c);
