// The rules of the Wall Design tab: its text boxes (fields, limits,
// formats, when each is shown and enabled) and what each choice on the tab
// stores. The window only moves values between DesignInput and its controls.
#pragma once

#include <functional>
#include <string>

#include "design/customsections.h"
#include "model/vbtypes.h"

// The WallTabs tab (1..4) at which a wall-type change last re-ran the
// analysis; 0 at start-up, kept over File New and Open, never saved.
inline Integer& LastWallTab = WallDesignTabData.LastWallTab;

// The boxes InputDesignBox 0..22 and 26.
inline constexpr int kDesignBoxLast = 26;
bool DesignBoxExists(int box);

struct DesignBoxLabels {
    const char* label;  // the caption beside the box
    const char* unit;   // "mm", "N/mm2" or none ("")
};
DesignBoxLabels DesignBoxCaption(int box);

// The DesignInput field a box edits; nullptr for a box that does not exist.
Single* DesignBoxField(int box);
// The limits in force now (boxes 1 and 2 depend on the pile diameter and
// spacing as they stand).
void DesignBoxLimits(int box, double& lower, double& upper);
// What the loader writes into a box: "####0", box 26 "###0.00".
std::string DesignBoxText(int box);

// Visibility and enabling of the boxes and lists for the current wall type
// and lagging.
bool DesignBoxShown(int box);
bool DesignBoxEnabled(int box);
bool TimberGradeListEnabled();

// The Change event of a box: marks it edited unless the program is filling it.
void DesignBoxChange();
// The LostFocus event of box `box` with its text: does nothing unless it was
// edited; refuses text that is not a number (TypedNumber, model/boxentry.h),
// putting the box's own text back and changing nothing; clamps to the limits with a beep and "Data outside valid limits and
// has been amended" (putting the amended value back through `putBack`),
// stores the value rounded to a whole number (box 26 to two decimals, halves
// to even), marks the project modified and the results stale and refreshes
// the tab. An event raised while its message is up does nothing.
void DesignBoxLostFocus(int box, const std::string& text,
                        const std::function<void(const std::string&)>& putBack = {});

// The loader's steps that change data, before the controls are filled: the
// design and its checks, then the section numbers brought into the lists.
void PrepareWallDesignTab();

// The choices on the tab. All but WallTabsClick do nothing while
// SuppressEvents is set; each ends by refreshing the tab.
void WallTabsClick(int tabNumber);         // 1..4: WallType = tab - 1
void WallSSPListClick(int item);           // section item + 1: its name and default yield
// What the last sheet pile pick changed besides the section, for the tab's
// message line: "Steel grade changed from 355 to 270 N/mm2, ..." while the
// project stands as that pick left it; empty otherwise.
std::string SectionPickNote();
void UCListClick(int item);                // king pile section item + 1 and its name
void LaggingListClick(int item);           // 0 timber, 1 concrete
void TimberGradeListClick(int item);       // grade item + 1
void DesignCodeOptClick(int index);        // 0 UK, 1 European
void PFLoadAutoCheckClick(bool ticked);    // the automatic wall force factor
