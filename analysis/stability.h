// Helpers shared by the stability steps (analysis/stability.cpp and
// analysis/scaledlevels.cpp). The steps themselves are declared with the rest
// of the analysis in analysis/analysis.h.
#pragma once

#include "analysis/analysis.h"
#include "model/records.h"
#include "model/vbtypes.h"

#include <algorithm>
#include <limits>
#include <vector>

// The record of one level in the column of the stage being analysed.
inline LevelResultRecord& StageLevel(int i) { return LevelResults(i, CurrentStageOrdinal); }
inline Single LevelOf(int i) { return CalcLevels.at(static_cast<std::size_t>(i)).Level; }

// The factor of safety on embedment in force (the option, raised by the
// cantilever factor while a cantilever stage runs); a value that is not
// positive, which only a damaged file can hold, counts as 1.
inline Single EmbedmentFactor() {
    const Single f = AnalysisOptions.EmbedmentFos;
    return f > 0.0f ? f : 1.0f;
}

// Whether a horizontal load or a moment acts on the wall at any level of a
// stage column: such a stage is never one that nothing disturbs.
bool StageHasWallLoad(int ordinal);

// Clears the pressures of every level of one stage column (see ClearLevelPressures).
void ClearStageColumn(int ordinal);

// The pressure chain of the current stage from the soils at the levels to
// the stability pressures: the one sequence both a stage's analysis and its
// re-runs on a changed list of levels go through.
void RunPressureChain();

// What the stability check did to the pressures of each analysed stage
// (passive pressures factored for the wall forces, low-propped
// distributions), so that a stage recomputed on a changed list of levels
// gets them again. By stage ordinal; written by the stability steps.
void RecordStagePressureMode(int ordinal, Single passiveFactor, bool lowProp);
Single RecordedPassiveFactor(int ordinal);
bool RecordedLowProp(int ordinal);
// Whether the stage's single prop holds a wall whose toe the check found
// turned back and held at the least factor of the soil in front; where
// (`level`), and the share of the loads between the model's end and that
// level its end balances (see StageMode).
void RecordHeldToe(int ordinal, bool held, double level = std::numeric_limits<double>::quiet_NaN(), double share = 0);
double RecordedHeldLevel(int ordinal);
double RecordedHeldShare(int ordinal);
bool RecordedHeldToe(int ordinal);

// The share of the revised rise of the retained side towards its passive
// pressure below a low prop that the pressure chain running now gives
// (LowPropShare: the whole of it, or none where the moment of the rise is
// measured), and, by stage ordinal as recorded, the share of the revision
// a stage takes: 1 for the whole of it, less where the stage's pressures
// are that share of the way from the normal check's (with their factoring
// for the forces) to those of the whole revision, the wall mobilising that
// part of the rise (see TurnedBackShare in analysis/stability.cpp).
Single LowPropShare();
void SetLowPropShare(Single share);
void RecordLowPropShare(int ordinal, Single share);
Single RecordedLowPropShare(int ordinal);
// The reserves of the normal check's column of a stage that takes a share of
// the revision of a toe turned back (see StageMode::normalReserves).
void RecordNormalReserves(int ordinal, std::vector<SoilReserveAt> reserves);
const std::vector<SoilReserveAt>& RecordedNormalReserves(int ordinal);
// Whether the stage's whole revision ends its model where the revised
// pressures down to it balance the loads below it that push the toe out.
void RecordEndBalancesLoadsBelow(int ordinal, bool balances);
bool RecordedEndBalancesLoadsBelow(int ordinal);
// The share of the revised rise a whole revision keeps where loads below the
// dredge ease it (1: the whole rise).
void RecordRiseKept(int ordinal, Single share);
Single RecordedRiseKept(int ordinal);
// The soil in front of a stage that takes a share of the revision, pushed
// out past its whole rise (PushedOutFront; cleared with a share of 0).
void RecordPushedOut(int ordinal, PushedOutFront front);
const PushedOutFront& RecordedPushedOut(int ordinal);
// The real wall's moments about its single prop of a stage checked with an
// embedment factor (see KickOutMoments; not read otherwise).
void RecordKickOut(int ordinal, const KickOutMoments& moments);
KickOutMoments RecordedKickOut(int ordinal);

// Blends the current stage's column with `normal`, the same column as the
// normal check left it on the same levels: every value from the stresses to
// the nett slice forces becomes (1 - share) x normal + share x the column's
// own; with a `stabilityShare` of 0 or more, the moments and factors of the
// levels likewise by that share.
void BlendStageColumn(const std::vector<LevelResultRecord>& normal, Single share, Single stabilityShare = -1);

// Divides (or, for a factor of 0, clears) the passive earth pressures of the
// current stage by an already chosen factor and rebuilds its stability
// pressures, without the messages of the first factoring.
void ReapplyPassiveFactor(Single factor);

// A couple on a wall with several props: the check about the lowest prop
// counts the couples at and below it, the props above hold those above it.
// A couple is put on through a connection of some depth, not at a point:
// one standing h above the lowest prop, h under the taper, counts with the
// wall below by CoupleShareBelowProp(h), from 1 at the prop (where a couple
// on the prop's level has always counted) to 0 at the taper's top,
// 1 - (3 t^2 - 2 t^3) with t = h / taper, whose slope is nought at both
// ends; so a couple moved across the prop by a fraction of a millimetre
// changes the factor and the toe by no more than the move explains. The
// wall model's hinges at pinned frames share a couple just below a frame by
// the same function, mirrored (the forces' switch 4b). The taper is
// kCoupleNearPropTaper, or half the gap to the next prop where that is
// nearer (NearPropTaper): a couple on that prop stays with it.
inline constexpr double kCoupleNearPropTaper = 0.10;  // m
inline double NearPropTaper(double gapToNextProp) { return std::min(kCoupleNearPropTaper, gapToNextProp / 2); }
// The one weight by which every switch of the method passes from one model
// to another: 0 at t = 0, 1 at t = 1, 3 t^2 - 2 t^3 between (t clamped),
// whose slope is nought at both ends, so that what is weighted changes
// smoothly as a case enters and leaves the switch.
inline double SmoothStep(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}
inline double CoupleShareBelowProp(double heightAbove, double taper = kCoupleNearPropTaper) {
    if (!(heightAbove > 0)) return 1;
    if (!(heightAbove < taper)) return 0;
    return 1 - SmoothStep(heightAbove / taper);
}

// An action (a horizontal load or a moment) standing less than
// kDredgeTaper above the dredge is carried in part by the soil just below
// the dredge, the more the nearer it stands: of one h above the dredge the
// wall above the dredge carries min(1, h / kDredgeTaper), the soil's springs
// the rest; of one at or below the dredge the springs carry all. The wall
// model shares each action so, and the check of which way a single prop's
// toe turns counts each by the same share, so that an action moved across
// the dredge moves neither by more than the move explains.
inline constexpr double kDredgeTaper = 0.5;  // m
inline double ShareAboveTheDredge(double heightAbove) {
    if (!(heightAbove > 0)) return 0;
    return heightAbove >= kDredgeTaper ? 1.0 : heightAbove / kDredgeTaper;
}
