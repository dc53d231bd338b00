// Large indexed draws, filled band by band: the triangles are set up on
// the calling thread, then the bands of rows are shared out between it and
// the helper threads. Small draws and machines with one processor draw
// each triangle as it comes.
#include "renderer_state.h"

namespace frustum {

namespace {

// Below this a draw is not worth waking helpers for.
constexpr size_t kBatchTriangles = 64;
// Bands are this many rows: enough of them to share out evenly, few
// enough that a triangle seldom spans several.
constexpr int kBandRows = 16;

}  // namespace

void RendererState::BeginBatch(size_t triangles) {
    if (triangles < kBatchTriangles || frame.height < 2 * kBandRows) return;
    if (workers == nullptr) {
        const int helpers = BandWorkers::HelpersForThisMachine();
        if (helpers == 0) return;
        workers = std::make_unique<BandWorkers>(helpers);
    }
    batch.Start(frame.width, frame.height, kBandRows);
    batching = true;
}

void RendererState::FinishBatch() {
    if (!batching) return;
    batching = false;
    const RasterState raster = RasterSettings();
    workers->Run(batch.BandCount(), [&](int band) { batch.FillBand(frame, raster, band); });
}

void RendererState::Rasterize(const RasterState &raster, const RasterCorner &a,
                              const RasterCorner &b, const RasterCorner &c) {
    if (!batching) {
        frustum::DrawTriangle(frame, raster, a, b, c);
        return;
    }
    TriangleJob job;
    if (SetUpTriangle(raster, a, b, c, job)) batch.Add(job);
}

}  // namespace frustum
