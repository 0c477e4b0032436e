// An output target for the fuzz targets that keeps nothing: every page and
// drawing of a run is drawn on it, each position it is handed is checked to
// be a number a page can hold and each text to spell no number gone wrong,
// and then dropped, so a report of many pages costs no memory.
//
// Text is measured as the test recorder measures it (0.2 mm per point per
// character, lines 0.4 mm per point), so page layout runs as on a printer.
#pragma once

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "report/outputdevice.h"

// Whether a text holds "nan" or "inf" as a word of its own (in any case,
// with no letter either side): how a number that is not one prints. Words
// such as "Infill" or "financial" are not.
inline bool SpellsNotANumber(const std::string& text) {
    auto letter = [&](std::size_t i) { return std::isalpha(static_cast<unsigned char>(text[i])) != 0; };
    for (std::size_t i = 0; i + 3 <= text.size(); ++i) {
        std::string w = text.substr(i, 3);
        for (char& c : w) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (w != "nan" && w != "inf") continue;
        if (i > 0 && letter(i - 1)) continue;
        if (i + 3 < text.size() && letter(i + 3)) continue;
        return true;
    }
    return false;
}

class NullTarget : public OutputTarget {
public:
    double PageWidth() const override { return 200; }
    double PageHeight() const override { return 287; }
    void SetFont(const std::string&, double points, bool) override { points_ = points; }
    void SetBold(bool) override {}
    double TextWidth(const std::string& text) override { return 0.2 * points_ * static_cast<double>(text.size()); }
    double TextHeight(const std::string&) override { return 0.4 * points_; }
    void SetPen(int, LineStyle) override {}
    void MoveTo(double x, double y) override { Check({x, y}); }
    void Line(double x1, double y1, double x2, double y2) override { Check({x1, y1, x2, y2}); }
    void Rectangle(double x1, double y1, double x2, double y2) override { Check({x1, y1, x2, y2}); }
    void Path(const std::vector<std::pair<double, double>>& points) override {
        for (const auto& [x, y] : points) Check({x, y});
    }
    void Arc(double cx, double cy, double r, double a1, double a2) override { Check({cx, cy, r, a1, a2}); }
    void Circle(double cx, double cy, double r) override { Check({cx, cy, r}); }
    void Text(double x, double y, const std::string& text) override {
        Check({x, y});
        if (SpellsNotANumber(text)) std::abort();
    }

private:
    // Finite and not absurd: a page is a few hundred millimetres.
    static void Check(std::initializer_list<double> values) {
        for (double v : values)
            if (!std::isfinite(v) || std::fabs(v) > 1e12) std::abort();
    }
    double points_ = 10;
};
