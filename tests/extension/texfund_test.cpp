// Projective mappings: corners land on corners for random quads, the
// affine and rectangle special cases, and the message of each degenerate
// case.
#include "raised.h"
#include "texfund.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "escape.h"

namespace {

using velk::pmap_matrix;
using velk::pmap_quad;

// (X/W, Y/W) for [X Y W] = [x y 1] M.
void Apply(const pmap_matrix M, double x, double y, double *X, double *Y) {
    // With [x y 1] as a row vector, column 2 of M gives W and columns 0 and 1 give X and Y. For
    // example, the identity sends (3, 4) to w = 1 and (3, 4).
    const double w = x * M[0][2] + y * M[1][2] + M[2][2];
    *X = (x * M[0][0] + y * M[1][0] + M[2][0]) / w;
    *Y = (x * M[0][1] + y * M[1][1] + M[2][1]) / w;
}

void ExpectCornersMap(const pmap_matrix M, const pmap_quad from, const pmap_quad to) {
    for (int i = 0; i < 4; i++) {
        double X, Y;
        Apply(M, from[i][0], from[i][1], &X, &Y);
        // The tolerance grows with the target: for a corner at 500 it allows 1e-9 * 501, about
        // 5e-7.
        EXPECT_NEAR(X, to[i][0], 1e-9 * (1 + std::fabs(to[i][0]))) << "corner " << i;
        EXPECT_NEAR(Y, to[i][1], 1e-9 * (1 + std::fabs(to[i][1]))) << "corner " << i;
    }
}

// A convex quad around a random centre: corners at increasing angles, in
// the order top-left, bottom-left, bottom-right, top-right of a grid cell.
void RandomQuad(std::mt19937 &random, pmap_quad quad) {
    // The base angles are π/2 apart, and the jitter moves two neighbours by at most 1.2 rad
    // together. So they stay at least 0.37 rad apart and keep their order.
    std::uniform_real_distribution<double> centre(-500, 500), radius(5, 200), jitter(-0.6, 0.6);
    const double cx = centre(random), cy = centre(random);
    // With y downwards, -2.356 has negative cosine and sine, giving a corner left of and above the
    // centre.
    const double angles[4] = {-2.356, 2.356, 0.785, -0.785};  // y grows downwards
    for (int i = 0; i < 4; i++) {
        const double r = radius(random), a = angles[i] + jitter(random);
        quad[i][0] = cx + r * std::cos(a);
        quad[i][1] = cy + r * std::sin(a);
    }
}

TEST(Pmap, MapsEachSecondCornerOntoItsFirstCorner) {
    // A fixed seed makes every run draw the same 2000 quad pairs.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(-300, 300), size(1, 300);
    for (int trial = 0; trial < 2000; trial++) {
        pmap_quad first, second;
        RandomQuad(random, second);
        if (trial % 3 == 0) {
            // An axis-aligned first quad, entered either way round, takes
            // the rectangle branches.
            const double x0 = coordinate(random), y0 = coordinate(random);
            const double x1 = x0 + size(random), y1 = y0 + size(random);
            const pmap_quad rect = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
            // Alternating starts enter the rectangle either way. For example, trial 3 gives start
            // 1, so first is (x1,y0), (x1,y1), (x0,y1), (x0,y0).
            const int start = trial % 2;
            for (int i = 0; i < 4; i++) {
                first[i][0] = rect[(i + start) % 4][0];
                first[i][1] = rect[(i + start) % 4][1];
            }
        } else {
            RandomQuad(random, first);
        }
        pmap_matrix M;
        const int code = velk::pmap_from_four_corners(first, second, M);
        EXPECT_NE(code, velk::PMAP_BAD);
        // The returned M sends the second quad's corners onto the first's, so second is the source
        // here.
        ExpectCornersMap(M, second, first);
    }
}

TEST(Pmap, ParallelogramIsAffine) {
    // (1,2)+(6,7) and (4,3)+(3,6) both give (7,9): the diagonals share a midpoint, so the quad is
    // a parallelogram and the map needs no projective column.
    const pmap_quad quad = {{1, 2}, {4, 3}, {6, 7}, {3, 6}};
    pmap_matrix M;
    EXPECT_EQ(velk::pmap_square_quad(quad, M), velk::PMAP_AFFINE);
    EXPECT_EQ(M[0][2], 0.0);
    EXPECT_EQ(M[1][2], 0.0);
    EXPECT_EQ(M[2][2], 1.0);
    const pmap_quad square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    ExpectCornersMap(M, square, quad);
}

TEST(Pmap, UnitSquareOntoItselfIsTheIdentity) {
    const pmap_quad square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    pmap_matrix M;
    EXPECT_EQ(velk::pmap_square_quad(square, M), velk::PMAP_AFFINE);
    for (int i = 0; i < 3; i++) {
        for (int j = 0; j < 3; j++)
            EXPECT_EQ(M[i][j], i == j ? 1.0 : 0.0) << i << " " << j;
    }
}

TEST(Pmap, GeneralQuadIsProjective) {
    // (0,0)+(3,2) = (3,2) but (4,0)+(0,3) = (4,3), so this quad is not a parallelogram.
    const pmap_quad quad = {{0, 0}, {4, 0}, {3, 2}, {0, 3}};
    pmap_matrix M;
    EXPECT_EQ(velk::pmap_square_quad(quad, M), velk::PMAP_PROJECTIVE);
    const pmap_quad square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    ExpectCornersMap(M, square, quad);
}

TEST(Pmap, RectangleEnteredOneCornerLaterGivesTheSameMap) {
    const pmap_quad quad = {{3, 1}, {9, 2}, {8, 7}, {2, 6}};
    velk::pmap_polygon first = {4,
                                {{10, 20, 0, 0}, {50, 20, 0, 0}, {50, 80, 0, 0}, {10, 80, 0, 0}}};
    velk::pmap_polygon second = {4,
                                 {{50, 20, 0, 0}, {50, 80, 0, 0}, {10, 80, 0, 0}, {10, 20, 0, 0}}};
    for (int i = 0; i < 4; i++) {
        first.vertex[i].u = quad[i][0];
        first.vertex[i].v = quad[i][1];
        second.vertex[i].u = quad[(i + 1) % 4][0];
        second.vertex[i].v = quad[(i + 1) % 4][1];
    }
    pmap_matrix A, B;
    // pmap_select maps each vertex's (u,v) onto its (x,y), as the final corner check shows.
    const int codeA = velk::pmap_select(&first, A);
    const int codeB = velk::pmap_select(&second, B);
    EXPECT_EQ(codeA, codeB);
    // Maps are equal up to scale: compare where they send a few points.
    for (double x : {2.0, 5.5, 8.0}) {
        for (double y : {1.5, 4.0, 6.5}) {
            double ax, ay, bx, by;
            Apply(A, x, y, &ax, &ay);
            Apply(B, x, y, &bx, &by);
            // The two matrices may differ by a scale factor, so the test compares the points they
            // send, not their entries.
            EXPECT_NEAR(ax, bx, 1e-9);
            EXPECT_NEAR(ay, by, 1e-9);
        }
    }
    const pmap_quad rect = {{10, 20}, {50, 20}, {50, 80}, {10, 80}};
    ExpectCornersMap(A, quad, rect);
}

TEST(Pmap, AdjointReturnsTheDeterminant) {
    // A shear: the determinant is 1, and row 0 of A against row 0 of its
    // adjugate would give -3.
    const pmap_matrix A = {{1, 2, 0}, {0, 1, 0}, {0, 0, 1}};
    pmap_matrix B, C;
    // B is the adjugate, so A·B = det·I. With det = 1, the product checked next is exactly the
    // identity.
    EXPECT_EQ(velk::matrix3_adjoint(A, B), 1.0);
    velk::matrix3_multiply(A, B, C);
    for (int i = 0; i < 3; i++) {
        for (int j = 0; j < 3; j++)
            EXPECT_EQ(C[i][j], i == j ? 1.0 : 0.0);
    }
    const pmap_matrix D = {{2, 7, 1}, {3, -1, 4}, {5, 6, -2}};
    // The cofactor expansion along row 0 gives -44 + 182 + 23 = 161.
    EXPECT_EQ(velk::matrix3_adjoint(D, B), 2 * (2 - 24) - 7 * (-6 - 20) + 1 * (18 + 5));
}

TEST(Pmap, ShearedParallelogramMapsWithoutError) {
    // Its map from the unit square has a zero "row against row" product.
    const pmap_quad second = {{0, 0}, {1, 1}, {1, 2}, {0, 1}};
    const pmap_quad first = {{0, 0}, {5, 1}, {6, 5}, {1, 4}};
    pmap_matrix M;
    // An empty string means no escape was raised during the call.
    EXPECT_EQ(Raised([&] { velk::pmap_from_four_corners(first, second, M); }), "");
    ExpectCornersMap(M, second, first);
}

TEST(Pmap, DegenerateCasesRaiseTheirMessages) {
    pmap_matrix M;
    const pmap_quad rect = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const pmap_quad skewed = {{0, 0}, {10, 1}, {9, 12}, {-1, 9}};
    // Three corners on a line, and not a parallelogram.
    const pmap_quad collinear = {{0, 0}, {4, 0}, {4, 3}, {4, 6}};
    // A flat parallelogram: affine, with no area.
    const pmap_quad flat = {{0, 0}, {0, 5}, {0, 5}, {0, 0}};

    // The polygon has only 3 vertices, so pmap_select refuses it before reading any of them.
    velk::pmap_polygon triangle = {3, {}};
    EXPECT_EQ(Raised([&] { velk::pmap_select(&triangle, M); }),
              "only do quadrilaterals at the moment: texfund\n");
    // x0 equals x1 (both 5), so the rectangle has no width.
    EXPECT_EQ(Raised([&] { velk::pmap_quad_rect(5, 0, 5, 10, skewed, M); }),
              "pmap_quad_rect: null rectangle: texfund\n");
    // y0 equals y1 (both 5), so the rectangle has no height.
    EXPECT_EQ(Raised([&] { velk::pmap_quad_rect(0, 5, 10, 5, skewed, M); }),
              "pmap_quad_rect: null rectangle: texfund\n");
    // The corners (4,0), (4,3) and (4,6) lie on x = 4.
    EXPECT_EQ(Raised([&] { velk::pmap_square_quad(collinear, M); }),
              "pmap_square_quad: bad mapping: texfund\n");
    // An axis-aligned first quad takes the rectangle path. The flat second quad has zero area, so
    // that path's determinant check fails.
    EXPECT_EQ(Raised([&] { velk::pmap_from_four_corners(rect, flat, M); }),
              "pmap_quad_rect: warning: determinant=0: texfund\n");
    // A skewed first quad takes the quad-to-quad path instead, and the same flat quad fails there.
    EXPECT_EQ(Raised([&] { velk::pmap_from_four_corners(skewed, flat, M); }),
              "pmap_quad_quad: warning: determinant=0: texfund\n");
    // The collinear quad fails in pmap_square_quad whichever side it is on.
    EXPECT_EQ(Raised([&] { velk::pmap_from_four_corners(skewed, collinear, M); }),
              "pmap_square_quad: bad mapping: texfund\n");
    EXPECT_EQ(Raised([&] { velk::pmap_from_four_corners(collinear, skewed, M); }),
              "pmap_square_quad: bad mapping: texfund\n");
}

}  // namespace
