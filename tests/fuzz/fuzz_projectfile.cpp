// Fuzz target of the project file reader and of every calculation built on
// what it reads: any bytes either load (every number within its limits, and
// then write and load again to the same bytes) or are refused with a reason.
// A project that loads is analysed (forces and deflections), its wall
// designed, its slip circles searched, its tied wall and its first frames
// designed. Then the report sections it chooses, the brief printout, the
// cross section beside the stage table and a drawing exported as DXF are
// drawn on an output device that keeps nothing. No result that is not marked
// failed holds a number that is not finite or is absurd (beyond 1e12), no
// page spells one, no report run ends in error; nothing crashes, leaks,
// hangs or reads outside its data.
//
// Six bytes appended to a project file choose what is drawn: an input the
// reader refuses whole is read again without its last six bytes, which are
// then the choices. A file on its own (or followed by six zeros, which the
// reader takes as padding) chooses nothing, and the project draws what its
// own print selection asks for. From the last byte back:
//   byte 1: bits 0-1 added to the wall type (modulo 4), bit 2 no brief,
//           bits 3-4 the drawing exported as DXF (the cross section through
//           the wall, the plan on the wall layout, frame 1, frame 2), bit 5
//           no DXF drawing, bit 6 the other design code (UK or European),
//           bit 7 the other lagging of a king pile wall (timber or concrete);
//   byte 2: bits 0-2 the cross-section view (modulo the views listed),
//           bit 3 the envelope box, bits 4-7 the stage row (modulo the stages);
//   bytes 3 and 4: each bit turns over one print selection flag of the wall
//           and cofferdam groups (in the order of kHeaderFlags);
//   bytes 5 and 6: each bit turns over one of the slip circle and tied wall
//           print flags (in the order of kFeatureFlags).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/null_target.h"
#include "fuzz/quiet.h"
#include "fuzz/scratch.h"
#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "cofferdam/cofferdamdrawings.h"
#include "cofferdam/frame_checks.h"
#include "cofferdam/frame_model.h"
#include "design/design.h"
#include "mainwindow/drawing.h"
#include "mainwindow/windowstate.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "analysis/projectload.h"
#include "model/projectfile.h"
#include "model/projectlimits.h"
#include "model/records.h"
#include "model/settings.h"
#include "model/viewstate.h"
#include "report/outputdevice.h"
#include "report/devicecanvas.h"
#include "report/drawingscale.h"
#include "report/dxf.h"
#include "report/report.h"
#include "report/wallpages.h"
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
        for (Single x : {r.Fos, r.RequiredToeLevel, r.FosOneToeLevel, r.CrackDepth, r.MaxNetPressure,
                         r.MaxLaggingPressure})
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

