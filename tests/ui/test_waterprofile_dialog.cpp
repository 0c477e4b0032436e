// The "Water Pressure Profiles" dialog and its point editor driven as a
// person would from the "Water pressure profiles..." button: points typed
// out of order, the first point's water level following its level, Enter
// moving between the boxes, a refused entry, Escape, the close box, a double
// click to edit, the dialog opening again on the profile left, and pictures
// of both dialogs.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <deque>
#include <functional>

#include "input/ui/geometry_tab.h"
#include "input/ui/waterprofile_dialog.h"
#include "input/waterprofiles.h"
#include "platform/qt/flexgrid.h"
#include "platform/qt/modal.h"
#include "test_mainwindow_support.h"

namespace {

class WaterProfileDialogTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ExpectFirstStartMessages();
        Start({}, 1400, 1000);
        MakeProject(0);  // a wall that analyses
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        // One driver for both dialogs: the profiles dialog runs `onForm`,
        // each point editor the next of `onEditor`.
        modal::Driver() = [this](QDialog& d) {
            if (auto* e = dynamic_cast<PEditFrm*>(&d)) {
                ASSERT_FALSE(onEditor.empty()) << "an unexpected point editor";
                auto act = onEditor.front();
                onEditor.pop_front();
                act(*e);
            } else if (auto* f = dynamic_cast<WaterProfileFrm*>(&d)) {
                if (onForm) onForm(*f);
            }
        };
    }
    void TearDown() override {
        modal::Driver() = nullptr;
        EXPECT_TRUE(onEditor.empty());
        MainWindowTest::TearDown();
    }
    static void Key(QWidget* w, int key, const QString& t = {}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, t);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, t);
        QApplication::sendEvent(w, &release);
        QApplication::processEvents();
    }
    // Types into a box of the editor as a person does: focus, text, leave.
    static void Type(PEditFrm& e, int box, const QString& text) {
        QLineEdit* b = e.PointBox[static_cast<std::size_t>(box)];
        b->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        b->selectAll();
        b->insert(text);
    }
    // An editor that takes a point: level, then (unless disabled) water level, then O.K.
    static std::function<void(PEditFrm&)> Point(const QString& level, const QString& water = {}) {
        return [level, water](PEditFrm& e) {
            Type(e, 0, level);
            if (e.PointBox[1]->isEnabled()) Type(e, 1, water);
            e.OKBtn->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();
            e.OKBtn->click();
        };
    }
    void Open() {
        GeometryTab().WaterProfilesBtn->click();
        QApplication::processEvents();
    }
    static std::vector<std::string> Column(FlexGrid* g, int col) {
        std::vector<std::string> v;
        for (int r = 1; r < g->Rows(); ++r) v.push_back(g->TextMatrix(r, col));
        return v;
    }
    static std::string Shots() {
        const std::string dir = std::string(TARQ_BUILD_DIR) + "/screenshots/";
        std::filesystem::create_directories(dir);
        return dir;
    }

    std::function<void(WaterProfileFrm&)> onForm;
    std::deque<std::function<void(PEditFrm&)>> onEditor;
};

