// The steps of painting a face texture and the colours they share. The
// skin (base tone, its variation, the baked shading, the ears) is painted
// first, the features over it.
#ifndef FACEPACK_TEXTURES_FACE_H
#define FACEPACK_TEXTURES_FACE_H

#include <cstdint>

#include "catalogue.h"
#include "textures_paint.h"

namespace facepack::face {

struct Look {
    FaceKind kind;
    uint32_t seed;
    paint::Rgb skin;    // the base tone
    paint::Rgb shadow;  // what shading multiplies by at full strength
    paint::Rgb blush;
    paint::Rgb upperLip, lowerLip;
    paint::Rgb brow;
    paint::Rgb iris;
    paint::Rgb white;  // of the eye
    paint::Rgb lash;
    bool child() const { return kind.age == Age::Child; }
    bool male() const { return kind.sex == Sex::Male; }
};

// The look of a face; index is its place in Faces() and picks its eyes.
Look LookOf(const FaceKind &face, int index);

void PaintSkin(paint::Canvas &canvas, const Look &look);
void PaintShading(paint::Canvas &canvas, const Look &look);
void PaintEars(paint::Canvas &canvas, const Look &look);
void PaintEyes(paint::Canvas &canvas, const Look &look);
void PaintBrows(paint::Canvas &canvas, const Look &look);
void PaintNose(paint::Canvas &canvas, const Look &look);
void PaintMouth(paint::Canvas &canvas, const Look &look);

}  // namespace facepack::face

#endif
