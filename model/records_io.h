// The packed file form of each project record: fields written and read one
// by one in file order, little-endian, with no padding. Each Write puts
// exactly the block size below; each Read takes exactly that many bytes.
//
// A Read fills the record as it goes and throws BinaryReadError when the
// data end early, leaving the record part-filled: read into a copy when the
// old values must survive a short file.
#pragma once

#include <cstddef>

#include "model/binio.h"
#include "model/records.h"

inline constexpr std::size_t kProjectHeaderBlockSize = 193;    // block 1
inline constexpr std::size_t kWallGeometryBlockSize = 54;      // block 2
inline constexpr std::size_t kAnalysisOptionsBlockSize = 152;  // block 3
inline constexpr std::size_t kCofferdamInputBlockSize = 38;    // block 4
inline constexpr std::size_t kDesignInputBlockSize = 236;      // block 5
inline constexpr std::size_t kStageBlockSize = 134;            // block 6, per stage
inline constexpr std::size_t kSoilBlockSize = 99;              // block 7, per soil
inline constexpr std::size_t kPropBlockSize = 216;             // block 8, per prop
inline constexpr std::size_t kDeflectionBlockSize = 1016;      // block 9
inline constexpr std::size_t kSlipInputBlockSize = 102;        // block 10
inline constexpr std::size_t kWaterProfileBlockSize = 176;     // block 11, per profile
inline constexpr std::size_t kTiedWallInputBlockSize = 218;    // block 12

void WriteProjectHeaderBlock(BinaryWriter& w, const ProjectHeaderRecord& r);
void ReadProjectHeaderBlock(BinaryReader& in, ProjectHeaderRecord& r);

void WriteWallGeometryBlock(BinaryWriter& w, const WallGeometryRecord& r);
void ReadWallGeometryBlock(BinaryReader& in, WallGeometryRecord& r);

void WriteAnalysisOptionsBlock(BinaryWriter& w, const AnalysisOptionsRecord& r);
void ReadAnalysisOptionsBlock(BinaryReader& in, AnalysisOptionsRecord& r);

void WriteCofferdamInputBlock(BinaryWriter& w, const CofferdamInputRecord& r);
void ReadCofferdamInputBlock(BinaryReader& in, CofferdamInputRecord& r);

void WriteDesignInputBlock(BinaryWriter& w, const DesignInputRecord& r);
void ReadDesignInputBlock(BinaryReader& in, DesignInputRecord& r);

// One stage, soil, prop or water profile record of its block.
void WriteStageBlock(BinaryWriter& w, const StageRecord& r);
void ReadStageBlock(BinaryReader& in, StageRecord& r);

void WriteSoilBlock(BinaryWriter& w, const SoilRecord& r);
void ReadSoilBlock(BinaryReader& in, SoilRecord& r);

void WritePropBlock(BinaryWriter& w, const PropRecord& r);
void ReadPropBlock(BinaryReader& in, PropRecord& r);

void WriteDeflectionBlock(BinaryWriter& w, const DeflectionRecord& r);
void ReadDeflectionBlock(BinaryReader& in, DeflectionRecord& r);

void WriteSlipInputBlock(BinaryWriter& w, const SlipInputRecord& r);
void ReadSlipInputBlock(BinaryReader& in, SlipInputRecord& r);

void WriteWaterProfileBlock(BinaryWriter& w, const WaterProfileRecord& r);
void ReadWaterProfileBlock(BinaryReader& in, WaterProfileRecord& r);

void WriteTiedWallInputBlock(BinaryWriter& w, const TiedWallInputRecord& r);
void ReadTiedWallInputBlock(BinaryReader& in, TiedWallInputRecord& r);
