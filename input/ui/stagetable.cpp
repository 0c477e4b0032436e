/*
 * Connects the stage grid to the stage data and lets its cells be edited in place. BuildStageTable
 * sets up the grid, two hidden editors and the event handlers, and must run before the other
 * functions are of use. A double click or key reaches openEditor, which asks the four-argument
 * EditStageCell what to open, remembers the cell and lays the text box or type list over it. What
 * the user enters goes to the stage routines with that remembered cell, while ShowStageGridCells
 * copies StageGridCells back into the grid.
 */
#include "input/ui/stagetable.h"

#include <QColor>
#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>
#include <string>

#include "analysis/stagemarks.h"
#include "input/stageedit.h"
#include "input/stagegenerator.h"
#include "input/stagegrid.h"
#include "input/ui/stagegenerator_dialog.h"
#include "model/appstate.h"
#include "model/listtexts.h"
#include "model/viewstate.h"
#include "platform/platform.h"
#include "platform/qt/celleditor.h"
#include "platform/qt/flexgrid.h"
#include "platform/qt/modal.h"
#include "platform/qt/tabhost.h"
#include "platform/qt/tabwidgets.h"
#include "platform/qt/twips.h"

namespace {

// Plain pointers to widgets owned by the host's client area; null until BuildStageTable has run.
StageTableControls g_controls;
QPointer<FlexGrid> g_grid;
QPointer<QWidget> g_client;
// The cell the open editor stores into.
int g_editRow = 0;
int g_editCol = 0;

void focusGrid() {
    if (g_grid) g_grid->setFocus(Qt::OtherFocusReason);
}

// Closes the open editor without storing what it holds: the cells it was
// opened on are being shown afresh, perhaps of another project.
void closeEditors() {
    CloseCellEditorUnstored(g_controls.StageText);
    CloseCellEditorUnstored(g_controls.StageList);
}

// Grid rows and columns count the fixed ones, the model's do not: with one of each fixed, cell (3,
// 1) is model index (2, 0). The result is mapped to the client area because the editors are its
// children, not the grid's.
QRect cellRectOnClient(int row, int col) {
    FlexGrid* g = g_grid;
    const QModelIndex index = g->model()->index(row - g->FixedRows(), col - g->FixedCols());
    const QRect r = g->visualRect(index);
    return QRect(g->viewport()->mapTo(g_client.data(), r.topLeft()), r.size());
}

void listClick(int item) {
    // The list stays open when StageListClick returns false, so another type can be chosen.
    if (StageListClick(g_editRow, item)) g_controls.StageList->hide();
}

// Events of the two editors.
class EditorEvents : public QObject {
public:
    explicit EditorEvents(QObject* parent) : QObject(parent) {
        editors_.enter = [](const std::string& typed) { return EnterStageValue(g_editRow, g_editCol, typed); };
        // Translates the stage code's answer into what the shared cell editor should do with the
        // list. Nothing leaves the switch and ends in PassOn, so keys without a meaning here keep
        // their normal effect.
        editors_.listKey = [](int key, int currentRow) {
            switch (StageListKeyDown(g_editRow, key, currentRow)) {
                case StageListKeyResult::Applied: return CellListKey::Hide;
                case StageListKeyResult::Refused: return CellListKey::Keep;
                case StageListKeyResult::Close: return CellListKey::HideAndFocusGrid;
                case StageListKeyResult::Nothing: break;
            }
            return CellListKey::PassOn;
        };
        editors_.focusGrid = focusGrid;
        editors_.focusGridBeforeEscape = true;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Filled in at each event, not in the constructor: BuildStageTable makes this object
        // before it assigns g_grid, so a copy taken then would miss the grid.
        editors_.text = g_controls.StageText;
        editors_.list = g_controls.StageList;
        editors_.grid = g_grid;
        return CellEditorEvent(watched, event, editors_);
    }

private:
    CellEditors editors_;
};

// Closes the stage-type list, its type unchanged, once the table moves
// under it: a wheel turned over the table scrolls its rows, and the area
// around a narrow window scrolls the table across, while the list stays
// where it was opened, over another row.
void closeListMoved() {
    QListWidget* l = g_controls.StageList;
    // Scrolling with the list closed must end here, or focusGrid would pull the focus away from
    // whatever has it.
    if (!l || l->isHidden()) return;
    CloseCellEditorUnstored(l);
    focusGrid();
}

class TableMoves : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Installed on the widget around the grid. When that widget moves the grid goes with it,
        // but the list, a child of the client area, does not.
        if (event->type() == QEvent::Move) closeListMoved();
        return QObject::eventFilter(watched, event);
    }
};

