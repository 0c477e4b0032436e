// What the main window's core code keeps between events: the result
// diagrams' plotting state, the "Envelope" box and the tab the tab controller
// returns to. One instance;
// built afresh at program start (File New keeps it).
#pragma once

#include <array>
#include <vector>

#include "model/appstate.h"
#include "model/vbtypes.h"

class Canvas;

// PlotValues(row, column): row 0 the level of each point (m), rows 1..4 the
// curves; columns 1..PlotPointCount in use.
struct PlotTable {
    void Create(int lastRow, int lastCol);
    Single& operator()(int row, int col);
    Single operator()(int row, int col) const;
    int LastRow() const { return rows_ - 1; }
    int LastCol() const { return cols_ - 1; }

private:
    int rows_ = 0, cols_ = 0;
    std::vector<Single> cells_;
};

struct MainWindowState {
    // The "Envelope" box beside the picture: 0 clear, any other value ticked.
    Integer EnvelopeCheckValue = 0;
    PlotTable PlotValues{};
    Integer PlotPointCount = 0;
    Integer PlotCurveCount = 0;
    Single PlotMaxValue = 0;
    std::array<Long, 5> CurveColours{};  // RGB as red + 256 green + 65536 blue; entry 0 not used
    std::array<Integer, 5> CurveWidths{};  // pixels; entry 0 not used
    // The canvas, the project revision and the wall results the section was
    // last drawn on and from.
    const Canvas* SectionDrawnOn = nullptr;
    Revision SectionDrawnFrom = kNoRevision;
    Revision SectionResultsFrom = kNoRevision;
    // The canvas's size (twips) when the section was drawn: a picture box
    // resized while hidden is blank until drawn again.
    double SectionDrawnWidth = 0;
    double SectionDrawnHeight = 0;
};

extern MainWindowState MainWindow;

inline Integer& EnvelopeCheckValue = MainWindow.EnvelopeCheckValue;
inline PlotTable& PlotValues = MainWindow.PlotValues;
inline Integer& PlotPointCount = MainWindow.PlotPointCount;
inline Integer& PlotCurveCount = MainWindow.PlotCurveCount;
inline Single& PlotMaxValue = MainWindow.PlotMaxValue;
inline std::array<Long, 5>& CurveColours = MainWindow.CurveColours;
inline std::array<Integer, 5>& CurveWidths = MainWindow.CurveWidths;
inline const Canvas*& SectionDrawnOn = MainWindow.SectionDrawnOn;
inline Revision& SectionDrawnFrom = MainWindow.SectionDrawnFrom;
inline Revision& SectionResultsFrom = MainWindow.SectionResultsFrom;
inline double& SectionDrawnWidth = MainWindow.SectionDrawnWidth;
inline double& SectionDrawnHeight = MainWindow.SectionDrawnHeight;

