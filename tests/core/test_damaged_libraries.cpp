// The data folder's two libraries when they cannot be read whole: the custom
// sheet pile library and the soils library say so, take what they can, and
// are never written over: the file is kept as a numbered ".bad" copy first,
// or, when it cannot be kept, not written at all. A soils library change is
// written at once. tarq-analyse says so on standard error.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "analysis/programstate.h"
#include "design/customsections.h"
#include "input/soilsgrid.h"
#include "input/soilslibrary.h"
#include "model/appstate.h"
#include "model/binio.h"
#include "model/catalogues.h"
#include "model/records.h"
#include "model/records_io.h"
#include "platform/testing/scripted.h"
#include "shell_run.h"

namespace fs = std::filesystem;
using shelltest::Quote;

namespace {

using Bytes = std::vector<std::uint8_t>;

// ------------------------------------------------- files written by hand

void PutI16(Bytes& b, int v) {
    b.push_back(std::uint8_t(v & 0xFF));
    b.push_back(std::uint8_t((v >> 8) & 0xFF));
}
void PutF32(Bytes& b, float v) {
    std::uint32_t u;
    std::memcpy(&u, &v, 4);
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(u >> (8 * i)));
}
// One 62-byte custom section record: name (20), shape, rolling, ten singles.
void PutSection(Bytes& b, const std::string& name, float elastic) {
    std::string n = name;
    n.resize(20, ' ');
    b.insert(b.end(), n.begin(), n.end());
    b.push_back('U');
    b.push_back('H');
    // yield, depth, width, flange, web, flat of pan, weight, elastic, plastic, inertia
    for (float v : {355.f, 400.f, 600.f, 10.f, 9.f, 250.f, 120.f, elastic, 0.f, 0.f}) PutF32(b, v);
}
Bytes CustomLibrary(int count, int records) {
    Bytes b;
    PutI16(b, count);
    for (int i = 1; i <= records; ++i) PutSection(b, "Mine " + std::to_string(i), 1000.f * i);
    return b;
}
Bytes Cut(Bytes b, std::size_t size) {
    b.resize(size);
    return b;
}
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A soils library: the version, then 99-byte records.
SoilRecord NamedSoil(const std::string& name, Single passivePhi) {
    SoilRecord s;
    SetNewSoilDefaults(s);
    s.Description = name;
    s.ActivePhi = s.PassivePhi = passivePhi;
    return s;
}
Bytes SoilsFile(int soils) {
    BinaryWriter w;
    w.F32(6.08f);
    // Passive phi 40, 35, 30: the library's own order (descending).
    for (int i = 1; i <= soils; ++i) WriteSoilBlock(w, NamedSoil("Old " + std::to_string(i), 45.f - 5.f * i));
    return w.bytes();
}

void Put(const fs::path& p, const Bytes& b) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}
Bytes Get(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
// The text of the last message box, empty when there was none.
std::string LastMessage(const platform::testing::ScriptedBackend& ui) {
    return ui.Messages().empty() ? std::string() : ui.Messages().back().text;
}

// Reading a file fails while this lives, for the superuser too: the file is
// made unreadable (which binds other users) and no file handle is free (which
// binds everyone), so opening it fails.
class UnreadableWhileAlive {
public:
    explicit UnreadableWhileAlive(fs::path file) : file_(std::move(file)) {
        fs::permissions(file_, fs::perms::none);
        ::getrlimit(RLIMIT_NOFILE, &keep_);
        const int lowestFree = ::dup(2);
        ::close(lowestFree);
        struct rlimit none = keep_;
        none.rlim_cur = rlim_t(lowestFree);
        ::setrlimit(RLIMIT_NOFILE, &none);
    }
    ~UnreadableWhileAlive() {
        ::setrlimit(RLIMIT_NOFILE, &keep_);
        std::error_code ec;
        fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write, ec);
    }

private:
    fs::path file_;
    struct rlimit keep_ {};
};

// Files may grow to `bytes` at most while this lives (binds the superuser).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &keep_);
        signal_ = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = keep_;
        small.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &keep_);
        std::signal(SIGXFSZ, signal_);
    }

private:
    struct rlimit keep_ {};
    void (*signal_)(int) = nullptr;
};

class DamagedLibraries : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = shelltest::FreshFolder("tarq-damaged-libraries-" +
                                      std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        keepData_ = DataFolder;
        DataFolder = dir_.string() + "/";
        ResetProgramState(ResetKind::ProgramStart);
        Catalogues.CustomLibrary = CustomLibraryRead{};
        CustomSheetPileCount = 0;
        SheetPiles.assign(1, SheetPileSection{});
        LoadSheetPileCatalogue();
        SoilsLibraryFile = SoilsLibraryState{};
    }
    void TearDown() override {
        EXPECT_TRUE(ui_.Unmet().empty()) << (ui_.Unmet().empty() ? "" : ui_.Unmet()[0]);
        DataFolder = keepData_;
        Catalogues.CustomLibrary = CustomLibraryRead{};
        CustomSheetPileCount = 0;
        SheetPiles.assign(1, SheetPileSection{});
        LoadSheetPileCatalogue();
        SoilsLibraryFile = SoilsLibraryState{};
        ResetProgramState(ResetKind::ProgramStart);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path Custom() const { return dir_ / "CustomSSP.LIB"; }
    fs::path SoilsLib() const { return dir_ / "Soils.Lib"; }
    // The custom sections as the program starts or the editor closes.
    Diagnostics ReadCustom() {
        Diagnostics d = ReadCustomSectionFile();
        LoadSheetPileCatalogue();
        return d;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> n;
        for (const auto& e : fs::directory_iterator(dir_)) n.push_back(e.path().filename().string());
        std::sort(n.begin(), n.end());
        return n;
    }

    platform::testing::ScriptedBackend ui_;
    fs::path dir_;
    std::string keepData_;
};

