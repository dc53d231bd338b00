// Drives the 3-D view's renderer with an arbitrary command stream: every
// call of its interface with arguments taken from the input, raw floats
// included (so NaN, infinities and huge values), arrays of any length and
// indices of any value. Refused calls are fine; nothing may crash, hang
// or read outside an array.
//
// Layout of the input: one byte per command (its number modulo the
// command count), followed by that command's arguments; reading past the
// end gives zeros. Frames and textures are kept small so that each input
// runs fast.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_input.h"
#include "renderer.h"

namespace {

using namespace frustum;

// Small values most of the time, any float now and then.
double Coordinate(FuzzInput &in) {
    const uint8_t kind = in.Byte();
    if (kind < 200) return (static_cast<int>(kind) - 100) / 40.0;
    return in.Float();
}

// Arrays the renderer points at; they outlive every draw of the input.
struct Arrays {
    std::vector<float> vertices, normals, texCoords;
    std::vector<uint32_t> indices;
};

void FillFloats(FuzzInput &in, std::vector<float> &out) {
    out.resize(in.Byte());
    for (float &v : out)
        v = static_cast<float>(Coordinate(in));
}

void RunCommand(Renderer &r, Arrays &arrays, FuzzInput &in) {
    constexpr int kCommands = 29;
    switch (in.Byte() % kCommands) {
        case 0:
            // Up to 97 rows, so draws of 64 triangles or more also take
            // the banded path that shares the work with helper threads.
            r.Resize(in.Byte() % 100 - 2, in.Byte() % 100 - 2);
            break;
        case 1:
            r.ClearColor(in.Float(), in.Float(), in.Float(), in.Float());
            break;
        case 2:
            r.Clear(in.Byte() & 1, in.Byte() & 1);
            break;
        case 3:
            r.Enable(static_cast<Capability>(in.Byte() % 8), in.Byte() & 1);
            break;
        case 4:
            r.CullFace(in.Byte() & 1 ? Face::Front : Face::Back);
            break;
        case 5:
            r.FrontFaceCcw(in.Byte() & 1);
            break;
        case 6: {
            const int light = static_cast<int>(in.Byte() % 5) - 1;
            const auto parameter = static_cast<LightParameter>(in.Byte() % 4);
            float values[5] = {in.Float(), in.Float(), in.Float(), in.Float(), in.Float()};
            if (in.Byte() & 1) values[3] = 0;  // a valid direction now and then
            r.Light(light, parameter, values, in.Byte() % 6);
            break;
        }
        case 7: {
            const auto parameter = static_cast<MaterialParameter>(in.Byte() % 5);
            const float values[5] = {in.Float(), in.Float(), in.Float(), in.Float(), in.Float()};
            r.Material(parameter, values, in.Byte() % 6);
            break;
        }
        case 8:
            r.LightModelAmbient(in.Float(), in.Float(), in.Float(), in.Float());
            break;
        case 9:
            r.SetMatrixMode(in.Byte() & 1 ? MatrixMode::Projection : MatrixMode::ModelView);
            break;
        case 10:
            r.LoadIdentity();
            break;
        case 11:
        case 12: {
            Matrix m;
            for (double &v : m)
                v = Coordinate(in);
            in.Byte() & 1 ? r.LoadMatrix(m) : r.MultMatrix(m);
            break;
        }
        case 13:
            r.PushMatrix();
            break;
        case 14:
            r.PopMatrix();
            break;
        case 15:
            r.Translate(Coordinate(in), Coordinate(in), Coordinate(in));
            break;
        case 16:
            r.Scale(Coordinate(in), Coordinate(in), Coordinate(in));
            break;
        case 17:
            r.Rotate(Coordinate(in) * 90, Coordinate(in), Coordinate(in), Coordinate(in));
            break;
        case 18:
            r.Ortho(Coordinate(in), Coordinate(in), Coordinate(in), Coordinate(in), Coordinate(in),
                    Coordinate(in));
            break;
        case 19:
            r.Begin(in.Byte() & 1 ? Primitive::Lines : Primitive::Triangles);
            break;
        case 20:
            r.End();
            break;
        case 21:
            r.Vertex(Coordinate(in), Coordinate(in), Coordinate(in));
            break;
        case 22:
            r.Normal(Coordinate(in), Coordinate(in), Coordinate(in));
            r.TexCoord(Coordinate(in), Coordinate(in));
            r.Color(in.Float(), in.Float(), in.Float(), in.Float());
            break;
        case 23: {
            // New arrays replace the old ones only after the renderer is
            // pointed at them, as the widget does.
            const int which = in.Byte() % 3;
            std::vector<float> &target = which == 0   ? arrays.vertices
                                         : which == 1 ? arrays.normals
                                                      : arrays.texCoords;
            FillFloats(in, target);
            const size_t declared = in.Byte() & 1 ? target.size() : target.size() / 2;
            if (which == 0) r.VertexPointer(target.data(), declared);
            if (which == 1) r.NormalPointer(target.data(), declared);
            if (which == 2) r.TexCoordPointer(target.data(), declared);
            break;
        }
        case 24:
            r.EnableClientState(static_cast<ClientArray>(in.Byte() % 3), in.Byte() & 1);
            break;
        case 25:
            r.ArrayElement(static_cast<long>(in.Byte()) - 8);
            break;
        case 26: {
            arrays.indices.resize(in.Byte());
            for (uint32_t &index : arrays.indices) {
                index = in.Byte() < 250 ? in.Byte() % 64 : 0xffffff00u + in.Byte();
            }
            r.DrawElements(in.Byte() & 1 ? Primitive::Lines : Primitive::Triangles,
                           arrays.indices.data(), arrays.indices.size());
            break;
        }
        case 27: {
            const int w = in.Byte() % 10 - 1, h = in.Byte() % 10 - 1;
            std::vector<uint8_t> texels(w > 0 && h > 0 ? w * h * 4 : 4);
            for (uint8_t &t : texels)
                t = in.Byte();
            r.TexImage(w, h, texels.data());
            r.TexWrap(in.Byte() & 1 ? TextureWrap::Clamp : TextureWrap::Repeat,
                      in.Byte() & 1 ? TextureWrap::Clamp : TextureWrap::Repeat);
            break;
        }
        default: {
            const int x = static_cast<int8_t>(in.Byte()), y = static_cast<int8_t>(in.Byte());
            const int w = in.Byte() % 40, h = in.Byte() % 40;
            std::vector<uint8_t> block(static_cast<size_t>(w) * h * 4 + 4);
            r.ReadPixels(x, y, w, h, block.data());
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzInput in{data, size, 0};
    Arrays arrays;
    Renderer renderer(24, 20);
    for (int command = 0; command < 400 && !in.Done(); ++command) {
        RunCommand(renderer, arrays, in);
    }
    // Every byte the renderer reports must be readable.
    const uint8_t *pixels = renderer.ColorBuffer();
    unsigned sum = 0;
    for (int i = 0; i < renderer.Width() * renderer.Height() * 4; ++i)
        sum += pixels[i];
    return sum == 0xffffffffu ? 1 : 0;
}
