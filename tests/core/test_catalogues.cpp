/*
 * Checks the section tables of the program: sheet piles, rolled steel sections and circular hollow
 * sections. The sheet pile tests write a library of custom sections as raw bytes into a temporary
 * folder, read it, load the built-in catalogue behind it, and then look at the shared global table
 * and its counts. Rows are numbered from 1 in these tables and row 0 is a blank placeholder, so a
 * table's size is its count plus one. Because custom sections come first, each one moves the
 * built-in rows up by one, and the tests add that offset to the row numbers they look up. The
 * steel and tube tests need no folder: they load their tables and compare rows with fixed values,
 * with each other and with closed formulas.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "model/appstate.h"
#include "model/binio.h"
#include "model/catalogues.h"
#include "model/listtexts.h"
#include "platform/testing/scripted.h"

namespace fs = std::filesystem;

namespace {

// A data folder of its own for every test, removed afterwards.
class CatalogueTest : public ::testing::Test {
protected:
    // The tables and the data folder are globals, so each test starts from a known state: an empty
    // folder of its own, no custom sections, and a sheet pile table holding just the placeholder
    // row 0.
    void SetUp() override {
        // The process number and the test name together keep two test processes running at once
        // from sharing a folder.
        folder_ = fs::temp_directory_path() /
                  ("tarq_cat_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier process with the same number may have ended before its TearDown, so leftovers
        // are cleared first; a library found there would add custom rows to a test that expects
        // none.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // Saved before it is overwritten, since TearDown puts this value back for the tests that
        // run later in the same process.
        savedData_ = DataFolder;
        // The value ends in a slash, as do the other folders the tests assign.
        DataFolder = folder_.string() + "/";
        CustomSheetPileCount = 0;
        // One default section stands for row 0, so that the first real section lands at index 1.
        SheetPiles.assign(1, SheetPileSection{});
        SheetPileCount = 0;
    }
    // Leaves the globals as tests outside this fixture can use them: the former data folder, no
    // custom sections and the built-in catalogue loaded. The count is set to zero before the load
    // because the catalogue is placed after the custom rows.
    void TearDown() override {
        DataFolder = savedData_;
        fs::remove_all(folder_);
        CustomSheetPileCount = 0;
        SheetPiles.assign(1, SheetPileSection{});
        LoadSheetPileCatalogue();
    }
    // The order matters: the library is read first because its sections take the rows from 1, and
    // the catalogue then fills the rows behind them. With two custom sections the catalogue's
    // first row becomes number 3. A test calls this again after each change to the library file,
    // and said_ then holds just the outcome of the latest read.
    void Build() {
        said_ = ReadCustomSectionFile();
        LoadSheetPileCatalogue();
    }
    Diagnostics said_;  // what the last read of the library had to say
    // Opening the stream for output truncates an existing file, so a test can call this repeatedly
    // with the same name. Binary mode keeps a byte of value 10 from being turned into a line
    // ending on platforms that translate them.
    void WriteRaw(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream f(folder_ / name, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    fs::path folder_;
    // The data folder as it was before the test; folder_ is held separately, so a test may point
    // DataFolder elsewhere and the temporary folder is still removed.
    std::string savedData_;
};

// Library bytes written by hand, independent of the program's encoder.
void PutI16(std::vector<std::uint8_t>& b, int v) {
    // Low byte first, in two's complement: 2 becomes 02 00, -1 becomes FF FF and 32767 becomes FF
    // 7F. The damaged-library cases use this to store counts that no real list could have.
    b.push_back(std::uint8_t(v & 0xFF));
    b.push_back(std::uint8_t((v >> 8) & 0xFF));
}
// Copies the bit pattern through memcpy, which is defined behaviour where a pointer cast is not,
// and then emits the lowest byte first by shifting, so the result does not depend on the byte
// order of the machine. 275.0 has the pattern 43898000 and is written as 00 80 89 43.
void PutF32(std::vector<std::uint8_t>& b, float v) {
    std::uint32_t u;
    std::memcpy(&u, &v, 4);
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(u >> (8 * i)));
}
// One library record in plain values. The tests change single fields of a copy to make a record
// that is wrong in exactly one respect.
struct RawSection {
    const char* name;
    char shape, rolling;
    float yield, depth, width, flange, web, pan, weight, zel, zpl, inertia;
};
// Writes a record of 62 bytes: 20 for the name, one each for shape and rolling, and ten floats of
// 4 bytes. The offsets checked in the editor test depend on this order.
void PutSection(std::vector<std::uint8_t>& b, const RawSection& s) {
    std::string name = s.name;
    // Pads a short name with blanks and would cut a longer one, so the fields after it keep their
    // place.
    name.resize(20, ' ');
    b.insert(b.end(), name.begin(), name.end());
    b.push_back(std::uint8_t(s.shape));
    b.push_back(std::uint8_t(s.rolling));
    for (float v : {s.yield, s.depth, s.width, s.flange, s.web, s.pan, s.weight, s.zel, s.zpl, s.inertia})
        PutF32(b, v);
}
// The count is passed separately from the records and is not checked against them, so that a test
// can write a file whose header promises more or fewer sections than follow.
std::vector<std::uint8_t> Library(int count, const std::vector<RawSection>& sections) {
    std::vector<std::uint8_t> b;
    PutI16(b, count);
    for (const auto& s : sections) PutSection(b, s);
    return b;
}

// The last two numbers are the plastic modulus and the stored inertia. The zeros here and the
// 99999 in the next record are deliberately not the inertia that depth and elastic modulus give,
// which shows whether the loader computes it anew.
const RawSection kMine1{"My Z 1", 'Z', 'C', 275, 120, 300, 5, 5, 150, 50, 200, 0, 0};
const RawSection kMine2{"My U 2", 'U', 'H', 355, 400, 600, 10, 9, 250, 120, 1500, 1800, 99999};
const RawSection kMine3{"My Z 3", 'Z', 'H', 355, 300, 700, 9, 9, 300, 100, 1000, 1200, 0};

}  // namespace

// ------------------------------------------------------------ sheet piles

TEST_F(CatalogueTest, NoLibraryGivesTheCatalogueAlone) {
    Build();
    // 188 built-in rows plus the placeholder give 189 entries. str() keeps the blanks that pad a
    // reference to 20 characters, while trimmed() drops them, so the two forms are expected to
    // differ for the same row.
    EXPECT_EQ(CustomSheetPileCount, 0);
    EXPECT_EQ(SheetPileCount, 188);
    ASSERT_EQ(SheetPiles.size(), 189u);
    EXPECT_EQ(SheetPiles[1].Reference.str(), "AU 14               ");
    EXPECT_EQ(SheetPiles[188].Reference.trimmed(), "SP-4W");
    // A library holding only a zero count is the same as none.
    WriteRaw("CustomSSP.LIB", Library(0, {}));
    Build();
    EXPECT_EQ(CustomSheetPileCount, 0);
    EXPECT_EQ(SheetPileCount, 188);
    EXPECT_EQ(SheetPiles[1].Reference.trimmed(), "AU 14");
}

TEST_F(CatalogueTest, ReferenceRowsAndTheirComputedInertia) {
    Build();
    // Inertia = depth/10 x Zel/2, rounded half to even: 40.8 x 702.5 = 28662,
    // 44.7 x 1135 = 50734.5 -> 50734, 45 x 1167.5 = 52537.5 -> 52538,
    // 44.9 x 920 = 41308, 8.9 x 56 = 498.4 -> 498, 45 x 1000 = 45000,
    // 3.5 x 24.15 = 84.525 -> 85, 7.5 x 93 = 697.5 -> 698, 42 x 1350 = 56700.
    struct Row {
        int row;
        const char* name;
        const char* shape;
        const char* rolling;
        float v[10];  // yield, depth, width, flange, web, pan, weight, Zel, Zpl, inertia
    } rows[] = {
        {1, "AU 14", "U", "H", {270, 408, 750, 10, 8.3f, 303, 103.8f, 1405, 1663, 28662}},
        {5, "AU 23", "U", "H", {270, 447, 750, 13, 9.5f, 336, 136.1f, 2270, 2600, 50734}},
        {14, "PU 22+1", "U", "H", {270, 450, 600, 13.1f, 10, 297, 150.7f, 2335, 2735, 52538}},
        {44, "AZ 18-800", "Z", "H", {270, 449, 800, 8.5f, 8.5f, 428, 100.9f, 1840, 2135, 41308}},
        {86, "PAL 30 30", "Z", "C", {275, 89, 330, 3, 3, 260, 29.4f, 112, 0, 498}},
        {113, "Larssen 755", "U", "H", {355, 450, 750, 11.7f, 10, 338, 127.5f, 2000, 0, 45000}},
        {143, "Trench Sheet 3.4", "Z", "C", {235, 35, 175, 3.4f, 3.4f, 110, 32.9f, 48.3f, 0, 85}},
        {159, "Mabey M15", "Z", "C", {460, 75, 247, 6, 6, 175, 67.9f, 186, 0, 698}},
        {188, "SP-4W", "U", "H", {295, 420, 600, 18, 12, 490, 177, 2700, 0, 56700}},
    };
    // The values are compared exactly, not within a tolerance: the table must hold the same float
    // that the literal gives, and the inertia must be a whole number after rounding.
    for (const auto& r : rows) {
        const SheetPileSection& s = SheetPiles[std::size_t(r.row)];
        SCOPED_TRACE(r.name);
        EXPECT_EQ(s.Reference, r.name);
        EXPECT_EQ(s.ShapeType.str(), r.shape);
        EXPECT_EQ(s.Rolling.str(), r.rolling);
        // The order here must follow the order of the numbers in the rows above, because the loop
        // pairs them by index alone.
        const float got[10] = {s.DefaultYield, s.DepthOfPair,   s.WidthOfSingle, s.FlangeThickness,
                               s.WebThickness, s.FlatOfPan,     s.Weight,        s.ElasticModulus,
                               s.PlasticModulus, s.Inertia};
        for (int i = 0; i < 10; ++i) EXPECT_EQ(got[i], r.v[i]) << "field " << i;
        // A plastic modulus of 0, as for "PAL 30 30", does not count as missing; the row is
        // complete and its message is empty.
        EXPECT_EQ(s.MissingFields, 0);
        EXPECT_TRUE(SheetPileHasProperties(r.row));
        EXPECT_EQ(SheetPileMissingMessage(r.row), "");
    }
}

TEST_F(CatalogueTest, GroupsShareShapeRollingYieldAndWidth) {
    Build();
    // Rows first to last inclusive share a shape, a rolling and a yield. The plastic flag says
    // whether the group's rows are expected to have a plastic modulus above the elastic one.
    struct Group {
        int first, last;
        char shape, rolling;
        float yield;
        bool plastic;
    } groups[] = {
        {1, 6, 'U', 'H', 270, true},      {7, 20, 'U', 'H', 270, true},    {21, 43, 'U', 'H', 270, true},
        {44, 85, 'Z', 'H', 270, true},    {86, 95, 'Z', 'C', 275, false},  {96, 103, 'Z', 'C', 275, false},
        {104, 112, 'Z', 'C', 275, false}, {113, 128, 'U', 'H', 355, true}, {129, 142, 'Z', 'H', 355, true},
        {143, 144, 'Z', 'C', 235, false}, {145, 146, 'Z', 'C', 275, false}, {147, 150, 'Z', 'C', 275, false},
        {151, 153, 'Z', 'C', 275, false}, {154, 159, 'Z', 'C', 275, false}, {160, 160, 'Z', 'C', 460, false},
        {161, 162, 'Z', 'C', 460, false}, {163, 170, 'Z', 'C', 275, false}, {171, 174, 'Z', 'C', 270, false},
        {175, 188, 'U', 'H', 295, false},
    };
    // Rows whose yield differs from that of their group. Row 159, for instance, stands in the
    // group of 275 but has 460.
    const std::map<int, float> yieldExceptions = {{156, 355}, {158, 355}, {159, 460}, {166, 355}, {167, 235}};
    for (const auto& g : groups) {
        for (int r = g.first; r <= g.last; ++r) {
            const SheetPileSection& s = SheetPiles[std::size_t(r)];
            SCOPED_TRACE(s.Reference.trimmed());
            EXPECT_EQ(s.ShapeType.data()[0], g.shape);
            EXPECT_EQ(s.Rolling.data()[0], g.rolling);
            auto e = yieldExceptions.find(r);
            EXPECT_EQ(s.DefaultYield, e == yieldExceptions.end() ? g.yield : e->second);
            // There are three outcomes for the plastic modulus. Where none is given it is 0
            // without being flagged, and row 113 is such a row inside a group that otherwise has
            // values. Where it is flagged as missing nothing more is checked here. Where it is
            // present it must exceed the elastic modulus, as it does for a real cross-section.
            if (!g.plastic || r == 113) {
                EXPECT_EQ(s.PlasticModulus, 0.0f);
                EXPECT_FALSE(s.MissingFields & kSpPlasticModulus);
            } else if (!(s.MissingFields & kSpPlasticModulus)) {
                EXPECT_GT(s.PlasticModulus, s.ElasticModulus);
            }
        }
    }
    // Widths of one pile, where the groups fix them.
    auto width = [](int r) { return SheetPiles[std::size_t(r)].WidthOfSingle; };
    // The ranges are finer than the groups: rows 21 to 43 form one group above, yet 42 and 43 are
    // 400 wide where the rows before them are 600.
    for (int r = 1; r <= 6; ++r) EXPECT_EQ(width(r), 750);
    for (int r = 7; r <= 41; ++r) EXPECT_EQ(width(r), 600);
    EXPECT_EQ(width(42), 400);
    EXPECT_EQ(width(43), 400);
    for (int r = 44; r <= 49; ++r) EXPECT_EQ(width(r), 800);
    for (int r = 50; r <= 52; ++r) EXPECT_EQ(width(r), 750);
    for (int r = 53; r <= 56; ++r) EXPECT_EQ(width(r), 770);
    for (int r = 57; r <= 79; ++r) EXPECT_EQ(width(r), 700);
    for (int r = 80; r <= 82; ++r) EXPECT_EQ(width(r), 630);
    for (int r = 83; r <= 85; ++r) EXPECT_EQ(width(r), 580);
    for (int r = 129; r <= 142; ++r) EXPECT_EQ(width(r), 700);
    EXPECT_EQ(width(143), 175);
    EXPECT_EQ(width(145), 371);
    EXPECT_EQ(width(160), 260);
    EXPECT_EQ(width(161), 240);
    for (int r = 175; r <= 182; ++r) EXPECT_EQ(width(r), 400);
    for (int r = 183; r <= 185; ++r) EXPECT_EQ(width(r), 500);
    for (int r = 186; r <= 188; ++r) EXPECT_EQ(width(r), 600);
}

TEST_F(CatalogueTest, GuRowsRepeatThePuRows) {
    Build();
    // The two ranges lie 21 rows apart: 9 to 20 against 30 to 41. The missing flags are compared
    // as well as the values, so a gap in one range must be a gap in the other.
    for (int r = 9; r <= 20; ++r) {
        const SheetPileSection& pu = SheetPiles[std::size_t(r)];
        const SheetPileSection& gu = SheetPiles[std::size_t(r + 21)];
        SCOPED_TRACE(gu.Reference.trimmed());
        EXPECT_EQ(pu.DefaultYield, gu.DefaultYield);
        EXPECT_EQ(pu.DepthOfPair, gu.DepthOfPair);
        EXPECT_EQ(pu.WidthOfSingle, gu.WidthOfSingle);
        EXPECT_EQ(pu.FlangeThickness, gu.FlangeThickness);
        EXPECT_EQ(pu.WebThickness, gu.WebThickness);
        EXPECT_EQ(pu.FlatOfPan, gu.FlatOfPan);
        EXPECT_EQ(pu.Weight, gu.Weight);
        EXPECT_EQ(pu.ElasticModulus, gu.ElasticModulus);
        EXPECT_EQ(pu.PlasticModulus, gu.PlasticModulus);
        EXPECT_EQ(pu.Inertia, gu.Inertia);
        EXPECT_EQ(pu.MissingFields, gu.MissingFields);
    }
    // Row 35 is row 14, "PU 22+1", moved by 21, so it has the same rounded inertia: 45 x 1167.5 =
    // 52537.5, which goes to the even 52538.
    EXPECT_EQ(SheetPiles[35].Reference.trimmed(), "GU 23N");
    EXPECT_EQ(SheetPiles[35].Inertia, 52538);
}

TEST_F(CatalogueTest, RowsWithoutPublishedValuesAreRefusedByName) {
    Build();
    std::set<std::string> names;
    int complete = 0;
    // Splits the table into complete rows, whose divisors must be positive, and rows with a flag
    // set, whose message must name the section. The names are collected on the way.
    for (int r = 1; r <= SheetPileCount; ++r) {
        const SheetPileSection& s = SheetPiles[std::size_t(r)];
        names.insert(s.Reference.trimmed());
        if (s.MissingFields == 0) {
            ++complete;
            // Every value a calculation divides by is there.
            EXPECT_GT(s.DepthOfPair, 0) << r;
            EXPECT_GT(s.WidthOfSingle, 0) << r;
            EXPECT_GT(s.FlangeThickness, 0) << r;
            EXPECT_GT(s.WebThickness, 0) << r;
            EXPECT_GT(s.ElasticModulus, 0) << r;
            EXPECT_GT(s.Inertia, 0) << r;
        } else {
            EXPECT_NE(SheetPileMissingMessage(r).find(s.Reference.trimmed()), std::string::npos);
            // A value that is missing is held as zero, never as a guess.
            if (s.MissingFields & kSpDepthOfPair) {
                EXPECT_EQ(s.DepthOfPair, 0);
            }
            if (s.MissingFields & kSpElasticModulus) {
                EXPECT_EQ(s.ElasticModulus, 0);
            }
            // The inertia is computed from depth and elastic modulus, so the loss of either one
            // must flag the inertia too; otherwise a caller asking just for the inertia would get
            // a zero.
            if (s.MissingFields & (kSpDepthOfPair | kSpElasticModulus)) {
                EXPECT_TRUE(s.MissingFields & kSpInertia);
            }
        }
    }
    // Sections are found again by name after the table has shifted, so two rows with one name
    // would make that search ambiguous.
    EXPECT_EQ(names.size(), 188u);  // every row under its own name
    // Keeps the checks on complete rows from passing merely because no row reached them.
    EXPECT_GT(complete, 0);

    // "Larssen 703" (row 114) has no published values at all.
    const int larssen703 = 114;
    // ASSERT instead of EXPECT, because the checks that follow mean nothing if another section
    // stands at this number.
    ASSERT_EQ(SheetPiles[larssen703].Reference.trimmed(), "Larssen 703");
    EXPECT_FALSE(SheetPileHasProperties(larssen703));
    // The second argument limits the question to the given properties. The answer is still no
    // here, since the inertia itself is missing.
    EXPECT_FALSE(SheetPileHasProperties(larssen703, kSpInertia));
    const std::string msg = SheetPileMissingMessage(larssen703);
    EXPECT_NE(msg.find("\"Larssen 703\""), std::string::npos) << msg;
    EXPECT_NE(msg.find("depth of pair"), std::string::npos) << msg;
    EXPECT_NE(msg.find("elastic modulus"), std::string::npos) << msg;
    EXPECT_NE(msg.find("second moment of area"), std::string::npos) << msg;

    // A caller asking only for what it uses: "AU 16" lacks only its flat of pan.
    ASSERT_EQ(SheetPiles[2].Reference.trimmed(), "AU 16");
    // The result is a set of bits, and equality shows that this is the one bit set. The same row
    // is therefore refused when all properties are asked for and accepted when the caller names
    // just the ones it needs.
    EXPECT_EQ(SheetPileMissing(2), kSpFlatOfPan);
    EXPECT_TRUE(SheetPileHasProperties(2, kSpInertia | kSpDepthOfPair | kSpElasticModulus));
    EXPECT_EQ(SheetPileMissingMessage(2, kSpInertia), "");
    EXPECT_NE(SheetPileMissingMessage(2).find("flat of pan"), std::string::npos);

    // Numbers outside the table are refused too.
    EXPECT_FALSE(SheetPileHasProperties(0));
    // 189 is the first number past the 188 rows and 0 is the placeholder. The message gives the
    // number itself, as there is no reference to quote.
    EXPECT_FALSE(SheetPileHasProperties(189));
    EXPECT_NE(SheetPileMissingMessage(189).find("189"), std::string::npos);
}

// The web of a sheet pile from its dimensions, checked against the steel
// its weight gives (weight / 0.785 cm2/m at 7850 kg/m3). AU 14 (h 408,
// b 750, tf 10, tw 8.3, p 303, 103.8 kg/m2): rise 398, run 447, slant
// height hypot = 598.51 mm at atan(398 / 447) = 41.7 degrees; flanges and
// webs (303 x 10 + 8.3 x 598.51) / 750 x 10 = 106.64 cm2/m of 132.23.
// SP-4W (h 420, b 600, tf 18, tw 12, p 490, 177 kg/m2): rise 402, run 110,
// 416.78 mm at 74.7 degrees; (490 x 18 + 12 x 416.78) / 600 x 10 = 230.36
// cm2/m, more than the 225.48 its weight gives: those dimensions cannot all
// be right. Every other catalogue row with the values holds them.
TEST_F(CatalogueTest, WebAngleIsCheckedAgainstTheSectionsArea) {
    Build();
    // The calculation works on a section passed in, not on a row number, which lets the later
    // steps try changed copies without touching the table.
    const SheetPileWeb au14 = SheetPileWebOf(SheetPiles[1]);
    EXPECT_NEAR(au14.Length, 598.51, 0.01);
    EXPECT_NEAR(au14.AngleDegrees, 41.68, 0.01);
    EXPECT_NEAR(au14.AreaNeeded, 106.64, 0.01);
    EXPECT_NEAR(au14.AreaHeld, 132.23, 0.01);
    EXPECT_TRUE(au14.Usable());
    EXPECT_EQ(SheetPileWebProblem(SheetPiles[1]), "");

    const int sp4w = 188;
    ASSERT_EQ(SheetPiles[sp4w].Reference.trimmed(), "SP-4W");
    const SheetPileWeb w = SheetPileWebOf(SheetPiles[sp4w]);
    EXPECT_NEAR(w.Length, 416.78, 0.01);
    EXPECT_NEAR(w.AngleDegrees, 74.70, 0.01);
    EXPECT_NEAR(w.AreaNeeded, 230.36, 0.01);
    EXPECT_NEAR(w.AreaHeld, 225.48, 0.01);
    // The plates described by the dimensions need 230.36 cm2/m but the weight supplies 225.48, so
    // the web cannot be used although every value is present. The missing flags alone would not
    // reveal this.
    EXPECT_FALSE(w.Usable());
    const std::string problem = SheetPileWebProblem(SheetPiles[sp4w]);
    EXPECT_NE(problem.find("(74.7 degrees) would need 230.4 cm2/m"), std::string::npos) << problem;
    EXPECT_NE(problem.find("more than the 225.5 cm2/m"), std::string::npos) << problem;

    int checked = 0;
    for (int r = 1; r <= SheetPileCount; ++r) {
        const SheetPileSection& s = SheetPiles[std::size_t(r)];
        const SheetPileWeb web = SheetPileWebOf(s);
        // Rows lacking a value that the comparison needs have no verdict on the area and are
        // passed over.
        if (!web.AreaKnown) continue;
        ++checked;
        EXPECT_EQ(web.Usable(), r != sp4w) << s.Reference.trimmed() << " " << web.AreaNeeded << " of "
                                            << web.AreaHeld;
    }
    // Guards the loop above: if AreaKnown were false throughout, it would compare nothing and
    // still pass.
    EXPECT_GT(checked, 70);

    // A flat of pan as wide as the pile leaves the web no run; a weight too
    // small for the plates the dimensions describe fails the area.
    SheetPileSection s = SheetPiles[1];
    // The run of the web is width minus flat of pan. For this row it is 750 - 303 = 447; with the
    // pan set to 750 it is zero, and no slope can be worked out.
    s.FlatOfPan = 750;
    EXPECT_FALSE(SheetPileWebOf(s).HasRun);
    EXPECT_NE(SheetPileWebProblem(s).find("not less than the width of a single pile"), std::string::npos);
    // Starts again from the untouched row, so that the weight is the sole change. The area needed
    // depends on the dimensions and stays at 106.64, while the area held follows the weight.
    s = SheetPiles[1];
    s.Weight = 83.0f;  // 105.7 cm2/m, short of the 106.64 needed
    EXPECT_FALSE(SheetPileWebOf(s).Usable());
    s.Weight = 84.0f;  // 107.0 cm2/m
    EXPECT_TRUE(SheetPileWebOf(s).Usable());
}

// The lists mark every section that cannot be used as it stands, so that
// it is not picked unwarned, and say why; a missing plastic modulus is no
// mark (the design then works elastically).
TEST_F(CatalogueTest, SectionsThatCannotBeUsedAreMarkedInTheLists) {
    // A yield of 50 lies below the lower limit of 100, and the other values are usable, so the
    // mark on this entry comes from the yield alone.
    const RawSection leftOut{"Bad yield", 'U', 'H', 50, 400, 600, 10, 9, 250, 120, 1500, 1800, 0};
    WriteRaw("CustomSSP.LIB", Library(2, {kMine2, leftOut}));
    Build();
    struct Case {
        // The number in the list, written as 2 plus the catalogue row because the two custom
        // sections stand in front. "AU 14", row 1 of the catalogue, is entry 3 here.
        int entry;
        const char* text;
        const char* note;  // a part of the note, or nullptr for none
    } cases[] = {
        {1, "My U 2           (120.0Kg/m2)", nullptr},
        {2, "Bad yield *      (120.0Kg/m2)", "outside the limits of the custom section editor"},
        {2 + 1, "AU 14            (103.8Kg/m2)", nullptr},
        {2 + 2, "AU 16 *          (115.0Kg/m2)", "no value is known for its flat of pan"},
        {2 + 3, "AU 18 *          (118.0Kg/m2)", "no value is known for its flat of pan"},
        {2 + 8, "PU 12 10/10 *    (116.0Kg/m2)", "its flat of pan."},
        {2 + 68, "AZ 24-700N *     (128.0Kg/m2)", "its flat of pan."},  // no plastic modulus either
        {2 + 86, "PAL 30 30        (29.4Kg/m2)", nullptr},               // none published, none needed
        {2 + 92, "PAL 32 60 *      (0.0Kg/m2)", "depth of pair"},
        {2 + 176, "SP-2 *           (120.0Kg/m2)", "web thickness, flat of pan"},
        {2 + 188, "SP-4W *          (177.0Kg/m2)", "would need 230.4 cm2/m"},
    };
    // The text and the note are checked together: a marked entry must say why, and an unmarked one
    // must have an empty note. The mark uses up blanks of the padding, so the weight starts in the
    // same column either way.
    for (const Case& c : cases) {
        EXPECT_EQ(SheetPileListItemText(c.entry), c.text) << c.entry;
        const std::string note = SheetPileListNote(c.entry);
        if (c.note) {
            EXPECT_NE(note.find(c.note), std::string::npos) << c.entry << ": " << note;
        } else {
            EXPECT_EQ(note, "") << c.entry;
        }
    }
    // Every entry the lists mark is one the design or the drawings refuse.
    for (int i = 1; i <= SheetPileCount; ++i) {
        const std::string text = SheetPileListItemText(i);
        const SheetPileSection& s = SheetPiles[std::size_t(i)];
        // Marked: the mark stands straight after the reference, where an
        // unmarked entry has blanks.
        const bool marked = text != SheetPileListText(s.Reference.str(), s.Weight);
        if (marked) {
            // The padding, blanks or null characters, has to go before " *" can be appended;
            // otherwise the expected text would have the mark behind the blanks. For "AU 16" the
            // comparison covers the seven characters "AU 16 *".
            std::string name = s.Reference.str();
            while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
            EXPECT_EQ(text.compare(0, name.size() + 2, name + " *"), 0) << i << " " << text;
        }
        // The plastic modulus bit is masked out before the test, so a row lacking just that value
        // stays unmarked. The web check is a ground of its own: "SP-4W" has no flag set and is
        // marked because of it.
        const bool refused = (s.MissingFields & ~kSpPlasticModulus) != 0 || !SheetPileWebProblem(s).empty();
        EXPECT_EQ(marked, refused) << i << " " << text;
    }
    // Numbers just outside the table at both ends give an empty text, the placeholder row
    // included.
    EXPECT_EQ(SheetPileListItemText(0), "");
    EXPECT_EQ(SheetPileListItemText(SheetPileCount + 1), "");
}

TEST_F(CatalogueTest, TwoCustomSectionsComeFirst) {
    const auto bytes = Library(2, {kMine1, kMine2});
    // 2 bytes of count and two records of 62 bytes: 2 + 124 = 126. This confirms the hand-written
    // layout before the reader is tried on it.
    ASSERT_EQ(bytes.size(), 126u);
    WriteRaw("CustomSSP.LIB", bytes);
    Build();
    EXPECT_EQ(CustomSheetPileCount, 2);
    EXPECT_EQ(SheetPileCount, 190);
    ASSERT_EQ(SheetPiles.size(), 191u);
    EXPECT_EQ(SheetPiles[1].Reference.trimmed(), "My Z 1");
    EXPECT_EQ(SheetPiles[2].Reference.trimmed(), "My U 2");
    EXPECT_EQ(SheetPiles[3].Reference.trimmed(), "AU 14");
    EXPECT_EQ(SheetPiles[190].Reference.trimmed(), "SP-4W");
    // The catalogue row keeps its computed inertia after moving from 1 to 3, which shows that the
    // values travel with the name.
    EXPECT_EQ(SheetPiles[3].Inertia, 28662);
    const SheetPileSection& a = SheetPiles[1];
    EXPECT_EQ(a.ShapeType.str(), "Z");
    EXPECT_EQ(a.Rolling.str(), "C");
    EXPECT_EQ(a.DefaultYield, 275);
    EXPECT_EQ(a.DepthOfPair, 120);
    EXPECT_EQ(a.WidthOfSingle, 300);
    EXPECT_EQ(a.FlatOfPan, 150);
    EXPECT_EQ(a.Weight, 50);
    EXPECT_EQ(a.ElasticModulus, 200);
    EXPECT_EQ(a.PlasticModulus, 0);
    // Stored inertia 0 and 99999: both replaced by 12 x 100 = 1200 and 40 x 750 = 30000.
    EXPECT_EQ(SheetPiles[1].Inertia, 1200);
    // Without the replacement the stored 99999 would be used, more than three times the 30000 that
    // the depth of 400 and the modulus of 1500 give.
    EXPECT_EQ(SheetPiles[2].Inertia, 30000);
    EXPECT_EQ(SheetPiles[1].MissingFields, 0);
    EXPECT_EQ(SheetPiles[2].MissingFields, 0);
}

TEST_F(CatalogueTest, RebuildingAfterTheEditorMovesTheCatalogue) {
    WriteRaw("CustomSSP.LIB", Library(3, {kMine1, kMine2, kMine3}));
    Build();
    EXPECT_EQ(SheetPileCount, 191);
    // Three custom sections put the catalogue's first row at 4. The rest of the test depends on
    // that number becoming 3 once a section is deleted.
    EXPECT_EQ(SheetPiles[4].Reference.trimmed(), "AU 14");
    // The editor deletes the first of three and writes the library anew.
    std::string error;
    // The rows are copied into the argument before the file is written, and the table itself
    // changes only with the next Build.
    ASSERT_TRUE(WriteCustomSectionFile({SheetPiles[2], SheetPiles[3]}, error)) << error;
    Build();
    EXPECT_EQ(CustomSheetPileCount, 2);
    EXPECT_EQ(SheetPileCount, 190);
    EXPECT_EQ(SheetPiles[1].Reference.trimmed(), "My U 2");
    EXPECT_EQ(SheetPiles[2].Reference.trimmed(), "My Z 3");
    EXPECT_EQ(SheetPiles[3].Reference.trimmed(), "AU 14");

    // A project saved with "AU 14" as number 4 keeps its section by name.
    SheetPileMatch m = MatchSheetPile(4, "AU 14");
    EXPECT_TRUE(m.Found);
    // Found and Moved are separate answers: the name exists, but at another number than the stored
    // one, and Index gives the number to use from now on.
    EXPECT_TRUE(m.Moved);
    EXPECT_EQ(m.Index, 3);
    const std::string said = SheetPileMovedMessage("AU 14", 4, 3);
    EXPECT_NE(said.find("\"AU 14\""), std::string::npos);
    EXPECT_NE(said.find("3"), std::string::npos);
    EXPECT_NE(said.find("4"), std::string::npos);
    // Where it is still in place nothing moves.
    m = MatchSheetPile(3, "AU 14                ");
    // The stored name carries trailing blanks here and still matches, so the padding plays no part
    // in the comparison.
    EXPECT_TRUE(m.Found);
    EXPECT_FALSE(m.Moved);
    EXPECT_EQ(m.Index, 3);
    // A custom section deleted since: the stored number stands, not found.
    m = MatchSheetPile(1, "My Z 1");
    // Row 1 now holds "My U 2", so the returned Index alone does not show that the section is the
    // right one; a caller has to look at Found.
    EXPECT_FALSE(m.Found);
    EXPECT_EQ(m.Index, 1);
    // No stored name (older files): nothing to check against.
    m = MatchSheetPile(7, "");
    EXPECT_FALSE(m.Found);
    EXPECT_EQ(m.Index, 7);
    // A stored number beyond the table is matched by name as well.
    m = MatchSheetPile(400, "SP-4W");
    // 400 is far past the 190 rows. "SP-4W" is row 188 of the catalogue and comes after two custom
    // sections, hence 190.
    EXPECT_TRUE(m.Moved);
    EXPECT_EQ(m.Index, 190);

    // The editor closes without saving and no library exists: no custom entries.
    fs::remove(folder_ / "CustomSSP.LIB");
    // Removing a file that does not exist is no error for fs::remove, so both spellings can be
    // named without knowing which one the write left behind.
    fs::remove(folder_ / "CustomSSP.lib");
    Build();
    EXPECT_EQ(CustomSheetPileCount, 0);
    EXPECT_EQ(SheetPileCount, 188);
    EXPECT_EQ(SheetPiles[1].Reference.trimmed(), "AU 14");
}

// The number of sections taken is limited both by the count in the header and by the whole records
// that the file really holds. Whatever the file contains, the catalogue must follow complete,
// directly after the sections that were accepted.
TEST_F(CatalogueTest, DamagedLibrariesGiveOnlyWholeSections) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        int expectCustom;
    };
    std::vector<Case> cases;
    cases.push_back({"count -1", Library(-1, {kMine1, kMine2}), 0});
    // The header promises 32767 sections, but the bytes behind it hold (126 - 2) / 62 = 2, and
    // those two are used.
    cases.push_back({"count 32767, two records", Library(32767, {kMine1, kMine2}), 2});
    cases.push_back({"count -32768", Library(-32768, {kMine1}), 0});
    auto truncated = Library(3, {kMine1, kMine2, kMine3});
    // Keeps 156 bytes: the count, two whole records, and 30 of the 62 bytes of the third. The
    // incomplete record has to be dropped, not filled up with zeros.
    truncated.resize(2 + 62 * 2 + 30);
    cases.push_back({"third record cut short", truncated, 2});
    cases.push_back({"count only, no records", Library(2, {}), 0});
    // A single byte cannot hold the 16-bit count, so the file gives no sections, the same as the
    // empty file in the next case.
    cases.push_back({"one byte", {0x02}, 0});
    cases.push_back({"empty file", {}, 0});
    // The opposite mismatch: here the header is the smaller limit, and the second record, though
    // whole, is ignored.
    auto extra = Library(1, {kMine1, kMine2});
    cases.push_back({"fewer counted than held", extra, 1});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteRaw("CustomSSP.LIB", c.bytes);
        Build();
        EXPECT_EQ(CustomSheetPileCount, c.expectCustom);
        EXPECT_EQ(SheetPileCount, c.expectCustom + 188);
        // The size is asserted before the rows are indexed, as an index beyond the end of the
        // vector would be undefined behaviour instead of a failed test.
        ASSERT_EQ(SheetPiles.size(), std::size_t(SheetPileCount) + 1);
        if (c.expectCustom >= 1) {
            EXPECT_EQ(SheetPiles[1].Reference.trimmed(), "My Z 1");
        }
        if (c.expectCustom >= 2) {
            EXPECT_EQ(SheetPiles[2].Reference.trimmed(), "My U 2");
        }
        EXPECT_EQ(SheetPiles[std::size_t(c.expectCustom) + 1].Reference.trimmed(), "AU 14");
    }
}

TEST_F(CatalogueTest, UnusableCustomValuesAreFlagged) {
    RawSection bad = kMine1;
    // A NaN makes every ordered comparison false, so a check that only asks whether a value is
    // below the minimum or above the maximum would let it through. The expected flags show that
    // the depth is caught.
    bad.depth = std::nanf("");
    bad.zel = -5;
    bad.shape = 'X';
    RawSection huge = kMine2;
    // 3e38 is still a finite float, so a test for infinity would accept it. The inertia from these
    // two values, 3e37 x 1.5e38, is far beyond what a float can hold.
    huge.depth = 3e38f;
    huge.zel = 3e38f;
    WriteRaw("CustomSSP.LIB", Library(2, {bad, huge}));
    Build();
    // Sections with unusable values still take up their rows. They are flagged, not dropped, so
    // the numbers of the sections after them do not change.
    ASSERT_EQ(CustomSheetPileCount, 2);
    // Four flags come from three bad fields: the inertia is flagged as well because it would be
    // computed from the depth and the elastic modulus.
    EXPECT_EQ(SheetPileMissing(1), kSpDepthOfPair | kSpElasticModulus | kSpInertia | kSpShapeType);
    const std::string msg = SheetPileMissingMessage(1);
    EXPECT_NE(msg.find("\"My Z 1\""), std::string::npos) << msg;
    EXPECT_NE(msg.find("shape"), std::string::npos) << msg;
    // Depth and modulus far beyond what the section editor allows.
    EXPECT_EQ(SheetPileMissing(2), kSpDepthOfPair | kSpElasticModulus | kSpInertia);
    EXPECT_EQ(SheetPiles[3].Reference.trimmed(), "AU 14");
}

// A custom section is held to the limits of the section editor's boxes: a
// value outside them (an elastic modulus of 1e38, a flange of 1e38 mm, a
// yield of 50, a flat of pan wider than the pile) marks that property
// missing, so the design refuses the section by name instead of printing an
// absurd resistance. Values on the limits are used. One message names every
// section that cannot be used.
TEST_F(CatalogueTest, CustomValuesAreHeldToTheEditorsLimits) {
    struct Case {
        const char* what;
        // A pointer to a member selects the field that the case overwrites, so one loop can serve
        // all the fields of the record.
        float RawSection::*field;
        float value;
        // The exact set of flags expected, not a minimum: a case also fails if a property that is
        // still usable gets flagged.
        std::uint16_t missing;
    };
    // A bad value flags its own property and whatever depends on it. Depth and elastic modulus
    // bring the inertia with them, while flange, web, yield and weight stand alone. The largest
    // modulus, 100000 with a depth of 400, gives an inertia of 40 x 50000 = 2000000, which is
    // accepted.
    const Case cases[] = {
        {"elastic modulus 1e38", &RawSection::zel, 1e38f, kSpElasticModulus | kSpInertia},
        {"elastic modulus 100001", &RawSection::zel, 100001, kSpElasticModulus | kSpInertia},
        {"flange 1e38", &RawSection::flange, 1e38f, kSpFlangeThickness},
        {"flange 0.5", &RawSection::flange, 0.5f, kSpFlangeThickness},
        {"web 101", &RawSection::web, 101, kSpWebThickness},
        {"yield 50", &RawSection::yield, 50, kSpDefaultYield},
        {"yield 1001", &RawSection::yield, 1001, kSpDefaultYield},
        {"depth 2001", &RawSection::depth, 2001, kSpDepthOfPair | kSpInertia},
        // The flat of pan (250) is then wider than the pile as well.
        {"width 99", &RawSection::width, 99, kSpWidthOfSingle | kSpFlatOfPan},
        {"flat of pan 49", &RawSection::pan, 49, kSpFlatOfPan},
        {"flat of pan wider than the pile", &RawSection::pan, 601, kSpFlatOfPan},
        {"weight 0", &RawSection::weight, 0, kSpWeight},
        {"weight 1000.5", &RawSection::weight, 1000.5f, kSpWeight},
        {"plastic modulus -1", &RawSection::zpl, -1, kSpPlasticModulus},
        {"plastic modulus 1e6", &RawSection::zpl, 1e6f, kSpPlasticModulus},
        {"infinite web", &RawSection::web, INFINITY, kSpWebThickness},
        // On the limits: usable.
        {"yield 100", &RawSection::yield, 100, 0},
        {"depth 2000", &RawSection::depth, 2000, 0},
        {"flat of pan equal to the width", &RawSection::pan, 600, 0},
        {"plastic modulus 0 (none given)", &RawSection::zpl, 0, 0},
        {"elastic modulus 100000", &RawSection::zel, 100000, 0},
    };
    for (const Case& c : cases) {
        // A fresh copy for every case, so that a value changed earlier does not carry over into
        // the next one.
        RawSection r = kMine2;  // width 600
        r.*c.field = c.value;
        // The usable section stands first and must stay free of flags, which shows that a bad
        // record does not affect its neighbour.
        WriteRaw("CustomSSP.LIB", Library(2, {kMine3, r}));
        Build();
        ASSERT_EQ(CustomSheetPileCount, 2) << c.what;
        EXPECT_EQ(SheetPileMissing(1), 0) << c.what;
        EXPECT_EQ(SheetPileMissing(2), c.missing) << c.what;
        if (c.missing) {
            EXPECT_NE(SheetPileMissingMessage(2).find("\"My U 2\""), std::string::npos) << c.what;
        }
    }
}

TEST_F(CatalogueTest, OneMessageNamesTheSectionsThatCannotBeUsed) {
    // Set up before the library is read, so that a box opened during the read would show in its
    // messages.
    platform::testing::ScriptedBackend ui;
    RawSection a = kMine1, b = kMine2;
    // The first and the third section are spoilt and the one between them is usable. The text must
    // therefore join the two names and leave out the middle one, so it cannot simply list the
    // whole library.
    a.zel = 1e38f;
    b.flange = 1e38f;
    WriteRaw("CustomSSP.LIB", Library(3, {a, kMine3, b}));
    Build();
    // The reader opens no box: the one message comes back to the caller.
    EXPECT_TRUE(ui.Messages().empty());
    // Two sections are bad but one message is expected. The size is asserted because the next line
    // takes the first element.
    ASSERT_EQ(said_.size(), 1u);
    const std::string text = said_[0].text;
    EXPECT_NE(text.find("\"My Z 1\", \"My U 2\""), std::string::npos) << text;
    EXPECT_NE(text.find("CustomSSP.LIB"), std::string::npos) << text;
    EXPECT_EQ(text.find("My Z 3"), std::string::npos) << text;
    EXPECT_EQ(said_[0].icon, platform::Icon::Exclamation);
    EXPECT_EQ(said_[0].buttons, platform::Buttons::OK);
    // A library of usable sections says nothing.
    WriteRaw("CustomSSP.LIB", Library(2, {kMine1, kMine3}));
    Build();
    // The second Build replaces said_, so the message of the first library must not linger.
    EXPECT_TRUE(said_.empty());
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(CatalogueTest, LibraryIsFoundWhateverTheLetterCase) {
    // On a file system that tells letter cases apart, this name differs from the "CustomSSP.LIB"
    // of the other tests, so it is found only if the search ignores case.
    WriteRaw("customssp.lib", Library(1, {kMine3}));
    Build();
    EXPECT_EQ(CustomSheetPileCount, 1);
    EXPECT_EQ(SheetPiles[1].Reference.trimmed(), "My Z 3");
}

TEST_F(CatalogueTest, UnreadableLibraryKeepsTheSectionsAlreadyLoaded) {
    WriteRaw("CustomSSP.LIB", Library(1, {kMine2}));
    Build();
    ASSERT_EQ(CustomSheetPileCount, 1);
    // The file still exists but cannot be opened, which has to be told apart from having no
    // library: there the custom sections go, here they stay.
    fs::permissions(folder_ / "CustomSSP.LIB", fs::perms::none);
    // Tries to open the file after the permissions are gone. If that works, the condition under
    // test cannot be produced, and the test is skipped so that it does not fail for the wrong
    // reason.
    if (std::ifstream(folder_ / "CustomSSP.LIB")) GTEST_SKIP() << "run as the superuser, whom file permissions do not bind, so no file can be made unreadable";
    Build();
    // The failed read leaves row 1 alone, and loading the catalogue again must put its rows behind
    // it without doubling them: 1 + 188 = 189.
    EXPECT_EQ(CustomSheetPileCount, 1);
    EXPECT_EQ(SheetPileCount, 189);
    EXPECT_EQ(SheetPiles[1].Reference.trimmed(), "My U 2");
    EXPECT_EQ(SheetPiles[2].Reference.trimmed(), "AU 14");
}

TEST_F(CatalogueTest, EditorWritesTheLibraryWholeAndInPlace) {
    std::string error;
    // An empty list is a valid library: the file is then just the two bytes of the count.
    ASSERT_TRUE(WriteCustomSectionFile({}, error)) << error;
    EXPECT_EQ(fs::file_size(folder_ / "CustomSSP.lib"), 2u);

    // An existing library of another letter case is replaced, not doubled.
    fs::remove(folder_ / "CustomSSP.lib");
    WriteRaw("CUSTOMSSP.LIB", Library(1, {kMine1}));
    Build();
    ASSERT_EQ(CustomSheetPileCount, 1);
    // Two copies of a section that has been through the loader, so both hold the computed inertia
    // of 1200 and not the 0 of the raw record.
    std::vector<SheetPileSection> list = {SheetPiles[1], SheetPiles[1]};
    // The short name must come out of the file padded to 20 characters, which the bytes from 64 on
    // confirm.
    list[1].Reference = "Copy";
    ASSERT_TRUE(WriteCustomSectionFile(list, error)) << error;
    int files = 0;
    // Counts every entry in the folder, so a second library in another spelling or a temporary
    // file left by the write would be noticed.
    for (const auto& e : fs::directory_iterator(folder_)) {
        ++files;
        EXPECT_EQ(e.path().filename(), "CUSTOMSSP.LIB");
    }
    EXPECT_EQ(files, 1);
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile((folder_ / "CUSTOMSSP.LIB").string(), bytes, error));
    // Checked before the fixed offsets below are read, the last of which reaches to byte 84.
    ASSERT_EQ(bytes.size(), 2u + 62u * 2u);
    // Byte layout: count, then name at 2, shape at 22, rolling at 23, yield at 24.
    EXPECT_EQ(bytes[0], 2);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(std::string(bytes.begin() + 2, bytes.begin() + 22), "My Z 1              ");
    EXPECT_EQ(bytes[22], 'Z');
    EXPECT_EQ(bytes[23], 'C');
    float yield;
    std::memcpy(&yield, bytes.data() + 24, 4);
    EXPECT_EQ(yield, 275.0f);
    float inertia;
    // Inside a record the inertia follows 22 bytes of text and nine floats, at 22 + 36 = 58. With
    // the count in front it takes bytes 60 to 63, and the second name starts at 64.
    std::memcpy(&inertia, bytes.data() + 2 + 58, 4);
    EXPECT_EQ(inertia, 1200.0f);  // written as held
    EXPECT_EQ(std::string(bytes.begin() + 64, bytes.begin() + 84), "Copy                ");
    Build();
    EXPECT_EQ(CustomSheetPileCount, 2);
    EXPECT_EQ(SheetPiles[2].Reference.trimmed(), "Copy");

    // Without a data folder nothing is read or written.
    DataFolder.clear();
    Build();
    // The sections loaded a moment ago are gone. With no data folder the custom list is emptied,
    // unlike the case of a file that exists but cannot be read.
    EXPECT_EQ(CustomSheetPileCount, 0);
    EXPECT_FALSE(WriteCustomSectionFile(list, error));

    // A folder that does not exist: the write fails with a reason.
    DataFolder = (folder_ / "no such folder").string() + "/";
    // Emptied first, so that a text found afterwards can only come from this call.
    error.clear();
    EXPECT_FALSE(WriteCustomSectionFile(list, error));
    EXPECT_FALSE(error.empty());
}

// ------------------------------------------------------ rolled steel sections

namespace {

// Compares the given values by position with the order of the array below: dimensions first, then
// area and mass, then the values about each axis. The list may hold at most 13 values; a shorter
// one would leave the remaining fields unchecked.
void ExpectSteel(const SteelSection& s, const char* name, std::initializer_list<float> v) {
    SCOPED_TRACE(name);
    EXPECT_EQ(s.Name, name);
    const float got[13] = {s.Depth, s.Width, s.FlangeThickness, s.WebThickness, s.RootRadius, s.Area, s.Mass,
                           s.Ixx,   s.Zxx,   s.Sxx,             s.Iyy,          s.Zyy,        s.Syy};
    int i = 0;
    for (float e : v) {
        EXPECT_EQ(got[i], e) << "field " << i;
        ++i;
    }
}

// Leaves the name out, because it is meant for rows that hold one section under two names. The
// comparison is exact, so a difference in the last printed digit already counts as a difference.
bool SameValues(const SteelSection& a, const SteelSection& b) {
    return a.Depth == b.Depth && a.Width == b.Width && a.FlangeThickness == b.FlangeThickness &&
           a.WebThickness == b.WebThickness && a.RootRadius == b.RootRadius && a.Area == b.Area &&
           a.Mass == b.Mass && a.Ixx == b.Ixx && a.Zxx == b.Zxx && a.Sxx == b.Sxx && a.Iyy == b.Iyy &&
           a.Zyy == b.Zyy && a.Syy == b.Syy;
}

}  // namespace

TEST(RolledSections, CountsNamesAndEmptyRowZero) {
    LoadUCCatalogue();
    LoadUBCatalogue();
    EXPECT_EQ(UCSectionCount, 132);
    EXPECT_EQ(FrameUCSectionCount, 132);
    EXPECT_EQ(UBSectionCount, 215);
    // The sizes are asserted first since the fixed row numbers below index straight into the
    // vectors.
    ASSERT_EQ(UCSections.size(), 133u);
    ASSERT_EQ(FrameUCSections.size(), 133u);
    ASSERT_EQ(UBSections.size(), 216u);
    EXPECT_EQ(UCSections[0].Depth, 0);
    EXPECT_EQ(UBSections[0].Ixx, 0);
    EXPECT_EQ(UCSections[1].Name, "UC 152 x 152 x 23");
    EXPECT_EQ(FrameUCSections[1].Name, "UC 152 x 152 x 23");
    EXPECT_EQ(UBSections[1].Name, "UB 127 x 76 x 13");
    EXPECT_EQ(UCSections[50].Name, "UBP 305 x 305 x 95");
    EXPECT_EQ(UCSections[62].Name, "HD 260 x 93.0");
    EXPECT_EQ(UCSections[102].Name.str(), "HP 200 x 43         ");
    // These four names agree in their first 15 characters, up to the first digit of the last
    // number, with no blank after the second x. Only the characters after that tell them apart.
    for (int r : {104, 105, 106, 107}) EXPECT_EQ(UBSections[std::size_t(r)].Name.trimmed().substr(0, 15), "UB 920 x 420 x1");
    EXPECT_EQ(UBSections[104].Name, "UB 920 x 420 x1077");
    EXPECT_EQ(UBSections[196].Name, "HL 920 x 1077");
    EXPECT_EQ(UBSections[160].Name, "HE 100 AA");
    EXPECT_EQ(UBSections[200].Name, "HL 1000 AA");
    EXPECT_EQ(UBSections[215].Name, "HLZ 1100 D");
    // Family boundaries.
    EXPECT_EQ(UCSections[42].Name.trimmed().substr(0, 3), "UC ");
    EXPECT_EQ(UCSections[43].Name.trimmed().substr(0, 4), "UBP ");
    EXPECT_EQ(UCSections[60].Name.trimmed().substr(0, 3), "HD ");
    EXPECT_EQ(UCSections[132].Name.trimmed().substr(0, 3), "HP ");
    EXPECT_EQ(UBSections[136].Name.trimmed().substr(0, 3), "UB ");
    EXPECT_EQ(UBSections[137].Name, "IPE AA 80");
    EXPECT_EQ(UBSections[146].Name, "IPE A 270");
    EXPECT_EQ(UBSections[155].Name, "IPE 750 x 134");
    EXPECT_EQ(UBSections[184].Name, "HL 920 x 344");
    EXPECT_EQ(UBSections[212].Name, "HLZ 1100 A");
    // Sets drop duplicates, so a size equal to the number of rows proves that no name occurs twice
    // in its table.
    std::set<std::string> uc, ub;
    for (int r = 1; r <= 132; ++r) uc.insert(UCSections[std::size_t(r)].Name.str());
    for (int r = 1; r <= 215; ++r) ub.insert(UBSections[std::size_t(r)].Name.str());
    EXPECT_EQ(uc.size(), 132u);
    EXPECT_EQ(ub.size(), 215u);
}

TEST(RolledSections, ReferenceRows) {
    LoadUCCatalogue();
    LoadUBCatalogue();
    // The rows picked lie mainly at the edges of the name families, where a row lost or inserted
    // in the table would show as a shift.
    ExpectSteel(UCSections[1], "UC 152 x 152 x 23", {152.4f, 152.2f, 6.8f, 5.8f, 7.6f, 29.3f, 23, 1250, 164, 182, 399.9f, 52.6f, 80.2f});
    ExpectSteel(UCSections[42], "UC 356 x 406 x 1299", {600, 476, 140, 100, 15.4f, 1650, 1299, 754600, 25150, 33250, 254400, 10690, 16670});
    ExpectSteel(UCSections[43], "UBP 203 x 203 x 45", {200.2f, 205.9f, 9.5f, 9.5f, 10.2f, 57.2f, 44.9f, 4100, 409.6f, 458.9f, 1384, 134.4f, 206.1f});
    ExpectSteel(UCSections[50], "UBP 305 x 305 x 95", {303.7f, 308.7f, 13.3f, 13.3f, 15.2f, 120.9f, 94.9f, 20040, 1320, 1474, 6529, 423, 648});
    ExpectSteel(UCSections[60], "HD 260 x 54.1", {244, 260, 9.5f, 6.5f, 24, 69, 54.1f, 7981, 654.1f, 714.5f, 2788, 214.5f, 327.7f});
    ExpectSteel(UCSections[102], "HP 200 x 43", {200, 205, 9, 9, 10, 54.1f, 42.5f, 3888, 388.8f, 434.5f, 1294, 126.2f, 193.4f});
    ExpectSteel(UCSections[132], "HP 400 x 231", {372, 402, 26, 26, 15, 294, 231, 70260, 3777, 4312, 28200, 1403, 2158});
    ExpectSteel(UBSections[1], "UB 127 x 76 x 13", {127, 76, 7.6f, 4, 7.6f, 16.5f, 13, 473.4f, 74.6f, 84.2f, 55.7f, 14.7f, 22.6f});
    ExpectSteel(UBSections[50], "UB 533 x 210 x 92", {533.1f, 209.3f, 15.6f, 10.1f, 12.7f, 117.4f, 92.1f, 55230, 2072, 2360, 2389, 228.3f, 355.6f});
    ExpectSteel(UBSections[104], "UB 920 x 420 x1077", {1061, 451, 99.1f, 55, 19, 1372, 1077, 2377000, 44790, 53390, 152700, 6773, 10740});
    ExpectSteel(UBSections[137], "IPE AA 80", {78, 46, 4.2f, 3.2f, 5, 6.3f, 4.9f, 64.1f, 16.4f, 18.9f, 6.9f, 3, 4.7f});
    ExpectSteel(UBSections[146], "IPE A 270", {267, 135, 8.7f, 5.5f, 15, 39.2f, 30.7f, 4917, 368, 413, 358, 53, 82.3f});
    ExpectSteel(UBSections[155], "IPE 750 x 134", {750, 264, 15.5f, 12, 17, 171, 134, 150700, 4018, 4644, 4788, 362, 570});
    ExpectSteel(UBSections[160], "HE 100 AA", {91, 100, 5.5f, 4.2f, 12, 15.6f, 12.2f, 236.5f, 52, 58.4f, 92.1f, 18.4f, 28.4f});
    ExpectSteel(UBSections[184], "HL 920 x 344", {927, 418, 32, 19.3f, 19, 437.2f, 344, 645000, 13920, 15700, 39010, 1867, 2880});
    ExpectSteel(UBSections[200], "HL 1000 AA", {982, 400, 27.1f, 16.5f, 30, 377.6f, 296, 620300, 12630, 14260, 28960, 1448, 2243});
    ExpectSteel(UBSections[212], "HLZ 1100 A", {1075.4f, 458, 31, 20, 35, 500.8f, 393.1f, 983100, 18280, 20670, 47950, 2094, 3308});
    ExpectSteel(UBSections[215], "HLZ 1100 D", {1087.4f, 460, 37, 22, 35, 577.5f, 453.3f, 1165000, 21430, 24230, 58350, 2537, 3993});
}

TEST(RolledSections, SameSectionsUnderTwoNamesHoldTheSameValues) {
    LoadUCCatalogue();
    LoadUBCatalogue();
    for (int r = 1; r <= 132; ++r) {
        // The frame table must agree with the UC table row by row, in name as well as in values,
        // so that one row number means the same section in both.
        EXPECT_EQ(FrameUCSections[std::size_t(r)].Name, UCSections[std::size_t(r)].Name);
        EXPECT_TRUE(SameValues(FrameUCSections[std::size_t(r)], UCSections[std::size_t(r)])) << r;
    }
    auto uc = [](int r) -> const SteelSection& { return UCSections[std::size_t(r)]; };
    auto ub = [](int r) -> const SteelSection& { return UBSections[std::size_t(r)]; };
    const int ucRows[] = {31, 33, 35, 36, 37, 38, 39, 40};
    // Each entry is the UC row above it plus 59: 31 goes with 90 and 40 with 99.
    const int hdRows[] = {90, 92, 94, 95, 96, 97, 98, 99};
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(SameValues(uc(ucRows[i]), uc(hdRows[i]))) << uc(ucRows[i]).Name.trimmed();
    // The same offset of 59 applied to the rows left out above. They must differ, so a maintainer
    // should not make these pairs equal for the sake of uniformity.
    for (int r : {32, 34, 41, 42}) EXPECT_FALSE(SameValues(uc(r), uc(r + 59))) << r;
    EXPECT_TRUE(SameValues(uc(60), ub(168)));
    EXPECT_EQ(ub(168).Name, "HE 260 AA");
    EXPECT_TRUE(SameValues(uc(68), ub(171)));
    EXPECT_EQ(ub(171).Name, "HE 320 AA");
    // Three offsets are in use from here on. Rows 92 to 107 pair with 184 to 199, row 108 with
    // 200, and rows 112 to 120 with 201 to 209.
    for (int r = 92; r <= 107; ++r) EXPECT_TRUE(SameValues(ub(r), ub(r + 92))) << ub(r).Name.trimmed();
    EXPECT_TRUE(SameValues(ub(108), ub(200)));
    for (int r = 112; r <= 120; ++r) EXPECT_TRUE(SameValues(ub(r), ub(r + 89))) << ub(r).Name.trimmed();
    EXPECT_TRUE(SameValues(ub(135), ub(210)));
    EXPECT_TRUE(SameValues(ub(136), ub(211)));
}

TEST(RolledSections, PublishedPropertiesHangTogether) {
    // Every row, by closed forms on its own dimensions: mass = area x 7850 kg/m3
    // within the rounding of the tables, Zxx = Ixx / (h/2), Zyy = Iyy / (b/2),
    // plastic above elastic, and the section inside its outline.
    LoadUCCatalogue();
    LoadUBCatalogue();
    // Dimensions are in mm, areas in cm2 and moduli in cm3, so the half depth in cm is depth / 20.
    // For "UC 152 x 152 x 23", 1250 / (152.4 / 20) = 164.04 against 164 in the table. Each
    // tolerance joins a share of the value with a small fixed amount, which keeps it meaningful
    // for the lightest sections.
    auto check = [](const SteelSection& s) {
        SCOPED_TRACE(s.Name.trimmed());
        EXPECT_NEAR(s.Mass, s.Area * 0.785, 0.02 * s.Mass + 0.1);
        EXPECT_NEAR(s.Zxx, s.Ixx / (s.Depth / 20.0), 0.02 * s.Zxx + 0.5);
        EXPECT_NEAR(s.Zyy, s.Iyy / (s.Width / 20.0), 0.03 * s.Zyy + 0.5);
        EXPECT_GT(s.Sxx, s.Zxx);
        EXPECT_GT(s.Syy, s.Zyy);
        // The factor 100 turns cm2 into mm2. The first UC row has 2930 mm2 of steel in an outline
        // of 152.4 x 152.2 = 23195 mm2.
        EXPECT_LT(s.Area * 100, s.Depth * s.Width);
        EXPECT_GT(s.Ixx, s.Iyy);
    };
    for (int r = 1; r <= 132; ++r) check(UCSections[std::size_t(r)]);
    for (int r = 1; r <= 215; ++r) check(UBSections[std::size_t(r)]);
}

// ---------------------------------------------------- circular hollow sections

TEST(Tubes, NamesAndCount) {
    LoadTubeCatalogue();
    EXPECT_EQ(TubeSectionCount, 151);
    ASSERT_EQ(TubeSections.size(), 152u);
    EXPECT_EQ(TubeSections[0].Area, 0);
    // The name is built without needless decimals: 3.6 keeps its digit, while a wall of 5 in row 4
    // is written as "5" and not as "5.0".
    EXPECT_EQ(TubeSections[1].Name.str(), "CHS 114.3 x 3.6     ");
    EXPECT_EQ(TubeSections[4].Name, "CHS 139.7 x 5");
    EXPECT_EQ(TubeSections[31].Name, "CHS 273 x 6.3");
    EXPECT_EQ(TubeSections[57].Name, "CHS 457 x 10");
    EXPECT_EQ(TubeSections[151].Name, "CHS 1420 x 30.2");
    std::set<std::string> names;
    std::size_t longest = 0;
    for (int r = 1; r <= 151; ++r) {
        names.insert(TubeSections[std::size_t(r)].Name.trimmed());
        longest = std::max(longest, TubeSections[std::size_t(r)].Name.trimmed().size());
    }
    EXPECT_EQ(names.size(), 151u);
    // The longest name, such as "CHS 193.7 x 12.5", has 16 characters, so every name fits the
    // 20-character field uncut.
    EXPECT_EQ(longest, 16u);
    EXPECT_TRUE(names.count("CHS 193.7 x 12.5"));
    // Row boundaries of the diameters.
    EXPECT_EQ(TubeSections[63].Name, "CHS 457 x 40");
    EXPECT_EQ(TubeSections[64].Name, "CHS 508 x 9.5");
    EXPECT_EQ(TubeSections[103].Name, "CHS 914 x 30.2");
    EXPECT_EQ(TubeSections[146].Name, "CHS 1420 x 9.5");
}

TEST(Tubes, ComputedProperties) {
    LoadTubeCatalogue();
    // Hand values to five significant figures: A = pi/4 (D^2 - d^2), I = pi/64 (D^4 - d^4),
    // Z = I / (D/2), S = (D^3 - d^3) / 6, m = 7850 A.
    struct Row {
        // The results are in cm units though the names give mm. For the first row the bore is
        // 114.3 - 2 x 3.6 = 107.1, the area pi/4 x (13064.49 - 11470.41) = 1252.0 mm2 = 12.520
        // cm2, and the mass 12.520 x 0.785 = 9.828 kg/m.
        int row;
        const char* name;
        double area, mass, zxx, sxx, ixx;
    } rows[] = {
        {1, "CHS 114.3 x 3.6", 12.520, 9.8281, 33.593, 44.132, 191.98},
        {37, "CHS 273 x 25", 194.78, 152.90, 1108.2, 1542.8, 15127},
        {63, "CHS 457 x 40", 524.02, 411.35, 5030.6, 6976.9, 114950},
        {151, "CHS 1420 x 30.2", 1318.6, 1035.1, 44861, 58342, 3185100},
    };
    // Accepts half a unit in the fifth significant digit of the wanted value. For 12.520 the unit
    // is 0.001 and the tolerance 0.0005; for 3185100 they are 100 and 50. The wanted value must
    // not be zero, as its logarithm is taken.
    auto near5 = [](double got, double want) {
        const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(want))) - 4);
        return std::fabs(got - want) <= 0.5 * unit + 1e-9;
    };
    for (const auto& r : rows) {
        const TubeSection& s = TubeSections[std::size_t(r.row)];
        SCOPED_TRACE(r.name);
        EXPECT_EQ(s.Name, r.name);
        EXPECT_TRUE(near5(s.Area, r.area)) << s.Area;
        EXPECT_TRUE(near5(s.Mass, r.mass)) << s.Mass;
        EXPECT_TRUE(near5(s.Zxx, r.zxx)) << s.Zxx;
        EXPECT_TRUE(near5(s.Sxx, r.sxx)) << s.Sxx;
        EXPECT_TRUE(near5(s.Ixx, r.ixx)) << s.Ixx;
    }
    for (int r = 1; r <= 151; ++r) {
        const TubeSection& s = TubeSections[std::size_t(r)];
        // 1 cm2 of steel at 7850 kg/m3 weighs 0.785 kg per metre, so the ratio must be the same
        // for every tube whatever its size.
        EXPECT_NEAR(s.Mass / s.Area, 0.785, 1e-6) << r;
        EXPECT_GT(s.Sxx, s.Zxx) << r;
    }
}

// The yield strength of S275 and S355 by the thickness band of the product,
// as published (N/mm2): up to 16, 40, 63, 80, 100, 150, 200 and 250 mm,
// S275 275, 265, 255, 245, 235, 225, 215, 205 and S355 355, 345, 335, 325,
// 315, 295, 285, 275. Any other value is taken as given.
TEST(RolledSections, YieldStrengthFallsWithThickness) {
    // The cases sit on and just above the limits of the bands, and a limit belongs to the thinner
    // band: 16 mm still gives 355 while 16.1 mm gives 345. The last cases are grades without
    // bands, whose value comes back unchanged at any thickness.
    struct Case {
        float grade, thickness, yield;
    } cases[] = {
        {355, 6.8f, 355},  {355, 16, 355},   {355, 16.1f, 345}, {355, 17.5f, 345}, {355, 40, 345},
        {355, 40.1f, 335}, {355, 63, 335},   {355, 63.5f, 325}, {355, 80, 325},    {355, 80.1f, 315},
        {355, 100, 315},   {355, 100.1f, 295}, {355, 140, 295}, {355, 150, 295},   {355, 150.1f, 285},
        {355, 200.1f, 275}, {275, 16, 275},  {275, 17.5f, 265}, {275, 45, 255},    {275, 70, 245},
        {275, 99.1f, 235}, {275, 140, 225},  {275, 180, 215},  {275, 240, 205},
        {300, 140, 300},   {460, 50, 460},   {235, 50, 235},   {270, 30, 270},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RolledSteelYield(c.grade, c.thickness), c.yield) << c.grade << " at " << c.thickness;

    // A rolled section goes by its thicker element: UC 356 x 368 x 129 by its
    // 17.5 mm flange. A few UBP and HP rows have a web a tenth of a
    // millimetre thicker than the flange; in no row does that change the
    // band, so every row takes the yield of its flange.
    LoadUCCatalogue();
    ASSERT_EQ(UCSections[22].Name.trimmed(), "UC 356 x 368 x 129");
    EXPECT_EQ(RolledSteelThickness(UCSections[22]), 17.5f);
    // This overload takes the section and finds the thickness itself: 17.5 mm lies above 16, so
    // grade 355 drops to 345.
    EXPECT_EQ(RolledSteelYield(355, UCSections[22]), 345);
    for (int r = 1; r <= UCSectionCount; ++r) {
        const SteelSection& s = UCSections[std::size_t(r)];
        // Both banded grades are tried on every row, comparing the yield from the thicker element
        // with the yield from the flange alone.
        for (Single grade : {275.0f, 355.0f})
            EXPECT_EQ(RolledSteelYield(grade, s), RolledSteelYield(grade, s.FlangeThickness)) << r;
    }
    ASSERT_EQ(UCSections[47].Name.trimmed(), "UBP 254 x 254 x 85");
    EXPECT_EQ(RolledSteelThickness(UCSections[47]), 14.4f);  // web 14.4, flange 14.3
    SteelSection odd;
    // A made-up section whose web decides: 20 mm falls in the band from 16 to 40 and gives 345,
    // while the 12 mm flange alone would give 355. The rows of the table cannot show this
    // difference.
    odd.FlangeThickness = 12;
    odd.WebThickness = 20;
    EXPECT_EQ(RolledSteelYield(355, odd), 345);
}

TEST(Catalogues, StartUpLoadsEveryTable) {
    // This test does not use the fixture, so it saves and restores the data folder itself.
    const std::string saved = DataFolder;
    // A folder that does not exist stands for a first start without a custom library. The built-in
    // tables must load all the same.
    DataFolder = (fs::temp_directory_path() / "tarq_cat_no_such_folder").string() + "/";
    LoadSectionCatalogues();
    // Put back before the checks, so that the globals are in order whatever the checks find.
    DataFolder = saved;
    EXPECT_EQ(SheetPileCount, 188);
    EXPECT_EQ(UCSectionCount, 132);
    EXPECT_EQ(FrameUCSectionCount, 132);
    EXPECT_EQ(UBSectionCount, 215);
    EXPECT_EQ(TubeSectionCount, 151);
}
