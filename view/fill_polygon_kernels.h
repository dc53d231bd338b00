// The two forms of the per-pixel loop behind FillPolygon: the portable one
// and one that shades eight pixels at a time with AVX2 and FMA. They write
// the same bytes; FillPolygon runs the faster one where the processor has
// it, and the tests hold the two to each other.
#ifndef FRUSTUM_FILL_POLYGON_KERNELS_H
#define FRUSTUM_FILL_POLYGON_KERNELS_H

#include "fragment.h"

namespace frustum {

void FillPolygonPortable(FrameBuffer &frame, const RasterState &state,
                         const SnappedPolygon &polygon, const FragmentPlanes &planes, RowBand rows);

// Whether this build has the eight-pixel loop and this processor runs it.
bool EightPixelFillAvailable();
// Call only when EightPixelFillAvailable().
void FillPolygonEightPixels(FrameBuffer &frame, const RasterState &state,
                            const SnappedPolygon &polygon, const FragmentPlanes &planes,
                            RowBand rows);

}  // namespace frustum

#endif
