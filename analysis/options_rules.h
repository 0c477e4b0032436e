// The analysis options as the Analysis Options tab edits them: the numeric
// option boxes (their fields, units, display formats and limits) and the
// choices of its option buttons and check boxes. Each handler stores the
// value in the project data, marks the project modified and the results
// stale, and re-runs what depends on it; the window only shows the data.
#pragma once

#include <functional>
#include <string>

#include "model/format.h"  // ReadBoxNumber
#include "model/vbtypes.h"

inline constexpr int kOptionBoxCount = 29;  // boxes 0..28

// What the tab keeps between events: the prop level (1..25) whose stiffness
// data the deflection page shows and edits; 0 until the tab is first shown.
// Lives for the whole run (File New keeps it).
struct OptionsTabState {
    Integer CurrentPropLevel = 0;
};
extern OptionsTabState OptionsTabData;

inline Integer& CurrentPropLevel = OptionsTabData.CurrentPropLevel;

// One option box: its field in the stored unit, what the box shows, and the
// limits with the text put back when a limit applies.
struct OptionBoxRules {
    double entryToStored;      // stored = entry x this (1 when the units agree)
    const char* format;        // display pattern; nullptr: the value as plain digits
    bool hasLower;
    double lower;
    bool lowerInclusive;       // a value equal to the lower limit is amended too
    const char* lowerText;
    bool hasUpper;
    double upper;
    const char* upperText;
};
const OptionBoxRules& OptionBoxInfo(int box);

// The field box `box` edits (boxes 14..21 in element CurrentPropLevel, or
// element 1 while it is 0); nullptr for a box number out of range.
Single* OptionBoxField(int box);

// The text box `box` shows for its field.
std::string OptionBoxText(int box);

// The box's Change event: marks a box edited unless the program is filling it.
void OptionBoxChange();

// The box's LostFocus event. Does nothing unless a box was edited. Text that
// is not a number is refused (TypedNumber, model/boxentry.h): the box's own
// text is put back and nothing else happens. Otherwise stores the
// number read from `text`, amends a value outside the limits (putting the
// limit's text back through `putBack` and showing "Data outside valid limits
// and has been amended"), keeps the soil strength factors at 1 while Ka and
// Kp are entered by hand, marks the project modified and the results stale,
// and refreshes the tab (which re-runs the analysis) and the section. An
// event raised while one of its messages is up does nothing.
void OptionBoxLostFocus(int box, const std::string& text,
                        const std::function<void(const std::string&)>& putBack = {});

// ---------------------------------------------------------------------------
// The choices of the option buttons and check boxes. Each does nothing while
// SuppressEvents is set; the code of practice is SelectCodeOfPractice
// (model/defaults.h).

void AnalysisTypeClick(int method);            // StabilityMethod 1..3
void AnalysisPinsClick(bool pins);             // PinnedFrames
void AnalysisLowPropClick(bool ciriaC580);     // LowPropMethod
void AnalysisStageClick(int index, bool ticked);  // StageSelection(1..6)
void StageSelOptClick(bool manual);            // StageSelection(0)
void TotalStressOptClick(bool effectiveOnly);  // EffectiveStressOnly (stored 1 when set)
void FOSTriggerOptClick(int index);            // PassiveTrigger 0..2
void FOSAppliedOptClick(int index);            // PassiveApplied 0..3
void AutoTensionCheckClick(bool ticked);       // AutoTensionCrack
void LOptClick(bool manual);                   // DimensionLManual
void WallOptClick(int index);                  // WallStiffnessOption 0..1
void PropOptClick(int index);                  // PropStiffnessSource(CurrentPropLevel) 0..1
void WalingOptClick(int index);                // WalingOption(CurrentPropLevel) 0..2
void FrameListClick(int listIndex);            // CurrentPropLevel = index + 1, nothing marked

// Steps of the tab's loader that change data: the stage selection flags 1
// and 2 always set, and, without props, prop stiffness choices that need a
// frame turned back to entered values. Neither marks the project modified.
void NormaliseOptionsForTab();
// Keeps CurrentPropLevel within 1..max(PropCount, 1).
void ClampCurrentPropLevel();

// The choice of a code of practice on the Analysis Options tab (button index
// = code): ignored while SuppressEvents is set; sets CodeOfPractice, the
// design, tied wall and prop load factors that go with the code, the presets,
// DataModified and a new project revision, then refreshes the tab and the section.
void SelectCodeOfPractice(int code);
