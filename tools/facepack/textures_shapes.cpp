#include "textures_shapes.h"

#include <algorithm>
#include <cmath>

namespace facepack::shapes {

using namespace layout;
using paint::SmoothStep;

double Column(int side, double distance) {
    return kFrontColumn + side * distance;
}

double EyeColumn(int side) {
    return side > 0 ? kEyeColumnLeft : kEyeColumnRight;
}

Point Cubic::At(double t) const {
    const double s = 1 - t;
    const double a = s * s * s, b = 3 * s * s * t, c = 3 * s * t * t, d = t * t * t;
    return {a * p0.x + b * c1.x + c * c2.x + d * p3.x, a * p0.y + b * c1.y + c * c2.y + d * p3.y};
}

// The outer corner sits a little higher than the inner (the usual tilt);
// the upper lid peaks a little toward the nose, the lower lid dips a
// little outward, as in most eyes.
Cubic UpperLid(int side) {
    const double cx = EyeColumn(side), h = kEyeHalfHeight, w = kEyeHalfWidth;
    return {{cx - side * w, kEyeRow + 0.4},
            {cx - side * w * 0.55, kEyeRow - h * 1.45},
            {cx + side * w * 0.45, kEyeRow - h * 1.35},
            {cx + side * w, kEyeRow - 0.3}};
}

Cubic LowerLid(int side) {
    const double cx = EyeColumn(side), h = kEyeHalfHeight, w = kEyeHalfWidth;
    return {{cx - side * w, kEyeRow + 0.4},
            {cx - side * w * 0.5, kEyeRow + h * 1.2},
            {cx + side * w * 0.35, kEyeRow + h * 1.25},
            {cx + side * w, kEyeRow - 0.3}};
}

void EyeOpening(cairo_t *cr, int side) {
    const Cubic upper = UpperLid(side), lower = LowerLid(side);
    cairo_move_to(cr, upper.p0.x, upper.p0.y);
    cairo_curve_to(cr, upper.c1.x, upper.c1.y, upper.c2.x, upper.c2.y, upper.p3.x, upper.p3.y);
    cairo_curve_to(cr, lower.c2.x, lower.c2.y, lower.c1.x, lower.c1.y, lower.p0.x, lower.p0.y);
    cairo_close_path(cr);
}

// The curve sampled, each sample moved along its normal turned up (toward
// row 0) by above(t), then back along the other edge by below(t).
paint::Coverage Band(const Cubic &curve, const std::function<double(double)> &above,
                     const std::function<double(double)> &below) {
    constexpr int kSteps = 24;
    auto normalUp = [&](double t) {
        const double e = 1e-3;
        const Point a = curve.At(std::max(0.0, t - e)), b = curve.At(std::min(1.0, t + e));
        double nx = b.y - a.y, ny = a.x - b.x;
        const double length = std::hypot(nx, ny);
        if (ny > 0) {
            nx = -nx;
            ny = -ny;
        }
        return Point{nx / length, ny / length};
    };
    return paint::Rasterise([&](cairo_t *cr) {
        for (int k = 0; k <= kSteps; k++) {
            const double t = static_cast<double>(k) / kSteps;
            const Point p = curve.At(t), n = normalUp(t);
            cairo_line_to(cr, p.x + n.x * above(t), p.y + n.y * above(t));
        }
        for (int k = kSteps; k >= 0; k--) {
            const double t = static_cast<double>(k) / kSteps;
            const Point p = curve.At(t), n = normalUp(t);
            cairo_line_to(cr, p.x - n.x * below(t), p.y - n.y * below(t));
        }
        cairo_close_path(cr);
        cairo_fill(cr);
    });
}

Cubic Shifted(Cubic c, double dx, double dy) {
    for (Point *p : {&c.p0, &c.c1, &c.c2, &c.p3}) {
        p->x += dx;
        p->y += dy;
    }
    return c;
}

namespace {

constexpr double kMouthLineSag = 0.35;  // the line's middle sits this much lower

double LeftCorner() {
    return kFrontColumn - kMouthHalfWidth;
}
double RightCorner() {
    return kFrontColumn + kMouthHalfWidth;
}

// The upper lip's top edge with its bow, left corner to right corner.
void UpperLipTop(cairo_t *cr) {
    const double m = kMouthRow, top = kMouthRow - kUpperLipHeight, c = kFrontColumn;
    const double peak = kMouthHalfWidth * 0.29;
    cairo_move_to(cr, LeftCorner(), m);
    cairo_curve_to(cr, LeftCorner() + 3, m - 1.0, c - peak - 2.2, top + 0.1, c - peak, top);
    cairo_curve_to(cr, c - peak * 0.5, top, c - 0.5, top + 0.55, c, top + 0.7);
    cairo_curve_to(cr, c + 0.5, top + 0.55, c + peak * 0.5, top, c + peak, top);
    cairo_curve_to(cr, c + peak + 2.2, top + 0.1, RightCorner() - 3, m - 1.0, RightCorner(), m);
}

// The line between the lips, right corner back to the left one.
void MouthLineBack(cairo_t *cr) {
    const double m = kMouthRow, c = kFrontColumn;
    cairo_curve_to(cr, RightCorner() - 3, m + kMouthLineSag, c + 3, m + kMouthLineSag, c,
                   m + kMouthLineSag);
    cairo_curve_to(cr, c - 3, m + kMouthLineSag, LeftCorner() + 3, m + kMouthLineSag, LeftCorner(),
                   m);
}

}  // namespace

void UpperLip(cairo_t *cr) {
    UpperLipTop(cr);
    MouthLineBack(cr);
    cairo_close_path(cr);
}

void LowerLip(cairo_t *cr) {
    const double m = kMouthRow, bottom = kMouthRow + kLowerLipHeight, c = kFrontColumn;
    cairo_move_to(cr, RightCorner(), m);
    MouthLineBack(cr);
    cairo_curve_to(cr, LeftCorner() + 2.0, m + 1.8, c - kMouthHalfWidth * 0.55, bottom, c, bottom);
    cairo_curve_to(cr, c + kMouthHalfWidth * 0.55, bottom, RightCorner() - 2.0, m + 1.8,
                   RightCorner(), m);
    cairo_close_path(cr);
}

void MouthLine(cairo_t *cr) {
    cairo_move_to(cr, RightCorner(), kMouthRow);
    MouthLineBack(cr);
}

double JawRow(double distance) {
    // The head's rows run level around it, so the jaw's edge keeps the
    // chin's row under the face and rises only a little toward the ear.
    return kJawBottomRow - 2 * SmoothStep(kBrowOuter, kEarFrontDistance, std::fabs(distance));
}

paint::Coverage BeardArea() {
    const double earFront = kEarFrontDistance;
    const double sideburnTop = kEarRow - kEarHalfHeight * 0.8;
    const double cheekTop = kMouthRow - 1;
    const paint::Coverage face = paint::Field([&](double column, double row) {
        const double d = std::fabs(column - kFrontColumn);
        // The top edge: level with the mouth at its corners, rising gently
        // across the cheeks, then steeply into sideburns before the ears.
        const double rise = 0.3 * SmoothStep(kMouthHalfWidth + 3, earFront - 10, d) +
                            0.7 * SmoothStep(earFront - 10, earFront - 4, d);
        const double top = cheekTop - rise * (cheekTop - sideburnTop);
        const double bottom = JawRow(d) + 6;
        return SmoothStep(top - 2, top + 3, row) * SmoothStep(bottom + 2.5, bottom - 2.5, row) *
               SmoothStep(earFront + 1.5, earFront - 2.5, d);
    });
    const paint::Coverage lips = paint::Blurred(paint::Rasterise([](cairo_t *cr) {
                                                    UpperLip(cr);
                                                    LowerLip(cr);
                                                    cairo_fill_preserve(cr);
                                                    cairo_set_line_width(cr, 1.6);
                                                    cairo_stroke(cr);
                                                }),
                                                1);
    paint::Coverage area(face.size());
    for (size_t i = 0; i < area.size(); i++)
        area[i] = face[i] * std::max(0.0f, 1 - 1.6f * lips[i]);
    return area;
}

paint::Coverage MoustacheArea() {
    // A band over the upper lip, about a third as tall as the mouth is
    // wide, dipping at the groove under the nose and drooping past the
    // mouth's corners; skin shows between it and the nose.
    const double c = kFrontColumn, lipTop = kMouthRow - kUpperLipHeight;
    const double top = lipTop - 0.6 * kMouthHalfWidth, reach = kMouthHalfWidth + 1.8;
    const double tipRow = kMouthRow + 1.6;
    return paint::Blurred(paint::Rasterise([&](cairo_t *cr) {
                              // Right of the middle: over the top to the tip, back along the lip;
                              // then the same mirrored, along the lip out and over the top back.
                              const int r = +1, l = -1;
                              cairo_move_to(cr, c, top + 0.7);
                              cairo_curve_to(cr, c + r * 2.5, top - 0.3, c + r * (reach - 1.5),
                                             top + 1.0, c + r * reach, tipRow);
                              cairo_curve_to(cr, c + r * (reach - 0.8), kMouthRow - 0.6, c + r * 4,
                                             lipTop - 0.1, c, lipTop + 0.2);
                              cairo_curve_to(cr, c + l * 4, lipTop - 0.1, c + l * (reach - 0.8),
                                             kMouthRow - 0.6, c + l * reach, tipRow);
                              cairo_curve_to(cr, c + l * (reach - 1.5), top + 1.0, c + l * 2.5,
                                             top - 0.3, c, top + 0.7);
                              cairo_close_path(cr);
                              cairo_fill(cr);
                          }),
                          1);
}

paint::Coverage CheekArea() {
    return paint::Field([](double column, double row) {
        double v = 0;
        for (int side : kSides) {
            v = std::max(v, paint::SoftEllipse(column, row, EyeColumn(side) + side * 2.5,
                                               kNoseTipRow - 0.5, 8, 6));
        }
        return v;
    });
}

}  // namespace facepack::shapes
