#include "fill_polygon_kernels.h"

namespace frustum {

// Attributes are evaluated with fused multiply-adds, as GL implementations
// on current processors do; where the processor has them the portable loop
// runs them as instructions, elsewhere through the library's exact fmaf,
// with the same result.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target_clones("fma", "default")))
#endif
void FillPolygonPortable(FrameBuffer &frame, const RasterState &state,
                         const SnappedPolygon &polygon, const FragmentPlanes &planes,
                         RowBand rows) {
    ForEachCoveredRun(polygon, frame.width, rows,
                      [&](int py, int first, int last) FRUSTUM_LAMBDA_INLINE {
                          ShadeRun(frame, state, planes, py, first, last);
                      });
}

void FillPolygon(FrameBuffer &frame, const RasterState &state, const SnappedPolygon &polygon,
                 const FragmentPlanes &planes, RowBand rows) {
    static const bool eightPixels = EightPixelFillAvailable();
    if (eightPixels) {
        FillPolygonEightPixels(frame, state, polygon, planes, rows);
    } else {
        FillPolygonPortable(frame, state, polygon, planes, rows);
    }
}

}  // namespace frustum
