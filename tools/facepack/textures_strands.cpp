#include "textures_strands.h"

#include <algorithm>
#include <cmath>

namespace facepack::strands {

namespace {

constexpr double kStep = 0.5;  // texels per tracing step

// The unit direction at a point, turned to agree with the previous one
// (a flow's sign is free, a stream line must not double back).
Direction Along(const Flow &flow, double column, double row, Direction previous) {
    Direction d = flow(column, row);
    const double length = std::hypot(d.dx, d.dy);
    if (length < 1e-9) return previous;
    d = {d.dx / length, d.dy / length};
    if (d.dx * previous.dx + d.dy * previous.dy < 0) d = {-d.dx, -d.dy};
    return d;
}

}  // namespace

paint::Coverage Strands(const Flow &flow, double grain, double length, uint32_t seed) {
    const int steps = std::max(1, static_cast<int>(length / kStep));
    std::vector<double> smeared(static_cast<size_t>(paint::kSize) * paint::kSize);
    for (int y = 0; y < paint::kSize; y++) {
        for (int x = 0; x < paint::kSize; x++) {
            const double column = x + 0.5, row = y + 0.5;
            const Direction start = Along(flow, column, row, {0, 1});
            double sum = paint::Noise(column, row, grain, grain, seed);
            double weightSum = 1;
            for (int way : {+1, -1}) {
                double c = column, r = row;
                Direction d = {start.dx * way, start.dy * way};
                for (int k = 1; k <= steps; k++) {
                    c += d.dx * kStep;
                    r += d.dy * kStep;
                    // Fading weights keep the strands' ends soft.
                    const double weight = 1 - static_cast<double>(k) / (steps + 1);
                    sum += weight * paint::Noise(c, r, grain, grain, seed);
                    weightSum += weight;
                    d = Along(flow, c, r, d);
                }
            }
            smeared[static_cast<size_t>(y) * paint::kSize + x] = sum / weightSum;
        }
    }
    // Averaging flattens the noise; stretch it back to a fixed contrast.
    double mean = 0, square = 0;
    for (double v : smeared) {
        mean += v;
        square += v * v;
    }
    mean /= smeared.size();
    const double deviation = std::sqrt(std::max(1e-12, square / smeared.size() - mean * mean));
    paint::Coverage out(smeared.size());
    for (size_t i = 0; i < smeared.size(); i++)
        out[i] =
            static_cast<float>(std::clamp(0.5 + 0.2 * (smeared[i] - mean) / deviation, 0.0, 1.0));
    return out;
}

paint::Coverage Curls(double radius, uint32_t seed) {
    paint::Random random(seed);
    const int count =
        static_cast<int>(1.1 * paint::kSize * paint::kSize / (M_PI * radius * radius));
    return paint::Rasterise([&](cairo_t *cr) {
        // Each curl overwrites what lies under it: the source operator
        // sets the brightness instead of adding to it.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.15);
        cairo_paint(cr);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 1.0);
        for (int k = 0; k < count; k++) {
            const double x = random.Range(0, paint::kSize), y = random.Range(-2, paint::kSize + 2);
            const double r = radius * random.Range(0.7, 1.2);
            const double start = random.Range(0, 2 * M_PI), sweep = random.Range(1.2, 1.8) * M_PI;
            const double value = random.Range(0.4, 0.8);
            // Drawn at its place and one texture width over, so curls
            // cross the seam whole.
            for (double shift : {-paint::kSize, 0, paint::kSize}) {
                cairo_new_path(cr);
                cairo_arc(cr, x + shift, y, r, start, start + sweep);
                cairo_set_source_rgba(cr, 1, 1, 1, value);
                cairo_stroke(cr);
                // The top of the ring catches the light.
                cairo_arc(cr, x + shift, y, r, 1.2 * M_PI, 1.8 * M_PI);
                cairo_set_source_rgba(cr, 1, 1, 1, std::min(1.0, value + 0.25));
                cairo_set_line_width(cr, 0.7);
                cairo_stroke(cr);
                cairo_set_line_width(cr, 1.0);
            }
        }
    });
}

}  // namespace facepack::strands
