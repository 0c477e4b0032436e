// A plausible wall built from the program's defaults: a few soils, a random
// construction sequence of excavations, props, loads and water, and the
// analysis options varied. Shared by the generated-project analysis test and
// the fuzz seed generator.
#pragma once

#include <algorithm>
#include <array>
#include <random>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "analysis/stages.h"
#include "model/defaults.h"
#include "model/records.h"

struct RandomWallMix {
    int maxStages = 20;               // 1 to maxStages stages
    bool mostlyDigsAndProps = false;  // three stages in four dig or place props
    int analyseOdds = 2;              // a stage is analysed unless pick(0, analyseOdds) is 0
    // A project an engineer could bring: the factors of one of the codes of
    // practice (its presets, or custom factors on them), at most five soils
    // and at least two stages. Off, the draws are those of the mixes above.
    bool realistic = false;
    // Horizontal loads and couples of both senses put into the sequence after
    // it is drawn, each at a level where a wall model is easily got wrong: the
    // wall top, the level of a dig, prop or stratum (a joint of the model),
    // just above or just below the dredge, or deep in the embedment where the
    // wall stands on the soil's reserve. Their draws follow all the others,
    // so a mix without them keeps its sequence.
    bool loadsEverywhere = false;
    // In a share of the projects (drawn after every other draw, so the other
    // projects are those of the mix without it), levels that coincide where
    // a wall model is most easily got wrong: water exactly at the ground or
    // at the wall top, free water left standing on the retained ground by an
    // active-side dig, a later stage's level above the wall top or within a
    // centimetre or a millimetre of an earlier level, a load or couple at
    // the toe, and one on the end of a stage's wall model (its level of a
    // factor of 1, which only a run finds: see PlaceLoadOnModelEnd).
    bool knifeEdges = false;
};

// Where RandomWallMix::loadsEverywhere puts a load.
enum class LoadPlace { Top, Joint, AboveDredge, BelowDredge, Embedment };

// The codes of practice with presets (ProjectHeader.CodeOfPractice).
inline constexpr int kCodePresets[] = {0, 1, 2, 3, 7, 8, 9};

// One to three horizontal loads or couples, of either sense, inserted at
// random places of the sequence (analysed), at the levels LoadPlace names;
// the dredge and the toe are those the stage before the insertion leaves.
inline void AddLoadsEverywhere(std::mt19937& rng) {
    auto uni = [&](double a, double b) { return static_cast<Single>(std::uniform_real_distribution<double>(a, b)(rng)); };
    auto pick = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    const int loads = pick(1, 3);
    for (int n = 0; n < loads && ProjectHeader.StageCount < kMaxStages; ++n) {
        const int count = ProjectHeader.StageCount;
        const int at = pick(1, count + 1);
        PrepareStages();  // each stage's dredge and toe
        const StageRecord& before = Stages[std::size_t(at - 1)];
        const Single top = WallGeometry.PileTopLevel;
        const Single dredge = std::min(before.PassiveSurfaceLevel, top);
        const Single toe = before.ToeLevel < dredge ? before.ToeLevel : WallGeometry.PileToeLevel;
        Single level = top;
        switch (static_cast<LoadPlace>(pick(0, 4))) {
            case LoadPlace::Top:
                break;
            case LoadPlace::Joint: {
                // The level of a dig, prop or berm before it, or a stratum's top, on the wall.
                Single joints[kMaxStages + kMaxSoils + 2];
                int m = 0;
                for (int i = 1; i < at; ++i) {
                    const int t = Stages[std::size_t(i)].Type;
                    if (t == 3 || t == 4 || t == 5 || t == 12) joints[m++] = Stages[std::size_t(i)].Level;
                }
                for (int i = 1; i <= ProjectHeader.SoilCount; ++i) joints[m++] = Soils[std::size_t(i)].TopLevel;
                const Single j = joints[pick(0, m - 1)];
                level = j <= top && j > toe ? j : dredge;
                break;
            }
            case LoadPlace::AboveDredge:
                level = std::min(top, static_cast<Single>(dredge + uni(0.002, 0.3)));
                break;
            case LoadPlace::BelowDredge:
                level = std::max(static_cast<Single>(toe + 0.05), static_cast<Single>(dredge - uni(0.002, 0.3)));
                break;
            case LoadPlace::Embedment:
                level = dredge - 1 > toe ? uni(toe + 0.05, dredge - 1) : dredge;
                break;
        }
        const bool couple = pick(0, 1) == 1;
        const Single size = uni(2, 80) * (pick(0, 1) ? 1 : -1);
        for (int i = count; i >= at; --i) Stages[std::size_t(i) + 1] = Stages[std::size_t(i)];
        StageRecord& s = Stages[std::size_t(at)];
        s = StageRecord{};
        s.Type = static_cast<Integer>(couple ? 22 : 21);
        s.Level = level;
        s.Load = size;
        s.Analyse = kTrue;
        ProjectHeader.StageCount = static_cast<Integer>(count + 1);
    }
}

