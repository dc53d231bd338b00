// Drives the quad-grid warp with arbitrary bytes: point lists and a small
// source image through warp_image, or point lists and coordinate pairs
// through warp_map_coords. Failures raise the escape; nothing may crash.
//
// Layout of the input: a mode byte, then for an image the four sizes (one
// byte each, at most 24), then the 26 destination and 26 source points,
// then the source pixels (repeated as needed). Points come either as bytes
// scaled into the image, as img_warp makes them, or (mode bit 1) as raw
// floats, which may be huge or not numbers; the source is in Tk's layout
// or (mode bit 2) packed in three bytes. Coordinates are raw floats.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "escape.h"
#include "fuzz_input.h"
#include "warp_kernel.h"

namespace {

constexpr int kPoints = velk::WARP_POINTS;

void ReadPoints(FuzzInput &in, bool raw, int width, int height, velk::WarpPoint points[kPoints]) {
    for (int p = 0; p < kPoints; p++) {
        if (raw) {
            points[p].x = in.Float();
            points[p].y = in.Float();
        } else {
            points[p].x = in.Byte() / 256.0f * width;
            points[p].y = in.Byte() / 256.0f * height;
        }
    }
}

void WarpImage(FuzzInput &in, bool raw, bool packed) {
    const int dstWidth = in.Byte() % 25, dstHeight = in.Byte() % 25;
    const int srcWidth = in.Byte() % 25, srcHeight = in.Byte() % 25;
    velk::WarpPoint dst[kPoints], src[kPoints];
    ReadPoints(in, raw, dstWidth, dstHeight, dst);
    ReadPoints(in, raw, srcWidth, srcHeight, src);
    // The source in Tk's layout, or packed as blue, green, red; its bytes
    // the rest of the input, repeated.
    const int pixelSize = packed ? 3 : 4;
    std::vector<unsigned char> source(static_cast<size_t>(srcWidth) * srcHeight * pixelSize);
    for (size_t i = 0; i < source.size(); i++)
        source[i] = in.at < in.size ? in.data[in.at + i % (in.size - in.at)] : 0;
    const velk::PixelBlock block =
        packed ? velk::PixelBlock{source.data(), srcWidth, srcHeight, srcWidth * 3, 3, {2, 1, 0}}
               : velk::PixelBlock{source.data(), srcWidth, srcHeight, srcWidth * 4, 4, {0, 1, 2}};
    std::vector<unsigned char> destination(static_cast<size_t>(dstWidth) * dstHeight * 4);
    velk::warp_image(dst, src, block,
                     velk::WarpResultBlock(destination.data(), dstWidth, dstHeight));
}

void MapCoords(FuzzInput &in) {
    velk::WarpPoint dst[kPoints], src[kPoints];
    ReadPoints(in, true, 1, 1, dst);
    ReadPoints(in, true, 1, 1, src);
    const size_t pairs = (in.size - in.at) / 8;
    std::vector<unsigned char> out(pairs * 8);
    velk::warp_map_coords(dst, src, in.data + in.at, out.data(), pairs);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    velk::warp_diagnostics = nullptr;  // the lookups' reports would drown the fuzzer's
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzInput in{data, size, 0};
    const uint8_t mode = in.Byte();
    try {
        if (mode & 1) {
            MapCoords(in);
        } else {
            WarpImage(in, (mode & 2) != 0, (mode & 4) != 0);
        }
    } catch (const velk_escape &) {
    }
    return 0;
}
