#include "model/rounding.h"

#include <algorithm>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace {

// Sets round-to-nearest for the life of the object and puts back the mode it
// found.
class NearestMode {
public:
    NearestMode() : old_(std::fegetround()) { std::fesetround(FE_TONEAREST); }
    ~NearestMode() { std::fesetround(old_); }
    NearestMode(const NearestMode&) = delete;
    NearestMode& operator=(const NearestMode&) = delete;

private:
    int old_;
};

// Adds one to the last digit of a string of decimal digits, carrying.
void Increment(std::string& digits) {
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

}  // namespace

double RoundHalfEven(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    const NearestMode nearest;
    const double scale = std::pow(10.0, decimals);
    return std::nearbyint(value * scale) / scale;
}

long RoundHalfEvenWithin(double value, long lowest, long highest) {
    double r = 0;
    if (std::isfinite(value)) {
        const NearestMode nearest;
        r = std::nearbyint(value);
    }
    r = std::clamp(r, static_cast<double>(lowest), static_cast<double>(highest));
    return static_cast<long>(r);
}

double RoundTypedValue(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    if (decimals < 0) decimals = 0;
    // Reading the result back is exact only in round-to-nearest.
    const NearestMode nearest;
    // The shortest fixed-point text of a double is at most a sign, 309 whole
    // digits, or a point and 324 places (the smallest subnormal).
    char text[400];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    if (written.ec != std::errc()) return RoundHalfEven(value, decimals);
    const std::string s(text, written.ptr);

    const bool negative = s.front() == '-';
    const std::string unsigned_text = negative ? s.substr(1) : s;
    const std::size_t point = unsigned_text.find('.');
    const std::string whole = unsigned_text.substr(0, point);
    const std::string places = point == std::string::npos ? std::string() : unsigned_text.substr(point + 1);
    const std::size_t keep = static_cast<std::size_t>(decimals);
    if (places.size() <= keep) return value;  // nothing beyond the places kept

    // The digits kept, and what the dropped ones are worth against a half of
    // the last one kept.
    std::string digits = whole + places.substr(0, keep);
    const std::string dropped = places.substr(keep);
    bool up;
    if (dropped[0] > '5') {
        up = true;
    } else if (dropped[0] < '5') {
        up = false;
    } else if (dropped.find_first_not_of('0', 1) != std::string::npos) {
        up = true;  // more than a half
    } else {
        up = (digits.back() - '0') % 2 == 1;  // exactly a half: to the even digit
    }
    if (up) Increment(digits);

    std::string result = negative ? "-" : "";
    result += digits.substr(0, digits.size() - keep);
    if (keep > 0) result += "." + digits.substr(digits.size() - keep);
    double rounded = value;
    const std::from_chars_result read = std::from_chars(result.data(), result.data() + result.size(), rounded);
    if (read.ec != std::errc()) return RoundHalfEven(value, decimals);
    return rounded;
}
