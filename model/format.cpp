#include "model/format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

bool isDigitPlaceholder(char c) { return c == '#' || c == '0'; }

std::vector<std::string_view> splitSections(std::string_view p) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= p.size(); ++i) {
        if (i == p.size() || p[i] == ';') {
            out.push_back(p.substr(start, i - start));
            start = i + 1;
        }
    }
    return out;
}

// Digits of |v| rounded half away from zero to `decimals` places: returns the
// integer and fraction digit strings. The value is first taken to 15
// significant digits, as people read it, so 9.995 shows as 10.00 and not as
// the 9.99 its binary neighbour would give.
void roundDecimal(double v, int decimals, std::string& intDigits, std::string& fracDigits) {
    // to_chars, not printf: the C library's printf writes the locale's
    // decimal separator, and the window toolkit sets the user's locale.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 14);
    std::string s(buf, res.ptr);
    std::size_t e = s.find('e');
    int exp10 = std::stoi(s.substr(e + 1));
    std::string mant;
    for (std::size_t i = 0; i < e; ++i)
        if (s[i] != '.') mant += s[i];
    // mant holds d0 d1 ... d14 with value d0.d1...d14 x 10^exp10
    std::string ip, fp;
    if (exp10 >= 0) {
        if (static_cast<int>(mant.size()) <= exp10 + 1) {
            ip = mant + std::string(exp10 + 1 - mant.size(), '0');
        } else {
            ip = mant.substr(0, exp10 + 1);
            fp = mant.substr(exp10 + 1);
        }
    } else {
        ip = "0";
        fp = std::string(-exp10 - 1, '0') + mant;
    }
    fp.resize(std::max<std::size_t>(fp.size(), decimals + 1), '0');
    bool roundUp = fp[decimals] >= '5';
    std::string digits = ip + fp.substr(0, decimals);
    if (roundUp) {
        int i = static_cast<int>(digits.size()) - 1;
        while (i >= 0) {
            if (digits[i] == '9') {
                digits[i] = '0';
                --i;
            } else {
                ++digits[i];
                break;
            }
        }
        if (i < 0) digits.insert(digits.begin(), '1');
    }
    intDigits = digits.substr(0, digits.size() - decimals);
    fracDigits = digits.substr(digits.size() - decimals);
    std::size_t nz = intDigits.find_first_not_of('0');
    intDigits = nz == std::string::npos ? std::string() : intDigits.substr(nz);
}

// Literal text of a pattern: a backslash shows the character after it.
std::string literalText(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) ++i;
        out += s[i];
    }
    return out;
}

// The number of decimal places a section's digit pattern shows.
int sectionDecimals(std::string_view sec) {
    int decimals = 0;
    bool afterPoint = false;
    for (std::size_t i = 0; i < sec.size(); ++i) {
        if (sec[i] == '\\') {
            ++i;
            continue;
        }
        if (sec[i] == '.') afterPoint = true;
        else if (afterPoint && isDigitPlaceholder(sec[i])) ++decimals;
    }
    return decimals;
}

std::string formatSection(double value, std::string_view sec, bool withSign) {
    // The digit pattern runs from the first to the last placeholder that no
    // backslash makes literal ("\ " is a blank, "\0" a zero shown as such).
    std::size_t first = std::string_view::npos, last = std::string_view::npos;
    for (std::size_t i = 0; i < sec.size(); ++i) {
        if (sec[i] == '\\') {
            ++i;
            continue;
        }
        if (sec[i] == '#' || sec[i] == '0' || sec[i] == '.' || sec[i] == ',') {
            if (first == std::string_view::npos) first = i;
            last = i;
        }
    }
    if (first == std::string_view::npos) return literalText(sec);
    const std::string prefix = literalText(sec.substr(0, first));
    std::string_view num = sec.substr(first, last - first + 1);
    const std::string suffix = literalText(sec.substr(last + 1));

    std::size_t dot = num.find('.');
    std::string_view ipat = num.substr(0, dot);
    std::string_view fpat = dot == std::string_view::npos ? std::string_view() : num.substr(dot + 1);
    int minInt = 0;
    bool grouping = false;
    for (char c : ipat) {
        if (c == '0') ++minInt;
        if (c == ',') grouping = true;
    }
    int decimals = 0, required = 0;
    for (char c : fpat)
        if (isDigitPlaceholder(c)) {
            ++decimals;
            if (c == '0') required = decimals;
        }

    std::string id, fd;
    roundDecimal(value, decimals, id, fd);
    while (static_cast<int>(id.size()) < minInt) id.insert(id.begin(), '0');
    while (static_cast<int>(fd.size()) > required && !fd.empty() && fd.back() == '0') fd.pop_back();
    if (grouping) {
        std::string g;
        int n = static_cast<int>(id.size());
        for (int i = 0; i < n; ++i) {
            g += id[i];
            int rest = n - 1 - i;
            if (rest > 0 && rest % 3 == 0) g += ',';
        }
        id = g;
    }
    bool zero = id.find_first_not_of("0,") == std::string::npos && fd.find_first_not_of('0') == std::string::npos;
    std::string out;
    if (withSign && value < 0 && !zero) out += '-';
    out += prefix;
    out += id;
    if (dot != std::string_view::npos) out += '.';
    out += fd;
    out += suffix;
    return out;
}

