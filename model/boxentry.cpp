#include "model/boxentry.h"

#include <cmath>

#include "model/appstate.h"
#include "model/format.h"
#include "model/numbers.h"
#include "platform/platform.h"

namespace {

double amended(double v, const std::string& what, int decimals, double lower, double upper) {
    v = RoundTypedValue(v, decimals);
    if (std::isnan(v)) v = 0;
    auto amend = [&](double limit) {
        v = limit;
        platform::Beep();
        platform::MsgBox(AmendedMessage(what, LimitsText(lower, upper), LimitText(limit)));
    };
    if (v < lower) amend(lower);
    if (v > upper) amend(upper);
    return v;
}

}  // namespace

std::string LimitText(double value) { return NumberText(static_cast<float>(value)); }

std::string LimitsText(const std::string& lower, const std::string& upper) {
    if (!lower.empty() && !upper.empty()) return "from " + lower + " to " + upper;
    if (!lower.empty()) return "at least " + lower;
    if (!upper.empty()) return "at most " + upper;
    return {};
}

std::string LimitsText(double lower, double upper) { return LimitsText(LimitText(lower), LimitText(upper)); }

std::string AmendedMessage(const std::string& what, const std::string& limits, const std::string& value) {
    return std::string(kAmendedMessage) + "\r" + what + (limits.empty() ? "" : ": " + limits) +
           "\rThe value is now " + value;
}

std::string OutOfRangeMessage(const std::string& heading, const std::string& what, const std::string& text,
                              const std::string& limits) {
    return heading + "\r" + what + "\r\"" + text + "\" is out of range" + (limits.empty() ? "" : ": " + limits);
}

void MarkBoxEdited() {
    if (!IsSet(SuppressEvents)) BoxEdited = kTrue;
}

std::string NotANumberMessage(const std::string& heading, const std::string& what, const std::string& text) {
    return heading + "\r" + what + "\r\"" + text + "\" is not a number";
}

std::optional<double> TypedNumber(const std::string& text, const std::string& what, const std::string& limits) {
    if (!IsWholeNumber(text)) {
        const NumberBeyondRange beyond = WholeNumberBeyondRange(text);
        if (beyond == NumberBeyondRange::TooSmall) return 0.0;
        platform::Beep();
        platform::MsgBox(beyond == NumberBeyondRange::TooLarge ? OutOfRangeMessage("Invalid entry", what, text, limits)
                                                               : NotANumberMessage("Invalid entry", what, text));
        return std::nullopt;
    }
    return ReadLeadingNumber(text);
}

std::optional<double> AmendedBoxValue(const std::string& text, const std::string& what, int decimals, double lower,
                                      double upper) {
    const std::optional<double> typed = TypedNumber(text, what, LimitsText(lower, upper));
    if (!typed) return std::nullopt;
    return amended(*typed, what, decimals, lower, upper);
}

namespace {

// A limit as plain decimals, no separators or exponent: 1000000, -1000, 0.5.
std::string plainLimit(double v) {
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
    const std::optional<double> typed = TypedNumber(text, what, LimitsText(lower, upper));
    if (!typed) return std::nullopt;
    const double v = RoundTypedValue(*typed, decimals);
    if (!(v >= lower && v <= upper)) {
        platform::Beep();
        platform::MsgBox(OutsideLimitsMessage(what, lower, upper));
        return std::nullopt;
    }
    return v;
}
