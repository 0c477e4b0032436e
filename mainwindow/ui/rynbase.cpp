#include "mainwindow/ui/rynbase.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <cmath>

#include "analysis/analysis.h"
#include "analysis/coefficients.h"
#include "analysis/programstate.h"
#include "input/soilslibrary.h"
#include "mainwindow/diagnosticboxes.h"
#include "mainwindow/drawing.h"
#include "mainwindow/filemenu.h"
#include "mainwindow/ryntarq.h"
#include "mainwindow/ui/helpwindow.h"
#include "mainwindow/ui/sectionview.h"
#include "mainwindow/tabcontroller.h"
#include "input/ui/stagetable.h"
#include "mainwindow/ui/startup.h"
#include "mainwindow/ui/tabmodules.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/defaults.h"
#include "model/records.h"
#include "model/settings.h"
#include "platform/platform.h"
#include "model/viewstate.h"
#include "platform/platform.h"
#include "platform/qt/flexgrid.h"
#include "platform/qt/scrollpage.h"
#include "platform/qt/picturebox.h"
#include "platform/qt/twips.h"
#include "platform/qt/updown.h"
#include "platform/qt/wheelguard.h"
#include "report/ui/preview_window.h"
#include "report/ui/printing_tab.h"

namespace {
RYNBase* g_mainForm = nullptr;

// The entry of the tab table at place t, null for no tab.
const TabModule* TabAt(int t) {
    const std::vector<TabModule>& tabs = TabModules();
    return t >= 0 && t < static_cast<int>(tabs.size()) ? &tabs[static_cast<std::size_t>(t)] : nullptr;
}

// The tab set's height as the window was designed, until the first layout
// places it.
constexpr double kDesignTabHeight = 5400;

// The least height of the warning box in a low window: a line and more of
// the next, so that it shows there is text to scroll to.
constexpr double kLeastWarningTwips = 480;
}  // namespace

RYNBase* MainForm() { return g_mainForm; }

RYNBase::RYNBase() {
    g_mainForm = this;
    setObjectName("RYNBase");
    // Before any control is made: the pages scroll in a small window, and
    // a wheel turned to scroll one must not change a list on its way.
    GuardWheelOnChoices(this);
    // The window's controls are laid out in twips for an 8-point font of
    // Arial's widths (Liberation Sans on Linux), so numbers fit their columns.
    QFont small(QStringLiteral("Arial"));
    small.setStyleHint(QFont::SansSerif);
    small.setPointSizeF(8);
    setFont(small);
    setWindowTitle("TARQ RYN (untitled)");
    makeMenus_();
    makeControls_();
    makeTabs_();
    BuildStageTable(*this);
    for (std::size_t t = 0; t < TabModules().size(); ++t)
        if (TabModules()[t].Build) TabModules()[t].Build(*this, TabPages[t]);
    installHooks_();
}

RYNBase::~RYNBase() {
    if (g_mainForm == this) {
        g_mainForm = nullptr;
        Ui() = UiHooks{};
    }
}

// ---------------------------------------------------------------- make-up

void RYNBase::makeMenus_() {
    FileMenu = menuBar()->addMenu("&File");
    FileNew = FileMenu->addAction("&New");
    FileOpen = FileMenu->addAction("&Open...");
    FileOpen->setShortcut(QKeySequence("Ctrl+O"));
    FileSave = FileMenu->addAction("&Save");
    FileSave->setShortcut(QKeySequence("Ctrl+S"));
    FileSaveAs = FileMenu->addAction("Save &As...");
    FileSaveAs->setShortcut(QKeySequence("Ctrl+A"));
    FileSep1 = FileMenu->addSeparator();
    LastFiles[1] = FileMenu->addAction(QString());
    LastFiles[1]->setVisible(false);
    FileSep2 = FileMenu->addSeparator();
    FileSep2->setVisible(false);
    FileExit = FileMenu->addAction("&Exit");

    HelpMenu = menuBar()->addMenu("&Help");
    HelpContents = HelpMenu->addAction("&Contents...");
    HelpSep1 = HelpMenu->addSeparator();
    HelpManuals = HelpMenu->addAction("&Manuals");
    HelpDemonstrations = HelpMenu->addAction("&Demonstrations");
    HelpSep2 = HelpMenu->addSeparator();
    HelpAbout = HelpMenu->addAction("&About TARQ RYN...");

    // A menu takes no focus: the text box being typed in is left first, so
    // that its value is in the project before a command acts.
    connect(FileMenu, &QMenu::aboutToShow, this, [] { CommitFocusedBox(); });
    connect(FileNew, &QAction::triggered, this, [] { CommitFocusedBox(); FileNewClick(); });
    connect(FileOpen, &QAction::triggered, this, [] { CommitFocusedBox(); FileOpenClick(); });
    connect(FileSave, &QAction::triggered, this, [] { CommitFocusedBox(); FileSaveClick(); });
    connect(FileSaveAs, &QAction::triggered, this, [] { CommitFocusedBox(); FileSaveAsClick(); });
    connect(LastFiles[1], &QAction::triggered, this, [] { CommitFocusedBox(); LastFilesClick(1); });
    connect(FileExit, &QAction::triggered, this, [] { CommitFocusedBox(); FileExitClick(); });
    connect(HelpContents, &QAction::triggered, this, [] { HelpContentsClick(); });
    connect(HelpManuals, &QAction::triggered, this, [] { HelpManualsClick(); });
    connect(HelpDemonstrations, &QAction::triggered, this, [] { HelpDemonstrationsClick(); });
    connect(HelpAbout, &QAction::triggered, this, [] { HelpAboutClick(); });
}

