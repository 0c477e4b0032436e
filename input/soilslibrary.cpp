#include "input/soilslibrary.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "analysis/analysis.h"
#include "analysis/coefficients.h"
#include "input/factoredsoils.h"
#include "input/soilsgrid.h"
#include "model/appstate.h"
#include "model/binio.h"
#include "model/format.h"
#include "model/keepaside.h"
#include "model/listtexts.h"
#include "model/projectlimits.h"
#include "model/records_io.h"
#include "platform/platform.h"

SoilsLibraryState SoilsLibraryFile;

namespace {

constexpr const char* kLibraryName = "Soils.Lib";
constexpr const char* kHandlingError = "Unknown error ocurred during soils library file handling";
// The most a library file is read of: its version and 32767 records.
constexpr std::size_t kMaxLibraryBytes = kLibraryVersionBytes + kSoilBlockSize * kMaxLibrarySoils;

bool allNul(const FixedString<15>& d) {
    for (std::size_t i = 0; i < d.size(); ++i)
        if (d.data()[i] != '\0') return false;
    return true;
}

void emptyLibrary() {
    SoilsLibrary.assign(1, SoilRecord{});
    LibraryCount = 0;
}

int libraryCount() { return std::clamp<int>(LibraryCount, 0, static_cast<int>(SoilsLibrary.size()) - 1); }

std::string trimBoth(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\0')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\0')) --e;
    return s.substr(b, e - b);
}

// Reads at most `limit` bytes of a file; `size` is the whole file's length.
bool readHead(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& out, std::size_t& size,
              std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "it is not a file";
        return false;
    }
    const auto whole = std::filesystem::file_size(path, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    size = static_cast<std::size_t>(whole);
    // Opened as every reader opens its file: a pipe put in its place since
    // the check above is refused, not waited on.
    std::size_t opened = 0;
    if (!ReadFileHead(path, std::min(size, limit), out, opened, error)) {
        if (error == kNotRegularFile) error = "it is not a file";
        return false;
    }
    if (out.size() != std::min(size, limit)) {
        error = "the file could not be read to its end";
        return false;
    }
    return true;
}

// The one message that says what a library file held that could not be used.
std::string leftOutMessage(const std::string& path, const LibraryFileContents& c) {
    if (c.NoVersion)
        return "The soils library file " + path + " is too short to hold its 4-byte version number: it holds no soils." +
               "\rThe file is left as it is unless the library is changed in this run; it is then kept as " + path +
               ".bad.";
    std::string text = "Some of the soils library file " + path + " could not be used and was left out:";
    if (c.PartialBytes > 0)
        text += "\r     the file ends with an incomplete soil record (" + std::to_string(c.PartialBytes) + " of " +
                std::to_string(kSoilBlockSize) + " bytes)";
    if (!c.BadValues.empty()) {
        text += "\r     " + std::to_string(c.BadValues.size()) +
                (c.BadValues.size() == 1 ? " soil holds" : " soils hold") +
                " values that are not numbers or lie outside their limits:";
        constexpr std::size_t kShown = 10;
        for (std::size_t i = 0; i < c.BadValues.size() && i < kShown; ++i)
            text += (i == 0 ? " \"" : ", \"") + c.BadValues[i] + "\"";
        if (c.BadValues.size() > kShown) text += " and " + std::to_string(c.BadValues.size() - kShown) + " more";
    }
    if (c.BeyondCapacity > 0)
        text += "\r     " + std::to_string(c.BeyondCapacity) + " soils after the first " +
                std::to_string(kMaxLibrarySoils) + ", the most the library holds";
    text += "\rThe file is left as it is unless the library is changed in this run; it is then kept as " + path +
            ".bad and a new library written without them.";
    return text;
}

// Writes the library in memory to `path`; the reason in `error` on failure.
bool writeLibrary(const std::string& path, std::string& error) {
    return WriteFileAtomic(path, SoilsLibraryBytes(), error);
}

// A change of the library is written at once, so that it is not lost if the
// program does not end normally; the end of the run writes it again.
void storeChange() {
    LibraryModified = kTrue;
    WriteSoilsLibrary();
}

// The order of the library: passive phi, passive cohesion, active phi,
// active cohesion, each descending. A value that is not a number (never read
// from a file, but kept safe here) counts as the lowest.
float sortKey(float v) { return std::isnan(v) ? -INFINITY : v; }

}  // namespace

