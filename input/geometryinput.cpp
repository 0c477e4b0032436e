#include "input/geometryinput.h"

#include "analysis/analysis.h"
#include "input/editors.h"
#include "model/numbers.h"
#include "model/appstate.h"
#include "model/format.h"
#include "model/records.h"
#include "platform/platform.h"

namespace {

constexpr const char* kAmended = "Data outside valid limits and has been amended";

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
    auto amend = [] {
        platform::Beep();
        platform::MsgBox(kAmended);
    };
    auto put = [&show](int b, const std::string& t) {
        if (!show) return;
        const Flag keep = SuppressEvents;
        SuppressEvents = kTrue;
        show(b, t);
        SuppressEvents = keep;
    };
    Single value = static_cast<Single>(RoundTypedValue(ReadLeadingNumber(text), 2));
    const Limits lim = limitsOf(box);
    if (value < lim.lower) {
        value = lim.lower;
        amend();
    } else if (value > lim.upper) {
        value = lim.upper;
        amend();
    }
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
                amend();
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
