// The "Cofferdam" tab: the plan size of the cofferdam, the frame on show with
// its sections, grades, loads and strut layout, the design options shared by
// all frames, the choice of frame view and the buttons for the check table
// and the drawings. The rules are in cofferdam/cofferdamtab_rules.h; this moves
// values between them and the controls.
#pragma once

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class TabHost;

struct CofferdamTabControls {
    QCheckBox* CofferDimsCheck = nullptr;
    std::array<QLineEdit*, 16> InputOtherBox{};  // 7..15 on this tab
    QLabel* ActLengthBox = nullptr;
    QLabel* ActWidthBox = nullptr;
    QLabel* FOverLBox = nullptr;
    QLabel* FOverWBox = nullptr;
    QLabel* FCenterLBox = nullptr;
    QLabel* FCenterWBox = nullptr;
    QComboBox* CFrameList = nullptr;
    std::array<QRadioButton*, 4> WOpt{};  // 1..3
    QComboBox* WalingUBList = nullptr;
    QComboBox* WalingUCList = nullptr;
    QComboBox* WGradeList = nullptr;
    std::array<QRadioButton*, 5> SOpt{};  // 1..4
    QComboBox* StrutTubeList = nullptr;
    QComboBox* StrutUBList = nullptr;
    QComboBox* StrutUCList = nullptr;
    QComboBox* SGradeList = nullptr;
    QLabel* BasicLoadLable = nullptr;
    QLabel* DesignLoadLable = nullptr;
    QCheckBox* CBraceChk = nullptr;
    QLabel* FrameNotesLable = nullptr;  // how the struts are held, and layout faults
    std::array<QRadioButton*, 4> EffectLenOpt{};
    std::array<QCheckBox*, 2> JointCheck{};
    std::array<QRadioButton*, 4> FDrawOpt{};
    QPushButton* TablesBtn = nullptr;
    QPushButton* DrawPlanBtn = nullptr;
    QPushButton* DrawFrameBtn = nullptr;
    QPushButton* DrawSectionBtn = nullptr;
};
CofferdamTabControls& CofferdamTab();

// Makes the tab's controls on its page and the frame view's picture (once per window).
void BuildCofferdamTab(TabHost& host, QWidget* page);
// Fills the tab's lists from the catalogues (at start-up).
void FillCofferdamLists();
// The tab's loader: designs the frame on show and shows the project data.
void LoadCofferdamTab();
// Empties the boxes, the plan sizes, the frame list, the chosen sections and
// grades and the loads, until the loader shows a project again.
void ClearCofferdamTab();
// Draws the frame view in the picture of the upper area.
void DrawCofferdamView();
