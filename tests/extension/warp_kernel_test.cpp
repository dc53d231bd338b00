// The quad-grid warp against an independent model: grid lines and points,
// the triangle table, each pixel's source position (a homography solved
// directly per cell, barycentric weights per triangle), the sampling rule,
// the coordinate mapping, the failures and their diagnostics.
#include "raised.h"
#include "warp_kernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "escape.h"
#include "warp_layout.h"

namespace {

using velk::warp_state;
using velk::WarpPoint;
using velk::WarpPosition;

constexpr int kPoints = velk::WARP_POINTS;

struct Points {
    WarpPoint p[kPoints];
};

// The layout scaled to an image of the given size.
Points Layout(int width, int height) {
    Points points;
    for (int i = 0; i < kPoints; i++) {
        points.p[i] = {kWarpLayout[i][0] * width / 64.0f, kWarpLayout[i][1] * height / 64.0f};
    }
    return points;
}

// The layout turned by `angle` about the image centre and moved a little,
// point by point: every grid line slants, some cross the borders outside.
Points Turned(int width, int height, double angle, double jitter) {
    Points points = Layout(width, height);
    std::mt19937 random(5);
    std::uniform_real_distribution<double> nudge(-jitter, jitter);
    const double cx = width / 2.0, cy = height / 2.0, c = std::cos(angle), s = std::sin(angle);
    for (WarpPoint &p : points.p) {
        const double x = p.x - cx, y = p.y - cy;
        p = {static_cast<float>(cx + c * x - s * y + nudge(random)),
             static_cast<float>(cy + s * x + c * y + nudge(random))};
    }
    return points;
}

WarpPoint PointOf(const velk::WarpGrid &grid, int index) {
    if (index < kPoints) return grid.control[index];
    index -= kPoints;
    return grid.point[index / velk::GRID_COLUMNS][index % velk::GRID_COLUMNS];
}

// ---- an independent model of the mapping ----

// Solves the 8x8 system of the homography taking from[k] to to[k].
void SolveHomography(const double from[4][2], const double to[4][2], double h[8]) {
    double a[8][9];
    for (int k = 0; k < 4; k++) {
        const double x = from[k][0], y = from[k][1], u = to[k][0], v = to[k][1];
        const double rowU[9] = {x, y, 1, 0, 0, 0, -x * u, -y * u, u};
        const double rowV[9] = {0, 0, 0, x, y, 1, -x * v, -y * v, v};
        std::memcpy(a[2 * k], rowU, sizeof rowU);
        std::memcpy(a[2 * k + 1], rowV, sizeof rowV);
    }
    for (int col = 0; col < 8; col++) {
        int pivot = col;
        for (int r = col + 1; r < 8; r++) {
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
        }
        for (int c = 0; c < 9; c++)
            std::swap(a[col][c], a[pivot][c]);
        for (int r = 0; r < 8; r++) {
            if (r == col) continue;
            const double f = a[r][col] / a[col][col];
            for (int c = col; c < 9; c++)
                a[r][c] -= f * a[col][c];
        }
    }
    for (int r = 0; r < 8; r++)
        h[r] = a[r][8] / a[r][r];
}

// Where the model sends (x, y) of a destination whose grid is axis-aligned:
// the cell found by its lines, then its homography, or in a triangulated
// cell the affine map of the triangle holding the point.
WarpPosition ModelPosition(const warp_state &state, double x, double y) {
    int i = 0, j = 0;
    while (i < velk::CELL_ROWS - 1 && y >= state.lookup.point[i + 1][0].y)
        i++;
    while (j < velk::CELL_COLUMNS - 1 && x >= state.lookup.point[0][j + 1].x)
        j++;
    if (velk::warp_regions[i][j] == 0) {
        const int rows[4] = {i, i + 1, i + 1, i}, columns[4] = {j, j, j + 1, j + 1};
        double from[4][2], to[4][2];
        for (int k = 0; k < 4; k++) {
            const WarpPoint d = state.lookup.point[rows[k]][columns[k]];
            const WarpPoint s = state.target.point[rows[k]][columns[k]];
            from[k][0] = d.x, from[k][1] = d.y, to[k][0] = s.x, to[k][1] = s.y;
        }
        double h[8];
        SolveHomography(from, to, h);
        const double w = h[6] * x + h[7] * y + 1;
        return {(h[0] * x + h[1] * y + h[2]) / w, (h[3] * x + h[4] * y + h[5]) / w};
    }
    for (const velk::WarpTriangleCorners &t : velk::warp_triangles) {
        WarpPoint d[3], s[3];
        for (int k = 0; k < 3; k++) {
            d[k] = PointOf(state.lookup, t.corner[k]);
            s[k] = PointOf(state.target, t.corner[k]);
        }
        // Barycentric weights of the second and third corners.
        const double det =
            (d[1].x - d[0].x) * (d[2].y - d[0].y) - (d[2].x - d[0].x) * (d[1].y - d[0].y);
        const double a =
            ((x - d[0].x) * (d[2].y - d[0].y) - (d[2].x - d[0].x) * (y - d[0].y)) / det;
        const double b =
            ((d[1].x - d[0].x) * (y - d[0].y) - (x - d[0].x) * (d[1].y - d[0].y)) / det;
        if (a < -1e-9 || b < -1e-9 || a + b > 1 + 1e-9) continue;
        return {s[0].x + a * (s[1].x - s[0].x) + b * (s[2].x - s[0].x),
                s[0].y + a * (s[1].y - s[0].y) + b * (s[2].y - s[0].y)};
    }
    ADD_FAILURE() << "no triangle holds " << x << ", " << y;
    return {NAN, NAN};
}

// Random pixels in a given layout: Tk's own (four bytes, red, green and
// blue first) unless told otherwise, or the warp's result layout.
struct Image {
    int width, height, pixelSize;
    int offset[3];
    std::vector<unsigned char> bytes;
    Image(int width, int height, unsigned seed, int pixelSize = 4, int red = 0, int green = 1,
          int blue = 2)
        : width(width),
          height(height),
          pixelSize(pixelSize),
          offset{red, green, blue},
          bytes(static_cast<size_t>(width) * height * pixelSize) {
        std::mt19937 random(seed);
        for (unsigned char &byte : bytes)
            byte = static_cast<unsigned char>(random());
    }
    velk::PixelBlock Block() {
        return {bytes.data(),      width,     height,
                width * pixelSize, pixelSize, {offset[0], offset[1], offset[2]}};
    }
    // Red, green and blue of a pixel.
    std::vector<unsigned char> Rgb(int x, int y) const {
        const unsigned char *pixel = &bytes[(static_cast<size_t>(y) * width + x) * pixelSize];
        return {pixel[offset[0]], pixel[offset[1]], pixel[offset[2]]};
    }
};

// The warp's result for a destination of the given size.
Image Result(int width, int height) {
    return Image(width, height, 99);
}

// ---- tables, lines and grid points ----

TEST(WarpTables, TrianglesTileTheTriangulatedCells) {
    warp_state state;
    const Points layout = Layout(64, 64);
    velk::warp_build(&state, 64, 64, layout.p, 64, 64, layout.p);
    // Every sample point of a triangulated cell lies in exactly one
    // triangle of the cell's own region.
    for (int i = 0; i < velk::CELL_ROWS; i++) {
        for (int j = 0; j < velk::CELL_COLUMNS; j++) {
            const int region = velk::warp_regions[i][j];
            if (region == 0) continue;
            const velk::WarpBox box = state.cellBox[i][j];
            for (double y = box.minY + 0.13; y < box.maxY; y += 0.25) {
                for (double x = box.minX + 0.07; x < box.maxX; x += 0.25) {
                    int holders = 0, ownRegion = 0;
                    for (int t = 0; t < velk::WARP_TRIANGLES; t++) {
                        WarpPoint d[3];
                        for (int k = 0; k < 3; k++)
                            d[k] = PointOf(state.lookup, velk::warp_triangles[t].corner[k]);
                        double side[3];
                        for (int k = 0; k < 3; k++) {
                            const WarpPoint p = d[k], q = d[(k + 1) % 3];
                            side[k] = (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
                        }
                        const bool inside = (side[0] > 0 && side[1] > 0 && side[2] > 0) ||
                                            (side[0] < 0 && side[1] < 0 && side[2] < 0);
                        if (!inside) continue;
                        holders++;
                        if (velk::warp_triangles[t].region == region) ownRegion++;
                    }
                    EXPECT_EQ(holders, 1) << "cell " << i << " " << j << " at " << x << ", " << y;
                    EXPECT_EQ(ownRegion, 1) << "cell " << i << " " << j;
                }
            }
        }
    }
}

TEST(WarpGrid, LinesFollowTheirControlPoints) {
    const Points points = Turned(300, 200, 0.2, 3.0);
    warp_state state;
    velk::warp_build(&state, 300, 200, points.p, 300, 200, points.p);
    const velk::WarpGrid &grid = state.lookup;
    const WarpPoint *p = points.p;
    auto onHorizontal = [&](int line, WarpPoint q) {
        EXPECT_NEAR(grid.horizontal[line].m * q.x + grid.horizontal[line].k, q.y, 1e-3)
            << "H" << line;
    };
    auto onVertical = [&](int line, WarpPoint q) {
        EXPECT_NEAR(grid.vertical[line].m * q.y + grid.vertical[line].k, q.x, 1e-3) << "V" << line;
    };
    onHorizontal(1, p[0]), onHorizontal(2, p[1]), onHorizontal(2, p[2]), onHorizontal(3, p[7]);
    onHorizontal(3, p[8]), onHorizontal(4, p[11]), onHorizontal(4, p[12]), onHorizontal(5, p[13]);
    onVertical(5, p[0]), onVertical(5, p[13]);
    const int verticals[][2] = {{1, 21}, {2, 9}, {3, 3}, {4, 4}, {6, 5}, {7, 6}, {8, 10}, {9, 24}};
    for (const auto &v : verticals) {
        onVertical(v[0], p[v[1]]);
        EXPECT_DOUBLE_EQ(grid.vertical[v[0]].m, grid.vertical[5].m);
    }
    const double meanSlope =
        (grid.horizontal[2].m + grid.horizontal[3].m + grid.horizontal[4].m) / 3;
    EXPECT_NEAR(grid.horizontal[1].m, meanSlope, 1e-12);
    EXPECT_NEAR(grid.horizontal[5].m, meanSlope, 1e-12);
    // The borders.
    const double borders[4][2] = {{grid.horizontal[0].m, grid.horizontal[0].k},
                                  {grid.horizontal[6].m, grid.horizontal[6].k},
                                  {grid.vertical[0].m, grid.vertical[0].k},
                                  {grid.vertical[10].m, grid.vertical[10].k}};
    const double expected[4][2] = {{0, 0}, {0, 200}, {0, 0}, {0, 300}};
    for (int b = 0; b < 4; b++) {
        EXPECT_EQ(borders[b][0], expected[b][0]) << b;
        EXPECT_EQ(borders[b][1], expected[b][1]) << b;
    }
    // Each grid point lies on its two lines.
    for (int i = 0; i < velk::GRID_ROWS; i++) {
        for (int j = 0; j < velk::GRID_COLUMNS; j++) {
            onHorizontal(i, grid.point[i][j]);
            onVertical(j, grid.point[i][j]);
        }
    }
}

// ---- each pixel's source position and the sampling rule ----

struct WarpCase {
    const char *name;
    int dstWidth, dstHeight, srcWidth, srcHeight;
    double angle, jitter;  // of the source points
};

class WarpAgainstModel : public testing::TestWithParam<WarpCase> {};

TEST_P(WarpAgainstModel, PositionsAndPixels) {
    const WarpCase &c = GetParam();
    const Points dst = Layout(c.dstWidth, c.dstHeight);
    const Points src = Turned(c.srcWidth, c.srcHeight, c.angle, c.jitter);
    warp_state state, model;
    velk::warp_build(&state, c.dstWidth, c.dstHeight, dst.p, c.srcWidth, c.srcHeight, src.p);
    std::memcpy(&model, &state, sizeof state);

    Image source(c.srcWidth, c.srcHeight, 3), result = Result(c.dstWidth, c.dstHeight);
    velk::warp_image(dst.p, src.p, source.Block(), result.Block());

    int taken = 0, black = 0;
    for (int Y = 0; Y < c.dstHeight; Y++) {
        for (int X = 0; X < c.dstWidth; X++) {
            const WarpPosition got = velk::warp_eval(&state, X, Y);
            const WarpPosition want = ModelPosition(model, X + 0.5, Y + 0.5);
            // The cell maps are kept as floats: near a map's vanishing line,
            // where positions run far outside, their error grows with them.
            ASSERT_NEAR(got.u, want.u, 1e-3 + 1e-4 * std::fabs(want.u)) << X << ", " << Y;
            ASSERT_NEAR(got.v, want.v, 1e-3 + 1e-4 * std::fabs(want.v)) << X << ", " << Y;
            // Pixels whose position is within rounding of a pixel edge may
            // go either way.
            const double du = want.u - std::floor(want.u), dv = want.v - std::floor(want.v);
            if (du < 1e-3 || du > 1 - 1e-3 || dv < 1e-3 || dv > 1 - 1e-3) continue;
            const std::vector<unsigned char> pixel = result.Rgb(X, Y);
            const double su = std::trunc(want.u), sv = std::trunc(want.v);
            if (su < 0 || su >= c.srcWidth || sv < 0 || sv >= c.srcHeight) {
                EXPECT_EQ(pixel, std::vector<unsigned char>(3, 0)) << X << ", " << Y;
                black++;
            } else {
                EXPECT_EQ(pixel, source.Rgb(static_cast<int>(su), static_cast<int>(sv)))
                    << X << ", " << Y;
                taken++;
            }
        }
    }
    EXPECT_GT(taken, c.dstWidth * c.dstHeight / 2);
    if (c.angle != 0) {
        EXPECT_GT(black, 0) << "a turned grid reaches outside the source";
    }
}

INSTANTIATE_TEST_SUITE_P(Grids, WarpAgainstModel,
                         testing::Values(WarpCase{"Jittered", 128, 128, 128, 128, 0.0, 2.0},
                                         WarpCase{"Smaller", 128, 64, 77, 45, 0.0, 1.0},
                                         WarpCase{"Turned", 128, 128, 96, 160, 0.15, 1.5},
                                         WarpCase{"TurnedBack", 192, 128, 128, 128, -0.25, 0.5}),
                         [](const testing::TestParamInfo<WarpCase> &info) {
                             return info.param.name;
                         });

TEST(WarpImage, EqualPointsCopyTheSourceExactly) {
    for (const auto &size : {std::make_pair(64, 64), std::make_pair(37, 23)}) {
        const int width = size.first, height = size.second;
        for (const Points &points : {Layout(width, height), Turned(width, height, 0.1, 0.5)}) {
            // Tk's layout, and blue, green, red in three bytes.
            for (Image source : {Image(width, height, 9), Image(width, height, 9, 3, 2, 1, 0)}) {
                Image result = Result(width, height);
                velk::warp_image(points.p, points.p, source.Block(), result.Block());
                int different = 0;
                for (int y = 0; y < height; y++) {
                    for (int x = 0; x < width; x++)
                        different += result.Rgb(x, y) != source.Rgb(x, y);
                }
                EXPECT_EQ(different, 0) << width << "x" << height << ", " << source.pixelSize;
            }
        }
    }
}

TEST(WarpImage, PositionsThatAreNotNumbersGiveBlack) {
    // A source without pixels: its points all collapse onto (0, 0), so
    // its grid lines and every position are not numbers.
    const Points dst = Layout(64, 64), none = Layout(0, 0);
    Image source(0, 0, 1), result = Result(64, 64);
    EXPECT_EQ(Raised([&] { velk::warp_image(dst.p, none.p, source.Block(), result.Block()); }), "");
    for (int y = 0; y < 64; y++) {
        for (int x = 0; x < 64; x++)
            ASSERT_EQ(result.Rgb(x, y), std::vector<unsigned char>(3, 0));
    }
}

TEST(WarpImage, SourceWithoutPixelsGivesBlack) {
    // The source's grid lies within half a pixel of its origin, so many
    // positions fall in (-1, 0): truncated to 0, but no pixel is there.
    Points src = Layout(1, 1);
    for (WarpPoint &p : src.p)
        p = {p.x - 0.5f, p.y - 0.5f};
    const Points dst = Layout(64, 64);
    for (Image source : {Image(0, 0, 1), Image(0, 0, 1, 3, 2, 1, 0)}) {
        Image result = Result(64, 64);
        velk::warp_image(dst.p, src.p, source.Block(), result.Block());
        for (int y = 0; y < 64; y++) {
            for (int x = 0; x < 64; x++)
                ASSERT_EQ(result.Rgb(x, y), std::vector<unsigned char>(3, 0)) << x << ", " << y;
        }
    }
}

TEST(WarpImage, EmptyDestinationDoesNothing) {
    const Points none = Layout(0, 0), src = Layout(8, 8);
    Image source(8, 8, 1), result = Result(0, 0);
    EXPECT_EQ(Raised([&] { velk::warp_image(none.p, src.p, source.Block(), result.Block()); }), "");
}

// Pixels are copied as bytes where they stand for floats, byte / 255, added
// to black and written back as trunc(value * 255): the same for every byte.
TEST(WarpImage, BytesStandForTheirFloatsExactly) {
    for (int b = 0; b < 256; b++) {
        const float value = 0.0f + static_cast<float>(b * 0.00392156862745098);
        EXPECT_EQ(static_cast<int>(value * 255) & 0xff, b);
    }
}

// ---- coordinates ----

std::vector<float> MapCoords(const Points &dst, const Points &src, std::vector<float> in) {
    std::vector<float> out(in.size());
    velk::warp_map_coords(dst.p, src.p, reinterpret_cast<const unsigned char *>(in.data()),
                          reinterpret_cast<unsigned char *>(out.data()), in.size() / 2);
    return out;
}

Points Normalised(const Points &points, float width, float height) {
    Points result;
    for (int i = 0; i < kPoints; i++)
        result.p[i] = {points.p[i].x / width, points.p[i].y / height};
    return result;
}

TEST(WarpCoords, EqualPointsMoveToTheCentreOfTheirMillionth) {
    const Points points = Layout(1, 1);
    const std::vector<float> out =
        MapCoords(points, points, {0.25f, 0.0f, 0.5f, 0.999f, -0.5f, 1.5f, -1.0f, 1.0f});
    const std::vector<float> expected = {0.2500005f,  0.0000005f, 0.5000005f,  0.9990005f,
                                         -0.4999995f, 1.5000005f, -0.9999995f, 1.0000005f};
    ASSERT_EQ(out.size(), expected.size());
    for (size_t i = 0; i < out.size(); i++)
        EXPECT_FLOAT_EQ(out[i], expected[i]) << i;
    EXPECT_EQ(out[0], 0.2500005f);
}

TEST(WarpCoords, MapsSourcePositionsOntoTheDestination) {
    // The inverse of img_warp's mapping: a destination pixel centre whose
    // source position is p comes back from p.
    const Points dst = Layout(128, 128), src = Turned(128, 128, 0.1, 1.0);
    warp_state state;
    velk::warp_build(&state, 128, 128, dst.p, 128, 128, src.p);
    std::vector<float> sourcePositions, destinationCentres;
    for (int Y = 3; Y < 128; Y += 11) {
        for (int X = 5; X < 128; X += 13) {
            const WarpPosition at = velk::warp_locate(&state, X + 0.5, Y + 0.5);
            sourcePositions.push_back(static_cast<float>(at.u / 128));
            sourcePositions.push_back(static_cast<float>(at.v / 128));
            destinationCentres.push_back((X + 0.5f) / 128);
            destinationCentres.push_back((Y + 0.5f) / 128);
        }
    }
    const std::vector<float> out =
        MapCoords(Normalised(dst, 128, 128), Normalised(src, 128, 128), sourcePositions);
    for (size_t i = 0; i < out.size(); i++)
        EXPECT_NEAR(out[i], destinationCentres[i], 2e-5) << i;
}

TEST(WarpCoords, OutsideOrNotANumberFailsTheLookup) {
    const Points points = Layout(1, 1);
    struct Case {
        float x, y;
        const char *message;
    } cases[] = {
        {5.0f, 0.5f, "warp_setup: failed to find quadrangle: x 4000000.500000, y 500000.500000\n"},
        {-3.0f, 0.5f,
         "warp_setup: failed to find quadrangle: x -1999999.500000, y 500000.500000\n"},
        {0.5f, 1e30f, nullptr},
        {NAN, 0.5f, nullptr},
        {INFINITY, -INFINITY, nullptr},
    };
    for (const Case &c : cases) {
        testing::internal::CaptureStderr();
        const std::string raised = Raised([&] { MapCoords(points, points, {c.x, c.y}); });
        const std::string diagnostics = testing::internal::GetCapturedStderr();
        EXPECT_EQ(raised.rfind("warp_setup: failed to find quadrangle: x ", 0), 0u) << raised;
        if (c.message) {
            EXPECT_EQ(raised, c.message);
        }
        EXPECT_EQ(diagnostics.rfind(raised, 0), 0u) << diagnostics;
    }
}

// ---- failures and diagnostics ----

TEST(WarpFailures, DegenerateCellFailsTheBuild) {
    Points dst = Layout(64, 64);
    const Points src = Layout(64, 64);
    dst.p[21].x = 0;  // V1 onto the left border: cells of column 0 have no width
    warp_state state;
    EXPECT_EQ(Raised([&] { velk::warp_build(&state, 64, 64, dst.p, 64, 64, src.p); }),
              "pmap_quad_rect: warning: determinant=0: texfund\n");
}

TEST(WarpFailures, LookupFailureReportsTheBoxesHoldingThePoint) {
    const Points points = Layout(64, 64);
    warp_state state;
    velk::warp_build(&state, 64, 64, points.p, 64, 64, points.p);
    // Right of the image: no box holds the point.
    testing::internal::CaptureStderr();
    std::string raised = Raised([&] { velk::warp_setup(&state, 64.5, 25.0); });
    std::string diagnostics = testing::internal::GetCapturedStderr();
    EXPECT_EQ(raised, "warp_setup: failed to find quadrangle: x 64.500000, y 25.000000\n");
    EXPECT_EQ(diagnostics, raised);

    // On the right border of row 0: its row box and its last cell's box
    // hold the point, but the cell's span ends there.
    testing::internal::CaptureStderr();
    raised = Raised([&] { velk::warp_setup(&state, 64.0, 5.0); });
    diagnostics = testing::internal::GetCapturedStderr();
    EXPECT_EQ(raised, "warp_setup: failed to find quadrangle: x 64.000000, y 5.000000\n");
    EXPECT_EQ(diagnostics,
              "warp_setup: failed to find quadrangle: x 64.000000, y 5.000000\n"
              "rbbox[0] = 0.000000, 0.000000, 64.000000, 10.000000\n"
              "qbbox[0][9] = 58.000000, 0.000000, 64.000000, 10.000000\n"
              "\tpoint is in this quad box, triangulated = 0\n");
}

TEST(WarpFailures, TriangulatedCellReportsAPointNoTriangleHolds) {
    const Points points = Layout(64, 64);
    warp_state state;
    velk::warp_build(&state, 64, 64, points.p, 64, 64, points.p);
    testing::internal::CaptureStderr();
    EXPECT_EQ(velk::warp_setup_quad(&state, 1.0, 1.0, 1, 0), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "warp_setup_quad: x 1.000000, y 1.000000, i 1, j 0, triangulated 1\n");
    // Triangle 1, (0, 10) (0, 38) (6, 22), with its box widened to hold
    // the point, which lies outside it.
    state.triangleBox[1] = {-100, -100, 100, 100};
    testing::internal::CaptureStderr();
    EXPECT_EQ(velk::warp_setup_quad(&state, 1.0, 1.0, 1, 0), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "warp_setup_quad: x 1.000000, y 1.000000, i 1, j 0, triangulated 1\n"
              "point in box of triangle 1\n"
              "a = -0.392857, b = 0.166667, a+b = -0.226190\n");
}

TEST(WarpFailures, CornersOutsideTheirBoxesAreReported) {
    // All points on one spot: the inner lines are not numbers, so grid
    // points on them fall outside every box.
    const Points dst = Layout(0, 0), src = Layout(64, 64);
    warp_state state;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Raised([&] { velk::warp_build(&state, 64, 64, dst.p, 64, 64, src.p); }), "");
    const std::string diagnostics = testing::internal::GetCapturedStderr();
    EXPECT_NE(diagnostics.find("quad 0 0 corner 1 0 is not in bounding box\n"), std::string::npos)
        << diagnostics;
    EXPECT_NE(diagnostics.find("triangle 0 point 0 is not in bounding box\n"), std::string::npos);
}

}  // namespace
