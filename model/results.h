// The results of the calculations built on the wall analysis: the design of
// the wall, the slip circle search, the tied wall and each cofferdam frame.
// Each is one value, rebuilt by its calculation and never saved, that says
// whether the calculation succeeded and, when it did not, why. Views, report pages and the drivers read these; they never start a
// calculation themselves. ResetProgramState builds them afresh.
//
// `revision` is the revision of the project a result was computed from.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "model/appstate.h"
#include "model/diagnostics.h"
#include "model/records.h"
#include "model/vbtypes.h"

// What a page, a view or a driver shows in place of a result whose
// calculation failed or never ran, when the calculation has no message of
// its own: "Not designed: " + reason.
std::string NotDesignedText(const std::string& reason);

// Why nothing can be built on the wall analysis: it failed, or no stage was
// analysed.
inline constexpr const char* kWallAnalysisFailedReason = "the wall analysis failed";
inline constexpr const char* kNoAnalysedStageReason = "no stage has been analysed";
inline constexpr const char* kNoPropReason = "the project has no prop levels defined";
inline constexpr const char* kFrameNotDesignedReason = "the frame has not been designed";

// Whether a "Not designed" text says only that the section does not apply to
// the project (a tie or frames without props). Such a section says so in
// place of its results and is no failure; a section that applies and cannot
// be designed is one, in the drivers' exit status as on the pages.
bool SectionDoesNotApply(const std::string& notDesignedText);

// A table indexed (0..upper1, 0..upper2), value-initialised by Dim.
template <class T>
class ResultTable2 {
public:
    void Dim(int upper1, int upper2) {
        if (upper1 < 0 || upper2 < 0) {
            Release();
            return;
        }
        n1_ = upper1 + 1;
        n2_ = upper2 + 1;
        v_.assign(static_cast<std::size_t>(n1_) * static_cast<std::size_t>(n2_), T{});
    }
    void Release() {
        v_.clear();
        n1_ = n2_ = 0;
    }
    bool Empty() const { return v_.empty(); }
    int Upper1() const { return n1_ - 1; }
    int Upper2() const { return n2_ - 1; }
    T& operator()(int i, int j) { return v_.at(index(i, j)); }
    const T& operator()(int i, int j) const { return v_.at(index(i, j)); }

private:
    std::size_t index(int i, int j) const {
        if (i < 0 || j < 0 || i >= n1_ || j >= n2_) return v_.size();  // at() throws
        return static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * static_cast<std::size_t>(n1_);
    }
    std::vector<T> v_;
    int n1_ = 0, n2_ = 0;
};

// ---------------------------------------------------------------------------
// Why a result built on the wall analysis is missing: nullptr when the
// analysis stands (it did not fail and analysed at least one stage).
inline const char* WallAnalysisProblem(Flag analysisFailed, int analysedStages) {
    if (IsSet(analysisFailed)) return kWallAnalysisFailedReason;
    if (analysedStages <= 0) return kNoAnalysedStageReason;
    return nullptr;
}

// ---------------------------------------------------------------------------
// The design of the wall: the structural checks of the chosen section
// against the "Design" envelope row.

// One structural check. Sense 1: it passes when Provided is at least
// Required; Sense -1: it passes when Provided (the actual value) does not
// exceed Required (the limit).
struct DesignCheckRecord {
    FixedString<60> Description;
    Single Sense = 0;
    Single Required = 0;
    Single Provided = 0;
    FixedString<6> Units;
};

inline constexpr int kMaxDesignChecks = 10;

// One bar (EC2) or one row of bars at the same depth (BS 8110).
struct BarRecord {
    Single Depth = 0;   // mm below the compression face
    Single Area = 0;    // mm2
    Single Strain = 0;  // compression positive
    Single Stress = 0;  // N/mm2, compression positive, within +-fy / 1.15
    Single Force = 0;   // N, compression positive, net of the concrete it displaces in the block
};

// Room for every bar a pile may have (up to 100).
inline constexpr int kMaxPileBars = 100;

struct WallDesignResult {
    bool ok = false;
    std::string reason;
    // The revision of a design that stands; the revision the design was
    // last run on, whether it stood or failed (its reason is then the one
    // to show while the project is unchanged).
    Revision revision = kNoRevision;
    Revision tried = kNoRevision;

    std::array<DesignCheckRecord, kMaxDesignChecks + 1> DesignChecks{};
    Integer DesignCheckCount = 0;
    Integer PermissibleBending = 0;
    Integer PermissibleShear = 0;
    std::vector<std::string> DesignMessages;
    std::array<BarRecord, kMaxPileBars> BarPositions{};
};
extern WallDesignResult WallDesign;

