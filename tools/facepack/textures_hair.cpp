// The hair textures: each style's look painted in each of its colours over
// the whole texture, and the style's alpha mask, which follows
// HairCoverage with a frayed hairline.
#include "textures_hair.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "catalogue.h"
#include "textures.h"
#include "textures_paint.h"
#include "textures_strands.h"

namespace facepack {

namespace {

using hair::Backness;
using paint::Mix;
using paint::Rgb;
using paint::SmoothStep;

const HairColour &ColourNamed(const std::string &name) {
    for (const HairColour &colour : HairColours()) {
        if (colour.name == name) return colour;
    }
    return HairColours().front();
}

Rgb RgbOf(const HairColour &colour) {
    return {static_cast<float>(colour.r), static_cast<float>(colour.g),
            static_cast<float>(colour.b)};
}

// Where light catches the hair: paler and less saturated; on dark hair a
// cool sheen.
Rgb HighlightOf(Rgb base) {
    const double brightness = (base.r + base.g + base.b) / 3;
    if (brightness < 0.15) return Mix(base, {0.50f, 0.50f, 0.58f}, 0.6);
    return Mix(base, {1.0f, 0.96f, 0.86f}, 0.5);
}

uint32_t SeedOf(const HairStyle &style) {
    return 1000u + static_cast<uint32_t>(std::atoi(style.number));
}

// Shaved: short hairs as dots over the whole texture; the mask lets the
// scalp show between them.
Picture PaintStubble(const HairStyle &style, const HairColour &colour) {
    const Rgb base = RgbOf(colour);
    paint::Canvas canvas(base);
    const uint32_t seed = SeedOf(style);
    for (int y = 0; y < paint::kSize; y++) {
        for (int x = 0; x < paint::kSize; x++) {
            const double dot = paint::Hash01(x, y, seed);
            const double patch = paint::Noise(x, y, 6, 6, seed + 1);
            canvas.At(x, y) = paint::Scale(base, 0.75 + 0.5 * dot * dot + 0.15 * patch);
        }
    }
    return canvas.ToPicture(HairFile(style, colour.name));
}

Picture PaintStrands(const HairStyle &style, const hair::Look &look, const paint::Coverage &strands,
                     const paint::Coverage &locks, const paint::Coverage &silver,
                     const HairColour &colour) {
    const Rgb base = RgbOf(colour);
    const Rgb highlight = HighlightOf(base);
    const bool grey = colour.name == "grey";
    paint::Canvas canvas(base);
    for (int y = 0; y < paint::kSize; y++) {
        const double row = y + 0.5;
        // Roots darker at the crown, where the hair is densest.
        const double roots =
            0.72 + 0.28 * SmoothStep(layout::kCrownRow - 2, layout::kCrownRow + 7, row);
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
            if (look.parting >= 0 && row < style.front + 4) {
                // The parting's roots show dark.
                shade *= 0.55 + 0.45 * SmoothStep(0.3, 2.5, std::fabs(column - look.parting));
            }
            c = paint::Scale(c, shade);
            const double shine = sheenBand * SmoothStep(0.45, 0.8, v) * (look.curls ? 0.6 : 1);
            canvas.At(x, y) = Mix(c, grey ? Rgb{0.97f, 0.97f, 0.98f} : highlight, 0.55 * shine);
        }
    }
    return canvas.ToPicture(HairFile(style, colour.name));
}

Picture PaintAlpha(const HairStyle &style, const hair::Look &look) {
    paint::Canvas canvas(paint::Grey(0));
    const uint32_t seed = SeedOf(style) + 500;
    for (int y = 0; y < paint::kSize; y++) {
        for (int x = 0; x < paint::kSize; x++) {
            const double column = x + 0.5, row = y + 0.5;
            // Fraying: the hairline moved up or down a little, strand by strand.
            const double fray =
                (paint::Noise(column, row, look.edgeGrain, 2.5, seed) - 0.5) * 2 * look.edgeRagged;
            double alpha = HairCoverage(style, column, row + fray);
            if (look.stubble) alpha *= 0.72 + 0.2 * paint::Hash01(x, y, seed + 1);
            canvas.At(x, y) = paint::Grey(alpha);
        }
    }
    return canvas.ToPicture(HairAlphaFile(style));
}

}  // namespace

std::vector<Picture> HairTextures() {
    std::vector<Picture> pictures;
    for (const HairStyle &style : HairStyles()) {
        const hair::Look look = hair::LookOf(style);
        const uint32_t seed = SeedOf(style);
        if (look.stubble) {
            for (const std::string &colour : style.colours)
                pictures.push_back(PaintStubble(style, ColourNamed(colour)));
        } else {
            const paint::Coverage fine =
                look.curls ? strands::Curls(2.5, seed)
                           : strands::Strands(look.flow, look.grain, look.length, seed);
            // Locks: wide bands along the flow; curls gather in round clumps.
            const paint::Coverage locks =
                look.curls ? paint::Field([&](double c, double r) {
                    return paint::Fractal(c, r, 12, 2, seed + 1);
                })
                           : strands::Strands(look.flow, 4, look.length * 1.5, seed + 1);
            // Silver strands show only in grey hair.
            const bool hasGrey =
                std::find(style.colours.begin(), style.colours.end(), "grey") != style.colours.end();
            const paint::Coverage silver =
                hasGrey ? strands::Strands(look.flow, 1.2, look.length, seed + 2) : paint::Coverage{};
            for (const std::string &colour : style.colours)
                pictures.push_back(
                    PaintStrands(style, look, fine, locks, silver, ColourNamed(colour)));
        }
        pictures.push_back(PaintAlpha(style, look));
    }
    return pictures;
}

}  // namespace facepack
