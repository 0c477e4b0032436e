// The "Geometry, Soils and Water" tab: the soils grid, the soils library grid
// (hidden until the library is opened) and the soil class list of the soils
// grid's cell editor.
#pragma once

class FlexGrid;
class QListWidget;
class QPushButton;
class TabHost;

struct GeometryTabControls {
    FlexGrid* SoilsGrid = nullptr;
    FlexGrid* LibraryGrid = nullptr;
    QListWidget* SoilsList = nullptr;  // the CIRIA soil classes
    // The soils area buttons; null until the soils editing is built.
    QPushButton* SoilsGenBtn = nullptr;
    QPushButton* SoilsInsertBtn = nullptr;
    QPushButton* SoilsDeleteBtn = nullptr;
    QPushButton* LibraryBtn = nullptr;
    QPushButton* SoilToLibraryBtn = nullptr;
    QPushButton* SoilToProjectBtn = nullptr;
};
GeometryTabControls& GeometryTab();

// Makes the tab's controls on its page (once per window).
void BuildGeometryTab(TabHost& host);
// Fills the tab's fixed lists (at start-up).
void FillGeometryLists();
