/*
 * Builds and runs the soils library part of the geometry tab. BuildSoilsLibraryControls must come
 * first: it keeps the tab host, makes the buttons beside the library grid and connects their
 * clicks to the soil routines, which get grid rows and callbacks. LibraryBtnClick then switches
 * between two layouts by moving the shared buttons and showing or hiding the library controls.
 * Library contents flow one way, from LibraryGridShown into the grid through ShowLibraryGrid,
 * which is also installed as the LoadLibraryGrid hook.
 */
#include "input/ui/soilslibrary_window.h"

#include <QDropEvent>
#include <QEvent>
#include <QPointer>
#include <QPushButton>

#include "input/soilgenerator.h"
#include "input/soilslibrary.h"
#include "input/soilsgrid.h"
#include "input/ui/geometry_tab.h"
#include "input/ui/soilgenerator_dialog.h"
#include "input/ui/soils_dialogs.h"
#include "platform/platform.h"
#include "platform/qt/flexgrid.h"
#include "platform/qt/tabhost.h"
#include "platform/qt/twips.h"

namespace {

// Not owned. Null until BuildSoilsLibraryControls runs, and LibraryBtnClick does nothing while it
// is null; the host must outlive the buttons that use it.
TabHost* g_host = nullptr;
QPointer<QWidget> g_page;

// The two arrangements of the soils area, in twips.
constexpr double kGridHeightClosed = 4480, kButtonsTopClosed = 4980;
constexpr double kGridHeightOpen = 2685, kButtonsTopOpen = 3180;

// A drop on the library grid only marks the library changed.
class DropWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    // Drag enter, drag move and drop events all derive from QDropEvent, so one cast serves the
    // three. Returning true keeps the event from the grid's own drop handling, which could
    // otherwise change its cells; other events pass through.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            static_cast<QDropEvent*>(event)->acceptProposedAction();
            return true;
        }
        if (event->type() == QEvent::Drop) {
            static_cast<QDropEvent*>(event)->acceptProposedAction();
            LibraryGridDragDrop();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

QPushButton* button(QWidget* page, TabHost& host, const char* caption, const char* name, double left, double top,
                    double width) {
    auto* b = new QPushButton(caption, page);
    b->setObjectName(name);
    host.PlaceOnTab(b, left, top, width, 330);
    return b;
}

// The rows of the soils grid "Delete soil" would delete, shown selected
// while the question is up.
void markProjectSelection(bool on) {
    const GeometryTabControls& c = GeometryTab();
    FlexGrid* g = c.SoilsGrid;
    if (!g) return;
    if (on) {
        const int row = g->Row();
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setSelectionMode(QAbstractItemView::MultiSelection);
        g->clearSelection();
        // With both views shown a soil takes two rows, an odd one followed by an even one, and
        // either may be current. Row 4 gives first = 3 and last = 4; row 3 gives the same pair. In
        // the other views only the current row is marked.
        const int first = SoilsGridView == sgvBoth ? row - (row % 2 == 0 ? 1 : 0) : row;
        const int last = SoilsGridView == sgvBoth ? first + 1 : row;
        // The range test drops the heading row and a second row past the end. selectRow counts
        // from the first row below the fixed ones, so with one fixed row, grid row 3 is its row 2.
        for (int r = first; r <= last; ++r)
            if (r >= 1 && r < g->Rows()) g->selectRow(r - g->FixedRows());
        if (c.LibraryGrid) c.LibraryGrid->clearSelection();
    } else {
        // Back to single-cell selection. The selection is cleared while several rows may still be
        // selected, and setting the current row to itself afterwards shows the current cell again.
        g->clearSelection();
        g->setSelectionBehavior(QAbstractItemView::SelectItems);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->SetRow(g->Row());
    }
    g->Refresh();
}

}  // namespace

