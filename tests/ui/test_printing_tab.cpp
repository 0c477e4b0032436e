// The Printing tab on the main window, offscreen: the ticks and enabled
// states of the print items, group boxes that keep their items' ticks, the
// first page number box, paging through the preview, the stage and frame
// selection dialogs, printing the report to a PDF file through the scripted
// file dialog, a run stopped by "Cancel", and pictures of the tab and the
// dialogs.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <array>
#include <cstdio>
#include <filesystem>
#include <sys/wait.h>

#include "analysis/analysis.h"
#include "platform/qt/flexgrid.h"
#include "platform/qt/modal.h"
#include "platform/qt/picturebox.h"
#include "platform/qt/printers.h"
#include "report/outputdevice.h"
#include "report/printingtab_rules.h"
#include "report/ui/printing_tab.h"
#include "report/ui/selection_dialogs.h"
#include "test_mainwindow_support.h"
#include "user_input.h"

using uitest::Click;

namespace fs = std::filesystem;

namespace {

std::string Shell(const std::string& command) {
    std::string out;
    FILE* p = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (!p) return out;
    std::array<char, 4096> buf{};
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    ::pclose(p);
    return out;
}

// The "Pages:" figure of pdfinfo; -1 when there is none.
int PdfPages(const std::string& pdf) {
    const std::string info = Shell("pdfinfo '" + pdf + "'");
    const std::size_t at = info.find("Pages:");
    if (at == std::string::npos) return -1;
    return std::atoi(info.c_str() + at + 6);
}

class PrintingTabTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ExpectFirstStartMessages();
    }
    void TearDown() override {
        modal::Driver() = nullptr;
        MainWindowTest::TearDown();
    }

    // Opens a project of `props` props (MakeProject) from the command line
    // and shows the Printing tab.
    void StartOnTab(int props) {
        const std::string path = home + "/wall.ryn";
        MakeProject(props);
        ProjectPath = path;
        ASSERT_TRUE(WriteProjectFile());
        ResetProgramState(ResetKind::ProgramStart);
        Start(path);
        QApplication::setActiveWindow(window.get());
        ASSERT_GT(AnalysedStageCount, 0) << AnalysisWarningLable;
        window->MainTabs->setCurrentIndex(tabPrinting);
        QApplication::processEvents();
    }

    static PrintingTabControls& C() { return PrintingTab(); }
    static QCheckBox* Box(int i) { return C().PrintCheck[static_cast<std::size_t>(i)]; }

    // A press and release of the left mouse button on the middle of a control.
    static void MouseClick(QWidget* w) {
        const QPointF at = QRectF(w->rect()).center();
        const QPointF global = w->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &release);
    }

    // Types `text` into header box n and leaves it.
    void Type(int n, const QString& text) {
        uitest::TypeOver(C().TxtBox[static_cast<std::size_t>(n)], text);
        uitest::Leave(C().PrintersList);
    }

    // Clears every print item group but the wall's and keeps of the wall
    // items only those listed, straight in the project (then reloads).
    void WallItemsOnly(std::initializer_list<int> items) {
        ProjectHeaderRecord& h = ProjectHeader;
        Flag* wall[] = {nullptr, &h.PrintSelWallInput, &h.PrintSelStageDiagram, &h.PrintSelStageTable,
                        &h.PrintSelStageGraphs, &h.PrintSelEnvelope, &h.PrintSelWallDesign};
        for (int i = 1; i <= 6; ++i) *wall[i] = kFalse;
        for (int i : items) *wall[i] = kTrue;
        h.PrintSelWallGroup = kTrue;
        SlipInput.PrintSlipCircles = kFalse;
        TiedWallInput.PrintTiedWall = kFalse;
        h.PrintSelCofferdamGroup = kFalse;
        RefreshCurrentTab();
        QApplication::processEvents();
    }

    void ChoosePdfPrinter() {
        const auto found = C().PrintersList->findItems(kPdfPrinterName, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        C().PrintersList->setCurrentItem(found[0]);
    }

    QImage PreviewImage() const { return window->Preview->Canvas().copy(); }

    // A click of the mouse on a cell of a selection grid: grid row `row`,
    // grid column `col` (row 0 the header, column 0 the fixed column).
    static void ClickCell(FlexGrid* g, int row, int col) {
        QWidget* target = nullptr;
        QPoint at;
        if (row == 0) {
            target = g->horizontalHeader()->viewport();
            at = QPoint(g->horizontalHeader()->sectionViewportPosition(col - 1) + 5, 5);
        } else if (col == 0) {
            target = g->verticalHeader()->viewport();
            at = QPoint(5, g->verticalHeader()->sectionViewportPosition(row - 1) + 3);
        } else {
            target = g->viewport();
            at = g->visualRect(g->model()->index(row - 1, col - 1)).center();
        }
        const QPointF global = target->mapToGlobal(QPointF(at));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(target, &release);
        QApplication::processEvents();
    }

    void SaveDialogShot(QDialog& d, const std::string& name) {
        const std::string dir = std::string(TARQ_BUILD_DIR) + "/screenshots";
        fs::create_directories(dir);
        d.grab().save(QString::fromStdString(dir + "/" + name + ".png"));
    }
};

