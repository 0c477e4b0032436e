// The "Printing" tab: the print items, the header texts, the printer list and
// Print, the small page preview with its paging buttons, the button of the
// large preview window and the "Print Progress" frame. The rules live in
// report/printingtab_rules.h; this moves values between them and the controls.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "model/vbtypes.h"

class OutputTarget;
class PrinterTarget;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QWidget;
class TabHost;

struct PrintingTabControls {
    // Boxes 0-6, 10-15, 20-24 and 30-36; the other entries stay null.
    std::array<QCheckBox*, 37> PrintCheck{};
    QPushButton* StagesBtn = nullptr;
    QPushButton* FramesBtn = nullptr;
    // 0-4 titles and references, 5 the first page number, 6 and 7 the user lines.
    std::array<QLineEdit*, 8> TxtBox{};
    QListWidget* PrintersList = nullptr;
    QPushButton* PrintBtn = nullptr;
    QPushButton* LargePreviewBtn = nullptr;
    QPushButton* PreviousBtn = nullptr;
    QPushButton* NextBtn = nullptr;
    QLabel* PageLable = nullptr;
    QProgressBar* ProgBar = nullptr;
    QPushButton* CancelBtn = nullptr;
};
PrintingTabControls& PrintingTab();

// Makes the tab's controls on its page (once per window).
void BuildPrintingTab(TabHost& host, QWidget* page);
// Fills the printer list, the default printer selected (at start-up).
void FillPrintingLists();
// The loader: shows the selections and texts and forms the report again on
// the tab's preview, page 1 shown. The page images go to a temporary folder
// of the program's own, removed when the program ends. Asked for while the
// preview is being formed (or another run goes), it forms the preview again
// once that is over.
void LoadPrintingTab();

// The program's temporary folder of the page images (with its closing
// separator), made when first asked for; empty when none can be made.
std::string PageImageFolderPath();

// True while the tab forms its preview or a report run goes: the pages,
// the drawing and the project are the run's until it ends, and what waits
// for it (the view and the tab after a resize of the window) comes after.
bool PrintingTabBusy();

// The handlers of the tab's buttons.
void PrintBtnClick();
void LargePreviewBtnClick();
void NextBtnClick();
void PreviousBtnClick();
void StagesBtnClick();
void FramesBtnClick();
void CancelBtnClick();

// The printer chosen in the list (the system's default, else "PDF file",
// before the list is filled).
std::string CurrentPrinterName();
// The target of a print to the printer chosen in the list. For "PDF file"
// the user names the file (offered: the project's name in the documents
// folder) and is asked before one is replaced; `pdf` is then its path, and
// empty for a real printer. Null when the user cancelled.
std::unique_ptr<PrinterTarget> ChosenPrinterTarget(std::string& pdf);
// What a print that could not be finished says: the PDF file and the
// system's reason, or that the printer failed.
void SayPrintFailed(const std::string& pdf, const std::string& error);
// A printer to measure pages on for a preview run: the chosen printer, or a
// PDF page when that is the choice or the printer gives no page. It prints
// nothing (a PDF behind it is never kept).
std::unique_ptr<PrinterTarget> MeasuringPrinter();

// Forms the whole report on `device`, drawn on `target` and measured on
// `printer` (the same object for the printer itself), as the one run going:
// while it runs the print and paging buttons are disabled, only the
// "Cancel" button of the progress frame takes input, and the frame shows the
// progress. False, with nothing done, while another run is going.
bool RunReportOn(Integer device, OutputTarget& target, OutputTarget& printer);
