#include "interface.h"

#include <array>
#include <cmath>
#include <string>

#include "interface_draw.h"
#include "interface_icons.h"

namespace facepack {

namespace {

using ui::Icon;
using ui::Ink;
using ui::Painter;
using ui::Rgb;
using ui::State;

// Sizes, chosen so the 640 by 480 main window holds the left bar, the 3 by 3
// grid of 128-pixel cells and the right bar.
constexpr int kArrowW = 60, kArrowH = 40;  // back, forward
constexpr int kWideW = 124, kWideH = 36;   // restart, fine tune, save, recall, export
constexpr int kSmall = 36;                 // help, tooltip switch
constexpr int kMode = 40;                  // the six mode buttons
constexpr int kPanel = 48;                 // export, fine-tune mode and explore buttons
constexpr double kButtonFont = 14;         // text of the wide buttons

// The complexions of the export panel.
constexpr Rgb kSkinLight = ui::Hex(0xf2cfb1), kSkinMedium = ui::Hex(0xc68d5e),
              kSkinDark = ui::Hex(0x6e4529);

Picture Finish(cairo_surface_t *surface, const std::string &name) {
    Picture picture = PictureFromSurface(surface, name);
    cairo_surface_destroy(surface);
    return picture;
}

// An icon centred in the button.
Painter IconOnly(Icon icon, double side) {
    return [icon, side](cairo_t *cr, double w, double h, const Ink &ink) {
        icon(cr, std::round((w - side) / 2), std::round((h - side) / 2), side, ink);
    };
}

// An icon at the left and a word centred in the rest.
Painter IconAndText(Icon icon, std::string text) {
    return [icon, text](cairo_t *cr, double w, double h, const Ink &ink) {
        const double side = 22, left = 8;
        icon(cr, left, std::round((h - side) / 2), side, ink);
        ui::SetFont(cr, kButtonFont);
        ui::SetRgb(cr, ink.fg);
        const double start = left + side + 4;
        ui::TextCentred(cr, text, std::round((start + w - 6) / 2), h / 2);
    };
}

Painter Complexion(Rgb skin, double side) {
    return [skin, side](cairo_t *cr, double w, double h, const Ink &ink) {
        ui::IconComplexion(cr, std::round((w - side) / 2), std::round((h - side) / 2), side, skin,
                           ink);
    };
}

// The four pictures of one button. Without disabled, the disabled state
// uses the normal picture (the tooltip switch).
void AddButton(std::vector<Picture> &out, const std::string &base, const std::string &suffix, int w,
               int h, const Painter &paint, bool disabled = true) {
    const std::pair<State, const char *> states[] = {
        {State::Off, "Off"}, {State::Over, "Over"}, {State::On, "On"}, {State::Dis, "Dis"}};
    for (const auto &[state, word] : states) {
        if (state == State::Dis && !disabled) continue;
        out.push_back(ui::ButtonPicture(base + word + suffix + ".bmp", w, h, state, paint));
    }
}

void AddButtons(std::vector<Picture> &out) {
    AddButton(out, "Previous", "", kArrowW, kArrowH, IconOnly(ui::IconArrowLeft, 28));
    AddButton(out, "Next", "", kArrowW, kArrowH, IconOnly(ui::IconArrowRight, 28));
    AddButton(out, "Reset", "", kWideW, kWideH, IconAndText(ui::IconReset, "Reset"));
    AddButton(out, "Help", "", kSmall, kSmall, IconOnly(ui::IconHelp, 26));
    AddButton(out, "Tooltips", "", kSmall, kSmall, IconOnly(ui::IconBalloon, 26), false);
    AddButton(out, "HeadHair", "", kMode, kMode, IconOnly(ui::IconHeadHair, 30));
    AddButton(out, "Head", "", kMode, kMode, IconOnly(ui::IconHead, 30));
    AddButton(out, "Hair", "", kMode, kMode, IconOnly(ui::IconHair, 30));
    AddButton(out, "Deform", "A", kMode, kMode, IconOnly(ui::IconDeform, 30));
    AddButton(out, "Blend", "A", kMode, kMode, IconOnly(ui::IconBlend, 30));
    AddButton(out, "Evolve", "A", kMode, kMode, IconOnly(ui::IconEvolve, 30));
    AddButton(out, "FineTune", "", kWideW, kWideH, IconAndText(ui::IconFineTune, "Fine Tune"));
    AddButton(out, "Save", "", kWideW, kWideH, IconAndText(ui::IconSave, "Save"));
    AddButton(out, "Recall", "", kWideW, kWideH, IconAndText(ui::IconRecall, "Recall"));
    AddButton(out, "Export", "", kWideW, kWideH, IconAndText(ui::IconExport, "Export"));
    AddButton(out, "Adult", "", kPanel, kPanel, IconOnly(ui::IconAdult, 34));
    AddButton(out, "Child", "", kPanel, kPanel, IconOnly(ui::IconChild, 34));
    AddButton(out, "Female", "", kPanel, kPanel, IconOnly(ui::IconFemale, 34));
    AddButton(out, "Male", "", kPanel, kPanel, IconOnly(ui::IconMale, 34));
    AddButton(out, "Dark", "", kPanel, kPanel, Complexion(kSkinDark, 36));
    AddButton(out, "Light", "", kPanel, kPanel, Complexion(kSkinLight, 36));
    AddButton(out, "Medium", "", kPanel, kPanel, Complexion(kSkinMedium, 36));
    AddButton(out, "NoseButton", "", kPanel, kPanel, IconOnly(ui::IconNose, 34));
    AddButton(out, "EyeButton", "", kPanel, kPanel, IconOnly(ui::IconEye, 34));
    AddButton(out, "ChinButton", "", kPanel, kPanel, IconOnly(ui::IconMouth, 34));
    AddButton(out, "Explore", "", kPanel, kPanel, IconOnly(ui::IconExplore, 34));
}

// A fading cyan rule under a title.
void Rule(cairo_t *cr, double x0, double x1, double y) {
    cairo_pattern_t *fade = cairo_pattern_create_linear(x0, 0, x1, 0);
    cairo_pattern_add_color_stop_rgba(fade, 0, ui::kActive.r, ui::kActive.g, ui::kActive.b, 0.9);
    cairo_pattern_add_color_stop_rgba(fade, 1, ui::kActive.r, ui::kActive.g, ui::kActive.b, 0);
    cairo_rectangle(cr, x0, y, x1 - x0, 2);
    cairo_set_source(cr, fade);
    cairo_fill(cr);
    cairo_pattern_destroy(fade);
}

// The branding over the grid; at 48 pixels high it leaves the 640 by 480
// main window room for the whole grid under it.
Picture Branding() {
    const int w = 300, h = 48;
    cairo_surface_t *surface = NewSurface(w, h);
    cairo_t *cr = cairo_create(surface);
    ui::PaintBackground(cr, w, h);
    ui::PaintWithShadow(cr, w, h, 0, 0, [](cairo_t *layer) {
        ui::DrawHeadMark(layer, 5, 5, 38);
        ui::SetFont(layer, 30);
        ui::SetRgb(layer, ui::kText);
        ui::TextLeft(layer, "Quorvel", 52, 18);
    });
    Rule(cr, 52, 292, 34);
    ui::SetFont(cr, 9);
    ui::SetRgb(cr, ui::kTextBackground);
    ui::TextLeft(cr, "BREED NEW HEADS BY EVOLUTION", 53, 42);
    cairo_destroy(cr);
    return Finish(surface, "Branding.bmp");
}

// A panel title: its button's icon on a small tile and the title.
Picture Label(const std::string &name, Icon icon, const std::string &title) {
    const int w = 240, h = 48;
    cairo_surface_t *surface = NewSurface(w, h);
    cairo_t *cr = cairo_create(surface);
    ui::PaintBackground(cr, w, h);
    cairo_save(cr);
    cairo_translate(cr, 4, 6);
    ui::PaintButton(cr, 36, 36, State::Off, IconOnly(icon, 26));
    cairo_restore(cr);
    ui::PaintWithShadow(cr, w, h, 0, 0, [&title](cairo_t *layer) {
        ui::SetFont(layer, 26);
        ui::SetRgb(layer, ui::kText);
        ui::TextLeft(layer, title, 52, 21);
    });
    Rule(cr, 52, 236, 40);
    cairo_destroy(cr);
    return Finish(surface, name);
}

// Dots for the mutation-rate pictures.
void Dot(cairo_t *cr, double x, double y, double r, Rgb colour) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    ui::SetRgb(cr, colour);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0, 0.05, 0.2, 0.6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// One of the three faces around the centre of a difference picture: the
// end of the line to it, and its dot.
struct Offspring {
    double lineX, lineY, x, y, radius;
    ui::Rgb colour;
};

// More difference: three faces far apart and unlike; less difference:
// three alike, close together.
Picture Difference(bool more) {
    const int w = 24, h = 40;
    const std::array<Offspring, 3> offspring =
        more ? std::array<Offspring, 3>{{
                   {5.5, 8, 5.5, 7.5, 4.2, ui::kActive},
                   {19, 13, 19, 12.5, 3.2, ui::kWarm},
                   {6, 32, 6.5, 32.5, 3.6, ui::Hex(0xff7b9c)},
               }}
             : std::array<Offspring, 3>{{
                   {9, 14.5, 8.5, 14, 2.8, ui::Mix(ui::kText, ui::kActive, 0.45)},
                   {17, 19, 17.5, 19, 2.8, ui::Mix(ui::kText, ui::kActive, 0.3)},
                   {9.5, 27, 9, 27.5, 2.8, ui::Mix(ui::kText, ui::kActive, 0.6)},
               }};
    cairo_surface_t *surface = NewSurface(w, h);
    cairo_t *cr = cairo_create(surface);
    ui::PaintBackground(cr, w, h);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_set_line_width(cr, 1);
    for (const Offspring &o : offspring) {
        cairo_move_to(cr, 12, 21);
        cairo_line_to(cr, o.lineX, o.lineY);
    }
    cairo_stroke(cr);
    Dot(cr, 12, 21, 3, ui::kText);
    for (const Offspring &o : offspring) {
        Dot(cr, o.x, o.y, o.radius, o.colour);
    }
    cairo_destroy(cr);
    return Finish(surface, more ? "MoreDiff.bmp" : "LessDiff.bmp");
}

Picture Splash() {
    const int w = 480, h = 300;
    cairo_surface_t *surface = NewSurface(w, h);
    cairo_t *cr = cairo_create(surface);
    const Rgb white{1, 1, 1}, black{0, 0, 0};
    // Background: the window blue, deepening downwards, with a glow behind
    // the grid.
    cairo_pattern_t *sky = cairo_pattern_create_linear(0, 0, 0, h);
    const Rgb skyTop = ui::Mix(ui::kBackground, white, 0.08);
    const Rgb skyBottom = ui::Mix(ui::kBackground, black, 0.45);
    cairo_pattern_add_color_stop_rgb(sky, 0, skyTop.r, skyTop.g, skyTop.b);
    cairo_pattern_add_color_stop_rgb(sky, 1, skyBottom.r, skyBottom.g, skyBottom.b);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
    cairo_pattern_t *glow = cairo_pattern_create_radial(140, 150, 10, 140, 150, 190);
    cairo_pattern_add_color_stop_rgba(glow, 0, 0.2, 0.7, 1, 0.35);
    cairo_pattern_add_color_stop_rgba(glow, 1, 0.2, 0.7, 1, 0);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);

