// The one start-up the window and both drivers share: the folders from the
// desktop's locations, the settings as each asks, the section catalogues and
// a fresh program state.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "analysis/programstate.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/records.h"
#include "model/settings.h"
#include "model/viewstate.h"
#include "platform/testing/scripted.h"

namespace {

// Runs StartProgram against a scripted desktop whose data, documents and program locations lie in
// a temporary folder made for each test. A test calls Dirty to spoil the global state, starts the
// program, then checks the folder names and settings, and calls ExpectFreshState to see that the
// spoiled values are gone. Settings and the four folder globals are shared with the whole test
// program, so SetUp keeps them and TearDown puts them back.
class ProgramStart : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the folder's real name over the six X's, so this must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/tarqstartXXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        home = tmpl;
        backend.appData = home + "/data";
        backend.documents = home + "/docs/";  // a location ending in '/' gives one '/'
        backend.program = home + "/prog";
        keptSettings = Settings;
        keptFolders = {ProgramFolder, DataFolder, DocumentsFolder, HelpFile};
    }
    void TearDown() override {
        Settings = keptSettings;
        ProgramFolder = keptFolders[0];
        DataFolder = keptFolders[1];
        DocumentsFolder = keptFolders[2];
        HelpFile = keptFolders[3];
        ResetProgramState(ResetKind::ProgramStart);
        // With an error code, a failed removal does not throw out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
    }
    // Some state every start must build afresh.
    void Dirty() {
        // Emptied so that a value found after the start was set by that start.
        ProgramFolder.clear();
        HelpFile.clear();
        DataModified = kTrue;
        SuppressEvents = kTrue;
        AnalysisWarningLable = "left over\r";
        DrawListItems.assign(3, "stale");
        ProjectHeader.StageCount = 17;
    }
    // Checks the values Dirty spoiled, so it belongs after a start that followed Dirty: the three
    // "stale" draw list items, for example, must have become the single "Outline".
    void ExpectFreshState() {
        EXPECT_EQ(SuppressEvents, kFalse);
        EXPECT_EQ(AnalysisWarningLable, "");
        EXPECT_EQ(DrawListItems, std::vector<std::string>{"Outline"});
        EXPECT_NE(ProjectHeader.StageCount, 17);
        EXPECT_TRUE(IsOutOfDate(kAllResults));
        EXPECT_FALSE(SheetPiles.empty());
    }

    platform::testing::ScriptedBackend backend;
    std::string home;
    SettingsState keptSettings;
    // In the order ProgramFolder, DataFolder, DocumentsFolder, HelpFile; TearDown restores them by
    // index.
    std::array<std::string, 4> keptFolders;
};

TEST_F(ProgramStart, TheWindowMakesItsFoldersAndReadsItsSettings) {
    Dirty();
    StartOptions start;
    start.programFolder = backend.program;
    start.makeFolders = true;
    start.settings = StartSettings::FromFile;
    const Diagnostics said = StartProgram(start);
    // The missing settings file is said for the caller to show, not in a box.
    ASSERT_EQ(said.size(), 1u);
    // rfind from position 0 gives 0 only when the text begins with these words; what follows them
    // is left open.
    EXPECT_EQ(said[0].text.rfind("RYN.INI file not available.", 0), 0u);
    EXPECT_TRUE(backend.Messages().empty());

    EXPECT_EQ(ProgramFolder, home + "/prog/");
    EXPECT_EQ(HelpFile, home + "/prog/ryn.html");
    EXPECT_EQ(DataFolder, home + "/data/TARQ/RYN/");
    EXPECT_EQ(DocumentsFolder, home + "/docs/TARQ/RYN/");
    struct stat st {};
    ASSERT_EQ(::stat(DataFolder.c_str(), &st), 0);
    // The mask drops the file type bits, leaving the permissions: all rights for the owner, none
    // for others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(std::filesystem::is_directory(DocumentsFolder));
    // No settings file: the defaults, and a new file written.
    EXPECT_EQ(PrinterFont, "Arial");
    EXPECT_TRUE(std::filesystem::exists(DataFolder + kSettingsFileName));
    ExpectFreshState();
    EXPECT_TRUE(backend.Unmet().empty());
}

TEST_F(ProgramStart, TheDriversNameTheirFoldersWithoutMakingThem) {
    struct Case {
        const char* name;
        std::string programFolder;
        StartSettings settings;
        std::string font;  // the settings after the start
    };
    // An empty program folder stays empty, and one already ending in '/' gets no second one.
    const Case cases[] = {
        {"tarq-analyse", "", StartSettings::AsBuilt, "as found"},
        {"tarq-print", home + "/prog/", StartSettings::Defaults, "Arial"},
    };
    for (const Case& c : cases) {
        Dirty();
        // A marker unlike the default "Arial": AsBuilt must leave it, Defaults must replace it.
        PrinterFont = "as found";
        // makeFolders is left at its initial value, with which neither folder may appear on the
        // disk.
        StartOptions start;
        start.programFolder = c.programFolder;
        start.settings = c.settings;
        StartProgram(start);
        EXPECT_EQ(ProgramFolder, c.programFolder) << c.name;
        EXPECT_EQ(DataFolder, home + "/data/TARQ/RYN/") << c.name;
        EXPECT_EQ(DocumentsFolder, home + "/docs/TARQ/RYN/") << c.name;
        EXPECT_FALSE(std::filesystem::exists(DataFolder)) << c.name;
        EXPECT_FALSE(std::filesystem::exists(DocumentsFolder)) << c.name;
        EXPECT_EQ(PrinterFont, c.font) << c.name;
        ExpectFreshState();
        EXPECT_TRUE(backend.Messages().empty()) << c.name;
    }
}

}  // namespace