// The tied wall as every command designs it: the inputs that follow from
// the wall (a spacing by module, horizontal ties) derived first, for a file
// may hold a spacing by module that no module gives.
void CheckTiedWall() {
    UpdateTiedWallDesign();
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

// What the input's last bytes choose (see the top of the file).
struct Choices {
    int wallTypeStep = 0;
    bool otherCode = false;
    bool otherLagging = false;
    bool brief = true;
    Integer dxfDrawing = -1;  // DrawingKind; 0: none
    int view = 0;
    bool envelope = false;
    int stageRow = 0;
    unsigned headerFlags = 0;
    unsigned featureFlags = 0;
};

inline constexpr std::size_t kChoiceBytes = 6;

Choices ChoicesOf(const std::uint8_t* data, std::size_t size) {
    auto byte = [&](std::size_t k) -> unsigned { return data[size - k]; };
    Choices c;
    c.wallTypeStep = static_cast<int>(byte(1) & 3u);
    c.otherCode = (byte(1) & 64u) != 0;
    c.otherLagging = (byte(1) & 128u) != 0;
    c.brief = (byte(1) & 4u) == 0;
    static constexpr Integer kDrawings[] = {-1, -2, 1, 2};
    c.dxfDrawing = (byte(1) & 32u) != 0 ? 0 : kDrawings[(byte(1) >> 3) & 3u];
    c.view = static_cast<int>(byte(2) & 7u);
    c.envelope = (byte(2) & 8u) != 0;
    c.stageRow = static_cast<int>(byte(2) >> 4);
    c.headerFlags = byte(3) | byte(4) << 8;
    c.featureFlags = byte(5) | byte(6) << 8;
    return c;
}

void TurnOver(Flag& f, bool over) {
    if (over) f = IsSet(f) ? kFalse : kTrue;
}

// The print selection as the file has it, each flag the input names turned
// over; the sections that would take long are left out.
void ChooseSections(const Choices& c) {
    ProjectHeaderRecord& h = ProjectHeader;
    Flag* const kHeaderFlags[] = {&h.PrintSelWallGroup,      &h.PrintSelWallInput,        &h.PrintSelStageTable,
                                  &h.PrintSelStageGraphs,    &h.PrintSelEnvelope,         &h.PrintSelWallDesign,
                                  &h.PrintSelCofferdamGroup, &h.PrintSelCofferdamInput,   &h.PrintSelFrameGraphs,
                                  &h.PrintSelFrameChecks,    &h.PrintSelStageDiagram,     &h.PrintSelCofferdamPlan,
                                  &h.PrintSelCofferdamSection, &h.PrintSelFrameLayouts};
    SlipInputRecord& s = SlipInput;
    TiedWallInputRecord& t = TiedWallInput;
    Flag* const kFeatureFlags[] = {&s.PrintSlipCircles, &s.PrintGrid,         &s.PrintStageData,
                                   &s.PrintCrossSection, &s.PrintResults,     &s.PrintSlices,
                                   &t.PrintTiedWall,    &t.PrintInput,        &t.PrintCalculations,
                                   &t.PrintSectionDrawing, &t.PrintPlanDrawing};
    unsigned bit = 1;
    for (Flag* f : kHeaderFlags) {
        TurnOver(*f, (c.headerFlags & bit) != 0);
        bit <<= 1;
    }
    bit = 1;
    for (Flag* f : kFeatureFlags) {
        TurnOver(*f, (c.featureFlags & bit) != 0);
        bit <<= 1;
    }
    // The frames' designs take time: the report prints the first two frames
    // at most, and the cross section (which designs every frame) only for a
    // cofferdam of two frames or fewer.
    for (int f = 3; f <= kMaxProps; ++f) Props[static_cast<std::size_t>(f)].PrintFrame = kFalse;
    if (ProjectHeader.PropCount > 2) h.PrintSelCofferdamSection = kFalse;
    // The slip circles (and the tied wall's cross section, which shows the
    // critical circle) search only a small grid.
    if (!FastToSearch()) {
        s.PrintSlipCircles = kFalse;
        t.PrintSectionDrawing = kFalse;
    }
}

// The user's own texts print as typed: "inf" there is the user's text, not a
// number gone wrong.
void PlainTexts() {
    ProjectHeaderRecord& h = ProjectHeader;
    for (auto* text : {&h.MainTitle, &h.SubTitle}) *text = "title";
    for (auto* text : {&h.ProjectRef, &h.AnalysisRef, &h.EngineerRef}) *text = "ref";
    for (SoilRecord& soil : Soils) soil.Description = "soil";
    for (SoilRecord& soil : FactoredSoils) soil.Description = "soil";
}

// The report of the chosen sections, then the brief printout, on a printer
// that keeps nothing. A run either prints every page or, for a section that
// cannot be designed, a page that says why; it never ends in error. The one
// run that stops on purpose is that of a wall less than a metre from its top
// to its lowest toe (a file may hold a toe level that does not go with the
// top and the length), whose diagrams cannot be scaled.
void CheckReport(const Choices& c) {
    NullTarget printer;
    SetOutputTarget(DevicePrinter, &printer);
    OutputDevice = DevicePrinter;
    AbortPrinting = kFalse;
    PrepareReport();
    PrintReport();
    if (IsSet(AbortPrinting)) Require(std::fabs(WallGeometry.PileTopLevel - LowestToeLevel) < 1);
    if (c.brief) {
        AbortPrinting = kFalse;
        Require(PrintBrief());
        Require(!IsSet(AbortPrinting));
    }
    SetOutputTarget(DevicePrinter, nullptr);
}

// The cross section beside the stage table, in the chosen view of the
// chosen stage, drawn through a canvas on a printer that keeps nothing.
void CheckCrossSection(const Choices& c) {
    NullTarget printer;
    SetOutputTarget(DevicePrinter, &printer);
    OutputDevice = DevicePrinter;
    const int views = static_cast<int>(DrawListItems.size());
    DrawListIndex = views > 0 ? c.view % views : 0;
    EnvelopeCheckValue = c.envelope ? 1 : 0;
    const int stages = std::clamp<int>(ProjectHeader.StageCount, 0, kMaxStages);
    StageGridRow = stages > 0 ? 1 + c.stageRow % stages : 1;
    AutoScale = kTrue;
    // A picture of 9000 by 7000 twips, as the main window shows it.
    DeviceCanvas canvas(9000, 7000, 0.02, 0, 0);
    SectionCanvas = &canvas;
    RedrawSection();
    SectionCanvas = nullptr;
    SetOutputTarget(DevicePrinter, nullptr);
}

// The chosen drawing of the cofferdam exported as a DXF file: a whole file
// (its closing records last), no coordinate or text that is not a number.
void CheckDxfDrawing(const Choices& c) {
    const int props = ProjectHeader.PropCount;
    if (c.dxfDrawing == 0 || props < 1 || c.dxfDrawing > props) return;
    if (c.dxfDrawing == -1 && props > 2) return;  // designs every frame
    DrawingKind = c.dxfDrawing;
    NullTarget printer;  // the drawing's scale is measured on the printer
    SetOutputTarget(DevicePrinter, &printer);
    const std::string path = ScratchFolder("projectfile") + "drawing.dxf";
    std::string error;
    PrepareDrawing();
    Require(ExportDxf(path, [] { PrintDrawing(); }, error));
    SetOutputTarget(DevicePrinter, nullptr);
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Require(text.size() >= 5 && text.compare(text.size() - 5, 5, "EOF\r\n") == 0);
    Require(!SpellsNotANumber(text));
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
    // The cofferdam drawings, which the report and the drawing export reach
    // through the table of drawing routines, as the program installs them.
    InstallCofferdamDrawings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Every input starts from the program as it starts, so that what one
    // input leaves behind cannot hide or cause a fault found with the next.
    ResetProgramState(ResetKind::ProgramStart);
    std::string reason;
    const std::vector<std::uint8_t> current = ProjectFileBytes();
    Choices choices;
    if (!LoadProjectBytes(data, size, reason)) {
        if (reason.empty()) std::abort();              // a refusal always says why
        if (ProjectFileBytes() != current) std::abort();  // and leaves the project alone
        if (size <= kChoiceBytes) return 0;
        reason.clear();
        if (!LoadProjectBytes(data, size - kChoiceBytes, reason)) {
            if (reason.empty()) std::abort();
            if (ProjectFileBytes() != current) std::abort();
            return 0;
        }
        choices = ChoicesOf(data, size);
    }
    // Every number of every record read is a number within its limits.
    if (!ProjectValuesOutOfRange().empty()) std::abort();
    // What was read is written in the current layout and reads back to the
    // same project.
    const std::vector<std::uint8_t> once = ProjectFileBytes();
    if (!LoadProjectBytes(once.data(), once.size(), reason)) std::abort();
    if (ProjectFileBytes() != once) std::abort();
    // The wall type and the report sections the input chooses, then the
    // project is analysed, as opening it in the program does, and everything
    // built on the analysis is worked out from it.
    DesignInputRecord& design = DesignInput;
    design.WallType = static_cast<Integer>((design.WallType + choices.wallTypeStep) % 4);
    if (choices.otherCode) design.DesignCode = design.DesignCode == 0 ? 1 : 0;
    if (choices.otherLagging) design.LaggingType = design.LaggingType == 0 ? 1 : 0;
    ChooseSections(choices);
    PlainTexts();
    MarkProjectChanged();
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
    CheckReport(choices);
    CheckCrossSection(choices);
    CheckDxfDrawing(choices);
    return 0;
}