// --------------------------------------------------- custom section library

struct DamagedCustom {
    const char* what;
    Bytes bytes;
    bool unreadable;
    int taken;           // sections read from it
    const char* reason;  // what the message says of it
};

std::vector<DamagedCustom> DamagedCustomLibraries() {
    // Garbage: "NO" as the count is 0x4F4E = 20302; 34 bytes hold no whole
    // record (32 bytes after the count, of 62).
    const std::string garbage = "NOT A LIBRARY OF SHEET PILES, TEXT";
    return {
        {"count -3, two valid records", CustomLibrary(-3, 2), false, 0,
         "it says it holds -3 sections but holds 2 whole section records."},
        // 94 = 2 + 62 + 30: one whole record and 30 bytes of the second.
        {"count 2 cut to 94 bytes", Cut(CustomLibrary(2, 2), 94), false, 1,
         "it says it holds 2 sections but holds 1 whole section records and part of another."},
        {"garbage", Text(garbage), false, 0,
         "it says it holds 20302 sections but holds 0 whole section records and part of another."},
        {"empty", {}, false, 0, "the file is empty."},
        {"one byte", {0x02}, false, 0, "the file is too short to hold its count of sections."},
        {"unreadable", CustomLibrary(2, 2), true, 0, " could not be read ("},
    };
}

// Read, the damaged library says so once and is left as it is; the editor's
// OK then keeps it as CustomSSP.LIB.bad, byte for byte, and writes the
// sections of the list: those taken from it and one added.
TEST_F(DamagedLibraries, ADamagedCustomLibraryIsSaidAndKeptBeforeTheEditorWritesItsList) {
    for (const DamagedCustom& c : DamagedCustomLibraries()) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        CustomSheetPileCount = 0;  // as the program starts
        SheetPiles.assign(1, SheetPileSection{});
        Put(Custom(), c.bytes);
        Diagnostics said;
        {
            std::unique_ptr<UnreadableWhileAlive> fail;
            if (c.unreadable) fail = std::make_unique<UnreadableWhileAlive>(Custom());
            said = ReadCustom();
        }
        ASSERT_EQ(said.size(), 1u);
        const std::string text = said[0].text;
        EXPECT_TRUE(Contains(text, "The custom sheet pile library " + Custom().string())) << text;
        EXPECT_TRUE(Contains(text, c.reason)) << text;
        EXPECT_TRUE(Contains(text, "it is then kept as " + Custom().string() + ".bad.")) << text;
        EXPECT_EQ(said[0].icon, platform::Icon::Exclamation);
        EXPECT_EQ(CustomSheetPileCount, c.taken);
        EXPECT_EQ(SheetPileCount, c.taken + 188);
        if (c.taken == 1) {
            EXPECT_EQ(SheetPiles[1].Reference.trimmed(), "Mine 1");
        }
        EXPECT_EQ(SheetPiles[std::size_t(c.taken) + 1].Reference.trimmed(), "AU 14");
        // Reading never writes.
        EXPECT_EQ(Get(Custom()), c.bytes);
        // The editor opens with the same words.
        EXPECT_TRUE(Contains(CustomLibraryProblems(), c.reason)) << CustomLibraryProblems();

        LoadCustomSectionEditor();
        CustomAddSection();
        ui_.ExpectMessage("The custom sheet pile library that could not be read whole has been kept as " +
                              Custom().string() + ".bad.\rThe new library holds the " + std::to_string(c.taken + 1) +
                              (c.taken == 0 ? " section" : " sections") + " of this list.",
                          platform::Answer::OK, true);
        ASSERT_TRUE(CustomSaveSections());
        EXPECT_EQ(Get(dir_ / "CustomSSP.LIB.bad"), c.bytes);
        // The new library: the count and 62 bytes a section.
        const Bytes now = Get(dir_ / "CustomSSP.lib");
        ASSERT_EQ(now.size(), 2u + 62u * unsigned(c.taken + 1));
        EXPECT_EQ(now[0], c.taken + 1);
        EXPECT_EQ(now[1], 0);
        const std::string added = "Custom " + std::to_string(c.taken + 1);
        EXPECT_EQ(std::string(now.end() - 62, now.end() - 62 + 20), added + std::string(20 - added.size(), ' '));
        EXPECT_EQ(Names(), (std::vector<std::string>{"CustomSSP.LIB.bad", "CustomSSP.lib"}));
        // Read whole now: nothing to say.
        EXPECT_TRUE(ReadCustom().empty());
        EXPECT_EQ(CustomSheetPileCount, c.taken + 1);
    }
}