void ShowLibraryGrid() {
    FlexGrid* g = GeometryTab().LibraryGrid;
    if (!g) return;
    const LibraryGridContents& s = LibraryGridShown;
    // At least the heading row stays when there are no contents. The loop starts at row 1, so
    // headings are never overwritten here.
    g->SetRows(std::max(s.Rows, 1));
    for (int r = 1; r < s.Rows; ++r)
        for (int c = 0; c < kLibraryGridCols; ++c)
            g->SetTextMatrix(r, c, s.Cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
    g->Refresh();
}

void LibraryBtnClick() {
    GeometryTabControls& c = GeometryTab();
    if (!g_host || !c.LibraryGrid || !c.SoilsGrid) return;
    // Read before anything is changed, because every step below takes its direction from it. The
    // second click finds the grid visible and closes it.
    const bool open = !c.LibraryGrid->isVisible();
    SetTwipsHeight(c.SoilsGrid, open ? kGridHeightOpen : kGridHeightClosed);
    // These four buttons stand below the soils grid in both layouts, so they move with its height.
    // The two copy buttons have one position and are only shown or hidden.
    for (QPushButton* b : {c.SoilsGenBtn, c.SoilsInsertBtn, c.SoilsDeleteBtn, c.LibraryBtn})
        g_host->SetTopOnTab(b, open ? kButtonsTopOpen : kButtonsTopClosed);
    c.LibraryGrid->setVisible(open);
    c.SoilToLibraryBtn->setVisible(open);
    c.SoilToProjectBtn->setVisible(open);
    (open ? c.LibraryGrid : c.SoilsGrid)->setFocus(Qt::OtherFocusReason);
}

void BuildSoilsLibraryControls(TabHost& host) {
    GeometryTabControls& c = GeometryTab();
    g_host = &host;
    // The buttons go on the library grid's own page, so both share one coordinate system. Without
    // that grid nothing is built, and LibraryBtnClick stops at its own test for the grid.
    QWidget* page = c.LibraryGrid ? c.LibraryGrid->parentWidget() : nullptr;
    if (!page) return;
    g_page = page;
    c.SoilsDeleteBtn = button(page, host, "Delete soil", "SoilsDeleteBtn", 1480, kButtonsTopClosed, 1300);
    c.SoilsGenBtn = button(page, host, "Soils Generator", "SoilsGenBtn", 2840, kButtonsTopClosed, 1400);
    c.LibraryBtn = button(page, host, "Soils Library", "LibraryBtn", 4300, kButtonsTopClosed, 1340);
    // Made at the height of the open layout and hidden below, so opening the library needs no move
    // for them.
    c.SoilToLibraryBtn = button(page, host, "Copy soil to library", "SoilToLibraryBtn", 5700, kButtonsTopOpen, 1900);
    c.SoilToProjectBtn = button(page, host, "Copy soil to project", "SoilToProjectBtn", 7680, kButtonsTopOpen, 2140);
    c.SoilToLibraryBtn->hide();
    c.SoilToProjectBtn->hide();
    c.LibraryGrid->hide();

    FlexGrid* lib = c.LibraryGrid;
    lib->setAcceptDrops(true);
    // An item view receives drag events through its viewport, so the viewport must accept drops
    // and carry the filter. The watcher is a child of the grid and is deleted with it.
    lib->viewport()->setAcceptDrops(true);
    lib->viewport()->installEventFilter(new DropWatcher(lib));
    // Focus decides the copy direction: in the library only copying to the project can be enabled,
    // and then only if LibraryGridGotFocus allows it.
    QObject::connect(lib, &FlexGrid::GotFocus, lib, [] {
        const bool canCopy = LibraryGridGotFocus();
        GeometryTab().SoilToProjectBtn->setEnabled(canCopy);
        GeometryTab().SoilToLibraryBtn->setEnabled(false);
    });

    QObject::connect(c.LibraryBtn, &QPushButton::clicked, page, [] { LibraryBtnClick(); });
    QObject::connect(c.SoilToProjectBtn, &QPushButton::clicked, page, [] {
        FlexGrid* g = GeometryTab().LibraryGrid;
        CopySoilToProject(g->Row(), g->Rows(), [] { ShowSoilLevelPrompt(); });
    });
    QObject::connect(c.SoilToLibraryBtn, &QPushButton::clicked, page, [] {
        FlexGrid* g = GeometryTab().SoilsGrid;
        CopySoilToLibrary(g->Row());
        g->setFocus(Qt::OtherFocusReason);
    });
    // Both current rows are passed, and DeleteSoil also gets markProjectSelection to switch the
    // row marking on and off.
    QObject::connect(c.SoilsDeleteBtn, &QPushButton::clicked, page, [] {
        const GeometryTabControls& t = GeometryTab();
        DeleteSoil(t.SoilsGrid->Row(), t.LibraryGrid->Row(), markProjectSelection);
    });
    QObject::connect(c.SoilsGenBtn, &QPushButton::clicked, page, [] {
        // Focus returns to the soils grid only when the call reports true; otherwise it is left
        // where it is.
        if (SoilsGenBtnClick([] { ShowSoilGenerator(); }, [] { ShowSoilLevelPrompt(); }))
            if (FlexGrid* g = GeometryTab().SoilsGrid) g->setFocus(Qt::OtherFocusReason);
    });

    // The hook lets code without access to the widgets refresh the grid. The direct call then
    // shows what LibraryGridShown holds already.
    Ui().LoadLibraryGrid = [] { ShowLibraryGrid(); };
    ShowLibraryGrid();
}
