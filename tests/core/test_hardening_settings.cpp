// Recent project paths survive the settings file letter for letter: file
// names are case-sensitive, and a lower-cased path names another file or none.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "model/appstate.h"
#include "model/settings.h"
#include "platform/testing/scripted.h"

namespace fs = std::filesystem;

namespace {

TEST(HardeningSettings, RecentPathsKeepTheirLetterCase) {
    platform::testing::ScriptedBackend ui;
    const fs::path dir = fs::temp_directory_path() / ("tarq-hardening-settings-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "Projects");
    const std::string keepDataFolder = DataFolder;
    DataFolder = dir.string() + "/";
    // Two files whose names differ only in case: each must stay reachable.
    const std::string upper = (dir / "Projects" / "Wall A.ryn").string();
    const std::string lower = (dir / "Projects" / "wall a.ryn").string();
    std::ofstream(upper) << "A";
    std::ofstream(lower) << "a";

    SetSettingsDefaults();
    LastUsedFiles = {"", upper, lower, "/Other/PLACE.RYN", ""};
    ASSERT_TRUE(WriteSettingsFile());
    SetSettingsDefaults();
    ReadSettingsFile();
    EXPECT_EQ(LastUsedFiles[1], upper);
    EXPECT_EQ(LastUsedFiles[2], lower);
    EXPECT_EQ(LastUsedFiles[3], "/Other/PLACE.RYN");
    EXPECT_EQ(LastUsedFiles[4], "");
    std::string first;
    std::ifstream(LastUsedFiles[1]) >> first;
    EXPECT_EQ(first, "A");  // the file that was listed, not its lower-case neighbour

    DataFolder = keepDataFolder;
    SetSettingsDefaults();
    fs::remove_all(dir);
    EXPECT_TRUE(ui.Messages().empty());
}

}  // namespace
