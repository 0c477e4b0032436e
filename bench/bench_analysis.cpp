#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "analysis/analysis.h"
#include "model/appstate.h"
#include "model/defaults.h"
#include "model/records.h"
#include "bench_project.h"

static void Counters(benchmark::State& state) {
    state.counters["stages"] = AnalysedStageCount;
    state.counters["props"] = ProjectHeader.PropCount;
    state.counters["levels"] = CalcLevelCount;
}

static void BM_AnalyseWall_Large(benchmark::State& state) {
    BuildLargeProject();
    AnalyseWall();
    if (AnalysedStageCount != 50 || ProjectHeader.PropCount != 25) state.SkipWithError("not the largest project");
    for (auto _ : state) {
        AnalyseWall();
        benchmark::DoNotOptimize(StageResults.data());
    }
    Counters(state);
}
BENCHMARK(BM_AnalyseWall_Large)->Unit(benchmark::kMillisecond);

// The same project analysed as the first analysis of a process (the first
// after opening a file): every table starts empty and its memory comes fresh
// from the system. Each iteration starts this program afresh; the new process
// builds the project, times its one analysis and reports the time through a
// pipe (see main below).
static const char* const kFirstAnalysisFd = "TARQ_BENCH_FIRST_ANALYSIS_FD";

static int FirstAnalysisInThisProcess(int fd) {
    BuildLargeProject();
    const auto t0 = std::chrono::steady_clock::now();
    AnalyseWall();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double out[2] = {seconds, static_cast<double>(AnalysedStageCount)};
    return write(fd, out, sizeof out) == static_cast<ssize_t>(sizeof out) ? 0 : 1;
}

static void BM_AnalyseWall_FirstInProcess(benchmark::State& state) {
    for (auto _ : state) {
        int fds[2];
        if (pipe(fds) != 0) {
            state.SkipWithError("no pipe");
            break;
        }
        const pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            setenv(kFirstAnalysisFd, std::to_string(fds[1]).c_str(), 1);
            char self[] = "/proc/self/exe";
            char* const args[] = {self, nullptr};
            execv(self, args);
            _exit(127);
        }
        close(fds[1]);
        double in[2] = {0, 0};
        const ssize_t got = child > 0 ? read(fds[0], in, sizeof in) : -1;
        close(fds[0]);
        int status = 0;
        if (child > 0) waitpid(child, &status, 0);
        if (got != static_cast<ssize_t>(sizeof in) || in[1] != 50) {
            state.SkipWithError("the analysis in a new process failed");
            break;
        }
        state.SetIterationTime(in[0]);
    }
}
BENCHMARK(BM_AnalyseWall_FirstInProcess)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (const char* fd = std::getenv(kFirstAnalysisFd)) return FirstAnalysisInThisProcess(std::atoi(fd));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
