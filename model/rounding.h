// Rounding to the nearest, an exact half going to the even neighbour, in the
// three ways the program needs it: a computed value as the machine holds it,
// the same brought to a whole number inside a range, and a value someone
// typed, read as the decimal they typed.
#pragma once

// A computed value rounded to `decimals` places: the value times 10^decimals
// to the nearest whole number, an exact half going to the even one, divided
// back (2.5 gives 2, 3.5 gives 4). The value is taken as the machine holds
// it, so 1.015, held as 1.01499999..., gives 1.01 at two places. Whatever the
// current floating-point rounding mode. Infinities and NaN come back as they
// are.
double RoundHalfEven(double value, int decimals = 0);

// A computed value to the nearest whole number as RoundHalfEven does, held
// within [lowest, highest]; an infinity or NaN gives 0 (brought within the
// range when 0 is not in it).
long RoundHalfEvenWithin(double value, long lowest, long highest);

// A typed value rounded to `decimals` places as a person reads its decimal
// text: "1.015" to two places is half-way and gives the even 1.02, "1.025"
// gives 1.02, "2.675" gives 2.68, "0.125" gives 0.12, "-1.015" gives -1.02.
// The text is the shortest that reads back as the same double, which is the
// text typed for any value of up to 15 significant digits. Infinities and
// NaN come back as they are; a negative `decimals` counts as 0.
double RoundTypedValue(double value, int decimals);
