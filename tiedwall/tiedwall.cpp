#include "tiedwall/tiedwall.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/analysis.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/diagnostics.h"
#include "model/format.h"
#include "model/records.h"
#include "platform/platform.h"
#include "tiedwall/anchorsoils.h"
#include "tiedwall/anchorwedges.h"
#include "tiedwall/tiecatalogues.h"
#include "tiedwall/tiedchecks.h"


namespace {

// The smallest spacing of ties at an anchor: a single tie, or ties crowded
// on an anchor shorter than the metre the spacing leaves clear.
constexpr Single kLeastTieSpacing = 0.001f;

// Concrete, kN/m3.
constexpr Single kConcreteWeight = 25;

bool Finite(double v) { return std::isfinite(v); }

// The anchor sheet pile section, when the table has it.
const SheetPileSection* AnchorSheetPile() {
    const int k = TiedWallInput.AnchorPileSection;
    if (k < 1 || k > SheetPileCount || std::size_t(k) >= SheetPiles.size()) return nullptr;
    return &SheetPiles[std::size_t(k)];
}

// Width of one anchor sheet pile in m; 0 when the section has none to use.
Single AnchorPileWidth() {
    const SheetPileSection* s = AnchorSheetPile();
    if (!s || !SheetPileHasProperties(TiedWallInput.AnchorPileSection, kSpWidthOfSingle)) return 0;
    if (!(s->WidthOfSingle > 0) || !Finite(s->WidthOfSingle)) return 0;
    return s->WidthOfSingle / 1000.0f;
}

bool ZShaped(const SheetPileSection& s) {
    std::string shape = s.ShapeType.trimmed();
    return !shape.empty() && (shape[0] == 'Z' || shape[0] == 'z');
}

// The design stage: the last analysed stage in which the tie acts whose prop
// 1 force equals prop 1's largest force. Only those stages count: a stage
// before the tie is in place also shows a force of 0, and the anchor's
// ground is that of a stage the tie works in. A basic load that no such stage
// matches exactly (a force within rounding of 0 below it, or a project
// changed since its analysis) falls back on the last of them with the
// largest prop 1 force, so no earlier design's stage is ever used.
void ChooseDesignStage() {
    const int n = std::min<int>(AnalysedStageCount, static_cast<int>(StageResults.size()) - 1);
    const Single basic = static_cast<Single>(Props[1].BasicLoad);
    auto acts = [](int i) {
        const StageResultRecord& r = StageResults[std::size_t(i)];
        return !IsSet(r.ForcesUndetermined) && PropActsIn(Props[1], r.StageNumber);
    };
    int chosen = 0;
    for (int i = 1; i <= n; ++i)
        if (acts(i) && StageResults[std::size_t(i)].PropForces[1] == basic) chosen = i;
    if (chosen == 0) {
        for (int i = 1; i <= n; ++i)
            if (acts(i) && (chosen == 0 || StageResults[std::size_t(i)].PropForces[1] >=
                                               StageResults[std::size_t(chosen)].PropForces[1]))
                chosen = i;
    }
    TieStageResult = static_cast<Integer>(chosen);
    TieStage = chosen ? StageResults[std::size_t(chosen)].StageNumber : Integer(0);
    if (TieStage < 0 || TieStage > kMaxStages) TieStage = 0;
}

}  // namespace

