/*
 * Builds a dialog round a grid, with one line per property and one column per member case, and
 * shows it modally. The builder sets up the grid and its headings, has the filler write the values
 * for CurrentFrame, then sizes the window from the finished grid and places notes and a button
 * below it. Cell texts, captions, units and ratio bands come from the frame check functions; the
 * code here arranges and colours them. The frame must be designed before the window is built,
 * since nothing here runs a design.
 */
#include "cofferdam/ui/frame_check_table.h"

#include <QDialog>
#include <QLabel>
#include <QStringList>
#include <algorithm>
#include <QPushButton>

#include "cofferdam/frame_checks.h"
#include "cofferdam/frame_model.h"
#include "cofferdam/frame_texts.h"
#include "model/records.h"
#include "model/results.h"
#include "model/vbtypes.h"
#include "platform/qt/flexgrid.h"
#include "platform/qt/modal.h"
#include "platform/qt/tabwidgets.h"
#include "platform/qt/twips.h"

namespace {

// Any band other than 1 or 2 gives red, so an unexpected number shows as the worst case.
QColor BandColour(int band) {
    switch (band) {
        case 1: return QColor(0, 255, 0);
        case 2: return QColor(255, 255, 0);
        default: return QColor(255, 0, 0);
    }
}

}  // namespace

// The grid must already have columns up to 8 and a row for every property. A null grid is ignored,
// so the result of FrameCheckGrid can be passed straight in.
void LoadFDCGrid(FlexGrid* g) {
    if (!g) return;
    // The design of the frame on show; one that failed, or that is not from
    // the project as it is now, has no values to show.
    const FrameDesignResult& design = FrameDesignOf(CurrentFrame);
    const bool failed = CurrentFrameDesign(CurrentFrame) == nullptr;
    for (int col = 2; col <= 8; ++col) {
        // Columns 0 and 1 hold the property and its units, so column 2 shows member case 1 and
        // column 8 case 7.
        const int row = col - 1;
        // Emptying the column before the test below keeps a refill from leaving old text or colour
        // in a case that is no longer shown.
        for (int k = 1; k <= kFrameCheckProperties; ++k) {
            g->SetTextMatrix(k, col, "");
            g->SetCellBackColor(k, col, QColor());
        }
        if (!FrameCheckRowShown(design, row)) continue;
        for (int k = 1; k <= kFrameCheckProperties; ++k) {
            // Properties from 18 on are the ratios: only these are coloured, and only these say
            // "failed".
            const bool ratio = k >= 18;
            if (failed) {
                // A frame that could not be designed has no values to show.
                if (ratio) {
                    g->SetTextMatrix(k, col, "failed");
                    g->SetCellBackColor(k, col, BandColour(3));
                }
                continue;
            }
            g->SetTextMatrix(k, col, FrameCheckCellText(design, row, k));
            if (ratio) {
                // A ratio that could not be determined is red without its value being read or
                // banded.
                const bool known = FrameCheckValueDetermined(design, row, k);
                g->SetCellBackColor(k, col,
                                    BandColour(known ? RatioBand(static_cast<Single>(FrameCheckValue(design, row, k))) : 3));
            }
        }
    }
    g->SetRow(1);
    g->SetCol(2);
}