LibraryFileContents ParseSoilsLibrary(const std::uint8_t* data, std::size_t size, std::size_t fileSize) {
    LibraryFileContents c;
    if (fileSize < size) fileSize = size;
    if (size < kLibraryVersionBytes) {
        c.NoVersion = true;
        return c;
    }
    // The version of the program that wrote the file is not needed: every
    // version writes the same record.
    const std::size_t records = (size - kLibraryVersionBytes) / kSoilBlockSize;
    const std::size_t wholeRecords = (fileSize - kLibraryVersionBytes) / kSoilBlockSize;
    const std::size_t read = std::min<std::size_t>(records, kMaxLibrarySoils);
    c.BeyondCapacity = static_cast<long long>(wholeRecords) - static_cast<long long>(read);
    c.PartialBytes = (fileSize - kLibraryVersionBytes) % kSoilBlockSize;
    BinaryReader r(data + kLibraryVersionBytes, read * kSoilBlockSize);
    for (std::size_t k = 0; k < read; ++k) {
        SoilRecord s;
        ReadSoilBlock(r, s);
        if (allNul(s.Description)) {
            ++c.EmptyRecords;
            continue;
        }
        if (!SoilValuesOutOfRange(s).empty()) {
            c.BadValues.push_back(trimBoth(s.Description.str()));
            continue;
        }
        c.Soils.push_back(s);
    }
    return c;
}

std::vector<std::uint8_t> SoilsLibraryBytes() {
    BinaryWriter w;
    w.F32(ProgramVersion);
    const int n = libraryCount();
    for (int i = 1; i <= n; ++i) WriteSoilBlock(w, SoilsLibrary[static_cast<std::size_t>(i)]);
    return w.bytes();
}

std::string SoilsLibraryPath() {
    // A library copied from another machine may carry its name in capitals.
    std::string path = FindFileNoCase(DataFolder, kLibraryName);
    return path.empty() ? DataFolder + kLibraryName : path;
}

void ReadSoilsLibrary() {
    emptyLibrary();
    SoilsLibraryFile.NotReadWhole.clear();
    SoilsLibraryFile.WrittenThisRun = false;
    const std::string found = FindFileNoCase(DataFolder, kLibraryName);
    if (found.empty()) {
        platform::MsgBox("Cannot find soils library file (SOILS.LIB)\rNew library will be created");
        LoadLibraryGrid();
        platform::YieldToEvents();
        // The new library is made now, as the message says, so that the
        // message is not repeated at every start.
        std::string error;
        const std::string path = DataFolder + kLibraryName;
        if (!writeLibrary(path, error))
            platform::MsgBox(std::string(kHandlingError) + "\rThe new library file " + path +
                             " could not be created (" + error + ").");
        return;
    }
    std::vector<std::uint8_t> bytes;
    std::size_t size = 0;
    std::string error;
    if (!readHead(found, kMaxLibraryBytes, bytes, size, error)) {
        // The soils in it are not in memory: the file must outlive any write.
        SoilsLibraryFile.NotReadWhole = found;
        platform::MsgBox(std::string(kHandlingError) + "\rThe library file " + found + " could not be read (" +
                         error + ").\rThe file is left as it is; if the library is changed in this run, it is first "
                                 "kept as " + found + ".bad.");
    } else {
        const LibraryFileContents c = ParseSoilsLibrary(bytes.data(), bytes.size(), size);
        SoilsLibrary.insert(SoilsLibrary.end(), c.Soils.begin(), c.Soils.end());
        LibraryCount = static_cast<Integer>(c.Soils.size());
        if (c.NoVersion || c.PartialBytes > 0 || !c.BadValues.empty() || c.BeyondCapacity > 0) {
            SoilsLibraryFile.NotReadWhole = found;
            platform::MsgBox(leftOutMessage(found, c), platform::Buttons::OK, platform::Icon::Exclamation);
        }
    }
    LoadLibraryGrid();
}

