#include "model/numbers.h"

#include "model/format.h"

#include <algorithm>
#include <cmath>

double ReadLeadingNumber(const std::string& text) {
    const double v = ReadBoxNumber(text);
    return std::isfinite(v) ? v : 0;
}

bool IsWholeNumber(const std::string& text) {
    double v = 0;
    std::size_t stop = 0;
    if (!ScanBoxNumber(text, v, stop)) return false;
    for (std::size_t i = stop; i < text.size(); ++i)
        if (text[i] != ' ' && text[i] != '\t') return false;
    return true;
}

NumberBeyondRange WholeNumberBeyondRange(const std::string& text) {
    if (IsWholeNumber(text)) return NumberBeyondRange::None;
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto blank = [&](std::size_t k) { return text[k] == ' ' || text[k] == '\t'; };
    auto digit = [&](std::size_t k) { return text[k] >= '0' && text[k] <= '9'; };
    while (i < n && blank(i)) ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    // The power of ten of the first significant digit, counted from the
    // decimal separator: digits before it count up, zeros after it down.
    long long lead = 0;
    bool digits = false, significant = false;
    for (; i < n && digit(i); ++i) {
        digits = true;
        if (text[i] != '0') significant = true;
        if (significant) ++lead;
    }
    if (i < n && (text[i] == '.' || text[i] == ',')) {
        for (++i; i < n && digit(i); ++i) {
            digits = true;
            if (!significant && text[i] == '0') --lead;
            if (text[i] != '0') significant = true;
        }
    }
    if (!digits) return NumberBeyondRange::None;
    long long exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        const bool negative = i < n && text[i] == '-';
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        if (!(i < n && digit(i))) return NumberBeyondRange::None;
        for (; i < n && digit(i); ++i)
            if (exponent < 1000000) exponent = exponent * 10 + (text[i] - '0');
        if (negative) exponent = -exponent;
    }
    while (i < n && blank(i)) ++i;
    if (i != n || !significant) return NumberBeyondRange::None;
    return lead + exponent > 0 ? NumberBeyondRange::TooLarge : NumberBeyondRange::TooSmall;
}

bool StartsWithNumber(const std::string& text) {
    // A number past the range of a double would read as 0: not the number typed.
    double v = 0;
    return ScanBoxNumber(text, v);
}

double RoundDown(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    // 0.53 x 100 is 52.999999...: a product within a few ulps of a whole
    // number is that number.
    const double nearest = std::nearbyint(scaled);
    if (std::fabs(scaled - nearest) <= 1e-9 * std::max(1.0, std::fabs(scaled))) return nearest / scale;
    return std::floor(scaled) / scale;
}
