// The state of a report run and of the drawing being output: the device
// and page model of the output layer, the report's current line, stage and
// frame, the diagrams' curves, the drawing scale, the DXF pen and the export
// files chosen last. One instance; built afresh at program start.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/catalogues.h"
#include "model/vbtypes.h"

class DxfTarget;

// The box a printed text takes on the page.
struct PrintedTextBox {
    Single x1, y1, x2, y2;
};

// A section of a report run that printed why it could not be designed in
// place of its pages: the page's title and the reason it printed.
struct NotDesignedSection {
    std::string title, reason;
};

struct ReportRunState {
    // The target of every call, read when the call is made.
    Integer OutputDevice = 0;
    // Page model of a report run (millimetres unless stated).
    Single ReportFontSize = 0;  // points, chosen by the font fit
    Single ColumnWidth = 0;  // width of one text column
    Single ColumnCount = 0;  // text columns across the text area
    Single LineHeight = 0;  // height of one text line (the printer's)
    Integer LinesPerPage = 0;  // text lines on a page
    Integer PageCount = 0;  // the page being formed (0 before the first)
    Integer PageEstimate = 0;  // expected pages of the run, for the progress bar
    Single TextAlign = 0;  // 0 left, 0.5 centred, 1 right
    Flag AbortPrinting = kFalse;  // -1 stops the report run after the current section
    Single PenX = 0;  // the current point, margins included
    Single PenY = 0;
    Single ReportLine = 0;  // current text line of the page being formed
    Integer ReportStageRef = 0;  // stage number of the analysed stage being printed
    Integer ReportFrame = 0;  // frame being printed by the frame loops
    Flag StageDiagramMode = kFalse;  // -1 while the stage diagram page draws
    bool FullReportRunning = false;  // a report run is drawing its pages (never a run inside a run)
    // The sections of this run that printed why they could not be designed, in print order.
    std::vector<NotDesignedSection> SectionsNotDesigned{};
    int ValuesNotDetermined = 0;  // values of this run's pages that printed as not determined
    // Plotter buffers: row 0 the levels of the points, rows 1..4 the curves,
    // columns 1..ReportPlotPointCount.
    std::vector<std::vector<Single>> ReportPlotData{};
    Integer ReportPlotPointCount = 0;
    Integer ReportPlotCurveCount = 0;
    std::array<Single, 3> ReportPlotAxisMax{};  // 1..2; 0 the axis is not drawn
    std::array<Single, 5> ReportPlotCurveAxis{};  // 1..4
    std::array<Integer, 5> ReportPlotCurvePen{};  // 1..4
    Double DrawingScale = 0;  // N of the scale 1 to N: real mm per drawn mm; 1 in a DXF file
    Single VerticalScale = 0;  // page mm per metre on the report wall diagrams
    Single DrawingExtentDown = 0;  // real mm down the page that PrintDrawing fits
    Single DrawingExtentAcross = 0;  // real mm across the page
    // What PrintDrawing draws and the preview window shows: 0 the report pages,
    // -1 the cross section through the wall, -2 the plan on the wall layout,
    // n >= 1 the plan of frame n.
    Integer DrawingKind = 0;
    // Set while PrintDrawing draws a drawing of its own on a page: fitted to
    // the page and printed with no stated scale, it may draw itself smaller
    // to leave room under it for its key.
    bool DrawingFitsPage = false;
    std::string DxfLayer = "0";  // layer of every entity
    std::string DxfLineType{};  // line type of the following entities; empty: none
    Single DxfTextHeight = 200;  // height of every TEXT record
    DxfTarget* OpenDxfTarget = nullptr;  // the DXF file being written; null between exports
    std::string BitmapFileName{};  // the last bitmap export's file, as chosen
    std::string DxfFileName{};  // the last DXF export's file, as chosen
    // The report page (from 1) shown in the tab's preview and the large preview.
    Integer PreviewPage = 1;
    bool PrintingTabRunGoing = false;  // the Printing tab's command has a run going
    // Page millimetres per metre of frame for the frame plan and the frame
    // force-diagram pages: 1000 / DrawingScale for a drawing at a stated scale,
    // fitted to the window of the frame page by PrintFramePage.
    Single ReportFrameScale = 0;
    // The waling section of the frame in hand, as the cross section draws it.
    SteelSection DrawnSection{};
    bool BriefRunning = false;  // the brief printout is printing
    // The cofferdam cross section's sizes of marks, hatching, offsets and
    // text are page millimetres times SectionUnit: 1 on paper; in a DXF file,
    // drawn at scale 1, the real millimetres a page millimetre stands for at
    // the scale the report prints the section, so that the file looks as the
    // page does, at full size.
    Single SectionUnit = 1;
    // How far a text is put down in a DXF file, whose texts stand on their
    // insertion point where the page's hang from it: one text height.
    Single SectionTextDrop = 0;
    // The boxes of the texts the cross section has printed, so that a later
    // one is not printed over them.
    std::vector<PrintedTextBox> SectionTexts{};
    // The page the slip grid section began, while the stage data may still
    // follow it there; 0 otherwise.
    Integer SlipGridPage = 0;
};

