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

// Brings every number of the project records in memory within its limits;
// a value that is not a number takes its value in `defaults` (the records as
// a new project has them). Returns the fields amended, as "record: field"
// (e.g. "Stage 3: Load"), in record order.
std::vector<std::string> BringProjectIntoRange(const ProjectRecordValues& defaults);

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

// The one message that lists the fields a read amended (at most 20 by name,
// then how many more).
std::string AmendedValuesMessage(const std::vector<std::string>& fields);