void CommitFocusedBox() {
    // Leaving the box runs its LostFocus, which stores the value.
    if (auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget())) box->clearFocus();
}

void RYNBase::makeControls_() {
    Client = new QWidget(this);
    Client->setObjectName("Client");
    setCentralWidget(Client);
    Client->installEventFilter(this);

    // The layout rule sizes the group and the area; the area scrolls across
    // only, and only while the window is narrower than the group.
    SectionArea = new QScrollArea(Client);
    SectionArea->setObjectName("SectionArea");
    SectionArea->setFrameShape(QFrame::NoFrame);
    SectionArea->setWidgetResizable(false);
    SectionArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SectionArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SectionGroup = new QWidget;
    SectionGroup->setObjectName("SectionGroup");
    SectionArea->setWidget(SectionGroup);

    XSection = new PictureBox(SectionGroup);
    XSection->setObjectName("XSection");
    QFont arial("Arial");
    arial.setStyleHint(QFont::SansSerif);
    XSection->setFont(arial);
    GenPic = new PictureBox(Client);
    GenPic->setObjectName("GenPic");
    GenPic->hide();
    Preview = new PictureBox(Client);
    Preview->setObjectName("Preview");
    Preview->SetBackColor(QColor(128, 128, 128));
    Preview->hide();

    StageGrid = new FlexGrid(SectionGroup);
    StageGrid->setObjectName("StageGrid");
    AnalysisWarningLable = new QTextEdit(SectionGroup);
    AnalysisWarningLable->setObjectName("AnalysisWarningLable");
    AnalysisWarningLable->setReadOnly(true);
    // Long warnings wrap at the box edge: a cut-off line hides what it warns of.
    AnalysisWarningLable->setLineWrapMode(QTextEdit::WidgetWidth);

    DrawList = new QComboBox(SectionGroup);
    DrawList->setObjectName("DrawList");
    EnvelopeCheck = new QCheckBox("Envelope", SectionGroup);
    EnvelopeCheck->setObjectName("EnvelopeCheck");
    ScaleUpDown = new UpDown(SectionGroup);
    ScaleUpDown->setObjectName("ScaleUpDown");
    ScaleUpDown->setEnabled(false);
    ScaleLable = new QLabel("Drawing scale", SectionGroup);
    ScaleLable->setObjectName("ScaleLable");
    SectionDrawBtn = new QPushButton("Draw cross section", SectionGroup);
    SectionDrawBtn->setObjectName("SectionDrawBtn");
    InsertBtn = new QPushButton("Insert Stage", SectionGroup);
    InsertBtn->setObjectName("InsertBtn");
    DeleteBtn = new QPushButton("Delete Stage", SectionGroup);
    DeleteBtn->setObjectName("DeleteBtn");
    StageGenBtn = new QPushButton("Stage Generator", SectionGroup);
    StageGenBtn->setObjectName("StageGenBtn");

    // Design sizes; the layout rule places them.
    SetTwipsGeometry(DrawList, 60, 0, 1935, 315);
    SetTwipsGeometry(EnvelopeCheck, 2100, 0, 975, 315);
    SetTwipsGeometry(ScaleUpDown, 3180, 0, 195, 315);
    SetTwipsGeometry(ScaleLable, 3480, 0, 1035, 255);
    for (QPushButton* b : {InsertBtn, DeleteBtn, StageGenBtn}) SetTwipsGeometry(b, 0, 0, 1515, 300);
    // A caption wider than its design width (fonts differ) keeps its whole text.
    for (QWidget* c : {static_cast<QWidget*>(EnvelopeCheck), static_cast<QWidget*>(ScaleLable)})
        c->resize(std::max(c->width(), c->sizeHint().width()), c->height());
    // As wide as the stage table's buttons, or as its caption needs.
    SetTwipsGeometry(SectionDrawBtn, 0, 0, 1515, 300);
    SectionDrawBtn->resize(std::max(SectionDrawBtn->width(), SectionDrawBtn->sizeHint().width()),
                           SectionDrawBtn->height());

    MainTabs = new QTabWidget(Client);
    MainTabs->setObjectName("MainTabs");
    // The tabs share the strip's width while they fit; in a narrower window
    // the strip scrolls, whole captions kept, so that every tab stays within
    // reach.
    MainTabs->setUsesScrollButtons(true);
    MainTabs->setElideMode(Qt::ElideNone);
    MainTabs->tabBar()->setExpanding(true);
    SetTwipsGeometry(MainTabs, 0, 0, 12000, kDesignTabHeight);
    // The picture boxes that cover the upper part stay above it.
    GenPic->raise();
    Preview->raise();

    // The project code keeps what these controls show; the user's choices
    // are written back before any handler of theirs runs.
    connect(DrawList, &QComboBox::currentIndexChanged, this, [](int index) { DrawListIndex = index; });
    connect(StageGrid, &FlexGrid::RowColChange, this, [this] {
        StageGridRow = StageGrid->Row();
        StageGridCol = StageGrid->Col();
    });
    // The user's choice of a tab; the tab controller runs unless the program
    // itself is filling controls.
    connect(MainTabs, &QTabWidget::currentChanged, this, [](int index) {
        // The stage table's editor stands beside the tab set, not on a page:
        // leaving the tab leaves its cell too, which stores what was typed.
        if (QWidget* editor = StageTable().StageText; editor && editor->hasFocus()) editor->clearFocus();
        MainTabIndex = index;
        MainTabsClick();
    });
}

