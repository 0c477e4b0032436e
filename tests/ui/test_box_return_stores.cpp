// Return in a box of the main window's tabs stores the value typed there,
// as leaving the box does: the wall redrawn at once for a geometry box, the
// analysis run, the box keeping the focus with its text selected so that
// the next value typed replaces it.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QWidget>
#include <functional>

#include "analysis/ui/options_tab.h"
#include "input/ui/geometry_tab.h"
#include "mainwindow/ui/tabmodules.h"
#include "platform/qt/picturebox.h"
#include "report/ui/printing_tab.h"
#include "slipcircle/ui/slip_tab.h"
#include "test_mainwindow_support.h"
#include "user_input.h"

namespace {

class BoxReturnStores : public MainWindowTest {
protected:
    // A 12 m wall in one sand, a prop at -0.5, dug to -2 and -3.
    void SetUp() override {
        MainWindowTest::SetUp();
        ExpectFirstStartMessages();
        const std::string path = home + "/wall.ryn";
        MakeProject(1);
        ProjectPath = path;
        ASSERT_TRUE(WriteProjectFile());
        ResetProgramState(ResetKind::ProgramStart);
        Start(path, 1147, 767);
        QApplication::setActiveWindow(window.get());
        ASSERT_EQ(AnalysedStageCount, 3) << AnalysisWarningLable;
    }

    static void Return(QWidget* w) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(w, &release);
        QApplication::processEvents();
    }
};

TEST_F(BoxReturnStores, ReturnStoresTheBoxWhereItStands) {
    struct Case {
        const char* what;
        int tab;
        std::function<QLineEdit*()> box;  // shows it, on its page
        const char* typed;
        std::function<bool()> stored;
        const char* shown;  // the box's text afterwards
    } cases[] = {
        {"pile length", tabGeometry, [] { return GeometryTab().InputProjectBox[6]; }, "14",
         [] { return WallGeometry.PileLength == 14 && WallGeometry.PileToeLevel == -14; }, "14"},
        {"water level", tabGeometry, [] { return GeometryTab().InputProjectBox[8]; }, "-1.234",
         [] { return static_cast<Single>(WallGeometry.InitialWaterLevel) == -1.23f; }, "-1.23"},
        {"nominal phi for applied loads", tabAnalysisOptions, [] {
             OptionsTab().OptionsTabs->setCurrentIndex(1);  // "General settings"
             return OptionsTab().InputOptionsBox[8];
         }, "20",
         [] { return AnalysisOptions.NominalLoadPhi == 20; }, "20"},
        {"slip grid X minimum", tabSlipCircles, [] { return SlipCirclesTab().InputOtherBox[1]; }, "-3.04",
         [] { return SlipInput.GridXMin == -3.0f; }, "-3.0"},
        {"report main title", tabPrinting, [] { return PrintingTab().TxtBox[0]; }, "Quay wall",
         [] { return ProjectHeader.MainTitle.trimmed() == "Quay wall"; }, "Quay wall"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window->MainTabs->setCurrentIndex(c.tab);
        QApplication::processEvents();
        QLineEdit* box = c.box();
        QApplication::processEvents();
        ASSERT_TRUE(box->isVisible());
        DataModified = kFalse;
        const QImage section = window->XSection->Canvas().copy();
        uitest::TypeOver(box, c.typed);
        Return(box);
        EXPECT_TRUE(c.stored());
        EXPECT_EQ(DataModified, kTrue);
        EXPECT_EQ(BoxEdited, kFalse);
        EXPECT_TRUE(box->hasFocus());
        EXPECT_EQ(box->text().toStdString(), c.shown);
        EXPECT_EQ(box->selectedText(), box->text());
        if (c.tab == tabGeometry) {
            // The wall is analysed and drawn again without leaving the box.
            EXPECT_TRUE(IsCurrent(kWallResults));
            if (std::string(c.what) == "pile length") {
                EXPECT_EQ(GeometryTab().InputProjectBox[7]->text().toStdString(), "-14");
                EXPECT_NE(window->XSection->Canvas(), section);
            }
        }
        // Leaving the box afterwards stores nothing again.
        DataModified = kFalse;
        uitest::Leave(window->MainTabs);
        EXPECT_EQ(DataModified, kFalse);
    }
}

// A value outside a box's limits is amended on Return as on leaving it, with
// the same message, and Return on a box not edited does nothing.
TEST_F(BoxReturnStores, ReturnAmendsAsLeavingDoesAndAloneDoesNothing) {
    QLineEdit* length = GeometryTab().InputProjectBox[6];
    script->ExpectMessage("Data outside valid limits and has been amended\rPile length: from 1 to 100\rThe value is now 100",
                          platform::Answer::OK, true);
    uitest::TypeOver(length, "150");
    Return(length);
    EXPECT_FLOAT_EQ(WallGeometry.PileLength, 100);
    EXPECT_EQ(length->text().toStdString(), "100");
    EXPECT_TRUE(length->hasFocus());

    DataModified = kFalse;
    Return(length);
    EXPECT_EQ(DataModified, kFalse);
    EXPECT_FLOAT_EQ(WallGeometry.PileLength, 100);
}

}  // namespace
