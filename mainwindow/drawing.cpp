#include "mainwindow/drawing.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/designrow.h"
#include "analysis/deflections.h"
#include "analysis/forces.h"
#include "analysis/stages.h"
#include "model/appstate.h"
#include "model/format.h"
#include "model/pi.h"
#include "model/records.h"
#include "model/stateowners.h"
#include "model/viewstate.h"
#include "platform/platform.h"
#include "platform/symbols.h"

Canvas* SectionCanvas = nullptr;

MainWindowState MainWindow;

namespace {
[[maybe_unused]] const bool kMainWindowOwned = RegisterOwnerReset(&BuildAfresh<MainWindow>, OwnerLifetime::Program);
}  // namespace

void PlotTable::Create(int lastRow, int lastCol) {
    rows_ = lastRow < 0 ? 0 : lastRow + 1;
    cols_ = lastCol < 0 ? 0 : lastCol + 1;
    cells_.assign(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_), 0.0f);
}

Single& PlotTable::operator()(int row, int col) {
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_) throw std::out_of_range("PlotValues index");
    return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(col)];
}

Single PlotTable::operator()(int row, int col) const {
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_) throw std::out_of_range("PlotValues index");
    return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(col)];
}

namespace {

// Angles of the ground slopes are turned into radians with this value of pi.
// Upper half circles of the distributed loads.

constexpr Rgb kNavy{0, 0, 128};
constexpr Rgb kMaroon{128, 0, 0};
constexpr Rgb kGreen{0, 128, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kGrey{150, 150, 150};
constexpr Rgb kDarkGreen{0, 100, 0};
constexpr Rgb kDarkRed{128, 0, 0};

Long ToLong(Rgb c) { return static_cast<Long>(c.R) + 256 * static_cast<Long>(c.G) + 65536 * static_cast<Long>(c.B); }
Rgb FromLong(Long v) {
    return Rgb{static_cast<std::uint8_t>(v & 0xFF), static_cast<std::uint8_t>((v >> 8) & 0xFF),
               static_cast<std::uint8_t>((v >> 16) & 0xFF)};
}

// The stage on the stage table's current row, kept within the table.
int ShownStage() { return std::clamp(StageGridRow, 0, kMaxStages); }

// The list of views; nothing chosen draws the outline.
int ShownView() { return DrawListIndex < 0 ? 0 : DrawListIndex; }

Single Limit(Single v, Single lo, Single hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Text at the next print zone after x (zones every 14 average character
// widths from the picture's left edge), as a message in place of the picture.
void PrintAtNextZone(Canvas& c, double x, double y, const std::string& text) {
    const double zone = 14.0 * c.AverageCharWidth();
    double zx = x;
    if (zone > 0) zx = (std::floor(x / zone) + 1.0) * zone;
    c.Text(zx, y, text);
}

// A message in place of a result curve, on the retained side: wrapped to the
// room between the frame's left edge and the wall, and set below the ground
// line there, so that it crosses neither the wall nor the ground. Drawn with
// the frame and the stage's ground already set.
void PrintBesideWall(Canvas& c, const std::string& text) {
    const double gap = 150;
    const double room = DrawingCentreX - gap - DrawingLeft;
    std::vector<std::string> lines;
    std::string line, word;
    auto flushWord = [&] {
        if (word.empty()) return;
        const std::string joined = line.empty() ? word : line + " " + word;
        if (line.empty() || c.TextWidth(joined) <= room) line = joined;
        else {
            lines.push_back(line);
            line = word;
        }
        word.clear();
    };
    for (char ch : text) {
        if (ch == ' ') flushWord();
        else word += ch;
    }
    flushWord();
    if (!line.empty()) lines.push_back(line);

    // The ground line runs from the wall to the frame's left edge; a slope
    // falling away from the wall ends lower than it starts.
    const StageRecord& st = Stages[ShownStage()];
    double ground = ActiveGroundY;
    if (st.FiniteSlopeHeight == 0)
        ground = std::max(ground, ActiveGroundY - (DrawingCentreX - DrawingLeft) *
                                                      std::tan(st.ActiveSurfaceSlope * kPiAsSingle / 180.0));
    double lineHeight = 0;
    for (const std::string& l : lines) lineHeight = std::max(lineHeight, c.TextHeight(l));
    const double height = lineHeight * static_cast<double>(lines.size());
    double top = std::max<double>(DrawingTop, ground) + gap;
    // A ground too low to leave room under it: the lines keep within the frame.
    if (top + height > DrawingBottom) top = std::max<double>(DrawingTop + gap, DrawingBottom - height);
    for (std::size_t i = 0; i < lines.size(); ++i)
        c.Text(DrawingLeft, top + lineHeight * static_cast<double>(i), lines[i]);
}

// Finds the column of the shown stage among the analysed stages: the first
// whose StageNumber is the stage, else the last analysed stage.
void FindStageOrdinal(int s) {
    CurrentStageOrdinal = 0;
    const int n = AnalysedStageCount;
    while (CurrentStageOrdinal < n) {
        ++CurrentStageOrdinal;
        if (CurrentStageOrdinal < static_cast<int>(StageResults.size()) &&
            StageResults[CurrentStageOrdinal].StageNumber == s)
            break;
    }
}

// The horizontal run of a slope of `height` at `angleDegrees`. A slope with
// no angle (or a nonsensical one) is drawn as a vertical face.
double SlopeRun(Single height, Single angleDegrees) {
    const double t = std::tan(angleDegrees * kPiAsSingle / 180.0);
    if (!(angleDegrees > 0) || !std::isfinite(t) || t <= 0) return 0;
    const double w = height / t;
    return std::isfinite(w) ? w : 0;
}

// The first x of a row of half circles running from `start` in steps of
// `step` (negative: to the left) that can show on a picture of width
// `width`; whole steps are skipped so that the row keeps its places.
double FirstVisible(double start, double step, double width) {
    const double margin = 200;
    if (step < 0 && start > width + margin) {
        double k = std::floor((start - width - margin) / -step);
        return start + k * step;
    }
    if (step > 0 && start < -margin) {
        double k = std::floor((-margin - start) / step);
        return start + k * step;
    }
    return start;
}

// Upper half circles of radius 80 for a distributed load, centred on y, at
// x = first, first - 160, ... while x >= last (leftwards), kept to what can
// show on the picture.
void HalfCirclesLeftwards(Canvas& c, double first, double last, double y) {
    const double width = c.ScaleWidth();
    for (double x = FirstVisible(first, -160, width); x >= last && x >= -200; x -= 160)
        c.Arc(x, y, 80, 0, kArcHalfTurn);
}

}  // namespace

double SectionY(double level) { return DrawingTop + (SectionTopLevel - level) * SectionScale; }

std::string PictureNumber(Single value) {
    std::string s = NumberText(value);
    if (s.rfind("0.", 0) == 0) s.erase(0, 1);
    else if (s.rfind("-0.", 0) == 0) s.erase(1, 1);
    if (!(value < 0)) s.insert(s.begin(), ' ');
    return s + ' ';
}

// ---------------------------------------------------------------------------
// The cross section

bool SectionOutOfDate() {
    if (!SectionCanvas || SectionDrawnOn != SectionCanvas) return false;
    return SectionDrawnFrom != ProjectRevision() || SectionResultsFrom != WallResults.revision;
}

bool SectionResized() {
    if (!SectionCanvas || SectionDrawnOn != SectionCanvas) return false;
    return SectionDrawnWidth != SectionCanvas->ScaleWidth() || SectionDrawnHeight != SectionCanvas->ScaleHeight();
}

namespace {

// The frame the section is drawn in on `c` (DrawingLeft ... DrawingBottom).
struct SectionFrame {
    Single left, top, right, bottom;
};
SectionFrame SectionFrameOn(const Canvas& c) {
    return {400, 500, static_cast<Single>(c.ScaleWidth() - 200), static_cast<Single>(c.ScaleHeight() - 400)};
}

// The frame on `c` is large enough to hold the section and the stages'
// levels have a range.
bool SectionFrameFits(const Canvas& c) {
    const SectionFrame f = SectionFrameOn(c);
    const Single range = SectionTopLevel - SectionBottomLevel;
    return f.bottom > f.top && f.right > f.left && range > 0 && std::isfinite(range);
}

// Whether the picture on `c` shows results of the wall analysis: a result
// view of an analysed stage in a frame that fits.
bool SectionShowsResults(const Canvas& c) {
    if (std::fabs(WallGeometry.PileLength) < 1.0f) return false;
    if (!SectionFrameFits(c)) return false;
    return ShownView() != 0 && IsSet(Stages[ShownStage()].Analyse);
}

void NoteSectionDrawn(Canvas* canvas, Revision project) {
    SectionDrawnOn = canvas;
    SectionDrawnFrom = project;
    SectionResultsFrom = WallResults.revision;
    SectionDrawnWidth = canvas ? canvas->ScaleWidth() : 0;
    SectionDrawnHeight = canvas ? canvas->ScaleHeight() : 0;
}

void DrawSectionOn(Canvas* cp, Revision project);

}  // namespace

void RedrawSection() {
    DiagramNote.clear();
    PrepareStages();
    if (LowestToeLevel > WallGeometry.PileToeLevel) LowestToeLevel = WallGeometry.PileToeLevel;

    Canvas* cp = SectionCanvas;
    if (!cp) return;
    const Revision project = ProjectRevision();
    // A result view shows the analysis of the project as it is: brought up
    // to date first, unless it failed (which the view says).
    if (SectionShowsResults(*cp) && IsOutOfDate(kWallResults) && !IsSet(AnalysisFailed)) {
        cp->Cls();
        AnalyseWall();
        if (IsOutOfDate(kWallResults)) {
            cp->Cls();
            cp->Flush();
            NoteSectionDrawn(cp, project);
            return;
        }
    }
    // The analysis may have had the picture redrawn meanwhile: it is drawn
    // again from the start.
    DrawSectionOn(cp, project);
}

void DrawSection() {
    if (SectionCanvas) DrawSectionOn(SectionCanvas, ProjectRevision());
}

namespace {

void DrawSectionOn(Canvas* cp, Revision project) {
    Canvas& c = *cp;
    // Whatever way the drawing ends, it records the project and the wall
    // results it shows.
    struct DrawnFrom {
        Canvas* canvas;
        Revision project;
        ~DrawnFrom() { NoteSectionDrawn(canvas, project); }
    } drawnFrom{cp, project};
    c.Cls();
    c.SetColour(kBlack);
    c.SetWidth(1);
    c.SetStyle(PenStyle::Solid);

    if (std::fabs(WallGeometry.PileLength) < 1.0f) {
        PrintAtNextZone(c, 400, 2500, "Pile less than 1m long");
        c.Flush();
        return;
    }

    // The frame and the scale: the range of levels of every stage fills the
    // frame's height.
    const SectionFrame frame = SectionFrameOn(c);
    DrawingLeft = frame.left;
    DrawingRight = frame.right;
    DrawingCentreX = (DrawingLeft + DrawingRight) / 2;
    DrawingTop = frame.top;
    DrawingBottom = frame.bottom;
    const Single range = SectionTopLevel - SectionBottomLevel;
    // A picture too small to hold the frame, or levels with no range, show nothing.
    if (!SectionFrameFits(c)) {
        c.Flush();
        return;
    }
    SectionScale = (DrawingBottom - DrawingTop) / range;

    const int s = ShownStage();
    const StageRecord& st = Stages[s];
    PileTopY = static_cast<Single>(SectionY(WallGeometry.PileTopLevel));
    PileToeY = static_cast<Single>(SectionY(st.ToeLevel));
    ActiveGroundY = static_cast<Single>(SectionY(st.ActiveGroundLevel >= st.ActiveFillLevel ? st.ActiveGroundLevel
                                                                                         : st.ActiveFillLevel));
    ActiveGroundY = Limit(ActiveGroundY, -30000, 30000);
    PassiveGroundY = static_cast<Single>(SectionY(st.PassiveGroundLevel >= st.PassiveFillLevel ? st.PassiveGroundLevel
                                                                                            : st.PassiveFillLevel));
    PassiveGroundY = Limit(PassiveGroundY, -30000, 30000);

    const int v = ShownView();
    if (v != 0 && IsSet(st.Analyse)) {
        // Results older than the project are never drawn: the refresh brings
        // them up to date before it draws.
        if (IsOutOfDate(kWallResults) && !IsSet(AnalysisFailed)) {
            c.Cls();
            c.Flush();
            return;
        }
        // The results of a failed analysis are not drawn: every result view
        // says so (the pressures of a failed analysis have no column to show).
        if (IsSet(AnalysisFailed)) {
            PrintAtNextZone(c, 400, 2500, "Unable to complete analysis");
            c.Flush();
            return;
        }
        FindStageOrdinal(s);
    }

    // Props in place at the shown stage, each an arrow pointing at the wall,
    // with its force when results are shown. They come before the view, so
    // that the box a force label blanks for its text hides no part of a
    // result curve.
    c.SetColour(kBlack);
    c.SetWidth(1);
    c.SetStyle(PenStyle::Solid);
    const bool showForces = v != 0 && IsSet(st.Analyse) && IsCurrent(kWallResults);
    const int propCount = std::clamp<int>(ProjectHeader.PropCount, 0, kMaxProps);
    for (int i = 1; i <= propCount; ++i) {
        const PropRecord& p = Props[i];
        if (!(p.InstallStage <= s && s < p.RemoveStage)) continue;
        const double x0 = DrawingCentreX + 30.0;
        const double y0 = SectionY(p.Level);
        CanvasSymbolPen pen(c);
        DrawPropSymbol(pen, x0, y0, kScreenPropSymbol);
        if (!showForces) continue;
        const int n = AnalysedStageCount;
        if (EnvelopeCheckValue != 0) {
            if (n + 1 >= static_cast<int>(StageResults.size())) continue;
            // A force that could not be determined has no label: an arrow
            // marked " kN/m" with no number would read as a prop that
            // carries nothing.
            if (!WallForcesDetermined(n + 1)) continue;
            // A prop without a design force has no envelope: its 0 is no force found.
            // One that pulls in some stage shows the pull after its compression.
            std::string label = std::string("N/A (Max)");
            if (PropNotDeterminedReason(i).empty()) {
                label = FormatNumber(StageResults[n + 1].PropForces[i], "######") + " kN/m (Max)";
                if (const Single pull = PropDesignPull(i); pull < 0)
                    label += ", " + FormatNumber(pull, "######") + " kN/m (tension)";
            }
            c.FillBox(x0 + 350, y0 - 100, std::max(x0 + 1600, x0 + 450 + c.TextWidth(label)), y0 + 100,
                      c.BackColour());
            c.Text(x0 + 400, y0 - 100, label);
        } else {
            FindStageOrdinal(s);
            if (CurrentStageOrdinal >= static_cast<int>(StageResults.size())) continue;
            if (!WallForcesDetermined(CurrentStageOrdinal)) continue;
            c.FillBox(x0 + 350, y0 - 100, x0 + 1150, y0 + 100, c.BackColour());
            c.Text(x0 + 400, y0 - 100,
                   FormatNumber(StageResults[CurrentStageOrdinal].PropForces[i], "######") + " kN/m");
        }
    }

    c.SetColour(kBlack);
    c.SetWidth(1);
    c.SetStyle(PenStyle::Solid);
    if (v == 0 || !IsSet(st.Analyse)) DrawOutline();
    else if (v <= 3) DrawPressureDiagram();
    else if (v <= 5) DrawWallForceDiagram();
    else DrawDeflectionDiagram();

    // Ground lines: a positive active slope rises away from the wall, a
    // positive passive slope falls away from it.
    c.SetColour(kBlack);
    c.SetWidth(2);
    const double C = DrawingCentreX, L = DrawingLeft, R = DrawingRight;
    if (st.FiniteSlopeHeight == 0) {
        c.Line(C, ActiveGroundY, L, ActiveGroundY - (C - L) * std::tan(st.ActiveSurfaceSlope * kPiAsSingle / 180.0));
    } else {
        const double w = SlopeRun(st.FiniteSlopeHeight, st.FiniteSlopeAngle);
        c.Line(C, ActiveGroundY, C - st.FiniteSlopeOffset * SectionScale, ActiveGroundY);
        c.LineBy(-w * SectionScale, -st.FiniteSlopeHeight * SectionScale);
        c.LineBy(-100.0 * SectionScale, 0);
    }
    if (st.BermHeight == 0) {
        c.Line(C, PassiveGroundY, R, PassiveGroundY + (C - L) * std::tan(st.PassiveSurfaceSlope * kPiAsSingle / 180.0));
    } else {
        const double w = SlopeRun(st.BermHeight, st.BermAngle);
        c.Line(C, PassiveGroundY, C + st.BermOffset * SectionScale, PassiveGroundY);
        c.LineBy(w * SectionScale, st.BermHeight * SectionScale);
        c.LineBy(100.0 * SectionScale, 0);
    }

    // The wall, from its top to the toe in force at the stage.
    c.SetWidth(3);
    c.Line(C, PileTopY + 10.0, C, PileToeY - 10.0);

    c.SetWidth(1);
    c.Text(DrawingLeft, DrawingBottom + 10.0, DiagramTitle);
    c.Flush();
}

}  // namespace

int DrawnViewIndex() { return IsSet(Stages[ShownStage()].Analyse) ? ShownView() : 0; }

// ---------------------------------------------------------------------------
// The outline of a stage

void DrawOutline() {
    if (!SectionCanvas) return;
    Canvas& c = *SectionCanvas;
    const int s = ShownStage();
    const StageRecord& st = Stages[s];
    const double L = DrawingLeft, R = DrawingRight, C = DrawingCentreX;
    const std::string fillName = Soils[kFillSoil].Description.str();

    c.SetColour(kBlack);
    // Retained ground: a level marker with the level (the fill's, with the
    // fill soil named, when fill lies above the natural ground).
    const double ay = ActiveGroundY;
    CanvasSymbolPen pen(c);
    c.Line(C + 100, ay - 10, C + 200, ay - 10);
    DrawLevelMarker(pen, C + 150, ay - 10, kScreenLevelMarker);
    if (st.ActiveGroundLevel >= st.ActiveFillLevel) {
        c.Text(C + 250, ay - 200, PictureNumber(st.ActiveGroundLevel));
    } else {
        c.Text(C + 250, ay - 200, PictureNumber(st.ActiveFillLevel));
        c.Text(L, ay, fillName);
    }

    // Excavated side, near the frame's right edge.
    const double py = PassiveGroundY;
    DrawLevelMarker(pen, R - 450, py - 10, kScreenLevelMarker);
    if (st.PassiveGroundLevel >= st.PassiveFillLevel) {
        c.Text(R - 350, py - 200, PictureNumber(st.PassiveGroundLevel));
    } else {
        c.Text(R - 350, py - 200, PictureNumber(st.PassiveFillLevel));
        c.Text(R - 1100, py, fillName);
    }

    // Water levels (a water pressure profile in force shows none).
    if (st.WaterProfile == 0) {
        c.SetColour(kBlue);
        const double ya = SectionY(st.ActiveWaterLevel);
        c.Line(C, ya, L, ya);
        DrawWaterMarker(pen, L + 850, ya, 1, kScreenWaterMarker);
        const double yp = SectionY(st.PassiveWaterLevel);
        c.Line(C, yp, R, yp);
        DrawWaterMarker(pen, R - 850, yp, -1, kScreenWaterMarker);
    }

    // Soil layers between the retained ground and the lowest toe.
    c.SetColour(kDarkGreen);
    const int soilCount = std::clamp<int>(ProjectHeader.SoilCount, 0, kMaxSoils);
    for (int i = 1; i <= soilCount; ++i) {
        const Single top = Soils[i].TopLevel;
        if (top > st.ActiveGroundLevel || top < LowestToeLevel) continue;
        const double y = SectionY(top);
        c.Text(L, y, Soils[i].Description.str());
        if (top < st.ActiveGroundLevel) c.Line(C, y, L, y);
        if (!(top > st.PassiveGroundLevel)) c.Line(C, y, R, y);
    }

    // Natural ground under a fill: a boundary and the name of the stratum in
    // which the natural ground lies.
    auto stratumAt = [&](Single level) {
        for (int j = 1; j <= soilCount; ++j)
            if (Soils[j].TopLevel >= level && (j == soilCount || Soils[j + 1].TopLevel < level)) return j;
        return 0;
    };
    if (st.ActiveGroundLevel < st.ActiveFillLevel) {
        double y = SectionY(st.ActiveGroundLevel);
        if (y > 32767) y = 32767;
        c.Line(C, y, L, y);
        if (int j = stratumAt(st.ActiveGroundLevel)) c.Text(L, y, Soils[j].Description.str());
    }
    if (st.PassiveGroundLevel < st.PassiveFillLevel) {
        double y = SectionY(st.PassiveGroundLevel);
        if (y > 32767) y = 32767;
        c.Line(C, y, R, y);
        if (int j = stratumAt(st.PassiveGroundLevel)) c.Text(R - 1100, y, Soils[j].Description.str());
    }

    // Every load applied up to the shown stage.
    c.SetColour(kDarkRed);
    for (int k = 1; k <= kMaxLoads; ++k) {
        const LoadRecord& ld = Loads[k];
        if (ld.LoadType == 0) break;
        if (ld.Stage > s) continue;
        double y = SectionY(ld.Level);
        if (y > 32767) y = 30000;
        const std::string value = PictureNumber(ld.Load);
        auto activeX = [&] {
            double xs = std::round(C - static_cast<double>(ld.Offset) * SectionScale);
            if (!std::isfinite(xs)) xs = ld.Offset < 0 ? 30000 : -30000;
            return std::clamp(xs, -30000.0, 30000.0);
        };
        switch (ld.LoadType) {
            case 1: {  // active surcharge
                const double xs = activeX();
                HalfCirclesLeftwards(c, xs - 80, L, y);
                c.Text((xs + L) / 2, y - 280, value + "kN/m2");
                break;
            }
            case 2:    // line load
            case 3: {  // point load
                const double xs = activeX();
                c.MoveTo(xs, y - 10);
                c.LineTo(xs + 80, y - 90);
                c.LineTo(xs + 30, y - 90);
                c.LineTo(xs + 30, y - 330);
                c.LineTo(xs - 30, y - 330);
                c.LineTo(xs - 30, y - 90);
                c.LineTo(xs - 80, y - 90);
                c.LineTo(xs, y - 10);
                c.Text(xs + 100, y - 450, value + (ld.LoadType == 2 ? "kN/m" : "kN"));
                break;
            }
            case 4:    // strip load
            case 5: {  // patch load
                const double xa = C - static_cast<double>(ld.Offset) * SectionScale;
                const double xb = xa - static_cast<double>(ld.Width) * SectionScale;
                HalfCirclesLeftwards(c, xa - 80, xb + 80, y);
                c.Text((xa + xb) / 2, y - 280, value + (ld.LoadType == 4 ? "kN/m" : "kN"));
                break;
            }
            case 6: {  // passive surcharge
                const double first = C + static_cast<double>(ld.Offset) * SectionScale + 80;
                for (double x = FirstVisible(first, 160, c.ScaleWidth()); x <= R - 330; x += 160)
                    c.Arc(x, y, 80, 0, kArcHalfTurn);
                c.Text(C + 100, y - 280, value + "kN/m2");
                break;
            }
            case 7:  // horizontal load, pointing at the wall from the retained side
                c.MoveTo(C - 30, y);
                c.LineTo(C - 110, y - 80);
                c.LineTo(C - 110, y - 30);
                c.LineTo(C - 350, y - 30);
                c.LineTo(C - 350, y + 30);
                c.LineTo(C - 110, y + 30);
                c.LineTo(C - 110, y + 80);
                c.LineTo(C - 30, y);
                c.Text(C + 150, y - 80, value + "kN/m");
                break;
            case 8:  // moment: most of a circle with an arrow head at its left
                c.Arc(C, y, 150, 0.5, 0);
                c.Line(C - 150, y, C - 100, y + 50);
                c.Line(C - 150, y, C - 200, y + 50);
                c.Text(C + 150, y - 80, value + "kNm/m");
                break;
            default:
                break;
        }
    }

    DiagramTitle = "Outline of Pile Wall";
}

// ---------------------------------------------------------------------------
// Result diagrams

namespace {

void SetCurve(int i, Rgb colour, int width) {
    CurveColours[i] = ToLong(colour);
    CurveWidths[i] = static_cast<Integer>(width);
}

void Store(int curve, int point, Single value) {
    PlotValues(curve, point) = value;
    if (std::isfinite(value) && std::fabs(value) > PlotMaxValue) PlotMaxValue = std::fabs(value);
}

// A cell of a result table, or nothing when the table does not reach it.
template <class T>
bool Has(const LevelTable<T>& t, int row, int col) {
    return row >= 0 && row <= t.LastRow() && col >= 0 && col <= t.LastCol();
}

int LastLevel() {
    return std::min<int>(CalcLevelCount, static_cast<int>(CalcLevels.size()) - 1);
}

// The wall-force and deflection views: one curve of the shown stage, and
// with the envelope the envelope minimum and maximum.
void FillWallCurves(const LevelTable<Single>& table, bool negate) {
    const int n = AnalysedStageCount;
    const bool envelope = EnvelopeCheckValue != 0;
    PlotCurveCount = static_cast<Integer>(envelope ? 3 : 1);
    const int cols[4] = {0, CurrentStageOrdinal, n + 1, n + 2};
    const Single sign = negate ? -1.0f : 1.0f;
    int k = 0;
    const int last = LastLevel();
    for (int lev = 1; lev <= last; ++lev) {
        if (CalcLevels[lev].Level < LowestToeLevel) break;
        bool any = true;
        for (int i = 1; i <= PlotCurveCount; ++i) any = any && Has(table, lev, cols[i]);
        if (!any) break;
        ++k;
        PlotValues(0, k) = CalcLevels[lev].Level;
        for (int i = 1; i <= PlotCurveCount; ++i) Store(i, k, sign * table(lev, cols[i]));
    }
    PlotPointCount = static_cast<Integer>(k);
}

}  // namespace

void DrawPressureDiagram() {
    const int v = ShownView();
    PlotValues.Create(4, CalcLevelCount);
    PlotMaxValue = 0;
    if (v == 1) {
        SetCurve(1, kBlue, 2);
        SetCurve(2, kBlue, 2);
        SetCurve(3, kMaroon, 2);
        SetCurve(4, kMaroon, 2);
        PlotCurveCount = 4;
        DiagramTitle = "Gross Pressure Diagram (kN/m2)";
    } else if (v == 2) {
        SetCurve(1, kGreen, 2);
        PlotCurveCount = 1;
        DiagramTitle = "Nett Pressure Diagram (kN/m2)";
    } else {
        SetCurve(1, kMaroon, 2);
        SetCurve(2, kMaroon, 2);
        PlotCurveCount = 2;
        DiagramTitle = "Factored Design Pressures (kN/m2)";
    }
    const Single fos = AnalysisOptions.RequiredFos > 0 ? AnalysisOptions.RequiredFos : 1.0f;
    const Single toe = Stages[ShownStage()].ToeLevel;
    const int ord = CurrentStageOrdinal;
    int k = 0;
    const int last = LastLevel();
    for (int lev = 1; lev <= last; ++lev) {
        if (!Has(LevelResults, lev, ord)) break;
        const LevelResultRecord& r = LevelResults(lev, ord);
        ++k;
        PlotValues(0, k) = CalcLevels[lev].Level;
        if (v == 1) {
            Store(1, k, -r.ActiveWater);
            Store(2, k, r.PassiveWater);
            Store(3, k, -r.ActivePressure);
            Store(4, k, r.PassivePressure);
        } else if (v == 2) {
            Store(1, k, -r.NetPressure);
        } else {
            Store(1, k, -r.DisturbingPressure);
            Store(2, k, r.RestoringPressure / fos);
        }
        if (CalcLevels[lev].Level <= toe) break;
    }
    PlotPointCount = static_cast<Integer>(k);
    DrawDiagramAxes();
    PlotDiagramCurves();
}

void DrawWallForceDiagram() {
    const bool moments = ShownView() == 4;
    const bool envelope = EnvelopeCheckValue != 0;
    PlotValues.Create(3, CalcLevelCount);
    PlotMaxValue = 0;
    const Rgb colour = moments ? kMaroon : kGreen;
    SetCurve(1, colour, 2);
    SetCurve(2, colour, 1);
    SetCurve(3, colour, 1);
    DiagramTitle = std::string(moments ? "Bending Moment " : "Shear Force ") + (envelope ? "Envelope" : "Diagram") +
                   (moments ? " (kNm/m)" : " (kN/m)");
    // Forces that could not be determined have no curve (a line of zeros
    // would draw a wall that carries nothing); the envelope stands only when
    // every stage's forces do.
    const int column = envelope ? AnalysedStageCount + 1 : CurrentStageOrdinal;
    if (!WallForcesDetermined(column)) {
        PlotCurveCount = 0;
        PlotPointCount = 0;
        if (SectionCanvas)
            PrintBesideWall(*SectionCanvas, envelope ? "The wall forces of one or more stages could not be determined"
                                                     : "The wall forces of this stage could not be determined");
        return;
    }
    FillWallCurves(moments ? WallMoments : WallShears, true);
    DrawDiagramAxes();
    PlotDiagramCurves();
}

std::string DiagramNote;

void DrawDeflectionDiagram() {
    const bool envelope = EnvelopeCheckValue != 0;
    DiagramNote.clear();
    PlotValues.Create(3, CalcLevelCount);
    PlotMaxValue = 0;
    SetCurve(1, kNavy, 2);
    SetCurve(2, kNavy, 1);
    SetCurve(3, kNavy, 1);
    DiagramTitle = std::string("Wall Deflection ") + (envelope ? "Envelope (mm)" : "Diagram (mm)");
    // Deflections that are not determined have no curve (their column of
    // zeros would draw a wall that does not move) and no scale: the picture
    // says so instead. The envelope stands only when every stage's does.
    const int column = envelope ? AnalysedStageCount + 1 : CurrentStageOrdinal;
    if (!DeflectionsDetermined(column)) {
        PlotCurveCount = 0;
        PlotPointCount = 0;
        if (SectionCanvas)
            PrintBesideWall(*SectionCanvas, std::string(envelope ? "Deflections of one or more stages " : "Deflections ") +
                                                kDeflectionsNotDeterminedText);
        return;
    }
    FillWallCurves(WallDeflections, false);
    DrawDiagramAxes();
    PlotDiagramCurves();
    // Where the stage drawn goes on from the previous stage's shape, the
    // view says so as the pages do.
    DiagramNote = envelope ? std::string() : DeflectionHeldLine(CurrentStageOrdinal);
    if (SectionCanvas && !DiagramNote.empty()) PrintBesideWall(*SectionCanvas, DiagramNote);
}

namespace {
// The full scale chosen from the largest value plotted.
Single AutomaticFullScale(Single maxValue) {
    static constexpr Single kSeries[] = {10, 20, 50, 100, 200, 500, 1000, 5000, 10000};
    if (maxValue >= 10000) return maxValue;
    for (Single f : kSeries)
        if (f > maxValue) return f;
    return 10;
}
}  // namespace

void DrawDiagramAxes() {
    if (!SectionCanvas) return;
    Canvas& c = *SectionCanvas;
    const double L = DrawingLeft, R = DrawingRight, C = DrawingCentreX;
    const double T = DrawingTop, B = DrawingBottom;

    c.SetColour(kGrey);
    c.SetWidth(1);
    c.SetStyle(PenStyle::Dotted);
    const double w = R - L;
    for (int j = 1; j <= 4; ++j) c.Line(L + j * w / 10, T, L + j * w / 10, B);
    for (int j = 1; j <= 4; ++j) c.Line(C + j * w / 10, T, C + j * w / 10, B);
    c.Line(C, T, C, B);

    c.SetStyle(PenStyle::Solid);
    c.SetColour(kBlack);

    // A full scale set by hand is kept; one never chosen yet (or not a
    // usable number) falls back to the automatic rule.
    if (IsSet(AutoScale) || !(FullScale > 0) || !std::isfinite(FullScale))
        FullScale = AutomaticFullScale(PlotMaxValue);

    // The right-hand label ends at the frame's edge, so a scale of five or
    // more figures shows whole instead of running off the picture.
    const std::string label = PictureNumber(FullScale);
    c.Text(R - c.TextWidth(label), T - 300, label);
    c.Text(L, T - 300, label);
    c.Text(C - 20, T - 300, "0");

    // Level lines at whole metres, about ten over the section's height.
    const double step = std::floor((SectionTopLevel - SectionBottomLevel) / 10.0) + 1.0;
    double level = std::floor(SectionTopLevel);
    double y = T + (SectionTopLevel - level) * SectionScale;
    if (step >= 1 && SectionScale > 0) {
        while (y <= B) {
            c.SetColour(kGrey);
            c.SetStyle(PenStyle::Dotted);
            c.Line(L, y, R, y);
            c.SetColour(kBlack);
            c.Text(50, y - 120, PictureNumber(static_cast<Single>(level)));
            level -= step;
            y += step * SectionScale;
        }
    }

    c.SetStyle(PenStyle::Solid);
    c.SetColour(kGrey);
    c.SetWidth(1);
    c.Line(L, T, R, T);
    c.Line(R, T, R, B);
    c.Line(R, B, L, B);
    c.Line(L, B, L, T);
    c.SetColour(kBlack);
}

void PlotDiagramCurves() {
    if (!SectionCanvas) return;
    Canvas& c = *SectionCanvas;
    if (!(FullScale > 0) || !std::isfinite(FullScale)) return;
    const double C = DrawingCentreX;
    const double r = (DrawingRight - C) / FullScale;
    const int points = std::min<int>(PlotPointCount, PlotValues.LastCol());
    const int curves = std::min<int>(PlotCurveCount, std::min(PlotValues.LastRow(), 4));
    if (points >= 1) {
        for (int i = 1; i <= curves; ++i) {
            c.SetColour(FromLong(CurveColours[i]));
            c.SetWidth(CurveWidths[i]);
            c.SetStyle(PenStyle::Solid);
            double y = DrawingTop + (SectionTopLevel - PlotValues(0, 1)) * SectionScale;
            if (y >= 32767) y = 0;
            c.MoveTo(C + r * PlotValues(i, 1), y);
            for (int k = 2; k <= points; ++k)
                c.LineTo(C + r * PlotValues(i, k), DrawingTop + (SectionTopLevel - PlotValues(0, k)) * SectionScale);
        }
    }
    c.SetWidth(1);
}

// ---------------------------------------------------------------------------
// The view controls

void DrawListClick() {
    if (IsSet(SuppressEvents)) return;
    ScaleUpDownEnabled = DrawListIndex != 0;
    AutoScale = kTrue;
    RedrawSection();
}

void EnvelopeCheckClick() { RedrawSection(); }

void ScaleUpDownDownClick() {
    static constexpr Single kFrom[] = {10, 20, 50, 100, 200, 500, 1000, 5000};
    static constexpr Single kTo[] = {20, 50, 100, 200, 500, 1000, 5000, 10000};
    bool stepped = false;
    for (std::size_t i = 0; i < std::size(kFrom); ++i) {
        if (FullScale == kFrom[i]) {
            FullScale = kTo[i];
            stepped = true;
            break;
        }
    }
    if (!stepped) {
        // Doubling without bound would leave the numbers behind: the scale
        // stops growing where a single-precision value would overflow.
        const Single doubled = FullScale * 2;
        if (std::isfinite(doubled)) FullScale = doubled;
        else platform::Beep();
    }
    AutoScale = kFalse;
    RedrawSection();
}

void ScaleUpDownUpClick() {
    static constexpr Single kFrom[] = {10, 20, 50, 100, 200, 500, 1000, 5000, 10000};
    static constexpr Single kTo[] = {5, 10, 20, 50, 100, 200, 500, 1000, 5000};
    bool stepped = false;
    for (std::size_t i = 0; i < std::size(kFrom); ++i) {
        if (FullScale == kFrom[i]) {
            FullScale = kTo[i];
            stepped = true;
            break;
        }
    }
    if (!stepped) {
        if (FullScale >= 10) FullScale = std::floor(FullScale / 2);
        else platform::Beep();
    }
    AutoScale = kFalse;
    RedrawSection();
}
