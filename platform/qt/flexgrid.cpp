/*
 * Presents a QTableWidget as a grid whose row and column numbers include an optional fixed heading
 * row and column. Those headings live in Qt's header views, so the methods subtract fixedRows_ and
 * fixedCols_ to reach a table cell, and item_ does this for texts and colours. The cell where both
 * headings meet has no item in Qt; its text and colour are kept in fields and painted by a widget
 * laid over the table's corner button. Widths and alignments are remembered by grid column number,
 * so they outlast changes in the number of columns.
 */
#include "platform/qt/flexgrid.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <algorithm>

#include "platform/qt/twips.h"

namespace {
constexpr int kRawRole = Qt::UserRole + 1;  // the text as given, carriage returns kept

// The pair is replaced first; otherwise the second step would turn its carriage return into an
// extra line break. "a\r\nb\rc" becomes three lines, a, b and c.
QString shown(const QString& raw) {
    QString s = raw;
    s.replace("\r\n", "\n");
    s.replace('\r', '\n');
    return s;
}
// A twip is 1/1440 inch, so this is two thirds of an inch.
constexpr double kDefaultWidthTwips = 960;  // a new column's width
}  // namespace

namespace {
// The corner where the heading row and the heading column meet, drawn as a
// heading cell with its text over the table's own (textless) corner.
class CornerCell : public QWidget {
public:
    explicit CornerCell(QWidget* parent) : QWidget(parent) {}
    QString text;
    QColor colour;
    Qt::Alignment align = Qt::AlignRight;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QStyleOptionHeader opt;
        opt.initFrom(this);
        opt.rect = rect();
        opt.position = QStyleOptionHeader::OnlyOneSection;
        // The table's corner button is disabled (a click selects nothing);
        // its heading still reads as the other headings do.
        opt.state |= QStyle::State_Enabled;
        opt.palette.setCurrentColorGroup(QPalette::Active);
        p.save();
        style()->drawControl(QStyle::CE_Header, &opt, &p, this);
        p.restore();
        // The fill stops one pixel short of each edge, so the frame drawn by the style stays
        // visible. It comes before the text, which it would otherwise cover.
        if (colour.isValid()) p.fillRect(rect().adjusted(1, 1, -1, -1), colour);
        p.setPen(palette().color(QPalette::Active, QPalette::ButtonText));
        p.drawText(rect().adjusted(1, 1, -2, -1), int(align) | Qt::AlignVCenter | Qt::TextWordWrap, text);
    }
};
}  // namespace

// Fills each line with words until the next one would pass the width. A word wider than the column
// stays whole on its own line, runs of blanks shrink to one, and an empty paragraph still gives an
// empty line, so blank lines in a heading survive. An empty text gives one empty line.
QStringList HeadingLines(const QString& text, const QFontMetrics& fm, int width) {
    QStringList lines;
    for (const QString& paragraph : QString(text).replace("\r\n", "\n").replace('\r', '\n').split('\n')) {
        QString line;
        for (const QString& word : paragraph.split(' ', Qt::SkipEmptyParts)) {
            const QString longer = line.isEmpty() ? word : line + ' ' + word;
            if (!line.isEmpty() && fm.horizontalAdvance(longer) > width) {
                lines << line;
                line = word;
            } else {
                line = longer;
            }
        }
        lines << line;
    }
    return lines;
}

namespace {
// The heading row. A heading wraps at its blanks only, as the layouts'
// narrow columns expect ("E kN/m2" reads "E" over "kN/m2", never "E kN/"
// over "m2"), with a pixel of air each side so that a word as wide as its
// column less two pixels still shows whole.
class HeadingView : public QHeaderView {
public:
    explicit HeadingView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    void paintSection(QPainter* p, const QRect& rect, int logical) const override {
        if (!rect.isValid()) return;
        QStyleOptionHeader opt;
        initStyleOptionForIndex(&opt, logical);
        opt.rect = rect;
        const QString text = opt.text;
        // The style draws only the background and frame; left in place, the text would be drawn
        // twice, once with the style's own wrapping.
        opt.text.clear();
        p->save();
        style()->drawControl(QStyle::CE_Header, &opt, p, this);
        p->restore();
        const QRect textRect = rect.adjusted(1, 0, -1, 0);
        const QStringList lines = HeadingLines(text, QFontMetrics(font()), textRect.width());
        // A heading without a horizontal alignment of its own is centred by the fallback below.
        const Qt::Alignment horizontal = opt.textAlignment & Qt::AlignHorizontal_Mask;
        p->save();
        p->setFont(font());
        // A single word can be wider than its column, and the clip keeps it out of the
        // neighbouring headings.
        p->setClipRect(rect);
        style()->drawItemText(p, textRect, int(horizontal ? horizontal : Qt::AlignHCenter) | Qt::AlignVCenter,
                              opt.palette, isEnabled(), lines.join('\n'), QPalette::ButtonText);
        p->restore();
    }
};
}  // namespace