// A library that cannot be read when the editor closes leaves the sections
// read before in the lists, and says so; OK then writes them, with the file
// that could not be read kept whole beside them.
TEST_F(DamagedLibraries, AnUnreadableCustomLibraryKeepsTheSectionsReadBefore) {
    const Bytes two = CustomLibrary(2, 2);
    Put(Custom(), two);
    ASSERT_TRUE(ReadCustom().empty());
    Diagnostics said;
    {
        UnreadableWhileAlive fail(Custom());
        said = ReadCustom();
    }
    ASSERT_EQ(said.size(), 1u);
    EXPECT_TRUE(Contains(said[0].text, " could not be read (")) << said[0].text;
    EXPECT_TRUE(Contains(said[0].text, "\rThe 2 custom sections read before are kept.\r")) << said[0].text;
    ASSERT_EQ(CustomSheetPileCount, 2);
    EXPECT_EQ(SheetPiles[2].Reference.trimmed(), "Mine 2");
    EXPECT_EQ(SheetPiles[3].Reference.trimmed(), "AU 14");

    LoadCustomSectionEditor();
    ui_.ExpectMessage("has been kept as " + Custom().string() + ".bad.\rThe new library holds the 2 sections");
    ASSERT_TRUE(CustomSaveSections());
    EXPECT_EQ(Get(dir_ / "CustomSSP.LIB.bad"), two);
    // The sections came from memory: the file's bytes but for the second
    // moment of area (offset 58 of a record), held as computed on reading:
    // depth 400 mm / 10 x elastic modulus / 2 = 20000 and 40000 cm4/m.
    Bytes expected = two;
    const float inertia[2] = {20000.f, 40000.f};
    for (int i = 0; i < 2; ++i) std::memcpy(expected.data() + 2 + 62 * i + 58, &inertia[i], 4);
    EXPECT_EQ(Get(dir_ / "CustomSSP.lib"), expected);
}

// The copies are numbered: a second damaged library kept moves the first
// copy on to ".bad.1", and a third the first to ".bad.2".
TEST_F(DamagedLibraries, EachDamagedCustomLibraryKeptMovesTheEarlierCopiesOn) {
    const Bytes first = CustomLibrary(-3, 2), second = Cut(CustomLibrary(2, 2), 94), third = {0x02};
    for (const Bytes* b : {&first, &second, &third}) {
        Put(Custom(), *b);
        ReadCustom();
        LoadCustomSectionEditor();
        ui_.ExpectMessage("has been kept as " + Custom().string() + ".bad.");
        ASSERT_TRUE(CustomSaveSections());
        fs::remove(dir_ / "CustomSSP.lib");
    }
    EXPECT_EQ(Get(dir_ / "CustomSSP.LIB.bad"), third);
    EXPECT_EQ(Get(dir_ / "CustomSSP.LIB.bad.1"), second);
    EXPECT_EQ(Get(dir_ / "CustomSSP.LIB.bad.2"), first);
}

// When the damaged library cannot be kept (its copies' names are taken by
// folders that cannot be moved over), nothing is written: the message says
// why and the file stays as it was. The editor stays open.
TEST_F(DamagedLibraries, ADamagedCustomLibraryThatCannotBeKeptIsNotWrittenOver) {
    const Bytes damaged = CustomLibrary(-3, 2);
    Put(Custom(), damaged);
    for (const char* name : {"CustomSSP.LIB.bad", "CustomSSP.LIB.bad.1", "CustomSSP.LIB.bad.2"}) {
        fs::create_directories(dir_ / name / "inside");
    }
    ReadCustom();
    LoadCustomSectionEditor();
    CustomAddSection();
    ui_.ExpectMessage("Error writing fileCustomSSP.lib\rPlease check defined sections.\rthe library " +
                      Custom().string() + ", which could not be read whole, could not be kept as " + Custom().string() +
                      ".bad (");
    EXPECT_FALSE(CustomSaveSections());
    EXPECT_TRUE(Contains(LastMessage(ui_), "), so it has not been written over.")) << LastMessage(ui_);
    EXPECT_EQ(Get(Custom()), damaged);
    EXPECT_EQ(Names(), (std::vector<std::string>{"CustomSSP.LIB", "CustomSSP.LIB.bad", "CustomSSP.LIB.bad.1",
                                                 "CustomSSP.LIB.bad.2"}));
}

// A write that fails after the damaged library was kept puts it back where
// it was, so that the sections taken from it are read again when the editor
// closes, and it is kept at the next save.
TEST_F(DamagedLibraries, AFailedWriteAfterKeepingPutsTheDamagedLibraryBack) {
    const Bytes damaged = Cut(CustomLibrary(2, 2), 94);
    Put(Custom(), damaged);
    ReadCustom();
    LoadCustomSectionEditor();
    CustomAddSection();
    {
        // Two sections need 2 + 2 x 62 = 126 bytes.
        FileSizeLimit limit(100);
        ui_.ExpectMessage("Error writing fileCustomSSP.lib\rPlease check defined sections.\r" +
                          (dir_ / "CustomSSP.lib").string() + " could not be written: ");
        EXPECT_FALSE(CustomSaveSections());
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"CustomSSP.LIB"}));
    EXPECT_EQ(Get(Custom()), damaged);
    ui_.ExpectMessage("has been kept as " + Custom().string() + ".bad.");
    ASSERT_TRUE(CustomSaveSections());
    EXPECT_EQ(Get(dir_ / "CustomSSP.LIB.bad"), damaged);
}

