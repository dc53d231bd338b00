// Bad input to the renderer: every refused call reports why and changes
// nothing, and no coordinate, index or size can make it read outside its
// arrays, crash or hang.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "renderer.h"
#include "texture.h"

namespace {

using frustum::Capability;
using frustum::ClientArray;
using frustum::LightParameter;
using frustum::MaterialParameter;
using frustum::Primitive;
using frustum::Renderer;
using frustum::Status;

// Quiet NaN and infinity feed the coordinate, normal, light and texel-wrap cases below; every
// ordered comparison with NaN is false, so a range check written only as a < x && x < b lets NaN
// through.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Copies the whole RGBA colour buffer, four bytes per pixel, so a snapshot taken before a call can
// be compared with one taken after; for the 16 x 16 fixture that is 1024 bytes.
std::vector<uint8_t> Frame(const Renderer &r) {
    const uint8_t *p = r.ColorBuffer();
    return std::vector<uint8_t>(p, p + r.Width() * r.Height() * 4);
}

// A 16 x 16 renderer with a unit orthographic view, cleared to grey.
struct Fixture {
    Renderer r{16, 16};
    Fixture() {
        // The tests below expect this grey to read back as byte 128 in every channel, and treat
        // 128 as "pixel untouched".
        r.ClearColor(0.5f, 0.5f, 0.5f, 1);
        r.Clear(true, true);
    }
};

// A vertex array of `count` vertices forming a screen-filling triangle.
std::vector<float> BigTriangle(size_t count) {
    // Only the first three vertices are set; the rest stay zero. The corners (-1,-1), (3,-1) and
    // (-1,3) give a hypotenuse x + y = 2 through (1,1), so the triangle covers the whole [-1,1]
    // square. The memcpy writes nine floats whatever `count` is, so `count` must be at least 3.
    std::vector<float> v(count * 3, 0.0f);
    const float corners[9] = {-1, -1, 0, 3, -1, 0, -1, 3, 0};
    std::memcpy(v.data(), corners, sizeof corners);
    return v;
}

TEST(RendererInput, IndicesBeyondAnEnabledArrayDrawNothing) {
    const std::vector<float> vertices = BigTriangle(3);
    const std::vector<float> normals(6, 0.0f);  // two normals only
    struct Case {
        const char *name;
        std::vector<uint32_t> indices;
        bool normalsEnabled;
        Status expected;
    };
    // Three indices with two normals bound means index 2 is past the normal array, yet the last
    // case is accepted because a disabled array is not checked against the indices.
    const Case cases[] = {
        {"vertex index 3 of 3", {0, 1, 3}, false, Status::IndexOutOfRange},
        {"largest index", {0, 1, 0xffffffffu}, false, Status::IndexOutOfRange},
        {"normal index 2 of 2", {0, 1, 2}, true, Status::IndexOutOfRange},
        {"disabled normals are not checked", {0, 1, 2}, false, Status::Ok},
    };
    for (const Case &c : cases) {
        // A fresh fixture per case keeps one case's drawing out of the next case's `before` frame.
        Fixture f;
        f.r.VertexPointer(vertices.data(), vertices.size());
        f.r.NormalPointer(normals.data(), normals.size());
        f.r.EnableClientState(ClientArray::Vertex, true);
        f.r.EnableClientState(ClientArray::Normal, c.normalsEnabled);
        f.r.Color(1, 0, 0);
        const std::vector<uint8_t> before = Frame(f.r);
        EXPECT_EQ(f.r.DrawElements(Primitive::Triangles, c.indices.data(), c.indices.size()),
                  c.expected)
            << c.name;
        // A refused draw must leave every byte as it was, while an accepted one must change the
        // frame, since the red triangle covers the whole grey frame.
        EXPECT_EQ(Frame(f.r) != before, c.expected == Status::Ok) << c.name;
    }
}

TEST(RendererInput, ArrayElementChecksIndexAndPlace) {
    Fixture f;
    const std::vector<float> vertices = BigTriangle(3);
    f.r.EnableClientState(ClientArray::Vertex, true);
    EXPECT_EQ(f.r.Begin(Primitive::Triangles), Status::Ok);
    EXPECT_EQ(f.r.ArrayElement(0), Status::IndexOutOfRange);  // enabled, nothing bound
    // Eight floats hold two whole vertices (indices 0 and 1); the trailing partial vertex does not
    // count, so index 2 is refused.
    f.r.VertexPointer(vertices.data(), vertices.size() - 1);  // 8 floats: 2 whole vertices
    EXPECT_EQ(f.r.ArrayElement(2), Status::IndexOutOfRange);
    EXPECT_EQ(f.r.ArrayElement(-1), Status::IndexOutOfRange);
    EXPECT_EQ(f.r.ArrayElement(1), Status::Ok);
    EXPECT_EQ(f.r.End(), Status::Ok);
    // Outside Begin/End the call is refused for its place, before the index is considered.
    EXPECT_EQ(f.r.ArrayElement(0), Status::InvalidOperation);  // outside Begin/End
}

TEST(RendererInput, SequenceErrors) {
    Fixture f;
    const uint32_t indices[3] = {0, 1, 2};
    EXPECT_EQ(f.r.End(), Status::InvalidOperation);
    // The stack starts with one matrix, so a pop at depth one underflows.
    EXPECT_EQ(f.r.PopMatrix(), Status::StackUnderflow);
    // A null index pointer is refused even with a non-zero count.
    EXPECT_EQ(f.r.DrawElements(Primitive::Triangles, nullptr, 3), Status::InvalidValue);
    ASSERT_EQ(f.r.Begin(Primitive::Lines), Status::Ok);
    EXPECT_EQ(f.r.Begin(Primitive::Lines), Status::InvalidOperation);
    EXPECT_EQ(f.r.PushMatrix(), Status::InvalidOperation);
    EXPECT_EQ(f.r.DrawElements(Primitive::Triangles, indices, 3), Status::InvalidOperation);
    const uint8_t texel[4] = {1, 2, 3, 4};
    EXPECT_EQ(f.r.TexImage(1, 1, texel), Status::InvalidOperation);
    // Translate returns no status, so the test compares the matrix with that of a freshly made
    // renderer, which no call has changed.
    f.r.Translate(1, 2, 3);  // refused silently inside Begin/End
    EXPECT_EQ(f.r.CurrentMatrix(), Renderer(1, 1).CurrentMatrix());
    EXPECT_EQ(f.r.End(), Status::Ok);

    // Starting at 1 counts the matrix already on the stack, so kMaxStackDepth - 1 pushes fill it
    // and the push after them overflows.
    for (int i = 1; i < frustum::kMaxStackDepth; ++i)
        ASSERT_EQ(f.r.PushMatrix(), Status::Ok);
    // Makes the top differ from the matrix beneath it, so the pop at the end is seen to expose a
    // different matrix.
    f.r.Translate(1, 0, 0);
    const frustum::Matrix top = f.r.CurrentMatrix();
    EXPECT_EQ(f.r.PushMatrix(), Status::StackOverflow);
    EXPECT_EQ(f.r.CurrentMatrix(), top);
    EXPECT_EQ(f.r.PopMatrix(), Status::Ok);
    EXPECT_NE(f.r.CurrentMatrix(), top);
}

TEST(RendererInput, BadParametersAreRefused) {
    Fixture f;
    const float direction[4] = {0, 0, 1, 0};
    const float point[4] = {0, 0, 1, 1};
    const float nan[4] = {kNaN, 0, 0, 0};
    const float color[4] = {1, 1, 1, 1};
    // One above 128, the top of GL's shininess range.
    const float shiny[1] = {129};
    EXPECT_EQ(f.r.Light(3, LightParameter::Diffuse, color, 4), Status::InvalidValue);
    EXPECT_EQ(f.r.Light(-1, LightParameter::Diffuse, color, 4), Status::InvalidValue);
    // A position with w = 1 is refused here; the accepted positions in these tests have w = 0.
    EXPECT_EQ(f.r.Light(0, LightParameter::Position, point, 4), Status::InvalidValue);
    EXPECT_EQ(f.r.Light(0, LightParameter::Position, direction, 3), Status::InvalidValue);
    EXPECT_EQ(f.r.Light(0, LightParameter::Position, nan, 4), Status::InvalidValue);
    // Two colour values are refused while three are accepted below.
    EXPECT_EQ(f.r.Light(0, LightParameter::Ambient, color, 2), Status::InvalidValue);
    EXPECT_EQ(f.r.Light(0, LightParameter::Ambient, nullptr, 4), Status::InvalidValue);
    EXPECT_EQ(f.r.Light(0, LightParameter::Ambient, color, 3), Status::Ok);
    EXPECT_EQ(f.r.Material(MaterialParameter::Shininess, shiny, 1), Status::InvalidValue);
    EXPECT_EQ(f.r.Material(MaterialParameter::Diffuse, nan, 4), Status::InvalidValue);
    EXPECT_EQ(f.r.Material(MaterialParameter::Diffuse, color, 5), Status::InvalidValue);
    const uint8_t texel[4] = {1, 2, 3, 4};
    EXPECT_EQ(f.r.TexImage(0, 1, texel), Status::InvalidValue);
    EXPECT_EQ(f.r.TexImage(1, 1, nullptr), Status::InvalidValue);
    // 2^20 x 2^20 texels would need 2^42 bytes, while the pointer offers four.
    EXPECT_EQ(f.r.TexImage(1 << 20, 1 << 20, texel), Status::InvalidValue);
    EXPECT_EQ(f.r.Resize(-1, 5), Status::InvalidValue);
    // Both refused resizes leave the size as it was; the width check after them confirms this.
    EXPECT_EQ(f.r.Resize(1 << 20, 5), Status::InvalidValue);
    EXPECT_EQ(f.r.Width(), 16);
    for (Status s : {Status::Ok, Status::StackOverflow, Status::StackUnderflow,
                     Status::InvalidOperation, Status::InvalidValue, Status::IndexOutOfRange}) {
        EXPECT_GT(std::strlen(frustum::StatusText(s)), 0u);
    }
}

// Corners that are not finite, or far beyond float range once transformed,
// must neither crash nor hang; finite huge triangles still cover the frame.
TEST(RendererInput, NonFiniteAndHugeCoordinates) {
    struct Case {
        const char *name;
        float corner[3];
        double scale;
        bool fillsFrame;
    };
    const Case cases[] = {
        {"NaN corner", {kNaN, 0, 0}, 1, false},
        {"infinite corner", {kInf, -kInf, 0}, 1, false},
        {"huge corner", {1e30f, 1e30f, 0}, 1, true},
        {"huge scale overflows to infinity", {3, 3, 0}, 1e300, false},
        {"NaN scale", {3, 3, 0}, std::nan(""), false},
    };
    for (const Case &c : cases) {
        // Each case runs unlit and lit, so the NaN normal also goes through the lighting path.
        for (bool lit : {false, true}) {
            Fixture f;
            f.r.Enable(Capability::Lighting, lit);
            f.r.Enable(Capability::Light0, true);
            f.r.Enable(Capability::DepthTest, true);
            // Scale takes a double; 1e300 is far outside float range, and the case names this as
            // overflowing to infinity.
            f.r.Scale(c.scale, c.scale, 1);
            f.r.Normal(kNaN, 0, kInf);
            f.r.TexCoord(kNaN, 1e30);
            f.r.Color(0, 0, 1);
            ASSERT_EQ(f.r.Begin(Primitive::Triangles), Status::Ok);
            f.r.Vertex(-1, -1, 0);
            f.r.Vertex(c.corner[0], -1, c.corner[2]);
            f.r.Vertex(-1, c.corner[1], 0);
            ASSERT_EQ(f.r.End(), Status::Ok);
            std::vector<uint8_t> pixel(4);
            f.r.ReadPixels(1, 14, 1, 1, pixel.data());
            // Pixel (1, 14) stays grey unless a triangle covering the frame was drawn; with a NaN
            // or infinite corner nothing may be drawn at all.
            EXPECT_EQ(pixel[0] != 128, c.fillsFrame) << c.name << (lit ? " lit" : "");
        }
    }
}

TEST(RendererInput, ReadPixelsOutsideTheFrameReadsZero) {
    Fixture f;
    // Filling with 99 first shows that the outside pixels were written as zero, not skipped.
    std::vector<uint8_t> block(4 * 4 * 4, 99);
    f.r.ReadPixels(14, 14, 4, 4, block.data());  // 2 x 2 inside, at the top right
    int grey = 0, zero = 0;
    for (size_t i = 0; i < block.size(); i += 4) {
        grey += block[i] == 128;
        zero += block[i] == 0 && block[i + 3] == 0;
    }
    EXPECT_EQ(grey, 4);
    // Of the 16 requested pixels, 2 x 2 lie in the frame and the other 12 read as zero, alpha
    // included.
    EXPECT_EQ(zero, 12);
    EXPECT_EQ(block[(2 * 4 + 0) * 4], 128);  // bottom-left of the rectangle: pixel (14, 14)
    // Extreme corners must not overflow the position arithmetic; the whole block then lies outside
    // and reads zero.
    f.r.ReadPixels(std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), 2, 2,
                   block.data());
    EXPECT_EQ(block[0], 0);
}

TEST(RendererInput, TexelIndexWrapping) {
    struct Case {
        float u;
        bool repeat;
        int expected;
    };
    // Repeat takes the fraction of u times 8: 0.99 gives 7.92, so 7; -0.01 wraps to 0.99, so 7;
    // 2.5 gives 0.5, so 4; 1e30, NaN and -infinity give 0. Clamp pins -0.5 to 0 and 1.5 to 7.
    const Case cases[] = {{0.0f, true, 0},  {0.99f, true, 7},  {1.0f, true, 0},  {-0.01f, true, 7},
                          {-1.0f, true, 0}, {2.5f, true, 4},   {1e30f, true, 0}, {kNaN, true, 0},
                          {-kInf, true, 0}, {-0.5f, false, 0}, {1.5f, false, 7}, {0.5f, false, 4}};
    for (const Case &c : cases) {
        EXPECT_EQ(frustum::WrapTexelIndex(c.u, 8, c.repeat), c.expected)
            << c.u << (c.repeat ? " repeat" : " clamp");
    }
}

}  // namespace
