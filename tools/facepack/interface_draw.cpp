/*
 * Implements the shared drawing helpers and the button frame. ButtonPicture makes a surface, fills
 * it with the window background and hands it to PaintButton. PaintButton paints, in order, the
 * gradient face from FaceOf, the two bevel halves clipped by ClipBevelHalf, the painter's content
 * in its own layer (greyed by Grey when disabled) over a shadow or etched edge, the hover ring and
 * finally the rim. Text placement rests on CapHeight and TextWidth, which measure with the current
 * font, so SetFont must come first.
 */
#include "interface_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace facepack::ui {

namespace {

// Inner outlines use kRadius minus their inset, so they follow the rim's curve.
constexpr double kRadius = 6;  // corner radius of every button

// The face of a button in each state: its gradient from top to bottom.
struct Face {
    Rgb top, bottom;
};

// Each state mixes kButton toward white or black. For Off, the top is kButton (0, 0.165, 0.580)
// plus 0.12 of the way to white, giving about (0.12, 0.265, 0.630).
Face FaceOf(State state) {
    const Rgb white{1, 1, 1}, black{0, 0, 0};
    switch (state) {
        case State::Off:
            return {Mix(kButton, white, 0.12), Mix(kButton, black, 0.12)};
        case State::Over:
            return {Mix(kButton, white, 0.30), Mix(kButton, white, 0.06)};
        case State::On:  // pushed in: darker, and darkest at the top
            return {Mix(kButton, black, 0.45), Mix(kButton, black, 0.15)};
        case State::Dis:
            return {Hex(0x5d6a8c), Hex(0x4b5777)};
    }
    // Reached only for a value outside the four enumerators.
    return {kButton, kButton};
}

// Clips to the part of the picture above and left of the diagonal band, or
// to the rest: the lit and the shaded half of a bevel.
void ClipBevelHalf(cairo_t *cr, double w, double h, bool lit) {
    // m is half the shorter side. On a 40 by 40 button, both inner points are (20, 20), so the cut
    // is the corner-to-corner diagonal. On 60 by 40, they are (40, 20) and (20, 20), a level
    // segment between two 45-degree edges.
    const double m = std::min(w, h) / 2;
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, w, 0);
    cairo_line_to(cr, w - m, m);
    cairo_line_to(cr, m, h - m);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    // Adding the whole rectangle under the even-odd rule leaves the rectangle minus the polygon,
    // which is the shaded half.
    if (!lit) {
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    }
    cairo_clip(cr);
    // The winding rule is restored, so the caller's later fills are not made even-odd.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

// Turns a premultiplied ARGB layer into grey at reduced opacity: the
// greyed-out content of a disabled button.
void Grey(cairo_surface_t *layer, double opacity) {
    // The flush comes before the pixels are read directly, and mark_dirty after, so cairo picks up
    // the changed pixels.
    cairo_surface_flush(layer);
    const int w = cairo_image_surface_get_width(layer);
    const int h = cairo_image_surface_get_height(layer);
    const int stride = cairo_image_surface_get_stride(layer);
    unsigned char *data = cairo_image_surface_get_data(layer);
    for (int y = 0; y < h; y++) {
        // Rows are addressed by stride, which may exceed 4 times w. Each pixel is one
        // native-endian word with alpha in the top byte.
        uint32_t *row = reinterpret_cast<uint32_t *>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; x++) {
            const uint32_t p = row[x];
            const double a = (p >> 24) & 0xff, r = (p >> 16) & 0xff, g = (p >> 8) & 0xff,
                         b = p & 0xff;
            // The weights sum to 1, so lum never exceeds the largest premultiplied channel and
            // therefore never exceeds alpha. Scaling both by the same opacity keeps the pixel
            // validly premultiplied. Opaque white at 0.55 becomes alpha 140 and grey 140.
            const double lum = 0.30 * r + 0.59 * g + 0.11 * b;
            const auto out = [&](double v) {
                return static_cast<uint32_t>(std::clamp(v * opacity + 0.5, 0.0, 255.0));
            };
            // Light content stays light: grey at the level of its luminance.
            row[x] = out(a) << 24 | out(lum) << 16 | out(lum) << 8 | out(lum);
        }
    }
    cairo_surface_mark_dirty(layer);
}

}  // namespace