// The save failure keeps its own words and adds the file and the system's
// reason: here a library that is read-only (refused whoever runs the program).
TEST_F(DamagedLibraries, TheCustomLibrarySaveFailureNamesTheFileAndTheReason) {
    const Bytes whole = CustomLibrary(1, 1);
    Put(Custom(), whole);
    ASSERT_TRUE(ReadCustom().empty());
    fs::permissions(Custom(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    LoadCustomSectionEditor();
    CustomAddSection();
    ui_.ExpectMessage("Error writing fileCustomSSP.lib\rPlease check defined sections.\r" + Custom().string() +
                          " could not be written: the file is read-only.",
                      platform::Answer::OK, true);
    EXPECT_FALSE(CustomSaveSections());
    fs::permissions(Custom(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Get(Custom()), whole);
    // A library read whole is written over with no copy kept.
    ASSERT_TRUE(CustomSaveSections());
    EXPECT_EQ(Names(), (std::vector<std::string>{"CustomSSP.LIB"}));
    EXPECT_EQ(Get(Custom()).size(), 2u + 2 * 62u);
}

// tarq-analyse reads the library as the window does: it says so on standard
// error, designs as without the library (the project's catalogue section is
// found by name), ends with the design's status and writes nothing.
TEST_F(DamagedLibraries, TarqAnalyseSaysADamagedCustomLibraryOnStandardError) {
    const std::string analyse = std::string(TARQ_BUILD_DIR) + "/tarq-analyse";
    const std::string project = std::string(TARQ_SOURCE_DIR) + "/examples/cantilever-sand.ryn";
    if (!fs::exists(analyse) || !fs::exists(project)) GTEST_SKIP() << "no driver or example";
    const fs::path data = dir_ / "TARQ" / "RYN";
    fs::create_directories(data);
    auto run = [&] {
        return shelltest::Shell("XDG_DATA_HOME=" + Quote(dir_.string()) + " HOME=" + Quote(dir_.string()) + " " +
                                    Quote(analyse) + " " + Quote(project) + " --design",
                                shelltest::Stderr::Apart);
    };
    const shelltest::Output plain = run();
    ASSERT_EQ(plain.status, 0) << plain.err;
    for (const DamagedCustom& c : DamagedCustomLibraries()) {
        if (c.unreadable) continue;  // the driver's own reads cannot be made to fail from here
        SCOPED_TRACE(c.what);
        Put(data / "CustomSSP.LIB", c.bytes);
        const shelltest::Output r = run();
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(Contains(r.err, "The custom sheet pile library " + (data / "CustomSSP.LIB").string())) << r.err;
        EXPECT_TRUE(Contains(r.err, c.reason)) << r.err;
        // The message's lines are lines of the console.
        EXPECT_TRUE(Contains(r.err, ".\nThe file is kept as it is until the custom sections are next saved")) << r.err;
        EXPECT_EQ(r.text, plain.text);
        EXPECT_EQ(Get(data / "CustomSSP.LIB"), c.bytes);
        EXPECT_FALSE(fs::exists(data / "CustomSSP.LIB.bad"));
    }
}

// ------------------------------- what stands under the custom library's name

// A folder, a named pipe or a link that points nowhere under the library's
// name is the library that cannot be read, never passed over for another
// file: the reader says so (never waiting on the pipe), reading moves and
// writes nothing, and the editor's OK keeps the entry aside as
// CustomSSP.LIB.bad before it writes CustomSSP.lib, so that no second
// library stands beside the first. A link to a file is the file.
enum class LibraryEntry { Folder, Pipe, BrokenLink, LinkToFile };

const char* EntryName(LibraryEntry e) {
    switch (e) {
        case LibraryEntry::Folder: return "a folder";
        case LibraryEntry::Pipe: return "a named pipe";
        case LibraryEntry::BrokenLink: return "a link that points nowhere";
        case LibraryEntry::LinkToFile: return "a link to a file";
    }
    return "?";
}

// Makes the entry at `p`; a link names `target`.
void MakeEntry(LibraryEntry e, const fs::path& p, const fs::path& target) {
    switch (e) {
        case LibraryEntry::Folder: fs::create_directories(p / "inside"); break;
        case LibraryEntry::Pipe: ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0) << p; break;
        case LibraryEntry::BrokenLink:
        case LibraryEntry::LinkToFile: fs::create_symlink(target, p); break;
    }
}

// The entry at `p` is still what it was made.
void ExpectEntry(LibraryEntry e, const fs::path& p, const fs::path& target) {
    const fs::file_status st = fs::symlink_status(p);
    switch (e) {
        case LibraryEntry::Folder: EXPECT_TRUE(fs::is_directory(st) && fs::exists(p / "inside")) << p; break;
        case LibraryEntry::Pipe: EXPECT_TRUE(fs::is_fifo(st)) << p; break;
        case LibraryEntry::BrokenLink:
        case LibraryEntry::LinkToFile:
            EXPECT_TRUE(fs::is_symlink(st)) << p;
            if (fs::is_symlink(st)) {
                EXPECT_EQ(fs::read_symlink(p), target) << p;
            }
            break;
    }
}

// What the reader says of an entry it cannot read.
std::string CannotReadMessage(const fs::path& lib, const std::string& reason) {
    return "The custom sheet pile library " + lib.string() + " could not be read (" + reason +
           ").\rNone of its sections are in the section lists.\rThe file is kept as it is until the custom "
           "sections are next saved; it is then kept as " +
           lib.string() + ".bad.";
}

TEST_F(DamagedLibraries, WhatStandsUnderTheCustomLibrarysNameIsSaidAndNeverPassedOver) {
    ::alarm(60);  // a reader that waited on the pipe would never return
    for (LibraryEntry e : {LibraryEntry::Folder, LibraryEntry::Pipe, LibraryEntry::BrokenLink,
                           LibraryEntry::LinkToFile}) {
        SCOPED_TRACE(EntryName(e));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        CustomSheetPileCount = 0;  // as the program starts
        SheetPiles.assign(1, SheetPileSection{});
        const fs::path elsewhere = dir_ / "elsewhere";
        const fs::path target = elsewhere / "library";
        fs::create_directories(elsewhere);
        if (e == LibraryEntry::LinkToFile) Put(target, CustomLibrary(2, 2));
        MakeEntry(e, Custom(), target);

        const Diagnostics said = ReadCustom();
        if (e == LibraryEntry::LinkToFile) {
            // The file it names is the library, read and written through the link.
            EXPECT_TRUE(said.empty()) << said[0].text;
            ASSERT_EQ(CustomSheetPileCount, 2);
            LoadCustomSectionEditor();
            CustomAddSection();
            ASSERT_TRUE(CustomSaveSections());
            ExpectEntry(e, Custom(), target);
            EXPECT_EQ(Get(target).size(), 2u + 3 * 62u);
            EXPECT_EQ(Names(), (std::vector<std::string>{"CustomSSP.LIB", "elsewhere"}));
            EXPECT_TRUE(ReadCustom().empty());
            EXPECT_EQ(CustomSheetPileCount, 3);
            continue;
        }
        const std::string reason = e == LibraryEntry::BrokenLink
                                       ? "it is a link to " + target.string() + ", which does not exist"
                                       : std::string(kNotRegularFile);
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0].text, CannotReadMessage(Custom(), reason));
        EXPECT_EQ(said[0].icon, platform::Icon::Exclamation);
        EXPECT_EQ(CustomSheetPileCount, 0);
        EXPECT_EQ(SheetPiles[1].Reference.trimmed(), "AU 14");
        ExpectEntry(e, Custom(), target);
        EXPECT_EQ(Names(), (std::vector<std::string>{"CustomSSP.LIB", "elsewhere"})) << "reading writes nothing";
        // The editor opens with the same words.
        EXPECT_EQ(CustomLibraryProblems(), CannotReadMessage(Custom(), reason));

        LoadCustomSectionEditor();
        CustomAddSection();
        ui_.ExpectMessage("The custom sheet pile library that could not be read whole has been kept as " +
                              Custom().string() + ".bad.\rThe new library holds the 1 section of this list.",
                          platform::Answer::OK, true);
        ASSERT_TRUE(CustomSaveSections());
        ExpectEntry(e, dir_ / "CustomSSP.LIB.bad", target);
        EXPECT_EQ(Names(), (std::vector<std::string>{"CustomSSP.LIB.bad", "CustomSSP.lib", "elsewhere"}));
        EXPECT_EQ(Get(dir_ / "CustomSSP.lib").size(), 2u + 62u);
        EXPECT_TRUE(ReadCustom().empty());
        ASSERT_EQ(CustomSheetPileCount, 1);
        EXPECT_EQ(SheetPiles[1].Reference.trimmed(), "Custom 1");

        if (e == LibraryEntry::BrokenLink) {
            // The link's target returns: the library saved meanwhile is still
            // the one read; the old one is reached through the copy kept.
            Put(target, CustomLibrary(2, 2));
            EXPECT_TRUE(ReadCustom().empty());
            ASSERT_EQ(CustomSheetPileCount, 1);
            EXPECT_EQ(SheetPiles[1].Reference.trimmed(), "Custom 1");
            EXPECT_EQ(Get(dir_ / "CustomSSP.LIB.bad"), CustomLibrary(2, 2));
        }
    }
    ::alarm(0);
}

