// Drives the deformation with arbitrary parameter arrays (any length, any
// index floats, NaN included) and arbitrary vertex bytes, short arrays and
// arrays with vertices past the head among them.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "deform_kernel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzedDataProvider input(data, size);
    // Mostly whole parameter arrays, whose indices may be folded into
    // range so that the deformation itself runs on arbitrary values.
    const bool whole = input.ConsumeBool();
    const bool validIndices = input.ConsumeBool();
    std::vector<uint8_t> parameters = input.ConsumeBytes<uint8_t>(
        whole ? velk::deformParameterBytes : input.ConsumeIntegralInRange<size_t>(0, 200));
    if (whole) parameters.resize(velk::deformParameterBytes);
    if (validIndices) {
        for (size_t at = 0; at + 8 <= parameters.size(); at += 8) {
            float index;
            std::memcpy(&index, parameters.data() + at, sizeof index);
            if (index > -1 && index < velk::deformSlotCount) continue;
            index = static_cast<float>(parameters[at] % velk::deformSlotCount);
            std::memcpy(parameters.data() + at, &index, sizeof index);
        }
    }
    const size_t vertexBytes =
        input.ConsumeBool() ? velk::deformVertexBytes + 12 * input.ConsumeIntegralInRange(0, 3)
                            : input.ConsumeIntegralInRange<size_t>(0, velk::deformVertexBytes);

    // The vertex array repeats the remaining bytes, so short inputs fill a
    // whole head.
    const std::vector<uint8_t> pattern = input.ConsumeRemainingBytes<uint8_t>();
    std::vector<uint8_t> vertices(vertexBytes);
    for (size_t k = 0; k < vertexBytes && !pattern.empty(); k++) {
        vertices[k] = pattern[k % pattern.size()];
    }

    velk::DeformParameters slots;
    if (velk::ReadDeformParameters(parameters.data(), parameters.size(), &slots) == nullptr) {
        velk::DeformHead(slots, vertices.data(), vertices.size());
    }
    return 0;
}
