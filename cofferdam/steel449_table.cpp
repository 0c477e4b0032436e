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

// The bounds of the table supplied with the installation. A file of the right
// size whose values stray outside them, or that does not fall as the supplied
// table falls, is not the table (a damaged copy, or another file under its
// name) and gives no stress at all rather than a wrong one.
constexpr Integer kFirstSlenderness = 0, kLastSlenderness = 300;
constexpr Integer kFirstDepthThickness = 5, kLastDepthThickness = 50;
struct StressBounds {
    Integer lowest, highest;  // N/mm2
};
constexpr StressBounds kStressBounds[2] = {{32, 180}, {33, 230}};  // S275, S355

bool BlockUsable(const std::uint8_t* block, const StressBounds& bounds) {
    auto at = [block](int i, int j) {
        const std::size_t k = 2 * (std::size_t(i) + 18 * std::size_t(j));
        return static_cast<Integer>(static_cast<std::uint16_t>(block[k] | (block[k + 1] << 8)));
    };
    // Headings rise strictly from the first to the last the lookup needs.
    for (int i = 2; i <= kSlendernessHeadings; ++i)
        if (at(i, 0) <= at(i - 1, 0)) return false;
    for (int j = 2; j <= kDepthThicknessHeadings; ++j)
        if (at(0, j) <= at(0, j - 1)) return false;
    if (at(1, 0) != kFirstSlenderness || at(kSlendernessHeadings, 0) != kLastSlenderness) return false;
    if (at(0, 1) != kFirstDepthThickness || at(0, kDepthThicknessHeadings) != kLastDepthThickness) return false;
    // Stresses within the supplied bounds, never rising as slenderness or
    // D/T grows.
    for (int i = 1; i <= kSlendernessHeadings; ++i)
        for (int j = 1; j <= kDepthThicknessHeadings; ++j) {
            const Integer v = at(i, j);
            if (v < bounds.lowest || v > bounds.highest) return false;
            if (j > 1 && v > at(i, j - 1)) return false;
            if (i > 1 && v > at(i - 1, j)) return false;
        }
    return true;
}

}  // namespace

bool PermissibleStressBytesUsable(const std::uint8_t* data, std::size_t size) {
    return size == kPermissibleStressFileBytes && BlockUsable(data, kStressBounds[0]) &&
           BlockUsable(data + kBlockBytes, kStressBounds[1]);
}

namespace {

// Where the table was looked for, in order, and the path found (the data
// folder's name for the file when it is nowhere).
struct TableSearch {
    std::string path;
    std::vector<std::string> folders;
};

TableSearch FindPermissibleStressFile() {
    // A copy in the data folder comes first; a fresh data folder has none,
    // and then the table supplied with the program is read where it was
    // built (beside the program) or installed (share/tarq-velmora beside bin).
    std::vector<std::string> candidates{DataFolder};
    if (!ProgramFolder.empty()) {
        candidates.push_back(ProgramFolder);
        candidates.push_back(JoinPath(JoinPath(ProgramFolder, ".."), kPermissibleStressInstallFolder));
    }
    TableSearch search;
    for (const std::string& folder : candidates) {
        if (folder.empty()) continue;
        search.folders.push_back(folder);
        search.path = FindFileNoCase(folder, kPermissibleStressFileName);
        if (!search.path.empty()) return search;
    }
    search.path = JoinPath(DataFolder, kPermissibleStressFileName);
    return search;
}

// The reinstall message, then every folder looked in, so that the user can
// tell where the table should be.
std::string PermissibleStressFileMessage(const TableSearch& search) {
    std::string text =
        "An error occured while loading data from file " + search.path + "\rPlease reinstall this file";
    text += std::string("\r") + kPermissibleStressFileName + " was looked for in:";
    for (const std::string& folder : search.folders) text += "\r" + folder;
    return text;
}

}  // namespace

std::string PermissibleStressFilePath() { return FindPermissibleStressFile().path; }

void ReadPermissibleStressTable(Integer grade, Diagnostics& diagnostics) {
    const TableSearch search = FindPermissibleStressFile();
    const std::string& path = search.path;
    std::vector<std::uint8_t> bytes;
    const bool read = !DataFolder.empty() && ReadTableFile(path, bytes) &&
                      PermissibleStressBytesUsable(bytes.data(), bytes.size());
    if (!read) {
        Give(diagnostics, PermissibleStressFileMessage(search), platform::Buttons::OK);
        FillTable(1);
        PermissibleTableLoaded = kFalse;
        return;
    }
    ReadBlock(bytes, 0);
    if (GradeIsS355(grade)) ReadBlock(bytes, kBlockBytes);
    PermissibleTableLoaded = kTrue;
}
