#include <QFileInfo>
#include <sys/stat.h>

#include "test_mainwindow_support.h"

TEST_F(MainWindowTest, FirstStartCreatesFoldersAndWritesSettingsOnClose) {
    ExpectFirstStartMessages();
    Start();
    SaveScreenshot("mainwindow-start");
    struct stat st {};
    ASSERT_EQ(::stat(DataDir().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(std::filesystem::is_directory(DocsDir()));
    EXPECT_EQ(ProjectPath, DocsDir() + "untitled");
    EXPECT_EQ(window->windowTitle().toStdString(), "TARQ RYN (untitled)");
    window->close();
    EXPECT_TRUE(std::filesystem::exists(DataDir() + "RYN.INI"));
}
