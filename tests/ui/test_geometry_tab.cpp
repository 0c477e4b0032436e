// The "Geometry, Soils and Water" tab driven as a person would: the wall and
// water boxes, the soils grid in its three views and its cell editor, "Add
// soil", the fill soil dialog and the factored soils view; and a whole wall
// entered from an empty project.
#include <QCheckBox>
#include <cstdio>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include "analysis/projectload.h"
#include "input/factoredsoils.h"
#include "input/soilsgrid.h"
#include "input/ui/geometry_tab.h"
#include "input/ui/soils_dialogs.h"
#include "input/ui/stagetable.h"
#include "analysis/ui/options_tab.h"
#include "model/binio.h"
#include "model/format.h"
#include "model/listtexts.h"
#include "model/records_io.h"
#include "platform/qt/flexgrid.h"
#include "platform/qt/modal.h"
#include "test_mainwindow_support.h"
#include "user_input.h"

namespace {

std::vector<std::uint8_t> bytesOf(const std::string& path) {
    std::vector<std::uint8_t> b;
    std::string e;
    ReadWholeFile(path, b, e);
    return b;
}

class GeometryTabTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ExpectFirstStartMessages();
        Start({}, 1400, 1000);
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        c = &GeometryTab();
        grid = c->SoilsGrid;
    }
    void TearDown() override {
        modal::Driver() = nullptr;
        MainWindowTest::TearDown();
    }
    QLineEdit* Box(int b) { return c->InputProjectBox[static_cast<std::size_t>(b)]; }
    // Types a text into a box as a person does and leaves it for another box.
    void TypeInBox(int b, const std::string& text) {
        QLineEdit* box = Box(b);
        box->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        box->selectAll();
        box->insert(QString::fromStdString(text));
        Box(b == 10 ? 5 : 10)->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
    }
    static void Key(QWidget* w, int key, const QString& t = {}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, t);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, t);
        QApplication::sendEvent(w, &release);
        QApplication::processEvents();
    }
    // Types `text` on the soils grid's cell and presses Enter.
    void TypeInCell(int row, int col, const std::string& text) {
        grid->setFocus();
        grid->SetRow(row);
        grid->SetCol(col);
        QApplication::processEvents();
        Key(grid, 0, QString(QChar(text[0])));
        ASSERT_TRUE(c->SoilsText->isVisible()) << row << "," << col;
        for (std::size_t i = 1; i < text.size(); ++i) Key(c->SoilsText, 0, QString(QChar(text[i])));
        Key(c->SoilsText, Qt::Key_Return, "\r");
    }
    // "Add soil" with the level typed in the prompt.
    void AddSoil(const std::string& level) {
        modal::Driver() = [level](QDialog& d) {
            auto& p = dynamic_cast<SoilLev&>(d);
            EXPECT_EQ(p.windowTitle().toStdString(), "Soil Strata Top Level");
            p.LevelBox->setText(QString::fromStdString(level));
            p.OKBtn->click();
        };
        c->SoilsInsertBtn->click();
        QApplication::processEvents();
        modal::Driver() = nullptr;
    }
    // A click of the mouse on a list's item.
    static void ClickItem(QListWidget* list, int row) {
        const QRect r = list->visualItemRect(list->item(row));
        const QPointF at = r.center();
        const QPointF global = list->viewport()->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &release);
        QApplication::processEvents();
    }
    std::string Cell(int r, int col) const { return grid->TextMatrix(r, col); }
    void Shot(const std::string& name) {
        window->MainTabs->setCurrentIndex(tabGeometry);
        QApplication::processEvents();
        SaveScreenshot(name);
    }

    GeometryTabControls* c = nullptr;
    FlexGrid* grid = nullptr;
};

