// The File menu: new, open, save, save as, the recent files and the save
// question, with the file dialogs and message boxes answered by the script.
#include <QAction>

#include <functional>

#include "model/binio.h"
#include "mainwindow/filemenu.h"
#include "test_mainwindow_support.h"

namespace {
using platform::Answer;

std::vector<std::uint8_t> bytesOf(const std::string& path) {
    std::vector<std::uint8_t> b;
    std::string e;
    ReadWholeFile(path, b, e);
    return b;
}
}  // namespace

class FileMenuTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ExpectFirstStartMessages();
        Start();
    }
    std::string P(const std::string& name) const { return home + "/Projects/" + name; }
};

TEST_F(FileMenuTest, SaveOfANewProjectAsksForANameAndKeepsItsLetterCase) {
    MakeProject(0);
    DataModified = kTrue;
    std::filesystem::create_directories(home + "/Projects");
    script->ExpectFileDialog(P("Wall A"));
    window->FileSave->trigger();
    ASSERT_EQ(script->fileDialogs.size(), 1u);
    EXPECT_TRUE(script->fileDialogs[0].save);
    EXPECT_EQ(script->fileDialogs[0].filter, "RORIRED (*.ryn)|*.ryn| All files (*.*)|*.*|");
    EXPECT_EQ(script->fileDialogs[0].initialPath, DocsDir() + "untitled");
    EXPECT_EQ(ProjectPath, P("Wall A.ryn"));
    EXPECT_EQ(ProjectTitle, "Wall A.ryn");
    EXPECT_TRUE(std::filesystem::exists(P("Wall A.ryn")));
    EXPECT_EQ(window->windowTitle().toStdString(), "TARQ RYN (wall a.ryn)");
    EXPECT_EQ(LastUsedFiles[1], P("Wall A.ryn"));
    EXPECT_EQ(DataModified, kFalse);

    // Save on a named project writes without asking.
    DataModified = kTrue;
    window->FileSave->trigger();
    EXPECT_EQ(script->fileDialogs.size(), 1u);
    EXPECT_EQ(DataModified, kFalse);
}

TEST_F(FileMenuTest, SaveAsOverwriteQuestion) {
    WriteProject(P("old.ryn"), 0);
    const auto before = bytesOf(P("old.ryn"));
    MakeProject(1);
    ProjectPath = P("current.ryn");
    ProjectTitle = "current.ryn";
    LastUsedFiles[1] = P("current.ryn");
    // A typed name without an extension is checked with ".ryn" added; No leaves everything.
    script->ExpectFileDialog(P("old"));
    script->ExpectMessage("File " + P("old.ryn") + " already exists.\rDo you wish to overwrite this file", Answer::No,
                          true);
    EXPECT_FALSE(FileSaveAsClick());
    EXPECT_EQ(ProjectPath, P("current.ryn"));
    EXPECT_EQ(ProjectTitle, "current.ryn");
    EXPECT_EQ(LastUsedFiles[1], P("current.ryn"));
    EXPECT_EQ(bytesOf(P("old.ryn")), before);
    EXPECT_EQ(script->Messages().back().buttons, platform::Buttons::YesNo);
    EXPECT_EQ(script->Messages().back().icon, platform::Icon::Question);

    // Yes overwrites, and the path moves to the top of the list once.
    script->ExpectFileDialog(P("old.ryn"));
    script->ExpectMessage("already exists", Answer::Yes);
    EXPECT_TRUE(FileSaveAsClick());
    EXPECT_NE(bytesOf(P("old.ryn")), before);
    EXPECT_EQ(LastUsedFiles[1], P("old.ryn"));
    EXPECT_EQ(LastUsedFiles[2], P("current.ryn"));
    // A cancelled dialog changes nothing.
    script->ExpectFileDialog("");
    EXPECT_FALSE(FileSaveAsClick());
    EXPECT_EQ(ProjectPath, P("old.ryn"));
}

