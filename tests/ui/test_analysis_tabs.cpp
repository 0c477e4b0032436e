// The Analysis Options and Wall Analysis tabs on the main window, offscreen:
// a project opened from the command line, the option buttons and boxes
// re-running the analysis, the table of the chosen stage, the wall forces
// exported through the Wall Design tab's button with the file dialog
// answered by the scripted platform, and pictures of both tabs.
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <charconv>
#include <fstream>
#include <sstream>

#include "mainwindow/ui/tabmodules.h"
#include "design/ui/wall_design_tab.h"
#include "analysis/calctable.h"
#include "analysis/forces_export.h"
#include "analysis/options_rules.h"
#include "comma_locale.h"
#include "core/test_options_fixture.h"
#include "analysis/ui/wall_analysis_tab.h"
#include "analysis/ui/options_tab.h"
#include "model/binio.h"
#include "model/format.h"
#include "platform/qt/flexgrid.h"
#include "platform/qt/twips.h"
#include "test_mainwindow_support.h"
#include "platform/qt/printers.h"
#include "report/ui/printing_tab.h"
#include "user_input.h"

using uitest::Click;
#include <QListWidget>

namespace {

using platform::Answer;
using namespace optionsfixture;
constexpr const char* kAmended = "Data outside valid limits and has been amended";

std::vector<std::string> Split(const std::string& line, char sep) {
    std::vector<std::string> out;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, sep)) out.push_back(field);
    if (!line.empty() && line.back() == sep) out.push_back({});
    return out;
}

std::vector<std::string> Lines(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    std::vector<std::string> lines;
    const std::string text = ss.str();
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// A number written with a point; NaN when the field is not one.
double PointNumber(const std::string& s) {
    if (s.empty() || s.find(',') != std::string::npos) return std::nan("");
    // from_chars reads a point whatever the locale; a leading point or minus
    // point is how the file writes values below one.
    std::string t = s;
    bool negative = false;
    if (!t.empty() && t[0] == '-') negative = true, t.erase(0, 1);
    if (!t.empty() && t[0] == '.') t.insert(t.begin(), '0');
    double v = 0;
    auto res = std::from_chars(t.data(), t.data() + t.size(), v);
    if (res.ec != std::errc() || res.ptr != t.data() + t.size()) return std::nan("");
    return negative ? -v : v;
}

class AnalysisTabsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        RestoreTabModules();
        ExpectFirstStartMessages();
    }

    // Writes the project made by `make` and opens it from the command line.
    template <class Make>
    void StartWithProject(const std::string& name, Make make) {
        const std::string path = home + "/" + name + ".ryn";
        make();
        ProjectPath = path;
        ASSERT_TRUE(WriteProjectFile());
        ResetProgramState(ResetKind::ProgramStart);
        Start(path);
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(IsCurrent(kWallResults)) << AnalysisWarningLable;
        ASSERT_GT(AnalysedStageCount, 0);
    }
    void StartCantilever() { StartWithProject("cantilever", [] { MakeCantileverProject(); }); }

    void Pick(int tab) {
        window->MainTabs->setCurrentIndex(tab);
        QApplication::processEvents();
    }
    QLineEdit* Box(int n) { return OptionsTab().InputOptionsBox[static_cast<std::size_t>(n)]; }

    // Gives box n the focus and types `text` over what it shows.
    void Type(int n, const QString& text) {
        QLineEdit* box = Box(n);
        ASSERT_TRUE(box->isEnabled()) << n;
        for (int page = 0; page < OptionsTab().OptionsTabs->count(); ++page)
            if (OptionsTab().OptionsTabs->widget(page)->isAncestorOf(box)) OptionsTab().OptionsTabs->setCurrentIndex(page);
        uitest::TypeOver(box, text);
    }
    // Moves the focus on to the tab set of the options (the box loses it).
    void Leave() { uitest::Leave(OptionsTab().OptionsTabs); }
};

// ---------------------------------------------------------------- options

