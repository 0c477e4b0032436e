/*
 * Turns the text typed for a new stratum's top level into a checked number, and builds the text of
 * the factored soils grid. The prompt's outcome is passed on through the shared NewSoilLevel, as a
 * level or the cancel mark. LoadFactoredGrid only formats what FactoredSoils already holds, so
 * OpenFactoredSoils has to run before it.
 */
#include "input/factoredsoils.h"

#include <algorithm>

#include "analysis/analysis.h"
#include "input/soilcelledit.h"
#include "model/boxentry.h"
#include "model/format.h"
#include "model/records.h"
#include "platform/platform.h"


bool SoilLevelOK(const std::string& text) {
    // Read as its leading number, "abc" would make a stratum at 0.00
    // without a word; a level the Top cell would refuse (1e9) would make a
    // stratum that no project file keeps.
    Single lower = 0, upper = 0;
    SoilColumnLimits(0, lower, upper);
    const std::optional<double> level = TypedNumber(text, "Top level of the new stratum", LimitsText(lower, upper));
    if (!level) return false;
    const Single v = static_cast<Single>(*level);
    // Tested again after narrowing to Single, since that is the value stored.
    if (!SoilValueWithinLimits(0, v)) return false;
    NewSoilLevel = v;
    return true;
}

void SoilLevelCancel() { NewSoilLevel = kSoilLevelCancelled; }

void OpenFactoredSoils() {
    // Set before FactorSoils, which is given no stage; the previous stage is not restored here.
    CurrentStage = 0;
    FactorSoils();
}

std::string FactorText(Single factor) { return FormatNumber(factor, "#####0.00") + " "; }

FactoredGrid LoadFactoredGrid(int view) {
    FactoredGrid g;
    const int n = std::clamp<int>(ProjectHeader.SoilCount, 0, kMaxSoils);
    switch (view) {
        case 1: g.Caption = "Factored soils (active side only)", g.Heading6 = "Ka", g.Heading7 = "Kac"; break;
        case 2: g.Caption = "Factored soils (passive side only)", g.Heading6 = "Kp", g.Heading7 = "Kpc"; break;
        default:
            // Any other number becomes 3, because the row arithmetic below tests view again.
            view = 3;
            g.Caption = "Factored soils (both sides of pile)", g.Heading6 = "Ka\rKp", g.Heading7 = "Kac Kpc";
            break;
    }
    g.Rows = (view == 3 ? 2 * n : n) + 1;
    g.Cells.assign(static_cast<std::size_t>(g.Rows), {});
    for (int r = 1; r < g.Rows; ++r) {
        // With both sides shown, integer division pairs the rows: 3 and 4 both give stratum 2, the
        // odd row active, the even one passive.
        const int k = view == 3 ? (r + 1) / 2 : r;
        const bool active = view == 1 || (view == 3 && r % 2 == 1);
        const bool own = view != 3 || r % 2 == 1;
        const SoilRecord& s = FactoredSoils[static_cast<std::size_t>(k)];
        auto& c = g.Cells[static_cast<std::size_t>(r)];
        // The second row of a pair keeps these two cells empty.
        if (own) {
            c[0] = FormatNumber(s.TopLevel, "####0.00");
            c[1] = s.Description.str();
        }
        c[2] = FormatNumber(active ? s.ActiveCohesion : s.PassiveCohesion, "#####0.0");
        c[3] = FormatNumber(active ? s.ActiveCohesionIncrease : s.PassiveCohesionIncrease, "#####0.0");
        c[4] = FormatNumber(active ? s.ActivePhi : s.PassivePhi, "#####0");
        c[5] = FormatNumber(active ? s.ActiveWallFriction : s.PassiveWallFriction, "####0.00");
        c[6] = FormatNumber(active ? s.Ka : s.Kp, "####0.00");
        c[7] = FormatNumber(active ? s.Kac : s.Kpc, "####0.00");
    }
    return g;
}
