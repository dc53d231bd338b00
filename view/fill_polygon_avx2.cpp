// The per-pixel loop eight pixels at a time, with AVX2 and FMA: the runs
// ForEachCoveredRun finds, cut into groups of eight pixels whose work is
// in shade_lanes_avx2.h.
//
// Only this file is compiled for AVX2, function by function; FillPolygon
// calls it only after asking the processor.
#include "fill_polygon_kernels.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define FRUSTUM_EIGHT_PIXEL_FILL 1
#include "shade_lanes_avx2.h"
#endif

namespace frustum {

#if FRUSTUM_EIGHT_PIXEL_FILL

namespace {

FRUSTUM_AVX2_INLINE float *DepthRow(FrameBuffer &frame, int py) {
    return frame.depth.data() + frame.IndexFromTop(0, py);
}

FRUSTUM_AVX2_INLINE uint8_t *ColorRow(FrameBuffer &frame, int py) {
    return frame.color.data() + frame.IndexFromTop(0, py) * 4;
}

// Shades pixels first..last of row py (counted from the top), as ShadeRun.
FRUSTUM_AVX2_INLINE void ShadeRunEightPixels(FrameBuffer &frame, const FillLanes &lanes, int py,
                                             int first, int last) {
    const __m256i laneNumbers = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256 y = _mm256_set1_ps(static_cast<float>(py));
    float *depthRow = DepthRow(frame, py);
    uint8_t *colorRow = ColorRow(frame, py);
    for (int px = first; px <= last; px += 8) {
        const __m256i inRun = _mm256_cmpgt_epi32(_mm256_set1_epi32(last - px + 1), laneNumbers);
        ShadeGroup(lanes, depthRow, colorRow, px, y, inRun);
    }
}

struct CoveredRun {
    int py, first, last;
};

FRUSTUM_AVX2 void ShadeRuns(FrameBuffer &frame, const FillLanes &lanes, const CoveredRun *runs,
                            int count) {
    for (int i = 0; i < count; ++i)
        ShadeRunEightPixels(frame, lanes, runs[i].py, runs[i].first, runs[i].last);
}

}  // namespace

bool EightPixelFillAvailable() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}

FRUSTUM_AVX2 void FillPolygonEightPixels(FrameBuffer &frame, const RasterState &state,
                                         const SnappedPolygon &polygon,
                                         const FragmentPlanes &planes, RowBand rows) {
    const FillLanes lanes = MakeFillLanes(state, planes);
    // The run finder is plain code, so it hands runs over in blocks.
    constexpr int kRunBlock = 32;
    CoveredRun runs[kRunBlock];
    int count = 0;
    ForEachCoveredRun(polygon, frame.width, rows, [&](int py, int first, int last) {
        runs[count++] = {py, first, last};
        if (count == kRunBlock) {
            ShadeRuns(frame, lanes, runs, count);
            count = 0;
        }
    });
    ShadeRuns(frame, lanes, runs, count);
}

#else

bool EightPixelFillAvailable() {
    return false;
}

void FillPolygonEightPixels(FrameBuffer &frame, const RasterState &state,
                            const SnappedPolygon &polygon, const FragmentPlanes &planes,
                            RowBand rows) {
    FillPolygonPortable(frame, state, polygon, planes, rows);
}

#endif

}  // namespace frustum
