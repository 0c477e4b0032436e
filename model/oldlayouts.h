// Block layouts of project files written by older versions of the program:
// before 2.02 the analysis options, cofferdam inputs, design inputs, stage and
// prop records were stored in other layouts, and from after 1.99 up to 2.12
// the deflection data in a short form. Each reader takes exactly its block's
// bytes, field by field, into the current record; a field the layout lacks
// keeps the value the record held before.
#pragma once

#include <cstddef>

#include "model/binio.h"
#include "model/records.h"

inline constexpr std::size_t kOldOptionsBlockSize = 84;      // before 2.02
inline constexpr std::size_t kOldCofferdamBlockSize = 36;    // before 2.02
inline constexpr std::size_t kOldDesignBlockSize = 116;      // before 2.02
inline constexpr std::size_t kOldStageBlockSize = 152;       // before 2.02, per stage
inline constexpr std::size_t kOldPropBlockSize = 114;        // before 2.02, per prop
inline constexpr std::size_t kShortDeflectionBlockSize = 68; // after 1.99 up to 2.12

// Analysis options before 2.02.
void ReadOldOptionsBlock(BinaryReader& in, AnalysisOptionsRecord& r);
// Cofferdam inputs before 2.02: the current layout without Spare2.
void ReadOldCofferdamBlock(BinaryReader& in, CofferdamInputRecord& r);
// Design inputs before 2.02: the fields only; the section names, numbers and
// the replaced bending stress ratio are the caller's (they need the catalogues).
void ReadOldDesignBlock(BinaryReader& in, DesignInputRecord& r);
// One stage before 2.02, with its type renumbered to the numbering of
// versions 2.02 to 5.xx, and an active surcharge's level taken from its
// active ground level.
void ReadOldStageRecord(BinaryReader& in, StageRecord& r);
// One prop before 2.02: the fields only (the section choices are the caller's).
void ReadOldPropRecord(BinaryReader& in, PropRecord& r);
// The short deflection block: one set of per-prop values, read into prop 1
// and copied to props 2 to 25.
void ReadShortDeflectionBlock(BinaryReader& in, DeflectionRecord& r);
