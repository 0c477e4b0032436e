// Fuzz target of the custom sheet pile library reader, through the file in a
// data folder of its own: any bytes give a table of custom sections followed
// by the whole catalogue, in which every section either has every property
// within the limits of the section editor (and a finite second moment of
// area) or has the properties it cannot use marked missing; the usable
// sections write and read again to the same values; a file that is not a
// whole library is kept byte for byte as a ".bad" copy before it is written
// over; nothing crashes, leaks or reads outside its data.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/quiet.h"
#include "fuzz/scratch.h"
#include "model/appstate.h"
#include "model/catalogues.h"

namespace {

const std::string& Folder() { return ScratchFolder("custom"); }

void Put(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void CheckTable(std::size_t fileSize) {
    if (CustomSheetPileCount < 0) std::abort();
    if (fileSize >= 2 && std::size_t(CustomSheetPileCount) > (fileSize - 2) / kCustomSectionRecordBytes) std::abort();
    if (fileSize < 2 && CustomSheetPileCount != 0) std::abort();
    if (SheetPileCount != CustomSheetPileCount + kSheetPileCatalogueRows) std::abort();
    if (SheetPiles.size() != std::size_t(SheetPileCount) + 1) std::abort();
    if (SheetPiles[std::size_t(CustomSheetPileCount) + 1].Reference.trimmed() != "AU 14") std::abort();
    for (int i = 1; i <= CustomSheetPileCount; ++i) {
        const SheetPileSection& s = SheetPiles[std::size_t(i)];
        for (int b = 0; b < kCustomBoxCount; ++b) {
            const CustomBoxRules& r = CustomBoxInfo(b);
            if (s.MissingFields & r.field) continue;
            const double v = CustomBoxValue(s, b);
            if (!std::isfinite(v) || v < r.lower || v > r.upper) std::abort();
        }
        if (!(s.MissingFields & kSpFlatOfPan) && !(s.MissingFields & kSpWidthOfSingle) &&
            s.FlatOfPan > s.WidthOfSingle)
            std::abort();
        if (!(s.MissingFields & kSpInertia) && !(std::isfinite(s.Inertia) && s.Inertia >= 0 && s.Inertia < 1e12))
            std::abort();
        const char shape = s.ShapeType.data()[0], rolling = s.Rolling.data()[0];
        if (!(s.MissingFields & kSpShapeType) && shape != 'U' && shape != 'Z') std::abort();
        if (!(s.MissingFields & kSpRolling) && rolling != 'H' && rolling != 'C') std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QuietBackend quiet;
    static bool installed = (platform::Install(&quiet), true);
    (void)installed;
    DataFolder = Folder();
    const std::string path = DataFolder + kCustomLibraryName;
    Put(path, data, size);

    ReadCustomSectionFile();
    LoadSheetPileCatalogue();
    CheckTable(size);
    // Whole: a count that is not negative, leaves room for the catalogue and
    // matches the records exactly.
    const int count = size >= 2 ? static_cast<std::int16_t>(data[0] | (data[1] << 8)) : -1;
    const bool whole = count >= 0 && count <= 32767 - kSheetPileCatalogueRows &&
                       size == 2 + kCustomSectionRecordBytes * std::size_t(count);
    if (whole == !Catalogues.CustomLibrary.NotWhole.empty()) std::abort();

    // The sections read, written as the editor writes them and read again:
    // the same sections with the same values and the same missing marks.
    const std::vector<SheetPileSection> first(SheetPiles.begin() + 1,
                                              SheetPiles.begin() + 1 + CustomSheetPileCount);
    const std::vector<std::uint8_t> bytes = EncodeCustomSectionLibrary(first);
    std::string error, kept;
    if (!WriteCustomSectionFile(first, error, &kept)) std::abort();
    if (kept.empty() != whole) std::abort();
    if (!whole) {
        std::ifstream copy(kept, std::ios::binary);
        const std::vector<std::uint8_t> held((std::istreambuf_iterator<char>(copy)), std::istreambuf_iterator<char>());
        if (held != std::vector<std::uint8_t>(data, data + size)) std::abort();
    }
    ReadCustomSectionFile();
    LoadSheetPileCatalogue();
    CheckTable(bytes.size());
    if (std::size_t(CustomSheetPileCount) != first.size()) std::abort();
    for (std::size_t i = 0; i < first.size(); ++i) {
        const SheetPileSection& a = first[i];
        const SheetPileSection& b = SheetPiles[i + 1];
        if (a.MissingFields != b.MissingFields || a.Reference.str() != b.Reference.str()) std::abort();
        for (int k = 0; k < kCustomBoxCount; ++k) {
            const float x = CustomBoxValue(a, k), y = CustomBoxValue(b, k);
            if (!(x == y || (std::isnan(x) && std::isnan(y)))) std::abort();
        }
    }
    // Nothing but the library (and the copy kept) in the folder: no
    // temporary file left.
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(DataFolder)) ++files;
    if (files != (whole ? 1 : 2)) std::abort();
    std::vector<std::filesystem::path> left;
    for (const auto& e : std::filesystem::directory_iterator(DataFolder)) left.push_back(e.path());
    for (const auto& p : left) std::filesystem::remove(p);
    return 0;
}
