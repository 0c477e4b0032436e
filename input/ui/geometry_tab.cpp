/*
 * Builds the soils and wall geometry page from Qt widgets and passes what the user does there to
 * the project code, which decides what is accepted and hands back texts and choices to show.
 * BuildGeometryTab creates the controls and connects the handlers, and has to run before the fill
 * functions have widgets to work on. LoadGeometryTab then copies the project into the controls,
 * and ShowSoilsGrid copies the prepared soils cells onto the grid, also when called through the
 * Ui() hook. One text editor and one list serve the whole grid: they are placed over a cell on
 * opening, and the handlers find that cell again through shared row and column variables.
 */
#include "input/ui/geometry_tab.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "input/factoredsoils.h"
#include "input/geometryinput.h"
#include "input/soilcelledit.h"
#include "input/soilsgrid.h"
#include "input/ui/soils_dialogs.h"
#include "input/ui/soilslibrary_window.h"
#include "input/ui/waterprofile_dialog.h"
#include "model/appstate.h"
#include "model/listtexts.h"
#include "model/records.h"
#include "model/viewstate.h"
#include "platform/platform.h"
#include "platform/qt/boxevents.h"
#include "platform/qt/celleditor.h"
#include "platform/qt/modal.h"
#include "platform/qt/tabhost.h"
#include "platform/qt/tabwidgets.h"
#include "platform/qt/twips.h"

using namespace tabwidgets;

