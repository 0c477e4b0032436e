// How each result is brought up to date. The subsystem that computes a
// result registers its update here, so that another subsystem that only
// shows the result (the tied wall section draws the critical slip circle)
// brings it up to date without naming the subsystem that computes it.
#pragma once

#include "model/appstate.h"

using ResultUpdate = void (*)();

// Records the update of one result of the set (kSlipResults, ...); returns
// true so that it can initialise a namespace-scope constant beside the
// calculation. A second update for the same result is refused (false).
bool RegisterResultUpdate(ResultSet result, ResultUpdate update);

// Runs the registered update of every result in `which` that is out of
// date. Returns false when one of them has no update registered, so that
// the caller shows the result as not computed rather than stale.
bool BringUpToDate(unsigned which);
