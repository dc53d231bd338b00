// The deformation written as a script, ::deform::points, against the
// extension's skn_deform on the same 772-vertex head and parameters. Both
// deform a fresh copy of the head, as the rendering pipeline does (points
// copies for itself; the peer copies with `binary format a*`).
#include <benchmark/benchmark.h>
#include <tcl.h>

#include <random>
#include <vector>

#include "tcl_harness.h"

namespace {

// A head-sized cloud of 772 vertices (x up 0..0.6, |y| < 0.4, z -0.2..0.2),
// seeded so runs repeat, with the chin front (vertex 23, whose z the jaw
// divides by) well forward.
std::vector<float> SyntheticHead() {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(0, 1);
    std::vector<float> coords(772 * 3);
    for (size_t k = 0; k < coords.size(); k += 3) {
        coords[k] = 0.6f * unit(random);
        coords[k + 1] = 0.8f * unit(random) - 0.4f;
        coords[k + 2] = 0.4f * unit(random) - 0.2f;
    }
    coords[23 * 3 + 2] = 0.15f;
    return coords;
}

// A face off neutral in every parameter, within the sliders' ranges, as
// (index, value) pairs.
const char *const parameterPairs =
    "2 4 3 -6 4 0.05 5 1.05 6 0.95 7 1.1 8 0.95 9 1.05 10 1.2 11 0.9 12 1.1 14 5 19 1.1 "
    "20 1.02 26 -3 27 8 29 4 31 2 32 -10 35 1.1 36 0.9 46 0.05";

// Sets ::deformBench(head) and ::deformBench(pmvals), packs the pairs as
// floats into ::deformBench(pairs), and sources the script library, once.
Tcl_Interp *PreparedInterp() {
    static Tcl_Interp *interp = nullptr;
    if (interp == nullptr) {
        interp = BenchInterp();
        const std::vector<float> head = SyntheticHead();
        Tcl_SetVar2Ex(interp, "deformBench", "head",
                      Tcl_NewByteArrayObj(reinterpret_cast<const unsigned char *>(head.data()),
                                          static_cast<int>(head.size() * sizeof(float))),
                      TCL_GLOBAL_ONLY);
        Tcl_SetVar2(interp, "deformBench", "pmvals", parameterPairs, TCL_GLOBAL_ONLY);
        EvalOrDie(interp,
                  "set deformBench(pairs) [binary format f* $deformBench(pmvals)];"
                  "source {" DEFORM_SCRIPT "}");
    }
    return interp;
}

// Runs one script object, compiled on its first run, for every iteration.
void RunScript(benchmark::State &state, const char *script) {
    Tcl_Interp *interp = PreparedInterp();
    Tcl_Obj *scriptObj = Tcl_NewStringObj(script, -1);
    Tcl_IncrRefCount(scriptObj);
    for (auto _ : state) {
        if (Tcl_EvalObjEx(interp, scriptObj, TCL_EVAL_GLOBAL) != TCL_OK) {
            state.SkipWithError(Tcl_GetStringResult(interp));
            break;
        }
    }
    Tcl_DecrRefCount(scriptObj);
    Tcl_ResetResult(interp);
}

void ScriptPoints(benchmark::State &state) {
    RunScript(state, "::deform::points $deformBench(pmvals) $deformBench(head)");
}

void ExtensionDeform(benchmark::State &state) {
    RunScript(state, "skn_deform $deformBench(pairs) [binary format a* $deformBench(head)]");
}

}  // namespace

BENCHMARK(ScriptPoints)->Name("deform-script/points")->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(ExtensionDeform)
    ->Name("deform-script/skn_deform (peer)")
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
