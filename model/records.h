// The project records: header, wall geometry, analysis options, soils,
// stages, props, water profiles and the feature input blocks, with the
// project-wide scalars that live beside them. Every array is sized so that
// the project's own numbering indexes it directly (Stages[0..50],
// Props[0..25], Soils[0..26] with 26 the fill soil, WaterProfiles[0..6]).
//
// The layout in memory is free; the packed file blocks are written and read
// field by field in model/records_io.h.
#pragma once

#include <array>

#include "model/vbtypes.h"

// ---------------------------------------------------------------------------
// Bounds of the arrays

inline constexpr int kMaxSoils = 25;          // project strata 1..SoilCount
inline constexpr int kFillSoil = 26;          // the fill soil every fill stage places
inline constexpr int kMaxStages = 50;         // stages 1..StageCount; 0 the initial state
inline constexpr int kMaxProps = 25;          // props 1..PropCount; 0 not used
inline constexpr int kWaterProfileCount = 6;  // profiles 1..6; 0 not used
inline constexpr int kMaxProfilePoints = 10;  // points 1..10 of a profile side

// A profile level equal to this ends the list of points of that side.
inline constexpr Single kProfileEnd = -100000.0f;
// Fill level meaning "no fill".
inline constexpr Single kNoFill = -10000.0f;
// RemoveStage of a prop that is never removed.
inline constexpr Integer kPropNotRemoved = 100;

// Codes of practice (values of ProjectHeader.CodeOfPractice).
inline constexpr int kCodeR104Permanent = 0;
inline constexpr int kCodeR104Temporary = 1;
inline constexpr int kCodeCP2 = 2;
inline constexpr int kCodePilingHandbook = 3;
inline constexpr int kCodeEC7Combination1 = 7;
inline constexpr int kCodeEC7Combination2 = 8;
inline constexpr int kCodeEC7Serviceability = 9;
inline constexpr int kCodeCustom = 10;

// ---------------------------------------------------------------------------
// Project header (file block 1, 193 bytes)

struct ProjectHeaderRecord {
    FixedString<50> MainTitle;
    FixedString<50> SubTitle;
    FixedString<15> ProjectRef;
    FixedString<15> AnalysisRef;
    FixedString<15> EngineerRef;
    Integer FirstPageNumber = 0;
    Flag PrintSelWallGroup = kFalse;
    Flag PrintSelWallInput = kFalse;
    Flag PrintSelStageTable = kFalse;
    Flag PrintSelStageGraphs = kFalse;
    Flag PrintSelEnvelope = kFalse;
    Flag PrintSelWallDesign = kFalse;
    Flag PrintSelCofferdamGroup = kFalse;
    Flag PrintSelCofferdamInput = kFalse;
    Flag PrintSelFrameGraphs = kFalse;
    Flag PrintSelFrameChecks = kFalse;
    Flag PrintSelStageDiagram = kFalse;
    Flag PrintSelCofferdamPlan = kFalse;
    Flag PrintSelCofferdamSection = kFalse;
    Flag PrintSelFrameLayouts = kFalse;
    Integer StageCount = 0;   // stages 1..StageCount in use (0..50)
    Integer SoilCount = 0;    // strata 1..SoilCount (0..25)
    Integer PropCount = 0;    // props 1..PropCount (0..25)
    Single CodeOfPractice = 0;  // a whole number: 0..3, 7..10 (4..6 only in old files)
    Single ReportLevelMode = 0; // -1: report tables list every calculation level
    Flag StandardReportScales = kFalse;
    Integer CoefficientMethod = 0;  // 0 Coulomb/Caquot + Kerisel, 1 Eurocode 7, 2 manual
};

// ---------------------------------------------------------------------------
// Wall geometry (file block 2, 54 bytes); levels in m, positive upwards

struct WallGeometryRecord {
    Single PileTopLevel = 0;
    Single PileLength = 0;
    Single PileToeLevel = 0;
    Double InitialWaterLevel = 0;
    Single GenMaxExcavation = 0;
    Single GenFirstFrameDepth = 0;
    Single GenFrameSpacing = 0;
    Single GenOverdig = 0;
    Single GenMaxCantilever = 0;
    Integer GenBackfill = 0;       // 0 off, 1 on
    Single DimensionL = 0;
    Single SpareValue = 0;
    Flag DimensionLManual = kFalse;
    Integer SpareFlag = 0;
};

// ---------------------------------------------------------------------------
// Analysis options (file block 3, 152 bytes)

