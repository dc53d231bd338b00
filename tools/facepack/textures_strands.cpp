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
    if (length < 1e-9)
        return previous;
    d = {d.dx / length, d.dy / length};
    if (d.dx * previous.dx + d.dy * previous.dy < 0)
        d = {-d.dx, -d.dy};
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
        out[i] = static_cast<float>(std::clamp(0.5 + 0.2 * (smeared[i] - mean) / deviation, 0.0, 1.0));
    return out;
}

}  // namespace facepack::strands
