/*
 * Takes a level's stored factor, or rereads its moments when that is negative, and words the
 * result.
 */
#include "analysis/levelfactor.h"

#include "analysis/analysis.h"
#include "model/format.h"

namespace {

constexpr Single kNilDisturbingMoment = 0.001f;  // kNm/m, the check's token for nil

}  // namespace

LevelFactor ReadLevelFactor(const LevelResultRecord& r) {
    if (!(r.LevelFos < 0)) return {r.LevelFos, false, false};
    // Negated, so that a NaN moment also reads as nothing disturbing.
    if (!(r.DisturbingMoment > kNilDisturbingMoment)) return {kNothingDisturbs, true, false};
    if (r.RestoringMoment < 0) return {0.0, false, true};
    // The divisor exceeds 0.001 here; restoring 30 over disturbing 20 gives 1.5.
    return {r.RestoringMoment / r.DisturbingMoment, false, false};
}

std::string LevelFactorText(const LevelResultRecord& r, const char* pattern) {
    const LevelFactor f = ReadLevelFactor(r);
    if (f.value == kNotDetermined) return "N/A";
    if (f.value > 100) return ">100.00";
    if (f.nothingRestores) return "0.00";
    return FormatNumber(f.value, pattern);
}