double FlexGrid::DefaultRowHeight() {
    // Room for one line of the default font with a little air above and below.
    QFontMetrics fm{GridFont()};
    return PixelsToTwips(fm.height() + 6);
}

QFont FlexGrid::GridFont() {
    // Arial's widths (Liberation Sans on Linux): the column widths in twips
    // are made for them, and wider faces cut off texts such as ">100.00".
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(8);
    return f;
}

namespace {
// A cell coloured to say something (a failed check in red, a pass in green)
// keeps its colour when it is the current cell: the selection is drawn as a
// frame round it instead of a fill over it.
class StatusColourDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QVariant back = index.data(Qt::BackgroundRole);
        // A white background counts as no status, so such a cell gets the ordinary selection fill.
        const bool status = back.isValid() && back.value<QBrush>().color() != QColor(Qt::white);
        if (!status || !(option.state & QStyle::State_Selected)) {
            QStyledItemDelegate::paint(p, option, index);
            return;
        }
        QStyleOptionViewItem plain(option);
        // Without the selected state the base class paints the cell's own background instead of
        // the highlight.
        plain.state &= ~QStyle::State_Selected;
        QStyledItemDelegate::paint(p, plain, index);
        p->save();
        QPen pen(option.palette.color(QPalette::Active, QPalette::Highlight));
        pen.setWidth(2);
        p->setPen(pen);
        p->setBrush(Qt::NoBrush);
        // The two-pixel pen straddles the rectangle's edge, so moving it in by one pixel keeps the
        // frame inside the cell.
        p->drawRect(option.rect.adjusted(1, 1, -1, -1));
        p->restore();
    }
};
}  // namespace

FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(parent) {
    setItemDelegate(new StatusColourDelegate(this));
    setHorizontalHeader(new HeadingView(this));
    setFont(GridFont());
    // Narrow heading cells: little padding, so that short headings fit on
    // their lines as the layouts expect.
    horizontalHeader()->setStyleSheet("QHeaderView::section { padding: 0px 1px; }");
    verticalHeader()->setStyleSheet("QHeaderView::section { padding: 0px 3px; }");
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    // Lets columns be as narrow as one pixel, where the style's own minimum would widen them.
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter | Qt::Alignment(Qt::TextWordWrap));
    horizontalHeader()->setTextElideMode(Qt::ElideNone);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setHighlightSections(false);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(TwipsToPixels(DefaultRowHeight()));
    verticalHeader()->setTextElideMode(Qt::ElideNone);
    horizontalHeader()->setFixedHeight(TwipsToPixels(DefaultRowHeight()));
    // A new grid has one fixed row and no fixed column, two rows and two columns.
    fixedRows_ = 1;
    fixedCols_ = 0;
    verticalHeader()->hide();
    setColumnCount(2);
    // One table row plus the fixed row makes the two rows of a new grid.
    setRowCount(1);
    ensureColumnInfo_(2);
    for (int c = 0; c < 2; ++c) SetColWidth(c, kDefaultWidthTwips);
    fillHeaderItems_();
    // The corner where the fixed row and column meet shows a heading text too.
    corner_ = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    // Drawn as a child of the table's corner button, so it always lies on it.
    cornerCell_ = new CornerCell(corner_ ? corner_ : this);
    cornerCell_->hide();
    connect(this, &QTableWidget::currentCellChanged, this,
            [this](int r, int c, int pr, int pc) {
                if (r != pr || c != pc) emit RowColChange();
            });
    connect(this, &QTableWidget::cellClicked, this, [this](int, int) { emit Click(); });
    connect(this, &QTableWidget::cellDoubleClicked, this, [this](int, int) { emit DblClick(); });
}

