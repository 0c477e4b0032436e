// Fuzz target of the project file reader: any bytes either load (and then
// write and load again to the same bytes) or are refused with a reason;
// nothing crashes, leaks or reads outside its data.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/quiet.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/defaults.h"
#include "model/projectfile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static QuietBackend quiet;
    platform::Install(&quiet);
    DataFolder = "/nonexistent-tarq-fuzz/";
    ReadCustomSectionFile();
    LoadSheetPileCatalogue();
    LoadUCCatalogue();
    LoadUBCatalogue();
    LoadTubeCatalogue();
    SetProjectDefaults();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string reason;
    const std::vector<std::uint8_t> current = ProjectFileBytes();
    if (!LoadProjectBytes(data, size, reason)) {
        if (reason.empty()) std::abort();              // a refusal always says why
        if (ProjectFileBytes() != current) std::abort();  // and leaves the project alone
        return 0;
    }
    // What was read is written in the current layout and reads back to the
    // same project.
    const std::vector<std::uint8_t> once = ProjectFileBytes();
    if (!LoadProjectBytes(once.data(), once.size(), reason)) std::abort();
    if (ProjectFileBytes() != once) std::abort();
    return 0;
}
