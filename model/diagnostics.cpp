/*
 * Flattens diagnostics to console text; icon, buttons and title are dropped.
 */
#include "model/diagnostics.h"

std::string DiagnosticsText(const Diagnostics& list) {
    std::string out;
    for (const Diagnostic& d : list) {
        for (char c : d.text) out += c == '\r' ? '\n' : c;
        out += '\n';
    }
    return out;
}
