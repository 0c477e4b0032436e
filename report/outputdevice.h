// The output-device layer (module rynPrintCom): the one set of drawing and
// text calls through which every report page and every drawing is produced.
// Callers choose a target once by setting OutputDevice and then speak only in
// page millimetres, text columns and text lines; the layer turns each call
// into the operation of the chosen target: the printer, one of the two page
// previews, or an open DXF file.
//
// Positions are millimetres from the top-left corner of the text area, x to
// the right and y down the page; the layer adds LeftMargin and TopMargin.
// Text is placed on a grid: column c lies at LeftMargin + c x ColumnWidth,
// text line n has its top at TopMargin + (n - 1) x LineHeight and the rule
// under line n lies at TopMargin + n x LineHeight.
//
// The targets themselves sit behind OutputTarget: the window code installs a
// printer and the previews, OpenDxfFile installs the DXF file, and tests
// install a recorder. Nothing here knows the window toolkit.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/vbtypes.h"
#include "report/reportrun.h"

inline constexpr Integer DevicePrinter = 1;        // the current printer
inline constexpr Integer DeviceMainPreview = 2;    // the Printing tab's page preview
inline constexpr Integer DevicePreviewWindow = 3;  // the preview window's page
inline constexpr Integer DeviceDxf = 4;            // the DXF file open for writing

enum class LineStyle : std::int8_t { Solid, Dotted, DashDot };

// A target refused an operation (no printer, a device error, a text that
// measures nothing during the font fit). The calls that pass failures on
// throw this; the report driver ends the run with its message.
class OutputDeviceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One target of the layer. Positions and sizes are millimetres from the
// top-left corner of the printable area (margins already added), y down.
// Angles are degrees, counter-clockwise as seen on the page.
class OutputTarget {
public:
    virtual ~OutputTarget() = default;

    // The printable area in millimetres (a preview's user scale).
    virtual double PageWidth() const = 0;
    virtual double PageHeight() const = 0;

    // The font: face, size in points and bold; measures in millimetres in
    // the current font.
    virtual void SetFont(const std::string& face, double points, bool bold) = 0;
    virtual void SetBold(bool bold) = 0;
    virtual double TextWidth(const std::string& text) = 0;
    virtual double TextHeight(const std::string& text) = 0;

    // Line width in the target's own pixels, and the line style.
    virtual void SetPen(int widthPixels, LineStyle style) = 0;
    // The target's own drawing position.
    virtual void MoveTo(double x, double y) = 0;

    virtual void Line(double x1, double y1, double x2, double y2) = 0;
    // The outline of the rectangle with corners (x1, y1) and (x2, y2).
    virtual void Rectangle(double x1, double y1, double x2, double y2) = 0;
    // A connected path through the points.
    virtual void Path(const std::vector<std::pair<double, double>>& points) = 0;
    virtual void Arc(double cx, double cy, double r, double startDegrees, double endDegrees) = 0;
    virtual void Circle(double cx, double cy, double r) = 0;
    // Text with its top-left corner at (x, y).
    virtual void Text(double x, double y, const std::string& text) = 0;

    // Printer: finishes the sheet and starts the next.
    virtual void NextSheet() {}
    // Previews: keeps the picture as the image of page `page`; clears the
    // picture to its background.
    virtual void SavePageImage(int page) {}
    virtual void Clear() {}
};

// The target answering each device (null: none installed). The caller keeps
// ownership; installing null removes a target.
void SetOutputTarget(Integer device, OutputTarget* target);
OutputTarget* OutputTargetFor(Integer device);

// While it lives, the device chosen when it was made measures texts as its
// target does and draws nothing: a drawing laid out once only to find the
// room it takes (its key, its lowest text) before it is drawn.
class MeasuringOnly {
public:
    MeasuringOnly();
    ~MeasuringOnly();
    MeasuringOnly(const MeasuringOnly&) = delete;
    MeasuringOnly& operator=(const MeasuringOnly&) = delete;

private:
    Integer device_;
    OutputTarget* real_;
    std::unique_ptr<OutputTarget> stand_in_;
};

// The rectangle a drawing covers on its target: millimetres from the
// top-left corner of the printable area, as the targets take them (margins
// added). Empty until something is drawn.
struct DrawnExtent {
    bool empty = true;
    double left = 0, top = 0, right = 0, bottom = 0;
    void Add(double x1, double y1, double x2, double y2);
};

// While it lives, the device chosen when it was made draws nothing, as
// under MeasuringOnly, and keeps the extent of what it would have drawn:
// every line, outline and arc, and every text's box as the target measures
// it (what a MeasuringOnly inside it lays out is not drawn, so not counted).
class MeasuringExtent {
public:
    MeasuringExtent();
    ~MeasuringExtent();
    MeasuringExtent(const MeasuringExtent&) = delete;
    MeasuringExtent& operator=(const MeasuringExtent&) = delete;
    const DrawnExtent& Extent() const;

private:
    Integer device_;
    OutputTarget* real_;
    std::unique_ptr<OutputTarget> stand_in_;
    DrawnExtent none_;
};

// The "Print Progress" display: the page being formed and the progress in
// per cent. Installed by the window; nothing happens while it is empty.
extern std::function<void(Integer page, double percent)> ShowPrintProgress;

void DrawArc(Single X, Single Y, Single Radius, Single StartAngle, Single EndAngle);
void DrawCircle(Single X, Single Y, Single Radius);
void DrawLine(Single X1, Single Y1, Single X2, Single Y2);
void DrawLineBy(Single DX, Single DY);
void DrawLineTo(Single X, Single Y);
void DrawRule(Single X1, Single Line1, Single X2, Single Line2);
void MoveTo(Single X, Single Y);
void MoveBy(Single DX, Single DY);
void DrawBox(Single X1, Single Y1, Single X2, Single Y2);
void DrawBoxBy(Single Width, Single Height);
void DrawRuleBox(Single X1, Single Line1, Single X2, Single Line2);
void PrintText(Single Column, Single Line, const std::string& Text);
void PrintTextAtX(Single X, Single Line, const std::string& Text);
// Text left- or right-aligned on a column of a line; TextAlign stays so.
void PrintLeft(Single Column, Single Line, const std::string& Text);
void PrintRight(Single Column, Single Line, const std::string& Text);
void PrintTextAtPoint(const std::string& Text);
void BoldOn();
void BoldOff();

// The width in millimetres of a text in the current font of the current
// device; on a device that measures nothing (a DXF file, none chosen) a
// column per character.
Single TextWidthOnPage(const std::string& Text);
// The text as it fits `Width` millimetres: whole when it fits, otherwise cut
// at a character and ended with "…" (nothing fits: empty).
std::string FitTextToWidth(const std::string& Text, Single Width);
void SetPen(Integer Style);
void NewPage();
void SetUpPage();

// The name of the image of preview page `page` in the data folder's manner:
// "image" + the number with at least two digits + ".bmp".
std::string PageImageName(int page);

// Puts the layer back as the program starts: no target chosen, the page
// model and the current point zero. Installed targets stay.
void ResetOutputDevice();
