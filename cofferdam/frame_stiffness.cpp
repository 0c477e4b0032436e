// The strut and waling stiffness each prop takes from its own cofferdam
// frame, for the wall forces and the deflections. The analysis calls it
// through the routine registered here, since the frames are this feature's.
#include <algorithm>

#include "analysis/forces.h"
#include "cofferdam/cofferdam_plan.h"
#include "model/catalogues.h"
#include "model/records.h"

namespace {

constexpr Single kSteelE = 2.0e8f;  // kN/m2, 200 kN/mm2

// Strut and waling stiffness of prop `prop` from its own frame record.
void DeriveFrameStiffness(int prop) {
    if (prop < 1 || prop > kMaxProps) return;
    const std::size_t i = std::size_t(prop);
    const PropRecord& p = Props[i];
    DeflectionRecord& dd = DerivedDeflectionData;

    // The plan and this prop's own frame (never the frame the Cofferdam tab shows).
    FitCofferdamPlan();
    SizeFrame(prop);

    dd.PropE[i] = kSteelE;
    switch (p.StrutType) {
        case 1: {
            const int k = UsableTubeNumber(p.StrutTubeNumber);
            if (k) dd.PropArea[i] = TubeSections[std::size_t(k)].Area / 1.0e4f;
            break;
        }
        case 2: {
            const int k = UsableUBNumber(p.StrutUBNumber);
            if (k) dd.PropArea[i] = UBSections[std::size_t(k)].Area / 1.0e4f;
            break;
        }
        case 3:
        case 4: {
            const int k = UsableFrameUCNumber(p.StrutUCNumber);
            if (k) dd.PropArea[i] = FrameUCSections[std::size_t(k)].Area / 1.0e4f;
            break;
        }
        default:
            break;  // an unknown strut type keeps the area it had
    }
    // A strut deflects its wall by half its own shortening: half the span.
    dd.PropLength[i] = FrameCentreWidth / 2;
    if (LengthStrutCount != 0 && FrameCentreLength > FrameCentreWidth) dd.PropLength[i] = FrameCentreLength / 2;

    dd.WalingE[i] = kSteelE;
    if (p.WalingType == 1 || p.WalingType == 2) {
        const int k = UsableUBNumber(p.WalingUBNumber);
        const Single ixx = k ? UBSections[std::size_t(k)].Ixx : 0;
        dd.WalingI[i] = (p.WalingType == 1 ? 2 * ixx : ixx) / 1.0e8f;
    } else {
        const int k = UsableFrameUCNumber(p.WalingUCNumber);
        dd.WalingI[i] = (k ? FrameUCSections[std::size_t(k)].Ixx : 0) / 1.0e8f;
    }
    dd.PropSpacing[i] = static_cast<Single>(p.StrutSpacing);

    DeflectionRecord& d = DeflectionData;
    if (d.PropStiffnessSource[i] == 1) {
        d.PropArea[i] = dd.PropArea[i];
        d.PropE[i] = dd.PropE[i];
        d.PropLength[i] = dd.PropLength[i];
        d.PropSpacing[i] = dd.PropSpacing[i];
    }
    if (d.WalingOption[i] == 2) {
        d.WalingI[i] = dd.WalingI[i];
        d.WalingE[i] = dd.WalingE[i];
    }
}

void DeriveFramesStiffness(int props) {
    for (int i = 1; i <= props; ++i) DeriveFrameStiffness(i);

    // Leave the frame globals describing the frame the Cofferdam tab shows.
    if (props > 0 && CurrentFrame >= 1 && CurrentFrame <= kMaxProps) {
        FitCofferdamPlan();
        SizeFrame(CurrentFrame);
    }
}

[[maybe_unused]] const bool kFrameStiffnessRegistered = RegisterFrameStiffness(DeriveFramesStiffness);

}  // namespace
