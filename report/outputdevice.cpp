#include "report/outputdevice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "model/pi.h"
#include "model/rounding.h"
#include "model/settings.h"
#include "model/stateowners.h"

ReportRunState ReportRun;

namespace {
// The constant exists for its initialiser, which makes the registration while the program's static
// objects are being set up.
[[maybe_unused]] const bool kReportRunOwned = RegisterOwnerReset(&BuildAfresh<ReportRun>, OwnerLifetime::Program);
}  // namespace

std::function<void(Integer, double)> ShowPrintProgress;

namespace {

// Indexed directly by device number, 1 to 4, so slot 0 stays null. The pointers are not owned
// here.
std::array<OutputTarget*, 5> gTargets{};

bool IsPrinter() { return OutputDevice == DevicePrinter; }
bool IsPreview() { return OutputDevice == DeviceMainPreview || OutputDevice == DevicePreviewWindow; }
bool IsDxf() { return OutputDevice == DeviceDxf; }
// False for a DXF file and for no device. Calls guarded by this draw nothing there but may still
// move the current point.
bool IsPaper() { return IsPrinter() || IsPreview(); }

// The target of the current device, or null when the device draws nothing.
OutputTarget* Current() {
    // The range check comes before the indexing: after ResetOutputDevice the device is 0, which
    // gives null here.
    if (OutputDevice < DevicePrinter || OutputDevice > DeviceDxf) return nullptr;
    return gTargets[static_cast<std::size_t>(OutputDevice)];
}

// For the calls that pass failures on: a device without a target is a
// device that is not there.
OutputTarget& Required() {
    OutputTarget* t = Current();
    if (!t) throw OutputDeviceError("output device not available");
    return *t;
}

bool Finite(double a) { return std::isfinite(a); }
bool Finite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

// Runs one drawing step of a call that ignores failures: a step that fails
// is skipped and the call goes on.
template <class F>
void Quietly(F&& step) {
    // Exceptions derived from std::exception stop here. Callers wrap small steps, so one failed
    // edge of a box does not cost the other three.
    try {
        step();
    } catch (const std::exception&) {
    }
}

Single AbsX(Single x) { return x + LeftMargin; }
Single AbsY(Single y) { return y + TopMargin; }
Single RuleY(Single line) { return TopMargin + line * LineHeight; }
Single TextTopY(Single line) { return TopMargin + (line - 1) * LineHeight; }

void SetCurrentPoint(Single x, Single y) {
    // One bad coordinate rejects the pair, so a later relative move or line still starts from a
    // finite point.
    if (!Finite(x, y)) return;
    PenX = x;
    PenY = y;
}

// A line on the current target, skipped when it has no finite ends.
void LineOn(OutputTarget* t, double x1, double y1, double x2, double y2) {
    if (!t || !Finite(x1, y1) || !Finite(x2, y2)) return;
    Quietly([&] { t->Line(x1, y1, x2, y2); });
}

// The outline of a box with corners (xa, ya) and (xb, yb): four lines in the
// order top, right, bottom, left on the printer and in a DXF file, one
// rectangle on the previews.
void BoxOn(OutputTarget* t, double xa, double ya, double xb, double yb) {
    if (!t || !Finite(xa, ya) || !Finite(xb, yb)) return;
    if (IsPreview()) {
        Quietly([&] { t->Rectangle(xa, ya, xb, yb); });
        return;
    }
    LineOn(t, xa, ya, xb, ya);
    LineOn(t, xb, ya, xb, yb);
    LineOn(t, xb, yb, xa, yb);
    LineOn(t, xa, yb, xa, ya);
}

// Text with its top at y, moved left by TextAlign of its width. The measure
// and the writing are separate steps.
void AlignedText(OutputTarget& t, double x, double y, const std::string& text) {
    // TextAlign 0 starts the text at x and 1 ends it there: x 100 with a width of 30 prints from
    // 70. A text that cannot be measured counts as width 0 and so starts at x. Failures of MoveTo
    // and Text pass to the caller, which decides whether to swallow them.
    double width = 0;
    try {
        width = t.TextWidth(text);
    } catch (const std::exception&) {
        width = 0;
    }
    if (!Finite(width)) width = 0;
    t.MoveTo(x - TextAlign * width, y);
    t.Text(x - TextAlign * width, y, text);
}

// The font fit on one target: the largest size from 12 points down, in
// steps of 0.05 kept in single precision, at which strictly more than 98
// text columns of the sample text fit across the text area.
void FitFont(OutputTarget& t) {
    const Single available = static_cast<Single>(t.PageWidth()) - LeftMargin - RightMargin;
    ReportFontSize = 12;
    do {
        t.SetFont(PrinterFont, ReportFontSize, false);
        const Single sample = static_cast<Single>(t.TextWidth("abcdefghklmn34567890"));
        // Written as a negated test so that NaN fails too; a zero width would otherwise reach the
        // division for ColumnCount.
        if (!(sample > 0) || !Finite(sample)) throw OutputDeviceError("text of no width in the font fit");
        // The sample has 20 characters, so this is the average width. A sample of 36 mm gives
        // columns of 1.8 mm, and 180 mm of text area then holds 100 of them, which passes the test
        // for more than 98.
        ColumnWidth = sample / 20;
        ColumnCount = available / ColumnWidth;
        if (ColumnCount > 98) return;
        ReportFontSize = ReportFontSize - 0.05f;
    } while (ReportFontSize >= 0.2f);
}

}  // namespace