TEST_F(WaterProfileDialogTest, PointsTypedOnProfileThreeGoToProfileThreeSorted) {
    QPushButton* btn = GeometryTab().WaterProfilesBtn;
    ASSERT_NE(btn, nullptr);
    EXPECT_TRUE(btn->isEnabled());
    EXPECT_EQ(btn->text().toStdString(), "Water pressure profiles...");
    DataModified = kFalse;

    bool ran = false;
    onForm = [&](WaterProfileFrm& f) {
        ran = true;
        EXPECT_EQ(f.windowTitle().toStdString(), "Water Pressure Profiles");
        EXPECT_EQ(f.WaterTabStrip->currentIndex(), 0);
        EXPECT_EQ(f.WaterTabStrip->tabText(5).toStdString(), "Profile 6");
        EXPECT_FALSE(f.WaterBtn[0]->isEnabled());  // no profile before profile 1
        EXPECT_FALSE(f.WaterBtn[2]->isEnabled());
        EXPECT_FALSE(f.WaterBtn[4]->isEnabled());
        EXPECT_EQ(f.ActiveGrid->TextMatrix(0, 0), "Point Level (m)");
        EXPECT_EQ(f.PassiveGrid->TextMatrix(0, 1), "Water Level (m)");

        f.WaterTabStrip->setCurrentIndex(2);  // "Profile 3"
        EXPECT_EQ(CurrentWaterProfile, 3);
        EXPECT_TRUE(f.WaterBtn[0]->isEnabled());

        // The first point: the water level box is disabled and follows the level.
        onEditor.push_back([](PEditFrm& e) {
            EXPECT_EQ(e.windowTitle().toStdString(), "Profile data definition and editing");
            EXPECT_TRUE(e.PointBox[0]->text().isEmpty());
            EXPECT_FALSE(e.PointBox[1]->isEnabled());
            Type(e, 0, "2");
            e.OKBtn->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();
            EXPECT_EQ(e.PointBox[1]->text().toStdString(), "2");
            e.OKBtn->click();
        });
        f.WaterBtn[1]->click();
        EXPECT_EQ(Column(f.ActiveGrid, 1), (std::vector<std::string>{"2.00"}));
        EXPECT_TRUE(f.WaterBtn[2]->isEnabled());

        // 8 with a water level of 9.5 goes to the top with no pressure; 5.678 is kept as 5.67.
        onEditor.push_back(Point("8", "9.5"));
        f.WaterBtn[1]->click();
        // Enter in the level box moves to the water level box and never presses O.K.
        onEditor.push_back([](PEditFrm& e) {
            EXPECT_TRUE(e.PointBox[1]->isEnabled());
            Type(e, 0, "5.678");
            Key(e.PointBox[0], Qt::Key_Return, "\r");
            EXPECT_TRUE(e.isVisible());
            EXPECT_TRUE(e.PointBox[1]->hasFocus());
            e.PointBox[1]->insert("6");
            Key(e.PointBox[1], Qt::Key_Return, "\r");
            EXPECT_TRUE(e.isVisible());
            EXPECT_TRUE(e.OKBtn->hasFocus());
            e.grab().save(QString::fromStdString(Shots() + "water_point_editor.png"));
            e.OKBtn->click();
        });
        f.WaterBtn[1]->click();
        EXPECT_EQ(Column(f.ActiveGrid, 0), (std::vector<std::string>{"8.00", "5.67", "2.00"}));
        EXPECT_EQ(Column(f.ActiveGrid, 1), (std::vector<std::string>{"8.00", "6.00", "2.00"}));

        // The passive side gets two points.
        EXPECT_FALSE(f.WaterBtn[4]->isEnabled());
        onEditor.push_back(Point("-1"));
        f.WaterBtn[3]->click();
        onEditor.push_back(Point("-6", "-3"));
        f.WaterBtn[3]->click();
        EXPECT_EQ(Column(f.PassiveGrid, 0), (std::vector<std::string>{"-1.00", "-6.00"}));

        // A water level below the level is refused and the editor stays open
        // with what was typed; Escape then cancels.
        onEditor.push_back([this](PEditFrm& e) {
            Type(e, 0, "-1");
            Type(e, 1, "-2");
            script->ExpectMessage("Water level must not be below actual level", platform::Answer::OK, true);
            e.OKBtn->click();
            EXPECT_TRUE(e.isVisible());
            EXPECT_EQ(e.PointBox[1]->text().toStdString(), "-2");
            Key(e.PointBox[1], Qt::Key_Escape);
        });
        f.WaterBtn[1]->click();
        EXPECT_EQ(f.ActiveGrid->Rows(), 4);

        // A double click on row 3 of the active grid edits that point.
        f.ActiveGrid->setFocus();
        f.ActiveGrid->SetRow(3);
        onEditor.push_back([](PEditFrm& e) {
            EXPECT_EQ(e.PointBox[0]->text().toStdString(), "2.00");
            EXPECT_EQ(e.PointBox[1]->text().toStdString(), "2.00");
            EXPECT_TRUE(e.PointBox[1]->isEnabled());
            Type(e, 0, "1");
            Type(e, 1, "4");
            e.OKBtn->click();
        });
        emit f.ActiveGrid->DblClick();
        EXPECT_EQ(Column(f.ActiveGrid, 1), (std::vector<std::string>{"8.00", "6.00", "4.00"}));

        f.grab().save(QString::fromStdString(Shots() + "water_profiles_dialog.png"));

        // Delete the passive point on the grid's current row (row 1).
        f.PassiveGrid->SetRow(1);
        f.WaterBtn[4]->click();
        EXPECT_EQ(Column(f.PassiveGrid, 0), (std::vector<std::string>{"-6.00"}));
        EXPECT_EQ(Column(f.PassiveGrid, 1), (std::vector<std::string>{"-6.00"}));
        f.OKBtn->click();
    };
    Open();
    ASSERT_TRUE(ran);
    EXPECT_EQ(DataModified, kTrue);
    EXPECT_TRUE(IsCurrent(kWallResults)) << AnalysisWarningLable;  // the project analysed again
    const WaterProfileRecord& p = WaterProfiles[3];
    EXPECT_EQ(p.ActiveLevels[2], 5.67f);
    EXPECT_EQ(p.ActiveWaterLevels[3], 4.0f);
    EXPECT_EQ(p.ActiveLevels[4], kProfileEnd);
    EXPECT_EQ(p.PassiveLevels[1], -6.0f);
    EXPECT_EQ(p.PassiveLevels[2], kProfileEnd);
    EXPECT_EQ(ProfilePointCount(WaterProfiles[1], wsActive), 0);

    // Opened again, the dialog is on the profile its grids show; Copy there
    // takes profile 2 (empty) over profile 3.
    onForm = [&](WaterProfileFrm& f) {
        EXPECT_EQ(f.WaterTabStrip->currentIndex(), 2);
        EXPECT_EQ(f.ActiveGrid->Rows(), 4);
        f.WaterBtn[0]->click();
        EXPECT_EQ(f.ActiveGrid->Rows(), 1);
        f.OKBtn->click();
    };
    Open();
    EXPECT_EQ(ProfilePointCount(WaterProfiles[3], wsActive), 0);
}

