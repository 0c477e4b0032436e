#include "cofferdam/ui/cofferdam_tab.h"

#include "model/catalogues.h"
#include "model/listtexts.h"
#include "model/viewstate.h"
#include "platform/qt/tabhost.h"
#include "platform/qt/tabwidgets.h"

using namespace tabwidgets;

namespace {
CofferdamTabControls g_controls;
}

CofferdamTabControls& CofferdamTab() { return g_controls; }

void BuildCofferdamTab(TabHost& host) {
    CofferdamTabControls& c = g_controls;
    c = CofferdamTabControls{};
    QWidget* page = host.Page(tabCofferdam);
    c.StrutTubeList = HiddenCombo(page, "StrutTubeList");
    c.WalingUBList = HiddenCombo(page, "WalingUBList");
    c.StrutUBList = HiddenCombo(page, "StrutUBList");
    c.WalingUCList = HiddenCombo(page, "WalingUCList");
    c.StrutUCList = HiddenCombo(page, "StrutUCList");
    c.WGradeList = HiddenCombo(page, "WGradeList");
    c.SGradeList = HiddenCombo(page, "SGradeList");
}

void FillCofferdamLists() {
    CofferdamTabControls& c = g_controls;
    if (!c.StrutTubeList) return;
    auto name = [](const auto& s) { return QString::fromStdString(s.Name.str()); };
    c.StrutTubeList->clear();
    for (int i = 1; i <= TubeSectionCount && i < static_cast<int>(TubeSections.size()); ++i)
        c.StrutTubeList->addItem(name(TubeSections[i]));
    c.WalingUBList->clear();
    c.StrutUBList->clear();
    for (int i = 1; i <= UBSectionCount && i < static_cast<int>(UBSections.size()); ++i) {
        c.StrutUBList->addItem(name(UBSections[i]));
        c.WalingUBList->addItem(name(UBSections[i]));
    }
    c.WalingUCList->clear();
    c.StrutUCList->clear();
    for (int i = 1; i <= FrameUCSectionCount && i < static_cast<int>(FrameUCSections.size()); ++i) {
        c.StrutUCList->addItem(name(FrameUCSections[i]));
        c.WalingUCList->addItem(name(FrameUCSections[i]));
    }
    c.WGradeList->clear();
    c.SGradeList->clear();
    AddAll(c.WGradeList, SteelGradeTexts());
    AddAll(c.SGradeList, SteelGradeTexts());
}
