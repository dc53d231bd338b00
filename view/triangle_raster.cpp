/*
 * Prepares triangles for filling. It snaps each corner to the subpixel grid and drops triangles
 * that cannot be snapped, have zero area or are culled. It gives the rest one winding and builds a
 * linear plane per attribute, evaluated at pixel centres. MakeRasterCorner runs on each vertex
 * first; DrawTriangle then runs set-up and fills every row of the frame in one call.
 */
#include <cmath>
#include <utility>

#include "coverage.h"
#include "fragment.h"
#include "raster_batch.h"
#include "rasterizer.h"

namespace frustum {

namespace {

// The planes of every attribute through the three corners. The pixel
// centre (px + 0.5, py + 0.5) is where pixel (px, py) is evaluated.
FragmentPlanes TrianglePlanes(const WindowVertex &v0, const WindowVertex &v1,
                              const WindowVertex &v2) {
    const float dx01 = v0.x - v1.x, dy01 = v0.y - v1.y;
    const float dx20 = v2.x - v0.x, dy20 = v2.y - v0.y;
    // The reciprocal of the signed edge cross product; coincident or collinear corners make it
    // infinite, which the next line catches.
    float oneOverArea = 1.0f / (dx01 * dy20 - dx20 * dy01);
    if (!std::isfinite(oneOverArea)) oneOverArea = 0;  // a sliver: flat attributes
    // The origin is shifted half a pixel, so base + perX * px + perY * py is the value at the
    // centre of pixel (px, py).
    const float x0 = v0.x - 0.5f, y0 = v0.y - 0.5f;
    auto plane = [&](float a0, float a1, float a2) {
        const float da01 = a0 - a1, da20 = a2 - a0;
        AttributePlane p;
        p.perX = (da01 * dy20 - dy01 * da20) * oneOverArea;
        p.perY = (dx01 * da20 - da01 * dx20) * oneOverArea;
        p.base = a0 - (p.perX * x0 + p.perY * y0);
        return p;
    };
    FragmentPlanes planes;
    planes.z = plane(v0.z, v1.z, v2.z);
    for (int c = 0; c < 4; ++c)
        planes.color[c] = plane(v0.color[c], v1.color[c], v2.color[c]);
    planes.s = plane(v0.s, v1.s, v2.s);
    planes.t = plane(v0.t, v1.t, v2.t);
    return planes;
}

}  // namespace

RasterCorner MakeRasterCorner(const WindowVertex &v) {
    // A corner that cannot be snapped keeps x and y at zero, and SetUpTriangle refuses any
    // triangle that uses it.
    RasterCorner corner{v, SnappableCoordinate(v.x) && SnappableCoordinate(v.y), 0, 0};
    if (corner.snappable) {
        corner.x = SnapToSubpixel(v.x);
        corner.y = SnapToSubpixel(v.y);
    }
    return corner;
}

bool SetUpTriangle(const RasterState &state, const RasterCorner &a, const RasterCorner &b,
                   const RasterCorner &c, TriangleJob &job) {
    if (!a.snappable || !b.snappable || !c.snappable) return false;
    SnappedPolygon &corners = job.polygon;
    corners = {3, {a.x, b.x, c.x, 0}, {a.y, b.y, c.y, 0}};
    const int64_t area2 = SnappedArea2(corners);
    if (area2 == 0) return false;
    if (state.cullEnabled) {
        // y runs down here, so a negative area is counter-clockwise in GL.
        const bool counterClockwise = area2 < 0;
        const bool front = counterClockwise == state.frontCcw;
        if (front == state.cullFront) return false;
    }
    // Swapping corners 1 and 2 turns the area positive, so the filler always sees one winding. The
    // planes come from the window vertices, which do not depend on corner order.
    if (area2 < 0) {
        std::swap(corners.x[1], corners.x[2]);
        std::swap(corners.y[1], corners.y[2]);
    }
    job.planes = TrianglePlanes(a.window, b.window, c.window);
    return true;
}

void DrawTriangle(FrameBuffer &frame, const RasterState &state, const RasterCorner &a,
                  const RasterCorner &b, const RasterCorner &c) {
    TriangleJob job;
    if (SetUpTriangle(state, a, b, c, job)) {
        FillPolygon(frame, state, job.polygon, job.planes, AllRows(frame));
    }
}

}  // namespace frustum
