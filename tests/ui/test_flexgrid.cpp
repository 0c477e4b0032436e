// The flexible grid: counts with fixed rows and columns, texts kept through
// changes of the fixed parts, widths in twips, alignment, colours, current row.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>

#include "platform/qt/flexgrid.h"
#include "platform/qt/twips.h"

TEST(FlexGrid, StartsWithOneFixedRowAndNoFixedColumn) {
    FlexGrid g;
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.Cols(), 2);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.FixedCols(), 0);
}

TEST(FlexGrid, TextsStayWhereTheyAreWhenFixedPartsChange) {
    FlexGrid g;
    g.SetRows(4);
    g.SetCols(3);
    g.SetTextMatrix(0, 0, "Stage\rnumber");
    g.SetTextMatrix(0, 1, "Type");
    g.SetTextMatrix(2, 0, "2");
    g.SetTextMatrix(2, 2, "x");
    g.SetFixedCols(1);
    EXPECT_EQ(g.Cols(), 3);
    EXPECT_EQ(g.TextMatrix(0, 0), "Stage\rnumber") << "the corner keeps the heading";
    EXPECT_EQ(g.TextMatrix(2, 0), "2");
    EXPECT_EQ(g.TextMatrix(2, 2), "x");
    g.SetFixedRows(0);
    EXPECT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.TextMatrix(0, 1), "Type");
    EXPECT_EQ(g.TextMatrix(0, 0), "Stage\rnumber");
    g.SetFixedRows(1);
    g.SetFixedCols(0);
    EXPECT_EQ(g.TextMatrix(0, 0), "Stage\rnumber");
    EXPECT_EQ(g.TextMatrix(0, 1), "Type");
    EXPECT_EQ(g.TextMatrix(2, 0), "2");
    // The heading strip shows a carriage return as a line break.
    EXPECT_EQ(g.horizontalHeaderItem(0)->text().toStdString(), "Stage\nnumber");
}

TEST(FlexGrid, RowsOfTheHeadingOnlyAndOutOfRangeCells) {
    FlexGrid g;
    g.SetCols(5);
    g.SetRows(1);
    EXPECT_EQ(g.Rows(), 1);
    EXPECT_EQ(g.rowCount(), 0);
    g.SetTextMatrix(3, 3, "ignored");
    EXPECT_EQ(g.TextMatrix(3, 3), "");
    EXPECT_EQ(g.TextMatrix(-1, 0), "");
    g.SetRows(3);
    g.SetTextMatrix(2, 4, "e");
    EXPECT_EQ(g.TextMatrix(2, 4), "e");
    g.SetCols(4);
    EXPECT_EQ(g.TextMatrix(2, 4), "");
}

TEST(FlexGrid, WidthsAlignmentColoursAndCurrentRow) {
    FlexGrid g;
    g.SetRows(5);
    g.SetCols(4);
    g.SetFixedCols(1);
    g.SetColWidth(0, 650);
    g.SetColWidth(2, 2000);
    EXPECT_EQ(g.ColWidth(2), 2000);
    EXPECT_EQ(g.columnWidth(1), TwipsToPixels(2000));
    EXPECT_EQ(g.verticalHeader()->width(), TwipsToPixels(650));
    g.SetColAlignment(3, FlexGrid::Align::Right);
    g.SetTextMatrix(1, 3, "1.00");
    EXPECT_TRUE(g.item(0, 2)->textAlignment() & Qt::AlignRight);
    g.SetCellBackColor(2, 3, QColor(255, 0, 0));
    EXPECT_EQ(g.CellBackColor(2, 3), QColor(255, 0, 0));
    g.SetCellBackColor(2, 3, QColor());
    EXPECT_FALSE(g.CellBackColor(2, 3).isValid());
    int changes = 0;
    QObject::connect(&g, &FlexGrid::RowColChange, [&] { ++changes; });
    g.SetRow(3);
    EXPECT_EQ(g.Row(), 3);
    EXPECT_EQ(changes, 1);
    g.SetRow(0);  // a heading row cannot be current
    EXPECT_EQ(g.Row(), 3);
    g.SetRowHeight(0, 600);
    EXPECT_NEAR(g.RowHeight(0), 600, 15);
}

#include <QFontMetrics>

// Headings break at their blanks only: "E kN/m2" in a 650-twip column reads
// "E" over "kN/m2" (not "E kN/" over "m2"), and a carriage return starts a
// line of its own.
TEST(FlexGrid, HeadingsWrapAtBlanksOnly) {
    const QFontMetrics fm(FlexGrid::GridFont());
    const int column = fm.horizontalAdvance("kN/m2") + 4;  // narrower than "E kN/m2"
    ASSERT_LT(column, fm.horizontalAdvance("E kN/m2"));
    EXPECT_EQ(HeadingLines("E kN/m2", fm, column), (QStringList{"E", "kN/m2"}));
    EXPECT_EQ(HeadingLines("Stage\rnumber", fm, 1000), (QStringList{"Stage", "number"}));
    EXPECT_EQ(HeadingLines("Passive\rCu or C'", fm, fm.horizontalAdvance("Cu or C'")),
              (QStringList{"Passive", "Cu or C'"}));
    EXPECT_EQ(HeadingLines("Friction", fm, 5), (QStringList{"Friction"}));
}

// A failed check stays visibly failed when its row is selected: the cell keeps
// its red, with the selection as a frame round it.
TEST(FlexGrid, ASelectedColouredCellKeepsItsColour) {
    FlexGrid g;
    g.SetRows(3);
    g.SetCols(2);
    g.SetColWidth(0, 1500);
    g.SetColWidth(1, 1500);
    g.SetTextMatrix(1, 0, "Fails");
    g.SetCellBackColor(1, 0, QColor(255, 0, 0));
    g.SetTextMatrix(2, 0, "Plain");
    g.resize(300, 120);
    g.show();
    g.setFocus();
    g.SetRow(1);
    g.SetCol(0);
    g.selectRow(g.currentRow());
    QApplication::processEvents();
    ASSERT_TRUE(g.selectionModel()->isSelected(g.model()->index(g.currentRow(), 0)));
    const QRect cell = g.visualRect(g.model()->index(g.currentRow(), 0));
    const QImage shot = g.viewport()->grab().toImage();
    // A point inside the cell, clear of its frame and of its text at the left.
    const QColor inside = shot.pixelColor(cell.right() - 6, cell.top() + cell.height() / 2);
    EXPECT_GT(inside.red(), 200);
    EXPECT_LT(inside.green(), 60);
    EXPECT_LT(inside.blue(), 60);
}