TEST_F(GeometryTabTest, TheBoxesClampAndKeepTheToeInStep) {
    EXPECT_EQ(Box(5)->text().toStdString(), "0");
    EXPECT_EQ(Box(6)->text().toStdString(), "10");
    EXPECT_EQ(Box(7)->text().toStdString(), "-10");
    script->ExpectMessage("Data outside valid limits and has been amended", platform::Answer::OK, true);
    TypeInBox(6, "0.5");
    EXPECT_EQ(script->Messages().size(), 3u);  // the two start-up messages and this one
    EXPECT_FLOAT_EQ(WallGeometry.PileLength, 1);
    EXPECT_EQ(Box(6)->text().toStdString(), "1");
    EXPECT_EQ(Box(7)->text().toStdString(), "-1");
    TypeInBox(7, "-12");
    EXPECT_FLOAT_EQ(WallGeometry.PileLength, 12);
    EXPECT_EQ(Box(6)->text().toStdString(), "12");
    EXPECT_EQ(DataModified, kTrue);

    // A value typed but not yet left is stored before a menu command acts.
    QLineEdit* water = Box(8);
    water->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    water->selectAll();
    water->insert("-2.345");
    script->ExpectFileDialog(home + "/boxes.ryn");
    window->FileSaveAs->trigger();
    QApplication::processEvents();
    EXPECT_FLOAT_EQ(static_cast<Single>(WallGeometry.InitialWaterLevel), -2.34f);  // -234.5 hundredths: to even
    ResetProgramState(ResetKind::NewProject);
    ProjectPath = home + "/boxes.ryn";
    ASSERT_TRUE(ReadProjectFile());
    EXPECT_FLOAT_EQ(static_cast<Single>(WallGeometry.InitialWaterLevel), -2.34f);
}

// Letters in the pile length box are refused as a grid cell refuses them:
// the box shows the length it keeps, and the wall, the toe and the results
// stay as they were (no amended length of 1 m, no new analysis). A number
// with a unit after it is refused the same way, on Return too, and the box
// keeps the focus for the number.
TEST_F(GeometryTabTest, TextInTheLengthBoxIsRefusedAndTheLengthKept) {
    TypeInBox(6, "20");
    ASSERT_FLOAT_EQ(WallGeometry.PileLength, 20);
    ASSERT_EQ(Box(7)->text().toStdString(), "-20");
    const Revision revision = ProjectRevision();
    const std::size_t messages = script->Messages().size();
    const int beeps = script->Beeps();

    script->ExpectMessage("Invalid entry\rPile length\r\"abc\" is not a number", platform::Answer::OK, true);
    TypeInBox(6, "abc");
    EXPECT_EQ(script->Messages().size(), messages + 1) << "no amended message";
    EXPECT_EQ(script->Beeps(), beeps + 1);
    EXPECT_FLOAT_EQ(WallGeometry.PileLength, 20);
    EXPECT_FLOAT_EQ(WallGeometry.PileToeLevel, -20);
    EXPECT_EQ(Box(6)->text().toStdString(), "20");
    EXPECT_EQ(Box(7)->text().toStdString(), "-20");
    EXPECT_EQ(ProjectRevision(), revision);
    EXPECT_EQ(BoxEdited, kFalse);

    QLineEdit* length = Box(6);
    length->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    length->selectAll();
    length->insert("25m");
    script->ExpectMessage("Invalid entry\rPile length\r\"25m\" is not a number", platform::Answer::OK, true);
    Key(length, Qt::Key_Return, "\r");
    EXPECT_FLOAT_EQ(WallGeometry.PileLength, 20);
    EXPECT_EQ(length->text().toStdString(), "20");
    EXPECT_EQ(ProjectRevision(), revision);
    EXPECT_TRUE(length->hasFocus());
    length->selectAll();
    length->insert("25");
    Key(length, Qt::Key_Return, "\r");
    EXPECT_FLOAT_EQ(WallGeometry.PileLength, 25);
    EXPECT_EQ(Box(7)->text().toStdString(), "-25");
    EXPECT_EQ(script->Messages().size(), messages + 2);
}

