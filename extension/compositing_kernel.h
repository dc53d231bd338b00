// Pixel compositing over plain pixel blocks: masked blending, per-channel
// minimum and maximum, a weighted mix of three images and a similarity
// score. Results depend on red, green and blue only.
//
// Every block passed to one call has the same width and height (callers
// check); the output block's memory is distinct from the inputs'. Any
// pixelSize, pitch and channel offsets work. When every block has the
// layout Tk hands out (pixelSize 4, offsets 0, 1, 2) a row fast path takes
// all four bytes of each pixel: it reads the fourth byte of the inputs
// without letting it change a result, and overwrites that byte in the
// output. Bytes between rows are never touched.
#ifndef VELK_COMPOSITING_KERNEL_H
#define VELK_COMPOSITING_KERNEL_H

#include "pixels.h"

namespace velk {

// The width x height rectangle of `block` whose top-left pixel is (x, y),
// as a block of its own (same pitch and layout). The rectangle must lie
// within the block.
PixelBlock SubBlock(const PixelBlock &block, int x, int y, int width, int height);

// out = (dst * (255 - t) + src * t) / 255 per channel, in integers
// (rounding down), where t is the red channel of alpha at the same
// position: t = 0 keeps dst, t = 255 takes src.
void AlphaBlend(const PixelBlock &dst, const PixelBlock &src, const PixelBlock &alpha,
                const PixelBlock &out);

// out = the per-channel minimum (maximum) of a and b.
void MinimumOf(const PixelBlock &a, const PixelBlock &b, const PixelBlock &out);
void MaximumOf(const PixelBlock &a, const PixelBlock &b, const PixelBlock &out);

// Turns three nonnegative weights into fractions of their sum, each
// weight / sum in double precision. All weights 0 gives three zeros (a
// black blend). An infinite weight, or a sum beyond the double range,
// still gives finite fractions: infinite weights share the whole between
// them; huge finite ones are scaled down before summing.
void NormaliseWeights(const double weights[3], double fractions[3]);

// out = w[0] * image1 + w[1] * image2 + w[2] * image3 per channel, each
// product and sum rounded to double in that order, then truncated toward
// zero. The fractions are those of NormaliseWeights.
void Blend3(const double fractions[3], const PixelBlock &image1, const PixelBlock &image2,
            const PixelBlock &image3, const PixelBlock &out);

// The cosine of the angle between a and b taken as vectors of channel
// values: D / sqrt(A * B), A = sum a*a, B = sum b*b, D = sum a*b. In
// [0, 1]; exactly 1 for an image with itself; 0 when either image is all
// black or empty.
double Similarity(const PixelBlock &a, const PixelBlock &b);

}  // namespace velk

#endif
