/*
 * Maps positions in a lookup image onto a target image through grids of lines laid over 26 control
 * points each. warp_build derives both grids, then a projective map and box for each cell, an
 * affine map and box for each triangle of warp_triangles, and the triangles each split cell may
 * meet. warp_eval answers one pixel centre at a time, stepping along the scan row inside the
 * current cell's span or triangle; on a new row, or when the point leaves, warp_locate and
 * warp_setup search the neighbouring cells, then every row, and escape when none takes it.
 * warp_map_coords applies the same lookup to coordinate pairs.
 */
#include "warp_kernel.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "escape.h"
#include "texfund.h"

namespace velk {

namespace {

// Corners of the triangle table: P names control point n and G the grid intersection (i, j), both
// in the index space PointAt reads.
constexpr int P(int n) {
    return n;
}
constexpr int G(int i, int j) {
    return GridIndex(i, j);
}

// Where a parallel line "crosses": far to the right of any image.
constexpr float kFarAway = 16777216.0f;

// The side of the images that img_warp_coords works on.
constexpr int kCoordUnits = 1000000;

}  // namespace

// Diagnostics go to this stream; setting it to null silences Report.
std::FILE *warp_diagnostics = stderr;

// Zero marks a cell mapped by its projective map; a nonzero value splits the cell into triangles
// and names the group of warp_triangles whose first field carries that value. Only rows 1 to 3 are
// split.
const int warp_regions[CELL_ROWS][CELL_COLUMNS] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 2, 4, 4, 4, 5, 5, 5, 7, 8}, {1, 2, 4, 4, 4, 5, 5, 5, 7, 8},
    {1, 2, 3, 0, 0, 0, 0, 6, 7, 8}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

