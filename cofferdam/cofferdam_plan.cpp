// The cofferdam plan and frame sizing.
#include "cofferdam/cofferdam_plan.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "model/catalogues.h"
#include "model/records.h"
#include "model/stateowners.h"

CofferdamPlanState FramePlan;

// Laid out afresh whenever the analysis is: at start-up, by File New and by a
// project read.
[[maybe_unused]] const bool kFramePlanOwned = RegisterOwnerReset(&BuildAfresh<FramePlan>, OwnerLifetime::Project);


namespace {

// Whole-module growth of one internal dimension: the first of start + k
// modules that is not less than the required size. The pairs are counted in
// millimetres, the required size taken to the whole millimetre it was entered
// in: adding 1.2 ten times in single precision gives 11.999999, which would
// call for an eleventh pair where ten make exactly 12.000 m.
Single FitToModules(Single startMm, Single moduleMm, Single required) {
    if (moduleMm == 0) return required;
    const double start = startMm;
    const double module = moduleMm;
    const double requiredMm = std::nearbyint(static_cast<double>(required) * 1000.0);
    double pairs = 0;
    if (requiredMm > start && module > 0) {
        // A damaged input (a huge required size) stops at a million modules.
        pairs = std::min(std::ceil((requiredMm - start) / module - 1e-9), 1000000.0);
    }
    return static_cast<Single>((start + pairs * module) / 1000.0);
}

// The frame's overall size: the internal size less 0.3 m, raised to the next
// 50 mm step when it is not on one.
Single OverallSize(Single internal) {
    Single v = internal - 0.3f;
    const double mm = std::nearbyint(static_cast<double>(v) * 1000.0);
    if (std::fmod(mm, 50.0) != 0.0) {
        v = static_cast<Single>((std::floor(static_cast<double>(v) / 0.05) + 1.0) * 0.05);
    }
    return v;
}

// Whole part of a count or step number worked from single-precision sizes: a
// size of 10 m held as 9.9999998 still gives two 5 m spacings.
double RoundDown(double v) { return std::floor(v + 1e-6); }

}  // namespace

void FitCofferdamPlan() {
    const DesignInputRecord& d = DesignInput;
    Single start = 0;
    Single module = 0;
    if (d.WallType == 0) {
        const int k = UsableSheetPileIndex();
        if (k >= 1) {
            const SheetPileSection& s = SheetPiles[std::size_t(k)];
            std::string shape = s.ShapeType.str();
            shape.erase(0, shape.find_first_not_of(' '));
            shape.erase(shape.find_last_not_of(' ') + 1);
            for (char& c : shape) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            // A section without a published pile width (or, for a Z pile, flat
            // of pan) gives no module to fit to: the required size stands.
            std::uint16_t needed = kSpWidthOfSingle;
            if (shape == "Z") needed |= kSpFlatOfPan;
            if (SheetPileHasProperties(k, needed) && s.WidthOfSingle > 0) {
                if (shape == "U") start = 2 * s.WidthOfSingle;
                else if (shape == "Z") start = 2 * s.WidthOfSingle + s.FlatOfPan;
                module = 2 * s.WidthOfSingle;
            }
        }
    } else if (d.WallType == 1) {
        if (d.PileSpacing > 0) {
            start = 2 * d.PileSpacing - d.PileDiameter;
            module = d.PileSpacing;
        }
    }
    if (!IsSet(d.FitCofferdamToPiles)) module = 0;

    CofferdamFinalLength = FitToModules(start, module, d.CofferdamLength);
    CofferdamFinalWidth = FitToModules(start, module, d.CofferdamWidth);
    FrameOverallLength = OverallSize(CofferdamFinalLength);
    FrameOverallWidth = OverallSize(CofferdamFinalWidth);
}

void SizeFrame(int frame) {
    if (frame < 1 || frame > kMaxProps) return;
    PropRecord& p = Props[std::size_t(frame)];

    // 1. Member depths (catalogue millimetres to metres).
    if (p.WalingType == 1 || p.WalingType == 2) {
        const int k = UsableUBNumber(p.WalingUBNumber);
        WalingDepth = k ? UBSections[std::size_t(k)].Depth / 1000.0f : 0;
    } else {
        const int k = UsableFrameUCNumber(p.WalingUCNumber);
        WalingDepth = k ? FrameUCSections[std::size_t(k)].Depth / 1000.0f : 0;
    }
    switch (p.StrutType) {
        case 1: {
            const int k = UsableTubeNumber(p.StrutTubeNumber);
            StrutDepth = k ? TubeSections[std::size_t(k)].Diameter / 1000.0f : 0;
            break;
        }
        case 2: {
            const int k = UsableUBNumber(p.StrutUBNumber);
            StrutDepth = k ? UBSections[std::size_t(k)].Depth / 1000.0f : 0;
            break;
        }
        case 3: {
            const int k = UsableFrameUCNumber(p.StrutUCNumber);
            StrutDepth = k ? FrameUCSections[std::size_t(k)].Depth / 1000.0f : 0;
            break;
        }
        case 4: {
            const int k = UsableFrameUCNumber(p.StrutUCNumber);
            StrutDepth = k ? FrameUCSections[std::size_t(k)].Width / 1000.0f : 0;
            break;
        }
        default:
            break;  // an unknown strut type leaves StrutDepth as it was
    }

    // 2. Centreline size.
    FrameCentreLength = FrameOverallLength - WalingDepth;
    FrameCentreWidth = FrameOverallWidth - WalingDepth;

    // 3, 4. Corner braces; the offset is lowered (and kept) when two braces
    // do not fit along a side: half the side less 0.1 m, in 50 mm steps down.
    CornerBraces = IsSet(p.Brace) ? 1 : 0;
    if (CornerBraces == 1) {
        if (static_cast<double>(FrameCentreLength) - 2 * p.BraceOffset < 0)
            p.BraceOffset = RoundDown((static_cast<double>(FrameCentreLength) - 0.1) * 10) / 2 / 10;
        if (static_cast<double>(FrameCentreWidth) - 2 * p.BraceOffset < 0)
            p.BraceOffset = RoundDown((static_cast<double>(FrameCentreWidth) - 0.1) * 10) / 2 / 10;
    }

    // 5. Struts that fit at the frame's spacing; none without a usable spacing.
    const double braced = 2.0 * CornerBraces * p.BraceOffset;
    if (p.StrutSpacing > 0 && std::isfinite(p.StrutSpacing)) {
        const double w = RoundDown((static_cast<double>(FrameCentreLength) - braced) / p.StrutSpacing);
        const double l = RoundDown((static_cast<double>(FrameCentreWidth) - braced) / p.StrutSpacing);
        WidthStrutCount = static_cast<Single>(std::max(w, 0.0));
        LengthStrutCount = static_cast<Single>(std::max(l, 0.0));
    } else {
        WidthStrutCount = 0;
        LengthStrutCount = 0;
    }

    // 6. Spacings.
    WidthStrutSpacing = static_cast<Single>(p.StrutSpacing);
    LengthStrutSpacing = static_cast<Single>(p.StrutSpacing);
}
