#include <benchmark/benchmark.h>

#include "analysis/pframe.h"

// The wall of one stage as the staged analysis models it: a vertical chain of
// 400 joints, a prop near the top, the toe fixed, two point loads per member.
static void BuildWallChain(int joints) {
    const double top = 0, toe = -20;
    FrameJointCount = static_cast<Integer>(joints);
    FrameMemberCount = static_cast<Integer>(joints - 1);
    FramePropertyCount = 1;
    LoadCaseCount = 1;
    JointLoadCount = 1;
    MemberLoadCount = static_cast<Integer>(2 * (joints - 1));
    FrameJoints.assign(joints + 1, {});
    FrameMembers.assign(joints, {});
    FrameProperties.assign(2, {});
    JointLoads.assign(2, {});
    MemberLoads.assign(MemberLoadCount + 1, {});
    for (int n = 1; n <= joints; ++n) {
        FrameJoints[n].n = static_cast<Integer>(n);
        FrameJoints[n].y = top + (toe - top) * (n - 1) / (joints - 1);
    }
    FrameJoints[20].sup = kTrue;  // prop
    FrameJoints[20].sx = 5e4;
    FrameJoints[joints].sup = kTrue;  // toe
    FrameJoints[joints].sx = -1;
    FrameJoints[joints].sy = -1;
    FrameProperties[1].e = 2.1e8;
    FrameProperties[1].a = 0.02;
    FrameProperties[1].i = 4e-4;
    for (int m = 1; m < joints; ++m) {
        FrameMembers[m].n = static_cast<Integer>(m);
        FrameMembers[m].js = static_cast<Integer>(m);
        FrameMembers[m].je = static_cast<Integer>(m + 1);
        FrameMembers[m].property = 1;
        for (int k = 0; k < 2; ++k) {
            MemberLoadRecord& l = MemberLoads[2 * m - 1 + k];
            l.lc = 1;
            l.m = static_cast<Integer>(m);
            l.Type = kPointLoad;
            l.Coord = kGlobalAxes;
            l.l1 = k == 0 ? 0.5 : 0.6666667;
            l.fx1 = (m < joints / 2 ? 1.0 : -1.5) * 0.05 * (k + 1);
        }
    }
    JointLoads[1].lc = 1;
    JointLoads[1].j = 1;
    JointLoads[1].fx = 10;
}

static void BM_SolveFrame_Wall400(benchmark::State& state) {
    BuildWallChain(400);
    for (auto _ : state) {
        SolveFrame();
        benchmark::DoNotOptimize(JointResults(1, 1).DispX);
    }
    if (SolverError != 0) state.SkipWithError("the wall chain did not solve");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SolveFrame_Wall400)->Unit(benchmark::kMicrosecond);
