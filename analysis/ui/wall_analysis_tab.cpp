/*
 * Builds the wall analysis page and fills it from the analysis results, keeping no results of its
 * own. The builder makes the widgets and installs two hooks in Ui(), through which the running
 * analysis writes headings and rows into the results grid. Loading the tab first brings the
 * analysis up to date, then lays out the grid and the frame, and fills the table last. A click in
 * the results grid or on a detail button leads to the same table fill, which reads the chosen
 * stage and the detail button afresh. The tab must be built before the loaders and click handlers
 * have any effect; until then they return at once.
 */
#include "analysis/ui/wall_analysis_tab.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <algorithm>

#include "analysis/analysis.h"
#include "analysis/calctable.h"
#include "model/appstate.h"
#include "model/records.h"
#include "platform/platform.h"
#include "platform/qt/flexgrid.h"
#include "platform/qt/tabhost.h"
#include "platform/qt/tabwidgets.h"
#include "platform/qt/twips.h"

namespace {

// Used for the first placing and again when the frame is moved to the right edge, so both layouts
// work from one width.
constexpr double kTableFrameWidth = 8355;
constexpr double kTableFrameHeight = 4875;

WallAnalysisControls g_controls;
// The tab set the controls stand on; they go with their window.
QPointer<QTabWidget> g_tabs;

// The tab set is tested first: its QPointer turns null when Qt deletes the widget, while the plain
// pointers in g_controls keep their old values. DetailOpt is filled after both grids and the frame
// exist, so a true result covers those too.
bool Built() { return g_tabs && g_controls.DetailOpt[0]; }

// The stability column's width: its widest text, ">100.00", whole in the
// grid's font with the cell's padding; 650 twips cut it to ">100...".
double FactorColumnTwips(const FlexGrid* g) {
    const QFontMetrics fm(g->font());
    return std::max(650.0, PixelsToTwips(fm.horizontalAdvance(QStringLiteral(">100.00")) + 8));
}

}  // namespace

WallAnalysisControls& WallAnalysisTab() { return g_controls; }

