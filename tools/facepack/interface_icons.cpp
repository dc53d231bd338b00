/*
 * Draws the interface's icons, a mark and small painted portraits as cairo paths. The drawing
 * functions open a Grid, which saves the context and maps a design grid onto the square at (x, y):
 * 24 units for icons, 16 for the mark and 64 for portraits. When the function returns, the Grid's
 * destructor restores the context, so transforms, clips, dashes and sources set inside do not leak
 * to the caller. IconArrowRight instead mirrors the context and calls IconArrowLeft. Small helpers
 * build paths that are then filled or stroked in ink colours. KnockOut clears pixels with the
 * CLEAR operator to cut holes and gaps, so the order of fills and knock-outs decides the picture.
 */
#include "interface_icons.h"

#include <cmath>

namespace facepack::ui {

namespace {

// Puts cr on the 24 by 24 design grid of an icon for its lifetime.
class Grid {
public:
    // The scale is side / units, so a side of 48 on the 24 grid makes each unit 2 device units.
    // Round caps and joins set here reach every stroke of the icon and go away with the restore.
    Grid(cairo_t *cr, double x, double y, double side, double units = 24) : cr_(cr) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, side / units, side / units);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    }
    ~Grid() { cairo_restore(cr_); }
    // Copying is deleted because each copy's destructor would call cairo_restore again and pop a
    // state saved by someone else.
    Grid(const Grid &) = delete;
    Grid &operator=(const Grid &) = delete;

private:
    // Not owned: the Grid only saves and restores the context's state.
    cairo_t *cr_;
};

// Strokes with the common line weight (times weight).
void Stroke(cairo_t *cr, double weight = 1) {
    StrokeDevice(cr, kLine * weight);
}

