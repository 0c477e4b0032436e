// The checks of a tied wall's anchorage: the anchor's stability against the
// soil, the tie bar in the bar and in the thread, anchor sheet pile bending
// and the bending and shear of the walings. A row passes when its required
// value does not exceed its provided value.
#pragma once

#include <array>
#include <string>

#include "model/vbtypes.h"

// How a row is judged.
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
    Flag RequiredUnknown = 0;
    Flag ProvidedUnknown = 0;
    Integer Outcome = kTiedPass;
};

// Rows 1..TiedCheckCount are elements 0..TiedCheckCount - 1; later elements
// keep whatever an earlier design left there.
extern std::array<TiedCheckRecord, 20> TiedChecks;
extern Integer TiedCheckCount;

// Builds the rows from the inputs and the design results.
void BuildTiedChecks();

// "pass", "fail" or "N/A".
std::string TiedCheckVerdictText(const TiedCheckRecord& row);
// The display pattern of a FormatCode.
const char* TiedCheckPattern(Integer formatCode);
