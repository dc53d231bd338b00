// The "BMP" photo format on noise images of 128, 512 and 2048 pixels
// square, 24-bit (as many colours as pixels) and 8-bit (256 colours): files
// read and written through the photo commands as scripts use them, the
// codec alone on memory, and a memcpy of the file's bytes as the floor.
// The peer, peers/bmp.py, times Pillow's BMP codec on the same files, which
// this program leaves in QUORVEL_BMP_BENCH_DIR (default
// /tmp/quorvel-bmp-bench).
#include <benchmark/benchmark.h>
#include <tk.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bmp_kernel.h"
#include "tcl_harness.h"

namespace {

const int kSizes[] = {128, 512, 2048};
const int kDepths[] = {24, 8};

std::string BenchDir() {
    const char *dir = std::getenv("QUORVEL_BMP_BENCH_DIR");
    return dir ? dir : "/tmp/quorvel-bmp-bench";
}

std::string FilePath(int depth, int size) {
    return BenchDir() + "/" + (depth == 24 ? "noise24-" : "palette8-") + std::to_string(size) +
           ".bmp";
}

// A photo of 256 colours chosen at random, placed at random.
std::string PalettePhoto(Tcl_Interp *interp, int size, unsigned seed) {
    std::string name = BlankPhoto(interp, size, size);
    std::mt19937 random(seed);
    unsigned char palette[256][3];
    for (auto &colour : palette) {
        for (unsigned char &channel : colour)
            channel = static_cast<unsigned char>(random());
    }
    std::vector<unsigned char> pixels(static_cast<size_t>(size) * size * 3);
    for (size_t i = 0; i < pixels.size(); i += 3)
        memcpy(&pixels[i], palette[random() & 255], 3);
    Tk_PhotoImageBlock block{pixels.data(), size, size, size * 3, 3, {0, 1, 2, 3}};
    Tk_PhotoPutBlock(interp, Tk_FindPhoto(interp, name.c_str()), &block, 0, 0, size, size,
                     TK_PHOTO_COMPOSITE_SET);
    return name;
}

// The photo of a case, made once per process, and its file written by
// the format under test.
std::string CasePhoto(int depth, int size) {
    static std::map<std::pair<int, int>, std::string> photos;
    std::string &photo = photos[{depth, size}];
    if (!photo.empty()) return photo;
    Tcl_Interp *interp = BenchInterp();
    photo = depth == 24 ? NoisePhoto(interp, size, size, 7 + size)
                        : PalettePhoto(interp, size, 11 + size);
    EvalOrDie(interp, "file mkdir " + BenchDir() + "; " + photo + " write " +
                          FilePath(depth, size) + " -format bmp");
    return photo;
}

std::vector<unsigned char> FileBytes(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), {});
}

void ReadCommand(benchmark::State &state, int depth, int size) {
    CasePhoto(depth, size);
    PreparedCommand command(
        {"image", "create", "photo", "benchread", "-file", FilePath(depth, size)});
    for (auto _ : state)
        command.Run(BenchInterp());
    EvalOrDie(BenchInterp(), "image delete benchread");
}

void WriteCommand(benchmark::State &state, int depth, int size) {
    std::string photo = CasePhoto(depth, size);
    std::string out =
        BenchDir() + "/written-" + std::to_string(depth) + "-" + std::to_string(size) + ".bmp";
    PreparedCommand command({photo, "write", out, "-format", "bmp"});
    for (auto _ : state)
        command.Run(BenchInterp());
}

// The codec alone: the file decoded from memory, rows handed to a sink
// that keeps nothing.
void ReadKernel(benchmark::State &state, int depth, int size) {
    CasePhoto(depth, size);
    std::vector<unsigned char> file = FileBytes(FilePath(depth, size));
    auto ignore = [](void *, int, const unsigned char *bgr) {
        benchmark::DoNotOptimize(bgr);
        return 0;
    };
    for (auto _ : state) {
        velk::BmpDataSource data;
        velk::bmp_data_source_init(&data, file.data(), file.size());
        velk::BmpSource source = velk::bmp_data_source(&data);
        velk::BmpHeader header;
        velk::bmp_read_header(source, &header, velk::BMP_READ);
        velk::bmp_read_pixels(source, header, {0, 0, size, size}, {ignore, nullptr});
    }
}

// The codec alone: a Tk-layout block written into memory.
void WriteKernel(benchmark::State &state, int depth, int size) {
    std::string photo = CasePhoto(depth, size);
    Tk_PhotoImageBlock block;
    Tk_PhotoGetImage(Tk_FindPhoto(BenchInterp(), photo.c_str()), &block);
    velk::PixelBlock pixels{block.pixelPtr,  block.width,
                            block.height,    block.pitch,
                            block.pixelSize, {block.offset[0], block.offset[1], block.offset[2]}};
    std::vector<unsigned char> out(FileBytes(FilePath(depth, size)).size());
    struct Memory {
        unsigned char *next;
        static bool write(void *context, const unsigned char *bytes, size_t count) {
            Memory *memory = static_cast<Memory *>(context);
            memcpy(memory->next, bytes, count);
            memory->next += count;
            return true;
        }
    };
    for (auto _ : state) {
        Memory memory{out.data()};
        velk::bmp_write(pixels, {Memory::write, &memory});
        benchmark::DoNotOptimize(out.data());
    }
}

// The floor: copying the file's bytes once.
void Memcpy(benchmark::State &state, int depth, int size) {
    CasePhoto(depth, size);
    std::vector<unsigned char> file = FileBytes(FilePath(depth, size));
    std::vector<unsigned char> copy(file.size());
    for (auto _ : state) {
        memcpy(copy.data(), file.data(), file.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
}

const bool registered = [] {
    struct Case {
        const char *name;
        void (*run)(benchmark::State &, int, int);
    };
    const Case cases[] = {
        {"bmp/read", ReadCommand},       {"bmp/write", WriteCommand},
        {"bmp/kernel-read", ReadKernel}, {"bmp/kernel-write", WriteKernel},
        {"bmp/memcpy", Memcpy},
    };
    for (const Case &c : cases) {
        for (int depth : kDepths) {
            for (int size : kSizes) {
                std::string name =
                    std::string(c.name) + "/" + std::to_string(depth) + "/" + std::to_string(size);
                benchmark::RegisterBenchmark(name.c_str(), c.run, depth, size)
                    ->Unit(benchmark::kMicrosecond)
                    ->UseRealTime();
            }
        }
    }
    return true;
}();

}  // namespace