void RYNBase::makeTabs_() {
    TabPages.clear();
    for (const TabModule& m : TabModules()) {
        auto* page = new QWidget;
        page->setObjectName(QString("TabPage%1").arg(TabPages.size()));
        TabPages.push_back(page);
        QSignalBlocker block(MainTabs);
        MainTabs->addTab(MakeScrollPage(page), QString::fromStdString(m.Caption));
    }
}

void RYNBase::installHooks_() {
    Ui().RefreshCurrentTab = [] { RefreshCurrentTab(); };
    Ui().WarningsChanged = [this] { ShowWarnings(); };
    Ui().ShowDiagnostics = [](const Diagnostics& list) { ::ShowDiagnostics(list); };
    Ui().CaptionChanged = [this] { SetCaption(); };
    Ui().DrawListChanged = [this] { ShowDrawList(); };
    Ui().ViewStateChanged = [this] {
        ShowViewState();
        // A project read or made new shows its stage table from stage 1,
        // wherever the table of the project before was scrolled to.
        StageGrid->scrollToTop();
        StageGrid->horizontalScrollBar()->setValue(StageGrid->horizontalScrollBar()->minimum());
    };
    Ui().RecentFilesChanged = [this] { showRecentFiles_(); };
    Ui().CloseMainWindow = [this] { close(); };
    Ui().FocusStageGrid = [this] { StageGrid->setFocus(); };
    Ui().ShowHelpWindow = [this](const std::string& path) { return ::ShowHelpWindow(this, path); };
    Ui().ShowMainTabIndex = [this] {
        if (MainTabs->currentIndex() != MainTabIndex && TabAt(MainTabIndex)) {
            QSignalBlocker block(MainTabs);
            MainTabs->setCurrentIndex(MainTabIndex);
        }
    };
    Ui().SelectMainTab = [this](int tab) {
        if (MainTabs->currentIndex() != tab) MainTabs->setCurrentIndex(tab);
    };
    Ui().MayOpenTab = [](int tab) {
        const TabModule* m = TabAt(tab);
        if (!m) return true;
        // Entered from another tab, the tab first lets go of what it showed
        // last (another project's figures, or older results): a refusal's
        // message then stands in front of an empty tab.
        if (tab != LastTab) CallHook(m->Clear);
        return !m->MayOpen || m->MayOpen();
    };
    Ui().ShowTab = [this](int tab) {
        if (TabAt(tab)) showTab_(tab);
    };
    Ui().SheetPileListsChanged = [] {
        for (const TabModule& m : TabModules()) CallHook(m.CataloguesChanged);
    };
    InstallSectionView(*this);
    InstallPreviewWindow();
}

