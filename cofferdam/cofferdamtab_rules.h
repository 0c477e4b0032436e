// The rules of the Cofferdam tab: what its loader shows, and what each of its
// controls changes. The window only moves these values into and out of its
// controls (cofferdam/ui/).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "cofferdam/frame_views.h"
#include "model/vbtypes.h"
#include "platform/canvas.h"

// -1 while the frame details are being filled: their events do nothing.
inline Flag& SuppressFrameEvents = CofferdamView.SuppressFrameEvents;

// Which list shows a frame's section: for the walings 0 the UB list, 1 the
// UC list; for the struts 0 the tube list, 1 the UB list, 2 the UC list.
int WalingListShown(Integer walingType);
int StrutListShown(Integer strutType);

// The grade list index a stored grade shows: 1 "S355" for index 1, else 0
// "S275", the grade the design uses.
int ShownGradeIndex(Integer grade);

// One line per frame: "1 at +2.50m", "2 at -1.00m".
std::vector<std::string> CofferdamFrameListTexts();

// Everything the tab shows, as its controls take it.
struct CofferdamTabValues {
    bool fitToPiles = false;
    std::array<std::string, 16> boxText{};     // boxes 7..15 (InputOtherBox)
    std::array<bool, 16> boxEnabled{};
    std::string finalLength, finalWidth, overallLength, overallWidth, centreLength, centreWidth;
    std::vector<std::string> frameLines;       // the frame list
    int frameLine = 0;                         // its selected line (from 0)
    bool cornerPins = false, propPins = false;
    int effectiveLength = 0;                   // 0..3; -1 none
    int walingType = 1;                        // the waling option button 1..3; 0 none
    int walingList = 0;                        // WalingListShown
    int walingSection = 0;                     // the selected line of the shown waling list (from 0)
    int walingGrade = 0;
    int strutType = 1;                         // 1..4; 0 none
    int strutList = 0;                         // StrutListShown
    int strutSection = 0;
    int strutGrade = 0;
    bool brace = false;
    std::string basicLoad, designLoad;
    int drawOption = 0;                        // 0..3
    // Under the frame's details, one a line: that the struts are taken as
    // held vertically at every crossing (a frame whose struts cross), and
    // where the frame's members run into each other.
    std::vector<std::string> frameNotes;
};

// The loader's work on the data, then what the tab shows. CurrentFrame is
// brought into the frames there are, the frame's section numbers into their
// catalogues (the tab then shows the section designed), the design load is
// worked out and the frame designed afresh.
CofferdamTabValues LoadCofferdamTabValues();

// The handlers. Each does nothing while SuppressEvents is set (the frame's
// controls also while SuppressFrameEvents is set); each marks the design
// stale and, where it changes the project, the project modified; then it
// refreshes the tab (which designs and redraws) or redraws the view.
void CofferDimsClick(bool ticked);
void JointCheckClick(bool cornersTicked, bool propsTicked);
void EffectLenClick(int option);
void FrameDrawOptionClick(int option);
void CFrameListClick(int line);
void WalingTypeClick(int type);
void StrutTypeClick(int type);
// A section chosen from a list (line counted from 0): which = 0 the waling
// UB list, 1 the waling UC list, 2 the strut tube list, 3 the strut UB list,
// 4 the strut UC list.
void SectionListClick(int which, int line);
void WalingGradeClick(int index);
void StrutGradeClick(int index);
void BraceClick(bool ticked);
// "Table of calculated values": designs the frame on show when it has no
// successful design from the project as it is now.
void PrepareFrameCheckTable();
// Brings the frame's design up to date as PrepareFrameCheckTable does, then
// draws the frame view (which only reads the design).
void ShowFrameView();
void ShowFrameView(Canvas& c);

// The tab's condition of entry: a valid wall analysis and at least one prop
// level (a frame). A refusal tells the user why and returns false.
bool CofferdamTabMayOpen();