    // The grid: a raised frame and nine cells in the 3-D view's colour,
    // the centre one picked.
    const double cell = 66, gap = 6, gx = 32, gy = 42;
    const double frame = 3 * cell + 4 * gap;
    ui::RoundedRect(cr, gx - gap, gy - gap, frame, frame, 6);
    ui::SetRgb(cr, ui::kButton);
    cairo_fill_preserve(cr);
    ui::SetRgb(cr, ui::kOutline);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    const ui::Portrait centre{ui::Hex(0xe0b08a), ui::Hex(0x5a3a22), ui::Hex(0x2e8b57), 0, 1, 1};
    const ui::Portrait heads[9] = {
        {ui::Hex(0xe0b08a), ui::Hex(0x2a1d16), ui::Hex(0x2e8b57), 1, 0.95, 1.02},
        {ui::Hex(0xf0c9a6), ui::Hex(0x5a3a22), ui::Hex(0xc0503a), 5, 1.02, 0.98},
        {ui::Hex(0xc68d5e), ui::Hex(0x5a3a22), ui::Hex(0x2e8b57), 0, 1.1, 0.95},
        {ui::Hex(0xe0b08a), ui::Hex(0xc9a05a), ui::Hex(0x2e8b57), 2, 0.92, 1.04},
        centre,
        {ui::Hex(0xd9a37c), ui::Hex(0x8a4a24), ui::Hex(0x6a4fb0), 4, 1.0, 1.0},
        {ui::Hex(0xa86c44), ui::Hex(0x3b3330), ui::Hex(0x2e8b57), 3, 1.08, 1.0},
        {ui::Hex(0xe0b08a), ui::Hex(0x9a9894), ui::Hex(0x3a6ab0), 0, 0.96, 1.08},
        {ui::Hex(0xf0c9a6), ui::Hex(0xb86a2c), ui::Hex(0x2e8b57), 1, 1.0, 0.95},
    };
    for (int i = 0; i < 3; i++) {
        for (int j = 0; j < 3; j++) {
            const double x = gx + j * (cell + gap), y = gy + i * (cell + gap);
            const bool picked = i == 1 && j == 1;
            cairo_save(cr);
            cairo_rectangle(cr, x, y, cell, cell);
            cairo_clip(cr);
            cairo_pattern_t *view = cairo_pattern_create_linear(0, y, 0, y + cell);
            const Rgb viewTop = ui::Mix(ui::kViewClear, white, 0.12);
            const Rgb viewBottom = ui::Mix(ui::kViewClear, black, 0.12);
            cairo_pattern_add_color_stop_rgb(view, 0, viewTop.r, viewTop.g, viewTop.b);
            cairo_pattern_add_color_stop_rgb(view, 1, viewBottom.r, viewBottom.g, viewBottom.b);
            cairo_rectangle(cr, x, y, cell, cell);
            cairo_set_source(cr, view);
            cairo_fill(cr);
            cairo_pattern_destroy(view);
            ui::DrawPortrait(cr, x + 3, y + 4, cell - 6, heads[i * 3 + j]);
            cairo_restore(cr);
            if (picked) {
                ui::SetRgb(cr, ui::kActive);
                cairo_rectangle(cr, x - 1.5, y - 1.5, cell + 3, cell + 3);
                cairo_set_line_width(cr, 3);
                cairo_stroke(cr);
            } else {
                cairo_set_source_rgba(cr, 0, 0.05, 0.2, 0.7);
                cairo_rectangle(cr, x + 0.5, y + 0.5, cell - 1, cell - 1);
                cairo_set_line_width(cr, 1);
                cairo_stroke(cr);
            }
        }
    }