// The tab controller's last step for tab t: the drawing area of the tab,
// the caption, the warning box, then the tab's own loader.
void RYNBase::showTab_(int tab) {
    const TabView view = TabAt(tab)->View;
    const bool section = view == TabView::Section;
    const bool gen = view == TabView::Picture;
    const bool preview = view == TabView::Preview;
    QWidget* group[] = {XSection,    StageGrid,  AnalysisWarningLable, DrawList,  EnvelopeCheck,
                        ScaleUpDown, ScaleLable, SectionDrawBtn,       InsertBtn, DeleteBtn,
                        StageGenBtn};
    for (QWidget* c : group) c->setVisible(section);
    SectionArea->setVisible(section);
    GenPic->setVisible(gen);
    Preview->setVisible(preview);
    SetCaption();
    ShowWarnings();
    if (const TabModule* m = TabAt(MainTabIndex)) CallHook(m->Load);
    // The window was resized while another tab covered the cross section:
    // the picture was cleared then, and is drawn now that it shows.
    if (section && SectionResized()) CallHook(Ui().RedrawSection);
}

// The recent-file items of the File menu from LastUsedFiles.
void RYNBase::showRecentFiles_() {
    FileSep2->setVisible(false);
    for (int i = 1; i <= 4; ++i) {
        QAction* item = LastFiles[i];
        if (!item) continue;
        item->setVisible(false);
        if (!LastUsedFiles[i].empty()) {
            // An ampersand in a path is shown as it is, not taken as an access key.
            QString caption = QString::fromStdString(RecentFileCaption(i, LastUsedFiles[i]));
            caption.replace("&", "&&");
            item->setText(caption);
            item->setVisible(true);
            FileSep2->setVisible(true);
        }
    }
}

// ---------------------------------------------------------------- tab pages

double RYNBase::TabStripTwips() const {
    return PixelsToTwips(MainTabs->tabBar()->sizeHint().height());
}

void RYNBase::PlaceOnTab(QWidget* w, double left, double top, double width, double height) {
    if (!w) return;
    SetTwipsGeometry(w, left, top - TabStripTwips(), width, height);
}

void RYNBase::SetTopOnTab(QWidget* w, double top) {
    if (w) SetTwipsTop(w, top - TabStripTwips());
}

// ---------------------------------------------------------------- view state

void RYNBase::ShowWarnings() {
    QString text = QString::fromStdString(::AnalysisWarningLable);
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    if (text.endsWith('\n')) text.chop(1);
    if (warnText_ != text) {
        AnalysisWarningLable->setPlainText(text);
        warnText_ = text;
    }
}

void RYNBase::ShowDrawList() {
    QSignalBlocker block(DrawList);
    DrawList->clear();
    for (const std::string& item : DrawListItems) DrawList->addItem(QString::fromStdString(item));
    DrawList->setCurrentIndex(DrawListIndex < DrawList->count() ? DrawListIndex : -1);
}

void RYNBase::ShowStageGridCells() { ::ShowStageGridCells(StageGrid); }

void RYNBase::ShowViewState() {
    {
        QSignalBlocker block(MainTabs);
        if (TabAt(MainTabIndex)) MainTabs->setCurrentIndex(MainTabIndex);
    }
    ShowDrawList();
    ScaleUpDown->setEnabled(ScaleUpDownEnabled);
    ShowWarnings();
    ShowStageGridCells();
}

void RYNBase::SetCaption() {
    setWindowTitle("TARQ RYN (" + QString::fromStdString(ProjectTitle).toLower() + ")");
}

// ---------------------------------------------------------------- start-up