// The lists only grow. A width or alignment may be set before its column exists, and a column
// removed and added again gets back what was set for it.
void FlexGrid::ensureColumnInfo_(int cols) {
    if (static_cast<int>(align_.size()) < cols) align_.resize(cols, Align::Left);
    if (static_cast<int>(widths_.size()) < cols) widths_.resize(cols, kDefaultWidthTwips);
}

int FlexGrid::Rows() const { return rowCount() + fixedRows_; }
int FlexGrid::Cols() const { return columnCount() + fixedCols_; }

// `rows` includes the fixed row: with one fixed row, SetRows(6) gives five table rows, and
// SetRows(0) still leaves Rows() at 1. Rows that remain keep their texts; those cut off lose them.
void FlexGrid::SetRows(int rows) {
    int data = std::max(0, rows - fixedRows_);
    if (data == rowCount()) return;
    setRowCount(data);
    for (int c = 0; c < columnCount(); ++c) applyAlignment_(c + fixedCols_);
    fillHeaderItems_();
}

void FlexGrid::SetCols(int cols) {
    ensureColumnInfo_(std::max(cols, 1));
    int data = std::max(0, cols - fixedCols_);
    int old = columnCount();
    if (data == old) return;
    setColumnCount(data);
    // Only added columns need their remembered width applied. With one fixed column, table column
    // 2 reads widths_[3], which the call above has made room for.
    for (int c = old; c < data; ++c) {
        setColumnWidth(c, TwipsToPixels(widths_[c + fixedCols_]));
        applyAlignment_(c + fixedCols_);
    }
    fillHeaderItems_();
}

// Without an item a heading strip shows running numbers; a grid shows blanks.
void FlexGrid::fillHeaderItems_() {
    if (fixedRows_ == 1)
        for (int c = 0; c < columnCount(); ++c)
            if (!horizontalHeaderItem(c)) setHorizontalHeaderItem(c, new QTableWidgetItem());
    if (fixedCols_ == 1)
        for (int r = 0; r < rowCount(); ++r)
            if (!verticalHeaderItem(r)) {
                auto* h = new QTableWidgetItem();
                h->setTextAlignment(qtAlign_(0));
                setVerticalHeaderItem(r, h);
            }
}

// Moves row 0 between the table and the heading strip, keeping its texts and the total number of
// rows. Values other than 0 and 1 are clamped. An empty grid gains a row when the heading is
// switched on, as there must be one to convert.
void FlexGrid::SetFixedRows(int n) {
    n = std::clamp(n, 0, 1);
    if (n == fixedRows_) return;
    if (n == 1) {
        // Row 0 becomes the heading strip (and its fixed cell the corner).
        if (rowCount() == 0) setRowCount(1);
        if (fixedCols_ == 1) {
            // With a heading column present, row 0's heading cell is where the two strips will
            // meet. Its text is saved here because removeRow below deletes that item.
            QTableWidgetItem* h = verticalHeaderItem(0);
            cornerRaw_ = h ? h->data(kRawRole).toString() : QString();
            cornerText_ = shown(cornerRaw_);
        }
        for (int c = 0; c < columnCount(); ++c) {
            // takeItem hands over ownership, so the item can move to the header. This has to
            // happen before removeRow, which deletes what is still in the row.
            QTableWidgetItem* it = takeItem(0, c);
            if (it) {
                it->setText(shown(it->data(kRawRole).toString()));
                setHorizontalHeaderItem(c, it);
            }
        }
        removeRow(0);
        fixedRows_ = 1;
        horizontalHeader()->show();
        fillHeaderItems_();
    } else {
        // The row is inserted first so that the heading items have cells to move into; the old
        // rows shift down by one.
        insertRow(0);
        for (int c = 0; c < columnCount(); ++c) {
            QTableWidgetItem* h = takeHorizontalHeaderItem(c);
            if (h) setItem(0, c, h);
        }
        fixedRows_ = 0;
        if (fixedCols_ == 1) {
            auto* h = new QTableWidgetItem();
            h->setTextAlignment(qtAlign_(0));
            // The corner is an ordinary heading-column cell again, so its text goes back into an
            // item and the corner fields are emptied.
            h->setData(kRawRole, cornerRaw_);
            h->setText(cornerText_);
            setVerticalHeaderItem(0, h);
            cornerRaw_.clear();
            cornerText_.clear();
        }
        horizontalHeader()->hide();
        applyAlignment_(fixedCols_);
    }
}