TEST_F(AnalysisTabsTest, OptionsTabShowsTheProjectAndCodesSetTheirPresets) {
    StartCantilever();
    Pick(tabAnalysisOptions);
    OptionsTabControls& c = OptionsTab();
    // Defaults: R104 permanent works, nett available passive, factors fixed.
    EXPECT_TRUE(c.CodeOpt[0]->isChecked());
    EXPECT_TRUE(c.AnalysisType[3]->isChecked());
    EXPECT_FALSE(Box(0)->isEnabled());
    EXPECT_FALSE(c.AnalysisType[1]->isEnabled());
    EXPECT_EQ(Box(0)->text().toStdString(), "2.00");
    EXPECT_EQ(c.FrameList->count(), 1);
    EXPECT_EQ(c.FrameList->itemText(0).toStdString(), "No props");
    EXPECT_FALSE(c.PropOpt[1]->isEnabled());
    EXPECT_TRUE(c.AnalysisStage[1]->isChecked());
    EXPECT_FALSE(c.AnalysisStage[1]->isEnabled());
    EXPECT_EQ(Box(14)->text().toStdString(), "200");
    DataModified = kFalse;

    // CP2: gross passive, factor 2, cantilever embedment factor 1.2: the hand values.
    Click(c.CodeOpt[kCodeCP2]);
    EXPECT_EQ(ProjectHeader.CodeOfPractice, kCodeCP2);
    EXPECT_EQ(DataModified, kTrue);
    EXPECT_TRUE(IsCurrent(kWallResults));
    EXPECT_TRUE(c.AnalysisType[1]->isChecked());
    EXPECT_NEAR(StageResults[1].Fos, CantileverFos(kRetained, 10 / 1.2), 0.002);
    EXPECT_NEAR(StageResults[1].RequiredToeLevel, -kRetained - 1.2 * EmbedmentFor(2), 0.01);
    for (int p = 1; p <= kMaxProps; ++p) EXPECT_DOUBLE_EQ(Props[p].LoadFactor, 1.15);

    // EC7 DA1 combination 1: factors 1.35 on the pressures, props 0.82.
    Click(c.CodeOpt[kCodeEC7Combination1]);
    EXPECT_EQ(Box(23)->text().toStdString(), "1.35");
    EXPECT_EQ(Box(28)->text().toStdString(), "1.50");
    for (int p = 1; p <= kMaxProps; ++p) EXPECT_DOUBLE_EQ(Props[p].LoadFactor, 0.82);
    EXPECT_NEAR(StageResults[1].RequiredToeLevel, -kRetained - 1.2 * EmbedmentFor(1), 0.01);

    // Custom keeps every factor and opens the boxes.
    Click(c.CodeOpt[kCodeCustom]);
    EXPECT_TRUE(Box(0)->isEnabled());
    EXPECT_TRUE(c.AnalysisType[2]->isEnabled());
    EXPECT_EQ(Box(23)->text().toStdString(), "1.35");
    EXPECT_DOUBLE_EQ(Props[1].LoadFactor, 0.82);
    EXPECT_EQ(script->Beeps(), 0);
}