// Clears the current path's inside (or its outline, when width > 0) out of
// the layer: the knocked-out parts of filled icons.
void KnockOut(cairo_t *cr, double width = 0) {
    // The save and restore put the operator back, so later drawing paints normally. With CLEAR the
    // source colour does not matter, only the covered area, which becomes fully transparent.
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    // A width above zero clears a band along the path, as for the gap round the hair. Zero or less
    // clears the path's inside.
    if (width > 0) {
        StrokeDevice(cr, width);
    } else {
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// Builds a unit circle under a temporary scale. cairo turns path points into device space as they
// are added, and the path is not part of the saved state, so the ellipse survives cairo_restore
// while the scale does not.
void Ellipse(cairo_t *cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    // A fresh sub-path keeps a line from joining the previous current point to the arc's start.
    // Circle does the same.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void Circle(cairo_t *cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

// A filled arrow head with its tip at (x, y), pointing along angle.
void ArrowHead(cairo_t *cr, double x, double y, double angle, double length, double halfWidth) {
    // The base lies length back from the tip along the angle, halfWidth to each side. With angle
    // 0, tip (4.2, 12), length 3.8 and halfWidth 3.6, the corners are (0.4, 15.6) and (0.4, 8.4).
    // Only the path is built; the caller fills it.
    const double dx = std::cos(angle), dy = std::sin(angle);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x - length * dx - halfWidth * dy, y - length * dy + halfWidth * dx);
    cairo_line_to(cr, x - length * dx + halfWidth * dy, y - length * dy - halfWidth * dx);
    cairo_close_path(cr);
}

// The head and shoulders used by the mode icons, on the 24 grid.
void HeadPath(cairo_t *cr) {
    // Face, two ears, neck and shoulders are separate sub-paths filled or stroked together as one
    // silhouette. The shoulders close along y = 24.5, half a unit past the grid's bottom edge.
    Ellipse(cr, 12, 9.6, 5.0, 6.2);
    Ellipse(cr, 6.9, 10.4, 1.2, 1.9);
    Ellipse(cr, 17.1, 10.4, 1.2, 1.9);
    cairo_rectangle(cr, 9.9, 13.5, 4.2, 5);
    cairo_move_to(cr, 2.5, 24.5);
    cairo_curve_to(cr, 2.8, 19.8, 6.5, 18.2, 12, 18.2);
    cairo_curve_to(cr, 17.5, 18.2, 21.2, 19.8, 21.5, 24.5);
    cairo_close_path(cr);
}

// A short haircut with a swept fringe that fits HeadPath.
void HairPath(cairo_t *cr) {
    // Runs over the crown from (6.2, 12.2) to (17.8, 12.2), then back along the hairline: down the
    // right side, across the fringe from 14.6 to 7.2, and down the left side.
    cairo_move_to(cr, 6.2, 12.2);
    cairo_curve_to(cr, 4.9, 6.0, 7.4, 1.8, 12.2, 1.8);
    cairo_curve_to(cr, 16.8, 1.8, 19.2, 5.6, 17.8, 12.2);
    cairo_line_to(cr, 17.0, 12.2);
    cairo_curve_to(cr, 16.9, 9.2, 16.2, 7.4, 14.6, 6.6);
    cairo_curve_to(cr, 12.6, 8.4, 9.6, 8.6, 7.2, 8.2);
    cairo_curve_to(cr, 7.0, 9.4, 7.0, 10.8, 7.0, 12.2);
    cairo_close_path(cr);
}

// Sets the colour with its alpha and fills, which consumes the current path.
void FillRgb(cairo_t *cr, Rgb colour, double alpha = 1) {
    SetRgb(cr, colour, alpha);
    cairo_fill(cr);
}

// Two overlapping shapes in cyan and the warm accent, the overlap mixed.
void TwoColours(cairo_t *cr, void (*shapeA)(cairo_t *), void (*shapeB)(cairo_t *), const Ink &ink) {
    // A is filled in kActive, then B over it in ink.accent, so B's colour wins in the overlap
    // until the clipped fill below repaints the shared area.
    shapeA(cr);
    FillRgb(cr, kActive);
    shapeB(cr);
    FillRgb(cr, ink.accent);
    // Clipping to A and then filling B paints exactly the intersection; the restore drops the
    // clip.
    cairo_save(cr);
    shapeA(cr);
    cairo_clip(cr);
    shapeB(cr);
    FillRgb(cr, Mix(Mix(kActive, ink.accent, 0.5), ink.fg, 0.35));
    cairo_restore(cr);
    // A thin gap where the second shape's edge crosses the first.
    cairo_save(cr);
    // Again clipped to A, the cleared band along B's outline shows only where B's edge runs inside
    // A, separating the mixed overlap from A's own colour.
    shapeA(cr);
    cairo_clip(cr);
    shapeB(cr);
    KnockOut(cr, 1.0);
    cairo_restore(cr);
}

// Small inward arrows at the left and right edges: squeezing.
void SqueezeArrows(cairo_t *cr, const Ink &ink) {
    // The tips sit at 4.2 and 19.8 and point inward (angles 0 and pi), with bases at 0.4 and 23.6,
    // so both stay inside the 24 grid. A single fill paints both.
    ArrowHead(cr, 4.2, 12, 0, 3.8, 3.6);
    ArrowHead(cr, 19.8, 12, M_PI, 3.8, 3.6);
    FillRgb(cr, ink.fg);
}

// A standing figure for the age icons: head, and a body with round
// shoulders, its feet on the line y = base.
void Figure(cairo_t *cr, double cx, double top, double base, double headRadius, double shoulders) {
    // For IconAdult's large figure, top 1.5 and radius 3 put the head's centre at 4.5 and bodyTop
    // at 8.5. The height argument becomes 22.5 - 8.5 + 4 = 18, so the body's lower end reaches
    // 26.5, below the grid. The corner radius 8.6 * 0.42 ≈ 3.6 is under the 4 added, so the body
    // is full width at y = base.
    Circle(cr, cx, top + headRadius, headRadius);
    const double bodyTop = top + 2 * headRadius + 1.0;
    RoundedRect(cr, cx - shoulders / 2, bodyTop, shoulders, base - bodyTop + 4, shoulders * 0.42);
}

}  // namespace

void IconArrowLeft(cairo_t *cr, double x, double y, double side, const Ink &ink) {
    Grid grid(cr, x, y, side);
    // The tip is at (2.5, 12), the head's back edge at x = 11 and the shaft runs from 8.3 to 15.7,
    // all symmetric about y = 12.
    cairo_move_to(cr, 2.5, 12);
    cairo_line_to(cr, 11, 3.5);
    cairo_line_to(cr, 11, 8.3);
    cairo_line_to(cr, 21.5, 8.3);
    cairo_line_to(cr, 21.5, 15.7);
    cairo_line_to(cr, 11, 15.7);
    cairo_line_to(cr, 11, 20.5);
    cairo_close_path(cr);
    SetRgb(cr, ink.fg);
    // fill_preserve keeps the path, so the thin stroke that follows runs over the same outline.
    cairo_fill_preserve(cr);
    Stroke(cr, 0.6);  // rounds the corners
}

void IconArrowRight(cairo_t *cr, double x, double y, double side, const Ink &ink) {
    cairo_save(cr);
    // Mirrors about the square's vertical centre line, sending an old x to 2x + side - x. With x =
    // 10 and side 24, 10 maps to 34 and 34 to 10, so the left arrow drawn into the same square
    // points right.
    cairo_translate(cr, 2 * x + side, 0);
    cairo_scale(cr, -1, 1);
    IconArrowLeft(cr, x, y, side, ink);
    cairo_restore(cr);
}

void IconReset(cairo_t *cr, double x, double y, double side, const Ink &ink) {
    Grid grid(cr, x, y, side);
    const double cx = 12, cy = 12.5, r = 7.2;
    // The arc runs from -25 to 245 degrees, a 270 degree sweep. cairo_arc moves toward increasing
    // angles, clockwise on the y-down screen, so the gap is left across the top.
    const double a0 = -25 * M_PI / 180, a1 = 245 * M_PI / 180;
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, a0, a1);
    SetRgb(cr, ink.fg);
    Stroke(cr);
    // The head of the arrow, along the circle's clockwise tangent.
    const double px = cx + r * std::cos(a1), py = cy + r * std::sin(a1);
    // Adding pi/2 to the end angle gives the direction of travel at the arc's end. The tip sits
    // 4.2 ahead of the end point and the base 6 behind the tip, so the head overlaps the last 1.8
    // units of the arc.
    const double angle = a1 + M_PI / 2;
    ArrowHead(cr, px + 4.2 * std::cos(angle), py + 4.2 * std::sin(angle), angle, 6.0, 4.2);
    cairo_fill(cr);
}

