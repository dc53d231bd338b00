// Which pixel centres a convex polygon of snapped corners covers, with the
// tie rule that gives a pixel on a shared edge to exactly one side.
#ifndef FRUSTUM_COVERAGE_H
#define FRUSTUM_COVERAGE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#if defined(__x86_64__) && defined(__SSE__)
#include <xmmintrin.h>
#endif

// The per-pixel helpers are forced inline into the one loop that uses
// them, so that it is compiled as a whole for the processor it runs on.
#if defined(__GNUC__) || defined(__clang__)
#define FRUSTUM_INLINE inline __attribute__((always_inline))
#define FRUSTUM_LAMBDA_INLINE __attribute__((always_inline))
#else
#define FRUSTUM_INLINE inline
#define FRUSTUM_LAMBDA_INLINE
#endif

namespace frustum {

constexpr int kSubpixelBits = 8;
constexpr int kSubpixelOne = 1 << kSubpixelBits;

// Window coordinates beyond this are refused before snapping: clipped
// geometry stays within a hair of the frame, so only rounding accidents on
// nearly degenerate input get here, and they are dropped.
constexpr float kMaxWindowCoordinate = 1 << 20;

inline bool SnappableCoordinate(float v) {
    return v > -kMaxWindowCoordinate && v < kMaxWindowCoordinate;  // false for NaN
}

// Window coordinate to fixed point, the pixel centre moved to the integer
// grid. Callers check SnappableCoordinate first.
inline int64_t SnapToSubpixel(float windowCoordinate) {
    const float scaled = (windowCoordinate - 0.5f) * kSubpixelOne;
#if defined(__x86_64__) && defined(__SSE__)
    return _mm_cvtss_si64(_mm_set_ss(scaled));  // lrintf's rounding without the call
#else
    return static_cast<int64_t>(std::lrintf(scaled));
#endif
}

struct SnappedPolygon {
    int count;  // 3 or 4 corners
    int64_t x[4], y[4];
};

// Twice the signed area of the polygon in the top-down frame.
inline int64_t SnappedArea2(const SnappedPolygon &p) {
    int64_t sum = 0;
    for (int i = 0; i < p.count; ++i) {
        const int j = (i + 1) % p.count;
        sum += p.x[i] * p.y[j] - p.x[j] * p.y[i];
    }
    return sum;
}

// The smallest k in 0..limit - 1 with v + k * s > 0, for v <= 0 < s, or
// limit when there is none: an estimate from the reciprocal of s (a
// division would cost more than the rest of a small triangle's row),
// corrected exactly. Stopping at limit bounds the correction however far
// off the row the edge crosses.
FRUSTUM_INLINE int64_t FirstPositiveStep(int64_t v, int64_t s, double inverseS, int64_t limit) {
    const double estimate = static_cast<double>(-v) * inverseS;
    int64_t k = estimate < static_cast<double>(limit) ? static_cast<int64_t>(estimate) + 1 : limit;
    while (k > 0 && v + (k - 1) * s > 0)
        --k;
    while (k < limit && v + k * s <= 0)
        ++k;
    return k;
}

// Calls visitRun(py, first, last) for every row py of the width x height
// frame on which the polygon covers pixel centres, with the covered run
// first..last (a convex polygon covers one run per row). The corners must
// be ordered with positive SnappedArea2.
template <class VisitRun>
FRUSTUM_INLINE void ForEachCoveredRun(const SnappedPolygon &p, int width, int height,
                                      VisitRun &&visitRun) {
    int64_t minX = p.x[0], maxX = p.x[0], minY = p.y[0], maxY = p.y[0];
    for (int i = 1; i < p.count; ++i) {
        minX = std::min(minX, p.x[i]);
        maxX = std::max(maxX, p.x[i]);
        minY = std::min(minY, p.y[i]);
        maxY = std::max(maxY, p.y[i]);
    }
    // Pixel centres sit at multiples of kSubpixelOne; round inwards.
    const int64_t firstX = std::max<int64_t>(0, -((-minX) >> kSubpixelBits));
    const int64_t lastX = std::min<int64_t>(width - 1, maxX >> kSubpixelBits);
    const int64_t firstY = std::max<int64_t>(0, -((-minY) >> kSubpixelBits));
    const int64_t lastY = std::min<int64_t>(height - 1, maxY >> kSubpixelBits);
    if (firstX > lastX || firstY > lastY) return;

    // Edge i runs from corner i to corner i+1; inside is where its edge
    // function is positive. A centre exactly on an edge counts for left
    // edges, and for top edges, as GL's lower-left origin sees them
    // (bottom edges in this top-down frame).
    int64_t rowValue[4], stepX[4], stepY[4];
    double inverseStepX[4];
    for (int i = 0; i < p.count; ++i) {
        const int j = (i + 1) % p.count;
        const int64_t dx = p.x[j] - p.x[i];
        const int64_t dy = p.y[j] - p.y[i];
        const bool tieInside = dy < 0 || (dy == 0 && dx < 0);
        stepX[i] = -dy * kSubpixelOne;
        stepY[i] = dx * kSubpixelOne;
        inverseStepX[i] = dy != 0 ? 1.0 / static_cast<double>(dy < 0 ? stepX[i] : -stepX[i]) : 0;
        rowValue[i] = dx * (firstY * kSubpixelOne - p.y[i]) -
                      dy * (firstX * kSubpixelOne - p.x[i]) + (tieInside ? 1 : 0);
    }
    // Runs are found as offsets from firstX, in 0..span - 1.
    const int64_t span = lastX - firstX + 1;
    for (int64_t py = firstY; py <= lastY; ++py) {
        // The row's run of covered centres, from each edge's crossing. An
        // edge whose value v rises by s > 0 per pixel turns positive at
        // step FirstPositiveStep(v, s); one that falls (s < 0) stays
        // positive until -(v + k s) + 1 turns positive.
        int64_t first = 0, last = span - 1;
        for (int i = 0; i < p.count; ++i) {
            const int64_t v = rowValue[i], s = stepX[i];
            if (s > 0) {
                if (v <= 0) first = std::max(first, FirstPositiveStep(v, s, inverseStepX[i], span));
            } else if (v <= 0) {
                last = -1;  // never positive on this row
            } else if (s < 0) {
                last = std::min(last, FirstPositiveStep(1 - v, -s, inverseStepX[i], span) - 1);
            }
            rowValue[i] += stepY[i];
        }
        if (first <= last) {
            visitRun(static_cast<int>(py), static_cast<int>(firstX + first),
                     static_cast<int>(firstX + last));
        }
    }
}

}  // namespace frustum

#endif
