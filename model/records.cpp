#include "model/records.h"

ProjectState Project;

DeflectionRecord DerivedDeflectionData;
std::array<SoilRecord, kFillSoil + 1> FactoredSoils;
std::array<SoilRecord, kFillSoil + 1> AnchorSoils;
SoilRecord GeneratedSoil;

Single ProgramVersion = MakeVersion(6, 8);