struct AnalysisOptionsRecord {
    // (0) -1 manual stage selection, 0 automatic; (1)..(6) the automatic
    // selection's check boxes; (7)..(10) not used.
    std::array<Integer, 11> StageSelection{};
    Integer StabilityMethod = 0;   // 1 gross passive, 2 nett passive, 3 nett available passive
    Single RequiredFos = 0;
    Single EmbedmentFos = 0;
    Single CantileverFactor = 0;
    Single FactorTanPhi = 0;
    Single FactorDrainedCohesion = 0;
    Flag PinnedFrames = kFalse;
    Single TensionCrackDepth = 0;
    Single WaterUnitWeight = 0;
    Single MinFluidDensity = 0;
    Single NominalLoadPhi = 0;
    Single PassiveSofteningDepth = 0;
    Single SpareSpacing = 0;
    Single LevelSpacing = 0;
    Single FineLevelSpacing = 0;
    Single InitialActiveSlope = 0;
    Single SpareReal = 0;
    Single TriggerFos = 0;
    Single AppliedPassiveFos = 0;
    Single FactorUndrainedCohesion = 0;
    Single FactorActiveSoil = 0;
    Single FactorActiveWater = 0;
    Single FactorPassiveSoil = 0;
    Single FactorPassiveWater = 0;
    Single FactorSoilLoads = 0;
    Single FactorWallLoads = 0;
    std::array<Single, 2> SpareValues{};
    Flag AutoTensionCrack = kFalse;
    Integer PassiveTrigger = 0;    // 0 unity, 1 RequiredFos, 2 TriggerFos
    Integer PassiveApplied = 0;    // 0 none, 1 RequiredFos, 2 AppliedPassiveFos, 3 Kp = 0
    Flag EffectiveStressOnly = kFalse;
    Flag CiriaPressures = kFalse;
    Flag LowPropMethod = kFalse;        // 0 Piling Handbook, -1 CIRIA C580
    std::array<Integer, 5> SpareFlags{};
};

// ---------------------------------------------------------------------------
// Soil stratum (99 bytes packed)

struct SoilRecord {
    Single TopLevel = 0;
    FixedString<15> Description;
    Single BulkDensity = 0;
    Single SaturatedDensity = 0;
    Flag ActiveDrained = kFalse;
    Single ActiveSpare = 0;
    Single ActiveCohesion = 0;
    Single ActiveCohesionIncrease = 0;
    Single ActivePhi = 0;
    Single ActiveWallFriction = 0;
    Flag PassiveDrained = kFalse;
    Single PassiveSpare = 0;
    Single PassiveCohesion = 0;
    Single PassiveCohesionIncrease = 0;
    Single PassivePhi = 0;
    Single PassiveWallFriction = 0;
    Single Ka = 0;
    Single Kac = 0;
    Single Kp = 0;
    Single Kpc = 0;
    Single YoungsModulus = 0;
    Single YoungsModulusIncrease = 0;
    Integer CiriaClass = 0;  // 11, 12, 13, 21, 22, 31
    Integer Spare = 0;
};

// ---------------------------------------------------------------------------
// Construction stage (134 bytes packed). The input fields come from the
// stage table; the cumulative fields are the state after the stage.

struct StageRecord {
    Integer Type = 0;  // 1..28; 0 an empty row
    Single Level = 0;
    Single Load = 0;
    Single Offset = 0;
    Single Width = 0;
    Single Length = 0;
    Single ActiveGroundLevel = 0;
    Single PassiveGroundLevel = 0;
    Single ActiveFillLevel = 0;
    Single PassiveFillLevel = 0;
    Single ActiveWaterLevel = 0;
    Single PassiveWaterLevel = 0;
    Single ActiveSurfaceSlope = 0;
    Single PassiveSurfaceSlope = 0;
    Single ActiveSurfaceLevel = 0;
    Single PassiveSurfaceLevel = 0;
    Single ToeLevel = 0;
    Flag Analyse = kFalse;
    Integer WaterProfile = 0;  // 1..6; 0 the water levels of the stage
    std::array<Integer, 10> SpareFlags{};
    Single Height = 0;
    Single Angle = 0;
    Single FiniteSlopeHeight = 0;
    Single BermHeight = 0;
    Single FiniteSlopeOffset = 0;
    Single BermOffset = 0;
    Single FiniteSlopeAngle = 0;
    Single BermAngle = 0;
    Single ActiveEquivalentSlope = 0;  // -1 marks a finite slope still to be resolved
    std::array<Single, 2> SpareValues{};
};

// ---------------------------------------------------------------------------
// Prop, which is also a cofferdam frame (216 bytes packed)

