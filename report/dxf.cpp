#include "report/dxf.h"

#include <cmath>
#include <cstdint>

#include "model/binio.h"
#include "model/format.h"


namespace {


// Windows-1252 bytes 0x80..0x9F by Unicode code point (0 where the code page
// leaves the byte undefined).
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Decodes UTF-8 strictly; false on any malformed or overlong sequence.
bool DecodeUtf8(const std::string& s, std::u32string& out) {
    out.clear();
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        char32_t cp;
        int extra;
        if (b < 0x80) {
            cp = b;
            extra = 0;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F;
            extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07;
            extra = 3;
        } else {
            return false;
        }
        if (i + static_cast<std::size_t>(extra) >= s.size() && extra > 0) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        static constexpr char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

bool IsControl(unsigned char b) { return b < 0x20 || b == 0x7F; }

// The Windows-1252 byte of a code point; '?' when the code page has none.
unsigned char ToCp1252(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
    for (int k = 0; k < 32; ++k)
        if (kCp1252High[k] != 0 && kCp1252High[k] == cp) return static_cast<unsigned char>(0x80 + k);
    return '?';
}

}  // namespace

std::string DxfReal(double value) {
    // FormatNumber never writes a minus sign before a value that rounds to 0.
    return FormatNumber(value, "#####0.000000");
}

std::string DxfText(const std::string& text) {
    std::string out;
    std::u32string cps;
    if (DecodeUtf8(text, cps)) {
        for (char32_t cp : cps) {
            if (cp >= 0x80 && cp < 0xA0) continue;  // C1 controls
            const unsigned char b = ToCp1252(cp);
            if (!IsControl(b)) out += static_cast<char>(b);
        }
    } else {
        for (char c : text) {
            const auto b = static_cast<unsigned char>(c);
            if (IsControl(b)) continue;
            // Bytes the code page leaves undefined are dropped too.
            if (b >= 0x80 && b < 0xA0 && kCp1252High[b - 0x80] == 0) continue;
            out += c;
        }
    }
    return out;
}

void DxfTarget::Group(int code, const std::string& value) {
    text_ += std::to_string(code);
    text_ += "\r\n";
    text_ += value;
    text_ += "\r\n";
}

bool DxfTarget::BeginEntity(const char* name) {
    Group(0, name);
    Group(8, DxfLayer);
    if (!DxfLineType.empty()) Group(6, DxfLineType);
    return true;
}

void DxfTarget::SetPen(int, LineStyle style) {
    switch (style) {
    case LineStyle::Solid: DxfLineType.clear(); break;
    case LineStyle::Dotted: DxfLineType = "HIDDEN"; break;
    case LineStyle::DashDot: DxfLineType = "CENTRE"; break;
    }
}

void DxfTarget::Line(double x1, double y1, double x2, double y2) {
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
    BeginEntity("LINE");
    Group(10, DxfReal(x1));
    Group(20, DxfReal(-y1));
    Group(30, "0.0");
    Group(11, DxfReal(x2));
    Group(21, DxfReal(-y2));
    Group(31, "0.0");
}

void DxfTarget::Rectangle(double x1, double y1, double x2, double y2) {
    Line(x1, y1, x2, y1);
    Line(x2, y1, x2, y2);
    Line(x2, y2, x1, y2);
    Line(x1, y2, x1, y1);
}

void DxfTarget::Path(const std::vector<std::pair<double, double>>& points) {
    for (std::size_t i = 1; i < points.size(); ++i)
        Line(points[i - 1].first, points[i - 1].second, points[i].first, points[i].second);
}

void DxfTarget::Arc(double cx, double cy, double r, double startDegrees, double endDegrees) {
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r) || !std::isfinite(startDegrees) ||
        !std::isfinite(endDegrees))
        return;
    BeginEntity("ARC");
    Group(10, DxfReal(cx));
    Group(20, DxfReal(-cy));
    Group(30, "0.0");
    Group(40, DxfReal(r));
    Group(50, DxfReal(startDegrees));
    Group(51, DxfReal(endDegrees));
}

void DxfTarget::Circle(double cx, double cy, double r) {
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r)) return;
    BeginEntity("CIRCLE");
    Group(10, DxfReal(cx));
    Group(20, DxfReal(-cy));
    Group(30, "0.0");
    Group(40, DxfReal(r));
}

void DxfTarget::Text(double x, double y, const std::string& text) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(DxfTextHeight)) return;
    BeginEntity("TEXT");
    Group(10, DxfReal(x));
    Group(20, DxfReal(-y));
    Group(30, "0.0");
    Group(40, DxfReal(DxfTextHeight));
    Group(1, DxfText(text));
}

void DxfTarget::WriteHeader() {
    // The drawing's units, so that a CAD program reads one unit as one
    // millimetre of the structure rather than guessing.
    Group(0, "SECTION");
    Group(2, "HEADER");
    Group(9, "$INSUNITS");
    Group(70, "4");
    Group(0, "ENDSEC");
    Group(0, "SECTION");
    Group(2, "TABLES");
    Group(0, "TABLE");
    Group(2, "LTYPE");
    Group(70, "3");
    struct LineType {
        const char* name;
        const char* description;
        const char* elements;
        const char* length;
        std::vector<const char*> dashes;
    };
    const LineType types[] = {
        {"CONTINUOUS", "__________________", "0", "0.0", {}},
        {"HIDDEN", "__ __ __ __ __ __ ", "2", "0.375", {"0.25", "-0.125"}},
        {"CENTRE", "____ _ ____ _ ____ _ ", "4", "2.0", {"1.25", "-0.25", "0.25", "-0.25"}},
    };
    for (const LineType& lt : types) {
        Group(0, "LTYPE");
        Group(2, lt.name);
        Group(70, "64");
        Group(3, lt.description);
        Group(72, "65");
        Group(73, lt.elements);
        Group(40, lt.length);
        for (const char* d : lt.dashes) Group(49, d);
    }
    Group(0, "ENDTAB");
    Group(0, "TABLE");
    Group(2, "LAYER");
    Group(70, "4");
    for (const char* layer : {"TARQGENERAL", "TARQOUTLINE", "TARQSTEEL", "TARQOTHER"}) {
        Group(0, "LAYER");
        Group(2, layer);
        Group(70, "0");
        // Colour 7 is drawn black on a white background and white on a
        // black one, so the drawing shows in either.
        Group(62, "7");
        Group(6, "CONTINUOUS");
    }
    Group(0, "ENDTAB");
    Group(0, "ENDSEC");
    Group(0, "SECTION");
    Group(2, "ENTITIES");
}

void DxfTarget::WriteEnd() {
    Group(0, "ENDSEC");
    Group(0, "EOF");
}

void WriteDxfHeader() {
    if (OpenDxfTarget) OpenDxfTarget->WriteHeader();
}

bool ExportDxf(const std::string& path, const std::function<void()>& draw, std::string& error) {
    DxfTarget file;
    OutputTarget* before = OutputTargetFor(DeviceDxf);
    SetOutputTarget(DeviceDxf, &file);
    OpenDxfTarget = &file;
    struct Restore {
        OutputTarget* before;
        ~Restore() {
            SetOutputTarget(DeviceDxf, before);
            OpenDxfTarget = nullptr;
        }
    } restore{before};

    DxfLayer = "0";
    DxfLineType.clear();
    DxfTextHeight = 200;
    WriteDxfHeader();
    OutputDevice = DeviceDxf;
    if (draw) draw();
    file.WriteEnd();
    return WriteFileAtomic(path, file.Contents(), error);
}
