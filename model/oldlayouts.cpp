#include "model/oldlayouts.h"

void ReadOldOptionsBlock(BinaryReader& in, AnalysisOptionsRecord& r) {
    for (Integer& s : r.StageSelection) s = in.I16();
    r.RequiredFos = in.F32();
    r.EmbedmentFos = in.F32();
    r.FactorTanPhi = in.F32();
    r.StabilityMethod = in.I16();
    r.PinnedFrames = in.I16();
    r.TensionCrackDepth = in.F32();
    r.WaterUnitWeight = in.F32();
    r.MinFluidDensity = in.F32();
    r.NominalLoadPhi = in.F32();
    r.PassiveSofteningDepth = in.F32();
    r.SpareSpacing = in.F32();
    r.LevelSpacing = in.F32();
    r.FineLevelSpacing = in.F32();
    r.CantileverFactor = in.F32();
    r.FactorDrainedCohesion = in.F32();
    r.InitialActiveSlope = in.F32();
    in.Skip(2);  // not used
}

void ReadOldCofferdamBlock(BinaryReader& in, CofferdamInputRecord& r) {
    r.CornerPins = in.I16();
    r.PropPins = in.I16();
    r.Spare1 = in.I16();
    // No Spare2 in this layout.
    r.WalingLengthOption = in.I16();
    r.BracketSpacing = in.I16();
    r.StrutAccidentalLoad = in.F32();
    r.WalingAccessLoad = in.F32();
    r.Spare3 = in.I16();
    r.Spare4 = in.I16();
    r.Spare5 = in.I16();
    r.Spare6 = in.F32();
    r.Spare7 = in.F32();
    r.Spare8 = in.F32();
}

void ReadOldDesignBlock(BinaryReader& in, DesignInputRecord& r) {
    r.CofferdamLength = in.F32();
    r.CofferdamWidth = in.F32();
    r.WallType = in.I16();
    in.Skip(2);  // not used
    r.PileDiameter = in.F32();
    r.InfillPileDiameter = in.F32();
    r.PileSpacing = in.F32();
    r.PileBarDiameter = in.F32();
    r.PileBarCount = in.F32();
    r.PileLinkDiameter = in.F32();
    r.PileLinkPitch = in.F32();
    r.PanelThickness = in.F32();
    r.PanelBarDiameter = in.F32();
    r.PanelBarSpacing = in.F32();
    r.PanelLinkDiameter = in.F32();
    r.PanelLinkVertSpacing = in.F32();
    r.PanelLinkHorzSpacing = in.F32();
    in.Skip(4);  // not used
    r.KingPileSpacing = in.F32();
    r.InfillThickness = in.F32();
    r.SteelYield = in.F32();
    r.BendingStressRatio = in.F32();  // replaced by the caller
    r.ConcreteStrength = in.F32();
    r.ConcreteCover = in.F32();
    r.MainBarGrade = in.F32();
    r.LinkBarGrade = in.F32();
    r.WallForceFactor = in.F32();
    in.Skip(8);  // not used: two Singles
    in.Skip(2);  // not used
    r.FitCofferdamToPiles = in.I16();
}

void ReadOldStageRecord(BinaryReader& in, StageRecord& r) {
    Integer type = in.I16();
    switch (type) {
        case 11: type = 14; break;
        case 12: type = 15; break;
        case 13: type = 19; break;
        case 14: type = 20; break;
        case 15: type = 13; break;
        default: break;
    }
    r.Type = type;
    r.Level = in.F32();
    r.Load = in.F32();
    r.ActiveGroundLevel = in.F32();
    r.PassiveGroundLevel = in.F32();
    r.ActiveFillLevel = in.F32();
    r.PassiveFillLevel = in.F32();
    r.ActiveWaterLevel = in.F32();
    r.PassiveWaterLevel = in.F32();
    in.Skip(26 * 4);  // not used
    r.Analyse = in.I16();
    r.ActiveSurfaceLevel = in.F32();
    r.PassiveSurfaceLevel = in.F32();
    r.ToeLevel = in.F32();
    if (r.Type == 1) r.Level = r.ActiveGroundLevel;  // active surcharge at the ground
}

void ReadOldPropRecord(BinaryReader& in, PropRecord& r) {
    r.InstallStage = in.I16();
    r.RemoveStage = in.I16();
    r.Level = in.F64();
    r.BasicLoad = in.F64();
    r.LoadFactor = in.F64();
    r.MinimumLoad = in.F64();
    r.DesignLoad = in.F64();
    r.StrutSpacing = in.F64();
    r.Brace = in.I16();
    r.BraceOffset = in.F64();
    r.WalingType = in.I16();
    in.Skip(4);  // not used: two Integers
    for (Integer& s : r.SpareWaling) s = in.I16();
    r.StrutType = in.I16();
    in.Skip(6);  // not used: three Integers
    r.WalingGrade = in.I16();
    r.StrutGrade = in.I16();
    for (Integer& s : r.SpareGrades) s = in.I16();
    r.SpareValues[0] = in.F32();
    r.SpareValues[1] = in.F32();
    r.PrintFrame = in.I16();
    r.SpareFlags[1] = in.I16();
}

void ReadShortDeflectionBlock(BinaryReader& in, DeflectionRecord& r) {
    r.WallStiffnessOption = in.I16();
    r.WallI = in.F32();
    r.WallArea = in.F32();
    r.WallE = in.F32();
    r.PropStiffnessSource[1] = in.I16();
    r.PropArea[1] = in.F32();
    r.PropE[1] = in.F32();
    r.PropLength[1] = in.F32();
    r.PropSpacing[1] = in.F32();
    r.WalingOption[1] = in.I16();
    r.WalingI[1] = in.F32();
    r.WalingE[1] = in.F32();
    r.PropPreload[1] = in.F32();
    r.PropLackOfFit[1] = in.F32();
    r.SpareFlags[1] = in.I16();
    r.SpareValues[1] = in.F32();
    in.Skip(4);  // not used: two Integers
    in.Skip(8);  // not used: two Singles
    // One set of values stood for every prop.
    for (int p = 2; p <= kMaxProps; ++p) {
        r.PropStiffnessSource[p] = r.PropStiffnessSource[1];
        r.PropE[p] = r.PropE[1];
        r.PropArea[p] = r.PropArea[1];
        r.PropLength[p] = r.PropLength[1];
        r.PropSpacing[p] = r.PropSpacing[1];
        r.WalingOption[p] = r.WalingOption[1];
        r.WalingE[p] = r.WalingE[1];
        r.WalingI[p] = r.WalingI[1];
        r.PropPreload[p] = r.PropPreload[1];
        r.PropLackOfFit[p] = r.PropLackOfFit[1];
    }
}