void IconHelp(cairo_t *cr, double x, double y, double side, const Ink &ink) {
    Grid grid(cr, x, y, side);
    SetRgb(cr, ink.fg);
    Circle(cr, 12, 12, 10.2);
    cairo_fill(cr);
    // The question mark, knocked out of the disc.
    cairo_new_sub_path(cr);
    // From 195 to 385 degrees the arc passes through 360 and ends at 25 degrees, forming the hook.
    // The curve then carries it down to the stem's foot at (12.1, 14.4).
    cairo_arc(cr, 12, 9.3, 3.6, 195 * M_PI / 180, 385 * M_PI / 180);
    cairo_curve_to(cr, 14.9, 11.3, 12.1, 12.0, 12.1, 14.4);
    // The hook and stem are cleared as a stroke 1.2 times kLine wide and the dot as a filled disc,
    // so both show as holes in the disc filled above.
    KnockOut(cr, kLine * 1.2);
    Circle(cr, 12.1, 18.2, 1.7);
    KnockOut(cr);
}

void IconBalloon(cairo_t *cr, double x, double y, double side, const Ink &ink) {
    Grid grid(cr, x, y, side);
    SetRgb(cr, ink.fg);
    RoundedRect(cr, 2, 3.5, 20, 13.5, 4.5);
    cairo_fill(cr);
    cairo_move_to(cr, 6.5, 15);
    cairo_line_to(cr, 5, 21.5);
    cairo_line_to(cr, 12.5, 15);
    cairo_close_path(cr);
    // The tail is filled, then thinly stroked along the same path to round its sharp tip.
    cairo_fill_preserve(cr);
    Stroke(cr, 0.4);
    // Three dots at x = 7.5, 12 and 16.5, each cleared out of the bubble.
    for (int i = 0; i < 3; i++) {
        Circle(cr, 7.5 + 4.5 * i, 10.3, 1.55);
        KnockOut(cr);
    }
}

void IconHead(cairo_t *cr, double x, double y, double side, const Ink &ink) {
    Grid grid(cr, x, y, side);
    HeadPath(cr);
    FillRgb(cr, ink.fg);
}

void IconHair(cairo_t *cr, double x, double y, double side, const Ink &ink) {
    Grid grid(cr, x, y, side);
    HeadPath(cr);
    // The head is faint here (alpha 0.28), so the hair stands out. IconHeadHair differs only in
    // drawing the head at full strength.
    FillRgb(cr, ink.fg, 0.28);
    HairPath(cr);
    // A 1.5-wide band along the hair's outline is cleared before the hair is filled. The hair fill
    // then covers the inner half of that band, leaving the outer half as a gap between hair and
    // head.
    KnockOut(cr, 1.5);
    HairPath(cr);
    FillRgb(cr, ink.accent);
}

void IconHeadHair(cairo_t *cr, double x, double y, double side, const Ink &ink) {
    Grid grid(cr, x, y, side);
    HeadPath(cr);
    FillRgb(cr, ink.fg);
    HairPath(cr);
    KnockOut(cr, 1.5);
    HairPath(cr);
    FillRgb(cr, ink.accent);
}

void IconDeform(cairo_t *cr, double x, double y, double side, const Ink &ink) {
    Grid grid(cr, x, y, side);
    // The round shape before, dashed, and the squeezed one.
    Circle(cr, 12, 12, 7.0);
    const double dash[] = {1.6, 2.2};
    // The dash pattern is 1.6 on and 2.2 off.
    cairo_set_dash(cr, dash, 2, 0);
    SetRgb(cr, ink.fg, 0.55);
    Stroke(cr, 0.5);
    // Dashes belong to the graphics state and would otherwise apply to any later stroke made
    // before the Grid restores.
    cairo_set_dash(cr, nullptr, 0, 0);
    // Shares the dashed circle's centre but is 4.4 wide by 9.2 tall, spanning x 7.6 to 16.4, clear
    // of the arrow tips at 4.2 and 19.8.
    Ellipse(cr, 12, 12, 4.4, 9.2);
    FillRgb(cr, ink.accent);
    SqueezeArrows(cr, ink);
}

namespace {
// Two circles of radius 6.6 with centres 6.8 apart, overlapping between x = 8.8 and 15.2 for
// TwoColours.
void BlendA(cairo_t *cr) {
    Circle(cr, 8.6, 12, 6.6);
}
void BlendB(cairo_t *cr) {
    Circle(cr, 15.4, 12, 6.6);
}
// Two tall ellipses 4 apart with half-width 3.9, overlapping between x = 10.1 and 13.9. Their
// outer edges at 6.1 and 17.9 clear the tips of SqueezeArrows.
void EvolveA(cairo_t *cr) {
    Ellipse(cr, 10.0, 12, 3.9, 8.2);
}
void EvolveB(cairo_t *cr) {
    Ellipse(cr, 14.0, 12, 3.9, 8.2);
}
}  // namespace

void IconBlend(cairo_t *cr, double x, double y, double side, const Ink &ink) {
    Grid grid(cr, x, y, side);
    TwoColours(cr, BlendA, BlendB, ink);
}

void IconEvolve(cairo_t *cr, double x, double y, double side, const Ink &ink) {
    Grid grid(cr, x, y, side);
    TwoColours(cr, EvolveA, EvolveB, ink);
    SqueezeArrows(cr, ink);
}

