// A plausible wall built from the program's defaults: a few soils, a random
// construction sequence of excavations, props, loads and water, and the
// analysis options varied. Shared by the generated-project analysis test and
// the fuzz seed generator.
#pragma once

#include <algorithm>
#include <array>
#include <random>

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

inline void RandomWall(std::mt19937& rng, const RandomWallMix& mix) {
    auto uni = [&](double a, double b) { return static_cast<Single>(std::uniform_real_distribution<double>(a, b)(rng)); };
    auto pick = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    ResetProgramState(ResetKind::ProgramStart);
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
}