// ---------------------------------------------------------------------------
// The slip circle search of the slip stage.

struct SlipRecord {
    Single CentreX = 0;          // m
    Single CentreY = 0;          // m, level of the centre
    Single Radius = 0;           // m, through the wall toe
    Single Weight = 0;           // kN/m, soil weight of the slices
    Single FOS = 0;              // 0 not evaluated; 1000 invalid or nothing disturbing
    Single ActiveEndX = 0;       // m, where the arc meets the active ground (negative)
    Single PassiveEndX = 0;      // m, where the arc meets the passive ground
    Single ActiveEndLevel = 0;   // m, ground level above the active end of the slices
    Single ActiveExtent = 0;     // m, wall to the active end of the slices (to the crack)
    Single ActiveEndAngle = 0;   // rad, active ground intersection seen from the centre
    Single PassiveEndAngle = 0;  // rad, passive end seen from the centre (3 pi / 2 below it)
};

struct LayerBoundaryRecord {
    Single Level = 0;  // m
    Integer Soil = 0;  // soil from this level down to the next entry (26 the fill soil)
};

struct SliceRecord {
    Single X1 = 0, X2 = 0;        // m, left and right sides
    Single Y1 = 0, Y2 = 0;        // m, slip surface levels at X1 and X2
    Single Width = 0;             // m
    Single GroundLevel = 0;       // m, at mid-width
    Single BaseLevel = 0;         // m, (Y1 + Y2) / 2
    Single BaseAngle = 0;         // rad, positive where the base falls towards +X
    Single BaseLength = 0;        // m, chord of the base
    Integer Soil = 0;             // soil at the base
    Single Weight = 0;            // kN/m, soil only
    Single AppliedLoad = 0;       // kN/m, factored vertical load
    Single WaterTop = 0;          // kN/m2, free water standing on the slice
    Single WaterBase = 0;         // kN/m2, pore pressure at the base
    Single DisturbingForce = 0;   // kN/m
    Single RestoringForce = 0;    // kN/m
};

// `ok` is false when there was no stage to search (the reason says why) and
// when no circle has a factor: the reason is then "No valid slip circle".
struct SlipResult {
    bool ok = false;
    std::string reason;
    Revision revision = kNoRevision;
    bool searched = false;  // a grid was laid and searched: its pages and views can be shown
    // What the search has to tell the user in message boxes, in the order met.
    Diagnostics diagnostics;
    // What the slip pages print beside the factor of safety: the same
    // warnings as those messages (method changed, water profile not used,
    // minimum not located), one text each ('\r' between its lines).
    std::vector<std::string> warnings;
    // The 200-circle limit stopped the grid while the least factor still
    // lay on an edge it would have grown from: the critical factor is only
    // an upper bound of the minimum.
    bool limitReached = false;
    // The inputs as this search took them: the slip stage it named and the
    // grid it placed on the ground (SlipInputAsSearched). The pages and the
    // view print and draw these; SlipInput keeps what the user entered.
    SlipInputRecord input;

    std::vector<SlipRecord> Slips = std::vector<SlipRecord>(1);
    std::vector<SlipRecord> SavedSlips;
    Long SlipCount = 0;
    Integer SlipGridColumns = 0;
    Integer SlipGridRows = 0;
    Single SlipGridLeft = 0, SlipGridRight = 0;
    Single SlipGridBottom = 0, SlipGridTop = 0;
    Long CurrentSlip = 0;
    Long CriticalSlip = 0;
    Flag SlipGridExtended = kFalse;

    std::vector<LayerBoundaryRecord> ActiveBoundaries;
    std::vector<LayerBoundaryRecord> PassiveBoundaries;
    Integer ActiveBoundaryCount = 0;
    Integer PassiveBoundaryCount = 0;
    std::vector<SliceRecord> Slices = std::vector<SliceRecord>(1);
    Integer SliceCount = 0, ActiveSliceCount = 0, PassiveSliceCount = 0;
    Flag SlipInvalid = kFalse;
    Single TensionCrackMoment = 0;
    Single SubmergedPileMoment = 0;
    Single RetainedWaterMoment = 0;
    Single PropLoadMoment = 0;

    // Working lists of the slice builder and the once-a-search message.
    std::vector<Single> ActiveCuts, PassiveCuts;
    bool ConvergenceReported = false;
};
extern SlipResult SlipSearch;

// ---------------------------------------------------------------------------
// The tied wall: the tie and the anchor of prop 1.

