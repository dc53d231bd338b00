#include <cmath>
#include <string>

#include "textures_hair.h"
#include "textures_paint.h"

namespace facepack::hair {

using paint::SmoothStep;
using strands::Direction;

double Backness(double column) {
    return SmoothStep(36, 58, std::fabs(column - layout::kFrontColumn));
}

namespace {

// A side parting, on the head's right (the viewer's left), above the eye.
constexpr double kPartingColumn = layout::kEyeColumnRight;
// A bun at the back of the crown, on the seam, where the bun style's wig
// raises its round.
constexpr double kBunRow = 30;
constexpr double kBunRadius = 12;

// Distance across the texture, wrapping at the seam.
double WrappedDx(double from, double to) {
    double dx = to - from;
    if (dx > paint::kSize / 2.0) dx -= paint::kSize;
    if (dx < -paint::kSize / 2.0) dx += paint::kSize;
    return dx;
}

// Flows: straight down from the crown, with waves, away from a parting,
// around a bun, in curls.
Direction Wavy(double column, double row, double amplitude, double wavelength) {
    const double phase = paint::Noise(column, 0, 16, 1, 5) * 2 * M_PI;
    return {
        amplitude * (1 - 0.7 * Backness(column)) * std::cos(2 * M_PI * row / wavelength + phase),
        1};
}

}  // namespace

Look LookOf(const HairStyle &style) {
    Look look;
    const std::string name = style.name;
    if (name == "crop" || name == "bald") {
        look.length = 5;
        look.grain = 1.2;
        look.sheenWidth = 5;
        look.clumping = 0.15;
        look.contrast = 0.7;
    } else if (name == "shaved") {
        look.stubble = true;
    } else if (name == "parted") {
        look.length = 8;
        look.parting = kPartingColumn;
        look.flow = [](double column, double row) {
            // Combed away from the parting over the top of the head.
            const double away = column > kPartingColumn ? 1 : -1;
            const double sweep = SmoothStep(36, 4, std::fabs(column - kPartingColumn)) *
                                 SmoothStep(46, 24, row) * SmoothStep(2, 10, row);
            return Direction{away * 1.6 * sweep, 1};
        };
    } else if (name == "bob") {
        look.length = 14;
        look.flow = [](double column, double row) { return Wavy(column, row, 0.12, 40); };
    } else if (name == "long" || name == "shoulder") {
        look.length = 16;
        look.flow = [](double column, double row) { return Wavy(column, row, 0.3, 30); };
    } else if (name == "bun") {
        look.length = 10;
        look.sheenWidth = 5;
        look.edgeGrain = 2.5;
        look.edgeRagged = 1.7;
        look.flow = [](double column, double row) {
            // Pulled straight back, then wound round the bun in a spiral.
            const double dx = WrappedDx(0, column), dy = row - kBunRow;
            const double radius = std::hypot(dx, dy);
            const double wound = SmoothStep(kBunRadius + 3, kBunRadius - 2, radius);
            if (radius < 1e-6) return Direction{0, 1};
            const double tx = -dy / radius + 0.45 * dx / radius,
                         ty = dx / radius + 0.45 * dy / radius;
            return Direction{wound * tx, (1 - wound) + wound * ty};
        };
    } else if (name == "curly") {
        look.curls = true;
        look.clumping = 0.4;
        look.edgeGrain = 2.5;
        look.edgeRagged = 1.8;
    } else if (name == "mop") {
        look.length = 7;
        look.clumping = 0.5;
        look.flow = [](double column, double row) {
            // Shaggy: locks leaning this way and that.
            const double angle =
                (paint::Noise(column, row, 10, 10, 91) - 0.5) * (1 - 0.6 * Backness(column));
            return Direction{std::sin(angle), std::cos(angle)};
        };
    }
    return look;
}

}  // namespace facepack::hair
