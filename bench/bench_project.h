// The wall and soils the benchmarks' large projects share: a 30 m wall in 25
// strata, water 2 m down, every stage analysed; a stage writer that fills
// Stages from 1 up; the largest project; and a large cofferdam frame for
// every prop.
#pragma once

#include "analysis/programstate.h"
#include "model/defaults.h"
#include "model/records.h"

inline void SetLargeWallAndSoils() {
    ResetProgramState(ResetKind::ProgramStart);
    WallGeometry.PileTopLevel = 0;
    WallGeometry.PileLength = 30;
    WallGeometry.PileToeLevel = -30;
    WallGeometry.InitialWaterLevel = -2;
    ProjectHeader.SoilCount = 25;
    for (int i = 1; i <= 25; ++i) {
        SoilRecord& s = Soils[i];
        s.TopLevel = static_cast<Single>(-(i - 1));
        s.BulkDensity = 18 + (i % 3);
        s.SaturatedDensity = 20 + (i % 3);
        s.ActivePhi = s.PassivePhi = 28 + (i % 5);
        s.ActiveWallFriction = s.PassiveWallFriction = 0.5f;
        s.ActiveCohesion = s.PassiveCohesion = (i % 4 == 0) ? 5.0f : 0.0f;
        s.YoungsModulus = 20000;
        s.YoungsModulusIncrease = 2000;
        s.CiriaClass = 31;
    }
    AnalysisOptions.StageSelection[0] = -1;  // every stage marked below
}

// Writes stage ++n of the given kind, analysed.
struct StageWriter {
    int n = 0;
    void operator()(int type, Single level, Single load = 0, Single offset = 0) {
        StageRecord& s = Stages[++n];
        s = StageRecord{};
        s.Type = static_cast<Integer>(type);
        s.Level = level;
        s.Load = load;
        s.Offset = offset;
        s.Width = 2;
        s.Length = 3;
        s.Analyse = kTrue;
    }
};

// The largest project the program takes: 25 strata, 50 stages (all
// analysed) inserting 25 props on a 30 m wall, with water changes, loads and
// digs below the props.
inline void BuildLargeProject() {
    SetLargeWallAndSoils();
    StageWriter add;
    int& n = add.n;
    add(1, 0, 10, 1);   // active surcharge
    add(18, 0, 15, 1);  // strip load
    for (int p = 0; p < 25; ++p) {
        const Single prop = -1.0f - 0.75f * p;
        add(4, prop);                                  // insert prop
        if (p % 5 != 0) add(3, prop - 0.6f);           // dig below it, every prop but one in five
        if (p == 3 || p == 11) add(p == 3 ? 6 : 7, prop - 0.6f);  // water level on one side
        if (p == 6) add(21, prop - 0.3f, 5);           // horizontal load
    }
    ProjectHeader.StageCount = static_cast<Integer>(n);
}

// A large cofferdam, 40 m x 20 m inside, with a frame at each of props
// 1..frames: twin UB walings, tube struts at 3 m both ways with corner
// braces (about 100 joints and 150 members a frame), pinned at the corners
// and the struts.
inline void SetLargeCofferdamFrames(int frames) {
    DesignInput.WallType = 2;
    DesignInput.CofferdamLength = 40;
    DesignInput.CofferdamWidth = 20;
    for (int f = 1; f <= frames; ++f) {
        PropRecord& p = Props[std::size_t(f)];
        p.StrutSpacing = 3;
        p.Brace = kTrue;
        p.BraceOffset = 2;
        p.WalingType = 1;
        p.WalingUBNumber = 120;
        p.StrutType = 1;
        p.StrutTubeNumber = 90;
        p.WalingGrade = 1;
        p.StrutGrade = 0;
    }
}
