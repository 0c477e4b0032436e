// What the main window's text boxes share: the Change event that marks a
// box edited, and the value a box stores from the text typed into it.
#pragma once

#include <optional>
#include <string>

inline constexpr const char* kAmendedMessage = "Data outside valid limits and has been amended";

// A box's Change event: marks a box edited unless the program is filling
// controls.
void MarkBoxEdited();

// The message that refuses `text` typed where a number belongs: `heading`,
// then what was being entered, then the text quoted and "is not a number",
// one line each.
std::string NotANumberMessage(const std::string& heading, const std::string& what, const std::string& text);

// A limit or a value as the messages name it: plain digits, up to 7
// significant ("0.1", "-10000", "1E+09").
std::string LimitText(double value);

// A box's limits as the messages name them: "from 1 to 100", or "at least 1"
// or "at most 10" where the box has one limit only (an empty text for none).
std::string LimitsText(const std::string& lower, const std::string& upper);
std::string LimitsText(double lower, double upper);

// What a value beyond a box's limits says: kAmendedMessage, then the box and
// its limits, then the value the box now holds, one line each:
//   Data outside valid limits and has been amended
//   Pile length: from 1 to 100
//   The value is now 100
std::string AmendedMessage(const std::string& what, const std::string& limits, const std::string& value);

// What a number too large to hold ("1e400") says: `heading`, what was being
// entered, then the text quoted and "is out of range", with the limits when
// the entry has them.
std::string OutOfRangeMessage(const std::string& heading, const std::string& what, const std::string& text,
                              const std::string& limits);

// The number typed into a box, a grid cell or a prompt: a number and nothing
// but blanks around it (a point or a comma as the decimal separator, an
// optional exponent). Letters, nothing, or a number with more after it
// ("20m", "-2;5") would otherwise store a value nobody typed (the 0, or the
// number in front): such text is refused with a beep and
// NotANumberMessage("Invalid entry", what, text), and nothing comes back. A
// number too large to hold ("1e400") is refused with a beep and
// OutOfRangeMessage("Invalid entry", what, text, limits); one too small to
// hold ("1e-400") is 0. The caller keeps the value it had.
std::optional<double> TypedNumber(const std::string& text, const std::string& what, const std::string& limits = {});

// A number typed into one of the main window's boxes, named `what` in the
// refusal: TypedNumber, rounded to `decimals` places as typed (halves to
// even) and raised or lowered to the nearer limit, with a beep and
// AmendedMessage each time it had to be.
std::optional<double> AmendedBoxValue(const std::string& text, const std::string& what, int decimals, double lower,
                                      double upper);

// The message that refuses a number outside a box's limits: "Invalid entry",
// what was being entered (no line for an empty `what`), then the limits as
// "Maximum value = ..." and "Minimum value = ..." in plain decimals, one line
// each.
std::string OutsideLimitsMessage(const std::string& what, double lower, double upper);

// A number typed into a box that keeps its last good value rather than take
// one nobody typed: TypedNumber, rounded to `decimals` places as typed
// (halves to even), and refused with a beep and OutsideLimitsMessage when it
// then lies outside `lower` to `upper` (both taken). Nothing comes back for a
// refused entry; the caller keeps the value it had.
std::optional<double> BoxValueWithinLimits(const std::string& text, const std::string& what, int decimals,
                                           double lower, double upper);
