// The slip circle search: the grid of centres, the passes of evaluation, the
// choice of the critical slip and the growth of the grid towards it.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "model/appstate.h"
#include "model/format.h"
#include "model/pi.h"
#include "model/records.h"
#include "model/resultupdates.h"
#include "platform/platform.h"
#include "slipcircle/slipcircle.h"

namespace {

// The widest grid the entry limits allow: 100 m at 0.1 m, plus one line.
constexpr int kMaxGridLines = 1001;
constexpr Single kMinGridStep = 0.1f;

// One evaluation of the current circle after its slices have been built;
// a factor that is not a number, infinite or negative cannot be used.
void FinishEvaluation() {
    CalculateSliceWeights();
    ApplySlipLoads();
    if (SlipInput.Method == 0)
        CalculateFelleniusFOS();
    else
        CalculateBishopFOS();
    Single& f = Slips[CurrentSlip].FOS;
    if (!std::isfinite(f) || f < 0) f = kSlipNoFactor;
}

// Builds and evaluates the current circle; false when it cannot be used.
bool TraceCurrentSlip(bool withCrack) {
    SlipInvalid = kFalse;
    BuildSlipSlices(withCrack);
    if (IsSet(SlipInvalid)) return false;
    FinishEvaluation();
    return true;
}

// The current circle's factor, its slices and moments left behind. A water
// filled crack opens one more way for the ground to fail, the soil beyond
// it parted off; it never makes the ground hold more. Where that soil
// resisted more than it drove, or the crack opens under granular soil that
// can slide on along the circle past it (its water then pushes on both its
// faces alike), the circle fails past the crack as if there were none: the
// lower of the two factors is the circle's.
void EvaluateCurrentSlip() {
    SlipRecord& c = Slips[CurrentSlip];
    const bool crack = IsSet(SlipInput.ApplyTensionCrack) && StageResults[CurrentStageOrdinal].CrackDepth > 0;
    if (!crack) {
        if (!TraceCurrentSlip(true)) c.FOS = kSlipNoFactor;
        return;
    }
    const bool whole = TraceCurrentSlip(false);
    const Single without = whole ? c.FOS : kSlipNoFactor;
    if (TraceCurrentSlip(true) && c.FOS <= without) return;
    if (!whole) {
        c.FOS = kSlipNoFactor;
        return;
    }
    TraceCurrentSlip(false);
}

void ChooseCriticalSlip() {
    CriticalSlip = 0;
    Single least = kSlipNoFactor;
    for (Long i = 1; i <= SlipCount; ++i) {
        if (Slips[i].FOS < least) {
            CriticalSlip = i;
            least = Slips[i].FOS;
        }
    }
}

}  // namespace

int SlipGridCount(double span, double step) {
    if (!(step > 0) || !(span >= 0)) return 1;
    // The limits are entered to one decimal, so a span a hair under a whole
    // number of steps is that whole number (0.3 / 0.1 in single precision).
    const double n = std::floor(span / step + 1e-4);
    if (!(n < kMaxGridLines)) return kMaxGridLines;
    return static_cast<int>(n) + 1;
}

int SlipStageOrdinal() {
    if (AnalysedStageCount <= 0 || static_cast<int>(StageResults.size()) <= AnalysedStageCount) return 0;
    const Integer stage = SlipInput.Stage;
    if (stage >= 1 && stage <= ProjectHeader.StageCount && stage <= kMaxStages && IsSet(Stages[stage].Analyse)) {
        for (int i = 1; i <= AnalysedStageCount; ++i)
            if (StageResults[i].StageNumber == stage) return i;
    }
    // A stage marked for analysis but without results of its own (the
    // results are older than the mark) is replaced as well: its ordinal would
    // name another stage's results.
    return AnalysedStageCount;
}

bool NameSlipStage() {
    const int ordinal = SlipStageOrdinal();
    if (ordinal == 0) return false;
    CurrentStage = StageResults[ordinal].StageNumber;
    CurrentStageOrdinal = static_cast<Integer>(ordinal);
    return true;
}