// How a check row is judged.
enum TiedCheckOutcome : Integer {
    kTiedPass = 0,
    kTiedFail = 1,
    kTiedNoVerdict = 2,  // nothing to compare: a load with no capacity given, or a factor with no load
};

struct TiedCheckRecord {
    FixedString<40> Description;
    Single Required = 0;   // required factor, applied load or moment
    Single Provided = 0;   // achieved factor, capacity or resistance; 0 where the row has none
    FixedString<6> Units;
    Integer FormatCode = 0;  // 0 "######0", 1 "#####0.0", 2 "#####0.00", 3 "#####0.000"
    // -1 when the value could not be determined (shown "N/A"); the value is then 0.
    Flag RequiredUnknown = kFalse;
    Flag ProvidedUnknown = kFalse;
    Integer Outcome = kTiedPass;
};

// One level down the anchor. Pressures kN/m2, forces kN/m of anchor
// (SideFriction kN), levels and widths m.
struct AnchorPressureRecord {
    Single Level = 0;
    Single Thickness = 0;               // to the next level; 0 at the last
    Integer Soil = 0;                   // AnchorSoils index; 26 the fill
    Single WaterPressure = 0;
    Single ActiveVerticalStress = 0;    // behind the anchor, surcharge included
    Single ActiveEffectiveStress = 0;
    Single ActivePressure = 0;
    Single ActiveWater = 0;             // factored water (mode 0 only)
    Single ActiveForce = 0;             // net, of the layer down to the next level
    Single PassiveVerticalStress = 0;   // in front of the anchor, no surcharge
    Single PassiveEffectiveStress = 0;
    Single PassivePressure = 0;
    Single PassiveWater = 0;            // factored water (mode 0 only)
    Single PassiveForce = 0;
    Single SideShearStress = 0;         // on a vertical side face of the passive wedge
    Single WedgeWidth = 0;              // width of the passive wedge at the level
    Single SideFriction = 0;            // on one side face, down to the next level
};

// One channel section of a waling (a waling is a pair of them); mm, Z in cm3.
struct WalingChannelRecord {
    Single Depth = 0;            // D
    Single FlangeWidth = 0;      // B
    Single FlangeThickness = 0;  // T
    Single WebThickness = 0;     // t
    Single RootRadius = 0;       // r
    Single ElasticModulus = 0;   // Z of one channel about its major axis
};

struct TiedWallResult {
    bool ok = false;
    std::string reason;
    Revision revision = kNoRevision;
    // What the design has to tell the user in message boxes, in the order met.
    Diagnostics diagnostics;
    // What the design warns of beside its checks (the tab, the driver and the
    // calculations page show them), one a line.
    std::vector<std::string> Warnings;

    Integer TieStageResult = 0;
    Integer TieStage = 0;
    Single TieDesignLoad = 0;
    Single TieCheckLoad = 0;
    Single AnchorTopLevel = 0;
    Single AnchorBottomLevel = 0;
    Single AnchorTieSpacing = 0;
    Single TiePlanAngle = 0;
    Single TieVerticalAngle = 0;
    Integer AnchorPileCount = 0;
    Single CompressionPiles = 0;
    Single TensionPiles = 0;
    Single AnchorPlanLength = 0;
    Single BlockTieForce = 0;
    Single AnchorVerticalLoad = 0;
    Single FrontPileLoad = 0;
    Single RearPileLoad = 0;

    std::array<TiedCheckRecord, 20> TiedChecks{};
    Integer TiedCheckCount = 0;

    std::vector<AnchorPressureRecord> AnchorPressures = std::vector<AnchorPressureRecord>(1);
    Integer PressurePointCount = 0;
    Single AnchorActiveForcePerMetre = 0;
    Single AnchorPassiveForcePerMetre = 0;
    Single AnchorActiveForce = 0;
    Single AnchorPassiveForce = 0;
    Single WedgeSideFriction = 0;

    WalingChannelRecord FrontWaling;
    WalingChannelRecord AnchorWaling;
};
extern TiedWallResult TiedWallDesign;

// ---------------------------------------------------------------------------
// The cofferdam frames: one design result per frame (prop) 1..kMaxProps.

