// The quad-grid warp: 26 control points on each of two images define 18
// grid lines (H0..H6 roughly horizontal, V0..V10 roughly vertical, the
// borders among them) whose 77 intersections bound 60 cells. A cell of the
// lookup grid maps onto the matching cell of the target grid by a
// projective map, except where the region table marks it triangulated:
// there a fixed set of 72 triangles, whose corners mix control points and
// grid points, maps it piecewise affinely. Points are mapped backwards
// (lookup position to target position), incrementally along scan lines.
// No Tcl here; failures are raised through the error escape (escape.h) and
// diagnostic lines go to standard error.
#ifndef VELK_WARP_KERNEL_H
#define VELK_WARP_KERNEL_H

#include <cstddef>
#include <cstdio>

#include "pixels.h"

namespace velk {

constexpr int WARP_POINTS = 26;
constexpr int GRID_ROWS = 7;  // grid points G(i, j): rows i 0..6, columns j 0..10
constexpr int GRID_COLUMNS = 11;
constexpr int CELL_ROWS = 6;  // cells (i, j): rows 0..5, columns 0..9
constexpr int CELL_COLUMNS = 10;
constexpr int WARP_TRIANGLES = 72;

// A point lies in a triangle when its shares a and b of the second and
// third corners are at least WARP_EDGE_LOW and their sum at most
// WARP_EDGE_HIGH: a margin that leaves no gaps along shared edges.
constexpr double WARP_EDGE_LOW = -0.000001;
constexpr double WARP_EDGE_HIGH = 1.000001;

// One index space for the triangle table: 0..25 are the control points
// P0..P25, 26 + 11 i + j is the grid point G(i, j).
constexpr int GridIndex(int i, int j) {
    return WARP_POINTS + GRID_COLUMNS * i + j;
}

// Each cell's region: 0 a projective cell, 1..8 a triangulated one.
extern const int warp_regions[CELL_ROWS][CELL_COLUMNS];

// Each triangle's region (not used by the lookup: any triangle may serve
// any triangulated cell) and its three corners in the index space above.
struct WarpTriangleCorners {
    int region;
    int corner[3];
};
extern const WarpTriangleCorners warp_triangles[WARP_TRIANGLES];

struct WarpPoint {
    float x, y;
};

// A grid line: y = m x + k for the horizontal ones, x = m y + k for the
// vertical ones.
struct WarpLine {
    double m, k;
};

// Edges included. The bounds are floats, the corners' own values, held as
// doubles so that the tests against a double point convert nothing.
struct WarpBox {
    double minX, minY, maxX, maxY;
};

// One image's grid: its size, control points, lines and grid points.
struct WarpGrid {
    int width, height;
    WarpPoint control[WARP_POINTS];
    WarpLine horizontal[GRID_ROWS];
    WarpLine vertical[GRID_COLUMNS];
    WarpPoint point[GRID_ROWS][GRID_COLUMNS];
};

// A triangle's affine map: the shares a and b of its second and third
// lookup corners at (x, y) are a = A0 x + A1 y + A2, b = B0 x + B1 y + B2;
// the target position is origin + a edge1 + b edge2.
struct WarpTriangle {
    double A[3], B[3];
    double origin[2], edge1[2], edge2[2];
};

enum warp_evaluator { warp_eval_quad, warp_eval_triangle };

// Everything one warp needs, built once per call by warp_build.
struct warp_state {
    WarpGrid lookup, target;
    // Cell maps as nine floats F0..F8: (x, y) maps to
    // ((F0 x + F1 y + F2) / w, (F3 x + F4 y + F5) / w), w = F6 x + F7 y + F8.
    float cellMap[CELL_ROWS][CELL_COLUMNS][9];
    WarpBox cellBox[CELL_ROWS][CELL_COLUMNS];  // of the lookup corners
    WarpBox rowBox[CELL_ROWS];
    WarpTriangle triangle[WARP_TRIANGLES];
    WarpBox triangleBox[WARP_TRIANGLES];
    // For each triangulated cell, in table order, the triangles whose box
    // meets the cell's: the only ones that can hold a point of its box.
    unsigned char cellTriangleCount[CELL_ROWS][CELL_COLUMNS];
    unsigned char cellTriangles[CELL_ROWS][CELL_COLUMNS][WARP_TRIANGLES];
    int row, column;  // the current cell
    int scanRow;      // the scan row the evaluator holds, -1 for none
    warp_evaluator evaluator;
    union {
        struct {
            float map[9];
            double rowU, rowV, rowW;  // F1 y + F2, F4 y + F5, F7 y + F8
            float spanEnd;            // where the scan line leaves the cell
        } quad;
        struct {
            double a, da, b, db, u, du, v, dv;
        } triangle;
    } eval;
};

// A target position. The pixel it falls in is its truncation toward zero;
// it is left unrounded so that a caller may test its range first.
struct WarpPosition {
    double u, v;
};

// Where the diagnostic lines go: standard error, unless a host sends them
// elsewhere (null: nowhere).
extern std::FILE *warp_diagnostics;

// The x and y where a horizontal-form line crosses a vertical-form one.
WarpPoint intersect_horizontal_vertical(const WarpLine &horizontal, const WarpLine &vertical);

// Where two horizontal-form lines cross: far to the right, (16777216,
// 16777216), when they are parallel; raises unless one is flat.
WarpPoint intersection_of_horizontal_and_horizontal(const WarpLine &first, const WarpLine &second);

// Builds the grids, cell maps, boxes and triangles. The lookup side is the
// one whose positions are enumerated. Raises the projective-map errors of
// a degenerate cell.
void warp_build(warp_state *state, int lookupWidth, int lookupHeight,
                const WarpPoint lookupPoints[WARP_POINTS], int targetWidth, int targetHeight,
                const WarpPoint targetPoints[WARP_POINTS]);

// Makes the cell containing (x, y) current: the current cell's neighbours
// first, then every cell by row boxes. Raises
// "warp_setup: failed to find quadrangle: x X, y Y" when none claims it.
void warp_setup(warp_state *state, double x, double y);

// Nonzero when cell (row, column) claims (x, y); it is then current.
int warp_setup_quad(warp_state *state, double x, double y, int row, int column);

// The target position of the pixel at column X, row Y (its centre), the
// pixels of a row asked for left to right.
WarpPosition warp_eval(warp_state *state, int X, int Y);

// Looks (x, y) up afresh and evaluates it there.
WarpPosition warp_locate(warp_state *state, double x, double y);

// The warp's result: four bytes a pixel, red, green and blue and a fourth
// byte of no meaning, each pixel written as one word.
inline PixelBlock WarpResultBlock(unsigned char *pixels, int width, int height) {
    return PixelBlock{pixels, width, height, width * 4, 4, {0, 1, 2}};
}

// Resamples the source into the destination, a WarpResultBlock: each
// destination pixel whose source position truncates into the source takes
// that source pixel, the others are black. Destination points and source
// points are in pixel units of their images.
//
// A pixel is copied byte for byte. Carried through floats, as byte / 255
// added to a black destination and written back as trunc(value * 255),
// every byte value comes back unchanged, so the copy is the same result
// without the float images.
void warp_image(const WarpPoint destinationPoints[WARP_POINTS],
                const WarpPoint sourcePoints[WARP_POINTS], const PixelBlock &source,
                const PixelBlock &destination);

// Moves `pairs` (x, y) float pairs from the source's space into the
// destination's (both grids normalised, worked on at a million units a
// side); a coordinate in [-1, 0) or [1, 2) is shifted into [0, 1) for the
// lookup and shifted back after. Input and output are packed native floats
// and may be unaligned; they must not overlap.
void warp_map_coords(const WarpPoint destinationPoints[WARP_POINTS],
                     const WarpPoint sourcePoints[WARP_POINTS], const unsigned char *in,
                     unsigned char *out, size_t pairs);

}  // namespace velk

#endif
