// How the readers open their files: a named pipe, a folder or a device under
// a file's name is refused at once with the message a folder gets, never
// waited on; and the one writer's temporary file keeps within the longest
// name a folder holds.
//
// A reader that waited on a pipe would hang the test run: every test here
// arms an alarm first, so a wait ends the run with SIGALRM instead.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/projectload.h"
#include "analysis/programstate.h"
#include "cofferdam/steel449_table.h"
#include "input/soilslibrary.h"
#include "model/catalogues.h"
#include "model/appstate.h"
#include "model/binio.h"
#include "model/settings.h"
#include "platform/testing/scripted.h"
#include "shell_run.h"

namespace fs = std::filesystem;

namespace {

// What stands under a file's name instead of the file.
enum class Entry { Pipe, Folder, LinkToDevice };

const char* EntryName(Entry e) {
    switch (e) {
        case Entry::Pipe: return "a named pipe";
        case Entry::Folder: return "a folder";
        case Entry::LinkToDevice: return "a link to /dev/null";
    }
    return "?";
}

void Make(Entry e, const fs::path& p) {
    switch (e) {
        case Entry::Pipe: ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0) << p; break;
        case Entry::Folder: fs::create_directory(p); break;
        case Entry::LinkToDevice: fs::create_symlink("/dev/null", p); break;
    }
}

// The entry is still what it was: nothing moved it, replaced it or wrote
// through it.
void ExpectUntouched(Entry e, const fs::path& p) {
    const fs::file_status st = fs::symlink_status(p);
    switch (e) {
        case Entry::Pipe: EXPECT_TRUE(fs::is_fifo(st)) << p; break;
        case Entry::Folder: EXPECT_TRUE(fs::is_directory(st)) << p; break;
        case Entry::LinkToDevice:
            EXPECT_TRUE(fs::is_symlink(st)) << p;
            EXPECT_TRUE(fs::is_character_file(fs::status(p))) << p;
            break;
    }
}

const Entry kEntries[] = {Entry::Pipe, Entry::Folder, Entry::LinkToDevice};

// The folder's entry names, sorted.
std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class FileOpening : public ::testing::Test {
protected:
    void SetUp() override {
        // A reader that waits on a pipe never returns: end the run instead.
        ::alarm(60);
        dir_ = shelltest::FreshFolder(std::string("tarq-opening-") +
                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        savedData_ = DataFolder;
        savedProgram_ = ProgramFolder;
        DataFolder = dir_.string() + "/";
        ProgramFolder.clear();
    }
    void TearDown() override {
        ::alarm(0);
        DataFolder = savedData_;
        ProgramFolder = savedProgram_;
        std::error_code ec;
        fs::remove_all(dir_, ec);
        EXPECT_TRUE(ui_.Unmet().empty()) << ui_.Unmet().front();
    }
    platform::testing::ScriptedBackend ui_;
    fs::path dir_;
    std::string savedData_, savedProgram_;
};

// The shared routines: each kind of entry is refused with the one reason,
// and a regular file beside them reads as it is.
TEST_F(FileOpening, TheSharedRoutinesRefuseAnythingButARegularFile) {
    for (Entry e : kEntries) {
        const fs::path p = dir_ / ("entry" + std::to_string(int(e)));
        Make(e, p);
        std::string error;
        EXPECT_EQ(OpenRegularFile(p.string(), error), -1) << EntryName(e);
        EXPECT_EQ(error, kNotRegularFile) << EntryName(e);
        std::vector<std::uint8_t> bytes{1, 2, 3};
        error.clear();
        EXPECT_FALSE(ReadWholeFile(p.string(), bytes, error)) << EntryName(e);
        EXPECT_EQ(error, kNotRegularFile) << EntryName(e);
        EXPECT_TRUE(bytes.empty()) << EntryName(e);
        std::size_t size = 99;
        error.clear();
        EXPECT_FALSE(ReadFileHead(p.string(), 10, bytes, size, error)) << EntryName(e);
        EXPECT_EQ(error, kNotRegularFile) << EntryName(e);
        ExpectUntouched(e, p);
    }
    // A missing file gives the system's own reason.
    std::string error;
    EXPECT_EQ(OpenRegularFile((dir_ / "missing").string(), error), -1);
    EXPECT_EQ(error, "No such file or directory");

    // A regular file: whole, and its first bytes with its whole length.
    std::ofstream(dir_ / "plain", std::ios::binary) << "0123456789";
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile((dir_ / "plain").string(), bytes, error)) << error;
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "0123456789");
    std::size_t size = 0;
    ASSERT_TRUE(ReadFileHead((dir_ / "plain").string(), 4, bytes, size, error)) << error;
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "0123");
    EXPECT_EQ(size, 10u);
    // The descriptor reads in blocking mode: O_NONBLOCK was only for the open.
    const int fd = OpenRegularFile((dir_ / "plain").string(), error);
    ASSERT_GE(fd, 0) << error;
    EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
    ::close(fd);
}

