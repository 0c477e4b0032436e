// The permissible bending stress table file and the lookup in it, against
// the printed cells of BS 449-2 Tables 3a and 3b as transcribed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>
#include <map>
#include <sstream>
#include <tuple>

#include "cofferdam/frame_checks.h"
#include "cofferdam/steel449_table.h"
#include "model/appstate.h"
#include "platform/testing/scripted.h"

namespace fs = std::filesystem;

namespace {

// The table reader opens no message box: its diagnostics come back to the
// caller. ReadTable() fails a test on any box opened during the read, then
// shows the diagnostics as the window does, so that the scripted backend
// checks their texts and order.
void ReadTable(Integer grade) {
    auto& ui = static_cast<platform::testing::ScriptedBackend&>(platform::Current());
    const std::size_t before = ui.Messages().size();
    Diagnostics said;
    ReadPermissibleStressTable(grade, said);
    EXPECT_EQ(ui.Messages().size(), before) << "the table reader opened a message box itself";
    for (const Diagnostic& d : said) platform::MsgBox(d.text, d.buttons, d.icon, d.title);
}

const std::string kBuiltTable = TARQ_BUILD_DIR "/STEEL449.LIB";
// The printed cells as transcribed, one line each.
const std::string kPrinted = TARQ_SOURCE_DIR "/tools/data/bs449/pbc_tables.csv";

// (grade, l/ry, D/T) -> pbc, from the transcription.
std::map<std::tuple<std::string, int, int>, int> PrintedCells() {
    std::map<std::tuple<std::string, int, int>, int> cells;
    std::ifstream in(kPrinted);
    std::string line;
    std::getline(in, line);  // headings
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream s(line);
        std::string grade, a, b, c;
        if (!std::getline(s, grade, ',') || !std::getline(s, a, ',') || !std::getline(s, b, ',') ||
            !std::getline(s, c, ','))
            continue;
        cells[{grade, std::stoi(a), std::stoi(b)}] = std::stoi(c);
    }
    return cells;
}

class Steel449Test : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = DataFolder;
        dir_ = fs::temp_directory_path() / ("tarq-steel449-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        DataFolder = dir_.string() + "/";
    }
    void TearDown() override {
        DataFolder = saved_;
        std::error_code ec;
        fs::remove_all(dir_, ec);
        EXPECT_TRUE(backend.Unmet().empty()) << ::testing::PrintToString(backend.Unmet());
    }
    void InstallTable() {
        ASSERT_TRUE(fs::exists(kBuiltTable)) << kBuiltTable;
        fs::copy_file(kBuiltTable, dir_ / "STEEL449.LIB");
    }
    platform::testing::ScriptedBackend backend;
    fs::path dir_;
    std::string saved_;
};

TEST_F(Steel449Test, TheInstalledFileLoadsEitherGrade) {
    InstallTable();
    EXPECT_EQ(fs::file_size(dir_ / "STEEL449.LIB"), 792u);
    auto cells = PrintedCells();
    ASSERT_FALSE(cells.empty());
    // Heading 7 is l/ry 95, heading 4 D/T 20.
    struct Case {
        Integer grade;
        std::string printed;
    };
    for (const Case& c : {Case{0, "S275"}, Case{1, "S355"}, Case{43, "S275"}}) {
        ReadTable(c.grade);
        EXPECT_EQ(PermissibleTableLoaded, kTrue);
        EXPECT_EQ(PermissibleBendingTable[7][0], 95);
        EXPECT_EQ(PermissibleBendingTable[0][4], 20);
        EXPECT_EQ(PermissibleBendingTable[1][0], 0);
        EXPECT_EQ(PermissibleBendingTable[17][0], 300);
        EXPECT_EQ(PermissibleBendingTable[0][10], 50);
        EXPECT_EQ(PermissibleBendingTable[7][4], (cells[{c.printed, 95, 20}])) << c.grade;
        EXPECT_EQ(PermissibleBendingTable[17][10], (cells[{c.printed, 300, 50}])) << c.grade;
        EXPECT_EQ(PermissibleBendingTable[1][1], c.printed == "S275" ? 180 : 230);
    }
}

