// Helpers shared by the stability steps (analysis/stability.cpp and
// analysis/scaledlevels.cpp). The steps themselves are declared with the rest
// of the analysis in analysis/analysis.h.
#pragma once

#include "analysis/analysis.h"
#include "model/records.h"
#include "model/vbtypes.h"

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
// turned back and held at the least factor of the soil in front.
void RecordHeldToe(int ordinal, bool held);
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