TEST_F(GeometryTabTest, SoilsAreAddedAndEditedInTheGrid) {
    // Three strata by "Add soil", each with the new-soil defaults.
    AddSoil("0");
    AddSoil("-8");
    AddSoil("-3");
    ASSERT_EQ(ProjectHeader.SoilCount, 3);
    // Both sides: seven rows; row 4 is stratum 2's passive row, columns 0..5 blank.
    EXPECT_EQ(grid->Rows(), 7);
    EXPECT_EQ(Cell(3, 0), "-3.00");
    EXPECT_EQ(Cell(3, 1), "New Soil");
    for (int col = 0; col <= 5; ++col) EXPECT_EQ(Cell(4, col), "") << col;
    EXPECT_EQ(Cell(4, 8), "35");
    // Eurocode 7 is chosen by a click; phi 30 on stratum 1's active row then
    // gives Rankine's Ka = (1 - sin 30) / (1 + sin 30) = 0.33, and on its
    // passive row Kp = (1 + sin 30) / (1 - sin 30) = 3.00.
    c->KEditOpt[1]->click();
    QApplication::processEvents();
    EXPECT_EQ(ProjectHeader.CoefficientMethod, 1);
    TypeInCell(1, 8, "30");
    TypeInCell(2, 8, "30");
    EXPECT_EQ(Cell(1, 10), "0.33");
    EXPECT_EQ(Cell(2, 10), "3.00");
    Shot("geometry_tab_both_sides");

    // A bulk density of 4.9 is refused; the editor keeps it.
    script->ExpectMessage("Invalid entry\rMaximum value = 28\rMinimum value = 5", platform::Answer::OK, true);
    const int beeps = script->Beeps();
    TypeInCell(1, 2, "4.9");
    EXPECT_EQ(script->Beeps(), beeps + 1);
    EXPECT_TRUE(c->SoilsText->isVisible());
    EXPECT_EQ(c->SoilsText->text().toStdString(), "4.9");
    Key(c->SoilsText, Qt::Key_Escape);
    EXPECT_FALSE(c->SoilsText->isVisible());
    EXPECT_FLOAT_EQ(Soils[1].BulkDensity, 18);

    // phi 32.6 is taken as the cell shows it: 33.
    TypeInCell(3, 8, "32.6");
    EXPECT_FLOAT_EQ(Soils[2].ActivePhi, 33);
    EXPECT_EQ(Cell(3, 8), "33");

    // The views.
    c->ViewOpt[sgvActive]->click();
    QApplication::processEvents();
    EXPECT_EQ(grid->Rows(), 4);
    EXPECT_EQ(grid->TextMatrix(0, 10), "Ka");
    Shot("geometry_tab_active_side");
    c->ViewOpt[sgvPassive]->click();
    QApplication::processEvents();
    EXPECT_EQ(grid->TextMatrix(0, 10), "Kp");
    EXPECT_EQ(Cell(1, 10), "3.00");
    Shot("geometry_tab_passive_side");

    // Stratum 1's top typed below stratum 2's: the strata re-sort, and the
    // analysis runs again (its warning box is rewritten).
    c->ViewOpt[sgvActive]->click();
    AnalysisWarningLable = "before";
    TypeInCell(1, 0, "-4");
    EXPECT_FLOAT_EQ(Soils[1].TopLevel, -3);
    EXPECT_FLOAT_EQ(Soils[2].TopLevel, -4);
    EXPECT_FLOAT_EQ(Soils[2].ActivePhi, 30);
    EXPECT_EQ(Cell(2, 0), "-4.00");
    EXPECT_NE(AnalysisWarningLable, "before");
    EXPECT_EQ(grid->Row(), 1);
}

// The description box takes the 15 characters a project keeps of a soil's
// description: what is typed is what the grid, the pages and the drawings
// show. A number box has no such limit.
TEST_F(GeometryTabTest, TheDescriptionBoxTakesWhatTheProjectKeeps) {
    AddSoil("0");
    ASSERT_EQ(ProjectHeader.SoilCount, 1);
    grid->setFocus();
    grid->SetRow(1);
    grid->SetCol(1);
    QApplication::processEvents();
    const std::string typed = "Medium dense sand";  // 17 characters
    Key(grid, 0, QString(QChar(typed[0])));
    ASSERT_TRUE(c->SoilsText->isVisible());
    for (std::size_t i = 1; i < typed.size(); ++i) Key(c->SoilsText, 0, QString(QChar(typed[i])));
    EXPECT_EQ(c->SoilsText->text().toStdString(), "Medium dense sa");
    window->resize(1280, 800);
    QApplication::processEvents();
    SaveScreenshot("geometry_tab_description_box");
    Key(c->SoilsText, Qt::Key_Return, "\r");
    EXPECT_FALSE(c->SoilsText->isVisible());
    EXPECT_EQ(Soils[1].Description.str(), "Medium dense sa");
    EXPECT_EQ(Cell(1, 1), "Medium dense sa");

    // A value column: the whole text is taken into the box.
    grid->setFocus();
    grid->SetRow(1);
    grid->SetCol(2);
    QApplication::processEvents();
    Key(grid, 0, "1");
    for (char ch : std::string("9.000000000000000")) Key(c->SoilsText, 0, QString(QChar(ch)));
    EXPECT_EQ(c->SoilsText->text().size(), 18);
    Key(c->SoilsText, Qt::Key_Return, "\r");
    EXPECT_FLOAT_EQ(Soils[1].BulkDensity, 19);
}

