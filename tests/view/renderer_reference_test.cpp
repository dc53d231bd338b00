// Our renderer against Mesa's off-screen GL on the same scenes: at least
// 99% of the pixels identical and none off by more than 2 in any channel.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "reference_scene.h"
#include "test_meshes.h"

namespace frustum_test {
namespace {

void ExpectMatch(const Scene &scene, int width, int height, const std::string &name) {
    const FrameComparison c = RenderBoth(scene, width, height, name);
    EXPECT_GE(c.identicalShare, 0.99) << name << ": " << c.differingPixels << " pixels differ";
    EXPECT_LE(c.maxChannelDifference, 2) << name << ": " << c.differingPixels << " pixels differ";
}

// The view set-up the widget makes: three directional lights with white
// ambient, culling, lighting and depth test on, an orthographic box.
void HeadViewSetup(SceneTarget &gl, double halfEdge) {
    gl.ClearColor(0.011765f, 0.541176f, 0.803922f, 1);
    gl.ProjectionMode(true);
    gl.LoadIdentity();
    gl.Ortho(-halfEdge, halfEdge, -halfEdge, halfEdge, -1, 1);
    gl.ProjectionMode(false);
    gl.LoadIdentity();
    const float positions[3][4] = {{50, 50, 50, 0}, {50, -50, 50, 0}, {-50, 50, 50, 0}};
    const float white[4] = {1, 1, 1, 1};
    for (int light = 0; light < 3; ++light) {
        gl.Light(light, LightParameter::Position, positions[light]);
        gl.Light(light, LightParameter::Ambient, white);
        gl.Enable(static_cast<Capability>(static_cast<int>(Capability::Light0) + light), true);
    }
    gl.Enable(Capability::CullFace, true);
    gl.Enable(Capability::Lighting, true);
    gl.Enable(Capability::DepthTest, true);
    gl.Clear();
}

void LitTexturedSphere(SceneTarget &gl, const Mesh &mesh, const std::vector<uint8_t> &texture) {
    HeadViewSetup(gl, 0.4);
    const float diffuse[4] = {0.7f, 0.6f, 0.5f, 1};
    const float ambient[4] = {0.15f, 0.1f, 0.1f, 1};
    gl.Material(MaterialParameter::Diffuse, diffuse);
    gl.Material(MaterialParameter::Ambient, ambient);
    gl.TexImage(64, 64, texture);
    gl.Enable(Capability::Texture2D, true);
    gl.Rotate(90, 0, 0, 1);
    gl.Translate(-0.02, 0, 0);
    gl.Rotate(-30, 0.3, 1, 0.1);
    gl.Arrays(mesh.vertices, mesh.normals, mesh.texCoords);
    gl.DrawElements(Primitive::Triangles, mesh.triangles);
}

TEST(ReferenceScenes, LitTexturedSphereAtBothViewSizes) {
    const Mesh mesh = LumpySphere(0.35f);
    const std::vector<uint8_t> texture = NoiseTexture(64, 64);
    for (int size : {128, 320}) {
        ExpectMatch([&](SceneTarget &gl) { LitTexturedSphere(gl, mesh, texture); }, size, size,
                    "sphere" + std::to_string(size));
    }
}

// Unlit scenes: an orthographic unit box, no lighting, depth test on.
void FlatSetup(SceneTarget &gl) {
    gl.ClearColor(0.1f, 0.2f, 0.3f, 1);
    gl.ProjectionMode(true);
    gl.LoadIdentity();
    gl.Ortho(-1, 1, -1, 1, -1, 1);
    gl.ProjectionMode(false);
    gl.LoadIdentity();
    gl.Enable(Capability::DepthTest, true);
    gl.Clear();
}

struct ColoredCorner {
    float r, g, b;
    double x, y, z;
};

void Triangle(SceneTarget &gl, const ColoredCorner (&corners)[3]) {
    gl.Begin(Primitive::Triangles);
    for (const ColoredCorner &c : corners) {
        gl.Color(c.r, c.g, c.b);
        gl.Vertex(c.x, c.y, c.z);
    }
    gl.End();
}

// A 6 x 6 grid of triangles, alternately wound counter-clockwise and
// clockwise, with the depth test off so that culling alone decides.
void MixedWindings(SceneTarget &gl) {
    FlatSetup(gl);
    gl.Enable(Capability::DepthTest, false);
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 6; ++j) {
            const double x = -0.9 + 0.3 * j, y = -0.9 + 0.3 * i;
            const float shade = static_cast<float>(i * 6 + j) / 36;
            ColoredCorner corners[3] = {{shade, 0.2f, 1 - shade, x, y, 0},
                                        {1, shade, 0.3f, x + 0.27, y + 0.05, 0},
                                        {0.4f, 1, shade, x + 0.1, y + 0.26, 0}};
            if ((i + j) % 2 == 1) std::swap(corners[1], corners[2]);
            Triangle(gl, corners);
        }
    }
}

