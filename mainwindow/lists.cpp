// The fixed choice lists of the main window, filled once at start-up after
// the section catalogues are built.
#include <QComboBox>
#include <QListWidget>

#include "mainwindow/rynbase.h"
#include "model/catalogues.h"
#include "model/listtexts.h"
#include "platform/qt/printers.h"

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

void addAll(QListWidget* l, const std::vector<std::string>& texts) {
    for (const std::string& t : texts) l->addItem(q(t));
}
void addAll(QComboBox* c, const std::vector<std::string>& texts) {
    for (const std::string& t : texts) c->addItem(q(t));
}

}  // namespace

void FillLists() {
    RYNBase* w = MainForm();
    if (!w) return;

    addAll(w->StageList, StageTypeNames());
    addAll(w->SoilsList, CiriaClassTexts());
    addAll(w->LaggingList, LaggingTexts());
    addAll(w->TimberGradeList, TimberGradeTexts());

    w->WallSSPList->clear();
    w->TiedSSPList->clear();
    for (int i = 1; i <= SheetPileCount && i < static_cast<int>(SheetPiles.size()); ++i) {
        QString text = q(SheetPileListText(SheetPiles[i].Reference.str(), SheetPiles[i].Weight));
        w->WallSSPList->addItem(text);
        w->TiedSSPList->addItem(text);
    }

    w->StrutTubeList->clear();
    for (int i = 1; i <= TubeSectionCount && i < static_cast<int>(TubeSections.size()); ++i)
        w->StrutTubeList->addItem(q(TubeSections[i].Name.str()));
    w->WalingUBList->clear();
    w->StrutUBList->clear();
    for (int i = 1; i <= UBSectionCount && i < static_cast<int>(UBSections.size()); ++i) {
        w->StrutUBList->addItem(q(UBSections[i].Name.str()));
        w->WalingUBList->addItem(q(UBSections[i].Name.str()));
    }
    w->WalingUCList->clear();
    w->StrutUCList->clear();
    for (int i = 1; i <= FrameUCSectionCount && i < static_cast<int>(FrameUCSections.size()); ++i) {
        w->StrutUCList->addItem(q(FrameUCSections[i].Name.str()));
        w->WalingUCList->addItem(q(FrameUCSections[i].Name.str()));
    }
    w->WGradeList->clear();
    w->SGradeList->clear();
    addAll(w->WGradeList, SteelGradeTexts());
    addAll(w->SGradeList, SteelGradeTexts());

    addAll(w->TieSpcList, TieSpacingTexts());
    addAll(w->TieList, TieBarTexts());
    addAll(w->FrontWalingList, WalingChannelTexts());
    addAll(w->AnchorWalingList, WalingChannelTexts());

    // The printers, with the default one selected (the last of equal names),
    // else the first; selecting raises the list's click, which makes that
    // printer the current one.
    w->PrintersList->clear();
    const std::string current = DefaultPrinterName();
    int selected = -1;
    for (const std::string& name : InstalledPrinterNames()) {
        w->PrintersList->addItem(q(name));
        if (!current.empty() && name == current) selected = w->PrintersList->count() - 1;
    }
    if (selected < 0 && w->PrintersList->count() > 0) selected = 0;
    if (selected >= 0) w->PrintersList->setCurrentRow(selected);
}
