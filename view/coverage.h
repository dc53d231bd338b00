// Which pixel centres a convex polygon of snapped corners covers, with the
// tie rule that gives a pixel on a shared edge to exactly one side.
#ifndef FRUSTUM_COVERAGE_H
#define FRUSTUM_COVERAGE_H

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace frustum {

constexpr int kSubpixelBits = 8;
constexpr int kSubpixelOne = 1 << kSubpixelBits;

// Window coordinate to fixed point, the pixel centre moved to the integer
// grid. Callers keep coordinates finite and well inside the int range.
inline int64_t SnapToSubpixel(float windowCoordinate) {
    return static_cast<int64_t>(std::lrintf((windowCoordinate - 0.5f) * kSubpixelOne));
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

// Calls visit(px, py) for every pixel of the width x height frame whose
// centre the polygon covers. The corners must be ordered with positive
// SnappedArea2.
template <class Visit>
void ForEachCoveredPixel(const SnappedPolygon &p, int width, int height, Visit &&visit) {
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
    for (int i = 0; i < p.count; ++i) {
        const int j = (i + 1) % p.count;
        const int64_t dx = p.x[j] - p.x[i];
        const int64_t dy = p.y[j] - p.y[i];
        const bool tieInside = dy < 0 || (dy == 0 && dx < 0);
        stepX[i] = -dy * kSubpixelOne;
        stepY[i] = dx * kSubpixelOne;
        rowValue[i] = dx * (firstY * kSubpixelOne - p.y[i]) -
                      dy * (firstX * kSubpixelOne - p.x[i]) + (tieInside ? 1 : 0);
    }
    for (int64_t py = firstY; py <= lastY; ++py) {
        int64_t value[4];
        for (int i = 0; i < p.count; ++i)
            value[i] = rowValue[i];
        for (int i = p.count; i < 4; ++i)
            value[i] = 1;
        for (int64_t px = firstX; px <= lastX; ++px) {
            if (value[0] > 0 && value[1] > 0 && value[2] > 0 && value[3] > 0) {
                visit(static_cast<int>(px), static_cast<int>(py));
            }
            for (int i = 0; i < p.count; ++i)
                value[i] += stepX[i];
        }
        for (int i = 0; i < p.count; ++i)
            rowValue[i] += stepY[i];
    }
}

}  // namespace frustum

#endif
