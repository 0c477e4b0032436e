// The main window: the program's start-up object. Loading it starts the
// program (folders, settings, libraries, catalogues, lists, grids, the default
// or the named project); closing it asks to save, writes the settings and the
// soils library, and ends the program.
//
// Its own controls are public members, named as the rest of the program
// knows them; each tab module makes and owns the controls of its tab
// (tabmodules.h) through the window's TabHost side.
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <array>
#include <string>

#include "platform/qt/tabhost.h"

class FlexGrid;
class PictureBox;
class UpDown;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QTextEdit;

class RYNBase : public QMainWindow, public TabHost {
    Q_OBJECT
public:
    RYNBase();
    ~RYNBase() override;

    // The start-up sequence. `commandLine` is the text after the program's
    // name, taken whole as one project path when it is not empty.
    void Load(const std::string& commandLine);
    bool IsLoaded() const { return loaded_; }

    // The layout rule: places the drawing area, the stage table, the warning
    // box, the controls under them and the tab set for the window's size;
    // once the resize has been handled (and no report pages are being
    // formed), redraws the view of the current tab and refreshes the tab.
    void LayoutWindow();

    // "TARQ RYN (" + lower-case ProjectTitle + ")".
    void SetCaption();

    // Shows in the window what the project code keeps as data: the selected
    // tabs, the list of views, the scale stepper, the warning box and the
    // stage table cells.
    void ShowViewState();
    void ShowWarnings();
    void ShowDrawList();
    void ShowStageGridCells();

    // Places a control on a tab page at a position given in the tab set's
    // twips (the tab strip included), as the tab layouts are written.
    void PlaceOnTab(QWidget* w, double left, double top, double width, double height) override;
    void SetTopOnTab(QWidget* w, double top) override;
    double TabStripTwips() const override;

    // ---- menus
    QMenu* FileMenu = nullptr;
    QAction* FileNew = nullptr;
    QAction* FileOpen = nullptr;
    QAction* FileSave = nullptr;
    QAction* FileSaveAs = nullptr;
    QAction* FileSep1 = nullptr;
    std::array<QAction*, 5> LastFiles{};  // 1..4
    QAction* FileSep2 = nullptr;
    QAction* FileExit = nullptr;
    QMenu* HelpMenu = nullptr;
    QAction* HelpContents = nullptr;
    QAction* HelpSep1 = nullptr;
    QAction* HelpManuals = nullptr;
    QAction* HelpDemonstrations = nullptr;
    QAction* HelpSep2 = nullptr;
    QAction* HelpAbout = nullptr;

    // ---- the upper part of the window (the drawing areas, the stage table,
    // its buttons and the tab set are the TabHost members)
    // The cross section, the stage table, the warning box and the controls
    // under them stand on SectionGroup, shown through SectionArea: a window
    // narrower than they need side by side scrolls them across.
    QScrollArea* SectionArea = nullptr;
    QWidget* SectionGroup = nullptr;
    QTextEdit* AnalysisWarningLable = nullptr;
    QComboBox* DrawList = nullptr;
    QCheckBox* EnvelopeCheck = nullptr;
    UpDown* ScaleUpDown = nullptr;
    QLabel* ScaleLable = nullptr;
    // "Draw cross section": the section drawn on a page in the drawing
    // window, which prints it and exports it as a bitmap or a DXF file.
    QPushButton* SectionDrawBtn = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void makeMenus_();
    void makeControls_();
    void makeTabs_();
    void installHooks_();
    void showTab_(int tab);
    void showRecentFiles_();
    // What follows a resize: the view of the current tab and the tab.
    void followLayout_();
    // The width, in pixels, that the cross section with the controls under
    // it and the stage table with its margins need side by side.
    int sectionGroupWidth_() const;
    // The height, in twips, that shows the stage table's heading and a few rows.
    double stageGridLeastTwips_() const;
    // The close question and the settings file; true when the close is cancelled.
    bool queryUnload_();
    void unload_();

    QString warnText_;
    bool loaded_ = false;
    bool unloaded_ = false;
    bool followQueued_ = false;  // a resize's follow-up is waiting
};

// The main window while one exists, else null.
RYNBase* MainForm();

// Leaves the text box that has the focus, so that its value is stored
// before a menu command acts.
void CommitFocusedBox();

// The fixed choice lists of every tab, filled once at start-up after the
// section catalogues are built.
void FillLists();