TEST_F(FileMenuTest, OpenAsksToSaveFirst) {
    WriteProject(P("Other.ryn"), 1);
    MakeProject(0);
    DataModified = kTrue;
    // Cancel: nothing happens, no dialog.
    script->ExpectMessage("Save current data ?", Answer::Cancel, true);
    window->FileOpen->trigger();
    EXPECT_TRUE(script->fileDialogs.empty());
    EXPECT_EQ(DataModified, kTrue);
    EXPECT_EQ(script->Messages().back().buttons, platform::Buttons::YesNoCancel);
    EXPECT_EQ(script->Messages().back().icon, platform::Icon::Question);
    // Yes on an untitled project asks for its name first, then opens.
    script->ExpectMessage("Save current data ?", Answer::Yes, true);
    script->ExpectFileDialog(P("Saved First"));
    script->ExpectFileDialog(P("Other.ryn"));
    window->FileOpen->trigger();
    EXPECT_TRUE(std::filesystem::exists(P("Saved First.ryn")));
    EXPECT_EQ(ProjectPath, P("Other.ryn"));
    EXPECT_EQ(ProjectTitle, "Other.ryn");
    EXPECT_EQ(ProjectHeader.StageCount, 3);
    EXPECT_EQ(DataModified, kFalse);
    EXPECT_EQ(window->windowTitle().toStdString(), "TARQ RYN (other.ryn)");
    EXPECT_EQ(LastUsedFiles[1], P("Other.ryn"));
    EXPECT_EQ(LastUsedFiles[2], P("Saved First.ryn"));
    // Unchanged: no question; a cancelled dialog keeps the project.
    script->ExpectFileDialog("");
    window->FileOpen->trigger();
    EXPECT_EQ(ProjectPath, P("Other.ryn"));
}

TEST_F(FileMenuTest, AFailedSaveStopsTheCommandAndKeepsTheProject) {
    MakeProject(0);
    ProjectPath = home + "/no such folder/wall.ryn";
    ProjectTitle = "wall.ryn";
    DataModified = kTrue;
    script->ExpectMessage("Save current data ?", Answer::Yes, true);
    script->ExpectMessage("An unknown error occured while saving the data.");
    window->FileNew->trigger();
    EXPECT_EQ(DataModified, kTrue) << "the unsaved changes are still there";
    EXPECT_EQ(ProjectHeader.SoilCount, 1);
    EXPECT_EQ(ProjectTitle, "wall.ryn");
}

// Save As to a place that cannot be written: the project keeps its name, the
// caption says so and the recent files do not list the file never written.
TEST_F(FileMenuTest, AFailedSaveAsLeavesTheNameCaptionAndRecentFiles) {
    std::filesystem::create_directories(home + "/Projects");
    MakeProject(0);
    ProjectPath = P("a.ryn");
    ProjectTitle = "a.ryn";
    ASSERT_TRUE(WriteProjectFile());
    MoveToTopOfRecentFiles(ProjectPath);
    window->SetCaption();
    const auto recent = LastUsedFiles;
    const std::string target = home + "/no such folder/b.ryn";
    script->ExpectFileDialog(target);
    script->ExpectMessage("The file " + target + " was not written: No such file or directory.");
    EXPECT_FALSE(FileSaveAsClick());
    EXPECT_EQ(ProjectPath, P("a.ryn"));
    EXPECT_EQ(ProjectTitle, "a.ryn");
    EXPECT_EQ(window->windowTitle().toStdString(), "TARQ RYN (a.ryn)");
    EXPECT_EQ(LastUsedFiles, recent);
}

TEST_F(FileMenuTest, NewProject) {
    MakeProject(0);
    ProjectPath = P("a.ryn");
    ProjectTitle = "a.ryn";
    DataModified = kTrue;
    script->ExpectMessage("Save current data ?", Answer::No, true);
    window->FileNew->trigger();
    EXPECT_EQ(ProjectHeader.SoilCount, 0);
    EXPECT_EQ(ProjectPath, DocsDir() + "untitled");
    EXPECT_EQ(ProjectTitle, "untitled");
    EXPECT_EQ(window->windowTitle().toStdString(), "TARQ RYN (untitled)");
    EXPECT_EQ(DataModified, kFalse);
    EXPECT_EQ(MainTabIndex, 0);
    // No changes: nothing is asked.
    window->FileNew->trigger();
}

