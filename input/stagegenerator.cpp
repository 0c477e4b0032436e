#include "input/stagegenerator.h"

#include <algorithm>
#include <cmath>

#include "analysis/analysis.h"
#include "model/numbers.h"
#include "model/appstate.h"
#include "model/format.h"
#include "model/listtexts.h"
#include "model/records.h"
#include "model/viewstate.h"
#include "platform/canvas.h"
#include "platform/platform.h"


namespace {

Single* setting(int box) {
    switch (box) {
        case 0: return &WallGeometry.GenMaxExcavation;
        case 1: return &WallGeometry.GenFirstFrameDepth;
        case 2: return &WallGeometry.GenFrameSpacing;
        case 3: return &WallGeometry.GenOverdig;
        case 4: return &WallGeometry.GenMaxCantilever;
        default: return nullptr;
    }
}

// The ground in front of the wall before excavation: the wall top, or the
// top of the first stratum when it lies lower.
Single groundLevel() {
    Single g = WallGeometry.PileTopLevel;
    if (ProjectHeader.SoilCount >= 1 && Soils[1].TopLevel < WallGeometry.PileTopLevel) g = Soils[1].TopLevel;
    return g;
}

long twips(double v) { return std::lround(v); }

// A level marker: a triangle pointing down with its lowest point at (x, y).
void marker(Canvas& c, double x, double y) {
    c.Line(twips(x - 50), twips(y - 100), twips(x + 50), twips(y - 100));
    c.LineTo(twips(x), twips(y));
    c.LineTo(twips(x - 50), twips(y - 100));
}

void drawSketch(Canvas& c) {
    const double w = c.ScaleWidth(), h = c.ScaleHeight();
    const double xw = std::round(w / 2), xr = std::round(w - 250), yb = std::round(h - 250);
    const double k = (yb - 500) / WallGeometry.PileLength;
    auto y = [&](double z) { return static_cast<double>(twips((WallGeometry.PileTopLevel - z) * k + 500)); };
    c.SetColour(kBlack);
    c.SetWidth(3);
    c.Line(xw, 510, xw, yb - 10);
    c.SetWidth(1);

    const double yg = y(GenGroundLevel);
    c.Line(xw, yg, 250, yg);
    marker(c, 500, yg - 10);
    c.Text(600, yg - 200, NumberText(GenGroundLevel));

    const double yf = y(GenFinalLevel);
    c.Line(xw, yf, xr, yf);
    marker(c, xr - 350, yf - 10);
    c.Text(xr - 250, yf - 200, NumberText(GenFinalLevel));

    for (int i = 1; i <= GenFrameCount; ++i) {
        const double yl = y(GenFrameLevels[i]);
        c.MoveTo(xw + 40, yl);
        const double steps[][2] = {{60, 60}, {0, -30}, {150, 0}, {0, -60}, {-150, 0}, {0, -30}, {-60, 60}};
        for (const auto& s : steps) c.LineBy(s[0], s[1]);
        c.Text(xw + 350, yl - 125, NumberText(GenFrameLevels[i]));
    }
}

}  // namespace

void ClearFramePlan() {
    GenGroundLevel = GenFinalLevel = 0;
    GenFrameCount = 0;
    GenFrameLevels.fill(0);
}

std::string GeneratorBoxText(int box) {
    const Single* s = setting(box);
    return s ? NumberText(*s) : std::string();
}

std::string GeneratorBoxLeft(int box, const std::string& text) {
    Single* s = setting(box);
    if (!s) return {};
    double v = ReadLeadingNumber(text);
    if (!std::isfinite(v) || std::fabs(v) > 1e6) v = 0;  // no depth of a wall is that large
    *s = static_cast<Single>(v);
    if (box == 2 && WallGeometry.GenFrameSpacing < 1) {
        platform::Beep();
        WallGeometry.GenFrameSpacing = 1;
        return "1";
    }
    return {};
}

bool PlanFrameLevels(Canvas* sketch) {
    if (sketch) sketch->Cls();
    if (!(std::fabs(WallGeometry.PileLength) >= 1)) {
        if (sketch) {
            sketch->Text(250, 2500, "Pile less than 1m long");
            sketch->Flush();
        }
        return false;
    }
    GenGroundLevel = groundLevel();
    GenFinalLevel = GenGroundLevel - WallGeometry.GenMaxExcavation;
    const Single spacing = WallGeometry.GenFrameSpacing, overdig = WallGeometry.GenOverdig;
    GenFrameCount = 0;
    if (!(WallGeometry.GenMaxCantilever >= WallGeometry.GenMaxExcavation)) {
        GenFrameCount = 1;
        GenFrameLevels[1] = GenGroundLevel - WallGeometry.GenFirstFrameDepth;
        while (GenFrameCount < kMaxGeneratedFrames &&
               GenFrameLevels[GenFrameCount] - spacing - overdig >= GenFinalLevel) {
            ++GenFrameCount;
            GenFrameLevels[GenFrameCount] = GenFrameLevels[GenFrameCount - 1] - spacing;
        }
    }
    if (sketch) {
        drawSketch(*sketch);
        sketch->Flush();
    }
    return true;
}

