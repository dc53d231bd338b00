// Per-vertex work (transform, lighting) and the way from clip space to the
// rasterizer (clipping, division by w, viewport).
#include <cmath>
#include <limits>

#include "rasterizer.h"
#include "renderer_state.h"

namespace frustum {

// A double beyond float's range becomes an infinity of its sign instead of an out-of-range
// conversion; for example, 1e39 gives +infinity.
float NarrowToFloat(double v) {
    constexpr double kMax = std::numeric_limits<float>::max();
    if (v > kMax) return std::numeric_limits<float>::infinity();
    if (v < -kMax) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);  // NaN stays NaN
}

// Both matrices are rebuilt from the tops of the stacks only when marked stale, so repeated calls
// between matrix changes cost nothing.
void RendererState::UpdateDerived() {
    if (!derivedStale) return;
    modelViewProjection = MultiplyMatrices(projection.back(), modelView.back());
    normalMatrix = NormalMatrix(modelView.back());
    derivedStale = false;
}

ClipVertex RendererState::ShadeVertex(const float position[3], const float vertexNormal[3],
                                      const float vertexTexCoord[2]) const {
    ClipVertex v;
    const float point[4] = {position[0], position[1], position[2], 1.0f};
    // Uses the cached combined matrix, so UpdateDerived must have run since the last matrix
    // change.
    TransformPoint(modelViewProjection, point, v.position);
    if (lighting) {
        // The normal goes to eye space through the 3x3 normal matrix, read row by row.
        const float *m = normalMatrix.data();
        float eye[3];
        for (int r = 0; r < 3; ++r) {
            eye[r] = m[r * 3] * vertexNormal[0] + m[r * 3 + 1] * vertexNormal[1] +
                     m[r * 3 + 2] * vertexNormal[2];
        }
        if (normalize) {
            const float length = std::sqrt(eye[0] * eye[0] + eye[1] * eye[1] + eye[2] * eye[2]);
            // A zero-length normal is passed on unchanged rather than divided by zero.
            if (length > 0) {
                const float inverse = 1.0f / length;
                for (float &e : eye)
                    e *= inverse;
            }
        }
        const Rgba lit = lights.Shade(eye);
        for (int c = 0; c < 4; ++c)
            v.color[c] = lit[c];
    } else {
        // Without lighting, every vertex takes the current colour.
        for (int c = 0; c < 4; ++c)
            v.color[c] = color[c];
    }
    v.s = vertexTexCoord[0];
    v.t = vertexTexCoord[1];
    return v;
}

namespace {

// Clip space to the rasterizer's top-down window coordinates.
WindowVertex ToWindow(const ClipVertex &v, int width, int height) {
    // Divides by w, then maps x from [-1, 1] to [0, width], and y to [0, height] flipped so row 0
    // is the top, and z to [0, 1]. For example, x = 0 on a 300-pixel frame gives 150.
    const float inverseW = 1.0f / v.position[3];
    const float halfWidth = 0.5f * static_cast<float>(width);
    const float halfHeight = 0.5f * static_cast<float>(height);
    WindowVertex w;
    w.x = v.position[0] * inverseW * halfWidth + halfWidth;
    w.y = v.position[1] * inverseW * -halfHeight + halfHeight;
    w.z = v.position[2] * inverseW * 0.5f + 0.5f;
    for (int c = 0; c < 4; ++c)
        w.color[c] = v.color[c];
    w.s = v.s;
    w.t = v.t;
    return w;
}

}  // namespace

RasterState RendererState::RasterSettings() const {
    RasterState raster;
    raster.depthTest = depthTest;
    // The texture is handed on only when texturing is enabled and texels exist, otherwise null.
    raster.texture = texture2D && !texture.Empty() ? &texture : nullptr;
    raster.cullEnabled = cullFace;
    raster.cullFront = culledFace == Face::Front;
    raster.frontCcw = frontCcw;
    return raster;
}