// A new project: the wall items ticked and enabled; the slip circle and tied
// wall groups cleared with their items disabled (the tied wall items ticked,
// the slip circle items not); the cofferdam group cleared with 31-34 ticked
// and 35, 36 cleared, all disabled; "Select frames" disabled with no prop.
TEST_F(PrintingTabTest, NewProjectShowsEveryTickAndEnabledState) {
    Start();
    window->MainTabs->setCurrentIndex(tabPrinting);
    QApplication::processEvents();
    struct Expect {
        int box;
        const char* caption;
        bool ticked, enabled;
    };
    const Expect table[] = {
        {0, "Wall analysis/design", true, true},
        {1, "Wall input data", true, true},
        {2, "Stage diagram", true, true},
        {3, "Stage tabular results", true, true},
        {4, "Stage graphical results", true, true},
        {5, "Envelope of all stages", true, true},
        {6, "Wall design", true, true},
        {10, "Slip circle", false, true},
        {11, "Slip circle input data", false, false},
        {12, "Construction stage geometry", false, false},
        {13, "Cross section through critical slip", false, false},
        {14, "Tabular results for all circles", false, false},
        {15, "Detail results for critical circle", false, false},
        {20, "Tied wall", false, true},
        {21, "Input data", true, false},
        {22, "Design Checks", true, false},
        {23, "Cross section drawing", true, false},
        {24, "Plan drawing", true, false},
        {30, "Cofferdam", false, true},
        {31, "Cofferdam input data", true, false},
        {32, "Graphical results", true, false},
        {33, "Structural design", true, false},
        {34, "Cross section drawing", true, false},
        {35, "Plan layout drawing", false, false},
        {36, "Frame layout drawings", false, false},
    };
    int boxes = 0;
    for (QCheckBox* b : C().PrintCheck) boxes += b != nullptr;
    EXPECT_EQ(boxes, 25);
    for (const Expect& e : table) {
        QCheckBox* b = Box(e.box);
        ASSERT_NE(b, nullptr) << e.box;
        EXPECT_EQ(b->text().toStdString(), e.caption);
        EXPECT_EQ(b->isChecked(), e.ticked) << e.box;
        EXPECT_EQ(b->isEnabled(), e.enabled) << e.box;
    }
    EXPECT_FALSE(C().FramesBtn->isEnabled());
    EXPECT_TRUE(C().StagesBtn->isEnabled());
    // The header boxes: empty titles, page 1; the printer list offers the
    // PDF file first.
    EXPECT_EQ(C().TxtBox[5]->text().toStdString(), "1");
    EXPECT_EQ(C().PrintersList->item(0)->text().toStdString(), kPdfPrinterName);
    // A new project with nothing analysed still forms its input pages.
    EXPECT_GE(PageCount, 1);
    EXPECT_EQ(DataModified, kFalse);
}

