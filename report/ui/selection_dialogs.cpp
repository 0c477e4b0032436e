/*
 * Builds two modal dialogs around a grid whose rows come from the print selection functions. Each
 * maker creates the dialog shell, fills the grid, fixes its column widths and only then has the
 * controls placed, since the placing measures the columns and the wrapped text. A click goes to
 * the selection at once and the changed cell is read back from there, so the grid keeps no state
 * of its own. The show functions run the dialog, and after the frame dialog is accepted the
 * current tab is refreshed.
 */
#include "report/ui/selection_dialogs.h"

#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>
#include <string>

#include "platform/platform.h"
#include "platform/qt/flexgrid.h"
#include "platform/qt/modal.h"
#include "platform/qt/tabwidgets.h"
#include "platform/qt/twips.h"
#include "report/printselection.h"

using namespace tabwidgets;

namespace {

constexpr const char* kStagesHelp =
    "Deselect the stages you do not need printed by clicking with the mouse on the grid. "
    "Stages can be reselected for printing by clicking again.";
constexpr const char* kFramesHelp =
    "Deselect the frames you do not need printed by clicking with the mouse on the grid. "
    "Frames can be reselected for printing by clicking again.";

// Lengths are in twips. gridH, labelTop and the positions of "OK" and the label from the left are
// used as they stand; gridW, labelW, labelH and okTop are minimums that Arrange may enlarge.
struct Layout {
    const char* name;
    const char* title;
    const char* gridName;
    double gridW, gridH;         // the grid at (0, 0)
    double okTop;                // "OK" at (60, okTop), 975 x 300
    double labelTop, labelW, labelH;  // the instruction at (60, labelTop)
    const char* help;
};

constexpr Layout kStages{"StagesFrm", "Printout stages selection", "StageGrid", 4575, 2715, 3420,
                         2760, 4515, 735, kStagesHelp};
constexpr Layout kFrames{"FramesFrm", "Printout frames selection", "FrameGrid", 3495, 1575, 2460,
                         1680, 3375, 675, kFramesHelp};

// The grid, the label and the button are children of the dialog, so `grid` and `ok` are valid only
// while it lives. Arrange finds the label and the button by the object names set here, so a name
// changed here must change there too. A parent has to outlive the returned pointer, because Qt
// deletes children with their parent.
std::unique_ptr<QDialog> MakeDialog(QWidget* parent, const Layout& l, FlexGrid*& grid, QPushButton*& ok) {
    auto d = std::make_unique<QDialog>(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                                                   Qt::WindowCloseButtonHint);
    d->setObjectName(l.name);
    d->setWindowTitle(l.title);
    grid = NamedGrid(d.get(), l.gridName);
    auto* label = new QLabel(l.help, d.get());
    label->setObjectName("Label1");
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ok = new QPushButton("OK", d.get());
    ok->setObjectName("OK");
    return d;
}

// Places the grid, the instruction and "OK" once the grid is filled: the
// grid as wide as its columns (at least its design width), the instruction
// under it as tall as its text needs and "OK" under that, and the window
// just large enough, so that nothing is cut off whatever the font.
void Arrange(QDialog& d, const Layout& l, FlexGrid* g) {
    double columns = 0;
    for (int c = 0; c < g->Cols(); ++c) columns += g->ColWidth(c);
    // The frame on both sides and the vertical scroll bar take width from the columns, so room for
    // them is added whether or not the bar shows.
    const double edges = PixelsToTwips(2 * g->frameWidth() + g->verticalScrollBar()->sizeHint().width());
    const double gridW = std::max(l.gridW, columns + edges);
    SetTwipsGeometry(g, 0, 0, gridW, l.gridH);
    auto* label = d.findChild<QLabel*>("Label1");
    // The label widens by as much as the grid, which keeps its right margin.
    const double labelW = l.labelW + (gridW - l.gridW);
    // The height depends on where the text wraps, so it is asked for at the final width, in
    // pixels, and turned back into twips.
    const double labelH = std::max(l.labelH, PixelsToTwips(label->heightForWidth(TwipsToPixels(labelW))));
    SetTwipsGeometry(label, 60, l.labelTop, labelW, labelH);
    // For the stages at the least label height this gives 2760 + 735 + 60 = 3555, which overrides
    // the 3420 of the layout; for the frames 1680 + 675 + 60 = 2415, so 2460 holds.
    const double okTop = std::max(l.okTop, l.labelTop + labelH + 60);
    SetTwipsGeometry(d.findChild<QPushButton*>("OK"), 60, okTop, 975, 300);
    d.setFixedSize(TwipsToPixels(gridW), TwipsToPixels(okTop + 300 + 90));
}

// Calls `click` with the grid row under the pointer at a click on a data
// cell or on the fixed first column; the header row takes no part.
template <class F>
void OnRowClick(FlexGrid* g, F click) {
    // The signals count data rows from 0, while the grid's own rows include the heading: with one
    // fixed row, data row 0 is passed on as grid row 1.
    QObject::connect(g, &QTableWidget::cellClicked, g, [g, click](int r, int) { click(r + g->FixedRows()); });
    QObject::connect(g->verticalHeader(), &QHeaderView::sectionClicked, g,
                     [g, click](int r) { click(r + g->FixedRows()); });
}

}  // namespace

