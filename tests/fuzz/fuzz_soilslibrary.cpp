// Fuzz target of the soils library reader: any bytes give a library of at
// most 32767 soils whose every number is within its limits (what cannot be
// used is counted, never kept), which writes and reads again to the same
// bytes, sorts and fills its grid without fault; nothing crashes, leaks or
// reads outside its data.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/quiet.h"
#include "input/soilslibrary.h"
#include "model/projectlimits.h"
#include "model/records.h"
#include "model/records_io.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QuietBackend quiet;
    static bool installed = (platform::Install(&quiet), true);
    (void)installed;

    const LibraryFileContents c = ParseSoilsLibrary(data, size);
    if (c.Soils.size() > static_cast<std::size_t>(kMaxLibrarySoils)) std::abort();
    // Every record is accounted for: kept, empty, or left out for its values.
    if (size >= kLibraryVersionBytes) {
        const std::size_t records = (size - kLibraryVersionBytes) / kSoilBlockSize;
        const std::size_t counted = c.Soils.size() + static_cast<std::size_t>(c.EmptyRecords) + c.BadValues.size() +
                                    static_cast<std::size_t>(c.BeyondCapacity);
        if (counted != records) std::abort();
        if (c.PartialBytes != (size - kLibraryVersionBytes) % kSoilBlockSize) std::abort();
    } else if (!c.NoVersion || !c.Soils.empty()) {
        std::abort();
    }
    for (const SoilRecord& s : c.Soils)
        if (!SoilValuesOutOfRange(s).empty()) std::abort();

    // Written and read again: the same soils, byte for byte.
    SoilsLibrary.assign(1, SoilRecord{});
    SoilsLibrary.insert(SoilsLibrary.end(), c.Soils.begin(), c.Soils.end());
    LibraryCount = static_cast<Integer>(c.Soils.size());
    const std::vector<std::uint8_t> once = SoilsLibraryBytes();
    const LibraryFileContents again = ParseSoilsLibrary(once.data(), once.size());
    if (again.Soils.size() != c.Soils.size() || again.PartialBytes != 0 || !again.BadValues.empty()) std::abort();
    SoilsLibrary.assign(1, SoilRecord{});
    SoilsLibrary.insert(SoilsLibrary.end(), again.Soils.begin(), again.Soils.end());
    if (SoilsLibraryBytes() != once) std::abort();

    SortSoilsLibrary();
    LoadLibraryGrid();
    if (LibraryGridShown.Rows != LibraryCount + 1) std::abort();
    SoilsLibrary.assign(1, SoilRecord{});
    LibraryCount = 0;
    return 0;
}