// Each entry gives its group from warp_regions, then three corners in PointAt's index space, read
// in the same order from the lookup grid and from the target grid.
const WarpTriangleCorners warp_triangles[WARP_TRIANGLES] = {
    // 0..2
    {1, {G(1, 0), P(21), G(1, 1)}},
    {1, {G(1, 0), G(4, 0), P(21)}},
    {1, {P(21), G(4, 0), G(4, 1)}},
    // 3..12
    {2, {G(1, 1), P(20), G(1, 2)}},
    {2, {G(1, 1), P(21), P(20)}},
    {2, {G(1, 2), P(20), G(2, 2)}},
    {2, {P(20), P(21), P(9)}},
    {2, {P(20), G(3, 2), G(2, 2)}},
    {2, {P(20), P(9), G(3, 2)}},
    {2, {P(21), P(22), P(9)}},
    {2, {P(21), G(4, 1), P(22)}},
    {2, {P(9), P(22), G(4, 2)}},
    {2, {P(22), G(4, 1), G(4, 2)}},
    // 13..15
    {3, {G(3, 2), P(9), G(3, 3)}},
    {3, {G(3, 3), P(9), G(4, 3)}},
    {3, {P(9), G(4, 2), G(4, 3)}},
    // 16..35
    {4, {G(1, 2), P(14), G(1, 3)}},
    {4, {G(1, 3), P(14), P(15)}},
    {4, {G(1, 3), P(15), G(1, 4)}},
    {4, {G(1, 4), P(15), P(16)}},
    {4, {G(1, 4), P(16), G(1, 5)}},
    {4, {G(1, 2), G(2, 2), P(14)}},
    {4, {G(1, 5), P(16), G(2, 5)}},
    {4, {P(15), P(14), P(1)}},
    {4, {P(15), P(1), P(16)}},
    {4, {P(14), G(2, 2), P(3)}},
    {4, {P(14), P(3), P(1)}},
    {4, {P(16), P(1), P(4)}},
    {4, {P(16), P(4), G(2, 5)}},
    {4, {G(2, 2), G(3, 2), P(3)}},
    {4, {P(1), P(3), G(3, 3)}},
    {4, {P(1), G(3, 3), G(3, 4)}},
    {4, {P(1), G(3, 4), P(4)}},
    {4, {G(2, 5), P(4), G(3, 5)}},
    {4, {P(3), G(3, 2), G(3, 3)}},
    {4, {P(4), G(3, 4), G(3, 5)}},
    // 36..55
    {5, {G(1, 8), P(19), G(1, 7)}},
    {5, {G(1, 7), P(19), P(18)}},
    {5, {G(1, 7), P(18), G(1, 6)}},
    {5, {G(1, 6), P(18), P(17)}},
    {5, {G(1, 6), P(17), G(1, 5)}},
    {5, {G(1, 8), G(2, 8), P(19)}},
    {5, {G(1, 5), P(17), G(2, 5)}},
    {5, {P(18), P(19), P(2)}},
    {5, {P(18), P(2), P(17)}},
    {5, {P(19), G(2, 8), P(6)}},
    {5, {P(19), P(6), P(2)}},
    {5, {P(17), P(2), P(5)}},
    {5, {P(17), P(5), G(2, 5)}},
    {5, {G(2, 8), G(3, 8), P(6)}},
    {5, {P(2), P(6), G(3, 7)}},
    {5, {P(2), G(3, 7), G(3, 6)}},
    {5, {P(2), G(3, 6), P(5)}},
    {5, {G(2, 5), P(5), G(3, 5)}},
    {5, {P(6), G(3, 8), G(3, 7)}},
    {5, {P(5), G(3, 6), G(3, 5)}},
    // 56..58
    {6, {G(3, 7), P(10), G(3, 8)}},
    {6, {G(3, 7), G(4, 7), P(10)}},
    {6, {P(10), G(4, 7), G(4, 8)}},
    // 59..68
    {7, {G(1, 9), P(23), G(1, 8)}},
    {7, {G(1, 9), P(24), P(23)}},
    {7, {G(1, 8), P(23), G(2, 8)}},
    {7, {P(23), P(24), P(10)}},
    {7, {P(23), G(3, 8), G(2, 8)}},
    {7, {P(23), P(10), G(3, 8)}},
    {7, {P(24), P(25), P(10)}},
    {7, {P(24), G(4, 9), P(25)}},
    {7, {P(10), P(25), G(4, 8)}},
    {7, {P(25), G(4, 9), G(4, 8)}},
    // 69..71
    {8, {G(1, 9), P(24), G(1, 10)}},
    {8, {G(1, 10), P(24), G(4, 10)}},
    {8, {P(24), G(4, 9), G(4, 10)}},
};

