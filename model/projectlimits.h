// The limits of every number a project file holds. A value read from a file
// that is not a number takes the value a new project has; one outside the
// limits its input box allows (or, for a value with no box of its own, a
// wide physical bound: levels within +/-10000 m, unit weights 0..100 kN/m3,
// loads within +/-1e6) is taken to the nearer limit; a choice outside its
// list takes its default. So nothing that is not a number, and nothing
// absurd, ever reaches the analysis.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/records.h"

// The limits of the soils grid's columns 0 and 2..11 (column 1 is the
// description and has none): top level (m), bulk and saturated unit weight
// (kN/m3), Young's modulus and its increase with depth (kN/m2, kN/m2/m),
// cohesion and its increase (kN/m2, kN/m2/m), phi (degrees), the wall
// friction ratio, Ka or Kp and Kac or Kpc. A project read from a file keeps
// to them as the grid does.
struct ValueLimits {
    Single lower, upper;
};
inline constexpr ValueLimits kSoilColumnLimits[12] = {
    {-1000, 10000}, {0, 0},     {5, 28},  {11, 28},  {0, 1000000}, {0, 100000},
    {0, 10000},     {0, 100},   {0, 50},  {0, 1},    {0, 100},     {0, 100},
};

// The project records: what a read replaces.
struct ProjectRecordValues {
    ProjectHeaderRecord header;
    WallGeometryRecord geometry;
    AnalysisOptionsRecord options;
    CofferdamInputRecord cofferdam;
    DesignInputRecord design;
    std::array<StageRecord, kMaxStages + 1> stages;
    std::array<SoilRecord, kFillSoil + 1> soils;
    std::array<PropRecord, kMaxProps + 1> props;
    DeflectionRecord deflection;
    SlipInputRecord slip;
    std::array<WaterProfileRecord, kWaterProfileCount + 1> profiles;
    TiedWallInputRecord tied;
};

// The project records in memory now.
ProjectRecordValues CurrentProjectRecords();

// What a read changed in the project, for the one notice that tells the user.
struct ProjectAmendments {
    // Fields that were not numbers or lay outside their limits, as
    // "record: field" (e.g. "Stage 3: Load"), in record order.
    std::vector<std::string> outOfRange;
    // The wall's length and toe level where they were changed so that the
    // top, the length and the toe agree (MakeWallGeometryAgree), each with
    // its new value.
    std::vector<std::string> geometry;
    bool empty() const { return outOfRange.empty() && geometry.empty(); }
};

// Brings every number of the project records in memory within its limits
// and the wall's top, length and toe into agreement (MakeWallGeometryAgree);
// a value that is not a number takes its value in `defaults` (the records as
// a new project has them).
ProjectAmendments AmendProjectValues(const ProjectRecordValues& defaults);

// The same, returning the fields amended, as "record: field", in record
// order, followed by the wall geometry's lines.
std::vector<std::string> BringProjectIntoRange(const ProjectRecordValues& defaults);

// The wall's top, length and toe as the geometry boxes keep them: the toe
// level is the top level less the length, and the length is 1 to 100 m.
// When they do not agree (by more than rounding), the toe level is kept, as
// the toe box keeps a typed toe, and the length becomes the top level less
// the toe level; a length outside 1 to 100 m then takes the nearer limit and
// the toe level follows it. The top and the toe must be numbers already.
// Returns a line for each value changed ("Wall geometry: PileLength, now
// 1 m"); nothing when they agree.
std::vector<std::string> MakeWallGeometryAgree(WallGeometryRecord& geometry);

// Whether the wall's top, length and toe agree as MakeWallGeometryAgree
// leaves them.
bool WallGeometryAgrees(const WallGeometryRecord& geometry);

// The fields of the project records in memory that are not numbers or lie
// outside their limits; nothing is changed.
std::vector<std::string> ProjectValuesOutOfRange();

// The fields of one soil (named by field) that are not numbers or lie
// outside the limits a project's soil has; nothing is changed.
std::vector<std::string> SoilValuesOutOfRange(const SoilRecord& soil);

// Every flag of the project records becomes -1 (any value but 0, as a file
// may hold it) or 0. A flag has two values only, so this is no amendment
// and is not listed.
void NormaliseProjectFlags();

// The one message that lists what a read amended: the fields out of range
// (at most 20 by name, then how many more), the wall geometry made to agree
// and the stage levels raised to the pile toe, each part only when there is
// something to say.
std::string AmendedValuesMessage(const ProjectAmendments& amended);
