// The window started on a named pipe or a folder: a project named on the
// command line, or the settings file's name in the data folder. The window
// comes up at once with the message a folder gets; nothing under those names
// is waited on, moved or written over.
//
// A start that waited on a pipe would never return: the alarm ends the run
// instead of hanging it.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "test_mainwindow_support.h"

namespace fs = std::filesystem;

namespace {

class MainWindowSpecialFiles : public MainWindowTest {
protected:
    void SetUp() override {
        ::alarm(120);
        MainWindowTest::SetUp();
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        ::alarm(0);
    }
};

TEST_F(MainWindowSpecialFiles, AProjectThatIsAPipeOrAFolderIsRefusedAndTheWindowComesUp) {
    for (const bool pipe : {true, false}) {
        const std::string path = home + (pipe ? "/pipe.ryn" : "/folder.ryn");
        if (pipe) {
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        } else {
            fs::create_directory(path);
        }
        if (pipe) ExpectFirstStartMessages();
        script->ExpectMessage("The file " + path + " cannot be opened (not a regular file).\r"
                              "The current project has not been changed.",
                              platform::Answer::OK, true);
        window.reset();
        Start(path);
        EXPECT_TRUE(window->isVisible()) << path;
        EXPECT_EQ(ProjectTitle, "untitled") << path;
        EXPECT_EQ(window->windowTitle().toStdString(), "TARQ RYN (untitled)") << path;
        EXPECT_EQ(pipe, fs::is_fifo(fs::symlink_status(path))) << path;
    }
}

// Not a first start: the settings could not be read, the write that follows
// refuses the entry with its path and reason, and closing the window says
// so again rather than write over it.
TEST_F(MainWindowSpecialFiles, SettingsThatAreAPipeOrAFolderAreNotAFirstStart) {
    for (const bool pipe : {true, false}) {
        fs::remove_all(DataDir());
        fs::create_directories(DataDir());
        const std::string ini = DataDir() + "RYN.INI";
        if (pipe) {
            ASSERT_EQ(::mkfifo(ini.c_str(), 0600), 0);
        } else {
            fs::create_directory(ini);
        }
        const std::string writeError =
            "An unexpected error occured while writing RYN.INI file\r" + ini + ": it is not a regular file";
        script->ExpectMessage("RYN.INI file could not be read (not a regular file: " + ini +
                                  ").\rRYN will set default data.",
                              platform::Answer::OK, true);
        script->ExpectMessage(writeError, platform::Answer::OK, true);
        script->ExpectMessage("Cannot find soils library file (SOILS.LIB)");
        window.reset();
        Start();
        EXPECT_TRUE(window->isVisible());
        for (const auto& m : script->Messages()) EXPECT_EQ(m.text.find("first use"), std::string::npos) << m.text;
        script->ExpectMessage(writeError, platform::Answer::OK, true);
        window->close();
        EXPECT_EQ(pipe, fs::is_fifo(fs::symlink_status(ini)));
        EXPECT_EQ(!pipe, fs::is_directory(fs::symlink_status(ini)));
        EXPECT_FALSE(fs::exists(DataDir() + "RYN.INI.bad"));
    }
}

}  // namespace
