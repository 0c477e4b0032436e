// Linear-elastic plane-frame solver (module rynPFrame): direct stiffness
// method, global stiffness held as its upper band and solved by a banded
// Cholesky factorisation. The wall forces of every stage and every cofferdam
// frame come from here.
//
// Use: set the six counts, dimension and fill FrameJoints, FrameMembers,
// FrameProperties, JointLoads and MemberLoads (entries 1..count, entry 0 holds
// none), call SolveFrame, check SolverError, then read JointResults,
// MemberEndForces and the members' length, sina and cosa.
//
// Axes: global x, y in the plane, moments counter-clockwise positive. Member
// local x runs from js to je, local y is local x turned 90 degrees
// counter-clockwise. Member end forces are what the joints exert on the member;
// reactions are what the supports exert on the joints. Units are the caller's.
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/diagnostics.h"
#include "model/vbtypes.h"

// ---------------------------------------------------------------------------
// n value-initialised entries. Memory grows to twice what is asked when it
// must grow, so that the larger frames of the later stages find room in the
// memory they already have rather than in new pages (a page touched for the
// first time costs far more than the writes to it).
template <class T>
void FillFrameVector(std::vector<T>& v, std::size_t n) {
    if (n > v.capacity()) v.reserve(2 * n);
    v.assign(n, T{});
}

// Arrays indexed from 0 to an inclusive upper bound in each dimension, as the
// frame model and its results are numbered (entry 0 unused). Indexing outside
// the bounds throws std::out_of_range instead of reading foreign memory.
template <class T>
class FrameArray2 {
public:
    // Dimensions 0..upper1 by 0..upper2, every entry value-initialised.
    void Dim(int upper1, int upper2) {
        if (upper1 < 0 || upper2 < 0) {
            Release();
            return;
        }
        n1_ = upper1 + 1;
        n2_ = upper2 + 1;
        FillFrameVector(v_, static_cast<std::size_t>(n1_) * static_cast<std::size_t>(n2_));
    }
    void Release() {
        v_.clear();
        v_.shrink_to_fit();
        n1_ = n2_ = 0;
    }
    // Empties the array and keeps its memory for the next Dim.
    void Clear() {
        v_.clear();
        n1_ = n2_ = 0;
    }
    bool Empty() const { return v_.empty(); }
    int Upper1() const { return n1_ - 1; }  // -1 when not dimensioned
    int Upper2() const { return n2_ - 1; }
    T& operator()(int i, int j) { return v_[index(i, j)]; }
    const T& operator()(int i, int j) const { return v_[index(i, j)]; }
    // Raw storage: the first index runs fastest.
    T* Data() { return v_.data(); }

private:
    std::size_t index(int i, int j) const {
        if (i < 0 || i >= n1_ || j < 0 || j >= n2_) throw std::out_of_range("frame array index");
        return static_cast<std::size_t>(i) + static_cast<std::size_t>(n1_) * static_cast<std::size_t>(j);
    }
    std::vector<T> v_;
    int n1_ = 0, n2_ = 0;
};

template <class T>
class FrameArray3 {
public:
    void Dim(int upper1, int upper2, int upper3) {
        if (upper1 < 0 || upper2 < 0 || upper3 < 0) {
            Release();
            return;
        }
        n1_ = upper1 + 1;
        n2_ = upper2 + 1;
        n3_ = upper3 + 1;
        FillFrameVector(v_, static_cast<std::size_t>(n1_) * n2_ * n3_);
    }
    void Release() {
        v_.clear();
        v_.shrink_to_fit();
        n1_ = n2_ = n3_ = 0;
    }
    // Empties the array and keeps its memory for the next Dim.
    void Clear() {
        v_.clear();
        n1_ = n2_ = n3_ = 0;
    }
    bool Empty() const { return v_.empty(); }
    int Upper1() const { return n1_ - 1; }
    int Upper2() const { return n2_ - 1; }
    int Upper3() const { return n3_ - 1; }
    T& operator()(int i, int j, int k) { return v_[index(i, j, k)]; }
    const T& operator()(int i, int j, int k) const { return v_[index(i, j, k)]; }
    // Raw storage: the first index runs fastest.
    T* Data() { return v_.data(); }

private:
    std::size_t index(int i, int j, int k) const {
        if (i < 0 || i >= n1_ || j < 0 || j >= n2_ || k < 0 || k >= n3_)
            throw std::out_of_range("frame array index");
        return static_cast<std::size_t>(i) +
               static_cast<std::size_t>(n1_) *
                   (static_cast<std::size_t>(j) + static_cast<std::size_t>(n2_) * static_cast<std::size_t>(k));
    }
    std::vector<T> v_;
    int n1_ = 0, n2_ = 0, n3_ = 0;
};

