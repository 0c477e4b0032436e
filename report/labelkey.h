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

// Prints the tags, right-aligned a little left of `edge`, in the order of
// their lines, each as near its line's level as the others allow between
// `top` and `bottom`, with a leader from each to (edge, y); every tag and
// leader is kept in `room`. Then prints the key, from `keyTop` down between
// `left` and `right`, in as many columns as it needs, under the heading
// "Key". Returns the page y under the key (`keyTop` when there is nothing
// to key). Page millimetres; left-aligned text on return.
Single PrintTagsAndKey(std::vector<KeyedLabel> labels, LabelRoom& room, Single edge, Single top, Single bottom,
                       Single keyTop, Single left, Single right);
