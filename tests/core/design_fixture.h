// A design row standing in for an analysis, the built-in section
// catalogues with no custom sections, and the project defaults; what every
// wall design test starts from.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "design/design.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/defaults.h"
#include "model/records.h"
#include "platform/testing/scripted.h"

class DesignTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedPiles_ = SheetPiles;
        savedCustom_ = CustomSheetPileCount;
        savedPileCount_ = SheetPileCount;
        CustomSheetPileCount = 0;
        SheetPiles.assign(1, SheetPileSection{});
        LoadSheetPileCatalogue();
        if (UCSectionCount == 0) LoadUCCatalogue();
        ResetProgramState(ResetKind::ProgramStart);
        DataModified = kFalse;
        SetDesignRow(200, 150, 60);
    }
    void TearDown() override {
        SheetPiles = savedPiles_;
        CustomSheetPileCount = savedCustom_;
        SheetPileCount = savedPileCount_;
        ResetProgramState(ResetKind::ProgramStart);
        DesignWall();  // leaves the tables blank for the next test
    }

    // One analysed stage whose "Design" row holds M kNm/m, V kN/m and p kN/m2
    // as the nett pressure both below the dredge and above it (the lagging's).
    static void SetDesignRow(double M, double V, double p) {
        AnalysedStageCount = 1;
        StageResults.assign(3, StageResultRecord{});
        StageResults[2].MaxMoment = static_cast<Single>(M);
        StageResults[2].MaxShear = static_cast<Single>(V);
        StageResults[2].MaxNetPressure = static_cast<Single>(p);
        StageResults[2].MaxLaggingPressure = static_cast<Single>(p);
    }

    // A fixed wall force factor and a design code (0 UK, 1 European).
    static void UseFactor(double factor, int code) {
        DesignInput.AutoWallForceFactor = kFalse;
        DesignInput.WallForceFactor = static_cast<Single>(factor);
        DesignInput.DesignCode = static_cast<Integer>(code);
    }

    // Puts `s` at the head of the sheet pile list as the one custom section
    // and chooses it for the wall.
    static void UseCustomSheetPile(const SheetPileSection& s) {
        CustomSheetPileCount = 1;
        SheetPiles.assign(2, SheetPileSection{});
        SheetPiles[1] = s;
        LoadSheetPileCatalogue();
        DesignInput.WallType = 0;
        DesignInput.SheetPileIndex = 1;
        DesignInput.SheetPileName = s.Reference.trimmed();
    }

    static const DesignCheckRecord& Check(int i) { return DesignChecks[std::size_t(i)]; }
    static std::string Title(int i) { return Check(i).Description.trimmed(); }

    static bool AllFinite() {
        for (int i = 0; i <= kMaxDesignChecks; ++i) {
            const DesignCheckRecord& c = DesignChecks[std::size_t(i)];
            if (!std::isfinite(c.Required) || !std::isfinite(c.Provided) || !std::isfinite(c.Sense)) return false;
        }
        return true;
    }
    static bool MessageContains(const std::string& text) {
        for (const std::string& m : DesignMessages)
            if (m.find(text) != std::string::npos) return true;
        return false;
    }

    platform::testing::ScriptedBackend backend_;

private:
    std::vector<SheetPileSection> savedPiles_;
    Integer savedCustom_ = 0, savedPileCount_ = 0;
};

// Expects entry i to read Required / Provided within a relative tolerance.
#define EXPECT_CHECK(i, required, provided, rel)                                                   \
    do {                                                                                           \
        EXPECT_NEAR(Check(i).Required, (required), std::fabs(double(required)) * (rel) + 1e-6)     \
            << "entry " << (i) << " " << Title(i);                                                 \
        EXPECT_NEAR(Check(i).Provided, (provided), std::fabs(double(provided)) * (rel) + 1e-6)     \
            << "entry " << (i) << " " << Title(i);                                                 \
    } while (0)