// A link whose target returns while the program runs is read whole at the
// next read (the editor closing), and then written through like any link.
TEST_F(DamagedLibraries, ACustomLibraryLinkWhoseTargetReturnsIsReadAtTheNextRead) {
    const fs::path target = dir_ / "away" / "library";
    fs::create_symlink(target, Custom());
    ASSERT_EQ(ReadCustom().size(), 1u);
    EXPECT_EQ(CustomSheetPileCount, 0);
    fs::create_directories(target.parent_path());
    Put(target, CustomLibrary(2, 2));
    EXPECT_TRUE(ReadCustom().empty());
    ASSERT_EQ(CustomSheetPileCount, 2);
    EXPECT_EQ(SheetPiles[2].Reference.trimmed(), "Mine 2");
    LoadCustomSectionEditor();
    CustomAddSection();
    ASSERT_TRUE(CustomSaveSections());
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Custom())));
    EXPECT_EQ(Get(target).size(), 2u + 3 * 62u);
    EXPECT_EQ(Names(), (std::vector<std::string>{"CustomSSP.LIB", "away"}));
}

// Spellings of the library's name that differ only in letter case: the one
// read and saved is "CustomSSP.LIB", else "CustomSSP.lib" (the editor's own
// name), else the first in byte order; the others are named at every read
// and never read, written or moved.
TEST_F(DamagedLibraries, OnlyOneSpellingOfTheCustomLibrarysNameIsReadAndSaved) {
    struct Case {
        const char* read;
        const char* other;
    } cases[] = {
        {"CustomSSP.LIB", "CustomSSP.lib"},
        {"CustomSSP.lib", "customssp.lib"},
        {"CUSTOMSSP.LIB", "customssp.lib"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.read);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Put(dir_ / c.read, CustomLibrary(1, 1));
        Put(dir_ / c.other, CustomLibrary(2, 2));
        const std::string others = "The data folder holds " + (dir_ / c.other).string() +
                                   " beside the custom sheet pile library " + (dir_ / c.read).string() +
                                   ", under a name that differs from it only in letter case.\rOnly " +
                                   (dir_ / c.read).string() +
                                   " is read, and the custom section editor saves to it; the other is left as it is.";
        const Diagnostics said = ReadCustom();
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0].text, others);
        EXPECT_EQ(CustomSheetPileCount, 1);
        EXPECT_EQ(CustomLibraryProblems(), others);
        LoadCustomSectionEditor();
        CustomAddSection();
        ASSERT_TRUE(CustomSaveSections());
        EXPECT_EQ(Get(dir_ / c.read).size(), 2u + 2 * 62u);
        EXPECT_EQ(Get(dir_ / c.other), CustomLibrary(2, 2));
        EXPECT_EQ(Names().size(), 2u);
        ASSERT_EQ(ReadCustom().size(), 1u);
        EXPECT_EQ(CustomSheetPileCount, 2);
    }
}