// Clearing a group box disables its items but keeps their ticks and flags;
// ticking it again enables them as they were. The cofferdam group also
// governs "Select frames" once there is a prop.
TEST_F(PrintingTabTest, GroupBoxesKeepTheirItemsTicks) {
    StartOnTab(2);
    Click(Box(3));  // stage tables off
    ASSERT_EQ(ProjectHeader.PrintSelStageTable, kFalse);
    DataModified = kFalse;
    Click(Box(0));
    EXPECT_EQ(ProjectHeader.PrintSelWallGroup, kFalse);
    EXPECT_EQ(DataModified, kTrue);
    for (int i = 1; i <= 6; ++i) {
        EXPECT_FALSE(Box(i)->isEnabled()) << i;
        EXPECT_EQ(Box(i)->isChecked(), i != 3) << i;
    }
    EXPECT_EQ(ProjectHeader.PrintSelWallInput, kTrue);
    EXPECT_EQ(ProjectHeader.PrintSelStageTable, kFalse);
    Click(Box(0));
    for (int i = 1; i <= 6; ++i) {
        EXPECT_TRUE(Box(i)->isEnabled()) << i;
        EXPECT_EQ(Box(i)->isChecked(), i != 3) << i;
    }

    // The cofferdam group: items 35 and 36 stay cleared, the others ticked.
    EXPECT_FALSE(C().FramesBtn->isEnabled());
    Click(Box(30));
    EXPECT_TRUE(C().FramesBtn->isEnabled());
    for (int i = 31; i <= 36; ++i) {
        EXPECT_TRUE(Box(i)->isEnabled()) << i;
        EXPECT_EQ(Box(i)->isChecked(), i <= 34) << i;
    }
    Click(Box(30));
    EXPECT_FALSE(C().FramesBtn->isEnabled());
    for (int i = 31; i <= 36; ++i) EXPECT_EQ(Box(i)->isChecked(), i <= 34) << i;
}

// The slip circle group of a new project: its items start cleared, so
// ticking the group ticks them all and the report gains the slip circle
// pages (the grid and options, the cross section, the table of circles and
// the slices of the critical one); the items stay as saved with the project.
TEST_F(PrintingTabTest, TickingTheSlipCircleGroupAddsItsPages) {
    StartOnTab(1);
    for (int i = 11; i <= 15; ++i) ASSERT_FALSE(Box(i)->isChecked()) << i;
    const Integer pagesBefore = PageCount;
    Click(Box(10));
    EXPECT_EQ(SlipInput.PrintSlipCircles, kTrue);
    for (int i = 11; i <= 15; ++i) {
        EXPECT_TRUE(Box(i)->isEnabled()) << i;
        EXPECT_TRUE(Box(i)->isChecked()) << i;
    }
    EXPECT_EQ(PageCount, pagesBefore + 4);
    EXPECT_EQ(DataModified, kTrue);
    // One item cleared by the user stays cleared through the group's clicks.
    Click(Box(14));
    Click(Box(10));
    Click(Box(10));
    for (int i = 11; i <= 15; ++i) EXPECT_EQ(Box(i)->isChecked(), i != 14) << i;
    EXPECT_EQ(PageCount, pagesBefore + 3);
}