namespace {

void Report(const char *format, ...) __attribute__((format(printf, 1, 2)));
void Report(const char *format, ...) {
    if (warp_diagnostics == nullptr) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(warp_diagnostics, format, args);
    va_end(args);
}

// Gives the line y = m x + k through a and b, worked in double; VerticalThrough below gives x = m
// y + k, so near-vertical grid lines keep small slopes.
WarpLine HorizontalThrough(WarpPoint a, WarpPoint b) {
    const double m = (static_cast<double>(b.y) - a.y) / (static_cast<double>(b.x) - a.x);
    return {m, a.y - m * a.x};
}

WarpLine VerticalThrough(WarpPoint a, WarpPoint b) {
    const double m = (static_cast<double>(b.x) - a.x) / (static_cast<double>(b.y) - a.y);
    return {m, a.x - m * a.y};
}

WarpLine HorizontalWithSlope(WarpPoint a, double m) {
    return {m, a.y - m * a.x};
}

WarpLine VerticalWithSlope(WarpPoint a, double m) {
    return {m, a.x - m * a.y};
}

// H2, H3 and H4 run through two control points each and V5 through P0 and
// P13; H1 and H5 take the mean slope of those three, and the other inner
// vertical lines the slope of V5, each through one control point.
void BuildGrid(WarpGrid *grid, int width, int height, const WarpPoint points[WARP_POINTS]) {
    grid->width = width;
    grid->height = height;
    // PointAt reads the control points from this copy.
    std::memcpy(grid->control, points, sizeof grid->control);
    const WarpPoint *p = grid->control;
    WarpLine *h = grid->horizontal;
    WarpLine *v = grid->vertical;

    h[0] = {0.0, 0.0};
    h[2] = HorizontalThrough(p[1], p[2]);
    h[3] = HorizontalThrough(p[7], p[8]);
    h[4] = HorizontalThrough(p[11], p[12]);
    double meanSlope = 0.0;
    for (int i = 2; i <= 4; i++)
        meanSlope += h[i].m * (1.0 / 3.0);
    h[6] = {0.0, static_cast<double>(height)};
    v[0] = {0.0, 0.0};
    v[5] = VerticalThrough(p[0], p[13]);
    const double verticalSlope = v[5].m;
    v[10] = {0.0, static_cast<double>(width)};

    h[1] = HorizontalWithSlope(p[0], meanSlope);
    h[5] = HorizontalWithSlope(p[13], meanSlope);
    // Each pair names an inner vertical line and the control point it passes through.
    static const struct {
        int line, point;
    } kVerticals[] = {{1, 21}, {2, 9}, {3, 3}, {4, 4}, {6, 5}, {7, 6}, {8, 10}, {9, 24}};
    for (const auto &vertical : kVerticals)
        v[vertical.line] = VerticalWithSlope(p[vertical.point], verticalSlope);

    // Every grid point is where its two lines cross, so point[i][j] lies on both h[i] and v[j].
    for (int i = 0; i < GRID_ROWS; i++) {
        for (int j = 0; j < GRID_COLUMNS; j++)
            grid->point[i][j] = intersect_horizontal_vertical(h[i], v[j]);
    }
}

// A point of the triangle table's index space.
WarpPoint PointAt(const WarpGrid &grid, int index) {
    if (index < WARP_POINTS) return grid.control[index];
    index -= WARP_POINTS;
    // Indices from WARP_POINTS on run row by row through the grid points, so index - WARP_POINTS =
    // i * GRID_COLUMNS + j.
    return grid.point[index / GRID_COLUMNS][index % GRID_COLUMNS];
}

WarpBox BoxOf(const WarpPoint *points, int count) {
    WarpBox box = {points[0].x, points[0].y, points[0].x, points[0].y};
    for (int i = 1; i < count; i++) {
        if (points[i].x < box.minX) box.minX = points[i].x;
        if (points[i].y < box.minY) box.minY = points[i].y;
        if (points[i].x > box.maxX) box.maxX = points[i].x;
        if (points[i].y > box.maxY) box.maxY = points[i].y;
    }
    return box;
}

inline bool InBox(const WarpBox &box, double x, double y) {
    // A point between min and max gives both factors the same sign. With minX 0 and maxX 10, x 5
    // gives (-5)(-5) = 25, inside; x 12 gives (2)(-12) = -24, outside. A coordinate that is not a
    // number makes the product NaN, and the test fails.
    return (x - box.maxX) * (box.minX - x) >= 0.0 && (y - box.maxY) * (box.minY - y) >= 0.0;
}

void ExtendBox(WarpBox *box, const WarpBox &other) {
    if (other.minX < box->minX) box->minX = other.minX;
    if (other.minY < box->minY) box->minY = other.minY;
    if (other.maxX > box->maxX) box->maxX = other.maxX;
    if (other.maxY > box->maxY) box->maxY = other.maxY;
}

// The row a lookup at height y holds for the evaluators; -1, no row, for a
// height no pixel row has.
int ScanRowOf(double y) {
    // The limits keep the conversion to int defined. Truncation sends y in (-1, 0) to row 0 and y
    // 3.5 to row 3; a value that is not a number fails both tests.
    if (y > -1.0 && y < 2147483648.0) return static_cast<int>(y);
    return -1;
}

void BuildCell(warp_state *state, int i, int j) {
    // Corner order is (i,j), (i+1,j), (i+1,j+1), (i,j+1) in both grids, so corner c of the lookup
    // cell matches corner c of the target cell.
    const int rows[4] = {i, i + 1, i + 1, i};
    const int columns[4] = {j, j, j + 1, j + 1};
    pmap_quad target, lookup;
    WarpPoint corners[4];
    for (int c = 0; c < 4; c++) {
        const WarpPoint t = state->target.point[rows[c]][columns[c]];
        corners[c] = state->lookup.point[rows[c]][columns[c]];
        target[c][0] = t.x;
        target[c][1] = t.y;
        lookup[c][0] = corners[c].x;
        lookup[c][1] = corners[c].y;
    }
    // T maps lookup to target with row vectors; the floats are T transposed.
    pmap_matrix T;
    pmap_from_four_corners(target, lookup, T);
    float *F = state->cellMap[i][j];
    // Stored so that F[0..2], F[3..5] and F[6..8] give U, V and W as F[0] x + F[1] y + F[2] and so
    // on, the form QuadAt and warp_setup_quad evaluate.
    for (int r = 0; r < 3; r++) {
        for (int c = 0; c < 3; c++)
            F[3 * r + c] = static_cast<float>(T[c][r]);
    }
    const WarpBox box = BoxOf(corners, 4);
    state->cellBox[i][j] = box;
    for (int c = 0; c < 4; c++) {
        // The box is built from these same corners, so only a coordinate that is not a number can
        // fail here.
        if (!InBox(box, corners[c].x, corners[c].y)) {
            Report("quad %d %d corner %d %d is not in bounding box\n", i, j, rows[c] - i,
                   columns[c] - j);
        }
    }
    // rowBox[i] is the union of row i's cell boxes; it is started at j 0, which relies on
    // warp_build taking the columns in order.
    if (j == 0) {
        state->rowBox[i] = box;
    } else {
        ExtendBox(&state->rowBox[i], box);
    }
}

void BuildTriangle(warp_state *state, int t) {
    WarpPoint D[3], S[3];
    for (int c = 0; c < 3; c++) {
        D[c] = PointAt(state->lookup, warp_triangles[t].corner[c]);
        S[c] = PointAt(state->target, warp_triangles[t].corner[c]);
    }
    const double d0x = D[0].x, d0y = D[0].y;
    // A and B invert the edges e1 and e2: a point p = D0 + a e1 + b e2 has a = A·(x, y, 1) and b =
    // B·(x, y, 1). With D = (0,0), (2,0), (0,2), det is 4, A = (0.5, 0, 0) and B = (0, 0.5, 0), so
    // (1,1) gives a = b = 0.5, on the far edge where a + b = 1.
    const double e1x = D[1].x - d0x, e1y = D[1].y - d0y;
    const double e2x = D[2].x - d0x, e2y = D[2].y - d0y;
    const double det = e1x * e2y - e1y * e2x;
    WarpTriangle &record = state->triangle[t];
    record.A[0] = e2y / det;
    record.A[1] = -e2x / det;
    record.A[2] = (d0y * e2x - d0x * e2y) / det;
    record.B[0] = -e1y / det;
    record.B[1] = e1x / det;
    record.B[2] = (d0x * e1y - d0y * e1x) / det;
    // The same (a, b) applied to the target corners gives the target position, S0 + a edge1 + b
    // edge2.
    record.origin[0] = S[0].x;
    record.origin[1] = S[0].y;
    record.edge1[0] = static_cast<double>(S[1].x) - S[0].x;
    record.edge1[1] = static_cast<double>(S[1].y) - S[0].y;
    record.edge2[0] = static_cast<double>(S[2].x) - S[0].x;
    record.edge2[1] = static_cast<double>(S[2].y) - S[0].y;
    const WarpBox box = BoxOf(D, 3);
    state->triangleBox[t] = box;
    // As with cells, only a coordinate that is not a number can fall outside the box.
    for (int c = 0; c < 3; c++) {
        if (!InBox(box, D[c].x, D[c].y))
            Report("triangle %d point %d is not in bounding box\n", t, c);
    }
}

// Every triangle, in table order.
struct TriangleIndices {
    unsigned char index[WARP_TRIANGLES];
    // Lists every triangle as 0, 1, 2 and so on, for the search that cannot use a cell's list;
    // each index must fit in an unsigned char.
    constexpr TriangleIndices() : index() {
        for (int t = 0; t < WARP_TRIANGLES; t++)
            index[t] = static_cast<unsigned char>(t);
    }
};
constexpr TriangleIndices kAllTriangles;

// Keeps every triangle whose box may share a point with the cell's box:
// only boxes clearly apart are left out, so a box that is not a number
// stays in.
void ListCellTriangles(warp_state *state, int i, int j) {
    const WarpBox &cell = state->cellBox[i][j];
    int count = 0;
    for (int t = 0; t < WARP_TRIANGLES; t++) {
        const WarpBox &box = state->triangleBox[t];
        if (box.maxX < cell.minX || cell.maxX < box.minX || box.maxY < cell.minY ||
            cell.maxY < box.minY) {
            continue;
        }
        state->cellTriangles[i][j][count++] = static_cast<unsigned char>(t);
    }
    // The count is at most WARP_TRIANGLES. Only cells marked in warp_regions get a list, and only
    // those cells are searched through it.
    state->cellTriangleCount[i][j] = static_cast<unsigned char>(count);
}

inline WarpPosition QuadAt(const warp_state *state, double x) {
    const float *F = state->eval.quad.map;
    // rowU, rowV and rowW already hold the y terms for the current scan row, so only the x terms
    // are added for each pixel.
    const double w = F[6] * x + state->eval.quad.rowW;
    return {(F[0] * x + state->eval.quad.rowU) / w, (F[3] * x + state->eval.quad.rowV) / w};
}

// Makes the first of the candidate triangles that claims (x, y) current,
// its values set one column step before the point; false when none does.
bool SetupTriangle(warp_state *state, double x, double y, const unsigned char *candidates,
                   int count) {
    for (int n = 0; n < count; n++) {
        const int t = candidates[n];
        // The box test is the cheap rejection; a and b then place the point, with WARP_EDGE_LOW
        // and WARP_EDGE_HIGH as the limits on the edges.
        if (!InBox(state->triangleBox[t], x, y)) continue;
        const WarpTriangle &tri = state->triangle[t];
        const double a = tri.A[0] * x + tri.A[1] * y + tri.A[2];
        const double b = tri.B[0] * x + tri.B[1] * y + tri.B[2];
        if (!(a >= WARP_EDGE_LOW && b >= WARP_EDGE_LOW && a + b <= WARP_EDGE_HIGH)) continue;
        auto &e = state->eval.triangle;
        e.da = tri.A[0];
        e.db = tri.B[0];
        // du and dv are how far the target position moves for one column, since a moves by A[0]
        // and b by B[0] for each unit of x.
        e.du = tri.edge1[0] * tri.A[0] + tri.edge2[0] * tri.B[0];
        e.dv = tri.edge1[1] * tri.A[0] + tri.edge2[1] * tri.B[0];
        // All values are set one step back, so that the caller's next step (warp_locate, warp_eval
        // or TriangleRun) lands exactly on the point.
        e.a = a - e.da;
        e.b = b - e.db;
        e.u = tri.origin[0] + a * tri.edge1[0] + b * tri.edge2[0] - e.du;
        e.v = tri.origin[1] + a * tri.edge1[1] + b * tri.edge2[1] - e.dv;
        state->evaluator = warp_eval_triangle;
        return true;
    }
    return false;
}

void ReportTriangleMiss(const warp_state *state, double x, double y, int i, int j) {
    // Reports only: the cell, then every triangle whose box holds the point, with its a, b and a +
    // b.
    Report("warp_setup_quad: x %f, y %f, i %d, j %d, triangulated %d\n", x, y, i, j,
           warp_regions[i][j]);
    for (int t = 0; t < WARP_TRIANGLES; t++) {
        if (!InBox(state->triangleBox[t], x, y)) continue;
        const WarpTriangle &tri = state->triangle[t];
        const double a = tri.A[0] * x + tri.A[1] * y + tri.A[2];
        const double b = tri.B[0] * x + tri.B[1] * y + tri.B[2];
        Report("point in box of triangle %d\n", t);
        Report("a = %f, b = %f, a+b = %f\n", a, b, a + b);
    }
}

[[noreturn]] void FailLookup(warp_state *state, double x, double y) {
    Report("warp_setup: failed to find quadrangle: x %f, y %f\n", x, y);
    for (int i = 0; i < CELL_ROWS; i++) {
        const WarpBox &row = state->rowBox[i];
        if (!InBox(row, x, y)) continue;
        Report("rbbox[%d] = %f, %f, %f, %f\n", i, row.minX, row.minY, row.maxX, row.maxY);
        for (int j = 0; j < CELL_COLUMNS; j++) {
            const WarpBox &cell = state->cellBox[i][j];
            if (!InBox(cell, x, y)) continue;
            Report("qbbox[%d][%d] = %f, %f, %f, %f\n", i, j, cell.minX, cell.minY, cell.maxX,
                   cell.maxY);
            Report("\tpoint is in this quad box, triangulated = %d\n", warp_regions[i][j]);
            // Called only for what it reports; the state it changes is never used, because the
            // escape below ends the lookup.
            warp_setup_quad(state, x, y, i, j);
        }
    }
    // %f of a huge value runs to hundreds of digits; the escape keeps 1024.
    char message[ESCAPE_MESSAGE_LENGTH + 1];
    std::snprintf(message, sizeof message, "warp_setup: failed to find quadrangle: x %f, y %f", x,
                  y);
    escape_error(message, nullptr);
}

}  // namespace