TEST_F(AnalysisTabsTest, BoxValuesAreStoredOnLeavingAndAmendedAtTheirLimits) {
    StartCantilever();
    Pick(tabAnalysisOptions);
    Click(OptionsTab().CodeOpt[kCodeCP2]);
    Click(OptionsTab().CodeOpt[kCodeCustom]);

    // The extra cantilever embedment off: the wall's own factor of safety.
    Type(4, "1");
    Leave();
    EXPECT_FLOAT_EQ(AnalysisOptions.CantileverFactor, 1.0f);
    EXPECT_EQ(Box(4)->text().toStdString(), "1.00");
    EXPECT_NEAR(StageResults[1].Fos, CantileverFos(kRetained, 10), 0.002);
    EXPECT_NEAR(StageResults[1].RequiredToeLevel, -kRetained - EmbedmentFor(2), 0.01);

    // 12 is beyond the limit of 10: amended with the message, no beep.
    script->ExpectMessage(std::string(kAmended) + "\rGlobal stability factor: from 1 to 10\rThe value is now 10",
                          Answer::OK, true);
    Type(0, "12");
    Leave();
    EXPECT_FLOAT_EQ(AnalysisOptions.RequiredFos, 10.0f);
    EXPECT_EQ(Box(0)->text().toStdString(), "10.00");
    EXPECT_EQ(StageResults[1].RequiredToeLevel, kNotDetermined);
    EXPECT_EQ(script->Messages().back().icon, platform::Icon::None);
    EXPECT_EQ(script->Beeps(), 0);

    // Below the lower limit, in the entered unit of a deflection box.
    Click(OptionsTab().WallOpt[1]);
    EXPECT_EQ(DeflectionData.WallStiffnessOption, 1);
    script->ExpectMessage(std::string(kAmended) + "\rWall: Young's Modulus (E): at least 0.001\rThe value is now 0.001",
                          Answer::OK, true);
    Type(12, "0.001");
    Leave();
    EXPECT_FLOAT_EQ(DeflectionData.WallE, 1000.0f);
    EXPECT_EQ(Box(12)->text().toStdString(), "0.001");

    // Leaving a box that was not edited runs nothing.
    DataModified = kFalse;
    Box(3)->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    Leave();
    EXPECT_EQ(DataModified, kFalse);
    EXPECT_TRUE(script->Unmet().empty());
}

TEST_F(AnalysisTabsTest, AnEditedBoxIsStoredBeforeAMenuCommandOrShortcutActs) {
    StartCantilever();
    Pick(tabAnalysisOptions);
    Click(OptionsTab().CodeOpt[kCodeCustom]);
    ASSERT_TRUE(WriteProjectFile());

    // File > Save chosen from the menu while the box still has the focus.
    Type(3, "1.3");
    QMenu* menu = window->FileMenu;
    menu->popup(window->mapToGlobal(QPoint(0, 0)));
    QApplication::processEvents();
    menu->setActiveAction(window->FileSave);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(menu, &enter);
    QApplication::processEvents();
    EXPECT_FLOAT_EQ(AnalysisOptions.EmbedmentFos, 1.3f);
    EXPECT_EQ(DataModified, kFalse) << "saved after the value was stored";
    std::vector<std::uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(ReadWholeFile(ProjectPath, bytes, error, 1 << 24)) << error;
    EXPECT_EQ(bytes, ProjectFileBytes());

    // The save shortcut with an edited box.
    Type(3, "1.4");
    QShortcutEvent shortcut(window->FileSave->shortcut(), 0);
    QApplication::sendEvent(window->FileSave, &shortcut);
    QApplication::processEvents();
    EXPECT_FLOAT_EQ(AnalysisOptions.EmbedmentFos, 1.4f);
    EXPECT_EQ(DataModified, kFalse);
    ASSERT_TRUE(ReadWholeFile(ProjectPath, bytes, error, 1 << 24)) << error;
    EXPECT_EQ(bytes, ProjectFileBytes());
}

