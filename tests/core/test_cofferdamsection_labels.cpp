// The texts of the cofferdam's cross section on a page, read from the
// recorded primitives: a level's value is not crossed by the ground line
// above a water level just under the ground, and a stratum's name in front
// of the wall stands clear of the wall's face.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/programstate.h"
#include "cofferdam/cofferdamdrawings.h"
#include "model/appstate.h"
#include "model/records.h"
#include "model/settings.h"
#include "model/viewstate.h"
#include "platform/testing/scripted.h"
#include "recording_target.h"
#include "report/drawingscale.h"
#include "report/outputdevice.h"
#include "report/report.h"
#include "label_boxes.h"

namespace {

using Kind = RecordedOp::Kind;

class CofferdamSectionLabels : public ::testing::Test {
protected:
    platform::testing::ScriptedBackend backend;
    RecordingDevices devices;
    RecordingTarget& page = devices.previewWindow;

    void SetUp() override {
        ResetProgramState(ResetKind::ProgramStart);
        SetSettingsDefaults();
        page.LineHeightAt = [](double) { return 4.0; };
        OutputDevice = DevicePreviewWindow;
        SetUpPage();
        ProjectHeader.PropCount = 0;
        // 1 to 100 about (100, 150): a level L lies at 150 - 7.5 x 10 + (1 - L) x 10.
        DrawingScale = 100;
        DrawingCentreX = 100;
        DrawingCentreY = 150;
        WallGeometry.PileTopLevel = 1;
        DesignInput.WallType = 2;
        DesignInput.PanelThickness = 800;
        ProjectHeader.StageCount = 1;
        StageRecord& s = Stages[1];
        s = StageRecord{};
        s.ActiveGroundLevel = s.ActiveSurfaceLevel = 1;
        s.ActiveWaterLevel = 0.5f;  // half a metre (5 mm) under the ground
        s.ActiveFillLevel = s.PassiveFillLevel = kNoFill;
        s.PassiveGroundLevel = s.PassiveSurfaceLevel = -7;
        s.PassiveWaterLevel = -7;
        s.ToeLevel = -14;
        LowestToeLevel = -14;
        ProjectHeader.SoilCount = 2;
        const std::pair<Single, const char*> strata[] = {{1, "Sand and gravel"}, {-9, "Dense gravel"}};
        for (int j = 1; j <= 2; ++j) {
            Soils[std::size_t(j)] = SoilRecord{};
            Soils[std::size_t(j)].TopLevel = strata[j - 1].first;
            Soils[std::size_t(j)].Description = strata[j - 1].second;
            FactoredSoils[std::size_t(j)] = Soils[std::size_t(j)];
        }
    }
    void TearDown() override {
        ResetProgramState(ResetKind::ProgramStart);
        EXPECT_TRUE(backend.Unmet().empty());
    }
    std::vector<Box> Texts() const {
        std::vector<Box> out;
        for (const RecordedOp& o : page.OfKind(Kind::Text)) {
            std::string shown = o.text;
            while (!shown.empty() && shown.back() == ' ') shown.pop_back();
            if (shown.empty()) continue;
            out.push_back({o.x1, o.y1, o.x1 + 0.2 * o.fontPoints * static_cast<double>(shown.size()), o.y1 + 4.0, shown});
        }
        return out;
    }
};

TEST_F(CofferdamSectionLabels, NoLineThroughATextAndNamesOffTheWall) {
    DrawCofferdamSection();
    const std::vector<Box> texts = Texts();
    ASSERT_FALSE(texts.empty());
    for (const Box& t : texts)
        for (const RecordedOp& l : page.OfKind(Kind::Line))
            EXPECT_FALSE(Crosses(l, t)) << "line (" << l.x1 << ", " << l.y1 << ")-(" << l.x2 << ", " << l.y2
                                        << ") through \"" << t.text << "\" at (" << t.x1 << ", " << t.y1 << ")";
    // The water's level is printed, and near its mark: within a line and a
    // half of the water level's page y, 150 - 75 + 5 = 80 (+ the margin).
    const double yWater = TopMargin + 150 - 75 + 5;
    bool water = false;
    for (const Box& t : texts)
        if (t.text == "0.50m") {
            water = true;
            EXPECT_LT(std::fabs(t.y2 - yWater), 6) << t.y1;
        }
    EXPECT_TRUE(water);
    // In front of the wall (its face at x 100), the names keep 2 mm off it.
    const double face = LeftMargin + 100;
    for (const Box& t : texts) {
        if (t.text == "Dense gravel" && t.x1 >= face - 1) {
            EXPECT_GE(t.x1, face + 2) << t.x1;
        }
    }
}

}  // namespace