void CalculateTieLayout() {
    TiedWallInputRecord& t = TiedWallInput;
    const bool continuous = IsSet(t.ContinuousAnchor);
    int n = 0;  // anchor sheet piles in a block
    const Single w = t.AnchorType == 1 ? AnchorPileWidth() : Single(0);

    // 1, 2. Plan length and the ties at the anchor.
    if (continuous) {
        AnchorTieSpacing = t.TieSpacing;
        TiePlanAngle = 0;
        AnchorPlanLength = 1;
    } else {
        if (t.AnchorType == 1 && w > 0) {
            // Whole piles: Z piles in pairs, U piles an odd number; never
            // fewer than one pair or one pile, however short the block.
            const double whole = std::floor(static_cast<double>(t.BlockLength / w));
            const int d = static_cast<int>(std::clamp(whole, 0.0, 32766.0));
            const bool z = ZShaped(*AnchorSheetPile());
            n = z ? 2 * (d / 2) : 2 * (d / 2) + 1;
            if (z && n < 2) n = 2;
            AnchorPlanLength = static_cast<Single>(n) * AnchorSheetPile()->WidthOfSingle / 1000.0f;
            if (AnchorPlanLength != t.BlockLength) {
                Give(TiedWallDesign.diagnostics,
                     "The anchor wall plan length will be modified to suit the type of sheet pile section selected.",
                     platform::Buttons::OK, platform::Icon::None, "Anchor Wall Plan Length Modified");
                t.BlockLength = AnchorPlanLength;
            }
        } else {
            AnchorPlanLength = t.BlockLength;
        }
        if (t.TiesPerBlock <= 1) {
            AnchorTieSpacing = kLeastTieSpacing;
            TiePlanAngle = 0;
        } else {
            // The ties spread over the block less a metre, in whole centimetres.
            const Single spread = (AnchorPlanLength - 1) * 100 / static_cast<Single>(t.TiesPerBlock - 1);
            AnchorTieSpacing = std::floor(spread) / 100;
            if (!(AnchorTieSpacing >= kLeastTieSpacing)) AnchorTieSpacing = kLeastTieSpacing;
            // The outer tie's angle from square to the wall, however the
            // fan opens: ties spread wider at the anchor than at the wall
            // lean outwards by as much as they would lean in. The tie force
            // grows with its cosine either way; the largest angle is its
            // size, never below zero.
            TiePlanAngle = std::fabs(std::atan(static_cast<Single>(t.TiesPerBlock - 1) / 2 *
                                               (t.TieSpacing - AnchorTieSpacing) / t.AnchorDistance));
        }
    }

    // 3.
    if (IsSet(t.HorizontalTies))
        TieVerticalAngle = 0;
    else
        TieVerticalAngle =
            std::atan(std::fabs(static_cast<Single>(Props[1].Level) - t.AnchorTieLevel) / t.AnchorDistance);

    // 4. Piles.
    if (t.AnchorType == 1) {
        if (!continuous)
            AnchorPileCount = static_cast<Integer>(n);
        else
            AnchorPileCount = w > 0 ? static_cast<Integer>(std::clamp(std::nearbyint(1 / w), 0.0f, 32767.0f))
                                    : Integer(0);
    } else if (t.AnchorType == 2) {
        if (continuous) {
            CompressionPiles = TensionPiles = 1 / (2 * t.BearingPileSpacing);
        } else {
            const double c = std::floor(static_cast<double>((t.BlockLength - 1) / t.BearingPileSpacing));
            int count = static_cast<int>(std::clamp(c, 0.0, 32767.0));
            if (count < 3) count = 3;
            if (count % 2 == 0 && count > 5) --count;
            AnchorPileCount = static_cast<Integer>(count);
            if (count == 3) {
                CompressionPiles = 1;
                TensionPiles = 2;
            } else if (count == 4) {
                CompressionPiles = 2;
                TensionPiles = 2;
            } else {
                CompressionPiles = static_cast<Single>(count / 2);
                TensionPiles = static_cast<Single>(count / 2 + 1);
            }
        }
    }

    // 5. Design load: the factored largest prop 1 force, not below the minimum.
    const double load = static_cast<double>(t.TieLoadFactor) * Props[1].BasicLoad;
    TieDesignLoad = static_cast<Single>(load) > t.MinimumTieLoad ? static_cast<Single>(load) : t.MinimumTieLoad;
    TieCheckLoad = TieDesignLoad;

    // 6. Each discrete anchor carries the wall length its ties serve.
    BlockTieForce = continuous ? TieCheckLoad : TieCheckLoad * static_cast<Single>(t.TiesPerBlock) * t.TieSpacing;

    // 7. The tie pulls a piled beam towards the wall along the tie: upwards
    // when the tie rises from the anchor to the wall, downwards when it falls.
    if (t.AnchorType == 2) {
        const Single weight = kConcreteWeight * AnchorPlanLength * t.BeamHeight * t.BeamWidth;
        const Single rise = static_cast<Single>(Props[1].Level) >= t.AnchorTieLevel ? Single(1) : Single(-1);
        AnchorVerticalLoad = rise * BlockTieForce * std::tan(TieVerticalAngle) - weight;
    }
}

