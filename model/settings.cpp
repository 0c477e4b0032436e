#include "model/settings.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <system_error>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "model/appstate.h"
#include "model/binio.h"
#include "model/format.h"
#include "model/keepaside.h"
#include "platform/platform.h"

SettingsState Settings;

namespace {

// Markers of lines 2 to 14, each 16 characters.
constexpr const char* kMarkers[13] = {
    "[LastUsedFile1.]", "[LastUsedFile2.]", "[LastUsedFile3.]", "[LastUsedFile4.]",
    "[UserNameLine1.]", "[UserNameLine2.]", "[PrinterFont...]", "[LableBoldFlag.]",
    "[LeftMargin....]", "[TopMargin.....]", "[RightMargin...]", "[BottomMargin..]",
    "[LargeCrossForm]",
};

constexpr Single kLeft = 15, kTop = 3, kRight = 3, kBottom = 3;
constexpr std::size_t kMaxSettingsBytes = 1u << 20;

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// Splits the file into fields the way the settings have always been read:
// blanks before a field are skipped; a field that begins with a double quote
// runs to its closing quote, any other field to the next comma or line end;
// a comma or a line end closes a field. A quote inside a quoted value only
// closes it when a comma, a line end or the end of the file follows it (after
// blanks), so a value holding a quote does not shift the entries after it.
class FieldReader {
public:
    explicit FieldReader(const std::string& t) : t_(t) {}

    // False at the end of the text (no field left).
    bool Next(std::string& field) {
        while (p_ < t_.size() && isBlank(t_[p_])) ++p_;
        if (p_ >= t_.size()) return false;
        field.clear();
        if (t_[p_] == '"') {
            std::size_t start = ++p_;
            std::size_t close = std::string::npos;
            for (std::size_t q = start; q < t_.size(); ++q) {
                if (t_[q] != '"') continue;
                std::size_t r = q + 1;
                while (r < t_.size() && isBlank(t_[r])) ++r;
                if (r >= t_.size() || t_[r] == ',' || isLineEnd(t_[r])) {
                    close = q;
                    break;
                }
            }
            if (close == std::string::npos) {
                field = t_.substr(start);
                p_ = t_.size();
                return true;
            }
            field = t_.substr(start, close - start);
            p_ = close + 1;
            while (p_ < t_.size() && isBlank(t_[p_])) ++p_;
            closeField();
            return true;
        }
        std::size_t start = p_;
        while (p_ < t_.size() && t_[p_] != ',' && !isLineEnd(t_[p_])) ++p_;
        std::size_t end = p_;
        while (end > start && isBlank(t_[end - 1])) --end;
        field = t_.substr(start, end - start);
        closeField();
        return true;
    }

private:
    // Consumes the comma or the line end (CR LF, CR or LF) that closes a field.
    void closeField() {
        if (p_ >= t_.size()) return;
        if (t_[p_] == ',') {
            ++p_;
        } else if (t_[p_] == '\r') {
            ++p_;
            if (p_ < t_.size() && t_[p_] == '\n') ++p_;
        } else if (t_[p_] == '\n') {
            ++p_;
        }
    }
    const std::string& t_;
    std::size_t p_ = 0;
};

// A value as the file holds it: inside double quotes, so a double quote of the
// value becomes a single quote and a line break a blank; the rest unchanged.
std::string fileValue(const std::string& v) {
    std::string out = v;
    for (char& c : out) {
        if (c == '"') c = '\'';
        else if (isLineEnd(c)) c = ' ';
    }
    return out;
}

std::string numberText(Integer v) { return std::to_string(v); }

// The settings file's path: whatever is there under the name (so that a
// folder or a pipe of that name is refused, not passed over for a new file
// beside it), else the name a new file gets.
std::string settingsPath() {
    std::string found = FindEntryNoCase(DataFolder, kSettingsFileName);
    return found.empty() ? JoinPath(DataFolder, kSettingsFileName) : found;
}

const char kWriteError[] = "An unexpected error occured while writing RYN.INI file";

}  // namespace

Integer SettingsTextToInteger(const std::string& text) {
    // The leading number of the text: blanks, sign, digits, fraction, exponent.
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    std::string num;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) num += text[i++];
    bool digits = false;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        num += text[i++];
        digits = true;
    }
    if (i < text.size() && text[i] == '.') {
        num += text[i++];
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            num += text[i++];
            digits = true;
        }
    }
    if (!digits) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        std::size_t j = i + 1;
        std::string ex = "e";
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ex += text[j++];
        bool exDigits = false;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
            ex += text[j++];
            exDigits = true;
        }
        if (exDigits) num += ex;
    }
    // from_chars reads '.' whatever the C library's locale (strtod would stop
    // at the point under a comma locale); it takes no leading '+'.
    double v = 0;
    const char* first = num.data() + (!num.empty() && num[0] == '+' ? 1 : 0);
    const auto res = std::from_chars(first, num.data() + num.size(), v);
    if (res.ec == std::errc::result_out_of_range)
        v = (num[0] == '-' ? -1.0 : 1.0) * HUGE_VAL;
    if (!std::isfinite(v)) return v < 0 ? Integer(-32768) : Integer(32767);
    v = std::nearbyint(v);  // halves to the even neighbour (default rounding mode)
    if (v < -32768.0) return -32768;
    if (v > 32767.0) return 32767;
    return static_cast<Integer>(v);
}