bool RaiseSlipGridToGround(SlipInputRecord& in, const StageRecord& s) {
    bool changed = false;
    // Written so that a value that is not a number is raised too.
    if (!(in.GridYMin >= s.ActiveSurfaceLevel)) {
        in.GridYMin = s.ActiveSurfaceLevel;
        changed = true;
    }
    if (!(in.GridYMin >= s.PassiveSurfaceLevel)) {
        in.GridYMin = s.PassiveSurfaceLevel;
        changed = true;
    }
    if (!(in.GridYMax >= in.GridYMin)) {
        in.GridYMax = in.GridYMin + in.GridYStep;
        changed = true;
    }
    return changed;
}

SlipInputRecord SlipInputAsSearched() {
    SlipInputRecord in = SlipInput;
    const int ordinal = SlipStageOrdinal();
    if (ordinal == 0) return in;
    in.Stage = static_cast<Integer>(StageResults[ordinal].StageNumber);
    if (!(in.GridXStep >= kMinGridStep)) in.GridXStep = kMinGridStep;
    if (!(in.GridYStep >= kMinGridStep)) in.GridYStep = kMinGridStep;
    if (in.MinSlices <= 0) in.MinSlices = 10;  // as the slices take it
    // However the search is started, no centre lies below either ground surface.
    RaiseSlipGridToGround(in, Stages[in.Stage]);
    return in;
}

bool SlipStageSubmerged() {
    const StageRecord& s = Stages[CurrentStage];
    return s.PassiveWaterLevel > s.PassiveSurfaceLevel;
}

bool UseBishopUnderWater() {
    if (!SlipStageSubmerged() || SlipInput.Method != 0) return false;
    SlipInput.Method = 1;
    Give(SlipSearch.diagnostics, kSubmergedSwedish);
    SlipSearch.warnings.push_back(kSubmergedSwedish);
    return true;
}

std::string SlipWaterProfileWarning(int stage, int profile) {
    return "In construction stage " + std::to_string(stage) + " the water pressure profile " + std::to_string(profile) +
           " is not used by the slip circle check; the stage water levels are.";
}

namespace {

// The soil with the least friction angle above 0 among those a slope face
// runs through, from level `lo` up to `hi` on one side whose surface at the
// wall is `surface`: fill above the natural `ground` where that surface is
// fill (fill rising away stays fill), the natural strata below it (soil 1
// reaching up without end). 0 when none of them has friction.
int LeastFrictionFaceSoil(Single lo, Single hi, Single surface, Single ground, bool active) {
    int least = 0;
    auto take = [&](int j) {
        const SoilRecord& soil = Soils[static_cast<std::size_t>(j)];
        const Single phi = active ? soil.ActivePhi : soil.PassivePhi;
        if (!(phi > 0)) return;
        const SoilRecord* best = least ? &Soils[static_cast<std::size_t>(least)] : nullptr;
        if (!best || phi < (active ? best->ActivePhi : best->PassivePhi)) least = j;
    };
    const bool fill = surface > ground;
    if (fill && hi > ground) take(kFillSoil);
    const Single natural = fill ? ground : std::numeric_limits<Single>::infinity();
    const int count = std::min<int>(ProjectHeader.SoilCount, kMaxSoils);
    for (int j = 1; j <= count; ++j) {
        const Single top = j == 1 ? std::numeric_limits<Single>::infinity() : Soils[static_cast<std::size_t>(j)].TopLevel;
        const Single bottom =
            j == count ? -std::numeric_limits<Single>::infinity() : Soils[static_cast<std::size_t>(j + 1)].TopLevel;
        // The stratum from its top down to the next one's, under any fill.
        if (std::min(top, natural) > lo && bottom < std::min(hi, natural)) take(j);
    }
    return least;
}

}  // namespace