// Where RandomWallMix::knifeEdges makes two levels meet.
enum class KnifeEdge { WaterAtGround, WaterAtTop, FreeWaterOnRetained, LaterAboveTop, LaterNearEarlier, LoadAtToe, LoadOnModelEnd };

// The load or couple that AddKnifeEdges put in at a level still to be found
// (stage 0: none): a nil load whose level and size PlaceLoadOnModelEnd sets.
struct ModelEndLoad {
    int stage = 0;
    Single size = 0;
};
inline ModelEndLoad PendingModelEndLoad;

// Puts stage `s` in the sequence as stage `at`, the later ones moving down.
inline bool InsertRandomStage(int at, const StageRecord& s) {
    const int count = ProjectHeader.StageCount;
    if (count >= kMaxStages) return false;
    for (int i = count; i >= at; --i) Stages[std::size_t(i) + 1] = Stages[std::size_t(i)];
    Stages[std::size_t(at)] = s;
    ProjectHeader.StageCount = static_cast<Integer>(count + 1);
    if (PendingModelEndLoad.stage >= at) ++PendingModelEndLoad.stage;
    return true;
}

inline StageRecord RandomStageOf(int type, Single level, Single load, bool analyse) {
    StageRecord s;
    s.Type = static_cast<Integer>(type);
    s.Level = level;
    s.Load = load;
    s.Analyse = analyse ? kTrue : kFalse;
    return s;
}

