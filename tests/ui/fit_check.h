// What a user sees cut off: a widget that lies outside the part of its parent
// that shows, or a caption, button, check box, combo entry, grid heading or
// grid cell whose text needs more room than the control has (its font
// metrics against its rectangle). Each finding is one readable line.
#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/qt/flexgrid.h"
#include "platform/qt/twips.h"

namespace fit {

inline std::string Name(const QWidget* w) {
    std::string s = w->metaObject()->className();
    if (!w->objectName().isEmpty()) s += " " + w->objectName().toStdString();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) s += " \"" + b->text().toStdString() + "\"";
    if (const auto* l = qobject_cast<const QLabel*>(w)) s += " \"" + l->text().left(60).toStdString() + "\"";
    if (const auto* g = qobject_cast<const QGroupBox*>(w)) s += " \"" + g->title().toStdString() + "\"";
    return s;
}

inline std::string Size(const QRect& r) {
    return std::to_string(r.width()) + "x" + std::to_string(r.height()) + "@" + std::to_string(r.x()) + "," +
           std::to_string(r.y());
}

// True for a widget that is the scrolled content of a scroll area: it may be
// larger than the viewport, which shows it a part at a time.
inline bool IsScrolledContent(const QWidget* w) {
    const QWidget* p = w->parentWidget();
    if (!p) return false;
    const auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
    return area && area->viewport() == p;
}

// Parts of composite controls that the control itself lays out.
inline bool IsInsideComposite(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QTabBar*>(p)) return true;
        if (qobject_cast<const QAbstractScrollArea*>(p) && !IsScrolledContent(w)) {
            // A table's headers, scroll bars and corner live inside it.
            if (w->parentWidget() == p) return true;
        }
    }
    return false;
}

inline int LinesWidth(const QFontMetrics& fm, const QString& text) {
    int widest = 0;
    QString t = text;
    t.replace("\r\n", "\n").replace('\r', '\n');
    for (const QString& line : t.split('\n')) widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

inline void CheckGrid(const FlexGrid* g, const std::string& where, std::vector<std::string>& out) {
    const QFontMetrics fm(g->font());
    const QHeaderView* head = g->horizontalHeader();
    const int cols = g->Cols();
    const int rows = g->Rows();
    for (int c = 0; c < cols; ++c) {
        const int width = TwipsToPixels(g->ColWidth(c));
        if (width <= 2) continue;
        // Headings wrap at blanks; a heading must show every line whole.
        if (g->FixedRows() > 0 && head->isVisible()) {
            const QString text = QString::fromStdString(g->TextMatrix(0, c));
            const QStringList lines = HeadingLines(text, fm, width - 2);
            int widest = 0;
            for (const QString& l : lines) widest = std::max(widest, fm.horizontalAdvance(l));
            const int needH = static_cast<int>(lines.size()) * fm.height();
            if (!text.trimmed().isEmpty() && (widest > width - 2 || needH > head->height()))
                out.push_back(where + ": heading \"" + text.toStdString() + "\" of column " + std::to_string(c) +
                              " needs " + std::to_string(widest) + "x" + std::to_string(needH) + ", has " +
                              std::to_string(width - 2) + "x" + std::to_string(head->height()));
        }
        for (int r = g->FixedRows(); r < rows; ++r) {
            const QString text = QString::fromStdString(g->TextMatrix(r, c));
            if (text.trimmed().isEmpty()) continue;
            const int need = LinesWidth(fm, text) + 6;  // the cell's own padding each side
            if (need > width)
                out.push_back(where + ": cell (" + std::to_string(r) + "," + std::to_string(c) + ") \"" +
                              text.toStdString() + "\" needs " + std::to_string(need) + " px, has " +
                              std::to_string(width));
        }
    }
}

inline void CheckText(const QWidget* w, const std::string& where, std::vector<std::string>& out) {
    const QFontMetrics fm(w->font());
    auto report = [&](const std::string& what, QSize need) {
        out.push_back(where + ": " + Name(w) + " " + what + " needs " + std::to_string(need.width()) + "x" +
                      std::to_string(need.height()) + ", has " + Size(w->geometry()));
    };
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->text().trimmed().isEmpty() || !l->pixmap().isNull()) return;
        if (l->wordWrap()) {
            const int need = l->heightForWidth(l->width());
            if (need > l->height()) report("wrapped text", {l->width(), need});
        } else {
            const QSize hint = l->sizeHint();
            if (hint.width() > l->width() || hint.height() > l->height()) report("text", hint);
        }
    } else if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
        const auto* b = static_cast<const QAbstractButton*>(w);
        if (b->text().isEmpty()) return;
        if (b->hasHeightForWidth()) {
            // A caption that wraps: its longest word on a line, and every line.
            const QSize need(b->minimumSizeHint().width(), b->heightForWidth(b->width()));
            if (need.width() > b->width() || need.height() > b->height()) report("wrapped text", need);
            return;
        }
        const QSize hint = b->sizeHint();
        if (hint.width() > b->width() || fm.height() > b->height()) report("text", hint);
    } else if (const auto* b = qobject_cast<const QPushButton*>(w)) {
        if (b->text().isEmpty()) return;
        const QSize need(LinesWidth(fm, b->text()) + 8, fm.height() + 4);
        if (need.width() > b->width() || need.height() > b->height()) report("text", need);
    } else if (const auto* g = qobject_cast<const QGroupBox*>(w)) {
        if (g->title().isEmpty()) return;
        const QSize need(fm.horizontalAdvance(g->title()) + 10, fm.height());
        if (need.width() > g->width()) report("title", need);
    } else if (const auto* c = qobject_cast<const QComboBox*>(w)) {
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
        for (int i = 0; i < c->count(); ++i) {
            const int need = fm.horizontalAdvance(c->itemText(i).trimmed()) + 4;
            if (need > field.width())
                out.push_back(where + ": " + Name(w) + " entry \"" + c->itemText(i).toStdString() + "\" needs " +
                              std::to_string(need) + " px, has " + std::to_string(field.width()));
        }
    } else if (const auto* g = qobject_cast<const FlexGrid*>(w)) {
        CheckGrid(g, where + ": " + Name(w), out);
    }
}

