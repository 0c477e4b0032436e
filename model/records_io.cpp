#include "model/records_io.h"

// Each field goes out with the width of its declared type: Integer and
// flags 2 bytes, Single 4, Double 8, text its fixed length.
namespace {

void Put(BinaryWriter& w, Integer v) { w.I16(v); }
void Put(BinaryWriter& w, Single v) { w.F32(v); }
void Put(BinaryWriter& w, Double v) { w.F64(v); }
template <std::size_t N>
void Put(BinaryWriter& w, const FixedString<N>& s) { w.Text(s); }
template <class T, std::size_t N>
void Put(BinaryWriter& w, const std::array<T, N>& a) {
    for (const T& v : a) Put(w, v);
}

void Get(BinaryReader& in, Integer& v) { v = in.I16(); }
void Get(BinaryReader& in, Single& v) { v = in.F32(); }
void Get(BinaryReader& in, Double& v) { v = in.F64(); }
template <std::size_t N>
void Get(BinaryReader& in, FixedString<N>& s) { in.Text(s); }
template <class T, std::size_t N>
void Get(BinaryReader& in, std::array<T, N>& a) {
    for (T& v : a) Get(in, v);
}

// One field list, in file order, serves both directions: io is a Writer or
// a Reader bound to its stream.
template <class Io, class R>
void ProjectHeaderFields(Io& io, R& r) {
    io(r.MainTitle);
    io(r.SubTitle);
    io(r.ProjectRef);
    io(r.AnalysisRef);
    io(r.EngineerRef);
    io(r.FirstPageNumber);
    io(r.PrintSelWallGroup);
    io(r.PrintSelWallInput);
    io(r.PrintSelStageTable);
    io(r.PrintSelStageGraphs);
    io(r.PrintSelEnvelope);
    io(r.PrintSelWallDesign);
    io(r.PrintSelCofferdamGroup);
    io(r.PrintSelCofferdamInput);
    io(r.PrintSelFrameGraphs);
    io(r.PrintSelFrameChecks);
    io(r.PrintSelStageDiagram);
    io(r.PrintSelCofferdamPlan);
    io(r.PrintSelCofferdamSection);
    io(r.PrintSelFrameLayouts);
    io(r.StageCount);
    io(r.SoilCount);
    io(r.PropCount);
    io(r.CodeOfPractice);
    io(r.ReportLevelMode);
    io(r.StandardReportScales);
    io(r.CoefficientMethod);
}

template <class Io, class R>
void WallGeometryFields(Io& io, R& r) {
    io(r.PileTopLevel);
    io(r.PileLength);
    io(r.PileToeLevel);
    io(r.InitialWaterLevel);
    io(r.GenMaxExcavation);
    io(r.GenFirstFrameDepth);
    io(r.GenFrameSpacing);
    io(r.GenOverdig);
    io(r.GenMaxCantilever);
    io(r.GenBackfill);
    io(r.DimensionL);
    io(r.SpareValue);
    io(r.DimensionLManual);
    io(r.SpareFlag);
}

template <class Io, class R>
void AnalysisOptionsFields(Io& io, R& r) {
    io(r.StageSelection);
    io(r.StabilityMethod);
    io(r.RequiredFos);
    io(r.EmbedmentFos);
    io(r.CantileverFactor);
    io(r.FactorTanPhi);
    io(r.FactorDrainedCohesion);
    io(r.PinnedFrames);
    io(r.TensionCrackDepth);
    io(r.WaterUnitWeight);
    io(r.MinFluidDensity);
    io(r.NominalLoadPhi);
    io(r.PassiveSofteningDepth);
    io(r.SpareSpacing);
    io(r.LevelSpacing);
    io(r.FineLevelSpacing);
    io(r.InitialActiveSlope);
    io(r.SpareReal);
    io(r.TriggerFos);
    io(r.AppliedPassiveFos);
    io(r.FactorUndrainedCohesion);
    io(r.FactorActiveSoil);
    io(r.FactorActiveWater);
    io(r.FactorPassiveSoil);
    io(r.FactorPassiveWater);
    io(r.FactorSoilLoads);
    io(r.FactorWallLoads);
    io(r.SpareValues);
    io(r.AutoTensionCrack);
    io(r.PassiveTrigger);
    io(r.PassiveApplied);
    io(r.EffectiveStressOnly);
    io(r.CiriaPressures);
    io(r.LowPropMethod);
    io(r.SpareFlags);
}

template <class Io, class R>
void CofferdamInputFields(Io& io, R& r) {
    io(r.CornerPins);
    io(r.PropPins);
    io(r.Spare1);
    io(r.Spare2);
    io(r.WalingLengthOption);
    io(r.BracketSpacing);
    io(r.StrutAccidentalLoad);
    io(r.WalingAccessLoad);
    io(r.Spare3);
    io(r.Spare4);
    io(r.Spare5);
    io(r.Spare6);
    io(r.Spare7);
    io(r.Spare8);
}

template <class Io, class R>
void DesignInputFields(Io& io, R& r) {
    io(r.CofferdamLength);
    io(r.CofferdamWidth);
    io(r.WallType);
    io(r.SheetPileName);
    io(r.SheetPileIndex);
    io(r.PileDiameter);
    io(r.InfillPileDiameter);
    io(r.PileSpacing);
    io(r.PileBarDiameter);
    io(r.PileBarCount);
    io(r.PileLinkDiameter);
    io(r.PileLinkPitch);
    io(r.UBSectionName);
    io(r.UBSectionIndex);
    io(r.PanelThickness);
    io(r.PanelBarDiameter);
    io(r.PanelBarSpacing);
    io(r.PanelLinkDiameter);
    io(r.PanelLinkVertSpacing);
    io(r.PanelLinkHorzSpacing);
    io(r.KingPileName);
    io(r.KingPileIndex);
    io(r.KingPileSpacing);
    io(r.InfillThickness);
    io(r.SteelYield);
    io(r.BendingStressRatio);
    io(r.ConcreteStrength);
    io(r.ConcreteCover);
    io(r.MainBarGrade);
    io(r.LinkBarGrade);
    io(r.WallForceFactor);
    io(r.DesignReserved1);
    io(r.FitCofferdamToPiles);
    io(r.PreboreDiameter);
    io(r.InfillBarDiameter);
    io(r.InfillBarSpacing);
    io(r.DesignReservedReals);
    io(r.TimberGrade);
    io(r.DesignCode);
    io(r.AutoWallForceFactor);
    io(r.LaggingType);
    io(r.DesignReservedInts);
}

template <class Io, class R>
void StageFields(Io& io, R& r) {
    io(r.Type);
    io(r.Level);
    io(r.Load);
    io(r.Offset);
    io(r.Width);
    io(r.Length);
    io(r.ActiveGroundLevel);
    io(r.PassiveGroundLevel);
    io(r.ActiveFillLevel);
    io(r.PassiveFillLevel);
    io(r.ActiveWaterLevel);
    io(r.PassiveWaterLevel);
    io(r.ActiveSurfaceSlope);
    io(r.PassiveSurfaceSlope);
    io(r.ActiveSurfaceLevel);
    io(r.PassiveSurfaceLevel);
    io(r.ToeLevel);
    io(r.Analyse);
    io(r.WaterProfile);
    io(r.SpareFlags);
    io(r.Height);
    io(r.Angle);
    io(r.FiniteSlopeHeight);
    io(r.BermHeight);
    io(r.FiniteSlopeOffset);
    io(r.BermOffset);
    io(r.FiniteSlopeAngle);
    io(r.BermAngle);
    io(r.ActiveEquivalentSlope);
    io(r.SpareValues);
}

template <class Io, class R>
void SoilFields(Io& io, R& r) {
    io(r.TopLevel);
    io(r.Description);
    io(r.BulkDensity);
    io(r.SaturatedDensity);
    io(r.ActiveDrained);
    io(r.ActiveSpare);
    io(r.ActiveCohesion);
    io(r.ActiveCohesionIncrease);
    io(r.ActivePhi);
    io(r.ActiveWallFriction);
    io(r.PassiveDrained);
    io(r.PassiveSpare);
    io(r.PassiveCohesion);
    io(r.PassiveCohesionIncrease);
    io(r.PassivePhi);
    io(r.PassiveWallFriction);
    io(r.Ka);
    io(r.Kac);
    io(r.Kp);
    io(r.Kpc);
    io(r.YoungsModulus);
    io(r.YoungsModulusIncrease);
    io(r.CiriaClass);
    io(r.Spare);
}

template <class Io, class R>
void PropFields(Io& io, R& r) {
    io(r.InstallStage);
    io(r.RemoveStage);
    io(r.Level);
    io(r.BasicLoad);
    io(r.LoadFactor);
    io(r.MinimumLoad);
    io(r.DesignLoad);
    io(r.StrutSpacing);
    io(r.Brace);
    io(r.BraceOffset);
    io(r.WalingType);
    io(r.WalingUBName);
    io(r.WalingUBNumber);
    io(r.WalingUCName);
    io(r.WalingUCNumber);
    io(r.SpareWaling);
    io(r.StrutType);
    io(r.StrutTubeNumber);
    io(r.StrutTubeName);
    io(r.StrutUBNumber);
    io(r.StrutUBName);
    io(r.StrutUCNumber);
    io(r.StrutUCName);
    io(r.WalingGrade);
    io(r.StrutGrade);
    io(r.SpareGrades);
    io(r.PrintFrame);
    io(r.SpareValues);
    io(r.SpareFlags);
}

template <class Io, class R>
void DeflectionFields(Io& io, R& r) {
    io(r.WallStiffnessOption);
    io(r.WallI);
    io(r.WallArea);
    io(r.WallE);
    io(r.PropStiffnessSource);
    io(r.PropArea);
    io(r.PropE);
    io(r.PropLength);
    io(r.PropSpacing);
    io(r.WalingOption);
    io(r.WalingI);
    io(r.WalingE);
    io(r.PropPreload);
    io(r.PropLackOfFit);
    io(r.SpareFlags);
    io(r.SpareValues);
}

template <class Io, class R>
void SlipInputFields(Io& io, R& r) {
    io(r.Stage);
    io(r.GridXMin);
    io(r.GridXMax);
    io(r.GridXStep);
    io(r.GridYMin);
    io(r.GridYMax);
    io(r.GridYStep);
    io(r.AutoExtendGrid);
    io(r.MinSlices);
    io(r.Method);
    io(r.ApplyTensionCrack);
    io(r.ApplyPropLoads);
    io(r.PrintGrid);
    io(r.PrintStageData);
    io(r.PrintCrossSection);
    io(r.PrintResults);
    io(r.PrintSlices);
    io(r.PrintSlipCircles);
    io(r.FactorSet);
    io(r.SpareWords);
    io(r.LoadFactor);
    io(r.TanPhiFactor);
    io(r.CohesionFactor);
    io(r.SpareValues);
}

template <class Io, class R>
void WaterProfileFields(Io& io, R& r) {
    io(r.ActiveLevels);
    io(r.ActiveWaterLevels);
    io(r.PassiveLevels);
    io(r.PassiveWaterLevels);
}

template <class Io, class R>
void TiedWallInputFields(Io& io, R& r) {
    io(r.AnchorType);
    io(r.TieLoadFactor);
    io(r.MinimumTieLoad);
    io(r.AnchorSurcharge);
    io(r.AnchorDistance);
    io(r.HorizontalTies);
    io(r.AnchorTieLevel);
    io(r.SpaceByModule);
    io(r.TieSpacing);
    io(r.ModulesPerTie);
    io(r.FrontWalingSection);
    io(r.WalingYield);
    io(r.WalingYieldFactor);
    io(r.TieBar);
    io(r.TieDiameter);
    io(r.ThreadDiameter);
    io(r.TieYield);
    io(r.TieBarFactor);
    io(r.ThreadFactor);
    io(r.ContinuousAnchor);
    io(r.BlockLength);
    io(r.TiesPerBlock);
    io(r.BlockWidth);
    io(r.BlockHeight);
    io(r.AnchorPileSection);
    io(r.AnchorPileName);
    io(r.AnchorPileYield);
    io(r.AnchorPileYieldFactor);
    io(r.AnchorWalingSection);
    io(r.BeamWidth);
    io(r.BeamHeight);
    io(r.BearingPileSpacing);
    io(r.BearingPileRake);
    io(r.PrintTiedWall);
    io(r.PrintInput);
    io(r.PrintCalculations);
    io(r.PrintSectionDrawing);
    io(r.PrintPlanDrawing);
    io(r.AnchorFriction);
    io(r.SpareFlags);
    io(r.SoilFactorsOnly);
    io(r.SpareOptions);
    io(r.RequiredSoilFactor);
    io(r.SpareFactors);
}

struct Writer {
    BinaryWriter& w;
    template <class T>
    void operator()(const T& v) { Put(w, v); }
};
struct Reader {
    BinaryReader& in;
    template <class T>
    void operator()(T& v) { Get(in, v); }
};

}  // namespace

