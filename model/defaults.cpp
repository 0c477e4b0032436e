/*
 * Resets the project's global records in place through small helpers, then lays the factors of the
 * chosen code of practice over the analysis options. The helpers assign field by field, so a field
 * without an assignment carries its value over from the project before. ApplyCodePresets also
 * works alone, reading ProjectHeader and writing AnalysisOptions. SetNewProjectChoices is a
 * separate last step that replaces one of the defaults.
 */
#include "model/defaults.h"

#include <string>

#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/records.h"
#include "platform/platform.h"
#include "model/viewstate.h"

namespace {

void DefaultHeader() {
    ProjectHeaderRecord& h = ProjectHeader;
    h.SoilCount = 0;
    h.PropCount = 0;
    // StageCount is derived from the stage table, or read from a file.
    h.MainTitle = "";
    h.SubTitle = "";
    h.ProjectRef = "";
    h.AnalysisRef = "";
    h.EngineerRef = "";
    h.FirstPageNumber = 1;
    h.PrintSelWallGroup = kTrue;
    h.PrintSelWallInput = kTrue;
    h.PrintSelStageTable = kTrue;
    h.PrintSelStageGraphs = kTrue;
    h.PrintSelEnvelope = kTrue;
    h.PrintSelWallDesign = kTrue;
    h.PrintSelCofferdamGroup = kFalse;
    h.PrintSelCofferdamInput = kTrue;
    h.PrintSelFrameGraphs = kTrue;
    h.PrintSelFrameChecks = kTrue;
    h.PrintSelStageDiagram = kTrue;
    h.PrintSelCofferdamPlan = kFalse;
    h.PrintSelCofferdamSection = kTrue;
    h.PrintSelFrameLayouts = kFalse;
    h.StandardReportScales = kTrue;
    h.CoefficientMethod = 1;
    h.CodeOfPractice = 0;
    h.ReportLevelMode = 0;
}

void DefaultGeometry() {
    WallGeometryRecord& g = WallGeometry;
    g.PileTopLevel = 0;
    g.PileLength = 10;
    // The toe is the top level less the length, 0 - 10 = -10. It is a literal, so a change to
    // either number above has to be made here too.
    g.PileToeLevel = -10;
    g.InitialWaterLevel = 0;
    g.GenMaxExcavation = 7;
    g.GenFirstFrameDepth = 1;
    g.GenFrameSpacing = 4;
    g.GenOverdig = 1;
    g.GenMaxCantilever = 3.5f;
    g.GenBackfill = 0;
    g.DimensionL = 3;
    g.DimensionLManual = kFalse;
    // SpareValue and SpareFlag keep their values.
    LowestToeLevel = g.PileToeLevel;
}

// StabilityMethod 0 lasts only until ApplyCodePresets runs, as each preset row holds 1, 2 or 3.
// The factors on pressures and loads are not set here; they come from the preset alone, so a
// starting code without a row would leave the previous project's in force.
void DefaultOptions() {
    AnalysisOptionsRecord& o = AnalysisOptions;
    o.RequiredFos = 2;
    o.EmbedmentFos = 1;
    o.FactorTanPhi = 1;
    o.FactorDrainedCohesion = 1;
    o.FactorUndrainedCohesion = 1;
    o.CantileverFactor = 1.2f;
    o.InitialActiveSlope = 0;
    o.TensionCrackDepth = 0;
    o.NominalLoadPhi = 30;
    o.WaterUnitWeight = 10;
    o.MinFluidDensity = 5;
    o.PassiveSofteningDepth = 1;
    o.StabilityMethod = 0;
    // StageSelection(0) (manual or automatic) and (7)..(10) are kept, as is
    // CiriaPressures: a new project keeps the user's last choice of both.
    o.StageSelection[1] = kTrue;
    o.StageSelection[2] = kTrue;
    o.StageSelection[3] = kTrue;
    o.StageSelection[4] = kTrue;
    o.StageSelection[5] = kFalse;
    o.StageSelection[6] = kTrue;
    o.LevelSpacing = 1;
    o.FineLevelSpacing = 0.25f;
    o.SpareSpacing = 0.01f;
    o.PinnedFrames = kTrue;
    o.AutoTensionCrack = kTrue;
    o.PassiveTrigger = 0;
    o.PassiveApplied = 1;
    o.TriggerFos = 0;
    o.AppliedPassiveFos = 2;
    o.EffectiveStressOnly = kFalse;
    o.LowPropMethod = kFalse;
}

void DefaultDesignInput() {
    DesignInputRecord& d = DesignInput;
    d.CofferdamLength = 12;
    d.CofferdamWidth = 6;
    d.WallType = 0;
    d.SheetPileName = "";
    d.SheetPileIndex = 1;
    d.PileDiameter = 600;
    d.InfillPileDiameter = 0;
    d.PileSpacing = 750;
    d.PileBarDiameter = 25;
    d.PileBarCount = 8;
    d.PileLinkDiameter = 12;
    d.PileLinkPitch = 150;
    d.UBSectionName = "";
    d.UBSectionIndex = 50;
    d.PanelThickness = 800;
    d.PanelBarDiameter = 25;
    d.PanelBarSpacing = 150;
    d.PanelLinkDiameter = 16;
    d.PanelLinkVertSpacing = 300;
    d.PanelLinkHorzSpacing = 300;
    d.KingPileName = "";
    d.KingPileIndex = 50;
    d.KingPileSpacing = 1200;
    d.InfillThickness = 150;
    d.SteelYield = 355;
    d.BendingStressRatio = 1.55f;
    d.ConcreteStrength = 35;
    d.ConcreteCover = 75;
    d.MainBarGrade = 500;
    d.LinkBarGrade = 500;
    d.WallForceFactor = 1.4f;
    d.DesignReserved1 = 0.2f;
    d.FitCofferdamToPiles = kTrue;
    d.PreboreDiameter = 0;
    d.InfillBarDiameter = 16;
    d.InfillBarSpacing = 200;
    d.TimberGrade = 2;
    d.DesignCode = 1;
    d.AutoWallForceFactor = kTrue;
    d.LaggingType = 0;
    // The reserved arrays keep their values.
}

void DefaultSoils() {
    // The loop takes in kFillSoil as well, so what is not set again for the fill below, such as
    // its cohesion and wall friction, stays 0.
    for (int i = 1; i <= kFillSoil; ++i) {
        SoilRecord& s = Soils[i];
        s.TopLevel = 0;
        s.Description = "";
        s.BulkDensity = 0;
        s.SaturatedDensity = 0;
        s.ActiveDrained = kTrue;
        s.PassiveDrained = kTrue;
        s.ActiveSpare = -1;
        s.PassiveSpare = -1;
        s.ActiveCohesion = 0;
        s.ActiveCohesionIncrease = 0;
        s.ActivePhi = 0;
        s.ActiveWallFriction = 0;
        s.PassiveCohesion = 0;
        s.PassiveCohesionIncrease = 0;
        s.PassivePhi = 0;
        s.PassiveWallFriction = 0;
        s.Ka = 0;
        s.Kac = 0;
        s.Kp = 0;
        s.Kpc = 0;
        s.CiriaClass = 31;
        // YoungsModulus, YoungsModulusIncrease and Spare keep their values.
    }
    SoilRecord& fill = Soils[kFillSoil];
    fill.Description = "Granular Fill";
    fill.BulkDensity = 18;
    fill.SaturatedDensity = 20;
    // The loop leaves the stiffness alone, so even this 0 has to be written, or the fill would
    // keep a figure from the project before.
    fill.YoungsModulus = 0;
    fill.YoungsModulusIncrease = 5000;
    fill.ActivePhi = 35;
    fill.ActiveDrained = kTrue;
    fill.PassivePhi = 35;
    fill.PassiveDrained = kTrue;
    fill.CiriaClass = 31;
}

void DefaultProps() {
    static constexpr Integer kSpareWaling[7] = {450, 300, 25, 8, 12, 1, 300};
    static constexpr Integer kSpareGrades[4] = {35, 25, 1, 0};
    for (int i = 1; i <= kMaxProps; ++i) {
        PropRecord& p = Props[i];
        // With -500 and 500 as limits, each stage number from 1 to 499 lies between installation
        // and removal until real stages are entered.
        p.InstallStage = -500;
        p.RemoveStage = 500;
        p.Level = 0;
        p.BasicLoad = 0;
        p.MinimumLoad = 0;
        p.LoadFactor = 1.15;
        p.StrutSpacing = 5;
        p.Brace = kFalse;
        p.BraceOffset = 2;
        p.WalingType = 1;
        p.WalingUBNumber = 1;
        p.WalingUCNumber = 1;
        p.StrutTubeNumber = 1;
        p.StrutUBNumber = 1;
        p.StrutUCNumber = 1;
        // Copied from index 0, unlike the tables that count from 1. The bound 7 must match the
        // length of kSpareWaling, as a larger one would read past its end.
        for (int k = 0; k < 7; ++k) p.SpareWaling[k] = kSpareWaling[k];
        p.StrutType = 1;
        // 43 lies outside the grade list; the frame loader turns it into S275.
        p.WalingGrade = 43;
        p.StrutGrade = 43;
        for (int k = 0; k < 4; ++k) p.SpareGrades[k] = kSpareGrades[k];
        p.PrintFrame = kTrue;
        // DesignLoad, the five section names and the spares keep their values.
    }
}

void DefaultStages() {
    for (int i = 1; i <= kMaxStages; ++i) {
        StageRecord& s = Stages[i];
        s.Type = 0;
        s.Load = 0;
        s.Level = 0;
        s.Offset = 0;
        s.Width = 0;
        s.Length = 0;
        s.ActiveGroundLevel = 0;
        s.PassiveGroundLevel = 0;
        s.ActiveWaterLevel = 0;
        s.PassiveWaterLevel = 0;
        s.ActiveSurfaceSlope = 0;
        s.PassiveSurfaceSlope = 0;
        s.Analyse = kFalse;
        // The other cumulative fields are rebuilt by the stage preparation.
    }
}

// An end mark in each point makes a profile empty from its first point on. Zero could not serve
// for this, since 0 is an ordinary water level, as in InitialWaterLevel.
void DefaultWaterProfiles() {
    for (int i = 1; i <= kWaterProfileCount; ++i) {
        WaterProfileRecord& w = WaterProfiles[i];
        for (int k = 1; k <= kMaxProfilePoints; ++k) {
            w.ActiveLevels[k] = kProfileEnd;
            w.PassiveLevels[k] = kProfileEnd;
        }
    }
}

void DefaultCofferdamInput() {
    CofferdamInputRecord& c = CofferdamInput;
    c.CornerPins = kTrue;
    c.PropPins = kTrue;
    c.WalingLengthOption = 2;
    c.BracketSpacing = 3;
    c.StrutAccidentalLoad = 20;
    c.WalingAccessLoad = 1.5f;
}

void DefaultDeflectionData() {
    DeflectionRecord& d = DeflectionData;
    d.WallStiffnessOption = 0;
    d.WallI = 0.0005f;
    d.WallE = 2.1e8f;
    d.WallArea = 0.01f;
    for (int i = 1; i <= kMaxProps; ++i) {
        d.PropStiffnessSource[i] = 0;
        d.PropE[i] = 2.1e8f;
        d.PropArea[i] = 0.02f;
        d.PropLength[i] = 10;
        // Has its own starting value of 6 and is not taken from StrutSpacing in Props, which
        // starts at 5.
        d.PropSpacing[i] = 6;
        d.WalingOption[i] = 0;
        d.WalingE[i] = 2.1e8f;
        d.WalingI[i] = 0.001f;
        d.PropPreload[i] = 0;
        d.PropLackOfFit[i] = 0;
    }
}

void DefaultSlipInput() {
    SlipInputRecord& s = SlipInput;
    s.Stage = 0;
    s.GridXMin = 0;
    s.GridXMax = 2;
    s.GridXStep = 2;
    s.GridYMin = -1000;
    s.GridYMax = -1000;
    s.GridYStep = 2;
    s.AutoExtendGrid = kTrue;
    s.MinSlices = 10;
    s.Method = 1;
    s.ApplyTensionCrack = kFalse;
    s.ApplyPropLoads = kFalse;
    s.PrintGrid = kFalse;
    s.PrintStageData = kFalse;
    s.PrintCrossSection = kFalse;
    s.PrintResults = kFalse;
    s.PrintSlices = kFalse;
    s.PrintSlipCircles = kFalse;
    s.FactorSet = 2;
    // ApplyCodePresets writes only to AnalysisOptions, so the three slip factors stay at 1
    // whatever the code of practice.
    s.LoadFactor = 1;
    s.TanPhiFactor = 1;
    s.CohesionFactor = 1;
}

void DefaultTiedWallInput() {
    TiedWallInputRecord& t = TiedWallInput;
    t.AnchorType = 0;
    t.TieLoadFactor = 1.15f;
    t.MinimumTieLoad = 0;
    t.AnchorSurcharge = 15;
    t.AnchorDistance = 20;
    t.HorizontalTies = kTrue;
    t.AnchorTieLevel = 0;
    t.SpaceByModule = kTrue;
    t.TieSpacing = 2;
    t.ModulesPerTie = 2;
    t.FrontWalingSection = 12;
    t.WalingYield = 355;
    t.WalingYieldFactor = 1.55f;
    t.TieBar = 5;
    t.TieDiameter = 50;
    t.ThreadDiameter = 50;
    t.TieYield = 355;
    t.TieBarFactor = 1.67f;
    t.ThreadFactor = 2;
    t.ContinuousAnchor = kTrue;
    t.BlockLength = 7;
    t.TiesPerBlock = 4;
    t.BlockWidth = 0.6f;
    t.BlockHeight = 2;
    // In a project begun afresh this 3 gives way to the first catalogue row in
    // SetNewProjectChoices; if the catalogue has no such row, it stands.
    t.AnchorPileSection = 3;
    t.AnchorPileYield = 355;
    t.AnchorPileYieldFactor = 1.55f;
    t.AnchorWalingSection = 12;
    t.BeamWidth = 1;
    t.BeamHeight = 1;
    t.BearingPileSpacing = 2;
    t.BearingPileRake = 4;
    t.PrintTiedWall = kFalse;
    t.PrintInput = kTrue;
    t.PrintCalculations = kTrue;
    t.PrintSectionDrawing = kTrue;
    t.PrintPlanDrawing = kTrue;
    t.AnchorFriction = kFalse;
    t.SoilFactorsOnly = 1;
    t.RequiredSoilFactor = 2;
    // AnchorPileName and the spares keep their values.
}

void DefaultStageGrid() {
    // Row 0 is passed over and keeps its contents. In the others column 0 shows the row's own
    // number, so row 3 begins with "3", and the cells after it are emptied.
    for (int row = 1; row < kStageGridRows; ++row) {
        auto& cells = StageGridCells[row];
        cells[0].Text = std::to_string(row);
        for (int col = 1; col < kStageGridCols; ++col) {
            cells[col].Text.clear();
            cells[col].BackColour = GridColour::WindowBackground;
        }
    }
}

void DefaultMainWindow() {
    CMDialogCancelError = kTrue;
    MainTabIndex = 0;
    OptionsTabIndex = 0;
    // The list of views always starts with "Outline"; the analysis adds the
    // result views.
    if (DrawListItems.empty()) DrawListItems.push_back("Outline");
    DrawListIndex = 0;
    ScaleUpDownEnabled = false;
    AnalysisWarningLable.clear();
}

}  // namespace

