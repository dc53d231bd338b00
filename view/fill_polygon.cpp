#include "coverage.h"
#include "fragment.h"

namespace frustum {

// The per-pixel loop. Attributes are evaluated with fused multiply-adds,
// as GL implementations on current processors do; where the processor has
// them this runs as instructions, elsewhere through the library's exact
// fmaf, with the same result.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target_clones("fma", "default")))
#endif
void FillPolygon(FrameBuffer &frame, const RasterState &state, const SnappedPolygon &polygon,
                 const FragmentPlanes &planes) {
    ForEachCoveredPixel(polygon, frame.width, frame.height,
                        [&](int px, int py)
                            FRUSTUM_LAMBDA_INLINE { ShadeFragment(frame, state, planes, px, py); });
}

}  // namespace frustum
