// Basic value types of the project records: 16-bit flags and integers,
// single and double precision numbers, fixed-length blank-padded text.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

using Integer = std::int16_t;  // 16-bit integer of the records and files
using Long = std::int32_t;
using Single = float;
using Double = double;
using Flag = std::int16_t;     // -1 true, 0 false, in memory and in files

inline constexpr Flag kTrue = -1;
inline constexpr Flag kFalse = 0;
inline constexpr Flag ToFlag(bool b) { return b ? kTrue : kFalse; }
inline constexpr bool IsSet(Flag f) { return f != 0; }

// Text of exactly N single-byte characters, blank-padded; assigning a longer
// text keeps its first N characters.
template <std::size_t N>
class FixedString {
public:
    FixedString() { chars_.fill(' '); }
    FixedString(std::string_view s) { assign(s); }  // NOLINT: assignment from text is the point
    FixedString& operator=(std::string_view s) {
        assign(s);
        return *this;
    }
    FixedString& operator=(const char* s) {
        assign(s ? std::string_view(s) : std::string_view());
        return *this;
    }
    FixedString& operator=(const std::string& s) {
        assign(s);
        return *this;
    }
    void assign(std::string_view s) {
        chars_.fill(' ');
        std::memcpy(chars_.data(), s.data(), std::min(N, s.size()));
    }
    // All N characters, padding included.
    std::string str() const { return std::string(chars_.data(), N); }
    // Without trailing blanks (and without trailing NULs a foreign file may hold).
    std::string trimmed() const {
        std::size_t n = N;
        while (n > 0 && (chars_[n - 1] == ' ' || chars_[n - 1] == '\0')) --n;
        return std::string(chars_.data(), n);
    }
    const char* data() const { return chars_.data(); }
    char* data() { return chars_.data(); }
    static constexpr std::size_t size() { return N; }
    bool operator==(const FixedString& o) const { return chars_ == o.chars_; }
    bool operator==(std::string_view s) const { return str() == FixedString(s).str(); }

private:
    std::array<char, N> chars_;
};
