// The "Analysis Options" tab of the main window: the tab set OptionsTabs
// with its three pages ("Codes and Factors", "General settings",
// "Deflection settings"), the option buttons and check boxes that choose how
// the wall is analysed, and the 29 numeric option boxes. The data and the
// rules are in analysis/options_rules.h; this shows them and passes on the
// user's choices.
#pragma once

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;
class TabHost;

struct OptionsTabControls {
    QTabWidget* OptionsTabs = nullptr;
    std::array<QRadioButton*, 11> CodeOpt{};         // 0..3, 7..10 (4..6 none)
    std::array<QRadioButton*, 4> AnalysisType{};     // 1..3
    std::array<QRadioButton*, 3> AnalysisLowProp{};  // 1..2
    std::array<QRadioButton*, 2> StageSelOpt{};
    std::array<QCheckBox*, 7> AnalysisStage{};       // 1..6
    std::array<QRadioButton*, 3> FOSTriggerOpt{};
    std::array<QRadioButton*, 4> FOSAppliedOpt{};
    QCheckBox* AutoTensionCheck = nullptr;
    QLabel* TensionLable = nullptr;
    QLabel* mLable = nullptr;
    std::array<QRadioButton*, 3> AnalysisPins{};     // 1..2
    std::array<QRadioButton*, 2> TotalStressOpt{};
    std::array<QRadioButton*, 2> WallOpt{};
    std::array<QRadioButton*, 2> LOpt{};
    QComboBox* FrameList = nullptr;
    std::array<QRadioButton*, 2> PropOpt{};
    std::array<QRadioButton*, 3> WalingOpt{};
    std::array<QLineEdit*, 29> InputOptionsBox{};
    std::array<QPushButton*, 1> ViewAFSoilBtn{};
};
OptionsTabControls& OptionsTab();

// Places the tab's controls on its page (once per window). The button "View
// factored soil properties " runs `viewFactoredSoils`.
void BuildOptionsTab(TabHost& host, QWidget* page, std::function<void()> viewFactoredSoils);

// The loader of the tab: shows the project data in the controls.
void LoadOptionsTab();

// An edited option box that still has the focus is stored now: a menu
// command or a shortcut acts on the value the user sees.
void CommitOptionBoxEdit();
