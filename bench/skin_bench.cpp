// Reading and writing a head's .skn file with the skin scripts: the
// synthetic test head (800 vertices, 1444 triangles, 20 seam twins made by
// the repair on every read). Each read goes into a fresh record; each write
// replaces the same file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "tcl_harness.h"

namespace {

// Sources the face scripts the skin package needs, once.
void LoadSkinScripts(Tcl_Interp *interp) {
    static bool loaded = false;
    if (loaded) return;
    for (const char *script : {"libgeometry.tcl", "bytes.tcl", "file.tcl", "tessarskins.tcl"}) {
        EvalOrDie(interp, std::string("source {" LIBFACE_DIR "/") + script + "}");
    }
    EvalOrDie(interp, "source {" SYNTHETIC_HEAD "}");
    loaded = true;
}

std::string TempPath(const char *what) {
    return "/tmp/quorvel-skin-bench-" + std::to_string(getpid()) + "-" + what + ".skn";
}

void SkinRead(benchmark::State &state) {
    Tcl_Interp *interp = BenchInterp();
    LoadSkinScripts(interp);
    const std::string path = TempPath("read");
    EvalOrDie(interp, "synthetic-head-write {" + path + "}");
    PreparedCommand read({"::tessarskins::read", path});
    PreparedCommand remove({"skin-delete", path});
    for (auto _ : state) {
        state.PauseTiming();
        remove.Run(interp);
        state.ResumeTiming();
        read.Run(interp);
    }
    remove.Run(interp);
    std::remove(path.c_str());
}

void SkinWrite(benchmark::State &state) {
    Tcl_Interp *interp = BenchInterp();
    LoadSkinScripts(interp);
    const std::string path = TempPath("write");
    EvalOrDie(interp, "synthetic-head-write {" + path + "}; skin-name {" + path + "}");
    PreparedCommand write({"skin-write", path});
    for (auto _ : state)
        write.Run(interp);
    EvalOrDie(interp, "skin-delete {" + path + "}");
    std::remove(path.c_str());
}

BENCHMARK(SkinRead)->Name("skin/read-800-vertices")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SkinWrite)->Name("skin/write-800-vertices")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
