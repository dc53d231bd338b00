#include "texture.h"

#include <cmath>

namespace frustum {

int WrapTexelIndex(float u, int size, bool repeat) {
    const float scaled = u * static_cast<float>(size);
    if (!std::isfinite(scaled)) return 0;
    const float floored = std::floor(scaled);
    if (!repeat) {
        if (floored < 0) return 0;
        if (floored >= static_cast<float>(size)) return size - 1;
        return static_cast<int>(floored);
    }
    // fmod keeps huge coordinates in range before the integer conversion.
    double wrapped = std::fmod(static_cast<double>(floored), static_cast<double>(size));
    if (wrapped < 0) wrapped += size;
    const int index = static_cast<int>(wrapped);
    return index < size ? index : 0;
}

void Texture::Sample(float s, float t, float out[4]) const {
    const int column = WrapTexelIndex(s, width, repeatS);
    const int row = WrapTexelIndex(t, height, repeatT);
    const uint8_t *texel = &texels[(static_cast<size_t>(row) * width + column) * 4];
    constexpr float kUnit = 1.0f / 255.0f;
    for (int c = 0; c < 4; ++c)
        out[c] = texel[c] * kUnit;
}

}  // namespace frustum