TEST_F(AnalysisTabsTest, ButtonsStoreTheirChoiceAndReRun) {
    StartWithProject("props", [] { MakeCantileverProject(2); });
    Pick(tabAnalysisOptions);
    OptionsTabControls& c = OptionsTab();
    Click(c.CodeOpt[kCodeCustom]);

    Click(c.FOSTriggerOpt[2]);
    EXPECT_EQ(AnalysisOptions.PassiveTrigger, 2);
    EXPECT_TRUE(Box(5)->isEnabled());
    Click(c.AutoTensionCheck);
    EXPECT_EQ(AnalysisOptions.AutoTensionCrack, c.AutoTensionCheck->isChecked() ? kTrue : kFalse);
    EXPECT_EQ(Box(10)->isEnabled(), !c.AutoTensionCheck->isChecked());
    Click(c.TotalStressOpt[1]);
    EXPECT_EQ(AnalysisOptions.EffectiveStressOnly, 1);
    Click(c.AnalysisPins[2]);
    EXPECT_EQ(AnalysisOptions.PinnedFrames, 0);
    Click(c.AnalysisLowProp[2]);
    EXPECT_EQ(AnalysisOptions.LowPropMethod, kTrue);
    Click(c.LOpt[1]);
    EXPECT_EQ(WallGeometry.DimensionLManual, kTrue);
    EXPECT_TRUE(Box(13)->isEnabled());

    // Manual stage selection disables the kinds of the automatic one.
    Click(c.StageSelOpt[0]);
    EXPECT_EQ(AnalysisOptions.StageSelection[0], kTrue);
    EXPECT_FALSE(c.AnalysisStage[3]->isEnabled());
    Click(c.StageSelOpt[1]);
    EXPECT_TRUE(c.AnalysisStage[3]->isEnabled());
    Click(c.AnalysisStage[5]);
    EXPECT_EQ(AnalysisOptions.StageSelection[5], c.AnalysisStage[5]->isChecked() ? kTrue : kFalse);

    // The prop levels: "1 at -1m", "2 at -2m"; choosing one marks nothing.
    ASSERT_EQ(c.FrameList->count(), 2);
    EXPECT_EQ(c.FrameList->itemText(1).toStdString(), "2 at -2m");
    DataModified = kFalse;
    c.FrameList->activated(1);
    QApplication::processEvents();
    EXPECT_EQ(CurrentPropLevel, 2);
    EXPECT_EQ(DataModified, kFalse);
    EXPECT_EQ(c.FrameList->currentIndex(), 1);
    Click(c.PropOpt[1]);
    EXPECT_EQ(DeflectionData.PropStiffnessSource[2], 1);
    EXPECT_FALSE(Box(14)->isEnabled());
    Click(c.WalingOpt[1]);
    EXPECT_EQ(DeflectionData.WalingOption[2], 1);
    EXPECT_TRUE(Box(20)->isEnabled());
    EXPECT_EQ(DeflectionData.WalingOption[1], 0);
}

// ---------------------------------------------------------------- results

TEST_F(AnalysisTabsTest, WallAnalysisTabShowsTheResultsAndTheChosenStage) {
    StartWithProject("props", [] { MakeCantileverProject(2); });
    Pick(tabWallAnalysis);
    FlexGrid* grid = WallAnalysisTab().AnalysisGrid;
    FlexGrid* table = WallAnalysisTab().CalcGrid;
    const int n = AnalysedStageCount;
    ASSERT_GE(n, 2);
    EXPECT_EQ(grid->Rows(), n + 2);
    EXPECT_EQ(grid->TextMatrix(n + 1, 0), "Design");
    for (int k = 1; k <= n; ++k) EXPECT_EQ(grid->TextMatrix(k, 0), std::to_string(StageResults[k].StageNumber));
    EXPECT_EQ(grid->TextMatrix(0, 5), "Prop at " + FormatNumber(Props[1].Level, "####0.00"));
    EXPECT_EQ(WallAnalysisTab().TableFrame->title().toStdString(),
              "Table of pressures and wall forces for stage " + std::to_string(StageResults[n].StageNumber));
    // Three props or fewer: the design widths.
    EXPECT_NEAR(TwipsWidth(grid), 6675, 20);
    EXPECT_NEAR(TwipsLeft(WallAnalysisTab().TableFrame), 6780, 20);

    const std::vector<int> rows = CalcTableLevels(false);
    ASSERT_EQ(table->Rows(), static_cast<int>(rows.size()) + 1);
    EXPECT_EQ(table->Cols(), CalcTableColumnCount());
    for (int r = 1; r < table->Rows(); ++r) {
        const std::vector<std::string> cells = CalcTableRowTexts(rows[static_cast<std::size_t>(r - 1)]);
        for (int col = 0; col < table->Cols(); ++col) EXPECT_EQ(table->TextMatrix(r, col), cells[col]) << r << "," << col;
    }

    // More detail: every calculation level down to the lowest toe.
    Click(WallAnalysisTab().DetailOpt[1]);
    EXPECT_EQ(table->Rows(), ToeLevelIndex + 1);

    // The "Design" row and the header choose nothing; a stage row does.
    grid->SetRow(n + 1);
    emit grid->Click();
    EXPECT_EQ(TableStageOrdinal, n);
    grid->SetRow(1);
    emit grid->Click();
    EXPECT_EQ(TableStageOrdinal, 1);
    EXPECT_EQ(WallAnalysisTab().TableFrame->title().toStdString(),
              "Table of pressures and wall forces for stage " + std::to_string(StageResults[1].StageNumber));
    Click(WallAnalysisTab().DetailOpt[0]);
    EXPECT_EQ(table->Rows(), static_cast<int>(CalcTableLevels(false).size()) + 1);
}

