// The compositing commands img_blend3, img_minimum and img_maximum on noise
// images of 128, 512 and 2048 pixels square: the kernels alone on Tk-layout
// buffers, and the commands as scripts call them (looking up the photos,
// getting their blocks, allocating the result and putting it back). The
// peer, peers/compositing.py, times numpy on the same operations.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "compositing_kernel.h"
#include "tcl_harness.h"

namespace {

const int kSizes[] = {128, 512, 2048};

// A size x size block in the layout Tk hands out, filled with noise.
class NoiseBlock {
public:
    NoiseBlock(int size, unsigned seed) : memory_(static_cast<size_t>(size) * size * 4) {
        std::mt19937 random(seed);
        for (unsigned char &byte : memory_)
            byte = static_cast<unsigned char>(random());
        block = velk::PixelBlock{memory_.data(), size, size, size * 4, 4, {0, 1, 2}};
    }
    velk::PixelBlock block;

private:
    std::vector<unsigned char> memory_;
};

void Blend3Kernel(benchmark::State &state, int size) {
    NoiseBlock a(size, 1), b(size, 2), c(size, 3), out(size, 4);
    const double weights[3] = {1, 1, 2};
    double fractions[3];
    velk::NormaliseWeights(weights, fractions);
    for (auto _ : state) {
        velk::Blend3(fractions, a.block, b.block, c.block, out.block);
        benchmark::DoNotOptimize(out.block.pixels);
        benchmark::ClobberMemory();
    }
}

// img_minimum's and img_maximum's kernels: out = combine(a, b).
template <void (*Combine)(const velk::PixelBlock &, const velk::PixelBlock &,
                          const velk::PixelBlock &)>
void CombineKernel(benchmark::State &state, int size) {
    NoiseBlock a(size, 1), b(size, 2), out(size, 3);
    for (auto _ : state) {
        Combine(a.block, b.block, out.block);
        benchmark::DoNotOptimize(out.block.pixels);
        benchmark::ClobberMemory();
    }
}

// Runs a command whose words name photos made here: "$dst" is a blank
// destination, "$1", "$2", "$3" are noise photos.
void Command(benchmark::State &state, int size, std::vector<std::string> words) {
    Tcl_Interp *interp = BenchInterp();
    std::string photos[] = {BlankPhoto(interp, size, size), NoisePhoto(interp, size, size, 1),
                            NoisePhoto(interp, size, size, 2), NoisePhoto(interp, size, size, 3)};
    const char *names[] = {"$dst", "$1", "$2", "$3"};
    for (std::string &word : words) {
        for (int k = 0; k < 4; k++) {
            if (word == names[k]) word = photos[k];
        }
    }
    PreparedCommand command(words);
    for (auto _ : state)
        command.Run(interp);
    for (const std::string &photo : photos)
        EvalOrDie(interp, "image delete " + photo);
}

void Blend3Command(benchmark::State &state, int size) {
    Command(state, size, {"img_blend3", "$dst", "1", "$1", "1", "$2", "2", "$3"});
}

void MinimumCommand(benchmark::State &state, int size) {
    // The destination accumulates: after the first run it holds the
    // minimum already, which costs the command the same.
    Command(state, size, {"img_minimum", "$1", "$2"});
}

void MaximumCommand(benchmark::State &state, int size) {
    Command(state, size, {"img_maximum", "$1", "$2"});
}

const bool registered = [] {
    struct Case {
        const char *name;
        void (*run)(benchmark::State &, int);
    };
    const Case cases[] = {
        {"blend3/kernel", Blend3Kernel},
        {"blend3/command", Blend3Command},
        {"minimum/kernel", CombineKernel<velk::MinimumOf>},
        {"minimum/command", MinimumCommand},
        {"maximum/kernel", CombineKernel<velk::MaximumOf>},
        {"maximum/command", MaximumCommand},
    };
    for (const Case &c : cases) {
        for (int size : kSizes) {
            std::string name = std::string(c.name) + "/" + std::to_string(size);
            benchmark::RegisterBenchmark(name.c_str(), c.run, size)
                ->Unit(benchmark::kMicrosecond)
                ->UseRealTime();
        }
    }
    return true;
}();

}  // namespace
