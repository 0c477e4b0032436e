// A page that scrolls when the window is too small to show it whole. Its
// controls keep the positions their layout gives them; the page reaches as
// far as its visible controls do, so a small window shows scroll bars
// instead of cutting controls off at its edge.
#pragma once

#include <QScrollArea>

class QWidget;

// Wraps `page` in a frameless scroll area and keeps the page's minimum size
// at the extent of its visible controls (or at its layout's minimum).
QScrollArea* MakeScrollPage(QWidget* page);