struct PropRecord {
    Integer InstallStage = 0;
    Integer RemoveStage = 0;   // 100 = not removed
    Double Level = 0;
    Double BasicLoad = 0;
    Double LoadFactor = 0;
    Double MinimumLoad = 0;
    Double DesignLoad = 0;
    Double StrutSpacing = 0;
    Flag Brace = kFalse;
    Double BraceOffset = 0;
    Integer WalingType = 0;    // 1 twin UB, 2 single UB, 3 UC as H
    FixedString<20> WalingUBName;
    Integer WalingUBNumber = 0;
    FixedString<20> WalingUCName;
    Integer WalingUCNumber = 0;
    std::array<Integer, 7> SpareWaling{};
    Integer StrutType = 0;     // 1 CHS, 2 UB as H, 3 UC as H, 4 UC as I
    Integer StrutTubeNumber = 0;
    FixedString<20> StrutTubeName;
    Integer StrutUBNumber = 0;
    FixedString<20> StrutUBName;
    Integer StrutUCNumber = 0;
    FixedString<20> StrutUCName;
    Integer WalingGrade = 0;   // 0 S275, 1 S355
    Integer StrutGrade = 0;
    std::array<Integer, 4> SpareGrades{};
    Flag PrintFrame = kFalse;
    std::array<Single, 2> SpareValues{};
    std::array<Integer, 2> SpareFlags{};
};

// ---------------------------------------------------------------------------
// Water pressure profile (176 bytes: 44 Singles)

struct WaterProfileRecord {
    // Entries 1..10 from the top down; the first entry equal to -100000
    // ends the list; entry 0 not used.
    std::array<Single, 11> ActiveLevels{};
    std::array<Single, 11> ActiveWaterLevels{};
    std::array<Single, 11> PassiveLevels{};
    std::array<Single, 11> PassiveWaterLevels{};
};

// ---------------------------------------------------------------------------
// Cofferdam frame options and loads (file block 4, 38 bytes)

struct CofferdamInputRecord {
    Flag CornerPins = kFalse;
    Flag PropPins = kFalse;
    Integer Spare1 = 0;
    Integer Spare2 = 0;
    Integer WalingLengthOption = 0;  // 0..3
    Integer BracketSpacing = 0;      // whole metres
    Single StrutAccidentalLoad = 0;
    Single WalingAccessLoad = 0;
    Integer Spare3 = 0;
    Integer Spare4 = 0;
    Integer Spare5 = 0;
    Single Spare6 = 0;
    Single Spare7 = 0;
    Single Spare8 = 0;
};

// ---------------------------------------------------------------------------
// Wall design inputs (file block 5, 236 bytes); mm and N/mm2 unless stated

struct DesignInputRecord {
    Single CofferdamLength = 0;  // m
    Single CofferdamWidth = 0;   // m
    Integer WallType = 0;        // 0 sheet pile, 1 bored pile, 2 diaphragm, 3 king pile
    FixedString<20> SheetPileName;
    Integer SheetPileIndex = 0;
    Single PileDiameter = 0;
    Single InfillPileDiameter = 0;
    Single PileSpacing = 0;
    Single PileBarDiameter = 0;
    Single PileBarCount = 0;
    Single PileLinkDiameter = 0;
    Single PileLinkPitch = 0;
    FixedString<20> UBSectionName;
    Integer UBSectionIndex = 0;
    Single PanelThickness = 0;
    Single PanelBarDiameter = 0;
    Single PanelBarSpacing = 0;
    Single PanelLinkDiameter = 0;
    Single PanelLinkVertSpacing = 0;
    Single PanelLinkHorzSpacing = 0;
    FixedString<20> KingPileName;
    Integer KingPileIndex = 0;
    Single KingPileSpacing = 0;
    Single InfillThickness = 0;
    Single SteelYield = 0;
    Single BendingStressRatio = 0;
    Single ConcreteStrength = 0;
    Single ConcreteCover = 0;
    Single MainBarGrade = 0;
    Single LinkBarGrade = 0;
    Single WallForceFactor = 0;
    Single DesignReserved1 = 0;
    Flag FitCofferdamToPiles = kFalse;
    Single PreboreDiameter = 0;
    Single InfillBarDiameter = 0;
    Single InfillBarSpacing = 0;
    std::array<Single, 8> DesignReservedReals{};
    Integer TimberGrade = 0;     // 1 C16 .. 6 D50
    Integer DesignCode = 0;      // 0 UK, 1 European
    Flag AutoWallForceFactor = kFalse;
    Integer LaggingType = 0;     // 0 timber, 1 concrete
    std::array<Integer, 7> DesignReservedInts{};
};

