// The one 2-D texture: RGBA8 texels, row 0 at t = 0, sampled nearest with
// repeat or clamp wrapping.
#ifndef FRUSTUM_TEXTURE_H
#define FRUSTUM_TEXTURE_H

#include <cmath>
#include <cstdint>
#include <vector>

#include "coverage.h"

namespace frustum {

struct Texture {
    int width = 0;
    int height = 0;
    bool repeatS = true;
    bool repeatT = true;
    std::vector<uint8_t> texels;  // width * height * 4

    bool Empty() const { return texels.empty(); }
    // The texel under (s, t) as floats in [0, 1].
    FRUSTUM_INLINE void Sample(float s, float t, float out[4]) const;
};

// The texel column (or row) that coordinate u falls on, for a texture of
// `size` texels: floor(u * size), wrapped or clamped. Non-finite
// coordinates give texel 0.
int WrapTexelIndexSlow(float scaled, int size, bool repeat);

FRUSTUM_INLINE int WrapTexelIndex(float u, int size, bool repeat) {
    const float scaled = u * static_cast<float>(size);
    // The common case, repeat with a coordinate of modest size, in integers.
    if (repeat && scaled > -1e9f && scaled < 1e9f) {
        const int floored = static_cast<int>(std::floor(scaled));
        const int wrapped = floored % size;
        return wrapped < 0 ? wrapped + size : wrapped;
    }
    return WrapTexelIndexSlow(scaled, size, repeat);
}

FRUSTUM_INLINE void Texture::Sample(float s, float t, float out[4]) const {
    const int column = WrapTexelIndex(s, width, repeatS);
    const int row = WrapTexelIndex(t, height, repeatT);
    const uint8_t *texel = &texels[(static_cast<size_t>(row) * width + column) * 4];
    constexpr float kUnit = 1.0f / 255.0f;
    for (int c = 0; c < 4; ++c)
        out[c] = texel[c] * kUnit;
}

}  // namespace frustum

#endif
