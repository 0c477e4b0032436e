// Reading the permissible bending stress table file.
#include "cofferdam/steel449_table.h"

#include <cstdint>
#include <vector>

#include "cofferdam/frame_checks.h"
#include "model/appstate.h"
#include "model/binio.h"
#include "platform/platform.h"

std::array<std::array<Integer, kDepthThicknessHeadings + 1>, kSlendernessHeadings + 1> PermissibleBendingTable{};
Flag PermissibleTableLoaded = 0;

namespace {

constexpr std::size_t kBlockBytes = kPermissibleStressFileBytes / 2;

void FillTable(Integer v) {
    for (auto& row : PermissibleBendingTable) row.fill(v);
}

void ReadBlock(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    BinaryReader in(bytes.data() + offset, kBlockBytes);
    for (int j = 0; j <= kDepthThicknessHeadings; ++j)
        for (int i = 0; i <= kSlendernessHeadings; ++i)
            PermissibleBendingTable[std::size_t(i)][std::size_t(j)] = in.I16();
}

}  // namespace

std::string PermissibleStressFilePath() {
    const std::string found = FindFileNoCase(DataFolder, kPermissibleStressFileName);
    return found.empty() ? JoinPath(DataFolder, kPermissibleStressFileName) : found;
}

void ReadPermissibleStressTable(Integer grade) {
    const std::string path = PermissibleStressFilePath();
    std::vector<std::uint8_t> bytes;
    std::string error;
    const bool read = !DataFolder.empty() &&
                      ReadWholeFile(path, bytes, error, kPermissibleStressFileBytes + 1) &&
                      bytes.size() == kPermissibleStressFileBytes;
    if (!read) {
        platform::MsgBox("An error occured while loading data from file " + path + "\rPlease reinstall this file",
                         platform::Buttons::OK);
        FillTable(1);
        PermissibleTableLoaded = 0;
        return;
    }
    ReadBlock(bytes, 0);
    if (GradeIsS355(grade)) ReadBlock(bytes, kBlockBytes);
    PermissibleTableLoaded = kTrue;
}
