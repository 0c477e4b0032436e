// Writes the example projects shipped in examples/ through the program's own
// writer: a cantilever sheet pile wall in sand, a propped excavation in clay
// with ground water and a surcharge, and a braced cofferdam with two frames.
//
//   tarq-make-examples FOLDER
#include <cstdio>
#include <string>

#include "analysis/programstate.h"
#include "analysis/projectload.h"
#include "model/appstate.h"
#include "model/catalogues.h"
#include "model/defaults.h"
#include "model/projectfile.h"
#include "model/records.h"
#include "platform/platform.h"

namespace {

void Soil(int i, Single top, const char* name, Single bulk, Single sat, Flag drained, Single c, Single dc, Single phi,
          Single delta, Single e, Integer ciria) {
    SoilRecord& s = Soils[i];
    s = SoilRecord{};
    s.TopLevel = top;
    s.Description = name;
    s.BulkDensity = bulk;
    s.SaturatedDensity = sat;
    s.ActiveDrained = s.PassiveDrained = drained;
    s.ActiveCohesion = s.PassiveCohesion = c;
    s.ActiveCohesionIncrease = s.PassiveCohesionIncrease = dc;
    s.ActivePhi = s.PassivePhi = phi;
    s.ActiveWallFriction = s.PassiveWallFriction = delta;
    s.YoungsModulus = e;
    s.CiriaClass = ciria;
}

int stageCount = 0;
// Stages are analysed where the engineer would look: each dig (`analyse`).
void Stage(Integer type, Single level, Single load = 0, bool analyse = false) {
    StageRecord& s = Stages[++stageCount];
    s = StageRecord{};
    s.Type = type;
    s.Level = level;
    s.Load = load;
    s.Analyse = analyse ? kTrue : kFalse;
}

// The examples' wall section, stored by name as well as by number so that
// custom sections on the machine that opens them never move it.
constexpr const char* kExampleSheetPile = "AU 14";

void Begin(Single top, Single length) {
    ResetProgramState(ResetKind::ProgramStart);
    for (int k = 1; k <= SheetPileCount && std::size_t(k) < SheetPiles.size(); ++k)
        if (SheetPiles[std::size_t(k)].Reference.trimmed() == kExampleSheetPile) {
            DesignInput.SheetPileIndex = static_cast<Integer>(k);
            DesignInput.SheetPileName = kExampleSheetPile;
        }
    stageCount = 0;
    WallGeometry.PileTopLevel = top;
    WallGeometry.PileLength = length;
    WallGeometry.PileToeLevel = top - length;
    AnalysisOptions.StageSelection[0] = kTrue;  // the stages marked for analysis
}

bool Save(const std::string& folder, const std::string& name, const char* title) {
    ProjectHeader.StageCount = static_cast<Integer>(stageCount);
    ProjectHeader.MainTitle = title;
    ProjectPath = folder + "/" + name;
    ProjectTitle = name;
    // Written, then read back as the program reads a project (the soils'
    // pressure coefficients are worked out and the analysis run), then
    // written again with what the reading settled.
    if (!WriteProjectFile() || !OpenProject(ProjectPath, name) || !WriteProjectFile()) return false;
    std::printf("%s\n", ProjectPath.c_str());
    return true;
}

// 3.5 m of medium dense sand retained by a cantilever sheet pile wall 8 m
// long, with 10 kN/m2 of site traffic behind it and the water table below
// the toe.
bool Cantilever(const std::string& folder) {
    Begin(0, 8);
    WallGeometry.InitialWaterLevel = -12;
    ProjectHeader.SoilCount = 1;
    Soil(1, 0, "Medium sand", 18, 20, kTrue, 0, 0, 33, 0.67f, 30000, 31);
    Stage(1, 0, 10);      // active surcharge of 10 kN/m2 at ground level
    Stage(3, -3.5f, 0, true);  // excavate the front to -3.5
    return Save(folder, "cantilever-sand.ryn", "Cantilever sheet pile wall in sand");
}

// A 6 m deep basement in firm clay under 2 m of made ground, propped at
// -1.0, with ground water 2 m down behind the wall and drawn down to
// formation in front, and a 10 kN/m2 surcharge.
bool ProppedClay(const std::string& folder) {
    Begin(0, 15);
    WallGeometry.InitialWaterLevel = -2;
    ProjectHeader.SoilCount = 2;
    Soil(1, 0, "Made ground", 18, 19, kTrue, 0, 0, 28, 0.5f, 10000, 31);
    Soil(2, -2, "Firm clay", 19, 20, kTrue, 5, 0, 24, 0.5f, 40000, 11);
    Stage(1, 0, 10);      // surcharge
    Stage(3, -1.5f, 0, true);  // dig to below the prop, cantilevering
    Stage(4, -1.0f);           // prop at -1.0
    Stage(7, -6.0f);           // water drawn down in front ahead of the dig
    Stage(3, -6.0f, 0, true);  // dig to formation
    return Save(folder, "propped-clay.ryn", "Propped excavation in clay");
}

// A 12 m by 8 m cofferdam in sand and gravel, braced by two frames at -1.0
// and -4.0, dug to -7.0 in three lifts, with the river at +0.5.
bool Cofferdam(const std::string& folder) {
    Begin(1, 15);
    WallGeometry.InitialWaterLevel = 0.5;
    DesignInput.CofferdamLength = 12;
    DesignInput.CofferdamWidth = 8;
    ProjectHeader.SoilCount = 2;
    Soil(1, 1, "Sand and gravel", 19, 21, kTrue, 0, 0, 35, 0.67f, 40000, 31);
    Soil(2, -9, "Dense gravel", 20, 22, kTrue, 0, 0, 38, 0.67f, 80000, 31);
    Stage(3, -1.5f, 0, true);  // dig to below the first frame
    Stage(4, -1.0f);           // first frame
    Stage(7, -4.5f);           // pump down inside ahead of the dig
    Stage(3, -4.5f, 0, true);  // dig to below the second frame
    Stage(4, -4.0f);           // second frame
    Stage(7, -7.0f);
    Stage(3, -7.0f, 0, true);  // formation
    return Save(folder, "braced-cofferdam.ryn", "Braced cofferdam with two frames");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tarq-make-examples FOLDER\n");
        return 2;
    }
    std::fputs(DiagnosticsText(ReadCustomSectionFile()).c_str(), stderr);
    LoadSheetPileCatalogue();
    LoadUCCatalogue();
    LoadUBCatalogue();
    LoadTubeCatalogue();
    const std::string folder = argv[1];
    return Cantilever(folder) && ProppedClay(folder) && Cofferdam(folder) ? 0 : 1;
}
