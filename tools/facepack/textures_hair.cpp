// The hair textures: per style, how its hair lies (a flow for the strands,
// their length, where the shine falls), painted in each of the style's
// colours over the whole texture, and the style's alpha mask, which
// follows HairCoverage with a ragged hairline.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "catalogue.h"
#include "textures.h"
#include "textures_paint.h"
#include "textures_strands.h"

namespace facepack {

namespace {

using paint::Mix;
using paint::Rgb;
using paint::SmoothStep;
using strands::Direction;

// A side parting, on the head's right (the viewer's left), above the eye.
constexpr double kPartingColumn = 50;
// A bun at the back of the crown, on the seam, where the bun style's wig
// raises its round.
constexpr double kBunRow = 30;
constexpr double kBunRadius = 12;

// Distance across the texture, wrapping at the seam.
double WrappedDx(double from, double to) {
    double dx = to - from;
    if (dx > paint::kSize / 2.0)
        dx -= paint::kSize;
    if (dx < -paint::kSize / 2.0)
        dx += paint::kSize;
    return dx;
}

struct HairLook {
    strands::Flow flow = [](double, double) { return Direction{0, 1}; };
    double grain = 1.0;       // texels across a strand
    double length = 10;       // texels a strand's grain is smeared over
    double sheenRow = 22;     // the band where the hair shines
    double sheenWidth = 7;
    double clumping = 0.3;    // how strongly strands gather into locks
    double contrast = 1;      // between strands
    double edgeRagged = 1.2;  // how far the hairline frays, texels
    double edgeGrain = 1.0;   // texels between frays: 1 strand-like, more blobby
    bool stubble = false;     // shaved: short dots, scalp showing through
    bool curls = false;
};

// The back of the head gets fewer texels per degree of its turn than the
// face, so a texel there covers more of the head: 0 over the face, 1 at
// the back. Strand contrast and sideways waves are eased there, or they
// would show as blocks and zigzags.
double Backness(double column) {
    return SmoothStep(36, 58, std::fabs(column - layout::kFrontColumn));
}

// Flows: straight down from the crown, with waves, away from a parting,
// around a bun, in curls.
Direction Wavy(double column, double row, double amplitude, double wavelength) {
    const double phase = paint::Noise(column, 0, 16, 1, 5) * 2 * M_PI;
    return {amplitude * (1 - 0.7 * Backness(column)) * std::cos(2 * M_PI * row / wavelength + phase), 1};
}

HairLook LookOfStyle(const HairStyle &style) {
    HairLook look;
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
            if (radius < 1e-6)
                return Direction{0, 1};
            const double tx = -dy / radius + 0.45 * dx / radius, ty = dx / radius + 0.45 * dy / radius;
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

const HairColour &ColourNamed(const std::string &name) {
    for (const HairColour &colour : HairColours()) {
        if (colour.name == name)
            return colour;
    }
    return HairColours().front();
}

// Where light catches the hair: paler and less saturated; on dark hair a
// cool sheen.
Rgb HighlightOf(Rgb base) {
    const double brightness = (base.r + base.g + base.b) / 3;
    if (brightness < 0.15)
        return Mix(base, {0.50f, 0.50f, 0.58f}, 0.6);
    return Mix(base, {1.0f, 0.96f, 0.86f}, 0.5);
}

uint32_t SeedOf(const HairStyle &style) { return 1000u + static_cast<uint32_t>(std::atoi(style.number)); }

Picture PaintStubble(const HairStyle &style, Rgb base, const std::string &name) {
    paint::Canvas canvas(base);
    const uint32_t seed = SeedOf(style);
    for (int y = 0; y < paint::kSize; y++) {
        for (int x = 0; x < paint::kSize; x++) {
            const double dot = paint::Hash01(x, y, seed);
            const double patch = paint::Noise(x, y, 6, 6, seed + 1);
            canvas.At(x, y) = paint::Scale(base, 0.75 + 0.5 * dot * dot + 0.15 * patch);
        }
    }
    return canvas.ToPicture(name);
}

Picture PaintStrands(const HairStyle &style, const HairLook &look, const paint::Coverage &strands,
                     const paint::Coverage &locks, const paint::Coverage &silver,
                     const HairColour &colour) {
    const Rgb base = {static_cast<float>(colour.r), static_cast<float>(colour.g),
                      static_cast<float>(colour.b)};
    const Rgb highlight = HighlightOf(base);
    const bool grey = colour.name == "grey";
    paint::Canvas canvas(base);
    for (int y = 0; y < paint::kSize; y++) {
        const double row = y + 0.5;
        // Roots darker at the crown, where the hair is densest.
        const double roots = 0.72 + 0.28 * SmoothStep(0, 9, row);
        const double sheenBand = std::exp(-std::pow((row - look.sheenRow) / look.sheenWidth, 2));
        for (int x = 0; x < paint::kSize; x++) {
            const double column = x + 0.5;
            const size_t i = static_cast<size_t>(y) * paint::kSize + x;
            const double v = strands[i];
            Rgb c = base;
            if (grey) {
                // Silver and a few dark hairs among the grey.
                const double ease = 1 - 0.5 * Backness(column);
                c = Mix(c, {0.88f, 0.88f, 0.89f}, SmoothStep(0.55, 0.75, silver[i]) * 0.5 * ease);
                c = Mix(c, {0.36f, 0.35f, 0.34f}, SmoothStep(0.35, 0.2, silver[i]) * 0.35 * ease);
            }
            const double contrast =
                (grey ? 0.6 : 1.0) * look.contrast * (1 - 0.45 * Backness(column));
            double shade = (1 + 1.6 * contrast * (v - 0.5)) *
                           (1 - look.clumping / 2 + look.clumping * locks[i]) * roots;
            if (std::strcmp(style.name, "parted") == 0 && row < style.front + 4) {
                shade *= 0.55 + 0.45 * SmoothStep(0.3, 2.5, std::fabs(column - kPartingColumn));
            }
            c = paint::Scale(c, shade);
            const double shine = sheenBand * SmoothStep(0.45, 0.8, v) * (look.curls ? 0.6 : 1);
            canvas.At(x, y) = Mix(c, grey ? Rgb{0.97f, 0.97f, 0.98f} : highlight, 0.55 * shine);
        }
    }
    return canvas.ToPicture(HairFile(style, colour.name));
}

Picture PaintAlpha(const HairStyle &style, const HairLook &look) {
    paint::Canvas canvas(paint::Grey(0));
    const uint32_t seed = SeedOf(style) + 500;
    for (int y = 0; y < paint::kSize; y++) {
        for (int x = 0; x < paint::kSize; x++) {
            const double column = x + 0.5, row = y + 0.5;
            // Fraying: the hairline moved up or down a little, strand by strand.
            const double fray =
                (paint::Noise(column, row, look.edgeGrain, 2.5, seed) - 0.5) * 2 * look.edgeRagged;
            double alpha = HairCoverage(style, column, row + fray);
            if (look.stubble)
                alpha *= 0.72 + 0.2 * paint::Hash01(x, y, seed + 1);
            canvas.At(x, y) = paint::Grey(alpha);
        }
    }
    return canvas.ToPicture(HairAlphaFile(style));
}

}  // namespace

std::vector<Picture> HairTextures() {
    std::vector<Picture> pictures;
    for (const HairStyle &style : HairStyles()) {
        const HairLook look = LookOfStyle(style);
        const uint32_t seed = SeedOf(style);
        if (look.stubble) {
            for (const std::string &colour : style.colours) {
                const HairColour &c = ColourNamed(colour);
                pictures.push_back(PaintStubble(
                    style, {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b)},
                    HairFile(style, colour)));
            }
        } else {
            const paint::Coverage fine = look.curls ? strands::Curls(2.5, seed)
                                                    : strands::Strands(look.flow, look.grain, look.length, seed);
            // Locks: wide bands along the flow; curls gather in round clumps.
            const paint::Coverage locks =
                look.curls ? paint::Field([&](double c, double r) { return paint::Fractal(c, r, 12, 2, seed + 1); })
                           : strands::Strands(look.flow, 4, look.length * 1.5, seed + 1);
            const paint::Coverage silver = strands::Strands(look.flow, 1.2, look.length, seed + 2);
            for (const std::string &colour : style.colours)
                pictures.push_back(PaintStrands(style, look, fine, locks, silver, ColourNamed(colour)));
        }
        pictures.push_back(PaintAlpha(style, look));
    }
    return pictures;
}

}  // namespace facepack
