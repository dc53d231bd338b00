// One face's mesh work as the rendering pipeline does it: skn_deform on a
// fresh copy of a 772-vertex head, then skn_normals with the head's seam
// twins. Measured as scripts call the commands (Tcl byte-array values in,
// in place) and as the kernels alone on plain buffers. Peer: a memcpy of
// the same arrays, the least any pass over them can cost.
#include <benchmark/benchmark.h>
#include <tcl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "deform_kernel.h"
#include "normals_kernel.h"
#include "tcl_harness.h"

namespace {

// A closed head-like surface of exactly 772 vertices: rings around the x
// axis (x up, y across, z out of the face), numbered as the game's heads
// are, the left half (y < 0) mirrored by the right with numbers 300 higher
// (600.. by 700..), and the texture seam down the back of the head cut
// into twin vertices, each pair named in the twin list.
struct Head {
    std::vector<float> vertices;
    std::vector<int32_t> polygons;
    std::vector<int32_t> twins;
};

constexpr int rings = 22, segments = 34;  // 2 + rings * (segments + 1) = 772
constexpr int back = segments / 2;

Head MakeHead() {
    // Grid positions: (ring, segment), with the back segment split into a
    // left and a right copy; then the two poles.
    std::vector<int> id(rings * segments), backLeft(rings);
    int nextLeft = 0, nextOther = 672;
    auto numberPair = [&](int &left, int &right) {
        if (nextLeft < 300) {
            left = nextLeft, right = nextLeft + 300;
        } else if (nextLeft < 372) {
            left = 600 + nextLeft - 300, right = 700 + nextLeft - 300;
        } else {
            left = nextOther++, right = nextOther++;
        }
        nextLeft++;
    };
    // The chin's rings first, and on each ring the left half from the
    // front round to the back, as the game's heads run.
    for (int r = rings - 1; r >= 0; r--) {
        for (int j = segments - 1; j > back; j--) {
            numberPair(id[r * segments + j], id[r * segments + segments - j]);
        }
        numberPair(backLeft[r], id[r * segments + back]);
    }
    for (int r = 0; r < rings; r++)
        id[r * segments] = nextOther++;
    const int north = nextOther++, south = nextOther++;

    Head head;
    head.vertices.resize(772 * 3);
    auto place = [&](int vertex, double x, double y, double z) {
        head.vertices[vertex * 3] = static_cast<float>(x);
        head.vertices[vertex * 3 + 1] = static_cast<float>(y);
        head.vertices[vertex * 3 + 2] = static_cast<float>(z);
    };
    for (int r = 0; r < rings; r++) {
        const double theta = M_PI * (r + 1) / (rings + 1), ring = std::sin(theta);
        for (int j = 0; j < segments; j++) {
            const double phi = 2 * M_PI * j / segments;
            // A nose: the front of the middle rings stands out.
            const int fromFront = std::min(j, segments - j);
            const double nose =
                0.05 * std::exp(-(r - 11) * (r - 11) / 4.0 - fromFront * fromFront / 2.0);
            place(id[r * segments + j], 0.25 + 0.34 * std::cos(theta), 0.24 * ring * std::sin(phi),
                  0.28 * ring * std::cos(phi) + nose);
        }
        const float *twin = &head.vertices[id[r * segments + back] * 3];
        place(backLeft[r], twin[0], twin[1], twin[2]);
        head.twins.push_back(backLeft[r]);
        head.twins.push_back(id[r * segments + back]);
    }
    place(north, 0.25 + 0.34, 0, 0);
    place(south, 0.25 - 0.34, 0, 0);

    // The vertex at (ring, segment) as seen from the quad that starts at
    // segment `from`: the quads left of the seam use its left copy.
    auto at = [&](int r, int j, int from) {
        j %= segments;
        return j == back && from == back ? backLeft[r] : id[r * segments + j];
    };
    // Wound so that the normals point out of the head.
    auto triangle = [&](int a, int b, int c) {
        head.polygons.insert(head.polygons.end(), {a, c, b});
    };
    for (int j = 0; j < segments; j++) {
        triangle(north, at(0, j, j), at(0, j + 1, j));
        triangle(south, at(rings - 1, j + 1, j), at(rings - 1, j, j));
        for (int r = 0; r + 1 < rings; r++) {
            triangle(at(r, j, j), at(r + 1, j, j), at(r + 1, j + 1, j));
            triangle(at(r, j, j), at(r + 1, j + 1, j), at(r, j + 1, j));
        }
    }
    return head;
}

std::vector<float> ParameterPairs() {
    // A face off neutral in every parameter, within the sliders' ranges.
    return {2,     4,  3,    -6, 4,    0.05f, 5,    1.05f, 6,  0.95f, 7,    1.1f, 8,     0.95f, 9,
            1.05f, 10, 1.2f, 11, 0.9f, 12,    1.1f, 14,    5,  19,    1.1f, 20,   1.02f, 26,    -3,
            27,    8,  29,   4,  31,   2,     32,   -10,   35, 1.1f,  36,   0.9f, 46,    0.05f};
}

template <typename T>
Tcl_Obj *ByteArray(const std::vector<T> &values) {
    Tcl_Obj *obj = Tcl_NewByteArrayObj(reinterpret_cast<const unsigned char *>(values.data()),
                                       static_cast<int>(values.size() * sizeof(T)));
    Tcl_IncrRefCount(obj);
    return obj;
}

unsigned char *BytesOf(Tcl_Obj *obj) {
    int length;
    return Tcl_GetByteArrayFromObj(obj, &length);
}

void Evaluate(Tcl_Interp *interp, std::vector<Tcl_Obj *> words) {
    if (Tcl_EvalObjv(interp, static_cast<int>(words.size()), words.data(), TCL_EVAL_GLOBAL) !=
        TCL_OK) {
        std::fprintf(stderr, "%s: %s\n", Tcl_GetString(words[0]), Tcl_GetStringResult(interp));
        std::exit(1);
    }
}

// The commands as the pipeline calls them, on Tcl byte-array values.
void MeshCommands(benchmark::State &state) {
    Tcl_Interp *interp = BenchInterp();
    const Head head = MakeHead();
    Tcl_Obj *deform = Tcl_NewStringObj("skn_deform", -1),
            *normals = Tcl_NewStringObj("skn_normals", -1);
    Tcl_IncrRefCount(deform);
    Tcl_IncrRefCount(normals);
    Tcl_Obj *parameters = ByteArray(ParameterPairs()), *vertices = ByteArray(head.vertices);
    Tcl_Obj *polygons = ByteArray(head.polygons), *twins = ByteArray(head.twins);
    Tcl_Obj *normalArray = ByteArray(std::vector<float>(head.vertices.size()));
    for (auto _ : state) {
        // The scripts deform a fresh copy of the skin's vertices.
        std::memcpy(BytesOf(vertices), head.vertices.data(), head.vertices.size() * sizeof(float));
        Evaluate(interp, {deform, parameters, vertices});
        Evaluate(interp, {normals, polygons, vertices, normalArray, twins});
    }
    Tcl_ResetResult(interp);
    for (Tcl_Obj *obj : {deform, normals, parameters, vertices, polygons, twins, normalArray}) {
        Tcl_DecrRefCount(obj);
    }
}

struct KernelArrays {
    Head head = MakeHead();
    std::vector<float> parameters = ParameterPairs();
    std::vector<float> vertices = head.vertices;
    std::vector<float> normals = std::vector<float>(head.vertices.size());

