// The rule of the Cofferdam tab's text boxes.
#include "cofferdam/cofferdamboxes.h"

#include "model/appstate.h"
#include "model/boxentry.h"
#include "model/format.h"
#include "model/numbers.h"
#include "model/records.h"
#include "platform/platform.h"

namespace {

struct BoxRule {
    int decimals;
    double lower, upper;
    const char* pattern;  // empty: a plain number
    const char* name;     // as a refused entry names the box: its caption
};

constexpr BoxRule kRules[kLastCofferdamBox - kFirstCofferdamBox + 1] = {
    {2, 0.5, 3, "###0.00", "Analysis prop load factor"},
    {1, 1, 10000, "####0.0", "Min. load"},
    {2, 0.5, 20, "", "Strut layout: Main struts"},
    {2, 0.7, 10, "###0.00", "Strut layout: Brace"},
    {3, 2, 200, "###0.000", "Min. internal dims of wall: Length"},
    {3, 2, 200, "###0.000", "Min. internal dims of wall: Width"},
    {1, 0, 500, "####0.0", "Accidental load on props"},
    {1, 0, 50, "####0.0", "Access load on walings"},
    {2, 0, 100, "####0.00", "Spacing of supports"},
};

bool Valid(int n) { return n >= kFirstCofferdamBox && n <= kLastCofferdamBox; }

const BoxRule& Rule(int n) { return kRules[n - kFirstCofferdamBox]; }

PropRecord* Frame() {
    if (CurrentFrame < 1 || CurrentFrame > kMaxProps) return nullptr;
    return &Props[std::size_t(CurrentFrame)];
}

// The value box n shows, as stored.
double Value(int n) {
    PropRecord* p = Frame();
    switch (n) {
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

double CofferdamBoxLower(int n) { return Valid(n) ? Rule(n).lower : 0; }

double CofferdamBoxUpper(int n) { return Valid(n) ? Rule(n).upper : 0; }

int CofferdamBoxDecimals(int n) { return Valid(n) ? Rule(n).decimals : 0; }

std::string CofferdamBoxText(int n) {
    if (!Valid(n)) return {};
    const double v = Value(n);
    if (n == 9) return NumberText(static_cast<Single>(v));
    return FormatNumber(v, Rule(n).pattern);
}

bool CofferdamBoxEnabled(int n) {
    if (n == 10) {
        const PropRecord* p = Frame();
        return p && IsSet(p->Brace);
    }
    if (n == 15) return CofferdamInput.WalingLengthOption == 2;
    return Valid(n);
}

void CofferdamBoxLostFocus(int n, const std::string& text) {
    // A message box taking the focus raises this event again: the first call
    // does the work, the one raised meanwhile nothing.
    static bool validating = false;
    if (validating || !IsSet(BoxEdited) || !Valid(n)) return;
    validating = true;
    BoxEdited = kFalse;
    SuppressEvents = kTrue;

    const std::optional<double> v =
        AmendedBoxValue(text, Rule(n).name, CofferdamBoxDecimals(n), CofferdamBoxLower(n), CofferdamBoxUpper(n));
    if (v) {
        Store(n, *v);
        MarkProjectChanged(kCofferdamResults);
        DataModified = kTrue;
    }
    // The refresh shows every box again: a refused one its own value.
    CallHook(Ui().RefreshCurrentTab);

    SuppressEvents = kFalse;
    BoxEdited = kFalse;
    validating = false;
}
