// The main window at the sizes people use it at: the default 1147 x 767 and
// the small 700 x 450 and 551 x 433. The cross section is drawn again after
// the window was resized while another tab's picture was shown; the stage
// table keeps rows in sight; and the picture of a stage whose wall forces
// could not be determined says so beside the wall, not across it.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QHeaderView>
#include <QScrollArea>
#include <QScrollBar>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTabWidget>
#include <unistd.h>

#include "analysis/forces.h"
#include "mainwindow/drawing.h"
#include "platform/qt/flexgrid.h"
#include "platform/qt/picturebox.h"
#include "platform/qt/twips.h"
#include "platform/testing/recording_canvas.h"
#include "report/ui/printing_tab.h"
#include "fit_check.h"
#include "test_mainwindow_support.h"
#include "tiedwall/ui/tied_tab.h"
#include "input/ui/geometry_tab.h"
#include "user_input.h"
#include "model/results.h"

namespace {

const char* const kMoreThanOneProp =
    "The project has more than one prop level defined.\r"
    "The anchor design is based on the levels and loads from the top prop.";

class WindowSizes : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ExpectFirstStartMessages();
    }

    // Lets the window finish what its last events started (a resize is
    // followed once the event loop is free).
    static void Settle() {
        int quiet = 0;
        for (int round = 0; round < 2000 && quiet < 4; ++round) {
            QApplication::processEvents();
            quiet = PrintingTabBusy() ? 0 : quiet + 1;
            ::usleep(15000);
        }
        QApplication::processEvents();
    }

    void Pick(int tab) {
        window->MainTabs->setCurrentIndex(tab);
        Settle();
    }

    static std::string Lines(const std::vector<std::string>& v) {
        std::string s;
        for (const auto& x : v) s += "  " + x + "\n";
        return s;
    }

    // The pixels of a picture that are not its background.
    static int Ink(PictureBox* p) {
        const QImage& img = p->Canvas();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += img.pixelColor(x, y) != p->BackColor();
        return n;
    }
};

// Resized twice while the Tied Wall tab covers the cross section, the
// window shows the section again on each of the first four tabs (a resize
// clears a picture, shown or not).
TEST_F(WindowSizes, TheSectionIsDrawnAgainAfterAResizeUnderAnotherTab) {
    Start(TARQ_SOURCE_DIR "/examples/braced-cofferdam.ryn", 1147, 767);
    QApplication::setActiveWindow(window.get());
    Settle();
    ASSERT_GT(AnalysedStageCount, 0) << AnalysisWarningLable;
    ASSERT_GT(Ink(window->XSection), 0);
    script->ExpectMessage(kMoreThanOneProp);
    Pick(tabTiedWall);
    ASSERT_EQ(window->MainTabs->currentIndex(), tabTiedWall);
    window->resize(1000, 700);
    Settle();
    window->resize(700, 450);
    Settle();
    for (int tab : {tabGeometry, tabAnalysisOptions, tabWallAnalysis, tabWallDesign}) {
        SCOPED_TRACE(tab);
        Pick(tab);
        ASSERT_TRUE(window->XSection->isVisible());
        EXPECT_GT(Ink(window->XSection), 0) << "a blank section";
    }
    // From the Slip Circles tab as well.
    Pick(tabSlipCircles);
    window->resize(1147, 767);
    Settle();
    Pick(tabGeometry);
    EXPECT_GT(Ink(window->XSection), 0) << "a blank section";
}