TEST_F(GeometryTabTest, ATwentySixthStratumIsRefusedAndTheFillSoilKept) {
    for (int k = 1; k <= kMaxSoils; ++k) {
        SetNewSoilDefaults(Soils[k]);
        Soils[k].TopLevel = -static_cast<Single>(k);
    }
    ProjectHeader.SoilCount = 25;
    const std::string path = home + "/full.ryn";
    ProjectPath = path;
    ASSERT_TRUE(WriteProjectFile());
    const auto before = bytesOf(path);
    script->ExpectMessage("The project already has 25 soil strata");
    AddSoil("5");
    ASSERT_TRUE(WriteProjectFile());
    EXPECT_EQ(bytesOf(path), before);
    // A cancelled prompt changes nothing either.
    modal::Driver() = [](QDialog& d) { dynamic_cast<SoilLev&>(d).CancelBtn->click(); };
    c->SoilsInsertBtn->click();
    QApplication::processEvents();
    EXPECT_FLOAT_EQ(NewSoilLevel, -500);
    EXPECT_EQ(ProjectHeader.SoilCount, 25);
}

TEST_F(GeometryTabTest, FillSoilAndFactoredSoilsDialogs) {
    AddSoil("0");
    AnalysisOptions.FactorTanPhi = 1.25f;
    DataModified = kFalse;
    modal::Driver() = [this](QDialog& d) {
        auto& f = dynamic_cast<FillFrm&>(d);
        EXPECT_EQ(f.windowTitle().toStdString(), "Fill soil properties");
        EXPECT_EQ(f.Boxes[0]->text().toStdString(), "Granular Fill  ");
        uitest::TypeOver(f.Boxes[5], "33");  // active phi, live
        EXPECT_FLOAT_EQ(Soils[kFillSoil].ActivePhi, 33);
        EXPECT_EQ(DataModified, kTrue);
        // Text in a unit weight, and Tab: refused with the box's name; the
        // box and the soil keep 18 (a weightless fill is never analysed).
        uitest::TypeOver(f.Boxes[1], "abc");
        EXPECT_FLOAT_EQ(Soils[kFillSoil].BulkDensity, 18);
        script->ExpectMessage("Bulk Density");
        uitest::Leave(f.Boxes[2]);
        EXPECT_EQ(f.Boxes[1]->text().toStdString(), "18.0");
        EXPECT_FLOAT_EQ(Soils[kFillSoil].BulkDensity, 18);
        // A number outside the box's limits: refused with them.
        uitest::TypeOver(f.Boxes[2], "0");
        script->ExpectMessage("Invalid entry\rSaturated Density\rMaximum value = 28\rMinimum value = 11",
                              platform::Answer::OK, true);
        uitest::Leave(f.Boxes[3]);
        EXPECT_EQ(f.Boxes[2]->text().toStdString(), "20.0");
        EXPECT_FLOAT_EQ(Soils[kFillSoil].SaturatedDensity, 20);
        // Return in a Young's modulus box takes it as leaving does.
        uitest::TypeOver(f.Boxes[4], "x");
        script->ExpectMessage("Y. Mod. Increment");
        Key(f.Boxes[4], Qt::Key_Return);
        EXPECT_EQ(f.Boxes[4]->text().toStdString(), "5000");
        EXPECT_TRUE(script->Unmet().empty()) << ::testing::PrintToString(script->Unmet());
        // Passive phi beyond the formulas, still in its box as Close is
        // pressed (the 9 typed on the way is in the soil for the moment):
        // refused, and the dialog stays open on the phi it had.
        uitest::TypeOver(f.Boxes[8], "95");
        EXPECT_FLOAT_EQ(Soils[kFillSoil].PassivePhi, 9);
        script->ExpectMessage("Invalid entry\rPassive side: Phi (degrees)\rMaximum value = 50\rMinimum value = 0",
                              platform::Answer::OK, true);
        f.OKBtn->click();
        QApplication::processEvents();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.Boxes[8]->text().toStdString(), "35");
        EXPECT_FLOAT_EQ(Soils[kFillSoil].PassivePhi, 35);
        f.grab().save(QString::fromStdString(std::string(TARQ_BUILD_DIR) + "/screenshots/fill_soil_dialog.png"));
        f.OKBtn->click();
        EXPECT_FALSE(f.isVisible());
    };
    c->FillPropBtn->click();
    QApplication::processEvents();
    EXPECT_FLOAT_EQ(Soils[kFillSoil].ActivePhi, 33);
    EXPECT_FLOAT_EQ(Soils[kFillSoil].PassivePhi, 35);
    EXPECT_FLOAT_EQ(Soils[kFillSoil].BulkDensity, 18);
    EXPECT_FLOAT_EQ(Soils[kFillSoil].YoungsModulusIncrease, 5000);

    // The factored soils view, from the Analysis Options tab's button: tan
    // phi' = tan 35 / 1.25 = 0.56021, phi' = 29.26 degrees, shown as 29.
    bool shown = false;
    modal::Driver() = [&](QDialog& d) {
        auto& a = dynamic_cast<AFSoil&>(d);
        EXPECT_EQ(a.windowTitle().toStdString(), "Factored soils (both sides of pile)");
        EXPECT_EQ(a.PhiFactorLable->text().toStdString(), "1.25 ");
        EXPECT_EQ(a.SoilsGrid->Rows(), 3);
        EXPECT_EQ(a.SoilsGrid->TextMatrix(1, 4), "29");
        a.grab().save(QString::fromStdString(std::string(TARQ_BUILD_DIR) + "/screenshots/factored_soils.png"));
        a.ViewOpt[0]->click();
        EXPECT_EQ(a.windowTitle().toStdString(), "Factored soils (active side only)");
        shown = true;
        a.CloseBtn->click();
    };
    QPushButton* fromOptions = OptionsTab().ViewAFSoilBtn[0];
    ASSERT_NE(fromOptions, nullptr);
    EXPECT_TRUE(fromOptions->isEnabled());
    fromOptions->click();
    QApplication::processEvents();
    EXPECT_TRUE(shown);
}

