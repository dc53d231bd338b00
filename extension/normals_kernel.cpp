/*
 * Computes area-weighted vertex normals from packed byte arrays: CheckNormalsArrays validates
 * lengths and indices, and ComputeNormals then relies on those checks, reading indices without
 * bounds tests. ComputeNormals sums each triangle's cross product into its three corners and into
 * their seam twins from TwinMap, then normalises every sum into the caller's array.
 */
#include "normals_kernel.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace velk {

namespace {

constexpr size_t triangleBytes = 3 * sizeof(int32_t);
constexpr size_t vectorBytes = 3 * sizeof(float);
constexpr size_t pairBytes = 2 * sizeof(int32_t);
// Stored twins are indices already checked non-negative, so -1 cannot be a real twin.
constexpr int32_t noTwin = -1;

struct Vector {
    float x, y, z;
};

// memcpy reads the index from any alignment, as the byte arrays need.
int32_t IndexAt(const unsigned char *indices, size_t k) {
    int32_t index;
    std::memcpy(&index, indices + k * sizeof index, sizeof index);
    return index;
}

float FloatAt(const unsigned char *bytes) {
    float value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// Component by component: a single 12-byte copy would go through memory
// and stall when its parts are read back one at a time.
Vector VectorAt(const unsigned char *vectors, size_t k) {
    const unsigned char *at = vectors + k * vectorBytes;
    return Vector{FloatAt(at), FloatAt(at + 4), FloatAt(at + 8)};
}

void StoreVector(unsigned char *vectors, size_t k, Vector vector) {
    std::memcpy(vectors + k * vectorBytes, &vector, vectorBytes);
}

// Whether all `count` indices name one of `vertexCount` vertices.
bool IndicesWithin(const unsigned char *indices, size_t count, size_t vertexCount) {
    for (size_t k = 0; k < count; k++) {
        const int32_t index = IndexAt(indices, k);
        // Negative indices are refused here before the size_t cast could turn them into huge
        // values.
        if (index < 0 || static_cast<size_t>(index) >= vertexCount) return false;
    }
    return true;
}

void Add(Vector &sum, const Vector &v) {
    sum.x += v.x;
    sum.y += v.y;
    sum.z += v.z;
}

// The twin of each vertex, or noTwin. The pairs are taken in order and a
// later pair naming a vertex replaces what an earlier one said.
std::vector<int32_t> TwinMap(const NormalsArrays &arrays, size_t vertexCount) {
    std::vector<int32_t> twins(vertexCount, noTwin);
    // A trailing remainder shorter than a pair is left out by this division.
    const size_t pairCount = arrays.duplicateBytes / pairBytes;
    for (size_t pair = 0; pair < pairCount; pair++) {
        const int32_t a = IndexAt(arrays.duplicates, 2 * pair);
        const int32_t b = IndexAt(arrays.duplicates, 2 * pair + 1);
        // Pairs (1, 2) then (2, 3) leave twins[1] = 2, twins[2] = 3 and twins[3] = 2, so a twin
        // relation need not go both ways.
        twins[a] = b;
        twins[b] = a;
    }
    return twins;
}

}  // namespace

const char *CheckNormalsArrays(const NormalsArrays &arrays) {
    if (arrays.polygonBytes % triangleBytes != 0) {
        return "polygons size isn't a multiple of 12 bytes";
    }
    if (arrays.vertexBytes % vectorBytes != 0) return "vertices size isn't a multiple of 12 bytes";
    if (arrays.normalBytes % vectorBytes != 0) return "normals size isn't a multiple of 12 bytes";
    // Equal byte counts, both multiples of 12, give each vertex exactly one normal slot.
    if (arrays.normalBytes != arrays.vertexBytes) return "normals and vertices differ in count";
    if (arrays.duplicates != nullptr && arrays.duplicateBytes % 2 != 0) {
        return "duplicates size isn't a multiple of 2 bytes";
    }

    const size_t vertexCount = arrays.vertexBytes / vectorBytes;
    if (!IndicesWithin(arrays.polygons, arrays.polygonBytes / sizeof(int32_t), vertexCount)) {
        return "vertex index out of range in polygons";
    }
    if (arrays.duplicates != nullptr &&
        !IndicesWithin(arrays.duplicates, arrays.duplicateBytes / pairBytes * 2, vertexCount)) {
        return "vertex index out of range in duplicates";
    }
    return nullptr;
}

void ComputeNormals(const NormalsArrays &arrays, unsigned char *normals) {
    const size_t vertexCount = arrays.vertexBytes / vectorBytes;
    const size_t triangleCount = arrays.polygonBytes / triangleBytes;
    std::vector<Vector> sums(vertexCount, Vector{0, 0, 0});
    std::vector<int32_t> twins;
    // With no duplicates twins stays empty, which the triangle loop tests instead of the pointer.
    if (arrays.duplicates != nullptr) twins = TwinMap(arrays, vertexCount);

    for (size_t triangle = 0; triangle < triangleCount; triangle++) {
        const int32_t corner[3] = {IndexAt(arrays.polygons, 3 * triangle),
                                   IndexAt(arrays.polygons, 3 * triangle + 1),
                                   IndexAt(arrays.polygons, 3 * triangle + 2)};
        const Vector v0 = VectorAt(arrays.vertices, corner[0]);
        const Vector v1 = VectorAt(arrays.vertices, corner[1]);
        const Vector v2 = VectorAt(arrays.vertices, corner[2]);
        // (v0 - v1) x (v1 - v2), not normalised: its length is twice the
        // triangle's area, which weighs the triangle.
        const Vector a{v0.x - v1.x, v0.y - v1.y, v0.z - v1.z};
        const Vector b{v1.x - v2.x, v1.y - v2.y, v1.z - v2.z};
        const Vector n{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
        for (int32_t vertex : corner)
            Add(sums[vertex], n);
        if (!twins.empty()) {
            for (int32_t vertex : corner) {
                // A twin receives the triangle's normal as well, so two vertices that name each
                // other end with equal sums.
                if (twins[vertex] != noTwin) Add(sums[twins[vertex]], n);
            }
        }
    }

    for (size_t vertex = 0; vertex < vertexCount; vertex++) {
        const Vector &sum = sums[vertex];
        // A zero sum, from an unused vertex or normals that cancel, keeps (0, 0, 1) rather than
        // dividing by zero.
        const float length = std::sqrt(sum.x * sum.x + sum.y * sum.y + sum.z * sum.z);
        Vector normal{0, 0, 1};
        if (length != 0) {
            const float scale = 1 / length;
            normal = Vector{sum.x * scale, sum.y * scale, sum.z * scale};
        }
        // Writes begin only after the triangle loop has read every input, which lets normals share
        // bytes with another array.
        StoreVector(normals, vertex, normal);
    }
}

}  // namespace velk
