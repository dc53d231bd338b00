// What happens to covered pixels: the depth test, the colour (texel times
// interpolated colour, as GL's modulate does) and the writes. This is the
// portable form; fill_polygon_avx2.cpp computes the same values eight
// pixels at a time.
#ifndef FRUSTUM_FRAGMENT_H
#define FRUSTUM_FRAGMENT_H

#include <cmath>
#include <cstdint>
#include <cstring>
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

// Shades every pixel the polygon covers in rows `rows`.
void FillPolygon(FrameBuffer &frame, const RasterState &state, const SnappedPolygon &polygon,
                 const FragmentPlanes &planes, RowBand rows);

inline RowBand AllRows(const FrameBuffer &frame) {
    return {0, frame.height - 1};
}

// The colour of pixel (px, py) as the four bytes R, G, B, A in memory
// order: the interpolated colour, times the texel when texturing applies.
FRUSTUM_INLINE uint32_t FragmentColor(const RasterState &state, const FragmentPlanes &planes,
                                      int px, int py) {
    float rgba[4];
    for (int c = 0; c < 4; ++c)
        rgba[c] = planes.color[c].At(px, py);
    if (state.texture != nullptr) {
        float texel[4];
        state.texture->Sample(planes.s.At(px, py), planes.t.At(px, py), texel);
        for (int c = 0; c < 4; ++c)
            rgba[c] *= texel[c];
    }
    const uint8_t bytes[4] = {ChannelToByte(rgba[0]), ChannelToByte(rgba[1]),
                              ChannelToByte(rgba[2]), ChannelToByte(rgba[3])};
    uint32_t packed;
    std::memcpy(&packed, bytes, 4);
    return packed;
}

// Shades pixels first..last of row py (counted from the top): the depth
// test first, so that hidden pixels cost no colour or texture work.
FRUSTUM_INLINE void ShadeRun(FrameBuffer &frame, const RasterState &state,
                             const FragmentPlanes &planes, int py, int first, int last) {
    const size_t rowStart = frame.IndexFromTop(0, py);
    float *depth = frame.depth.data() + rowStart;
    uint8_t *color = frame.color.data() + rowStart * 4;
    for (int px = first; px <= last; ++px) {
        if (state.depthTest) {
            const float z = planes.z.At(px, py);
            if (!(z < depth[px])) continue;
            depth[px] = z;
        }
        const uint32_t rgba = FragmentColor(state, planes, px, py);
        std::memcpy(color + static_cast<size_t>(px) * 4, &rgba, 4);
    }
}

}  // namespace frustum

#endif