void AnalyseAnchor() {
    const TiedWallInputRecord& t = TiedWallInput;
    if (t.AnchorType == 2) {
        // The tie force is shared equally by the two rows of raking piles,
        // the net vertical load by their vertical components.
        const Single a = std::atan(1 / t.BearingPileRake);
        FrontPileLoad = (BlockTieForce / std::sin(a) / 2 - AnchorVerticalLoad / std::cos(a) / 2) / CompressionPiles;
        RearPileLoad = (BlockTieForce / std::sin(a) / 2 + AnchorVerticalLoad / std::cos(a) / 2) / TensionPiles;
        return;
    }
    const StageRecord& s = Stages[std::size_t(TieStage)];
    AnchorTopLevel = s.ActiveGroundLevel > s.ActiveFillLevel ? s.ActiveGroundLevel : s.ActiveFillLevel;
    if (t.AnchorType == 1)
        AnchorBottomLevel = t.AnchorTieLevel - (AnchorTopLevel - t.AnchorTieLevel) / 2;
    else
        AnchorBottomLevel = t.AnchorTieLevel - t.BlockHeight / 2;
    BuildAnchorPressurePoints();
    SetAnchorSoils();
    CalculateAnchorPressures();
    CalculateAnchorForces();
}

namespace {

const TiedWallResult& DesignTheTiedWall() {
    const Revision from = ProjectRevision();
    TiedWallDesign.ok = false;
    TiedWallDesign.reason.clear();
    TiedWallDesign.diagnostics.clear();
    TiedWallDesign.Warnings.clear();
    const char* failed = WallAnalysisProblem(AnalysisFailed, AnalysedStageCount);
    std::string problem = failed ? failed : ProjectHeader.PropCount <= 0 ? kNoPropReason : "";
    // The tie carries prop 1's force: a force no analysed stage found is no
    // load to design the tie and anchor for.
    if (problem.empty()) problem = PropNotDeterminedReason(1);
    if (!problem.empty()) {
        // Nothing to design: no results of an earlier design stand.
        TieStageResult = 0;
        TieStage = 0;
        TiedCheckCount = 0;
        TiedWallDesign.reason = NotDesignedText(problem);
        return TiedWallDesign;
    }
    ValidateTiedWallInput();
    LookUpTieBar();
    LookUpWalings();
    ChooseDesignStage();
    CalculateTieLayout();
    AnalyseAnchor();
    BuildTiedChecks();
    BuildTiedWallWarnings();
    // A tie that carries nothing is designed, and says so first.
    if (const std::string none = PropNoForceLine(1, "tie", TieDesignLoad); !none.empty())
        TiedWallDesign.Warnings.insert(TiedWallDesign.Warnings.begin(), none);
    MarkResultsComputed(kTiedResults, from);
    TiedWallDesign.ok = true;
    return TiedWallDesign;
}

}  // namespace

const TiedWallResult& DesignTiedWall() {
    DesignTheTiedWall();
    CallHook(Ui().ShowDiagnostics, TiedWallDesign.diagnostics);
    return TiedWallDesign;
}

// ---------------------------------------------------------------------------
// Inputs

namespace {

struct Limits {
    Single lo, hi, fallback;
};

// Brings v within [lo, hi]; a value that is not a number takes the fallback.
bool Amend(Single& v, const Limits& l) {
    if (!Finite(v)) {
        v = l.fallback;
        return true;
    }
    if (v < l.lo) {
        v = l.lo;
        return true;
    }
    if (v > l.hi) {
        v = l.hi;
        return true;
    }
    return false;
}

bool Amend(Integer& v, int lo, int hi) {
    if (v < lo) {
        v = static_cast<Integer>(lo);
        return true;
    }
    if (v > hi) {
        v = static_cast<Integer>(hi);
        return true;
    }
    return false;
}

}  // namespace