// The first page number: 2.5 is stored as 2 (halves to even) and 3.5 as 4,
// each marking the project modified; 901, 0 and abc are refused with a
// message naming the box (with the range 1 to 900 for a number outside it)
// and the box goes back to the number it had; 900 is kept. The preview's
// first page carries the number typed: it is the page a reload forms with
// that number, not the page formed with the number before.
TEST_F(PrintingTabTest, FirstPageNumberBox) {
    StartOnTab(0);
    DataModified = kFalse;
    const QImage withOne = PreviewImage();
    Type(5, "2.5");
    EXPECT_EQ(ProjectHeader.FirstPageNumber, 2);
    EXPECT_EQ(C().TxtBox[5]->text().toStdString(), "2");
    EXPECT_EQ(DataModified, kTrue);
    const QImage followed = PreviewImage();
    EXPECT_NE(followed, withOne);
    RefreshCurrentTab();
    QApplication::processEvents();
    EXPECT_EQ(PreviewImage(), followed);
    fs::create_directories(std::string(TARQ_BUILD_DIR) + "/screenshots");
    window->grab().save(QString::fromStdString(std::string(TARQ_BUILD_DIR) + "/screenshots/printing_tab_first_page_2.png"));
    Type(5, "3.5");
    EXPECT_EQ(ProjectHeader.FirstPageNumber, 4);

    const int beeps = script->Beeps();
    const std::string range = "Invalid entry\rPage number for first sheet\rMaximum value = 900\rMinimum value = 1";
    script->ExpectMessage(range, platform::Answer::OK, true);
    Type(5, "901");
    EXPECT_EQ(ProjectHeader.FirstPageNumber, 4);
    EXPECT_EQ(script->Beeps(), beeps + 1);
    EXPECT_EQ(C().TxtBox[5]->text().toStdString(), "4");
    script->ExpectMessage(range, platform::Answer::OK, true);
    Type(5, "0");
    EXPECT_EQ(ProjectHeader.FirstPageNumber, 4);
    script->ExpectMessage("Page number for first sheet");
    Type(5, "abc");
    EXPECT_EQ(ProjectHeader.FirstPageNumber, 4);
    EXPECT_EQ(C().TxtBox[5]->text().toStdString(), "4");
    EXPECT_EQ(script->Beeps(), beeps + 3);
    EXPECT_TRUE(script->Unmet().empty()) << ::testing::PrintToString(script->Unmet());
    Type(5, "900");
    EXPECT_EQ(ProjectHeader.FirstPageNumber, 900);
    EXPECT_EQ(script->Beeps(), beeps + 3);

    // Leaving the box without typing changes nothing.
    ProjectHeader.FirstPageNumber = 7;
    DataModified = kFalse;
    C().TxtBox[5]->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    C().PrintersList->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(ProjectHeader.FirstPageNumber, 7);
    EXPECT_EQ(DataModified, kFalse);

    // A title marks the project modified; a user line goes to the settings.
    Type(0, "Quay wall");
    EXPECT_EQ(ProjectHeader.MainTitle.trimmed(), "Quay wall");
    EXPECT_EQ(DataModified, kTrue);
    DataModified = kFalse;
    Type(6, "Consulting Engineers Ltd");
    EXPECT_EQ(UserNameLine1, "Consulting Engineers Ltd");
    EXPECT_EQ(DataModified, kFalse);
    EXPECT_EQ(C().TxtBox[2]->maxLength(), 15);
    EXPECT_EQ(C().TxtBox[0]->maxLength(), 50);
}

// Paging: "Previous" is disabled on page 1 and "Next" on the last page; each
// step shows that page's image; a one-page report enables neither; a report
// with no page leaves a blank preview and both disabled.
TEST_F(PrintingTabTest, PagingButtonsFollowTheEnds) {
    StartOnTab(1);
    WallItemsOnly({1, 6});  // the two input pages and the design page
    ASSERT_EQ(PageCount, 3);
    EXPECT_EQ(PreviewPage, 1);
    EXPECT_FALSE(C().PreviousBtn->isEnabled());
    EXPECT_TRUE(C().NextBtn->isEnabled());
    EXPECT_FALSE(C().CancelBtn->isEnabled()) << "nothing to cancel between runs";
    // The preview has the printer page's proportions (A4 less 5 mm margins).
    EXPECT_NEAR(double(window->Preview->width()) / window->Preview->height(), 200.0 / 287.0, 0.01);
    // Every page's image is in the program's temporary folder, none in the
    // data folder.
    for (int p = 1; p <= 3; ++p) {
        EXPECT_TRUE(fs::exists(PageImageFolderPath() + PageImageName(p))) << p;
        EXPECT_FALSE(fs::exists(DataDir() + PageImageName(p))) << p;
    }

    const QImage first = PreviewImage();
    Click(C().NextBtn);
    EXPECT_EQ(PreviewPage, 2);
    const QImage second = PreviewImage();
    EXPECT_NE(first, second);
    EXPECT_TRUE(C().PreviousBtn->isEnabled());
    EXPECT_TRUE(C().NextBtn->isEnabled());
    Click(C().NextBtn);
    EXPECT_EQ(PreviewPage, 3);
    EXPECT_FALSE(C().NextBtn->isEnabled());
    EXPECT_TRUE(C().PreviousBtn->isEnabled());
    Click(C().PreviousBtn);
    EXPECT_EQ(PreviewPage, 2);
    EXPECT_EQ(PreviewImage(), second);
    Click(C().PreviousBtn);
    EXPECT_EQ(PreviewPage, 1);
    EXPECT_EQ(PreviewImage(), first);
    EXPECT_FALSE(C().PreviousBtn->isEnabled());

    // One page: neither button.
    WallItemsOnly({6});
    ASSERT_EQ(PageCount, 1);
    EXPECT_FALSE(C().PreviousBtn->isEnabled());
    EXPECT_FALSE(C().NextBtn->isEnabled());

    // No page: a blank preview, neither button.
    WallItemsOnly({});
    ProjectHeader.PrintSelWallGroup = kFalse;
    RefreshCurrentTab();
    EXPECT_EQ(PageCount, 0);
    EXPECT_FALSE(C().PreviousBtn->isEnabled());
    EXPECT_FALSE(C().NextBtn->isEnabled());
    const QImage blank = PreviewImage();
    EXPECT_EQ(blank.pixelColor(blank.width() / 2, blank.height() / 3), window->Preview->BackColor());
}