// Twenty excavation stages: the results grid marks the stage whose table is
// shown, and the table of a newly chosen stage starts at its top.
TEST_F(AnalysisTabsTest, TheHighlightedResultsRowIsTheStageOfTheTable) {
    StartWithProject("twenty stages", [] {
        MakeCantileverProject();
        for (int i = 1; i <= 20; ++i) {
            Stages[i] = StageRecord{};
            Stages[i].Type = 3;
            Stages[i].Level = static_cast<Single>(-kRetained * i / 20.0);
            Stages[i].Analyse = kTrue;
        }
        ProjectHeader.StageCount = 20;
        AnalysisOptions.StageSelection[0] = kTrue;
    });
    Pick(tabWallAnalysis);
    FlexGrid* grid = WallAnalysisTab().AnalysisGrid;
    FlexGrid* table = WallAnalysisTab().CalcGrid;
    ASSERT_EQ(AnalysedStageCount, 20);
    // After opening, the table shows the last stage and its row is marked.
    EXPECT_EQ(grid->Row(), 20);

    // The user scrolls the table down, then clicks stage 14.
    Click(WallAnalysisTab().DetailOpt[1]);
    table->scrollToBottom();
    grid->SetRow(14);
    emit grid->Click();
    EXPECT_EQ(TableStageOrdinal, 14);
    EXPECT_EQ(grid->Row(), 14);
    EXPECT_EQ(WallAnalysisTab().TableFrame->title().toStdString(),
              "Table of pressures and wall forces for stage 14");
    EXPECT_EQ(table->rowAt(0), 0) << "the table of stage 14 starts at its top";

    // Another tab and back: the mark stays with the stage shown.
    Pick(tabAnalysisOptions);
    Pick(tabWallAnalysis);
    EXPECT_EQ(TableStageOrdinal, 14);
    EXPECT_EQ(grid->Row(), 14);
}

// A value beyond its limit typed into an option box, then another tab
// chosen: while the amended message is up the box already shows the limit.
TEST_F(AnalysisTabsTest, TheAmendedMessageShowsTheLimitInTheBox) {
    StartCantilever();
    Pick(tabAnalysisOptions);
    Click(OptionsTab().CodeOpt[kCodeCP2]);
    Click(OptionsTab().CodeOpt[kCodeCustom]);
    QLineEdit* box = OptionsTab().InputOptionsBox[0];
    ASSERT_NE(box, nullptr);
    const OptionBoxRules& rules = OptionBoxInfo(0);
    ASSERT_TRUE(rules.hasUpper);
    Type(0, "12");
    std::string shown;
    script->onMessage = [&](const std::string& text) {
        if (text.rfind(kAmended, 0) == 0) shown = box->text().toStdString();
    };
    script->ExpectMessage(kAmended);
    window->MainTabs->setCurrentIndex(tabWallAnalysis);
    QApplication::processEvents();
    script->onMessage = nullptr;
    EXPECT_EQ(shown, rules.upperText);
}

TEST_F(AnalysisTabsTest, FourPropsMoveTheTableToTheRightEdge) {
    StartWithProject("four", [] { MakeCantileverProject(4); });
    Pick(tabWallAnalysis);
    const double tabs = TwipsWidth(window->MainTabs);
    EXPECT_NEAR(TwipsLeft(WallAnalysisTab().TableFrame), tabs - 8355 - 120, 20);
    EXPECT_NEAR(TwipsWidth(WallAnalysisTab().AnalysisGrid), tabs - 8355 - 300, 20);
}

// ---------------------------------------------------------------- export

