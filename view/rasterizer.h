// Triangles and lines in window coordinates onto a frame buffer. Window
// coordinates here run top-down (y = 0 is the top edge of the frame, as
// the buffers are stored); the renderer flips GL's y on the way in.
//
// Corners are snapped to 1/256 pixel and pixel centres tested with exact
// integer edge functions; pixels on a shared edge belong to exactly one of
// the two triangles. Attributes (depth, colour, texture coordinates) are
// planes through the unsnapped corners, evaluated at pixel centres.
#ifndef FRUSTUM_RASTERIZER_H
#define FRUSTUM_RASTERIZER_H

#include <cstdint>

#include "frame_buffer.h"
#include "texture.h"

namespace frustum {

struct WindowVertex {
    float x, y, z;  // z in [0, 1]
    float color[4];
    float s, t;
};

struct RasterState {
    bool depthTest = false;
    const Texture *texture = nullptr;  // set when texturing applies
    bool cullEnabled = false;
    bool cullFront = false;  // which face culling removes
    bool frontCcw = true;    // counter-clockwise in GL's (y-up) view is the front
};

// A corner with its position snapped to the subpixel grid, made once for
// all the triangles that share it.
struct RasterCorner {
    WindowVertex window;
    bool snappable;  // false for a position too far out (or NaN): its triangles are dropped
    int64_t x, y;    // snapped position, when snappable
};
RasterCorner MakeRasterCorner(const WindowVertex &v);

// Corners should be within a few frame sizes of the frame (the clipper
// sees to that); triangles with a corner that is not snappable are dropped.
void DrawTriangle(FrameBuffer &frame, const RasterState &state, const RasterCorner &a,
                  const RasterCorner &b, const RasterCorner &c);
// A one-pixel-wide line with the diamond-exit rule: the first end's pixel
// is drawn, the last end's is not.
void DrawLine(FrameBuffer &frame, const RasterState &state, const WindowVertex &a,
              const WindowVertex &b);

}  // namespace frustum

#endif