void SetOutputTarget(Integer device, OutputTarget* target) {
    if (device < DevicePrinter || device > DeviceDxf) return;
    gTargets[static_cast<std::size_t>(device)] = target;
}

// Looks up a device other than the current one as well, which lets SetUpPage measure on the
// printer while a preview is chosen.
OutputTarget* OutputTargetFor(Integer device) {
    if (device < DevicePrinter || device > DeviceDxf) return nullptr;
    return gTargets[static_cast<std::size_t>(device)];
}

namespace {

// Measures as the target it stands in for and draws nothing.
class MeasuringTarget : public OutputTarget {
public:
    explicit MeasuringTarget(OutputTarget& real) : real_(real) {}
    double PageWidth() const override { return real_.PageWidth(); }
    double PageHeight() const override { return real_.PageHeight(); }
    // Font changes do reach the real target, because widths depend on them. A font or bold setting
    // made while measuring therefore stays in force on the real target afterwards.
    void SetFont(const std::string& face, double points, bool bold) override { real_.SetFont(face, points, bold); }
    void SetBold(bool bold) override { real_.SetBold(bold); }
    double TextWidth(const std::string& text) override { return real_.TextWidth(text); }
    double TextHeight(const std::string& text) override { return real_.TextHeight(text); }
    // The pen and drawing operations are dropped. NextSheet, SavePageImage and Clear are not
    // overridden, so they fall back to the empty bodies of OutputTarget.
    void SetPen(int, LineStyle) override {}
    void MoveTo(double, double) override {}
    void Line(double, double, double, double) override {}
    void Rectangle(double, double, double, double) override {}
    void Path(const std::vector<std::pair<double, double>>&) override {}
    void Arc(double, double, double, double, double) override {}
    void Circle(double, double, double) override {}
    void Text(double, double, const std::string&) override {}

private:
    OutputTarget& real_;
};

}  // namespace

void DrawnExtent::Add(double x1, double y1, double x2, double y2) {
    // One non-finite corner drops the whole box, since a NaN or infinity would spoil the extent
    // for good.
    if (!Finite(x1, y1) || !Finite(x2, y2)) return;
    const double l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
    // The first box replaces the initial zeros; merging with them would stretch the extent to the
    // page origin. Corners may come in either order: (30, 50) and (10, 60) give left 10, right 30,
    // top 50, bottom 60.
    if (empty) {
        left = l;
        right = r;
        top = t;
        bottom = b;
        empty = false;
        return;
    }
    left = std::min(left, l);
    right = std::max(right, r);
    top = std::min(top, t);
    bottom = std::max(bottom, b);
}

namespace {

// Measures as the target it stands in for, draws nothing and keeps the
// extent of what it is asked to draw.
class ExtentTarget : public MeasuringTarget {
public:
    explicit ExtentTarget(OutputTarget& real) : MeasuringTarget(real) {}
    void Line(double x1, double y1, double x2, double y2) override { extent.Add(x1, y1, x2, y2); }
    void Rectangle(double x1, double y1, double x2, double y2) override { extent.Add(x1, y1, x2, y2); }
    void Path(const std::vector<std::pair<double, double>>& points) override {
        // Each point goes in as a box of no size, so the extent grows to cover the corners of the
        // path.
        for (const auto& [x, y] : points) extent.Add(x, y, x, y);
    }
    // The whole circle of an arc: a little more than the arc may cover.
    void Arc(double cx, double cy, double r, double, double) override { extent.Add(cx - r, cy - r, cx + r, cy + r); }
    void Circle(double cx, double cy, double r) override { extent.Add(cx - r, cy - r, cx + r, cy + r); }
    void Text(double x, double y, const std::string& text) override {
        // Empty text and text of blanks leave no mark on the page and must not widen the extent.
        if (text.find_first_not_of(' ') == std::string::npos) return;
        extent.Add(x, y, x + TextWidth(text), y + TextHeight(text));
    }
    DrawnExtent extent;
};

}  // namespace