WarpPoint intersect_horizontal_vertical(const WarpLine &horizontal, const WarpLine &vertical) {
    // From y = mh x + kh and x = mv y + kv it follows that y (1 - mh mv) = mh kv + kh. For h {0,
    // 5} and v {0, 3} the point is (3, 5).
    const double y = (horizontal.m * vertical.k + horizontal.k) / (1.0 - horizontal.m * vertical.m);
    const double x = vertical.m * y + vertical.k;
    return {static_cast<float>(x), static_cast<float>(y)};
}

WarpPoint intersection_of_horizontal_and_horizontal(const WarpLine &first, const WarpLine &second) {
    if (first.m == second.m) return {kFarAway, kFarAway};
    // Only a flat line against another is handled: with first {0, y} and second {m, k}, x = (y -
    // k) / m.
    if (first.m == 0.0) {
        return {static_cast<float>((first.k - second.k) / second.m), static_cast<float>(first.k)};
    }
    if (second.m == 0.0) {
        return {static_cast<float>((second.k - first.k) / first.m), static_cast<float>(second.k)};
    }
    escape_error("intersection_of_horizontal_and_horizontal: unexpected line intersection",
                 nullptr);
}

void warp_build(warp_state *state, int lookupWidth, int lookupHeight,
                const WarpPoint lookupPoints[WARP_POINTS], int targetWidth, int targetHeight,
                const WarpPoint targetPoints[WARP_POINTS]) {
    // Zeroing first gives every field a value, including the lists of cells that are never split.
    std::memset(state, 0, sizeof *state);
    BuildGrid(&state->lookup, lookupWidth, lookupHeight, lookupPoints);
    BuildGrid(&state->target, targetWidth, targetHeight, targetPoints);
    state->row = 0;
    state->column = 0;
    // No row is cached, so the first warp_eval finds scanRow unmatched and looks its point up.
    state->scanRow = -1;
    state->evaluator = warp_eval_quad;
    for (int i = 0; i < CELL_ROWS; i++) {
        for (int j = 0; j < CELL_COLUMNS; j++)
            BuildCell(state, i, j);
    }
    for (int t = 0; t < WARP_TRIANGLES; t++)
        BuildTriangle(state, t);
    // Triangle lists need both the cell boxes and the triangle boxes, so this loop must come after
    // the two above.
    for (int i = 0; i < CELL_ROWS; i++) {
        for (int j = 0; j < CELL_COLUMNS; j++) {
            if (warp_regions[i][j] != 0) ListCellTriangles(state, i, j);
        }
    }
}