std::vector<std::string> SlipSlopeWarnings(const StageRecord& s, Single tanPhiFactor) {
    constexpr Single inf = std::numeric_limits<Single>::infinity();
    struct Face {
        const char* name;
        Single angle;   // degrees, either way from level
        Single lo, hi;  // the levels the face runs through
        Single ground;  // natural ground of that side: above it, fill
        bool active;
    };
    std::vector<Face> faces;
    const SlipGroundStep finite = SlipFiniteSlope(s), berm = SlipBerm(s);
    const Single as = s.ActiveSurfaceLevel, ps = s.PassiveSurfaceLevel;
    if (finite.stands)
        faces.push_back({"active finite slope", s.FiniteSlopeAngle, as, as + finite.height, s.ActiveGroundLevel, true});
    else if (s.ActiveSurfaceSlope != 0)
        faces.push_back({"active ground slope", s.ActiveSurfaceSlope, s.ActiveSurfaceSlope > 0 ? as : -inf,
                         s.ActiveSurfaceSlope > 0 ? inf : as, s.ActiveGroundLevel, true});
    if (berm.stands)
        faces.push_back({"berm side slope", s.BermAngle, ps - berm.height, ps, s.PassiveGroundLevel, false});
    else if (s.PassiveSurfaceSlope != 0)
        faces.push_back({"passive ground slope", s.PassiveSurfaceSlope, s.PassiveSurfaceSlope > 0 ? -inf : ps,
                         s.PassiveSurfaceSlope > 0 ? ps : inf, s.PassiveGroundLevel, false});
    std::vector<std::string> lines;
    constexpr Single degree = kPiAsSingleF / 180.0f;
    for (const Face& f : faces) {
        const Single beta = std::fabs(f.angle);
        const int j = LeastFrictionFaceSoil(f.lo, f.hi, f.active ? as : ps, f.ground, f.active);
        if (j == 0 || !(beta < 90)) continue;
        const SoilRecord& soil = Soils[static_cast<std::size_t>(j)];
        const Single phi = f.active ? soil.ActivePhi : soil.PassivePhi;
        if (!(beta > phi)) continue;
        const double factor = std::tan(phi * degree) / (tanPhiFactor * std::tan(beta * degree));
        const std::string name = j == kFillSoil ? std::string("the fill") : soil.Description.trimmed();
        const std::string tanBeta = "tan " + NumberText(beta);
        const std::string divisor = tanPhiFactor == 1 ? tanBeta : "(" + NumberText(tanPhiFactor) + " x " + tanBeta + ")";
        lines.push_back("The " + std::string(f.name) + " (" + NumberText(beta) +
                        " degrees) is steeper than the friction angle of " + name + " (" + NumberText(phi) +
                        " degrees): on friction alone its face stands at a factor of safety of tan " + NumberText(phi) +
                        " / " + divisor + " = " + FormatNumber(factor, "0.00") +
                        ", and no circle through the toe of the wall tests the face.");
    }
    return lines;
}

void SetSlipCentres() {
    int column = 1, row = 1;
    for (Long i = 1; i <= SlipCount; ++i) {
        Slips[i].CentreX = static_cast<Single>(column - 1) * SlipSearch.input.GridXStep + SlipGridLeft;
        Slips[i].CentreY = static_cast<Single>(row - 1) * SlipSearch.input.GridYStep + SlipGridBottom;
        if (++column > SlipGridColumns) {
            column = 1;
            ++row;
        }
    }
}

void EvaluateSlips() {
    SetSlipCentres();
    for (CurrentSlip = 1; CurrentSlip <= SlipCount; ++CurrentSlip) {
        if (Slips[CurrentSlip].FOS != 0) continue;
        EvaluateCurrentSlip();
    }
}