#define TARQ_BLOCK_IO(Name, Record)                                  \
    void Write##Name##Block(BinaryWriter& w, const Record& r) {      \
        Writer io{w};                                                \
        Name##Fields(io, r);                                         \
    }                                                                \
    void Read##Name##Block(BinaryReader& in, Record& r) {            \
        Reader io{in};                                               \
        Name##Fields(io, r);                                         \
    }

TARQ_BLOCK_IO(ProjectHeader, ProjectHeaderRecord)
TARQ_BLOCK_IO(WallGeometry, WallGeometryRecord)
TARQ_BLOCK_IO(AnalysisOptions, AnalysisOptionsRecord)
TARQ_BLOCK_IO(CofferdamInput, CofferdamInputRecord)
TARQ_BLOCK_IO(DesignInput, DesignInputRecord)
TARQ_BLOCK_IO(Stage, StageRecord)
TARQ_BLOCK_IO(Soil, SoilRecord)
TARQ_BLOCK_IO(Prop, PropRecord)
TARQ_BLOCK_IO(Deflection, DeflectionRecord)
TARQ_BLOCK_IO(SlipInput, SlipInputRecord)
TARQ_BLOCK_IO(WaterProfile, WaterProfileRecord)
TARQ_BLOCK_IO(TiedWallInput, TiedWallInputRecord)

#undef TARQ_BLOCK_IO
