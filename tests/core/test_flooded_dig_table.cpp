// The table of pressures and wall forces of a flooded excavation: the nett
// column is the pressure the wall forces carry, in the window's table and in
// the report's, and a checking engineer who sums it finds the printed shear.
//
// Sand (phi' 32, c' 4, 16/17 kN/m3) to -2.0 over clay (cu 95, 18/19 kN/m3),
// the wall from 0 to -20.5, water at 0 on both sides, dug to -6.5. Above the
// dredge, by hand: the retained side presses with its water, 10 (0 - z) (pore
// water in the sand, a water-filled crack in the clay, whose 19 z - 190 is
// below nothing), and the sand's earth pressure Ka s' - Kac c' stays below
// nothing (Ka 0.28 at most, s' 14 kN/m2 at most against 2 sqrt(Ka) x 4);
// the excavation holds free water, 10 (0 - z). The nett pressure, active
// earth + active water - passive earth - passive water, is nil down to the
// dredge, and so are the bending moment and the shear there.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "../recording_target.h"
#include "analysis/analysis.h"
#include "analysis/calctable.h"
#include "analysis/programstate.h"
#include "model/appstate.h"
#include "model/defaults.h"
#include "model/format.h"
#include "model/records.h"
#include "model/settings.h"
#include "platform/testing/scripted.h"
#include "report/outputdevice.h"
#include "report/report.h"
#include "report/wallpages.h"

namespace {

class FloodedDigTable : public ::testing::Test {
protected:
    platform::testing::ScriptedBackend backend;
    RecordingDevices devices;

    void SetUp() override {
        ResetProgramState(ResetKind::ProgramStart);
        SetSettingsDefaults();
        ProjectHeader.CodeOfPractice = 0;
        ApplyCodePresets();
        AnalysisOptions.StageSelection[0] = kTrue;
        for (int i = 1; i <= 6; ++i) AnalysisOptions.StageSelection[i] = kFalse;
        WallGeometry.PileTopLevel = 0;
        WallGeometry.PileLength = 20.5f;
        WallGeometry.PileToeLevel = -20.5f;
        WallGeometry.InitialWaterLevel = 0;
        ProjectHeader.SoilCount = 2;
        SoilRecord& sand = Soils[1];
        sand.TopLevel = 0;
        sand.Description = "Sand";
        sand.BulkDensity = 16;
        sand.SaturatedDensity = 17;
        sand.ActivePhi = sand.PassivePhi = 32;
        sand.ActiveCohesion = sand.PassiveCohesion = 4;
        sand.ActiveWallFriction = sand.PassiveWallFriction = 0.5f;
        sand.CiriaClass = 31;
        SoilRecord& clay = Soils[2];
        clay.TopLevel = -2;
        clay.Description = "Clay";
        clay.BulkDensity = 18;
        clay.SaturatedDensity = 19;
        clay.ActiveCohesion = clay.PassiveCohesion = 95;
        clay.ActiveWallFriction = clay.PassiveWallFriction = 0.5f;
        clay.CiriaClass = 11;
        Stages[1].Type = 3;
        Stages[1].Level = -6.5f;
        Stages[1].Analyse = kTrue;
        ProjectHeader.StageCount = 1;
        AnalyseWallWithoutShowing();
    }
    void TearDown() override { ResetProgramState(ResetKind::ProgramStart); }
};

// A force that rounds to nothing, whatever the sign the beam model's
// rounding gives it.
bool Nil(const std::string& text) {
    for (const char* t : {"0.0", "-0.0", "0", ".0", "-.0"})
        if (text == t) return true;
    return false;
}

TEST_F(FloodedDigTable, TheNettColumnIsWhatTheForcesCarry) {
    ASSERT_EQ(AnalysedStageCount, 1);
    ASSERT_FALSE(IsSet(StageResults[1].ForcesUndetermined));
    TableStageOrdinal = 1;

    // The window's table, every calculation level above the dredge.
    int rows = 0;
    for (int level : CalcTableLevels(true)) {
        const Single z = CalcLevels[std::size_t(level)].Level;
        if (!(z > -6.5f)) continue;
        const std::vector<std::string> cells = CalcTableRowTexts(level);
        SCOPED_TRACE(cells[0]);
        EXPECT_EQ(cells[6], FormatNumber(-10 * z, "#####0.0;-#####0.0;\\ "));  // passive water
        EXPECT_EQ(cells[7], "0.0");                                            // nett
        EXPECT_TRUE(Nil(cells[8])) << cells[8];                                // moment
        EXPECT_TRUE(Nil(cells[9])) << cells[9];                                // shear
        ++rows;
    }
    EXPECT_GE(rows, 26);  // 0 to -6.5 at a quarter metre

    // The report's table: the text at the right edge of each column, by row.
    OutputDevice = DevicePrinter;
    SetUpPage();
    ReportStageRef = 1;
    CurrentStageOrdinal = 1;
    PrintStageTable();
    std::map<long, std::map<long, std::string>> table;  // row y (0.01 mm) -> column -> text
    for (const RecordedOp& o : devices.printer.OfKind(RecordedOp::Kind::Text)) {
        const double right = o.x1 + 0.2 * o.fontPoints * static_cast<double>(o.text.size());
        const double column = (right - LeftMargin) / ColumnWidth;
        table[std::lround(o.y1 * 100)][std::lround(column)] = o.text;
    }
    int printed = 0;
    for (auto& [y, row] : table) {
        // Rows with a level in column 5 above the dredge.
        const auto level = row.find(5);
        if (level == row.end() || row.find(54) == row.end()) continue;
        const std::string text = level->second;
        const std::size_t blank = text.find(' ');
        if (blank == std::string::npos) continue;
        const double z = std::atof(text.substr(blank + 1).c_str());
        if (text.find_first_of("0123456789") == std::string::npos || !(z > -6.5)) continue;
        SCOPED_TRACE(text);
        EXPECT_EQ(row[47], FormatNumber(-10 * z, "####.0;-####.0;\\"));  // passive water
        EXPECT_EQ(row[54], "0");                                          // nett
        EXPECT_TRUE(Nil(row[61])) << row[61];                             // moment
        EXPECT_TRUE(Nil(row[68])) << row[68];                             // shear
        ++printed;
    }
    EXPECT_GE(printed, 7);  // the output levels 0 to -6 and more
}

}  // namespace
