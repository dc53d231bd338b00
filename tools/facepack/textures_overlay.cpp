// The overlays: each a colour texture and the mask of where it shows. The
// textures carry their colour beyond their masks too, because the renderer
// blends the textures of several overlays before any mask applies.
#include <algorithm>
#include <cmath>

#include "catalogue.h"
#include "textures.h"
#include "textures_paint.h"
#include "textures_shapes.h"
#include "textures_strands.h"

namespace facepack {

namespace {

using namespace layout;
using paint::Canvas;
using paint::Coverage;
using paint::Rgb;
using paint::SmoothStep;
using shapes::kSides;

constexpr Rgb kBeardBrown = {0.22f, 0.14f, 0.09f};

struct Overlay {
    Canvas colour{kBeardBrown};
    Coverage mask;
};

// Colour from strands: darker between strands, lighter along them.
Canvas StrandColour(Rgb base, const Coverage &strands) {
    Canvas canvas(base);
    for (size_t i = 0; i < canvas.pixels.size(); i++)
        canvas.pixels[i] = paint::Scale(base, 0.6 + 0.8 * strands[i]);
    return canvas;
}

// A mask that frays with the strands along its soft edges, stays whole
// inside and empty outside.
Coverage Frayed(const Coverage &area, const Coverage &strands) {
    Coverage mask(area.size());
    for (size_t i = 0; i < area.size(); i++) {
        const double a = area[i];
        const double frayed = a + (strands[i] - 0.5) * 3 * std::sqrt(a * (1 - a));
        mask[i] = static_cast<float>(SmoothStep(0.2, 0.65, frayed));
    }
    return mask;
}

Overlay Beard() {
    // Hair grows down the chin and jaw and down and back along the cheeks.
    const Coverage strands = strands::Strands(
        [](double column, double) {
            return strands::Direction{(column - kFrontColumn) / 60, 1};
        },
        1.0, 3.5, 4001);
    Canvas colour = StrandColour(kBeardBrown, strands);
    // The hair under the jaw is in the jaw's shadow.
    paint::Multiply(colour, paint::Field([](double column, double row) {
                        const double jaw = shapes::JawRow(column - kFrontColumn);
                        return SmoothStep(jaw - 2, jaw + 3, row);
                    }),
                    paint::Grey(0.6));
    return {colour, Frayed(shapes::BeardArea(), strands)};
}

Overlay Moustache() {
    // Combed down and out from the groove above the lip.
    const Coverage strands = strands::Strands(
        [](double column, double) {
            const double d = column - kFrontColumn;
            return strands::Direction{std::clamp(d / 6, -1.2, 1.2), 1};
        },
        0.9, 2.5, 4002);
    return {StrandColour(kBeardBrown, strands), Frayed(shapes::MoustacheArea(), strands)};
}

// Dots scattered over an area, denser where it is stronger.
Coverage Dots(const Coverage &area, double density, double low, double high, uint32_t seed) {
    Coverage mask(area.size());
    for (int y = 0; y < paint::kSize; y++) {
        for (int x = 0; x < paint::kSize; x++) {
            const size_t i = static_cast<size_t>(y) * paint::kSize + x;
            if (paint::Hash01(x, y, seed) < density * area[i])
                mask[i] = static_cast<float>(low + (high - low) * paint::Hash01(x, y, seed + 1));
        }
    }
    return mask;
}

Overlay Stubble() {
    // A faint shadow of the hairs under the skin, the cut hairs as dots.
    Canvas colour({0.13f, 0.10f, 0.08f});
    const Coverage area =
        paint::Blurred(paint::Maximum(shapes::BeardArea(), shapes::MoustacheArea()), 1);
    return {colour, paint::Maximum(paint::Scaled(area, 0.28), Dots(area, 0.3, 0.32, 0.5, 4003))};
}

Overlay Freckles() {
    Canvas colour({0.52f, 0.36f, 0.25f});
    for (int y = 0; y < paint::kSize; y++) {
        for (int x = 0; x < paint::kSize; x++)
            colour.At(x, y) = paint::Scale(colour.At(x, y), 0.8 + 0.3 * paint::Hash01(x, y, 4004));
    }
    // Over the cheeks and across the bridge of the nose.
    const Coverage cheeks = shapes::CheekArea();
    const Coverage nose = paint::Field([](double c, double r) {
        return paint::SoftEllipse(c, r, kFrontColumn, (kNoseBridgeTop + kNoseTipRow) / 2 + 2, 11,
                                  6);
    });
    const Coverage area = paint::Maximum(paint::Scaled(cheeks, 1.3), nose);
    // Freckles are small faint spots, some a little larger and paler;
    // dense or strong ones run together into blotches at the grid's size.
    paint::Random random(4005);
    const Coverage spots = paint::Rasterise([&](cairo_t *cr) {
        for (int k = 0; k < 800; k++) {
            const double x = random.Range(kEyeColumnRight - 14, kEyeColumnLeft + 14);
            const double y = random.Range(kEyeRow - 2, kMouthRow - 3);
            const double chance = random.Next(), size = random.Next(), strength = random.Next();
            const int xi = static_cast<int>(x), yi = static_cast<int>(y);
            if (chance > 0.5 * area[static_cast<size_t>(yi) * paint::kSize + xi]) continue;
            cairo_set_source_rgba(cr, 1, 1, 1, 0.35 + 0.3 * strength);
            cairo_arc(cr, x, y, 0.5 + 0.25 * size, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    });
    return {colour, spots};
}

Overlay Makeup() {
    const Rgb blush = {0.86f, 0.40f, 0.44f};
    const Rgb lipstick = {0.70f, 0.10f, 0.20f};
    const Rgb shadow = {0.44f, 0.30f, 0.48f};
    const Rgb liner = {0.08f, 0.05f, 0.06f};
    Overlay makeup{Canvas(blush), Coverage(static_cast<size_t>(paint::kSize) * paint::kSize, 0)};
    // Each area lays its colour and its strength; later ones win where they meet.
    auto lay = [&](const Coverage &area, Rgb colour, double strength) {
        for (size_t i = 0; i < area.size(); i++) {
            if (area[i] > 0.02) {
                makeup.colour.pixels[i] =
                    paint::Mix(makeup.colour.pixels[i], colour, std::min(1.0f, area[i] * 2));
                makeup.mask[i] = std::max(makeup.mask[i], static_cast<float>(area[i] * strength));
            }
        }
    };
    lay(shapes::CheekArea(), blush, 0.38);
    // Eye shadow over the upper lids, fading toward the brows, and a liner
    // along the lashes.
    for (int side : kSides) {
        const shapes::Cubic lid = shapes::UpperLid(side);
        const Coverage lidArea = paint::Blurred(
            shapes::Band(
                lid, [](double t) { return 1.2 + 3.2 * std::sin(M_PI * std::min(1.0, t * 1.1)); },
                [](double) { return -0.3; }),
            1);
        lay(lidArea, shadow, 0.6);
        lay(shapes::Band(
                lid, [](double t) { return 0.6 + 0.5 * t; }, [](double) { return 0.2; }),
            liner, 0.85);
    }
    lay(paint::Rasterise([](cairo_t *cr) {
            shapes::UpperLip(cr);
            shapes::LowerLip(cr);
            cairo_fill(cr);
        }),
        lipstick, 0.75);
    return makeup;
}

Overlay OverlayNamed(const std::string &name) {
    if (name == "beard") return Beard();
    if (name == "moustache") return Moustache();
    if (name == "stubble") return Stubble();
    if (name == "freckles") return Freckles();
    return Makeup();
}

Picture MaskPicture(const Coverage &mask, const std::string &name) {
    Canvas canvas(paint::Grey(0));
    for (size_t i = 0; i < mask.size(); i++)
        canvas.pixels[i] = paint::Grey(mask[i]);
    return canvas.ToPicture(name);
}

}  // namespace

std::vector<Picture> OverlayTextures() {
    std::vector<Picture> pictures;
    for (const std::string &name : Overlays()) {
        const Overlay overlay = OverlayNamed(name);
        pictures.push_back(overlay.colour.ToPicture(OverlayFile(name)));
        pictures.push_back(MaskPicture(overlay.mask, OverlayAlphaFile(name)));
    }
    return pictures;
}

}  // namespace facepack
