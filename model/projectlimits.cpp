#include "model/projectlimits.h"

#include <cmath>
#include <string>

namespace {

// Wide physical bounds for values that have no input box of their own.
constexpr double kLevel = 10000;         // m, either way of datum
constexpr double kProfileLevel = 100000; // water profile entries (-100000 ends a list)
constexpr double kLoad = 1e6;            // kN, kN/m, kN/m2 and other magnitudes
constexpr double kUnitWeight = 100;      // kN/m3
constexpr double kAngle = 89.9;          // degrees
constexpr double kModulus = 1e9;         // kN/m2
constexpr double kCoefficient = 1000;    // earth pressure coefficients

// Visits every number of the records with its name, its default and its
// limits. Fix: amend and record; otherwise only record.
struct Visitor {
    bool fix = false;
    std::vector<std::string>* names = nullptr;

    template <class T>
    void operator()(const std::string& name, T& value, T fallback, double lo, double hi) {
        const T low = static_cast<T>(lo), high = static_cast<T>(hi);
        if (std::isfinite(value) && value >= low && value <= high) return;
        names->push_back(name);
        if (!fix) return;
        if (!std::isfinite(value)) value = std::isfinite(fallback) ? fallback : T(0);
        if (value < low) value = low;
        if (value > high) value = high;
    }
};

#define NUM(field, lo, hi) v(prefix + #field, r.field, d.field, lo, hi)
#define ARR(field, lo, hi, first)                                                                          \
    for (std::size_t i = first; i < r.field.size(); ++i)                                                   \
    v(prefix + #field "(" + std::to_string(i) + ")", r.field[i], d.field[i], lo, hi)

void Visit(Visitor& v, ProjectHeaderRecord& r, const ProjectHeaderRecord& d) {
    const std::string prefix = "Project header: ";
    // Codes outside the option buttons are kept as read (they take no
    // presets); only a value that is not a number, or absurd, is amended.
    NUM(CodeOfPractice, -kLoad, kLoad);
    NUM(ReportLevelMode, -kLoad, kLoad);
}

void Visit(Visitor& v, WallGeometryRecord& r, const WallGeometryRecord& d) {
    const std::string prefix = "Wall geometry: ";
    NUM(PileTopLevel, -kLevel, kLevel);
    NUM(PileLength, 0, 2 * kLevel);
    NUM(PileToeLevel, -kLevel, kLevel);
    NUM(InitialWaterLevel, -kLevel, kLevel);
    NUM(GenMaxExcavation, -kLevel, kLevel);
    NUM(GenFirstFrameDepth, -kLevel, kLevel);
    NUM(GenFrameSpacing, -kLevel, kLevel);
    NUM(GenOverdig, -kLevel, kLevel);
    NUM(GenMaxCantilever, -kLevel, kLevel);
    NUM(DimensionL, 0, 100);  // its box on the Analysis Options tab
    NUM(SpareValue, -kLoad, kLoad);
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
    NUM(WaterUnitWeight, 0, kUnitWeight);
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
}

void Visit(Visitor& v, CofferdamInputRecord& r, const CofferdamInputRecord& d) {
    const std::string prefix = "Cofferdam: ";
    NUM(StrutAccidentalLoad, -kLoad, kLoad);
    NUM(WalingAccessLoad, -kLoad, kLoad);
    NUM(Spare6, -kLoad, kLoad);
    NUM(Spare7, -kLoad, kLoad);
    NUM(Spare8, -kLoad, kLoad);
}

// Dimensions in mm or m and strengths in N/mm2: none negative, none absurd.
void Visit(Visitor& v, DesignInputRecord& r, const DesignInputRecord& d) {
    const std::string prefix = "Wall design: ";
    NUM(CofferdamLength, 0, kLoad);
    NUM(CofferdamWidth, 0, kLoad);
    NUM(PileDiameter, 0, kLoad);
    NUM(InfillPileDiameter, 0, kLoad);
    NUM(PileSpacing, 0, kLoad);
    NUM(PileBarDiameter, 0, kLoad);
    NUM(PileBarCount, 0, kLoad);
    NUM(PileLinkDiameter, 0, kLoad);
    NUM(PileLinkPitch, 0, kLoad);
    NUM(PanelThickness, 0, kLoad);
    NUM(PanelBarDiameter, 0, kLoad);
    NUM(PanelBarSpacing, 0, kLoad);
    NUM(PanelLinkDiameter, 0, kLoad);
    NUM(PanelLinkVertSpacing, 0, kLoad);
    NUM(PanelLinkHorzSpacing, 0, kLoad);
    NUM(KingPileSpacing, 0, kLoad);
    NUM(InfillThickness, 0, kLoad);
    NUM(SteelYield, 0, kLoad);
    NUM(BendingStressRatio, 0, kLoad);
    NUM(ConcreteStrength, 0, kLoad);
    NUM(ConcreteCover, 0, kLoad);
    NUM(MainBarGrade, 0, kLoad);
    NUM(LinkBarGrade, 0, kLoad);
    NUM(WallForceFactor, 0, kLoad);
    NUM(DesignReserved1, -kLoad, kLoad);
    NUM(PreboreDiameter, 0, kLoad);
    NUM(InfillBarDiameter, 0, kLoad);
    NUM(InfillBarSpacing, 0, kLoad);
    ARR(DesignReservedReals, -kLoad, kLoad, 0);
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
}

void Visit(Visitor& v, SoilRecord& r, const SoilRecord& d, int index) {
    const std::string prefix = (index == kFillSoil ? std::string("Fill soil") : "Soil " + std::to_string(index)) + ": ";
    NUM(TopLevel, -kLevel, kLevel);
    NUM(BulkDensity, 0, kUnitWeight);
    NUM(SaturatedDensity, 0, kUnitWeight);
    NUM(ActiveSpare, -kLoad, kLoad);
    NUM(ActiveCohesion, 0, kLoad);
    NUM(ActiveCohesionIncrease, -kLoad, kLoad);
    NUM(ActivePhi, 0, kAngle);
    NUM(ActiveWallFriction, -kAngle, kAngle);
    NUM(PassiveSpare, -kLoad, kLoad);
    NUM(PassiveCohesion, 0, kLoad);
    NUM(PassiveCohesionIncrease, -kLoad, kLoad);
    NUM(PassivePhi, 0, kAngle);
    NUM(PassiveWallFriction, -kAngle, kAngle);
    NUM(Ka, 0, kCoefficient);
    NUM(Kac, 0, kCoefficient);
    NUM(Kp, 0, kCoefficient);
    NUM(Kpc, 0, kCoefficient);
    NUM(YoungsModulus, 0, kModulus);
    NUM(YoungsModulusIncrease, -kModulus, kModulus);
}

void Visit(Visitor& v, PropRecord& r, const PropRecord& d, int index) {
    const std::string prefix = "Prop " + std::to_string(index) + ": ";
    NUM(Level, -kLevel, kLevel);
    NUM(BasicLoad, -kLoad, kLoad);
    NUM(LoadFactor, 0, kLoad);
    NUM(MinimumLoad, -kLoad, kLoad);
    NUM(DesignLoad, -kLoad, kLoad);
    NUM(StrutSpacing, 0, kLoad);
    NUM(BraceOffset, -kLoad, kLoad);
    ARR(SpareValues, -kLoad, kLoad, 0);
}

// The stiffness boxes of the Analysis Options tab give the upper limits;
// their lower limits apply to values entered, while a prop without entered
// stiffness keeps 0.
void Visit(Visitor& v, DeflectionRecord& r, const DeflectionRecord& d) {
    const std::string prefix = "Stiffness: ";
    NUM(WallI, 0, kLevel);
    NUM(WallArea, 0, kLevel);
    NUM(WallE, 0, kModulus);
    ARR(PropArea, 0, 100, 0);
    ARR(PropE, 0, kModulus, 0);
    ARR(PropLength, 0, 200, 0);
    ARR(PropSpacing, 0, 200, 0);
    ARR(WalingI, 0, 0.02, 0);
    ARR(WalingE, 0, kModulus, 0);
    ARR(PropPreload, 0, 100000, 0);
    ARR(PropLackOfFit, 0, 100, 0);
    ARR(SpareValues, -kLoad, kLoad, 0);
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

void Visit(Visitor& v, TiedWallInputRecord& r, const TiedWallInputRecord& d) {
    const std::string prefix = "Tied wall: ";
    NUM(TieLoadFactor, 0, kLoad);
    NUM(MinimumTieLoad, -kLoad, kLoad);
    NUM(AnchorSurcharge, -kLoad, kLoad);
    NUM(AnchorDistance, -kLevel, kLevel);
    NUM(AnchorTieLevel, -kLevel, kLevel);
    NUM(TieSpacing, 0, kLevel);
    NUM(WalingYield, 0, kLoad);
    NUM(WalingYieldFactor, 0, kLoad);
    NUM(TieDiameter, 0, kLoad);
    NUM(ThreadDiameter, 0, kLoad);
    NUM(TieYield, 0, kLoad);
    NUM(TieBarFactor, 0, kLoad);
    NUM(ThreadFactor, 0, kLoad);
    NUM(BlockLength, 0, kLevel);
    NUM(BlockWidth, 0, kLevel);
    NUM(BlockHeight, 0, kLevel);
    NUM(AnchorPileYield, 0, kLoad);
    NUM(AnchorPileYieldFactor, 0, kLoad);
    NUM(BeamWidth, 0, kLevel);
    NUM(BeamHeight, 0, kLevel);
    NUM(BearingPileSpacing, 0, kLevel);
    NUM(BearingPileRake, -kLoad, kLoad);
    NUM(RequiredSoilFactor, 0, kLoad);
    ARR(SpareFactors, -kLoad, kLoad, 0);
}

#undef NUM
#undef ARR

void VisitProject(Visitor& v, const ProjectRecordValues& d) {
    Visit(v, ProjectHeader, d.header);
    Visit(v, WallGeometry, d.geometry);
    Visit(v, AnalysisOptions, d.options);
    Visit(v, CofferdamInput, d.cofferdam);
    Visit(v, DesignInput, d.design);
    for (int i = 1; i <= kMaxStages; ++i) Visit(v, Stages[i], d.stages[i], i);
    for (int i = 1; i <= kFillSoil; ++i) Visit(v, Soils[i], d.soils[i], i);
    for (int i = 1; i <= kMaxProps; ++i) Visit(v, Props[i], d.props[i], i);
    Visit(v, DeflectionData, d.deflection);
    Visit(v, SlipInput, d.slip);
    for (int i = 1; i <= kWaterProfileCount; ++i) Visit(v, WaterProfiles[i], d.profiles[i], i);
    Visit(v, TiedWallInput, d.tied);
}

}  // namespace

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

std::vector<std::string> BringProjectIntoRange(const ProjectRecordValues& defaults) {
    std::vector<std::string> names;
    Visitor v{true, &names};
    VisitProject(v, defaults);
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
    Visit(v, copy, soil, 1);
    // Field names without the record's prefix.
    for (std::string& n : names) n = n.substr(n.find(": ") + 2);
    return names;
}

std::string AmendedValuesMessage(const std::vector<std::string>& fields) {
    constexpr std::size_t kShown = 20;
    std::string text =
        "This file holds values that are not numbers or lie outside the limits their input boxes allow. "
        "They have been amended (a value that is not a number takes its default, any other the nearer limit):";
    for (std::size_t i = 0; i < fields.size() && i < kShown; ++i) text += '\r' + std::string("     ") + fields[i];
    if (fields.size() > kShown) text += "\r     and " + std::to_string(fields.size() - kShown) + " more";
    text += "\rPlease check the data before using the results.";
    return text;
}
