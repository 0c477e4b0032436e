#include "input/numbers.h"

#include <charconv>
#include <algorithm>
#include <cmath>

double ReadLeadingNumber(const std::string& text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t body = i;
    bool digits = false;
    while (i < n && text[i] >= '0' && text[i] <= '9') ++i, digits = true;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && text[i] >= '0' && text[i] <= '9') ++i, digits = true;
    }
    if (!digits) return 0;
    std::size_t end = i;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < n && text[j] >= '0' && text[j] <= '9') {
            while (j < n && text[j] >= '0' && text[j] <= '9') ++j;
            end = j;
        }
    }
    std::string number = text.substr(body, end - body);
    if (number[0] == '.') number.insert(number.begin(), '0');
    double v = 0;
    // from_chars reads a point in every locale; out-of-range text reads as 0.
    auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), v);
    if (ec != std::errc() || !std::isfinite(v)) return 0;
    return negative ? -v : v;
}

double RoundHalfEven(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    // The default rounding mode sends an exact half to the even neighbour.
    return std::nearbyint(scaled) / scale;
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
