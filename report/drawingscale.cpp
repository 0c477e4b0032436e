#include "report/drawingscale.h"

#include <algorithm>
#include <cmath>

#include "analysis/analysis.h"
#include "design/design.h"
#include "model/appstate.h"
#include "model/records.h"
#include "model/settings.h"
#include "model/viewstate.h"
#include "platform/canvas.h"
#include "platform/platform.h"
#include "report/outputdevice.h"


DrawingRoutines& Drawings() {
    static DrawingRoutines routines;
    return routines;
}

namespace {

OutputTarget& Printer() {
    OutputTarget* p = OutputTargetFor(DevicePrinter);
    if (!p) throw OutputDeviceError("no printer available");
    return *p;
}

template <class F, class... A>
void Call(const F& f, A... a) {
    if (f) f(a...);
}

// Set while the program's static objects are built, before main runs; a
// function's own static so that it exists before the registration.
CofferdamPlanSize& PlanSize() {
    static CofferdamPlanSize size = nullptr;
    return size;
}

// The page's edges are the picture's: what a drawing puts beside itself
// (the key and the tags of the cross section, 30 mm and more left of its
// ground lines, the wall's own thickness at the scale that fits its height,
// the names and levels of a plan) is not in the extents its scale and
// centre are fitted to, and would be cut off where it passes them. Laid out
// first without drawing, the drawing is moved across (and down or up) until
// all of it lies a little inside the page, and drawn at a larger scale where
// it is wider than the page. `draw` draws it about the drawing centre at
// DrawingScale; the window and scale are left as it is to be drawn.
void KeepOnPage(const std::function<void()>& draw) {
    const OutputTarget* target = OutputTargetFor(OutputDevice);
    if (!target) return;
    const double width = target->PageWidth(), height = target->PageHeight();
    constexpr double kInside = 2;  // mm clear of the page's edge
    struct Window {
        Single left = DrawingLeft, right = DrawingRight, centreX = DrawingCentreX;
        Single top = DrawingTop, bottom = DrawingBottom, centreY = DrawingCentreY;
        Double scale = DrawingScale;
        void Restore() const {
            DrawingLeft = left;
            DrawingRight = right;
            DrawingCentreX = centreX;
            DrawingTop = top;
            DrawingBottom = bottom;
            DrawingCentreY = centreY;
            DrawingScale = scale;
        }
    } window;
    // How far a span from `low` to `high` must move to lie inside 0..`page`;
    // one wider than that keeps its start (a text's beginning) on the page.
    auto shift = [](double low, double high, double page) {
        if (low < kInside) return kInside - low;
        if (high > page - kInside) return std::max(page - kInside - high, kInside - low);
        return 0.0;
    };
    for (int pass = 0; pass < 8; ++pass) {
        DrawnExtent e;
        {
            MeasuringExtent measure;
            draw();
            e = measure.Extent();
        }
        window.Restore();
        if (e.empty) return;
        const bool wide = e.right - e.left > width - 2 * kInside;
        const bool tall = e.bottom - e.top > height - 2 * kInside;
        if ((wide || tall) && pass < 7 && window.scale > 0) {
            // Drawn smaller, the drawing's lines take less room (its texts
            // do not).
            window.scale *= 1.25;
            window.Restore();
            continue;
        }
        DrawingCentreX = static_cast<Single>(DrawingCentreX + shift(e.left, e.right, width));
        DrawingCentreY = static_cast<Single>(DrawingCentreY + shift(e.top, e.bottom, height));
        return;
    }
}

}  // namespace

bool RegisterCofferdamPlanSize(CofferdamPlanSize size) {
    if (size == nullptr || PlanSize() != nullptr) return false;
    PlanSize() = size;
    return true;
}

Double ScaleForRatio(Single ratio, bool standardScales) {
    if (!standardScales) return std::floor(static_cast<Double>(ratio));
    for (Double s : {10.0, 20.0, 25.0, 50.0, 100.0, 200.0, 500.0, 1000.0})
        if (s > ratio) return s;
    return std::floor(static_cast<Double>(ratio) + 1);
}

