// The painting kit the texture painters share: a floating-point RGB canvas,
// coverage maps (shapes rasterised by cairo or fields evaluated per texel)
// that lay colour on it, and seeded noise that wraps across the texture's
// seam so painted surfaces join at the back of the head.
#ifndef FACEPACK_TEXTURES_PAINT_H
#define FACEPACK_TEXTURES_PAINT_H

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "picture.h"
#include "texture_layout.h"

namespace facepack::paint {

constexpr int kSize = layout::kTextureSize;

struct Rgb {
    float r, g, b;
};

Rgb Mix(Rgb a, Rgb b, double t);  // a at t = 0, b at t = 1
Rgb Scale(Rgb colour, double factor);
Rgb Grey(double level);

// 0 below edge0, 1 above edge1, smooth between (edge0 > edge1 reverses).
double SmoothStep(double edge0, double edge1, double x);
// 1 at the centre of an ellipse falling smoothly to 0 at its rim.
double SoftEllipse(double x, double y, double cx, double cy, double rx, double ry);

// Colour values 0..1 per texel, row after row; painting never clamps,
// the picture does.
struct Canvas {
    explicit Canvas(Rgb fill);
    Rgb &At(int x, int y) { return pixels[static_cast<size_t>(y) * kSize + x]; }
    Rgb At(int x, int y) const { return pixels[static_cast<size_t>(y) * kSize + x]; }
    Picture ToPicture(const std::string &name) const;

    std::vector<Rgb> pixels;
};

// How much each texel is covered, 0..1.
using Coverage = std::vector<float>;

// Coverage of what draw() paints in white on a transparent 128 by 128
// cairo surface (antialiased, in texture pixel coordinates).
Coverage Rasterise(const std::function<void(cairo_t *)> &draw);
// A field evaluated at each texel's centre (column + 0.5, row + 0.5),
// clamped to 0..1.
Coverage Field(const std::function<double(double column, double row)> &value);
// The per-texel product, maximum or scaled copy of coverages.
Coverage Product(const Coverage &a, const Coverage &b);
Coverage Maximum(const Coverage &a, const Coverage &b);
Coverage Scaled(const Coverage &a, double factor);
// The coverage blurred by a box of the given radius, three passes (about
// Gaussian); columns wrap across the seam.
Coverage Blurred(const Coverage &a, int radius);

// Moves each covered texel toward the colour by coverage times opacity.
void Paint(Canvas &canvas, const Coverage &coverage, Rgb colour, double opacity = 1);
// Multiplies each covered texel by the tint (1 leaves it, below 1 darkens,
// above lightens), weighted by coverage times strength.
void Multiply(Canvas &canvas, const Coverage &coverage, Rgb tint, double strength = 1);

// Seeded noise. Columns wrap with period kSize so the seam is invisible.
float Hash01(int column, int row, uint32_t seed);
// Smooth value noise in 0..1 on a lattice of cells cellWidth by cellHeight.
float Noise(double column, double row, double cellWidth, double cellHeight, uint32_t seed);
// Octaves of Noise, each half the cell size and half the weight; 0..1.
float Fractal(double column, double row, double cell, int octaves, uint32_t seed);

// A small deterministic random stream for placing things.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    double Next();  // 0 <= x < 1
    double Range(double low, double high) { return low + (high - low) * Next(); }

private:
    uint64_t state_;
};

}  // namespace facepack::paint

#endif
