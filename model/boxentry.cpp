#include "model/boxentry.h"

#include <cmath>

#include "model/appstate.h"
#include "model/numbers.h"
#include "platform/platform.h"

void MarkBoxEdited() {
    if (!IsSet(SuppressEvents)) BoxEdited = kTrue;
}

double AmendedBoxValue(const std::string& text, int decimals, double lower, double upper) {
    double v = RoundTypedValue(ReadLeadingNumber(text), decimals);
    if (std::isnan(v)) v = 0;
    if (v < lower) {
        v = lower;
        platform::Beep();
        platform::MsgBox(kAmendedMessage);
    }
    if (v > upper) {
        v = upper;
        platform::Beep();
        platform::MsgBox(kAmendedMessage);
    }
    return v;
}