// ---------------------------------------------------------------------------
// Model records.

struct FrameJointRecord {
    Integer n = 0;       // joint number (informational)
    Double x = 0;        // coordinates
    Double y = 0;
    Flag sup = kFalse;        // -1 supported, 0 free
    Double sx = 0;       // restraint of x, y, rotation: -1 fixed, other non-zero a
    Double sy = 0;       //   spring stiffness, 0 free (read only when sup is set)
    Double sz = 0;
};

struct FrameMemberRecord {
    Integer n = 0;         // member number (informational)
    Integer js = 0;        // start joint
    Integer je = 0;        // end joint
    Integer property = 0;  // entry of FrameProperties
    Integer pins = 0;      // 0 none, 1 released at je, 10 at js, 11 at both
    Double length = 0;     // written by SolveFrame
    Double sina = 0;
    Double cosa = 0;
};

struct FramePropertyRecord {
    Integer Type = 0;        // section kind (not read by the solver)
    FixedString<20> ref;     // section reference (not read)
    Double d = 0;            // depth, width, flange and web thickness (not read)
    Double w = 0;
    Double td = 0;
    Double tw = 0;
    Double e = 0;            // Young's modulus
    Double a = 0;            // area
    Double i = 0;            // second moment of area
};

struct JointLoadRecord {
    Integer lc = 0;  // load case
    Integer j = 0;   // joint; above FrameJointCount the load is ignored
    Double fx = 0;   // global forces and moment
    Double fy = 0;
    Double mz = 0;
};

// Member load types and axes.
inline constexpr Integer kPointLoad = 1;
inline constexpr Integer kFullUdl = 2;
inline constexpr Integer kPartUdl = 3;
inline constexpr Integer kTrapezoidalLoad = 4;
inline constexpr Integer kGlobalAxes = 1;
inline constexpr Integer kGlobalProjected = 2;
inline constexpr Integer kMemberAxes = 3;

struct MemberLoadRecord {
    Integer lc = 0;     // load case
    Integer m = 0;      // member
    Integer Type = 0;   // 1 point, 2 full UDL, 3 part UDL, 4 trapezoidal
    Integer Coord = 0;  // 1 global, 2 global projected, 3 member axes
    Double l1 = 0;      // point position / start of loaded length, fraction of length
    Double l2 = 0;      // loaded length of a part UDL, fraction of length
    Double fx1 = 0;     // force, intensity, or intensity at the start joint
    Double fy1 = 0;
    Double fx2 = 0;     // intensity at the end joint (trapezoidal)
    Double fy2 = 0;
    Double mz = 0;      // concentrated moment at a point load
};

struct JointResultRecord {
    Double DispX = 0;
    Double DispY = 0;
    Double Rotation = 0;
    Double ReactionX = 0;  // what the support exerts on the joint, global axes
    Double ReactionY = 0;
    Double ReactionM = 0;
};

struct MemberForceRecord {  // member axes; what the joints exert on the member
    Double AxialStart = 0;
    Double ShearStart = 0;
    Double MomentStart = 0;
    Double AxialEnd = 0;
    Double ShearEnd = 0;
    Double MomentEnd = 0;
};

// Why the last solution failed; the caller can word its own warning from it.
enum class FrameSolveStatus : Integer {
    Solved = 0,
    Mechanism = 1,      // a pivot not positive, or too small to be told from rounding
    InternalError = 2,  // a model or load the solver cannot take (a programming error)
};

// The three-line failure message of an unsolvable frame.
extern const char* const kFrameFailureMessage;

// The solver in one object: the model the caller sets, what the last
// solution gave, and the working data of the solver: what one solution
// builds (the band, the loads, the member blocks) and what the solver keeps
// from one solution to the next so that the frames of the stages allocate
// nothing once their sizes are reached.
struct FrameSolverWorkspace {
    FrameSolverWorkspace();
    ~FrameSolverWorkspace();
    FrameSolverWorkspace(const FrameSolverWorkspace&) = delete;
    FrameSolverWorkspace& operator=(const FrameSolverWorkspace&) = delete;

    // Counts and model arrays (set by the caller).
    Integer FrameJointCount = 0;
    Integer FrameMemberCount = 0;
    Integer FramePropertyCount = 0;
    Integer LoadCaseCount = 0;
    Integer JointLoadCount = 0;
    Integer MemberLoadCount = 0;