void ExtendSlipGrid() {
    SlipGridExtended = kFalse;
    const SlipInputRecord& in = SlipSearch.input;
    if (!IsSet(in.AutoExtendGrid)) return;
    const StageRecord& s = Stages[CurrentStage];
    const int oldColumns = SlipGridColumns;
    enum { kLeft, kRight, kBelow, kAbove, kInside } where = kInside;
    if (CriticalSlip == 0) {
        where = kAbove;
    } else {
        const int c = static_cast<int>((CriticalSlip - 1) % SlipGridColumns) + 1;
        const int r = static_cast<int>((CriticalSlip - 1) / SlipGridColumns) + 1;
        // A row below may not take a centre under either ground surface.
        const Single lowest = std::max(s.ActiveSurfaceLevel, s.PassiveSurfaceLevel);
        if (c == 1)
            where = kLeft;
        else if (c == SlipGridColumns)
            where = kRight;
        else if (r == 1 && SlipGridBottom - in.GridYStep >= lowest)
            where = kBelow;
        else if (r == SlipGridRows)
            where = kAbove;
    }
    // The limit is tested at every call, wherever the minimum lies; it
    // leaves the minimum unlocated only when the grid had still to grow.
    if (SlipCount > kMaxExtendedSlips) {
        std::string text = std::string("Maximum number of slips (200) has been exceeded") + '\r' +
                           "Check data and edit if required";
        if (where != kInside) {
            SlipSearch.limitReached = true;
            SlipSearch.warnings.push_back(kSlipLimitNotLocated);
            text += std::string("\r") + kSlipLimitNotLocated;
        }
        Give(SlipSearch.diagnostics, text);
        return;
    }
    if (where == kInside) return;  // the minimum lies inside the grid
    SavedSlips = Slips;
    switch (where) {
        case kLeft:
            SlipGridLeft -= in.GridXStep;
            ++SlipGridColumns;
            break;
        case kRight:
            SlipGridRight += in.GridXStep;
            ++SlipGridColumns;
            break;
        case kBelow:
            SlipGridBottom -= in.GridYStep;
            ++SlipGridRows;
            break;
        case kAbove:
        case kInside:
            SlipGridTop += in.GridYStep;
            ++SlipGridRows;
            break;
    }
    const Long oldCount = SlipCount;
    SlipCount = static_cast<Long>(SlipGridColumns) * SlipGridRows;
    Slips.assign(static_cast<std::size_t>(SlipCount) + 1, SlipRecord{});
    for (Long i = 1; i <= oldCount; ++i) {
        const Long row = (i - 1) / oldColumns;  // from 0
        const Long column = (i - 1) % oldColumns;
        Long to = i;
        if (where == kLeft) to = row * SlipGridColumns + column + 2;
        else if (where == kRight) to = row * SlipGridColumns + column + 1;
        else if (where == kBelow) to = i + SlipGridColumns;
        Slips[to] = SavedSlips[i];
    }
    SavedSlips.clear();
    SlipGridExtended = kTrue;
}