// What the old program left when the library was a broken link: the link and
// a "CustomSSP.lib" saved beside it. The link is the library (said, with the
// other file named); the editor's OK keeps the link aside and writes under
// its name, leaving the other file as it is.
TEST_F(DamagedLibraries, ABrokenLinkWithALibrarySavedBesideItIsSaidWithTheOther) {
    const fs::path target = dir_ / "away" / "library";
    fs::create_symlink(target, Custom());
    const fs::path beside = dir_ / "CustomSSP.lib";
    Put(beside, CustomLibrary(2, 2));
    const std::string others = "The data folder holds " + beside.string() +
                               " beside the custom sheet pile library " + Custom().string() +
                               ", under a name that differs from it only in letter case.\rOnly " + Custom().string() +
                               " is read, and the custom section editor saves to it; the other is left as it is.";
    const Diagnostics said = ReadCustom();
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[0].text,
              CannotReadMessage(Custom(), "it is a link to " + target.string() + ", which does not exist"));
    EXPECT_EQ(said[1].text, others);
    EXPECT_EQ(CustomSheetPileCount, 0);
    EXPECT_EQ(CustomLibraryProblems(), said[0].text + "\r" + others);

    LoadCustomSectionEditor();
    CustomAddSection();
    ui_.ExpectMessage("has been kept as " + Custom().string() + ".bad.");
    ASSERT_TRUE(CustomSaveSections());
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir_ / "CustomSSP.LIB.bad")));
    EXPECT_EQ(Get(Custom()).size(), 2u + 62u);
    EXPECT_EQ(Get(beside), CustomLibrary(2, 2));
    EXPECT_EQ(Names(), (std::vector<std::string>{"CustomSSP.LIB", "CustomSSP.LIB.bad", "CustomSSP.lib"}));
    const Diagnostics again = ReadCustom();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].text, others);
    EXPECT_EQ(CustomSheetPileCount, 1);
}

// tarq-analyse says the entry on standard error as the window does, designs
// as without the library and touches nothing; through a link to a file it
// reads the file and says nothing.
TEST_F(DamagedLibraries, TarqAnalyseSaysWhatStandsUnderTheCustomLibrarysName) {
    const std::string analyse = std::string(TARQ_BUILD_DIR) + "/tarq-analyse";
    const std::string project = std::string(TARQ_SOURCE_DIR) + "/examples/cantilever-sand.ryn";
    if (!fs::exists(analyse) || !fs::exists(project)) GTEST_SKIP() << "no driver or example";
    ::alarm(300);  // a driver that waited on the pipe would never return
    const fs::path data = dir_ / "TARQ" / "RYN";
    const fs::path lib = data / "CustomSSP.LIB";
    const fs::path target = dir_ / "elsewhere" / "library";
    auto run = [&] {
        return shelltest::Shell("XDG_DATA_HOME=" + Quote(dir_.string()) + " HOME=" + Quote(dir_.string()) + " " +
                                    Quote(analyse) + " " + Quote(project) + " --design",
                                shelltest::Stderr::Apart);
    };
    fs::create_directories(data);
    const shelltest::Output plain = run();
    ASSERT_EQ(plain.status, 0) << plain.err;
    for (LibraryEntry e : {LibraryEntry::Folder, LibraryEntry::Pipe, LibraryEntry::BrokenLink,
                           LibraryEntry::LinkToFile}) {
        SCOPED_TRACE(EntryName(e));
        fs::remove_all(lib);
        fs::remove_all(target.parent_path());
        fs::create_directories(target.parent_path());
        if (e == LibraryEntry::LinkToFile) Put(target, CustomLibrary(2, 2));
        MakeEntry(e, lib, target);
        const shelltest::Output r = run();
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.text, plain.text);
        if (e == LibraryEntry::LinkToFile) {
            EXPECT_FALSE(Contains(r.err, "custom sheet pile library")) << r.err;
        } else {
            const std::string reason = e == LibraryEntry::BrokenLink
                                           ? "it is a link to " + target.string() + ", which does not exist"
                                           : std::string(kNotRegularFile);
            EXPECT_TRUE(Contains(r.err, "The custom sheet pile library " + lib.string() + " could not be read (" +
                                            reason + ").\nNone of its sections are in the section lists.\n"))
                << r.err;
        }
        ExpectEntry(e, lib, target);
        EXPECT_FALSE(fs::exists(fs::symlink_status(data / "CustomSSP.LIB.bad")));
        EXPECT_FALSE(fs::exists(fs::symlink_status(data / "CustomSSP.lib")));
        if (e == LibraryEntry::BrokenLink) {
            // Its target returns: read, and nothing more said.
            Put(target, CustomLibrary(2, 2));
            const shelltest::Output back = run();
            EXPECT_EQ(back.status, 0) << back.err;
            EXPECT_FALSE(Contains(back.err, "custom sheet pile library")) << back.err;
            EXPECT_EQ(back.text, plain.text);
        }
    }
    ::alarm(0);
}

