// The stage table on the main window: its loader fills the cells the project
// code keeps and the window's grid shows them; moving the current cell to
// another stage redraws the cross section for that stage.
#pragma once

// Adds the stage table's loader and events to every main window built from
// now on (called once, from InstallSubsystemWindows).
void InstallStageTable();
