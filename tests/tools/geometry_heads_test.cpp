// The heads and wigs built on the shared topology, the program's wig fit,
// the geometry checks and the head pictures.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry.h"
#include "head_render.h"

namespace facepack {
namespace {

// CheckGeometry returns one message per failed check; each becomes its own non-fatal failure, so
// one run shows every problem, and an empty list passes.
TEST(GeometryHeads, TheWholeCheckPasses) {
    const std::vector<std::string> failures = CheckGeometry();
    for (const std::string &failure : failures) ADD_FAILURE() << failure;
}

TEST(GeometryHeads, NeutralDeformationGivesTheDesign) {
    // The cheek vertices are stored pre-divided; the neutral vector's
    // cheek step multiplies them back.
    const HeadEntry &head = Heads().front();
    const std::vector<Vec3> stored = BuildHead(head).positions;
    const std::vector<Vec3> design = DesignedHead(head);
    // Vertex 120's stored and designed heights differ, so the near-equalities below prove the
    // neutral deformation did the multiplying.
    EXPECT_NE(stored[120].y, design[120].y);
    // An empty deformation vector is the neutral one.
    const std::vector<Vec3> neutral = Deform(stored, {});
    for (int v : {102, 106, 120, 420, 23, 100}) EXPECT_NEAR(neutral[v].y, design[v].y, 1e-6) << v;
}

TEST(GeometryHeads, HeadsDifferAndFillTheView) {
    std::vector<std::vector<Vec3>> heads;
    for (const HeadEntry &head : Heads()) heads.push_back(DesignedHead(head));
    const Topology &t = HeadTopology();
    for (size_t a = 0; a < heads.size(); a++) {
        // The starting values are beaten by any real vertex. x runs up the head and y across it,
        // so top and bottom come from x and the half-width from |y|.
        double top = -1, bottom = 1, side = 0;
        for (int v = 0; v < t.vertexCount; v++) {
            // Unused slots hold no mesh point, so they take no part in the extents.
            if (!t.used[v]) continue;
            top = std::max(top, heads[a][v].x);
            bottom = std::min(bottom, heads[a][v].x);
            side = std::max(side, std::fabs(heads[a][v].y));
        }
        // The crown must land in a narrow band of x and the chin below -0.15, so every head fills
        // the view alike.
        EXPECT_GT(top, 0.55) << Heads()[a].name;
        EXPECT_LT(top, 0.59) << Heads()[a].name;
        EXPECT_LT(bottom, -0.15) << Heads()[a].name;
        EXPECT_LT(side, 0.3) << Heads()[a].name;
        // Each pair is compared once, since b < a.
        for (size_t b = 0; b < a; b++) {
            double largest = 0;
            for (int v = 0; v < t.vertexCount; v++) {
                // The largest L1 distance in x and y over all vertices must exceed 0.01, so no two
                // heads are copies.
                largest = std::max(largest, std::fabs(heads[a][v].y - heads[b][v].y) +
                                                std::fabs(heads[a][v].x - heads[b][v].x));
            }
            EXPECT_GT(largest, 0.01) << Heads()[a].name << " and " << Heads()[b].name;
        }
    }
}

TEST(GeometryHeads, WigFitRecoversAScaledHead) {
    const WigMesh wig = BuildWig(HairStyles().front());
    ASSERT_FALSE(wig.vertices.empty());
    // Only wig vertices get positions. Each axis is an affine map of the wig, for example x = 1.1
    // * w.x + 0.01, so a per-axis least-squares fit should return exactly these slopes and
    // offsets.
    std::vector<Vec3> head(HeadTopology().vertexCount, Vec3{0, 0, 0});
    for (size_t k = 0; k < wig.vertices.size(); k++) {
        const Vec3 &w = wig.positions[k];
        head[wig.vertices[k]] = {1.1 * w.x + 0.01, 0.9 * w.y, 1.05 * w.z - 0.02};
    }
    const WigFit fit = FitWig(head, wig);
    EXPECT_NEAR(fit.m[0], 1.1, 1e-9);
    EXPECT_NEAR(fit.b[0], 0.01, 1e-9);
    EXPECT_NEAR(fit.m[1], 0.9, 1e-9);
    EXPECT_NEAR(fit.m[2], 1.05, 1e-9);
    EXPECT_NEAR(fit.b[2], -0.02, 1e-9);
    // Since the fit is exact, applying the wig must leave the head's wig vertices where they were.
    const std::vector<Vec3> merged = ApplyWig(head, wig);
    for (size_t k = 0; k < wig.vertices.size(); k++) {
        EXPECT_NEAR(merged[wig.vertices[k]].x, head[wig.vertices[k]].x, 1e-9);
    }
}

TEST(GeometryHeads, WigsCoverTheirHairAndLeaveFeaturesAlone) {
    const Topology &t = HeadTopology();
    const std::vector<bool> features = FeatureVertices();
    for (const HairStyle &style : HairStyles()) {
        const WigMesh wig = BuildWig(style);
        std::vector<bool> inWig(t.vertexCount, false);
        for (size_t k = 0; k < wig.vertices.size(); k++) {
            const int v = wig.vertices[k];
            inWig[v] = true;
            EXPECT_FALSE(features[v]) << style.name << " takes feature vertex " << v;
        }
        for (int v = 0; v < t.vertexCount; v++) {
            if (!t.used[v]) continue;
            // Hair is coverage above 0.5 at the vertex's texture pixel. A vertex on the back seam
            // at u = 0 is also sampled at column 128, the seam's other edge, so hair on either
            // side counts.
            const bool hair = HairCoverage(style, 128 * t.u[v], 128 * t.v[v]) > 0.5 ||
                              (t.u[v] == 0 && HairCoverage(style, 128, 128 * t.v[v]) > 0.5);
            if (hair) {
                EXPECT_TRUE(inWig[v]) << style.name << " leaves hair vertex " << v;
            }
        }
    }
}

TEST(GeometryHeads, PictureShowsTheHeadInsideTheFrame) {
    Picture texture;
    texture.width = texture.height = 128;
    // A flat grey texture leaves the clear colour as the only background marker.
    texture.rgb.assign(128 * 128 * 3, 200);
    const std::vector<Vec3> head = Deform(BuildHead(Heads().front()).positions, {});
    const Picture picture = RenderHead(HeadTopology(), head, texture, 128, 0, "front");
    ASSERT_EQ(picture.width, 128);
    auto isHead = [&](int column, int row) {
        const uint8_t *p = &picture.rgb[(row * 128 + column) * 3];
        return !(p[0] == 3 && p[1] == 138 && p[2] == 205);  // the clear colour
    };
    int topRow = -1, left = 128, right = -1;
    // The outer condition stops at the first row that holds any head pixel.
    for (int row = 0; row < 128 && topRow < 0; row++) {
        for (int column = 0; column < 128; column++) {
            if (isHead(column, row)) topRow = row;
        }
    }
    for (int column = 0; column < 128; column++) {
        if (isHead(column, 64)) left = std::min(left, column), right = std::max(right, column);
    }
    EXPECT_GE(topRow, 1);  // a margin above the crown
    EXPECT_LE(topRow, 8);
    // Row 64's extremes must straddle the centre: left 30 and right 97 give 63.5.
    EXPECT_NEAR((left + right) / 2.0, 63.5, 2);  // centred
    EXPECT_GT(right - left, 60);
    EXPECT_TRUE(isHead(64, 127));  // the neck runs out of the bottom
}

}  // namespace
}  // namespace facepack