void BuildWallAnalysisTab(TabHost& host, QWidget* page, std::function<void()> printBrief) {
    WallAnalysisControls& c = g_controls;
    // Drops the pointers of an earlier window, so that Built() stays false until the new detail
    // buttons are stored.
    c = WallAnalysisControls{};
    g_tabs = host.MainTabs;
    using tabwidgets::Column;
    const auto R = FlexGrid::Align::Right;

    c.AnalysisGrid = tabwidgets::NamedGrid(page, "AnalysisGrid");
    c.TableFrame = new QGroupBox("Table of pressures and wall forces", page);
    c.TableFrame->setObjectName("TableFrame");
    c.CalcGrid = tabwidgets::NamedGrid(c.TableFrame, "CalcGrid");
    host.PlaceOnTab(c.AnalysisGrid, 120, 420, 6675, 4395);
    host.PlaceOnTab(c.TableFrame, 6780, 360, kTableFrameWidth, kTableFrameHeight);
    // Placed relative to TableFrame, its parent, so the table moves along when the loader shifts
    // the frame.
    SetTwipsGeometry(c.CalcGrid, 60, 240, 8205, 3825);

    FlexGrid* g = c.AnalysisGrid;
    g->SetRows(2);
    g->SetCols(5);
    tabwidgets::DoubleHeadingRow(g);
    tabwidgets::SetColumns(g, {{"Stage ref.", 800, R},
                               {"Stability FOS", 800, R},
                               {"Required toe level", 800, R},
                               {"Maximum bending", 800, R},
                               {"Maximum shear", 800, R}});
    g = c.CalcGrid;
    g->SetRows(2);
    tabwidgets::DoubleHeadingRow(g);
    g->SetCols(12);
    tabwidgets::SetColumns(g, {{"Calc. level", 750, R},
                               {"Active vertical", 650, R},
                               {"Active earth", 650, R},
                               {"Active water", 650, R},
                               {"Passive vertical", 650, R},
                               {"Passive earth", 650, R},
                               {"Passive water", 650, R},
                               {"Nett total", 650, R},
                               {"Bend. moment", 650, R},
                               {"Shear force", 650, R},
                               {"Deflect (mm)", 650, R},
                               {"Stability FOS", 650, R}});
    // Replaces the 650 given just above. LoadCalcGrid sets this width again, because the last
    // column can change its number.
    g->SetColWidth(11, FactorColumnTwips(g));

    // What the letters in front of a level say about its active pressure.
    auto* legend = new QLabel("t  water-filled tension crack    w  minimum water pressure    m  minimum fluid pressure",
                              c.TableFrame);
    legend->setObjectName("MarkerLable");
    SetTwipsGeometry(legend, 120, 4080, 8100, 255);

    auto* normal = new QRadioButton("Normal detail (1m spacing)", c.TableFrame);
    normal->setObjectName("DetailOpt0");
    auto* increased = new QRadioButton("Increased detail", c.TableFrame);
    increased->setObjectName("DetailOpt1");
    // Sharing a parent makes the two buttons exclude each other. Checking one from code does not
    // emit clicked, so this never starts a table fill.
    normal->setChecked(true);
    SetTwipsGeometry(normal, 120, 4350, 2600, 300);
    SetTwipsGeometry(increased, 2760, 4350, 1800, 300);
    c.DetailOpt = {normal, increased};
    auto* note = new QLabel(" To display a different stage click on the results display on the left of this tab.",
                            c.TableFrame);
    note->setObjectName("NoteLable");
    SetTwipsGeometry(note, 4560, 4330, 3700, 480);
    note->setWordWrap(true);
    c.NoteLable = note;

    auto* brief = new QPushButton("Print brief data and results", page);
    brief->setObjectName("PrintBriefBtn");
    host.PlaceOnTab(brief, 120, 4875, 2400, 330);
    c.PrintBriefBtn = brief;
    // With the page as context the connection ends with the page. An empty function is allowed and
    // makes the button do nothing.
    QObject::connect(brief, &QPushButton::clicked, page, [printBrief = std::move(printBrief)] {
        if (printBrief) printBrief();
    });

    QObject::connect(c.AnalysisGrid, &FlexGrid::Click, page, [] { AnalysisGridClick(); });
    for (QRadioButton* b : c.DetailOpt) QObject::connect(b, &QRadioButton::clicked, page, [] { DetailOptClick(); });

    // The analysis fills the results grid as it goes: its shape and headings
    // first, then a row per analysed stage.
    Ui().AnalysisGridChanged = [] {
        FlexGrid* AnalysisGrid = g_controls.AnalysisGrid;
        if (!AnalysisGrid) return;
        // Keeps room for the heading and one row, and for the five columns set up at building:
        // with AnalysisGridRows 0 the grid still gets 2 rows.
        AnalysisGrid->SetRows(std::max<int>(AnalysisGridRows, 2));
        AnalysisGrid->SetCols(std::max<int>(AnalysisGridCols, 5));
        std::vector<std::string> heads = ResultHeadingTexts();
        for (int c = 0; c < static_cast<int>(heads.size()) && c < AnalysisGrid->Cols(); ++c) {
            AnalysisGrid->SetTextMatrix(0, c, heads[c]);
            // Columns 0 to 4 keep the width and alignment given at building; only the further ones
            // need them here.
            if (c >= 5) {
                AnalysisGrid->SetColWidth(c, kAnalysisGridColumnWidth);
                AnalysisGrid->SetColAlignment(c, FlexGrid::Align::Right);
            }
        }
    };
    Ui().ShowResultRow = [](int ordinal) {
        FlexGrid* AnalysisGrid = g_controls.AnalysisGrid;
        // Row 0 holds the headings, so results start at ordinal 1.
        if (ordinal < 1 || !AnalysisGrid) return;
        // Rows count from 0: ordinal 4 in a grid of 4 rows needs a fifth.
        if (ordinal >= AnalysisGrid->Rows()) AnalysisGrid->SetRows(ordinal + 1);
        std::vector<std::string> cells = ResultRowTexts(ordinal);
        for (int c = 0; c < static_cast<int>(cells.size()) && c < AnalysisGrid->Cols(); ++c)
            AnalysisGrid->SetTextMatrix(ordinal, c, cells[c]);
    };
}