// There is no clamping: t = 0 gives a, t = 1 gives b, and values outside 0..1 extrapolate.
Rgb Mix(Rgb a, Rgb b, double t) {
    return {a.r + t * (b.r - a.r), a.g + t * (b.g - a.g), a.b + t * (b.b - a.b)};
}

void SetRgb(cairo_t *cr, Rgb colour, double alpha) {
    cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, alpha);
}

void RoundedRect(cairo_t *cr, double x, double y, double w, double h, double radius) {
    // The radius is clamped so opposite arcs cannot overlap: a 10-pixel-high rectangle asking for
    // 6 gets 5. new_sub_path keeps the first arc from joining the previous point.
    const double r = std::min({radius, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// The path is already held in device space, so dropping to the identity matrix changes only how
// the width is read. save and restore return the caller's matrix and line width.
void StrokeDevice(cairo_t *cr, double width, bool preserve) {
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_line_width(cr, width);
    if (preserve) {
        cairo_stroke_preserve(cr);
    } else {
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void SetFont(cairo_t *cr, double size) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_font_options_t *options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

double TextWidth(cairo_t *cr, const std::string &text) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    // This is the advance (pen movement), not the ink width, so centring includes the glyph side
    // bearings.
    return extents.x_advance;
}

double CapHeight(cairo_t *cr) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, "H", &extents);
    // This is the ink height of "H" in the current font.
    return extents.height;
}

void TextLeft(cairo_t *cr, const std::string &text, double x, double cy) {
    // The baseline sits half a cap height below cy, so capitals are centred on cy and descenders
    // hang below.
    cairo_move_to(cr, x, cy + CapHeight(cr) / 2);
    cairo_show_text(cr, text.c_str());
}

void TextCentred(cairo_t *cr, const std::string &text, double cx, double cy) {
    TextLeft(cr, text, cx - TextWidth(cr, text) / 2, cy);
}

void PaintBackground(cairo_t *cr, double w, double h) {
    SetRgb(cr, kBackground);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
}

void PaintWithShadow(cairo_t *cr, int w, int h, double x, double y,
                     const std::function<void(cairo_t *)> &paint, double shadowAlpha) {
    // The layer is w by h with its origin at the layer's top left. The caller's paint draws there
    // before the layer is placed at (x, y).
    cairo_surface_t *layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t *lcr = cairo_create(layer);
    paint(lcr);
    cairo_destroy(lcr);
    cairo_save(cr);
    cairo_set_source_rgba(cr, 0, 0.02, 0.12, shadowAlpha);
    // The shadow first: the dark source is masked by the layer's alpha one pixel down and right,
    // then the layer itself goes on top.
    cairo_mask_surface(cr, layer, x + 1, y + 1);
    cairo_set_source_surface(cr, layer, x, y);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(layer);
}

Picture ButtonPicture(const std::string &name, int w, int h, State state, const Painter &paint) {
    cairo_surface_t *surface = NewSurface(w, h);
    cairo_t *cr = cairo_create(surface);
    PaintBackground(cr, w, h);
    PaintButton(cr, w, h, state, paint);
    cairo_destroy(cr);
    Picture picture = PictureFromSurface(surface, name);
    // PictureFromSurface has read the surface, so it is released here.
    cairo_surface_destroy(surface);
    return picture;
}

void PaintButton(cairo_t *cr, int w, int h, State state, const Painter &paint) {
    // The face, with its gradient.
    const Face face = FaceOf(state);
    cairo_pattern_t *gradient = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(gradient, 0, face.top.r, face.top.g, face.top.b);
    cairo_pattern_add_color_stop_rgb(gradient, 1, face.bottom.r, face.bottom.g, face.bottom.b);
    RoundedRect(cr, 0, 0, w, h, kRadius);
    cairo_set_source(cr, gradient);
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);

    // The bevel: lit from the top left when raised, from the bottom right
    // when pushed in, hardly at all when disabled.
    const bool sunken = state == State::On;
    // Hover raises the light edge from 0.42 to 0.55. Disabled flattens both edges.
    const double light = state == State::Dis ? 0.18 : state == State::Over ? 0.55 : 0.42;
    const double shade = state == State::Dis ? 0.20 : 0.45;
    for (int half = 0; half < 2; half++) {
        const bool lit = half == 0;
        cairo_save(cr);
        ClipBevelHalf(cr, w, h, lit);
        // Raised buttons stroke white on the lit half and dark on the other. On swaps them: the
        // top-left half gets a dark 2-pixel stroke at 0.6 and the bottom-right a faint white one.
        if (lit != sunken) {
            cairo_set_source_rgba(cr, 1, 1, 1, sunken ? 0.18 : light);
            RoundedRect(cr, 1.5, 1.5, w - 3, h - 3, kRadius - 1);
            cairo_set_line_width(cr, 1);
        } else {
            cairo_set_source_rgba(cr, 0, 0, 0.08, sunken ? 0.6 : shade);
            const double inset = sunken ? 2 : 1.5;
            RoundedRect(cr, inset, inset, w - 2 * inset, h - 2 * inset, kRadius - 1);
            cairo_set_line_width(cr, sunken ? 2 : 1);
        }
        cairo_stroke(cr);
        cairo_restore(cr);
    }

    // The content: white (pale cyan when pressed) on the face, a pixel
    // further down and right when pressed, grey when disabled.
    Ink ink{kText, kWarm, state};
    if (state == State::On) ink.fg = Mix(kText, kActive, 0.45);
    // The painter draws into a separate transparent layer. Its alpha can then serve as the shadow
    // mask and be greyed without touching the face.
    cairo_surface_t *layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t *lcr = cairo_create(layer);
    paint(lcr, w, h, ink);
    cairo_destroy(lcr);
    // Greying comes before compositing, so the etch mask also uses the reduced alpha.
    if (state == State::Dis) Grey(layer, 0.55);
    const double offset = sunken ? 1 : 0;
    cairo_save(cr);
    RoundedRect(cr, 1, 1, w - 2, h - 2, kRadius - 1);
    // The clip to the inner rounded rectangle keeps content and its shadow off the rim and
    // corners.
    cairo_clip(cr);
    if (state == State::Dis) {
        // Etched: a faint light edge below the greyed content.
        cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
        // Disabled content is not offset. Its faint light copy one pixel down-right reads as an
        // etched edge instead of a shadow.
        cairo_mask_surface(cr, layer, 1, 1);
    } else {
        cairo_set_source_rgba(cr, 0, 0.02, 0.12, 0.5);
        cairo_mask_surface(cr, layer, offset + 1, offset + 1);
    }
    // Painted after the mask, the content lies over its own shadow. The one-pixel offset when
    // pressed shifts only it.
    cairo_set_source_surface(cr, layer, offset, offset);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(layer);

    // The pointer over it: a cyan ring inside the rim.
    if (state == State::Over) {
        SetRgb(cr, kActive, 0.95);
        RoundedRect(cr, 1.75, 1.75, w - 3.5, h - 3.5, kRadius - 1.5);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }

    // The rim.
    SetRgb(cr, state == State::Dis ? Hex(0x2a3458) : kOutline);
    // The rim goes last, over face, bevel and content edges. The half-pixel inset puts the 1-pixel
    // line exactly on pixel centres.
    RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, kRadius - 0.5);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

}  // namespace facepack::ui
