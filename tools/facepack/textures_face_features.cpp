// The features of a face texture, painted over its skin: eyes, brows,
// nostrils, lips. A texel is about a pixel of the grid's views, so each
// feature is drawn with a few bold, clean shapes.
#include <algorithm>
#include <cmath>
#include <functional>

#include "textures_face.h"
#include "textures_shapes.h"

namespace facepack::face {

using namespace layout;
using paint::Canvas;
using paint::Coverage;
using paint::Mix;
using paint::Rgb;
using paint::SmoothStep;
using shapes::Column;
using shapes::Cubic;
using shapes::kSides;

namespace {

// The lid's crease, two texels over the lid line.
void PaintLidCrease(Canvas &canvas, const Look &look, int side) {
    const Cubic crease = shapes::Shifted(shapes::UpperLid(side), side * 0.4, -2.4);
    paint::Multiply(canvas,
                    shapes::Band(
                        crease, [](double t) { return 0.5 * std::sin(M_PI * t); },
                        [](double t) { return 0.4 * std::sin(M_PI * t); }),
                    look.shadow, look.child() ? 0.3 : 0.45);
}

// The white, shaded toward the corners as the eyeball turns away and
// under the upper lid; the iris with a darker rim, the pupil, a glint.
void PaintEyeball(Canvas &canvas, const Look &look, int side) {
    const double cx = shapes::EyeColumn(side), cy = kEyeRow + 0.3;
    const double irisRadius = look.child() ? 2.75 : 2.6;
    const Cubic upper = shapes::UpperLid(side);
    const Coverage opening = paint::Rasterise([&](cairo_t *cr) {
        shapes::EyeOpening(cr, side);
        cairo_fill(cr);
    });
    paint::Paint(canvas, opening, look.white);
    paint::Multiply(canvas, paint::Product(opening, paint::Field([&](double c, double) {
                                               return SmoothStep(2.5, kEyeHalfWidth + 0.5,
                                                                 std::fabs(c - cx));
                                           })),
                    look.shadow, 0.45);
    auto insideEye = [&](const std::function<void(cairo_t *)> &draw) {
        return paint::Rasterise([&](cairo_t *cr) {
            shapes::EyeOpening(cr, side);
            cairo_clip(cr);
            draw(cr);
        });
    };
    paint::Paint(canvas, insideEye([&](cairo_t *cr) {
                     cairo_arc(cr, cx, cy, irisRadius, 0, 2 * M_PI);
                     cairo_fill(cr);
                 }),
                 look.iris);
    paint::Paint(canvas, insideEye([&](cairo_t *cr) {
                     cairo_arc(cr, cx, cy, irisRadius - 0.35, 0, 2 * M_PI);
                     cairo_set_line_width(cr, 0.7);
                     cairo_stroke(cr);
                 }),
                 paint::Scale(look.iris, 0.5), 0.6);
    paint::Paint(canvas, insideEye([&](cairo_t *cr) {
                     cairo_arc(cr, cx, cy, 1.05, 0, 2 * M_PI);
                     cairo_fill(cr);
                 }),
                 {0.03f, 0.02f, 0.02f});
    paint::Multiply(canvas,
                    paint::Product(opening, paint::Field([&](double c, double r) {
                                       const double t = std::clamp(
                                           (c - upper.p0.x) / (upper.p3.x - upper.p0.x), 0.0, 1.0);
                                       return SmoothStep(1.6, 0.2, r - upper.At(t).y);
                                   })),
                    paint::Grey(0.62), 1);
    // The same place in both eyes, as from one light.
    paint::Paint(canvas, paint::Rasterise([&](cairo_t *cr) {
                     cairo_arc(cr, cx + 0.9, cy - 0.9, 0.6, 0, 2 * M_PI);
                     cairo_fill(cr);
                 }),
                 {1, 1, 1}, 0.95);
}

// The upper lid's line with its lashes, thickening outward into a short
// flick past the outer corner; a softer lower lid.
void PaintLids(Canvas &canvas, const Look &look, int side) {
    const double lashes = look.male() ? 0.8 : 1.1;
    Cubic lashLine = shapes::UpperLid(side);
    lashLine.p3.x += side * 1.0;
    lashLine.p3.y -= 0.9;
    paint::Paint(
        canvas,
        shapes::Band(
            lashLine, [&](double t) { return 0.45 + lashes * t * t; }, [](double) { return 0.35; }),
        look.lash, 0.95);
    paint::Multiply(canvas,
                    shapes::Band(
                        shapes::LowerLid(side), [](double) { return 0.2; },
                        [](double t) { return 0.45 * std::sin(M_PI * t) + 0.15; }),
                    look.shadow, 0.65);
}

}  // namespace

void PaintEyes(Canvas &canvas, const Look &look) {
    for (int side : kSides) {
        PaintLidCrease(canvas, look, side);
        PaintEyeball(canvas, look, side);
        PaintLids(canvas, look, side);
    }
}

namespace {

struct BrowShape {
    double innerRow, peakRow, outerRow;  // centre-line rows, relative to kBrowRow
    double peakAt;                       // where the peak lies, 0 inner .. 1 outer
    double innerWidth, middleWidth, outerWidth;
    double opacity;
};

BrowShape BrowOf(const Look &look) {
    if (look.child()) return {1.2, -0.6, 1.4, 0.5, 2.0, 1.8, 0.9, 0.7};
    if (look.male()) return {0.8, -0.3, 0.9, 0.55, 2.9, 2.6, 1.3, 0.92};
    return {1.0, -0.8, 0.9, 0.62, 2.0, 1.6, 0.6, 0.88};
}

}  // namespace

void PaintBrows(Canvas &canvas, const Look &look) {
    const BrowShape shape = BrowOf(look);
    // The centre line rises from the inner end to the peak and falls to the
    // outer end; the width runs from the blunt head to a thin tail.
    auto row = [&](double t) {
        if (t < shape.peakAt)
            return kBrowRow + shape.innerRow +
                   (shape.peakRow - shape.innerRow) * std::sin(M_PI / 2 * t / shape.peakAt);
        const double s = (t - shape.peakAt) / (1 - shape.peakAt);
        return kBrowRow + shape.peakRow +
               (shape.outerRow - shape.peakRow) * (1 - std::cos(M_PI / 2 * s));
    };
    auto width = [&](double t) {
        if (t < 0.5) return shape.innerWidth + (shape.middleWidth - shape.innerWidth) * t / 0.5;
        return shape.middleWidth + (shape.outerWidth - shape.middleWidth) * (t - 0.5) / 0.5;
    };
    const Coverage brows = paint::Rasterise([&](cairo_t *cr) {
        constexpr int kSteps = 24;
        for (int side : kSides) {
            for (int k = 0; k <= kSteps; k++) {
                const double t = static_cast<double>(k) / kSteps;
                cairo_line_to(cr, Column(side, kBrowInner + t * (kBrowOuter - kBrowInner)),
                              row(t) - width(t) / 2);
            }
            for (int k = kSteps; k >= 0; k--) {
                const double t = static_cast<double>(k) / kSteps;
                cairo_line_to(cr, Column(side, kBrowInner + t * (kBrowOuter - kBrowInner)),
                              row(t) + width(t) / 2);
            }
            cairo_close_path(cr);
            cairo_fill(cr);
        }
    });
    // Hairs: a little uneven, lighter at the soft head of the brow.
    const Coverage hairs = paint::Field([&](double c, double r) {
        const double d = std::fabs(c - kFrontColumn);
        const double head = SmoothStep(kBrowInner, kBrowInner + 3, d);
        const double strands = paint::Noise(c + r * 0.6, r, 1.3, 3.0, look.seed + 31);
        return shape.opacity * (0.75 + 0.25 * head) * (0.8 + 0.3 * strands);
    });
    paint::Paint(canvas, paint::Product(brows, hairs), look.brow);
}

void PaintNose(Canvas &canvas, const Look &look) {
    const Rgb inside = Mix(paint::Scale(look.skin, 0.28), {0.25f, 0.06f, 0.05f}, 0.25);
    // The wings' creases, then the nostrils, tilted up toward the cheeks.
    const Coverage creases = paint::Rasterise([](cairo_t *cr) {
        for (int side : kSides) {
            cairo_move_to(cr, Column(side, kNostrilOffset + 0.3), kNostrilRow - 3.6);
            cairo_curve_to(cr, Column(side, kNostrilOffset + 3.0), kNostrilRow - 3.6,
                           Column(side, kNostrilOffset + 3.3), kNostrilRow - 0.2,
                           Column(side, kNostrilOffset + 1.4), kNostrilRow + 1.0);
        }
        cairo_set_line_width(cr, 0.9);
        cairo_stroke(cr);
    });
    paint::Multiply(canvas, creases, look.shadow, 0.5);
    const Coverage nostrils = paint::Rasterise([](cairo_t *cr) {
        for (int side : kSides) {
            cairo_save(cr);
            cairo_translate(cr, Column(side, kNostrilOffset), kNostrilRow);
            cairo_rotate(cr, -side * 0.35);
            cairo_scale(cr, 1.75, 0.95);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);
            cairo_fill(cr);
        }
    });
    paint::Paint(canvas, nostrils, inside, 0.9);
}