const ShadedCorner &RendererState::Corner(uint32_t index) {
    // Each index is shaded once per stamp, so a corner shared by several triangles reuses its
    // cached result until the stamp changes.
    if (shadedStamp[index] != stamp) {
        ShadeCorner(index);
        shadedStamp[index] = stamp;
    }
    return shaded[index];
}

void RendererState::ShadeCorner(uint32_t index) {
    // The normal and texture coordinate come from their arrays when enabled, else from the current
    // values. Positions are always read from the vertex array, three floats per index.
    const float *vertexNormal = normalArray.enabled ? normalArray.data + index * 3 : normal;
    const float *vertexTexCoord = texCoordArray.enabled ? texCoordArray.data + index * 2 : texCoord;
    shaded[index] =
        PrepareCorner(ShadeVertex(vertexArray.data + index * 3, vertexNormal, vertexTexCoord));
}

ShadedCorner RendererState::PrepareCorner(const ClipVertex &v) const {
    // Window coordinates are made only for corners inside every clip plane, because only fully
    // inside triangles use them directly.
    ShadedCorner corner{v, OutsideMask(v), {}};
    if (corner.outside == 0)
        corner.raster = MakeRasterCorner(ToWindow(v, frame.width, frame.height));
    return corner;
}

void RendererState::DrawTriangle(const ShadedCorner &a, const ShadedCorner &b,
                                 const ShadedCorner &c, int chunk) {
    // All three corners are inside, so the precomputed raster corners are used without clipping.
    if ((a.outside | b.outside | c.outside) == 0) {
        Rasterize(RasterSettings(), a.raster, b.raster, c.raster, chunk);
        return;
    }
    if ((a.outside & b.outside & c.outside) != 0) return;  // all beyond one plane
    // Clipping can add corners; ClipTriangle rewrites the array and returns the new count.
    ClipVertex polygon[kMaxClippedCorners] = {a.clip, b.clip, c.clip};
    const int corners = ClipTriangle(polygon);
    if (corners < 3) return;
    const RasterState raster = RasterSettings();
    auto window = [&](int i) {
        return MakeRasterCorner(ToWindow(polygon[i], frame.width, frame.height));
    };
    // The clipped convex polygon is drawn as a fan around corner 0: n corners give n - 2
    // triangles, e.g. 5 give (0,1,2), (0,2,3), (0,3,4).
    const RasterCorner first = window(0);
    RasterCorner previous = window(1);
    for (int i = 2; i < corners; ++i) {
        const RasterCorner next = window(i);
        Rasterize(raster, first, previous, next, chunk);
        previous = next;
    }
}

void RendererState::DrawTriangle(const ClipVertex &a, const ClipVertex &b, const ClipVertex &c) {
    // Immediate-mode corners have no cache, so each one is prepared here.
    DrawTriangle(PrepareCorner(a), PrepareCorner(b), PrepareCorner(c));
}

void RendererState::DrawLine(const ClipVertex &a, const ClipVertex &b) {
    ClipVertex start = a, end = b;
    // When ClipLine returns false nothing is drawn; otherwise start and end hold the clipped ends.
    if (!ClipLine(start, end)) return;
    frustum::DrawLine(frame, RasterSettings(), ToWindow(start, frame.width, frame.height),
                      ToWindow(end, frame.width, frame.height));
}

void RendererState::AddImmediateCorner(const ClipVertex &corner) {
    // Triangles draw on their third corner and lines on their second, each then starting a new
    // group.
    pending[pendingCount++] = corner;
    if (primitive == Primitive::Triangles && pendingCount == 3) {
        DrawTriangle(pending[0], pending[1], pending[2]);
        pendingCount = 0;
    } else if (primitive == Primitive::Lines && pendingCount == 2) {
        DrawLine(pending[0], pending[1]);
        pendingCount = 0;
    }
}

}  // namespace frustum
