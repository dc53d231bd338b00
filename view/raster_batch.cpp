#include "raster_batch.h"

#include <algorithm>

namespace frustum {

void RasterBatch::Start(int width, int height, int bandRows) {
    width_ = width;
    height_ = height;
    bandRows_ = std::max(bandRows, 1);
    jobs_.clear();
    bandJobs_.resize(static_cast<size_t>((height + bandRows_ - 1) / bandRows_));
    for (std::vector<uint32_t> &jobs : bandJobs_)
        jobs.clear();
}

void RasterBatch::Add(const TriangleJob &job) {
    const CoveredBox box = CoveredBoundingBox(job.polygon, width_, {0, height_ - 1});
    if (box.Empty()) return;
    const uint32_t index = static_cast<uint32_t>(jobs_.size());
    jobs_.push_back(job);
    for (int band = box.firstY / bandRows_; band <= box.lastY / bandRows_; ++band) {
        bandJobs_[band].push_back(index);
    }
}

void RasterBatch::FillBand(FrameBuffer &frame, const RasterState &state, int band) const {
    const RowBand rows{band * bandRows_, std::min(height_, (band + 1) * bandRows_) - 1};
    for (uint32_t index : bandJobs_[band]) {
        FillPolygon(frame, state, jobs_[index].polygon, jobs_[index].planes, rows);
    }
}

}  // namespace frustum
