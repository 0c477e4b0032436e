// Reading the permissible bending stress table file.
#include "cofferdam/steel449_table.h"

#include <sys/stat.h>

#include <cstdint>
#include <string>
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

// The file as last read, with what identified it then: a frame's rows and
// every frame of a cofferdam read the same file, and reading it again costs
// more than the design of a frame. Any change to the file (another file at
// the path, a new size or time of change) has it read again.
struct ReadCopy {
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    struct timespec changed {};
    std::vector<std::uint8_t> bytes;
};
ReadCopy gLastRead;

bool SameFile(const ReadCopy& copy, const std::string& path, const struct stat& st) {
    return copy.size >= 0 && copy.path == path && copy.device == st.st_dev && copy.inode == st.st_ino &&
           copy.size == st.st_size && copy.changed.tv_sec == st.st_mtim.tv_sec &&
           copy.changed.tv_nsec == st.st_mtim.tv_nsec;
}

// The file's bytes, read again only when it has changed since the last read.
bool ReadTableFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    struct stat st {};
    const bool known = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (known && SameFile(gLastRead, path, st)) {
        bytes = gLastRead.bytes;
        return true;
    }
    gLastRead = ReadCopy{};
    std::string error;
    if (!ReadWholeFile(path, bytes, error, kPermissibleStressFileBytes + 1) ||
        bytes.size() != kPermissibleStressFileBytes)
        return false;
    if (known) {
        gLastRead.path = path;
        gLastRead.device = st.st_dev;
        gLastRead.inode = st.st_ino;
        gLastRead.size = st.st_size;
        gLastRead.changed = st.st_mtim;
        gLastRead.bytes = bytes;
    }
    return true;
}

}  // namespace

std::string PermissibleStressFilePath() {
    // A copy in the data folder comes first; a fresh data folder has none,
    // and then the table supplied with the program is read where it was
    // built (beside the program) or installed (share/tarq-velmora beside bin).
    std::vector<std::string> folders{DataFolder};
    if (!ProgramFolder.empty()) {
        folders.push_back(ProgramFolder);
        folders.push_back(JoinPath(JoinPath(ProgramFolder, ".."), kPermissibleStressInstallFolder));
    }
    for (const std::string& folder : folders) {
        if (folder.empty()) continue;
        const std::string found = FindFileNoCase(folder, kPermissibleStressFileName);
        if (!found.empty()) return found;
    }
    return JoinPath(DataFolder, kPermissibleStressFileName);
}

void ReadPermissibleStressTable(Integer grade) {
    const std::string path = PermissibleStressFilePath();
    std::vector<std::uint8_t> bytes;
    const bool read = !DataFolder.empty() && ReadTableFile(path, bytes);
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