TEST(ReferenceScenes, CullingEitherFaceAndEitherWinding) {
    struct Case {
        const char *name;
        bool cull;
        Face face;
        bool frontCcw;
    };
    const Case cases[] = {{"cull-none", false, Face::Back, true},
                          {"cull-back", true, Face::Back, true},
                          {"cull-front", true, Face::Front, true},
                          {"cull-back-cw", true, Face::Back, false}};
    for (const Case &c : cases) {
        ExpectMatch(
            [&](SceneTarget &gl) {
                gl.Enable(Capability::CullFace, c.cull);
                gl.CullFace(c.face);
                gl.FrontFaceCcw(c.frontCcw);
                MixedWindings(gl);
            },
            96, 80, c.name);
    }
}

// Overlapping triangles at distinct depths, drawn far to near and near to
// far: the nearest must win either way.
TEST(ReferenceScenes, DepthOrderDoesNotDependOnDrawingOrder) {
    const ColoredCorner layers[3][3] = {
        {{1, 0, 0, -0.8, -0.7, 0.5}, {1, 0.5f, 0, 0.6, -0.5, 0.5}, {1, 0, 0.5f, -0.2, 0.8, 0.5}},
        {{0, 1, 0, -0.5, -0.9, 0.0}, {0, 1, 0.5f, 0.9, 0.1, 0.1}, {0.5f, 1, 0, -0.7, 0.6, -0.1}},
        {{0, 0, 1, -0.9, 0.2, -0.6}, {0, 0.5f, 1, 0.5, -0.8, -0.5}, {0.5f, 0, 1, 0.7, 0.7, -0.6}}};
    for (bool farFirst : {true, false}) {
        ExpectMatch(
            [&](SceneTarget &gl) {
                FlatSetup(gl);
                for (int i = 0; i < 3; ++i)
                    Triangle(gl, layers[farFirst ? 2 - i : i]);
            },
            100, 100, farFirst ? "depth-far-first" : "depth-near-first");
    }
}

// Nested pushes and pops around translations, rotations and scales: every
// quad lands where GL's matrix stack puts it.
TEST(ReferenceScenes, MatrixStackPushAndPop) {
    ExpectMatch(
        [](SceneTarget &gl) {
            FlatSetup(gl);
            auto quad = [&](float r, float g, float b) {
                Triangle(
                    gl,
                    {{r, g, b, -0.2, -0.2, 0}, {g, b, r, 0.2, -0.2, 0}, {b, r, g, 0.2, 0.2, 0}});
                Triangle(
                    gl,
                    {{r, g, b, -0.2, -0.2, 0}, {b, r, g, 0.2, 0.2, 0}, {r, r, b, -0.2, 0.2, 0}});
            };
            gl.Rotate(12, 0, 0, 1);
            for (int i = 0; i < 4; ++i) {
                gl.PushMatrix();
                gl.Translate(-0.6 + 0.4 * i, 0.5, 0);
                gl.Rotate(20.0 * i, 0, 0, 1);
                quad(0.9f, 0.3f, 0.1f * i);
                gl.PushMatrix();
                gl.Translate(0, -0.7, 0);
                gl.Scale(0.5 + 0.3 * i, 1.2, 1);
                gl.Rotate(35, 1, 1, 0);
                quad(0.2f, 0.8f, 0.25f * i);
                gl.PopMatrix();
                gl.Scale(0.4, 0.4, 1);
                quad(0.1f, 0.4f, 0.9f);
                gl.PopMatrix();
            }
        },
        120, 120, "matrices");
}

// Corners on pixel centres and on pixel edges, so that many pixel centres
// lie exactly on shared edges: the tie rule must give each to the same
// triangle as GL does, for horizontal, vertical and sloped edges.
TEST(ReferenceScenes, PixelCentresOnSharedEdges) {
    for (double offset : {0.5, 0.0}) {
        ExpectMatch(
            [&](SceneTarget &gl) {
                FlatSetup(gl);
                gl.ProjectionMode(true);
                gl.LoadIdentity();
                gl.Ortho(0, 64, 0, 48, -1, 1);
                gl.ProjectionMode(false);
                int n = 0;
                for (int y = 0; y < 48; y += 6) {
                    for (int x = 0; x < 64; x += 4 + (y / 6) % 3) {
                        const double x0 = x + offset, y0 = y + offset, x1 = x0 + 4, y1 = y0 + 6;
                        const float a = (n * 37 % 100) / 100.0f, b = (n * 61 % 100) / 100.0f;
                        ++n;
                        Triangle(gl, {{a, b, 0.2f, x0, y0, 0},
                                      {a, b, 0.2f, x1, y0, 0},
                                      {a, b, 0.2f, x1, y1, 0}});
                        Triangle(gl, {{b, 0.3f, a, x0, y0, 0},
                                      {b, 0.3f, a, x1, y1, 0},
                                      {b, 0.3f, a, x0 + 1, y1, 0}});
                    }
                }
            },
            64, 48, offset > 0 ? "ties-centres" : "ties-edges");
    }
}

