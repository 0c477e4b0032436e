// Fuzz target of the settings file and the soils library as the program
// reads them at start-up: from files in a data folder of its own, with the
// size cap and the keeping aside of an unreadable settings file.
//
// The first byte of the input chooses what is tried: bit 0 the settings file
// (else the soils library), bit 1 a file grown past the reader's size cap
// (the rest of it zeros), bit 2 earlier copies of unreadable settings files
// already kept aside, bit 3 the file's name in lower case. The rest is the
// file.
//
// The settings: a file that reads is left as it was, with no copy kept
// aside; one that does not is kept aside whole as RYN.INI.bad (the copies
// before it as .bad.1 and .bad.2, never more) and a file of the defaults
// written, which reads again. The soils library: reading
// never changes or adds a file, and gives at most the library's capacity of
// soils, every one within its limits. Nothing crashes or leaks, and no
// temporary file is left.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "fuzz/quiet.h"
#include "fuzz/scratch.h"
#include "input/soilslibrary.h"
#include "model/appstate.h"
#include "model/binio.h"
#include "model/projectlimits.h"
#include "model/settings.h"

namespace fs = std::filesystem;

namespace {

const std::string& Folder() { return ScratchFolder("datafiles"); }

std::string Slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

void Put(const std::string& path, const std::string& bytes, std::uintmax_t grownTo) {
    {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    if (grownTo > bytes.size()) fs::resize_file(path, grownTo);  // a sparse tail of zeros
}

std::set<std::string> Names() {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(Folder())) out.insert(e.path().filename().string());
    return out;
}

void Empty() {
    for (const auto& e : fs::directory_iterator(Folder())) fs::remove_all(e.path());
}

// 1 MiB is the settings reader's cap; the soils library's is its capacity.
constexpr std::uintmax_t kSettingsCap = 1u << 20;
constexpr std::uintmax_t kSoilsCap = kLibraryVersionBytes + std::uintmax_t(99) * kMaxLibrarySoils;

void SettingsCase(const std::string& bytes, bool grow, bool earlierCopies, bool lowerCase) {
    const std::string name = lowerCase ? "ryn.ini" : "RYN.INI";
    const std::string path = Folder() + name;
    Put(path, bytes, grow ? kSettingsCap + 1 : 0);
    const std::string before = Slurp(path);
    const std::string bad = Folder() + "RYN.INI.bad";
    if (earlierCopies) {
        Put(bad, "older 1", 0);
        Put(bad + ".1", "older 2", 0);
        Put(bad + ".2", "older 3", 0);
    }
    const bool reads = !grow && ParseSettingsText(bytes);
    SetSettingsDefaults();
    (void)ReadSettingsFile();
    const std::set<std::string> names = Names();
    if (reads) {
        // Read as it stands: untouched, nothing kept aside.
        if (Slurp(path) != before) std::abort();
        if (names.size() != (earlierCopies ? 4u : 1u)) std::abort();
    } else {
        // Kept aside whole, the earlier copies moved along, the oldest gone.
        if (Slurp(bad) != before) std::abort();
        if (earlierCopies && (Slurp(bad + ".1") != "older 1" || Slurp(bad + ".2") != "older 2")) std::abort();
        if (names.count("RYN.INI.bad.3")) std::abort();
        if (names.size() != (earlierCopies ? 4u : 2u)) std::abort();
        const std::string now = Slurp(Folder() + "RYN.INI");
        if (now != SettingsFileText()) std::abort();
        // The new file reads (its -1 of LargeCrossForm then reads as 1, so
        // the text settles after one more round).
        if (!ParseSettingsText(now)) std::abort();
        const std::string settled = SettingsFileText();
        if (!ParseSettingsText(settled) || SettingsFileText() != settled) std::abort();
    }
    for (const std::string& n : names)
        if (n.find(".tmp") != std::string::npos) std::abort();
}

void SoilsLibraryCase(const std::string& bytes, bool grow, bool lowerCase) {
    const std::string path = Folder() + (lowerCase ? "soils.lib" : "Soils.Lib");
    Put(path, bytes, grow ? kSoilsCap + 1 : 0);
    const std::string before = Slurp(path);
    ReadSoilsLibrary();
    if (Slurp(path) != before) std::abort();
    if (Names().size() != 1) std::abort();
    if (LibraryCount < 0 || LibraryCount > kMaxLibrarySoils) std::abort();
    if (SoilsLibrary.size() != std::size_t(LibraryCount) + 1) std::abort();
    for (std::size_t i = 1; i < SoilsLibrary.size(); ++i)
        if (!SoilValuesOutOfRange(SoilsLibrary[i]).empty()) std::abort();
    SoilsLibrary.assign(1, SoilRecord{});
    LibraryCount = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QuietBackend quiet;
    static bool installed = (platform::Install(&quiet), true);
    (void)installed;
    if (size < 1) return 0;
    DataFolder = Folder();
    Empty();
    const std::uint8_t mode = data[0];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    if (mode & 1)
        SettingsCase(bytes, mode & 2, mode & 4, mode & 8);
    else
        SoilsLibraryCase(bytes, mode & 2, mode & 8);
    Empty();
    return 0;
}
