// The common look of the interface pictures: the palette of the main
// window, the button frame in its four states, text in DejaVu
// Sans Bold, and the helpers the icon painters share. Every button, label
// and logo goes through these, so they all have the same bevel, the same
// corner radius and the same icon line weight.
#ifndef FACEPACK_INTERFACE_DRAW_H
#define FACEPACK_INTERFACE_DRAW_H

#include <cairo.h>

#include <functional>
#include <string>

#include "picture.h"

namespace facepack::ui {

struct Rgb {
    double r, g, b;
};

// An 8-bit colour as cairo's 0..1 components.
constexpr Rgb Hex(unsigned value) {
    return {((value >> 16) & 0xff) / 255.0, ((value >> 8) & 0xff) / 255.0, (value & 0xff) / 255.0};
}

constexpr Rgb kBackground = Hex(0x0038b0);      // window background
constexpr Rgb kButton = Hex(0x002a94);          // slider and text-button colour
constexpr Rgb kText = Hex(0xffffff);            // button text
constexpr Rgb kTextBackground = Hex(0xbfe1df);  // entries, lists, tooltips
constexpr Rgb kActive = Hex(0x00ffff);          // the picked centre cell
constexpr Rgb kViewClear = Hex(0x038acd);       // the 3-D view's clear colour, RGB (3, 138, 205)
constexpr Rgb kWarm = Hex(0xffc44d);            // the second accent: hair, the other parent
constexpr Rgb kOutline = Hex(0x00165a);         // the dark rim of buttons and tiles

// Icon strokes are this wide in device pixels at every size.
constexpr double kLine = 2.5;

// The four pictures of a button: Off = normal, Over = active (pointer
// over it), On = pressed (and selected, for radio and check buttons),
// Dis = disabled.
enum class State { Off, Over, On, Dis };

Rgb Mix(Rgb a, Rgb b, double t);  // a + t (b - a)
void SetRgb(cairo_t *cr, Rgb colour, double alpha = 1.0);
void RoundedRect(cairo_t *cr, double x, double y, double w, double h, double radius);
// Strokes the current path with a pen of the given width in device pixels,
// whatever the current transformation.
void StrokeDevice(cairo_t *cr, double width, bool preserve = false);

// The bold interface font at the given pixel size, with hinting suited to
// small sizes.
void SetFont(cairo_t *cr, double size);
double TextWidth(cairo_t *cr, const std::string &text);
// The height of a capital letter in the current font.
double CapHeight(cairo_t *cr);
// Draws text with its left edge at x and capitals centred on cy.
void TextLeft(cairo_t *cr, const std::string &text, double x, double cy);
// Draws text centred on (cx, cy), capitals centred vertically.
void TextCentred(cairo_t *cr, const std::string &text, double cx, double cy);

// What the content of a button is painted in: the icon and text colour of
// the state. Painters draw into a transparent layer the size of the
// button; the frame decides where the layer goes and how it is shaded.
struct Ink {
    Rgb fg;      // strokes, fills and text
    Rgb accent;  // the second colour of two-colour icons
    State state;
};
using Painter = std::function<void(cairo_t *cr, double w, double h, const Ink &ink)>;

// A button picture of the given size and state: the rounded, bevelled face
// on the window background with the painted content on it.
Picture ButtonPicture(const std::string &name, int w, int h, State state, const Painter &paint);
// The same button painted onto cr with its top left corner at the origin
// of the user space (which may be translated, not scaled).
void PaintButton(cairo_t *cr, int w, int h, State state, const Painter &paint);

// A transparent layer of the given size, drawn with paint and then put
// over cr at (x, y) with a soft shadow below it.
void PaintWithShadow(cairo_t *cr, int w, int h, double x, double y,
                     const std::function<void(cairo_t *)> &paint, double shadowAlpha = 0.45);

// Fills the picture with the window background, so that labels and logos
// sit seamlessly in the window.
void PaintBackground(cairo_t *cr, double w, double h);

}  // namespace facepack::ui

#endif
