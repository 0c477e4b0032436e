// The cross section on the main window: the picture XSection draws it (in
// twips, onto the picture's retained image), the stage table's redraw hook
// reaches it, and the controls beside it (the list of views, the
// "Envelope" box and the scale stepper) act on it; "Draw cross section"
// draws the section on a page to print or export.
#pragma once

class RYNBase;

// Called once, when the window has made its controls.
void InstallSectionView(RYNBase& window);
// Puts every view of the section in the list of views (the first one chosen
// when the choice is not one of them) and shows the list.
void ListSectionViews(RYNBase& window);
// Forgets the window's picture (the window is going away).
void RemoveSectionView();
