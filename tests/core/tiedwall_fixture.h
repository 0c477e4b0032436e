// A tied wall ready for its design without running the wall analysis: one
// analysed stage whose prop 1 force is given, its ground, water and soils
// set by the test, so that the anchor can be checked against hand
// calculations on known numbers.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/analysis.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "analysis/programstate.h"
#include "model/defaults.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "tiedwall/anchorsoils.h"
#include "tiedwall/tiecatalogues.h"
#include "tiedwall/tiedchecks.h"
#include "tiedwall/tiedwall.h"

class TiedWallFixture : public ::testing::Test {
protected:
    platform::testing::ScriptedBackend backend;

    void SetUp() override {
        ResetProgramState(ResetKind::ProgramStart);
        if (SheetPileCount < 1) LoadSheetPileCatalogue();
        ProjectHeader.CoefficientMethod = 1;  // no wall friction, level ground: Rankine
        ProjectHeader.SoilCount = 0;
        // Dry sand from level 0: gamma 18, phi 30 (Ka = 1/3, Kp = 3).
        AddSoil(0, 18, 30);
        ProjectHeader.PropCount = 1;
        Props[1].Level = -1.5;
        Props[1].BasicLoad = 50;
        // The tie acts from stage 1 on: in place, and above the dredge
        // wherever a test puts it.
        Props[1].InstallStage = 1;
        Props[1].RemoveStage = 100;
        ProjectHeader.StageCount = 1;
        StageRecord& s = Stages[1];
        s.PassiveSurfaceLevel = -20;
        s.ActiveGroundLevel = 0;
        s.ActiveFillLevel = kNoFill;
        s.ActiveWaterLevel = -20;
        s.WaterProfile = 0;
        s.Analyse = kTrue;
        AnalysedStageCount = 1;
        StageResults.assign(3, StageResultRecord{});
        StageResults[1].StageNumber = 1;
        StageResults[1].PropForces[1] = 50;
        AnalysisOptions.WaterUnitWeight = 10;
        AnalysisOptions.RequiredFos = 1.5f;
        MarkResultsComputed(kWallResults);
        MarkResultsOutOfDate(kTiedResults);
        DesignInput.WallType = 1;  // bored piles: no main wall waling rows
        TiedWallInputRecord& t = TiedWallInput;
        t.HorizontalTies = kTrue;
        t.AnchorTieLevel = -1.5f;
        t.SpaceByModule = kFalse;
        t.TieSpacing = 2;
        t.AnchorSurcharge = 10;
        t.AnchorDistance = 20;
    }
    void TearDown() override {
        ClearAnalysisResults();
        ResetProgramState(ResetKind::ProgramStart);
        EXPECT_TRUE(backend.Unmet().empty()) << backend.Unmet().front();
    }

    // A drained soil, the next stratum down, with its top at `top`.
    SoilRecord& AddSoil(Single top, Single gamma, Single phi, Single cohesion = 0) {
        const int k = ++ProjectHeader.SoilCount;
        SoilRecord& s = Soils[std::size_t(k)];
        s = SoilRecord{};
        s.TopLevel = top;
        s.Description = "Soil " + std::to_string(k);
        s.BulkDensity = gamma;
        s.SaturatedDensity = gamma + 2;
        s.ActivePhi = s.PassivePhi = phi;
        s.ActiveCohesion = s.PassiveCohesion = cohesion;
        s.ActiveDrained = s.PassiveDrained = kTrue;
        FactoredSoils[std::size_t(k)] = s;
        return s;
    }
    // After a change of a soil of Soils, FactoredSoils follows as the analysis makes it.
    void SyncFactored() {
        for (int k = 1; k <= ProjectHeader.SoilCount; ++k) FactoredSoils[std::size_t(k)] = Soils[std::size_t(k)];
    }

    // Calculation levels of the analysed stage every metre from the wall top
    // at 0 down to `toe`, each with the soil on its active side (the stratum
    // whose top is at or above it) and the slice down to the next: what the
    // wall analysis leaves for the anchor's active plane.
    void CalculationLevelsDownTo(int toe) {
        const int n = 1 - toe;
        CalcLevels.assign(std::size_t(n) + 1, CalcLevelRecord{});
        CalcLevelCount = static_cast<Integer>(n);
        LevelResults.Create(n, 1);
        for (int i = 1; i <= n; ++i) {
            const Single level = static_cast<Single>(1 - i);
            CalcLevels[std::size_t(i)].Level = level;
            Integer soil = 1;
            for (int k = 1; k <= ProjectHeader.SoilCount; ++k)
                if (Soils[std::size_t(k)].TopLevel >= level) soil = static_cast<Integer>(k);
            LevelResults(i, 1).ActiveSoil = soil;
            LevelResults(i, 1).SliceHeight = i < n ? 1.0f : 0.0f;
        }
        CalcLevels[0] = CalcLevels[1];
        Stages[1].ToeLevel = static_cast<Single>(toe);
    }

    const TiedCheckRecord* Row(const std::string& description) const {
        for (int i = 0; i < TiedCheckCount; ++i)
            if (TiedChecks[std::size_t(i)].Description.trimmed() == description) return &TiedChecks[std::size_t(i)];
        return nullptr;
    }
    std::vector<std::string> RowNames() const {
        std::vector<std::string> v;
        for (int i = 0; i < TiedCheckCount; ++i) v.push_back(TiedChecks[std::size_t(i)].Description.trimmed());
        return v;
    }
    // The sheet pile table with one section of the test's own in place of entry 1.
    int UseSheetPile(const char* shape, Single width, Single modulus = 1000) {
        saved_ = SheetPiles[1];
        restore_ = true;
        SheetPileSection& s = SheetPiles[1];
        s = SheetPileSection{};
        s.Reference = "Test pile";
        s.ShapeType = shape;
        s.WidthOfSingle = width;
        s.ElasticModulus = modulus;
        s.DepthOfPair = 400;
        s.MissingFields = 0;
        TiedWallInput.AnchorPileSection = 1;
        return 1;
    }
    ~TiedWallFixture() override {
        if (restore_) SheetPiles[1] = saved_;
    }

private:
    SheetPileSection saved_;
    bool restore_ = false;
};
