// Fuzz target of the permissible bending stress table file, through the file
// in a data folder of its own: any bytes either give a table whose every
// lookup for slenderness 0 to 400 and D/T 0 to 60 is a stress within the
// supplied table's bounds, or are refused (a table of ones from which no
// stress can be taken); the two grades agree on which; nothing crashes.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "cofferdam/frame_checks.h"
#include "cofferdam/steel449_table.h"
#include "fuzz/quiet.h"
#include "fuzz/scratch.h"
#include "model/appstate.h"

namespace {

const std::string& Folder() { return ScratchFolder("steel449"); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QuietBackend quiet;
    static bool installed = (platform::Install(&quiet), true);
    (void)installed;
    DataFolder = Folder();
    const std::string path = DataFolder + kPermissibleStressFileName;
    {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // Every input a time of change of its own: the reader reads a file again
    // only when it has changed, and inputs follow each other faster than the
    // clock's grain.
    static long inputs = 0;
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(++inputs));
    const bool usable = PermissibleStressBytesUsable(data, size);
    for (Integer grade : {Integer(0), Integer(1)}) {
        Diagnostics said;
        ReadPermissibleStressTable(grade, said);
        if (IsSet(PermissibleTableLoaded) != usable) std::abort();
        const Single lowest = grade == 0 ? 32 : 33, highest = grade == 0 ? 180 : 230;
        for (int l = 0; l <= 400; l += 7)
            for (int d = 0; d <= 60; d += 3) {
                Single pbc = -1;
                const bool found = LookupPermissibleBendingStress(static_cast<Single>(l), static_cast<Single>(d), pbc);
                if (found != usable) std::abort();
                if (found && !(std::isfinite(pbc) && pbc >= lowest && pbc <= highest)) std::abort();
            }
        if (!usable)
            for (const auto& row : PermissibleBendingTable)
                for (Integer v : row)
                    if (v != 1) std::abort();
    }
    return 0;
}