// "Large print preview..." opens the window at the page the tab shows; its
// closing reloads the tab, which shows page 1 again with the paging buttons
// to match.
TEST_F(PrintingTabTest, LargePreviewReturnsToPageOne) {
    StartOnTab(1);
    WallItemsOnly({1, 6});
    Click(C().NextBtn);
    int shown = 0, loads = 0;
    modal::Driver() = [&](QDialog& d) {
        ++shown;
        EXPECT_EQ(d.windowTitle(), "Print preview");
        EXPECT_EQ(PreviewPage, 2) << "the window opens at the page the tab shows";
        EXPECT_EQ(PageCount, 3);
        d.findChild<QPushButton*>("Paging1")->click();
        EXPECT_EQ(PreviewPage, 3);
        d.findChild<QPushButton*>("CloseBtn")->click();
    };
    auto load = TabModules()[tabPrinting].Load;
    TabModules()[tabPrinting].Load = [&] {
        ++loads;
        load();
    };
    Click(C().LargePreviewBtn);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(loads, 1) << "closing the window forms the report again on the tab";
    EXPECT_EQ(PreviewPage, 1);
    EXPECT_EQ(PageCount, 3);
    EXPECT_FALSE(C().PreviousBtn->isEnabled());
    EXPECT_TRUE(C().NextBtn->isEnabled());
}

