#include "model/resultupdates.h"

#include <array>

namespace {

constexpr ResultSet kEach[] = {kWallResults, kSlipResults, kTiedResults, kCofferdamResults};

// Filled while the program's static objects are built, before main runs;
// a function's own static so that it exists before the first registration.
std::array<ResultUpdate, std::size(kEach)>& Updates() {
    static std::array<ResultUpdate, std::size(kEach)> updates{};
    return updates;
}

int IndexOf(ResultSet result) {
    for (std::size_t k = 0; k < std::size(kEach); ++k)
        if (kEach[k] == result) return static_cast<int>(k);
    return -1;
}

}  // namespace

bool RegisterResultUpdate(ResultSet result, ResultUpdate update) {
    const int k = IndexOf(result);
    if (k < 0 || update == nullptr || Updates()[std::size_t(k)] != nullptr) return false;
    Updates()[std::size_t(k)] = update;
    return true;
}

bool BringUpToDate(unsigned which) {
    bool all = true;
    for (std::size_t k = 0; k < std::size(kEach); ++k) {
        if (!(which & kEach[k]) || !IsOutOfDate(kEach[k])) continue;
        if (Updates()[k])
            Updates()[k]();
        else
            all = false;
    }
    return all;
}