void PaintMouth(Canvas &canvas, const Look &look) {
    paint::Paint(canvas, paint::Rasterise([](cairo_t *cr) {
                     shapes::UpperLip(cr);
                     cairo_fill(cr);
                 }),
                 look.upperLip, 0.92);
    paint::Paint(canvas, paint::Rasterise([](cairo_t *cr) {
                     shapes::LowerLip(cr);
                     cairo_fill(cr);
                 }),
                 look.lowerLip, 0.92);
    // A faint rim where the lips meet the skin gives them their shape.
    paint::Multiply(canvas, paint::Rasterise([](cairo_t *cr) {
                        shapes::UpperLip(cr);
                        shapes::LowerLip(cr);
                        cairo_set_line_width(cr, 0.7);
                        cairo_stroke(cr);
                    }),
                    look.shadow, look.kind.complexion == Complexion::Dark ? 0.45 : 0.25);
    // The lower lip catches the light in its middle.
    paint::Multiply(canvas, paint::Field([](double c, double r) {
                        return paint::SoftEllipse(c, r, kFrontColumn,
                                                  kMouthRow + kLowerLipHeight * 0.45,
                                                  kMouthHalfWidth * 0.45, kLowerLipHeight * 0.35);
                    }),
                    paint::Grey(1.15));
    // The dark line between the lips, darkest at the corners.
    const Rgb line = Mix(paint::Scale(look.upperLip, 0.35), {0.1f, 0.03f, 0.03f}, 0.2);
    paint::Paint(canvas, paint::Rasterise([](cairo_t *cr) {
                     shapes::MouthLine(cr);
                     cairo_set_line_width(cr, 1.1);
                     cairo_stroke(cr);
                 }),
                 line, 0.85);
    paint::Paint(canvas, paint::Field([](double c, double r) {
                     double v = 0;
                     for (int side : kSides)
                         v = std::max(v,
                                      paint::SoftEllipse(c, r, Column(side, kMouthHalfWidth - 0.2),
                                                         kMouthRow, 1.4, 1.0));
                     return v;
                 }),
                 line, 0.6);
}

}  // namespace facepack::face