bool ValidateTiedWallInput() {
    TiedWallInputRecord& t = TiedWallInput;
    bool amended = false;
    auto amend = [&](auto& v, auto... limits) { amended = Amend(v, limits...) || amended; };
    amend(t.AnchorType, 0, 2);
    amend(t.TieLoadFactor, Limits{0.8f, 2, 1.15f});
    amend(t.MinimumTieLoad, Limits{0, 5000, 0});
    amend(t.AnchorSurcharge, Limits{0, 100, 15});
    amend(t.AnchorDistance, Limits{2, 100, 20});
    amend(t.AnchorTieLevel, Limits{-1000, 10000, 0});
    // A spacing by module is derived from the wall and may lie beyond what
    // can be typed; it still has to be a length.
    if (!IsSet(t.SpaceByModule))
        amend(t.TieSpacing, Limits{0.3f, 10, 2});
    else if (!(t.TieSpacing > 0) || !Finite(t.TieSpacing))
        amend(t.TieSpacing, Limits{2, 2, 2});
    amend(t.ModulesPerTie, 1, 4);
    amend(t.FrontWalingSection, 1, kWalingChannelCount);
    amend(t.WalingYield, Limits{200, 1200, 355});
    amend(t.WalingYieldFactor, Limits{1, 5, 1.55f});
    amend(t.TieBar, 1, kLastTieBar);
    amend(t.TieDiameter, Limits{10, 300, 50});
    amend(t.ThreadDiameter, Limits{10, 300, 50});
    amend(t.TieYield, Limits{200, 1200, 355});
    amend(t.TieBarFactor, Limits{1, 5, 1.67f});
    amend(t.ThreadFactor, Limits{1, 5, 2});
    amend(t.TiesPerBlock, 1, 10);
    // The plan length is also set by the design and by the tab, below the
    // typed limits; it has to be a length no longer than ten ties at 10 m.
    if (!(t.BlockLength > 0) || !Finite(t.BlockLength)) amend(t.BlockLength, Limits{7, 7, 7});
    amend(t.BlockLength, Limits{0, 100, 7});
    amend(t.BlockWidth, Limits{0.2f, 5, 0.6f});
    amend(t.BlockHeight, Limits{0.5f, 10, 2});
    if (SheetPileCount >= 1) amend(t.AnchorPileSection, 1, std::min<int>(SheetPileCount, int(SheetPiles.size()) - 1));
    amend(t.AnchorPileYield, Limits{200, 1200, 355});
    amend(t.AnchorPileYieldFactor, Limits{1, 5, 1.55f});
    amend(t.AnchorWalingSection, 1, kWalingChannelCount);
    amend(t.BeamWidth, Limits{0.3f, 5, 1});
    amend(t.BeamHeight, Limits{0.3f, 5, 1});
    amend(t.BearingPileSpacing, Limits{0.3f, 10, 2});
    amend(t.BearingPileRake, Limits{1, 10, 4});
    amend(t.SoilFactorsOnly, 0, 1);
    amend(t.RequiredSoilFactor, Limits{1, 9.99f, 2});
    if (amended) {
        platform::Beep();
        Give(TiedWallDesign.diagnostics, "Data outside valid limits and has been amended");
    }
    return amended;
}

Single TieSpacingFromModule() {
    const DesignInputRecord& d = DesignInput;
    const TiedWallInputRecord& t = TiedWallInput;
    const Single modules = static_cast<Single>(t.ModulesPerTie);
    double spacing = 0;
    switch (d.WallType) {
        case 0: {
            // A module is a pair of piles.
            int k = d.SheetPileIndex;
            const SheetPileMatch m = MatchSheetPile(d.SheetPileIndex, d.SheetPileName.str());
            if (m.Found) k = m.Index;
            if (k >= 1 && k <= SheetPileCount && std::size_t(k) < SheetPiles.size() &&
                SheetPileHasProperties(k, kSpWidthOfSingle))
                spacing = modules * SheetPiles[std::size_t(k)].WidthOfSingle * 2 / 1000;
            break;
        }
        case 1: spacing = modules * d.PileSpacing / 1000; break;
        case 2: spacing = modules; break;  // a module of 1 m
        case 3: spacing = modules * d.KingPileSpacing / 1000; break;
        default: break;
    }
    if (!(spacing > 0) || !Finite(spacing)) return 0;
    return static_cast<Single>(std::nearbyint(spacing * 100) / 100);
}

