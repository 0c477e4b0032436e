// The one place where what a calculation or a file reader returned to say is
// put in front of the user: each diagnostic as a modal message box, in order.
#pragma once

#include "model/diagnostics.h"

void ShowDiagnostics(const Diagnostics& list);
