#include "model/results.h"

WallDesignResult WallDesign;
SlipResult SlipSearch;
TiedWallResult TiedWallDesign;
FrameDesignSet FrameDesigns;

std::string NotDesignedText(const std::string& reason) { return "Not designed: " + reason; }

bool SectionDoesNotApply(const std::string& notDesignedText) { return notDesignedText == NotDesignedText(kNoPropReason); }

const FrameDesignResult& FrameDesignOf(int frame) {
    static const FrameDesignResult none{};
    if (frame < 1 || frame > kMaxProps) return none;
    return FrameDesigns.Frames[std::size_t(frame)];
}

bool FrameDesignIsCurrent(int frame) {
    const Revision r = FrameDesignOf(frame).revision;
    return r != kNoRevision && r == ProjectRevision();
}

const FrameDesignResult* CurrentFrameDesign(int frame) {
    const FrameDesignResult& d = FrameDesignOf(frame);
    return FrameDesignIsCurrent(frame) && d.ok && d.Solved ? &d : nullptr;
}

std::string FrameDesignProblem(int frame) {
    if (CurrentFrameDesign(frame)) return {};
    const FrameDesignResult& d = FrameDesignOf(frame);
    if (d.tried != kNoRevision && d.tried == ProjectRevision() && !d.reason.empty()) return d.reason;
    return NotDesignedText(kFrameNotDesignedReason);
}
