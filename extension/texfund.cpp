/*
 * Builds 3x3 projective maps between quadrilaterals by way of the unit square. pmap_square_quad
 * gives the map from the unit square onto one quad; pmap_quad_rect prefixes a scaling so it starts
 * from a rectangle, and pmap_quad_quad chains two such maps, each turning one map around by its
 * adjugate, which the freedom of scale lets stand for the inverse. pmap_select picks the rectangle
 * path for an axis-aligned first quad, and pmap_from_four_corners feeds it from two corner arrays.
 */
#include "texfund.h"

#include "escape.h"

namespace velk {

namespace {

const char *const kOrigin = "texfund";

// Below this the corner sums of a quad count as zero: the quad is a
// parallelogram and its map from the unit square is affine.
const double kAffineTolerance = 1e-13;

}  // namespace

int pmap_from_four_corners(const pmap_quad first, const pmap_quad second, pmap_matrix M) {
    pmap_polygon polygon;
    polygon.count = 4;
    for (int i = 0; i < 4; i++) {
        polygon.vertex[i] = {first[i][0], first[i][1], second[i][0], second[i][1]};
    }
    int code = pmap_select(&polygon, M);
    if (code == PMAP_BAD) escape_error("cannot map quads", "pmap_from_four_corners");
    return code;
}

int pmap_select(const pmap_polygon *polygon, pmap_matrix M) {
    if (polygon->count != 4) escape_error("only do quadrilaterals at the moment", kOrigin);
    const pmap_vertex *p = polygon->vertex;
    // Exact comparisons: only a true rectangle may skip the general map.
    if (p[0].y == p[1].y && p[2].y == p[3].y && p[1].x == p[2].x && p[3].x == p[0].x) {
        // Edges 0-1 and 2-3 are horizontal and 1-2 and 3-0 vertical, so corners 0 and 2 are
        // opposite and corner 1 is (x of 2, y of 0): the corner order pmap_quad_rect expects.
        const pmap_quad quad = {
            {p[0].u, p[0].v}, {p[1].u, p[1].v}, {p[2].u, p[2].v}, {p[3].u, p[3].v}};
        return pmap_quad_rect(p[0].x, p[0].y, p[2].x, p[2].y, quad, M);
    }
    if (p[0].x == p[1].x && p[2].x == p[3].x && p[1].y == p[2].y && p[0].y == p[3].y) {
        // The same rectangle entered one corner later.
        const pmap_quad quad = {
            {p[1].u, p[1].v}, {p[2].u, p[2].v}, {p[3].u, p[3].v}, {p[0].u, p[0].v}};
        return pmap_quad_rect(p[1].x, p[1].y, p[3].x, p[3].y, quad, M);
    }
    return pmap_quad_quad(polygon, M);
}

// The parallelogram test is x0 + x2 = x1 + x3 and likewise in y. For the unit square itself, (0,0)
// (1,0) (1,1) (0,1), px = py = 0 and the affine branch writes the identity.
int pmap_square_quad(const pmap_quad quad, pmap_matrix M) {
    const double x0 = quad[0][0], y0 = quad[0][1], x1 = quad[1][0], y1 = quad[1][1];
    const double x2 = quad[2][0], y2 = quad[2][1], x3 = quad[3][0], y3 = quad[3][1];
    const double px = x0 - x1 + x2 - x3;
    const double py = y0 - y1 + y2 - y3;
    if (-kAffineTolerance < px && px < kAffineTolerance && -kAffineTolerance < py &&
        py < kAffineTolerance) {
        M[0][0] = x1 - x0;
        M[1][0] = x2 - x1;
        M[2][0] = x0;
        M[0][1] = y1 - y0;
        M[1][1] = y2 - y1;
        M[2][1] = y0;
        M[0][2] = 0.0;
        M[1][2] = 0.0;
        M[2][2] = 1.0;
        return PMAP_AFFINE;
    }
    // Solves dx1 g + dx2 h = px and dy1 g + dy2 h = py by Cramer's rule; del is zero when the
    // edges from corner 2 to corners 1 and 3 are parallel.
    const double dx1 = x1 - x2, dx2 = x3 - x2, dy1 = y1 - y2, dy2 = y3 - y2;
    const double del = dx1 * dy2 - dx2 * dy1;
    if (del == 0.0) escape_error("pmap_square_quad: bad mapping", kOrigin);
    const double g = (px * dy2 - dx2 * py) / del;
    const double h = (dx1 * py - px * dy1) / del;
    M[0][2] = g;
    M[1][2] = h;
    M[2][2] = 1.0;
    // With W = g u + h v + 1, corner (1,0) gives [x1(1+g), y1(1+g), 1+g], which divides down to
    // quad[1]; (0,1) reaches quad[3] the same way through h.
    M[0][0] = x1 - x0 + g * x1;
    M[1][0] = x3 - x0 + h * x3;
    M[2][0] = x0;
    M[0][1] = y1 - y0 + g * y1;
    M[1][1] = y3 - y0 + h * y3;
    M[2][1] = y0;
    return PMAP_PROJECTIVE;
}

int pmap_quad_rect(double x0, double y0, double x1, double y1, const pmap_quad quad,
                   pmap_matrix M) {
    const double du = x1 - x0, dv = y1 - y0;
    if (du == 0.0 || dv == 0.0) escape_error("pmap_quad_rect: null rectangle", kOrigin);
    pmap_matrix R;
    const int code = pmap_square_quad(quad, R);
    if (code == PMAP_BAD) return PMAP_BAD;
    // Prefix the map from the rectangle to the unit square: R then maps
    // the rectangle onto the quad.
    for (int j = 0; j < 3; j++) {
        // Rows 0 and 1 are divided before row 2 reads them in the same pass, so row 2 subtracts
        // x0/du times the old row 0 and y0/dv times the old row 1.
        R[0][j] /= du;
        R[1][j] /= dv;
        R[2][j] -= x0 * R[0][j] + y0 * R[1][j];
    }
    if (matrix3_adjoint(R, M) == 0.0) {
        escape_error("pmap_quad_rect: warning: determinant=0", kOrigin);
    }
    return code;
}

int pmap_quad_quad(const pmap_polygon *polygon, pmap_matrix M) {
    const pmap_vertex *p = polygon->vertex;
    const pmap_quad second = {
        {p[0].u, p[0].v}, {p[1].u, p[1].v}, {p[2].u, p[2].v}, {p[3].u, p[3].v}};
    const pmap_quad first = {
        {p[0].x, p[0].y}, {p[1].x, p[1].y}, {p[2].x, p[2].y}, {p[3].x, p[3].y}};
    pmap_matrix S, Si, T;
    const int secondCode = pmap_square_quad(second, S);
    // Only S is turned around, so only its determinant is tested; T is used as it stands.
    if (matrix3_adjoint(S, Si) == 0.0) {
        escape_error("pmap_quad_quad: warning: determinant=0", kOrigin);
    }
    const int firstCode = pmap_square_quad(first, T);
    if (secondCode == PMAP_BAD || firstCode == PMAP_BAD) return PMAP_BAD;
    // Second quad -> unit square -> first quad.
    matrix3_multiply(Si, T, M);
    return secondCode | firstCode;
}

double matrix3_adjoint(const pmap_matrix A, pmap_matrix B) {
    // Each B[i][j] is the cofactor of A[j][i], so A B = det(A) I.
    B[0][0] = A[1][1] * A[2][2] - A[1][2] * A[2][1];
    B[0][1] = A[2][1] * A[0][2] - A[0][1] * A[2][2];
    B[0][2] = A[0][1] * A[1][2] - A[0][2] * A[1][1];
    B[1][0] = A[2][0] * A[1][2] - A[1][0] * A[2][2];
    B[1][1] = A[2][2] * A[0][0] - A[2][0] * A[0][2];
    B[1][2] = A[1][0] * A[0][2] - A[1][2] * A[0][0];
    B[2][0] = A[1][0] * A[2][1] - A[2][0] * A[1][1];
    B[2][1] = A[0][1] * A[2][0] - A[2][1] * A[0][0];
    B[2][2] = A[1][1] * A[0][0] - A[1][0] * A[0][1];
    // Row 0 of A against its cofactors, which are column 0 of B.
    return A[0][0] * B[0][0] + A[0][1] * B[1][0] + A[0][2] * B[2][0];
}

void matrix3_multiply(const pmap_matrix A, const pmap_matrix B, pmap_matrix C) {
    for (int i = 0; i < 3; i++) {
        for (int j = 0; j < 3; j++) {
            // In the row-vector convention, [x y 1] A B applies A first.
            C[i][j] = A[i][0] * B[0][j] + A[i][1] * B[1][j] + A[i][2] * B[2][j];
        }
    }
}

}  // namespace velk