// A prop 0.5 m above the top of a 12 m wall in sand, then the dredge to -2
// and -3: the wall model has no wall to hold the prop, so no stage's wall
// forces are determined. The moment and shear views, for the stage and as
// the envelope, say so on the retained side: every line of the message ends
// short of the wall (its line at the frame's middle) and lies inside the
// frame, under the retained ground at the wall (level 0, the frame's top),
// and the prop's arrow carries no " kN/m" without a number.
TEST_F(WindowSizes, UndeterminedWallForcesAreToldBesideTheWall) {
    const std::string path = home + "/prop above the wall.ryn";
    MakeProject(1);
    Stages[1].Level = 0.5f;
    ProjectPath = path;
    ASSERT_TRUE(WriteProjectFile());
    ResetProgramState(ResetKind::ProgramStart);
    Start(path, 1147, 767);
    QApplication::setActiveWindow(window.get());
    Settle();
    ASSERT_EQ(AnalysedStageCount, 3) << AnalysisWarningLable;
    ASSERT_FALSE(WallForcesDetermined(2)) << AnalysisWarningLable;

    const std::pair<int, int> sizes[] = {{1147, 767}, {700, 450}, {551, 433}};
    for (const auto& [w, h] : sizes) {
        window->resize(w, h);
        Settle();
        for (int view : {4, 5})
            for (bool envelope : {false, true}) {
                const std::string where = std::to_string(w) + "x" + std::to_string(h) + " view " +
                                          std::to_string(view) + (envelope ? " envelope" : "");
                SCOPED_TRACE(where);
                window->StageGrid->SetRow(2);
                window->EnvelopeCheck->setChecked(envelope);
                window->DrawList->setCurrentIndex(view);
                emit window->DrawList->activated(view);
                Settle();
                if (view == 4 && w != 1147) SaveScreenshot("undetermined-forces-" + where.substr(0, where.find(' ')));
                if (view == 4 && w == 1147 && !envelope) SaveScreenshot("undetermined-forces-1147x767");

                // The same picture, recorded at the section's size.
                RecordingCanvas rec(TwipsWidth(window->XSection), TwipsHeight(window->XSection));
                Canvas* shown = SectionCanvas;
                SectionCanvas = &rec;
                RedrawSection();
                SectionCanvas = shown;
                const std::string said = envelope ? "one or more stages" : "this stage";
                std::string joined;
                for (const RecordedPrimitive& t : rec.Texts()) {
                    if (t.text == DiagramTitle) continue;
                    EXPECT_EQ(t.text.find("kN/m"), std::string::npos) << t.text;
                    joined += (joined.empty() ? "" : " ") + t.text;
                    EXPECT_GE(t.x1, DrawingLeft) << t.text;
                    EXPECT_LT(t.x1 + rec.TextWidth(t.text), DrawingCentreX - 60) << t.text;
                    EXPECT_GT(t.y1, ActiveGroundY) << t.text;
                    EXPECT_LE(t.y1 + RecordingCanvas::CharHeight, DrawingBottom) << t.text;
                }
                EXPECT_EQ(joined, "The wall forces of " + said + " could not be determined");
                // The retained ground at the wall top, the top of the frame.
                EXPECT_NEAR(ActiveGroundY, DrawingTop, 1);
            }
    }
}

// Three long warnings in a window narrower than the cross section, its
// controls and the stage table side by side (the area scrolls across): the
// warning box stays inside what the area shows, however far it is
// scrolled, so its lines wrap at its edge rather than run past the window's,
// and its own scroll bar, in sight, reaches the lines below the two it
// has room for.
TEST_F(WindowSizes, TheWarningBoxWrapsAndScrollsInsideASmallWindow) {
    Start(TARQ_SOURCE_DIR "/examples/braced-cofferdam.ryn", 700, 450);
    QApplication::setActiveWindow(window.get());
    Settle();
    const std::string line =
        "In construction stage 7 the level at which the stability factor is 1 was less than the toe of the wall, "
        "and the wall was analysed down to its toe";
    AnalysisWarningLable = line + "\r" + line + "\r" + line + "\r";
    window->ShowWarnings();
    Settle();
    QTextEdit* box = window->AnalysisWarningLable;
    QScrollArea* area = window->SectionArea;
    QScrollBar* across = area->horizontalScrollBar();
    ASSERT_GT(across->maximum(), 0) << "the area scrolls across at this size";
    for (int at : {0, across->maximum()}) {
        SCOPED_TRACE(at);
        across->setValue(at);
        Settle();
        const QRect shown(box->mapTo(area->viewport(), QPoint(0, 0)), box->size());
        EXPECT_TRUE(area->viewport()->rect().contains(shown))
            << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
        if (at == 0) SaveScreenshot("warning-box-700x450");
    }
    // No line runs past the box: nothing to scroll across, and the text
    // takes more than the box's height, so its own bar shows and scrolls.
    EXPECT_EQ(box->horizontalScrollBar()->maximum(), 0);
    QScrollBar* down = box->verticalScrollBar();
    EXPECT_TRUE(down->isVisible());
    ASSERT_GT(down->maximum(), 0);
    down->setValue(down->maximum());
    Settle();
    const QTextBlock last = box->document()->lastBlock();
    const QRectF lastRect = box->document()->documentLayout()->blockBoundingRect(last);
    EXPECT_LE(lastRect.bottom() - down->value(), box->viewport()->height() + 1);
    EXPECT_EQ(box->toPlainText().count('\n'), 2);
}