// Every visible widget under `root` (root included for its text).
inline std::vector<std::string> Check(const QWidget* root, const std::string& where) {
    std::vector<std::string> out;
    CheckText(root, where, out);
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->isWindow()) continue;
        const QWidget* p = w->parentWidget();
        // Inside a group box only the part within its frame shows whole.
        QRect shows(QPoint(0, 0), p ? p->size() : QSize());
        if (const auto* g = qobject_cast<const QGroupBox*>(p); g && g->isFlat() == false) {
            QStyleOptionGroupBox opt;
            opt.initFrom(g);
            opt.text = g->title();
            opt.subControls = QStyle::SC_GroupBoxFrame;
            opt.lineWidth = 1;
            const QRect frame = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxFrame, g);
            if (frame.isValid()) shows = frame.adjusted(0, 0, 0, 0);
        }
        if (!IsScrolledContent(w) && !IsInsideComposite(w) && p && !shows.contains(w->geometry()))
            out.push_back(where + ": " + Name(w) + " " + Size(w->geometry()) + " lies outside " + Name(p) + " " +
                          std::to_string(p->width()) + "x" + std::to_string(p->height()));
        if (!IsInsideComposite(w)) CheckText(w, where, out);
    }
    return out;
}

// What a user cannot reach or cannot use: a control with no room at all, a
// scrolled page whose scroll area cannot bring all of it into sight, and two
// controls of one parent that lie over each other (the one behind cannot be
// seen whole nor clicked). Each finding is one readable line.
inline std::vector<std::string> Reach(const QWidget* root, const std::string& where) {
    std::vector<std::string> out;
    std::vector<const QWidget*> shown;
    for (const QWidget* w : root->findChildren<QWidget*>())
        if (w->isVisible() && !w->isWindow() && !IsInsideComposite(w)) shown.push_back(w);
    for (const QWidget* w : shown) {
        if (w->width() <= 0 || w->height() <= 0)
            out.push_back(where + ": " + Name(w) + " " + Size(w->geometry()) + " has no room");
        if (!IsScrolledContent(w)) continue;
        const auto* area = static_cast<const QAbstractScrollArea*>(w->parentWidget()->parentWidget());
        const QWidget* port = area->viewport();
        auto reach = [&](const QScrollBar* bar, int content, int seen, const char* way) {
            if (content <= seen) return;
            if (!bar->isVisible() || !bar->isEnabled() || bar->maximum() - bar->minimum() < content - seen ||
                !QRect(QPoint(0, 0), area->size()).contains(bar->geometry()))
                out.push_back(where + ": " + Name(w) + " " + Size(w->geometry()) + " shows " + std::to_string(seen) +
                              " px " + way + " and its scroll area cannot scroll to the rest");
        };
        reach(area->horizontalScrollBar(), w->width(), port->width(), "across");
        reach(area->verticalScrollBar(), w->height(), port->height(), "down");
    }
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const QWidget* a = shown[i];
            const QWidget* b = shown[j];
            if (a->parentWidget() != b->parentWidget()) continue;
            // A pixel in common at an edge, which controls designed edge to
            // edge in twips come to, hides nothing.
            const QRect both = a->geometry().intersected(b->geometry());
            if (both.width() > 1 && both.height() > 1)
                out.push_back(where + ": " + Name(a) + " " + Size(a->geometry()) + " and " + Name(b) + " " +
                              Size(b->geometry()) + " lie over each other");
        }
    return out;
}

}  // namespace fit