Single SmallestAnchorLength() {
    if (TiedWallInput.AnchorType != 1) return 0;
    const Single w = AnchorPileWidth();
    if (!(w > 0)) return 0;
    return ZShaped(*AnchorSheetPile()) ? 2 * AnchorSheetPile()->WidthOfSingle / 1000.0f
                                       : AnchorSheetPile()->WidthOfSingle / 1000.0f;
}

Diagnostics DeriveTiedWallInputs() {
    Diagnostics said;
    TiedWallInputRecord& t = TiedWallInput;
    if (IsSet(t.SpaceByModule)) {
        // A wall without a usable module keeps the spacing it has.
        const Single spacing = TieSpacingFromModule();
        if (spacing > 0 && spacing != t.TieSpacing) {
            t.TieSpacing = spacing;
            MarkProjectChanged(kTiedResults);
        }
    }
    if (IsSet(t.HorizontalTies) && ProjectHeader.PropCount >= 1) {
        const Single level = static_cast<Single>(Props[1].Level);
        if (Finite(level) && level != t.AnchorTieLevel) {
            t.AnchorTieLevel = level;
            MarkProjectChanged(kTiedResults);
        }
    }
    // Discrete blocks leave at least 0.1 m between neighbours; an anchor of
    // sheet piles is never cut below its one pile pair (or one U pile),
    // which the design would only put back.
    Single longest = t.TieSpacing * static_cast<Single>(t.TiesPerBlock) - 0.1f;
    if (!IsSet(t.ContinuousAnchor) && longest < SmallestAnchorLength()) longest = SmallestAnchorLength();
    if (longest > 0 && longest < t.BlockLength) {
        // Discrete anchors are designed on the shorter length: the user is
        // told, as of a length cut to whole sheet piles. A continuous
        // anchor does not use the length.
        if (!IsSet(t.ContinuousAnchor))
            Give(said, BlockLengthCutText(t.BlockLength, longest), platform::Buttons::OK, platform::Icon::None,
                 "Anchor Plan Length Modified");
        t.BlockLength = longest;
        MarkProjectChanged(kTiedResults);
    }
    return said;
}

std::string BlockLengthCutText(Single from, Single to) {
    const TiedWallInputRecord& t = TiedWallInput;
    const Integer ties = t.TiesPerBlock;
    return "The anchor plan length will be modified from " + FormatNumber(from, "0.00") + " m to " +
           FormatNumber(to, "0.00") + " m to suit the ties: " + std::to_string(ties) + (ties == 1 ? " tie" : " ties") +
           " at " + FormatNumber(t.TieSpacing, "0.00") + (ties == 1 ? " m serves " : " m serve ") +
           FormatNumber(static_cast<Single>(t.TieSpacing * static_cast<Single>(ties)), "0.00") +
           " m of wall, and neighbouring anchors stand at least 0.10 m apart.";
}

const TiedWallResult& AnalyseAndDesignTiedWall() {
    if (IsOutOfDate(kWallResults)) AnalyseWall();
    return DesignTiedWall();
}

void UpdateTiedWallDesign() {
    // The inputs derived after a first design can call for a second, which
    // may say again what the first said (a block length amended to whole
    // piles, once more after the length is cut to the ties): the user is
    // told each thing once, when the update ends.
    Diagnostics said;
    auto design = [&said] {
        if (IsOutOfDate(kWallResults)) AnalyseWall();
        DesignTheTiedWall();
        for (const Diagnostic& d : TiedWallDesign.diagnostics)
            if (std::find(said.begin(), said.end(), d) == said.end()) said.push_back(d);
    };
    if (IsOutOfDate(kTiedResults)) design();
    const Diagnostics derived = DeriveTiedWallInputs();
    for (const Diagnostic& d : derived)
        if (std::find(said.begin(), said.end(), d) == said.end()) said.push_back(d);
    if (IsOutOfDate(kTiedResults)) design();
    // An input the update changed stands among the design's warnings too,
    // so that the tab and the pages say on what the design was made.
    if (TiedWallDesign.ok)
        for (const Diagnostic& d : derived) TiedWallDesign.Warnings.push_back(d.text);
    TiedWallDesign.diagnostics = said;
    CallHook(Ui().ShowDiagnostics, said);
}