void SetSettingsDefaults() {
    for (auto& f : LastUsedFiles) f.clear();
    UserNameLine1.clear();
    UserNameLine2.clear();
    PrinterFont = "Arial";
    LableBoldFlag = -1;
    LeftMargin = kLeft;
    TopMargin = kTop;
    RightMargin = kRight;
    BottomMargin = kBottom;
    LargeCrossForm = -1;
}

std::string SettingsFileText() {
    const std::string values[13] = {
        LastUsedFiles[1], LastUsedFiles[2], LastUsedFiles[3], LastUsedFiles[4],
        UserNameLine1, UserNameLine2, PrinterFont, numberText(LableBoldFlag),
        NumberText(kLeft), NumberText(kTop), NumberText(kRight), NumberText(kBottom),
        numberText(LargeCrossForm),
    };
    std::string out = "[TARQ RYN]\r\n";
    for (int i = 0; i < 13; ++i) {
        out += '"';
        out += kMarkers[i];
        out += "\",\"";
        out += fileValue(values[i]);
        out += "\"\r\n";
    }
    return out;
}

namespace {

// The fields of one line of the file: the line end closes the last field, so
// an unclosed quote or a missing comma spoils its own line only.
std::vector<std::string> lineFields(const std::string& line) {
    std::vector<std::string> fields;
    FieldReader in(line);
    std::string f;
    while (in.Next(f)) fields.push_back(f);
    return fields;
}

// Whether a text is well-formed UTF-8 (no stray continuation bytes, no
// overlong forms, no surrogates, nothing beyond U+10FFFF).
bool IsUtf8Text(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        unsigned int cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            n = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + n >= s.size()) return false;
        for (std::size_t k = 1; k <= n; ++k) {
            const unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        if ((n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

// A line of the layout's entry shape: a quoted bracketed marker, a comma and
// a quoted value.
bool isEntryShaped(const std::string& line) {
    std::size_t begin = 0, end = line.size();
    while (begin < end && isBlank(line[begin])) ++begin;
    while (end > begin && isBlank(line[end - 1])) --end;
    if (end - begin < 2 || line.compare(begin, 2, "\"[") != 0) return false;
    const std::size_t q = line.find('"', begin + 2);  // the marker's closing quote
    return q != std::string::npos && q < end && line[q - 1] == ']' && line.compare(q, 3, "\",\"") == 0 &&
           q + 3 < end && line[end - 1] == '"';
}

bool isBlankLine(const std::string& line) {
    for (char c : line)
        if (!isBlank(c)) return false;
    return true;
}

}  // namespace

bool ParseSettingsText(const std::string& text, std::string* why) {
    // Line by line. A line whose first field is one of the program's markers
    // gives that entry its value wherever the line stands; a line with another
    // marker gives the entry of its place among the entries (files of earlier
    // versions and files written by hand). A line with no value (blank, a
    // comment, "key=value") is passed over and takes no place. The first line
    // is the header when it has no comma.
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || isLineEnd(text[i])) {
            lines.push_back(text.substr(start, i - start));
            if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    // A settings file is text: a control character (a line end and a tab
    // apart) means it is not one, whatever lines can be made out in it.
    for (unsigned char c : text)
        if ((c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7f) return false;
    std::vector<std::vector<std::string>> entryLines;
    std::vector<std::size_t> entryLineAt;  // the line each entry line stands on
    bool claimed[13] = {};  // entries some line names by its marker
    for (std::size_t n = 0; n < lines.size(); ++n) {
        std::vector<std::string> f = lineFields(lines[n]);
        if (f.size() < 2) continue;  // the header, a blank line, a line with no value
        for (int m = 0; m < 13; ++m)
            if (f[0] == kMarkers[m]) claimed[m] = true;
        entryLines.push_back(std::move(f));
        entryLineAt.push_back(n);
    }
    std::string values[13];
    bool given[13] = {};
    int place = 0, entries = 0;
    std::size_t lastEntryLine = lines.size();  // the line that gives the last of the 13 entries
    for (std::size_t e = 0; e < entryLines.size(); ++e) {
        const std::vector<std::string>& f = entryLines[e];
        int k = -1;
        for (int m = 0; m < 13; ++m)
            if (f[0] == kMarkers[m]) k = m;
        if (k >= 0) {
            place = k + 1;
        } else {
            // Another marker stands for the entry of its place, unless that
            // entry has its own line elsewhere: then it is a line the program
            // does not know, passed over without moving the entries after it.
            if (place >= 13 || claimed[place] || given[place]) continue;
            k = place++;
        }
        if (given[k]) continue;
        values[k] = f[1];
        given[k] = true;
        if (++entries == 13) lastEntryLine = entryLineAt[e];
    }
    if (entries == 0) return false;
    // Paths and the font name must be text the system can use.
    for (int i : {0, 1, 2, 3, 6})
        if (!IsUtf8Text(values[i])) return false;

    // Every line the program writes ends with a line end, so a last line
    // without one (or with the carriage return of a CR LF file but not its
    // line feed) was cut short, or is something added after the file's end.
    // A file cut at a line end cannot be told from one of an earlier version
    // with fewer entries, and is read as one.
    const std::size_t firstEnd = text.find_first_of("\r\n");
    const bool crlf = firstEnd != std::string::npos && text.compare(firstEnd, 2, "\r\n") == 0;
    if ((!isLineEnd(text.back()) && !isBlankLine(lines.back())) || (crlf && text.back() == '\r')) {
        if (why) *why = "its last line is not whole: the file has been cut short or has something added at its end";
        return false;
    }
    // Once every entry is given, nothing but blank lines (or lines of an
    // entry's shape, which a later version might add) belongs in the file.
    for (std::size_t n = lastEntryLine + 1; n < lines.size(); ++n) {
        if (isBlankLine(lines[n]) || isEntryShaped(lines[n])) continue;
        if (why) *why = "it has something added after its last entry";
        return false;
    }

    // Entries the file does not give keep their default values.
    SetSettingsDefaults();
    for (int i = 0; i < 4; ++i)
        if (given[i]) LastUsedFiles[i + 1] = values[i];  // paths keep their letter case
    LastUsedFiles[0].clear();
    if (given[4]) UserNameLine1 = values[4];
    if (given[5]) UserNameLine2 = values[5];
    if (given[6]) PrinterFont = values[6];
    if (given[7]) LableBoldFlag = SettingsTextToInteger(values[7]);
    LeftMargin = kLeft;
    TopMargin = kTop;
    RightMargin = kRight;
    BottomMargin = kBottom;
    // An empty or missing line 14 counts as not 0.
    LargeCrossForm = (!values[12].empty() && SettingsTextToInteger(values[12]) == 0) ? 0 : 1;
    return true;
}

Diagnostics ReadSettingsFile() {
    Diagnostics diagnostics;
    Settings.LeaveFileAsItIs = false;
    std::string path = FindEntryNoCase(DataFolder, kSettingsFileName);
    if (!path.empty()) {
        std::vector<std::uint8_t> bytes;
        std::string error;
        if (ReadWholeFile(path, bytes, error, kMaxSettingsBytes) &&
            ParseSettingsText(std::string(bytes.begin(), bytes.end()), &error))
            return diagnostics;
        if (error == kNotRegularFile) {
            // A folder, a pipe or a device under the settings file's name is
            // not the user's settings gone bad: it is neither moved nor
            // written over (the write below refuses it and says so).
            Give(diagnostics, std::string("RYN.INI file could not be read (") + error + ": " + path + ")." + '\r' +
                                  "RYN will set default data.",
                 platform::Buttons::OK);
            SetSettingsDefaults();
            WriteSettingsFile(diagnostics);
            return diagnostics;
        }
        // A file that is there but cannot be read at all is kept aside, so
        // the recent files and user lines in it are not lost to the defaults.
        const std::string bad = JoinPath(DataFolder, std::string(kSettingsFileName) + ".bad");
        std::string keepError;
        const std::string unread = std::string("RYN.INI file could not be read") +
                                   (error.empty() ? "" : " (" + error + ")") + ".";
        if (!KeepAside(path, bad, keepError)) {
            // Writing the defaults now would destroy the only copy.
            Give(diagnostics,
                 unread + '\r' + "It could not be moved aside as " + bad + " (" + keepError +
                     "), so it is left as it is and the settings of this run will not be saved." + '\r' +
                     "RYN will set default data.",
                 platform::Buttons::OK);
            SetSettingsDefaults();
            Settings.LeaveFileAsItIs = true;
            return diagnostics;
        }
        Give(diagnostics, unread + '\r' + "It has been kept as " + bad + "." + '\r' + "RYN will set default data.",
             platform::Buttons::OK);
        SetSettingsDefaults();
        WriteSettingsFile(diagnostics);
        return diagnostics;
    }
    Give(diagnostics, std::string("RYN.INI file not available.") + '\r' + "RYN will set default data." + '\r' +
                          "This is normal for the first use of the software.",
         platform::Buttons::OK);
    SetSettingsDefaults();
    WriteSettingsFile(diagnostics);
    return diagnostics;
}

bool WriteSettingsFile(Diagnostics& diagnostics) {
    if (Settings.LeaveFileAsItIs) return false;
    std::string error;
    // The settings are the user's own: private, whatever mode an old file had.
    const std::string path = settingsPath();
    if (!WriteFileAtomic(path, SettingsFileText(), error, 0600)) {
        Give(diagnostics, std::string(kWriteError) + '\r' + path + ": " + error, platform::Buttons::OK);
        return false;
    }
    return true;
}
