#include <cmath>
#include <utility>

#include "coverage.h"
#include "fragment.h"
#include "rasterizer.h"

namespace frustum {

namespace {

float Sign(float v) {
    return v < 0 ? -1.0f : 1.0f;
}
float Fraction(float v) {
    return v - std::floor(v);
}

// The diamond-exit decision for the ends of a line along its major axis.
// `major`/`minor` are the ends' coordinates, `dMajor`/`dMinor` the start
// minus the end, `slope` dMinor/dMajor. Lines steeper than 45 degrees also
// draw their end pixel when the line leaves it exactly at its corner.
struct EndDecision {
    bool drawStart, drawEnd;      // what the diamond-exit rule wants
    bool coversStart, coversEnd;  // what the plain quad would give
};

EndDecision DecideEnds(float startMajor, float startMinor, float endMajor, float endMinor,
                       float dMajor, float dMinor, float slope, bool endCrossingFromZero) {
    const float startMajorDiff = startMajor - std::floor(startMajor) - 0.5f;
    const float startMinorDiff = startMinor - std::floor(startMinor) - 0.5f;
    const float endMajorDiff = endMajor - std::floor(endMajor) - 0.5f;
    float endMinorDiff = endMinor - std::floor(endMinor) - 0.5f;
    if (endMinorDiff == -0.5f && dMinor < 0) endMinorDiff = 0.5f;

    EndDecision d;
    if (std::fabs(startMajorDiff) + std::fabs(startMinorDiff) < 0.5f) {
        d.drawStart = true;  // starts inside its pixel's diamond
    } else if (Sign(startMajorDiff) == Sign(-dMajor)) {
        d.drawStart = false;
    } else if (Sign(-startMinorDiff) != Sign(dMinor)) {
        d.drawStart = true;
    } else {
        const float crossing = Fraction(startMinor) + startMajorDiff * slope;
        d.drawStart = crossing < 1.0f && crossing > 0.0f;
    }
    if (std::fabs(endMajorDiff) + std::fabs(endMinorDiff) < 0.5f) {
        d.drawEnd = false;  // ends inside its pixel's diamond
    } else if (Sign(endMajorDiff) != Sign(-dMajor)) {
        d.drawEnd = false;
    } else if (Sign(-endMinorDiff) == Sign(dMinor)) {
        d.drawEnd = true;
    } else {
        const float crossing = Fraction(endMinor) + endMajorDiff * slope;
        d.drawEnd = crossing < 1.0f && (crossing > 0.0f || (endCrossingFromZero && crossing == 0));
    }
    d.coversStart = Sign(-startMajorDiff) != Sign(dMajor);
    d.coversEnd = Sign(endMajorDiff) == Sign(-dMajor) || endMajorDiff == 0;
    return d;
}

}  // namespace

void DrawLine(FrameBuffer &frame, const RasterState &state, const WindowVertex &a,
              const WindowVertex &b) {
    for (const WindowVertex *v : {&a, &b}) {
        if (!SnappableCoordinate(v->x) || !SnappableCoordinate(v->y)) return;
    }
    const float dx = a.x - b.x, dy = a.y - b.y;
    const float lengthSquared = dx * dx + dy * dy;
    if (!(lengthSquared > 0)) return;

    // The line becomes a one pixel wide parallelogram along its major axis.
    // Where the diamond-exit rule wants an end pixel that the plain
    // parallelogram would not give, or the other way round, that end moves
    // to its pixel's edge on the side the line comes from.
    const bool xMajor = std::fabs(dx) >= std::fabs(dy);
    const float aMajor = xMajor ? a.x : a.y, aMinor = xMajor ? a.y : a.x;
    const float bMajor = xMajor ? b.x : b.y, bMinor = xMajor ? b.y : b.x;
    const float dMajor = xMajor ? dx : dy, dMinor = xMajor ? dy : dx;
    const float slope = dMinor / dMajor;
    const EndDecision ends =
        DecideEnds(aMajor, aMinor, bMajor, bMinor, dMajor, dMinor, slope, !xMajor);
    const float travel = dMajor < 0 ? 1.0f : -1.0f;  // direction from a to b
    const float aShift = aMajor - std::floor(aMajor) - 0.5f;
    const float bShift = bMajor - std::floor(bMajor) - 0.5f;
    const float aOffset = ends.coversStart != ends.drawStart ? -aShift - 0.5f * travel : 0.0f;
    const float bOffset = ends.coversEnd != ends.drawEnd ? -bShift - 0.5f * travel : 0.0f;

    const int64_t halfWidth = kSubpixelOne / 2;
    const int64_t major0 = SnapToSubpixel(aMajor + aOffset);
    const int64_t major1 = SnapToSubpixel(bMajor + bOffset);
    const int64_t minor0 = SnapToSubpixel(aMinor + aOffset * slope);
    const int64_t minor1 = SnapToSubpixel(bMinor + bOffset * slope);
    SnappedPolygon quad{4, {}, {}};
    const int64_t majors[4] = {major0, major1, major1, major0};
    const int64_t minors[4] = {minor0 - halfWidth, minor1 - halfWidth, minor1 + halfWidth,
                               minor0 + halfWidth};
    for (int i = 0; i < 4; ++i) {
        quad.x[i] = xMajor ? majors[i] : minors[i];
        quad.y[i] = xMajor ? minors[i] : majors[i];
    }
    const int64_t area2 = SnappedArea2(quad);
    if (area2 == 0) return;
    if (area2 < 0) {
        std::swap(quad.x[1], quad.x[3]);
        std::swap(quad.y[1], quad.y[3]);
    }

    // Attributes vary along the line only: the projection of the pixel
    // centre onto the line from the first end.
    const float oneOverLengthSquared = 1.0f / lengthSquared;
    const float x0 = a.x - 0.5f, y0 = a.y - 0.5f;
    auto plane = [&](float va, float vb) {
        const float delta = va - vb;
        AttributePlane p;
        p.perX = delta * dx * oneOverLengthSquared;
        p.perY = delta * dy * oneOverLengthSquared;
        p.base = va - (p.perX * x0 + p.perY * y0);
        return p;
    };
    FragmentPlanes planes;
    planes.z = plane(a.z, b.z);
    for (int c = 0; c < 4; ++c)
        planes.color[c] = plane(a.color[c], b.color[c]);
    planes.s = plane(a.s, b.s);
    planes.t = plane(a.t, b.t);
    FillPolygon(frame, state, quad, planes, AllRows(frame));
}

}  // namespace frustum
