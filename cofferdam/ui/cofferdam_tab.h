// The "Cofferdam" tab: the lists of strut and waling sections and grades.
#pragma once

class QComboBox;
class TabHost;

struct CofferdamTabControls {
    QComboBox* StrutTubeList = nullptr;
    QComboBox* WalingUBList = nullptr;
    QComboBox* StrutUBList = nullptr;
    QComboBox* WalingUCList = nullptr;
    QComboBox* StrutUCList = nullptr;
    QComboBox* WGradeList = nullptr;
    QComboBox* SGradeList = nullptr;
};
CofferdamTabControls& CofferdamTab();

// Makes the tab's controls on its page (once per window).
void BuildCofferdamTab(TabHost& host);
// Fills the tab's lists from the catalogues (at start-up).
void FillCofferdamLists();
