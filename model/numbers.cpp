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
