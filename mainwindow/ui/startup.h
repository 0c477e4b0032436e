// Start-up services that show windows: the program's icon, the start-up
// window and the About box.
#pragma once

class QIcon;
class QWidget;

// The program's icon, drawn once (16, 32, 48 and 64 pixels).
const QIcon& ProgramIcon();
// Gives a window the program's icon; the first call also gives it to the
// application, so every later window without its own icon shows it too.
void SetFormIcon(QWidget* window);

// The start-up window: shown without waiting; it closes itself.
void ShowStartupWindow();
// The About box (modal).
void ShowAboutBox();
// Help > About.
void HelpAboutClick();