int warp_setup_quad(warp_state *state, double x, double y, int row, int column) {
    // Row, column and scan row are set even when this returns 0, so a later warp_setup starts its
    // neighbours from the last cell tried.
    state->row = row;
    state->column = column;
    state->scanRow = ScanRowOf(y);
    if (warp_regions[row][column] != 0) {
        // A point outside the cell's box may lie in any triangle's.
        const bool inCell = InBox(state->cellBox[row][column], x, y);
        // On success the triangle evaluator is current; on failure warp_setup goes on to other
        // cells.
        if (inCell ? SetupTriangle(state, x, y, state->cellTriangles[row][column],
                                   state->cellTriangleCount[row][column])
                   : SetupTriangle(state, x, y, kAllTriangles.index, WARP_TRIANGLES)) {
            return 1;
        }
        ReportTriangleMiss(state, x, y, row, column);
        return 0;
    }
    auto &quad = state->eval.quad;
    const float *F = state->cellMap[row][column];
    std::memcpy(quad.map, F, sizeof quad.map);
    quad.rowU = F[1] * y + F[2];
    quad.rowV = F[4] * y + F[5];
    quad.rowW = F[7] * y + F[8];
    // The span ends where the scan line leaves the cell: at its right line,
    // or sooner where it crosses the top or bottom line ahead of x.
    const WarpLine scan = {0.0, y};
    float end = intersect_horizontal_vertical(scan, state->lookup.vertical[column + 1]).x;
    for (int i = row; i <= row + 1; i++) {
        const float cross =
            intersection_of_horizontal_and_horizontal(scan, state->lookup.horizontal[i]).x;
        if (cross > x && cross < end) end = cross;
    }
    quad.spanEnd = end;
    // A point at or past the span end, or one that is not a number, does not belong to this cell's
    // span.
    if (!(x < end)) return 0;
    state->evaluator = warp_eval_quad;
    return 1;
}

