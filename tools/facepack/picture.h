// A picture the generator writes: packed RGB rows, top row first, and the
// file name it goes under. Pictures are painted with cairo and written as
// 24-bit BMP files through the extension's BMP codec.
#ifndef FACEPACK_PICTURE_H
#define FACEPACK_PICTURE_H

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace facepack {

struct Picture {
    std::string name;  // file name inside its folder, e.g. "HelpOff.bmp"
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // width * height * 3 bytes, top row first
};

// A cairo image surface of the given size (CAIRO_FORMAT_RGB24), cleared
// to black; the caller destroys it.
cairo_surface_t *NewSurface(int width, int height);

// A cairo image surface (CAIRO_FORMAT_RGB24) holding the picture's pixels;
// the caller destroys it.
cairo_surface_t *SurfaceFromPicture(const Picture &picture);

// The pixels of a cairo image surface (RGB24 or ARGB32; ARGB32 is taken
// as composited over black) as a picture of the given name.
Picture PictureFromSurface(cairo_surface_t *surface, const std::string &name);

// Writes the picture as a 24-bit BMP file; false with *error set when the
// file cannot be written.
bool WriteBmp(const std::string &path, const Picture &picture, std::string *error);

}  // namespace facepack

#endif
