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

// The number typed into a box, a grid cell or a prompt: a number and nothing
// but blanks around it (a point or a comma as the decimal separator, an
// optional exponent). Letters, nothing, or a number with more after it
// ("20m", "-2;5", "1e400") would otherwise store a value nobody typed (the 0,
// or the number in front, or a limit): such text is refused with a beep and
// NotANumberMessage("Invalid entry", what, text), and nothing comes back. The
// caller keeps the value it had.
std::optional<double> TypedNumber(const std::string& text, const std::string& what);

// A number typed into one of the main window's boxes, named `what` in the
// refusal: TypedNumber, rounded to `decimals` places as typed (halves to
// even) and raised or lowered to the nearer limit, with a beep and
// kAmendedMessage each time it had to be.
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