    // The name, the tagline and the hint.
    const double tx = 282;
    ui::PaintWithShadow(
        cr, w, h, 0, 0,
        [&](cairo_t *layer) {
            ui::DrawHeadMark(layer, tx, 58, 48);
            ui::SetFont(layer, 42);
            ui::SetRgb(layer, ui::kText);
            ui::TextLeft(layer, "Quorvel", tx - 2, 140);
        },
        0.6);
    Rule(cr, tx, 468, 170);
    ui::SetFont(cr, 16);
    ui::SetRgb(cr, ui::kTextBackground);
    ui::TextLeft(cr, "Breed new heads", tx, 194);
    ui::TextLeft(cr, "by evolution", tx, 216);
    ui::SetFont(cr, 11);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
    ui::TextLeft(cr, "Pick the face you like:", tx, 244);
    ui::TextLeft(cr, "eight variations of it", tx, 259);
    ui::TextLeft(cr, "grow around it.", tx, 274);

    // A rim for the borderless window.
    ui::SetRgb(cr, ui::kActive, 0.8);
    cairo_rectangle(cr, 1, 1, w - 2, h - 2);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    ui::SetRgb(cr, ui::kOutline);
    cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_destroy(cr);
    return Finish(surface, "QuorvelSplash.bmp");
}

Picture WindowIcon(int side, const std::string &name) {
    cairo_surface_t *surface = NewSurface(side, side);
    cairo_t *cr = cairo_create(surface);
    ui::PaintBackground(cr, side, side);
    ui::DrawHeadMark(cr, 0, 0, side);
    cairo_destroy(cr);
    return Finish(surface, name);
}

// Black lines of text centred on a plain grey, one line every lineStep
// pixels from the first line's centre at firstLine.
Picture PlainText(const std::string &name, int w, int h, double grey, double size,
                  const std::vector<std::string> &lines, double firstLine, double lineStep) {
    cairo_surface_t *surface = NewSurface(w, h);
    cairo_t *cr = cairo_create(surface);
    cairo_set_source_rgb(cr, grey, grey, grey);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    ui::SetFont(cr, size);
    for (size_t k = 0; k < lines.size(); k++) {
        ui::TextCentred(cr, lines[k], w / 2.0, firstLine + lineStep * k);
    }
    cairo_destroy(cr);
    return Finish(surface, name);
}

// The message of a screen of too few colours and the word on its button
// as pictures: on such a screen text is drawn through a font renderer that
// needs more colours, so the words go on pictures, which the screen
// dithers. Black on white and grey reads on any screen.
void AddDepthMessage(std::vector<Picture> &out) {
    out.push_back(PlainText("DepthMessage.bmp", 240, 84, 1.0, 16,
                            {"Sorry, quorvel requires", "a 16 bit/pixel", "display or better"},
                            18, 24));
    out.push_back(PlainText("DepthOkay.bmp", 64, 24, 0.85, 14, {"Okay"}, 12, 0));
}

}  // namespace

std::vector<Picture> InterfacePictures() {
    std::vector<Picture> pictures;
    AddButtons(pictures);
    pictures.push_back(Branding());
    pictures.push_back(Difference(true));
    pictures.push_back(Difference(false));
    pictures.push_back(Label("SaveLabel.bmp", ui::IconSave, "Save"));
    pictures.push_back(Label("RecallLabel.bmp", ui::IconRecall, "Recall"));
    pictures.push_back(Label("ExportLabel.bmp", ui::IconExport, "Export"));
    pictures.push_back(Label("FineTuneLabel.bmp", ui::IconFineTune, "Fine Tune"));
    pictures.push_back(Splash());
    AddDepthMessage(pictures);
    pictures.push_back(WindowIcon(32, "Icon32.bmp"));
    pictures.push_back(WindowIcon(16, "Icon16.bmp"));
    return pictures;
}

}  // namespace facepack