void SetProjectDefaults() {
    DefaultHeader();
    DefaultGeometry();
    DefaultOptions();
    // Needs CodeOfPractice from DefaultHeader and must come after DefaultOptions, which would
    // otherwise put StabilityMethod back to 0 and the strength factors back to 1.
    ApplyCodePresets();
    DefaultDesignInput();
    DefaultSoils();
    CurrentFrame = 1;
    DefaultProps();
    DefaultStages();
    CurrentWaterProfile = 1;
    DefaultWaterProfiles();
    DefaultCofferdamInput();
    DefaultDeflectionData();
    DefaultSlipInput();
    DefaultTiedWallInput();
    DefaultStageGrid();
    DefaultMainWindow();
    AutoScale = kTrue;
    SlipViewOption = 0;
    FrameViewOption = 0;
    DataModified = kFalse;
    // Comes last, so the new revision stands for the records as they are after all the resets.
    MarkProjectChanged();
}

namespace {

// Rows are filled by position, so the members and the table's columns must keep the same order.
// The factors share one type, so a swap would still compile and apply them to the wrong quantity.
struct CodePreset {
    int code;
    Integer stabilityMethod;
    Single requiredFos;
    Single tanPhi, drainedCohesion, undrainedCohesion;
    // The row for kCodeEC7Combination1 gives 1.35 to each of the four pressures, 1.11 to soilLoads
    // and 1.5 to wallLoads.
    Single activeSoil, activeWater, passiveSoil, passiveWater, soilLoads, wallLoads;
};

// Stability method, factor of safety and partial factors of each code with
// presets. The literals are floats: each factor is the nearest Single.
constexpr CodePreset kCodePresets[] = {
    {kCodeR104Permanent, 3, 2.0f, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {kCodeR104Temporary, 3, 1.5f, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {kCodeCP2, 1, 2.0f, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {kCodePilingHandbook, 2, 2.0f, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {kCodeEC7Combination1, 1, 1.0f, 1, 1, 1, 1.35f, 1.35f, 1.35f, 1.35f, 1.11f, 1.5f},
    {kCodeEC7Combination2, 1, 1.0f, 1.25f, 1.25f, 1.4f, 1, 1, 1, 1, 1.3f, 1.3f},
    {kCodeEC7Serviceability, 1, 1.0f, 1, 1, 1, 1, 1, 1, 1, 1, 1},
};

}  // namespace

// Searches the table for the current code and copies the first matching row. Without a match the
// factors in force stay, so going from kCodeEC7Combination2 to a custom code keeps 1.25 on tan phi
// as the starting point.
void ApplyCodePresets() {
    const Single code = ProjectHeader.CodeOfPractice;
    for (const CodePreset& p : kCodePresets) {
        // Exact comparison: a fraction or an old code matches no row.
        if (code != static_cast<Single>(p.code)) continue;
        AnalysisOptionsRecord& o = AnalysisOptions;
        o.StabilityMethod = p.stabilityMethod;
        o.RequiredFos = p.requiredFos;
        // This and CantileverFactor are the same for each code, so they have no column in the
        // table. They are written all the same, so applying a preset replaces whatever had been
        // entered for them.
        o.EmbedmentFos = 1.0f;
        o.CantileverFactor = 1.2f;
        o.FactorTanPhi = p.tanPhi;
        o.FactorDrainedCohesion = p.drainedCohesion;
        o.FactorUndrainedCohesion = p.undrainedCohesion;
        o.FactorActiveSoil = p.activeSoil;
        o.FactorActiveWater = p.activeWater;
        o.FactorPassiveSoil = p.passiveSoil;
        o.FactorPassiveWater = p.passiveWater;
        o.FactorSoilLoads = p.soilLoads;
        o.FactorWallLoads = p.wallLoads;
        return;
    }
}

// Custom sheet piles take the rows before the catalogue's: with 2 of them the first catalogue row
// is 3, with none it is 1. Call it after SetProjectDefaults, which would set the section back to
// 3.
void SetNewProjectChoices() {
    const int firstCatalogueRow = CustomSheetPileCount + 1;
    // The row must lie within the count and, as it is a direct index, within the table's actual
    // size. With no sections at all 1 <= 0 fails and the default section stays.
    if (firstCatalogueRow <= SheetPileCount && std::size_t(firstCatalogueRow) < SheetPiles.size())
        TiedWallInput.AnchorPileSection = static_cast<Integer>(firstCatalogueRow);
}