// Every printed cell, headings or not, comes back within 1 N/mm2 from the
// 17 x 10 table with its interpolation.
TEST_F(Steel449Test, LookupReproducesThePrintedCells) {
    InstallTable();
    auto cells = PrintedCells();
    ASSERT_GT(cells.size(), 600u);
    int compared = 0;
    for (const auto& [key, printed] : cells) {
        const auto& [grade, slenderness, dt] = key;
        ReadTable(grade == "S355" ? 1 : 0);
        Single pbc = 0;
        ASSERT_TRUE(LookupPermissibleBendingStress(static_cast<Single>(slenderness), static_cast<Single>(dt), pbc));
        EXPECT_NEAR(pbc, printed, 1.0) << grade << " l/ry " << slenderness << " D/T " << dt;
        ++compared;
    }
    EXPECT_EQ(compared, static_cast<int>(cells.size()));
}

// Cells that are not headings of the file, and values beyond the table:
// slenderness above 300 is taken as 300, D/T below 5 as 5 and above 50 as 50.
TEST_F(Steel449Test, LookupBetweenAndBeyondTheHeadings) {
    InstallTable();
    auto cells = PrintedCells();
    ReadTable(0);
    struct Case {
        Single slenderness, dt;
        int printedSlenderness, printedDt;
    };
    const Case cases[] = {{100, 20, 100, 20}, {180, 35, 180, 35}, {230, 45, 230, 45}, {400, 60, 300, 50},
                          {85, 3, 85, 5}};
    for (const Case& c : cases) {
        Single pbc = 0;
        ASSERT_TRUE(LookupPermissibleBendingStress(c.slenderness, c.dt, pbc));
        EXPECT_NEAR(pbc, (cells[{"S275", c.printedSlenderness, c.printedDt}]), 1.0) << c.slenderness << " " << c.dt;
    }
}

// A missing file, or one of the wrong size, gives the message naming the
// file read; nothing can be looked up and no file is made or changed.
TEST_F(Steel449Test, MissingOrShortFileGivesTheMessage) {
    backend.ExpectMessage("An error occured while loading data from file " + dir_.string() + "/STEEL449.LIB");
    ReadTable(0);
    EXPECT_EQ(PermissibleTableLoaded, 0);
    EXPECT_EQ(PermissibleBendingTable[5][5], 1);
    Single pbc = 0;
    EXPECT_FALSE(LookupPermissibleBendingStress(100, 20, pbc));
    EXPECT_TRUE(fs::is_empty(dir_));

    for (std::size_t size : {std::size_t(791), std::size_t(793), std::size_t(0)}) {
        {
            std::ofstream out(dir_ / "STEEL449.LIB", std::ios::binary | std::ios::trunc);
            out << std::string(size, '\x10');
        }
        backend.ExpectMessage("Please reinstall this file");
        ReadTable(1);
        EXPECT_EQ(PermissibleTableLoaded, 0) << size;
        EXPECT_EQ(fs::file_size(dir_ / "STEEL449.LIB"), size);
        EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
    }
}