MeasuringExtent::MeasuringExtent() : device_(OutputDevice), real_(OutputTargetFor(OutputDevice)) {
    if (!real_) return;
    stand_in_ = std::make_unique<ExtentTarget>(*real_);
    SetOutputTarget(device_, stand_in_.get());
}

MeasuringExtent::~MeasuringExtent() {
    if (stand_in_) SetOutputTarget(device_, real_);
}

const DrawnExtent& MeasuringExtent::Extent() const {
    // The cast holds because the constructor puts nothing but an ExtentTarget into stand_in_.
    // Without a target the empty extent is returned; either reference is valid as long as this
    // object lives.
    return stand_in_ ? static_cast<const ExtentTarget&>(*stand_in_).extent : none_;
}

// Works like MeasuringExtent but keeps no extent. Made inside one, it forwards measuring to the
// ExtentTarget and drops the drawing before it gets there.
MeasuringOnly::MeasuringOnly() : device_(OutputDevice), real_(OutputTargetFor(OutputDevice)) {
    if (!real_) return;
    stand_in_ = std::make_unique<MeasuringTarget>(*real_);
    SetOutputTarget(device_, stand_in_.get());
}

MeasuringOnly::~MeasuringOnly() {
    if (stand_in_) SetOutputTarget(device_, real_);
}

void DrawArc(Single X, Single Y, Single Radius, Single StartAngle, Single EndAngle) {
    const Single x = AbsX(X), y = AbsY(Y);
    OutputTarget* t = Current();
    if (t && Finite(x, y) && Finite(Radius) && Finite(StartAngle, EndAngle)) {
        // A DXF target receives the angles with their signs, and no radius lines are added.
        if (IsDxf()) {
            Quietly([&] { t->Arc(x, y, Radius, StartAngle, EndAngle); });
        } else {
            // Working copies: the caller's angles are never altered. A
            // negative angle is taken by its size and also draws the radius
            // to that end of the arc.
            Single start = StartAngle, end = EndAngle;
            // The signs must be read before they are removed below. An angle of 0 cannot ask for a
            // radius line.
            const bool startRadius = start < 0, endRadius = end < 0;
            if (startRadius) start = -start;
            if (endRadius) end = -end;
            Quietly([&] { t->Arc(x, y, Radius, start, end); });
            const Single radPerDeg = kPiAsSingleF / 180;
            auto radius = [&](Single a) {
                const Single r = a * radPerDeg;
                // The sine is subtracted because y runs down the page while angles run
                // counter-clockwise. With centre (50, 50), radius 10 and a start angle of -90, the
                // line runs from the centre up to (50, 40).
                LineOn(t, x, y, x + Radius * std::cos(r), y - Radius * std::sin(r));
            };
            if (startRadius) radius(start);
            if (endRadius) radius(end);
        }
    }
    // The centre becomes the current point, even when nothing was drawn.
    SetCurrentPoint(x, y);
}

void DrawCircle(Single X, Single Y, Single Radius) {
    const Single x = AbsX(X), y = AbsY(Y);
    OutputTarget* t = Current();
    if (t && Finite(x, y) && Finite(Radius)) Quietly([&] { t->Circle(x, y, Radius); });
    SetCurrentPoint(x, y);
}

void DrawLine(Single X1, Single Y1, Single X2, Single Y2) {
    LineOn(Current(), AbsX(X1), AbsY(Y1), AbsX(X2), AbsY(Y2));
    SetCurrentPoint(AbsX(X2), AbsY(Y2));
}

void DrawLineBy(Single DX, Single DY) {
    // PenX and PenY include the margins already, so the offsets are added without AbsX or AbsY.
    const Single x = PenX + DX, y = PenY + DY;
    LineOn(Current(), PenX, PenY, x, y);
    SetCurrentPoint(x, y);
}

void DrawLineTo(Single X, Single Y) {
    const Single x = AbsX(X), y = AbsY(Y);
    LineOn(Current(), PenX, PenY, x, y);
    SetCurrentPoint(x, y);
}

void DrawRule(Single X1, Single Line1, Single X2, Single Line2) {
    const Single x2 = AbsX(X2), y2 = RuleY(Line2);
    LineOn(Current(), AbsX(X1), RuleY(Line1), x2, y2);
    SetCurrentPoint(x2, y2);
}

