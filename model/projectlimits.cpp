#include "model/projectlimits.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "model/format.h"

namespace {

// Wide physical bounds for values that have no input box of their own.
constexpr double kLevel = 10000;         // m, either way of datum
constexpr double kProfileLevel = 100000; // water profile entries (-100000 ends a list)
constexpr double kLoad = 1e6;            // kN, kN/m, kN/m2 and other magnitudes
constexpr double kUnitWeight = 100;      // kN/m3
constexpr double kAngle = 89.9;          // degrees
constexpr double kModulus = 1e9;         // kN/m2
constexpr double kCoefficient = 1000;    // earth pressure coefficients
constexpr double kLeastStrutArea = 1e-4;     // m2
constexpr double kLeastStrutModulus = 1e5;   // kN/m2
constexpr double kLeastWalingInertia = 1e-8; // m4
constexpr double kLeastWalingModulus = 1e5;  // kN/m2
// The limits of the pile length box, m.
constexpr Single kShortestPile = 1;
constexpr Single kLongestPile = 100;
// How far the toe may be from the top less the length and still agree with
// them, m: the boxes show levels to 2 decimals, and a toe worked out from
// the top and the length in single precision is within half a millimetre of
// it at the largest levels.
constexpr double kGeometryRounding = 0.005;

// Visits every number of the records with its name, its default and its
// limits. Fix: amend and record; otherwise only record.
struct Visitor {
    bool fix = false;
    std::vector<std::string>* names = nullptr;

    template <class T>
    void operator()(const std::string& name, T& value, T fallback, double lo, double hi) {
        const T low = static_cast<T>(lo), high = static_cast<T>(hi);
        if (std::isfinite(static_cast<double>(value)) && value >= low && value <= high) return;
        names->push_back(name);
        if (!fix) return;
        if (!std::isfinite(static_cast<double>(value)))
            value = std::isfinite(static_cast<double>(fallback)) ? fallback : T(0);
        if (value < low) value = low;
        if (value > high) value = high;
    }

