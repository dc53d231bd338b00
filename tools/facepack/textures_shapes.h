// The outlines of the face's features in texture pixels, derived from
// texture_layout.h, shared by the face painter and the overlays (so
// lipstick lies on the lips and a beard stops at the mouth). Paths are
// added to a cairo context for the caller to fill or stroke.
#ifndef FACEPACK_TEXTURES_SHAPES_H
#define FACEPACK_TEXTURES_SHAPES_H

#include <cairo.h>

#include <functional>

#include "textures_paint.h"

namespace facepack::shapes {

// A side of the face: +1 the head's left (columns above the front
// column, the viewer's right), -1 its right.
constexpr int kSides[] = {+1, -1};

// The column at a signed distance from the front column on a side.
double Column(int side, double distance);
// The eye's centre column on a side.
double EyeColumn(int side);

struct Point {
    double x, y;
};
// A cubic Bezier curve.
struct Cubic {
    Point p0, c1, c2, p3;
    Point At(double t) const;
};

// The eye's lids, each from the inner to the outer corner, and the eye
// opening between them (a closed path).
Cubic UpperLid(int side);
Cubic LowerLid(int side);
void EyeOpening(cairo_t *cr, int side);

// The curve moved by (dx, dy).
Cubic Shifted(Cubic curve, double dx, double dy);
// The coverage of the band along a curve from below(t) under it to
// above(t) over it, t the curve's parameter ("over" is toward row 0).
paint::Coverage Band(const Cubic &curve, const std::function<double(double)> &above,
                     const std::function<double(double)> &below);

// The lips (closed paths) and the line between them (open path, left
// corner to right corner of the texture).
void UpperLip(cairo_t *cr);
void LowerLip(cairo_t *cr);
void MouthLine(cairo_t *cr);

// The row of the jaw's lower edge at a distance from the front column:
// the chin's bottom across the face, a little higher from the ear back.
double JawRow(double distance);

// Where beard grows (chin, jaw, the cheeks below the mouth line, a little
// under the jaw, up to sideburns before the ears; not on the lips) and
// where a moustache grows (between the nose and the upper lip), with soft
// edges.
paint::Coverage BeardArea();
paint::Coverage MoustacheArea();
// The round of each cheek, soft, peaking at 1.
paint::Coverage CheekArea();

}  // namespace facepack::shapes

#endif
