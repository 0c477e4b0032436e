// The main window under resizing, offscreen: resizes that arrive while the
// Printing tab forms its preview (through the platform's yield before the
// run and through the run's own progress) neither start the forming again
// inside itself nor leave the window broken; at the minimum size every tab
// is reached through the tab strip; the page preview never lies over the tab
// strip or the print items after the window shrank and grew again; and the
// page images stay out of the data folder, in a folder of the program's own
// that goes when the program ends.
#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <unistd.h>

#include "platform/qt/picturebox.h"
#include "report/outputdevice.h"
#include "report/ui/printing_tab.h"
#include "shell_run.h"
#include "test_mainwindow_support.h"

namespace fs = std::filesystem;

namespace {

// Answers as the scripted platform does, except that its yield lets the
// window's events through, as the program's does, after asking for a
// resize of the window; it notes how deep yields nest.
class ResizingYield : public platform::Backend {
public:
    ResizingYield(platform::Backend& inner, std::function<void()> resize)
        : inner_(inner), resize_(std::move(resize)) {
        previous_ = platform::Install(this);
    }
    ~ResizingYield() override { platform::Install(previous_); }

    int deepest = 0;
    int yields = 0;

    platform::Answer MessageBox(const std::string& text, platform::Buttons buttons, platform::Icon icon,
                                const std::string& title) override {
        return inner_.MessageBox(text, buttons, icon, title);
    }
    void Beep() override { inner_.Beep(); }
    void BeginBusy() override { inner_.BeginBusy(); }
    void EndBusy() override { inner_.EndBusy(); }
    void YieldToEvents() override {
        ++depth_;
        ++yields;
        deepest = std::max(deepest, depth_);
        if (resize_) resize_();
        QApplication::processEvents();
        --depth_;
    }
    std::string AppDataLocation() override { return inner_.AppDataLocation(); }
    std::string DocumentsLocation() override { return inner_.DocumentsLocation(); }
    std::string ProgramLocation() override { return inner_.ProgramLocation(); }
    bool OpenDocument(const std::string& p) override { return inner_.OpenDocument(p); }
    bool FileDialog(const platform::FileDialogRequest& r, std::string& chosen) override {
        return inner_.FileDialog(r, chosen);
    }

private:
    platform::Backend& inner_;
    platform::Backend* previous_ = nullptr;
    std::function<void()> resize_;
    int depth_ = 0;
};

class WindowResize : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ExpectFirstStartMessages();
    }

    // A propped wall (MakeProject) opened from the command line; the window
    // shows tab `tab`.
    void StartOn(int tab, int props = 1) {
        const std::string path = home + "/wall.ryn";
        MakeProject(props);
        ProjectPath = path;
        ASSERT_TRUE(WriteProjectFile());
        ResetProgramState(ResetKind::ProgramStart);
        Start(path);
        QApplication::setActiveWindow(window.get());
        ASSERT_GT(AnalysedStageCount, 0) << AnalysisWarningLable;
        window->MainTabs->setCurrentIndex(tab);
        Settle();
    }

    // Lets the window finish what its last events started: the follow-up of
    // a resize (which waits for a forming to end) and a preview formed
    // again. Done when several rounds in a row, each longer than the
    // follow-up's wait, find nothing going; gives up after many rounds.
    void Settle() {
        int quiet = 0;
        for (int round = 0; round < 2000 && quiet < 4; ++round) {
            QApplication::processEvents();
            quiet = PrintingTabBusy() ? 0 : quiet + 1;
            ::usleep(15000);
        }
        QApplication::processEvents();
    }

    // A press and release of the left button at `at` on `w`.
    static void ClickAt(QWidget* w, QPoint at) {
        const QPointF local(at);
        const QPointF global = w->mapToGlobal(local);
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(w, &release);
        QApplication::processEvents();
    }

    // The part of the tab strip that shows tabs: the strip less its scroll
    // buttons.
    static QRect TabArea(QTabBar* bar) {
        QRect area = bar->rect();
        for (QToolButton* b : bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
            if (b->isVisible()) area.setRight(std::min(area.right(), b->geometry().left() - 1));
        return area;
    }

    // Reaches tab t as a user does: scrolls the strip with its buttons until
    // the tab's caption shows whole, then clicks it. False when the tab
    // cannot be brought into sight.
    bool ReachTab(int t) {
        QTabBar* bar = window->MainTabs->tabBar();
        for (int step = 0; step <= bar->count() + 1; ++step) {
            const QRect tab = bar->tabRect(t);
            if (TabArea(bar).contains(tab)) {
                // What a click there reaches: the strip itself, nothing over it.
                const QPoint at = tab.center();
                if (window->childAt(bar->mapTo(window.get(), at)) != bar) return false;
                ClickAt(bar, at);
                Settle();
                return window->MainTabs->currentIndex() == t;
            }
            const Qt::ArrowType way = tab.left() < TabArea(bar).left() ? Qt::LeftArrow : Qt::RightArrow;
            QToolButton* scroll = nullptr;
            for (QToolButton* b : bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
                if (b->isVisible() && b->isEnabled() && b->arrowType() == way) scroll = b;
            if (!scroll) return false;
            scroll->click();
            QApplication::processEvents();
        }
        return false;
    }

    // Every tab in turn, from the last to the first and back to the Printing
    // tab, each reached through the strip.
    void ExpectEveryTabReachable(const std::string& where) {
        for (int t = window->MainTabs->count() - 1; t >= 0; --t)
            EXPECT_TRUE(ReachTab(t)) << where << ": tab " << window->MainTabs->tabText(t).toStdString();
        EXPECT_TRUE(ReachTab(tabPrinting)) << where;
    }

    // The preview lies above the tab set, and the first print item and the
    // tab strip take the clicks made on them.
    void ExpectPreviewClearOfTheTabs(const std::string& where) {
        ASSERT_EQ(window->MainTabs->currentIndex(), tabPrinting) << where;
        const QRect preview = window->Preview->geometry();
        EXPECT_LE(preview.bottom(), window->MainTabs->geometry().top()) << where;
        QCheckBox* box = PrintingTab().PrintCheck[0];
        ASSERT_TRUE(box->isVisible()) << where;
        const QPoint onBox = box->mapTo(window.get(), box->rect().center());
        QWidget* hit = window->childAt(onBox);
        EXPECT_TRUE(hit == box || box->isAncestorOf(hit)) << where << ": the click reaches "
                                                           << (hit ? hit->objectName().toStdString() : "nothing");
        QTabBar* bar = window->MainTabs->tabBar();
        const QPoint onStrip = bar->mapTo(window.get(), QPoint(4, bar->height() / 2));
        EXPECT_EQ(window->childAt(onStrip), bar) << where;
    }

    // The preview shows a page formed at its present size: it has the
    // page's proportions (A4 less 5 mm margins: 200 x 287 mm; the layout
    // alone leaves it square) and text on it (a resize clears it).
    void ExpectPageShown(const std::string& where) {
        PictureBox* p = window->Preview;
        EXPECT_NEAR(double(p->width()) / p->height(), 200.0 / 287.0, 0.02) << where;
        const QImage image = p->Canvas();
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 100;
        EXPECT_GT(dark, 50) << where << ": the preview is blank";
    }
};

// Resizes while the Printing tab forms its preview, before its run (at the
// platform's yield) and during it (at each page's progress): the forming is
// never started inside itself, and once the resizes stop the preview is
// formed again at the size the window ended with, the same pages as before.
TEST_F(WindowResize, ResizingWhileThePreviewFormsDoesNotStartItAgainInsideItself) {
    StartOn(tabPrinting);
    const int pages = PageCount;
    ASSERT_GE(pages, 3);

    const QSize sizes[] = {window->minimumSize(), QSize(1000, 600), QSize(1280, 900), QSize(700, 520)};
    int resizes = 0, duringRun = 0;
    const int budget = 24;
    auto resizeOnce = [&] {
        if (resizes >= budget) return;
        if (PrintingTabBusy()) ++duringRun;
        window->resize(sizes[resizes % 4]);
        ++resizes;
    };
    ResizingYield yield(*script, resizeOnce);
    // The run's progress lets events through too: a timer resizes there.
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { resizeOnce(); });
    ticker.start(0);

    int depth = 0, deepest = 0, loads = 0;
    auto load = TabModules()[tabPrinting].Load;
    TabModules()[tabPrinting].Load = [&] {
        ++loads;
        deepest = std::max(deepest, ++depth);
        load();
        --depth;
    };

    for (int round = 0; round < 4000 && resizes < budget; ++round) {
        QApplication::processEvents();
        ::usleep(1000);
    }
    ticker.stop();
    ASSERT_EQ(resizes, budget);
    Settle();

    EXPECT_GT(yield.yields, 0) << "the forming yielded through the platform";
    EXPECT_GT(duringRun, 0) << "some resizes came while the preview was formed";
    EXPECT_GE(loads, 1);
    EXPECT_EQ(deepest, 1) << "the tab's loader ran inside itself";
    EXPECT_EQ(yield.deepest, 1) << "a forming yielded inside another's yield";
    EXPECT_FALSE(PrintingTabBusy());

    // The last size the window was given: the preview formed there, whole.
    EXPECT_EQ(window->size(), sizes[(budget - 1) % 4]);
    EXPECT_EQ(PageCount, pages);
    EXPECT_EQ(PreviewPage, 1);
    ExpectPageShown("after the resizes");
    ExpectPreviewClearOfTheTabs("after the resizes");
    ExpectEveryTabReachable("after the resizes");
}