std::unique_ptr<QDialog> MakeStagesFrm(QWidget* parent) {
    FlexGrid* g = nullptr;
    QPushButton* ok = nullptr;
    auto d = MakeDialog(parent, kStages, g, ok);
    const auto R = FlexGrid::Align::Right, L = FlexGrid::Align::Left;
    const int rows = StageSelectionRows();
    g->SetCols(5);
    g->SetRows(2);
    g->SetFixedRows(1);
    g->SetFixedCols(1);
    // One row more than there are stages, since row 0 holds the headings; with none, the loops
    // below do nothing.
    g->SetRows(rows + 1);
    SetColumns(g, {{"Ref", 420, R}, {"Stage type", 1850, L}, {"Level / Angle", 700, R}, {"Load", 700, R},
                   {"Print", 500, R}});
    g->SetRowHeight(0, 2 * FlexGrid::DefaultRowHeight());
    for (int i = 1; i <= rows; ++i) {
        const auto cells = StageSelectionRow(i);
        for (int col = 0; col < 5; ++col) g->SetTextMatrix(i, col, cells[static_cast<std::size_t>(col)]);
    }
    // A stage type name is shown whole.
    double typeWidth = 0;
    for (int i = 1; i <= rows; ++i)
        typeWidth = std::max<double>(typeWidth, g->fontMetrics().horizontalAdvance(QString::fromStdString(g->TextMatrix(i, 1))));
    // The text is measured in pixels and gets 12 more as a margin. This has to come before
    // Arrange, which sums the column widths.
    if (typeWidth > 0) g->SetColWidth(1, std::max(1850.0, PixelsToTwips(static_cast<int>(typeWidth) + 12)));
    Arrange(*d, kStages, g);
    OnRowClick(g, [g](int row) {
        // Only the "Print" cell is read again, and only when the click was taken as a change.
        if (StageGridClick(row)) g->SetTextMatrix(row, 4, StageSelectionRow(row)[4]);
    });
    // The handler keeps the plain pointer, as `d` itself is moved out to the caller.
    QDialog* dialog = d.get();
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog] { dialog->accept(); });
    return d;
}

std::unique_ptr<QDialog> MakeFramesFrm(QWidget* parent) {
    FlexGrid* g = nullptr;
    QPushButton* ok = nullptr;
    auto d = MakeDialog(parent, kFrames, g, ok);
    const auto R = FlexGrid::Align::Right;
    const int rows = FrameSelectionRows();
    g->SetCols(4);
    g->SetRows(2);
    g->SetFixedRows(1);
    g->SetFixedCols(1);
    g->SetRows(rows + 1);
    SetColumns(g, {{"Frame", 700, R}, {"Level", 800, R}, {"Load", 800, R}, {"Print", 800, R}});
    for (int i = 1; i <= rows; ++i) {
        const auto cells = FrameSelectionRow(i);
        for (int col = 0; col < 4; ++col) g->SetTextMatrix(i, col, cells[static_cast<std::size_t>(col)]);
    }
    Arrange(*d, kFrames, g);
    OnRowClick(g, [g](int row) {
        if (FrameGridClick(row)) g->SetTextMatrix(row, 3, FrameSelectionRow(row)[3]);
    });
    QDialog* dialog = d.get();
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog] { dialog->accept(); });
    return d;
}

// The result of the run is not looked at, so "OK" and the close box end alike.
void ShowStagesFrm(QWidget* parent) {
    auto d = MakeStagesFrm(parent);
    platform::YieldToEvents();
    modal::RunModal(*d);
}

void ShowFramesFrm(QWidget* parent) {
    auto d = MakeFramesFrm(parent);
    platform::YieldToEvents();
    // "OK" forms the report again with the new frames; the close box does not.
    if (modal::RunModal(*d) == QDialog::Accepted) CallHook(Ui().RefreshCurrentTab);
}