std::vector<GeneratedStage> PlannedStages(bool backfill) {
    std::vector<GeneratedStage> out;
    auto add = [&out](int type, Single level) { out.push_back({static_cast<Integer>(type), level}); };
    const double W = WallGeometry.InitialWaterLevel;
    const Single Ws = static_cast<Single>(W);
    const Single o = WallGeometry.GenOverdig;
    const int n = GenFrameCount;
    add(stActiveSurcharge, groundLevel());
    for (int k = 1; k <= n; ++k) {
        const Single dig = GenFrameLevels[k] - o;
        add(stPassiveSideExcavation, dig);
        if (Ws > dig) add(stPassiveWaterLevel, dig);
        add(stInsertProp, GenFrameLevels[k]);
    }
    add(stPassiveSideExcavation, GenFinalLevel);
    if (Ws > GenFinalLevel) add(stPassiveWaterLevel, GenFinalLevel);
    if (backfill && n > 0) {
        Single B = GenFinalLevel;
        for (int k = n; k >= 1; --k) {
            const Single fill = GenFrameLevels[k] - o;
            add(stPassiveSideFill, fill);
            if (Ws > B) add(stPassiveWaterLevel, static_cast<double>(GenFrameLevels[k]) - 0.5 >= W ? Ws : fill);
            add(stRemoveProp, GenFrameLevels[k]);
            B = fill;
        }
        if (WallGeometry.PileTopLevel > out.back().Level) add(stPassiveSideFill, WallGeometry.PileTopLevel);
        // The closing stage sets the water in front to W, not to L(1) - o:
        // once the excavation is filled again and the last frame is out,
        // nothing keeps the ground water down, so it comes back to the
        // level it stood at before the works, as the water of a frame
        // removed above W does. Like the water behind the wall (the initial
        // state) and every water stage of the table, it stands no higher
        // than the wall top: water in front above the top, against water
        // behind held at it, would push the whole wall from one side.
        if (Ws > B) add(stPassiveWaterLevel, std::min(Ws, WallGeometry.PileTopLevel));
    }
    return out;
}

bool GenerateStages(bool backfill) {
    if (!PlanFrameLevels()) {
        platform::Beep();
        return false;
    }
    const std::vector<GeneratedStage> plan = PlannedStages(backfill);
    if (plan.size() > static_cast<std::size_t>(kMaxStages)) {
        platform::MsgBox("This sequence needs " + std::to_string(plan.size()) +
                             " construction stages; the stage table holds at most 50.\r"
                             "Use fewer frames, or leave out the backfill.",
                         platform::Buttons::OK, platform::Icon::Exclamation);
        return false;
    }
    if (Stages[1].Type != stEmpty) {
        if (platform::MsgBox("You have already defined some construction stages\r"
                             "If you continue the existing stages will be deleted",
                             platform::Buttons::OKCancel, platform::Icon::Exclamation,
                             "TARQ Velmora") == platform::Answer::Cancel)
            return false;
    }
    for (StageRecord& s : Stages) s = StageRecord{};
    ProjectHeader.StageCount = 0;
    for (const GeneratedStage& g : plan) {
        StageRecord& s = Stages[++ProjectHeader.StageCount];
        s.Type = g.Type;
        s.Level = g.Level;
    }
    Stages[1].Load = 15.0f;
    DataModified = kTrue;
    MarkProjectChanged();
    AnalyseWall();
    CallHook(Ui().RedrawSection);
    if (GeneratedDigsLeftUnmarked())
        platform::MsgBox(kGeneratedDigsUnmarkedMessage, platform::Buttons::OK, platform::Icon::Exclamation);
    return true;
}

bool GeneratedDigsLeftUnmarked() {
    // Automatic selection marks excavations and fills by their type; the
    // manual one only adds the marks of its prop rules to a table that the
    // generator has just cleared.
    if (!IsSet(AnalysisOptions.StageSelection[0])) return false;
    const int count = std::clamp<int>(ProjectHeader.StageCount, 0, kMaxStages);
    for (int i = 1; i <= count; ++i) {
        const StageRecord& s = Stages[i];
        if ((s.Type == stPassiveSideExcavation || s.Type == stPassiveSideFill) && !IsSet(s.Analyse)) return true;
    }
    return false;
}

void AfterStageGenerator() {
    DataModified = kTrue;
    MarkProjectChanged();
    CallHook(Ui().RefreshCurrentTab);
    StageGridCol = 1;  // the grid shows it when it is refilled
    CallHook(Ui().LoadStageGrid);
    CallHook(Ui().FocusStageGrid);
    CallHook(Ui().RedrawSection);
}
