// The Renderer's state calls: frame buffer, switches, lights, material
// and matrices. Drawing calls are in renderer_draw.cpp.
#include "renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "renderer_state.h"

namespace frustum {

// Each enumerator maps to a fixed string; the text after the switch is reached only by a value
// outside the enumerators, such as an integer cast to Status.
const char *StatusText(Status status) {
    switch (status) {
        case Status::Ok:
            return "ok";
        case Status::StackOverflow:
            return "matrix stack overflow";
        case Status::StackUnderflow:
            return "matrix stack underflow";
        case Status::InvalidOperation:
            return "invalid operation";
        case Status::InvalidValue:
            return "invalid value";
        case Status::IndexOutOfRange:
            return "index out of range";
    }
    return "unknown status";
}

namespace {

// Comparisons with NaN are false, so NaN falls to the final 0. Examples: 1.5 gives 1, -0.2 gives
// 0, 0.3 stays 0.3.
float Clamp01(float v) {
    return v > 0 ? (v < 1 ? v : 1) : 0;
}  // NaN becomes 0

// Infinities count as not finite as well as NaN. A count of 0 returns true.
bool AllFinite(const float *values, int count) {
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) return false;
    }
    return true;
}

// An RGBA parameter from 3 values (alpha 1) or 4.
bool ReadColor(const float *values, int count, Rgba &out) {
    // On refusal `out` is left untouched, so a caller that returns early keeps its old colour.
    if (values == nullptr || (count != 3 && count != 4) || !AllFinite(values, count)) {
        return false;
    }
    // A three-value colour gets alpha 1, e.g. {0.2, 0.4, 0.6} becomes {0.2, 0.4, 0.6, 1}.
    out = {values[0], values[1], values[2], count == 4 ? values[3] : 1.0f};
    return true;
}

}  // namespace

// The constructor cannot return a Status, so it clamps where Resize refuses: -5 becomes 0 and 9000
// becomes 8192.
Renderer::Renderer(int width, int height) : state_(std::make_unique<RendererState>()) {
    state_->frame.Resize(std::clamp(width, 0, kMaxFrameSize), std::clamp(height, 0, kMaxFrameSize));
}

Renderer::~Renderer() = default;

Status Renderer::Resize(int width, int height) {
    // Checked before touching the frame, so a refused size leaves the buffers and their contents
    // as they were.
    if (width < 0 || height < 0 || width > kMaxFrameSize || height > kMaxFrameSize) {
        return Status::InvalidValue;
    }
    state_->frame.Resize(width, height);
    return Status::Ok;
}

int Renderer::Width() const {
    return state_->frame.width;
}
int Renderer::Height() const {
    return state_->frame.height;
}

void Renderer::ClearColor(float r, float g, float b, float a) {
    const float channels[4] = {r, g, b, a};
    for (int c = 0; c < 4; ++c) {
        state_->clearColor[c] = static_cast<uint8_t>(std::lrintf(Clamp01(channels[c]) * 255.0f));
    }
}

// Ignored inside Begin/End. Depth clears to 1.0, the far end of the [0, 1] range, so any drawn
// fragment can pass a less-than depth test.
void Renderer::Clear(bool color, bool depth) {
    if (state_->insideBegin) return;
    if (color) state_->frame.ClearColor(state_->clearColor);
    if (depth) state_->frame.ClearDepth(1.0f);
}

void Renderer::ReadPixels(int x, int y, int w, int h, uint8_t *rgba) const {
    state_->frame.Read(x, y, w, h, rgba);
}

const uint8_t *Renderer::ColorBuffer() const {
    return state_->frame.color.data();
}

// Only flags change here; the lighting and raster code read them at the next vertex or draw. Each
// light has its own switch besides Lighting.
void Renderer::Enable(Capability cap, bool on) {
    RendererState &s = *state_;
    switch (cap) {
        case Capability::Lighting:
            s.lighting = on;
            break;
        case Capability::Light0:
            s.lights.lights[0].enabled = on;
            break;
        case Capability::Light1:
            s.lights.lights[1].enabled = on;
            break;
        case Capability::Light2:
            s.lights.lights[2].enabled = on;
            break;
        case Capability::CullFace:
            s.cullFace = on;
            break;
        case Capability::DepthTest:
            s.depthTest = on;
            break;
        case Capability::Texture2D:
            s.texture2D = on;
            break;
        case Capability::Normalize:
            s.normalize = on;
            break;
    }
}