    void Deform() {
        std::memcpy(vertices.data(), head.vertices.data(), vertices.size() * sizeof(float));
        velk::DeformParameters slots;
        velk::ReadDeformParameters(reinterpret_cast<const unsigned char *>(parameters.data()),
                                   parameters.size() * sizeof(float), &slots);
        velk::DeformHead(slots, reinterpret_cast<unsigned char *>(vertices.data()),
                         vertices.size() * sizeof(float));
    }

    void Normals() {
        const velk::NormalsArrays arrays = {
            reinterpret_cast<const unsigned char *>(head.polygons.data()),
            head.polygons.size() * sizeof(int32_t),
            reinterpret_cast<const unsigned char *>(vertices.data()),
            vertices.size() * sizeof(float),
            normals.size() * sizeof(float),
            reinterpret_cast<const unsigned char *>(head.twins.data()),
            head.twins.size() * sizeof(int32_t)};
        if (velk::CheckNormalsArrays(arrays) == nullptr) {
            velk::ComputeNormals(arrays, reinterpret_cast<unsigned char *>(normals.data()));
        }
    }
};

void MeshKernels(benchmark::State &state) {
    KernelArrays arrays;
    for (auto _ : state) {
        arrays.Deform();
        arrays.Normals();
        benchmark::DoNotOptimize(arrays.normals.data());
    }
}

void DeformKernel(benchmark::State &state) {
    KernelArrays arrays;
    for (auto _ : state) {
        arrays.Deform();
        benchmark::DoNotOptimize(arrays.vertices.data());
    }
}

void NormalsKernel(benchmark::State &state) {
    KernelArrays arrays;
    for (auto _ : state) {
        arrays.Normals();
        benchmark::DoNotOptimize(arrays.normals.data());
    }
}

// Copies every array the two commands take, once.
void MemcpyPeer(benchmark::State &state) {
    const Head head = MakeHead();
    const std::vector<float> parameters = ParameterPairs();
    const std::vector<float> normals(head.vertices.size());
    const std::vector<std::pair<const void *, size_t>> arrays = {
        {parameters.data(), parameters.size() * sizeof(float)},
        {head.vertices.data(), head.vertices.size() * sizeof(float)},
        {head.polygons.data(), head.polygons.size() * sizeof(int32_t)},
        {normals.data(), normals.size() * sizeof(float)},
        {head.twins.data(), head.twins.size() * sizeof(int32_t)}};
    size_t bytes = 0;
    for (const auto &array : arrays)
        bytes += array.second;
    std::vector<unsigned char> target(bytes);
    for (auto _ : state) {
        unsigned char *to = target.data();
        for (const auto &[from, length] : arrays) {
            std::memcpy(to, from, length);
            to += length;
        }
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

}  // namespace

BENCHMARK(MeshCommands)->Name("mesh/command")->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(MeshKernels)->Name("mesh/kernel")->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(DeformKernel)->Name("mesh/deform-kernel")->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(NormalsKernel)->Name("mesh/normals-kernel")->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(MemcpyPeer)->Name("mesh/memcpy(peer)")->Unit(benchmark::kMicrosecond)->UseRealTime();
