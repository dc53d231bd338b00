// Hair strands that follow a flow: seeded noise smeared along the flow's
// stream lines (line integral convolution), so every style, a beard or a
// moustache gets strands by naming the direction its hair lies in.
#ifndef FACEPACK_TEXTURES_STRANDS_H
#define FACEPACK_TEXTURES_STRANDS_H

#include <functional>

#include "textures_paint.h"

namespace facepack::strands {

// The direction hair lies in at a texel position (need not be unit
// length; its sign does not matter).
struct Direction {
    double dx, dy;
};
using Flow = std::function<Direction(double column, double row)>;

// Strand brightness 0..1 (about 0.5 on average, contrast kept) along the
// flow: noise of the given grain (texels across a strand) smeared over
// `length` texels each way. Columns wrap across the seam.
paint::Coverage Strands(const Flow &flow, double grain, double length, uint32_t seed);

// Curls: small overlapping rings of hair on darker gaps, brightness 0..1
// (lit on their upper side). Columns wrap across the seam.
paint::Coverage Curls(double radius, uint32_t seed);

}  // namespace facepack::strands

#endif
