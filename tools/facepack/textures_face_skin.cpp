// The skin of a face texture: its tone with gentle variation over the whole
// head (scalp, back and neck included, for bald heads), the shading baked
// into it (the views light the head only mildly, so the texture must carry
// the face's relief), and the ears.
#include <algorithm>
#include <cmath>

#include "textures_face.h"
#include "textures_shapes.h"

namespace facepack::face {

using namespace layout;
using paint::Canvas;
using paint::Coverage;
using paint::Field;
using paint::Mix;
using paint::Rgb;
using paint::SmoothStep;
using paint::SoftEllipse;
using shapes::Column;
using shapes::kSides;

namespace {

// The larger of a field on either side of the face.
template <typename F>
Coverage BothSides(F field) {
    return Field([&](double column, double row) {
        return std::max(field(+1, column, row), field(-1, column, row));
    });
}

Coverage Ellipse(double cx, double cy, double rx, double ry) {
    return Field([=](double c, double r) { return SoftEllipse(c, r, cx, cy, rx, ry); });
}

Coverage MirroredEllipse(double distance, double cy, double rx, double ry) {
    return BothSides([=](int side, double c, double r) {
        return SoftEllipse(c, r, Column(side, distance), cy, rx, ry);
    });
}

void Shade(Canvas &canvas, const Look &look, const Coverage &where, double strength) {
    paint::Multiply(canvas, where, look.shadow, strength);
}

void Lighten(Canvas &canvas, const Coverage &where, double amount) {
    paint::Multiply(canvas, where, paint::Grey(1 + amount));
}

}  // namespace

void PaintSkin(Canvas &canvas, const Look &look) {
    // Regional tone: ruddier over cheeks, nose and ears; paler on the
    // forehead and the scalp, which see less sun.
    const Rgb ruddy = Mix(look.skin, look.blush, 0.5);
    const Rgb pale = Mix(look.skin, {1.0f, 0.95f, 0.86f}, 0.10);
    paint::Paint(canvas, Field([](double c, double r) {
                     return 0.8 * SoftEllipse(c, r, kFrontColumn, kNoseTipRow - 4, 6, 10);
                 }),
                 ruddy, 0.3);
    paint::Paint(canvas, shapes::CheekArea(), ruddy, 0.25);
    paint::Paint(canvas, Field([](double c, double r) {
                     const double forehead = SoftEllipse(c, r, kFrontColumn, kBrowRow - 12, 30, 16);
                     const double scalp = SmoothStep(kHairlineRow, kHairlineRow - 16, r);
                     return std::max(forehead, scalp);
                 }),
                 pale, 0.5);

    // Variation: broad mottling, a little hue drift and a fine grain. The
    // crown rows stay plain because their triangles fan across half the
    // texture's width there.
    const uint32_t seed = look.seed;
    for (int y = 0; y < paint::kSize; y++) {
        const double row = y + 0.5;
        const double detail = SmoothStep(kCrownRow, kCrownRow + 12, row);
        for (int x = 0; x < paint::kSize; x++) {
            const double column = x + 0.5;
            const double mottle = paint::Fractal(column, row, 32, 3, seed) - 0.5;
            const double redness = paint::Noise(column, row, 12, 12, seed + 7) - 0.5;
            const double grain = paint::Hash01(x, y, seed + 13) - 0.5;
            Rgb &p = canvas.At(x, y);
            p = Mix(p, ruddy, std::max(0.0, redness) * 0.5 * detail);
            p = paint::Scale(p, 1 + detail * (0.07 * mottle + 0.035 * grain));
        }
    }
}

namespace {

// Eye sockets: the whole hollow, under the brow ridge, deepest between the
// eye and the nose.
void ShadeEyeSockets(Canvas &canvas, const Look &look) {
    Shade(canvas, look, BothSides([](int side, double c, double r) {
              return 0.7 * SoftEllipse(c, r, shapes::EyeColumn(side), kEyeRow - 0.5,
                                       kEyeHalfWidth + 4, kEyeHalfHeight + 4.5);
          }),
          0.5);
    Shade(canvas, look, BothSides([](int side, double c, double r) {
              return SoftEllipse(c, r, shapes::EyeColumn(side) + side * 2,
                                 kEyeRow - kEyeHalfHeight - 1.5, kEyeHalfWidth + 1.5, 2.5);
          }),
          look.male() && !look.child() ? 0.35 : 0.22);
    Shade(canvas, look, BothSides([](int side, double c, double r) {
              return SoftEllipse(c, r, shapes::EyeColumn(side) - side * (kEyeHalfWidth - 0.5),
                                 kEyeRow - 2, 3.5, 3.5);
          }),
          0.35);
}

// The face turning away toward its sides, the temples, the hollows under
// the cheekbones.
void ShadeFaceSides(Canvas &canvas, const Look &look) {
    Shade(canvas, look, Field([](double c, double r) {
              const double d = std::fabs(c - kFrontColumn);
              return SmoothStep(kBrowOuter, kEarFrontDistance - 1, d) *
                     SmoothStep(kHairlineRow, kBrowRow, r) *
                     SmoothStep(kJawBottomRow + 4, kMouthRow, r);
          }),
          0.16);
    Shade(canvas, look, MirroredEllipse(kBrowOuter + 9, kBrowRow - 2, 9, 15), 0.14);
    Shade(canvas, look, MirroredEllipse(kBrowOuter + 5, kMouthRow - 6, 8, 11),
          look.child() ? 0.05 : 0.12);
}

// The sides of the nose, darker toward the wings, and under it.
void ShadeNose(Canvas &canvas, const Look &look) {
    const double bridgeMiddle = (kNoseBridgeTop + kNoseTipRow) / 2;
    Shade(canvas, look, MirroredEllipse(kNostrilOffset + 0.8, bridgeMiddle + 2, 2.0, 10), 0.3);
    Shade(canvas, look, MirroredEllipse(kNostrilOffset + 1.8, kNostrilRow - 2, 2.6, 3.2), 0.3);
    Shade(canvas, look, Ellipse(kFrontColumn, kNostrilRow + 1.8, 5, 1.8), 0.35);
}

// The groove of the upper lip, under the lower lip, the mouth's corners
// and, on adults, the folds from the nose to them.
void ShadeMouth(Canvas &canvas, const Look &look) {
    const double lipTop = kMouthRow - kUpperLipHeight;
    Shade(canvas, look, Ellipse(kFrontColumn, (kNostrilRow + lipTop) / 2 + 1, 1.4, 4.5), 0.15);
    Shade(canvas, look, Ellipse(kFrontColumn, kMouthRow + kLowerLipHeight + 1.8, 7, 2.0), 0.4);
    Shade(canvas, look, MirroredEllipse(kMouthHalfWidth + 0.6, kMouthRow, 1.6, 1.6), 0.35);
    if (look.child()) return;
    const Coverage folds = paint::Blurred(
        paint::Rasterise([](cairo_t *cr) {
            for (int side : kSides) {
                cairo_move_to(cr, Column(side, kNostrilOffset + 3), kNostrilRow - 2);
                cairo_curve_to(cr, Column(side, kNostrilOffset + 5.5), kNostrilRow + 2,
                               Column(side, kMouthHalfWidth + 2.5), kMouthRow - 4,
                               Column(side, kMouthHalfWidth + 2.5), kMouthRow + 1);
            }
            cairo_set_line_width(cr, 1.3);
            cairo_stroke(cr);
        }),
        1);
    Shade(canvas, look, folds, look.male() ? 0.3 : 0.2);
}

// Under the jaw onto the neck: deepest right under the jaw's edge, then
// the whole neck a little darker than the face.
void ShadeUnderJaw(Canvas &canvas, const Look &look) {
    const double earFront = kEarFrontDistance;
    Shade(canvas, look, Field([&](double c, double r) {
              const double d = std::fabs(c - kFrontColumn);
              const double below = r - shapes::JawRow(d);
              const double underJaw = SmoothStep(-2.5, 2.5, below) * SmoothStep(14, 2, below) *
                                      (1 - 0.4 * SmoothStep(earFront, kFrontColumn, d));
              const double neck = SmoothStep(kJawBottomRow - 4, kJawBottomRow + 10, r);
              return std::max(underJaw, 0.4 * neck);
          }),
          0.55);
}

// Lights: the bridge and tip of the nose, the cheekbones, the chin, the
// middle of the forehead.
void Lights(Canvas &canvas) {
    Lighten(canvas, Ellipse(kFrontColumn, (kNoseBridgeTop + kNoseTipRow) / 2 + 1, 1.5, 9), 0.07);
    Lighten(canvas, Ellipse(kFrontColumn, kNoseTipRow - 1, 2.6, 2.2), 0.09);
    Lighten(canvas, MirroredEllipse(kBrowOuter - 2, kEyeRow + 7, 6, 3), 0.05);
    Lighten(canvas, Ellipse(kFrontColumn, kChinRow - 1.5, 5, 3), 0.06);
    Lighten(canvas, Ellipse(kFrontColumn, kBrowRow - 9, 11, 5), 0.04);
}

}  // namespace

void PaintShading(Canvas &canvas, const Look &look) {
    ShadeEyeSockets(canvas, look);
    ShadeFaceSides(canvas, look);
    ShadeNose(canvas, look);
    ShadeMouth(canvas, look);
    ShadeUnderJaw(canvas, look);
    Lights(canvas);
    // Cheek colour, rosier on children.
    paint::Paint(canvas, shapes::CheekArea(), look.blush,
                 look.child() ? 0.32 : (look.male() ? 0.12 : 0.18));
    // A man's shaved beard shows as a faint cool shadow.
    if (look.male() && !look.child()) {
        const double strength[] = {0.14, 0.12, 0.08};
        paint::Multiply(
            canvas, paint::Blurred(paint::Maximum(shapes::BeardArea(), shapes::MoustacheArea()), 1),
            {0.74f, 0.74f, 0.80f}, strength[static_cast<int>(look.kind.complexion)]);
    }
}

void PaintEars(Canvas &canvas, const Look &look) {
    const Rgb ruddy = Mix(look.skin, look.blush, 0.6);
    for (int side : kSides) {
        const double cx = side > 0 ? kEarColumnLeft : kEarColumnRight;
        // Ear coordinates: u across (negative toward the face), v down,
        // both -1..1 over the ear; the lower half narrows to the lobe.
        auto ear = [=](auto shape) {
            return Field([=](double c, double r) {
                const double v = (r - kEarRow) / kEarHalfHeight;
                const double narrowing = 1 + 0.5 * std::max(0.0, v - 0.2);
                const double u = (c - cx) * side / kEarHalfWidth * narrowing;
                return shape(u, v, std::sqrt(u * u + v * v));
            });
        };
        auto ring = [](double radius, double inner, double outer) {
            return SmoothStep(inner - 0.12, inner, radius) *
                   SmoothStep(outer + 0.12, outer, radius);
        };
        // Pinker than the face, with a shadow where it meets the head
        // (deeper behind it).
        paint::Paint(canvas,
                     ear([](double, double, double rad) { return SmoothStep(1.05, 0.9, rad); }),
                     ruddy, 0.35);
        Shade(canvas, look, ear([&](double u, double, double rad) {
                  return ring(rad, 0.92, 1.12) * (0.55 + 0.45 * SmoothStep(-0.3, 0.5, u));
              }),
              0.5);
        // The rim over the top and back, the groove inside it, the bowl in
        // the middle with the canal at its front, the flap before it, the lobe.
        auto topAndBack = [](double u, double v) { return SmoothStep(-0.7, -0.2, u - v * 0.8); };
        Lighten(canvas, ear([&](double u, double v, double rad) {
                    return ring(rad, 0.72, 0.9) * topAndBack(u, v);
                }),
                0.08);
        Shade(canvas, look, ear([&](double u, double v, double rad) {
                  return ring(rad, 0.52, 0.68) * topAndBack(u, v);
              }),
              0.3);
        Shade(canvas, look, ear([](double u, double v, double) {
                  return SoftEllipse(u, v, -0.15, 0.08, 0.5, 0.42);
              }),
              0.75);
        Shade(canvas, look, ear([](double u, double v, double) {
                  return SoftEllipse(u, v, -0.42, 0.12, 0.22, 0.16);
              }),
              0.6);
        Lighten(canvas, ear([](double u, double v, double) {
                    return SoftEllipse(u, v, -0.75, 0.15, 0.22, 0.16);
                }),
                0.08);
        paint::Paint(canvas, ear([](double u, double v, double) {
                         return SoftEllipse(u, v, 0.0, 0.8, 0.45, 0.25);
                     }),
                     ruddy, 0.3);
    }
}

}  // namespace facepack::face