// One to three coincidences of levels in half the projects (see
// RandomWallMix::knifeEdges). The state before a stage put in at `at` is
// that of the prepared stage at - 1.
inline void AddKnifeEdges(std::mt19937& rng) {
    auto uni = [&](double a, double b) { return static_cast<Single>(std::uniform_real_distribution<double>(a, b)(rng)); };
    auto pick = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    if (pick(0, 1) != 0) return;
    const Single top = WallGeometry.PileTopLevel;
    const int edges = pick(1, 3);
    for (int n = 0; n < edges; ++n) {
        PrepareStages();
        const int count = ProjectHeader.StageCount;
        const int at = pick(1, count + 1);
        const StageRecord& before = Stages[std::size_t(at - 1)];
        const Single ground = before.ActiveSurfaceLevel, dredge = std::min(before.PassiveSurfaceLevel, top);
        const Single toe = before.ToeLevel;
        const Single size = uni(2, 200) * (pick(0, 1) ? 1 : -1);
        switch (static_cast<KnifeEdge>(pick(0, 6))) {
            case KnifeEdge::WaterAtGround:
                // The water table at the retained ground or at the dredge,
                // from the start or set by a stage.
                switch (pick(0, 2)) {
                    case 0:
                        WallGeometry.InitialWaterLevel = ProjectHeader.SoilCount > 0 ? std::min(top, Soils[1].TopLevel) : top;
                        break;
                    case 1:
                        InsertRandomStage(at, RandomStageOf(6, std::min(ground, top), 0, pick(0, 1) == 0));
                        break;
                    default:
                        InsertRandomStage(at, RandomStageOf(7, dredge, 0, pick(0, 1) == 0));
                        break;
                }
                break;
            case KnifeEdge::WaterAtTop:
                if (pick(0, 1))
                    WallGeometry.InitialWaterLevel = top;
                else
                    InsertRandomStage(at, RandomStageOf(pick(0, 1) ? 6 : 7, top, 0, pick(0, 1) == 0));
                break;
            case KnifeEdge::FreeWaterOnRetained: {
                // The water at (or above) the retained ground, then the
                // retained side dug below it: free water stands on it.
                const Single water = std::min(top, static_cast<Single>(ground + (pick(0, 1) ? 0.0 : uni(0, 1))));
                const Single dig = std::max(static_cast<Single>(toe + 1), static_cast<Single>(ground - uni(0.2, 2)));
                if (InsertRandomStage(at, RandomStageOf(6, water, 0, pick(0, 1) == 0)))
                    InsertRandomStage(at + 1, RandomStageOf(2, dig, 0, true));
                break;
            }
            case KnifeEdge::LaterAboveTop: {
                // A fill or a water level above the wall top, from a
                // centimetre to two metres, after at least one stage.
                const Single above = pick(0, 1) ? 0.01f : pick(0, 1) ? 0.001f : uni(0.01, 2);
                const int type = std::array<int, 3>{9, 6, 7}[pick(0, 2)];
                InsertRandomStage(std::max(2, at), RandomStageOf(type, top + above, 0, pick(0, 1) == 0));
                break;
            }
            case KnifeEdge::LaterNearEarlier: {
                // A later stage at an earlier stage's level, or a soil's top,
                // exactly, or a centimetre or a millimetre away.
                Single levels[kMaxStages + kMaxSoils + 1];
                int m = 0;
                for (int i = 1; i < at; ++i) {
                    const int t = Stages[std::size_t(i)].Type;
                    if (t != 8 && t != 13 && t != 14 && (t < 23 || t > 28)) levels[m++] = Stages[std::size_t(i)].Level;
                }
                for (int i = 1; i <= ProjectHeader.SoilCount; ++i) levels[m++] = Soils[std::size_t(i)].TopLevel;
                if (m == 0) break;
                const Single near = levels[pick(0, m - 1)] +
                                    std::array<Single, 5>{0, 0.01f, -0.01f, 0.001f, -0.001f}[pick(0, 4)];
                const int type = std::array<int, 8>{2, 3, 3, 4, 6, 7, 9, 21}[pick(0, 7)];
                if (near < toe || near > top + 1) break;
                InsertRandomStage(at, RandomStageOf(type, near, type == 21 ? size : 0, pick(0, 1) == 0));
                break;
            }
            case KnifeEdge::LoadAtToe:
                InsertRandomStage(at, RandomStageOf(pick(0, 1) ? 21 : 22, toe, size, true));
                break;
            case KnifeEdge::LoadOnModelEnd:
                // A nil load now; its level and size once a run has found
                // the stage's level of a factor of 1.
                if (PendingModelEndLoad.stage == 0 && InsertRandomStage(at, RandomStageOf(pick(0, 1) ? 21 : 22, dredge, 0, true)))
                    PendingModelEndLoad = {at, size};
                break;
        }
    }
}