TEST_F(GeometryTabTest, AWallEnteredThroughTheWindowAnalysesAsOneWrittenDirectly) {
    // A propped sheet pile wall in two strata: made ground over sand,
    // retaining 5 m with a prop at -1, water at -1.5 behind and in front.
    struct Soil {
        Single top;
        const char* name;
        Single bulk, sat, phi, ratio, c;
    };
    const Soil soils[] = {{0, "Made ground", 17, 19, 28, 0.5f, 0}, {-2, "Sand", 19, 21, 34, 0.67f, 0}};
    struct Stage {
        Integer type;
        Single level, load;
    };
    const Stage stages[] = {{stActiveSurcharge, 0, 10}, {stPassiveSideExcavation, -2, 0},
                            {stInsertProp, -1, 0},      {stPassiveSideExcavation, -5, 0},
                            {stPassiveWaterLevel, -5, 0}};

    // Written directly.
    const std::string direct = home + "/direct.ryn";
    ResetProgramState(ResetKind::NewProject);
    WallGeometry.PileTopLevel = 0;
    WallGeometry.PileLength = 12;
    WallGeometry.PileToeLevel = -12;
    WallGeometry.InitialWaterLevel = -1.5;
    ProjectHeader.SoilCount = 2;
    for (int k = 1; k <= 2; ++k) {
        SoilRecord& s = Soils[k];
        SetNewSoilDefaults(s);
        s.TopLevel = soils[k - 1].top;
        s.Description = soils[k - 1].name;
        s.BulkDensity = soils[k - 1].bulk;
        s.SaturatedDensity = soils[k - 1].sat;
        s.ActivePhi = s.PassivePhi = soils[k - 1].phi;
        s.ActiveWallFriction = s.PassiveWallFriction = soils[k - 1].ratio;
    }
    for (int n = 1; n <= 5; ++n) {
        Stages[n].Type = stages[n - 1].type;
        Stages[n].Level = stages[n - 1].level;
        Stages[n].Load = stages[n - 1].load;
    }
    ProjectHeader.StageCount = 5;
    ProjectPath = direct;
    ASSERT_TRUE(WriteProjectFile());

    // Through the window, from File New.
    window->FileNew->trigger();
    QApplication::processEvents();
    TypeInBox(6, "12");
    TypeInBox(8, "-1.5");
    for (const Soil& s : soils) AddSoil(s.top == 0 ? "0" : "-2");
    for (int k = 1; k <= 2; ++k) {
        const Soil& s = soils[k - 1];
        const int active = 2 * k - 1, passive = 2 * k;  // the both-sides view
        TypeInCell(active, 1, s.name);
        TypeInCell(active, 2, FormatNumber(s.bulk, "0"));
        TypeInCell(active, 3, FormatNumber(s.sat, "0"));
        for (int row : {active, passive}) {
            TypeInCell(row, 8, FormatNumber(s.phi, "0"));
            TypeInCell(row, 9, FormatNumber(s.ratio, "0.00"));
        }
    }
    FlexGrid* stageGrid = window->StageGrid;
    QLineEdit* stageText = StageTable().StageText;
    QListWidget* stageList = StageTable().StageList;
    for (int n = 1; n <= 5; ++n) {
        stageGrid->setFocus();
        stageGrid->SetRow(n);
        stageGrid->SetCol(1);
        QApplication::processEvents();
        Key(stageGrid, Qt::Key_F2);
        ASSERT_TRUE(stageList->isVisible()) << "stage " << n << " row " << stageGrid->Row() << " col "
                                            << stageGrid->Col() << " count " << ProjectHeader.StageCount;
        ClickItem(stageList, stages[n - 1].type - 1);
        ASSERT_EQ(ProjectHeader.StageCount, n);
        EXPECT_FALSE(stageList->isVisible());
        for (auto [col, value] : {std::pair{2, stages[n - 1].level}, std::pair{3, stages[n - 1].load}}) {
            if (col == 3 && stages[n - 1].type != stActiveSurcharge) continue;
            stageGrid->SetCol(col);
            const std::string text = FormatNumber(value, "0.##");
            Key(stageGrid, 0, QString(QChar(text[0])));
            for (std::size_t i = 1; i < text.size(); ++i) Key(stageText, 0, QString(QChar(text[i])));
            Key(stageText, Qt::Key_Return, "\r");
        }
    }
    ASSERT_EQ(ProjectHeader.StageCount, 5);
    Shot("geometry_tab_wall_entered");
    const std::string built = home + "/built.ryn";
    script->ExpectFileDialog(built);
    window->FileSaveAs->trigger();
    QApplication::processEvents();

    auto results = [&](const std::string& path) {
        script->ExpectFileDialog(path);
        window->FileOpen->trigger();
        QApplication::processEvents();
        std::vector<std::vector<std::string>> rows;
        for (int r = 1; r <= AnalysedStageCount + 1; ++r) rows.push_back(ResultRowTexts(r));
        return rows;
    };
    const auto fromWindow = results(built);
    const auto fromFile = results(direct);
    ASSERT_GE(fromWindow.size(), 2u);
    EXPECT_EQ(fromWindow, fromFile);
    // The soils as saved agree field by field.
    for (int k = 1; k <= 2; ++k) {
        EXPECT_EQ(Soils[k].Description.trimmed(), soils[k - 1].name);
        EXPECT_FLOAT_EQ(Soils[k].PassiveWallFriction, soils[k - 1].ratio);
    }
}