// The final false is reached only by a value outside the enumerators.
bool Renderer::IsEnabled(Capability cap) const {
    const RendererState &s = *state_;
    switch (cap) {
        case Capability::Lighting:
            return s.lighting;
        case Capability::Light0:
            return s.lights.lights[0].enabled;
        case Capability::Light1:
            return s.lights.lights[1].enabled;
        case Capability::Light2:
            return s.lights.lights[2].enabled;
        case Capability::CullFace:
            return s.cullFace;
        case Capability::DepthTest:
            return s.depthTest;
        case Capability::Texture2D:
            return s.texture2D;
        case Capability::Normalize:
            return s.normalize;
    }
    return false;
}

void Renderer::CullFace(Face face) {
    state_->culledFace = face;
}
void Renderer::FrontFaceCcw(bool ccw) {
    state_->frontCcw = ccw;
}

// The index is checked first, so a bad index is refused whatever the parameter. Position has its
// own value rules; every other parameter is a colour.
Status Renderer::Light(int index, LightParameter parameter, const float *values, int count) {
    RendererState &s = *state_;
    if (index < 0 || index >= kLightCount) return Status::InvalidValue;
    LightSource &light = s.lights.lights[index];
    if (parameter == LightParameter::Position) {
        // Only directional lights are supported: exactly four finite values with w equal to 0.
        if (values == nullptr || count != 4 || !AllFinite(values, 4) || values[3] != 0) {
            return Status::InvalidValue;
        }
        // Directions are fixed in eye space by the model-view of the moment.
        const Mat4 &m = s.modelView.back();
        const float direction[4] = {values[0], values[1], values[2], 0.0f};
        float eye[4];
        TransformPoint(m, direction, eye);
        // A large model-view can push a finite direction to infinity. Checking after the transform
        // keeps the light's old direction on failure.
        if (!AllFinite(eye, 3)) return Status::InvalidValue;
        light.SetEyeDirection(eye);
        return Status::Ok;
    }
    Rgba color;
    if (!ReadColor(values, count, color)) return Status::InvalidValue;
    switch (parameter) {
        case LightParameter::Ambient:
            light.ambient = color;
            break;
        case LightParameter::Diffuse:
            light.diffuse = color;
            break;
        case LightParameter::Specular:
            light.specular = color;
            break;
        // Not reachable, since Position returned above; listed so the switch names every
        // enumerator.
        case LightParameter::Position:
            break;
    }
    return Status::Ok;
}

Status Renderer::Material(MaterialParameter parameter, const float *values, int count) {
    MaterialState &material = state_->lights.material;
    if (parameter == MaterialParameter::Shininess) {
        // NaN fails both comparisons, so the negation refuses it, as it does infinity. Example:
        // 128 is accepted and 128.5 is refused.
        if (values == nullptr || count != 1 || !(values[0] >= 0 && values[0] <= 128)) {
            return Status::InvalidValue;
        }
        material.shininess = values[0];
        return Status::Ok;
    }
    Rgba color;
    if (!ReadColor(values, count, color)) return Status::InvalidValue;
    switch (parameter) {
        case MaterialParameter::Ambient:
            material.ambient = color;
            break;
        case MaterialParameter::Diffuse:
            material.diffuse = color;
            break;
        case MaterialParameter::Specular:
            material.specular = color;
            break;
        case MaterialParameter::Emission:
            material.emission = color;
            break;
        // Not reachable, since Shininess returned above.
        case MaterialParameter::Shininess:
            break;
    }
    return Status::Ok;
}

void Renderer::LightModelAmbient(float r, float g, float b, float a) {
    const float values[4] = {r, g, b, a};
    // Values are not clamped here, unlike Color and ClearColor.
    if (AllFinite(values, 4)) state_->lights.modelAmbient = {r, g, b, a};
}

// Matrix calls. Those without a status are ignored between Begin and End,
// where GL refuses them.

void Renderer::SetMatrixMode(MatrixMode mode) {
    if (!state_->insideBegin) state_->matrixMode = mode;
}

