// Closing the main window: the save question with each answer, the settings
// file on every close and the soils library when it changed.
#include "input/soilsgrid.h"
#include "model/binio.h"
#include "model/records_io.h"
#include "test_mainwindow_support.h"

namespace {
using platform::Answer;
}

// Each test starts with an open window and no settings file, sets the global project state by
// hand, queues the expected messages and dialog answers on the script, and only then closes. The
// answers must be queued first because the close asks its questions while it runs. The outcome is
// read from the result of close(), the globals and the files on disk.
class CloseTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ExpectFirstStartMessages();
        Start();
        // This comes after Start() so that a settings file left by the start cannot make
        // settingsWritten() true. A file that is not there is no error for remove().
        std::filesystem::remove(DataDir() + "RYN.INI");
    }
    bool settingsWritten() const { return std::filesystem::exists(DataDir() + "RYN.INI"); }
};

TEST_F(CloseTest, CancelKeepsTheWindowButWritesTheSettings) {
    DataModified = kTrue;
    script->ExpectMessage("Save current data ?", Answer::Cancel, true);
    window->FileExit->trigger();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(settingsWritten());
    EXPECT_EQ(DataModified, kTrue);
    EXPECT_EQ(script->Messages().back().icon, platform::Icon::Question);
    // The window is still open here, and with the flag cleared a later close has no changes to ask
    // about.
    DataModified = kFalse;
}

TEST_F(CloseTest, NoClosesWithoutSaving) {
    MakeProject(0);
    // The folder exists, so a missing file afterwards shows that no save was made rather than that
    // one failed.
    ProjectPath = home + "/kept.ryn";
    ProjectTitle = "kept.ryn";
    DataModified = kTrue;
    script->ExpectMessage("Save current data ?", Answer::No, true);
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(std::filesystem::exists(home + "/kept.ryn"));
    EXPECT_TRUE(settingsWritten());
}

TEST_F(CloseTest, YesSavesANamedProject) {
    MakeProject(0);
    ProjectPath = home + "/named.ryn";
    ProjectTitle = "named.ryn";
    DataModified = kTrue;
    script->ExpectMessage("Save current data ?", Answer::Yes, true);
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(std::filesystem::exists(home + "/named.ryn"));
    EXPECT_EQ(DataModified, kFalse);
}

TEST_F(CloseTest, YesOnANewProjectAsksForANameAndACancelledNameKeepsTheWindow) {
    MakeProject(0);
    DataModified = kTrue;
    script->ExpectMessage("Save current data ?", Answer::Yes, true);
    script->ExpectFileDialog("");
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(DataModified, kTrue);
    EXPECT_FALSE(std::filesystem::exists(DocsDir() + "untitled.ryn"));

    // The project is still modified and has no name, so the second close asks both questions
    // again. The name is given without an extension, and the file gets ".ryn" added.
    script->ExpectMessage("Save current data ?", Answer::Yes, true);
    script->ExpectFileDialog(home + "/Named Now");
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(std::filesystem::exists(home + "/Named Now.ryn"));
}

TEST_F(CloseTest, AFailedSaveKeepsTheWindowAndTheChanges) {
    MakeProject(0);
    // The folder is never created, so the save fails after the Yes.
    ProjectPath = home + "/missing folder/x.ryn";
    ProjectTitle = "x.ryn";
    DataModified = kTrue;
    script->ExpectMessage("Save current data ?", Answer::Yes, true);
    script->ExpectMessage("An unknown error occured while saving the data.");
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(DataModified, kTrue);
    // The soil from MakeProject is still in memory, so the refused close has not cleared the
    // project.
    EXPECT_EQ(ProjectHeader.SoilCount, 1);
    DataModified = kFalse;
}

TEST_F(CloseTest, AChangedSoilsLibraryIsWrittenEvenWhenTheProjectIsNot) {
    SoilRecord s;
    SetNewSoilDefaults(s);
    s.Description = "Stiff clay";
    s.BulkDensity = 19;
    SoilsLibrary.push_back(s);
    SoilsLibrary.push_back(s);
    // The count is held apart from the vector and has to be set to match the two soils added.
    LibraryCount = 2;
    LibraryModified = kTrue;
    DataModified = kTrue;
    script->ExpectMessage("Save current data ?", Answer::No, true);
    EXPECT_TRUE(window->close());
    const std::string lib = DataDir() + "Soils.Lib";
    ASSERT_TRUE(std::filesystem::exists(lib));
    // Four leading bytes and 99 for each soil: 4 + 2 * 99 = 202.
    EXPECT_EQ(std::filesystem::file_size(lib), 4u + 2 * 99u);
    // The close empties the count, so the 2 found below can only come from the file.
    EXPECT_EQ(LibraryCount, 0);
    // Read back at the next start.
    DataFolder = DataDir();
    ReadSoilsLibrary();
    ASSERT_EQ(LibraryCount, 2);
    EXPECT_EQ(SoilsLibrary[2].Description.trimmed(), "Stiff clay");
    EXPECT_FLOAT_EQ(SoilsLibrary[1].BulkDensity, 19);
}

TEST_F(CloseTest, AShortLibraryKeepsTheSoilsBeforeTheFault) {
    // One whole soil and half of another: the whole one is read, the half is
    // left out with a message that says so, and the file is not touched.
    BinaryWriter w;
    w.F32(6.08f);
    SoilRecord whole;
    SetNewSoilDefaults(whole);
    whole.Description = std::string(15, 'A');
    WriteSoilBlock(w, whole);
    // Fifty single bytes make the incomplete record, which gives 4 + 99 + 50 = 153 bytes in all.
    for (int i = 0; i < 50; ++i) w.Bytes("A", 1);
    std::string e;
    ASSERT_TRUE(WriteFileAtomic(DataDir() + "Soils.Lib", w.bytes(), e));
    script->ExpectMessage("the file ends with an incomplete soil record (50 of 99 bytes)");
    DataFolder = DataDir();
    ReadSoilsLibrary();
    EXPECT_EQ(LibraryCount, 1);
    EXPECT_EQ(SoilsLibrary[1].Description.str(), std::string(15, 'A'));
    EXPECT_EQ(std::filesystem::file_size(DataDir() + "Soils.Lib"), 4u + 99 + 50);
    // The library closes unchanged: the file stays as it was.
    EXPECT_TRUE(window->close());
    // A rewrite with only the whole soil would leave 4 + 99 = 103 bytes.
    EXPECT_EQ(std::filesystem::file_size(DataDir() + "Soils.Lib"), 4u + 99 + 50);
}
