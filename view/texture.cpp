/*
 * Chooses the texel column or row for coordinates the inline fast path does not take. It floors
 * the scaled coordinate, then clamps it to [0, size-1] or wraps it modulo size.
 */
#include "texture.h"

#include <cmath>

namespace frustum {

int WrapTexelIndexSlow(float scaled, int size, bool repeat) {
    // NaN or infinity gives texel 0, whether wrapping or clamping.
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

}  // namespace frustum
