// What a tab module sees of the main window: its page on the tab set, the
// shared drawing areas and the stage table's controls, and the placement
// rule of the tab layouts. The main window implements it; a tab module
// (SUBSYSTEM/ui/) builds its own controls on the page it is given and owns them.
#pragma once

#include <vector>

class FlexGrid;
class PictureBox;
class QPushButton;
class QTabWidget;
class QWidget;

class TabHost {
public:
    virtual ~TabHost() = default;

    // Places a control on a tab page at a position given in the tab set's
    // twips (the tab strip included), as the tab layouts are written.
    virtual void PlaceOnTab(QWidget* w, double left, double top, double width, double height) = 0;
    virtual void SetTopOnTab(QWidget* w, double top) = 0;
    virtual double TabStripTwips() const = 0;

    // Page t of the main tab set (t: the tab's place in the tab table); null
    // when there is no such tab.
    QWidget* Page(int t) const { return t >= 0 && t < static_cast<int>(TabPages.size()) ? TabPages[t] : nullptr; }

    QWidget* Client = nullptr;  // everything under the menu bar
    QTabWidget* MainTabs = nullptr;
    std::vector<QWidget*> TabPages;  // one page per entry of the tab table
    PictureBox* XSection = nullptr;  // the cross section (the tabs whose view is the section)
    PictureBox* GenPic = nullptr;    // the tabs' own views (Slip Circles, Tied Wall, Cofferdam)
    PictureBox* Preview = nullptr;   // the page preview of the Printing tab
    FlexGrid* StageGrid = nullptr;
    QPushButton* InsertBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;
    QPushButton* StageGenBtn = nullptr;
};