inline void RandomWall(std::mt19937& rng, const RandomWallMix& mix) {
    auto uni = [&](double a, double b) { return static_cast<Single>(std::uniform_real_distribution<double>(a, b)(rng)); };
    auto pick = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    ResetProgramState(ResetKind::ProgramStart);
    PendingModelEndLoad = {};
    AnalysisOptions.CiriaPressures = static_cast<Flag>(pick(0, 3) == 0 ? -1 : 0);
    AnalysisOptions.StabilityMethod = static_cast<Integer>(pick(1, 3));
    AnalysisOptions.EmbedmentFos = pick(0, 1) ? 1.0f : uni(1.0, 2.0);
    AnalysisOptions.LowPropMethod = static_cast<Flag>(pick(0, 1) ? -1 : 0);
    AnalysisOptions.StageSelection[0] = static_cast<Integer>(pick(0, 1) ? -1 : 0);
    ProjectHeader.CoefficientMethod = static_cast<Integer>(pick(0, 1));
    if (mix.realistic) {
        ProjectHeader.CodeOfPractice = static_cast<Single>(kCodePresets[pick(0, 6)]);
        ApplyCodePresets();
        if (pick(0, 3) == 0) ProjectHeader.CodeOfPractice = 10;  // custom factors based on it
    }
    const Single top = uni(-2, 5);
    const Single length = uni(6, 30);
    WallGeometry.PileTopLevel = top;
    WallGeometry.PileLength = length;
    WallGeometry.PileToeLevel = top - length;
    WallGeometry.InitialWaterLevel = uni(top - length, top + 1);
    const int soils = pick(1, mix.realistic ? 5 : 6);
    ProjectHeader.SoilCount = static_cast<Integer>(soils);
    Single level = top + uni(-1, 1);
    for (int i = 1; i <= soils; ++i) {
        SoilRecord& s = Soils[i];
        s.TopLevel = level;
        level -= uni(0.5, 6);
        s.BulkDensity = uni(16, 20);
        s.SaturatedDensity = s.BulkDensity + uni(0, 2);
        s.ActivePhi = s.PassivePhi = uni(20, 38);
        s.ActiveWallFriction = s.PassiveWallFriction = uni(0, 0.67);
        s.ActiveCohesion = s.PassiveCohesion = pick(0, 2) ? 0.0f : uni(0, 60);
        s.ActiveCohesionIncrease = s.PassiveCohesionIncrease = pick(0, 3) ? 0.0f : uni(0, 3);
        s.YoungsModulus = uni(5000, 50000);
        s.YoungsModulusIncrease = uni(0, 5000);
        s.CiriaClass = static_cast<Integer>(std::array<int, 6>{11, 12, 13, 21, 22, 31}[pick(0, 5)]);
    }
    const int stages = pick(mix.realistic ? 2 : 1, mix.maxStages);
    Single dig = top;
    for (int i = 1; i <= stages; ++i) {
        StageRecord& s = Stages[i];
        s = StageRecord{};
        const int type = mix.mostlyDigsAndProps ? (pick(0, 3) ? std::array<int, 4>{3, 3, 4, 5}[pick(0, 3)] : pick(1, 28))
                                                : pick(1, 28);
        s.Type = static_cast<Integer>(type);
        s.Analyse = static_cast<Flag>(pick(0, mix.analyseOdds) ? -1 : 0);
        switch (type) {
            case 3:
            case 12:
                dig -= uni(0.2, 3);
                s.Level = dig;
                break;
            case 4:
            case 5:
                s.Level = dig + uni(0.3, 1.5);
                break;
            default:
                s.Level = uni(top - length, top + 1);
                break;
        }
        s.Load = uni(0, 50);
        s.Offset = uni(0, 5);
        s.Width = uni(0.5, 3);
        s.Length = uni(0.5, 3);
        s.Height = uni(0.5, 3);
        s.Angle = uni(0, 45);
    }
    ProjectHeader.StageCount = static_cast<Integer>(stages);
    for (int p = 1; p <= 6; ++p) {
        WaterProfiles[p].ActiveLevels[1] = top;
        WaterProfiles[p].ActiveWaterLevels[1] = top - 1;
        WaterProfiles[p].ActiveLevels[2] = kProfileEnd;
        WaterProfiles[p].PassiveLevels[1] = kProfileEnd;
    }
    if (mix.loadsEverywhere) AddLoadsEverywhere(rng);
    if (mix.knifeEdges) AddKnifeEdges(rng);
}

// Sets the level of the load AddKnifeEdges left pending to its stage's level
// of a factor of 1, found by running the analysis (which needs a backend),
// and then its size; the level is found again with the load in place, twice,
// so that it stands on the end of the loaded stage's model where that end
// holds still. Returns the level, or the stage's own level (the dredge) when
// no run finds one.
inline Single PlaceLoadOnModelEnd() {
    const ModelEndLoad p = PendingModelEndLoad;
    if (p.stage == 0) return 0;
    StageRecord& s = Stages[std::size_t(p.stage)];
    for (int pass = 0; pass < 3; ++pass) {
        AnalyseWall();
        Single end = kNotDetermined;
        for (int k = 1; k <= AnalysedStageCount; ++k)
            if (StageResults[std::size_t(k)].StageNumber == p.stage) end = StageResults[std::size_t(k)].FosOneToeLevel;
        if (end == kNotDetermined || end > WallGeometry.PileTopLevel || end < s.ToeLevel || end == s.Level) break;
        s.Level = end;
        s.Load = p.size;
    }
    s.Load = p.size;
    return s.Level;
}