namespace {

// Shared by the free functions and lambdas here and handed out by reference through GeometryTab().
// BuildGeometryTab resets it, so a pointer taken from it must not be kept across a rebuild of the
// page.
GeometryTabControls g_controls;
// The widget the cell editors are children of. Being a QPointer, it reads as null once Qt has
// destroyed the page.
QPointer<QWidget> g_page;
// The cell the open editor belongs to, set by openSoilEditor. Storing uses this pair and not the
// grid's current cell, so a value goes to the cell the editor was opened on even if the current
// cell has moved since.
int g_editRow = 0, g_editCol = 0;

// The indices into InputProjectBox that this page fills, connects and watches. A further box has
// to be listed here as well as created, or it is neither loaded nor stored on leaving.
const int kBoxes[] = {gbPileTop, gbPileLength, gbPileToe, gbWaterLevel, gbWaterDensity};

// Compares addresses alone, so it can be asked about whatever object the event filter meets. The
// result is -1 for an object that is not one of the boxes, which eventFilter takes to mean a cell
// editor.
int boxIndex(const QObject* o) {
    for (int b : kBoxes)
        if (g_controls.InputProjectBox[static_cast<std::size_t>(b)] == o) return b;
    return -1;
}

// The grid counts its fixed heading rows and columns but its model does not, hence the
// subtraction: with one fixed row, grid row 3 is model row 2. The rectangle comes back in viewport
// coordinates and is mapped to the page, because the editors are children of the page and not of
// the grid.
QRect cellRectOnPage(int row, int col) {
    FlexGrid* g = g_controls.SoilsGrid;
    const QModelIndex index = g->model()->index(row - g->FixedRows(), col - g->FixedCols());
    const QRect r = g->visualRect(index);
    return QRect(g->viewport()->mapTo(g_page.data(), r.topLeft()), r.size());
}

void focusGrid() {
    if (g_controls.SoilsGrid) g_controls.SoilsGrid->setFocus(Qt::OtherFocusReason);
}

// Closes the open cell editor without storing what it holds: the grid is
// being filled afresh, perhaps from another project.
void closeSoilEditors() {
    CloseCellEditorUnstored(g_controls.SoilsText);
    CloseCellEditorUnstored(g_controls.SoilsList);
}

// The list stays open when SoilsListClick returns false. Otherwise it is hidden before the grid
// takes the focus.
void listClick(int item) {
    if (SoilsListClick(g_editRow, item)) {
        g_controls.SoilsList->hide();
        focusGrid();
    }
}

// EditSoilCell decides whether the current cell opens an editor and which one. With None the
// function leaves before touching g_editRow and g_editCol, so they keep their earlier values.
void openSoilEditor(int keyCode) {
    FlexGrid* g = g_controls.SoilsGrid;
    if (!g) return;
    const int row = g->Row(), col = g->Col();
    SoilEditorOpening e = EditSoilCell(row, col, keyCode, g->TextMatrix(row, col));
    if (e.Kind == SoilEditorKind::None) return;
    g_editRow = row;
    g_editCol = col;
    const QRect cell = cellRectOnPage(row, col);
    if (e.Kind == SoilEditorKind::Text) {
        QLineEdit* t = g_controls.SoilsText;
        t->setFont(g->font());
        t->setAlignment(e.LeftAligned ? Qt::AlignLeft : Qt::AlignRight);
        // One line edit serves every text cell, so a limit set for an earlier cell has to be
        // lifted again; 32767 is Qt's own default. The limit is set before the text, since setText
        // cuts its text to the limit in force.
        t->setMaxLength(e.MaxLength > 0 ? e.MaxLength : 32767);
        t->setGeometry(cell);
        t->setText(QString::fromStdString(e.Text));
        // A selection length of 0 means a plain caret at SelStart, so that the next key typed adds
        // to the text instead of replacing it.
        if (e.SelLength > 0) t->setSelection(e.SelStart, e.SelLength);
        else t->setCursorPosition(e.SelStart);
        t->show();
        t->raise();
        t->setFocus(Qt::OtherFocusReason);
        return;
    }
    QListWidget* l = g_controls.SoilsList;
    l->setFont(g->font());
    const int w = TwipsToPixels(2800), h = TwipsToPixels(1200);
    // QRect::right() is left + width - 1, hence the + 1: a cell at 100 that is 50 wide has right()
    // 149, and the list ends at 150, flush with the cell's right edge. It extends to the left of
    // the cell when it is the wider of the two, and starts just below it.
    l->setGeometry(cell.right() + 1 - w, cell.bottom() + 1, w, h);
    // The row is selected before the list is shown. The currentRowChanged handler ignores a hidden
    // list, so this selection is not taken there for a choice by the user.
    modal::SelectRow(l, e.ListIndex, listClick);
    l->show();
    l->raise();
    l->setFocus(Qt::OtherFocusReason);
}

// Storing one box can change what others show, so GeometryBoxLostFocus is given a callback that
// writes a text into a box by index. A text that differs from the old one raises textChanged, and
// so GeometryBoxChange, just as typing does.
void boxLostFocus(int b) {
    QLineEdit* box = g_controls.InputProjectBox[static_cast<std::size_t>(b)];
    GeometryBoxLostFocus(b, box->text().toStdString(), [](int other, const std::string& text) {
        if (QLineEdit* o = g_controls.InputProjectBox[static_cast<std::size_t>(other)])
            o->setText(QString::fromStdString(text));
    });
}

// Event filter for the five boxes and the two cell editors. Box events are handled here; the rest
// go to the shared CellEditorEvent with the callbacks set up in the constructor.
class TabEvents : public QObject {
public:
    explicit TabEvents(QObject* parent) : QObject(parent) {
        // The lambdas read g_editRow and g_editCol when they run, so one set of callbacks serves
        // every cell opened later.
        editors_.enter = [](const std::string& typed) { return EnterSoilValue(g_editRow, g_editCol, typed); };
        editors_.listKey = [](int key, int currentRow) {
            switch (SoilsListKeyDown(g_editRow, key, currentRow)) {
                case SoilsListKeyResult::Applied:
                case SoilsListKeyResult::Close: return CellListKey::HideAndFocusGrid;
                case SoilsListKeyResult::Nothing: break;
            }
            // A key that neither applied a class nor closes the list goes on to the list widget,
            // which is how the arrow keys keep moving the selection.
            return CellListKey::PassOn;
        };
        editors_.focusGrid = focusGrid;
        editors_.focusGridOnEntry = true;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const int b = boxIndex(watched);
        if (b >= 0) {
            auto* box = static_cast<QLineEdit*>(watched);
            if (event->type() == QEvent::FocusIn) {
                QPointer<QLineEdit> p(box);
                // The selection waits for the next turn of the event loop, because a mouse press
                // that gives the focus is handled after FocusIn and would clear it. By then the
                // focus may have moved on, hence the second test.
                QTimer::singleShot(0, box, [p] {
                    if (p && p->hasFocus()) p->selectAll();
                });
            } else if (event->type() == QEvent::FocusOut && ClosesCellEditor(static_cast<QFocusEvent*>(event))) {
                boxLostFocus(b);
            } else if (IsStoreKey(event)) {
                // Return takes the value where it stands, as leaving the box does.
                QPointer<QLineEdit> p(box);
                boxLostFocus(b);
                SelectAfterStore(p);
                // Return is consumed here; the line edit does not see it.
                return true;
            }
            // The box still needs its own focus and key handling, so the event is passed on even
            // when it has been acted on here.
            return false;
        }
        // Refreshed on each event, because this object is created before the controls exist.
        editors_.text = g_controls.SoilsText;
        editors_.list = g_controls.SoilsList;
        editors_.grid = g_controls.SoilsGrid;
        return CellEditorEvent(watched, event, editors_);
    }

private:
    CellEditors editors_;
};

QGroupBox* frame(QWidget* page, const char* caption, TabHost& host, double l, double t, double w, double h) {
    auto* f = new QGroupBox(caption, page);
    host.PlaceOnTab(f, l, t, w, h);
    return f;
}

QLineEdit* box(QGroupBox* f, int index, const char* label, const char* unit, double top) {
    auto* l = new QLabel(label, f);
    SetTwipsGeometry(l, 120, top + 40, 1500, 255);
    auto* b = new QLineEdit(f);
    b->setObjectName(QString("InputProjectBox%1").arg(index));
    b->setAlignment(Qt::AlignRight);
    SetTwipsGeometry(b, 1680, top, 900, 300);
    auto* u = new QLabel(unit, f);
    SetTwipsGeometry(u, 2640, top + 40, 700, 255);
    g_controls.InputProjectBox[static_cast<std::size_t>(index)] = b;
    return b;
}

// N comes from the button array, and the loop does not check it, so there must be no more captions
// than array entries. Buttons are 300 twips apart: the third starts at 280 + 2 * 300 = 880 and
// ends at 1165, which fits the 1260 of a three-option frame.
template <std::size_t N>
void options(QGroupBox* f, std::array<QRadioButton*, N>& buttons, std::initializer_list<const char*> captions,
             const char* name) {
    int i = 0;
    for (const char* c : captions) {
        auto* r = new QRadioButton(c, f);
        r->setObjectName(QString("%1%2").arg(name).arg(i));
        SetTwipsGeometry(r, 120, 280 + i * 300, 3200, 285);
        buttons[static_cast<std::size_t>(i)] = r;
        ++i;
    }
}

// Takes the pointer by reference and fills it in. The top of 4980 leaves 80 twips below the soils
// grid, which ends at 420 + 4480 = 4900.
void buttonAt(QPushButton*& b, QWidget* page, TabHost& host, const char* caption, const char* name, double left,
              double width) {
    b = new QPushButton(caption, page);
    b->setObjectName(name);
    host.PlaceOnTab(b, left, 4980, width, 330);
}

}  // namespace