// The file is kept from one read to the next, but any change to it is read:
// new values of the same size, a file removed, a good file put back.
TEST_F(Steel449Test, AChangedFileIsReadAgain) {
    InstallTable();
    ReadTable(0);
    ASSERT_EQ(PermissibleTableLoaded, kTrue);
    const Integer installed = PermissibleBendingTable[5][5];

    // The installed table with cell (5, 5) of the first grade one lower:
    // another usable table of the same size (the cell still falls along its
    // row and column).
    std::string cells;
    {
        std::ifstream in(dir_ / "STEEL449.LIB", std::ios::binary);
        cells.assign(std::istreambuf_iterator<char>(in), {});
    }
    const Integer changed = static_cast<Integer>(installed - 1);
    ASSERT_GE(changed, std::max(PermissibleBendingTable[5][6], PermissibleBendingTable[6][5]));
    cells[2 * (5 + 18 * 5)] = static_cast<char>(changed & 0xff);
    cells[2 * (5 + 18 * 5) + 1] = static_cast<char>((changed >> 8) & 0xff);
    {
        std::ofstream out(dir_ / "STEEL449.LIB", std::ios::binary | std::ios::trunc);
        out << cells;
    }
    // A later time of change than the first file's, whatever the clock's grain.
    fs::last_write_time(dir_ / "STEEL449.LIB", fs::last_write_time(dir_ / "STEEL449.LIB") + std::chrono::seconds(5));
    ReadTable(0);
    EXPECT_EQ(PermissibleTableLoaded, kTrue);
    EXPECT_EQ(PermissibleBendingTable[5][5], changed);

    fs::remove(dir_ / "STEEL449.LIB");
    backend.ExpectMessage("Please reinstall this file");
    ReadTable(0);
    EXPECT_EQ(PermissibleTableLoaded, 0);

    InstallTable();
    ReadTable(0);
    EXPECT_EQ(PermissibleTableLoaded, kTrue);
    EXPECT_EQ(PermissibleBendingTable[5][5], installed);
}

// A fresh data folder has no table: the one built beside the program is
// read, else the one an installation put in share/tarq-velmora next to its
// bin folder, without a message; a copy in the data folder comes first, and
// with none anywhere the message names the data folder's file. The message
// goes on to name every folder looked in, in order, up to the file read.
TEST_F(Steel449Test, AFreshDataFolderTakesTheTableSuppliedWithTheProgram) {
    const std::string savedProgram = ProgramFolder;
    const fs::path prefix = dir_ / "prefix";
    const fs::path bin = prefix / "bin";
    const fs::path share = prefix / "share" / "tarq-velmora";
    const fs::path data = dir_ / "data";
    fs::create_directories(bin);
    fs::create_directories(share);
    fs::create_directories(data);
    DataFolder = data.string() + "/";
    ProgramFolder = bin.string() + "/";

    // Only the installation's copy.
    fs::copy_file(kBuiltTable, share / "STEEL449.LIB");
    EXPECT_EQ(PermissibleStressFilePath(), (bin / ".." / "share" / "tarq-velmora" / "STEEL449.LIB").string());
    ReadTable(0);
    EXPECT_EQ(PermissibleTableLoaded, kTrue);
    EXPECT_EQ(PermissibleBendingTable[1][1], 180);

    // A copy beside the program comes before the installed one.
    fs::copy_file(kBuiltTable, bin / "steel449.lib");
    EXPECT_EQ(PermissibleStressFilePath(), (bin / "steel449.lib").string());
    ReadTable(1);
    EXPECT_EQ(PermissibleTableLoaded, kTrue);
    EXPECT_EQ(PermissibleBendingTable[1][1], 230);

    // The data folder's own copy comes first of all, even a damaged one.
    {
        std::ofstream out(data / "STEEL449.LIB", std::ios::binary);
        out << std::string(100, '\x10');
    }
    EXPECT_EQ(PermissibleStressFilePath(), (data / "STEEL449.LIB").string());
    const std::string reinstall = "An error occured while loading data from file " + (data / "STEEL449.LIB").string() +
                                  "\rPlease reinstall this file\rSTEEL449.LIB was looked for in:\r" + DataFolder;
    backend.ExpectMessage(reinstall, platform::Answer::OK, /*exact=*/true);
    ReadTable(0);
    EXPECT_EQ(PermissibleTableLoaded, 0);

    // None anywhere: the message names the file in the data folder, then the
    // data folder, the program's folder and the installation's share folder.
    fs::remove(data / "STEEL449.LIB");
    fs::remove(bin / "steel449.lib");
    fs::remove(share / "STEEL449.LIB");
    backend.ExpectMessage(reinstall + "\r" + ProgramFolder + "\r" + ProgramFolder + "../share/tarq-velmora",
                          platform::Answer::OK, /*exact=*/true);
    ReadTable(0);
    EXPECT_EQ(PermissibleTableLoaded, 0);
    ProgramFolder = savedProgram;
}

