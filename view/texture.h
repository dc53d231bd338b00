// The one 2-D texture: RGBA8 texels, row 0 at t = 0, sampled nearest with
// repeat or clamp wrapping.
#ifndef FRUSTUM_TEXTURE_H
#define FRUSTUM_TEXTURE_H

#include <cstdint>
#include <vector>

namespace frustum {

struct Texture {
    int width = 0;
    int height = 0;
    bool repeatS = true;
    bool repeatT = true;
    std::vector<uint8_t> texels;  // width * height * 4

    bool Empty() const { return texels.empty(); }
    // The texel under (s, t) as floats in [0, 1].
    void Sample(float s, float t, float out[4]) const;
};

// The texel column (or row) that coordinate u falls on, for a texture of
// `size` texels: floor(u * size), wrapped or clamped. Non-finite
// coordinates give texel 0.
int WrapTexelIndex(float u, int size, bool repeat);

}  // namespace frustum

#endif
