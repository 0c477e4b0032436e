// Small helpers the tab modules share to make their controls.
#pragma once

#include <QComboBox>
#include <QListWidget>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/qt/flexgrid.h"

namespace tabwidgets {

// A hidden choice list of a tab: shown where and when its tab needs it.
inline QListWidget* HiddenList(QWidget* parent, const char* name) {
    auto* l = new QListWidget(parent);
    l->setObjectName(name);
    l->hide();
    return l;
}
inline QComboBox* HiddenCombo(QWidget* parent, const char* name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->hide();
    return c;
}

inline FlexGrid* NamedGrid(QWidget* parent, const char* name) {
    auto* g = new FlexGrid(parent);
    g->setObjectName(name);
    return g;
}

template <class L>
void AddAll(L* list, const std::vector<std::string>& texts) {
    for (const std::string& t : texts) list->addItem(QString::fromStdString(t));
}

struct Column {
    const char* heading;
    double width;
    FlexGrid::Align align;
};

// The heading row twice the height of a data row.
inline void DoubleHeadingRow(FlexGrid* g) { g->SetRowHeight(0, 2 * g->RowHeight(1)); }

inline void SetColumns(FlexGrid* g, std::initializer_list<Column> cols) {
    int c = 0;
    for (const Column& col : cols) {
        g->SetColWidth(c, col.width);
        g->SetColAlignment(c, col.align);
        if (col.heading) g->SetTextMatrix(0, c, col.heading);
        ++c;
    }
}

}  // namespace tabwidgets