// Triangles reaching through the near and far planes and far past the
// sides: clipped edges and interpolated colours must agree.
TEST(ReferenceScenes, ClippingAtNearFarAndSides) {
    ExpectMatch(
        [](SceneTarget &gl) {
            FlatSetup(gl);
            Triangle(
                gl,
                {{1, 0, 0, -0.9, -0.8, -1.7}, {0, 1, 0, 0.8, -0.6, 1.9}, {0, 0, 1, 0.1, 0.9, 0.2}});
            Triangle(
                gl,
                {{1, 1, 0, -5.0, -0.2, 0.3}, {0, 1, 1, 7.0, 0.1, -0.4}, {1, 0, 1, 0.3, 30.0, 0.1}});
            Triangle(gl, {{0.5f, 0.5f, 0.5f, -0.7, 0.7, 3.0},
                          {1, 1, 1, 0.7, 0.7, -3.0},
                          {0, 0, 0, 0.0, -0.9, 0.0}});
        },
        110, 90, "clipping");
}

// Lines in every direction, steep and shallow, with ends on pixel centres,
// on pixel edges and in between.
TEST(ReferenceScenes, LinesInEveryDirection) {
    ExpectMatch(
        [](SceneTarget &gl) {
            FlatSetup(gl);
            gl.Begin(Primitive::Lines);
            for (int i = 0; i < 48; ++i) {
                const double angle = i * 2 * M_PI / 48 + 0.013 * i;
                const double inner = 0.08 + 0.011 * (i % 5), outer = 0.93 - 0.017 * (i % 7);
                gl.Color(0.5f + 0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle), 0.2f);
                gl.Vertex(inner * std::cos(angle), inner * std::sin(angle), 0);
                gl.Vertex(outer * std::cos(angle), outer * std::sin(angle), 0);
            }
            // Axis-aligned and diagonal lines with ends on pixel centres.
            const double c = 1.0 / 64;  // half a pixel of the 128 frame
            const double ends[][4] = {{-0.9 + c, -0.95 + c, 0.9 + c, -0.95 + c},
                                      {-0.95 + c, -0.9 + c, -0.95 + c, 0.9 + c},
                                      {-0.5, -0.5, 0.5, 0.5},
                                      {0.5 + c, -0.5 + c, -0.5 + c, 0.5 + c},
                                      {0.97, 0.9, 0.97, -0.9}};
            gl.Color(1, 1, 1);
            for (const auto &e : ends) {
                gl.Vertex(e[0], e[1], 0);
                gl.Vertex(e[2], e[3], 0);
            }
            gl.End();
        },
        128, 128, "lines");
}

TEST(ReferenceScenes, ClearOnly) {
    ExpectMatch(
        [](SceneTarget &gl) {
            gl.ClearColor(0.011765f, 0.541176f, 0.803922f, 1);
            gl.Clear();
        },
        33, 17, "clear");
}

// Lighting details: a scaled model-view with and without renormalised
// normals, a shiny material, an emissive one, and lights turned off.
TEST(ReferenceScenes, LightingVariants) {
    const Mesh mesh = LumpySphere(0.3f, 20, 16);
    struct Case {
        const char *name;
        bool normalize;
        float shininess;
        float emission;
        bool light1;
    };
    const Case cases[] = {{"lit-unnormalized", false, 0, 0, true},
                          {"lit-normalized", true, 0, 0, true},
                          {"lit-shiny", true, 20, 0, true},
                          {"lit-emissive-one-light", false, 0, 0.3f, false}};
    for (const Case &c : cases) {
        ExpectMatch(
            [&](SceneTarget &gl) {
                HeadViewSetup(gl, 0.5);
                // A dark material, so that few pixels saturate.
                const float ambient[4] = {0.05f, 0.05f, 0.1f, 1};
                const float diffuse[4] = {0.35f, 0.3f, 0.25f, 1};
                gl.Material(MaterialParameter::Ambient, ambient);
                gl.Material(MaterialParameter::Diffuse, diffuse);
                gl.Enable(Capability::Light1, c.light1);
                gl.Enable(Capability::Normalize, c.normalize);
                if (c.shininess > 0) {
                    const float specular[4] = {0.6f, 0.6f, 0.6f, 1};
                    gl.Material(MaterialParameter::Specular, specular);
                    gl.Material(MaterialParameter::Shininess, &c.shininess);
                }
                const float emission[4] = {c.emission, 0, c.emission / 2, 1};
                gl.Material(MaterialParameter::Emission, emission);
                gl.Rotate(25, 1, 0.5, 0);
                gl.Scale(1.3, 0.8, 1.1);
                gl.Arrays(mesh.vertices, mesh.normals, {});
                gl.DrawElements(Primitive::Triangles, mesh.triangles);
            },
            100, 100, c.name);
    }
}

}  // namespace
}  // namespace frustum_test
