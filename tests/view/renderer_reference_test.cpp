// Our renderer against Mesa's off-screen GL on the same scenes: at least
// 99% of the pixels identical and none off by more than 2 in any channel.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace frustum_test
