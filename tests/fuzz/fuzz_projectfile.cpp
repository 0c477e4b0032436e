// Fuzz target of the project file reader and of every calculation built on
// what it reads: any bytes either load (every number within its limits, and
// then write and load again to the same bytes) or are refused with a reason.
// A project that loads is analysed (forces and deflections), its wall
// designed, its slip circles searched, its tied wall and its first frames
// designed and its envelope page printed to a recording device. No result
// that is not marked failed holds a number that is not finite or is absurd
// (beyond 1e12); nothing crashes, leaks, hangs or reads outside its data.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/quiet.h"
#include "recording_target.h"
#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "cofferdam/frame_checks.h"
#include "cofferdam/frame_model.h"
#include "design/design.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "analysis/projectload.h"
#include "model/projectfile.h"
#include "model/projectlimits.h"
#include "model/records.h"
#include "model/settings.h"
#include "report/outputdevice.h"
#include "report/report.h"
#include "slipcircle/slipcircle.h"
#include "tiedwall/tiedchecks.h"
#include "tiedwall/tiedwall.h"

namespace {

// The stability steps take time in the square of the number of calculation
// levels: a wall of a thousand metres in quarter-metre levels takes seconds
// per stage. Each input must stay fast, so a project whose wall needs more
// than about a thousand grid levels is read but not analysed; one so long
// that its level list cannot be built at all (the analysis gives up at once)
// is analysed.
bool FastToAnalyse() {
    double toe = WallGeometry.PileToeLevel;
    const int stages = std::clamp<int>(ProjectHeader.StageCount, 0, kMaxStages);
    for (int i = 1; i <= stages; ++i)
        if (Stages[i].Type == 15) toe = std::min<double>(toe, Stages[i].Level);  // a pile toe level
    const double spacing = AnalysisOptions.LevelSpacing > 0 ? AnalysisOptions.LevelSpacing : 1.0;
    const double fine = AnalysisOptions.FineLevelSpacing > 0 ? AnalysisOptions.FineLevelSpacing : 0.25;
    const double levels = (WallGeometry.PileTopLevel - toe) / std::min(spacing, fine);
    return !(levels > 1000) || levels > 1e6;
}

// The slip circle search takes time in the number of centres, which the
// entry limits allow to reach half a million; each input searches only a
// grid of a few hundred.
bool FastToSearch() {
    const SlipInputRecord& in = SlipInput;
    const double columns = SlipGridCount(static_cast<double>(in.GridXMax) - in.GridXMin, std::max(in.GridXStep, 0.1f));
    const double rows = SlipGridCount(static_cast<double>(in.GridYMax) - in.GridYMin, std::max(in.GridYStep, 0.1f));
    return columns * rows <= 400;
}

// A number a result may hold: finite and not absurd. The sentinels (100000
// "not determined", 1000 "nothing disturbs") are well within.
bool Sound(double x) { return std::isfinite(x) && std::fabs(x) <= 1e12; }

void Require(bool ok) {
    if (!ok) std::abort();
}

// The stage results, wall forces and deflections of the analysis, except
// those it marks undetermined.
void CheckWallResults() {
    const int n = AnalysedStageCount;
    if (n <= 0) return;
    Require(static_cast<int>(StageResults.size()) >= n + 2);
    bool forcesKnown = true, deflectionsKnown = true;
    for (int j = 1; j <= n + 1; ++j) {
        const StageResultRecord& r = StageResults[static_cast<std::size_t>(j)];
        for (Single x : {r.Fos, r.RequiredToeLevel, r.FosOneToeLevel, r.CrackDepth, r.MaxNetPressure})
            Require(Sound(x));
        if (IsSet(r.ForcesUndetermined)) {
            forcesKnown = false;
            continue;
        }
        if (IsSet(r.DeflectionsUndetermined)) deflectionsKnown = false;
        Require(Sound(r.MaxMoment) && Sound(r.MaxShear));
        for (Single f : r.PropForces) Require(Sound(f));
    }
    auto table = [&](const LevelTable<Single>& t, bool deflections) {
        const int rows = std::min(t.LastRow(), static_cast<int>(CalcLevelCount));
        for (int j = 1; j <= std::min(t.LastCol(), n + 2); ++j) {
            if (j <= n) {
                const StageResultRecord& r = StageResults[static_cast<std::size_t>(j)];
                if (IsSet(r.ForcesUndetermined) || (deflections && IsSet(r.DeflectionsUndetermined))) continue;
            } else if (!forcesKnown || (deflections && !deflectionsKnown)) {
                continue;  // an envelope over stages not all known
            }
            for (int i = 1; i <= rows; ++i) Require(Sound(t(i, j)));
        }
    };
    table(WallMoments, false);
    table(WallShears, false);
    if (IsSet(DeflectionsValid)) table(WallDeflections, true);
}

void CheckWallDesign() {
    DesignWall();
    for (int i = 1; i <= DesignCheckCount && i <= kMaxDesignChecks; ++i) {
        const DesignCheckRecord& c = DesignChecks[static_cast<std::size_t>(i)];
        Require(Sound(c.Required) && Sound(c.Provided) && Sound(c.Sense));
    }
}

// Every circle gets a factor that is a number; a valid one is a sound circle.
void CheckSlipCircles() {
    AnalyseSlipCircles();
    for (Long i = 1; i <= SlipCount; ++i) {
        const SlipRecord& c = Slips[static_cast<std::size_t>(i)];
        Require(std::isfinite(c.FOS) && c.FOS >= 0);
        if (c.FOS != 1000) Require(Sound(c.FOS) && Sound(c.Radius) && Sound(c.Weight));
    }
}

void CheckTiedWall() {
    DesignTiedWall();
    for (Single x : {TieDesignLoad, TieCheckLoad, AnchorPlanLength, BlockTieForce}) Require(Sound(x));
    for (int i = 0; i < TiedCheckCount && i < static_cast<int>(TiedChecks.size()); ++i) {
        const TiedCheckRecord& c = TiedChecks[static_cast<std::size_t>(i)];
        if (!IsSet(c.RequiredUnknown)) Require(Sound(c.Required));
        if (!IsSet(c.ProvidedUnknown)) Require(Sound(c.Provided));
    }
}

// The first two frames (a frame of many struts takes seconds to solve).
void CheckFrames() {
    const int frames = std::min<int>(ProjectHeader.PropCount, 2);
    for (int f = 1; f <= frames; ++f) {
        const FrameDesignResult& d = DesignFrame(f);
        if (!d.ok || IsSet(d.FrameDesignFailed)) continue;
        for (int row = 1; row <= kFrameCheckRows; ++row) {
            const FrameCheckRecord& c = FrameChecks[static_cast<std::size_t>(row)];
            for (Single x : {c.BendingXX, c.BendingYY, c.AxialForce, c.ShearForce, c.Area, c.ShearArea, c.ModulusXX,
                             c.ModulusYY, c.EffectiveLength, c.Slenderness, c.DepthThickness, c.Pc, c.Pq, c.Fbc,
                             c.Fc, c.Fq, c.AxialRatio, c.ShearRatio})
                Require(Sound(x));
            if (!IsSet(PbcNotDetermined[static_cast<std::size_t>(row)]))
                for (Single x : {c.Pbc, c.BendingRatio, c.BendingAxialRatio, c.BendingShearRatio}) Require(Sound(x));
        }
        const ResultTable2<Double>& m = d.WalingMoments;
        for (int j = 1; j <= m.Upper2(); ++j)
            for (int i = 0; i <= m.Upper1(); ++i) Require(Sound(m(i, j)));
    }
}

// The envelope page on a recording printer: every position a number, and
// no text that spells one that is not.
void CheckEnvelopePage() {
    RecordingDevices devices;
    ProjectHeaderRecord& h = ProjectHeader;
    for (Flag* f : {&h.PrintSelWallInput, &h.PrintSelStageDiagram, &h.PrintSelStageTable, &h.PrintSelStageGraphs,
                    &h.PrintSelWallDesign, &h.PrintSelCofferdamGroup})
        *f = kFalse;
    h.PrintSelWallGroup = kTrue;
    h.PrintSelEnvelope = kTrue;
    // The page prints the file's own titles, references and soil names as
    // typed: "inf" there is the user's text, not a number gone wrong.
    for (auto* text : {&h.MainTitle, &h.SubTitle}) *text = "title";
    for (auto* text : {&h.ProjectRef, &h.AnalysisRef, &h.EngineerRef}) *text = "ref";
    for (SoilRecord& soil : Soils) soil.Description = "soil";
    for (SoilRecord& soil : FactoredSoils) soil.Description = "soil";
    OutputDevice = DevicePrinter;
    AbortPrinting = 0;
    PrepareReport();
    PrintReport();
    for (const RecordedOp& o : devices.printer.ops) {
        for (double x : {o.x1, o.y1, o.x2, o.y2, o.cx, o.cy, o.r}) Require(Sound(x));
        if (o.kind != RecordedOp::Kind::Text) continue;
        std::string t = o.text;
        for (char& ch : t) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        Require(t.find("nan") == std::string::npos && t.find("inf") == std::string::npos);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static QuietBackend quiet;
    platform::Install(&quiet);
    DataFolder = "/nonexistent-tarq-fuzz/";
    ReadCustomSectionFile();
    LoadSheetPileCatalogue();
    LoadUCCatalogue();
    LoadUBCatalogue();
    LoadTubeCatalogue();
    SetSettingsDefaults();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Every input starts from the program as it starts, so that what one
    // input leaves behind cannot hide or cause a fault found with the next.
    ResetProgramState(ResetKind::ProgramStart);
    std::string reason;
    const std::vector<std::uint8_t> current = ProjectFileBytes();
    if (!LoadProjectBytes(data, size, reason)) {
        if (reason.empty()) std::abort();              // a refusal always says why
        if (ProjectFileBytes() != current) std::abort();  // and leaves the project alone
        return 0;
    }
    // Every number of every record read is a number within its limits.
    if (!ProjectValuesOutOfRange().empty()) std::abort();
    // What was read is written in the current layout and reads back to the
    // same project.
    const std::vector<std::uint8_t> once = ProjectFileBytes();
    if (!LoadProjectBytes(once.data(), once.size(), reason)) std::abort();
    if (ProjectFileBytes() != once) std::abort();
    // A project that opens is analysed, as opening it in the program does,
    // and everything built on the analysis is worked out from it.
    if (!FastToAnalyse()) return 0;
    AnalyseWall();
    CheckWallResults();
    if (AnalysedStageCount <= 0) return 0;
    CheckWallDesign();
    if (FastToSearch()) CheckSlipCircles();
    if (ProjectHeader.PropCount >= 1) {
        CheckTiedWall();
        CheckFrames();
    }
    CheckEnvelopePage();
    return 0;
}