// ---------------------------------------------------------------------------
// Wall and prop stiffness for deflections (file block 9, 1016 bytes).
// Per-prop arrays are indexed by prop number 1..25; entry 0 not used.

struct DeflectionRecord {
    Integer WallStiffnessOption = 0;  // 0 from the wall design, 1 entered
    Single WallI = 0;                 // m4/m
    Single WallArea = 0;              // m2/m
    Single WallE = 0;                 // kN/m2
    std::array<Integer, 26> PropStiffnessSource{};  // 0 entered, 1 from the frame
    std::array<Single, 26> PropArea{};
    std::array<Single, 26> PropE{};
    std::array<Single, 26> PropLength{};
    std::array<Single, 26> PropSpacing{};
    std::array<Integer, 26> WalingOption{};  // 0 ignore, 1 entered, 2 from the frame
    std::array<Single, 26> WalingI{};
    std::array<Single, 26> WalingE{};
    std::array<Single, 26> PropPreload{};
    std::array<Single, 26> PropLackOfFit{};
    std::array<Integer, 11> SpareFlags{};
    std::array<Single, 11> SpareValues{};
};

// ---------------------------------------------------------------------------
// Slip circle inputs (file block 10, 102 bytes)

struct SlipInputRecord {
    Integer Stage = 0;
    Single GridXMin = 0;
    Single GridXMax = 0;
    Single GridXStep = 0;
    Single GridYMin = 0;   // -1000: grid not placed yet
    Single GridYMax = 0;
    Single GridYStep = 0;
    Flag AutoExtendGrid = kFalse;
    Integer MinSlices = 0; // 0 is taken as 10
    Integer Method = 0;    // 0 Swedish, 1 Bishop
    Flag ApplyTensionCrack = kFalse;
    Flag ApplyPropLoads = kFalse;
    Flag PrintGrid = kFalse;
    Flag PrintStageData = kFalse;
    Flag PrintCrossSection = kFalse;
    Flag PrintResults = kFalse;
    Flag PrintSlices = kFalse;
    Flag PrintSlipCircles = kFalse;
    Integer FactorSet = 0; // 0 DA1 C1, 1 DA1 C2, 2 serviceability, 3 custom
    std::array<Integer, 4> SpareWords{};
    Single LoadFactor = 0;
    Single TanPhiFactor = 0;
    Single CohesionFactor = 0;
    std::array<Single, 8> SpareValues{};
};

// ---------------------------------------------------------------------------
// Tied wall and anchor inputs (file block 12, 218 bytes)

struct TiedWallInputRecord {
    Integer AnchorType = 0;  // 0 block, 1 anchor sheet pile wall, 2 beam on raking piles
    Single TieLoadFactor = 0;
    Single MinimumTieLoad = 0;
    Single AnchorSurcharge = 0;
    Single AnchorDistance = 0;
    Flag HorizontalTies = kFalse;
    Single AnchorTieLevel = 0;
    Flag SpaceByModule = kFalse;
    Single TieSpacing = 0;
    Integer ModulesPerTie = 0;
    Integer FrontWalingSection = 0;
    Single WalingYield = 0;
    Single WalingYieldFactor = 0;
    Integer TieBar = 0;
    Single TieDiameter = 0;
    Single ThreadDiameter = 0;
    Single TieYield = 0;
    Single TieBarFactor = 0;
    Single ThreadFactor = 0;
    Flag ContinuousAnchor = kFalse;
    Single BlockLength = 0;
    Integer TiesPerBlock = 0;
    Single BlockWidth = 0;
    Single BlockHeight = 0;
    Integer AnchorPileSection = 0;
    FixedString<20> AnchorPileName;
    Single AnchorPileYield = 0;
    Single AnchorPileYieldFactor = 0;
    Integer AnchorWalingSection = 0;
    Single BeamWidth = 0;
    Single BeamHeight = 0;
    Single BearingPileSpacing = 0;
    Single BearingPileRake = 0;
    Flag PrintTiedWall = kFalse;
    Flag PrintInput = kFalse;
    Flag PrintCalculations = kFalse;
    Flag PrintSectionDrawing = kFalse;
    Flag PrintPlanDrawing = kFalse;
    Flag AnchorFriction = kFalse;
    std::array<Integer, 9> SpareFlags{};
    Integer SoilFactorsOnly = 0;
    std::array<Integer, 9> SpareOptions{};
    Single RequiredSoilFactor = 0;
    std::array<Single, 9> SpareFactors{};
};

