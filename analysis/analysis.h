// The staged wall analysis: its shared state and its procedures.
//
// Every stage analysed shares one list of calculation levels (CalcLevels);
// the per-level results of every analysed stage sit in LevelResults by level
// and stage ordinal, the wall forces in WallMoments / WallShears /
// WallDeflections by level and column, and one StageResultRecord per analysed
// stage plus the "Design" envelope row in StageResults. Arrays keep entry 0
// unused so that indexes read as the levels, ordinals and prop numbers they
// stand for. All of it is rebuilt by AnalyseWall and never saved.
//
// Who defines what:
//   analysis/analysis.cpp         every global declared here (no other file
//                                  defines them), AnalyseWall, AnalyseStage,
//                                  ListAnalysedStages, MarkAnalysisStages,
//                                  FindActiveProps
//   analysis/levels.cpp           BuildCalcLevels, InsertCalcLevel
//   analysis/soilsatlevels.cpp    FactorSoils, AssignLevelSoils
//   analysis/water.cpp            CalcWaterPressures
//   analysis/pressures.cpp        CalcEarthPressures (+ berms.cpp: slopes,
//                                  berms, C517 and low-propped rules)
//   analysis/loads.cpp            ApplyWallLoads
//   analysis/resultrow.cpp        ResultRowTexts, ResultHeadingTexts, ShowResultRow
//   analysis/stability.cpp, scaledlevels.cpp   the stability steps declared below
//   analysis/forces.cpp           CalcWallForces, CalcCantileverForces
//   analysis/stiffness.cpp        CalcStiffness
//   analysis/deflections.cpp      AccumulateDeflections (their parts: analysis/forces.h)
//   analysis/adjustments.cpp      ApplyTensionCracks, ApplyMinimumPressures,
//                                  FactorPassiveForForces

#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "model/appstate.h"
#include "model/diagnostics.h"
#include "model/records.h"
#include "model/vbtypes.h"

// ---------------------------------------------------------------------------
// Memory for the large result tables. A table of every level by every stage
// runs to megabytes, and a process's first writes to fresh memory cost a page
// fault for every 4 kB; blocks of 1 MB and more are therefore asked of the
// system in large pages where it offers them (analysis/tablememory.cpp).
void* AllocateTableMemory(std::size_t bytes);
void FreeTableMemory(void* block, std::size_t bytes);

