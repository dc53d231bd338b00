// The helper threads of large draws: every piece of a job runs exactly
// once, jobs follow one another, and a renderer's large indexed draw
// gives the frame that drawing its triangles one at a time gives.
#include "band_workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "renderer.h"
#include "test_meshes.h"

namespace {

TEST(BandWorkers, RunsEveryPieceOnceJobAfterJob) {
    for (int helpers : {0, 1, 3}) {
        frustum::BandWorkers workers(helpers);
        EXPECT_EQ(workers.HelperCount(), helpers);
        for (int count : {0, 1, 2, 7, 64}) {
            for (int job = 0; job < 50; ++job) {
                std::vector<std::atomic<int>> runs(count);
                workers.Run(count, [&](int piece) { runs[piece].fetch_add(1); });
                for (int piece = 0; piece < count; ++piece) {
                    ASSERT_EQ(runs[piece].load(), 1)
                        << helpers << " helpers, piece " << piece << " of " << count;
                }
            }
        }
    }
}

// Each piece writes its own slot; after Run every write is visible.
TEST(BandWorkers, PiecesWritesAreVisibleWhenRunReturns) {
    frustum::BandWorkers workers(2);
    std::vector<int> slots(256, 0);
    for (int job = 1; job <= 100; ++job) {
        workers.Run(static_cast<int>(slots.size()), [&](int piece) { slots[piece] = job; });
        for (int value : slots)
            ASSERT_EQ(value, job);
    }
}

// The lumpy sphere lit and textured, once as one indexed draw (filled by
// bands) and once triangle by triangle in immediate mode. Without the
// depth test every overlap shows which triangle came last.
std::vector<uint8_t> DrawSphere(bool indexed, int size, bool depthTest) {
    using frustum::Capability;
    using frustum::ClientArray;
    const frustum_test::Mesh mesh = frustum_test::LumpySphere(0.35f);
    const std::vector<uint8_t> texture = frustum_test::NoiseTexture(32, 32);
    frustum::Renderer r(size, size);
    const float light[4] = {50, 50, 50, 0};
    r.Light(0, frustum::LightParameter::Position, light, 4);
    r.Enable(Capability::Light0, true);
    r.Enable(Capability::Lighting, true);
    r.Enable(Capability::DepthTest, depthTest);
    r.Enable(Capability::Texture2D, true);
    r.TexImage(32, 32, texture.data());
    r.ClearColor(0.2f, 0.3f, 0.4f, 1);
    r.Clear(true, true);
    r.SetMatrixMode(frustum::MatrixMode::Projection);
    r.Ortho(-0.4, 0.4, -0.4, 0.4, -1, 1);
    r.SetMatrixMode(frustum::MatrixMode::ModelView);
    r.Rotate(35, 1, 0.4, 0);
    r.VertexPointer(mesh.vertices.data(), mesh.vertices.size());
    r.NormalPointer(mesh.normals.data(), mesh.normals.size());
    r.TexCoordPointer(mesh.texCoords.data(), mesh.texCoords.size());
    for (ClientArray array : {ClientArray::Vertex, ClientArray::Normal, ClientArray::TexCoord}) {
        r.EnableClientState(array, true);
    }
    if (indexed) {
        r.DrawElements(frustum::Primitive::Triangles, mesh.triangles.data(), mesh.triangles.size());
    } else {
        r.Begin(frustum::Primitive::Triangles);
        for (uint32_t index : mesh.triangles)
            r.ArrayElement(index);
        r.End();
    }
    const uint8_t *pixels = r.ColorBuffer();
    return std::vector<uint8_t>(pixels, pixels + size * size * 4);
}

TEST(BandedDraw, SameFrameAsTriangleByTriangle) {
    // Sizes below, at and above whole bands, and one of many bands.
    for (bool depthTest : {true, false}) {
        for (int size : {31, 32, 100, 320}) {
            EXPECT_EQ(DrawSphere(true, size, depthTest), DrawSphere(false, size, depthTest))
                << size << (depthTest ? " with" : " without") << " depth test";
        }
    }
}

}  // namespace