// Every tab at the window's minimum size and after it grew again: each tab
// is reached through the strip, and the window survives resizing on each.
TEST_F(WindowResize, EveryTabReachableAtTheMinimumSizeAndAfterResizing) {
    StartOn(tabGeometry);
    window->resize(window->minimumSize());
    Settle();
    // The minimum keeps the stage table and its margin: 8270 x 6500 twips.
    EXPECT_EQ(window->minimumSize(), QSize(551, 433));
    ExpectEveryTabReachable("at the minimum size");

    // Each tab shown while the window shrinks and grows.
    const QSize sizes[] = {QSize(1280, 900), window->minimumSize(), QSize(1000, 600)};
    for (int t = 0; t < window->MainTabs->count(); ++t) {
        ASSERT_TRUE(ReachTab(t)) << t;
        for (const QSize& s : sizes) {
            window->resize(s);
            Settle();
            EXPECT_EQ(window->MainTabs->currentIndex(), t);
        }
    }
    ExpectEveryTabReachable("after resizing on every tab");
}

// Shrunk to its minimum on the Printing tab and enlarged again, the preview
// keeps above the tab set: the print items and the tab strip take their
// clicks.
TEST_F(WindowResize, PreviewKeepsClearOfTheTabsAfterShrinkingAndGrowing) {
    StartOn(tabPrinting);
    const QSize large(1280, 900);
    struct Step {
        QSize size;
        const char* name;
    };
    const Step steps[] = {{window->minimumSize(), "minimum"}, {large, "enlarged"},
                          {QSize(900, 700), "middle"},       {window->minimumSize(), "minimum-again"},
                          {QSize(1400, 1000), "largest"}};
    for (const Step& s : steps) {
        window->resize(s.size);
        Settle();
        ExpectPreviewClearOfTheTabs(s.name);
        ExpectPageShown(s.name);
        const std::string dir = std::string(TARQ_BUILD_DIR) + "/screenshots";
        fs::create_directories(dir);
        window->grab().save(QString::fromStdString(dir + "/printing-resize-" + s.name + ".png"));
    }
    // The preview's height is what the layout leaves above the tab set. At
    // 1400 x 1000 the client area is taller than 8000 twips, so the tab set
    // keeps its 5400 twips (360 px at 15 twips a pixel).
    EXPECT_NEAR(window->Preview->height(), window->Client->height() - 360, 2);
}

