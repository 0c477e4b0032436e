#include "model/stateowners.h"

#include <vector>

namespace {

struct Registration {
    OwnerReset reset;
    OwnerLifetime lifetime;
};

// Filled while the program's static objects are built, before main runs;
// a function's own static so that it exists before the first registration.
std::vector<Registration>& Registrations() {
    static std::vector<Registration> registrations;
    return registrations;
}

}  // namespace

bool RegisterOwnerReset(OwnerReset reset, OwnerLifetime lifetime) {
    Registrations().push_back({reset, lifetime});
    return true;
}

void ResetRegisteredOwners(bool newProjectOnly) {
    for (const Registration& r : Registrations())
        if (!newProjectOnly || r.lifetime == OwnerLifetime::Project) r.reset();
}