template <class T>
struct TableAllocator {
    using value_type = T;
    TableAllocator() = default;
    template <class U>
    TableAllocator(const TableAllocator<U>&) {}
    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
        return static_cast<T*>(AllocateTableMemory(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) { FreeTableMemory(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const TableAllocator<U>&) const {
        return true;
    }
};

// ---------------------------------------------------------------------------
// A two-dimensional table indexed (row, column), rows and columns each from 0
// to a last index. Rows are calculation levels; columns are stage ordinals
// (LevelResults) or result columns (the wall-force arrays). Rows can be
// inserted, erased and swapped as the level list changes. Indexes are
// checked: a wrong index throws std::out_of_range rather than reading or
// writing outside the table (the driver turns that into a failed analysis).
template <class T>
class LevelTable {
public:
    // Rows 0..lastRow and columns 0..lastCol, every cell T{}.
    void Create(int lastRow, int lastCol) {
        const int rows = lastRow < 0 ? 0 : lastRow + 1;
        cols_ = lastCol < 0 ? 0 : lastCol + 1;
        // Room for as many rows again (the stability check adds up to one
        // row per level), so that added rows never move the table: memory
        // reserved and not yet written costs nothing.
        cells_.reserve(2 * static_cast<std::size_t>(rows) * cols_);
        cells_.assign(static_cast<std::size_t>(rows) * cols_, T{});
        order_.resize(static_cast<std::size_t>(rows));
        for (int r = 0; r < rows; ++r) order_[r] = Clean(r);
        free_.clear();
    }
    void Clear() { Create(-1, -1); }
    int LastRow() const { return static_cast<int>(order_.size()) - 1; }
    int LastCol() const { return cols_ - 1; }

    // A cell that may be written: its column joins the row's touched span.
    T& operator()(int row, int col) {
        Row& r = Ref(row, col);
        if (col < r.lo) r.lo = col;
        if (col > r.hi) r.hi = col;
        return cells_[static_cast<std::size_t>(r.phys) * cols_ + col];
    }
    const T& operator()(int row, int col) const {
        const Row& r = Ref(row, col);
        return cells_[static_cast<std::size_t>(r.phys) * cols_ + col];
    }

    // Rows 0..lastRow, keeping the contents of the rows that stay.
    void ResizeRows(int lastRow) {
        const int rows = lastRow < 0 ? 0 : lastRow + 1;
        while (LastRow() + 1 > rows) EraseRow(LastRow());
        while (LastRow() + 1 < rows) InsertRow(LastRow() + 1);
    }
    // A new row of T{} at index `at` (0..LastRow()+1); the rows from `at` on move down.
    void InsertRow(int at) {
        if (at < 0 || at > LastRow() + 1) throw std::out_of_range("LevelTable row");
        int phys;
        if (!free_.empty()) {
            // An erased row comes back: only the cells it ever handed out
            // for writing can differ from T{}, so only those are reset.
            const Row old = free_.back();
            free_.pop_back();
            phys = old.phys;
            if (old.lo <= old.hi)
                std::fill_n(cells_.begin() + static_cast<std::ptrdiff_t>(phys) * cols_ + old.lo, old.hi - old.lo + 1,
                            T{});
        } else {
            phys = static_cast<int>(cols_ ? cells_.size() / cols_ : order_.size() + free_.size());
            cells_.resize(cells_.size() + static_cast<std::size_t>(cols_), T{});
        }
        order_.insert(order_.begin() + at, Clean(phys));
    }
    // Removes row `at`; the rows below move up.
    void EraseRow(int at) {
        if (at < 0 || at > LastRow()) throw std::out_of_range("LevelTable row");
        free_.push_back(order_[static_cast<std::size_t>(at)]);
        order_.erase(order_.begin() + at);
    }
    // Takes row `at` out, its cells kept as they are, for PutBack to place
    // again; the rows below move up. A handle is good until the table is
    // created again.
    struct TakenRow {
        int phys = -1, lo = 0, hi = -1;
    };
    TakenRow TakeOut(int at) {
        if (at < 0 || at > LastRow()) throw std::out_of_range("LevelTable row");
        const Row r = order_[static_cast<std::size_t>(at)];
        order_.erase(order_.begin() + at);
        return TakenRow{r.phys, r.lo, r.hi};
    }
    // Places a row taken out at `at` (0..LastRow()+1); the rows from `at` on
    // move down.
    void PutBack(int at, const TakenRow& taken) {
        if (at < 0 || at > LastRow() + 1 || taken.phys < 0 ||
            static_cast<std::size_t>(taken.phys) >= (cols_ ? cells_.size() / cols_ : 0))
            throw std::out_of_range("LevelTable row");
        order_.insert(order_.begin() + at, Row{taken.phys, taken.lo, taken.hi});
    }
    // Exchanges two whole rows.
    void SwapRows(int a, int b) {
        if (a < 0 || b < 0 || a > LastRow() || b > LastRow()) throw std::out_of_range("LevelTable row");
        std::swap(order_[static_cast<std::size_t>(a)], order_[static_cast<std::size_t>(b)]);
    }
    // Puts every row in a new place: row r becomes the row that was at
    // from[r]. `from` holds each of 0..LastRow() once; anything else throws
    // and leaves the table as it was.
    void ReorderRows(const std::vector<int>& from) {
        const std::size_t rows = order_.size();
        if (from.size() != rows) throw std::out_of_range("LevelTable row order");
        seen_.assign(rows, 0);
        for (std::size_t r = 0; r < rows; ++r) {
            const int f = from[r];
            if (f < 0 || static_cast<std::size_t>(f) >= rows || seen_[static_cast<std::size_t>(f)])
                throw std::out_of_range("LevelTable row order");
            seen_[static_cast<std::size_t>(f)] = 1;
        }
        scratch_.resize(rows);
        for (std::size_t r = 0; r < rows; ++r) scratch_[r] = order_[static_cast<std::size_t>(from[r])];
        order_.swap(scratch_);
    }

private:
    // A row's physical place, and the span of columns lo..hi whose cells
    // have been handed out for writing since the row was last all T{}
    // (empty when lo > hi).
    struct Row {
        int phys;
        int lo;
        int hi;
    };
    static Row Clean(int phys) { return Row{phys, std::numeric_limits<int>::max(), -1}; }
    // Rows are moved by their place in order_, never by copying cells, so
    // that inserting or removing a level costs the same however many
    // stages the table holds.
    // Every cell read or written passes here: one unsigned comparison for
    // each index (a negative one wraps above any bound), and the throw kept
    // out of line.
    bool Outside(int row, int col) const {
        return static_cast<std::size_t>(static_cast<unsigned>(row)) >= order_.size() ||
               static_cast<unsigned>(col) >= static_cast<unsigned>(cols_);
    }
    [[noreturn]] static void ThrowOutside() { throw std::out_of_range("LevelTable index"); }
    Row& Ref(int row, int col) {
        if (Outside(row, col)) ThrowOutside();
        return order_[static_cast<std::size_t>(row)];
    }
    const Row& Ref(int row, int col) const {
        if (Outside(row, col)) ThrowOutside();
        return order_[static_cast<std::size_t>(row)];
    }
    int cols_ = 0;
    std::vector<T, TableAllocator<T>> cells_;
    std::vector<Row> order_;  // physical row of each row
    std::vector<Row> free_;   // erased rows, to be used again
    std::vector<Row> scratch_;
    std::vector<char> seen_;
};

// ---------------------------------------------------------------------------
// Sentinels of the stage results.
inline constexpr Single kNotDetermined = 100000.0f;  // Fos / RequiredToeLevel not found ("N/A")
inline constexpr Single kNothingDisturbs = 1000.0f;  // Fos / LevelFos when nothing disturbs (">100.00")

// ---------------------------------------------------------------------------
// Calculation levels.

struct CalcLevelRecord {
    Single Level = 0;   // m, project datum, positive upwards
    Integer Kind = 0;   // 0 a regular or feature level, 2 a fine-grid level (never output)
    // The ordinal of the analysed stage whose analysis put the level in the
    // list (a change of sign of its nett pressure, the toe of its wall
    // model); 0 for the levels the list was built with.
    Integer InsertedBy = 0;
};

// ---------------------------------------------------------------------------
// The state of one calculation level in one analysed stage. Pressures and
// stresses kN/m2, forces kN/m, moments kNm/m, levels and heights m.
struct LevelResultRecord {
    Integer ActiveSoil = 0;          // FactoredSoils index on the active side; 0 none, 26 fill
    Integer PassiveSoil = 0;         // the same on the passive side
    Integer ScaledLevel = 0;         // -1 a level added for the embedment factor
    Single OriginalLevel = 0;        // the real level a scaled level stands for
    FixedString<1> Marker;           // " " normal, "t" tension crack, "w" min. water, "m" min. fluid
    Single ActiveVerticalStress = 0;
    Single ActiveEffectiveStress = 0;
    Single ActivePressure = 0;
    Single ActiveWater = 0;
    Single PassiveVerticalStress = 0;
    Single PassiveEffectiveStress = 0;
    Single PassivePressure = 0;
    Single PassiveWater = 0;
    Single HorizontalLoad = 0;       // factored horizontal line load applied at the level
    Single MomentLoad = 0;           // factored moment applied at the level
    Single SliceHeight = 0;          // distance to the next level
    Single DisturbingPressure = 0;
    Single DisturbingForceRect = 0;
    Single DisturbingForceTri = 0;
    Single RestoringPressure = 0;
    Single RestoringForceRect = 0;
    Single RestoringForceTri = 0;
    Single NetPressure = 0;          // active + active water - passive - passive water
    Single NetForceRect = 0;
    Single NetForceTri = 0;
    Single DisturbingMoment = 0;
    Single RestoringMoment = 0;
    Single LevelFos = 0;             // RestoringMoment / DisturbingMoment; 1000 nothing disturbs
};

// A level taken out of the list for the time a stage finds its pressures and
// stability, with its row of every stage column.
struct SetAsideLevel {
    CalcLevelRecord level;
    LevelTable<LevelResultRecord>::TakenRow row;
    bool back = false;  // the stage in hand has put an equal level in the list
    bool air = false;   // a level above the wall top in the air over the stage's wall
    // Copies of the same level above it that stayed in the list (the ground's
    // own level over a stage's second copy of it): it goes back below them.
    int keptAbove = 0;
};

// Clears one record of a stage column before its pressure chain runs again:
// Marker blank and every Single from ActiveVerticalStress to RestoringForceTri
// set to 0. Soils, scaled-level marks, the nett pressure and its slice forces,
// and the moments and LevelFos are left as they are.
inline void ClearLevelPressures(LevelResultRecord& r) {
    r.Marker = " ";
    r.ActiveVerticalStress = r.ActiveEffectiveStress = r.ActivePressure = r.ActiveWater = 0;
    r.PassiveVerticalStress = r.PassiveEffectiveStress = r.PassivePressure = r.PassiveWater = 0;
    r.HorizontalLoad = r.MomentLoad = r.SliceHeight = 0;
    r.DisturbingPressure = r.DisturbingForceRect = r.DisturbingForceTri = 0;
    r.RestoringPressure = r.RestoringForceRect = r.RestoringForceTri = 0;
}

// ---------------------------------------------------------------------------
// Stage results.

// A cantilever's diagrams below a model's end, where the soil in front
// takes over what reaches it: from Level (m) down over Depth (m) the shear
// falls from Shear (kN/m) to 0, and a moment Moment (kNm/m) handed on by an
// end whose moment no spring takes (soil in front without a modulus) dies
// away. Depth 0: none.
struct EndSpread {
    Single Level = 0;
    Single Depth = 0;
    Single Shear = 0;
    double Moment = 0;
};

struct StageResultRecord {
    Integer StageNumber = 0;             // Stages index; 0 in the "Design" row
    Flag PrintFlag = kFalse;                  // -1 printed in the report
    std::array<Single, 51> PropForces{}; // by prop number, kN/m, compression positive
    Single MaxMoment = 0;                // kNm/m
    Single MaxShear = 0;                 // kN/m
    Single MaxNetPressure = 0;           // kN/m2, at or below the dredge
    // kN/m2, the largest nett pressure from the top down to the dredge, the
    // dredge included: what the lagging of a king pile wall spans under.
    Single MaxLaggingPressure = 0;
    Single FosOneToeLevel = 0;           // m
    Single RequiredToeLevel = 0;         // m; 100000 not determined
    Single Fos = 0;                      // 100000 not determined; 1000 nothing disturbs
    Single CrackDepth = 0;               // m, from the retained surface to the crack's foot
    // m, from the retained surface to the crack's top: 0 for a crack that
    // opens at the ground, the depth of the granular soil over the cohesive
    // stratum it opens in otherwise. Kept in memory only.
    Single CrackTopDepth = 0;
    Integer CantileverBelowFrame = 0;    // -1 cantilevering below the lowest frame
    // -1: the wall model of the stage could not be built or solved; its prop
    // forces, moments, shears and deflections are not known (shown "N/A").
    Flag ForcesUndetermined = kFalse;
    // -1: the stage's deflections are not known (its own forces, or those of
    // an earlier stage its deflections accumulate on, were not determined).
    Flag DeflectionsUndetermined = kFalse;
    // m: where loads or what the model's end holds rest on the elastic
    // supports of the soil in front (from the dredge to the toe), the length
    // L over which the soil's Young's modulus gives them; 0 when nothing
    // rests on them.
    Single SoilSupportLength = 0;
    // m: the level of the last joint of the stage's limit-equilibrium beam
    // under the nett pressures, down to which its forces are the statics of
    // the slices (and of what the soil's elastic supports carry below the
    // dredge): the level of equilibrium of the pressures and of that beam's
    // share of the loads, kept between the dredge and the toe, or the toe of
    // a wall cantilevering below its lowest frame. kNotDetermined while no
    // model is built. Kept in memory only.
    Single ModelEndLevel = kNotDetermined;
    // m: a propped wall's level of a factor of 1 about its prop where the
    // factor is 1 itself, inside the last step of the search that gave
    // FosOneToeLevel (which stands on a step counted from the level the
    // search started at, and so moves with the levels above it).
    // kNotDetermined where the search found no such root. Kept in memory only.
    Single FosOneRoot = kNotDetermined;
    // A cantilever's diagrams below its model's end (see EndSpread). Kept in
    // memory only.
    EndSpread Spread;
    // Where the stage's forces blend two models whose first beams end at
    // different levels (the end found and the top of a hump below it near
    // nought), the model ending lower: its end (m), its weight in the blend
    // (nought where nothing is so blended) and a cantilever's spread below
    // that end. ModelEndLevel and Spread are the higher end's. Kept in
    // memory only.
    Single LowerEndLevel = kNotDetermined;
    double LowerEndWeight = 0;
    EndSpread LowerSpread;
};

// ---------------------------------------------------------------------------
// Props acting in the stage being analysed, highest first.

struct ActivePropRecord {
    Integer Prop = 0;   // Props index
    Single Level = 0;   // the prop's level in single precision, m
};

// ---------------------------------------------------------------------------
// Working records of the analysis steps.

// What the soil below the dredge can add at a level to the push on the wall
// beyond the pressures of a column (see SoilCellLimitOf), kN/m2: `back` the
// soil in front pushing the wall back, `out` the retained soil pushing it out.
struct SoilReserveAt {
    double level = 0, back = 0, out = 0;
};

// The moments about a single prop, at the wall's real toe, of the wall
// turning about the prop as a rigid body with its toe out: the retained side
// and the water pushing over the whole wall from its top, the soil in front
// holding with all of its passive resistance, and the loads and couples as
// they act; `loads` is the part of `disturbing` the loads and couples give.
// `read` is false where none was found.
struct KickOutMoments {
    bool read = false;
    double disturbing = 0, restoring = 0, loads = 0;
};

// A stage that takes a share of the revision of a toe turned back, pushed out
// by loads below the dredge past the whole of its rise: the soil in front
// below the dredge that holds the rest (see EaseTheBlendsRiseForLoadsBelow).
// `share` of the way from the stage's own column to `scale` x the positive
// reserves of the normal check's column (`reserves`); none where `share` is 0.
struct PushedOutFront {
    double share = 0, scale = 1;
    std::vector<SoilReserveAt> reserves;
};

// How the pressures of one analysed stage were worked: the factor applied to
// the passive pressures and whether the low-propped distributions were used.
struct StageMode {
    Single passiveFactor = 1.0f;
    bool lowProp = false;
    // The share of the low-propped rise of the retained side the wall
    // mobilises (1: the whole of it).
    Single lowPropShare = 1.0f;
    // A single prop's toe turned back and the wall held, by a share, at the
    // least factor of the soil in front (the level of a factor of 1 is then
    // that hold's, not a crossing of the nett moment).
    bool heldToe = false;
    // Where the check holds it, on the real wall (the loads above that level
    // are in its hold; with an embedment factor, the level whose loads stand
    // at the held point on the scaled wall), and the share of the loads
    // between the model's end and that level that the end balances: the
    // share of the hold the stage takes, or, at its toe, the whole of the
    // revision it blends with, which counts them as well.
    double heldLevel = std::numeric_limits<double>::quiet_NaN();
    double heldShare = 0;
    // A held wall: the reserves of its column before the soil in front is
    // mobilised, level by level (empty otherwise). Below its model's end the
    // wall stands on the soil as that column has it, not as the hold
    // mobilises it, which the model applies only down to its end.
    std::vector<SoilReserveAt> normalReserves;
    // The whole revision's model end balances, with the revised pressures
    // down to it, the loads below it that push the toe out.
    bool endBalancesLoadsBelow = false;
    // The share of the revised rise the whole revision keeps where loads
    // below the dredge ease it (1: the whole rise).
    Single riseKept = 1.0f;
    PushedOutFront pushedOut;
    // A single prop's wall checked with an embedment factor: its real
    // wall turning out about the prop as a rigid body (see RealWallKickOut).
    KickOutMoments kickOut;
};

// What the factoring of one soil reads: the soil, the partial factors, the
// coefficient method, the stage's slopes, and whether the slope warnings have
// been given. Built field by field over zeroed bytes so that two equal inputs
// compare equal byte for byte.
struct FactoringInputs {
    SoilRecord soil;
    Single factorTanPhi, factorDrainedCohesion, factorUndrainedCohesion;
    Single activeSlope, passiveSlope;
    Flag effectiveStressOnly;
    Integer method;
    Flag activeSlopeWarned, passiveSlopeWarned;
};
static_assert(std::is_trivially_copyable_v<FactoringInputs>);

// The last factoring of each soil. Every stage factors every soil again, and
// the stages before a scaled-level stage are re-run, while the inputs mostly
// stay the same: a soil whose inputs are those of its last factoring takes its
// last result again rather than the trigonometry of its coefficients. A
// factoring that gave a slope warning is not kept, so the warning is never
// missed.
struct Factoring {
    bool valid = false;
    FactoringInputs inputs;
    SoilRecord result;
};

// ---------------------------------------------------------------------------
// Scalars of the analysis.

// One of the models a stage's wall forces blend: where props stand between
// one and two slices apart the stage is solved with the pair as one support
// and as two, and its forces are the models' weighted sum. The deflections
// of the stage blend the same models by the same weights, so that they are
// continuous where the forces are. `weight`: the model's share (the shares
// of a stage add up to 1); `supports`: the prop numbers of each support,
// highest first, whose force acts on the first; `onWall`: the force each
// prop puts on the wall in this model, by prop number (kN/m, compression
// positive; nought on a support's lower props).
struct SupportModel {
    double weight = 1;
    std::vector<std::vector<int>> supports;
    std::vector<double> onWall;
};

// Which part of a propped stage's results the stability check running now
// is for (see CheckTheRealWallForTheForces): both, or, with an embedment
// factor on a single prop, the factor and required toe of the scaled wall,
// then the forces of the real wall. Each part gives only its own warnings.
enum class CheckPart { Both, Factor, Forces };

// The analysis's working state: the stage in hand, its search steps and props,
// and what the steps keep between stages of one run.
struct AnalysisWork {
    Integer CurrentStage = 0;  // Stages index of the stage being analysed
    Integer CurrentStageOrdinal = 0;  // its column (1..n); n + 1 after the stage loop
    // Index of the first level equal to the current stage's PassiveSurfaceLevel;
    // set by CalcStabilityPressures and again by InsertCalcLevel.
    Integer DredgeLevelIndex = 0;
    // In: the level InsertCalcLevel is to insert; out: the index standing for it.
    Single InsertLevel = 0;
    Flag CantileverBelowFrame = kFalse;  // -1: the current multi-prop stage cantilevers below its lowest frame
    Single SavedEmbedmentFactor = 0;  // EmbedmentFos kept while a cantilever stage runs with it raised
    CheckPart CheckingFor = CheckPart::Both;
    // While the real wall is checked for the forces, the stage's factor (the
    // scaled wall's), which decides whether the passive pressures are
    // factored for the forces.
    Single StageFactorForTheForces = 0;
    Single CoarseStep = 0.03f;  // 0.03 m, first step of the factor-of-safety searches
    Single FineStep = 0.002f;  // 0.002 m, refinement step
    Flag LowPropMode = kFalse;  // -1 while the low-propped distributions are in use
    Single AppliedPassiveFactor = 1;  // factor last applied to the passive pressures; 1 none
    // Per prop (0..PropCount), re-created all 0 before the stage loop.
    std::vector<Single> LockedDeflections = std::vector<Single>(1, 0);  // mm, wall deflection locked in when installed
    std::vector<Integer> PropLocked = std::vector<Integer>(1, 0);  // -1 once locked
    std::vector<Integer> PropLevelIndexes = std::vector<Integer>(1, 0);  // the prop's calculation level
    // Propped stability: the level moments are taken about and its index.
    Single LowestPropLevel = 0;
    Integer LowestPropIndex = 0;
    // Deflections: the calculation level standing for the stage toe.
    Integer StageToeIndex = 0;
    // -1 while AnalyseWall runs. An AnalyseWall started meanwhile (from an event
    // handled during one of its yields) does not run over the same arrays; it
    // asks for one more run, which the running analysis makes when it ends.
    Flag AnalysisRunning = kFalse;
    bool RerunRequested = false;
    // Which baseline levels the steps have set. A set value of 0 (a prop that
    // has not moved) is a point of the baseline like any other, not a gap.
    std::vector<bool> BaselineSet{};
    bool StiffnessProblem = false;
    std::string StiffnessProblemText{};
    std::vector<StageMode> StagePressureModes{};
    // The share of the low-propped rise the pressure chain running now uses.
    Single LowPropShareInUse = 1.0f;
    // Per stage ordinal: the equivalent passive level of the stage's berm, found
    // on the first run of its pressures and used by every later run (NaN until
    // then); emptied when the levels of an analysis are built.
    std::vector<Single> BermPassiveLevels{};
    // The values of the level grid (whole spacings and the fine grid), top
    // down, as the list of the analysis was built with them: they stand in
    // the list whatever levels the stages add.
    std::vector<Single> GridLevels{};
    // The levels other stages put in the list, with their rows, while the
    // stage in hand finds its pressures and stability without them
    // (SetAsideOtherStagesLevels); empty otherwise.
    std::vector<SetAsideLevel> SetAsideLevels{};
    // While the pressures of a stage analysed earlier are found again on the
    // list of the stage in hand: that stage's levels are its own, and the
    // earlier stage adds none to them.
    bool NoLevelsAdded = false;
    // A place inside a slice where the stage's active diagram bends: `rule`
    // takes over from the pressure there (1 the crack's water ends, 2 the
    // minimum water pressure, 3 the minimum fluid pressure; 0 the foot of the
    // crack, where the soil's pressure is clipped at nil). Where a rule takes
    // over the pressure also changes its kind (water and soil count apart in
    // the stability sums): a step in those sums, with a level where the two
    // meet (`meeting`) and one 2 mm away on the rule's side.
    struct PressureBend {
        Single level = 0;
        int rule = 0;
        bool meeting = true;
    };
    // The bends the last run of the stage's pressure adjustments found
    // (ApplyTensionCracks, ApplyMinimumPressures).
    std::vector<PressureBend> PressureBends{};
    // Where the last run of CalcEarthPressures started the passive diagram
    // of a berm's stage: at the berm's equivalent level (`meeting`: the
    // diagram steps there, and the level is to stand twice).
    std::vector<PressureBend> BermBends{};
    // The levels where a rule meets the pressure that InsertPressureBendLevels
    // put in for the stage in hand: there the pressure keeps its own kind,
    // whatever the rounding of the two equal values.
    std::vector<PressureBend> StageMeetings{};
    // The soil's push on each cell below the level of equilibrium of a
    // stage whose loads there rest on the soil, by stage ordinal, top down:
    // spread evenly over its cell, as the stage's rows count it. A level put
    // in later below that stage's model end gets its forces by statics from
    // the row above with these.
    struct SoilCellForce {
        double top = 0, bottom = 0;  // m
        double force = 0;            // kN/m, towards the excavation
    };
    std::vector<std::vector<SoilCellForce>> SoilCells{};
    // By stage ordinal: the models of the supports its wall forces were
    // worked with, and what they were recorded for (the stage and the prop
    // forces it printed), so that a column whose forces came from elsewhere
    // is never read with them.
    struct StageSupportModels {
        int stage = 0;
        std::array<Single, 51> printed{};
        std::vector<SupportModel> models;
    };
    std::vector<StageSupportModels> SupportModels{};
    std::array<Factoring, kFillSoil + 1> LastFactorings{};
    // -1 when the deflection settings ask for the wall stiffness from the wall
    // design values and those give none (set by CalcStiffness): the analysis
    // then finds no deflections.
    Flag WallStiffnessUnknown = kFalse;
};

extern AnalysisWork Work;

inline Integer& CurrentStage = Work.CurrentStage;
inline Integer& CurrentStageOrdinal = Work.CurrentStageOrdinal;
inline Integer& DredgeLevelIndex = Work.DredgeLevelIndex;
inline Single& InsertLevel = Work.InsertLevel;
inline Flag& CantileverBelowFrame = Work.CantileverBelowFrame;
inline Single& SavedEmbedmentFactor = Work.SavedEmbedmentFactor;
inline Single& CoarseStep = Work.CoarseStep;
inline Single& FineStep = Work.FineStep;
inline Flag& LowPropMode = Work.LowPropMode;
inline Single& AppliedPassiveFactor = Work.AppliedPassiveFactor;
inline std::vector<Single>& LockedDeflections = Work.LockedDeflections;
inline std::vector<Integer>& PropLocked = Work.PropLocked;
inline std::vector<Integer>& PropLevelIndexes = Work.PropLevelIndexes;
inline Single& LowestPropLevel = Work.LowestPropLevel;
inline Integer& LowestPropIndex = Work.LowestPropIndex;
inline Integer& StageToeIndex = Work.StageToeIndex;
inline Flag& AnalysisRunning = Work.AnalysisRunning;
inline bool& RerunRequested = Work.RerunRequested;
inline std::vector<bool>& BaselineSet = Work.BaselineSet;
inline bool& StiffnessProblem = Work.StiffnessProblem;
inline std::string& StiffnessProblemText = Work.StiffnessProblemText;
inline std::vector<StageMode>& StagePressureModes = Work.StagePressureModes;
inline std::vector<Single>& BermPassiveLevels = Work.BermPassiveLevels;
inline std::array<Factoring, kFillSoil + 1>& LastFactorings = Work.LastFactorings;
inline Flag& WallStiffnessUnknown = Work.WallStiffnessUnknown;

// ---------------------------------------------------------------------------
// Window state the analysis keeps for the main window (the window shows it
// through the calls to the windows of platform/platform.h).

// The list of cross-section views (DrawListItems, DrawListIndex) is in
// model/viewstate.h.

// The results of the last wall analysis: the calculation levels, the level and
// stage results, the wall forces, the props of the stage and the warnings
// given, as the views, pages and features read them.
struct AnalysisResults {
    // The project revision the results were computed from; kNoRevision when
    // they are not what any revision gives (none yet, or the analysis failed).
    Revision revision = kNoRevision;
    // Entries 0..CalcLevelCount, highest first; entry 0 repeats the Level of entry 1.
    std::vector<CalcLevelRecord> CalcLevels = std::vector<CalcLevelRecord>(1);
    Integer CalcLevelCount = 0;
    // Indexes into CalcLevels of the levels the tables and reports list: every
    // level of Kind 0 at or above LowestToeLevel, entries 1..OutputLevelCount.
    std::vector<Integer> OutputLevels = std::vector<Integer>(1, 0);
    Integer OutputLevelCount = 0;
    // Index of the (last) calculation level equal to LowestToeLevel.
    Integer ToeLevelIndex = 0;
    // (level 0..CalcLevelCount, stage ordinal 0..AnalysedStageCount); row 0 and column 0 unused.
    LevelTable<LevelResultRecord> LevelResults{};
    // (level 0..CalcLevelCount, column 0..AnalysedStageCount + 2): columns 1..n the
    // analysed stages, n + 1 the envelope minimum, n + 2 the envelope maximum.
    // Column 0 of WallDeflections is the baseline of the stage being analysed.
    LevelTable<Single> WallMoments{};  // kNm/m, positive with the retained face in tension
    LevelTable<Single> WallShears{};  // kN/m
    LevelTable<Single> WallDeflections{};  // mm, positive towards the excavation
    // Entries 0..AnalysedStageCount + 1: 0 unused, 1..n the analysed stages in
    // stage order, n + 1 the "Design" envelope row.
    std::vector<StageResultRecord> StageResults = std::vector<StageResultRecord>(2);
    std::vector<ActivePropRecord> ActiveProps = std::vector<ActivePropRecord>(1);  // entries 0..ActivePropCount; 0 unused
    Integer ActivePropCount = 0;
    Integer AnalysedStageCount = 0;  // n; 0 when nothing was analysed or the analysis failed
    Integer TableStageOrdinal = 0;  // the stage shown in the pressures table
    Flag AnalysisFailed = kFalse;  // -1 when a stability search found no solution
    Flag DeflectionsValid = kTrue;  // -1 when no partial factor exceeds 1
    // Warnings given at most once per analysis (cleared when an analysis starts).
    Flag ActiveSlopeWarned = kFalse;
    Flag PassiveSlopeWarned = kFalse;
    Flag GrossWarningShown = kFalse;
    Flag NetPassiveWarningShown = kFalse;
    // Per stage number (0..50): the negative passive effective stress message was
    // given for that stage in this analysis.
    std::array<Flag, 51> NegativePassiveStressWarned{};
    // What the last analysis has to tell the user in message boxes, in the
    // order met (the warning box is AnalysisWarningLable).
    Diagnostics diagnostics{};
    // The warning lines of a completed analysis whose results stop short of
    // the construction sequence (its final stage not analysed, props inserted
    // after the last analysed stage); also in the warning box. The report and
    // the brief print them beside the results they qualify.
    std::vector<std::string> SequenceWarnings{};
    // Every line the completed analysis gave in the warning box, in the
    // box's order, without its closing "Analysis completed.": the report and
    // the brief print them with the results they qualify.
    std::vector<std::string> Warnings{};
    // Per prop number (0..kMaxProps, 0 unused): -1 when the prop is in place
    // in no analysed stage, so that the analysis found no force of its and
    // there is nothing to design it for; 0 for a prop whose force was found.
    std::array<Flag, kMaxProps + 1> PropNotHeld{};
    // Per prop number: the first analysed stage in which the prop is in
    // place but lies below the passive surface, so that it takes no part
    // in the wall model there (0: none).
    std::array<Integer, kMaxProps + 1> PropBuriedStage{};
    // Per prop number: the analysed stage of the prop's largest tension (a
    // force below -kPropForceRounding in a stage in which it acts and whose
    // forces are known; 0: never in tension) and that force, kN/m.
    std::array<Integer, kMaxProps + 1> PropTensionStage{};
    std::array<Single, kMaxProps + 1> PropTension{};
    // Per prop number: -1 when the prop pulls on the wall and never pushes
    // on it by more than rounding: its envelope force of 0 is no force the
    // analysis found, and nothing is designed for it.
    std::array<Flag, kMaxProps + 1> PropTensionOnly{};
    // Props less than a slice apart that acted as one support of the wall
    // model: each set of prop numbers (highest first) with the first
    // analysed stage in which they did.
    struct PropSupportGroup {
        Integer stage = 0;
        std::vector<Integer> props;
    };
    std::vector<PropSupportGroup> PropSupportGroups{};
    // The results grid: one heading row, one row per analysed stage and the
    // "Design" row; columns 0..4 fixed, then one per prop.
    Integer AnalysisGridRows = 2;
    Integer AnalysisGridCols = 5;
};

extern AnalysisResults WallResults;

inline std::vector<CalcLevelRecord>& CalcLevels = WallResults.CalcLevels;
inline Integer& CalcLevelCount = WallResults.CalcLevelCount;
inline std::vector<Integer>& OutputLevels = WallResults.OutputLevels;
inline Integer& OutputLevelCount = WallResults.OutputLevelCount;
inline Integer& ToeLevelIndex = WallResults.ToeLevelIndex;
inline LevelTable<LevelResultRecord>& LevelResults = WallResults.LevelResults;
inline LevelTable<Single>& WallMoments = WallResults.WallMoments;
inline LevelTable<Single>& WallShears = WallResults.WallShears;
inline LevelTable<Single>& WallDeflections = WallResults.WallDeflections;
inline std::vector<StageResultRecord>& StageResults = WallResults.StageResults;
inline std::vector<ActivePropRecord>& ActiveProps = WallResults.ActiveProps;
inline Integer& ActivePropCount = WallResults.ActivePropCount;
inline Integer& AnalysedStageCount = WallResults.AnalysedStageCount;
inline Integer& TableStageOrdinal = WallResults.TableStageOrdinal;
inline Flag& AnalysisFailed = WallResults.AnalysisFailed;
inline Flag& DeflectionsValid = WallResults.DeflectionsValid;
inline Flag& ActiveSlopeWarned = WallResults.ActiveSlopeWarned;
inline Flag& PassiveSlopeWarned = WallResults.PassiveSlopeWarned;
inline Flag& GrossWarningShown = WallResults.GrossWarningShown;
inline Flag& NetPassiveWarningShown = WallResults.NetPassiveWarningShown;
inline std::array<Flag, 51>& NegativePassiveStressWarned = WallResults.NegativePassiveStressWarned;
inline Integer& AnalysisGridRows = WallResults.AnalysisGridRows;
inline Integer& AnalysisGridCols = WallResults.AnalysisGridCols;
inline constexpr int kAnalysisGridColumnWidth = 800;  // twips, prop columns

// ---------------------------------------------------------------------------
// Procedures of the analysis.

// Runs the whole staged analysis, then hands its diagnostics to the window
// (Ui().ShowDiagnostics).
void AnalyseWall();
// The same analysis, leaving its diagnostics in WallResults.diagnostics for
// the caller: the project reader shows them after its own.
void AnalyseWallWithoutShowing();
void AnalyseStage();
void ListAnalysedStages();
void MarkAnalysisStages();
// The option of the "Stage selection for analysis" frame that marks stage
// `stage` again at every analysis, whatever its mark on the stage table:
// "Before inserting each prop" on the stage before an "Insert prop" stage,
// "Removal of prop" on a "Remove prop" stage; empty when none does. A mark
// that such an option puts back cannot be taken off on the stage table.
std::string StageMarkForcedBy(int stage);
void FindActiveProps();

void BuildCalcLevels();
// Whether any soil of the project (the fill included) has a passive
// cohesion: the passive pressure then bends where the softening ramp ends.
bool AnySoilHasPassiveCohesion();
// `secondCopy`: put in a second copy of the level InsertLevel where it
// stands already (a step in a stage's pressure there).
void InsertCalcLevel(bool secondCopy = false);
// A stage finds its pressures and its stability on the levels of its own
// state: the levels that the analyses of other stages put in the list (where
// their nett pressures change sign, where their wall models end) are taken
// out while it does (their rows kept whole), and put back, with this stage's
// values there interpolated as for any level inserted later, before its wall
// forces, which are found on the whole list. So two stages in the same state
// give the same answers, whatever came between them.
void SetAsideOtherStagesLevels();
void RestoreOtherStagesLevels();
// The forces take the pressure as linear between levels, so a bend of the
// stage's diagram inside a slice (the active pressure clipped at nil down to
// the foot of the tension crack, the crack's water ending, a minimum water or
// fluid pressure taking over) would be cut as a chord, and a level any other
// stage put in that slice would change the sums. Puts a level of the stage's
// own at each bend the last run of the pressure chain found (Work.PressureBends)
// that is more than a millimetre from every level, noting the meetings in
// Work.StageMeetings; true when it put any in.
bool InsertPressureBendLevels();

void FactorSoils();
void AssignLevelSoils();
// The level from which the Young's modulus of soil `soil` (a FactoredSoils
// index) grows with depth in the current stage: a stratum's own top, or for
// the fill the top of the fill on its side (in front, or behind where
// `retained`) in this stage. The fill record's top level is no level of the
// site (the fill lies where the stages place it), so a modulus measured from
// it would change with the datum alone.
Single SoilModulusTopLevel(int soil, bool retained = false);
void CalcWaterPressures();
// The passive water pressure of the current stage at level z where water acts
// there, whatever the soil: the pressure of free water standing at z.
Single PassiveFreeWaterPressure(Single z);
// The same on the active side.
Single ActiveFreeWaterPressure(Single z);
void CalcEarthPressures();
void ApplyWallLoads();

// Parts of CalcEarthPressures for slopes, berms and the special distributions.
void CalcEquivalentActiveSlope();
Single CalcEquivalentPassiveLevel();
// Active pressure at level i by the C517 envelope; sD and sDe are the total
// and effective active vertical stress at the dredge level.
Single CalcC517Pressure(int i, Single sD, Single sDe);
// The level at which the clay envelopes step from their upper to their lower
// value, a fifth of the retained height down: the calculation levels stand
// twice there, the upper copy ending the upper value.
Single C517StepLevel(const StageRecord& s);
// Low-propped distributions at level i: the active pressure (za depth below
// the retained ground) and the passive pressure (zp depth below P0). With
// CiriaPressures the active rise starts from the envelope, sD and sDe as for
// CalcC517Pressure.
Single CalcLowPropActivePressure(int i, Single za, Single sD = 0, Single sDe = 0);
Single CalcLowPropPassivePressure(int i, Single zp);
// The most the retained soil at level i of the current stage can push back
// on the wall: its passive pressure, with the factors the chain puts on the
// retained side's earth pressure (none above the retained ground).
Single RetainedPassivePressure(int i);

// The results grid: the texts of row `ordinal` (1..n the stages, n + 1
// "Design"), one per grid column, and of the heading row.
std::vector<std::string> ResultRowTexts(int ordinal);
std::vector<std::string> ResultHeadingTexts();
// Tells the window that row `ordinal` changed, then yields once.
void ShowResultRow(int ordinal);

// The warnings of results that stop short of the construction sequence: one
// when the last analysed stage is not the final stage, one per side whose
// lowest excavation level no analysed stage reaches, then one per prop in
// place in no analysed stage. Empty without analysed stages.
std::vector<std::string> UnanalysedSequenceWarnings();

// Whether prop `prop` is in place in stage `stage`: from its "Insert prop"
// stage up to the stage before its "Remove prop" stage.
bool PropInPlace(const PropRecord& prop, int stage);
// Whether a prop stands above the top of the wall (by 1 mm or more): it has
// no wall to hold and takes no part in the analysis, and every stage in which
// it is in place has no results. One less than 1 mm above stands at the top.
bool PropAboveWall(const PropRecord& prop);
// The level at which the analysis places a prop: its own level, or the top of
// the wall for one less than 1 mm above it.
Single PropAnalysisLevel(const PropRecord& prop);
// Whether stage `stage` has a prop above the wall in place.
bool StageHoldsPropAboveWall(int stage);
// The warning for prop `prop` above the wall: its level, the pile top, the
// stage that inserts it, the analysed stages it leaves without results and
// what to change. Empty when the prop is not above the wall.
std::string PropAboveWallWarning(int prop);
// Whether prop `prop` acts on the wall in stage `stage`: in place there, and
// at or above the stage's passive surface (a prop the passive side has
// buried takes no part in the wall model), as the stage's analysis counts it.
bool PropActsIn(const PropRecord& prop, int stage);
// Whether the row of analysed stage `stageNumber` shows prop `prop`'s force:
// only where the prop acts, so that a printed 0.0 is always a force found.
bool PropShownInRow(const PropRecord& prop, int stageNumber);
// Whether the last analysis found prop `prop`'s force: it acts in at least
// one analysed stage (WallResults.PropNotHeld clear).
bool PropForceDetermined(int prop);
// Why nothing can be designed for prop `prop` ("the prop at -1.00 is in
// place in no analysed stage", one buried in every analysed stage it is in
// place in, a stage it acts in has no wall forces, or it carries only
// tension); empty when its design force was found.
std::string PropNotDeterminedReason(int prop);
// A prop force within this of zero (kN/m) is zero: it prints as 0.0.
inline constexpr Single kPropForceRounding = 0.05f;
// Whether prop `prop`, whose force the analysis found, acts in analysed
// stages and carries no force (0.0 kN/m, within kPropForceRounding) in any
// of them: nothing the analysis found loads its frame or tie.
bool PropCarriesNoForce(int prop);
// The analysed stages with known forces in which prop `prop` acts, when it
// carries no force in any of them; empty when it carries a force somewhere.
std::vector<int> StagesPropCarriesNothingIn(int prop);
// The line that says so on the pages, the tabs and the drivers of the
// design of prop `prop` ("tie" or "frame" in `designed`) for the design load
// `designLoad` (kN/m): it carries no force, the stages it acts in, and what
// the design is for (its minimum load alone, or no load at all). Empty when
// the prop carries a force.
std::string PropNoForceLine(int prop, const std::string& designed, Single designLoad);
// The text of prop `prop`'s force in row `ordinal` of the results (1..n the
// stages, n + 1 "Design"), as the results grid, the driver and the brief
// show it: empty in a stage row where the prop does not act, "N/A" for a
// force not determined (the envelope of a prop with no design force, a stage
// whose forces are not known), else the force in "#####0.0".
std::string PropForceText(int ordinal, int prop);
// The warnings on props the analysed stages load as no prop can be loaded:
// one per prop in tension (its level, the stage of its largest tension and
// that force), then one per pair of props that act together in a stage
// within a centimetre of each other.
std::vector<std::string> PropForceWarnings();

// Empties every result of the analysis (no analysed stage, empty envelope
// row, zero wall forces), so that nothing of an earlier analysis is shown,
// exported or printed after an analysis that could not run.
void ClearAnalysisResults();

// ---------------------------------------------------------------------------
// Steps of the stage analysis coded in other files (see the list at the top).

// Stability (analysis/stability*.cpp). `warn` 0 withholds the warnings of the
// routine; the analysis itself always calls it with -1.
void CalcStabilityPressures(Flag warn = kTrue);
void AddScaledLevels();
void RemoveScaledLevels();
void CalcCantileverStability();
void UseSingleProp();
void FindLowestProp();
void CalcProppedStability();
// With an embedment factor a single prop's stage, its factor and required toe
// found on the scaled wall (the check run for CheckPart::Factor), checked
// again on the real wall for its forces; the stage keeps the scaled wall's
// factors. False where the real wall's check finds no solution (nothing
// said; the stage's pressures are then to be found again).
bool CheckTheRealWallForTheForces();
// Whether the check running now gives the warnings of the factor and the
// required toe, and of the forces' model.
inline bool GivesFactorWarnings() { return Work.CheckingFor != CheckPart::Forces; }
inline bool GivesForcesWarnings() { return Work.CheckingFor != CheckPart::Factor; }
// The revised pressures of a single prop's wall whose toe turns back; with
// `whole` the stage takes the whole revision, whose model's end and kept rise
// then follow the loads below the dredge that push the toe out. True where
// its required toe is a level at which its factor comes up through the
// required one (not the toe read for want of one).
bool ReviseLowPropPressures(bool whole);

// Wall forces, stiffness and deflections (analysis/forces.cpp, stiffness.cpp,
// deflections.cpp).
void CalcStiffness();
// The wall forces of the stage being analysed (CurrentStageOrdinal, with the
// props FindActiveProps found). Returns the index of the calculation level
// the stage's limit-equilibrium beam ends at (its last joint, put into the
// levels where the level of equilibrium was no level yet; where models are
// blended, the highest of their ends, the one ModelEndLevel of the stage's
// row records); 0 where the stage was refused before its model's end was
// found.
int CalcWallForces();
void CalcCantileverForces();
void AccumulateDeflections();

// Stage pressure adjustments (analysis/adjustments.cpp).
void ApplyTensionCracks();
void ApplyMinimumPressures();
void FactorPassiveForForces();
