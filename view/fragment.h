// What happens to one covered pixel: the depth test, the colour (texel
// times interpolated colour, as GL's modulate does) and the writes.
#ifndef FRUSTUM_FRAGMENT_H
#define FRUSTUM_FRAGMENT_H

#include <cmath>
#include <cstdint>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "coverage.h"
#include "frame_buffer.h"
#include "rasterizer.h"

namespace frustum {

// An attribute as a plane over pixel indices: value at pixel (px, py).
struct AttributePlane {
    float base = 0, perX = 0, perY = 0;
    FRUSTUM_INLINE float At(int px, int py) const {
        return std::fmaf(perY, static_cast<float>(py),
                         std::fmaf(perX, static_cast<float>(px), base));
    }
};

// Colour channel in [0, 1] to a byte, rounding to nearest; NaN gives 0.
FRUSTUM_INLINE uint8_t ChannelToByte(float v) {
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
#if defined(__SSE__)
    // lrintf's rounding (to nearest, ties to even) without the call.
    return static_cast<uint8_t>(_mm_cvt_ss2si(_mm_set_ss(v * 255.0f)));
#else
    return static_cast<uint8_t>(std::lrintf(v * 255.0f));
#endif
}

struct FragmentPlanes {
    AttributePlane z, color[4], s, t;
};

// Shades every pixel the polygon covers.
void FillPolygon(FrameBuffer &frame, const RasterState &state, const SnappedPolygon &polygon,
                 const FragmentPlanes &planes);

FRUSTUM_INLINE void ShadeFragment(FrameBuffer &frame, const RasterState &state,
                                  const FragmentPlanes &planes, int px, int py) {
    const size_t pixel = frame.IndexFromTop(px, py);
    if (state.depthTest) {
        const float z = planes.z.At(px, py);
        if (!(z < frame.depth[pixel])) return;
        frame.depth[pixel] = z;
    }
    float rgba[4];
    for (int c = 0; c < 4; ++c)
        rgba[c] = planes.color[c].At(px, py);
    if (state.texture != nullptr) {
        float texel[4];
        state.texture->Sample(planes.s.At(px, py), planes.t.At(px, py), texel);
        for (int c = 0; c < 4; ++c)
            rgba[c] *= texel[c];
    }
    uint8_t *out = &frame.color[pixel * 4];
    for (int c = 0; c < 4; ++c)
        out[c] = ChannelToByte(rgba[c]);
}

}  // namespace frustum

#endif
