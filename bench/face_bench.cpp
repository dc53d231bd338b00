// Breeding and rendering faces on the tests' fixture face pack (a head of
// 800 vertices and 1444 triangles, 128 by 128 textures): drawing a random
// face and a variation, an uncached head and wig merge, a face rendered and
// read back (merge cached) with its steps apart, and a whole grid of nine
// faces bred, rendered and read back into their photos. The script side is
// face-bench.tcl.
#include <benchmark/benchmark.h>
#include <tcl.h>

#include <string>

#include "tcl_harness.h"

namespace {

Tcl_Interp *FaceInterp() {
    static Tcl_Interp *interp = nullptr;
    if (interp == nullptr) {
        interp = BenchInterp();
        Tcl_SetVar2(interp, "faceBench", "scripts", SCRIPTS_DIR, TCL_GLOBAL_ONLY);
        Tcl_SetVar2(interp, "faceBench", "tests", TESTS_DIR, TCL_GLOBAL_ONLY);
        EvalOrDie(interp, "source {" FACE_BENCH_SCRIPT "}");
        std::atexit([] { EvalOrDie(interp, "bench-finish"); });
    }
    return interp;
}

// Times the procedure `bench-CASE`; `bench-CASE-undo`, when given, runs
// after each iteration outside the timing.
void RunCase(benchmark::State &state, const std::string &name, bool undo) {
    Tcl_Interp *interp = FaceInterp();
    PreparedCommand run({"bench-" + name});
    PreparedCommand reset({undo ? "bench-" + name + "-undo" : "list"});
    for (auto _ : state) {
        run.Run(interp);
        if (undo) {
            state.PauseTiming();
            reset.Run(interp);
            state.ResumeTiming();
        }
    }
}

int RegisterAll() {
    const struct {
        const char *name;
        bool undo;
    } cases[] = {{"random", false},       {"perturb", false},      {"merge", true},
                 {"render", true},        {"step-copy", false},    {"step-deform", false},
                 {"step-texture", false}, {"step-capture", false}, {"grid", false}};
    for (const auto &c : cases) {
        benchmark::RegisterBenchmark((std::string("face/") + c.name).c_str(), RunCase,
                                     std::string(c.name), c.undo)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return 0;
}

const int registered = RegisterAll();

}  // namespace
