#include "input/soilslibrary.h"

#include <limits>
#include <string>

#include "model/appstate.h"
#include "model/binio.h"
#include "model/records_io.h"
#include "platform/platform.h"
#include "platform/platform.h"

std::vector<SoilRecord> SoilsLibrary(1);
Integer LibraryCount = 0;
Flag LibraryModified = kFalse;

namespace {

constexpr const char* kLibraryName = "Soils.Lib";
constexpr const char* kHandlingError = "Unknown error ocurred during soils library file handling";

bool allNul(const FixedString<15>& d) {
    for (std::size_t i = 0; i < d.size(); ++i)
        if (d.data()[i] != '\0') return false;
    return true;
}

void emptyLibrary() {
    SoilsLibrary.assign(1, SoilRecord{});
    LibraryCount = 0;
}

}  // namespace

void ReadSoilsLibrary() {
    emptyLibrary();
    // A library copied from another machine may carry its name in capitals.
    const std::string path = FindFileNoCase(DataFolder, kLibraryName);
    if (path.empty()) {
        platform::MsgBox("Cannot find soils library file (SOILS.LIB)\rNew library will be created");
        CallHook(Ui().LoadLibraryGrid);
        platform::YieldToEvents();
        return;
    }
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!ReadWholeFile(path, bytes, error)) {
        platform::MsgBox(kHandlingError);
    } else {
        BinaryReader r(bytes);
        try {
            r.F32();  // the version of the program that wrote the file
            while (!r.atEnd() && LibraryCount < std::numeric_limits<Integer>::max()) {
                SoilRecord s;
                ReadSoilBlock(r, s);
                if (allNul(s.Description)) continue;
                SoilsLibrary.push_back(s);
                ++LibraryCount;
            }
        } catch (const BinaryReadError&) {
            // A short last record: keep the soils read before it.
            platform::MsgBox(kHandlingError);
        }
    }
    CallHook(Ui().LoadLibraryGrid);
}

bool SaveSoilsLibrary() {
    platform::BusyCursor busy;
    BinaryWriter w;
    w.F32(ProgramVersion);
    for (int i = 1; i <= LibraryCount && i < static_cast<int>(SoilsLibrary.size()); ++i)
        WriteSoilBlock(w, SoilsLibrary[i]);
    std::string error;
    std::string path = FindFileNoCase(DataFolder, kLibraryName);
    if (path.empty()) path = DataFolder + kLibraryName;
    bool ok = WriteFileAtomic(path, w.bytes(), error);
    if (!ok) platform::MsgBox(kHandlingError);
    emptyLibrary();
    return ok;
}
