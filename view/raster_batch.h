// Triangles set up for filling and kept, binned by bands of rows, so that
// the fill of one frame can run band by band on several threads. The
// batch is made of chunks, one per run of consecutive triangles, so that
// threads can set up different chunks at once. Each band fills its
// triangles chunk after chunk, in the order they came, as drawing them
// one by one would: the bands write disjoint rows, so the frame comes out
// the same whichever thread fills which band.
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
    // Empties the batch, with `chunks` chunks, for a width x height frame
    // cut into bands of `bandRows` rows. Storage is kept from batch to
    // batch.
    void Start(int width, int height, int bandRows, int chunks);
    // Appends to chunk `chunk`; threads may add to different chunks at once.
    void Add(int chunk, const TriangleJob &job);
    int BandCount() const { return bandCount_; }
    // Fills the part of every triangle of band `band` that lies in it.
    void FillBand(FrameBuffer &frame, const RasterState &state, int band) const;

private:
    struct Chunk {
        std::vector<TriangleJob> jobs;
        std::vector<std::vector<uint32_t>> bandJobs;  // indices into jobs, per band
    };
    int width_ = 0, height_ = 0, bandRows_ = 1, bandCount_ = 0;
    std::vector<Chunk> chunks_;
};

}  // namespace frustum

#endif
