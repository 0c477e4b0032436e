// A main window started in a fresh temporary home: its own data, documents
// and program folders, the scripted platform answering every message box and
// file dialog, and a clean project.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "input/soilslibrary.h"
#include "mainwindow/ui/rynbase.h"
#include "mainwindow/tabcontroller.h"
#include "model/appstate.h"
#include "model/defaults.h"
#include "model/projectfile.h"
#include "model/records.h"
#include "mainwindow/ui/tabmodules.h"
#include "mainwindow/filemenu.h"
#include "model/settings.h"
#include "platform/platform.h"
#include "model/viewstate.h"
#include "platform/testing/scripted.h"
#include "one_sand_wall.h"

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/tarqmwXXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        home = tmpl;
        script = std::make_unique<platform::testing::ScriptedBackend>();
        script->appData = home + "/data";
        script->documents = home + "/docs";
        script->program = home + "/prog";
        std::filesystem::create_directories(script->program);
        for (auto& f : LastUsedFiles) f.clear();
        SetSettingsDefaults();
        ResetProgramState(ResetKind::ProgramStart);
        SoilsLibrary.assign(1, SoilRecord{});
        LibraryCount = 0;
        LibraryModified = kFalse;
        RestoreTabModules();
    }

    void TearDown() override {
        window.reset();
        RestoreTabModules();
        EXPECT_TRUE(script->Unmet().empty()) << Join(script->Unmet());
        // Reset while the scripted platform still answers.
        ResetProgramState(ResetKind::ProgramStart);
        script.reset();
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
    }

    // Messages of the first start in an empty data folder.
    void ExpectFirstStartMessages() {
        script->ExpectMessage("RYN.INI file not available.");
        script->ExpectMessage("Cannot find soils library file (SOILS.LIB)");
    }

    // Creates and loads the window (the start-up messages already expected).
    void Start(const std::string& commandLine = {}, int width = 1280, int height = 900) {
        // The installation puts the permissible stress table in the data folder.
        std::filesystem::create_directories(DataDir());
        std::error_code copyError;
        std::filesystem::copy_file(TARQ_BUILD_DIR "/STEEL449.LIB", DataDir() + "STEEL449.LIB", copyError);
        window = std::make_unique<RYNBase>();
        window->Load(commandLine);
        window->resize(width, height);
        window->show();
        QApplication::processEvents();
    }

    std::string DataDir() const { return script->appData + "/TARQ/RYN/"; }
    std::string DocsDir() const { return script->documents + "/TARQ/RYN/"; }

    static std::string Join(const std::vector<std::string>& v) {
        std::string s;
        for (const auto& x : v) s += x + "\n";
        return s;
    }

    // Keeps a picture of the window under the build folder for people to look at.
    void SaveScreenshot(const std::string& name) {
        std::string dir = std::string(TARQ_BUILD_DIR) + "/screenshots";
        std::filesystem::create_directories(dir);
        QPixmap shot = window->grab();
        shot.save(QString::fromStdString(dir + "/" + name + ".png"));
    }

    // A small project that analyses: a 12 m wall in one soil, `props` props
    // near the top, then two excavations in front. Made as after File New, so
    // a window already showing keeps its own state.
    static void MakeProject(int props) {
        ResetProgramState(ResetKind::NewProject);
        OneSandWall();
        AnalysisOptions.StageSelection[0] = -1;
        AnalysisOptions.CiriaPressures = 0;
        for (int i = 1; i <= 6; ++i) AnalysisOptions.StageSelection[i] = 0;
        int n = 0;
        auto add = [&n](int type, Single level) {
            StageRecord& st = Stages[++n];
            st = StageRecord{};
            st.Type = static_cast<Integer>(type);
            st.Level = level;
            st.Analyse = kTrue;
            ProjectHeader.StageCount = static_cast<Integer>(n);
        };
        for (int p = 1; p <= props; ++p) add(4, static_cast<Single>(-0.5 * p));
        add(3, -2);
        add(3, -3);
    }

    // Writes MakeProject(props) to `path` and leaves a fresh default project in memory.
    static void WriteProject(const std::string& path, int props = 0) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        const std::string keepPath = ProjectPath, keepTitle = ProjectTitle;
        MakeProject(props);
        ProjectPath = path;
        ASSERT_TRUE(WriteProjectFile());
        ProjectPath = keepPath;
        ProjectTitle = keepTitle;
        ResetProgramState(ResetKind::NewProject);
    }

    std::string home;
    std::unique_ptr<platform::testing::ScriptedBackend> script;
    std::unique_ptr<RYNBase> window;
};
