// A cofferdam frame of round numbers for the frame tests: catalogues of one
// UB, one UC and one tube of our own, a diaphragm wall (the required plan
// size stands) and a permissible stress table file in a data folder of its
// own. Every table and global is put back afterwards.
//
// Sections (catalogue units):
//   UB  depth 400, flange 180 x 16, web 9, area 80 cm2, mass 62.8 kg/m,
//       Ixx 20000 cm4, Zxx 1000 cm3, Iyy 1500 cm4, Zyy 160 cm3
//   UC  depth 300, width 300, flange 20, web 12, area 150 cm2, mass 117.8,
//       Ixx 25000, Zxx 1670, Iyy 9000, Zyy 600
//   CHS diameter 300, area 50 cm2, mass 40 kg/m, Ixx 5000 cm4 (radius of
//       gyration 10 cm), Zxx 300 cm3
// Plan: required internal 8.7 m x 6.7 m, so the frame is 8.4 x 6.4 m overall
// and, less the 0.4 m waling depth, 8.0 m x 6.0 m on its centrelines.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <vector>

#include "analysis/analysis.h"
#include "cofferdam/cofferdam_plan.h"
#include "cofferdam/frame_checks.h"
#include "cofferdam/frame_model.h"
#include "cofferdam/steel449_table.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "analysis/programstate.h"
#include "model/defaults.h"
#include "model/records.h"
#include "platform/testing/scripted.h"

namespace framefixture {

namespace fs = std::filesystem;

inline SteelSection TestUB() {
    SteelSection s;
    s.Name = "TEST UB 400";
    s.Depth = 400;
    s.Width = 180;
    s.FlangeThickness = 16;
    s.WebThickness = 9;
    s.RootRadius = 10;
    s.Area = 80;
    s.Mass = 62.8f;
    s.Ixx = 20000;
    s.Zxx = 1000;
    s.Iyy = 1500;
    s.Zyy = 160;
    return s;
}

inline SteelSection TestUC() {
    SteelSection s;
    s.Name = "TEST UC 300";
    s.Depth = 300;
    s.Width = 300;
    s.FlangeThickness = 20;
    s.WebThickness = 12;
    s.RootRadius = 15;
    s.Area = 150;
    s.Mass = 117.8f;
    s.Ixx = 25000;
    s.Zxx = 1670;
    s.Iyy = 9000;
    s.Zyy = 600;
    return s;
}

inline TubeSection TestTube() {
    TubeSection t;
    t.Name = "TEST CHS 300";
    t.Diameter = 300;
    t.Thickness = 5.4f;
    t.Area = 50;
    t.Mass = 40;
    t.Ixx = 5000;
    t.Zxx = 300;
    return t;
}

inline std::string BuiltTable() { return TARQ_BUILD_DIR "/STEEL449.LIB"; }

// The program's own catalogues, loaded for the call: the published section
// properties that tests built on real sections read. The catalogues in use
// are put back as they were.
inline CatalogueState BuiltInCatalogues() {
    const CatalogueState keep = Catalogues;
    LoadUCCatalogue();
    LoadUBCatalogue();
    LoadTubeCatalogue();
    CatalogueState built = Catalogues;
    Catalogues = keep;
    return built;
}

// A row of a rolled section catalogue by name; an empty section when there
// is none (the test then fails on its values).
inline SteelSection SectionNamed(const std::vector<SteelSection>& rows, const std::string& name) {
    for (const SteelSection& s : rows)
        if (s.Name.trimmed() == name) return s;
    ADD_FAILURE() << "no section " << name;
    return {};
}

// A tube of the catalogue by diameter and thickness (mm).
inline TubeSection TubeOf(const std::vector<TubeSection>& rows, Single diameter, Single thickness) {
    for (const TubeSection& t : rows)
        if (t.Diameter == diameter && t.Thickness == thickness) return t;
    ADD_FAILURE() << "no tube " << diameter << " x " << thickness;
    return {};
}

class CofferdamFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedUB_ = UBSections;
        savedUC_ = FrameUCSections;
        savedTubes_ = TubeSections;
        savedCounts_[0] = UBSectionCount;
        savedCounts_[1] = FrameUCSectionCount;
        savedCounts_[2] = TubeSectionCount;
        savedDataFolder_ = DataFolder;

