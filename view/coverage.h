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

// floor(n / d) for d > 0, and the remainder in 0..d - 1: a floating-point
// estimate, corrected exactly. Numerators here stay below 2^60, so the
// estimate is off by a step or two at most.
struct FloorQuotient {
    int64_t quotient, remainder;
};

FRUSTUM_INLINE FloorQuotient DivideFloor(int64_t n, int64_t d) {
    int64_t q = static_cast<int64_t>(std::floor(static_cast<double>(n) / static_cast<double>(d)));
    int64_t r = n - q * d;
    while (r < 0) {
        --q;
        r += d;
    }
    while (r >= d) {
        ++q;
        r -= d;
    }
    return {q, r};
}

// floor(n / d) as n moves by the same step on every row: one addition and
// one comparison per row instead of a division.
struct SteppedQuotient {
    FloorQuotient value, step;
    int64_t divisor;

    SteppedQuotient() = default;
    SteppedQuotient(int64_t numerator, int64_t numeratorStep, int64_t d)
        : value(DivideFloor(numerator, d)), step(DivideFloor(numeratorStep, d)), divisor(d) {}
    FRUSTUM_INLINE void Advance() {
        value.quotient += step.quotient;
        value.remainder += step.remainder;
        if (value.remainder >= divisor) {
            value.remainder -= divisor;
            ++value.quotient;
        }
    }
};

// The pixels whose centres a polygon may cover: the frame's pixels inside
// the bounding box of its snapped corners (minX..maxX, minY..maxY).
struct CoveredBox {
    int64_t minX, maxX, minY, maxY;
    int firstX, lastX, firstY, lastY;
    bool Empty() const { return firstX > lastX || firstY > lastY; }
};

// Rows first..last (counted from the top) of the frame: a fill writes
// only there, so that threads can fill bands of one frame side by side.
struct RowBand {
    int first, last;
};

inline CoveredBox CoveredBoundingBox(const SnappedPolygon &p, int width, RowBand rows) {
    CoveredBox box{p.x[0], p.x[0], p.y[0], p.y[0], 0, 0, 0, 0};
    for (int i = 1; i < p.count; ++i) {
        box.minX = std::min(box.minX, p.x[i]);
        box.maxX = std::max(box.maxX, p.x[i]);
        box.minY = std::min(box.minY, p.y[i]);
        box.maxY = std::max(box.maxY, p.y[i]);
    }
    // Pixel centres sit at multiples of kSubpixelOne; round inwards.
    box.firstX = static_cast<int>(std::max<int64_t>(0, -((-box.minX) >> kSubpixelBits)));
    box.lastX = static_cast<int>(std::min<int64_t>(width - 1, box.maxX >> kSubpixelBits));
    box.firstY = static_cast<int>(std::max<int64_t>(rows.first, -((-box.minY) >> kSubpixelBits)));
    box.lastY = static_cast<int>(std::min<int64_t>(rows.last, box.maxY >> kSubpixelBits));
    return box;
}

// Calls visitRun(py, first, last) for every row py of `rows` in a frame
// `width` pixels wide on which the polygon covers pixel centres, with the
// covered run first..last (a convex polygon covers one run per row). The
// corners must be ordered with positive SnappedArea2.
template <class VisitRun>
FRUSTUM_INLINE void ForEachCoveredRun(const SnappedPolygon &p, int width, RowBand rows,
                                      VisitRun &&visitRun) {
    const CoveredBox box = CoveredBoundingBox(p, width, rows);
    if (box.Empty()) return;
    const int64_t firstX = box.firstX, lastX = box.lastX, firstY = box.firstY, lastY = box.lastY;

    // Edge i runs from corner i to corner i+1; inside is where its edge
    // function v is positive. A centre exactly on an edge counts for left
    // edges, and for top edges, as GL's lower-left origin sees them
    // (bottom edges in this top-down frame). Along a row v changes by s
    // per pixel, from row to row by t. Pixel k of a row (counted from
    // firstX) is inside where v + k s > 0: for an edge that rises (s > 0)
    // from k = floor(-v / s) + 1 on, for one that falls up to
    // k = floor((v - 1) / -s); a level edge (s = 0) takes the whole row or
    // none of it.
    SteppedQuotient rising[4], falling[4];
    int64_t level[4], levelStep[4];
    int risingCount = 0, fallingCount = 0, levelCount = 0;
    for (int i = 0; i < p.count; ++i) {
        const int j = (i + 1) % p.count;
        const int64_t dx = p.x[j] - p.x[i];
        const int64_t dy = p.y[j] - p.y[i];
        const bool tieInside = dy < 0 || (dy == 0 && dx < 0);
        const int64_t s = -dy * kSubpixelOne;
        const int64_t t = dx * kSubpixelOne;
        const int64_t v = dx * (firstY * kSubpixelOne - p.y[i]) -
                          dy * (firstX * kSubpixelOne - p.x[i]) + (tieInside ? 1 : 0);
        if (s > 0) {
            rising[risingCount++] = SteppedQuotient(-v, -t, s);
        } else if (s < 0) {
            falling[fallingCount++] = SteppedQuotient(v - 1, t, -s);
        } else {
            level[levelCount] = v;
            levelStep[levelCount++] = t;
        }
    }
    const int64_t span = lastX - firstX + 1;
    for (int64_t py = firstY; py <= lastY; ++py) {
        int64_t first = 0, last = span - 1;
        for (int i = 0; i < risingCount; ++i) {
            first = std::max(first, rising[i].value.quotient + 1);
            rising[i].Advance();
        }
        for (int i = 0; i < fallingCount; ++i) {
            last = std::min(last, falling[i].value.quotient);
            falling[i].Advance();
        }
        for (int i = 0; i < levelCount; ++i) {
            if (level[i] <= 0) last = -1;
            level[i] += levelStep[i];
        }
        if (first <= last) {
            visitRun(static_cast<int>(py), static_cast<int>(firstX + first),
                     static_cast<int>(firstX + last));
        }
    }
}

}  // namespace frustum

#endif