// Opening a project that is a pipe (or a device) says what opening a folder
// says, at once, and the project in memory stays as it was.
TEST_F(FileOpening, AProjectThatIsNotARegularFileIsRefusedAsAFolderIs) {
    ResetProgramState(ResetKind::ProgramStart);
    for (Entry e : kEntries) {
        const fs::path p = dir_ / ("project" + std::to_string(int(e)) + ".ryn");
        Make(e, p);
        const std::string before = ProjectPath;
        const ProjectReadResult r = OpenProject(p.string(), "project");
        EXPECT_FALSE(r.ok) << EntryName(e);
        ASSERT_EQ(r.diagnostics.size(), 1u) << EntryName(e);
        EXPECT_EQ(r.diagnostics[0].text, "The file " + p.string() + " cannot be opened (not a regular file).\r"
                                         "The current project has not been changed.")
            << EntryName(e);
        EXPECT_EQ(ProjectPath, before) << EntryName(e);
        ExpectUntouched(e, p);
    }
}

// The permissible stress table under its name in the data folder, with no
// copy anywhere else: the reinstall message (as for a missing file), a
// table of ones, and no wait.
TEST_F(FileOpening, ATableFileThatIsNotARegularFileGivesTheReinstallMessage) {
    for (Entry e : kEntries) {
        const fs::path p = dir_ / kPermissibleStressFileName;
        Make(e, p);
        Diagnostics said;
        ReadPermissibleStressTable(0, said);
        ASSERT_EQ(said.size(), 1u) << EntryName(e);
        // No program folder here: the data folder is the one place looked in.
        EXPECT_EQ(said[0].text, "An error occured while loading data from file " + p.string() +
                                    "\rPlease reinstall this file\rSTEEL449.LIB was looked for in:\r" + dir_.string() +
                                    "/")
            << EntryName(e);
        EXPECT_EQ(PermissibleTableLoaded, kFalse) << EntryName(e);
        EXPECT_EQ(PermissibleBendingTable[5][5], 1) << EntryName(e);
        ExpectUntouched(e, p);
        fs::remove(p);
    }
}

// The soils and custom section libraries under their names: neither reader
// waits, and neither the reader nor a new library written after it replaces
// the entry. (What the libraries then say is theirs; only the opening is
// checked here.)
TEST_F(FileOpening, TheLibrariesNeverWaitOnWhatStandsUnderTheirNames) {
    for (Entry e : kEntries) {
        const fs::path sub = dir_ / ("libraries" + std::to_string(int(e)));
        fs::create_directory(sub);
        DataFolder = sub.string() + "/";
        const fs::path soils = sub / "Soils.Lib";
        const fs::path custom = sub / kCustomLibraryName;
        Make(e, soils);
        Make(e, custom);
        ReadSoilsLibrary();
        const Diagnostics said = ReadCustomSectionFile();
        EXPECT_EQ(CustomSheetPileCount, 0) << EntryName(e);
        // The catalogue goes back behind the (no) custom sections, as at start-up.
        LoadSheetPileCatalogue();
        ExpectUntouched(e, soils);
        ExpectUntouched(e, custom);
        ui_.Clear();
    }
}

// A pipe, a folder or a device under the settings file's name is not a first
// start: the message says the settings could not be read, the defaults are
// in force, and the write that follows refuses the entry, saying where and
// why; nothing is moved aside, replaced or written through. The lower-case
// name is found as the file would be.
TEST_F(FileOpening, SettingsThatAreNotARegularFileAreNotAFirstStart) {
    for (const char* name : {"RYN.INI", "ryn.ini"}) {
        for (Entry e : kEntries) {
            const fs::path sub = dir_ / (std::string(name) + std::to_string(int(e)));
            fs::create_directory(sub);
            DataFolder = sub.string() + "/";
            const fs::path p = sub / name;
            Make(e, p);
            UserNameLine1 = "stale";
            const Diagnostics said = ReadSettingsFile();
            ASSERT_EQ(said.size(), 2u) << name << ", " << EntryName(e);
            EXPECT_EQ(said[0].text, "RYN.INI file could not be read (not a regular file: " + p.string() +
                                        ").\rRYN will set default data.")
                << name << ", " << EntryName(e);
            EXPECT_EQ(said[0].text.find("first use"), std::string::npos);
            EXPECT_EQ(said[1].text, "An unexpected error occured while writing RYN.INI file\r" + p.string() +
                                        ": it is not a regular file")
                << name << ", " << EntryName(e);
            EXPECT_EQ(UserNameLine1, "");
            EXPECT_EQ(PrinterFont, "Arial");
            ExpectUntouched(e, p);
            EXPECT_EQ(Names(sub), std::vector<std::string>{name}) << EntryName(e);
            // The write at closing refuses it the same way.
            Diagnostics closing;
            EXPECT_FALSE(WriteSettingsFile(closing));
            ASSERT_EQ(closing.size(), 1u);
            EXPECT_EQ(closing[0].text, said[1].text);
            ExpectUntouched(e, p);
        }
    }
}