// The counterpart of SetFixedRows for column 0: its cells become the row headings, or the row
// headings become cells again. The total number of columns stays the same, except that an empty
// grid gains one when the heading column is switched on.
void FlexGrid::SetFixedCols(int n) {
    n = std::clamp(n, 0, 1);
    if (n == fixedCols_) return;
    if (n == 1) {
        if (columnCount() == 0) setColumnCount(1);
        // Column 0's heading becomes the corner text. It is copied out now because removeColumn
        // deletes the heading item.
        QString headRaw;
        if (QTableWidgetItem* h = horizontalHeaderItem(0)) headRaw = h->data(kRawRole).toString();
        for (int r = 0; r < rowCount(); ++r) {
            QTableWidgetItem* it = takeItem(r, 0);
            if (it) setVerticalHeaderItem(r, it);
            else setVerticalHeaderItem(r, new QTableWidgetItem());
        }
        removeColumn(0);
        fixedCols_ = 1;
        cornerRaw_ = headRaw;
        cornerText_ = shown(headRaw);
        verticalHeader()->show();
        setCornerButtonEnabled(false);
        resizeFixedColumn_();
        applyAlignment_(0);
        fillHeaderItems_();
    } else {
        insertColumn(0);
        for (int r = 0; r < rowCount(); ++r) {
            QTableWidgetItem* h = takeVerticalHeaderItem(r);
            if (h) setItem(r, 0, h);
        }
        fixedCols_ = 0;
        verticalHeader()->hide();
        // The inserted column starts at Qt's default width, so the width remembered for grid
        // column 0 is applied again.
        setColumnWidth(0, TwipsToPixels(widths_.empty() ? kDefaultWidthTwips : widths_[0]));
        // fixedCols_ is already 0 here, so this writes to the cell at row 0, column 0; before that
        // change the call would only write back into the corner fields.
        if (!cornerRaw_.isEmpty()) SetTextMatrix(0, 0, cornerRaw_);
        cornerRaw_.clear();
        cornerText_.clear();
        applyAlignment_(0);
    }
}

// The fixed column is not a table section, so its width is that of the whole vertical header.
void FlexGrid::resizeFixedColumn_() {
    if (fixedCols_ == 1) verticalHeader()->setFixedWidth(TwipsToPixels(widths_.empty() ? 0 : widths_[0]));
}

void FlexGrid::SetColWidth(int col, double twips) {
    if (col < 0) return;
    ensureColumnInfo_(col + 1);
    // Stored even when the column does not exist yet; SetCols applies it when the column is added.
    widths_[col] = twips;
    if (col < fixedCols_) resizeFixedColumn_();
    else if (col - fixedCols_ < columnCount()) setColumnWidth(col - fixedCols_, TwipsToPixels(twips));
}

// Returns the twips as they were set, not converted back from pixels, so no rounding creeps in. A
// column never given a width reports the default.
double FlexGrid::ColWidth(int col) const {
    if (col < 0 || col >= static_cast<int>(widths_.size())) return kDefaultWidthTwips;
    return widths_[col];
}

Qt::Alignment FlexGrid::qtAlign_(int col) const {
    Align a = col >= 0 && col < static_cast<int>(align_.size()) ? align_[col] : Align::Left;
    Qt::Alignment h = a == Align::Right ? Qt::AlignRight : a == Align::Centre ? Qt::AlignHCenter : Qt::AlignLeft;
    return h | Qt::AlignVCenter;
}

// Aligns items that already exist; item_ aligns the ones it creates later. For a data column only
// the cells change, not the heading above them.
void FlexGrid::applyAlignment_(int col) {
    Qt::Alignment a = qtAlign_(col);
    if (col < fixedCols_) {
        verticalHeader()->setDefaultAlignment(a);
        for (int r = 0; r < rowCount(); ++r)
            if (QTableWidgetItem* h = verticalHeaderItem(r)) h->setTextAlignment(a);
        return;
    }
    int c = col - fixedCols_;
    if (c >= columnCount()) return;
    for (int r = 0; r < rowCount(); ++r)
        if (QTableWidgetItem* it = item(r, c)) it->setTextAlignment(a);
}

