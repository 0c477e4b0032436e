// How the input boxes and grid cells read the numbers typed into them, and
// how stored values are rounded.
#pragma once

#include <string>

#include "model/rounding.h"
#include "model/vbtypes.h"

// The number at the start of a text: blanks skipped, a sign, digits with a
// point or a comma as the decimal separator and an optional exponent; reading stops at
// the first character that cannot continue the number, and a text that does
// not start with a number reads as 0. Whatever the C library's locale.
double ReadLeadingNumber(const std::string& text);

// Whether `text` begins with a number that ReadLeadingNumber reads (after
// any blanks): false for an empty text, letters, a sign or a point alone,
// and a number too large to hold. The cells that refuse such text use it, so
// that a slip of the keyboard never stores a 0 the user did not type.
bool StartsWithNumber(const std::string& text);

// Whether `text` is a number that ReadLeadingNumber reads and nothing more
// than blanks around it. The grid cells take only such text: "-5x" or
// "-2;5" is a slip of the keyboard, and storing the -5 or -2 in front of it
// would give a value the user did not type.
bool IsWholeNumber(const std::string& text);

// Whether `text`, not a number IsWholeNumber takes, is nevertheless one in form
// (blanks, a sign, digits with one decimal separator, an exponent, blanks)
// whose value lies beyond what a double holds: TooLarge ("1e400"), TooSmall
// ("1e-400", nearer 0 than any double but 0), or None (not a number at all).
enum class NumberBeyondRange { None, TooLarge, TooSmall };
NumberBeyondRange WholeNumberBeyondRange(const std::string& text);

// A value rounded down (towards minus infinity) to `decimals` places,
// without losing a step to binary rounding: 0.53 to two places stays 0.53,
// -2.341 gives -2.35.
double RoundDown(double value, int decimals);
