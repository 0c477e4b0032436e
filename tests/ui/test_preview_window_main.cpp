// The preview window reached from the main window: the Cofferdam tab's
// drawing buttons open it on the drawing they name, with the export names of
// that drawing offered, and closing it brings the tab back.
#include <QDialog>
#include <QPushButton>

#include "cofferdam/ui/cofferdam_tab.h"
#include "model/catalogues.h"
#include "platform/qt/modal.h"
#include "report/drawingscale.h"
#include "test_mainwindow_support.h"

namespace {

class PreviewFromMainWindow : public MainWindowTest {
protected:
    void TearDown() override {
        modal::Driver() = nullptr;
        MainWindowTest::TearDown();
    }
};

TEST_F(PreviewFromMainWindow, CofferdamDrawingButtonsOpenTheDrawingWindow) {
    ExpectFirstStartMessages();
    const std::string path = home + "/braced-cofferdam.ryn";
    std::filesystem::copy_file(TARQ_SOURCE_DIR "/examples/braced-cofferdam.ryn", path);
    Start(path);
    QApplication::setActiveWindow(window.get());
    ASSERT_GT(AnalysedStageCount, 0);
    window->MainTabs->setCurrentIndex(tabCofferdam);
    QApplication::processEvents();
    ASSERT_EQ(MainTabIndex, tabCofferdam);

    struct Case {
        QPushButton* button;
        Integer kind;
        const char* dxf;
    };
    const Case cases[] = {{CofferdamTab().DrawSectionBtn, -1, "SECTION.DXF"},
                          {CofferdamTab().DrawPlanBtn, -2, "PLAN.DXF"},
                          {CofferdamTab().DrawFrameBtn, 1, "FRAME.DXF"}};
    for (const Case& c : cases) {
        ASSERT_NE(c.button, nullptr);
        script->ExpectFileDialog("");  // the DXF export is cancelled
        bool shown = false;
        modal::Driver() = [&](QDialog& d) {
            shown = true;
            EXPECT_EQ(d.windowTitle(), "Drawing printing and export");
            EXPECT_EQ(DrawingKind, c.kind);
            d.findChild<QPushButton*>("DXFBtn")->click();
            d.findChild<QPushButton*>("CloseBtn")->click();
        };
        c.button->click();
        QApplication::processEvents();
        EXPECT_TRUE(shown) << c.dxf;
        ASSERT_FALSE(script->fileDialogs.empty());
        EXPECT_EQ(script->fileDialogs.back().initialPath, DocsDir() + c.dxf);
        // Closed: the Cofferdam tab is shown again.
        EXPECT_EQ(MainTabIndex, tabCofferdam);
    }
}

}  // namespace