void FlexGrid::SetColAlignment(int col, Align a) {
    if (col < 0) return;
    ensureColumnInfo_(col + 1);
    align_[col] = a;
    applyAlignment_(col);
}

FlexGrid::Align FlexGrid::ColAlignment(int col) const {
    return col >= 0 && col < static_cast<int>(align_.size()) ? align_[col] : Align::Left;
}

// Heights go straight to the headers in pixels, at least 1, and are not remembered as widths are:
// a height for a row past the end is dropped.
void FlexGrid::SetRowHeight(int row, double twips) {
    int px = std::max(1, TwipsToPixels(twips));
    if (row < fixedRows_) horizontalHeader()->setFixedHeight(px);
    else if (row - fixedRows_ < rowCount()) verticalHeader()->resizeSection(row - fixedRows_, px);
}

// Converted back from whole pixels, so it can differ slightly from the height that was set. A row
// past the end reports the default height.
double FlexGrid::RowHeight(int row) const {
    if (row < fixedRows_) return PixelsToTwips(horizontalHeader()->height());
    int r = row - fixedRows_;
    if (r < rowCount()) return PixelsToTwips(verticalHeader()->sectionSize(r));
    return PixelsToTwips(verticalHeader()->defaultSectionSize());
}

// Finds the item behind a grid position. With one fixed row and one fixed column, (0, 3) is
// horizontal heading 2, (4, 0) is vertical heading 3 and (4, 3) is table cell (3, 2). The result
// is null outside the grid, at the corner, and for an empty position unless `create` is set, so
// callers must check it.
QTableWidgetItem* FlexGrid::item_(int row, int col, bool create) {
    if (row < 0 || col < 0 || row >= Rows() || col >= Cols()) return nullptr;
    bool headRow = row < fixedRows_;
    bool headCol = col < fixedCols_;
    if (headRow && headCol) return nullptr;  // the corner has no item
    if (headRow) {
        QTableWidgetItem* h = horizontalHeaderItem(col - fixedCols_);
        if (!h && create) {
            h = new QTableWidgetItem();
            setHorizontalHeaderItem(col - fixedCols_, h);
        }
        return h;
    }
    if (headCol) {
        QTableWidgetItem* h = verticalHeaderItem(row - fixedRows_);
        if (!h && create) {
            h = new QTableWidgetItem();
            h->setTextAlignment(qtAlign_(0));
            setVerticalHeaderItem(row - fixedRows_, h);
        }
        return h;
    }
    QTableWidgetItem* it = item(row - fixedRows_, col - fixedCols_);
    if (!it && create) {
        it = new QTableWidgetItem();
        it->setTextAlignment(qtAlign_(col));
        setItem(row - fixedRows_, col - fixedCols_, it);
    }
    return it;
}

const QTableWidgetItem* FlexGrid::citem_(int row, int col) const {
    // With `create` false item_ changes nothing, which makes casting const away harmless.
    return const_cast<FlexGrid*>(this)->item_(row, col, false);
}

// Keeps the text twice: as given, for TextMatrix to return, and with plain line breaks, for
// display. A position outside the grid is ignored.
void FlexGrid::SetTextMatrix(int row, int col, const QString& text) {
    if (row < fixedRows_ && col < fixedCols_ && row >= 0 && col >= 0) {
        cornerRaw_ = text;
        cornerText_ = shown(text);
        placeCorner_();
        return;
    }
    QTableWidgetItem* it = item_(row, col, true);
    if (!it) return;
    it->setData(kRawRole, text);
    it->setText(shown(text));
}

void FlexGrid::SetTextMatrix(int row, int col, const std::string& text) {
    SetTextMatrix(row, col, QString::fromStdString(text));
}

std::string FlexGrid::TextMatrix(int row, int col) const {
    if (row < fixedRows_ && col < fixedCols_ && row >= 0 && col >= 0) return cornerRaw_.toStdString();
    const QTableWidgetItem* it = citem_(row, col);
    if (!it) return {};
    QVariant raw = it->data(kRawRole);
    // An item that was never given a raw text falls back to its displayed one. A raw text that is
    // empty still counts as present.
    return (raw.isValid() ? raw.toString() : it->text()).toStdString();
}