TEST_F(WaterProfileDialogTest, TheCloseBoxCancelsAnAddAndKeepsAnEdit) {
    WaterProfileRecord& p = WaterProfiles[1];
    p.ActiveLevels[1] = 3;
    p.ActiveWaterLevels[1] = 3;
    p.ActiveLevels[2] = 1;
    p.ActiveWaterLevels[2] = 2.5f;
    p.ActiveLevels[3] = kProfileEnd;
    onForm = [&](WaterProfileFrm& f) {
        EXPECT_EQ(Column(f.ActiveGrid, 1), (std::vector<std::string>{"3.00", "2.50"}));
        DataModified = kFalse;
        // Add, then the close box: nothing stored.
        onEditor.push_back([](PEditFrm& e) {
            Type(e, 0, "7");
            e.close();
        });
        f.WaterBtn[1]->click();
        EXPECT_EQ(f.ActiveGrid->Rows(), 3);
        EXPECT_EQ(DataModified, kFalse);
        // Edit of row 2, the typing abandoned through the close box: the
        // point keeps its values.
        f.ActiveGrid->setFocus();
        f.ActiveGrid->SetRow(2);
        onEditor.push_back([](PEditFrm& e) {
            Type(e, 0, "0");
            e.close();
        });
        emit f.ActiveGrid->DblClick();
        EXPECT_EQ(Column(f.ActiveGrid, 0), (std::vector<std::string>{"3.00", "1.00"}));
        EXPECT_EQ(Column(f.ActiveGrid, 1), (std::vector<std::string>{"3.00", "2.50"}));
        // A double click on the empty passive grid opens nothing.
        emit f.PassiveGrid->DblClick();
        f.OKBtn->click();
    };
    Open();
    EXPECT_EQ(p.ActiveLevels[2], 1.0f);
    EXPECT_EQ(p.ActiveWaterLevels[2], 2.5f);
}

TEST_F(WaterProfileDialogTest, AFullSideRefusesAnEleventhPointAndShowsAllTen) {
    WaterProfileRecord& p = WaterProfiles[1];
    for (int i = 1; i <= 10; ++i) {
        p.PassiveLevels[static_cast<std::size_t>(i)] = static_cast<Single>(-i);
        p.PassiveWaterLevels[static_cast<std::size_t>(i)] = i == 1 ? -1.0f : static_cast<Single>(-i + 0.25);
    }
    onForm = [&](WaterProfileFrm& f) {
        EXPECT_EQ(f.PassiveGrid->Rows(), 11);
        EXPECT_EQ(f.PassiveGrid->TextMatrix(10, 1), "-9.75");
        // All ten rows in view, no scroll bar.
        EXPECT_FALSE(f.PassiveGrid->verticalScrollBar()->isVisible());
        f.grab().save(QString::fromStdString(Shots() + "water_profiles_full_side.png"));
        DataModified = kFalse;
        script->ExpectMessage("at most 10 points");
        f.WaterBtn[3]->click();  // no editor opens
        EXPECT_EQ(f.PassiveGrid->Rows(), 11);
        EXPECT_EQ(DataModified, kFalse);
        f.OKBtn->click();
    };
    Open();
    EXPECT_EQ(ProfilePointCount(p, wsPassive), 10);
}

}  // namespace
