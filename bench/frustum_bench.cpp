// One frame of the 3-D view as the widget draws a head: clear, set the
// matrices, draw a lit, textured mesh of 1536 indexed triangles and read
// the frame back, at the grid's 128 x 128 and the head view's 320 x 320.
// "first" cases time a fresh renderer's first frame (set-up included), to
// show any start-up stall. Peer: Mesa's off-screen GL on the same frame.
// Both fill the frame on helper threads where there are processors for
// them, so compare real times; the CPU column counts the calling thread.
#include <GL/osmesa.h>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "renderer.h"
#include "test_meshes.h"

namespace {

using frustum_test::Mesh;

// Each case below is registered once for each of these sizes, at both the grid's and the head
// view's frame size.
const int kSizes[] = {128, 320};
constexpr int kTextureSize = 128;

// Both renderers read this same mesh and texture, so their frames draw identical work.
struct Inputs {
    Mesh mesh = frustum_test::LumpySphere(0.35f);
    std::vector<uint8_t> texture = frustum_test::NoiseTexture(kTextureSize, kTextureSize);
};

// The function-local static is built on first use by a case rather than during static
// initialisation, and is never freed, so the addresses both renderers are given stay valid for the
// whole run.
const Inputs &SharedInputs() {
    static const Inputs inputs;
    return inputs;
}

// The fourth component is 0, which in GL's convention makes each light directional rather than
// placed at a point.
const float kLightPositions[3][4] = {{50, 50, 50, 0}, {50, -50, 50, 0}, {-50, 50, 50, 0}};
const float kWhite[4] = {1, 1, 1, 1};

// ---- our renderer

void SetUpOurs(frustum::Renderer &r, const Inputs &in) {
    using frustum::Capability;
    using frustum::ClientArray;
    // Light0 + light relies on Light1 and Light2 following Light0 in the enum, as GL_LIGHT0 +
    // light does on the Mesa side.
    for (int light = 0; light < 3; ++light) {
        r.Light(light, frustum::LightParameter::Position, kLightPositions[light], 4);
        r.Light(light, frustum::LightParameter::Ambient, kWhite, 4);
        r.Enable(static_cast<Capability>(static_cast<int>(Capability::Light0) + light), true);
    }
    r.Enable(Capability::CullFace, true);
    r.Enable(Capability::Lighting, true);
    r.Enable(Capability::DepthTest, true);
    r.Enable(Capability::Texture2D, true);
    // The same clear colour as the Mesa side, so both fill the background alike.
    r.ClearColor(0.011765f, 0.541176f, 0.803922f, 1);
    r.TexImage(kTextureSize, kTextureSize, in.texture.data());
    r.VertexPointer(in.mesh.vertices.data(), in.mesh.vertices.size());
    r.NormalPointer(in.mesh.normals.data(), in.mesh.normals.size());
    r.TexCoordPointer(in.mesh.texCoords.data(), in.mesh.texCoords.size());
    r.EnableClientState(ClientArray::Vertex, true);
    r.EnableClientState(ClientArray::Normal, true);
    r.EnableClientState(ClientArray::TexCoord, true);
}

// The matrices are rebuilt on every frame, as the widget does, and match MesaView::Draw step for
// step: an orthographic box 0.8 units across, a quarter turn about z and a small shift along x.
void DrawOurs(frustum::Renderer &r, const Inputs &in, uint8_t *pixels) {
    r.Clear(true, true);
    r.SetMatrixMode(frustum::MatrixMode::Projection);
    r.LoadIdentity();
    r.Ortho(-0.4, 0.4, -0.4, 0.4, -1, 1);
    r.SetMatrixMode(frustum::MatrixMode::ModelView);
    r.LoadIdentity();
    r.Rotate(90, 0, 0, 1);
    r.Translate(-0.02, 0, 0);
    r.DrawElements(frustum::Primitive::Triangles, in.mesh.triangles.data(),
                   in.mesh.triangles.size());
    // Reads the whole frame as four bytes per pixel, which is why the callers size pixels as size
    // * size * 4.
    r.ReadPixels(0, 0, r.Width(), r.Height(), pixels);
}

// The renderer is built and set up once, outside the loop, so iterations time only the per-frame
// work.
void OurFrame(benchmark::State &state, int size) {
    const Inputs &in = SharedInputs();
    frustum::Renderer r(size, size);
    SetUpOurs(r, in);
    std::vector<uint8_t> pixels(size * size * 4);
    for (auto _ : state) {
        DrawOurs(r, in, pixels.data());
        benchmark::DoNotOptimize(pixels.data());
    }
}

// Construction and set-up sit inside the loop so each iteration pays them; pixels is allocated
// outside so its allocation is not timed.
void OurFirstFrame(benchmark::State &state, int size) {
    const Inputs &in = SharedInputs();
    std::vector<uint8_t> pixels(size * size * 4);
    for (auto _ : state) {
        frustum::Renderer r(size, size);
        SetUpOurs(r, in);
        DrawOurs(r, in, pixels.data());
        benchmark::DoNotOptimize(pixels.data());
    }
}

// ---- Mesa

class MesaView {
public:
    MesaView(int size, const Inputs &in) : size_(size), buffer_(size * size * 4) {
        // A 24-bit depth buffer with no stencil or accumulation buffer; buffer_ is the colour
        // buffer drawn into, already sized by the initialiser list.
        context_ = OSMesaCreateContextExt(OSMESA_RGBA, 24, 0, 0, nullptr);
        OSMesaMakeCurrent(context_, buffer_.data(), GL_UNSIGNED_BYTE, size, size);
        for (int light = 0; light < 3; ++light) {
            glLightfv(GL_LIGHT0 + light, GL_POSITION, kLightPositions[light]);
            glLightfv(GL_LIGHT0 + light, GL_AMBIENT, kWhite);
            glEnable(GL_LIGHT0 + light);
        }
        glEnable(GL_CULL_FACE);
        glEnable(GL_LIGHTING);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_TEXTURE_2D);
        glClearColor(0.011765f, 0.541176f, 0.803922f, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kTextureSize, kTextureSize, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, in.texture.data());
        // GL's default minifying filter uses mipmaps, and with only level 0 loaded the texture
        // would be incomplete and draw untextured, so both filters are set to GL_NEAREST.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glVertexPointer(3, GL_FLOAT, 0, in.mesh.vertices.data());
        glNormalPointer(GL_FLOAT, 0, in.mesh.normals.data());
        glTexCoordPointer(2, GL_FLOAT, 0, in.mesh.texCoords.data());
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    ~MesaView() { OSMesaDestroyContext(context_); }

