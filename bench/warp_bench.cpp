// img_warp on noise photos 128, 512 and 2048 pixels a side, as scripts
// call it (blanking the destination, getting both blocks and putting the
// result included), and the warp kernel alone on plain buffers. The
// destination grid is the face-like layout of the tests, whose cells are
// axis-aligned; the source grid moves each point a little, so every source
// cell is a general quad. Peer: Pillow's MESH transform over the same 60
// cells (bench/peers/warp.py).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../tests/extension/warp_layout.h"
#include "tcl_harness.h"
#include "warp_kernel.h"

namespace {

constexpr int kPoints = velk::WARP_POINTS;

// The layout in 64ths, each point of the source moved by up to 1.5/64 of
// the side; bench/peers/warp.py moves them the same way.
double Coordinate(int point, int axis, bool source) {
    double value = kWarpLayout[point][axis];
    if (source) value += 1.5 * (axis == 0 ? std::sin(point * 1.7) : std::cos(point * 2.3));
    return value / 64.0;
}

std::string PointList(bool source) {
    std::ostringstream list;
    list.precision(17);
    for (int p = 0; p < kPoints; p++)
        list << Coordinate(p, 0, source) << " " << Coordinate(p, 1, source) << " ";
    return list.str();
}

void WarpCommand(benchmark::State &state, int size) {
    Tcl_Interp *interp = BenchInterp();
    std::string src = NoisePhoto(interp, size, size, 1);
    std::string dst = BlankPhoto(interp, size, size);
    PreparedCommand warp({"img_warp", dst, PointList(false), src, PointList(true)});
    for (auto _ : state)
        warp.Run(interp);
    EvalOrDie(interp, "image delete " + src + " " + dst);
}

void WarpKernel(benchmark::State &state, int size) {
    velk::WarpPoint dst[kPoints], srcPoints[kPoints];
    for (int p = 0; p < kPoints; p++) {
        dst[p] = {static_cast<float>(Coordinate(p, 0, false) * size),
                  static_cast<float>(Coordinate(p, 1, false) * size)};
        srcPoints[p] = {static_cast<float>(Coordinate(p, 0, true) * size),
                        static_cast<float>(Coordinate(p, 1, true) * size)};
    }
    // The source laid out as Tk keeps photos (4 bytes a pixel).
    std::vector<unsigned char> source(static_cast<size_t>(size) * size * 4);
    std::mt19937 random(1);
    for (unsigned char &byte : source)
        byte = static_cast<unsigned char>(random());
    std::vector<unsigned char> result(static_cast<size_t>(size) * size * 4);
    const velk::PixelBlock src{source.data(), size, size, size * 4, 4, {0, 1, 2}};
    for (auto _ : state) {
        velk::warp_image(dst, srcPoints, src, velk::WarpResultBlock(result.data(), size, size));
        benchmark::DoNotOptimize(result.data());
    }
}

int RegisterAll() {
    for (int size : {128, 512, 2048}) {
        benchmark::RegisterBenchmark(("warp/" + std::to_string(size)).c_str(), WarpCommand, size)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("warp-kernel/" + std::to_string(size)).c_str(), WarpKernel,
                                     size)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return 0;
}

const int registered = RegisterAll();

}  // namespace
