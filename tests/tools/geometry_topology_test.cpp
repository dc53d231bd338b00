// The shared head topology: numbering, the texture layout contract, the
// seam and its twins.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "geometry.h"
#include "texture_layout.h"

namespace facepack {
namespace {

double Column(const Topology &t, int v) { return 128 * t.u[v]; }
double Row(const Topology &t, int v) { return 128 * t.v[v]; }

TEST(GeometryTopology, NumberingFollowsTheMirroredHeadConvention) {
    const Topology &t = HeadTopology();
    EXPECT_EQ(t.vertexCount, 772);  // reaches the deformation's 772 exactly
    for (int v = 0; v < t.vertexCount; v++) {
        if (!t.used[v]) continue;
        if (v >= 300 && v < 600) {
            EXPECT_TRUE(t.used[v - 300]) << v;
        }
        if (v >= 700) {
            EXPECT_TRUE(t.used[v - 100]) << v;
        }
        if (v >= 672 && v < 700) {
            EXPECT_TRUE(OnCentreLine(t, v)) << v;  // partners past 771 are never deformed
        }
    }
    // Vertices the deformation sets name but that would be moved by a
    // jaw set without the chin-to-eye set stay unused.
    EXPECT_FALSE(t.used[294]);
    EXPECT_FALSE(t.used[600]);
    // The chin reference and the under-chin numbers have no right-hand
    // twins in the sets, so they sit on the centre line.
    for (int v : {23, 667, 668}) EXPECT_TRUE(OnCentreLine(t, v)) << v;
}

TEST(GeometryTopology, TrianglesMirrorWithReversedWinding) {
    const Topology &t = HeadTopology();
    std::set<std::array<int, 3>> triangles;
    auto canonical = [](std::array<int, 3> tri) {
        while (tri[0] > tri[1] || tri[0] > tri[2]) tri = {tri[1], tri[2], tri[0]};
        return tri;
    };
    for (const auto &tri : t.triangles) triangles.insert(canonical(tri));
    auto mirror = [&](int v) { return OnCentreLine(t, v) ? v : MirrorPartner(v); };
    for (const auto &tri : t.triangles) {
        EXPECT_TRUE(triangles.count(canonical({mirror(tri[0]), mirror(tri[2]), mirror(tri[1])})));
    }
}

// The features' vertices lie where texture_layout.h says the painters put
// the features.
TEST(GeometryTopology, FeaturesSitWhereTheTexturePaintsThem) {
    const Topology &t = HeadTopology();
    using namespace layout;
    const double eyeColumn = Column(t, 295);
    EXPECT_DOUBLE_EQ(eyeColumn, kEyeColumnLeft);
    EXPECT_DOUBLE_EQ(Column(t, 595), kEyeColumnRight);
    EXPECT_DOUBLE_EQ(Row(t, 295), kEyeRow);
    EXPECT_NEAR(Column(t, 175), kEyeColumnLeft - kEyeHalfWidth, 1e-9);  // inner corner
    EXPECT_NEAR(Column(t, 181), kEyeColumnLeft + kEyeHalfWidth, 1e-9);  // outer corner
    EXPECT_NEAR(Row(t, 172), kEyeRow - kEyeHalfHeight, 1e-9);           // upper lid
    EXPECT_NEAR(Row(t, 177), kEyeRow + kEyeHalfHeight, 1e-9);           // lower lid
    // The brow head and the three that follow it hold the brow's inner half.
    EXPECT_NEAR(Row(t, 149), kBrowRow, 1);
    const double browMiddle = (kBrowInner + kBrowOuter) / 2;
    EXPECT_GT(Column(t, 149) - kFrontColumn, kBrowInner);
    EXPECT_LT(Column(t, 149) - kFrontColumn, browMiddle);
    EXPECT_NEAR(Column(t, 144) - kFrontColumn, browMiddle, 1);
    EXPECT_LT(Row(t, 150), kBrowRow - 1);
    EXPECT_GT(Row(t, 288), kBrowRow + 1);
    EXPECT_DOUBLE_EQ(Row(t, 100), kNoseTipRow);
    EXPECT_DOUBLE_EQ(Column(t, 100), kFrontColumn);
    EXPECT_NEAR(Row(t, 83), kNostrilRow, 0.6);  // the nostril between 83 and 84
    EXPECT_LT(Column(t, 83) - kFrontColumn, kNostrilOffset);
    EXPECT_GT(Column(t, 84) - kFrontColumn, kNostrilOffset);
    EXPECT_NEAR((Row(t, 49) + Row(t, 67)) / 2, kMouthRow, 1e-9);
    EXPECT_NEAR(Column(t, 58) - kFrontColumn, kMouthHalfWidth, 1e-9);  // mouth corner
    EXPECT_NEAR(Row(t, 23), kChinRow, 0.6);
    EXPECT_NEAR(Row(t, 16), kJawBottomRow, 1e-9);
    EXPECT_DOUBLE_EQ(Row(t, kCrownVertex), kCrownRow);
    // The neck cut takes the texture's last row: row 128 would wrap to the
    // crown's row 0.
    EXPECT_DOUBLE_EQ(Row(t, kNeckCapVertex), kNeckBottomRow - 0.5);
    bool hairline = false;  // a row of vertices along the hairline
    for (int v = 0; v < t.vertexCount; v++) {
        if (t.used[v] && t.u[v] == 0.5 && Row(t, v) == kHairlineRow) hairline = true;
    }
    EXPECT_TRUE(hairline);
}

// The chin pad meets the lower lip's border with no static row between
// them: moving the chin then turns the band under the lip, which is what
// shows a chin pushed forward or back.
TEST(GeometryTopology, ChinPadMeetsTheLowerLip) {
    const Topology &t = HeadTopology();
    const std::set<int> chinPad = {11, 12, 13, 14, 15, 16, 17, 18, 23, 24, 25};
    for (int border : {69, 66, 63}) {
        for (const auto &tri : t.triangles) {
            if (tri[0] != border && tri[1] != border && tri[2] != border) continue;
            for (int v : tri) {
                if (Row(t, v) <= Row(t, border)) continue;  // the lip itself
                EXPECT_TRUE(chinPad.count(v) || v == 44) << v << " below lip border " << border;
            }
        }
    }
}

TEST(GeometryTopology, SeamRunsDownTheBackCentreLine) {
    const Topology &t = HeadTopology();
    int front = 0, back = 0;
    for (int v = 0; v < t.vertexCount; v++) {
        if (!t.used[v] || !OnCentreLine(t, v)) continue;
        if (t.u[v] == 0.5) front++;
        else if (t.u[v] == 0) back++;
        else ADD_FAILURE() << "centre vertex " << v << " at u " << t.u[v];
    }
    EXPECT_GT(front, 30);
    EXPECT_GT(back, 15);
    EXPECT_EQ(t.u[kCrownVertex], 0);  // the crown is the seam's top

    const std::vector<SeamTwin> twins = SeamTwins(t);
    EXPECT_EQ(static_cast<int>(twins.size()), back);
    const Topology merged = WithSeamTwins(t);
    for (const SeamTwin &twin : twins) {
        // A slot beyond the topology's arrays is free too.
        EXPECT_TRUE(twin.twin >= t.vertexCount || !t.used[twin.twin])
            << "twin slot taken: " << twin.twin;
        EXPECT_EQ(merged.u[twin.twin], 1.0);
        EXPECT_EQ(merged.v[twin.twin], t.v[twin.vertex]);
        EXPECT_FALSE(twin.triangles.empty());
    }
    for (const auto &tri : merged.triangles) {
        double lo = 1, hi = 0;
        for (int v : tri) lo = std::min(lo, merged.u[v]), hi = std::max(hi, merged.u[v]);
        EXPECT_FALSE(lo < 0.25 && hi > 0.75) << tri[0] << " " << tri[1] << " " << tri[2];
    }
}

}  // namespace
}  // namespace facepack