TEST_F(FileMenuTest, RecentListOrder) {
    for (const char* n : {"1.ryn", "2.ryn", "3.ryn", "4.ryn", "5.ryn"}) WriteProject(P(n), 0);
    LastUsedFiles = {"", P("1.ryn"), P("2.ryn"), P("3.ryn"), P("4.ryn")};
    RefreshRecentFiles();
    // Opening entry 3: it becomes 1, old 1 and 2 become 2 and 3, 4 stays.
    script->ExpectFileDialog(P("3.ryn"));
    window->FileOpen->trigger();
    EXPECT_EQ(LastUsedFiles[1], P("3.ryn"));
    EXPECT_EQ(LastUsedFiles[2], P("1.ryn"));
    EXPECT_EQ(LastUsedFiles[3], P("2.ryn"));
    EXPECT_EQ(LastUsedFiles[4], P("4.ryn"));
    // A file not in the full list drops the old entry 4.
    script->ExpectFileDialog(P("5.ryn"));
    window->FileOpen->trigger();
    EXPECT_EQ(LastUsedFiles[1], P("5.ryn"));
    EXPECT_EQ(LastUsedFiles[4], P("2.ryn"));
    EXPECT_TRUE(window->FileSep2->isVisible());
    EXPECT_TRUE(window->LastFiles[4]->isVisible());
}

TEST_F(FileMenuTest, RecentFileCaptions) {
    const std::string thirty = "/abcdefghij/klmnopqrst/uvw.ryn";
    ASSERT_EQ(thirty.size(), 30u);
    EXPECT_EQ(RecentFileCaption(1, thirty), "1.  " + thirty);
    const std::string longer = "/" + thirty;
    EXPECT_EQ(RecentFileCaption(2, longer), "2.  ..." + longer.substr(longer.size() - 27));
    // Characters, not bytes: thirty characters of which some take two bytes
    // show whole; thirty-one show their last 27 characters.
    const std::string accented = "/caf\u00e9/mur de sout\u00e8nement/\u00e9.ryn";
    ASSERT_EQ(QString::fromStdString(accented).size(), 30);
    EXPECT_EQ(RecentFileCaption(3, accented), "3.  " + accented);
    EXPECT_EQ(RecentFileCaption(4, "/" + accented), "4.  ...f\u00e9/mur de sout\u00e8nement/\u00e9.ryn");
    LastUsedFiles = {"", "/a&b.ryn", "", "", ""};
    RefreshRecentFiles();
    EXPECT_EQ(window->LastFiles[1]->text().toStdString(), "1.  /a&&b.ryn");
    EXPECT_FALSE(window->LastFiles[2]->isVisible());
    LastUsedFiles = {"", "", "", "", ""};
    RefreshRecentFiles();
    EXPECT_FALSE(window->FileSep2->isVisible());
}

TEST_F(FileMenuTest, RecentFileCommands) {
    WriteProject(P("Wall B.ryn"), 1);
    WriteProject(P("Wall C.ryn"), 0);
    LastUsedFiles = {"", P("Wall C.ryn"), P("gone.ryn"), P("Wall B.ryn"), ""};
    RefreshRecentFiles();

    // A file that no longer exists: the message, and it stays listed.
    script->ExpectMessage("File no longer exists", Answer::OK, true);
    window->LastFiles[2]->trigger();
    EXPECT_EQ(LastUsedFiles[2], P("gone.ryn"));
    EXPECT_EQ(ProjectTitle, "untitled");

    // An untitled project without changes opens the file without asking.
    window->LastFiles[3]->trigger();
    EXPECT_EQ(ProjectPath, P("Wall B.ryn"));
    EXPECT_EQ(ProjectTitle, "Wall B.ryn");
    EXPECT_EQ(ProjectHeader.StageCount, 3);
    EXPECT_EQ(LastUsedFiles[1], P("Wall B.ryn"));
    EXPECT_EQ(LastUsedFiles[2], P("Wall C.ryn"));
    EXPECT_EQ(LastUsedFiles[3], P("gone.ryn"));
    EXPECT_EQ(window->windowTitle().toStdString(), "TARQ RYN (wall b.ryn)");

    // Entry 1 while it is the current project: nothing, even with changes.
    DataModified = kTrue;
    window->LastFiles[1]->trigger();
    EXPECT_EQ(DataModified, kTrue);

    // Over unsaved changes the save question comes first; Cancel stops.
    script->ExpectMessage("Save current data ?", Answer::Cancel, true);
    window->LastFiles[2]->trigger();
    EXPECT_EQ(ProjectPath, P("Wall B.ryn"));
    script->ExpectMessage("Save current data ?", Answer::No, true);
    window->LastFiles[2]->trigger();
    EXPECT_EQ(ProjectPath, P("Wall C.ryn"));
    EXPECT_EQ(DataModified, kFalse);

    // A named project without changes is not asked about.
    window->LastFiles[2]->trigger();
    EXPECT_EQ(ProjectPath, P("Wall B.ryn"));
}