// The caller owns the dialog, and the dialog owns its grid, label and button as Qt children. With
// a parent given, the pointer must be let go before that parent is destroyed, or the dialog would
// be deleted twice.
std::unique_ptr<QDialog> MakeFrameCheckTable(QWidget* parent) {
    auto w = std::make_unique<QDialog>(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    w->setObjectName("FDCTableFrm");
    w->setWindowTitle("Frame Design Checks Tabular Results");
    w->setFixedSize(TwipsToPixels(7005), TwipsToPixels(6225));

    // FrameCheckGrid looks the grid up by this name, so the two strings must stay the same.
    FlexGrid* g = tabwidgets::NamedGrid(w.get(), "FDCGrid");
    g->setGeometry(TwipsToPixels(15), 0, TwipsToPixels(6990), TwipsToPixels(5850));
    // One heading row and 22 property rows, so kFrameCheckProperties may not exceed 22.
    g->SetRows(23);
    g->SetCols(9);
    g->SetFixedRows(1);
    g->SetFixedCols(1);
    g->SetColWidth(0, 1500);
    g->SetColAlignment(0, FlexGrid::Align::Left);
    g->SetColAlignment(1, FlexGrid::Align::Left);
    for (int col = 1; col <= 8; ++col) {
        if (col >= 2) {
            g->SetColWidth(col, 675);
            g->SetColAlignment(col, FlexGrid::Align::Right);
        } else {
            g->SetColWidth(col, 675);
        }
    }
    tabwidgets::DoubleHeadingRow(g);
    g->SetTextMatrix(0, 0, "Property");
    g->SetTextMatrix(0, 1, "Units");
    for (int col = 2; col <= 8; ++col) g->SetTextMatrix(0, col, FrameCheckCaption(col - 1));
    for (int k = 1; k <= kFrameCheckProperties; ++k) {
        g->SetTextMatrix(k, 0, FrameCheckLabel(k));
        g->SetTextMatrix(k, 1, FrameCheckUnits(k));
    }
    LoadFDCGrid(g);

    // The window is laid out for the grid's rows and columns at the screen's
    // font: it grows where they need more room than the standard size.
    double width = 0, height = 0;
    // Widths are summed in twips and converted once, so rounding does not add up over the columns.
    // Those set above come to 1500 + 8 x 675 = 6900, within the standard 6990.
    for (int col = 0; col < g->Cols(); ++col) width += g->ColWidth(col);
    for (int row = 0; row < g->Rows(); ++row) height += g->RowHeight(row);
    const int gridWidth = std::max(TwipsToPixels(6990), TwipsToPixels(width) + 2 * g->frameWidth() + 2);
    const int gridHeight = std::max(TwipsToPixels(5850), TwipsToPixels(height) + 2 * g->frameWidth() + 2);
    g->setGeometry(TwipsToPixels(15), 0, gridWidth, gridHeight);
    // With the bars off, a cell outside the computed size could not be reached, so the size must
    // cover every row and column.
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Under the grid: which modulus the struts' self weight and accidental
    // load took, how the struts are held, and where members run into each
    // other, for the design shown.
    auto* notes = new QLabel(w.get());
    notes->setObjectName("FDCNotesLable");
    notes->setWordWrap(true);
    QStringList lines;
    if (const FrameDesignResult* design = CurrentFrameDesign(CurrentFrame)) {
        for (const std::string& n : StrutCheckNotes(*design)) lines << QString::fromStdString(n);
        for (const std::string& n : FrameLayoutFaultTexts(*design)) lines << QString::fromStdString(n);
    }
    notes->setText(lines.join('\n'));
    int notesHeight = 0;
    if (!lines.isEmpty()) {
        // The height depends on the text and the word wrap, so both are set before this.
        notesHeight = notes->heightForWidth(gridWidth - TwipsToPixels(60));
        notes->setGeometry(TwipsToPixels(60), gridHeight + TwipsToPixels(30), gridWidth - TwipsToPixels(60),
                           notesHeight);
        // Counts the gap between grid and notes, so that the button clears the notes.
        notesHeight += TwipsToPixels(30);
    } else {
        notes->hide();
    }
    const int buttonTop = gridHeight + notesHeight + TwipsToPixels(30);
    // Replaces the first fixed size. Without notes and with a standard grid, 5850 + 30 + 345 gives
    // the standard 6225 again.
    w->setFixedSize(std::max(TwipsToPixels(7005), gridWidth + TwipsToPixels(15)),
                    std::max(TwipsToPixels(6225), buttonTop + TwipsToPixels(345)));

    auto* ok = new QPushButton("OK", w.get());
    ok->setObjectName("CloseBtn");
    ok->setGeometry(TwipsToPixels(60), buttonTop, TwipsToPixels(975), TwipsToPixels(300));
    // Qt makes buttons in a dialog auto-default, and Enter would otherwise press this one.
    ok->setAutoDefault(false);
    QDialog* d = w.get();
    QObject::connect(ok, &QPushButton::clicked, d, &QDialog::reject);  // also what Escape does
    return w;
}

FlexGrid* FrameCheckGrid(QDialog* window) { return window ? window->findChild<FlexGrid*>("FDCGrid") : nullptr; }

// The window is built afresh on each call, so it shows the design as it stands then, and is
// destroyed on return.
void ShowFrameCheckTable(QWidget* parent) {
    std::unique_ptr<QDialog> w = MakeFrameCheckTable(parent);
    modal::RunModal(*w);
}
