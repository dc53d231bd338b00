// Everything one Renderer holds, shared by the files that implement it.
#ifndef FRUSTUM_RENDERER_STATE_H
#define FRUSTUM_RENDERER_STATE_H

#include <cstdint>
#include <memory>
#include <vector>

#include "band_workers.h"
#include "clipper.h"
#include "frame_buffer.h"
#include "gl_matrix.h"
#include "lighting.h"
#include "raster_batch.h"
#include "rasterizer.h"
#include "renderer.h"
#include "texture.h"

namespace frustum {

// Frames larger than this on a side are refused; it keeps every buffer
// size and fixed-point product far from overflow.
constexpr int kMaxFrameSize = 8192;
constexpr int kMaxTextureSize = 8192;

struct ArrayBinding {
    const float *data = nullptr;
    size_t count = 0;  // floats available
    bool enabled = false;

    // Whether element `index` of `components` floats lies inside the array.
    bool Holds(long index, int components) const {
        if (index < 0) return false;
        const size_t i = static_cast<size_t>(index);
        return data != nullptr && i < count / components;
    }
};

// A transformed and lit vertex, ready for every triangle that uses it.
struct ShadedCorner {
    ClipVertex clip;
    unsigned outside;     // OutsideMask(clip)
    RasterCorner raster;  // where it lands in the window, when outside is 0
};

struct RendererState {
    FrameBuffer frame;
    uint8_t clearColor[4] = {0, 0, 0, 0};

    bool lighting = false, cullFace = false, depthTest = false, texture2D = false;
    bool normalize = false;
    Face culledFace = Face::Back;
    bool frontCcw = true;
    LightingModel lights;

    MatrixMode matrixMode = MatrixMode::ModelView;
    std::vector<Mat4> modelView{IdentityMatrix()};  // stacks: back() is current
    std::vector<Mat4> projection{IdentityMatrix()};
    // Derived from the current matrices, rebuilt lazily after a change.
    bool derivedStale = true;
    Mat4 modelViewProjection{};
    std::array<float, 9> normalMatrix{};

    // Current vertex attributes.
    float normal[3] = {0, 0, 1};
    float color[4] = {1, 1, 1, 1};
    float texCoord[2] = {0, 0};

    // Immediate mode: the corners of the primitive being built.
    bool insideBegin = false;
    Primitive primitive = Primitive::Triangles;
    ClipVertex pending[3];
    int pendingCount = 0;

    ArrayBinding vertexArray, normalArray, texCoordArray;
    Texture texture;

    // DrawElements works per distinct vertex: shaded[i] is valid when
    // shadedStamp[i] equals the current stamp.
    std::vector<ShadedCorner> shaded;
    std::vector<uint32_t> shadedStamp;
    uint32_t stamp = 0;

    // Large indexed draws of triangles go in three steps, each shared out
    // between the calling thread and helper threads (made on the first
    // such draw): shade the distinct corners, set the triangles up into
    // the batch, fill the batch band by band.
    std::vector<uint32_t> distinctCorners;
    RasterBatch batch;
    std::unique_ptr<BandWorkers> workers;

    std::vector<Mat4> &CurrentStack() {
        return matrixMode == MatrixMode::ModelView ? modelView : projection;
    }
    const std::vector<Mat4> &CurrentStack() const {
        return matrixMode == MatrixMode::ModelView ? modelView : projection;
    }
    void UpdateDerived();
    // Transforms and lights one vertex.
    ClipVertex ShadeVertex(const float position[3], const float vertexNormal[3],
                           const float vertexTexCoord[2]) const;
    // Element `index` of the bound arrays, shaded and placed, for the
    // current DrawElements: Corner shades it on first use; ShadeCorner
    // shades it unconditionally and may run for distinct indices on
    // several threads at once.
    const ShadedCorner &Corner(uint32_t index);
    void ShadeCorner(uint32_t index);
    // The switches the rasterizer needs, as they stand.
    RasterState RasterSettings() const;
    // Draws the triangles of `indices` in the three shared steps, when
    // there are enough of them and helpers to share with; false (having
    // drawn nothing) otherwise.
    bool DrawTrianglesInBands(const uint32_t *indices, size_t count);
    // A triangle in window coordinates, straight to the frame, or set up
    // into part `chunk` of the batch.
    static constexpr int kDrawNow = -1;
    void Rasterize(const RasterState &raster, const RasterCorner &a, const RasterCorner &b,
                   const RasterCorner &c, int chunk);
    // The window position and clipping outcome of a shaded vertex.
    ShadedCorner PrepareCorner(const ClipVertex &v) const;
    // Clips, projects and rasterizes one primitive, or sets it up into
    // part `chunk` of the batch (which different threads may do for
    // different chunks at once). A triangle wholly inside the view volume
    // skips the clipper.
    void DrawTriangle(const ShadedCorner &a, const ShadedCorner &b, const ShadedCorner &c,
                      int chunk = kDrawNow);
    void DrawTriangle(const ClipVertex &a, const ClipVertex &b, const ClipVertex &c);
    void DrawLine(const ClipVertex &a, const ClipVertex &b);
    // Adds a corner to the immediate-mode primitive, drawing it when complete.
    void AddImmediateCorner(const ClipVertex &corner);
};

// Doubles from the API to float, saturating instead of overflowing.
float NarrowToFloat(double v);

}  // namespace frustum

#endif
