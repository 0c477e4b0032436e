// Loads of the construction sequence other than surcharges: line, point,
// strip and patch loads on the retained ground spread as extra active
// pressure, and horizontal loads and moments recorded at their level.
#include <algorithm>
#include <cmath>

#include "analysis/analysis.h"
#include "analysis/stages.h"
#include "model/pi.h"
#include "model/records.h"

namespace {
}

void ApplyWallLoads() {
    const StageRecord& s = Stages[CurrentStage];
    const AnalysisOptionsRecord& o = AnalysisOptions;
    const int col = CurrentStageOrdinal;
    const int count = CalcLevelCount;
    const double phi = o.NominalLoadPhi * kPiSevenDecimals / 180.0;
    const double tanPhi = std::tan(phi);
    const double tanActive = std::tan((45.0 + o.NominalLoadPhi / 2.0) * kPiSevenDecimals / 180.0);
    const double kan = (1.0 - std::sin(phi)) / (1.0 + std::sin(phi));

    for (int j = 1; j <= LoadCount && j <= kMaxLoads; ++j) {
        const LoadRecord& ld = Loads[j];
        if (ld.Stage > CurrentStage) continue;
        const Single ra = std::min(ld.Level, s.ActiveSurfaceLevel);
        const Single f = o.FactorSoilLoads;
        switch (ld.LoadType) {
            case 2:
            case 3:
            case 4:
            case 5: {
                // Line intensity per metre run of wall.
                Single q = f * ld.Load;
                if (ld.LoadType == 3 && ld.Offset > 1) q = f * ld.Load / (2 * ld.Offset);
                if (ld.LoadType == 5 && 2 * ld.Offset + ld.Length > 1) q = f * ld.Load / (2 * ld.Offset + ld.Length);
                const bool wide = ld.LoadType == 4 || ld.LoadType == 5;
                // Spread between the line at phi from the near edge and the
                // active failure plane from the far edge, at least 1 m.
                const Single top = static_cast<Single>(ra - ld.Offset * tanPhi);
                const double e = wide ? static_cast<double>(ld.Offset) + ld.Width : ld.Offset;
                Single bottom = static_cast<Single>(ra - e * tanActive);
                Single h = top - bottom;
                if (h < 1) {
                    h = 1;
                    bottom = top - 1;
                }
                const Single peak = static_cast<Single>(2 * q * kan / h);
                int i = 1;
                while (i <= count && CalcLevels[i].Level > top) ++i;
                // The spread starts with its full pressure at its top, nothing
                // above: where that level stands twice the pressure belongs to
                // the lower copy, so that the step stays a step.
                while (i < count && CalcLevels[i].Level == top && CalcLevels[i + 1].Level == top) ++i;
                for (; i <= count; ++i) {
                    const Single li = CalcLevels[i].Level;
                    if (wide ? !(li >= bottom) : !(li > bottom)) break;
                    LevelResults(i, col).ActivePressure += (li - bottom) * peak / h;
                }
                break;
            }
            case 7:
            case 8: {
                for (int i = 1; i <= count; ++i) {
                    if (CalcLevels[i].Level <= ld.Level) {
                        LevelResultRecord& r = LevelResults(i, col);
                        if (ld.LoadType == 7)
                            r.HorizontalLoad += o.FactorWallLoads * ld.Load;
                        else
                            r.MomentLoad += o.FactorWallLoads * ld.Load;
                        break;
                    }
                }
                break;
            }
            default:
                break;
        }
    }
}
