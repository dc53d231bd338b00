/*
 * Implements the shared painting kit: colour arithmetic on float RGB, coverage maps made by cairo
 * rasterising or by evaluating a field at texel centres, blurring, and seeded noise. Canvases and
 * coverages are flat kSize-by-kSize vectors indexed row times kSize plus column, so per-texel
 * operations pair entries by index. Colours stay unclamped until ToPicture converts them to bytes.
 * Blurring and Noise wrap columns modulo kSize, while rows clamp or run on.
 */
#include "textures_paint.h"

#include <algorithm>
#include <cmath>

namespace facepack::paint {

Rgb Mix(Rgb a, Rgb b, double t) {
    // t is not clamped, so values outside 0..1 extrapolate past a or b.
    const float s = static_cast<float>(t);
    return {a.r + (b.r - a.r) * s, a.g + (b.g - a.g) * s, a.b + (b.b - a.b) * s};
}

Rgb Scale(Rgb colour, double factor) {
    const float f = static_cast<float>(factor);
    return {colour.r * f, colour.g * f, colour.b * f};
}

Rgb Grey(double level) {
    const float v = static_cast<float>(level);
    return {v, v, v};
}

double SmoothStep(double edge0, double edge1, double x) {
    // Reversed edges flip t: with edge0 1 and edge1 0, x 0.25 gives t 0.75 and a result of about
    // 0.84.
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

double SoftEllipse(double x, double y, double cx, double cy, double rx, double ry) {
    const double dx = (x - cx) / rx;
    const double dy = (y - cy) / ry;
    // A normalised distance of 0 gives 1, 0.5 gives 0.5, and 1 or more gives 0.
    return SmoothStep(1, 0, std::sqrt(dx * dx + dy * dy));
}

Canvas::Canvas(Rgb fill) : pixels(static_cast<size_t>(kSize) * kSize, fill) {}

Picture Canvas::ToPicture(const std::string &name) const {
    Picture picture;
    picture.name = name;
    picture.width = kSize;
    picture.height = kSize;
    picture.rgb.reserve(pixels.size() * 3);
    auto byte = [](float v) {
        // Clamped and then rounded, so 0.5 becomes 127.5 and is stored as 128.
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    for (const Rgb &p : pixels) {
        picture.rgb.push_back(byte(p.r));
        picture.rgb.push_back(byte(p.g));
        picture.rgb.push_back(byte(p.b));
    }
    return picture;
}

Coverage Rasterise(const std::function<void(cairo_t *)> &draw) {
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_A8, kSize, kSize);
    cairo_t *cr = cairo_create(surface);
    // draw() starts with an opaque white source, so it can fill without setting one.
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    draw(cr);
    cairo_destroy(cr);
    // Flushed so that pending drawing reaches the pixel data before it is read.
    cairo_surface_flush(surface);
    // Rows of the alpha surface can be padded, so reads go through the stride rather than kSize.
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char *data = cairo_image_surface_get_data(surface);
    Coverage coverage(static_cast<size_t>(kSize) * kSize);
    for (int y = 0; y < kSize; y++) {
        for (int x = 0; x < kSize; x++)
            coverage[static_cast<size_t>(y) * kSize + x] = data[y * stride + x] / 255.0f;
    }
    cairo_surface_destroy(surface);
    return coverage;
}

Coverage Field(const std::function<double(double column, double row)> &value) {
    Coverage coverage(static_cast<size_t>(kSize) * kSize);
    for (int y = 0; y < kSize; y++) {
        for (int x = 0; x < kSize; x++) {
            coverage[static_cast<size_t>(y) * kSize + x] =
                static_cast<float>(std::clamp(value(x + 0.5, y + 0.5), 0.0, 1.0));
        }
    }
    return coverage;
}

Coverage Product(const Coverage &a, const Coverage &b) {
    // The output is sized by a, so b must hold at least as many entries.
    Coverage out(a.size());
    for (size_t i = 0; i < a.size(); i++)
        out[i] = a[i] * b[i];
    return out;
}

Coverage Maximum(const Coverage &a, const Coverage &b) {
    Coverage out(a.size());
    for (size_t i = 0; i < a.size(); i++)
        out[i] = std::max(a[i], b[i]);
    return out;
}

Coverage Scaled(const Coverage &a, double factor) {
    Coverage out(a.size());
    for (size_t i = 0; i < a.size(); i++)
        out[i] = std::clamp(a[i] * static_cast<float>(factor), 0.0f, 1.0f);
    return out;
}

namespace {

// One box pass along rows (columns wrap) or along columns (rows clamp).
Coverage BoxPass(const Coverage &in, int radius, bool alongRows) {
    Coverage out(in.size());
    // A radius of 1 averages three texels, each weighted one third.
    const float norm = 1.0f / (2 * radius + 1);
    // a picks the row when passing along rows and the column otherwise; b is the position along
    // that line.
    for (int a = 0; a < kSize; a++) {
        for (int b = 0; b < kSize; b++) {
            float sum = 0;
            for (int k = -radius; k <= radius; k++) {
                // Adding kSize keeps the modulus non-negative for a radius up to kSize, so column
                // -1 reads column kSize-1.
                const int x = alongRows ? (b + k + kSize) % kSize : a;
                const int y = alongRows ? a : std::clamp(b + k, 0, kSize - 1);
                sum += in[static_cast<size_t>(y) * kSize + x];
            }
            const int x = alongRows ? b : a;
            const int y = alongRows ? a : b;
            out[static_cast<size_t>(y) * kSize + x] = sum * norm;
        }
    }
    return out;
}

}  // namespace

Coverage Blurred(const Coverage &a, int radius) {
    Coverage out = a;
    for (int pass = 0; pass < 3; pass++)
        out = BoxPass(BoxPass(out, radius, true), radius, false);
    return out;
}

void Paint(Canvas &canvas, const Coverage &coverage, Rgb colour, double opacity) {
    for (size_t i = 0; i < canvas.pixels.size(); i++) {
        if (coverage[i] > 0)
            canvas.pixels[i] = Mix(canvas.pixels[i], colour, coverage[i] * opacity);
    }
}

void Multiply(Canvas &canvas, const Coverage &coverage, Rgb tint, double strength) {
    for (size_t i = 0; i < canvas.pixels.size(); i++) {
        if (coverage[i] <= 0) continue;
        // With tint grey 0.6 and strength 1, coverage 1 gives a factor of 0.6 and coverage 0.5
        // gives 0.8, halfway from white.
        const Rgb factor = Mix({1, 1, 1}, tint, coverage[i] * strength);
        Rgb &p = canvas.pixels[i];
        p = {p.r * factor.r, p.g * factor.g, p.b * factor.b};
    }
}

float Hash01(int column, int row, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B9u ^ static_cast<uint32_t>(column) * 0x85EBCA6Bu ^
                 static_cast<uint32_t>(row) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    // The top 24 bits divided by 2^24 give a float from 0 up to, but not including, 1.
    return static_cast<float>(h >> 8) / 16777216.0f;
}

float Noise(double column, double row, double cellWidth, double cellHeight, uint32_t seed) {
    // The lattice has a whole number of cells across, so it wraps at the seam.
    const int across = std::max(1, static_cast<int>(std::lround(kSize / cellWidth)));
    // Column kSize maps to fx equal to across, which the modulo below folds to cell 0, so it
    // matches column 0.
    const double fx = column * across / kSize;
    const double fy = row / cellHeight;
    const double x0 = std::floor(fx);
    const double y0 = std::floor(fy);
    double tx = fx - x0;
    double ty = fy - y0;
    // The fractions are eased so that values approach each lattice point smoothly rather than in
    // straight ramps.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    // The double modulo keeps negative cells in 0 to across-1; rows are not wrapped.
    const int i0 = ((static_cast<int>(x0) % across) + across) % across;
    const int i1 = (i0 + 1) % across;
    const int j0 = static_cast<int>(y0);
    const float a = Hash01(i0, j0, seed), b = Hash01(i1, j0, seed);
    const float c = Hash01(i0, j0 + 1, seed), d = Hash01(i1, j0 + 1, seed);
    const double top = a + (b - a) * tx;
    const double bottom = c + (d - c) * tx;
    return static_cast<float>(top + (bottom - top) * ty);
}

float Fractal(double column, double row, double cell, int octaves, uint32_t seed) {
    double sum = 0, weight = 1, total = 0;
    for (int k = 0; k < octaves; k++) {
        // Each octave adds 101 times its index to the seed, so it hashes a different lattice.
        sum += weight * Noise(column, row, cell, cell, seed + 101u * k);
        total += weight;
        weight *= 0.5;
        cell *= 0.5;
    }
    // Dividing by the summed weights keeps the result in 0..1: three octaves weigh 1, 0.5 and
    // 0.25, a total of 1.75.
    return static_cast<float>(sum / total);
}

double Random::Next() {
    // SplitMix64.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits over 2^53 give a double from 0 up to, but not including, 1, and the same
    // seed always yields the same stream.
    return static_cast<double>(z >> 11) / 9007199254740992.0;
}

}  // namespace facepack::paint
