// Pixel blocks as the kernels see them: plain memory, no Tcl or Tk. A
// block has the layout of a Tk photo block, so a command passes Tk's
// pixels straight through without copying them.
#ifndef VELK_PIXELS_H
#define VELK_PIXELS_H

#include <cstddef>
#include <cstdint>

namespace velk {

// The pixel at column x, row y (row 0 at the top), channel c (0 red,
// 1 green, 2 blue) is pixels[y * pitch + x * pixelSize + offset[c]].
struct PixelBlock {
    unsigned char *pixels;
    int width;
    int height;
    int pitch;
    int pixelSize;
    int offset[3];
};

inline unsigned char *PixelAt(const PixelBlock &block, int x, int y) {
    return block.pixels + static_cast<std::ptrdiff_t>(y) * block.pitch +
           static_cast<std::ptrdiff_t>(x) * block.pixelSize;
}

// A result buffer of packed RGB pixels (pixelSize 3, offsets 0, 1, 2),
// the form every command puts back into a photo.
inline PixelBlock RgbBlock(unsigned char *pixels, int width, int height) {
    return PixelBlock{pixels, width, height, width * 3, 3, {0, 1, 2}};
}

}  // namespace velk

#endif