// The temporary file's name: the target's with ".tmpXXXXXX" after it while
// that fits in NAME_MAX (255) bytes; a longer name keeps the first
// 255 - 10 = 245 bytes of its stem, cut before a character that would not fit
// whole. The folder part is never cut.
TEST_F(FileOpening, TheTemporaryNameKeepsWithinTheLongestName) {
    ASSERT_EQ(NAME_MAX, 255);
    const std::string folder = "/some/folder/";
    const struct {
        std::string name;
        std::string stem;  // what the template keeps of the name
    } cases[] = {
        {"a.ryn", "a.ryn"},
        {std::string(245, 'b'), std::string(245, 'b')},
        {std::string(246, 'c'), std::string(245, 'c')},
        {std::string(255, 'd'), std::string(245, 'd')},
        // 122 two-byte characters (244 bytes) then "xy": 245 bytes end on 'x'.
        {[] { std::string s; for (int i = 0; i < 122; ++i) s += "\xc3\xa9"; return s + "xy"; }(),
         [] { std::string s; for (int i = 0; i < 122; ++i) s += "\xc3\xa9"; return s + "x"; }()},
        // 125 two-byte characters (250 bytes): bytes 244 and 245 are the
        // 123rd character, which would not fit whole; the stem keeps 122.
        {[] { std::string s; for (int i = 0; i < 125; ++i) s += "\xc3\xa9"; return s; }(),
         [] { std::string s; for (int i = 0; i < 122; ++i) s += "\xc3\xa9"; return s; }()},
        // Three-byte characters: 81 of them are 243 bytes, an 82nd would end at 246.
        {[] { std::string s; for (int i = 0; i < 84; ++i) s += "\xe2\x82\xac"; return s; }(),
         [] { std::string s; for (int i = 0; i < 81; ++i) s += "\xe2\x82\xac"; return s; }()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TemporaryNameTemplate(folder + c.name), folder + c.stem + ".tmpXXXXXX") << c.name.size();
        EXPECT_EQ(TemporaryNameTemplate(c.name), c.stem + ".tmpXXXXXX") << c.name.size();
    }
}

// Names of 246 to 255 bytes, which the temporary name once pushed past the
// limit, are written; the folder then holds the file alone.
TEST_F(FileOpening, NamesUpToTheLongestAreWrittenAndNothingIsLeftBehind) {
    for (std::size_t length : {std::size_t(1), std::size_t(245), std::size_t(246), std::size_t(250),
                               std::size_t(255)}) {
        const fs::path sub = dir_ / std::to_string(length);
        fs::create_directory(sub);
        const std::string name(length, 'n');
        const fs::path p = sub / name;
        std::string error;
        ASSERT_TRUE(WriteFileAtomic(p.string(), std::string("first"), error)) << length << ": " << error;
        // Again over the file now there.
        ASSERT_TRUE(WriteFileAtomic(p.string(), std::string("second"), error)) << length << ": " << error;
        std::ifstream f(p, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        EXPECT_EQ(ss.str(), "second") << length;
        EXPECT_EQ(Names(sub), std::vector<std::string>{name}) << length;
    }
    // A name past the limit cannot be made at all: the system's reason, and
    // nothing is left behind.
    const fs::path sub = dir_ / "long";
    fs::create_directory(sub);
    std::string error;
    EXPECT_FALSE(WriteFileAtomic((sub / std::string(256, 'n')).string(), std::string("x"), error));
    EXPECT_EQ(error, "File name too long");
    EXPECT_TRUE(Names(sub).empty());
}

// The driver given a named pipe for its project ends at once with status 1
// and the reader's message; `timeout` ends it (status 124) if it waits.
TEST_F(FileOpening, TheAnalysisDriverRefusesAPipeAtOnce) {
    const std::string driver = shelltest::AnalyseTool();
    if (!fs::exists(driver)) GTEST_SKIP() << "no driver at " << driver;
    const fs::path home = dir_ / "home";
    fs::create_directories(home);
    for (Entry e : kEntries) {
        const fs::path p = dir_ / ("p" + std::to_string(int(e)) + ".ryn");
        Make(e, p);
        const shelltest::Output r = shelltest::Shell(
            "XDG_DATA_HOME=" + shelltest::Quote(home.string()) + " HOME=" + shelltest::Quote(home.string()) +
                " timeout 30 " + shelltest::Quote(driver) + " " + shelltest::Quote(p.string()) + " </dev/null",
            shelltest::Stderr::Apart);
        EXPECT_EQ(r.status, 1) << EntryName(e) << ": " << r.err;
        EXPECT_NE(r.err.find("The file " + p.string() + " cannot be opened (not a regular file)."),
                  std::string::npos)
            << EntryName(e) << ": " << r.err;
        ExpectUntouched(e, p);
    }
}

}  // namespace
