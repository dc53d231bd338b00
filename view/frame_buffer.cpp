/*
 * Sizes, clears and reads back one frame's colour and depth buffers, which share a pixel order
 * with the bottom row first. Colour holds four bytes per pixel and depth holds one float per
 * pixel. Resize replaces both buffers' contents, while the clears only overwrite values in buffers
 * of the current size. Read copies a window rectangle out top row first and fills any part that
 * falls outside the frame with zeros.
 */
#include "frame_buffer.h"

#include <algorithm>
#include <cstring>

namespace frustum {

void FrameBuffer::Resize(int newWidth, int newHeight) {
    width = newWidth;
    height = newHeight;
    const size_t pixels = static_cast<size_t>(width) * height;
    color.assign(pixels * 4, 0);
    depth.assign(pixels, 1.0f);
}

// The four bytes are packed once and then copied whole into each pixel, so they land in R, G, B, A
// memory order on any byte order. The pixel count comes from the colour buffer's own size, not
// from width and height.
void FrameBuffer::ClearColor(const uint8_t rgba[4]) {
    uint32_t pattern;
    std::memcpy(&pattern, rgba, 4);
    uint8_t *bytes = color.data();
    const size_t pixels = color.size() / 4;
    for (size_t i = 0; i < pixels; ++i)
        std::memcpy(bytes + i * 4, &pattern, 4);
}

void FrameBuffer::ClearDepth(float value) {
    std::fill(depth.begin(), depth.end(), value);
}

void FrameBuffer::Read(int x, int y, int w, int h, uint8_t *rgba) const {
    if (w <= 0 || h <= 0 || rgba == nullptr) return;
    // Work in 64 bits so that no corner of the rectangle can overflow.
    const long long left = x, bottom = y;
    // Output row 0 is the top of the rectangle. With y = 10 and h = 3, row 0 reads window row 12
    // and row 2 reads row 10.
    for (long long row = 0; row < h; ++row) {
        uint8_t *out = rgba + static_cast<size_t>(row) * static_cast<size_t>(w) * 4;
        // Each row is zeroed first, so rows above or below the frame and columns beside it are
        // left as zero.
        std::memset(out, 0, static_cast<size_t>(w) * 4);
        const long long windowY = bottom + (h - 1 - row);
        if (windowY < 0 || windowY >= height) continue;
        // Columns are clipped to the frame. With x = -2, w = 5 and width 2, first = 0 and last =
        // 2, and the two pixels are written at output pixel offset 2.
        const long long first = std::max<long long>(left, 0);
        const long long last = std::min<long long>(left + w, width);
        if (first >= last) continue;
        std::memcpy(out + (first - left) * 4,
                    color.data() + (static_cast<size_t>(windowY) * width + first) * 4,
                    static_cast<size_t>(last - first) * 4);
    }
}

}  // namespace frustum
