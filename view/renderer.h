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
//
// A Renderer is used from one thread at a time. Large indexed draws fill
// the frame in bands on helper threads that the renderer starts on first
// need and joins when it is destroyed; the frame is the same either way.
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

    // Frame buffer. Sizes run from 0 to 8192 on a side (the constructor
    // clamps to that range; Resize refuses other sizes with InvalidValue).
    // Resizing keeps all other state and clears the buffers.
    Status Resize(int width, int height);
    int Width() const;
    int Height() const;
    void ClearColor(float r, float g, float b, float a);  // clamped to [0, 1]
    void Clear(bool color, bool depth);                   // depth clears to 1.0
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
    // (w = 0) are supported, a w other than 0 is InvalidValue. A position
    // takes 4 values; colours take 3 (alpha 1) or 4; shininess takes 1 in
    // [0, 128]. Other counts, a null pointer, a value that is not finite
    // or a light index outside 0..2 is InvalidValue. The material is the
    // one of both faces. LightModelAmbient ignores values not finite.
    Status Light(int index, LightParameter parameter, const float *values, int count);
    Status Material(MaterialParameter parameter, const float *values, int count);
    void LightModelAmbient(float r, float g, float b, float a);

    // Matrices, kept in single precision as GL keeps them. Each stack
    // holds kMaxStackDepth matrices. The calls without a Status are
    // ignored between Begin and End, where GL refuses them; an Ortho box
    // of zero width, height or depth is ignored too.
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
    MatrixMode CurrentMatrixMode() const;
    int StackDepth(MatrixMode mode) const;  // matrices on the stack, 1 at least

    // Immediate mode. Begin inside Begin, End without Begin and matrix
    // calls inside Begin/End are InvalidOperation. Vertex outside
    // Begin/End does nothing; an unfinished primitive at End is dropped.
    // Colours are clamped to [0, 1]. Corners that are not finite drop
    // their primitive.
    Status Begin(Primitive primitive);
    Status End();
    bool InsideBegin() const;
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
    // One element of every enabled array, inside Begin/End (outside it is
    // InvalidOperation). An index beyond an enabled array, or an enabled
    // array with nothing bound, is IndexOutOfRange. As in GL the element's
    // normal and texture coordinate become the current ones.
    Status ArrayElement(long index);
    // Draws `count` indices as the primitive. Every index is checked
    // against the enabled arrays before anything is drawn. Indices left
    // over after the last whole primitive are ignored; without an enabled
    // vertex array nothing is drawn. Inside Begin/End: InvalidOperation.
    Status DrawElements(Primitive primitive, const uint32_t *indices, size_t count);

    // Texture: one 2-D texture of 4-byte RGBA pixels, top row of the image
    // first (row 0 is t = 0). Sampling is nearest-neighbour; the texel
    // modulates the lit colour. Sizes run from 1 to 8192 on a side. The
    // texture is used while Texture2D is enabled and an image is loaded.
    Status TexImage(int width, int height, const uint8_t *rgba);
    void TexWrap(TextureWrap s, TextureWrap t);
    TextureWrap TexWrapS() const;
    TextureWrap TexWrapT() const;

private:
    std::unique_ptr<RendererState> state_;
};

}  // namespace frustum

#endif
