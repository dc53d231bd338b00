// The pixel loops under the rasterizer: the covered runs must be exactly
// the pixels whose centres pass every edge test, and the eight-pixel loop
// must write the same bytes as the portable one, whatever the planes,
// texture and depth state.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "fill_polygon_kernels.h"

namespace {

using frustum::FragmentPlanes;
using frustum::FrameBuffer;
using frustum::RasterState;
using frustum::SnappedPolygon;
using frustum::Texture;

// The corners in the order ForEachCoveredRun wants (positive area), or
// false for a polygon of no area.
bool Orient(SnappedPolygon &p) {
    const int64_t area2 = frustum::SnappedArea2(p);
    if (area2 == 0) return false;
    if (area2 < 0) {
        for (int i = 1, j = p.count - 1; i < j; ++i, --j) {
            std::swap(p.x[i], p.x[j]);
            std::swap(p.y[i], p.y[j]);
        }
    }
    return true;
}

// The coverage rule, pixel by pixel: every edge function positive, with
// the tie bias for left and (GL's) top edges.
bool Covers(const SnappedPolygon &p, int64_t px, int64_t py) {
    for (int i = 0; i < p.count; ++i) {
        const int j = (i + 1) % p.count;
        const int64_t dx = p.x[j] - p.x[i], dy = p.y[j] - p.y[i];
        const bool tieInside = dy < 0 || (dy == 0 && dx < 0);
        const int64_t v = dx * (py * frustum::kSubpixelOne - p.y[i]) -
                          dy * (px * frustum::kSubpixelOne - p.x[i]) + (tieInside ? 1 : 0);
        if (v <= 0) return false;
    }
    return true;
}

// Which pixels ForEachCoveredRun reports, as a width x height mask;
// fails the test on a run reported twice or out of order.
std::vector<char> RunMask(const SnappedPolygon &p, int width, int height) {
    std::vector<char> mask(static_cast<size_t>(width) * height, 0);
    int previousRow = -1;
    frustum::ForEachCoveredRun(p, width, {0, height - 1}, [&](int py, int first, int last) {
        EXPECT_GT(py, previousRow);
        EXPECT_LE(first, last);
        EXPECT_GE(first, 0);
        EXPECT_LT(last, width);
        previousRow = py;
        for (int px = first; px <= last; ++px)
            mask[static_cast<size_t>(py) * width + px] = 1;
    });
    return mask;
}

SnappedPolygon RandomPolygon(std::mt19937 &random, int count, double low, double high) {
    std::uniform_real_distribution<double> coordinate(low, high);
    SnappedPolygon p{count, {}, {}};
    for (int i = 0; i < count; ++i) {
        p.x[i] = std::llround(coordinate(random) * frustum::kSubpixelOne);
        p.y[i] = std::llround(coordinate(random) * frustum::kSubpixelOne);
    }
    return p;
}

TEST(CoveredRuns, MatchTheEdgeTestPixelByPixel) {
    constexpr int kWidth = 41, kHeight = 29;
    std::mt19937 random(7);
    struct Range {
        const char *name;
        double low, high;  // corner coordinates, in pixels
    };
    // Small triangles, triangles larger than the frame, slivers near one
    // row, and corners far outside where the edge values need 60 bits.
    const Range ranges[] = {
        {"small", 3, 12}, {"frame", -20, 60}, {"near", 10.4, 10.6}, {"far", -1e6, 1e6}};
    for (const Range &range : ranges) {
        int checked = 0;
        for (int trial = 0; trial < 300; ++trial) {
            SnappedPolygon p = RandomPolygon(random, 3, range.low, range.high);
            if (!Orient(p)) continue;
            const std::vector<char> mask = RunMask(p, kWidth, kHeight);
            for (int py = 0; py < kHeight; ++py) {
                for (int px = 0; px < kWidth; ++px) {
                    ASSERT_EQ(mask[static_cast<size_t>(py) * kWidth + px] != 0, Covers(p, px, py))
                        << range.name << " trial " << trial << " pixel " << px << "," << py;
                }
            }
            ++checked;
        }
        EXPECT_GT(checked, 250) << range.name;
    }
}

TEST(CoveredRuns, SharedEdgeGivesEachPixelToOneTriangle) {
    // A rectangle of 12 x 10 pixels with corners on pixel centres, split
    // along either diagonal: the halves together cover each centre the
    // rectangle covers exactly once, and no other.
    constexpr int kWidth = 16, kHeight = 14;
    const int64_t one = frustum::kSubpixelOne;
    const int64_t x0 = 2 * one, x1 = 14 * one, y0 = 1 * one, y1 = 11 * one;
    const SnappedPolygon halves[2][2] = {
        {{3, {x0, x1, x1, 0}, {y0, y0, y1, 0}}, {3, {x0, x1, x0, 0}, {y0, y1, y1, 0}}},
        {{3, {x0, x1, x0, 0}, {y0, y0, y1, 0}}, {3, {x1, x1, x0, 0}, {y0, y1, y1, 0}}}};
    SnappedPolygon square{4, {x0, x1, x1, x0}, {y0, y0, y1, y1}};
    ASSERT_TRUE(Orient(square));
    for (const auto &split : halves) {
        std::vector<int> hits(kWidth * kHeight, 0);
        for (SnappedPolygon p : split) {
            ASSERT_TRUE(Orient(p));
            const std::vector<char> mask = RunMask(p, kWidth, kHeight);
            for (size_t i = 0; i < mask.size(); ++i)
                hits[i] += mask[i];
        }
        for (int py = 0; py < kHeight; ++py) {
            for (int px = 0; px < kWidth; ++px) {
                EXPECT_EQ(hits[py * kWidth + px], Covers(square, px, py) ? 1 : 0)
                    << px << "," << py;
            }
        }
    }
}

// Exact floor division in integers, the slow way.
int64_t FloorOf(int64_t n, int64_t d) {
    const int64_t q = n / d;
    return (n % d != 0 && (n < 0) != (d < 0)) ? q - 1 : q;
}

TEST(SteppedQuotient, FollowsFloorDivisionRowAfterRow) {
    std::mt19937_64 random(3);
    // Small divisors make remainders land exactly on the divisor often;
    // numerators near 2^59 are as large as edge values get.
    const int64_t divisors[] = {1, 2, 3, 7, 256, 1000003, int64_t{1} << 37};
    const int64_t reaches[] = {50, int64_t{1} << 40, int64_t{1} << 59};
    for (int64_t d : divisors) {
        for (int64_t reach : reaches) {
            std::uniform_int_distribution<int64_t> numerator(-reach, reach);
            std::uniform_int_distribution<int64_t> step(-(int64_t{1} << 37), int64_t{1} << 37);
            for (int trial = 0; trial < 20; ++trial) {
                int64_t n = numerator(random);
                const int64_t t = trial % 2 == 0 ? step(random) % (4 * d + 1) : step(random);
                frustum::SteppedQuotient q(n, t, d);
                for (int row = 0; row < 40; ++row, n += t) {
                    ASSERT_EQ(q.value.quotient, FloorOf(n, d)) << n << " / " << d;
                    ASSERT_EQ(q.value.remainder, n - FloorOf(n, d) * d) << n << " / " << d;
                    q.Advance();
                }
            }
        }
    }
}

// ---- the eight-pixel loop against the portable one

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct FillCase {
    const char *name;
    bool depthTest;
    int textureWidth, textureHeight;  // 0: no texture
    bool repeatS, repeatT;
    float attributeScale;  // how steep the colour and texture planes are
    float special;         // a value put into one plane's base (NaN, huge, ...)
};

FrameBuffer NoisyFrame(int width, int height, std::mt19937 &random) {
    FrameBuffer frame;
    frame.Resize(width, height);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_real_distribution<float> depth(0, 1);
    for (uint8_t &b : frame.color)
        b = static_cast<uint8_t>(byte(random));
    for (float &d : frame.depth)
        d = depth(random);
    return frame;
}

FragmentPlanes RandomPlanes(std::mt19937 &random, float scale, float special) {
    std::uniform_real_distribution<float> value(-0.3f, 1.3f), slope(-1, 1);
    auto plane = [&](float slopeScale) {
        frustum::AttributePlane p;
        p.base = value(random);
        p.perX = slope(random) * slopeScale;
        p.perY = slope(random) * slopeScale;
        return p;
    };
    FragmentPlanes planes;
    planes.z = plane(0.05f);
    for (auto &c : planes.color)
        c = plane(0.1f * scale);
    planes.s = plane(scale);
    planes.t = plane(scale);
    if (special != 0) {
        planes.color[random() % 4].base = special;
        planes.s.base = special;
    }
    return planes;
}

TEST(EightPixelFill, WritesTheSameBytesAsThePortableLoop) {
    if (!frustum::EightPixelFillAvailable()) {
        GTEST_SKIP() << "this processor has no AVX2 and FMA";
    }
    const FillCase cases[] = {
        {"flat", false, 0, 0, true, true, 1, 0},
        {"depth", true, 0, 0, true, true, 1, 0},
        {"texture-repeat", true, 64, 32, true, true, 3, 0},
        {"texture-odd-sizes", true, 48, 20, true, true, 3, 0},
        {"texture-clamp", true, 64, 64, false, false, 3, 0},
        {"texture-mixed-wrap", false, 17, 64, true, false, 3, 0},
        {"nan", true, 32, 32, true, true, 1, kNaN},
        {"huge-coordinates", true, 32, 32, true, true, 1, 3e9f},
        {"huge-clamped", true, 32, 32, false, false, 1, -3e38f},
        {"steep", true, 8, 8, true, true, 1e5f, 0},
    };
    constexpr int kWidth = 45, kHeight = 23;  // odd width: runs end mid-group
    std::mt19937 random(11);
    for (const FillCase &c : cases) {
        Texture texture;
        if (c.textureWidth > 0) {
            texture.width = c.textureWidth;
            texture.height = c.textureHeight;
            texture.repeatS = c.repeatS;
            texture.repeatT = c.repeatT;
            texture.texels.resize(static_cast<size_t>(c.textureWidth) * c.textureHeight * 4);
            for (uint8_t &b : texture.texels)
                b = static_cast<uint8_t>(random());
        }
        RasterState state;
        state.depthTest = c.depthTest;
        state.texture = c.textureWidth > 0 ? &texture : nullptr;
        FrameBuffer portable = NoisyFrame(kWidth, kHeight, random);
        FrameBuffer eight = portable;
        for (int trial = 0; trial < 60; ++trial) {
            // Triangles, and quads as lines make them, small and large.
            const int count = trial % 5 == 4 ? 4 : 3;
            const double reach = trial % 2 == 0 ? 12 : 60;
            SnappedPolygon p = RandomPolygon(random, count, -reach / 4, reach);
            if (count == 4) {  // a parallelogram, convex like a line's
                p.x[3] = p.x[0] + p.x[2] - p.x[1];
                p.y[3] = p.y[0] + p.y[2] - p.y[1];
            }
            if (!Orient(p)) continue;
            const FragmentPlanes planes = RandomPlanes(random, c.attributeScale, c.special);
            frustum::FillPolygonPortable(portable, state, p, planes, frustum::AllRows(portable));
            frustum::FillPolygonEightPixels(eight, state, p, planes, frustum::AllRows(eight));
        }
        EXPECT_EQ(portable.color, eight.color) << c.name;
        EXPECT_EQ(portable.depth, eight.depth) << c.name;
    }
}

}  // namespace