struct FrameCheckRecord {
    Single BendingXX = 0;          // kNm about the section's XX axis
    Single BendingYY = 0;          // kNm about YY
    Single AxialForce = 0;         // kN, absolute
    Single ShearForce = 0;         // kN, absolute
    Single Area = 0;               // mm2
    Single ShearArea = 0;          // mm2
    Single ModulusXX = 0;          // mm3, resisting BendingXX
    Single ModulusYY = 0;          // mm3, resisting BendingYY
    Single EffectiveLength = 0;    // mm
    Single Slenderness = 0;        // effective length / radius of gyration
    Single DepthThickness = 0;     // depth / flange thickness; 0 for a tube
    Single Pbc = 0;                // permissible bending stress
    Single Pc = 0;                 // permissible axial compressive stress
    Single Pq = 0;                 // permissible shear stress
    Single Fbc = 0;                // actual bending stress
    Single Fc = 0;                 // actual axial stress
    Single Fq = 0;                 // actual shear stress
    Single BendingRatio = 0;       // Fbc / Pbc
    Single AxialRatio = 0;         // Fc / Pc
    Single ShearRatio = 0;         // Fq / Pq
    Single BendingAxialRatio = 0;  // AxialRatio + BendingRatio
    Single BendingShearRatio = 0;  // (BendingRatio^2 + ShearRatio^2) / 1.25
    Single CheckStatus = 0;        // 1 within 0.9, 2 above 0.9 up to 1, 3 above 1
};

inline constexpr int kFrameCheckRows = 7;

// The frame as the design built and solved it: its joints, members and
// member end forces, and its sizes on the plan (cofferdam/frame_model.h). A
// design's own copy, so that designing another frame or analysing the wall,
// which reuse the solver, leaves it standing.
struct SolvedFrameModel;

// `revision` is that of the project a successful design was computed from;
// a design that fails keeps none, and `tried` is the revision of the
// project the design was last run on, whether it succeeded or not.
struct FrameDesignResult {
    bool ok = false;
    std::string reason;      // why the frame was not designed (the text shown)
    Revision revision = kNoRevision;
    Revision tried = kNoRevision;
    Integer Frame = 0;       // the prop number designed; 0 none
    // What the design has to tell the user in message boxes (the frame solver's,
    // the permissible stress table's), in the order met.
    Diagnostics diagnostics;

    Integer WalingMemberCount = 0;
    Integer StrutMemberCount = 0;
    std::array<Integer, 6> CornerJoints{};
    std::vector<Flag> MemberReversed;
    ResultTable2<Double> WalingMoments;
    std::vector<Single> MemberNormalX;
    std::vector<Single> MemberNormalY;
    Flag FrameDesignFailed = kFalse;

    std::array<FrameCheckRecord, kFrameCheckRows + 1> FrameChecks{};
    std::array<Flag, kFrameCheckRows + 1> PbcNotDetermined{};
    // How the struts and braces were bent across their length: the strut
    // type checked (1..4; 0 none), the section axis (1 XX, 2 YY) that their
    // self weight bends them about, which is always in the vertical plane,
    // and the axis and plane of the accidental load, taken in the direction
    // that gives the larger stress.
    Integer StrutTypeChecked = 0;
    Integer SelfWeightAxis = 0;
    Integer AccidentalAxis = 0;
    bool AccidentalVertical = false;
    // Where members of the frame run into each other, a layout that cannot be
    // built: one text each. The rows of the members at fault fail.
    std::vector<std::string> LayoutFaults;
    // The permissible bending stress table as last read for the checks.
    std::array<std::array<Integer, 11>, 18> PermissibleBendingTable{};
    Flag PermissibleTableLoaded = kFalse;

    // The model the pages, drawings and views draw, set once the frame was
    // sized (a failed design keeps its plan only); null before that.
    std::shared_ptr<const SolvedFrameModel> Solved;
};

// The designs of frames 1..kMaxProps, each its own result (entry 0 unused).
struct FrameDesignSet {
    std::array<FrameDesignResult, kMaxProps + 1> Frames{};
    // The design in progress: DesignFrame works in it and then makes it the
    // frame's own result, so that a design that stops part-way never leaves
    // a half-built result in the frame's place.
    FrameDesignResult InProgress;
};
extern FrameDesignSet FrameDesigns;

// Frame `frame`'s design as it stands: a result that was never designed
// (not ok, no revision) for a frame outside 1..kMaxProps.
const FrameDesignResult& FrameDesignOf(int frame);

// Whether frame `frame` has a successful design from the project as it is now.
bool FrameDesignIsCurrent(int frame);

// Frame `frame`'s design when it stands: designed from the project as it is
// now, and successful; otherwise null.
const FrameDesignResult* CurrentFrameDesign(int frame);

// Why frame `frame` has nothing to show: its design's own reason when the
// design was run on the project as it is now and failed, otherwise "Not
// designed: the frame has not been designed". Empty for a design that stands.
std::string FrameDesignProblem(int frame);
