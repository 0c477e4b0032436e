/*
 * Turns text typed into a box into a number to store. AmendedBoxValue and BoxValueWithinLimits
 * both start with TypedNumber, which refuses text that is no number, and both round before they
 * test the limits. They part on a value outside: the first moves it to the limit and says so, the
 * second returns nothing.
 */
#include "model/boxentry.h"

#include <cmath>

#include "model/appstate.h"
#include "model/format.h"
#include "model/numbers.h"
#include "platform/platform.h"

namespace {

// Rounding first lets a value that rounds onto a limit pass unremarked: 10.04 to one place is
// 10.0, within an upper limit of 10.
double amended(double v, int decimals, double lower, double upper) {
    v = RoundTypedValue(v, decimals);
    // NaN compares false with both limits and would slip through; the 0 put in its place is still
    // tested.
    if (std::isnan(v)) v = 0;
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
    return v;
}

}  // namespace

void MarkBoxEdited() {
    if (!IsSet(SuppressEvents)) BoxEdited = kTrue;
}

std::string NotANumberMessage(const std::string& heading, const std::string& what, const std::string& text) {
    return heading + "\r" + what + "\r\"" + text + "\" is not a number";
}

std::optional<double> TypedNumber(const std::string& text, const std::string& what) {
    if (!IsWholeNumber(text)) {
        platform::Beep();
        platform::MsgBox(NotANumberMessage("Invalid entry", what, text));
        return std::nullopt;
    }
    return ReadLeadingNumber(text);
}

std::optional<double> AmendedBoxValue(const std::string& text, const std::string& what, int decimals, double lower,
                                      double upper) {
    const std::optional<double> typed = TypedNumber(text, what);
    if (!typed) return std::nullopt;
    return amended(*typed, decimals, lower, upper);
}

namespace {

// A limit as plain decimals, no separators or exponent: 1000000, -1000, 0.5.
std::string plainLimit(double v) {
    // The pattern can leave a bare point behind a whole number, "1000.", which is dropped below.
    std::string t = FormatNumber(v, "0.######");
    if (!t.empty() && t.back() == '.') t.pop_back();
    return t;
}

}  // namespace

std::string OutsideLimitsMessage(const std::string& what, double lower, double upper) {
    return "Invalid entry\r" + (what.empty() ? std::string() : what + "\r") + "Maximum value = " + plainLimit(upper) +
           "\rMinimum value = " + plainLimit(lower);
}

std::optional<double> BoxValueWithinLimits(const std::string& text, const std::string& what, int decimals,
                                           double lower, double upper) {
    const std::optional<double> typed = TypedNumber(text, what);
    if (!typed) return std::nullopt;
    const double v = RoundTypedValue(*typed, decimals);
    // Written as a negated "inside" test so that NaN is refused too.
    if (!(v >= lower && v <= upper)) {
        platform::Beep();
        platform::MsgBox(OutsideLimitsMessage(what, lower, upper));
        return std::nullopt;
    }
    return v;
}
