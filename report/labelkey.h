// The labels of a report drawing that have no room in their place: each
// gets a short tag in the margin left of the drawing, joined by a leader to
// the end of the line it labels, and a row of a key under the drawing that
// gives the tag with the level and the name it stands for. So every level
// and name a drawing draws stands on its page, where a reader can tie it to
// its place, however crowded the drawing.
#pragma once

#include <string>
#include <vector>

#include "model/vbtypes.h"
#include "platform/labelroom.h"

// Where the tags and the key go, in the drawing's units (page millimetres
// times `unit`).
struct KeyPlace {
    Single leftEdge = 0, rightEdge = 0;  // the drawing's edges, where the leaders end
    Single top = 0, bottom = 0;          // the tags stay between
    Single keyTop = 0, keyLeft = 0, keyRight = 0;
    Single unit = 1;  // drawing units to the page millimetre
    Single drop = 0;  // from a text's top to the point it is printed from
    bool onPage = true;  // a key too long for the page rises to end above its last text line
    // A text's line and a character's width in the drawing's units where no
    // page measures the texts (a DXF file at full size); 0: as the page does.
    Single lineHeight = 0, charWidth = 0;
};

// Prints the tags of the labels not tagged in place, in a column 4 mm out
// from the drawing's left edge (right edge for `rightSide` labels), in the
// order of their lines, each as near its line's level as the others allow
// between `top` and `bottom`, with a leader from each to where its line
// meets the edge; every tag and leader is kept in `room`. Then prints the
// key from `keyTop` down between `keyLeft` and `keyRight`: the heading
// "Key" and a row for each label, its tag, level and name in columns of
// their own, in as many columns of rows as the width needs. A tag that
// stands for two labels of different levels or names gets a number after
// it for the second, so that each tag of the key has one meaning; two
// labels that say the same (a stratum tagged on both sides) share one row.
// Returns the y
// under the key (`keyTop` when there is nothing to key). Left-aligned text
// on return.
Single PrintTagsAndKey(std::vector<KeyedLabel> labels, LabelRoom& room, const KeyPlace& at);
// The height the key of these labels takes under `at` (0 for none), so
// that a drawing can leave it room.
Single KeyHeight(std::vector<KeyedLabel> labels, const KeyPlace& at);