bool WriteSoilsLibrary() {
    platform::BusyCursor busy;
    std::string& unread = SoilsLibraryFile.NotReadWhole;
    const std::string before = SoilsLibraryPath();
    const bool existed = FileExists(before);
    // A file kept aside leaves its name free for the program's own.
    const std::string path = !unread.empty() && before == unread ? DataFolder + kLibraryName : before;
    const std::string was = SoilsLibraryFile.WrittenThisRun ? "as it was when the library was last saved"
                                                            : "as it was before this run";
    // A file not read whole holds soils that are not in memory: it is kept
    // before the library is written in its place, or not written over at all.
    const KeptWrite w = WriteKeepingUnread(path, unread, SoilsLibraryBytes());
    if (!w.keepError.empty()) {
        platform::MsgBox(std::string(kHandlingError) + "\rThe changes to the soils library could not be saved: "
                         "the library file " + unread + ", which could not be read whole, could not be kept as " +
                         unread + ".bad (" + w.keepError + "), so it has not been written over.");
        return false;
    }
    if (!w.written) {
        platform::MsgBox(std::string(kHandlingError) + "\rThe changes to the soils library could not be saved (" +
                         w.writeError + "). " +
                         (existed ? "The library file " + before + " is " + was + "."
                                  : "No library file was written to " + path + "."));
        return false;
    }
    SoilsLibraryFile.WrittenThisRun = true;
    if (!w.kept.empty()) {
        const std::string from = unread;
        unread.clear();
        platform::MsgBox("The soils library file " + from + " could not be read whole when the program started: it " +
                             "has been kept as " + w.kept + ".\rThe library file " + path + " now holds the " +
                             std::to_string(libraryCount()) + (libraryCount() == 1 ? " soil" : " soils") +
                             " of the library grid.",
                         platform::Buttons::OK, platform::Icon::Exclamation);
    }
    return true;
}

bool SaveSoilsLibrary() {
    const bool ok = WriteSoilsLibrary();
    emptyLibrary();
    SoilsLibraryFile.WrittenThisRun = false;  // the run is over
    return ok;
}

void SortSoilsLibrary() {
    const int n = libraryCount();
    if (n < 2) return;
    // Four stable passes, each descending by one field: the last pass decides
    // first, equal values keep the order of the passes before.
    float SoilRecord::*keys[] = {&SoilRecord::ActiveCohesion, &SoilRecord::ActivePhi, &SoilRecord::PassiveCohesion,
                                 &SoilRecord::PassivePhi};
    for (auto key : keys)
        std::stable_sort(SoilsLibrary.begin() + 1, SoilsLibrary.begin() + 1 + n,
                         [key](const SoilRecord& a, const SoilRecord& b) { return sortKey(a.*key) > sortKey(b.*key); });
}

void LoadLibraryGrid() {
    const int n = libraryCount();
    LibraryGridContents& g = LibraryGridShown;
    g.Rows = n + 1;
    g.Cells.assign(static_cast<std::size_t>(g.Rows), {});
    const auto& codes = CiriaClassCodes();
    for (int i = 1; i <= n; ++i) {
        SoilRecord& s = SoilsLibrary[static_cast<std::size_t>(i)];
        if (std::find(codes.begin(), codes.end(), s.CiriaClass) == codes.end()) s.CiriaClass = 31;
        auto& row = g.Cells[static_cast<std::size_t>(i)];
        row[0] = trimBoth(s.Description.str());
        row[1] = FormatNumber(s.BulkDensity, "####0.0");
        row[2] = FormatNumber(s.SaturatedDensity, "####0.0");
        row[3] = FormatNumber(s.YoungsModulus, "#######0");
        row[4] = FormatNumber(s.YoungsModulusIncrease, "#######0");
        row[5] = FormatNumber(s.ActiveCohesion, "######0");
        row[6] = FormatNumber(s.ActiveCohesionIncrease, "####0.0");
        row[7] = FormatNumber(s.ActivePhi, "#######0");
        row[8] = FormatNumber(s.ActiveWallFriction, "###0.00");
        row[9] = FormatNumber(s.PassiveCohesion, "######0");
        row[10] = FormatNumber(s.PassiveCohesionIncrease, "####0.0");
        row[11] = FormatNumber(s.PassivePhi, "#######0");
        row[12] = FormatNumber(s.PassiveWallFriction, "###0.00");
        row[13] = CiriaClassText(s.CiriaClass);
    }
    CallHook(Ui().LoadLibraryGrid);
}

bool LibraryGridGotFocus() {
    SoilsGridFocus = 2;
    return LibraryCount != 0;
}