    std::vector<FrameJointRecord> FrameJoints;        // 0..FrameJointCount
    std::vector<FrameMemberRecord> FrameMembers;      // 0..FrameMemberCount
    std::vector<FramePropertyRecord> FrameProperties; // 0..FramePropertyCount
    std::vector<JointLoadRecord> JointLoads;          // 0..JointLoadCount
    std::vector<MemberLoadRecord> MemberLoads;        // 0..MemberLoadCount

    // Results, (load case, joint) and (load case, member); dimensioned and
    // zeroed by SolveFrame. The caller may Release() them when it has read them.
    FrameArray2<JointResultRecord> JointResults;
    FrameArray2<MemberForceRecord> MemberEndForces;

    // -1 when the last solution failed (a mechanism, a near-mechanism, or a
    // model the solver cannot take); every result is then 0 and must not be used.
    Flag SolverError = kFalse;
    FrameSolveStatus SolverStatus = FrameSolveStatus::Solved;
    // The text of the last internal error (empty when there was none).
    std::string SolverErrorDetail;
    // What the last solution has to tell the user (an unsolvable frame, a
    // load the solver left out, an internal error), in the order met. The
    // solver shows nothing itself: the caller passes these on with its result.
    Diagnostics SolverDiagnostics;

    // Working data.

    Integer MaxJointGap = 0;
    Integer DofCount = 0;
    Integer BandWidth = 0;
    FrameArray2<Double> BandStiffness;   // (k, row): entry (row, row + k - 1) of the upper band
    FrameArray3<Double> FixedEndForces;  // (lc, component 1..6, member), global axes
    FrameArray2<Double> LoadVector;      // (lc, dof)
    Double StiffnessStart[4][4] = {};    // member blocks in global axes, entries 1..3
    Double StiffnessCross[4][4] = {};
    Double StiffnessEnd[4][4] = {};

    // The rest is the solver's own (analysis/pframe.cpp).
    struct Internal;
    std::unique_ptr<Internal> internal;
};
extern FrameSolverWorkspace FrameSolver;

inline Integer& FrameJointCount = FrameSolver.FrameJointCount;
inline Integer& FrameMemberCount = FrameSolver.FrameMemberCount;
inline Integer& FramePropertyCount = FrameSolver.FramePropertyCount;
inline Integer& LoadCaseCount = FrameSolver.LoadCaseCount;
inline Integer& JointLoadCount = FrameSolver.JointLoadCount;
inline Integer& MemberLoadCount = FrameSolver.MemberLoadCount;
inline std::vector<FrameJointRecord>& FrameJoints = FrameSolver.FrameJoints;
inline std::vector<FrameMemberRecord>& FrameMembers = FrameSolver.FrameMembers;
inline std::vector<FramePropertyRecord>& FrameProperties = FrameSolver.FrameProperties;
inline std::vector<JointLoadRecord>& JointLoads = FrameSolver.JointLoads;
inline std::vector<MemberLoadRecord>& MemberLoads = FrameSolver.MemberLoads;
inline FrameArray2<JointResultRecord>& JointResults = FrameSolver.JointResults;
inline FrameArray2<MemberForceRecord>& MemberEndForces = FrameSolver.MemberEndForces;
inline Flag& SolverError = FrameSolver.SolverError;
inline FrameSolveStatus& SolverStatus = FrameSolver.SolverStatus;
inline std::string& SolverErrorDetail = FrameSolver.SolverErrorDetail;
inline Diagnostics& SolverDiagnostics = FrameSolver.SolverDiagnostics;

// A pivot of the factorisation must exceed this fraction of the smallest
// diagonal stiffness of its kind (translation or rotation) in the frame; see
// SolveBanded.
inline constexpr Double kMinRelativePivot = 1e-10;

// ---------------------------------------------------------------------------
// Solves the model for every load case. Never ends the program: a failure sets
// SolverError (-1), SolverStatus, gives one diagnostic and leaves zero results.
void SolveFrame();

// The steps of SolveFrame, callable on their own by tests.
void CalcBandWidth();
void AssembleStiffness();
void CalcMemberStiffness(Integer member);
// Fills FixedEndForces and LoadVector from MemberLoads and JointLoads; needs
// every member's length, sina and cosa. An unknown load Type or Coord sets
// SolverError, SolverStatus = InternalError, gives a diagnostic and stops.
void AssembleFrameLoads();
void ApplySupports();
void SolveBanded();
void CalcMemberForces();