// ------------------------------------------------------------ soils library

struct DamagedSoils {
    const char* what;
    Bytes bytes;
    bool unreadable;
    int taken;
    const char* says;
};

std::vector<DamagedSoils> DamagedSoilsLibraries() {
    // 4 + 99 x 3 = 301 bytes whole; cut to 4 + 99 x 2 + 50 = 252.
    return {
        {"three soils, unreadable", SoilsFile(3), true, 0, "could not be read ("},
        {"three soils, the last cut short", Cut(SoilsFile(3), 252), false, 2,
         "incomplete soil record (50 of 99 bytes)"},
        // 28 bytes: a "version" and 24 bytes of no whole record.
        {"garbage", Text("This is not a soils library."), false, 0, "incomplete soil record (24 of 99 bytes)"},
        {"empty", {}, false, 0, "too short to hold its 4-byte version number"},
        {"one byte", {0x02}, false, 0, "too short to hold its 4-byte version number"},
    };
}

// A soils library that could not be read whole is left as it is; the first
// change (a soil copied from the project) is written at once, the old file
// first kept as Soils.Lib.bad byte for byte; the soils taken from it stay.
TEST_F(DamagedLibraries, ADamagedSoilsLibraryIsKeptBeforeTheFirstChangeIsWritten) {
    for (const DamagedSoils& c : DamagedSoilsLibraries()) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        SoilsLibraryFile = SoilsLibraryState{};
        Put(SoilsLib(), c.bytes);
        ui_.ExpectMessage(c.says);
        {
            std::unique_ptr<UnreadableWhileAlive> fail;
            if (c.unreadable) fail = std::make_unique<UnreadableWhileAlive>(SoilsLib());
            ReadSoilsLibrary();
        }
        const std::string said = LastMessage(ui_);
        EXPECT_TRUE(Contains(said, "it is then kept as " + SoilsLib().string() + ".bad") ||
                    Contains(said, "it is first kept as " + SoilsLib().string() + ".bad."))
            << said;
        EXPECT_EQ(LibraryCount, c.taken);
        LibraryModified = kFalse;  // as the window's start-up leaves it
        EXPECT_EQ(Get(SoilsLib()), c.bytes);

        // A stratum of passive phi 20 copied to the library: last in its order.
        ProjectHeader.SoilCount = 1;
        Soils[1] = NamedSoil("New clay", 20);
        Soils[1].TopLevel = 0;
        ui_.ExpectMessage("The soils library file " + SoilsLib().string() +
                              " could not be read whole when the program started: it has been kept as " +
                              SoilsLib().string() + ".bad.\rThe library file " + SoilsLib().string() + " now holds the " +
                              std::to_string(c.taken + 1) + (c.taken == 0 ? " soil" : " soils") +
                              " of the library grid.",
                          platform::Answer::OK, true);
        ASSERT_TRUE(CopySoilToLibrary(1));
        EXPECT_EQ(LibraryModified, kTrue);
        EXPECT_EQ(Get(dir_ / "Soils.Lib.bad"), c.bytes);
        const Bytes now = Get(SoilsLib());
        ASSERT_EQ(now.size(), 4u + 99u * unsigned(c.taken + 1));
        // Description at offset 4 of the last record.
        EXPECT_EQ(std::string(now.end() - 99 + 4, now.end() - 99 + 4 + 8), "New clay");
        if (c.taken == 2) {
            EXPECT_EQ(std::string(now.begin() + 4 + 4, now.begin() + 4 + 4 + 5), "Old 1");
        }

        // Later changes write over the new file alone.
        ui_.ExpectMessage("The highlighted library soil\rwill be permanently deleted ?", platform::Answer::OK, true);
        SoilsGridFocus = 2;
        DeleteSoil(0, c.taken + 1, nullptr);
        EXPECT_EQ(Get(SoilsLib()).size(), 4u + 99u * unsigned(c.taken));
        EXPECT_EQ(Get(dir_ / "Soils.Lib.bad"), c.bytes);
        EXPECT_EQ(Names(), (std::vector<std::string>{"Soils.Lib", "Soils.Lib.bad"}));
    }
}

