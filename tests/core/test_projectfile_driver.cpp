// The command-line driver opens projects through the program's reader and
// saves them with its writer; messages go to standard error.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "core/test_projectfile_gen.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status;
    std::string output;  // standard error and standard output
};

class AnalyseDriver : public ::testing::Test {
protected:
    void SetUp() override {
        const char* exe = std::getenv("TARQ_ANALYSE");
        exe_ = exe ? exe : TARQ_BUILD_DIR "/tarq-analyse";
        if (!fs::exists(exe_)) GTEST_SKIP() << "no driver at " << exe_;
        dir_ = fs::temp_directory_path() / ("tarq-driver-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    Outcome Start(const std::string& args) {
        std::string cmd = "XDG_DATA_HOME='" + dir_.string() + "' HOME='" + dir_.string() + "' '" + exe_ + "' " +
                          args + " 2>&1";
        Outcome r{-1, {}};
        FILE* p = ::popen(cmd.c_str(), "r");
        if (!p) return r;
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
        int st = ::pclose(p);
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        return r;
    }
    std::string Q(const fs::path& p) { return "'" + p.string() + "'"; }
    void Spit(const fs::path& p, const std::vector<std::uint8_t>& b) {
        std::ofstream f(p, std::ios::binary);
        f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    std::string exe_;
    fs::path dir_;
};

ryngen::Values Plain() {
    ryngen::Values v;
    v.pattern = false;
    v.Num("H.CodeOfPractice", 0);
    v.Num("H.CoefficientMethod", 1);
    v.Num("G.PileTopLevel", 0);
    v.Num("G.PileLength", 10);
    v.Num("G.PileToeLevel", -10);
    v.Num("M26.BulkDensity", 18);
    v.Num("M26.SaturatedDensity", 20);
    v.Num("M26.ActivePhi", 35);
    v.Num("M26.PassivePhi", 35);
    return v;
}

}  // namespace

TEST_F(AnalyseDriver, OpensAnOldFileAndSavesItInTheCurrentLayout) {
    Spit(dir_ / "old.ryn", ryngen::Build(1.99f, Plain(), 0, 0, 0));
    // Saved, but the run fails: without soils the wall analysis did not run.
    Outcome r = Start(Q(dir_ / "old.ryn") + " --save " + Q(dir_ / "new"));
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("This data file was written using TARQ RYN Version 1.99"), std::string::npos) << r.output;
    ASSERT_TRUE(fs::exists(dir_ / "new.ryn"));
    EXPECT_EQ(fs::file_size(dir_ / "new.ryn"), 3168u);

    // The saved file opens again, silently, and saves to the same bytes.
    Outcome again = Start(Q(dir_ / "new.ryn") + " --save " + Q(dir_ / "again.ryn"));
    EXPECT_EQ(again.status, 1) << again.output;
    // No message of the reader; the results grid of a project without soils
    // is its heading, then the box, then why the run failed.
    EXPECT_EQ(again.output,
              "Stage ref.\tStability FOS\tRequired toe level\tMaximum bending\tMaximum shear\n"
              "No soils data.\nUnable to complete wall analysis.\n"
              "tarq-analyse: the wall analysis did not run: the project has no soils data\n");
    std::ifstream a(dir_ / "new.ryn", std::ios::binary), b(dir_ / "again.ryn", std::ios::binary);
    std::string sa((std::istreambuf_iterator<char>(a)), {}), sb((std::istreambuf_iterator<char>(b)), {});
    EXPECT_EQ(sa, sb);
}

TEST_F(AnalyseDriver, FailsWithTheMessageWhenTheFileCannotBeRead) {
    Outcome missing = Start(Q(dir_ / "missing.ryn"));
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("cannot be opened"), std::string::npos) << missing.output;
    EXPECT_FALSE(fs::exists(dir_ / "missing.ryn"));

    auto file = ryngen::Build(6.08f, Plain(), 3, 2, 1);
    file.resize(file.size() / 2);
    Spit(dir_ / "short.ryn", file);
    Outcome shortFile = Start(Q(dir_ / "short.ryn"));
    EXPECT_EQ(shortFile.status, 1);
    EXPECT_NE(shortFile.output.find("cannot be read as a project file"), std::string::npos) << shortFile.output;

    Spit(dir_ / "ok.ryn", ryngen::Build(6.08f, Plain(), 0, 0, 0));
    Outcome cannotSave = Start(Q(dir_ / "ok.ryn") + " --save " + Q(dir_ / "no" / "such" / "out.ryn"));
    EXPECT_EQ(cannotSave.status, 1);
    EXPECT_NE(cannotSave.output.find("An unknown error occured while saving the data."), std::string::npos);

    EXPECT_EQ(Start("").status, 2);
    EXPECT_EQ(Start(Q(dir_ / "ok.ryn") + " --save").status, 2);
}
