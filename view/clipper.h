// Clipping of triangles and lines in clip space (before the division by
// w) against the six planes of the view volume. Clipping at the sides too
// (rather than leaving them to the rasterizer) keeps window coordinates
// within the frame for the fixed-point rasterizer, and puts the new
// corners exactly where GL puts them, so shared edges break ties alike.
#ifndef FRUSTUM_CLIPPER_H
#define FRUSTUM_CLIPPER_H

namespace frustum {

struct ClipVertex {
    float position[4];  // clip coordinates x, y, z, w
    float color[4];
    float s, t;
};

// The view-volume planes v lies outside of, one bit each, and
// kNotFinite when a coordinate is not finite. Zero for a vertex inside.
constexpr unsigned kNotFinite = 1u << 7;
unsigned OutsideMask(const ClipVertex &v);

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