// A file of the right size is taken only when it is a table of the kind
// supplied: garbage, a stress of 32767 or below the table's least, a row or
// column that rises, headings out of order or short of the range the lookup
// needs, in either grade's block, all give the message and no stress.
TEST_F(Steel449Test, AFileOfTheRightSizeThatIsNotTheTableIsRefused) {
    InstallTable();
    std::vector<std::uint8_t> good;
    {
        std::ifstream in(dir_ / "STEEL449.LIB", std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_EQ(good.size(), 792u);
    ASSERT_TRUE(PermissibleStressBytesUsable(good.data(), good.size()));
    // Entry (i, j) of block b.
    auto set = [](std::vector<std::uint8_t>& bytes, int block, int i, int j, int v) {
        const std::size_t k = 396 * std::size_t(block) + 2 * (std::size_t(i) + 18 * std::size_t(j));
        bytes[k] = static_cast<std::uint8_t>(v & 0xff);
        bytes[k + 1] = static_cast<std::uint8_t>((v >> 8) & 0xff);
    };
    auto get = [](const std::vector<std::uint8_t>& bytes, int block, int i, int j) {
        const std::size_t k = 396 * std::size_t(block) + 2 * (std::size_t(i) + 18 * std::size_t(j));
        return static_cast<int>(static_cast<std::int16_t>(bytes[k] | (bytes[k + 1] << 8)));
    };
    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> spoil;
    };
    const Case cases[] = {
        {"garbage", [](std::vector<std::uint8_t>& b) { std::fill(b.begin(), b.end(), 0x10); }},
        {"a stress of 32767", [&](std::vector<std::uint8_t>& b) { set(b, 0, 7, 4, 32767); }},
        {"a stress above the grade's greatest", [&](std::vector<std::uint8_t>& b) { set(b, 1, 1, 1, 231); }},
        {"a stress of 0", [&](std::vector<std::uint8_t>& b) { set(b, 0, 17, 10, 0); }},
        {"a negative stress", [&](std::vector<std::uint8_t>& b) { set(b, 1, 9, 9, -120); }},
        {"a row that rises with D/T",
         [&](std::vector<std::uint8_t>& b) { set(b, 0, 9, 5, get(b, 0, 9, 4) + 1); }},
        {"a column that rises with slenderness",
         [&](std::vector<std::uint8_t>& b) { set(b, 1, 12, 3, get(b, 1, 11, 3) + 1); }},
        {"slenderness headings out of order", [&](std::vector<std::uint8_t>& b) { set(b, 0, 8, 0, 20); }},
        {"D/T headings out of order", [&](std::vector<std::uint8_t>& b) { set(b, 1, 0, 6, 9); }},
        {"slenderness headings ending short of 300", [&](std::vector<std::uint8_t>& b) { set(b, 0, 17, 0, 280); }},
        {"D/T headings starting above 5", [&](std::vector<std::uint8_t>& b) { set(b, 1, 0, 1, 8); }},
    };
    int written = 0;
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = good;
        c.spoil(bytes);
        EXPECT_FALSE(PermissibleStressBytesUsable(bytes.data(), bytes.size())) << c.what;
        {
            std::ofstream out(dir_ / "STEEL449.LIB", std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        // Each file a time of change of its own, so that it is read afresh.
        fs::last_write_time(dir_ / "STEEL449.LIB",
                            fs::last_write_time(dir_ / "STEEL449.LIB") + std::chrono::seconds(5 * ++written));
        for (Integer grade : {0, 1}) {
            backend.ExpectMessage("Please reinstall this file");
            ReadTable(grade);
            EXPECT_EQ(PermissibleTableLoaded, 0) << c.what;
            Single pbc = 0;
            EXPECT_FALSE(LookupPermissibleBendingStress(100, 20, pbc)) << c.what;
        }
    }
}

}  // namespace