// Every tab of the braced cofferdam example at each size, kept under
// build/screenshots/ for people to look at. At every size the stage table
// shows its heading and four whole rows, with the warning box under it down
// to the foot of the cross section; at the default size the pages of the
// Geometry, Wall Design, Tied Wall and Cofferdam tabs show whole, with no
// scroll bar, and the Tied Wall tab's warning of an anchor in the active
// wedge shows every line.
TEST_F(WindowSizes, EveryTabAtEachSize) {
    Start(TARQ_SOURCE_DIR "/examples/braced-cofferdam.ryn", 1147, 767);
    QApplication::setActiveWindow(window.get());
    Settle();
    const char* names[] = {"geometry", "options", "wallanalysis", "walldesign",
                           "slipcircles", "tiedwall", "cofferdam", "printing"};
    const std::pair<int, int> sizes[] = {{1147, 767}, {700, 450}, {551, 433}};
    // The tied wall tells of its two props once: the props stay as they are.
    bool toldOfProps = false;
    auto expectPropsNote = [&] {
        if (!toldOfProps) script->ExpectMessage(kMoreThanOneProp);
        toldOfProps = true;
    };
    for (const auto& [w, h] : sizes) {
        window->resize(w, h);
        Settle();
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        SCOPED_TRACE(size);
        for (int t = 0; t < window->MainTabs->count(); ++t) {
            if (t == tabTiedWall) expectPropsNote();
            Pick(t);
            SaveScreenshot("size-" + size + "-tab" + std::to_string(t) + "-" + names[t]);
            const auto found = fit::Check(window.get(), size + " tab " + names[t]);
            EXPECT_TRUE(found.empty()) << Lines(found);
            const auto unreachable = fit::Reach(window.get(), size + " tab " + names[t]);
            EXPECT_TRUE(unreachable.empty()) << Lines(unreachable);
        }
        Pick(tabGeometry);
        FlexGrid* grid = window->StageGrid;
        EXPECT_GE(grid->viewport()->height(), 4 * grid->verticalHeader()->defaultSectionSize());
        const QRect g = grid->geometry(), warn = window->AnalysisWarningLable->geometry();
        EXPECT_GT(warn.top(), g.bottom());
        EXPECT_EQ(warn.bottom(), window->XSection->geometry().bottom());
        EXPECT_GE(warn.height(), QFontMetrics(window->AnalysisWarningLable->font()).height());

        if (w != 1147) continue;
        for (int t : {tabGeometry, tabWallDesign, tabTiedWall, tabCofferdam}) {
            if (t == tabTiedWall) expectPropsNote();
            Pick(t);
            auto* area = qobject_cast<QScrollArea*>(window->MainTabs->currentWidget());
            ASSERT_NE(area, nullptr);
            // The page, and any part of it that scrolls on its own (the tied
            // wall inputs beside the check grid).
            QList<QScrollArea*> areas = area->widget()->findChildren<QScrollArea*>();
            areas.prepend(area);
            for (QScrollArea* a : areas) {
                EXPECT_FALSE(a->horizontalScrollBar()->isVisible()) << names[t];
                EXPECT_FALSE(a->verticalScrollBar()->isVisible()) << names[t];
            }
        }
    }

    // At the first size each anchor kind's inputs show whole on the Tied
    // Wall tab, and so do the tab's other frames beside them.
    window->resize(1147, 767);
    Settle();
    Pick(tabTiedWall);
    QTabWidget* anchors = TiedWallTab().AnchorTabs;
    const int anchorKind = anchors->currentIndex();
    for (int k = 0; k < anchors->count(); ++k) {
        SCOPED_TRACE(anchors->tabText(k).toStdString());
        // Another kind refreshes the tab, which says nothing of the props again.
        anchors->setCurrentIndex(k);
        Settle();
        ASSERT_EQ(anchors->currentIndex(), k);
        SaveScreenshot("size-1147x767-tab5-tiedwall-anchor" + std::to_string(k));
        const auto found = fit::Check(window.get(), "1147x767 tied wall anchor " + std::to_string(k));
        EXPECT_TRUE(found.empty()) << Lines(found);
        for (auto* a : window->MainTabs->currentWidget()->findChildren<QScrollArea*>())
            EXPECT_FALSE(a->horizontalScrollBar()->isVisible() || a->verticalScrollBar()->isVisible());
    }
    anchors->setCurrentIndex(anchorKind);
    Settle();
    Pick(tabGeometry);

    // The anchor 2 m behind the wall stands in its active wedge.
    window->resize(1147, 767);
    Settle();
    Pick(tabTiedWall);
    uitest::TypeOver(TiedWallTab().InputTieBox[4], "2");
    uitest::Leave(TiedWallTab().TiedCheckGrid);
    Settle();
    ASSERT_EQ(TiedWallDesign.Warnings.size(), 1u);
    QLabel* warning = TiedWallTab().TiedWarningLabel;
    ASSERT_TRUE(warning->isVisible());
    SaveScreenshot("size-1147x767-tab5-tiedwall-wedge");
    EXPECT_GE(warning->height(), warning->heightForWidth(warning->width()));
    const QRect seen = warning->parentWidget()->rect();
    EXPECT_TRUE(seen.contains(warning->geometry())) << warning->geometry().bottom() << " below " << seen.bottom();
    // Nothing of the page lies below what the tab shows.
    auto* area = qobject_cast<QScrollArea*>(window->MainTabs->currentWidget());
    ASSERT_NE(area, nullptr);
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());
}

