/*
 * Draws a head mesh into a square RGB picture. It adds seam twins to the topology and gives each
 * twin its vertex's position. It then computes normals, flattens positions, normals, texture
 * coordinates and triangles into arrays, and widens the texture to opaque RGBA. Finally it lights,
 * places and turns the model, draws it, and reads the frame back without alpha.
 */
#include "head_render.h"

#include <cstdint>

#include "renderer.h"
#include "widget_lighting.h"

namespace facepack {

namespace {

// The application's lights, over the widget's own lighting defaults.
const float kLightAmbient[] = {1.0f, 1.0f, 1.0f};
const float kLightPositions[3][4] = {
    {50, 50, 50, 0}, {50, -50, 50, 0}, {-50, 50, 50, 0}};
const float kClear[] = {0.011765f, 0.541176f, 0.803922f};

}  // namespace

Picture RenderHead(const Topology &topology, const std::vector<Vec3> &positions,
                   const Picture &texture, int size, double turnDegrees, const std::string &name) {
    using namespace frustum;
    // The merge's seam twins: same place, texture at u = 1.
    const Topology merged = WithSeamTwins(topology);
    // Only the first min(vertexCount, positions.size()) points are copied; the rest, twins
    // included, start at the origin until set below.
    std::vector<Vec3> points(merged.vertexCount, Vec3{0, 0, 0});
    for (int k = 0; k < merged.vertexCount && k < static_cast<int>(positions.size()); k++) {
        points[k] = positions[k];
    }
    std::vector<std::pair<int, int>> twins;
    // Each twin is moved onto its vertex so the seam closes, and the pairs go to VertexNormals
    // with the points.
    for (const SeamTwin &twin : SeamTwins(topology)) {
        points[twin.twin] = points[twin.vertex];
        twins.push_back({twin.vertex, twin.twin});
    }
    const std::vector<Vec3> normals = VertexNormals(merged, points, twins);

    std::vector<float> vertexArray, normalArray, texArray;
    for (int k = 0; k < merged.vertexCount; k++) {
        vertexArray.insert(vertexArray.end(), {static_cast<float>(points[k].x),
                                               static_cast<float>(points[k].y),
                                               static_cast<float>(points[k].z)});
        normalArray.insert(normalArray.end(), {static_cast<float>(normals[k].x),
                                               static_cast<float>(normals[k].y),
                                               static_cast<float>(normals[k].z)});
        texArray.insert(texArray.end(),
                        {static_cast<float>(merged.u[k]), static_cast<float>(merged.v[k])});
    }
    std::vector<uint32_t> indices;
    for (const auto &t : merged.triangles) {
        for (int corner : t) indices.push_back(static_cast<uint32_t>(corner));
    }
    // The texture holds 3 bytes a pixel; pixel k's bytes 3k..3k+2 go to 4k..4k+2 here, with alpha
    // 255 at 4k+3.
    std::vector<uint8_t> rgba(static_cast<size_t>(texture.width) * texture.height * 4);
    for (size_t k = 0; k < static_cast<size_t>(texture.width) * texture.height; k++) {
        rgba[4 * k] = texture.rgb[3 * k];
        rgba[4 * k + 1] = texture.rgb[3 * k + 1];
        rgba[4 * k + 2] = texture.rgb[3 * k + 2];
        rgba[4 * k + 3] = 255;
    }

    Renderer renderer(size, size);
    SetUpWidgetLighting(renderer);
    for (int light = 0; light < kLightCount; light++) {
        renderer.Light(light, LightParameter::Position, kLightPositions[light], 4);
        renderer.Light(light, LightParameter::Ambient, kLightAmbient, 3);
        renderer.Enable(static_cast<Capability>(static_cast<int>(Capability::Light0) + light), true);
    }
    renderer.Enable(Capability::CullFace, true);
    renderer.Enable(Capability::Lighting, true);
    renderer.Enable(Capability::DepthTest, true);
    renderer.ClearColor(kClear[0], kClear[1], kClear[2], 1);
    renderer.Clear(true, true);
    renderer.SetMatrixMode(MatrixMode::Projection);
    renderer.LoadIdentity();
    // The view is a 0.8-unit square centred on the origin, the same square that Project in
    // head_pictures.cpp maps onto size pixels.
    renderer.Ortho(-0.4, 0.4, -0.4, 0.4, -4, 4);
    renderer.SetMatrixMode(MatrixMode::ModelView);
    renderer.LoadIdentity();
    // Vertices take these steps last to first: x shifts by -0.2, a 90-degree turn about z makes
    // screen x = -p.y and screen y = p.x - 0.2, then the drag turns about screen y. A point with x
    // = 0.6 and y = 0 at turn 0 lands at screen (0, 0.4), the top edge, as Project's (0.6 - p.x) /
    // 0.8 gives row 0.
    renderer.Rotate(-turnDegrees, 0, 1, 0);  // the drag turn, in screen axes
    renderer.Rotate(90, 0, 0, 1);
    renderer.Translate(-0.2, 0, 0);
    renderer.Enable(Capability::Texture2D, true);
    renderer.TexImage(texture.width, texture.height, rgba.data());
    renderer.TexWrap(TextureWrap::Repeat, TextureWrap::Repeat);
    renderer.VertexPointer(vertexArray.data(), vertexArray.size());
    renderer.NormalPointer(normalArray.data(), normalArray.size());
    renderer.TexCoordPointer(texArray.data(), texArray.size());
    renderer.EnableClientState(ClientArray::Vertex, true);
    renderer.EnableClientState(ClientArray::Normal, true);
    renderer.EnableClientState(ClientArray::TexCoord, true);
    renderer.DrawElements(Primitive::Triangles, indices.data(), indices.size());

    Picture picture;
    picture.name = name;
    picture.width = picture.height = size;
    std::vector<uint8_t> frame(static_cast<size_t>(size) * size * 4);
    // The frame comes back with 4 bytes a pixel; the loop below keeps the first three of each.
    renderer.ReadPixels(0, 0, size, size, frame.data());
    picture.rgb.resize(static_cast<size_t>(size) * size * 3);
    for (size_t k = 0; k < static_cast<size_t>(size) * size; k++) {
        picture.rgb[3 * k] = frame[4 * k];
        picture.rgb[3 * k + 1] = frame[4 * k + 1];
        picture.rgb[3 * k + 2] = frame[4 * k + 2];
    }
    return picture;
}

}  // namespace facepack