namespace {

const SlipResult& SearchSlipCircles() {
    platform::YieldToEvents();
    // An edit made while the search yields leaves it out of date.
    const Revision from = ProjectRevision();
    platform::BusyCursor busy;
    ResetSlipMessages();
    SlipSearch.ok = false;
    SlipSearch.searched = false;
    SlipSearch.reason.clear();

    // Circles are searched only on a wall analysis that stands: without one
    // there is no stage whose ground, water and toe they could pass through.
    const char* problem = WallAnalysisProblem(AnalysisFailed, AnalysedStageCount);
    if (problem || !NameSlipStage()) {
        // Nothing analysed: no grid and no circle.
        SlipSearch.input = SlipInput;
        Slips.assign(1, SlipRecord{});
        SlipCount = 0;
        SlipGridColumns = SlipGridRows = 0;
        SlipGridLeft = SlipGridRight = SlipGridBottom = SlipGridTop = 0;
        CriticalSlip = CurrentSlip = 0;
        Slices.assign(1, SliceRecord{});
        SliceCount = ActiveSliceCount = PassiveSliceCount = 0;
        TensionCrackMoment = SubmergedPileMoment = RetainedWaterMoment = PropLoadMoment = 0;
        // No circle was tried, so "No valid slip circle" would give the
        // wrong reason: the reason is the result's, which its pages print.
        platform::YieldToEvents();
        MarkResultsComputed(kSlipResults, from);
        SlipSearch.reason = NotDesignedText(problem ? problem : kNoAnalysedStageReason);
        return SlipSearch;
    }

    UseBishopUnderWater();
    // The slip reads the stage water levels only; a stage whose wall
    // analysis takes its water from a pressure profile is told so.
    if (const int profile = Stages[CurrentStage].WaterProfile; profile >= 1 && profile <= kWaterProfileCount) {
        const std::string line = SlipWaterProfileWarning(CurrentStage, profile);
        Give(SlipSearch.diagnostics, line);
        SlipSearch.warnings.push_back(line);
    }

    // A slope steeper than its soil's friction stands, if at all, by its
    // cohesion: the wall analysis warns of it, and so do the slip pages,
    // whose circles all pass under the wall and never test the face.
    for (const std::string& line : SlipSlopeWarnings(Stages[CurrentStage], SlipInput.TanPhiFactor))
        SlipSearch.warnings.push_back(line);

    // The search places what the user left to it (the stage, the grid on
    // the ground) in its own copy of the inputs: the inputs stay as entered,
    // so that a project saved after a search searches the same grid again.
    SlipSearch.input = SlipInputAsSearched();
    const SlipInputRecord& in = SlipSearch.input;

    SlipGridColumns = static_cast<Integer>(SlipGridCount(static_cast<double>(in.GridXMax) - in.GridXMin, in.GridXStep));
    SlipGridRows = static_cast<Integer>(SlipGridCount(static_cast<double>(in.GridYMax) - in.GridYMin, in.GridYStep));
    SlipGridLeft = in.GridXMin;
    SlipGridRight = static_cast<Single>(SlipGridColumns - 1) * in.GridXStep + in.GridXMin;
    SlipGridBottom = in.GridYMin;
    SlipGridTop = static_cast<Single>(SlipGridRows - 1) * in.GridYStep + in.GridYMin;
    SlipCount = static_cast<Long>(SlipGridColumns) * SlipGridRows;
    Slips.assign(static_cast<std::size_t>(SlipCount) + 1, SlipRecord{});
    CriticalSlip = 0;

    BuildLayerBoundaries();

    SlipGridExtended = kTrue;
    while (IsSet(SlipGridExtended)) {
        EvaluateSlips();
        ChooseCriticalSlip();
        ExtendSlipGrid();
    }

    if (CriticalSlip > 0) {
        // Leave the slices and moments of the critical slip behind.
        CurrentSlip = CriticalSlip;
        EvaluateCurrentSlip();
    } else {
        Give(SlipSearch.diagnostics, kNoValidSlipCircle);
    }

    ActiveBoundaries.clear();
    PassiveBoundaries.clear();
    ActiveBoundaryCount = PassiveBoundaryCount = 0;
    platform::YieldToEvents();
    MarkResultsComputed(kSlipResults, from);
    SlipSearch.searched = true;
    SlipSearch.ok = CriticalSlip > 0;
    if (!SlipSearch.ok) SlipSearch.reason = kNoValidSlipCircle;
    return SlipSearch;
}

}  // namespace

const SlipResult& AnalyseSlipCircles() {
    SearchSlipCircles();
    CallHook(Ui().ShowDiagnostics, SlipSearch.diagnostics);
    return SlipSearch;
}

namespace {

// The tied wall section shows the critical circle and brings it up to date
// through this.
[[maybe_unused]] const bool kSlipUpdateRegistered = RegisterResultUpdate(kSlipResults, [] { AnalyseSlipCircles(); });

}  // namespace