void ChooseDrawingScale(const Single& DownExtent, const Single& AcrossExtent) {
    const Single pageWidth = static_cast<Single>(Printer().PageWidth());
    DrawingCentreX = (pageWidth - LeftMargin - RightMargin) / 2;
    DrawingLeft = DrawingCentreX - 80;
    DrawingRight = DrawingCentreX + 80;
    DrawingTop = 80;
    DrawingBottom = 260;
    DrawingCentreY = (80 + 260) / 2;
    const Single across = AcrossExtent / 160, down = DownExtent / 180;
    const Single ratio = down > across ? down : across;
    DrawingScale = ScaleForRatio(ratio, IsSet(ProjectHeader.StandardReportScales));
}

void PrepareDrawing() {
    if (IsOutOfDate(kWallResults)) AnalyseWall();
    if (IsOutOfDate(kWallResults)) return;
    DesignWall();
    Call(Drawings().PrepareFrameDrawing, DrawingKind);
}

void PrintDrawing() {
    if (IsOutOfDate(kWallResults)) {
        platform::Beep();
        return;
    }
    // The window is loaded when a drawing is first drawn on its page: its
    // page then answers OutputDevice 3.
    if (OutputDevice == DevicePreviewWindow) {
        Call(Drawings().LoadDrawingWindow);
        // The page set up on the picture as on a report's page, whoever
        // loaded it: the drawing keeps its labels apart by this page's line
        // height and text widths, which a picture never set up has not.
        if (OutputTarget* picture = OutputTargetFor(DevicePreviewWindow)) {
            try {
                SetUpPage();
            } catch (const OutputDeviceError&) {
                picture->SetFont(PrinterFont, 12, false);
            }
        }
    }
    Single planLength = 0, planWidth = 0;
    if (PlanSize()) PlanSize()(planLength, planWidth);

    switch (DrawingKind) {
    case -2:
        DrawingExtentDown = planLength * 1000 + 1000;
        DrawingExtentAcross = planWidth * 1000 + 1000;
        break;
    case -1:
        DrawingExtentDown = (WallGeometry.PileTopLevel - LowestToeLevel) * 1000;
        DrawingExtentAcross = 2000;
        break;
    default:
        DrawingExtentDown = planLength * 1000;
        DrawingExtentAcross = planWidth * 1000;
        break;
    }

    if (OutputDevice == DeviceDxf) {
        DrawingScale = 1;
        DrawingCentreX = 0;
        DrawingCentreY = 0;
    } else {
        const OutputTarget& printer = Printer();
        const Single pageWidth = static_cast<Single>(printer.PageWidth());
        const Single pageHeight = static_cast<Single>(printer.PageHeight());
        const Single down = DrawingExtentDown / (pageHeight - TopMargin - BottomMargin - 10);
        const Single across = DrawingExtentAcross / (pageWidth - LeftMargin - RightMargin - 10);
        DrawingScale = down > across ? down : across;
        DrawingCentreX = pageWidth / 2 - LeftMargin;
        DrawingCentreY = pageHeight / 2 - TopMargin;
    }

    struct FitsPage {
        FitsPage() { DrawingFitsPage = OutputDevice != DeviceDxf; }
        ~FitsPage() { DrawingFitsPage = false; }
    } fitsPage;
    auto draw = [] {
        SetPen(0);
        TextAlign = 0;
        switch (DrawingKind) {
        case -2:
            // The plan draws frame 1 on itself.
            Call(Drawings().DrawCofferdamPlan);
            break;
        case -1: Call(Drawings().DrawCofferdamSection); break;
        default: Call(Drawings().DrawFramePlan, DrawingKind); break;
        }
    };
    if (OutputDevice != DeviceDxf) KeepOnPage(draw);
    draw();

    if (OutputDevice != DeviceDxf) {
        PageCount = 1;
        Call(Drawings().ShowDrawingWindow);
    }
}

void ShowDrawing(Integer kind) {
    DrawingKind = kind;
    OutputDevice = DevicePreviewWindow;
    try {
        PrepareDrawing();
        PrintDrawing();
    } catch (const std::exception& e) {
        platform::MsgBox(e.what());
    }
}
