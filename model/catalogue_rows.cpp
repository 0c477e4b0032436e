/*
 * Maps section numbers stored in a project onto rows that exist, by clamping, with the sheet pile
 * looked up by name first.
 */
#include "model/catalogue_rows.h"

#include <algorithm>
#include <cstddef>

#include "model/catalogues.h"
#include "model/records.h"

namespace {

int ClampRow(int stored, int count, std::size_t tableSize) {
    // Row 0 is a blank placeholder, so a table of 4 ends at row 3: with a count of 5, stored 9
    // gives 3 and stored -2 gives 1.
    const int last = std::min<int>(count, static_cast<int>(tableSize) - 1);
    if (last < 1) return 0;
    return std::clamp(stored, 1, last);
}

}  // namespace

int UsableUBNumber(int stored) { return ClampRow(stored, UBSectionCount, UBSections.size()); }
int UsableFrameUCNumber(int stored) { return ClampRow(stored, FrameUCSectionCount, FrameUCSections.size()); }
int UsableUCNumber(int stored) { return ClampRow(stored, UCSectionCount, UCSections.size()); }
int UsableTubeNumber(int stored) { return ClampRow(stored, TubeSectionCount, TubeSections.size()); }

int UsableSheetPileIndex() {
    const SheetPileMatch m = MatchSheetPile(DesignInput.SheetPileIndex, DesignInput.SheetPileName.str());
    if (m.Found) return m.Index;
    return ClampRow(DesignInput.SheetPileIndex, SheetPileCount, SheetPiles.size());
}