    // A choice from a list (an option button, a list box): one outside the
    // list has no nearer entry that means more than any other, so it takes
    // its default, as a new project has it.
    void Choice(const std::string& name, Integer& value, Integer fallback, int lo, int hi) {
        if (value >= lo && value <= hi) return;
        names->push_back(name);
        if (!fix) return;
        value = fallback >= lo && fallback <= hi ? fallback : static_cast<Integer>(lo);
    }
};

#define NUM(field, lo, hi) v(prefix + #field, r.field, d.field, lo, hi)
#define CHOICE(field, lo, hi) v.Choice(prefix + #field, r.field, d.field, lo, hi)
#define CHOICES(field, lo, hi)                                                                             \
    for (std::size_t i = 0; i < r.field.size(); ++i)                                                       \
    v.Choice(prefix + #field "(" + std::to_string(i) + ")", r.field[i], d.field[i], lo, hi)
#define ARR(field, lo, hi, first)                                                                          \
    for (std::size_t i = first; i < r.field.size(); ++i)                                                   \
    v(prefix + #field "(" + std::to_string(i) + ")", r.field[i], d.field[i], lo, hi)

void Visit(Visitor& v, ProjectHeaderRecord& r, const ProjectHeaderRecord& d) {
    const std::string prefix = "Project header: ";
    // Codes outside the option buttons are kept as read (they take no
    // presets); only a value that is not a number, or absurd, is amended.
    NUM(CodeOfPractice, -kLoad, kLoad);
    NUM(ReportLevelMode, -kLoad, kLoad);
    CHOICE(FirstPageNumber, 1, 900);  // the Printing tab's box
    CHOICE(CoefficientMethod, 0, 2);
}

void Visit(Visitor& v, WallGeometryRecord& r, const WallGeometryRecord& d) {
    const std::string prefix = "Wall geometry: ";
    NUM(PileTopLevel, -kLevel, kLevel);
    // A toe may lie the longest pile below the lowest top.
    NUM(PileToeLevel, -kLevel - kLongestPile, kLevel);
    // The length follows the top and the toe (MakeWallGeometryAgree, after
    // this visit); a check names it when the three do not agree.
    if (!v.fix && !WallGeometryAgrees(r)) v.names->push_back(prefix + "PileLength");
    NUM(InitialWaterLevel, -kLevel, kLevel);
    NUM(GenMaxExcavation, -kLevel, kLevel);
    NUM(GenFirstFrameDepth, -kLevel, kLevel);
    NUM(GenFrameSpacing, -kLevel, kLevel);
    NUM(GenOverdig, -kLevel, kLevel);
    NUM(GenMaxCantilever, -kLevel, kLevel);
    NUM(DimensionL, 0, 100);  // its box on the Analysis Options tab
    NUM(SpareValue, -kLoad, kLoad);
    CHOICE(GenBackfill, 0, 1);
}

// The numeric boxes of the Analysis Options tab: factors of safety and
// partial factors from 1, the other options from 0, to the upper limit of
// their box.
void Visit(Visitor& v, AnalysisOptionsRecord& r, const AnalysisOptionsRecord& d) {
    const std::string prefix = "Analysis options: ";
    NUM(RequiredFos, 1, 10);
    NUM(EmbedmentFos, 1, 10);
    NUM(CantileverFactor, 1, 5);
    NUM(FactorTanPhi, 1, 10);
    NUM(FactorDrainedCohesion, 1, 10);
    NUM(TensionCrackDepth, 0, 20);
    NUM(WaterUnitWeight, 8, 12);  // the box of the Geometry tab
    NUM(MinFluidDensity, 0, 10);
    NUM(NominalLoadPhi, 0, 45);
    NUM(PassiveSofteningDepth, 0, 10);
    NUM(SpareSpacing, 0, kLevel);
    NUM(LevelSpacing, 0, kLevel);
    NUM(FineLevelSpacing, 0, kLevel);
    NUM(InitialActiveSlope, -kAngle, kAngle);
    NUM(SpareReal, -kLoad, kLoad);
    NUM(TriggerFos, 0, 10);
    NUM(AppliedPassiveFos, 1, 10);
    NUM(FactorUndrainedCohesion, 1, 10);
    NUM(FactorActiveSoil, 1, 2);
    NUM(FactorActiveWater, 1, 2);
    NUM(FactorPassiveSoil, 1, 2);
    NUM(FactorPassiveWater, 1, 2);
    NUM(FactorSoilLoads, 1, 2);
    NUM(FactorWallLoads, 1, 2);
    ARR(SpareValues, -kLoad, kLoad, 0);
    // 0 only with the custom code, whose method is that of the last code chosen.
    CHOICE(StabilityMethod, 0, 3);
    CHOICE(PassiveTrigger, 0, 2);
    CHOICE(PassiveApplied, 0, 3);
}

// The boxes and lists of the Cofferdam tab.
void Visit(Visitor& v, CofferdamInputRecord& r, const CofferdamInputRecord& d) {
    const std::string prefix = "Cofferdam: ";
    CHOICE(WalingLengthOption, 0, 3);
    NUM(BracketSpacing, 0, 100);  // whole metres between waling brackets
    NUM(StrutAccidentalLoad, 0, 500);
    NUM(WalingAccessLoad, 0, 50);
    NUM(Spare6, -kLoad, kLoad);
    NUM(Spare7, -kLoad, kLoad);
    NUM(Spare8, -kLoad, kLoad);
}

// The boxes of the Wall Design and Cofferdam tabs (mm and N/mm2, the plan
// in m). The pile spacing follows the pile diameter (1 to 3 diameters) and
// the infill pile fits within the spacing. Values with no box: none
// negative, none absurd.
void Visit(Visitor& v, DesignInputRecord& r, const DesignInputRecord& d) {
    const std::string prefix = "Wall design: ";
    NUM(CofferdamLength, 2, 200);
    NUM(CofferdamWidth, 2, 200);
    CHOICE(WallType, 0, 3);
    NUM(PileDiameter, 150, 5000);
    NUM(PileSpacing, r.PileDiameter, 3.0 * r.PileDiameter);
    NUM(InfillPileDiameter, 0, r.PileSpacing);
    NUM(PileBarDiameter, 12, 100);
    NUM(PileBarCount, 4, 100);
    NUM(PileLinkDiameter, 6, 32);
    NUM(PileLinkPitch, 50, 1000);
    NUM(PanelThickness, 450, 2000);
    NUM(PanelBarDiameter, 12, 100);
    NUM(PanelBarSpacing, 50, 500);
    NUM(PanelLinkDiameter, 6, 32);
    NUM(PanelLinkVertSpacing, 50, 1000);
    NUM(PanelLinkHorzSpacing, 50, 1000);
    NUM(KingPileSpacing, 500, 5000);
    NUM(InfillThickness, 18, 500);
    NUM(SteelYield, 200, 1000);
    // Yield over the permissible bending stress; set with the code of
    // practice (1.05 or 1.55) and kept, like the yield factors of the Tied
    // Wall tab, within 1..5: below 1 the permissible stress passes yield.
    NUM(BendingStressRatio, 1, 5);
    NUM(ConcreteStrength, 25, 60);
    NUM(ConcreteCover, 25, 150);
    NUM(MainBarGrade, 250, 1000);
    NUM(LinkBarGrade, 250, 1000);
    NUM(WallForceFactor, 0.5, 3);
    NUM(DesignReserved1, -kLoad, kLoad);
    NUM(PreboreDiameter, 0, 5000);
    NUM(InfillBarDiameter, 6, 50);
    NUM(InfillBarSpacing, 50, 500);
    ARR(DesignReservedReals, -kLoad, kLoad, 0);
    CHOICE(TimberGrade, 1, 6);
    CHOICE(DesignCode, 0, 1);
    CHOICE(LaggingType, 0, 1);
}

// A stage's own values within the limits of the stage table's cells (an
// angle within the physical bound: a slope change keeps a signed angle);
// levels and the state after the stage within the level bound.
void Visit(Visitor& v, StageRecord& r, const StageRecord& d, int index) {
    const std::string prefix = "Stage " + std::to_string(index) + ": ";
    NUM(Level, -kLevel, kLevel);
    NUM(Load, -10000, 10000);
    NUM(Offset, 0, 50);
    NUM(Width, 0, 50);
    NUM(Length, 0, 50);
    NUM(ActiveGroundLevel, -kLevel, kLevel);
    NUM(PassiveGroundLevel, -kLevel, kLevel);
    NUM(ActiveFillLevel, -kLevel, kLevel);
    NUM(PassiveFillLevel, -kLevel, kLevel);
    NUM(ActiveWaterLevel, -kLevel, kLevel);
    NUM(PassiveWaterLevel, -kLevel, kLevel);
    NUM(ActiveSurfaceSlope, -kAngle, kAngle);
    NUM(PassiveSurfaceSlope, -kAngle, kAngle);
    NUM(ActiveSurfaceLevel, -kLevel, kLevel);
    NUM(PassiveSurfaceLevel, -kLevel, kLevel);
    NUM(ToeLevel, -kLevel, kLevel);
    NUM(Height, 0, 50);
    NUM(Angle, -kAngle, kAngle);
    NUM(FiniteSlopeHeight, -kLevel, kLevel);
    NUM(BermHeight, -kLevel, kLevel);
    NUM(FiniteSlopeOffset, -kLevel, kLevel);
    NUM(BermOffset, -kLevel, kLevel);
    NUM(FiniteSlopeAngle, -kAngle, kAngle);
    NUM(BermAngle, -kAngle, kAngle);
    NUM(ActiveEquivalentSlope, -kAngle, kAngle);
    ARR(SpareValues, -kLoad, kLoad, 0);
    CHOICE(Type, 0, 28);
    CHOICE(WaterProfile, 0, kWaterProfileCount);
}

// The limits of the soils grid's columns; the pressure coefficients take
// those of their columns when they are entered by hand, and otherwise the
// bound of what the formulas give. The fill soil's unit weights read from a
// file keep the physical bound: its dialog takes only the grid's limits when
// they are typed, but a project saved before it did opens as it was saved.
void Visit(Visitor& v, SoilRecord& r, const SoilRecord& d, int index, bool manualCoefficients) {
    const std::string prefix = (index == kFillSoil ? std::string("Fill soil") : "Soil " + std::to_string(index)) + ": ";
    auto grid = [&](const char* field, Single& value, Single fallback, int column) {
        const ValueLimits& l = kSoilColumnLimits[column];
        v(prefix + field, value, fallback, l.lower, l.upper);
    };
    const bool fill = index == kFillSoil;
    if (fill) NUM(TopLevel, -kLevel, kLevel);
    else grid("TopLevel", r.TopLevel, d.TopLevel, 0);
    if (fill) {
        NUM(BulkDensity, 0, kUnitWeight);
        NUM(SaturatedDensity, 0, kUnitWeight);
    } else {
        grid("BulkDensity", r.BulkDensity, d.BulkDensity, 2);
        grid("SaturatedDensity", r.SaturatedDensity, d.SaturatedDensity, 3);
    }
    NUM(ActiveSpare, -kLoad, kLoad);
    grid("ActiveCohesion", r.ActiveCohesion, d.ActiveCohesion, 6);
    grid("ActiveCohesionIncrease", r.ActiveCohesionIncrease, d.ActiveCohesionIncrease, 7);
    grid("ActivePhi", r.ActivePhi, d.ActivePhi, 8);
    grid("ActiveWallFriction", r.ActiveWallFriction, d.ActiveWallFriction, 9);
    NUM(PassiveSpare, -kLoad, kLoad);
    grid("PassiveCohesion", r.PassiveCohesion, d.PassiveCohesion, 6);
    grid("PassiveCohesionIncrease", r.PassiveCohesionIncrease, d.PassiveCohesionIncrease, 7);
    grid("PassivePhi", r.PassivePhi, d.PassivePhi, 8);
    grid("PassiveWallFriction", r.PassiveWallFriction, d.PassiveWallFriction, 9);
    if (manualCoefficients) {
        grid("Ka", r.Ka, d.Ka, 10);
        grid("Kac", r.Kac, d.Kac, 11);
        grid("Kp", r.Kp, d.Kp, 10);
        grid("Kpc", r.Kpc, d.Kpc, 11);
    } else {
        NUM(Ka, 0, kCoefficient);
        NUM(Kac, 0, kCoefficient);
        NUM(Kp, 0, kCoefficient);
        NUM(Kpc, 0, kCoefficient);
    }
    grid("YoungsModulus", r.YoungsModulus, d.YoungsModulus, 4);
    grid("YoungsModulusIncrease", r.YoungsModulusIncrease, d.YoungsModulusIncrease, 5);
}

void Visit(Visitor& v, PropRecord& r, const PropRecord& d, int index) {
    const std::string prefix = "Prop " + std::to_string(index) + ": ";
    NUM(Level, -kLevel, kLevel);
    NUM(BasicLoad, -kLoad, kLoad);
    // The frame's boxes of the Cofferdam tab; a minimum load of 0 (a new
    // prop's) means none.
    NUM(LoadFactor, 0.5, 3);
    NUM(MinimumLoad, 0, 10000);
    NUM(DesignLoad, -kLoad, kLoad);
    NUM(StrutSpacing, 0.5, 20);
    NUM(BraceOffset, 0.7, 10);
    ARR(SpareValues, -kLoad, kLoad, 0);
    CHOICE(WalingType, 1, 3);
    CHOICE(StrutType, 1, 4);
}

// The stiffness boxes of the Analysis Options tab give the upper limits.
// The deflections divide by a strut's E x A and a waling's E x I, so for
// props 1 to 25 those keep to the lower limits of their boxes too, as a
// value entered there would (a strut's area 1 cm2, its E 0.1 kN/mm2, a
// waling's I 1 cm4 and E 0.1 kN/mm2): none is ever 0 or less. Entry 0
// belongs to no prop and keeps the wide limits.
#define ENTRY0(field, lo, hi) v(prefix + #field "(0)", r.field[0], d.field[0], lo, hi)
void Visit(Visitor& v, DeflectionRecord& r, const DeflectionRecord& d) {
    const std::string prefix = "Stiffness: ";
    NUM(WallI, 0, kLevel);
    NUM(WallArea, 0, kLevel);
    NUM(WallE, 0, kModulus);
    ENTRY0(PropArea, 0, 100);
    ARR(PropArea, kLeastStrutArea, 100, 1);
    ENTRY0(PropE, 0, kModulus);
    ARR(PropE, kLeastStrutModulus, kModulus, 1);
    ARR(PropLength, 0, 200, 0);
    ARR(PropSpacing, 0, 200, 0);
    ENTRY0(WalingI, 0, 0.02);
    ARR(WalingI, kLeastWalingInertia, 0.02, 1);
    ENTRY0(WalingE, 0, kModulus);
    ARR(WalingE, kLeastWalingModulus, kModulus, 1);
    ARR(PropPreload, 0, 100000, 0);
    ARR(PropLackOfFit, 0, 100, 0);
    ARR(SpareValues, -kLoad, kLoad, 0);
    CHOICE(WallStiffnessOption, 0, 1);
    CHOICES(PropStiffnessSource, 0, 1);
    CHOICES(WalingOption, 0, 2);
}

// The boxes of the Slip Circles tab; the grid levels, which follow the
// ground, within the level bound (the slip reader places them).
void Visit(Visitor& v, SlipInputRecord& r, const SlipInputRecord& d) {
    const std::string prefix = "Slip circles: ";
    NUM(GridXMin, -50, 50);
    NUM(GridXMax, -50, 50);
    NUM(GridXStep, 0.1, 10);
    NUM(GridYMin, -kLevel, kLevel);
    NUM(GridYMax, -kLevel, kLevel);
    NUM(GridYStep, 0.1, 10);
    NUM(LoadFactor, 1, 3);
    NUM(TanPhiFactor, 1, 3);
    NUM(CohesionFactor, 1, 3);
    ARR(SpareValues, -kLoad, kLoad, 0);
}

void Visit(Visitor& v, WaterProfileRecord& r, const WaterProfileRecord& d, int index) {
    const std::string prefix = "Water profile " + std::to_string(index) + ": ";
    ARR(ActiveLevels, -kProfileLevel, kProfileLevel, 0);
    ARR(ActiveWaterLevels, -kProfileLevel, kProfileLevel, 0);
    ARR(PassiveLevels, -kProfileLevel, kProfileLevel, 0);
    ARR(PassiveWaterLevels, -kProfileLevel, kProfileLevel, 0);
}

// The boxes and lists of the Tied Wall tab. A tie spacing worked out from
// the wall's modules, and the plan length of an anchor, are set by the
// design below what can be typed: both only have to be lengths.
void Visit(Visitor& v, TiedWallInputRecord& r, const TiedWallInputRecord& d) {
    const std::string prefix = "Tied wall: ";
    CHOICE(AnchorType, 0, 2);
    NUM(TieLoadFactor, 0.8, 2);
    NUM(MinimumTieLoad, 0, 5000);
    NUM(AnchorSurcharge, 0, 100);
    NUM(AnchorDistance, 2, 100);
    NUM(AnchorTieLevel, -1000, 10000);
    if (!IsSet(r.SpaceByModule)) NUM(TieSpacing, 0.3, 10);
    else NUM(TieSpacing, 0, kLevel);
    CHOICE(ModulesPerTie, 1, 4);
    NUM(WalingYield, 200, 1200);
    NUM(WalingYieldFactor, 1, 5);
    NUM(TieDiameter, 10, 300);
    NUM(ThreadDiameter, 10, 300);
    NUM(TieYield, 200, 1200);
    NUM(TieBarFactor, 1, 5);
    NUM(ThreadFactor, 1, 5);
    NUM(BlockLength, 0, 100);
    NUM(TiesPerBlock, 1, 10);
    NUM(BlockWidth, 0.2, 5);
    NUM(BlockHeight, 0.5, 10);
    NUM(AnchorPileYield, 200, 1200);
    NUM(AnchorPileYieldFactor, 1, 5);
    NUM(BeamWidth, 0.3, 5);
    NUM(BeamHeight, 0.3, 5);
    NUM(BearingPileSpacing, 0.3, 10);
    NUM(BearingPileRake, 1, 10);
    CHOICE(SoilFactorsOnly, 0, 1);
    NUM(RequiredSoilFactor, 1, 9.99);
    ARR(SpareFactors, -kLoad, kLoad, 0);
}

#undef NUM
#undef ARR
#undef CHOICE
#undef CHOICES

// Flags: -1 set, 0 clear. A file may hold any other 16-bit value; whatever
// is not 0 counts as set and is written back as -1, so that every test of a
// flag (whether it asks "set?" or "-1?") reads the same answer.
void Normalise(Flag& f) {
    if (IsSet(f)) f = kTrue;
}

void NormaliseFlags(ProjectState& p) {
    ProjectHeaderRecord& h = p.ProjectHeader;
    for (Flag* f : {&h.PrintSelWallGroup, &h.PrintSelWallInput, &h.PrintSelStageTable, &h.PrintSelStageGraphs,
                    &h.PrintSelEnvelope, &h.PrintSelWallDesign, &h.PrintSelCofferdamGroup, &h.PrintSelCofferdamInput,
                    &h.PrintSelFrameGraphs, &h.PrintSelFrameChecks, &h.PrintSelStageDiagram, &h.PrintSelCofferdamPlan,
                    &h.PrintSelCofferdamSection, &h.PrintSelFrameLayouts, &h.StandardReportScales})
        Normalise(*f);
    Normalise(p.WallGeometry.DimensionLManual);
    AnalysisOptionsRecord& o = p.AnalysisOptions;
    for (Flag* f : {&o.PinnedFrames, &o.AutoTensionCrack, &o.EffectiveStressOnly, &o.CiriaPressures, &o.LowPropMethod})
        Normalise(*f);
    // The manual choice (0) and the six check boxes of the automatic choice.
    for (std::size_t i = 0; i <= 6; ++i) Normalise(o.StageSelection[i]);
    for (SoilRecord& s : p.Soils) {
        Normalise(s.ActiveDrained);
        Normalise(s.PassiveDrained);
    }
    for (StageRecord& s : p.Stages) Normalise(s.Analyse);
    for (PropRecord& r : p.Props) {
        Normalise(r.Brace);
        Normalise(r.PrintFrame);
    }
    Normalise(p.CofferdamInput.CornerPins);
    Normalise(p.CofferdamInput.PropPins);
    Normalise(p.DesignInput.FitCofferdamToPiles);
    Normalise(p.DesignInput.AutoWallForceFactor);
    SlipInputRecord& s = p.SlipInput;
    for (Flag* f : {&s.AutoExtendGrid, &s.ApplyTensionCrack, &s.ApplyPropLoads, &s.PrintGrid, &s.PrintStageData,
                    &s.PrintCrossSection, &s.PrintResults, &s.PrintSlices, &s.PrintSlipCircles})
        Normalise(*f);
    TiedWallInputRecord& t = p.TiedWallInput;
    for (Flag* f : {&t.HorizontalTies, &t.SpaceByModule, &t.ContinuousAnchor, &t.PrintTiedWall, &t.PrintInput,
                    &t.PrintCalculations, &t.PrintSectionDrawing, &t.PrintPlanDrawing, &t.AnchorFriction})
        Normalise(*f);
}

void VisitProject(Visitor& v, const ProjectRecordValues& d) {
    Visit(v, ProjectHeader, d.header);
    Visit(v, WallGeometry, d.geometry);
    Visit(v, AnalysisOptions, d.options);
    Visit(v, CofferdamInput, d.cofferdam);
    Visit(v, DesignInput, d.design);
    // The records in use: the others are not in the file and keep the
    // values of a new project.
    const int stages = std::clamp<int>(ProjectHeader.StageCount, 0, kMaxStages);
    const int soils = std::clamp<int>(ProjectHeader.SoilCount, 0, kMaxSoils);
    const int props = std::clamp<int>(ProjectHeader.PropCount, 0, kMaxProps);
    const bool manual = ProjectHeader.CoefficientMethod == 2;
    for (int i = 1; i <= stages; ++i) Visit(v, Stages[i], d.stages[i], i);
    for (int i = 1; i <= soils; ++i) Visit(v, Soils[i], d.soils[i], i, manual);
    Visit(v, Soils[kFillSoil], d.soils[kFillSoil], kFillSoil, manual);
    for (int i = 1; i <= props; ++i) Visit(v, Props[i], d.props[i], i);
    Visit(v, DeflectionData, d.deflection);
    Visit(v, SlipInput, d.slip);
    for (int i = 1; i <= kWaterProfileCount; ++i) Visit(v, WaterProfiles[i], d.profiles[i], i);
    Visit(v, TiedWallInput, d.tied);
}

}  // namespace

namespace {
// Whether the toe is the top less the length, to within rounding.
bool ToeIsTopLessLength(const WallGeometryRecord& g) {
    return std::fabs(static_cast<double>(g.PileTopLevel) - g.PileLength - g.PileToeLevel) <= kGeometryRounding;
}
bool LengthInRange(Single length) { return length >= kShortestPile && length <= kLongestPile; }
}  // namespace

bool WallGeometryAgrees(const WallGeometryRecord& g) { return LengthInRange(g.PileLength) && ToeIsTopLessLength(g); }

std::vector<std::string> MakeWallGeometryAgree(WallGeometryRecord& g) {
    const WallGeometryRecord read = g;
    if (WallGeometryAgrees(g)) return {};
    // The toe is kept, as the toe box keeps a typed toe, and the length
    // follows it: the analysis stands on the top and the toe, so a wall whose
    // length alone was wrong keeps its results.
    if (!ToeIsTopLessLength(g)) g.PileLength = g.PileTopLevel - g.PileToeLevel;
    // A wall shorter than the shortest pile (a toe at or above the top among
    // them) or longer than the longest: the length takes the nearer limit and
    // the toe follows it, as the toe box does.
    if (!LengthInRange(g.PileLength)) {
        g.PileLength = g.PileLength > kLongestPile ? kLongestPile : kShortestPile;
        g.PileToeLevel = g.PileTopLevel - g.PileLength;
    }
    std::vector<std::string> lines;
    auto changed = [](Single was, Single now) { return !(was == now); };
    if (changed(read.PileLength, g.PileLength))
        lines.push_back("Wall geometry: PileLength, now " + NumberText(g.PileLength) + " m");
    if (changed(read.PileToeLevel, g.PileToeLevel))
        lines.push_back("Wall geometry: PileToeLevel, now " + NumberText(g.PileToeLevel) + " m");
    return lines;
}

ProjectRecordValues CurrentProjectRecords() {
    ProjectRecordValues r;
    r.header = ProjectHeader;
    r.geometry = WallGeometry;
    r.options = AnalysisOptions;
    r.cofferdam = CofferdamInput;
    r.design = DesignInput;
    r.stages = Stages;
    r.soils = Soils;
    r.props = Props;
    r.deflection = DeflectionData;
    r.slip = SlipInput;
    r.profiles = WaterProfiles;
    r.tied = TiedWallInput;
    return r;
}

ProjectAmendments AmendProjectValues(const ProjectRecordValues& defaults) {
    ProjectAmendments amended;
    Visitor v{true, &amended.outOfRange};
    VisitProject(v, defaults);
    // The top and the toe are numbers within their limits now.
    amended.geometry = MakeWallGeometryAgree(WallGeometry);
    return amended;
}

std::vector<std::string> BringProjectIntoRange(const ProjectRecordValues& defaults) {
    ProjectAmendments amended = AmendProjectValues(defaults);
    std::vector<std::string> names = std::move(amended.outOfRange);
    names.insert(names.end(), amended.geometry.begin(), amended.geometry.end());
    return names;
}

std::vector<std::string> ProjectValuesOutOfRange() {
    std::vector<std::string> names;
    Visitor v{false, &names};
    const ProjectRecordValues same = CurrentProjectRecords();
    VisitProject(v, same);
    return names;
}

std::vector<std::string> SoilValuesOutOfRange(const SoilRecord& soil) {
    std::vector<std::string> names;
    Visitor v{false, &names};
    SoilRecord copy = soil;
    Visit(v, copy, soil, 1, false);
    // Field names without the record's prefix.
    for (std::string& n : names) n = n.substr(n.find(": ") + 2);
    return names;
}

void NormaliseProjectFlags() { NormaliseFlags(Project); }

std::string AmendedValuesMessage(const ProjectAmendments& amended) {
    constexpr std::size_t kShown = 20;
    const std::string indent = "\r     ";
    std::string text;
    auto line = [&text](const std::string& l) { text += (text.empty() ? "" : "\r") + l; };
    const std::vector<std::string>& fields = amended.outOfRange;
    if (!fields.empty()) {
        line("This file holds values that are not numbers or lie outside the limits their input boxes allow. "
             "They have been amended (a value that is not a number takes its default, any other the nearer limit):");
        for (std::size_t i = 0; i < fields.size() && i < kShown; ++i) text += indent + fields[i];
        if (fields.size() > kShown) text += indent + "and " + std::to_string(fields.size() - kShown) + " more";
    }
    if (!amended.geometry.empty()) {
        line("The pile length and toe level have been amended to agree with the pile top level as the geometry "
             "boxes keep them (toe level = top level less length, length 1 to 100 m): the toe level read is kept and "
             "the length follows it; a length outside 1 to 100 m takes the nearer limit and the toe level follows "
             "the length:");
        for (const std::string& g : amended.geometry) text += indent + g;
    }
    line("Please check the data before using the results.");
    return text;
}