void IconFineTune(cairo_t *cr, double x, double y, double side, const Ink &ink) {
    Grid grid(cr, x, y, side);
    // Knob positions per row; the rows fall at y = 5.5, 12 and 18.5.
    const double knobs[3] = {8, 16, 11};
    for (int i = 0; i < 3; i++) {
        const double row = 5.5 + 6.5 * i;
        cairo_move_to(cr, 3, row);
        cairo_line_to(cr, 21, row);
        SetRgb(cr, ink.fg);
        Stroke(cr, 0.8);
        Circle(cr, knobs[i], row, 3.0);
        // A ring is cleared round the knob's place before the knob is filled, so a gap separates
        // the knob from the track on both sides.
        KnockOut(cr, 2.2);
        Circle(cr, knobs[i], row, 2.7);
        FillRgb(cr, ink.fg);
    }
}

void IconSave(cairo_t *cr, double x, double y, double side, const Ink &ink) {
    Grid grid(cr, x, y, side);
    cairo_move_to(cr, 3, 3);
    cairo_line_to(cr, 17.5, 3);
    cairo_line_to(cr, 21, 6.5);
    cairo_line_to(cr, 21, 21);
    cairo_line_to(cr, 3, 21);
    cairo_close_path(cr);
    SetRgb(cr, ink.fg);
    cairo_fill_preserve(cr);
    Stroke(cr, 0.5);
    // The shutter opening is cleared before the small rectangle is filled, so that window sits
    // inside the hole.
    cairo_rectangle(cr, 7, 3, 9, 5.8);  // the shutter
    KnockOut(cr);
    cairo_rectangle(cr, 12.4, 4.2, 2.4, 3.4);
    FillRgb(cr, ink.fg);
    RoundedRect(cr, 6, 12.2, 12, 8.8, 1.2);  // the label
    KnockOut(cr);
    // The label's lines fall inside the cleared label at alpha 0.75, so they show over
    // transparency at that strength.
    cairo_move_to(cr, 8.5, 15.5);
    cairo_line_to(cr, 15.5, 15.5);
    cairo_move_to(cr, 8.5, 18.5);
    cairo_line_to(cr, 13.5, 18.5);
    SetRgb(cr, ink.fg, 0.75);
    Stroke(cr, 0.45);
}

void IconRecall(cairo_t *cr, double x, double y, double side, const Ink &ink) {
    Grid grid(cr, x, y, side);
    cairo_move_to(cr, 2.5, 5);
    cairo_line_to(cr, 9, 5);
    cairo_line_to(cr, 11, 7.2);
    cairo_line_to(cr, 21.5, 7.2);
    cairo_line_to(cr, 21.5, 20.5);
    cairo_line_to(cr, 2.5, 20.5);
    cairo_close_path(cr);
    SetRgb(cr, ink.fg);
    cairo_fill_preserve(cr);
    Stroke(cr, 0.5);
    // An arrow coming up out of the folder.
    cairo_move_to(cr, 12, 9.8);
    cairo_line_to(cr, 16.6, 14.4);
    cairo_line_to(cr, 13.7, 14.4);
    cairo_line_to(cr, 13.7, 18.6);
    cairo_line_to(cr, 10.3, 18.6);
    cairo_line_to(cr, 10.3, 14.4);
    cairo_line_to(cr, 7.4, 14.4);
    cairo_close_path(cr);
    KnockOut(cr);
}

void IconExport(cairo_t *cr, double x, double y, double side, const Ink &ink) {
    Grid grid(cr, x, y, side);
    SetRgb(cr, ink.fg);
    // The box outline starts at (10.5, 5.5), turns three rounded corners and stops at (18.5,
    // 13.5), leaving the upper right open for the arrow.
    cairo_move_to(cr, 10.5, 5.5);
    cairo_line_to(cr, 4.5, 5.5);
    cairo_curve_to(cr, 3.7, 5.5, 3.5, 5.7, 3.5, 6.5);
    cairo_line_to(cr, 3.5, 19.5);
    cairo_curve_to(cr, 3.5, 20.3, 3.7, 20.5, 4.5, 20.5);
    cairo_line_to(cr, 17.5, 20.5);
    cairo_curve_to(cr, 18.3, 20.5, 18.5, 20.3, 18.5, 19.5);
    cairo_line_to(cr, 18.5, 13.5);
    Stroke(cr);
    cairo_move_to(cr, 10, 14);
    cairo_line_to(cr, 18.5, 5.5);
    Stroke(cr);
    // Points at -pi/4, up and right on the y-down grid. The base centre lies 8 * cos(pi/4) ≈ 5.66
    // back on each axis, at (15.84, 8.16), on the shaft's line x + y = 24. The shaft's end at
    // (18.5, 5.5) is only about 4.24 from the tip, so it lies inside the head.
    ArrowHead(cr, 21.5, 2.5, -M_PI / 4, 8, 4.2);
    cairo_fill(cr);
}

void IconAdult(cairo_t *cr, double x, double y, double side, const Ink &ink) {
    Grid grid(cr, x, y, side);
    // Solid large figure and faint small one (alpha 0.3). IconChild swaps the strengths and shifts
    // both figures left by 1.5.
    Figure(cr, 8.5, 1.5, 22.5, 3.0, 8.6);
    FillRgb(cr, ink.fg);
    Figure(cr, 18, 10, 22.5, 2.4, 5.8);
    FillRgb(cr, ink.fg, 0.3);
}