void MoveTo(Single X, Single Y) {
    const Single x = AbsX(X), y = AbsY(Y);
    // Unlike the line calls, this throws when a paper device has no target. For a DXF file just
    // the kept point moves.
    if (IsPaper() && Finite(x, y)) Required().MoveTo(x, y);
    SetCurrentPoint(x, y);
}

void MoveBy(Single DX, Single DY) {
    const Single x = PenX + DX, y = PenY + DY;
    if (IsPaper() && Finite(x, y)) Required().MoveTo(x, y);
    SetCurrentPoint(x, y);
}

void DrawBox(Single X1, Single Y1, Single X2, Single Y2) {
    BoxOn(Current(), AbsX(X1), AbsY(Y1), AbsX(X2), AbsY(Y2));
    SetCurrentPoint(AbsX(X2), AbsY(Y2));
}

void DrawBoxBy(Single Width, Single Height) {
    // The current point stays at the first corner, so a following call starts from the same place.
    BoxOn(Current(), PenX, PenY, PenX + Width, PenY + Height);
}

void DrawRuleBox(Single X1, Single Line1, Single X2, Single Line2) {
    const Single xa = AbsX(X1), ya = RuleY(Line1), xb = AbsX(X2), yb = RuleY(Line2);
    if (IsPaper() && Finite(xa, ya) && Finite(xb, yb)) {
        // Failures pass on to the caller here, unlike in DrawBox. The printer gets one closed path
        // that ends on its first corner again, not four separate lines.
        OutputTarget& t = Required();
        if (IsPrinter())
            t.Path({{xa, ya}, {xb, ya}, {xb, yb}, {xa, yb}, {xa, ya}});
        else
            t.Rectangle(xa, ya, xb, yb);
    }
    SetCurrentPoint(xb, yb);
}

void PrintText(Single Column, Single Line, const std::string& Text) {
    const Single x = LeftMargin + Column * ColumnWidth, y = TextTopY(Line);
    if (IsPaper() && Finite(x, y)) AlignedText(Required(), x, y, Text);
    // The point moves to the top of the next line at the same x, before any shift for alignment,
    // so PrintTextAtPoint can continue underneath.
    SetCurrentPoint(x, TextTopY(Line + 1));
}

void PrintLeft(Single Column, Single Line, const std::string& Text) {
    TextAlign = 0;
    PrintText(Column, Line, Text);
}

void PrintRight(Single Column, Single Line, const std::string& Text) {
    TextAlign = 1;
    PrintText(Column, Line, Text);
}

void PrintTextAtX(Single X, Single Line, const std::string& Text) {
    const Single x = AbsX(X), y = TextTopY(Line);
    OutputTarget* t = Current();
    // Same placing as PrintText but with x in millimetres, and a missing or failing target is
    // passed over.
    if (t && IsPaper() && Finite(x, y)) Quietly([&] { AlignedText(*t, x, y, Text); });
    SetCurrentPoint(x, TextTopY(Line + 1));
}

void PrintTextAtPoint(const std::string& Text) {
    OutputTarget* t = Current();
    if (t && Finite(PenX, PenY)) {
        if (IsDxf())
            Quietly([&] { t->Text(PenX, PenY, Text); });  // left-aligned in the file
        else
            Quietly([&] { AlignedText(*t, PenX, PenY, Text); });
    }
    // Moving down one line lets repeated calls stack their texts under one another.
    SetCurrentPoint(PenX, PenY + LineHeight);
}

Single TextWidthOnPage(const std::string& Text) {
    OutputTarget* t = IsPaper() ? Current() : nullptr;
    if (t) {
        try {
            const double w = t->TextWidth(Text);
            if (Finite(w)) return static_cast<Single>(w);
        } catch (const std::exception&) {
        }
    }
    // Reached when there is no paper target or measuring failed. UTF-8 continuation bytes are not
    // counted, so a two-byte letter counts as one character. Until ColumnWidth is set, the result
    // is 0.
    std::size_t characters = 0;
    for (unsigned char c : Text) characters += (c & 0xC0) != 0x80;
    return static_cast<Single>(characters) * ColumnWidth;
}

std::string FitTextToWidth(const std::string& Text, Single Width) {
    // If columns of 2 mm stand in for measuring, "Clay layer" is 20 mm wide. In 14 mm it is cut
    // one character at a time to "Clay l…", whose seven characters just fit.
    if (TextWidthOnPage(Text) <= Width) return Text;
    static const std::string ellipsis = "\u2026";
    std::string cut = Text;
    while (!cut.empty()) {
        // Drop one whole character (a UTF-8 sequence) and any blanks before it.
        std::size_t end = cut.size() - 1;
        while (end > 0 && (static_cast<unsigned char>(cut[end]) & 0xC0) == 0x80) --end;
        cut.erase(end);
        while (!cut.empty() && cut.back() == ' ') cut.pop_back();
        if (!cut.empty() && TextWidthOnPage(cut + ellipsis) <= Width) return cut + ellipsis;
    }
    // Not even one character with the ellipsis fits; the ellipsis is not returned alone.
    return {};
}