namespace {

// Overwrites the top of the stack chosen by the matrix mode. Marking derived state stale makes
// UpdateDerived rebuild the combined and normal matrices before the next Begin or DrawElements.
void Replace(RendererState &s, const Mat4 &m) {
    if (s.insideBegin) return;
    s.CurrentStack().back() = m;
    s.derivedStale = true;
}

// The current top is the left operand and the new matrix the right one.
void Multiply(RendererState &s, const Mat4 &m) {
    if (s.insideBegin) return;
    Mat4 &top = s.CurrentStack().back();
    top = MultiplyMatrices(top, m);
    s.derivedStale = true;
}

// Each of the 16 entries is narrowed in place, so the column-major layout carries over element for
// element.
Mat4 ToFloatMatrix(const Matrix &m) {
    Mat4 out;
    for (int i = 0; i < 16; ++i)
        out[i] = NarrowToFloat(m[i]);
    return out;
}

}  // namespace

void Renderer::LoadIdentity() {
    Replace(*state_, IdentityMatrix());
}
void Renderer::LoadMatrix(const Matrix &m) {
    Replace(*state_, ToFloatMatrix(m));
}
void Renderer::MultMatrix(const Matrix &m) {
    Multiply(*state_, ToFloatMatrix(m));
}

// The new top is a copy of the old one, so the current matrix is unchanged and nothing is marked
// stale. With kMaxStackDepth at 32, a push onto 32 matrices is refused.
Status Renderer::PushMatrix() {
    RendererState &s = *state_;
    if (s.insideBegin) return Status::InvalidOperation;
    std::vector<Mat4> &stack = s.CurrentStack();
    if (stack.size() >= static_cast<size_t>(kMaxStackDepth)) return Status::StackOverflow;
    stack.push_back(stack.back());
    return Status::Ok;
}

Status Renderer::PopMatrix() {
    RendererState &s = *state_;
    if (s.insideBegin) return Status::InvalidOperation;
    std::vector<Mat4> &stack = s.CurrentStack();
    // The bottom matrix is never popped, so back() always exists for the other calls.
    if (stack.size() <= 1) return Status::StackUnderflow;
    stack.pop_back();
    // The new top generally differs from the popped one, so the derived matrices must be rebuilt.
    s.derivedStale = true;
    return Status::Ok;
}

// NarrowToFloat saturates, so e.g. 1e300 becomes the largest float rather than infinity.
void Renderer::Translate(double x, double y, double z) {
    Multiply(*state_, TranslationMatrix(NarrowToFloat(x), NarrowToFloat(y), NarrowToFloat(z)));
}

void Renderer::Scale(double x, double y, double z) {
    Multiply(*state_, ScaleMatrix(NarrowToFloat(x), NarrowToFloat(y), NarrowToFloat(z)));
}

void Renderer::Rotate(double degrees, double x, double y, double z) {
    Multiply(*state_, RotationMatrix(NarrowToFloat(degrees), NarrowToFloat(x), NarrowToFloat(y),
                                     NarrowToFloat(z)));
}

void Renderer::Ortho(double left, double right, double bottom, double top, double near,
                     double far) {
    Mat4 m;
    // OrthoMatrix reports a degenerate box by returning false; the stack is then left as it was.
    if (OrthoMatrix(NarrowToFloat(left), NarrowToFloat(right), NarrowToFloat(bottom),
                    NarrowToFloat(top), NarrowToFloat(near), NarrowToFloat(far), m)) {
        Multiply(*state_, m);
    }
}

MatrixMode Renderer::CurrentMatrixMode() const {
    return state_->matrixMode;
}

int Renderer::StackDepth(MatrixMode mode) const {
    // Reads the stack named by `mode`, not the current matrix mode.
    const auto &stack = mode == MatrixMode::ModelView ? state_->modelView : state_->projection;
    return static_cast<int>(stack.size());
}

// Float to double is exact, so this returns precisely what the stack holds.
Matrix Renderer::CurrentMatrix() const {
    const Mat4 &m = state_->CurrentStack().back();
    Matrix out;
    for (int i = 0; i < 16; ++i)
        out[i] = m[i];
    return out;
}

}  // namespace frustum