void openEditor(int keyCode) {
    FlexGrid* g = g_grid;
    if (!g) return;
    const int row = g->Row(), col = g->Col();
    // Kind says which editor fits the cell. For None the function returns before the remembered
    // cell is changed.
    StageEditorOpening e = ::EditStageCell(row, col, keyCode, g->TextMatrix(row, col));
    if (e.Kind == StageEditorKind::None) return;
    // The editors store into this cell and not into the grid's current one, which may change while
    // an editor is open.
    g_editRow = row;
    g_editCol = col;
    const QRect cell = cellRectOnClient(row, col);
    if (e.Kind == StageEditorKind::ValueText) {
        QLineEdit* t = g_controls.StageText;
        t->setFont(g->font());
        t->setGeometry(cell);
        t->setText(QString::fromStdString(e.Text));
        t->setSelection(e.SelStart, e.SelLength);
        // Without a selection the cursor has to be placed explicitly: SelStart 1 and SelLength 0
        // put it after the first character.
        if (e.SelLength == 0) t->setCursorPosition(e.SelStart);
        t->show();
        t->raise();
        t->setFocus(Qt::OtherFocusReason);
        return;
    }
    QListWidget* l = g_controls.StageList;
    l->setFont(g->font());
    // QRect's bottom() is the last pixel row inside the cell, so the list starts one below it: a
    // cell with top 40 and height 20 has bottom 59, and the list starts at 60.
    l->setGeometry(cell.left(), cell.bottom() + 1, cell.width() + TwipsToPixels(300), TwipsToPixels(2000));
    // Done before show(): the currentRowChanged handler ignores a hidden list, so preselecting the
    // present type does not count there as a choice.
    modal::SelectRow(l, e.ListIndex, listClick);
    l->show();
    l->raise();
    l->setFocus(Qt::OtherFocusReason);
}

void showGenerator() {
    // RunModal works on this local form, which is destroyed on return. AfterStageGenerator runs
    // however the form was closed, with Cancel too.
    AutoFillForm form(g_client ? g_client->window() : nullptr);
    modal::RunModal(form);
    AfterStageGenerator();
}

}  // namespace

StageTableControls& StageTable() { return g_controls; }

void EditStageCell(int keyCode) { openEditor(keyCode); }

void ShowStageGridCells(FlexGrid* StageGrid) {
    closeEditors();
    // The smaller of the grid's size and the array's, so that neither is indexed past its end.
    int rows = std::min(StageGrid->Rows(), kStageGridRows);
    int cols = std::min(StageGrid->Cols(), kStageGridCols);
    for (int r = 1; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const StageGridCell& cell = StageGridCells[r][c];
            StageGrid->SetTextMatrix(r, c, cell.Text);
            // Fixed columns get text but no colour. The other cells are set even when not grey, so
            // that grey left by earlier contents does not remain.
            if (c >= StageGrid->FixedCols())
                StageGrid->SetCellBackColor(r, c, cell.BackColour == GridColour::Grey
                                                      ? QColor(192, 192, 192)
                                                      : QColor());
        }
    // The row is set only if it lies in the grid and differs from the current one. Signals are
    // blocked so that RowColChange does not redraw the section for a move the program makes
    // itself; the column below is treated alike.
    if (StageGridRow >= 1 && StageGridRow < StageGrid->Rows() && StageGrid->Row() != StageGridRow) {
        QSignalBlocker block(StageGrid);
        StageGrid->SetRow(StageGridRow);
    }
    if (StageGridCol >= 1 && StageGridCol < StageGrid->Cols() && StageGrid->Col() != StageGridCol) {
        QSignalBlocker block(StageGrid);
        StageGrid->SetCol(StageGridCol);
    }
}