TEST_F(AnalysisTabsTest, WallForcesExportedThroughTheButtonMatchTheResults) {
    StartWithProject("props", [] { MakeCantileverProject(2); });
    Pick(tabWallDesign);
    // The user's locale writes decimal commas; the file must not.
    CommaLocale comma;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const std::string path = home + "/out/Wall Forces.csv";
    std::filesystem::create_directories(home + "/out");
    script->ExpectFileDialog(path);
    Click(WallDesignTab().ExportBtn);
    QLocale::setDefault(QLocale::c());
    ASSERT_EQ(script->fileDialogs.size(), 1u);
    EXPECT_EQ(script->fileDialogs[0].title, "CSV Export Filename");
    EXPECT_EQ(script->fileDialogs[0].initialPath, home + "/forces.csv");
    EXPECT_EQ(ForcesFileName, path);

    const int n = AnalysedStageCount;
    const std::vector<std::string> lines = Lines(path);
    ASSERT_GT(lines.size(), 3u);
    std::vector<std::string> h2 = Split(lines[1], ',');
    ASSERT_EQ(static_cast<int>(h2.size()), 2 * n + 5);
    EXPECT_EQ(h2[0], "Level");
    for (int k = 1; k <= n; ++k) {
        const std::string label = "Stage " + std::to_string(StageResults[k].StageNumber);
        EXPECT_EQ(h2[static_cast<std::size_t>(k)], label);          // moment column of the stage
        EXPECT_EQ(h2[static_cast<std::size_t>(n + 2 + k)], label);  // and its shear column
    }
    EXPECT_EQ(h2[static_cast<std::size_t>(n + 1)], "Minimum");
    EXPECT_EQ(h2[static_cast<std::size_t>(2 * n + 4)], "Maximum");
    EXPECT_EQ(Split(lines[0], ',')[1], "Moment");
    EXPECT_EQ(Split(lines[2], ',')[static_cast<std::size_t>(2 * n + 4)], "kN/m");

    // One line per level down to the lowest toe, each number the array's.
    int expectedLines = 0;
    for (int i = 1; i <= CalcLevelCount && CalcLevels[i].Level >= LowestToeLevel; ++i) ++expectedLines;
    ASSERT_EQ(static_cast<int>(lines.size()), 3 + expectedLines);
    for (int i = 1; i <= expectedLines; ++i) {
        const std::vector<std::string> f = Split(lines[static_cast<std::size_t>(2 + i)], ',');
        ASSERT_EQ(static_cast<int>(f.size()), 2 * n + 5) << lines[static_cast<std::size_t>(2 + i)];
        EXPECT_NEAR(PointNumber(f[0]), CalcLevels[i].Level, 0.0005) << f[0];
        for (int c = 1; c <= n + 2; ++c) {
            EXPECT_NEAR(PointNumber(f[static_cast<std::size_t>(c)]), WallMoments(i, c), 0.0501) << i << "," << c;
            EXPECT_NEAR(PointNumber(f[static_cast<std::size_t>(n + 2 + c)]), WallShears(i, c), 0.0501) << i << "," << c;
        }
    }
}

TEST_F(AnalysisTabsTest, ExportWithoutResultsIsRefused) {
    Start();
    ASSERT_EQ(AnalysedStageCount, 0);
    Pick(tabWallDesign);
    script->ExpectMessage("There are no wall forces to export.");
    Click(WallDesignTab().ExportBtn);
    EXPECT_TRUE(script->fileDialogs.empty());
}

// ---------------------------------------------------------------- pictures

TEST_F(AnalysisTabsTest, PicturesOfBothTabs) {
    StartWithProject("picture", [] {
        MakeProject(2);
        WallGeometry.InitialWaterLevel = -2.5;
    });
    Pick(tabAnalysisOptions);
    SaveScreenshot("analysis-options-tab");
    OptionsTab().OptionsTabs->setCurrentIndex(1);
    QApplication::processEvents();
    SaveScreenshot("analysis-options-general");
    OptionsTab().OptionsTabs->setCurrentIndex(2);
    QApplication::processEvents();
    SaveScreenshot("analysis-options-deflection");
    Pick(tabWallAnalysis);
    SaveScreenshot("wall-analysis-tab");
    Click(WallAnalysisTab().DetailOpt[1]);
    SaveScreenshot("wall-analysis-tab-detail");
}

}  // namespace

