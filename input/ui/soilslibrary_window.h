// The soils library on the "Geometry, Soils and Water" tab: the library grid
// under the soils grid (hidden until "Soils Library" opens it), the buttons
// "Soils Generator", "Delete soil", "Soils Library", "Copy soil to library"
// and "Copy soil to project", and the window side of their handlers.
#pragma once

class TabHost;

// Makes the buttons on the tab's page and wires them and the library grid
// (the tab has made the grids). Once per window.
void BuildSoilsLibraryControls(TabHost& host);

// "Soils Library": opens the library under a shorter soils grid, or closes it.
void LibraryBtnClick();
// Shows LibraryGridShown in the library grid.
void ShowLibraryGrid();
