// Whole-file writes through a temporary file: what they replace and what
// they refuse to replace.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "model/binio.h"

namespace fs = std::filesystem;

namespace {

class AtomicWrite : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tarq-binio-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string read(const fs::path& p) const {
        std::ifstream f(p, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    void write(const fs::path& p, const std::string& text) const {
        std::ofstream f(p, std::ios::binary);
        f << text;
    }
    // Nothing but the named files: no temporary file left behind.
    std::size_t files() const {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++n;
        return n;
    }
    fs::path dir_;
};

// Saving through a symbolic link updates the file it points to and keeps the link.
TEST_F(AtomicWrite, ALinkIsFollowedToItsFile) {
    write(dir_ / "real.ryn", "old");
    fs::create_symlink("real.ryn", dir_ / "link.ryn");
    std::string error;
    ASSERT_TRUE(WriteFileAtomic((dir_ / "link.ryn").string(), std::string("new"), error)) << error;
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.ryn"));
    EXPECT_EQ(read(dir_ / "real.ryn"), "new");
    EXPECT_EQ(files(), 2u);
}

// A pipe, a device or a folder of that name is never replaced by a file.
TEST_F(AtomicWrite, OnlyARegularFileIsReplaced) {
    ASSERT_EQ(::mkfifo((dir_ / "pipe.ryn").c_str(), 0644), 0);
    fs::create_directory(dir_ / "folder.ryn");
    for (const std::string& target : {(dir_ / "pipe.ryn").string(), (dir_ / "folder.ryn").string(),
                                     std::string("/dev/null")}) {
        std::string error;
        EXPECT_FALSE(WriteFileAtomic(target, std::string("data"), error)) << target;
        EXPECT_EQ(error, "it is not a regular file") << target;
    }
    EXPECT_TRUE(fs::is_fifo(dir_ / "pipe.ryn"));
    EXPECT_TRUE(fs::is_directory(dir_ / "folder.ryn"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_EQ(files(), 2u);
}

// A read-only file is refused, for the superuser too, and stays as it was;
// a writable one keeps its permissions; a file of the program's own given
// its mode takes that mode.
TEST_F(AtomicWrite, PermissionsAreKeptAndAReadOnlyFileIsRefused) {
    const fs::path p = dir_ / "wall.ryn";
    write(p, "old");
    ::chmod(p.c_str(), 0444);
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(p.string(), std::string("new"), error));
    EXPECT_EQ(error, "the file is read-only");
    EXPECT_EQ(read(p), "old");

    ::chmod(p.c_str(), 0640);
    ASSERT_TRUE(WriteFileAtomic(p.string(), std::string("new"), error)) << error;
    struct stat st {};
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    ::chmod(p.c_str(), 0000);
    ASSERT_TRUE(WriteFileAtomic(p.string(), std::string("own"), error, 0600)) << error;
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(files(), 1u);
}

}  // namespace
