#include "model/numbers.h"

#include "model/format.h"

#include <charconv>
#include <algorithm>
#include <cmath>

double ReadLeadingNumber(const std::string& text) {
    const double v = ReadBoxNumber(text);
    return std::isfinite(v) ? v : 0;
}

bool StartsWithNumber(const std::string& text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    bool digits = false;
    while (i < n && text[i] >= '0' && text[i] <= '9') ++i, digits = true;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && text[i] >= '0' && text[i] <= '9') ++i, digits = true;
    }
    if (!digits) return false;
    // A number past the range of a double reads as 0: not the number typed.
    if (ReadLeadingNumber(text) != 0) return true;
    for (char c : text.substr(0, i))
        if (c >= '1' && c <= '9') return false;
    return true;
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
