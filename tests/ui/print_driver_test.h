// What the tests that run tarq-print on projects they write share: the
// driver, a fresh folder of the test's own whose data folder holds the
// permissible stress table, and the catalogues a written project needs.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "analysis/programstate.h"
#include "analysis/projectload.h"
#include "model/catalogues.h"
#include "model/listtexts.h"
#include "model/projectfile.h"
#include "model/records.h"
#include "shell_run.h"

class PrintDriverTest : public ::testing::Test {
protected:
    // Skips the test when the driver or one of `tools` is missing; the
    // caller returns when IsSkipped(). `prefix` names the folder, with the
    // test's own name after it.
    void SetUpFolder(const std::string& prefix, const std::string& tools = "pdftotext") {
        print_ = TARQ_BUILD_DIR "/tarq-print";
        if (!std::filesystem::exists(print_)) GTEST_SKIP() << "no " << print_;
        if (shelltest::Shell("which " + tools, shelltest::Stderr::Discard).status != 0)
            GTEST_SKIP() << "no poppler tools";
        dir_ = shelltest::FreshFolder(prefix +
                                      std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(dir_ / "TARQ" / "RYN");
        std::filesystem::copy_file(TARQ_BUILD_DIR "/STEEL449.LIB", dir_ / "TARQ" / "RYN" / "STEEL449.LIB");
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }

    static void LoadCatalogues() {
        LoadSheetPileCatalogue();
        LoadUCCatalogue();
        LoadUBCatalogue();
        LoadTubeCatalogue();
    }

    // The wall's toe and every "Pile toe level" stage at `toe`, its length
    // following.
    static void RaiseToe(Single toe) {
        WallGeometry.PileToeLevel = toe;
        WallGeometry.PileLength = WallGeometry.PileTopLevel - toe;
        for (int i = 1; i <= ProjectHeader.StageCount; ++i)
            if (Stages[static_cast<std::size_t>(i)].Type == stPileToeLevel) Stages[static_cast<std::size_t>(i)].Level = toe;
    }

    // The propped clay example with every toe at -6.0 m, a wall too short to
    // stand, written to `path`; the program state is reset after.
    static void WriteShortClay(const std::string& path) {
        ASSERT_TRUE(OpenProject(TARQ_SOURCE_DIR "/examples/propped-clay.ryn", "propped-clay.ryn"));
        RaiseToe(-6);
        ProjectPath = path;
        ASSERT_TRUE(WriteProjectFile());
        ResetProgramState(ResetKind::ProgramStart);
    }

    // The command line's start: tarq-print with the test's own data folder.
    std::string Driver() const {
        return "XDG_DATA_HOME=" + shelltest::Quote(dir_.string()) + " HOME=" + shelltest::Quote(dir_.string()) + " " +
               shelltest::Quote(print_);
    }

    std::string print_;
    std::filesystem::path dir_;
};
