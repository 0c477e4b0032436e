// Start-up of the main window: folders, settings, lists, grid layouts, the
// layout rule, the command line and the Help menu.
#include <QAction>
#include <QCheckBox>
#include <QIcon>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <sys/stat.h>

#include "tiedwall/ui/tied_tab.h"
#include "slipcircle/ui/slip_tab.h"
#include "report/ui/printing_tab.h"
#include "analysis/ui/wall_analysis_tab.h"
#include "input/ui/stagetable.h"
#include "input/ui/geometry_tab.h"
#include "design/ui/wall_design_tab.h"
#include "cofferdam/ui/cofferdam_tab.h"
#include "mainwindow/ryntarq.h"
#include "mainwindow/ui/helpwindow.h"
#include "mainwindow/ui/startup.h"
#include "model/catalogues.h"
#include "model/listtexts.h"
#include "platform/qt/flexgrid.h"
#include "platform/qt/picturebox.h"
#include "platform/qt/twips.h"
#include "platform/qt/updown.h"
#include "test_mainwindow_support.h"

TEST_F(MainWindowTest, FirstStartCreatesFoldersAndWritesSettingsOnClose) {
    ASSERT_FALSE(std::filesystem::exists(script->appData));
    ExpectFirstStartMessages();
    Start();
    SaveScreenshot("mainwindow-start");
    struct stat st {};
    ASSERT_EQ(::stat(DataDir().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "the data folder is private";
    EXPECT_TRUE(std::filesystem::is_directory(DocsDir()));
    EXPECT_EQ(ProgramFolder, script->program + "/");
    EXPECT_EQ(ProjectPath, DocsDir() + "untitled");
    EXPECT_EQ(ProjectTitle, "untitled");
    EXPECT_EQ(window->windowTitle().toStdString(), "TARQ RYN (untitled)");
    EXPECT_FLOAT_EQ(ProgramVersion, 6.08f);
    EXPECT_EQ(MainTabIndex, 0);
    EXPECT_EQ(window->MainTabs->count(), 8);
    EXPECT_EQ(window->MainTabs->tabText(7).toStdString(), "Printing");
    // The program's icon on the window, and the start-up window with its texts.
    EXPECT_FALSE(window->windowIcon().isNull());
    EXPECT_FALSE(ProgramIcon().pixmap(64, 64).isNull());
    bool startupShown = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "StartupWindow" && w->isVisible()) {
            auto* title = w->findChild<QLabel*>("StartupTitle");
            auto* version = w->findChild<QLabel*>("StartupVersion");
            ASSERT_TRUE(title && version);
            EXPECT_EQ(title->text().toStdString(), "Velmora");
            EXPECT_EQ(version->text().toStdString(), "Version 6.08");
            startupShown = true;
        }
    EXPECT_TRUE(startupShown);
    // The missing soils library was made at once, empty (its version only),
    // as the message said; the library file is private to the user.
    const std::string lib = DataDir() + "Soils.Lib";
    ASSERT_TRUE(std::filesystem::exists(lib));
    EXPECT_EQ(std::filesystem::file_size(lib), 4u);
    // The settings file that was missing has been written again; the soils
    // library is written again only when it changed.
    std::filesystem::remove(DataDir() + "RYN.INI");
    const auto libTime = std::filesystem::last_write_time(lib);
    window->close();  // no changes: nothing is asked
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(std::filesystem::exists(DataDir() + "RYN.INI"));
    EXPECT_EQ(std::filesystem::last_write_time(lib), libTime);

    // The next start finds both files and says nothing about them.
    window.reset();
    const std::size_t said = script->Messages().size();
    Start();
    EXPECT_EQ(script->Messages().size(), said);
    EXPECT_EQ(LibraryCount, 0);
}

TEST_F(MainWindowTest, GridLayoutsAfterStartUp) {
    ExpectFirstStartMessages();
    Start();
    FlexGrid* g = window->StageGrid;
    EXPECT_EQ(g->Rows(), 51);
    EXPECT_EQ(g->Cols(), 10);
    EXPECT_EQ(g->FixedRows(), 1);
    EXPECT_EQ(g->FixedCols(), 1);
    EXPECT_EQ(g->TextMatrix(0, 0), "Stage\rnumber");
    EXPECT_EQ(g->TextMatrix(0, 1), "Stage type");
    EXPECT_EQ(g->TextMatrix(0, 9), "Angle\rdegrees");
    EXPECT_EQ(g->ColWidth(1), 2000);
    EXPECT_EQ(g->ColWidth(0), 650);
    EXPECT_EQ(g->ColAlignment(1), FlexGrid::Align::Left);
    EXPECT_EQ(g->ColAlignment(2), FlexGrid::Align::Right);
    for (int r = 1; r <= 50; ++r) EXPECT_EQ(g->TextMatrix(r, 0), std::to_string(r));
    EXPECT_EQ(g->Row(), 1);
    EXPECT_NEAR(g->RowHeight(0), 2 * g->RowHeight(1), 16);

    // The CIRIA option starts off, so the soils grid has no class column;
    // columns 10 and 11 have the headings of the both-sides view, the view
    // the program starts with.
    EXPECT_EQ(GeometryTab().SoilsGrid->Cols(), 12);
    EXPECT_EQ(GeometryTab().SoilsGrid->TextMatrix(0, 9), "Wall friction");
    EXPECT_EQ(GeometryTab().SoilsGrid->TextMatrix(0, 10), "Ka\rKp");
    EXPECT_EQ(GeometryTab().SoilsGrid->TextMatrix(0, 11), "Kac Kpc");
    EXPECT_EQ(GeometryTab().SoilsGrid->ColWidth(1), 2100);
    EXPECT_NEAR(GeometryTab().SoilsGrid->height(), TwipsToPixels(4480), 1);

    EXPECT_EQ(GeometryTab().LibraryGrid->Cols(), 14);
    EXPECT_EQ(GeometryTab().LibraryGrid->TextMatrix(0, 5), "Active\rCu or C'");
    EXPECT_TRUE(GeometryTab().LibraryGrid->isHidden());

    EXPECT_EQ(WallAnalysisTab().AnalysisGrid->Cols(), 5);
    EXPECT_EQ(WallAnalysisTab().AnalysisGrid->TextMatrix(0, 2), "Required toe level");
    EXPECT_EQ(WallAnalysisTab().CalcGrid->Cols(), 12);
    EXPECT_EQ(WallAnalysisTab().CalcGrid->Rows(), 2);
    EXPECT_EQ(WallAnalysisTab().CalcGrid->ColWidth(0), 750);
    EXPECT_EQ(WallAnalysisTab().CalcGrid->TextMatrix(0, 10), "Deflect (mm)");
    EXPECT_EQ(WallDesignTab().CheckGrid->Rows(), 2);
    EXPECT_EQ(WallDesignTab().CheckGrid->ColWidth(0), 3900);
    EXPECT_EQ(WallDesignTab().CheckGrid->TextMatrix(0, 1), "Required or limit");
    EXPECT_EQ(TiedWallTab().TiedCheckGrid->ColWidth(0), 2800);
    EXPECT_EQ(TiedWallTab().TiedCheckGrid->TextMatrix(0, 2), "Provided");

    // The slip circle results show their heading row only, of single height.
    g = SlipCirclesTab().ResultGrid;
    EXPECT_EQ(g->Rows(), 1);
    EXPECT_EQ(g->Cols(), 5);
    EXPECT_EQ(g->FixedCols(), 0);
    EXPECT_EQ(g->FixedRows(), 1);
    EXPECT_EQ(g->TextMatrix(0, 4), "FOS");
    EXPECT_NEAR(g->RowHeight(0), FlexGrid::DefaultRowHeight(), 16);
}

TEST_F(MainWindowTest, ListsAfterStartUp) {
    ExpectFirstStartMessages();
    Start();
    QListWidget* stages = StageTable().StageList;
    ASSERT_EQ(stages->count(), 28);
    for (int t = 1; t <= 28; ++t) EXPECT_EQ(stages->item(t - 1)->text().toStdString(), StageTypeName(t));
    EXPECT_EQ(stages->item(14)->text().toStdString(), "Pile toe level");
    EXPECT_EQ(stages->item(27)->text().toStdString(), "Water profile 6");
    EXPECT_EQ(GeometryTab().SoilsList->count(), 6);
    EXPECT_EQ(GeometryTab().SoilsList->item(2)->text().toStdString(), "A3 Soft clay enhanced base stability");
    EXPECT_EQ(WallDesignTab().LaggingList->count(), 2);
    EXPECT_EQ(WallDesignTab().TimberGradeList->itemText(5).toStdString(), "D50");

    QComboBox* ties = TiedWallTab().TieList;
    ASSERT_EQ(ties->count(), 65);
    EXPECT_EQ(ties->itemText(0).toStdString(), "Custom tie defined below");
    EXPECT_EQ(ties->itemText(4).toStdString(), "Arcelor M56 Plain Bar");  // position 5, the default bar
    EXPECT_EQ(ties->itemText(17).toStdString(), "Arcelor M150 Plain Bar");
    EXPECT_EQ(ties->itemText(34).toStdString(), "Arcelor M150 Upset Bar");
    EXPECT_EQ(ties->itemText(35), QString::fromUtf8("Arcelor 38mm W1\u00BD\""));
    EXPECT_EQ(ties->itemText(37).toStdString(), "Arcelor 38mm W2\"");
    EXPECT_EQ(ties->itemText(64).toStdString(), "Macalloy 102mm M105 17MHS");
    EXPECT_EQ(TiedWallTab().TieSpcList->count(), 4);
    EXPECT_EQ(TiedWallTab().FrontWalingList->count(), 30);
    EXPECT_EQ(TiedWallTab().AnchorWalingList->itemText(29).toStdString(), "UPE 400 (400x115x72)");

    // Sheet piles: the same entries in both lists, weights lined up.
    ASSERT_EQ(WallDesignTab().WallSSPList->count(), SheetPileCount);
    ASSERT_EQ(TiedWallTab().TiedSSPList->count(), SheetPileCount);
    for (int i = 0; i < SheetPileCount; ++i)
        ASSERT_EQ(WallDesignTab().WallSSPList->item(i)->text(), TiedWallTab().TiedSSPList->itemText(i));
    for (int i = 0; i < WallDesignTab().WallSSPList->count(); ++i) {
        QString t = WallDesignTab().WallSSPList->item(i)->text();
        if (t.startsWith("AU 14 ")) {
            EXPECT_EQ(t.toStdString(), "AU 14            (103.8Kg/m2)");
        }
    }
    EXPECT_EQ(CofferdamTab().StrutTubeList->count(), TubeSectionCount);
    EXPECT_EQ(CofferdamTab().StrutTubeList->itemText(0).size(), 20) << "names keep their trailing blanks";
    EXPECT_EQ(CofferdamTab().StrutUBList->count(), UBSectionCount);
    EXPECT_EQ(CofferdamTab().WalingUBList->count(), UBSectionCount);
    EXPECT_EQ(CofferdamTab().StrutUCList->count(), FrameUCSectionCount);
    EXPECT_EQ(CofferdamTab().WGradeList->itemText(1).toStdString(), "S355");

    // A PDF file can always be printed to, and one printer is selected.
    QListWidget* printers = PrintingTab().PrintersList;
    ASSERT_GE(printers->count(), 1);
    EXPECT_EQ(printers->item(0)->text().toStdString(), "PDF file");
    EXPECT_GE(printers->currentRow(), 0);
}

TEST(SheetPileListText, PadsToSeventeenAndFormatsTheWeight) {
    EXPECT_EQ(SheetPileListText("AU 14               ", 103.8f), "AU 14            (103.8Kg/m2)");
    EXPECT_EQ(SheetPileListText("X", 85), "X                (85.0Kg/m2)");
    EXPECT_EQ(SheetPileListText("X", 1234.56f), "X                (1234.6Kg/m2)");
    EXPECT_EQ(SheetPileListText("ABCDEFGHIJKLMNOPQ   ", 50), "ABCDEFGHIJKLMNOPQ(50.0Kg/m2)");
    // A longer custom name is followed by "(" directly.
    EXPECT_EQ(SheetPileListText("ABCDEFGHIJKLMNOPQRST", 50), "ABCDEFGHIJKLMNOPQRST(50.0Kg/m2)");
}

TEST(StartupServices, VersionTextHasATwoDigitMinorNumber) {
    EXPECT_EQ(VersionText(6, 8), "Version 6.08");
    EXPECT_EQ(VersionText(6, 12), "Version 6.12");
    EXPECT_EQ(VersionText(), "Version 6.08");
}

// Layout rule: the window's parts for a given inner size, all in twips (a
// pixel of tolerance for the conversion).
namespace {
struct LayoutCase {
    double H, W;             // inner size, twips
    double tabs;             // expected tab set height
    double section;          // expected cross-section height
};
}  // namespace

TEST_F(MainWindowTest, LayoutRulePlacesTheWindowParts) {
    ExpectFirstStartMessages();
    Start();
    const LayoutCase cases[] = {
        {12000, 16000, 5400, 12000 - 5400 - 360},  // tall: the tab set keeps 5400
        {8000, 14000, 5400, 2240},                  // at 8000 the tab set still keeps 5400
        {7500, 14000, 7500 - 2600, 2240},           // short: the cross section keeps 2240
    };
    const int px = 1;
    auto near = [&](int actual, double twips) { return std::abs(actual - TwipsToPixels(twips)) <= px + 1; };
    for (const LayoutCase& c : cases) {
        int menu = window->menuBar()->height();
        window->resize(TwipsToPixels(c.W), TwipsToPixels(c.H) + menu);
        QApplication::processEvents();
        const double H = PixelsToTwips(window->Client->height());
        const double W = PixelsToTwips(window->Client->width());
        ASSERT_NEAR(H, c.H, 30) << "inner height";
        const double T = H < 8000 ? std::round(H - 2600) : 5400;
        EXPECT_NEAR(T, c.tabs, 30);
        EXPECT_TRUE(near(window->MainTabs->height(), T)) << c.H;
        EXPECT_TRUE(near(window->MainTabs->y(), H - T)) << c.H;
        EXPECT_TRUE(near(window->MainTabs->width(), W));
        EXPECT_TRUE(near(window->XSection->height(), c.section)) << c.H;
        EXPECT_TRUE(near(window->StageGrid->width(), 8150));
        EXPECT_TRUE(near(window->StageGrid->x(), W - 8150 - 60));
        // The rule's 1450 for the warning box, unless that leaves the stage
        // table less than its heading and four rows (a low window): then the
        // table keeps those and the box has the rest, down to 480.
        const FlexGrid* g = window->StageGrid;
        const double least = PixelsToTwips(g->horizontalHeader()->height() +
                                           4 * g->verticalHeader()->defaultSectionSize() + 2 * g->frameWidth());
        const double grid = std::max(c.section - 1450 - 60, std::min(least, c.section - 60 - 480));
        EXPECT_TRUE(near(window->StageGrid->height(), grid)) << c.H;
        EXPECT_TRUE(near(window->AnalysisWarningLable->height(), c.section - grid - 60)) << c.H;
        EXPECT_GE(g->viewport()->height(), 4 * g->verticalHeader()->defaultSectionSize() - 1) << c.H;
        EXPECT_TRUE(near(window->AnalysisWarningLable->y() + window->AnalysisWarningLable->height(),
                         c.section))
            << "the warning box ends level with the cross section";
        EXPECT_TRUE(near(window->XSection->width(), W - 8150 - 120));
        EXPECT_TRUE(near(window->DrawList->y(), H - T - 330));
        EXPECT_TRUE(near(window->ScaleLable->y(), H - T - 270));
        EXPECT_TRUE(near(window->InsertBtn->x(), W - 8150 - 60));
        EXPECT_TRUE(near(window->DeleteBtn->x(), W - 8150 - 60 + 1575));
        EXPECT_TRUE(near(window->StageGenBtn->x(), W - 8150 - 60 + 3150));
        EXPECT_TRUE(near(window->InsertBtn->y(), H - T - 330));
        EXPECT_TRUE(near(window->GenPic->height(), c.section + 360));
        EXPECT_TRUE(near(window->GenPic->width(), W));
        EXPECT_EQ(window->Preview->width(), window->Preview->height()) << "the preview is a square";
    }
    SaveScreenshot("mainwindow-short");

    // A narrow window: the cross section keeps room beside the stage table
    // (as wide as the controls under it), and the two scroll across.
    window->resize(TwipsToPixels(8000), TwipsToPixels(9000));
    QApplication::processEvents();
    const QWidget* under[] = {window->DrawList, window->EnvelopeCheck, window->ScaleUpDown, window->ScaleLable};
    for (const QWidget* c : under) EXPECT_LE(c->x() + c->width(), window->XSection->width()) << c->objectName().toStdString();
    EXPECT_TRUE(near(window->StageGrid->x() - window->XSection->width(), 60));
    EXPECT_TRUE(window->SectionArea->horizontalScrollBar()->isVisible());
    EXPECT_EQ(window->SectionArea->horizontalScrollBar()->maximum(),
              window->SectionGroup->width() - window->SectionArea->viewport()->width());
    EXPECT_GT(window->SectionGroup->width(), window->Client->width());
    // The window springs back to 6500 twips each way.
    window->resize(50, 50);
    QApplication::processEvents();
    EXPECT_GE(window->width(), TwipsToPixels(6500) - 1);
    EXPECT_GE(window->height(), TwipsToPixels(6500) - 1);
}

TEST_F(MainWindowTest, CommandLinePathWithBlanksAndQuotes) {
    const std::string path = home + "/My Projects/Wall 1.ryn";
    WriteProject(path, 0);
    // A settings file with one recent project.
    std::filesystem::create_directories(DataDir());
    DataFolder = DataDir();
    LastUsedFiles[1] = "/somewhere/else.ryn";
    Diagnostics written;
    ASSERT_TRUE(WriteSettingsFile(written));
    ASSERT_TRUE(written.empty());
    LastUsedFiles[1].clear();
    script->ExpectMessage("Cannot find soils library file (SOILS.LIB)");
    // Blanks inside the path and the quotes around it, as a shell may pass them.
    const std::string quoted = "\"" + path + "\"";
    Start(quoted);
    EXPECT_EQ(ProjectPath, path);
    EXPECT_EQ(ProjectTitle, "Wall 1.ryn");
    EXPECT_EQ(window->windowTitle().toStdString(), "TARQ RYN (wall 1.ryn)");
    EXPECT_EQ(ProjectHeader.SoilCount, 1);
    EXPECT_EQ(ProjectHeader.StageCount, 2);
    EXPECT_GT(AnalysedStageCount, 0);
    EXPECT_EQ(DataModified, kFalse);
    EXPECT_EQ(LastUsedFiles[1], "/somewhere/else.ryn") << "the recent-file list is not changed";
    SaveScreenshot("mainwindow-project");
}

TEST_F(MainWindowTest, CommandLineArgumentsMakeOnePath) {
    const char* argv[] = {"tarq-velmora", "/data/My", "Projects/Wall", "1.ryn"};
    EXPECT_EQ(CommandLineFromArgs(4, argv), "/data/My Projects/Wall 1.ryn");
    EXPECT_EQ(CommandLineFromArgs(1, argv), "");
    // Without a folder the whole text is the title; a long name keeps 100 characters.
    EXPECT_EQ(TitleFromPath("wall.ryn"), "wall.ryn");
    EXPECT_EQ(TitleFromPath("/a/" + std::string(120, 'x')), std::string(100, 'x'));
    // Characters, not bytes: 100 accented letters stay whole.
    std::string accented;
    for (int i = 0; i < 120; ++i) accented += "\u00e9";
    EXPECT_EQ(TitleFromPath("/a/" + accented), accented.substr(0, 200));
}

TEST_F(MainWindowTest, UnreadableCommandLineFileKeepsTheNewProject) {
    ExpectFirstStartMessages();
    script->ExpectMessage("cannot be opened");
    Start(home + "/missing file.ryn");
    EXPECT_EQ(ProjectTitle, "untitled");
    EXPECT_EQ(ProjectPath, DocsDir() + "untitled");
    EXPECT_EQ(window->windowTitle().toStdString(), "TARQ RYN (untitled)");
}

TEST_F(MainWindowTest, HelpMenuOpensHelpManualAndDemonstrations) {
    ExpectFirstStartMessages();
    Start();
    window->HelpContents->trigger();
    ASSERT_EQ(script->openedDocuments.size(), 1u);
    // No help file beside the program: the built-in one is written and opened.
    EXPECT_EQ(script->openedDocuments[0], DataDir() + "ryn.html");
    EXPECT_TRUE(std::filesystem::exists(DataDir() + "ryn.html"));
    // One beside the program is preferred.
    std::string error;
    ASSERT_TRUE(WriteFileAtomic(script->program + "/ryn.html", std::string("<html></html>"), error));
    window->HelpContents->trigger();
    EXPECT_EQ(script->openedDocuments.back(), script->program + "/ryn.html");
    std::filesystem::create_directories(script->program + "/Manual");
    ASSERT_TRUE(WriteFileAtomic(script->program + "/Manual/TARQ RYN.pdf", std::string("%PDF-1.4"), error));
    window->HelpManuals->trigger();
    EXPECT_EQ(script->openedDocuments.back(), script->program + "/Manual/TARQ RYN.pdf");
    window->HelpDemonstrations->trigger();
    EXPECT_NE(script->openedDocuments.back().find("/Redirect.aspx?page=ProductDemos"), std::string::npos);
    EXPECT_EQ(window->HelpAbout->text().toStdString(), "&About TARQ RYN...");
}

// With nothing on the desktop to show a document, the help is shown in the
// program's own window; a manual that is not installed, or a web page with no
// browser, is reported.
TEST_F(MainWindowTest, HelpDocumentsThatCannotBeOpenedAreReported) {
    ExpectFirstStartMessages();
    Start();
    script->ExpectMessage("The manual " + script->program + "/Manual/TARQ RYN.pdf is not installed.");
    window->HelpManuals->trigger();
    EXPECT_TRUE(script->openedDocuments.empty());

    script->documentsOpen = false;
    window->HelpContents->trigger();
    QWidget* help = HelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->isWindow());
    EXPECT_EQ(help->windowTitle(), "TARQ Velmora - Help");
    auto* browser = help->findChild<QTextBrowser*>("HelpBrowser");
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->source().toLocalFile().toStdString(), DataDir() + "ryn.html");
    EXPECT_TRUE(browser->toPlainText().contains("STEEL449.LIB"));
    help->resize(1280, 800);
    QApplication::processEvents();
    {
        const std::string dir = std::string(TARQ_BUILD_DIR) + "/screenshots";
        std::filesystem::create_directories(dir);
        help->grab().save(QString::fromStdString(dir + "/help-window.png"));
    }
    // Asked again, the one window shows the help file beside the program.
    std::string error;
    ASSERT_TRUE(WriteFileAtomic(script->program + "/ryn.html",
                                std::string("<html><head><title>Own help</title></head><body>Hello</body></html>"),
                                error));
    window->HelpContents->trigger();
    EXPECT_EQ(HelpWindow(), help);
    EXPECT_EQ(help->windowTitle(), "Own help");
    EXPECT_TRUE(browser->toPlainText().contains("Hello"));
    script->ExpectMessage("The demonstrations page " + DemonstrationsAddress + " could not be opened.\r"
                          "No web browser on this computer is set up to show it.");
    window->HelpDemonstrations->trigger();
    EXPECT_TRUE(script->Unmet().empty());
}

TEST_F(MainWindowTest, AboutBoxShowsTitleAndVersion) {
    ExpectFirstStartMessages();
    Start();
    std::string title, version;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->objectName() == "AboutBox") {
                title = d->windowTitle().toStdString();
                if (auto* v = d->findChild<QLabel*>("AboutVersion")) version = v->text().toStdString();
                d->accept();
            }
    });
    window->HelpAbout->trigger();
    EXPECT_EQ(title, "About TARQ Velmora");
    EXPECT_EQ(version, "Version 6.08 - Build 2017");
}
