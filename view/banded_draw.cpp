// Large indexed draws of triangles in three steps, each shared out
// between the calling thread and the helper threads: shade the distinct
// corners, set the triangles up into the batch chunk by chunk, fill the
// batch band by band. Small draws, and machines with one processor, draw
// each triangle as it comes.
#include <algorithm>

#include "renderer_state.h"

namespace frustum {

namespace {

// Below this a draw is not worth waking helpers for.
constexpr size_t kBatchTriangles = 64;
// Bands are this many rows: enough of them to share out evenly, few
// enough that a triangle seldom spans several.
constexpr int kBandRows = 16;
// Corners and triangles are handed out in pieces of about this many.
constexpr size_t kCornersPerPiece = 128;
constexpr size_t kTrianglesPerChunk = 192;

int PieceCount(size_t items, size_t perPiece) {
    return static_cast<int>((items + perPiece - 1) / perPiece);
}

// Items first..last - 1 of `items` when they are cut into `pieces` pieces.
struct Slice {
    size_t first, last;
};

Slice PieceSlice(size_t items, int pieces, int piece) {
    return {items * piece / pieces, items * (piece + 1) / pieces};
}

}  // namespace

bool RendererState::DrawTrianglesInBands(const uint32_t *indices, size_t count) {
    const size_t triangles = count / 3;
    if (triangles < kBatchTriangles || frame.height < 2 * kBandRows) return false;
    if (workers == nullptr) {
        const int helpers = BandWorkers::HelpersForThisMachine();
        if (helpers == 0) return false;
        workers = std::make_unique<BandWorkers>(helpers);
    }

    // Each corner is shaded once, by whichever thread takes its piece.
    distinctCorners.clear();
    for (size_t i = 0; i < triangles * 3; ++i) {
        const uint32_t index = indices[i];
        if (shadedStamp[index] == stamp) continue;
        shadedStamp[index] = stamp;
        distinctCorners.push_back(index);
    }
    const size_t corners = distinctCorners.size();
    const int cornerPieces = PieceCount(corners, kCornersPerPiece);
    workers->Run(cornerPieces, [&](int piece) {
        const Slice slice = PieceSlice(corners, cornerPieces, piece);
        for (size_t i = slice.first; i < slice.last; ++i)
            ShadeCorner(distinctCorners[i]);
    });

    const int chunks = PieceCount(triangles, kTrianglesPerChunk);
    batch.Start(frame.width, frame.height, kBandRows, chunks);
    workers->Run(chunks, [&](int chunk) {
        const Slice slice = PieceSlice(triangles, chunks, chunk);
        for (size_t t = slice.first; t < slice.last; ++t) {
            const uint32_t *corner = indices + t * 3;
            DrawTriangle(shaded[corner[0]], shaded[corner[1]], shaded[corner[2]], chunk);
        }
    });

    const RasterState raster = RasterSettings();
    workers->Run(batch.BandCount(), [&](int band) { batch.FillBand(frame, raster, band); });
    return true;
}

void RendererState::Rasterize(const RasterState &raster, const RasterCorner &a,
                              const RasterCorner &b, const RasterCorner &c, int chunk) {
    if (chunk == kDrawNow) {
        frustum::DrawTriangle(frame, raster, a, b, c);
        return;
    }
    TriangleJob job;
    if (SetUpTriangle(raster, a, b, c, job)) batch.Add(chunk, job);
}

}  // namespace frustum
