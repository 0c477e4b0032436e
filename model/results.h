// The results of the calculations built on the wall analysis: the design of
// the wall, the slip circle search, the tied wall and the cofferdam frame
// last designed. Each is one value, rebuilt by its calculation and never
// saved, that says whether the calculation succeeded and, when it did not,
// why. Views, report pages and the drivers read these; they never start a
// calculation themselves. ResetProgramState builds them afresh.
//
// `revision` is the revision of the project a result was computed from.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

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
// One cofferdam frame: the model numbering, the waling moments and the
// drawing normals of the frame `Frame` last designed.

struct FrameDesignResult {
    bool ok = false;
    std::string reason;      // why the frame was not designed (the text shown)
    long revision = 0;
    Integer Frame = 0;       // the prop number designed; 0 none

    Integer WalingMemberCount = 0;
    Integer StrutMemberCount = 0;
    std::array<Integer, 6> CornerJoints{};
    std::vector<Flag> MemberReversed;
    ResultTable2<Double> WalingMoments;
    std::vector<Single> MemberNormalX;
    std::vector<Single> MemberNormalY;
    Flag FrameDesignFailed = 0;
};
extern FrameDesignResult FrameDesign;

// True when frame `frame` is the frame last designed and its design stands.
inline bool FrameIsDesigned(int frame) { return FrameDesign.ok && FrameDesign.Frame == frame && frame != 0; }