void LoadWallAnalysisTab() {
    if (!Built()) return;
    BringWallAnalysisUpToDate();
    // The analysis may have reloaded the window meanwhile; it may be gone.
    if (!Built()) return;
    WallAnalysisControls& c = g_controls;
    // Without analysed stages only the heading row is left.
    if (AnalysedStageCount == 0) c.AnalysisGrid->SetRows(1);

    // Up to three props the grid and the table keep their design places;
    // with more, the table moves to the right edge and the grid takes the rest.
    if (ProjectHeader.PropCount <= 3) {
        SetTwipsWidth(c.AnalysisGrid, 6675);
        SetTwipsLeft(c.TableFrame, 6780);
    } else {
        // With a tab set 18000 twips wide the frame starts at 18000 - 8355 - 120 = 9525 and the
        // grid becomes 18000 - 8355 - 300 = 9345 wide. Below 9255 the grid stays at 600.
        const double tabs = TwipsWidth(g_tabs);
        SetTwipsLeft(c.TableFrame, tabs - kTableFrameWidth - 120);
        SetTwipsWidth(c.AnalysisGrid, std::max(600.0, tabs - kTableFrameWidth - 300));
    }
    LoadCalcGrid();
}

void LoadCalcGrid() {
    if (!Built()) return;
    FlexGrid* g = g_controls.CalcGrid;
    g_controls.TableFrame->setTitle(QString::fromStdString(CalcTableCaption()));

    const int cols = CalcTableColumnCount();
    g->SetCols(cols);
    const std::vector<std::string> heads = CalcTableHeadings();
    for (int c = 0; c < cols && c < static_cast<int>(heads.size()); ++c) g->SetTextMatrix(0, c, heads[c]);
    // Column 10 is the stability column without deflections, the deflections' with them.
    for (int c = 10; c < cols - 1; ++c) g->SetColWidth(c, 650);
    // The stability column is the last one: with 12 columns the loop above sets column 10 and this
    // sets 11; with 11 columns the loop does nothing and this sets 10.
    g->SetColWidth(cols - 1, FactorColumnTwips(g));
    g->SetColAlignment(cols - 1, FlexGrid::Align::Right);

    const std::vector<int> levels = CalcTableLevels(g_controls.DetailOpt[1]->isChecked());
    // One row more for the headings, so levels[i] goes to row i + 1; an empty list leaves the
    // headings alone.
    g->SetRows(static_cast<int>(levels.size()) + 1);
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
        const std::vector<std::string> cells = CalcTableRowTexts(levels[i]);
        for (int c = 0; c < cols && c < static_cast<int>(cells.size()); ++c) g->SetTextMatrix(i + 1, c, cells[c]);
    }
    g->Refresh();

    // The results grid marks the stage the table shows; a table of another
    // stage or another project starts at its top.
    FlexGrid* results = g_controls.AnalysisGrid;
    if (TableStageOrdinal >= 1 && TableStageOrdinal < results->Rows() && results->Row() != TableStageOrdinal) {
        // The row is moved by code here, so the grid's signals are held back until the block ends.
        QSignalBlocker block(results);
        results->SetRow(TableStageOrdinal);
    }
    // Kept between calls, so switching the detail of the same stage leaves the scroll position to
    // the grid.
    static std::string shownProject;
    static int shownStage = -1;
    if (shownProject != ProjectPath || shownStage != TableStageOrdinal) {
        g->scrollToTop();
        shownProject = ProjectPath;
        shownStage = TableStageOrdinal;
    }
    // Last on purpose: events handled here may change the controls, and nothing after it uses
    // them.
    platform::YieldToEvents();
}

void AnalysisGridClick() {
    if (!Built()) return;
    FlexGrid* g = g_controls.AnalysisGrid;
    // The table is filled again only when the row is accepted as a stage; otherwise it stays as it
    // is.
    if (ChooseTableStage(g->Row(), g->Rows())) LoadCalcGrid();
}

// Needs no argument, as LoadCalcGrid reads the state of the "Increased detail" button itself.
void DetailOptClick() { LoadCalcGrid(); }

