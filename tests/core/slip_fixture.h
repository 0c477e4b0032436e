// A slip stage filled by hand, without the wall analysis: one analysed stage
// with level ground on each side, one soil, no water, no loads, no props.
// Tests change what they need before they build circles or search.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/analysis.h"
#include "analysis/stages.h"
#include "model/appstate.h"
#include "analysis/programstate.h"
#include "model/defaults.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "mainwindow/diagnosticboxes.h"
#include "slipcircle/slipcircle.h"

class SlipStage : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState(ResetKind::ProgramStart);
        ProjectHeader.StageCount = 1;
        ProjectHeader.SoilCount = 1;
        ProjectHeader.PropCount = 0;
        AnalysisOptions.WaterUnitWeight = 10;
        StageRecord& s = Stage();
        s = StageRecord{};
        s.Type = 3;
        s.Analyse = kTrue;
        s.ToeLevel = -10;
        Ground(0, -5);
        s.ActiveFillLevel = s.PassiveFillLevel = kNoFill;
        s.ActiveWaterLevel = s.PassiveWaterLevel = -100;
        StageResults.assign(3, StageResultRecord{});
        StageResults[1].StageNumber = 1;
        AnalysedStageCount = 1;
        CurrentStage = 1;
        CurrentStageOrdinal = 1;
        LowestToeLevel = -10;
        for (auto& l : Loads) l = LoadRecord{};
        LoadCount = 0;
        Soil(1, 0, 20, 50, 0);
        SlipInput.MinSlices = 51;
        SlipInput.AutoExtendGrid = kFalse;
        // The search hands its messages to the window, which shows them.
        Ui().ShowDiagnostics = [](const Diagnostics& list) { ShowDiagnostics(list); };
    }
    void TearDown() override {
        Ui().ShowDiagnostics = nullptr;
        EXPECT_TRUE(backend.Unmet().empty()) << backend.Unmet().front();
    }

    static StageRecord& Stage() { return Stages[1]; }
    // Level ground at `active` behind the wall and `passive` in front of it.
    static void Ground(Single active, Single passive) {
        StageRecord& s = Stage();
        s.ActiveGroundLevel = s.ActiveSurfaceLevel = active;
        s.PassiveGroundLevel = s.PassiveSurfaceLevel = passive;
    }
    // Stratum n from `top`, unit weight `gamma` above and below water,
    // cohesion c and friction angle phi on both sides; factored alike. As
    // the wall analysis leaves it: taken in total stress (undrained) on both
    // sides when c is 20 kN/m2 or more, in effective stress otherwise.
    static void Soil(int n, Single top, Single gamma, Single c, Single phi) {
        SoilRecord& s = Soils[n];
        s.TopLevel = top;
        s.BulkDensity = s.SaturatedDensity = gamma;
        s.ActiveCohesion = s.PassiveCohesion = c;
        s.ActiveCohesionIncrease = s.PassiveCohesionIncrease = 0;
        s.ActivePhi = s.PassivePhi = phi;
        s.ActiveDrained = s.PassiveDrained = c >= 20 ? kFalse : kTrue;
        FactoredSoils[n] = s;
    }
    // Evaluates one circle the way the search does, after the layer lists.
    static Single Evaluate(Single xc, Single yc) {
        BuildLayerBoundaries();
        Slips.assign(2, SlipRecord{});
        SlipCount = 1;
        CurrentSlip = 1;
        Slips[1].CentreX = xc;
        Slips[1].CentreY = yc;
        SlipInvalid = kFalse;
        BuildSlipSlices();
        if (IsSet(SlipInvalid)) return kSlipNoFactor;
        CalculateSliceWeights();
        ApplySlipLoads();
        if (SlipInput.Method == 0)
            CalculateFelleniusFOS();
        else
            CalculateBishopFOS();
        return Slips[1].FOS;
    }
    static LoadRecord& AddLoad(Integer type, Single load, Single offset, Single width = 0) {
        LoadRecord& l = Loads[++LoadCount];
        l = LoadRecord{};
        l.LoadType = type;
        l.Stage = 1;
        l.Load = load;
        l.Offset = offset;
        l.Width = width;
        return l;
    }

    platform::testing::ScriptedBackend backend;
};
