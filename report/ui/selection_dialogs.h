// The two print selection dialogs of the Printing tab: "Printout stages
// selection" (which analysed stages the report prints) and "Printout frames
// selection" (which cofferdam frames). A click on a row turns its "Print"
// cell over at once; there is nothing to cancel.
#pragma once

#include <memory>

class QDialog;
class QWidget;

// The dialogs as loaded, not yet shown (for the Printing tab and for tests).
std::unique_ptr<QDialog> MakeStagesFrm(QWidget* parent);
std::unique_ptr<QDialog> MakeFramesFrm(QWidget* parent);

// Shows a dialog modally. "OK" of the frame dialog forms the report again
// with the new frames; the stage dialog leaves that to the tab's next reload.
void ShowStagesFrm(QWidget* parent);
void ShowFramesFrm(QWidget* parent);
