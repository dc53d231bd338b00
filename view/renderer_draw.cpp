// The Renderer's drawing calls: immediate mode, vertex arrays, indexed
// drawing and the texture.
#include <cstring>

#include "renderer.h"
#include "renderer_state.h"

namespace frustum {

namespace {

// Same clamp as in renderer.cpp: 1.2 gives 1 and NaN gives 0.
float ClampColor(float v) {
    return v > 0 ? (v < 1 ? v : 1) : 0;
}  // NaN becomes 0

// Whether every enabled array holds element `index`.
bool EnabledArraysHold(const RendererState &s, long index) {
    if (s.vertexArray.enabled && !s.vertexArray.Holds(index, 3)) return false;
    if (s.normalArray.enabled && !s.normalArray.Holds(index, 3)) return false;
    if (s.texCoordArray.enabled && !s.texCoordArray.Holds(index, 2)) return false;
    return true;
}

}  // namespace

Status Renderer::Begin(Primitive primitive) {
    RendererState &s = *state_;
    if (s.insideBegin) return Status::InvalidOperation;
    // Derived matrices are rebuilt once, before setting insideBegin. Matrix calls are ignored
    // until End, so they stay valid for every vertex of this Begin/End.
    s.UpdateDerived();
    s.insideBegin = true;
    s.primitive = primitive;
    s.pendingCount = 0;
    return Status::Ok;
}

Status Renderer::End() {
    RendererState &s = *state_;
    if (!s.insideBegin) return Status::InvalidOperation;
    s.insideBegin = false;
    // pendingCount is reset at both ends, so no corner ever carries over into another primitive.
    s.pendingCount = 0;  // an incomplete primitive is dropped
    return Status::Ok;
}

bool Renderer::InsideBegin() const {
    return state_->insideBegin;
}

void Renderer::Vertex(double x, double y, double z) {
    RendererState &s = *state_;
    if (!s.insideBegin) return;
    const float position[3] = {NarrowToFloat(x), NarrowToFloat(y), NarrowToFloat(z)};
    // Shaded at once with the current normal and texture coordinate, so later Normal or TexCoord
    // calls do not affect this corner.
    s.AddImmediateCorner(s.ShadeVertex(position, s.normal, s.texCoord));
}

void Renderer::Normal(double x, double y, double z) {
    float *n = state_->normal;
    n[0] = NarrowToFloat(x);
    n[1] = NarrowToFloat(y);
    n[2] = NarrowToFloat(z);
}

void Renderer::TexCoord(double s, double t) {
    state_->texCoord[0] = NarrowToFloat(s);
    state_->texCoord[1] = NarrowToFloat(t);
}

void Renderer::Color(float r, float g, float b, float a) {
    float *c = state_->color;
    c[0] = ClampColor(r);
    c[1] = ClampColor(g);
    c[2] = ClampColor(b);
    c[3] = ClampColor(a);
}

void Renderer::VertexPointer(const float *data, size_t count) {
    state_->vertexArray.data = data;
    // A null pointer forces the count to 0, so Holds refuses every index of that array.
    state_->vertexArray.count = data != nullptr ? count : 0;
}

void Renderer::NormalPointer(const float *data, size_t count) {
    state_->normalArray.data = data;
    state_->normalArray.count = data != nullptr ? count : 0;
}

void Renderer::TexCoordPointer(const float *data, size_t count) {
    state_->texCoordArray.data = data;
    state_->texCoordArray.count = data != nullptr ? count : 0;
}

namespace {

// Vertex and any value outside the enumerators both select the vertex array.
ArrayBinding &Binding(RendererState &s, ClientArray array) {
    switch (array) {
        case ClientArray::Normal:
            return s.normalArray;
        case ClientArray::TexCoord:
            return s.texCoordArray;
        case ClientArray::Vertex:
            break;
    }
    return s.vertexArray;
}

}  // namespace

void Renderer::EnableClientState(ClientArray array, bool on) {
    Binding(*state_, array).enabled = on;
}

bool Renderer::ClientStateEnabled(ClientArray array) const {
    return Binding(*state_, array).enabled;
}

Status Renderer::ArrayElement(long index) {
    RendererState &s = *state_;
    if (!s.insideBegin) return Status::InvalidOperation;
    // Checked before anything is copied, so a refused element leaves the current normal and
    // texture coordinate unchanged.
    if (!EnabledArraysHold(s, index)) return Status::IndexOutOfRange;
    // As in GL, the element's normal and texture coordinate become current.
    if (s.normalArray.enabled) std::memcpy(s.normal, s.normalArray.data + index * 3, 3 * 4);
    if (s.texCoordArray.enabled) {
        std::memcpy(s.texCoord, s.texCoordArray.data + index * 2, 2 * 4);
    }
    if (s.vertexArray.enabled) {
        s.AddImmediateCorner(s.ShadeVertex(s.vertexArray.data + index * 3, s.normal, s.texCoord));
    }
    return Status::Ok;
}

Status Renderer::DrawElements(Primitive primitive, const uint32_t *indices, size_t count) {
    RendererState &s = *state_;
    if (s.insideBegin) return Status::InvalidOperation;
    if (indices == nullptr && count > 0) return Status::InvalidValue;
    uint32_t maxIndex = 0;
    for (size_t i = 0; i < count; ++i)
        maxIndex = std::max(maxIndex, indices[i]);
    // One check against the largest index covers all of them, because Holds is monotonic in the
    // index. Example: indices {0, 5, 2} with a 12-float vertex array (4 elements) fail on 5, and
    // nothing is drawn.
    if (count > 0 && !EnabledArraysHold(s, static_cast<long>(maxIndex))) {
        return Status::IndexOutOfRange;
    }
    // The index check still runs, so a bad index is reported even when nothing would be drawn.
    if (!s.vertexArray.enabled || count == 0) return Status::Ok;

    s.UpdateDerived();
    const size_t needed = static_cast<size_t>(maxIndex) + 1;
    // The caches only grow. New stamp slots start at 0, which never equals a live stamp since
    // stamp is at least 1 after the increment.
    if (s.shaded.size() < needed) {
        s.shaded.resize(needed);
        s.shadedStamp.resize(needed, 0);
    }
    // Bumping the stamp invalidates every corner shaded by an earlier draw without touching the
    // array; only a wrap past 2^32 - 1 needs the full reset.
    if (++s.stamp == 0) {  // the stamp wrapped: forget every old mark
        std::fill(s.shadedStamp.begin(), s.shadedStamp.end(), 0);
        s.stamp = 1;
    }
    if (primitive == Primitive::Triangles) {
        // The banded path declines small draws, or draws with no helpers to share them, having
        // drawn nothing, so the serial loop below then draws everything.
        if (s.DrawTrianglesInBands(indices, count)) return Status::Ok;
        // Leftover indices are skipped: a count of 8 draws two triangles and ignores the last 2.
        for (size_t i = 0; i + 3 <= count; i += 3) {
            s.DrawTriangle(s.Corner(indices[i]), s.Corner(indices[i + 1]),
                           s.Corner(indices[i + 2]));
        }
    } else {
        for (size_t i = 0; i + 2 <= count; i += 2) {
            // Lines are drawn from clip-space vertices, so they skip the snapped window corner and
            // shading cache beyond Corner's lookup.
            s.DrawLine(s.Corner(indices[i]).clip, s.Corner(indices[i + 1]).clip);
        }
    }
    return Status::Ok;
}

Status Renderer::TexImage(int width, int height, const uint8_t *rgba) {
    RendererState &s = *state_;
    if (s.insideBegin) return Status::InvalidOperation;
    if (width < 1 || height < 1 || width > kMaxTextureSize || height > kMaxTextureSize ||
        rgba == nullptr) {
        return Status::InvalidValue;
    }
    s.texture.width = width;
    s.texture.height = height;
    // The byte count is computed in size_t; at 8192 by 8192 it is 268435456 bytes.
    s.texture.texels.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
    return Status::Ok;
}

void Renderer::TexWrap(TextureWrap s, TextureWrap t) {
    // Any value other than Repeat means clamping.
    state_->texture.repeatS = s == TextureWrap::Repeat;
    state_->texture.repeatT = t == TextureWrap::Repeat;
}

TextureWrap Renderer::TexWrapS() const {
    return state_->texture.repeatS ? TextureWrap::Repeat : TextureWrap::Clamp;
}

TextureWrap Renderer::TexWrapT() const {
    return state_->texture.repeatT ? TextureWrap::Repeat : TextureWrap::Clamp;
}

}  // namespace frustum