void LibraryGridDragDrop() { storeChange(); }

bool CopySoilToProject(int row, int gridRows, const std::function<void()>& askLevel) {
    if (row < 1 || row >= gridRows || row > libraryCount()) {
        platform::MsgBox("Library soil must be selected in grid");
        return false;
    }
    DataModified = kTrue;
    MarkProjectChanged();
    AnalyseWall();
    if (askLevel) askLevel();
    if (NewSoilLevel == kSoilLevelCancelled) return false;
    // The strata stay in descending order of top level; a duplicate top or a
    // full table is refused with its message.
    const int p = InsertStratum(NewSoilLevel, SoilsLibrary[static_cast<std::size_t>(row)]);
    if (p == 0) return false;
    CalcPressureCoefficients("O", static_cast<Integer>(p), AnalysisOptions.InitialActiveSlope, 0);
    LoadSoilsGrid();
    MarkProjectChanged();
    AnalyseWall();
    CallHook(Ui().RedrawSection);
    return true;
}

bool CopySoilToLibrary(int row) {
    const int s = row < 1 ? 0 : SoilRowStratum(row);
    if (s < 1 || s > std::min<int>(ProjectHeader.SoilCount, kMaxSoils)) {
        platform::MsgBox("Soil not selected in grid");
        return false;
    }
    if (libraryCount() >= kMaxLibrarySoils) {
        platform::MsgBox("The soils library holds " + std::to_string(kMaxLibrarySoils) +
                             " soils, the most it can hold.\rDelete a library soil before adding another.",
                         platform::Buttons::OK, platform::Icon::Exclamation);
        return false;
    }
    SoilsLibrary.resize(static_cast<std::size_t>(libraryCount()) + 1);
    SoilsLibrary.push_back(Soils[static_cast<std::size_t>(s)]);
    LibraryCount = static_cast<Integer>(SoilsLibrary.size() - 1);
    SortSoilsLibrary();
    LoadLibraryGrid();
    storeChange();
    return true;
}

void DeleteSoil(int soilsRow, int libraryRow, const std::function<void(bool)>& markSelection) {
    if (SoilsGridFocus == 1) {
        if (markSelection) markSelection(true);
        const platform::Answer a = platform::MsgBox("Delete highlighted\rproject soil strata ?",
                                                    platform::Buttons::OKCancelDefaultCancel, platform::Icon::Question);
        if (markSelection) markSelection(false);
        const int n = std::clamp<int>(ProjectHeader.SoilCount, 0, kMaxSoils);
        const int s = soilsRow < 1 ? 0 : SoilRowStratum(soilsRow);
        if (a == platform::Answer::OK && n > 0) {
            // Only a stratum of the grid is deleted: a row that shows none
            // removes nothing rather than the last stratum.
            if (s < 1 || s > n) {
                platform::MsgBox("Soil not selected in grid");
            } else {
                for (int k = s; k < n; ++k) Soils[static_cast<std::size_t>(k)] = Soils[static_cast<std::size_t>(k) + 1];
                Soils[static_cast<std::size_t>(n)] = SoilRecord{};  // a free entry: blank description
                ProjectHeader.SoilCount = static_cast<Integer>(n - 1);
                LoadSoilsGrid();
                DataModified = kTrue;
                MarkProjectChanged();
                AnalyseWall();
                CallHook(Ui().RedrawSection);
            }
        }
    } else if (SoilsGridFocus == 2) {
        const platform::Answer a = platform::MsgBox("The highlighted library soil\rwill be permanently deleted ?",
                                                    platform::Buttons::OKCancelDefaultCancel, platform::Icon::Question);
        const int n = libraryCount();
        if (a == platform::Answer::OK && n > 0) {
            if (libraryRow < 1 || libraryRow > n) {
                platform::MsgBox("Library soil must be selected in grid");
            } else {
                SoilsLibrary.erase(SoilsLibrary.begin() + libraryRow);
                SoilsLibrary.resize(static_cast<std::size_t>(n));
                LibraryCount = static_cast<Integer>(n - 1);
                LoadLibraryGrid();
                storeChange();
            }
        }
    } else {
        platform::MsgBox("To delete a soil one of\rthe soil lists must be active", platform::Buttons::OK,
                         platform::Icon::Exclamation);
    }
    SoilsGridFocus = 0;
}