void RYNBase::Load(const std::string& commandLine) {
    SetFormIcon(this);
    ShowStartupWindow();
    StartOptions start;
    start.programFolder = platform::Current().ProgramLocation();
    start.makeFolders = true;
    start.settings = StartSettings::FromFile;
    ShowDiagnostics(StartProgram(start));
    ReadSoilsLibrary();
    LibraryModified = kFalse;

    // The reset built the window's view afresh: the section offers its views
    // again, as it did when it was installed.
    ListSectionViews(*this);
    FillLists();
    ShowViewState();
    ProjectPath = DocumentsFolder + "untitled";
    ProjectTitle = "untitled";
    SetCaption();

    // The screen less 2000 twips each way, 1000 twips from its top left corner.
    setWindowState(Qt::WindowNoState);
    QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry()
                                                    : QRect(0, 0, 1024, 768);
    // At least 6500 twips each way, and wide enough for the stage table and
    // its 60-twip margin: any narrower and the table, the warning box and the
    // stage buttons would start left of the window's edge, cut off.
    setMinimumSize(TwipsToPixels(8150 + 2 * 60), TwipsToPixels(6500));
    resize(std::max(minimumWidth(), screen.width() - TwipsToPixels(2000)),
           std::max(minimumHeight(), screen.height() - TwipsToPixels(2000)));
    move(TwipsToPixels(1000), TwipsToPixels(1000));

    for (int i = 2; i <= 4; ++i) {
        LastFiles[i] = new QAction(this);
        LastFiles[i]->setVisible(false);
        FileMenu->insertAction(FileSep2, LastFiles[i]);
        connect(LastFiles[i], &QAction::triggered, this, [i] { CommitFocusedBox(); LastFilesClick(i); });
    }
    RefreshRecentFiles();
    QGuiApplication::restoreOverrideCursor();

    loaded_ = true;
    if (!commandLine.empty()) OpenCommandLine(commandLine);
}

// ---------------------------------------------------------------- layout rule

bool RYNBase::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Client && event->type() == QEvent::Resize && loaded_) LayoutWindow();
    return QMainWindow::eventFilter(watched, event);
}

