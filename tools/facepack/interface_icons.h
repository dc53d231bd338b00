// The icons of the interface pictures, drawn with cairo paths. Each is
// designed on a 24 by 24 grid and drawn into the square of the given side
// with its top left corner at (x, y); strokes keep the common line weight
// kLine whatever the side. Icons draw in ink.fg and ink.accent; parts
// "knocked out" are cleared, so they are meant for the transparent content
// layer of a button (or any transparent layer).
#ifndef FACEPACK_INTERFACE_ICONS_H
#define FACEPACK_INTERFACE_ICONS_H

#include <cairo.h>

#include "interface_draw.h"

namespace facepack::ui {

using Icon = void (*)(cairo_t *cr, double x, double y, double side, const Ink &ink);

void IconArrowLeft(cairo_t *cr, double x, double y, double side, const Ink &ink);
void IconArrowRight(cairo_t *cr, double x, double y, double side, const Ink &ink);
void IconReset(cairo_t *cr, double x, double y, double side, const Ink &ink);
void IconHelp(cairo_t *cr, double x, double y, double side, const Ink &ink);
void IconBalloon(cairo_t *cr, double x, double y, double side, const Ink &ink);
void IconHead(cairo_t *cr, double x, double y, double side, const Ink &ink);
void IconHair(cairo_t *cr, double x, double y, double side, const Ink &ink);
void IconHeadHair(cairo_t *cr, double x, double y, double side, const Ink &ink);
void IconDeform(cairo_t *cr, double x, double y, double side, const Ink &ink);
void IconBlend(cairo_t *cr, double x, double y, double side, const Ink &ink);
void IconEvolve(cairo_t *cr, double x, double y, double side, const Ink &ink);
void IconFineTune(cairo_t *cr, double x, double y, double side, const Ink &ink);
void IconSave(cairo_t *cr, double x, double y, double side, const Ink &ink);
void IconRecall(cairo_t *cr, double x, double y, double side, const Ink &ink);
void IconExport(cairo_t *cr, double x, double y, double side, const Ink &ink);
void IconAdult(cairo_t *cr, double x, double y, double side, const Ink &ink);
void IconChild(cairo_t *cr, double x, double y, double side, const Ink &ink);
void IconFemale(cairo_t *cr, double x, double y, double side, const Ink &ink);
void IconMale(cairo_t *cr, double x, double y, double side, const Ink &ink);
void IconEye(cairo_t *cr, double x, double y, double side, const Ink &ink);
void IconNose(cairo_t *cr, double x, double y, double side, const Ink &ink);
void IconMouth(cairo_t *cr, double x, double y, double side, const Ink &ink);
void IconExplore(cairo_t *cr, double x, double y, double side, const Ink &ink);

// A head-and-shoulders swatch of a skin tone, outlined in ink.
void IconComplexion(cairo_t *cr, double x, double y, double side, Rgb skin, const Ink &ink);

// The product's mark: a white head and shoulders on a blue tile with the
// cyan rim of the picked cell. Drawn on the 16 by 16 grid, so at 16 and 32
// pixels its edges fall on pixel boundaries.
void DrawHeadMark(cairo_t *cr, double x, double y, double side);

// A small painted portrait for the splash picture's grid of heads.
struct Portrait {
    Rgb skin, hair, shirt;
    int style;      // 0 crop, 1 long, 2 bun, 3 bald, 4 curly, 5 side parting
    double width;   // head width relative to the usual, about 0.85..1.15
    double length;  // head length relative to the usual
};
void DrawPortrait(cairo_t *cr, double x, double y, double side, const Portrait &p);

}  // namespace facepack::ui

#endif
