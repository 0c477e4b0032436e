#include "tiedwall/anchorwedges.h"

#include <algorithm>
#include <cmath>

#include "analysis/analysis.h"
#include "model/format.h"
#include "model/pi.h"
#include "model/records.h"
#include "model/results.h"
#include "tiedwall/anchorsoils.h"
#include "tiedwall/tiedwall.h"

namespace {

double Radians(double degrees) { return degrees * kPiAsSingle / 180; }

// The anchor's phi' of the soil just above a level: the soil a wedge rising
// from that level passes through first.
double PhiAbove(double level) {
    const int k = AnchorLevelSoil(static_cast<Single>(level), true);
    if (k < 1 || k > kFillSoil) return 0;
    return AnchorSoils[std::size_t(k)].ActivePhi;
}

// Width at the ground of a wedge rising `height` m at `angle` degrees to the
// horizontal; a wedge that does not rise has none, and one that rises no
// steeper than the horizontal never reaches the ground.
double WedgeWidth(double height, double angle) {
    if (!(height > 0)) return 0;
    const double t = std::tan(Radians(angle));
    return t > 0 ? height / t : HUGE_VAL;
}

std::string Metres(double v) { return FormatNumber(v, "0.00"); }
std::string Degrees(double v) { return FormatNumber(v, "0.0"); }

// A calculation level's results in the design stage; null outside the tables.
const LevelResultRecord* DesignStageLevel(int i) {
    const int col = TieStageResult;
    if (i < 1 || i > CalcLevelCount || i > LevelResults.LastRow() || col < 1 || col > LevelResults.LastCol())
        return nullptr;
    return &LevelResults(i, col);
}

}  // namespace

double DesignStageLevelPhi(int i) {
    const LevelResultRecord* r = DesignStageLevel(i);
    const int soil = r ? r->ActiveSoil : 0;
    if (soil < 1 || soil > kFillSoil) return 0;
    return Soils[std::size_t(soil)].ActivePhi;
}

double DesignStageSliceHeight(int i) {
    const LevelResultRecord* r = DesignStageLevel(i);
    return r ? r->SliceHeight : 0;
}

int LowestLevelAbove(double level) {
    int i = std::min<int>(CalcLevelCount, static_cast<int>(CalcLevels.size()) - 1);
    while (i >= 1 && CalcLevels[std::size_t(i)].Level <= level) --i;
    return i;
}

ActivePlane FindActivePlane(double toe, double top) {
    ActivePlane plane;
    int i = LowestLevelAbove(toe);
    for (; i >= 1 && CalcLevels[std::size_t(i)].Level <= top; --i) {
        ActivePlaneStep step;
        step.phi = DesignStageLevelPhi(i);
        step.rise = DesignStageSliceHeight(i);
        step.run = WedgeWidth(step.rise, 45 + step.phi / 2);
        plane.width += step.run;
        plane.steps.push_back(step);
    }
    plane.nextLevel = std::max(i, 0);
    return plane;
}

AnchorWedges FindAnchorWedges() {
    AnchorWedges w;
    const TiedWallInputRecord& t = TiedWallInput;
    if ((t.AnchorType != 0 && t.AnchorType != 1) || TieStage < 1 || TieStage > kMaxStages) return w;
    const StageRecord& s = Stages[std::size_t(TieStage)];
    w.applies = true;
    w.ground = AnchorTopLevel;
    w.dredge = s.PassiveSurfaceLevel;
    w.toe = s.ToeLevel;
    w.bottom = AnchorBottomLevel;
    w.distance = t.AnchorDistance;
    const ActivePlane plane = FindActivePlane(w.toe, w.ground);
    w.activePhi = plane.steps.empty() ? 0 : plane.steps.front().phi;
    w.passivePhi = PhiAbove(w.bottom);
    // Both wedges must be there to cut each other: with no dig the wall has
    // no active wedge, and an anchor above the ground no passive one.
    w.activeWidth = w.ground > w.dredge ? plane.width : 0;
    w.passiveWidth = WedgeWidth(w.ground - w.bottom, 45 - w.passivePhi / 2);
    w.cut = w.activeWidth > 0 && w.passiveWidth > 0 && w.activeWidth + w.passiveWidth > w.distance;
    return w;
}

std::string AnchorWedgeWarning(const AnchorWedges& w) {
    if (!w.applies || !w.cut) return {};
    return "The anchor stands in the main wall's active wedge: its passive wedge cuts that wedge below the "
           "ground, so part of the soil resistance the anchor checks count is not there, and the factors on "
           "soil resistance fail. At the ground (" +
           Metres(w.ground) + " m) the active wedge is " + Metres(w.activeWidth) + " m wide and the passive wedge " +
           Metres(w.passiveWidth) + " m, together more than the " + Metres(w.distance) +
           " m from the wall to the anchor. (The active wedge rises from the wall at its toe, " + Metres(w.toe) +
           " m, at 45 + phi'/2 = " + Degrees(45 + w.activePhi / 2) +
           " degrees, and through each soil above at its own phi'; the passive wedge rises from the anchor's "
           "bottom, " + Metres(w.bottom) + " m, at 45 - phi'/2 = " + Degrees(45 - w.passivePhi / 2) +
           " degrees, with the phi' of the soil at that level.)";
}

void BuildTiedWallWarnings() {
    TiedWallDesign.Warnings.clear();
    const std::string wedge = AnchorWedgeWarning(FindAnchorWedges());
    if (!wedge.empty()) TiedWallDesign.Warnings.push_back(wedge);
}