// The stage dialog: the analysed stages with "Yes" on the last one only; a
// click on a row turns it over without marking the project modified; the
// header row does nothing. The frame dialog: one row per frame; a click
// marks the project modified even when turned back; "OK" forms the report
// again, the close box does not.
TEST_F(PrintingTabTest, SelectionDialogs) {
    StartOnTab(2);
    ASSERT_GE(AnalysedStageCount, 2);
    const int n = AnalysedStageCount;
    DataModified = kFalse;
    bool driven = false;
    modal::Driver() = [&](QDialog& d) {
        driven = true;
        EXPECT_EQ(d.windowTitle().toStdString(), "Printout stages selection");
        auto* g = d.findChild<FlexGrid*>("StageGrid");
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->Rows(), n + 1);
        EXPECT_EQ(g->TextMatrix(0, 1), "Stage type");
        for (int r = 1; r <= n; ++r) EXPECT_EQ(g->TextMatrix(r, 4), r == n ? "Yes" : "No") << r;
        ClickCell(g, 1, 2);
        EXPECT_EQ(g->TextMatrix(1, 4), "Yes");
        EXPECT_EQ(StageResults[1].PrintFlag, kTrue);
        ClickCell(g, 1, 0);  // the fixed column is part of the row
        EXPECT_EQ(StageResults[1].PrintFlag, kFalse);
        ClickCell(g, n, 4);
        EXPECT_EQ(StageResults[static_cast<std::size_t>(n)].PrintFlag, kFalse);
        EXPECT_EQ(g->TextMatrix(n, 4), "No");
        ClickCell(g, 0, 2);  // the header
        for (int r = 1; r <= n; ++r) EXPECT_EQ(StageResults[static_cast<std::size_t>(r)].PrintFlag, kFalse) << r;
        ClickCell(g, 2, 3);
        SaveDialogShot(d, "printing_stages_dialog");
        d.findChild<QPushButton*>("OK")->click();
    };
    int loads = 0;
    auto load = TabModules()[tabPrinting].Load;
    TabModules()[tabPrinting].Load = [&] {
        ++loads;
        load();
    };
    Click(C().StagesBtn);
    EXPECT_TRUE(driven);
    EXPECT_EQ(DataModified, kFalse);
    EXPECT_EQ(loads, 0) << "the stage dialog's OK does not reload the tab";
    EXPECT_EQ(StageResults[2].PrintFlag, kTrue);

    // The frame dialog needs the cofferdam group.
    Click(Box(30));
    DataModified = kFalse;
    loads = 0;
    driven = false;
    modal::Driver() = [&](QDialog& d) {
        driven = true;
        EXPECT_EQ(d.windowTitle().toStdString(), "Printout frames selection");
        auto* g = d.findChild<FlexGrid*>("FrameGrid");
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->Rows(), 3);
        EXPECT_EQ(g->TextMatrix(1, 0), "1");
        EXPECT_EQ(g->TextMatrix(2, 1), "-1.00");
        EXPECT_EQ(g->TextMatrix(1, 3), "Yes");
        ClickCell(g, 0, 1);
        EXPECT_EQ(DataModified, kFalse) << "the header row is no frame";
        ClickCell(g, 2, 3);
        EXPECT_EQ(g->TextMatrix(2, 3), "No");
        EXPECT_EQ(Props[2].PrintFrame, kFalse);
        EXPECT_EQ(DataModified, kTrue);
        DataModified = kFalse;
        ClickCell(g, 2, 1);
        EXPECT_EQ(Props[2].PrintFrame, kTrue);
        EXPECT_EQ(DataModified, kTrue) << "turned back, still modified";
        ClickCell(g, 1, 1);
        SaveDialogShot(d, "printing_frames_dialog");
        d.findChild<QPushButton*>("OK")->click();
    };
    Click(C().FramesBtn);
    EXPECT_TRUE(driven);
    EXPECT_EQ(Props[1].PrintFrame, kFalse);
    EXPECT_EQ(loads, 1) << "OK forms the report again";

    // Closed by its close box: no reload.
    loads = 0;
    modal::Driver() = [](QDialog& d) { d.close(); };
    Click(C().FramesBtn);
    EXPECT_EQ(loads, 0);
}

// Print to the "PDF file" printer: the file dialog offers the project's name
// in the documents folder; the PDF has as many pages as the preview made
// page images.
TEST_F(PrintingTabTest, PrintToPdfFileGivesThePreviewsPages) {
    if (Shell("which pdfinfo").empty()) GTEST_SKIP() << "no pdfinfo";
    StartOnTab(1);
    const int previewPages = PageCount;
    ASSERT_GE(previewPages, 5);
    int images = 0;
    while (fs::exists(PageImageFolderPath() + PageImageName(images + 1))) ++images;
    EXPECT_EQ(images, previewPages);

    ChoosePdfPrinter();
    const std::string pdf = home + "/out/report.pdf";
    fs::create_directories(home + "/out");
    script->ExpectFileDialog(pdf);
    Click(C().PrintBtn);
    ASSERT_FALSE(script->fileDialogs.empty());
    EXPECT_TRUE(script->fileDialogs.back().save);
    EXPECT_EQ(script->fileDialogs.back().initialPath, DocsDir() + "wall.pdf");
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_EQ(PdfPages(pdf), previewPages);
    // Kept beside the screenshots for people to look at.
    fs::create_directories(std::string(TARQ_BUILD_DIR) + "/screenshots");
    fs::copy_file(pdf, std::string(TARQ_BUILD_DIR) + "/screenshots/printing_tab_report.pdf",
                  fs::copy_options::overwrite_existing);
    EXPECT_EQ(PageCount, previewPages);
    int files = 0;
    for (auto& e : fs::directory_iterator(home + "/out")) files += e.is_regular_file();
    EXPECT_EQ(files, 1) << "no temporary file is left";

    // Printing again over the file asks first; No keeps the file as it is.
    const auto written = fs::last_write_time(pdf);
    script->ExpectFileDialog(pdf);
    script->ExpectMessage("already exists", platform::Answer::No);
    Click(C().PrintBtn);
    EXPECT_EQ(fs::last_write_time(pdf), written);
    // A cancelled file dialog prints nothing.
    script->ExpectFileDialog("");
    Click(C().PrintBtn);
    EXPECT_EQ(fs::last_write_time(pdf), written);
}