// The example "Propped excavation in clay" (examples/propped-clay.ryn)
// entered from File New through the window only: its results grid is the
// one tarq-analyse prints for the example file.
TEST_F(GeometryTabTest, TheProppedClayExampleEnteredThroughTheWindow) {
    window->FileNew->trigger();
    QApplication::processEvents();
    TypeInBox(6, "15");
    TypeInBox(8, "-2");
    AddSoil("0");
    AddSoil("-2");
    struct Soil {
        const char* name;
        const char *bulk, *sat, *e, *c, *phi;
    };
    const Soil soils[] = {{"Made ground", "18", "19", "10000", "0", "28"}, {"Firm clay", "19", "20", "40000", "5", "24"}};
    for (int k = 1; k <= 2; ++k) {
        const Soil& s = soils[k - 1];
        const int active = 2 * k - 1;
        TypeInCell(active, 1, s.name);
        TypeInCell(active, 2, s.bulk);
        TypeInCell(active, 3, s.sat);
        TypeInCell(active, 4, s.e);
        for (int row : {active, active + 1}) {
            TypeInCell(row, 6, s.c);
            TypeInCell(row, 8, s.phi);
            TypeInCell(row, 9, "0.5");
        }
    }
    // The clay's CIRIA class A1, chosen in the class column while it shows.
    c->CiriaOpt[1]->click();
    QApplication::processEvents();
    ASSERT_EQ(grid->Cols(), 13);
    grid->setFocus();
    grid->SetRow(3);
    grid->SetCol(12);
    Key(grid, 0, " ");
    ASSERT_TRUE(c->SoilsList->isVisible());
    EXPECT_EQ(c->SoilsList->currentRow(), 5);  // "C Granular soil", the new soil's class
    ClickItem(c->SoilsList, 0);
    EXPECT_EQ(Soils[2].CiriaClass, 11);
    EXPECT_EQ(Cell(3, 12), "A1");
    c->CiriaOpt[0]->click();
    QApplication::processEvents();

    // Stages marked by hand, as the example's.
    window->MainTabs->setCurrentIndex(tabAnalysisOptions);
    QApplication::processEvents();
    OptionsTab().StageSelOpt[0]->click();
    QApplication::processEvents();
    ASSERT_EQ(AnalysisOptions.StageSelection[0], -1);
    window->MainTabs->setCurrentIndex(tabGeometry);
    QApplication::processEvents();
    FlexGrid* stageGrid = window->StageGrid;
    QLineEdit* stageText = StageTable().StageText;
    struct Stage {
        Integer type;
        const char *level, *load;
    };
    const Stage stages[] = {{stActiveSurcharge, "0", "10"},
                            {stPassiveSideExcavation, "-1.5", nullptr},
                            {stInsertProp, "-1", nullptr},
                            {stPassiveWaterLevel, "-6", nullptr},
                            {stPassiveSideExcavation, "-6", nullptr}};
    for (int n = 1; n <= 5; ++n) {
        stageGrid->setFocus();
        stageGrid->SetRow(n);
        stageGrid->SetCol(1);
        QApplication::processEvents();
        Key(stageGrid, Qt::Key_F2);
        ClickItem(StageTable().StageList, stages[n - 1].type - 1);
        ASSERT_EQ(ProjectHeader.StageCount, n);
        for (auto [col, text] : {std::pair{2, stages[n - 1].level}, std::pair{3, stages[n - 1].load}}) {
            if (!text) continue;
            stageGrid->SetCol(col);
            Key(stageGrid, 0, QString(QChar(text[0])));
            for (const char* p = text + 1; *p; ++p) Key(stageText, 0, QString(QChar(*p)));
            Key(stageText, Qt::Key_Return, "\r");
        }
    }
    // Stage 2 comes before the prop and "Before inserting each prop" marks
    // it already: its mark stays, and the click says why.
    ASSERT_EQ(Stages[2].Analyse, kTrue);
    script->ExpectMessage("Stage 2 is analysed while \"Before inserting each prop\" is ticked");
    for (int row : {2, 5}) {
        QMetaObject::invokeMethod(stageGrid->verticalHeader(), "sectionDoubleClicked", Q_ARG(int, row - 1));
        QApplication::processEvents();
    }
    EXPECT_EQ(Stages[2].Analyse, kTrue);
    EXPECT_EQ(stageGrid->TextMatrix(2, 0).substr(0, 1), "A");
    EXPECT_EQ(Stages[5].Analyse, kTrue);
    Shot("geometry_tab_propped_clay_example");
    const std::string built = home + "/propped-clay-typed.ryn";
    script->ExpectFileDialog(built);
    window->FileSaveAs->trigger();
    QApplication::processEvents();
    script->ExpectFileDialog(built);
    window->FileOpen->trigger();
    QApplication::processEvents();
    std::vector<std::string> fromWindow;
    for (int r = 1; r <= AnalysedStageCount + 1; ++r) {
        std::string line;
        const std::vector<std::string> cells = ResultRowTexts(r);
        for (std::size_t i = 0; i < cells.size(); ++i) line += (i ? "\t" : "") + cells[i];
        fromWindow.push_back(line);
    }

    // What the driver prints for the example: the heading, the rows, then
    // the warning lines.
    const std::string command = std::string(TARQ_BUILD_DIR) + "/tarq-analyse " + TARQ_SOURCE_DIR +
                                "/examples/propped-clay.ryn";
    FILE* p = ::popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::vector<std::string> printed;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, p)) {
        std::string l(buf);
        while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
        printed.push_back(l);
    }
    ASSERT_EQ(::pclose(p), 0);
    ASSERT_EQ(fromWindow.size(), 3u);  // stages 2 and 5 and the design row
    ASSERT_GE(printed.size(), 4u);
    for (std::size_t i = 0; i < fromWindow.size(); ++i) EXPECT_EQ(fromWindow[i], printed[i + 1]) << "row " << i + 1;
}

}  // namespace
