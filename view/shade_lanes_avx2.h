// Eight pixels at a time with AVX2 and FMA: what the eight-pixel fill
// loop does to a group of pixels of one row. Every lane does exactly the
// float operations of the portable ShadeRun in fragment.h, in the same
// order (fused plane evaluation, texel times colour, rounding to bytes),
// so both write the same bytes.
//
// Include only from fill_polygon_avx2.cpp: everything here is compiled
// for AVX2, which not every processor that runs the renderer has.
#ifndef FRUSTUM_SHADE_LANES_AVX2_H
#define FRUSTUM_SHADE_LANES_AVX2_H

#include <immintrin.h>

#include "fragment.h"

#define FRUSTUM_AVX2 __attribute__((target("avx2,fma")))
#define FRUSTUM_AVX2_INLINE inline __attribute__((target("avx2,fma"), always_inline))

namespace frustum {
namespace {

// A plane evaluated in every lane, as AttributePlane::At does. The
// broadcasts are loads, as cheap as reading lanes prepared beforehand.
FRUSTUM_AVX2_INLINE __m256 At(const AttributePlane &p, __m256 x, __m256 y) {
    return _mm256_fmadd_ps(_mm256_set1_ps(p.perY), y,
                           _mm256_fmadd_ps(_mm256_set1_ps(p.perX), x, _mm256_set1_ps(p.base)));
}

// One texture axis: how coordinates become texel columns (or rows).
struct TexelAxis {
    int count = 0;
    bool repeat = true;
    // Repeat over a power-of-two count is a mask; clamping is min and max.
    // Repeat over other counts goes lane by lane through WrapTexelIndex.
    bool wrapsInLanes = false;
};

inline TexelAxis MakeAxis(int count, bool repeat) {
    return {count, repeat, !repeat || (count & (count - 1)) == 0};
}

// WrapTexelIndex lane by lane, for the groups the lanes cannot wrap. Kept
// out of line so that the common path needs no stack frame for it.
__attribute__((noinline)) FRUSTUM_AVX2 __m256i WrapEachLane(__m256 u, int count, bool repeat) {
    alignas(32) float coordinates[8];
    alignas(32) int indices[8];
    _mm256_store_ps(coordinates, u);
    for (int lane = 0; lane < 8; ++lane) {
        indices[lane] = WrapTexelIndex(coordinates[lane], count, repeat);
    }
    return _mm256_load_si256(reinterpret_cast<const __m256i *>(indices));
}

// WrapTexelIndex in every lane. Its integer fast path covers coordinates
// under 1e9 texels; a group with any lane beyond that (or not finite, or
// an axis that needs a true remainder) is wrapped lane by lane.
FRUSTUM_AVX2_INLINE __m256i TexelIndices(__m256 u, const TexelAxis &axis) {
    const __m256 scaled = _mm256_mul_ps(u, _mm256_set1_ps(static_cast<float>(axis.count)));
    const __m256 magnitude = _mm256_andnot_ps(_mm256_set1_ps(-0.0f), scaled);
    const __m256 modest = _mm256_cmp_ps(magnitude, _mm256_set1_ps(1e9f), _CMP_LT_OQ);
    if (!axis.wrapsInLanes || _mm256_movemask_ps(modest) != 0xFF) {
        return WrapEachLane(u, axis.count, axis.repeat);
    }
    const __m256 floored = _mm256_floor_ps(scaled);
    if (axis.repeat) {
        return _mm256_and_si256(_mm256_cvttps_epi32(floored), _mm256_set1_epi32(axis.count - 1));
    }
    const __m256 last = _mm256_set1_ps(static_cast<float>(axis.count - 1));
    const __m256 clamped = _mm256_min_ps(_mm256_max_ps(floored, _mm256_setzero_ps()), last);
    return _mm256_cvttps_epi32(clamped);
}

// ChannelToByte in every lane: max puts NaN to 0 (it returns its second
// operand when either is NaN), min saturates, and the conversion rounds
// to nearest even as the portable loop's does.
FRUSTUM_AVX2_INLINE __m256i ChannelBytes(__m256 v) {
    const __m256 unit = _mm256_min_ps(_mm256_max_ps(v, _mm256_setzero_ps()), _mm256_set1_ps(1.0f));
    return _mm256_cvtps_epi32(_mm256_mul_ps(unit, _mm256_set1_ps(255.0f)));
}

// The texels at `offsets`. Plain loads: on processors that patch the
// gather instruction against data sampling it costs more than eight loads.
FRUSTUM_AVX2_INLINE __m256i FetchTexels(const int *texels, __m256i offsets) {
    alignas(32) int at[8];
    _mm256_store_si256(reinterpret_cast<__m256i *>(at), offsets);
    return _mm256_setr_epi32(texels[at[0]], texels[at[1]], texels[at[2]], texels[at[3]],
                             texels[at[4]], texels[at[5]], texels[at[6]], texels[at[7]]);
}

// The channel `shift` bits up in packed RGBA texels, as floats in [0, 1].
FRUSTUM_AVX2_INLINE __m256 TexelChannel(__m256i texels, int shift) {
    const __m256i bytes = _mm256_and_si256(_mm256_srlv_epi32(texels, _mm256_set1_epi32(shift)),
                                           _mm256_set1_epi32(0xFF));
    constexpr float kUnit = 1.0f / 255.0f;  // as Texture::Sample scales
    return _mm256_mul_ps(_mm256_cvtepi32_ps(bytes), _mm256_set1_ps(kUnit));
}

// What every group of pixels of one polygon reads.
struct FillLanes {
    const FragmentPlanes *planes;
    bool depthTest;
    const int *texels;  // RGBA texels as 32-bit words; null without texturing
    int texelRowStride;
    TexelAxis columns, rows;
};

inline FillLanes MakeFillLanes(const RasterState &state, const FragmentPlanes &planes) {
    FillLanes lanes{&planes, state.depthTest, nullptr, 0, {}, {}};
    if (const Texture *texture = state.texture) {
        lanes.texels = reinterpret_cast<const int *>(texture->texels.data());
        lanes.texelRowStride = texture->width;
        lanes.columns = MakeAxis(texture->width, texture->repeatS);
        lanes.rows = MakeAxis(texture->height, texture->repeatT);
    }
    return lanes;
}

// Shades the pixels px..px + 7 of one row that `covered` selects (lanes
// all ones or all zeros): depth test first, then the colour. `depthRow`
// and `colorRow` point at the row's first pixel.
FRUSTUM_AVX2_INLINE void ShadeGroup(const FillLanes &lanes, float *depthRow, uint8_t *colorRow,
                                    int px, __m256 y, __m256i covered) {
    const __m256i laneNumbers = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256 x = _mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(px), laneNumbers));
    __m256i pass = covered;
    if (lanes.depthTest) {
        const __m256 z = At(lanes.planes->z, x, y);
        const __m256 stored = _mm256_maskload_ps(depthRow + px, covered);
        const __m256 nearer = _mm256_cmp_ps(z, stored, _CMP_LT_OQ);
        pass = _mm256_and_si256(covered, _mm256_castps_si256(nearer));
        if (_mm256_testz_si256(pass, pass)) return;
        _mm256_maskstore_ps(depthRow + px, pass, z);
    }
    __m256 rgba[4];
    for (int c = 0; c < 4; ++c)
        rgba[c] = At(lanes.planes->color[c], x, y);
    if (lanes.texels != nullptr) {
        const __m256i columns = TexelIndices(At(lanes.planes->s, x, y), lanes.columns);
        const __m256i rows = TexelIndices(At(lanes.planes->t, x, y), lanes.rows);
        const __m256i offsets = _mm256_add_epi32(
            _mm256_mullo_epi32(rows, _mm256_set1_epi32(lanes.texelRowStride)), columns);
        const __m256i texels = FetchTexels(lanes.texels, offsets);
        rgba[0] = _mm256_mul_ps(rgba[0], TexelChannel(texels, 0));
        rgba[1] = _mm256_mul_ps(rgba[1], TexelChannel(texels, 8));
        rgba[2] = _mm256_mul_ps(rgba[2], TexelChannel(texels, 16));
        rgba[3] = _mm256_mul_ps(rgba[3], TexelChannel(texels, 24));
    }
    const __m256i packed = _mm256_or_si256(
        _mm256_or_si256(ChannelBytes(rgba[0]), _mm256_slli_epi32(ChannelBytes(rgba[1]), 8)),
        _mm256_or_si256(_mm256_slli_epi32(ChannelBytes(rgba[2]), 16),
                        _mm256_slli_epi32(ChannelBytes(rgba[3]), 24)));
    _mm256_maskstore_epi32(reinterpret_cast<int *>(colorRow + static_cast<size_t>(px) * 4), pass,
                           packed);
}

}  // namespace
}  // namespace frustum

#endif