// Empties the data cells and leaves headings, colours and alignments alone. The raw text must go
// as well, or TextMatrix would still return the old value.
void FlexGrid::ClearData() {
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (QTableWidgetItem* it = item(r, c)) {
                it->setData(kRawRole, QString());
                it->setText(QString());
            }
}

// Keeps the current column, or takes the first when there is none. A fixed row or one past the end
// is ignored. A real move emits RowColChange, so handlers of that signal run before this returns.
void FlexGrid::SetRow(int row) {
    int r = row - fixedRows_;
    if (r < 0 || r >= rowCount()) return;
    int c = std::max(0, currentColumn());
    if (columnCount() == 0) return;
    setCurrentCell(r, std::min(c, columnCount() - 1));
}

int FlexGrid::Row() const {
    int r = currentRow();
    // With no current cell this reports the first data row, or 0 when the grid has none, so a
    // caller cannot tell "none" from the first row.
    if (r < 0) return rowCount() > 0 ? fixedRows_ : 0;
    return r + fixedRows_;
}

// Mirrors SetRow: keeps the current row, or takes the first, and does nothing when there are no
// data rows.
void FlexGrid::SetCol(int col) {
    int c = col - fixedCols_;
    if (c < 0 || c >= columnCount() || rowCount() == 0) return;
    setCurrentCell(std::max(0, currentRow()), c);
}

int FlexGrid::Col() const {
    int c = currentColumn();
    if (c < 0) return columnCount() > 0 ? fixedCols_ : 0;
    return c + fixedCols_;
}

void FlexGrid::SetCellBackColor(int row, int col, const QColor& colour) {
    if (row < fixedRows_ && col < fixedCols_ && row >= 0 && col >= 0) {
        cornerColour_ = colour;
        placeCorner_();
        return;
    }
    QTableWidgetItem* it = item_(row, col, true);
    if (!it) return;
    if (colour.isValid()) it->setBackground(colour);
    else it->setData(Qt::BackgroundRole, QVariant());
}

QColor FlexGrid::CellBackColor(int row, int col) const {
    if (row < fixedRows_ && col < fixedCols_ && row >= 0 && col >= 0) return cornerColour_;
    const QTableWidgetItem* it = citem_(row, col);
    if (!it) return {};
    QVariant v = it->data(Qt::BackgroundRole);
    return v.isValid() ? v.value<QBrush>().color() : QColor();
}

// The grid is drawn when the window next draws itself, once however many
// refreshes came before: a grid loaded twice in one handler is drawn once.
void FlexGrid::Refresh() {
    // The two headers are views with viewports of their own, which an update of the table's
    // viewport does not reach.
    viewport()->update();
    horizontalHeader()->viewport()->update();
    verticalHeader()->viewport()->update();
}

void FlexGrid::keyPressEvent(QKeyEvent* event) {
    // Key events arrive already accepted, so the flag is cleared first; after the signal it tells
    // whether a handler took the key. A key not taken gets the table's usual handling, such as
    // moving the current cell.
    event->setAccepted(false);
    emit KeyDown(event);
    if (event->isAccepted()) return;
    QTableWidget::keyPressEvent(event);
}

void FlexGrid::focusInEvent(QFocusEvent* event) {
    QTableWidget::focusInEvent(event);
    emit GotFocus();
}

void FlexGrid::updateGeometries() {
    // The base class places the corner button, so the corner cell is fitted to it afterwards.
    QTableWidget::updateGeometries();
    placeCorner_();
}

void FlexGrid::placeCorner_() {
    auto* cell = static_cast<CornerCell*>(cornerCell_);
    // The table can be laid out while the constructor is still running, before the corner cell is
    // made.
    if (!cell) return;
    // Requiring corner_ here also guards its use below.
    bool shown = fixedRows_ == 1 && fixedCols_ == 1 && corner_ && !horizontalHeader()->isHidden() &&
                 !verticalHeader()->isHidden();
    if (!shown) {
        cell->hide();
        return;
    }
    cell->text = cornerText_;
    cell->colour = cornerColour_;
    cell->align = Qt::AlignHCenter;  // as the other headings
    // The cell is a child of the corner button, so the button's own rectangle, starting at 0, 0,
    // covers it exactly.
    cell->setGeometry(corner_->rect());
    cell->show();
    cell->raise();
    cell->update();
}