void IconChild(cairo_t *cr, double x, double y, double side, const Ink &ink) {
    Grid grid(cr, x, y, side);
    Figure(cr, 7, 1.5, 22.5, 3.0, 8.6);
    FillRgb(cr, ink.fg, 0.3);
    Figure(cr, 16.5, 10, 22.5, 2.4, 5.8);
    FillRgb(cr, ink.fg);
}

void IconFemale(cairo_t *cr, double x, double y, double side, const Ink &ink) {
    Grid grid(cr, x, y, side);
    SetRgb(cr, ink.fg);
    // The circle's bottom is 8.5 + 5.8 = 14.3, where the stem starts. Circle, stem and bar are
    // stroked together in one call.
    Circle(cr, 12, 8.5, 5.8);
    cairo_move_to(cr, 12, 14.3);
    cairo_line_to(cr, 12, 22.5);
    cairo_move_to(cr, 8, 18.8);
    cairo_line_to(cr, 16, 18.8);
    Stroke(cr, 1.1);
}

void IconMale(cairo_t *cr, double x, double y, double side, const Ink &ink) {
    Grid grid(cr, x, y, side);
    SetRgb(cr, ink.fg);
    Circle(cr, 9.8, 14.2, 5.8);
    // The shaft starts on the circle: (13.9, 10.1) is 4.1 from the centre (9.8, 14.2) on each
    // axis, about 5.8 away, at 45 degrees up and to the right.
    cairo_move_to(cr, 13.9, 10.1);
    cairo_line_to(cr, 20.5, 3.5);
    cairo_move_to(cr, 14, 3.5);
    cairo_line_to(cr, 20.5, 3.5);
    cairo_line_to(cr, 20.5, 10);
    Stroke(cr, 1.1);
}

