#include "tiedwall/anchorwedges.h"

#include <algorithm>
#include <cmath>

#include "analysis/analysis.h"
#include "model/catalogues.h"
#include "model/format.h"
#include "model/pi.h"
#include "model/records.h"
#include "model/results.h"
#include "tiedwall/anchorsoils.h"
#include "tiedwall/tiedwall.h"

namespace {

double Radians(double degrees) { return degrees * kPiAsSingle / 180; }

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

PassiveWedge FindPassiveWedge() {
    PassiveWedge wedge;
    const TiedWallInputRecord& t = TiedWallInput;
    if (t.AnchorType != 0 && t.AnchorType != 1) return wedge;
    // The widths the side friction was worked on, from the anchor's bottom
    // (0) up to the ground: each layer's part of them is its step.
    const int n = std::min<int>(PressurePointCount, static_cast<int>(AnchorPressures.size()) - 1);
    for (int i = 1; i < n; ++i) {
        const AnchorPressureRecord& r = AnchorPressures[std::size_t(i)];
        if (!(r.Thickness > 0)) continue;
        PassiveWedgeStep step;
        step.rise = r.Thickness;
        step.run = static_cast<double>(r.WedgeWidth) - AnchorPressures[std::size_t(i + 1)].WedgeWidth;
        const int k = r.Soil;
        step.phi = k >= 1 && k <= kFillSoil ? static_cast<double>(AnchorSoils[std::size_t(k)].ActivePhi) : 0.0;
        wedge.steps.push_back(step);
    }
    if (n >= 1) wedge.width = AnchorPressures[1].WedgeWidth;
    return wedge;
}

const SheetPileSection* SheetPileAt(int index) {
    if (index < 1 || index > SheetPileCount || std::size_t(index) >= SheetPiles.size()) return nullptr;
    return &SheetPiles[std::size_t(index)];
}

const SheetPileSection* WallSheetPile() {
    const SheetPileMatch m = MatchSheetPile(DesignInput.SheetPileIndex, DesignInput.SheetPileName.str());
    return SheetPileAt(m.Found ? m.Index : DesignInput.SheetPileIndex);
}

const SteelSection* KingPile() {
    const int k = DesignInput.KingPileIndex;
    if (k < 1 || k > UCSectionCount || std::size_t(k) >= UCSections.size()) return nullptr;
    return &UCSections[std::size_t(k)];
}

double MainWallThickness() {
    const DesignInputRecord& d = DesignInput;
    switch (d.WallType) {
        case 0: {
            const SheetPileSection* p = WallSheetPile();
            return p ? p->DepthOfPair / 1000 : 0;
        }
        case 1: return d.PileDiameter / 1000;
        case 2: return d.PanelThickness / 1000;
        case 3: {
            const SteelSection* k = KingPile();
            return k ? k->Depth / 1000 : 0;
        }
        default: return 0;
    }
}

double AnchorWidth() {
    const TiedWallInputRecord& t = TiedWallInput;
    switch (t.AnchorType) {
        case 0: return t.BlockWidth;
        case 1: {
            const SheetPileSection* p = SheetPileAt(t.AnchorPileSection);
            return p ? p->DepthOfPair / 1000 : 0;
        }
        case 2: return t.BeamWidth;
        default: return 0;
    }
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
    w.passive = FindPassiveWedge();
    // Both wedges must be there to cut each other: with no dig the wall has
    // no active wedge, and an anchor above the ground no passive one.
    w.activeWidth = w.ground > w.dredge ? plane.width : 0;
    w.passiveWidth = w.ground > w.bottom ? w.passive.width : 0;
    // The wedges start from the faces, not from the centrelines the
    // distance is given between.
    w.wallThickness = MainWallThickness();
    w.anchorWidth = AnchorWidth();
    w.clear = w.distance - w.wallThickness / 2 - w.anchorWidth / 2;
    w.cut = w.activeWidth > 0 && w.passiveWidth > 0 && w.activeWidth + w.passiveWidth > w.clear;
    return w;
}

std::string AnchorWedgeWarning(const AnchorWedges& w) {
    if (!w.applies || !w.cut) return {};
    // The passive wedge's angle in each soil it rises through, from the
    // anchor's bottom up: one entry for each run of layers of one phi'.
    std::string passive;
    double level = w.bottom;
    for (auto step = w.passive.steps.rbegin(); step != w.passive.steps.rend();) {
        const double phi = step->phi;
        const double from = level;
        for (; step != w.passive.steps.rend() && step->phi == phi; ++step) level += step->rise;
        passive += (passive.empty() ? "" : ", ") + Degrees(45 - phi / 2) + " degrees from " + Metres(from) +
                   " m to " + Metres(level) + " m";
    }
    return "The anchor stands in the main wall's active wedge: its passive wedge cuts that wedge below the "
           "ground, so part of the soil resistance the anchor checks count is not there, and the factors on "
           "soil resistance fail. At the ground (" +
           Metres(w.ground) + " m) the active wedge is " + Metres(w.activeWidth) + " m wide and the passive wedge " +
           Metres(w.passiveWidth) + " m, together more than the " + Metres(w.clear) +
           " m from the wall's back face to the anchor's front face (" + Metres(w.distance) +
           " m from the wall's centreline to the anchor's, less half the wall's " + Metres(w.wallThickness) +
           " m and half the anchor's " + Metres(w.anchorWidth) +
           " m). (The active wedge rises from the wall's back face at its toe, " + Metres(w.toe) +
           " m, at 45 + phi'/2 = " + Degrees(45 + w.activePhi / 2) +
           " degrees, and through each soil above at its own phi'; the passive wedge rises from the anchor's "
           "front face at its bottom, " + Metres(w.bottom) + " m, at 45 - phi'/2 through each soil at its own phi': " +
           passive + ".)";
}

void BuildTiedWallWarnings() {
    TiedWallDesign.Warnings.clear();
    const std::string wedge = AnchorWedgeWarning(FindAnchorWedges());
    if (!wedge.empty()) TiedWallDesign.Warnings.push_back(wedge);
}