    void Draw(const Inputs &in, uint8_t *pixels) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-0.4, 0.4, -0.4, 0.4, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotated(90, 0, 0, 1);
        glTranslated(-0.02, 0, 0);
        // The count is of indices, not triangles, and each index is read as a 32-bit unsigned
        // integer.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(in.mesh.triangles.size()),
                       GL_UNSIGNED_INT, in.mesh.triangles.data());
        // Copies the frame out of buffer_ into the caller's pixels, matching the read-back our
        // renderer does.
        glReadPixels(0, 0, size_, size_, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }

private:
    int size_;
    std::vector<uint8_t> buffer_;
    OSMesaContext context_ = nullptr;
};

void MesaFrame(benchmark::State &state, int size) {
    const Inputs &in = SharedInputs();
    MesaView view(size, in);
    std::vector<uint8_t> pixels(size * size * 4);
    view.Draw(in, pixels.data());  // shaders compile on the first draw
    for (auto _ : state) {
        view.Draw(in, pixels.data());
        benchmark::DoNotOptimize(pixels.data());
    }
}

void MesaFirstFrame(benchmark::State &state, int size) {
    const Inputs &in = SharedInputs();
    std::vector<uint8_t> pixels(size * size * 4);
    for (auto _ : state) {
        // A context is created, made current and destroyed in every iteration, so its set-up and
        // first shader compile are timed.
        MesaView view(size, in);
        view.Draw(in, pixels.data());
        benchmark::DoNotOptimize(pixels.data());
    }
}

// Registers four cases per size, such as "frustum-frame-128/ours" and "frustum-frame-128/mesa
// (peer)", the "(peer)" suffix marking the Mesa side.
int RegisterAll() {
    for (int size : kSizes) {
        const std::string frame = "frustum-frame-" + std::to_string(size);
        const std::string first = "frustum-first-frame-" + std::to_string(size);
        benchmark::RegisterBenchmark((frame + "/ours").c_str(), OurFrame, size)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((frame + "/mesa (peer)").c_str(), MesaFrame, size)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((first + "/ours").c_str(), OurFirstFrame, size)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((first + "/mesa (peer)").c_str(), MesaFirstFrame, size)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
    }
    return 0;
}

// Runs during static initialisation, so the cases exist before main starts the benchmark runner.
const int registered = RegisterAll();

}  // namespace