namespace {
TEST_F(AnalysisTabsTest, AnEditedBoxIsStoredWhenAnotherTabIsChosen) {
    StartCantilever();
    Pick(tabAnalysisOptions);
    Click(OptionsTab().CodeOpt[kCodeCP2]);
    Click(OptionsTab().CodeOpt[kCodeCustom]);
    Type(4, "1");
    // The user picks the Wall Analysis tab while the box has the focus.
    window->MainTabs->setCurrentIndex(tabWallAnalysis);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_FLOAT_EQ(AnalysisOptions.CantileverFactor, 1.0f);
    EXPECT_EQ(window->MainTabs->currentIndex(), tabWallAnalysis);
    EXPECT_EQ(MainTabIndex, tabWallAnalysis);
    EXPECT_EQ(LastTab, tabWallAnalysis);
    EXPECT_TRUE(IsCurrent(kWallResults));
    EXPECT_NEAR(StageResults[1].Fos, CantileverFos(kRetained, 10), 0.002);
    // The table shows the new results.
    EXPECT_EQ(WallAnalysisTab().CalcGrid->Rows(), static_cast<int>(CalcTableLevels(false).size()) + 1);
    EXPECT_TRUE(window->TabPages[tabWallAnalysis]->isVisible());
}
}  // namespace

namespace {
TEST_F(AnalysisTabsTest, ClosingWithAnEditedBoxAsksToSaveIt) {
    StartCantilever();
    Pick(tabAnalysisOptions);
    Click(OptionsTab().CodeOpt[kCodeCustom]);
    ASSERT_TRUE(WriteProjectFile());
    ASSERT_EQ(DataModified, kFalse);
    Type(3, "1.2");
    script->ExpectMessage("Save current data ?", Answer::Cancel);
    window->close();
    QApplication::processEvents();
    EXPECT_FLOAT_EQ(AnalysisOptions.EmbedmentFos, 1.2f);
    EXPECT_EQ(DataModified, kTrue);
}

TEST_F(AnalysisTabsTest, StageKindsFollowTheStoredSelection) {
    StartWithProject("manual", [] {
        MakeCantileverProject();
        AnalysisOptions.StageSelection[0] = kTrue;
        Stages[1].Analyse = kTrue;
    });
    Pick(tabAnalysisOptions);
    EXPECT_TRUE(OptionsTab().StageSelOpt[0]->isChecked());
    for (int k = 3; k <= 6; ++k) EXPECT_FALSE(OptionsTab().AnalysisStage[static_cast<std::size_t>(k)]->isEnabled());
    Click(OptionsTab().StageSelOpt[1]);
    for (int k = 3; k <= 6; ++k) EXPECT_TRUE(OptionsTab().AnalysisStage[static_cast<std::size_t>(k)]->isEnabled());
}
}  // namespace

// ---------------------------------------------------------------- brief printout

namespace {

TEST_F(AnalysisTabsTest, BriefPrintoutButtonPrintsOnTheChosenPdfPrinter) {
    StartWithProject("props", [] { MakeCantileverProject(2); });
    Pick(tabWallAnalysis);
    // The PDF file printer chosen on the Printing tab, whatever else is installed.
    QListWidget* printers = PrintingTab().PrintersList;
    ASSERT_NE(printers, nullptr);
    const auto found = printers->findItems(kPdfPrinterName, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    printers->setCurrentItem(found[0]);
    const std::string pdf = home + "/out/brief.pdf";
    std::filesystem::create_directories(home + "/out");
    script->ExpectFileDialog(pdf);
    ASSERT_TRUE(WallAnalysisTab().PrintBriefBtn->isEnabled());
    Click(WallAnalysisTab().PrintBriefBtn);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    std::ifstream f(pdf, std::ios::binary);
    std::string head(5, '\0');
    f.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");
    // A cancelled file dialog prints nothing.
    std::filesystem::remove(pdf);
    script->ExpectFileDialog("");
    Click(WallAnalysisTab().PrintBriefBtn);
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

}  // namespace
