// img_mediancut on noise photos (every pixel its own colour), as scripts
// call it (getting the block and putting the result included), and the
// kernel alone. The command reduces in place, so each run first restores
// the photo, outside the timing. Peer: Pillow's quantize with the median
// cut method (bench/peers/mediancut.py).
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "mediancut_kernel.h"
#include "tcl_harness.h"

namespace {

const int kSizes[] = {128, 512, 2048};

void MedianCutCommand(benchmark::State &state, int size) {
    Tcl_Interp *interp = BenchInterp();
    std::string original = NoisePhoto(interp, size, size, 1);
    std::string image = BlankPhoto(interp, size, size);
    PreparedCommand restore({image, "copy", original});
    PreparedCommand reduce({"img_mediancut", image});
    for (auto _ : state) {
        state.PauseTiming();
        restore.Run(interp);
        state.ResumeTiming();
        reduce.Run(interp);
    }
    EvalOrDie(interp, "image delete " + original + " " + image);
}

// The kernel on a source laid out as Tk keeps photos (4 bytes a pixel).
void MedianCutKernel(benchmark::State &state, int size) {
    std::vector<unsigned char> pixels(static_cast<size_t>(size) * size * 4);
    std::mt19937 random(1);
    for (unsigned char &byte : pixels)
        byte = static_cast<unsigned char>(random());
    velk::PixelBlock image{pixels.data(), size, size, size * 4, 4, {0, 1, 2}};
    std::vector<unsigned char> result(static_cast<size_t>(size) * size * 3);
    for (auto _ : state) {
        velk::MedianCutPlan plan;
        velk::PlanMedianCut(image, plan);
        velk::ApplyMedianCut(image, plan, velk::RgbBlock(result.data(), size, size));
        benchmark::DoNotOptimize(result.data());
    }
}

int RegisterAll() {
    for (int size : kSizes) {
        benchmark::RegisterBenchmark(("mediancut/" + std::to_string(size)).c_str(),
                                     MedianCutCommand, size)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("mediancut-kernel/" + std::to_string(size)).c_str(),
                                     MedianCutKernel, size)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return 0;
}

const int registered = RegisterAll();

}  // namespace
