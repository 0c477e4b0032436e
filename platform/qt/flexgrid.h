// The flexible grid every table of the program is drawn in: a grid of text
// cells addressed by (row, column) with row 0 the heading row, optional fixed
// heading rows at the top and fixed columns at the left (drawn in the heading
// style and never scrolled), widths and heights in twips, an alignment per
// column, a background colour per cell and a current row.
//
// One fixed row and one fixed column at most: a fixed row is shown as the
// column heading strip, a fixed column as the row heading strip, and the cell
// where both meet as the corner. A carriage return in a text starts a second
// line; heading texts also wrap at blanks within their column.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <string>
#include <vector>

class QKeyEvent;

class QFontMetrics;

// The lines of a heading in a column `width` pixels wide: its own lines (a
// carriage return starts one), each broken at blanks only where it is wider
// than the column; a single word wider than the column keeps its line.
QStringList HeadingLines(const QString& text, const QFontMetrics& fm, int width);

class FlexGrid : public QTableWidget {
    Q_OBJECT
public:
    enum class Align { Left, Right, Centre };

    explicit FlexGrid(QWidget* parent = nullptr);

    // Counts include the fixed rows and columns.
    void SetRows(int rows);
    int Rows() const;
    void SetCols(int cols);
    int Cols() const;
    void SetFixedRows(int n);  // 0 or 1
    int FixedRows() const { return fixedRows_; }
    void SetFixedCols(int n);  // 0 or 1
    int FixedCols() const { return fixedCols_; }

    void SetColWidth(int col, double twips);
    double ColWidth(int col) const;
    void SetColAlignment(int col, Align a);
    Align ColAlignment(int col) const;
    void SetRowHeight(int row, double twips);
    double RowHeight(int row) const;

    void SetTextMatrix(int row, int col, const std::string& text);
    void SetTextMatrix(int row, int col, const QString& text);
    void SetTextMatrix(int row, int col, const char* text) { SetTextMatrix(row, col, std::string(text)); }
    std::string TextMatrix(int row, int col) const;
    // Empties every data cell (headings stay).
    void ClearData();

    // Current cell; rows and columns counted as in TextMatrix.
    void SetRow(int row);
    int Row() const;
    void SetCol(int col);
    int Col() const;

    // Background colour of one cell (an invalid colour restores the default).
    void SetCellBackColor(int row, int col, const QColor& colour);
    QColor CellBackColor(int row, int col) const;

    // Has the grid drawn again when the window next draws itself.
    void Refresh();

    // The data row height every new grid starts with, in twips.
    static double DefaultRowHeight();
    // The font every grid is drawn in.
    static QFont GridFont();

signals:
    void RowColChange();
    void Click();
    void DblClick();
    void GotFocus();
    // The event arrives unaccepted; a handler that deals with the key accepts
    // it, and the grid's own key handling then leaves it alone.
    void KeyDown(QKeyEvent* event);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void updateGeometries() override;

private:
    QTableWidgetItem* item_(int row, int col, bool create);
    const QTableWidgetItem* citem_(int row, int col) const;
    Qt::Alignment qtAlign_(int col) const;
    void applyAlignment_(int col);
    void resizeFixedColumn_();
    void ensureColumnInfo_(int cols);
    void fillHeaderItems_();
    void placeCorner_();

    int fixedRows_ = 0;
    int fixedCols_ = 0;
    QString cornerText_;
    QString cornerRaw_;
    QColor cornerColour_;
    std::vector<Align> align_;    // by grid column
    std::vector<double> widths_;  // by grid column, twips
    QWidget* corner_ = nullptr;      // the table's own corner button
    QWidget* cornerCell_ = nullptr;  // drawn over it with the corner's text
};
