// The colour (RGBA8) and depth (float) buffers of one frame, bottom row
// first as GL keeps them. The rasterizer addresses rows from the top.
#ifndef FRUSTUM_FRAME_BUFFER_H
#define FRUSTUM_FRAME_BUFFER_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace frustum {

struct FrameBuffer {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> color;  // width * height * 4, bottom row first
    std::vector<float> depth;    // width * height, bottom row first

    // The index of pixel (px, row counted from the top).
    size_t IndexFromTop(int px, int rowFromTop) const {
        return static_cast<size_t>(height - 1 - rowFromTop) * width + px;
    }

    void Resize(int newWidth, int newHeight);
    void ClearColor(const uint8_t rgba[4]);
    void ClearDepth(float value);
    // The w by h rectangle whose bottom-left pixel is (x, y) in window
    // coordinates, top row first; pixels outside the frame read as zero.
    void Read(int x, int y, int w, int h, uint8_t *rgba) const;
};

}  // namespace frustum

#endif
