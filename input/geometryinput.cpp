#include "input/geometryinput.h"

#include "analysis/analysis.h"
#include "input/editors.h"
#include "model/appstate.h"
#include "model/boxentry.h"
#include "model/format.h"
#include "model/records.h"
#include "model/rounding.h"
#include "platform/platform.h"

namespace {

struct Limits {
    Single lower, upper;
};

Limits limitsOf(int box) {
    switch (box) {
        case gbPileLength: return {1, 100};
        case gbWaterDensity: return {8, 12};
        default: return {-10000, 10000};
    }
}

// The box as a refused entry names it: its caption.
const char* nameOf(int box) {
    switch (box) {
        case gbPileTop: return "Pile top level";
        case gbPileLength: return "Pile length";
        case gbPileToe: return "Pile toe level";
        case gbWaterLevel: return "Water level";
        default: return "Water density";
    }
}

std::string shown2(double v) { return NumberText(static_cast<Single>(RoundHalfEven(v, 2))); }


}  // namespace

std::string GeometryBoxText(int box) {
    switch (box) {
        case gbPileTop: return shown2(WallGeometry.PileTopLevel);
        case gbPileLength: return shown2(WallGeometry.PileLength);
        case gbPileToe: return shown2(WallGeometry.PileToeLevel);
        case gbWaterLevel: return NumberText(RoundHalfEven(WallGeometry.InitialWaterLevel, 2));
        case gbWaterDensity: return NumberText(AnalysisOptions.WaterUnitWeight);
        default: return {};
    }
}

void GeometryBoxChange() {
    if (!IsSet(SuppressEvents)) BoxEdited = kTrue;
}

void GeometryBoxLostFocus(int box, const std::string& text, const std::function<void(int, const std::string&)>& show) {
    if (!IsSet(BoxEdited) || GeometryMessageUp) return;
    if (box != gbPileTop && box != gbPileLength && box != gbPileToe && box != gbWaterLevel && box != gbWaterDensity)
        return;
    GeometryMessageUp = true;
    // The toe typed beyond the length's limits: the length is amended.
    auto amendLength = [](const Limits& len) {
        platform::Beep();
        platform::MsgBox(AmendedMessage(nameOf(gbPileLength), LimitsText(len.lower, len.upper),
                                        LimitText(WallGeometry.PileLength)));
    };
    auto put = [&show](int b, const std::string& t) {
        if (!show) return;
        const Flag keep = SuppressEvents;
        SuppressEvents = kTrue;
        show(b, t);
        SuppressEvents = keep;
    };
    const Limits lim = limitsOf(box);
    const std::optional<double> typed = AmendedBoxValue(text, nameOf(box), 2, lim.lower, lim.upper);
    if (!typed) {
        // Refused: the box shows the value it keeps, and nothing has changed.
        put(box, GeometryBoxText(box));
        BoxEdited = kFalse;
        GeometryMessageUp = false;
        return;
    }
    const Single value = static_cast<Single>(*typed);
    WallGeometryRecord& g = WallGeometry;
    switch (box) {
        case gbPileTop:
            g.PileTopLevel = value;
            g.PileToeLevel = g.PileTopLevel - g.PileLength;
            put(gbPileToe, NumberText(g.PileToeLevel));
            put(gbPileTop, NumberText(g.PileTopLevel));
            break;
        case gbPileLength:
            g.PileLength = value;
            g.PileToeLevel = g.PileTopLevel - g.PileLength;
            put(gbPileToe, NumberText(g.PileToeLevel));
            put(gbPileLength, NumberText(g.PileLength));
            break;
        case gbPileToe: {
            g.PileToeLevel = value;
            g.PileLength = g.PileTopLevel - g.PileToeLevel;
            // A toe at or above the top would give a wall of no length: the
            // length keeps its own limits and the toe follows it.
            const Limits len = limitsOf(gbPileLength);
            if (!(g.PileLength >= len.lower && g.PileLength <= len.upper)) {
                g.PileLength = g.PileLength < len.lower || !(g.PileLength == g.PileLength) ? len.lower : len.upper;
                g.PileToeLevel = g.PileTopLevel - g.PileLength;
                amendLength(len);
            }
            put(gbPileLength, NumberText(g.PileLength));
            put(gbPileToe, NumberText(g.PileToeLevel));
            break;
        }
        case gbWaterLevel:
            g.InitialWaterLevel = value;
            put(gbWaterLevel, NumberText(static_cast<Single>(g.InitialWaterLevel)));
            break;
        case gbWaterDensity:
            AnalysisOptions.WaterUnitWeight = value;
            put(gbWaterDensity, NumberText(AnalysisOptions.WaterUnitWeight));
            break;
    }
    MarkProjectChanged();
    if (box != gbWaterDensity) CallHook(Ui().RedrawSection);
    DataModified = kTrue;
    BoxEdited = kFalse;
    GeometryMessageUp = false;
    if (IsOutOfDate(kWallResults)) AnalyseWall();
}