void BuildStageTable(TabHost& host) {
    // Starts with null pointers, then makes both editors as hidden children of the client area, so
    // that they can lie over the grid.
    g_controls = StageTableControls{};
    g_client = host.Client;
    g_controls.StageList = tabwidgets::HiddenList(host.Client, "StageList");
    auto* text = new QLineEdit(host.Client);
    text->setObjectName("StageText");
    text->hide();
    g_controls.StageText = text;
    auto* events = new EditorEvents(host.Client);
    text->installEventFilter(events);
    g_controls.StageList->installEventFilter(events);

    FlexGrid* g = host.StageGrid;
    g_grid = g;
    const auto R = FlexGrid::Align::Right, L = FlexGrid::Align::Left;
    // One heading row and 50 stages, with the stage number in the fixed column 0.
    g->SetRows(51);
    g->SetCols(10);
    g->SetFixedRows(1);
    tabwidgets::DoubleHeadingRow(g);
    g->SetFixedCols(1);
    for (int c = 0; c <= 9; ++c) {
        g->SetColWidth(c, 650);
        g->SetColAlignment(c, R);
    }
    // The stage type is text, so it overrides the width and right alignment the loop has just
    // given to all columns.
    g->SetColWidth(1, 2000);
    g->SetColAlignment(1, L);
    // The \r parts the two lines of a heading, for which DoubleHeadingRow has prepared row 0.
    const char* stageHeads[] = {"Stage\rnumber", "Stage type",    "Level\rm",  "Load\rvalue",
                                "Load\runits",   "Offset\rm",     "Width\rm",  "Length\rm",
                                "Height\rm",     "Angle\rdegrees"};
    for (int c = 0; c <= 9; ++c) g->SetTextMatrix(0, c, stageHeads[c]);
    g->SetRow(1);
    for (int r = 1; r <= 50; ++r) g->SetTextMatrix(r, 0, std::to_string(r));

    // LoadStageGrid first fills StageGridCells; only then can they be copied to the grid.
    Ui().LoadStageGrid = [g] {
        LoadStageGrid();
        ShowStageGridCells(g);
    };
    // Only the marks that changed: an editor open on another cell stays open.
    StageMarksChanged() = [g] {
        for (int r : FollowStageMarks())
            if (r < g->Rows()) g->SetTextMatrix(r, sgcNumber, StageGridCells[r][sgcNumber].Text);
    };
    // The window has already stored the new current cell by the time this
    // runs (its own handler was connected first). While the program itself
    // moves the cell it redraws the section where it needs to.
    QObject::connect(g, &FlexGrid::RowColChange, g, [] {
        if (!IsSet(SuppressEvents)) CallHook(Ui().RedrawSection);
    });

    // Editing: a double click on a cell, F2 or a typed character opens the
    // editor; a double click on the stage number toggles its mark.
    QObject::connect(g, &FlexGrid::DblClick, g, [] { openEditor(32); });
    // The vertical header numbers its sections without the fixed row: section 0 is grid row 1, the
    // first stage. Only the number cell is rewritten, and only if the mark was toggled.
    QObject::connect(g->verticalHeader(), &QHeaderView::sectionDoubleClicked, g, [g](int section) {
        const int row = section + g->FixedRows();
        if (ToggleStageMark(row)) g->SetTextMatrix(row, 0, StageGridCells[row][0].Text);
    });
    QObject::connect(g, &FlexGrid::KeyDown, g, [](QKeyEvent* e) {
        if (e->key() == Qt::Key_F2) {
            e->accept();
            openEditor(0);
            return;
        }
        const QString t = e->text();
        // Arrow keys and the like give no text, and Ctrl or Alt combinations are commands; both
        // are left unaccepted. A typed "5" passes on its code 53, so the editor can start with
        // that character.
        if (t.size() != 1 || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return;
        const ushort ch = t.at(0).unicode();
        if (ch == 9 || ch > 126) return;  // Tab moves between cells
        e->accept();
        openEditor(ch);
    });
    // Any scrolling shifts the cells under the open list, so both scroll bars lead to
    // closeListMoved.
    QObject::connect(g->verticalScrollBar(), &QScrollBar::valueChanged, g, closeListMoved);
    QObject::connect(g->horizontalScrollBar(), &QScrollBar::valueChanged, g, closeListMoved);
    // If the grid lies directly in the client area no watcher is needed: the list is a child of
    // the same widget and moves with it.
    if (QWidget* around = g->parentWidget(); around && around != host.Client)
        around->installEventFilter(new TableMoves(g));
    // The current row also changes while the list is filled or prepared before opening. Only a
    // change in the visible list is a choice by the user.
    QObject::connect(g_controls.StageList, &QListWidget::currentRowChanged, g, [](int item) {
        if (g_controls.StageList->isVisible()) listClick(item);
    });
    // A click on the item already selected changes no row: it applies too
    // (a click that changed the row has applied and hidden the list).
    QObject::connect(g_controls.StageList, &QListWidget::itemClicked, g, [](QListWidgetItem* item) {
        if (g_controls.StageList->isVisible()) listClick(g_controls.StageList->row(item));
    });
    QObject::connect(g_controls.StageList, &QListWidget::itemDoubleClicked, g, [](QListWidgetItem* item) {
        QListWidget* l = g_controls.StageList;
        // The first click of the pair may have applied the type and hidden the list already; the
        // visibility test keeps it from being applied twice.
        if (l->isVisible() && ApplyStageType(g_editRow, l->row(item))) l->hide();
    });

    if (host.InsertBtn)
        QObject::connect(host.InsertBtn, &QPushButton::clicked, g, [g] {
            // The editor must close before rows shift, or its remembered row would stand for
            // another stage. After a successful insert the editor opens on the current cell as for
            // a double click.
            closeEditors();
            if (InsertStage(g->Row())) {
                g->setFocus(Qt::OtherFocusReason);
                openEditor(32);
            }
        });
    if (host.DeleteBtn)
        QObject::connect(host.DeleteBtn, &QPushButton::clicked, g, [g] {
            closeEditors();
            DeleteStage(g->Row());
        });
    if (host.StageGenBtn)
        QObject::connect(host.StageGenBtn, &QPushButton::clicked, g, [] {
            closeEditors();
            showGenerator();
        });
}

void FillStageTableLists() {
    // Without the list, that is before BuildStageTable, nothing happens. Clearing first allows
    // repeated calls without duplicates. List row numbers are passed on as the chosen type, so the
    // order of StageTypeNames must be kept.
    if (!g_controls.StageList) return;
    g_controls.StageList->clear();
    tabwidgets::AddAll(g_controls.StageList, StageTypeNames());
}