// ---------------------------------------------------------------------------
// The project: every record and scalar a project file holds or a project
// chooses, in one value, so that it can be kept and put back whole (a read
// that fails part-way) or reset whole (ProjectState{} is the state at program
// start). The names below are the program's names for its members.

struct ProjectState {
    ProjectHeaderRecord ProjectHeader;
    WallGeometryRecord WallGeometry;
    AnalysisOptionsRecord AnalysisOptions;
    CofferdamInputRecord CofferdamInput;
    DesignInputRecord DesignInput;
    DeflectionRecord DeflectionData;
    SlipInputRecord SlipInput;
    TiedWallInputRecord TiedWallInput;

    std::array<SoilRecord, kFillSoil + 1> Soils;                           // 0..26
    std::array<StageRecord, kMaxStages + 1> Stages;                        // 0..50
    std::array<PropRecord, kMaxProps + 1> Props;                           // 0..25
    std::array<WaterProfileRecord, kWaterProfileCount + 1> WaterProfiles;  // 0..6

    Single FileVersion = 0;          // version read from the head of a project file
    Single LowestToeLevel = 0;       // lowest wall toe over all stages, m
    Integer CurrentFrame = 0;        // frame (prop number) the cofferdam tab shows; 0 none
    Integer CurrentWaterProfile = 0; // profile shown by the water profile dialog, 1..6
    Integer SlipViewOption = 0;      // 0 critical, 1 extreme, 2 all circles, 3 grid with FOS
    Integer FrameViewOption = 0;     // 0 G.A., 1 moments, 2 shears, 3 axial forces
    Flag AutoScale = kFalse;              // -1 result diagrams scaled automatically
};

extern ProjectState Project;

inline ProjectHeaderRecord& ProjectHeader = Project.ProjectHeader;
inline WallGeometryRecord& WallGeometry = Project.WallGeometry;
inline AnalysisOptionsRecord& AnalysisOptions = Project.AnalysisOptions;
inline CofferdamInputRecord& CofferdamInput = Project.CofferdamInput;
inline DesignInputRecord& DesignInput = Project.DesignInput;
inline DeflectionRecord& DeflectionData = Project.DeflectionData;
inline SlipInputRecord& SlipInput = Project.SlipInput;
inline TiedWallInputRecord& TiedWallInput = Project.TiedWallInput;
inline std::array<SoilRecord, kFillSoil + 1>& Soils = Project.Soils;
inline std::array<StageRecord, kMaxStages + 1>& Stages = Project.Stages;
inline std::array<PropRecord, kMaxProps + 1>& Props = Project.Props;
inline std::array<WaterProfileRecord, kWaterProfileCount + 1>& WaterProfiles = Project.WaterProfiles;
inline Single& FileVersion = Project.FileVersion;
inline Single& LowestToeLevel = Project.LowestToeLevel;
inline Integer& CurrentFrame = Project.CurrentFrame;
inline Integer& CurrentWaterProfile = Project.CurrentWaterProfile;
inline Integer& SlipViewOption = Project.SlipViewOption;
inline Integer& FrameViewOption = Project.FrameViewOption;
inline Flag& AutoScale = Project.AutoScale;

// ---------------------------------------------------------------------------

// Soils and stiffness worked out from the project; never saved.
struct DerivedSoilState {
    DeflectionRecord DerivedDeflectionData{};  // derived stiffness
    std::array<SoilRecord, kFillSoil + 1> FactoredSoils{};  // 0..26, the partial factors applied
    std::array<SoilRecord, kFillSoil + 1> AnchorSoils{};  // 0..26, as used for a tied wall's anchor
    SoilRecord GeneratedSoil{};  // the soil the description generator proposes
};

extern DerivedSoilState DerivedData;

inline DeflectionRecord& DerivedDeflectionData = DerivedData.DerivedDeflectionData;
inline std::array<SoilRecord, kFillSoil + 1>& FactoredSoils = DerivedData.FactoredSoils;
inline std::array<SoilRecord, kFillSoil + 1>& AnchorSoils = DerivedData.AnchorSoils;
inline SoilRecord& GeneratedSoil = DerivedData.GeneratedSoil;

// A version number as a Single: major + minor / 100, worked in double
// precision and then rounded once, so 6, 8 gives the nearest Single to 6.08.
inline Single MakeVersion(int major, int minor) {
    return static_cast<Single>(static_cast<double>(major) + static_cast<double>(minor) / 100.0);
}

// This program's version: major + minor / 100, 6.08.
inline const Single ProgramVersion = MakeVersion(6, 8);
