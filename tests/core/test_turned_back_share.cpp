// A single prop whose wall the moment about the prop turns back towards the
// retained soil at the dredge: the treatment of such a toe (the wall held by
// the soil in front short of its passive resistance, or the revised
// distributions of a low propped wall) starts from nothing where that
// moment comes up through nil and grows with how far the toe is turned
// back, so that whatever moves the wall across that switch moves its
// factor, levels and forces by what the move explains. Worked by hand on
// Rankine soils without wall friction.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "analysis/analysis.h"
#include "analysis/programstate.h"
#include "analysis/projectload.h"
#include "model/appstate.h"
#include "model/listtexts.h"
#include "model/records.h"
#include "platform/testing/scripted.h"
#include "rankine_sand_wall.h"
#include "stage_list.h"

namespace {

const StageResultRecord* RowOfStage(int stage) {
    for (int k = 1; k <= AnalysedStageCount; ++k)
        if (StageResults[std::size_t(k)].StageNumber == stage) return &StageResults[std::size_t(k)];
    return nullptr;
}

bool Warned(const std::string& text) { return AnalysisWarningLable.find(text) != std::string::npos; }

bool OpenCase(const char* folder, const char* name) {
    ResetProgramState(ResetKind::ProgramStart);
    const std::string file = std::string(name) + ".ryn";
    const std::string path = std::string(TARQ_SOURCE_DIR "/tests/data/cases/") + folder + "/" + file;
    return static_cast<bool>(OpenProject(path, file));
}

// ------------------------------------------------ a centimetre of surcharge
//
// Sand (16 kN/m3, 16.5 saturated, Ka 0.43) over clay (cu 110) from -2.0, the
// partial factors of the first combination (1.35 on soil and water, 1.11 on
// loads on the soil); 30 kPa of surcharge on the retained ground, dug to
// -1.75 with the excavation flooded to 0.00, a prop at -1.00, then the
// retained water lowered to -1.00 (stage 4). With the surcharge at 0.00 the
// nett pressure pushes the wall out at every level above the dredge:
//   0.00: Ka 1.35 x 33.3 = 19.5 kPa;
//   -1.00: Ka 1.35 x 49.3 = 28.9, less the water in front 13.5: 15.4;
//   -1.75: Ka 1.35 x (49.3 + 0.75 x 6.5) = 31.7, the water behind 10.1, less
//          23.6 in front: 18.2.
// About the prop the 1 m above it turns the wall back by
// int_0^1 (15.4 + 4.1 u) u du = 9.07 kNm/m and the 0.75 m below it turns it
// out by int_0^0.75 (15.4 + 3.73 v) v dv = 4.86: the moment at the dredge is
// -4.2, just past the switch, while below the dredge the retained side pushes
// out again (+6,894 kNm/m at the toe) against a clay whose resistance keeps
// some 15,800 kNm/m in hand where it holds the wall least (a factor of 5.47
// at -10.5). The wall is the normal check's but for a share of
// 4.2 / (4.2 + 15,800) = 0.03 %: held at the dredge, the prop (on its joint
// 2 mm down) takes the moment about the dredge of the nett push above it,
//   int_0^1 (19.5 - 4.1 z)(1.75 - z) dz + int_0^0.75 (15.4 + 3.73 v)(0.75 - v) dv
//     = 22.15 + 4.59 = 26.75 kNm/m, over 0.748 m: 35.8 kN/m in compression.
// Before, the whole of the held treatment was taken: the clay's passive
// divided by 5.47 (345 down to 63 kPa), the model ending at -10.5, the prop
// pulling at -31.5 and a design prop of 4.5. The factor and the
// required toe (-2.0, where the moments about the prop turn the wall out
// with the required factor) are the check's, the same on both sides.
// With the surcharge 1 cm lower (-0.01, below the wall's top) the stage is
// the normal check's too: the prop is in compression in both, and the design
// prop no less than the stage's.
TEST(TurnedBackShare, ACentimetreOfSurchargeLeavesTheLowPropTheNormalChecksWall) {
    platform::testing::ScriptedBackend backend;
    ASSERT_TRUE(OpenCase("wall-model", "low-prop-surcharge-a"));
    const StageResultRecord* a = RowOfStage(4);
    ASSERT_NE(a, nullptr) << AnalysisWarningLable;
    ASSERT_FALSE(IsSet(a->ForcesUndetermined)) << AnalysisWarningLable;
    const double hand = (22.154 + 4.594) / 0.748;
    EXPECT_NEAR(hand, 35.76, 0.01);
    // (The clay under the sand takes its water-filled crack, whose water
    // pushes the wall below the dredge: the normal check's level of a factor
    // of 1 lies a little below the dredge, where the sand in front holds the
    // nett push of the last 0.1 m, and the prop carries a little less than
    // with the end on the dredge: within 3 %.)
    EXPECT_NEAR(a->PropForces[1], hand, 0.03 * hand);
    EXPECT_LT(a->FosOneToeLevel, -1.75);
    EXPECT_GT(a->FosOneToeLevel, -1.90);
    const Single fosA = a->Fos, toeA = a->RequiredToeLevel, propA = a->PropForces[1];
    EXPECT_LT(a->MaxMoment, 20);  // before, 145.9 kNm/m
    const double designA = StageResults[std::size_t(AnalysedStageCount) + 1].PropForces[1];
    EXPECT_GE(designA, a->PropForces[1]);
    EXPECT_FALSE(Warned("pulls on the wall")) << AnalysisWarningLable;

    ASSERT_TRUE(OpenCase("wall-model", "low-prop-surcharge-b"));
    const StageResultRecord* b = RowOfStage(4);
    ASSERT_NE(b, nullptr) << AnalysisWarningLable;
    ASSERT_FALSE(IsSet(b->ForcesUndetermined)) << AnalysisWarningLable;
    // (The surcharge 1 cm down starts at its own level, not at the next one
    // a metre lower: its 1 cm less of push moves the prop by little.)
    EXPECT_NEAR(b->PropForces[1], propA, 0.03 * propA);
    // The factor and the required toe are the check's on both sides.
    EXPECT_NEAR(b->Fos, fosA, 0.002 * fosA);
    EXPECT_NEAR(b->RequiredToeLevel, toeA, 0.025);
    EXPECT_GE(StageResults[std::size_t(AnalysedStageCount) + 1].PropForces[1], b->PropForces[1]);
    EXPECT_FALSE(Warned("pulls on the wall")) << AnalysisWarningLable;
    ResetProgramState(ResetKind::ProgramStart);
}

// ------------------------------------------------ across the switch
//
// Sand (18 kN/m3, phi 30: 6 z behind, CP2 presets, gross passive) down to
// the dredge at -2.0 over clay (18 kN/m3, cu 50) to the toe at -10, one prop
// a metres down. Below the dredge the retained side pushes its minimum fluid
// pressure 5 z (18 z - 100 is less) and the clay in front holds the wall at
// once, 100 + 18 (z - 2). About the prop the sand turns the wall by
//   M(2) = int_0^2 6 z (z - a) dz = 16 - 12 a,
// nil for a prop at 4/3: a prop below it, a load pushing the wall out above
// it or a surcharge nearer the wall turn the wall back at the dredge, while
// below the dredge the retained side turns it out again and the clay holds
// it with a factor of 5 or so all the way down (no dip below 1): the held
// treatment, which once, the moment at the dredge a hair below nil, ended
// the model some 8 m down with the clay's passive pressure divided by that
// factor. Now the share of it is t / (t + R - M), t being what turns the
// wall back at the dredge: nothing at the switch. There the wall is held at
// the dredge, its prop (joint 2 mm below it) taking the moment about the
// dredge of all that pushes above it:
//  - prop at a = 4/3: int_0^2 6 z (2 - z) dz = 8 kNm/m over 2 - 1.3353:
//    12.04 kN/m, the largest moment the 1.3353 m above the prop, z^3 = 2.38;
//  - prop at 1.2, a load H = 4 kN/m pushing out at depth zL: the moment at
//    the dredge 1.6 - 4 (1.2 - zL), nil at zL = 0.8; the prop takes
//    (8 + 4 x 1.2) / 0.798 = 16.04, the largest moment over the prop
//    1.202^3 + 4 x 0.402 = 3.35;
//  - prop at 1.2, 30 kPa of surcharge set back from the wall so that it acts
//    (q / 3 = 10 kPa) from s = offset x tan 30 down: the moment at the dredge
//    1.6 + 10 (-0.4 + 1.2 s - s^2 / 2), nil at s = 0.22020; the prop takes
//    (8 + 10 (2 - s)^2 / 2) / 0.798 = 29.94, the largest moment over the
//    prop 1.202^3 + 10 (1.202 - s)^2 / 2 = 6.56;
//  - prop at 1.2, a load H = -10 kN/m pushing the wall back just above the
//    dredge: on the dredge it rests on the soil there and turns nothing
//    about it (the moment at the dredge is the sand's 1.6), half a metre
//    above it and higher it turns the wall back by 10 (z - 1.2); between,
//    the soil below the dredge takes it the more the nearer it stands, and
//    the switch (as the wall model) counts it by its height x over 0.5 m:
//    nil at 1.6 = 10 (0.8 - x) x / 0.5, x = (0.8 - sqrt(0.64 - 0.32)) / 2 =
//    0.1172, the load 0.1172 m above the dredge. There the springs carry
//    (1 - x / 0.5) of it, and how that bends the wall is the wall model's
//    own beam on springs, not worked here: neither the prop nor the largest
//    moment is checked by hand, only that they move by what the move
//    explains.
// Moved 1 mm and 0.4 mm across the switch the prop force moves by far less
// than 50 kN/m a metre (by hand about 18 for the prop, 5 for the load, 60 x
// 0.8 / 0.798 for the surcharge's start in kN/m per metre of depth), the
// largest moment likewise, the factor and the required toe hardly at all.
// On the side where the moment at the dredge is just above nil the level of
// a factor of 1 is found, as every such level is, to the 2 mm of the search
// below the dredge, and the model ends there, 2 mm below its end on the
// other side: the prop and the shear below it may move by what those 2 mm
// of span explain as well, P x 0.002 / span.
struct Row {
    double prop, moment, shear, fos, toe, end;
};

void SandOverClay() {
    RankineSandWall(10, 2);
    AnalysisOptions.AutoTensionCrack = kFalse;
    AnalysisOptions.MinFluidDensity = 5;
    ProjectHeader.SoilCount = 2;
    SoilRecord clay = Soils[1];
    clay.TopLevel = -2;
    clay.ActivePhi = clay.PassivePhi = 0;
    clay.ActiveCohesion = clay.PassiveCohesion = 50;
    clay.CiriaClass = 11;
    Soils[2] = clay;
}

Row Analysed(const std::function<void()>& stages) {
    SandOverClay();
    stages();
    AppendStage(stPassiveSideExcavation, -2.0);
    AnalyseWall();
    const StageResultRecord* r = RowOfStage(ProjectHeader.StageCount);
    EXPECT_NE(r, nullptr) << AnalysisWarningLable;
    if (!r) return {};
    EXPECT_FALSE(IsSet(r->ForcesUndetermined)) << AnalysisWarningLable;
    return {r->PropForces[1], r->MaxMoment, r->MaxShear, r->Fos, r->RequiredToeLevel, r->FosOneToeLevel};
}

TEST(TurnedBackShare, WhatMovesAWallAcrossTheSwitchMovesItsResultsByWhatTheMoveExplains) {
    platform::testing::ScriptedBackend backend;
    struct Case {
        const char* what;
        double at;  // the position of the switch
        std::function<void(double)> place;
        double prop, moment;  // by hand, at the switch (NaN: the prop not worked by hand)
        double span;          // from the prop's joint to the dredge
    };
    const double tanPhi = std::tan(30.0 * 3.14159265358979 / 180.0);
    const Case cases[] = {
        {"a prop", 4.0 / 3, [](double a) { AppendStage(stInsertProp, -a, false); }, 8 / (2 - 4.0 / 3 - 0.002),
         std::pow(4.0 / 3 + 0.002, 3), 2 - 4.0 / 3 - 0.002},
        {"a load",
         0.8,
         [](double zL) {
             AppendStage(stInsertProp, -1.2, false);
             AppendStage(stHorizontalLoad, -zL, false).Load = 4;
         },
         (8 + 4 * 1.2) / 0.798, std::pow(1.202, 3) + 4 * 0.402, 0.798},
        {"a surcharge set back",
         0.22020 / tanPhi,
         [](double offset) {
             AppendStage(stInsertProp, -1.2, false);
             StageRecord& s = AppendStage(stActiveSurcharge, 0, false);
             s.Load = 30;
             s.Offset = static_cast<Single>(offset);
         },
         (8 + 10 * std::pow(2 - 0.22020, 2) / 2) / 0.798, std::pow(1.202, 3) + 10 * std::pow(1.202 - 0.22020, 2) / 2,
         0.798},
        {"a load pushing back just above the dredge",
         2 - (0.8 - std::sqrt(0.64 - 0.32)) / 2,
         [](double zL) {
             AppendStage(stInsertProp, -1.2, false);
             AppendStage(stHorizontalLoad, -zL, false).Load = -10;
         },
         std::nan(""), std::nan(""), 0.798},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const double half : {0.0005, 0.0002}) {
            SCOPED_TRACE("moved by " + std::to_string(2 * half) + " m");
            const Row before = Analysed([&] { c.place(c.at - half); });
            ASSERT_EQ(AnalysisOptions.NominalLoadPhi, 30);  // the surcharge's spread, as worked above
            const Row after = Analysed([&] { c.place(c.at + half); });
            for (const Row& r : {before, after}) {
                if (!std::isnan(c.prop)) {
                    EXPECT_NEAR(r.prop, c.prop, 0.01 * c.prop);
                }
                if (std::isnan(c.moment)) continue;
                EXPECT_NEAR(r.moment, c.moment, 0.01 * c.moment);
                // Held at the dredge, not some metres below it.
                EXPECT_NEAR(r.end, -2.0, 0.01);
            }
            const double scale = std::isnan(c.prop) ? before.prop : c.prop;
            const double move = 2 * half, search = scale * 0.002 / c.span;
            EXPECT_NEAR(after.prop, before.prop, 50 * move + search + 0.005);
            EXPECT_NEAR(after.moment, before.moment, 50 * move + 0.005);
            EXPECT_NEAR(after.shear, before.shear, 50 * move + search + 0.005);
            EXPECT_NEAR(after.fos, before.fos, 0.001 * before.fos);
            EXPECT_NEAR(after.toe, before.toe, 0.005);
        }
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// ------------------------------------------------ the required toe
//
// The case's stage 11: one prop at -1.00, the passive side filled back up to
// -1.00 (the dredge on the prop), the water in front at -5.00 and behind at
// -20.5. About the prop the 1 m of sand above it turns the wall back (its
// active pressure rising to 5 kPa: 5 / 6 = 0.83 kNm/m at the dredge); just
// below the dredge the retained side turns it out again (between -1.15 and
// -1.44 the moment comes up through nil), and from there the fill in front
// holds it with a factor of 5 and more; but from -14 to -23 the water in
// front, 15.5 m higher than behind, turns the wall back again: the
// quotients there are negative (-1972 ... -41.5), which read as factors below
// the required 2 put the required toe at -23.20, under a metre of wall with a
// moment of 0.8 kNm/m. A level where the wall, turned out above it, is turned
// back again is held with more than any factor: the required toe is where
// the wall is first turned out with the required factor, just below -1.39,
// no deeper than the same wall needs without its prop (-2.51).
TEST(TurnedBackShare, ARequiredToeIsNeverReadFromNegativeFactors) {
    platform::testing::ScriptedBackend backend;
    ASSERT_TRUE(OpenCase("wall-model", "required-toe-from-negative-factors"));
    const StageResultRecord* propped = RowOfStage(11);
    const StageResultRecord* free = RowOfStage(12);
    ASSERT_NE(propped, nullptr) << AnalysisWarningLable;
    ASSERT_NE(free, nullptr) << AnalysisWarningLable;
    EXPECT_NEAR(free->RequiredToeLevel, -2.51, 0.005);
    EXPECT_LT(propped->RequiredToeLevel, -1.39);
    EXPECT_GT(propped->RequiredToeLevel, -1.45);
    EXPECT_GE(propped->RequiredToeLevel, free->RequiredToeLevel);
    EXPECT_GT(StageResults[std::size_t(AnalysedStageCount) + 1].RequiredToeLevel, -6);  // before, -23.20
    ResetProgramState(ResetKind::ProgramStart);
}

// ------------------------------------------------ a wall reaches its loads
//
// 100 kN/m on the toe (-29.0) of a 29 m wall, nothing dug: the stage's
// factor is the check's (2.89), but a wall cut at 0.00 carries no such load:
// its required toe is the toe itself, and so is that of every later stage
// carrying the load, and of the design row.
TEST(TurnedBackShare, ARequiredToeReachesTheLowestLoadOfItsStage) {
    platform::testing::ScriptedBackend backend;
    ASSERT_TRUE(OpenCase("other", "load-at-toe-required-toe"));
    const StageResultRecord* two = RowOfStage(2);
    ASSERT_NE(two, nullptr) << AnalysisWarningLable;
    EXPECT_NEAR(two->Fos, 2.89, 0.005);
    for (int k = 1; k <= AnalysedStageCount + 1; ++k) {
        const StageResultRecord& r = StageResults[std::size_t(k)];
        if (k <= AnalysedStageCount && r.StageNumber < 2) continue;  // before the load
        EXPECT_FLOAT_EQ(r.RequiredToeLevel, -29.0f) << "row " << k;
    }
    ResetProgramState(ResetKind::ProgramStart);
}

// The same by hand on dry sand (6 z behind, 54 (z - 2) in front, CP2: a
// required factor of 2), a 10 m wall dug to -2:
//  - cantilever, H = 10 kN/m at -8: about the toe R = 54 x 8^3 / 6 = 4608,
//    M = 6 x 10^3 / 6 + 2 H = 1020, a factor of 4.518; the check reaches 2
//    above the load, at 9 (t - 2)^3 = 2 t^3, t = 2 / (1 - (2/9)^(1/3)) = 5.07
//    m, where the wall is cut above the load: the required toe is -8.00;
//  - the same with a couple of 10 kNm/m at -9 instead: R as above, M = 1010,
//    4.562, the required toe -9.00;
//  - one prop at -1, dug to -4, H = 10 at -9: about the prop at the toe
//    R = 54 int_4^10 (z - 4)(z - 1) dz = 6804, M = 2 z^3 - 3 z^2 + 8 H = 1780,
//    3.822; the required toe -9.00.
struct LowLoad {
    const char* what;
    double prop, dig;  // depths of the prop (0: none) and of the dig
    int type;          // a horizontal load or a couple
    double at, load;   // its depth and size
    double fos;        // the factor by hand
};

TEST(TurnedBackShare, ALoadBelowTheLevelTheCheckNeedsSetsTheRequiredToe) {
    platform::testing::ScriptedBackend backend;
    for (const LowLoad& c : {LowLoad{"a load on a cantilever", 0, 2, stHorizontalLoad, 8, 10, 4608.0 / 1020},
                             LowLoad{"a couple on a cantilever", 0, 2, stMomentLoad, 9, 10, 4608.0 / 1010},
                             LowLoad{"a load on a propped wall", 1, 4, stHorizontalLoad, 9, 10, 6804.0 / 1780}}) {
        SCOPED_TRACE(c.what);
        RankineSandWall(10, 2);
        if (c.prop > 0) AppendStage(stInsertProp, -c.prop, false);
        AppendStage(c.type, -c.at, false).Load = static_cast<Single>(c.load);
        AppendStage(stPassiveSideExcavation, -c.dig);
        AnalyseWall();
        const StageResultRecord* r = RowOfStage(ProjectHeader.StageCount);
        ASSERT_NE(r, nullptr) << AnalysisWarningLable;
        EXPECT_NEAR(r->Fos, c.fos, 0.002 * c.fos);
        EXPECT_FLOAT_EQ(r->RequiredToeLevel, static_cast<Single>(-c.at));
    }
    ResetProgramState(ResetKind::ProgramStart);
}

}  // namespace
