#include "model/records.h"

ProjectHeaderRecord ProjectHeader;
WallGeometryRecord WallGeometry;
AnalysisOptionsRecord AnalysisOptions;
CofferdamInputRecord CofferdamInput;
DesignInputRecord DesignInput;
DeflectionRecord DeflectionData;
DeflectionRecord DerivedDeflectionData;
SlipInputRecord SlipInput;
TiedWallInputRecord TiedWallInput;

std::array<SoilRecord, kFillSoil + 1> Soils;
std::array<SoilRecord, kFillSoil + 1> FactoredSoils;
std::array<StageRecord, kMaxStages + 1> Stages;
std::array<PropRecord, kMaxProps + 1> Props;
std::array<WaterProfileRecord, kWaterProfileCount + 1> WaterProfiles;

Single ProgramVersion = MakeVersion(6, 8);
Single FileVersion = 0;
Single LowestToeLevel = 0;
Integer CurrentFrame = 0;
Integer CurrentWaterProfile = 0;
Integer SlipViewOption = 0;
Integer FrameViewOption = 0;
Flag AutoScale = 0;
