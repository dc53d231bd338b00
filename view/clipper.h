// Clipping of triangles and lines in clip space (before the division by
// w): exactly against the near and far planes, and against a guard band
// some frames wide at the sides, which keeps window coordinates small
// enough for the fixed-point rasterizer without moving any visible edge.
#ifndef FRUSTUM_CLIPPER_H
#define FRUSTUM_CLIPPER_H

namespace frustum {

struct ClipVertex {
    float position[4];  // clip coordinates x, y, z, w
    float color[4];
    float s, t;
};

// A triangle gains at most one corner per plane.
constexpr int kMaxClippedCorners = 3 + 7;

// Clips the triangle in polygon[0..2] and leaves the visible part as a
// convex polygon in polygon[]; returns its corner count (0 when nothing is
// left). A corner with a coordinate that is not finite drops the triangle.
int ClipTriangle(ClipVertex polygon[kMaxClippedCorners]);

// Clips the segment in place; false when nothing is left.
bool ClipLine(ClipVertex &a, ClipVertex &b);

}  // namespace frustum

#endif
