// Projective mappings: the 3x3 homogeneous matrix that carries one
// quadrilateral onto another, inferred from four corner correspondences.
// No Tcl here.
//
// Matrices are row-major doubles in the row-vector convention: a point
// (x, y) maps to (X/W, Y/W) where [X Y W] = [x y 1] M. Row 2 holds the
// translation, column 2 the perspective terms. A map is unchanged when its
// matrix is scaled, so matrices are never normalised.
//
// Failures are raised through the error escape (escape.h) with the origin
// "texfund", or "pmap_from_four_corners" for that entry point's own check.
#ifndef VELK_TEXFUND_H
#define VELK_TEXFUND_H

namespace velk {

// Result codes. Combining two maps gives the bitwise or of their codes, so
// a projective part makes the whole projective.
enum { PMAP_BAD = -1, PMAP_AFFINE = 0, PMAP_PROJECTIVE = 1 };

typedef double pmap_matrix[3][3];
typedef double pmap_quad[4][2];  // corners 0..3, each (x, y)

// A corner of the polygon handed to pmap_select: the first pair (x, y) and
// the second pair (u, v) correspond.
struct pmap_vertex {
    double x, y;
    double u, v;
};

struct pmap_polygon {
    int count;
    pmap_vertex vertex[4];
};

// M maps the second quad onto the first: [u v 1] M is proportional to
// [x y 1] for each corner pair. Raises "cannot map quads" should the
// mapping come back bad.
int pmap_from_four_corners(const pmap_quad first, const pmap_quad second, pmap_matrix M);

// The map from the polygon's second pairs to its first pairs; quadrilaterals
// only. A first quad that is an axis-aligned rectangle takes the direct way.
int pmap_select(const pmap_polygon *polygon, pmap_matrix M);

// M maps quad onto the rectangle: quad[0] -> (x0, y0), quad[1] -> (x1, y0),
// quad[2] -> (x1, y1), quad[3] -> (x0, y1).
int pmap_quad_rect(double x0, double y0, double x1, double y1, const pmap_quad quad, pmap_matrix M);

// M maps the unit square onto quad: (0,0) -> quad[0], (1,0) -> quad[1],
// (1,1) -> quad[2], (0,1) -> quad[3].
int pmap_square_quad(const pmap_quad quad, pmap_matrix M);

// M maps the quad of second pairs onto the quad of first pairs, through
// the unit square.
int pmap_quad_quad(const pmap_polygon *polygon, pmap_matrix M);

// B = the adjugate of A (det(A) times its inverse); returns det(A).
double matrix3_adjoint(const pmap_matrix A, pmap_matrix B);

// C = A B. C must not be A or B.
void matrix3_multiply(const pmap_matrix A, const pmap_matrix B, pmap_matrix C);

}  // namespace velk

#endif
