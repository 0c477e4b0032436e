// What the main window's text boxes share: the Change event that marks a
// box edited, and the value a box stores from the text typed into it.
#pragma once

#include <string>

inline constexpr const char* kAmendedMessage = "Data outside valid limits and has been amended";

// A box's Change event: marks a box edited unless the program is filling
// controls.
void MarkBoxEdited();

// The number at the start of `text` (0 when there is none), rounded to
// `decimals` places (halves to even) and raised or lowered to the nearer
// limit, with a beep and kAmendedMessage each time it had to be.
double AmendedBoxValue(const std::string& text, int decimals, double lower, double upper);
