// The answer a message box gives when it is closed without a choice (its
// close button, Escape), for code that does not open a box it was asked for.
#pragma once

#include "platform/platform.h"

namespace platform {

// OK for a box with OK alone, No for Yes and No, Abort for Abort, Retry and
// Ignore, otherwise Cancel.
inline Answer ClosedBoxAnswer(Buttons buttons) {
    switch (buttons) {
        case Buttons::OK: return Answer::OK;
        case Buttons::YesNo: return Answer::No;
        case Buttons::AbortRetryIgnore: return Answer::Abort;
        default: return Answer::Cancel;
    }
}

}  // namespace platform
