// The permissible bending stress table of BS 449 for rolled I and H sections,
// kept in the file "STEEL449.LIB" in the data folder (module rynCofferdam).
//
// The file, supplied with the installation, holds the table twice: grade
// S275 in its first 396 bytes, grade S355 in the next 396. Each block is 18 x
// 11 signed 16-bit little-endian integers, the first index running fastest:
// entries (i, 0), i = 1..17, are slenderness headings (effective length /
// radius of gyration), (0, j), j = 1..10, D/T headings (section depth /
// flange thickness), (i, j) the permissible bending stress pbc in N/mm2.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "cofferdam/frame_model.h"
#include "model/results.h"
#include "model/vbtypes.h"

inline constexpr const char* kPermissibleStressFileName = "STEEL449.LIB";
inline constexpr std::size_t kPermissibleStressFileBytes = 792;
// Where an installation keeps the table, from the folder above the program's.
inline constexpr const char* kPermissibleStressInstallFolder = "share/tarq-velmora";
inline constexpr int kSlendernessHeadings = 17;
inline constexpr int kDepthThicknessHeadings = 10;

// PermissibleBendingTable[i][j], i = 0..17, j = 0..10.
using PermissibleBendingRows = std::array<std::array<Integer, kDepthThicknessHeadings + 1>, kSlendernessHeadings + 1>;
inline PermissibleBendingRows& PermissibleBendingTable = FrameDesignWork.PermissibleBendingTable;
// -1 when the last read gave a usable table; 0 after a failed read (the
// table then holds ones and no stress may be taken from it).
inline Flag& PermissibleTableLoaded = FrameDesignWork.PermissibleTableLoaded;

// Loads the table of one grade, read afresh from the file at every call: 0
// (and any index outside the grade list) S275, 1 S355. A missing file, one
// that is not exactly 792 bytes, or one whose values are not a table of the
// kind supplied (see PermissibleStressBytesUsable) adds a diagnostic naming
// the file and every folder looked in for it, and leaves a table of ones with
// PermissibleTableLoaded 0. The file is never written.
void ReadPermissibleStressTable(Integer grade, Diagnostics& diagnostics);

// Whether the bytes of a table file are a usable table: 792 bytes, and in both
// blocks headings that rise strictly from slenderness 0 to 300 and D/T 5 to
// 50, and stresses within the supplied table's bounds (32 to 180 N/mm2 for
// S275, 33 to 230 for S355) that never rise as slenderness or D/T grows.
bool PermissibleStressBytesUsable(const std::uint8_t* data, std::size_t size);

// The path the table is read from, whatever the case of its name: the file
// in the data folder; when that has none, the one beside the program
// (ProgramFolder), then the one in the installation's share folder
// (ProgramFolder/../share/tarq-velmora); the data folder's name when none is found.
std::string PermissibleStressFilePath();