void warp_setup(warp_state *state, double x, double y) {
    // The current cell, the one to its right (wrapping to the next row),
    // the one below and the one below right: where a scan line goes next.
    const int i0 = state->row, j0 = state->column;
    for (int s = 0; s < 2; s++) {
        for (int t = 0; t < 2; t++) {
            // A column past the last one wraps to 0 and carries one row down through (j0 + t) /
            // CELL_COLUMNS; rows wrap the same way.
            const int j = (j0 + t) % CELL_COLUMNS;
            const int i = (i0 + s + (j0 + t) / CELL_COLUMNS) % CELL_ROWS;
            if (InBox(state->cellBox[i][j], x, y) && warp_setup_quad(state, x, y, i, j)) return;
        }
    }
    // Then every cell, in order, of every row whose box holds the point.
    for (int i = 0; i < CELL_ROWS; i++) {
        if (!InBox(state->rowBox[i], x, y)) continue;
        for (int j = 0; j < CELL_COLUMNS; j++) {
            if (InBox(state->cellBox[i][j], x, y) && warp_setup_quad(state, x, y, i, j)) return;
        }
    }
    FailLookup(state, x, y);
}

WarpPosition warp_locate(warp_state *state, double x, double y) {
    warp_setup(state, x, y);
    // A quad map needs no stepping: it is evaluated at x directly.
    if (state->evaluator == warp_eval_quad) return QuadAt(state, x);
    // One step from the values set just before the point, without testing
    // again: the lookup has already placed the point in the triangle.
    auto &e = state->eval.triangle;
    e.a += e.da;
    e.b += e.db;
    e.u += e.du;
    e.v += e.dv;
    return {e.u, e.v};
}

