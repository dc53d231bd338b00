// Triangles set up for filling and kept, binned by bands of rows, so that
// the fill of one frame can run band by band on several threads. Each
// band fills its triangles in the order they came, as drawing them one by
// one would: the bands write disjoint rows, so the frame comes out the
// same whichever thread fills which band.
#ifndef FRUSTUM_RASTER_BATCH_H
#define FRUSTUM_RASTER_BATCH_H

#include <cstdint>
#include <vector>

#include "fragment.h"

namespace frustum {

struct TriangleJob {
    SnappedPolygon polygon;  // ordered with positive area
    FragmentPlanes planes;
};

// Snaps, culls and orders a triangle and builds its attribute planes;
// false when there is nothing to fill (a corner too far out, no area, or
// culled).
bool SetUpTriangle(const RasterState &state, const RasterCorner &a, const RasterCorner &b,
                   const RasterCorner &c, TriangleJob &job);

class RasterBatch {
public:
    // Empties the batch for a width x height frame cut into bands of
    // `bandRows` rows. Storage is kept from batch to batch.
    void Start(int width, int height, int bandRows);
    void Add(const TriangleJob &job);
    int BandCount() const { return static_cast<int>(bandJobs_.size()); }
    // Fills the part of every triangle of band `band` that lies in it.
    void FillBand(FrameBuffer &frame, const RasterState &state, int band) const;

private:
    int width_ = 0, height_ = 0, bandRows_ = 1;
    std::vector<TriangleJob> jobs_;
    std::vector<std::vector<uint32_t>> bandJobs_;  // indices into jobs_, per band
};

}  // namespace frustum

#endif
