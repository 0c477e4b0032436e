// The DXF drawing file: a drawing exported by drawing it a second time
// through the output-device layer with OutputDevice = DeviceDxf. The file is
// a minimal ASCII DXF: a HEADER section declaring millimetres ($INSUNITS 4),
// a TABLES section with three line types and four layers in colour 7, then
// an ENTITIES section of LINE, CIRCLE, ARC and TEXT records.
//
// Every line ends in "\r\n"; reals carry six decimals and a point whatever
// the locale, never "-0"; x is written as the layer's position and y negated,
// so a drawing laid out down the page stands upright in the file. Texts are
// reduced to the file's single-byte code page (Windows-1252) with control
// characters removed, so a line break inside a soil description cannot break
// the file. An entity with a coordinate that is not a finite number is left
// out whole.
#pragma once

#include <functional>
#include <string>

#include "model/vbtypes.h"
#include "report/outputdevice.h"
#include "report/reportrun.h"

// The DXF target: collects the file's lines in memory.
class DxfTarget : public OutputTarget {
public:
    double PageWidth() const override { return 0; }
    double PageHeight() const override { return 0; }
    void SetFont(const std::string&, double, bool) override {}
    void SetBold(bool) override {}
    double TextWidth(const std::string&) override { return 0; }
    double TextHeight(const std::string&) override { return 0; }
    void SetPen(int widthPixels, LineStyle style) override;
    void MoveTo(double, double) override {}
    void Line(double x1, double y1, double x2, double y2) override;
    void Rectangle(double x1, double y1, double x2, double y2) override;
    void Path(const std::vector<std::pair<double, double>>& points) override;
    void Arc(double cx, double cy, double r, double startDegrees, double endDegrees) override;
    void Circle(double cx, double cy, double r) override;
    void Text(double x, double y, const std::string& text) override;

    // The file's tables and the start of the entities section.
    void WriteHeader();
    // The closing records "0", "ENDSEC", "0", "EOF".
    void WriteEnd();
    const std::string& Contents() const { return text_; }

private:
    void Group(int code, const std::string& value);
    bool BeginEntity(const char* name);
    std::string text_;
};

// Writes the tables of the open DXF file (nothing when none is open).
void WriteDxfHeader();

// A real as the file writes it: "#####0.000000" with a point, "-0" never.
std::string DxfReal(double value);
// A text as the file writes it: Windows-1252 bytes, control characters
// removed. A text that is not valid UTF-8 is taken as single bytes already.
std::string DxfText(const std::string& text);

// The export of a drawing: sets DxfLayer "0", no line type and text height
// 200, writes the tables, sets OutputDevice to DeviceDxf, calls `draw`,
// writes the closing records and writes the file through a temporary file
// renamed over `path`. False, with a reason, when the file cannot be
// written (the old file of that name is then left as it was).
bool ExportDxf(const std::string& path, const std::function<void()>& draw, std::string& error);
