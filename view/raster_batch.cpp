/*
 * Bins triangles by bands of rows. Start sizes the chunks and the per-band index lists, Add stores
 * a triangle once and lists its index in every band its covered rows touch, and FillBand fills
 * every chunk's triangles for one band, clipped to that band's rows. Start must come before any
 * Add or FillBand of a frame.
 */
#include "raster_batch.h"

#include <algorithm>

namespace frustum {

void RasterBatch::Start(int width, int height, int bandRows, int chunks) {
    width_ = width;
    height_ = height;
    bandRows_ = std::max(bandRows, 1);
    // Uses ceiling division: a height of 100 with 32-row bands gives 4 bands, the last covering
    // rows 96..99.
    bandCount_ = (height + bandRows_ - 1) / bandRows_;
    chunks_.resize(static_cast<size_t>(std::max(chunks, 0)));
    for (Chunk &chunk : chunks_) {
        chunk.jobs.clear();
        chunk.bandJobs.resize(static_cast<size_t>(bandCount_));
        for (std::vector<uint32_t> &jobs : chunk.bandJobs)
            jobs.clear();
    }
}

void RasterBatch::Add(int chunk, const TriangleJob &job) {
    const CoveredBox box = CoveredBoundingBox(job.polygon, width_, {0, height_ - 1});
    // Triangles that cover no pixel are not stored at all.
    if (box.Empty()) return;
    Chunk &into = chunks_[chunk];
    const uint32_t index = static_cast<uint32_t>(into.jobs.size());
    into.jobs.push_back(job);
    // Band b covers rows b * bandRows_ through (b + 1) * bandRows_ - 1.
    for (int band = box.firstY / bandRows_; band <= box.lastY / bandRows_; ++band) {
        into.bandJobs[band].push_back(index);
    }
}

void RasterBatch::FillBand(FrameBuffer &frame, const RasterState &state, int band) const {
    // The last band is clipped to the frame height.
    const RowBand rows{band * bandRows_, std::min(height_, (band + 1) * bandRows_) - 1};
    for (const Chunk &chunk : chunks_) {
        for (uint32_t index : chunk.bandJobs[band]) {
            FillPolygon(frame, state, chunk.jobs[index].polygon, chunk.jobs[index].planes, rows);
        }
    }
}

}  // namespace frustum