// "Cancel" during a print stops the run: nothing is printed and no file is
// left. While the run goes the print and paging buttons are disabled, and a
// second run cannot start inside it.
TEST_F(PrintingTabTest, CancelStopsThePrintAndLeavesNoFile) {
    StartOnTab(1);
    ChoosePdfPrinter();
    const int previewPages = PageCount;
    ASSERT_GE(previewPages, 3);
    const std::string pdf = home + "/out/cancelled.pdf";
    fs::create_directories(home + "/out");
    const QImage shown = PreviewImage();

    int loads = 0;
    auto load = TabModules()[tabPrinting].Load;
    TabModules()[tabPrinting].Load = [&] {
        ++loads;
        load();
    };
    auto progress = ShowPrintProgress;
    int calls = 0, cancels = 0;
    ShowPrintProgress = [&](Integer page, double percent) {
        progress(page, percent);
        ++calls;
        EXPECT_EQ(C().PageLable->text().toInt(), page);
        if (OutputDevice != DevicePrinter || page != 2) return;  // the print's second page
        ++cancels;
        EXPECT_FALSE(C().PrintBtn->isEnabled());
        EXPECT_FALSE(C().LargePreviewBtn->isEnabled());
        EXPECT_FALSE(C().NextBtn->isEnabled());
        EXPECT_FALSE(C().PreviousBtn->isEnabled());
        // A second run asked for now starts nothing: no file dialog, no
        // preview window; a reload of the tab waits for the run's end.
        PrintBtnClick();
        LargePreviewBtnClick();
        RefreshCurrentTab();
        EXPECT_EQ(PageCount, 2) << "the reload is put off";
        EXPECT_EQ(loads, 1);
        // The window takes no input but the "Cancel" button's.
        MouseClick(Box(3));
        EXPECT_EQ(ProjectHeader.PrintSelStageTable, kTrue);
        EXPECT_EQ(AbortPrinting, kFalse);
        ASSERT_TRUE(C().CancelBtn->isEnabled());
        MouseClick(C().CancelBtn);
        EXPECT_EQ(AbortPrinting, kTrue);
    };

    script->ExpectFileDialog(pdf);
    Click(C().PrintBtn);
    ShowPrintProgress = progress;
    EXPECT_GE(calls, 2);
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(fs::is_empty(home + "/out")) << "a cancelled run leaves no file";
    EXPECT_EQ(loads, 2) << "the reload asked for during the run follows it";
    EXPECT_EQ(PageCount, previewPages);
    EXPECT_EQ(PreviewImage(), shown) << "the preview shows page 1 as before";
    EXPECT_TRUE(C().PrintBtn->isEnabled());
    EXPECT_FALSE(C().CancelBtn->isEnabled());
    EXPECT_TRUE(C().NextBtn->isEnabled());
    EXPECT_EQ(script->fileDialogs.size(), 1u);
}

// Pictures of the tab for people to look at.
TEST_F(PrintingTabTest, Screenshots) {
    StartOnTab(2);
    ProjectHeader.MainTitle = "Basement retaining wall";
    ProjectHeader.SubTitle = "Propped sheet pile wall in sand";
    ProjectHeader.ProjectRef = "P-2041";
    ProjectHeader.EngineerRef = "JS";
    RefreshCurrentTab();
    QApplication::processEvents();
    SaveScreenshot("printing_tab");
    Click(C().NextBtn);
    Click(C().NextBtn);
    SaveScreenshot("printing_tab_page3");
}

}  // namespace