GeometryTabControls& GeometryTab() { return g_controls; }

// Columns and rows are sized before their cells are written. Column 12 gets its width, alignment
// and heading again whenever it is shown, since it is absent while the grid has 12 columns.
void ShowSoilsGrid() {
    FlexGrid* g = g_controls.SoilsGrid;
    if (!g) return;
    closeSoilEditors();
    const SoilsGridContents& s = SoilsGridShown;
    g->SetCols(s.Cols);
    if (s.Cols == 13) {
        g->SetColWidth(12, 650);
        g->SetColAlignment(12, FlexGrid::Align::Right);
        g->SetTextMatrix(0, 12, "Ciria Class");
    }
    g->SetTextMatrix(0, 10, s.Heading10);
    g->SetTextMatrix(0, 11, s.Heading11);
    // At least the heading row remains, even when there are no soil rows to show.
    g->SetRows(std::max(s.Rows, 1));
    for (int r = 1; r < s.Rows; ++r)
        for (int c = 0; c < s.Cols; ++c) g->SetTextMatrix(r, c, s.Cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
    g->Refresh();
}

// Can run again for another project. A coefficient method outside 0..2 leaves those buttons as
// they were instead of indexing past the array.
void LoadGeometryTab() {
    for (int b : kBoxes)
        if (QLineEdit* box = g_controls.InputProjectBox[static_cast<std::size_t>(b)])
            box->setText(QString::fromStdString(GeometryBoxText(b)));
    LoadSoilsGrid();
    const int method = ProjectHeader.CoefficientMethod;
    if (method >= 0 && method <= 2 && g_controls.KEditOpt[static_cast<std::size_t>(method)])
        g_controls.KEditOpt[static_cast<std::size_t>(method)]->setChecked(true);
    if (QRadioButton* c = g_controls.CiriaOpt[IsSet(AnalysisOptions.CiriaPressures) ? 1 : 0]) c->setChecked(true);
    if (QRadioButton* v = g_controls.ViewOpt[static_cast<std::size_t>(SoilsGridView)]) v->setChecked(true);
}

void BuildGeometryTab(TabHost& host, QWidget* page) {
    GeometryTabControls& c = g_controls;
    // Drops the pointers to an earlier page's widgets before new ones are stored.
    c = GeometryTabControls{};
    g_page = page;
    const auto R = FlexGrid::Align::Right, L = FlexGrid::Align::Left;
    auto* events = new TabEvents(page);

    c.SoilsGrid = NamedGrid(page, "SoilsGrid");
    c.LibraryGrid = NamedGrid(page, "LibraryGrid");
    c.SoilsList = HiddenList(page, "SoilsList");
    c.SoilsText = new QLineEdit(page);
    c.SoilsText->setObjectName("SoilsText");
    c.SoilsText->hide();
    c.SoilsText->installEventFilter(events);
    c.SoilsList->installEventFilter(events);

    // The soils area with the library closed.
    host.PlaceOnTab(c.SoilsGrid, 120, 420, 9700, 4480);
    host.PlaceOnTab(c.LibraryGrid, 120, 3540, 11100, 1300);
    c.LibraryGrid->hide();
    SetTwipsHeight(c.SoilsGrid, 4480);
    buttonAt(c.SoilsInsertBtn, page, host, "Add soil", "SoilsInsertBtn", 120, 1300);
    buttonAt(c.FillPropBtn, page, host, "Fill properties...", "FillPropBtn", 5700, 1900);
    buttonAt(c.ViewAFSoilBtn, page, host, "Factored soil properties...", "ViewAFSoilBtn1", 7680, 2140);
    for (QPushButton* b : {c.SoilsGenBtn, c.SoilsInsertBtn, c.SoilsDeleteBtn, c.LibraryBtn})
        if (b) host.SetTopOnTab(b, 4980);
    for (QPushButton* b : {c.SoilToLibraryBtn, c.SoilToProjectBtn})
        if (b) b->hide();

    FlexGrid* g = c.SoilsGrid;
    DoubleHeadingRow(g);
    g->SetCols(13);
    // The two columns without a heading get theirs from ShowSoilsGrid, which takes the texts from
    // SoilsGridShown.
    SetColumns(g, {{"Top", 650, R},
                   {"Description", 2100, L},
                   {"Bulk density", 650, R},
                   {"Sat. density", 650, R},
                   {"E kN/m2", 650, R},
                   {"dE inc. kN/m3", 650, R},
                   {"Cu or C' kN/m2", 650, R},
                   {"dC inc. kN/m3", 650, R},
                   {"Phi degrees", 650, R},
                   {"Wall friction", 650, R},
                   {nullptr, 650, R},
                   {nullptr, 650, R},
                   {"Ciria Class", 650, R}});
    // All 13 columns are described first, and the last is then cut off when the Ciria pressures
    // are not in use.
    if (!IsSet(AnalysisOptions.CiriaPressures)) g->SetCols(12);

    g = c.LibraryGrid;
    DoubleHeadingRow(g);
    g->SetCols(14);
    SetColumns(g, {{"Description", 2100, L},
                   {"Bulk density", 650, R},
                   {"Sat. density", 650, R},
                   {"E top kN/m2", 650, R},
                   {"dE inc. kN/m3", 650, R},
                   {"Active\rCu or C'", 650, R},
                   {"Active dC inc.", 650, R},
                   {"Active Phi", 650, R},
                   {"Active Friction", 650, R},
                   {"Passive\rCu or C'", 650, R},
                   {"Passive dC inc.", 650, R},
                   {"Passive Phi", 650, R},
                   {"Passive Friction", 650, R},
                   {"Ciria Class", 650, R}});

    // The boxes and options beside the grid.
    QGroupBox* wall = frame(page, "Wall geometry", host, 9960, 420, 3500, 1400);
    box(wall, gbPileTop, "Pile top level", "m", 300);
    box(wall, gbPileLength, "Pile length", "m", 660);
    box(wall, gbPileToe, "Pile toe level", "m", 1020);
    QGroupBox* water = frame(page, "Ground water", host, 9960, 1920, 3500, 1500);
    box(water, gbWaterLevel, "Water level", "m", 300);
    box(water, gbWaterDensity, "Water density", "kN/m3", 660);
    c.WaterProfilesBtn = new QPushButton("Water pressure profiles...", water);
    c.WaterProfilesBtn->setObjectName("WaterProfilesBtn");
    SetTwipsGeometry(c.WaterProfilesBtn, 120, 1060, 3260, 330);
    QObject::connect(c.WaterProfilesBtn, &QPushButton::clicked, page, [] { ShowWaterProfiles(); });
    for (int b : kBoxes) {
        QLineEdit* e = c.InputProjectBox[static_cast<std::size_t>(b)];
        e->installEventFilter(events);
        QObject::connect(e, &QLineEdit::textChanged, e, [] { GeometryBoxChange(); });
    }

    // The third column is a little narrower than the second, so that the
    // page shows whole in the window's first size (the screen less 2000
    // twips each way on a 1280-pixel screen).
    QGroupBox* view = frame(page, "Soils grid view", host, 13580, 420, 3360, 1260);
    options(view, c.ViewOpt, {"Active side", "Passive side", "Both sides"}, "ViewOpt");
    QGroupBox* ciria = frame(page, "Active pressures above passive", host, 13580, 1780, 3360, 960);
    options(ciria, c.CiriaOpt, {"From Ka, Kac", "Ciria C517 (multi prop walls)"}, "CiriaOpt");
    QGroupBox* kedit = frame(page, "Ka, Kp values", host, 13580, 2840, 3360, 1260);
    options(kedit, c.KEditOpt, {"Coulomb/Caquot + Kerisel", "Eurocode 7", "Manual"}, "KEditOpt");
    c.ViewOpt[sgvBoth]->setChecked(true);

    // The options act on the user's click only: the loader selects the
    // buttons that match the project with the handlers idle.
    for (int i = 0; i < 3; ++i)
        QObject::connect(c.ViewOpt[static_cast<std::size_t>(i)], &QRadioButton::clicked, page, [i] { ViewOptClick(i); });
    for (int i = 0; i < 2; ++i)
        QObject::connect(c.CiriaOpt[static_cast<std::size_t>(i)], &QRadioButton::clicked, page, [i] { CiriaOptClick(i); });
    for (int i = 0; i < 3; ++i)
        QObject::connect(c.KEditOpt[static_cast<std::size_t>(i)], &QRadioButton::clicked, page, [i] {
            const Integer method = KEditOptClick(i);
            // A refused choice shows the method still in force.
            if (method >= 0 && method <= 2) g_controls.KEditOpt[static_cast<std::size_t>(method)]->setChecked(true);
        });

    // The grid's editors.
    g = c.SoilsGrid;
    QObject::connect(g, &FlexGrid::DblClick, g, [] { openSoilEditor(32); });
    QObject::connect(g, &FlexGrid::KeyDown, g, [](QKeyEvent* e) {
        const QString t = e->text();
        if (t.size() != 1 || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return;
        const ushort ch = t.at(0).unicode();
        // Printable ASCII alone opens an editor: "a" (97) does, while Enter (13), Escape (27) and
        // Delete (127) are left to the grid. Ctrl and Alt combinations were turned away above.
        if (ch < 32 || ch > 126) return;
        e->accept();
        openSoilEditor(ch);
    });
    QObject::connect(g, &FlexGrid::GotFocus, g, [] {
        const bool canCopy = SoilsGridGotFocus();
        if (g_controls.SoilToLibraryBtn) g_controls.SoilToLibraryBtn->setEnabled(canCopy);
        if (g_controls.SoilToProjectBtn) g_controls.SoilToProjectBtn->setEnabled(false);
    });
    QObject::connect(c.SoilsList, &QListWidget::currentRowChanged, g, [](int item) {
        if (g_controls.SoilsList->isVisible()) listClick(item);
    });
    // Clicking the row that is already current raises no currentRowChanged, so the click needs its
    // own handler. Clicking another row raises both; if the first closes the list, the visibility
    // test stops the second.
    QObject::connect(c.SoilsList, &QListWidget::itemClicked, g, [](QListWidgetItem* item) {
        if (g_controls.SoilsList->isVisible()) listClick(g_controls.SoilsList->row(item));
    });
    QObject::connect(c.SoilsList, &QListWidget::itemDoubleClicked, g, [](QListWidgetItem* item) {
        if (g_controls.SoilsList->isVisible() && ApplySoilClass(g_editRow, g_controls.SoilsList->row(item))) {
            g_controls.SoilsList->hide();
            focusGrid();
        }
    });

    QObject::connect(c.SoilsInsertBtn, &QPushButton::clicked, page, [] {
        // The prompt has to return before NewSoilLevel is read.
        ShowSoilLevelPrompt();
        AddSoilAtLevel(NewSoilLevel);
    });
    QObject::connect(c.FillPropBtn, &QPushButton::clicked, page, [] { ShowFillSoilDialog(); });
    QObject::connect(c.ViewAFSoilBtn, &QPushButton::clicked, page, [] { ShowFactoredSoils(); });

    Ui().ShowSoilsGrid = [] { ShowSoilsGrid(); };
    BuildSoilsLibraryControls(host);
}

// Clearing first keeps a repeated call from listing the classes twice. Before the page is built
// there is no list and nothing happens.
void FillGeometryLists() {
    if (!g_controls.SoilsList) return;
    g_controls.SoilsList->clear();
    AddAll(g_controls.SoilsList, CiriaClassTexts());
}