TEST_F(FileMenuTest, RecentEntryStoredInLowerCaseFindsTheFile) {
    WriteProject(P("Mixed Case.ryn"), 0);
    std::string lower = P("Mixed Case.ryn");
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    LastUsedFiles = {"", lower, "", "", ""};
    RefreshRecentFiles();
    window->LastFiles[1]->trigger();
    EXPECT_EQ(ProjectPath, P("Mixed Case.ryn"));
    EXPECT_EQ(ProjectHeader.StageCount, 2);
    EXPECT_EQ(LastUsedFiles[1], P("Mixed Case.ryn"));

    // The same file listed twice (once as stored in lower case) ends up once.
    LastUsedFiles = {"", P("Other.ryn"), P("Mixed Case.ryn"), lower, P("Last.ryn")};
    ProjectPath = P("Other.ryn");
    ProjectTitle = "Other.ryn";
    window->LastFiles[3]->trigger();
    EXPECT_EQ(LastUsedFiles[1], P("Mixed Case.ryn"));
    EXPECT_EQ(LastUsedFiles[2], P("Other.ryn"));
    EXPECT_EQ(LastUsedFiles[3], P("Last.ryn"));
    EXPECT_EQ(LastUsedFiles[4], "");
}

TEST_F(FileMenuTest, AnUnreadableFileKeepsTheProjectAndItsName) {
    std::filesystem::create_directories(home + "/Projects");
    std::string e;
    ASSERT_TRUE(WriteFileAtomic(P("junk.ryn"), std::string("not a project"), e));
    MakeProject(0);
    ProjectPath = P("mine.ryn");
    ProjectTitle = "mine.ryn";
    script->ExpectFileDialog(P("junk.ryn"));
    script->ExpectMessage("cannot be read as a project file");
    window->FileOpen->trigger();
    EXPECT_EQ(ProjectPath, P("mine.ryn"));
    EXPECT_EQ(ProjectHeader.SoilCount, 1);
    EXPECT_EQ(window->windowTitle().toStdString(), "TARQ RYN (mine.ryn)");
    EXPECT_NE(LastUsedFiles[1], P("junk.ryn"));
}

// A file far longer than any project file (a valid project followed by zero
// bytes, 2 GiB in all, sparse) opened by every way the window opens a
// project: File Open, a recent-file entry and the command line. Each is
// refused as the reader refuses it, with its reason, and the project in
// memory keeps its name.
TEST_F(FileMenuTest, AFileLongerThanAnyProjectIsRefusedByEveryWayOfOpening) {
    WriteProject(P("huge.ryn"), 1);
    std::filesystem::resize_file(P("huge.ryn"), std::uintmax_t(2) << 30);
    const std::string refused = "The file " + P("huge.ryn") +
                                " cannot be read as a project file.\rThe file is larger than a project file can be "
                                "(65536 bytes). It is damaged or not a project file.\rThe current project has not "
                                "been changed.";
    const std::function<void()> ways[] = {
        [&] {
            script->ExpectFileDialog(P("huge.ryn"));
            window->FileOpen->trigger();
        },
        [&] {
            LastUsedFiles = {"", P("mine.ryn"), P("huge.ryn"), "", ""};
            RefreshRecentFiles();
            window->LastFiles[2]->trigger();
        },
        [&] { OpenCommandLine(P("huge.ryn")); },
    };
    for (const auto& open : ways) {
        MakeProject(0);
        ProjectPath = P("mine.ryn");
        ProjectTitle = "mine.ryn";
        script->ExpectMessage(refused, Answer::OK, true);
        open();
        EXPECT_EQ(ProjectPath, P("mine.ryn"));
        EXPECT_EQ(ProjectHeader.SoilCount, 1);
        EXPECT_EQ(window->windowTitle().toStdString(), "TARQ RYN (mine.ryn)");
    }
}