void BoldOn() {
    if (IsPaper()) Required().SetBold(true);
}

void BoldOff() {
    if (IsPaper()) Required().SetBold(false);
}

void SetPen(Integer Style) {
    // An unknown style leaves the pen as it was and also keeps the table lookups in range.
    if (Style < 0 || Style > 5) return;
    static constexpr int printerWidth[] = {2, 5, 9, 1, 1, 1};
    static constexpr int previewWidth[] = {1, 2, 3, 1, 1, 1};
    static constexpr LineStyle style[] = {LineStyle::Solid,  LineStyle::Solid,  LineStyle::Solid,
                                          LineStyle::Dotted, LineStyle::Dotted, LineStyle::DashDot};
    // Style 2 is 9 pixels wide on the printer and 3 on a preview. A DXF file gets width 0 and just
    // the line style.
    if (IsPrinter()) Required().SetPen(printerWidth[Style], style[Style]);
    else if (IsPreview()) Required().SetPen(previewWidth[Style], style[Style]);
    else if (IsDxf()) Required().SetPen(0, style[Style]);
}

void NewPage() {
    // Counted first, as the tests below use the new number: page 1 needs no change of sheet and
    // has no earlier picture to keep.
    PageCount = static_cast<Integer>(PageCount + 1);
    if (IsPrinter()) {
        if (PageCount > 1) Required().NextSheet();
    } else if (IsPreview()) {
        OutputTarget& t = Required();
        // The finished picture has to be saved under its own number before Clear wipes it. The
        // last page of a run is not saved here, because no further call follows it.
        if (PageCount > 1) Quietly([&] { t.SavePageImage(PageCount - 1); });
        t.Clear();
        t.SetFont(PrinterFont, ReportFontSize, false);
        t.MoveTo(0, 0);
        t.SetPen(1, LineStyle::Solid);
    }
    SetPen(0);
    TextAlign = 0;
    if (ShowPrintProgress) {
        double percent = 100;
        // Page 3 of an estimated 12 gives 25 per cent. Once the pages outrun the estimate the
        // display stays at 100, and an estimate of 0 does not become a divisor.
        if (PageCount <= PageEstimate) percent = static_cast<double>(PageCount) / PageEstimate * 100.0;
        ShowPrintProgress(PageCount, percent);
    }
}

void SetUpPage() {
    // The printer is needed even for a preview, since line height and lines per page are taken
    // from it.
    OutputTarget* printer = OutputTargetFor(DevicePrinter);
    if (!printer) throw OutputDeviceError("no printer available");
    FitFont(*printer);
    // Measured after FitFont, which leaves the fitted font set on the printer.
    const Single lineHeight = static_cast<Single>(printer->TextHeight("C"));
    if (!(lineHeight > 0) || !Finite(lineHeight)) throw OutputDeviceError("text of no height on the printer");
    LineHeight = lineHeight;
    // One line is held back: a page height of 277 with margins of 10 and 15 and lines of 4 gives
    // 252 / 4 - 1 = 62 lines.
    const Single lines = (static_cast<Single>(printer->PageHeight()) - TopMargin - BottomMargin) / LineHeight - 1;
    LinesPerPage = static_cast<Integer>(RoundHalfEvenWithin(lines, 0, 32767));
    // Done last, so a preview ends with its own font size and column width while LineHeight and
    // LinesPerPage remain the printer's.
    if (IsPreview()) FitFont(Required());
}

std::string PageImageName(int page) {
    char buf[32];
    // Page 7 gives "image07.bmp" and page 123 "image123.bmp"; the two digits are a minimum, not a
    // limit.
    std::snprintf(buf, sizeof buf, "image%02d.bmp", page);
    return buf;
}

void ResetOutputDevice() {
    // Device 0 has no target, so drawing calls are skipped until a device is chosen. With
    // PageCount at 0, the next NewPage counts as the first page.
    OutputDevice = 0;
    ReportFontSize = ColumnWidth = ColumnCount = LineHeight = 0;
    LinesPerPage = PageCount = PageEstimate = 0;
    TextAlign = 0;
    AbortPrinting = kFalse;
    PenX = PenY = 0;
}
