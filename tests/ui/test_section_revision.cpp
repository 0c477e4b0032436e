// The cross section never shows results older than the project: an edit made
// on another tab is drawn as soon as the tab is refreshed, without a click on
// the section's own controls.
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QTabWidget>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "design/ui/wall_design_tab.h"
#include "mainwindow/drawing.h"
#include "model/catalogues.h"
#include "platform/qt/picturebox.h"
#include "test_mainwindow_support.h"

namespace {

class SectionRevisionTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ExpectFirstStartMessages();
        const std::string path = home + "/propped-clay.ryn";
        std::filesystem::copy_file(TARQ_SOURCE_DIR "/examples/propped-clay.ryn", path);
        Start(path);
        QApplication::setActiveWindow(window.get());
    }

    // The largest deflection of the shown stage, mm.
    static double PeakDeflection(int ordinal) {
        double peak = 0;
        for (int i = 1; i <= CalcLevelCount && i <= WallDeflections.LastRow(); ++i)
            peak = std::max(peak, std::fabs(static_cast<double>(WallDeflections(i, ordinal))));
        return peak;
    }

    QImage Picture() const { return window->XSection->Canvas().copy(); }

    // The picture as a fresh drawing from the current results would make it.
    QImage Redrawn() {
        RedrawSection();
        QApplication::processEvents();
        return Picture();
    }

    void PickTab(int tab) {
        window->MainTabs->setCurrentIndex(tab);
        QApplication::processEvents();
    }

    // Shows stage `number`'s deflection, as a row of the stage grid and the
    // view list choose them.
    void ShowDeflectionOfStage(int number) {
        const int deflection = window->DrawList->findText("Deflection");
        ASSERT_GE(deflection, 0) << "the example has no partial factor above 1";
        StageGridRow = number;
        window->DrawList->setCurrentIndex(deflection);
        emit window->DrawList->activated(deflection);
        QApplication::processEvents();
        ASSERT_EQ(DiagramTitle.find("Deflection") != std::string::npos, true) << DiagramTitle;
    }

    static int SheetPileItem(const std::string& reference) {
        for (int k = 1; k <= SheetPileCount; ++k)
            if (SheetPiles[std::size_t(k)].Reference.trimmed() == reference) return k - 1;
        return -1;
    }
};

// The example's stage 5 with its deflection showing; AU 14 swapped for the
// less stiff PU 12 on the Wall Design tab: the deflections grow, and the
// picture on show is the one the new results draw.
TEST_F(SectionRevisionTest, ANewWallSectionRedrawsTheDeflectionShown) {
    ASSERT_TRUE(IsCurrent(kWallResults)) << AnalysisWarningLable;
    ASSERT_EQ(SheetPiles[std::size_t(DesignInput.SheetPileIndex)].Reference.trimmed(), "AU 14");
    PickTab(tabWallAnalysis);
    ShowDeflectionOfStage(5);
    int ordinal = 0;
    for (int k = 1; k <= AnalysedStageCount; ++k)
        if (StageResults[k].StageNumber == 5) ordinal = k;
    ASSERT_GT(ordinal, 0);
    const double before = PeakDeflection(ordinal);
    const QImage au14 = Picture();
    EXPECT_FALSE(SectionOutOfDate());

    PickTab(tabWallDesign);
    const int pu12 = SheetPileItem("PU 12");
    ASSERT_GE(pu12, 0);
    emit WallDesignTab().WallSSPList->itemClicked(WallDesignTab().WallSSPList->item(pu12));
    QApplication::processEvents();
    ASSERT_EQ(DesignInput.SheetPileName.trimmed(), "PU 12");
    ASSERT_TRUE(IsCurrent(kWallResults)) << AnalysisWarningLable;
    // A less stiff section of the same steel: the wall deflects more.
    EXPECT_GT(PeakDeflection(ordinal), before * 1.05);
    EXPECT_FALSE(SectionOutOfDate()) << "the section shows an older project than the tab";

    PickTab(tabWallAnalysis);
    const QImage shown = Picture();
    EXPECT_NE(shown, au14) << "the picture kept the deflection of AU 14";
    EXPECT_EQ(shown, Redrawn()) << "the picture is not what the current results draw";
}

// After an edit of any kind the drawing is brought up to date by the tab
// controller: the view is never left drawn from an older revision.
TEST_F(SectionRevisionTest, NoEditLeavesTheSectionDrawnFromAnOlderRevision) {
    PickTab(tabWallAnalysis);
    ShowDeflectionOfStage(5);
    // An edit that nothing redraws by itself: the section is out of date
    // until the tab is refreshed, which draws it again.
    MarkProjectChanged();
    EXPECT_TRUE(SectionOutOfDate());
    CallHook(Ui().RefreshCurrentTab);
    QApplication::processEvents();
    EXPECT_FALSE(SectionOutOfDate());
    EXPECT_TRUE(IsCurrent(kWallResults));
    // Results computed again show in the picture as well.
    MarkResultsOutOfDate(kWallResults);
    AnalyseWall();
    EXPECT_FALSE(SectionOutOfDate());
    EXPECT_EQ(Picture(), Redrawn());
}

}  // namespace