void RYNBase::LayoutWindow() {
    if (isMinimized()) return;
    const double H = PixelsToTwips(Client->height());
    const double W = PixelsToTwips(Client->width());

    double T = 5400;
    if (H < 8000) T = std::round(H - 2600);
    // A window narrower than the cross section, the controls under it and the
    // stage table need side by side keeps them at that width and scrolls
    // them across. The scroll bar's height comes off the top of the tab set
    // (whose pages scroll themselves), so that they keep the height the rule
    // gives them.
    const int needed = sectionGroupWidth_();
    const bool across = Client->width() < needed;
    const int bar = across ? SectionArea->horizontalScrollBar()->sizeHint().height() : 0;
    const double groupWidth = across ? PixelsToTwips(needed) : W;
    SectionArea->setHorizontalScrollBarPolicy(across ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    SectionArea->setGeometry(0, 0, Client->width(), TwipsToPixels(H - T) + bar);
    SectionGroup->resize(TwipsToPixels(groupWidth), TwipsToPixels(H - T));

    double xsHeight = H - T - 360;
    if (xsHeight < 0) xsHeight = 0;
    double warnHeight = 1450;
    const double gridWidth = 8150;
    double gridHeight = xsHeight - 1450 - 60;
    // In a low window the stage table keeps its heading and a few rows in
    // sight, and the warning box under it gives way (it scrolls); the box
    // keeps a line or two of its own.
    const double gridLeast = std::min(stageGridLeastTwips_(), xsHeight - 60 - kLeastWarningTwips);
    if (gridHeight < gridLeast) {
        gridHeight = gridLeast;
        warnHeight = xsHeight - gridHeight - 60;
    }
    const double gridLeft = groupWidth - 8150 - 60;
    SetTwipsGeometry(StageGrid, gridLeft, 0, gridWidth, gridHeight);
    double warnTop = xsHeight - warnHeight;
    if (warnTop < 0) warnTop = 0;
    // In a window narrower than the group the box ends at the window's edge
    // (with the area scrolled to its left end), so that its lines wrap and
    // its own scroll bar stays in sight: a box reaching past the edge cut
    // its lines there and could be scrolled only by scrolling the area. The
    // area scrolls no further than the box's left edge stays in sight.
    const double warnWidth = across ? std::clamp(W - gridLeft, 0.0, 8150.0) : 8150.0;
    SetTwipsGeometry(AnalysisWarningLable, gridLeft, warnTop, warnWidth, warnHeight);
    double xsWidth = gridLeft - 60;
    if (xsWidth < 0) xsWidth = 0;
    SetTwipsGeometry(XSection, 0, 0, xsWidth, xsHeight);
    SetTwipsGeometry(GenPic, 0, 0, W, xsHeight + 360);
    GenPic->resize(GenPic->width(), GenPic->height() + bar);
    // The preview square fills the height above the tab set as it is placed
    // now (not as it was before this resize), so that it never reaches over
    // the tab strip.
    const double previewSide = H - T;
    SetTwipsGeometry(Preview, 0, 0, previewSide, previewSide);
    SetTwipsGeometry(MainTabs, 0, H - T, W, T);
    MainTabs->setGeometry(MainTabs->x(), MainTabs->y() + bar, MainTabs->width(), MainTabs->height() - bar);
    const double stripTop = (H - T) - 330;
    SetTwipsTop(DrawList, stripTop);
    SetTwipsTop(EnvelopeCheck, stripTop);
    SetTwipsTop(ScaleUpDown, stripTop);
    SetTwipsTop(ScaleLable, stripTop + 60);
    SetTwipsPos(InsertBtn, gridLeft, stripTop);
    SetTwipsPos(DeleteBtn, gridLeft + 1575, stripTop);
    SetTwipsPos(StageGenBtn, gridLeft + 3150, stripTop);
    // The drawing's button ends the strip, under the stage table's right
    // edge and apart from its commands: the strip needs no more width.
    SetTwipsPos(SectionDrawBtn, gridLeft + gridWidth - PixelsToTwips(SectionDrawBtn->width()), stripTop);

    // The view and the tab follow once the resize has been handled: a tab's
    // loader may yield to the event loop (the Printing tab forms its pages),
    // and yielding inside the resize lets the next resize into the window's
    // layout while it is still placing this one. Many resizes in a row are
    // followed once.
    if (!followQueued_) {
        followQueued_ = true;
        QTimer::singleShot(0, this, [this] { followLayout_(); });
    }
}

double RYNBase::stageGridLeastTwips_() const {
    // The heading, four rows and the frame, as the table draws them.
    const int rows = 4;
    const int px = StageGrid->horizontalHeader()->height() + rows * StageGrid->verticalHeader()->defaultSectionSize() +
                   2 * StageGrid->frameWidth();
    return PixelsToTwips(px);
}

int RYNBase::sectionGroupWidth_() const {
    int right = 0;
    for (const QWidget* c : {static_cast<QWidget*>(DrawList), static_cast<QWidget*>(EnvelopeCheck),
                             static_cast<QWidget*>(ScaleUpDown), static_cast<QWidget*>(ScaleLable)})
        right = std::max(right, c->x() + c->width());
    // The cross section reaches as far as the controls under it; then the
    // 60-twip gap, the stage table and its 60-twip margin.
    return right + TwipsToPixels(60 + 8150 + 60);
}

void RYNBase::followLayout_() {
    // While report pages are formed the drawing and the project are the
    // run's: the view and the tab wait for its end.
    if (PrintingTabBusy()) {
        QTimer::singleShot(10, this, [this] { followLayout_(); });
        return;
    }
    followQueued_ = false;
    // A box that drawing or refreshing the tab asks for is given once for its
    // cause, not once for every resize.
    const TabRefreshMessages once;
    // The tabs with a view of their own draw it over the whole upper area;
    // the others show the cross section.
    const TabModule* shown = TabAt(MainTabIndex);
    if (shown && shown->View == TabView::Picture)
        CallHook(shown->Draw);
    else
        CallHook(Ui().RedrawSection);
    RefreshCurrentTab();
}

// ---------------------------------------------------------------- closing

void RYNBase::closeEvent(QCloseEvent* event) {
    if (unloaded_) {
        event->accept();
        return;
    }
    if (queryUnload_()) {
        event->ignore();
        return;
    }
    unload_();
    event->accept();
}

bool RYNBase::queryUnload_() {
    bool cancel = false;
    if (IsSet(DataModified)) {
        switch (platform::MsgBox("Save current data ?", platform::Buttons::YesNoCancel,
                                 platform::Icon::Question)) {
            case platform::Answer::Cancel: cancel = true; break;
            case platform::Answer::Yes:
                // A save that did not happen (a new project left without a
                // name, a failed write) keeps the window and the project.
                if (!SaveCurrentProject()) cancel = true;
                break;
            default: break;
        }
    }
    Diagnostics written;
    WriteSettingsFile(written);
    ShowDiagnostics(written);
    return cancel;
}

void RYNBase::unload_() {
    unloaded_ = true;
    if (IsSet(LibraryModified)) SaveSoilsLibrary();
}
