// img_zoom to half and to double size on noise photos (every pixel its own
// colour), as scripts call it (getting the source block and putting the
// result included), and the kernel alone on a plain buffer. Peer:
// Pillow's resize with the matching filter (bench/peers/zoom.py).
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "tcl_harness.h"
#include "zoom_kernel.h"

namespace {

const char *const kFilters[] = {"box", "triangle", "Mitchell", "Lanczos3"};
const int kSizes[] = {128, 512, 2048};

struct Scaling {
    const char *name;
    int numerator, denominator;
};
const Scaling kScalings[] = {{"half", 1, 2}, {"double", 2, 1}};

void ZoomCommand(benchmark::State &state, const char *filter, int size, Scaling scaling) {
    Tcl_Interp *interp = BenchInterp();
    const int target = size * scaling.numerator / scaling.denominator;
    std::string src = NoisePhoto(interp, size, size, 1);
    std::string dst = BlankPhoto(interp, target, target);
    PreparedCommand zoom({"img_zoom", dst, src, filter});
    for (auto _ : state)
        zoom.Run(interp);
    EvalOrDie(interp, "image delete " + src + " " + dst);
}

// The kernel on a source laid out as Tk keeps photos (4 bytes a pixel).
void ZoomKernel(benchmark::State &state, const char *filter, int size, Scaling scaling) {
    const int target = size * scaling.numerator / scaling.denominator;
    std::vector<unsigned char> pixels(static_cast<size_t>(size) * size * 4);
    std::mt19937 random(1);
    for (unsigned char &byte : pixels)
        byte = static_cast<unsigned char>(random());
    velk::PixelBlock src{pixels.data(), size, size, size * 4, 4, {0, 1, 2}};
    std::vector<unsigned char> result(static_cast<size_t>(target) * target * 3);
    velk::PixelBlock dst = velk::RgbBlock(result.data(), target, target);
    const velk::ZoomFilter &zoomFilter = *velk::FindZoomFilter(filter);
    for (auto _ : state) {
        velk::ZoomImage(src, dst, zoomFilter);
        benchmark::DoNotOptimize(result.data());
    }
}

int RegisterAll() {
    for (const char *filter : kFilters) {
        for (int size : kSizes) {
            for (const Scaling &scaling : kScalings) {
                std::string name =
                    std::string(filter) + "/" + std::to_string(size) + "/" + scaling.name;
                benchmark::RegisterBenchmark(("zoom/" + name).c_str(), ZoomCommand, filter, size,
                                             scaling)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
                benchmark::RegisterBenchmark(("zoom-kernel/" + name).c_str(), ZoomKernel, filter,
                                             size, scaling)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
            }
        }
    }
    return 0;
}

const int registered = RegisterAll();

}  // namespace
