// Filtered zoom: resamples a whole image to another size with a separable
// filter, horizontally first and then vertically. Tcl-free.
//
// The arithmetic is fixed: output index i sits at source position i / scale
// (no centring offset), a reduction stretches the filter by 1/scale and
// scales its height by scale, source indices wrap around the image, the
// weights are not normalised, and each pass clamps its sums to 0..255 and
// truncates them to whole bytes.
#ifndef VELK_ZOOM_KERNEL_H
#define VELK_ZOOM_KERNEL_H

#include <cstddef>
#include <vector>

#include "pixels.h"

namespace velk {

struct ZoomFilter {
    const char *name;
    double support;
    double (*value)(double t);
};

// The filters, in the order in which names are searched and listed.
constexpr int zoomFilterCount = 7;
extern const ZoomFilter zoomFilters[zoomFilterCount];

// The filter of that exact name (case matters), or null.
const ZoomFilter *FindZoomFilter(const char *name);

// The filter used when a command names none.
const ZoomFilter &DefaultZoomFilter();

// Contribution lists of one axis: output index i takes the taps
// first[i] .. first[i + 1] - 1, in order. A tap has a source position
// (before wrapping; consecutive taps of one output lie within the filter's
// width), its source index (the position wrapped into the image) and its
// weight. Taps of weight 0 are left out: they add nothing to any sum.
struct AxisContributions {
    std::vector<size_t> first;
    std::vector<long long> position;
    std::vector<int> source;
    std::vector<double> weight;
};

// The contributions for resampling oldSize positions to newSize (both > 0).
// May throw std::bad_alloc.
AxisContributions ComputeContributions(int newSize, int oldSize, const ZoomFilter &filter);

// Resamples all of src (any layout, width and height > 0) into dst, a
// packed RGB block whose size is the target size (width and height > 0).
// Allocates its working image; may throw std::bad_alloc.
void ZoomImage(const PixelBlock &src, const PixelBlock &dst, const ZoomFilter &filter);

}  // namespace velk

#endif