std::string plain(double v, int precision) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Inf" : "-Inf";
    if (v == 0) return "0";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, precision);
    std::string s(buf, res.ptr);
    std::size_t e = s.find('e');
    std::string mant = e == std::string::npos ? s : s.substr(0, e);
    std::string exp = e == std::string::npos ? std::string() : s.substr(e + 1);
    if (mant.find('.') != std::string::npos) {
        while (mant.back() == '0') mant.pop_back();
        if (mant.back() == '.') mant.pop_back();
    }
    if (exp.empty()) return mant;
    char sign = exp[0] == '-' ? '-' : '+';
    std::string digits = exp.substr(exp[0] == '-' || exp[0] == '+' ? 1 : 0);
    while (digits.size() > 2 && digits[0] == '0') digits.erase(0, 1);
    return mant + "E" + sign + digits;
}

}  // namespace

std::string FormatNumber(double value, std::string_view pattern) {
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Inf" : "-Inf");
    auto sections = splitSections(pattern);
    // A small negative value that rounds to nothing is shown as zero, not as
    // "-0.0" from the negative section.
    if (value < 0 && sections.size() >= 2 && !sections[1].empty()) {
        std::string id, fd;
        roundDecimal(-value, sectionDecimals(sections[1]), id, fd);
        if (id.find_first_not_of('0') == std::string::npos && fd.find_first_not_of('0') == std::string::npos)
            value = 0;
    }
    if (value < 0 && sections.size() >= 2 && !sections[1].empty())
        return formatSection(-value, sections[1], false);
    if (value == 0 && sections.size() >= 3) {
        // An empty zero section, or one holding only a backslash, writes
        // zero as nothing.
        if (sections[2].empty() || sections[2] == "\\") return std::string();
        return formatSection(0, sections[2], false);
    }
    return formatSection(value, sections[0], true);
}

std::string NumberText(float value) { return plain(value, 7); }
std::string NumberText(double value) { return plain(value, 15); }

double ReadBoxNumber(const std::string& text) {
    double v = 0;
    return ScanBoxNumber(text, v) ? v : 0;
}

bool ScanBoxNumber(const std::string& text, double& value) {
    std::size_t end = 0;
    return ScanBoxNumber(text, value, end);
}

bool ScanBoxNumber(const std::string& text, double& value, std::size_t& stop) {
    // Leading blanks, a sign, digits with at most one decimal separator, and
    // an exponent only when digits follow it; whatever comes after is
    // ignored. The separator may be a point or a comma: a user whose locale
    // writes "-2,5" means -2.5, and reading only the -2 before the comma
    // would store a value nobody typed.
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
    const std::size_t start = i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t digitsFrom = i;
    bool digits = false;
    while (i < n && text[i] >= '0' && text[i] <= '9') ++i, digits = true;
    std::size_t separator = std::string::npos;
    if (i < n && (text[i] == '.' || text[i] == ',')) {
        separator = i - digitsFrom;
        ++i;
        while (i < n && text[i] >= '0' && text[i] <= '9') ++i, digits = true;
    }
    if (!digits) return false;
    std::size_t end = i;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < n && text[j] >= '0' && text[j] <= '9') {
            while (j < n && text[j] >= '0' && text[j] <= '9') ++j;
            end = j;
        }
    }
    // from_chars takes no '+' and reads with a point in every locale.
    std::string number = text.substr(digitsFrom, end - digitsFrom);
    if (separator != std::string::npos) number[separator] = '.';
    if (!number.empty() && number[0] == '.') number.insert(number.begin(), '0');
    double v = 0;
    auto res = std::from_chars(number.data(), number.data() + number.size(), v);
    if (res.ec != std::errc()) return false;  // past the range of a double
    value = text[start] == '-' ? -v : v;
    stop = end;
    return true;
}
