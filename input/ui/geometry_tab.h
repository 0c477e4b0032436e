// The "Geometry, Soils and Water" tab: the soils grid with its editors and
// options, the soils library grid (hidden until the library is opened), the
// wall geometry and ground water boxes, and the buttons of the soils input.
#pragma once

#include <array>

class FlexGrid;
class QButtonGroup;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QWidget;
class TabHost;

struct GeometryTabControls {
    FlexGrid* SoilsGrid = nullptr;
    FlexGrid* LibraryGrid = nullptr;
    QListWidget* SoilsList = nullptr;  // the CIRIA soil classes
    QLineEdit* SoilsText = nullptr;    // the soils grid's text editor
    // The boxes 5 (pile top), 6 (length), 7 (toe), 8 (water level), 10 (water density).
    std::array<QLineEdit*, 11> InputProjectBox{};
    std::array<QRadioButton*, 3> ViewOpt{};
    std::array<QRadioButton*, 2> CiriaOpt{};
    std::array<QRadioButton*, 3> KEditOpt{};
    QPushButton* SoilsInsertBtn = nullptr;  // "Add soil"
    QPushButton* FillPropBtn = nullptr;     // "Fill properties..."
    QPushButton* ViewAFSoilBtn = nullptr;   // "Factored soil properties..."
    QPushButton* WaterProfilesBtn = nullptr; // "Water pressure profiles..."
    // The library and generator buttons (input/ui/soilslibrary_window.h).
    QPushButton* SoilsGenBtn = nullptr;
    QPushButton* SoilsDeleteBtn = nullptr;
    QPushButton* LibraryBtn = nullptr;
    QPushButton* SoilToLibraryBtn = nullptr;
    QPushButton* SoilToProjectBtn = nullptr;
};
GeometryTabControls& GeometryTab();

// Makes the tab's controls on its page (once per window).
void BuildGeometryTab(TabHost& host, QWidget* page);
// Fills the tab's fixed lists (at start-up).
void FillGeometryLists();
// Shows the project data in the tab (the tab controller's loader).
void LoadGeometryTab();
// Shows the soils grid as LoadSoilsGrid left it. An open cell editor is
// closed first, with nothing stored.
void ShowSoilsGrid();
