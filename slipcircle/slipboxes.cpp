// The rule of the slip circle grid's text boxes.
#include "slipcircle/slipboxes.h"

#include "model/appstate.h"
#include "model/boxentry.h"
#include "model/format.h"
#include "model/records.h"

namespace {

struct BoxRule {
    int decimals;
    double lower, upper;
};

// Boxes 4 and 5 take their limits from the ground (see SlipBoxLower).
constexpr BoxRule kRules[kSlipBoxCount + 1] = {
    {0, 0, 0},   {1, -50, 50}, {1, -50, 50}, {1, 0.1, 10}, {1, 0, 50}, {1, 0, 50}, {1, 0.1, 10},
};
constexpr const char* kPattern = "####0.0";
// As a refused entry names a box: the grid's row and column.
constexpr const char* kNames[kSlipBoxCount + 1] = {"",          "X Minimum", "X Maximum", "X Increment",
                                                   "Y Minimum", "Y Maximum", "Y Increment"};

bool Valid(int n) { return n >= 1 && n <= kSlipBoxCount; }

double GroundTop() { return FactoredSoils[1].TopLevel; }

Single* Field(int n) {
    switch (n) {
        case 1: return &SlipInput.GridXMin;
        case 2: return &SlipInput.GridXMax;
        case 3: return &SlipInput.GridXStep;
        case 4: return &SlipInput.GridYMin;
        case 5: return &SlipInput.GridYMax;
        case 6: return &SlipInput.GridYStep;
        default: return nullptr;
    }
}

}  // namespace

double SlipBoxLower(int n) {
    if (!Valid(n)) return 0;
    if (n == 4 || n == 5) return GroundTop();
    return kRules[n].lower;
}

double SlipBoxUpper(int n) {
    if (!Valid(n)) return 0;
    if (n == 4 || n == 5) return GroundTop() + 50;
    return kRules[n].upper;
}

int SlipBoxDecimals(int n) { return Valid(n) ? kRules[n].decimals : 0; }

void SlipBoxLostFocus(int n, const std::string& text, const std::function<void(const std::string&)>& putBack,
                      const std::function<void()>& redraw) {
    // A message box taking the focus raises this event again: the first call
    // does the work, the one raised meanwhile nothing.
    static bool validating = false;
    if (validating || !IsSet(BoxEdited) || !Valid(n)) return;
    validating = true;
    BoxEdited = kFalse;
    SuppressEvents = kTrue;

    const std::optional<double> v =
        AmendedBoxValue(text, kNames[n], SlipBoxDecimals(n), SlipBoxLower(n), SlipBoxUpper(n));
    if (v) {
        *Field(n) = static_cast<Single>(*v);
        if (putBack) putBack(FormatNumber(*v, kPattern));
        MarkProjectChanged(kSlipResults);
        if (redraw) redraw();
        DataModified = kTrue;
    } else if (putBack) {
        // Refused: the box shows the value it keeps; nothing is stored or drawn.
        putBack(FormatNumber(*Field(n), kPattern));
    }
    SuppressEvents = kFalse;
    BoxEdited = kFalse;
    validating = false;
}
