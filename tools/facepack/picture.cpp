/*
 * Moves pixels between the packed RGB Picture and cairo image surfaces, and writes pictures as BMP
 * files. SurfaceFromPicture starts from NewSurface and fills each 32-bit pixel directly, so the
 * picture's rgb must hold width * height * 3 bytes; PictureFromSurface flushes the surface and
 * reads it back in the same layout. WriteBmp hands the bytes to the velk codec with a stdio sink.
 */
#include "picture.h"

#include <cstdio>

#include "bmp_kernel.h"

namespace facepack {

cairo_surface_t *NewSurface(int width, int height) {
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t *cr = cairo_create(surface);
    // RGB24 has no alpha; painting black gives the new surface defined contents.
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    return surface;
}

cairo_surface_t *SurfaceFromPicture(const Picture &picture) {
    cairo_surface_t *surface = NewSurface(picture.width, picture.height);
    unsigned char *data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < picture.height; y++) {
        // Surface rows are addressed by cairo's stride, which can exceed width * 4, while picture
        // rows are exactly width * 3 bytes.
        uint32_t *row = reinterpret_cast<uint32_t *>(data + static_cast<size_t>(y) * stride);
        const uint8_t *in = picture.rgb.data() + static_cast<size_t>(y) * picture.width * 3;
        for (int x = 0; x < picture.width; x++, in += 3) {
            // R, G and B go into bits 16-23, 8-15 and 0-7 of a native 32-bit word, the layout
            // cairo uses; the top byte is set although RGB24 ignores it.
            row[x] = 0xff000000u | uint32_t{in[0]} << 16 | uint32_t{in[1]} << 8 | in[2];
        }
    }
    // Needed after writing the memory directly, so that cairo's later drawing sees the new pixels.
    cairo_surface_mark_dirty(surface);
    return surface;
}

Picture PictureFromSurface(cairo_surface_t *surface, const std::string &name) {
    // Completes pending drawing so that the memory read below is current.
    cairo_surface_flush(surface);
    Picture picture;
    picture.name = name;
    picture.width = cairo_image_surface_get_width(surface);
    picture.height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char *data = cairo_image_surface_get_data(surface);
    picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
    uint8_t *out = picture.rgb.data();
    for (int y = 0; y < picture.height; y++) {
        const uint32_t *row = reinterpret_cast<const uint32_t *>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < picture.width; x++) {
            // Premultiplied ARGB over black is the colour channels as they are.
            const uint32_t pixel = row[x];
            *out++ = static_cast<uint8_t>(pixel >> 16);
            *out++ = static_cast<uint8_t>(pixel >> 8);
            *out++ = static_cast<uint8_t>(pixel);
        }
    }
    return picture;
}

namespace {

bool WriteToFile(void *context, const unsigned char *bytes, size_t count) {
    // Tells the codec about failure when fewer bytes were written than asked.
    return std::fwrite(bytes, 1, count, static_cast<std::FILE *>(context)) == count;
}

}  // namespace

bool WriteBmp(const std::string &path, const Picture &picture, std::string *error) {
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        *error = "cannot write " + path;
        return false;
    }
    std::vector<unsigned char> pixels(picture.rgb.begin(), picture.rgb.end());
    const velk::PixelBlock block =
        velk::RgbBlock(pixels.data(), picture.width, picture.height);
    const velk::BmpStatus status = velk::bmp_write(block, {WriteToFile, file});
    // The file is closed whatever the codec returned, and a failed close also counts as a failure,
    // since buffered bytes may not have reached the file.
    const bool closed = std::fclose(file) == 0;
    if (status != velk::BMP_OK || !closed) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace facepack