// At the first start, at the window's first size, the Geometry tab shows
// whole: the soil buttons under the grid in full, and Tab from the grid's
// last cell onto "Add soil" scrolls nothing (the grid's heading stays in
// sight under the tab strip).
TEST_F(WindowSizes, TheGeometryTabShowsWholeAtTheFirstStart) {
    Start({}, 1147, 767);
    QApplication::setActiveWindow(window.get());
    Settle();
    Pick(tabGeometry);
    auto* area = qobject_cast<QScrollArea*>(window->MainTabs->currentWidget());
    ASSERT_NE(area, nullptr);
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());
    const GeometryTabControls& c = GeometryTab();
    for (QPushButton* b : {c.SoilsInsertBtn, c.SoilsDeleteBtn, c.SoilsGenBtn, c.LibraryBtn, c.FillPropBtn,
                           c.ViewAFSoilBtn}) {
        ASSERT_NE(b, nullptr);
        const QRect at(b->mapTo(area->viewport(), QPoint(0, 0)), b->size());
        EXPECT_TRUE(area->viewport()->rect().contains(at)) << b->text().toStdString();
    }

    FlexGrid* grid = c.SoilsGrid;
    grid->setFocus(Qt::MouseFocusReason);
    grid->SetRow(grid->Rows() - 1);
    grid->SetCol(grid->Cols() - 1);
    QApplication::processEvents();
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t");
    QApplication::sendEvent(grid, &tab);
    QApplication::processEvents();
    EXPECT_TRUE(c.SoilsInsertBtn->hasFocus()) << (QApplication::focusWidget()
                                                      ? QApplication::focusWidget()->objectName().toStdString()
                                                      : "no focus");
    EXPECT_EQ(area->verticalScrollBar()->value(), 0);
    EXPECT_GE(grid->mapTo(area->viewport(), QPoint(0, 0)).y(), 0);
}

}  // namespace
