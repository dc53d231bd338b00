// Meshes and textures shared by the renderer's tests and benchmark: a
// lumpy textured sphere of about 1500 triangles (a stand-in for a head)
// and a noise texture.
#ifndef FRUSTUM_TESTS_TEST_MESHES_H
#define FRUSTUM_TESTS_TEST_MESHES_H

#include <cmath>
#include <cstdint>
#include <vector>

namespace frustum_test {

struct Mesh {
    std::vector<float> vertices, normals, texCoords;  // 3, 3 and 2 per vertex
    std::vector<uint32_t> triangles;                  // counter-clockwise from outside
};

// A sphere of `slices` x `stacks` quads split into triangles, radius
// varied smoothly so that shading is uneven; texture coordinates run past
// [0, 1] so that repeat wrapping shows. 32 x 25 gives 1536 triangles.
inline Mesh LumpySphere(float radius, int slices = 32, int stacks = 25) {
    Mesh mesh;
    for (int i = 0; i <= stacks; ++i) {
        const float polar = static_cast<float>(M_PI) * i / stacks;
        for (int j = 0; j <= slices; ++j) {
            const float azimuth = 2.0f * static_cast<float>(M_PI) * j / slices;
            const float bump = 1.0f + 0.06f * std::sin(3 * azimuth) * std::sin(2 * polar);
            const float nx = std::sin(polar) * std::cos(azimuth);
            const float ny = std::sin(polar) * std::sin(azimuth);
            const float nz = std::cos(polar);
            mesh.vertices.insert(mesh.vertices.end(),
                                 {radius * bump * nx, radius * bump * ny, radius * bump * nz});
            mesh.normals.insert(mesh.normals.end(), {nx, ny, nz});
            mesh.texCoords.insert(mesh.texCoords.end(),
                                  {2.0f * j / slices - 0.5f, 1.5f * i / stacks});
        }
    }
    const uint32_t row = slices + 1;
    for (int i = 0; i < stacks; ++i) {
        for (int j = 0; j < slices; ++j) {
            const uint32_t a = i * row + j, b = a + 1, c = a + row, d = c + 1;
            if (i != 0) mesh.triangles.insert(mesh.triangles.end(), {a, c, b});
            if (i != stacks - 1) mesh.triangles.insert(mesh.triangles.end(), {b, c, d});
        }
    }
    return mesh;
}

// Deterministic RGBA noise with opaque alpha.
inline std::vector<uint8_t> NoiseTexture(int width, int height) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    uint32_t state = 12345;
    for (size_t i = 0; i < rgba.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        rgba[i] = (i % 4 == 3) ? 255 : static_cast<uint8_t>(96 + (state >> 25));
    }
    return rgba;
}

}  // namespace frustum_test

#endif