// The page images of a preview are written to the program's own temporary
// folder, none to the data folder, one file per page at the preview's size.
TEST_F(WindowResize, PageImagesStayOutOfTheDataFolder) {
    StartOn(tabPrinting);
    ASSERT_GE(PageCount, 3);
    for (const auto& e : fs::directory_iterator(DataDir())) {
        const std::string name = e.path().filename().string();
        EXPECT_FALSE(name.rfind("image", 0) == 0 && e.path().extension() == ".bmp") << name;
    }
    const std::string folder = PageImageFolderPath();
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder.rfind(QDir::tempPath().toStdString(), 0), std::string::npos) << folder;
    auto imagesThere = [&] {
        int n = 0;
        for (const auto& e : fs::directory_iterator(folder)) n += e.path().extension() == ".bmp";
        return n;
    };
    EXPECT_EQ(imagesThere(), PageCount);
    for (int p = 1; p <= PageCount; ++p) {
        const QImage page(QString::fromStdString(folder + PageImageName(p)));
        EXPECT_EQ(page.size(), window->Preview->size()) << p;
    }
    // A shorter report afterwards (the design page alone) leaves no page of
    // the longer one behind.
    ProjectHeaderRecord& h = ProjectHeader;
    for (Flag* f : {&h.PrintSelWallInput, &h.PrintSelStageDiagram, &h.PrintSelStageTable, &h.PrintSelStageGraphs,
                    &h.PrintSelEnvelope})
        *f = kFalse;
    h.PrintSelWallDesign = kTrue;
    SlipInput.PrintSlipCircles = kFalse;
    TiedWallInput.PrintTiedWall = kFalse;
    h.PrintSelCofferdamGroup = kFalse;
    RefreshCurrentTab();
    Settle();
    ASSERT_EQ(PageCount, 1);
    EXPECT_EQ(imagesThere(), 1);
    EXPECT_TRUE(fs::exists(folder + PageImageName(1)));
}