// A change is on disk at once, without waiting for the end of the run.
TEST_F(DamagedLibraries, ASoilsLibraryChangeIsWrittenAtOnce) {
    Put(SoilsLib(), SoilsFile(2));
    ReadSoilsLibrary();
    ASSERT_EQ(LibraryCount, 2);
    LibraryModified = kFalse;
    ProjectHeader.SoilCount = 1;
    Soils[1] = NamedSoil("Chalk", 50);
    ASSERT_TRUE(CopySoilToLibrary(1));
    // Passive phi 50 sorts first: Chalk, Old 1 (40), Old 2 (35).
    Bytes now = Get(SoilsLib());
    ASSERT_EQ(now.size(), 4u + 3 * 99u);
    EXPECT_EQ(std::string(now.begin() + 8, now.begin() + 13), "Chalk");
    EXPECT_EQ(std::string(now.begin() + 8 + 99, now.begin() + 13 + 99), "Old 1");
    EXPECT_EQ(std::string(now.begin() + 8 + 198, now.begin() + 13 + 198), "Old 2");
    ui_.ExpectMessage("will be permanently deleted ?", platform::Answer::OK);
    SoilsGridFocus = 2;
    DeleteSoil(0, 2, nullptr);  // Old 1
    now = Get(SoilsLib());
    ASSERT_EQ(now.size(), 4u + 2 * 99u);
    EXPECT_EQ(std::string(now.begin() + 8 + 99, now.begin() + 13 + 99), "Old 2");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Soils.Lib"}));
}

// When the unread file cannot be kept, no change is written over it, at the
// change or at the end of the run; the message says why.
TEST_F(DamagedLibraries, AnUnreadSoilsLibraryThatCannotBeKeptIsNeverWrittenOver) {
    const Bytes three = SoilsFile(3);
    Put(SoilsLib(), three);
    for (const char* name : {"Soils.Lib.bad", "Soils.Lib.bad.1", "Soils.Lib.bad.2"})
        fs::create_directories(dir_ / name / "inside");
    ui_.ExpectMessage("could not be read (");
    {
        UnreadableWhileAlive fail(SoilsLib());
        ReadSoilsLibrary();
    }
    ProjectHeader.SoilCount = 1;
    Soils[1] = NamedSoil("New clay", 20);
    const std::string refused = "Unknown error ocurred during soils library file handling\rThe changes to the soils "
                                "library could not be saved: the library file " +
                                SoilsLib().string() + ", which could not be read whole, could not be kept as " +
                                SoilsLib().string() + ".bad (";
    ui_.ExpectMessage(refused);
    ASSERT_TRUE(CopySoilToLibrary(1));
    EXPECT_TRUE(Contains(LastMessage(ui_), "), so it has not been written over.")) << LastMessage(ui_);
    ui_.ExpectMessage(refused);
    EXPECT_FALSE(SaveSoilsLibrary());
    EXPECT_EQ(Get(SoilsLib()), three);
}

// A write that fails after the unread file was kept puts it back, and says
// the file is as it was before this run; the next change keeps it and writes.
TEST_F(DamagedLibraries, AFailedSoilsWriteAfterKeepingPutsTheUnreadFileBack) {
    const Bytes cut = Cut(SoilsFile(3), 252);
    Put(SoilsLib(), cut);
    ui_.ExpectMessage("incomplete soil record");
    ReadSoilsLibrary();
    ProjectHeader.SoilCount = 1;
    Soils[1] = NamedSoil("New clay", 20);
    {
        // Three soils need 4 + 3 x 99 = 301 bytes.
        FileSizeLimit limit(200);
        ui_.ExpectMessage("Unknown error ocurred during soils library file handling\rThe changes to the soils library "
                          "could not be saved (");
        ASSERT_TRUE(CopySoilToLibrary(1));
        EXPECT_TRUE(Contains(LastMessage(ui_),
                             "). The library file " + SoilsLib().string() + " is as it was before this run."))
            << LastMessage(ui_);
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"Soils.Lib"}));
    EXPECT_EQ(Get(SoilsLib()), cut);
    // At the end of the run: kept, then written.
    ui_.ExpectMessage("has been kept as " + SoilsLib().string() + ".bad.");
    ASSERT_TRUE(SaveSoilsLibrary());
    EXPECT_EQ(Get(dir_ / "Soils.Lib.bad"), cut);
    EXPECT_EQ(Get(SoilsLib()).size(), 4u + 3 * 99u);
}

// After a write in this run, a failed one no longer says "before this run".
TEST_F(DamagedLibraries, AFailedSoilsWriteAfterASavedChangeSaysTheFileIsAsLastSaved) {
    Put(SoilsLib(), SoilsFile(1));
    ReadSoilsLibrary();
    ProjectHeader.SoilCount = 1;
    Soils[1] = NamedSoil("New clay", 20);
    ASSERT_TRUE(CopySoilToLibrary(1));
    const Bytes saved = Get(SoilsLib());
    ASSERT_EQ(saved.size(), 4u + 2 * 99u);
    FileSizeLimit limit(250);
    ui_.ExpectMessage("). The library file " + SoilsLib().string() + " is as it was when the library was last saved.");
    ASSERT_TRUE(CopySoilToLibrary(1));
    EXPECT_EQ(Get(SoilsLib()), saved);
}

}  // namespace