void IconComplexion(cairo_t *cr, double x, double y, double side, Rgb skin, const Ink &ink) {
    Grid grid(cr, x, y, side);
    // The outline first, so the fill covers its inner half and only the
    // silhouette's edge shows.
    HeadPath(cr);
    SetRgb(cr, ink.fg, 0.95);
    Stroke(cr, 0.9);
    HeadPath(cr);
    // The gradient runs from a small circle at (10, 7), above and left of the head's middle, out
    // to radius 14 round (12, 12), so the lighter stop lands toward the upper left.
    cairo_pattern_t *shade = cairo_pattern_create_radial(10, 7, 1, 12, 12, 14);
    const Rgb lit = Mix(skin, Rgb{1, 1, 1}, 0.25), dark = Mix(skin, Rgb{0, 0, 0}, 0.25);
    cairo_pattern_add_color_stop_rgb(shade, 0, lit.r, lit.g, lit.b);
    cairo_pattern_add_color_stop_rgb(shade, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    // cairo_set_source holds its own reference to the pattern, so releasing this one after the
    // fill is allowed. The Grid's restore later drops the source.
    cairo_pattern_destroy(shade);
}

void IconEye(cairo_t *cr, double x, double y, double side, const Ink &ink) {
    Grid grid(cr, x, y, side);
    SetRgb(cr, ink.fg);
    // The brow is stroked first, then the eye's outline. That outline is built again below because
    // the clip needs it as a path.
    cairo_move_to(cr, 4, 6.8);
    cairo_curve_to(cr, 8, 2.6, 15, 2.6, 20.5, 5.8);
    Stroke(cr, 1.1);
    cairo_move_to(cr, 2.5, 14.5);
    cairo_curve_to(cr, 6.5, 8.6, 17.5, 8.6, 21.5, 14.5);
    cairo_curve_to(cr, 17.5, 20.2, 6.5, 20.2, 2.5, 14.5);
    cairo_close_path(cr);
    Stroke(cr, 0.9);
    cairo_save(cr);
    cairo_move_to(cr, 2.5, 14.5);
    cairo_curve_to(cr, 6.5, 8.6, 17.5, 8.6, 21.5, 14.5);
    cairo_curve_to(cr, 17.5, 20.2, 6.5, 20.2, 2.5, 14.5);
    // The clip trims the iris, whose radius 4.3 round y = 14.3 reaches past both lids.
    cairo_clip(cr);
    Circle(cr, 12, 14.3, 4.3);
    FillRgb(cr, ink.accent);
    Circle(cr, 12, 14.3, 1.9);
    // The pupil is cleared inside the clip. The restore then lifts the clip, so the highlight
    // below is not trimmed.
    KnockOut(cr);
    cairo_restore(cr);
    // The highlight's centre is about 2.33 from the iris centre and its radius 0.9, so it
    // straddles the pupil's edge at radius 1.9.
    Circle(cr, 13.6, 12.6, 0.9);
    FillRgb(cr, ink.fg);
}

void IconNose(cairo_t *cr, double x, double y, double side, const Ink &ink) {
    Grid grid(cr, x, y, side);
    // A nose in profile: the ridge down to the tip, round under it to the
    // lip, and the wing of the nostril.
    SetRgb(cr, ink.fg);
    cairo_move_to(cr, 8, 2.5);
    cairo_curve_to(cr, 9.2, 7.5, 13.5, 11, 17, 15.2);
    cairo_curve_to(cr, 18.8, 17.4, 17.6, 20.2, 14.6, 19.6);
    cairo_curve_to(cr, 13.4, 20.8, 10.8, 21.2, 8.6, 19.8);
    Stroke(cr);
    cairo_move_to(cr, 14.2, 16.4);
    cairo_curve_to(cr, 12.2, 15.0, 10.0, 16.4, 11.0, 18.6);
    Stroke(cr, 0.8);
}

void IconMouth(cairo_t *cr, double x, double y, double side, const Ink &ink) {
    Grid grid(cr, x, y, side);
    // The jaw and chin, faint.
    cairo_move_to(cr, 2, 2);
    // The jaw runs from the top corners (2, 2) and (22, 2) down to the chin at (12, 22.5).
    cairo_curve_to(cr, 2.2, 13, 6.5, 22.5, 12, 22.5);
    cairo_curve_to(cr, 17.5, 22.5, 21.8, 13, 22, 2);
    SetRgb(cr, ink.fg, 0.5);
    Stroke(cr, 0.8);
    // The lips.
    cairo_move_to(cr, 4.5, 11);
    // The upper lip's two peaks meet at the dip (12, 8.9). The last curve forms the lower lip back
    // to the corner at (4.5, 11).
    cairo_curve_to(cr, 6.8, 9.2, 8.6, 7.4, 10.4, 7.8);
    cairo_curve_to(cr, 11.2, 8.0, 11.6, 8.7, 12, 8.9);
    cairo_curve_to(cr, 12.4, 8.7, 12.8, 8.0, 13.6, 7.8);
    cairo_curve_to(cr, 15.4, 7.4, 17.2, 9.2, 19.5, 11);
    cairo_curve_to(cr, 16.8, 16.2, 7.2, 16.2, 4.5, 11);
    cairo_close_path(cr);
    FillRgb(cr, ink.fg);
    // The line between the lips dips to about y = 11.9 at its middle, from (11 + 3 * 12.2 + 3 *
    // 12.2 + 11) / 8, and is cleared from the filled lips.
    cairo_move_to(cr, 4.5, 11);
    cairo_curve_to(cr, 8.5, 12.2, 15.5, 12.2, 19.5, 11);
    KnockOut(cr, 1.3);
}

void IconExplore(cairo_t *cr, double x, double y, double side, const Ink &ink) {
    Grid grid(cr, x, y, side);
    cairo_save(cr);
    // The figure is clipped to a lens of radius 6.6, inside the ring of radius 7.2 stroked after
    // the restore, so it never crosses the rim.
    Circle(cr, 10, 10, 6.6);
    cairo_clip(cr);
    Circle(cr, 10, 8.4, 2.4);
    cairo_move_to(cr, 4.8, 17);
    cairo_curve_to(cr, 5.2, 13.2, 7.6, 12.0, 10, 12.0);
    cairo_curve_to(cr, 12.4, 12.0, 14.8, 13.2, 15.2, 17);
    cairo_close_path(cr);
    FillRgb(cr, ink.accent);
    cairo_restore(cr);
    SetRgb(cr, ink.fg);
    Circle(cr, 10, 10, 7.2);
    Stroke(cr);
    // The handle starts about 7.9 from the lens centre, just outside the ring, and is stroked 1.8
    // times the common weight.
    cairo_move_to(cr, 15.6, 15.6);
    cairo_line_to(cr, 20.6, 20.6);
    Stroke(cr, 1.8);
}

void DrawHeadMark(cairo_t *cr, double x, double y, double side) {
    // On the 16 grid a side of 32 makes each unit two device pixels.
    Grid grid(cr, x, y, side, 16);
    const double px = 16 / side;  // one device pixel in grid units
    // The tile: the button colour, lighter at the top, with the cyan rim.
    cairo_pattern_t *tile = cairo_pattern_create_linear(0, 0, 0, 16);
    const Rgb top = Mix(kButton, Rgb{1, 1, 1}, 0.22), bottom = Mix(kButton, Rgb{0, 0, 0}, 0.2);
    cairo_pattern_add_color_stop_rgb(tile, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(tile, 1, bottom.r, bottom.g, bottom.b);
    RoundedRect(cr, 0, 0, 16, 16, 3);
    cairo_set_source(cr, tile);
    cairo_fill(cr);
    cairo_pattern_destroy(tile);
    // Head and shoulders, clipped to the inside of the rim.
    cairo_save(cr);
    // Inset by one pixel (px = 0.5 at side 32), so the head is clipped to the inside of the rim
    // drawn last.
    RoundedRect(cr, px, px, 16 - 2 * px, 16 - 2 * px, 3 - px);
    cairo_clip(cr);
    SetRgb(cr, kText);
    Circle(cr, 8, 6.5, 3.5);
    cairo_fill(cr);
    // The shoulders' ellipse reaches y = 22.5, past the tile; the clip keeps it inside.
    Ellipse(cr, 8, 17, 6.5, 5.5);
    cairo_fill(cr);
    cairo_restore(cr);
    SetRgb(cr, kActive);
    // A stroke of width 1, centred half a pixel in from the tile's edge, covers just the outermost
    // ring of pixels.
    RoundedRect(cr, px / 2, px / 2, 16 - px, 16 - px, 3 - px / 2);
    StrokeDevice(cr, 1);
}

void DrawPortrait(cairo_t *cr, double x, double y, double side, const Portrait &p) {
    Grid grid(cr, x, y, side, 64);
    const Rgb white{1, 1, 1}, black{0, 0, 0};
    // With width and length 1, hw = 13.5 and hh = 17, so the head spans x 18.5 to 45.5 and y 11 to
    // 45 around (32, 28).
    const double hw = 13.5 * p.width, hh = 17 * p.length;  // head half sizes
    const double cx = 32, cy = 28;
    const Rgb skinDark = Mix(p.skin, black, 0.22);
    const Rgb hairLit = Mix(p.hair, white, 0.18);

    // Long hair falls behind the shoulders.
    if (p.style == 1) {
        RoundedRect(cr, cx - hw - 4.5, cy - hh * 0.6, 2 * hw + 9, hh * 1.95, 12);
        FillRgb(cr, Mix(p.hair, black, 0.12));
    }
    if (p.style == 2) {  // the bun on top
        Circle(cr, cx + 3, cy - hh - 4, 7.5);
        FillRgb(cr, p.hair);
    }
    // Neck, then shoulders and shirt over its foot, with a round collar.
    cairo_rectangle(cr, cx - 5.5, cy + hh - 8, 11, 16);
    FillRgb(cr, skinDark);
    cairo_move_to(cr, 6, 66);
    cairo_curve_to(cr, 7, 53, 17, 49.5, 32, 49.5);
    cairo_curve_to(cr, 47, 49.5, 57, 53, 58, 66);
    cairo_close_path(cr);
    FillRgb(cr, p.shirt);
    cairo_move_to(cr, cx - 7.5, 50);
    cairo_curve_to(cr, cx - 4, 54.5, cx + 4, 54.5, cx + 7.5, 50);
    SetRgb(cr, Mix(p.shirt, black, 0.3));
    // The width scales with side / 64, so the collar is 1.5 grid units wide at any side, e.g. 3 at
    // side 128. The later StrokeDevice widths follow the same rule.
    StrokeDevice(cr, 1.5 * side / 64);
    // Ears and head, lit from the upper left.
    Ellipse(cr, cx - hw, cy + 2, 2.8, 4.2);
    Ellipse(cr, cx + hw, cy + 2, 2.8, 4.2);
    FillRgb(cr, skinDark);
    // Creating the pattern does not touch the path. It becomes the source only once the head path
    // is closed.
    cairo_pattern_t *shade = cairo_pattern_create_radial(cx - 5, cy - 6, 2, cx, cy, hh * 1.3);
    const Rgb lit = Mix(p.skin, white, 0.2);
    cairo_pattern_add_color_stop_rgb(shade, 0, lit.r, lit.g, lit.b);
    cairo_pattern_add_color_stop_rgb(shade, 1, skinDark.r, skinDark.g, skinDark.b);
    // A head a little narrower at the chin.
    cairo_move_to(cr, cx, cy - hh);
    cairo_curve_to(cr, cx + hw * 1.05, cy - hh, cx + hw * 1.02, cy + hh * 0.1, cx + hw * 0.88,
                   cy + hh * 0.45);
    cairo_curve_to(cr, cx + hw * 0.7, cy + hh * 0.95, cx + hw * 0.3, cy + hh, cx, cy + hh);
    cairo_curve_to(cr, cx - hw * 0.3, cy + hh, cx - hw * 0.7, cy + hh * 0.95, cx - hw * 0.88,
                   cy + hh * 0.45);
    cairo_curve_to(cr, cx - hw * 1.02, cy + hh * 0.1, cx - hw * 1.05, cy - hh, cx, cy - hh);
    cairo_close_path(cr);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    // Face: brows, eyes, nose, mouth.
    const double eyeY = cy + 0.5, eyeX = hw * 0.42;
    const Rgb feature = Mix(p.skin, black, 0.7);
    // side_ takes -1 then 1 for the two eyes and brows. It is named apart from side, which the
    // stroke width inside the loop still uses.
    for (int side_ = -1; side_ <= 1; side_ += 2) {
        Ellipse(cr, cx + side_ * eyeX, eyeY, 1.9, 1.5);
        FillRgb(cr, feature);
        // Each brow rises toward its outer end: the inner end sits at eyeY - 4.2 and the outer at
        // eyeY - 4.8.
        cairo_move_to(cr, cx + side_ * (eyeX - 3), eyeY - 4.2);
        cairo_line_to(cr, cx + side_ * (eyeX + 3), eyeY - 4.8);
        SetRgb(cr, Mix(p.hair, black, 0.3));
        StrokeDevice(cr, 1.4 * side / 64);
    }
    cairo_move_to(cr, cx - 1.5, cy + 8);
    cairo_line_to(cr, cx + 0.5, cy + 8.5);
    SetRgb(cr, Mix(p.skin, black, 0.35));
    StrokeDevice(cr, 1.2 * side / 64);
    cairo_move_to(cr, cx - 4.5, cy + 12);
    cairo_curve_to(cr, cx - 2, cy + 13.8, cx + 2, cy + 13.8, cx + 4.5, cy + 12);
    SetRgb(cr, Mix(Hex(0xb04a4a), p.skin, 0.35));
    StrokeDevice(cr, 1.6 * side / 64);

    // The hair in front.
    const double top = cy - hh - 2.5;
    // Each case leaves a path for the shared sheen fill below. Case 3 is the exception: it fills
    // its band itself, and that fill consumes the path, so the sheen finds it empty.
    switch (p.style) {
        case 0: {  // crop, with sideburns and a ragged fringe
            cairo_move_to(cr, cx - hw - 1.5, cy + 1);
            cairo_curve_to(cr, cx - hw - 3, top + 3, cx - 6, top, cx, top);
            cairo_curve_to(cr, cx + 6, top, cx + hw + 3, top + 3, cx + hw + 1.5, cy + 1);
            cairo_line_to(cr, cx + hw - 1.2, cy + 1);
            cairo_curve_to(cr, cx + hw - 1, cy - 5, cx + hw - 3, cy - hh * 0.5, cx + 4,
                           cy - hh * 0.52);
            cairo_curve_to(cr, cx + 1, cy - hh * 0.42, cx - 3, cy - hh * 0.62, cx - 6,
                           cy - hh * 0.48);
            cairo_curve_to(cr, cx - hw + 2, cy - hh * 0.42, cx - hw + 1.2, cy - 5, cx - hw + 1.2,
                           cy + 1);
            cairo_close_path(cr);
            break;
        }
        case 2: {  // bun: combed back from a high hairline
            cairo_move_to(cr, cx - hw - 1, cy - 1);
            cairo_curve_to(cr, cx - hw - 3, top + 3, cx - 6, top, cx, top);
            cairo_curve_to(cr, cx + 6, top, cx + hw + 3, top + 3, cx + hw + 1, cy - 1);
            cairo_curve_to(cr, cx + hw - 1, cy - hh * 0.5, cx + 5, cy - hh * 0.72, cx,
                           cy - hh * 0.72);
            cairo_curve_to(cr, cx - 5, cy - hh * 0.72, cx - hw + 1, cy - hh * 0.5, cx - hw - 1,
                           cy - 1);
            cairo_close_path(cr);
            break;
        }
        case 1: {  // long, parted in the middle
            cairo_move_to(cr, cx - hw - 4.5, cy + hh * 0.9);
            cairo_curve_to(cr, cx - hw - 6, top + 2, cx - 7, top, cx, top);
            cairo_curve_to(cr, cx + 7, top, cx + hw + 6, top + 2, cx + hw + 4.5, cy + hh * 0.9);
            cairo_line_to(cr, cx + hw - 1.5, cy + hh * 0.9);
            cairo_curve_to(cr, cx + hw, cy - 4, cx + 4, cy - hh * 0.55, cx, cy - hh * 0.75);
            cairo_curve_to(cr, cx - 4, cy - hh * 0.55, cx - hw, cy - 4, cx - hw + 1.5,
                           cy + hh * 0.9);
            cairo_close_path(cr);
            break;
        }
        case 3: {  // bald crown, a band of hair round the sides, hugging the head
            // Clips to two rounded patches at the sides, then fills the ring between two ellipses
            // by the even-odd rule, so only the band's side parts show. The restore resets both
            // clip and fill rule.
            cairo_save(cr);
            RoundedRect(cr, cx - hw - 4, cy - 8, 7.5, 12, 3.5);
            RoundedRect(cr, cx + hw - 3.5, cy - 8, 7.5, 12, 3.5);
            cairo_clip(cr);
            Ellipse(cr, cx, cy - 1, hw + 1.6, hh + 1);
            Ellipse(cr, cx, cy - 1, hw - 2.4, hh - 2);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            FillRgb(cr, p.hair);
            cairo_restore(cr);
            break;
        }
        case 4: {  // curls
            // Nine circles follow the top half of an ellipse just outside the head, with a running
            // from pi to 2pi in steps of pi/8. Circle 0 sits at the left side, circle 4 at the top
            // (cy - 3 - hh - 0.5) and circle 8 at the right.
            for (int i = 0; i < 9; i++) {
                const double a = M_PI * (1.0 + i / 8.0);
                Circle(cr, cx + (hw + 0.5) * std::cos(a), cy - 3 + (hh + 0.5) * std::sin(a), 5.2);
            }
            Circle(cr, cx - 5, cy - hh + 3, 5);
            Circle(cr, cx + 5, cy - hh + 3, 5);
            break;
        }
        // Style 5 and any other value take the swept side parting.
        default: {  // side parting, swept across
            cairo_move_to(cr, cx - hw - 1, cy);
            cairo_curve_to(cr, cx - hw - 3, top + 2, cx - 4, top, cx + 2, top);
            cairo_curve_to(cr, cx + 9, top, cx + hw + 3, top + 4, cx + hw + 1, cy);
            cairo_curve_to(cr, cx + hw - 2, cy - hh * 0.45, cx - 2, cy - hh * 0.3, cx - 8,
                           cy - hh * 0.75);
            cairo_curve_to(cr, cx - hw + 2, cy - hh * 0.4, cx - hw + 1, cy - 4, cx - hw - 1, cy);
            cairo_close_path(cr);
            break;
        }
    }
    // The sheen runs down from the hair's top to the head's centre line, lighter at the top. Below
    // cy the colour stays at the last stop.
    cairo_pattern_t *sheen = cairo_pattern_create_linear(0, top, 0, cy);
    cairo_pattern_add_color_stop_rgb(sheen, 0, hairLit.r, hairLit.g, hairLit.b);
    cairo_pattern_add_color_stop_rgb(sheen, 1, p.hair.r, p.hair.g, p.hair.b);
    cairo_set_source(cr, sheen);
    cairo_fill(cr);
    cairo_pattern_destroy(sheen);
}

}  // namespace facepack::ui