// Run as its own program by the next test: forms a preview, says where its
// page images went, and ends as the program does.
TEST_F(WindowResize, DISABLED_FormsPagesAndEnds) {
    StartOn(tabPrinting);
    ASSERT_GE(PageCount, 1);
    const std::string folder = PageImageFolderPath();
    ASSERT_TRUE(fs::exists(folder + PageImageName(1)));
    std::printf("page images in %s\n", folder.c_str());
}

// The program's folder of page images goes when the program ends: the
// temporary folder a run of the tests is given is left empty.
TEST(PageImageFolder, IsRemovedWhenTheProgramEnds) {
    char tmpl[] = "/tmp/tarq-page-images-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const std::string tmp = tmpl;
    char self[4096] = {};
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    const shelltest::Output out = shelltest::Shell(
        "TMPDIR=" + shelltest::Quote(tmp) + " QT_QPA_PLATFORM=offscreen " + shelltest::Quote(self) +
        " --gtest_also_run_disabled_tests --gtest_filter=WindowResize.DISABLED_FormsPagesAndEnds");
    EXPECT_EQ(out.status, 0) << out.text;
    EXPECT_NE(out.text.find("[  PASSED  ] 1 test"), std::string::npos) << out.text;
    const std::string said = "page images in ";
    const std::size_t at = out.text.find(said + tmp + "/");
    ASSERT_NE(at, std::string::npos) << out.text;
    const std::string folder = out.text.substr(at + said.size(), out.text.find('\n', at) - at - said.size());
    EXPECT_FALSE(fs::exists(folder)) << folder;
    // Nothing of the program's own is left beside it (Qt may keep a runtime
    // folder there when the session has none).
    for (const auto& e : fs::directory_iterator(tmp))
        EXPECT_NE(e.path().filename().string().rfind("tarq", 0), 0u) << e.path();
    fs::remove_all(tmp);
}

}  // namespace
