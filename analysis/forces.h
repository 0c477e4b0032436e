// Wall forces, wall and prop stiffness and cumulative deflections of the
// staged analysis. The steps the driver calls (CalcStiffness, CalcWallForces,
// CalcCantileverForces, AccumulateDeflections) are declared in
// analysis/analysis.h; this header adds their parts, which tests call alone.
//
//   analysis/forces.cpp       CalcWallForces, CalcCantileverForces
//   analysis/stiffness.cpp    CalcStiffness and its wall and frame parts
//   analysis/deflections.cpp  AccumulateDeflections and its four steps
//
// A stage whose wall model cannot be built or solved gets no wall forces: its
// StageResultRecord carries ForcesUndetermined = -1 (and every later stage,
// whose deflections build on it, DeflectionsUndetermined = -1), its force
// columns stay 0, and the warning box names the stage. Displays show such
// values as not determined, never as zeros.
#pragma once

#include <string>
#include <vector>

#include "model/vbtypes.h"

// The wall's E (kN/m2), area (m2, per pile for sheet piles, else per metre)
// and second moment of area (m4/m) from the wall design inputs. False, with
// the three values 0 and a reason, when the section gives no usable values
// (a sheet pile without a published second moment of area, zero dimensions,
// an unknown wall type). A sheet pile without a published flange thickness or
// pile width gets an area of 0.
bool DeriveWallStiffness(Single& e, Single& area, Single& inertia, std::string& reason);

// The strut and waling stiffness every prop takes from its own cofferdam
// frame. The cofferdam feature lays out the frames, so it registers the
// routine that CalcStiffness calls: for props 1 to `props` it fits the plan,
// sizes the prop's frame, fills DerivedDeflectionData and copies into
// DeflectionData where the deflection options ask for calculated values;
// then it leaves the plan describing the frame the Cofferdam tab shows.
using FrameStiffnessRoutine = void (*)(int props);
// Returns true so that it can initialise a namespace-scope constant beside
// the routine; a second routine is refused (false).
bool RegisterFrameStiffness(FrameStiffnessRoutine routine);

// The steps of AccumulateDeflections.
void CalcToeMovement();
void AddPropDeflections();
void ReduceTopDeflection();
void CorrectDeflectionBelowProp();

// The moment and shear at level z of a cantilever's diagrams below its
// model's end (the spread recorded in its row): false where the stage has no
// such diagrams or z lies above where they start.
struct StageResultRecord;
bool SpreadBelowModelEnd(const StageResultRecord& r, Single z, Single& moment, Single& shear);
// The same of the model ending lower where the row blends two ends
// (LowerEndWeight above nought).
bool SpreadBelowLowerEnd(const StageResultRecord& r, Single z, Single& moment, Single& shear);

// Where calculation level j stands as a joint of the wall model: at its
// level, the lower copy of a doubled level just below the upper one.
double ModelJointLevel(int j);

// Props standing less than a slice apart are one support of the wall model:
// given their levels highest first, the groups of their indices, each
// running from a prop to every next one less than a slice below it.
std::vector<std::vector<int>> PropSupportGroups(const std::vector<Single>& levels);

// The force prop number `prop` puts on the wall model in the stage of result
// column `ordinal` (kN/m, towards the retained soil positive): a support's
// force on the highest of its props and nought on the others, where props
// less than a slice apart are one support; between one and two slices apart
// the wall carries a blend of the pair as one support and as two, and each
// prop's printed force, a frame's design force, blends the same way from the
// pair's force to its own. 0 for a stage without wall forces.
double PropForceOnTheWall(int ordinal, int prop);

// The models of the props' supports (SupportModel, analysis/analysis.h)
// that the wall forces of result column `ordinal` were worked with and
// blended, the weightiest first; empty where none were recorded for the
// forces the column holds (a stage without wall forces, or forces set by
// other means). The deflections blend the same models by the same weights.
struct SupportModel;
const std::vector<SupportModel>& StageSupportModels(int ordinal);

// The warning given for a stage whose wall forces could not be determined.
std::string ForcesUndeterminedWarning(int stage, const std::string& why);
// The warning for wall forces that the stage's model has no sound ground
// for: "The wall forces of stage N could not be determined: " and why.
std::string WallForcesNotDeterminedWarning(int stage, const std::string& why);

// Whether the wall forces (prop forces, moments, shears) of result column
// `column` are results: 1..n a stage, n + 1 and n + 2 the envelope, which
// stands only when every stage's forces do. False without analysed stages.
bool WallForcesDetermined(int column);
// The lines that say how a stage's loads at and near the dredge are
// carried, for the stage pages; none when nothing rests on the soil's
// elastic supports.
std::vector<std::string> SoilSupportNote(int column);
// The stage numbers of the analysed stages whose wall forces are not determined.
std::vector<int> StagesWithoutWallForces();

// Fails the wall forces of the stage in result column `ordinal`: its prop
// forces, moments, shears and deflections are 0 and flagged not determined,
// and `line` goes to the warning box.
void FailStageForces(int ordinal, const std::string& line);