WarpPosition warp_eval(warp_state *state, int X, int Y) {
    if (state->evaluator == warp_eval_quad) {
        // Cached terms belong to one y, so a change of row always looks the point up afresh.
        if (Y == state->scanRow && static_cast<double>(X) < state->eval.quad.spanEnd) {
            return QuadAt(state, X + 0.5);
        }
    } else if (Y == state->scanRow) {
        auto &e = state->eval.triangle;
        // a is stepped and tested before b. A failed test leaves a, or a and b, stepped; a
        // triangle set up by the lookup below replaces them.
        e.a += e.da;
        if (e.a >= WARP_EDGE_LOW) {
            e.b += e.db;
            if (e.b >= WARP_EDGE_LOW && e.a + e.b <= WARP_EDGE_HIGH) {
                e.u += e.du;
                e.v += e.dv;
                return {e.u, e.v};
            }
        }
    }
    return warp_locate(state, X + 0.5, Y + 0.5);
}

void warp_map_coords(const WarpPoint destinationPoints[WARP_POINTS],
                     const WarpPoint sourcePoints[WARP_POINTS], const unsigned char *in,
                     unsigned char *out, size_t pairs) {
    WarpPoint destination[WARP_POINTS], source[WARP_POINTS];
    for (int p = 0; p < WARP_POINTS; p++) {
        // The control points are scaled by kCoordUnits, so a point at 0.5 becomes 500000.
        destination[p] = {destinationPoints[p].x * kCoordUnits,
                          destinationPoints[p].y * kCoordUnits};
        source[p] = {sourcePoints[p].x * kCoordUnits, sourcePoints[p].y * kCoordUnits};
    }
    warp_state state;
    // Source points build the lookup grid and destination points the target grid, so a coordinate
    // on the source side comes back on the destination side.
    warp_build(&state, kCoordUnits, kCoordUnits, source, kCoordUnits, kCoordUnits, destination);
    for (size_t i = 0; i < pairs; i++, in += 8, out += 8) {
        float point[2];
        // Each pair is two floats in native byte order, x then y.
        std::memcpy(point, in, sizeof point);
        // A coordinate within one side of the image is looked up where it
        // would be inside it, and its result moved back as far.
        double offset[2], units[2];
        for (int c = 0; c < 2; c++) {
            // A coordinate of -0.25 takes offset 1 and is looked up at 750000.5; a result u of
            // 700000.3 then comes back as (700000 - 1000000 + 0.5) * 0.000001 = -0.2999995.
            offset[c] = point[c] < 0.0f ? 1.0 : point[c] >= 1.0f ? -1.0 : 0.0;
            units[c] = std::trunc((point[c] + offset[c]) * kCoordUnits);
        }
        const WarpPosition at = warp_locate(&state, units[0] + 0.5, units[1] + 0.5);
        // Truncation plus 0.5 puts the result at the centre of its unit, and 0.000001 is one unit
        // of kCoordUnits.
        const float mapped[2] = {
            static_cast<float>((std::trunc(at.u) - offset[0] * kCoordUnits + 0.5) * 0.000001),
            static_cast<float>((std::trunc(at.v) - offset[1] * kCoordUnits + 0.5) * 0.000001)};
        std::memcpy(out, mapped, sizeof mapped);
    }
}

}  // namespace velk