extern ReportRunState ReportRun;

inline Single& SectionUnit = ReportRun.SectionUnit;
inline Single& SectionTextDrop = ReportRun.SectionTextDrop;
inline std::vector<PrintedTextBox>& SectionTexts = ReportRun.SectionTexts;
inline Integer& SlipGridPage = ReportRun.SlipGridPage;

inline Integer& OutputDevice = ReportRun.OutputDevice;
inline Single& ReportFontSize = ReportRun.ReportFontSize;
inline Single& ColumnWidth = ReportRun.ColumnWidth;
inline Single& ColumnCount = ReportRun.ColumnCount;
inline Single& LineHeight = ReportRun.LineHeight;
inline Integer& LinesPerPage = ReportRun.LinesPerPage;
inline Integer& PageCount = ReportRun.PageCount;
inline Integer& PageEstimate = ReportRun.PageEstimate;
inline Single& TextAlign = ReportRun.TextAlign;
inline Flag& AbortPrinting = ReportRun.AbortPrinting;
inline Single& PenX = ReportRun.PenX;
inline Single& PenY = ReportRun.PenY;
inline Single& ReportLine = ReportRun.ReportLine;
inline Integer& ReportStageRef = ReportRun.ReportStageRef;
inline Integer& ReportFrame = ReportRun.ReportFrame;
inline Flag& StageDiagramMode = ReportRun.StageDiagramMode;
inline bool& FullReportRunning = ReportRun.FullReportRunning;
inline std::vector<std::vector<Single>>& ReportPlotData = ReportRun.ReportPlotData;
inline Integer& ReportPlotPointCount = ReportRun.ReportPlotPointCount;
inline Integer& ReportPlotCurveCount = ReportRun.ReportPlotCurveCount;
inline std::array<Single, 3>& ReportPlotAxisMax = ReportRun.ReportPlotAxisMax;
inline std::array<Single, 5>& ReportPlotCurveAxis = ReportRun.ReportPlotCurveAxis;
inline std::array<Integer, 5>& ReportPlotCurvePen = ReportRun.ReportPlotCurvePen;
inline Double& DrawingScale = ReportRun.DrawingScale;
inline Single& VerticalScale = ReportRun.VerticalScale;
inline Single& DrawingExtentDown = ReportRun.DrawingExtentDown;
inline Single& DrawingExtentAcross = ReportRun.DrawingExtentAcross;
inline Integer& DrawingKind = ReportRun.DrawingKind;
inline bool& DrawingFitsPage = ReportRun.DrawingFitsPage;
inline std::string& DxfLayer = ReportRun.DxfLayer;
inline std::string& DxfLineType = ReportRun.DxfLineType;
inline Single& DxfTextHeight = ReportRun.DxfTextHeight;
inline DxfTarget*& OpenDxfTarget = ReportRun.OpenDxfTarget;
inline std::string& BitmapFileName = ReportRun.BitmapFileName;
inline std::string& DxfFileName = ReportRun.DxfFileName;
inline Integer& PreviewPage = ReportRun.PreviewPage;
inline bool& PrintingTabRunGoing = ReportRun.PrintingTabRunGoing;
inline Single& ReportFrameScale = ReportRun.ReportFrameScale;
inline SteelSection& DrawnSection = ReportRun.DrawnSection;
inline bool& BriefRunning = ReportRun.BriefRunning;

