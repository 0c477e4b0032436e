// Writes the seed corpus of the fuzz targets into a folder:
//   <folder>/projectfile/  valid project files of every version, generated
//                          field by field from the block layouts, and
//                          projects of plausible walls in the current
//                          layout, whose analysis reaches every step, each
//                          also with the project target's choices of wall
//                          type, report sections and drawings appended;
//   <folder>/settings/     settings files, whole, short and unusual;
//   <folder>/soilslibrary/ soils libraries: empty, whole, with an empty
//                          record, a short last record, a value not a number;
//   <folder>/datafiles/    the settings files and soils libraries again,
//                          each behind the data-file target's choice byte;
//   <folder>/customsections/ custom sheet pile libraries.
// The permissible stress table's seed is the installed table itself
// (scripts/fuzz.sh makes it).
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <cmath>
#include <limits>

#include "core/test_projectfile_gen.h"
#include "input/soilsgrid.h"
#include "model/binio.h"
#include "model/catalogues.h"
#include "model/records_io.h"
#include "model/defaults.h"
#include "model/projectfile.h"
#include "model/records.h"
#include "random_wall.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& p, const std::string& s) {
    std::ofstream f(p, std::ios::binary);
    f << s;
}
void Write(const fs::path& p, const std::vector<std::uint8_t>& b) {
    std::ofstream f(p, std::ios::binary);
    f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// A small, plausible project: one soil, an excavation, a prop.
ryngen::Values Plausible() {
    ryngen::Values v;
    v.pattern = false;
    v.Num("H.CoefficientMethod", 1);
    v.Num("G.PileLength", 10);
    v.Num("G.PileToeLevel", -10);
    v.Num("O.RequiredFos", 2);
    v.Num("O.LevelSpacing", 1);
    v.Num("O.FineLevelSpacing", 0.25);
    v.Num("M1.BulkDensity", 18);
    v.Num("M1.SaturatedDensity", 20);
    v.Num("M1.ActivePhi", 30);
    v.Num("M1.PassivePhi", 30);
    v.Num("M1.CiriaClass", 31);
    v.Num("M26.BulkDensity", 18);
    v.Num("M26.ActivePhi", 35);
    v.Num("M26.PassivePhi", 35);
    v.Num("S1.Type", 2);
    v.Num("S1.Level", -2);
    v.Num("S2.Type", 4);
    v.Num("S2.Level", -1);
    v.Num("S3.Type", 2);
    v.Num("S3.Level", -5);
    v.Num("P1.LoadFactor", 1.15);
    v.Num("L.LoadFactor", 1);
    return v;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz-seeds FOLDER\n");
        return 2;
    }
    const fs::path root = argv[1];
    fs::create_directories(root / "projectfile");
    fs::create_directories(root / "settings");
    fs::create_directories(root / "soilslibrary");

    const float versions[] = {1.5f,  1.99f, 2.0f,  2.01f, 2.02f, 2.05f, 2.12f, 2.13f, 2.2f, 2.21f,
                              3.21f, 3.22f, 4.99f, 5.0f,  5.04f, 5.07f, 5.12f, 5.25f, 5.26f, 5.27f,
                              5.5f,  5.99f, 6.0f,  6.05f, 6.06f, 6.08f, 7.0f};
    int n = 0;
    for (float v : versions) {
        char name[64];
        std::snprintf(name, sizeof name, "v%.2f-plain", static_cast<double>(v));
        Write(root / "projectfile" / name, ryngen::Build(v, Plausible(), 3, 1, 1));
        std::snprintf(name, sizeof name, "v%.2f-pattern", static_cast<double>(v));
        Write(root / "projectfile" / name, ryngen::Build(v, ryngen::Values{}, 2, 3, 2));
        n += 2;
    }
    Write(root / "projectfile" / "v6.08-empty", ryngen::Build(6.08f, Plausible(), 0, 0, 0));
    Write(root / "projectfile" / "v6.08-full", ryngen::Build(6.08f, ryngen::Values{}, 50, 25, 25));
    std::mt19937 rng(20261214);
    for (int i = 1; i <= 24; ++i) {
        RandomWall(rng, RandomWallMix{12, true, 3});
        char name[64];
        std::snprintf(name, sizeof name, "wall-%02d", i);
        Write(root / "projectfile" / name, ProjectFileBytes());
        ++n;
        // The same wall with the project target's choices appended: each
        // wall type in turn, the sections a new project leaves out turned
        // on, each drawing in turn as DXF, each cross-section view, and for
        // every third wall the other design code and lagging.
        std::vector<std::uint8_t> chosen = ProjectFileBytes();
        const std::uint8_t wallStep = static_cast<std::uint8_t>(i % 4);
        const std::uint8_t drawing = static_cast<std::uint8_t>(((i / 4) % 4) << 3 | (i % 3 == 0 ? 0xc0 : 0));
        const std::uint8_t view = static_cast<std::uint8_t>((i % 7) | (i % 2) << 3 | (i % 16) << 4);
        // From the sixth byte from the end: no tied wall page turned off;
        // the slip circle pages and the tied wall group on; the cofferdam
        // group, its plan and its frame layouts on; the view; the wall type
        // and the drawing.
        for (std::uint8_t b : {std::uint8_t{0x00}, std::uint8_t{0x7f}, std::uint8_t{0x28}, std::uint8_t{0x40}, view,
                               static_cast<std::uint8_t>(wallStep | drawing)})
            chosen.push_back(b);
        std::snprintf(name, sizeof name, "wall-%02d-chosen", i);
        Write(root / "projectfile" / name, chosen);
        ++n;
    }

    const std::string header = "[TARQ RYN]\r\n";
    const std::string defaults =
        header +
        "\"[LastUsedFile1.]\",\"\"\r\n\"[LastUsedFile2.]\",\"\"\r\n\"[LastUsedFile3.]\",\"\"\r\n"
        "\"[LastUsedFile4.]\",\"\"\r\n\"[UserNameLine1.]\",\"\"\r\n\"[UserNameLine2.]\",\"\"\r\n"
        "\"[PrinterFont...]\",\"Arial\"\r\n\"[LableBoldFlag.]\",\"-1\"\r\n\"[LeftMargin....]\",\"15\"\r\n"
        "\"[TopMargin.....]\",\"3\"\r\n\"[RightMargin...]\",\"3\"\r\n\"[BottomMargin..]\",\"3\"\r\n"
        "\"[LargeCrossForm]\",\"-1\"\r\n";
    Write(root / "settings" / "defaults", defaults);
    Write(root / "settings" / "short", defaults.substr(0, defaults.find("[TopMargin")));
    Write(root / "settings" / "no-line-14", defaults.substr(0, defaults.find("\"[LargeCrossForm]")));
    Write(root / "settings" / "unquoted",
          header + "a,C:\\X.RYN\nb,y\nc,\nd,z\ne,Site \"North\", Block\nf,x\"y\ng,Font\nh,1.5E1\ni,20\nj,1\nk,1\nl,1\nm,0\n");
    // Soils libraries.
    auto library = [](int soils, int emptyAt, bool nanAt2, std::size_t cut) {
        BinaryWriter w;
        w.F32(6.08f);
        for (int k = 1; k <= soils; ++k) {
            SoilRecord s;
            SetNewSoilDefaults(s);
            s.Description = "Soil " + std::to_string(k);
            s.ActivePhi = s.PassivePhi = 20.0f + static_cast<float>(k % 15);
            s.ActiveCohesion = s.PassiveCohesion = static_cast<float>(5 * (k % 4));
            s.CiriaClass = static_cast<Integer>(k % 3 == 0 ? 11 : 31);
            if (k == emptyAt) std::fill(s.Description.data(), s.Description.data() + 15, '\0');
            if (nanAt2 && k == 2) s.BulkDensity = std::numeric_limits<float>::quiet_NaN();
            WriteSoilBlock(w, s);
        }
        std::vector<std::uint8_t> b = w.bytes();
        b.resize(b.size() - std::min(cut, b.size()));
        return b;
    };
    Write(root / "soilslibrary" / "empty", library(0, 0, false, 0));
    Write(root / "soilslibrary" / "three", library(3, 0, false, 0));
    Write(root / "soilslibrary" / "twenty", library(20, 0, false, 0));
    Write(root / "soilslibrary" / "empty-record", library(4, 2, false, 0));
    Write(root / "soilslibrary" / "short-last", library(3, 0, false, 40));
    Write(root / "soilslibrary" / "not-a-number", library(3, 0, true, 0));
    // The same settings files and soils libraries as the data-file target
    // takes them: a first byte of choices, then the file.
    fs::create_directories(root / "datafiles");
    for (const auto& e : fs::directory_iterator(root / "settings")) {
        std::ifstream in(e.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        Write(root / "datafiles" / ("settings-" + e.path().filename().string()), std::string(1, '\x01') + text);
        Write(root / "datafiles" / ("settings-kept-" + e.path().filename().string()), std::string(1, '\x05') + text);
    }
    Write(root / "datafiles" / "settings-garbage", std::string("\x05[TARQ RYN]\r\n\"a\",\"\x01\xff\"\r\n"));
    for (const auto& e : fs::directory_iterator(root / "soilslibrary")) {
        std::ifstream in(e.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        Write(root / "datafiles" / ("soils-" + e.path().filename().string()), std::string(1, '\x00') + bytes);
    }
    // Custom sheet pile libraries: none, two usable sections, sections on
    // the editor's limits, one with absurd values, one cut short.
    fs::create_directories(root / "customsections");
    auto section = [](const char* name, float yield, float depth, float width, float flange, float pan, float zel) {
        SheetPileSection s;
        s.Reference = name;
        s.ShapeType = "U";
        s.Rolling = "H";
        s.DefaultYield = yield;
        s.DepthOfPair = depth;
        s.WidthOfSingle = width;
        s.FlangeThickness = flange;
        s.WebThickness = 9;
        s.FlatOfPan = pan;
        s.Weight = 120;
        s.ElasticModulus = zel;
        s.PlasticModulus = 0;
        return s;
    };
    const SheetPileSection usable = section("My U", 355, 400, 600, 10, 250, 1500);
    const SheetPileSection limits = section("Limits", 100, 2000, 100, 1, 100, 100000);
    const SheetPileSection absurd = section("Absurd", 355, 400, 600, 1e38f, 601, 1e38f);
    Write(root / "customsections" / "none", EncodeCustomSectionLibrary({}));
    Write(root / "customsections" / "two", EncodeCustomSectionLibrary({usable, limits}));
    Write(root / "customsections" / "absurd", EncodeCustomSectionLibrary({usable, absurd}));
    std::vector<std::uint8_t> cut = EncodeCustomSectionLibrary({usable, limits, usable});
    cut.resize(cut.size() - 20);
    Write(root / "customsections" / "cut-short", cut);
    std::printf("fuzz-seeds: %d project files, 4 settings files, 6 soils libraries and 4 custom section "
                "libraries in %s\n",
                n + 2, root.c_str());
    return 0;
}
