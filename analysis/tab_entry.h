// The condition of entry shared by the tabs that show what follows from the
// wall analysis (slip circles, tied wall, cofferdam).
#pragma once

// True when the wall analysis has results. Otherwise lets events through
// again, tells the user that the tab needs a valid analysis and that the
// window goes back to the last tab, and returns false.
bool RequireWallAnalysis();
