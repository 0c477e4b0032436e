// Numbers shown to people: format patterns such as "####0.00", "###0.00m",
// "0.000" (sections for positive;negative;zero separated by ';'), always with
// '.' as the decimal point whatever the locale.
#pragma once

#include <string>
#include <string_view>

std::string FormatNumber(double value, std::string_view pattern);

// A number as plain text with no pattern: up to 7 significant digits for a
// Single, 15 for a Double, no trailing zeros ("2.5", "-0.75", "1E-05").
std::string NumberText(float value);
std::string NumberText(double value);

// The number at the start of an input box's text, with a point as the
// decimal separator in every locale; 0 when the text does not start with a
// number.
double ReadBoxNumber(const std::string& text);
// The same reading: true, with the number in `value`, when the text starts
// with one within the range of a double; false otherwise (`value` unchanged).
bool ScanBoxNumber(const std::string& text, double& value);
// The same, also giving in `stop` the index just past the number read.
bool ScanBoxNumber(const std::string& text, double& value, std::size_t& stop);
