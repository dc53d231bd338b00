// Drives the normals kernel with arbitrary arrays: lengths that make no
// mesh, indices anywhere in the int range, twins, and normals that share
// their bytes with the vertices or the polygons.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "normals_kernel.h"

namespace {

// Folds every 4-byte index into 0..vertexCount - 1, so most inputs reach
// the computation instead of stopping at the index check.
void FoldIndices(std::vector<uint8_t> &indices, size_t vertexCount) {
    if (vertexCount == 0) return;
    for (size_t at = 0; at + 4 <= indices.size(); at += 4) {
        uint32_t index;
        std::memcpy(&index, indices.data() + at, 4);
        index %= vertexCount;
        std::memcpy(indices.data() + at, &index, 4);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzedDataProvider input(data, size);
    const bool fold = input.ConsumeBool();
    const bool withDuplicates = input.ConsumeBool();
    const int sharing = input.ConsumeIntegralInRange(0, 2);  // none, vertices, polygons
    std::vector<uint8_t> vertices =
        input.ConsumeBytes<uint8_t>(input.ConsumeIntegralInRange(0, 600));
    const size_t normalBytes =
        input.ConsumeBool() ? vertices.size() : input.ConsumeIntegralInRange<size_t>(0, 600);
    std::vector<uint8_t> duplicates =
        input.ConsumeBytes<uint8_t>(input.ConsumeIntegralInRange(0, 80));
    std::vector<uint8_t> polygons = input.ConsumeRemainingBytes<uint8_t>();
    if (fold) {
        FoldIndices(polygons, vertices.size() / 12);
        FoldIndices(duplicates, vertices.size() / 12);
    }

    std::vector<uint8_t> normals(normalBytes, 0xAB);
    uint8_t *target = normals.data();
    if (sharing == 1 && normalBytes == vertices.size()) target = vertices.data();
    if (sharing == 2 && normalBytes == polygons.size()) target = polygons.data();

    const velk::NormalsArrays arrays = {
        polygons.data(),  polygons.size(), vertices.data(),
        vertices.size(),  normalBytes,     withDuplicates ? duplicates.data() : nullptr,
        duplicates.size()};
    if (velk::CheckNormalsArrays(arrays) == nullptr) velk::ComputeNormals(arrays, target);
    return 0;
}