        dir_ = fs::temp_directory_path() /
               ("tarq-frame-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        DataFolder = dir_.string() + "/";
        if (fs::exists(BuiltTable())) fs::copy_file(BuiltTable(), dir_ / "STEEL449.LIB");
        ResetFrame();
    }

    // The catalogues and the project of the fixture, afresh.
    void ResetFrame() {
        UBSections = {SteelSection{}, TestUB()};
        FrameUCSections = {SteelSection{}, TestUC()};
        TubeSections = {TubeSection{}, TestTube()};
        UBSectionCount = FrameUCSectionCount = TubeSectionCount = 1;

        ResetProgramState(ResetKind::ProgramStart);
        DesignInput.WallType = 2;  // diaphragm wall: no pile module
        DesignInput.CofferdamLength = 8.7f;
        DesignInput.CofferdamWidth = 6.7f;
        CofferdamInput.CornerPins = 0;
        CofferdamInput.PropPins = 0;
        CofferdamInput.WalingLengthOption = 2;
        CofferdamInput.BracketSpacing = 3;
        CofferdamInput.StrutAccidentalLoad = 20;
        CofferdamInput.WalingAccessLoad = 1.5f;
        ProjectHeader.PropCount = 1;
        PropRecord& p = Props[1];
        p.BasicLoad = 100;
        p.LoadFactor = 1;
        p.MinimumLoad = 0;
        p.StrutSpacing = 20;  // no struts unless a test says so
        p.Brace = 0;
        p.WalingType = 2;  // single UB
        p.WalingUBNumber = 1;
        p.WalingUCNumber = 1;
        p.StrutType = 1;
        p.StrutTubeNumber = 1;
        p.StrutUBNumber = 1;
        p.StrutUCNumber = 1;
        p.WalingGrade = 0;
        p.StrutGrade = 0;
        CurrentFrame = 1;
        MarkResultsOutOfDate(kCofferdamResults);
        // The loads above stand for those of an analysed wall: a frame is
        // designed only on an analysis that stands.
        AnalysedStageCount = 1;
        AnalysisFailed = kFalse;
    }
    void TearDown() override {
        UBSections = savedUB_;
        FrameUCSections = savedUC_;
        TubeSections = savedTubes_;
        UBSectionCount = savedCounts_[0];
        FrameUCSectionCount = savedCounts_[1];
        TubeSectionCount = savedCounts_[2];
        DataFolder = savedDataFolder_;
        AnalysedStageCount = 0;
        std::error_code ec;
        fs::remove_all(dir_, ec);
        ResetProgramState(ResetKind::ProgramStart);
        EXPECT_TRUE(backend.Unmet().empty()) << ::testing::PrintToString(backend.Unmet());
    }

    // The catalogue's UB (`ub`) or UC section `name` as the project's second
    // section of its kind, number 2, for the frame's members to take.
    static void UseSection(const CatalogueState& built, bool ub, const std::string& name) {
        (ub ? UBSections : FrameUCSections).push_back(SectionNamed(ub ? built.UBSections : built.FrameUCSections, name));
        (ub ? UBSectionCount : FrameUCSectionCount) = 2;
    }

    // The end forces of member m (load case 1).
    static const MemberForceRecord& Ends(int m) { return MemberEndForces(1, m); }

    platform::testing::ScriptedBackend backend;
    fs::path dir_;
    std::vector<SteelSection> savedUB_, savedUC_;
    std::vector<TubeSection> savedTubes_;
    Integer savedCounts_[3] = {0, 0, 0};
    std::string savedDataFolder_;
};

}  // namespace framefixture
