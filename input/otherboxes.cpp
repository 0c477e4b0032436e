// The shared rule of the slip grid and cofferdam text boxes.
#include "input/otherboxes.h"

#include <cmath>

#include "model/numbers.h"
#include "model/appstate.h"
#include "model/format.h"
#include "model/records.h"
#include "platform/platform.h"

namespace {

struct BoxRule {
    int decimals;
    double lower, upper;
    const char* pattern;  // empty: a plain number
};

// Boxes 4 and 5 take their limits from the ground (see OtherBoxLower).
constexpr BoxRule kRules[kOtherBoxCount + 1] = {
    {0, 0, 0, ""},
    {1, -50, 50, "####0.0"},   {1, -50, 50, "####0.0"},  {1, 0.1, 10, "####0.0"},
    {1, 0, 50, "####0.0"},     {1, 0, 50, "####0.0"},    {1, 0.1, 10, "####0.0"},
    {2, 0.5, 3, "###0.00"},    {1, 1, 10000, "####0.0"}, {2, 0.5, 20, ""},
    {2, 0.7, 10, "###0.00"},   {3, 2, 200, "###0.000"},  {3, 2, 200, "###0.000"},
    {1, 0, 500, "####0.0"},    {1, 0, 50, "####0.0"},    {2, 0, 100, "####0.00"},
};

bool Valid(int n) { return n >= 1 && n <= kOtherBoxCount; }

double GroundTop() { return FactoredSoils[1].TopLevel; }

PropRecord* Frame() {
    if (CurrentFrame < 1 || CurrentFrame > kMaxProps) return nullptr;
    return &Props[std::size_t(CurrentFrame)];
}

// The value box n shows, as stored.
double Value(int n) {
    PropRecord* p = Frame();
    switch (n) {
        case 1: return SlipInput.GridXMin;
        case 2: return SlipInput.GridXMax;
        case 3: return SlipInput.GridXStep;
        case 4: return SlipInput.GridYMin;
        case 5: return SlipInput.GridYMax;
        case 6: return SlipInput.GridYStep;
        case 7: return p ? p->LoadFactor : 0;
        case 8: return p ? p->MinimumLoad : 0;
        case 9: return p ? p->StrutSpacing : 0;
        case 10: return p ? p->BraceOffset : 0;
        case 11: return DesignInput.CofferdamLength;
        case 12: return DesignInput.CofferdamWidth;
        case 13: return CofferdamInput.StrutAccidentalLoad;
        case 14: return CofferdamInput.WalingAccessLoad;
        case 15: return CofferdamInput.BracketSpacing;
        default: return 0;
    }
}

void Store(int n, double v) {
    const Single s = static_cast<Single>(v);
    PropRecord* p = Frame();
    switch (n) {
        case 1: SlipInput.GridXMin = s; break;
        case 2: SlipInput.GridXMax = s; break;
        case 3: SlipInput.GridXStep = s; break;
        case 4: SlipInput.GridYMin = s; break;
        case 5: SlipInput.GridYMax = s; break;
        case 6: SlipInput.GridYStep = s; break;
        // The frame's values are doubles that take the box's single value.
        case 7: if (p) p->LoadFactor = s; break;
        case 8: if (p) p->MinimumLoad = s; break;
        case 9: if (p) p->StrutSpacing = s; break;
        case 10: if (p) p->BraceOffset = s; break;
        case 11: DesignInput.CofferdamLength = s; break;
        case 12: DesignInput.CofferdamWidth = s; break;
        case 13: CofferdamInput.StrutAccidentalLoad = s; break;
        case 14: CofferdamInput.WalingAccessLoad = s; break;
        // Whole metres, a half going to the even number.
        case 15: CofferdamInput.BracketSpacing = static_cast<Integer>(RoundTypedValue(v, 0)); break;
        default: break;
    }
}

}  // namespace

double OtherBoxLower(int n) {
    if (!Valid(n)) return 0;
    if (n == 4 || n == 5) return GroundTop();
    return kRules[n].lower;
}

double OtherBoxUpper(int n) {
    if (!Valid(n)) return 0;
    if (n == 4 || n == 5) return GroundTop() + 50;
    return kRules[n].upper;
}

int OtherBoxDecimals(int n) { return Valid(n) ? kRules[n].decimals : 0; }

std::string OtherBoxText(int n) {
    if (!Valid(n)) return {};
    const double v = Value(n);
    if (n == 9) return NumberText(static_cast<Single>(v));
    return FormatNumber(v, kRules[n].pattern);
}

bool OtherBoxEnabled(int n) {
    if (n == 10) {
        const PropRecord* p = Frame();
        return p && IsSet(p->Brace);
    }
    if (n == 15) return CofferdamInput.WalingLengthOption == 2;
    return Valid(n);
}

void OtherBoxChange() {
    if (!IsSet(SuppressEvents)) BoxEdited = kTrue;
}

void OtherBoxLostFocus(int n, const std::string& text, const std::function<void(const std::string&)>& putBack,
                       const std::function<void()>& slipRedraw) {
    // A message box taking the focus raises this event again: the first call
    // does the work, the one raised meanwhile nothing.
    static bool validating = false;
    if (validating || !IsSet(BoxEdited) || !Valid(n)) return;
    validating = true;
    BoxEdited = kFalse;
    SuppressEvents = kTrue;

    double v = RoundTypedValue(ReadLeadingNumber(text), OtherBoxDecimals(n));
    if (std::isnan(v)) v = 0;
    const double lower = OtherBoxLower(n), upper = OtherBoxUpper(n);
    if (v < lower) {
        v = lower;
        platform::Beep();
        platform::MsgBox(kAmendedMessage);
    }
    if (v > upper) {
        v = upper;
        platform::Beep();
        platform::MsgBox(kAmendedMessage);
    }
    Store(n, v);

    if (n <= 6) {
        if (putBack) putBack(FormatNumber(v, kRules[n].pattern));
        MarkProjectChanged(kSlipResults);
        if (slipRedraw) slipRedraw();
    } else {
        MarkProjectChanged(kCofferdamResults);
        CallHook(Ui().RefreshCurrentTab);
    }
    DataModified = kTrue;
    SuppressEvents = kFalse;
    BoxEdited = kFalse;
    validating = false;
}
