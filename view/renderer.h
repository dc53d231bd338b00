// A small software renderer of the fixed-function GL subset the face
// scripts speak: a model-view and a projection matrix stack, per-vertex
// lighting with up to three directional lights as classic GL computes it,
// Gouraud shading, a depth buffer, back-face culling, nearest-neighbour
// textures with repeat wrapping, triangles and lines.
//
// No Tcl or Tk in here: the widget and its GL commands are thin wrappers,
// and tests compare frames against a reference GL implementation.
//
// Conventions follow GL: window coordinates have their origin at the
// bottom-left pixel; the colour buffer is stored bottom row first. Every
// call that can fail returns a Status; a failed call changes nothing.
#ifndef FRUSTUM_RENDERER_H
#define FRUSTUM_RENDERER_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace frustum {

enum class Status {
    Ok,
    StackOverflow,     // push beyond the stack depth
    StackUnderflow,    // pop of the last matrix
    InvalidOperation,  // begin inside begin, end without begin, ...
    InvalidValue,      // bad size, bad light index, ...
    IndexOutOfRange,   // an element index beyond an enabled array
};

// The text of a status for error messages ("matrix stack overflow", ...).
const char *StatusText(Status status);

// Normalize rescales eye-space normals to unit length before lighting
// (off by default, as in GL: normals are then used as transformed).
enum class Capability {
    Lighting,
    Light0,
    Light1,
    Light2,
    CullFace,
    DepthTest,
    Texture2D,
    Normalize
};
enum class ClientArray { Vertex, Normal, TexCoord };
enum class MatrixMode { ModelView, Projection };
enum class Primitive { Triangles, Lines };
enum class Face { Back, Front };
enum class LightParameter { Ambient, Diffuse, Specular, Position };
enum class MaterialParameter { Ambient, Diffuse, Specular, Emission, Shininess };
enum class TextureWrap { Repeat, Clamp };

constexpr int kLightCount = 3;
constexpr int kMaxStackDepth = 32;

using Matrix = std::array<double, 16>;  // column-major, as GL keeps it

struct RendererState;  // everything a Renderer holds

class Renderer {
public:
    Renderer(int width, int height);
    ~Renderer();
    Renderer(const Renderer &) = delete;
    Renderer &operator=(const Renderer &) = delete;

    // Frame buffer. Resizing keeps all state and clears the buffers.
    Status Resize(int width, int height);
    int Width() const;
    int Height() const;
    void ClearColor(float r, float g, float b, float a);
    void Clear(bool color, bool depth);
    // Copies the w by h rectangle whose bottom-left pixel is (x, y) as
    // RGBA bytes, top row first (the order of a photo image); pixels
    // outside the frame read as 0 0 0 0.
    void ReadPixels(int x, int y, int w, int h, uint8_t *rgba) const;
    // The colour buffer, bottom row first, 4 bytes RGBA per pixel.
    const uint8_t *ColorBuffer() const;

    // State switches.
    void Enable(Capability cap, bool on);
    bool IsEnabled(Capability cap) const;
    void CullFace(Face face);     // which face is culled (default Back)
    void FrontFaceCcw(bool ccw);  // default true

    // Lights and material. Positions are transformed by the model-view
    // matrix current at the call, as in GL; only directional lights
    // (w = 0) are supported, a w other than 0 is InvalidValue.
    Status Light(int index, LightParameter parameter, const float *values, int count);
    Status Material(MaterialParameter parameter, const float *values, int count);
    void LightModelAmbient(float r, float g, float b, float a);

    // Matrices.
    void SetMatrixMode(MatrixMode mode);
    void LoadIdentity();
    void LoadMatrix(const Matrix &m);
    void MultMatrix(const Matrix &m);
    Status PushMatrix();
    Status PopMatrix();
    void Translate(double x, double y, double z);
    void Scale(double x, double y, double z);
    void Rotate(double degrees, double x, double y, double z);
    void Ortho(double left, double right, double bottom, double top, double near, double far);
    Matrix CurrentMatrix() const;

    // Immediate mode. Begin inside Begin, End without Begin and matrix
    // calls inside Begin/End are InvalidOperation.
    Status Begin(Primitive primitive);
    Status End();
    void Vertex(double x, double y, double z);
    void Normal(double x, double y, double z);
    void TexCoord(double s, double t);
    void Color(float r, float g, float b, float a = 1.0f);

    // Vertex arrays of packed floats. The renderer keeps the pointers, not
    // copies: the caller keeps the memory alive while the array is bound.
    // `count` is the number of floats available.
    void VertexPointer(const float *data, size_t count);    // 3 per element
    void NormalPointer(const float *data, size_t count);    // 3 per element
    void TexCoordPointer(const float *data, size_t count);  // 2 per element
    void EnableClientState(ClientArray array, bool on);
    bool ClientStateEnabled(ClientArray array) const;
    // One element of every enabled array, inside Begin/End. An index
    // beyond an enabled array is IndexOutOfRange.
    Status ArrayElement(long index);
    // Draws `count` indices as the primitive. Every index is checked
    // against the enabled arrays before anything is drawn.
    Status DrawElements(Primitive primitive, const uint32_t *indices, size_t count);

    // Texture: one 2-D texture of 4-byte RGBA pixels, top row of the image
    // first (row 0 is t = 0). Sampling is nearest-neighbour; the texel
    // modulates the lit colour.
    Status TexImage(int width, int height, const uint8_t *rgba);
    void TexWrap(TextureWrap s, TextureWrap t);

private:
    std::unique_ptr<RendererState> state_;
};

}  // namespace frustum

#endif
