#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "analysis/pframe.h"

#ifdef TARQ_HAVE_LAPACK
extern "C" void dpbsv_(const char* uplo, const int* n, const int* kd, const int* nrhs, double* ab, const int* ldab,
                       double* b, const int* ldb, int* info, std::size_t uploLength);
#endif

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
    if (IsSet(SolverError)) state.SkipWithError("the wall chain did not solve");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SolveFrame_Wall400)->Unit(benchmark::kMicrosecond);

#ifdef TARQ_HAVE_LAPACK
// The reference for the solver: the same stiffness, supports and loads
// assembled by the solver's own steps, then solved by LAPACK's banded
// Cholesky (dpbsv: factorisation and one substitution, no refinement, no
// mechanism check, no member forces).
static void BM_SolveFrame_Wall400_Lapack(benchmark::State& state) {
    BuildWallChain(400);
    SolveFrame();  // sets the members' length and direction
    const double ours = JointResults(1, 1).DispX;
    std::vector<double> b;
    int info = 0;
    for (auto _ : state) {
        CalcBandWidth();
        AssembleStiffness();
        AssembleFrameLoads();
        ApplySupports();
        const int n = FrameSolver.DofCount, kd = FrameSolver.BandWidth - 1, ldab = FrameSolver.BandWidth + 1, nrhs = 1;
        b.resize(static_cast<std::size_t>(n));
        for (int p = 1; p <= n; ++p) b[p - 1] = FrameSolver.LoadVector(1, p);
        // Column p of the band holds entries (p..p + kd, p) from offset 1:
        // LAPACK's lower band storage with a leading dimension of ldab.
        dpbsv_("L", &n, &kd, &nrhs, FrameSolver.BandStiffness.Data() + ldab + 1, &ldab, b.data(), &n, &info, 1);
        benchmark::DoNotOptimize(b.data());
    }
    if (info != 0 || !(std::fabs(b[0] - ours) <= 1e-6 * std::fabs(ours)))
        state.SkipWithError("LAPACK's solution differs from the solver's");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SolveFrame_Wall400_Lapack)->Unit(benchmark::kMicrosecond);
#endif
