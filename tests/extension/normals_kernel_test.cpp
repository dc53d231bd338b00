#include "normals_kernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Vec {
    float x, y, z;
};

template <typename T>
std::vector<unsigned char> Pack(const std::vector<T> &values) {
    std::vector<unsigned char> bytes(values.size() * sizeof(T));
    if (!values.empty()) std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

// A mesh as the scripts pack it, and the normals computed for it.
struct Mesh {
    std::vector<unsigned char> polygons, vertices, duplicates;
    bool withDuplicates = false;

    Mesh(const std::vector<int32_t> &corners, const std::vector<Vec> &points)
        : polygons(Pack(corners)), vertices(Pack(points)) {}

    Mesh &Twins(const std::vector<int32_t> &pairs) {
        duplicates = Pack(pairs);
        withDuplicates = true;
        return *this;
    }

    velk::NormalsArrays Arrays() const {
        return {polygons.data(),  polygons.size(), vertices.data(),
                vertices.size(),  vertices.size(), withDuplicates ? duplicates.data() : nullptr,
                duplicates.size()};
    }

    std::vector<Vec> Normals() const {
        const velk::NormalsArrays arrays = Arrays();
        EXPECT_EQ(velk::CheckNormalsArrays(arrays), nullptr);
        std::vector<Vec> normals(vertices.size() / 12, Vec{9, 9, 9});
        velk::ComputeNormals(arrays, reinterpret_cast<unsigned char *>(normals.data()));
        return normals;
    }
};

void ExpectNormal(const Vec &got, double x, double y, double z) {
    const double length = std::sqrt(x * x + y * y + z * z);
    EXPECT_FLOAT_EQ(got.x, x / length);
    EXPECT_FLOAT_EQ(got.y, y / length);
    EXPECT_FLOAT_EQ(got.z, z / length);
}

// One right triangle in the xy plane and a vertex that no triangle uses.
const std::vector<Vec> flatPoints = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}};

TEST(Normals, OneTriangleAndALoneVertex) {
    const std::vector<Vec> normals = Mesh({0, 1, 2}, flatPoints).Normals();
    for (int v = 0; v < 3; v++)
        ExpectNormal(normals[v], 0, 0, 1);
    ExpectNormal(normals[3], 0, 0, 1);
    // The winding as stored sets the orientation.
    ExpectNormal(Mesh({0, 2, 1}, flatPoints).Normals()[0], 0, 0, -1);
    // A degenerate triangle adds nothing: its vertices get (0, 0, 1) too.
    ExpectNormal(Mesh({0, 1, 1}, {{0, 0, 0}, {1, 0, 0}}).Normals()[0], 0, 0, 1);
}

// Vertex 0 is shared by a triangle of area 2 facing +z and one of area 1/2
// facing +y: its normal is their unnormalised sum, (0, 1, 4) normalised.
TEST(Normals, LargerTrianglesWeighMore) {
    const Mesh mesh({0, 1, 2, 0, 3, 4}, {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 1}, {1, 0, 0}});
    const std::vector<Vec> normals = mesh.Normals();
    ExpectNormal(normals[0], 0, 1, 4);
    ExpectNormal(normals[1], 0, 0, 1);
    ExpectNormal(normals[3], 0, 1, 0);
}

// Twins share their triangles' normals, whichever of the two a triangle
// uses; a twin that no triangle uses takes its partner's normal.
TEST(Normals, TwinsShareOneNormal) {
    std::vector<Vec> points(8, Vec{0, 0, 0});
    points[1] = {2, 0, 0};
    points[2] = {0, 2, 0};
    points[4] = {0, 0, 1};
    points[5] = {1, 0, 0};
    points[7] = points[3];
    // Triangle (3, 1, 2) faces +z, (0, 4, 5) faces +y; 3 and 7 are twins.
    const std::vector<int32_t> corners = {3, 1, 2, 0, 4, 5};
    const std::vector<Vec> plain = Mesh(corners, points).Normals();
    ExpectNormal(plain[7], 0, 0, 1);  // unused without its twin

    const std::vector<Vec> shared = Mesh(corners, points).Twins({3, 7}).Normals();
    ExpectNormal(shared[3], 0, 0, 1);
    ExpectNormal(shared[7], 0, 0, 1);

    // Now 7 has a triangle of its own, facing +y: both get the sum.
    const std::vector<Vec> both = Mesh({3, 1, 2, 7, 4, 5}, points).Twins({3, 7}).Normals();
    ExpectNormal(both[3], 0, 1, 4);
    ExpectNormal(both[7], 0, 1, 4);
    ExpectNormal(both[1], 0, 0, 1);  // only 3 and 7 share
}

// The pairs are read in order and a later pair naming a vertex replaces an
// earlier one: after {1 2} and {1 3}, 1's twin is 3 while 2's stays 1.
TEST(Normals, LaterPairsWin) {
    const std::vector<Vec> points = {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 0, 0},
                                     {0, 1, 0}, {0, 0, 1}, {1, 0, 1}};
    // (0, 1, 4) faces +z, (2, 5, 6) faces +y.
    const std::vector<Vec> normals = Mesh({0, 1, 4, 2, 5, 6}, points).Twins({1, 2, 1, 3}).Normals();
    ExpectNormal(normals[1], 0, 1, 1);  // its own triangle and 2's
    ExpectNormal(normals[2], 0, 1, 0);  // not 1's: 1 is now 3's twin
    ExpectNormal(normals[3], 0, 0, 1);  // 1's triangle
}

// A duplicates array of 4 bytes holds half a pair, which is ignored.
TEST(Normals, FourByteDuplicatesNameNoPair) {
    const std::vector<Vec> points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}};
    Mesh mesh({0, 1, 2}, points);
    mesh.Twins({3});
    const std::vector<Vec> normals = mesh.Normals();
    ExpectNormal(normals[0], 0, 0, 1);
    ExpectNormal(normals[3], 0, 0, 1);
}

// The normals may be the very bytes of the vertices: every vertex is read
// before the first normal is written.
TEST(Normals, NormalsMayOverwriteTheirInputs) {
    const Mesh mesh({0, 1, 2, 0, 3, 4}, {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 1}, {1, 0, 0}});
    const std::vector<Vec> expected = mesh.Normals();
    std::vector<unsigned char> shared = mesh.vertices;
    velk::NormalsArrays arrays = mesh.Arrays();
    arrays.vertices = shared.data();
    velk::ComputeNormals(arrays, shared.data());
    EXPECT_EQ(shared, Pack(expected));

    // Polygons as normals too: 12-byte triangles and 12-byte normals, one each.
    std::vector<unsigned char> both = Pack(std::vector<int32_t>{0, 0, 0});
    velk::NormalsArrays same = {both.data(), 12, mesh.vertices.data(), 12, 12, nullptr, 0};
    ASSERT_EQ(velk::CheckNormalsArrays(same), nullptr);
    velk::ComputeNormals(same, both.data());
    EXPECT_EQ(both, Pack(std::vector<Vec>{{0, 0, 1}}));
}

TEST(Normals, RefusesArraysThatMakeNoMesh) {
    // Vertices and normals of 48 bytes (four vertices) unless a case says
    // otherwise; duplicates of -1 bytes are none given.
    struct Case {
        const char *name;
        size_t polygonBytes, vertexBytes, normalBytes;
        std::vector<int32_t> corners, twins;
        int duplicateBytes;
        const char *message;
    } cases[] = {
        {"polygons 11 bytes",
         11,
         48,
         48,
         {0, 1, 2},
         {},
         -1,
         "polygons size isn't a multiple of 12 bytes"},
        {"vertices 13 bytes",
         12,
         13,
         13,
         {0, 0, 0},
         {},
         -1,
         "vertices size isn't a multiple of 12 bytes"},
        {"normals 20 bytes",
         12,
         48,
         20,
         {0, 1, 2},
         {},
         -1,
         "normals size isn't a multiple of 12 bytes"},
        {"fewer normals", 12, 48, 36, {0, 1, 2}, {}, -1, "normals and vertices differ in count"},
        {"odd duplicates",
         12,
         48,
         48,
         {0, 1, 2},
         {0, 1},
         7,
         "duplicates size isn't a multiple of 2 bytes"},
        {"index past the last vertex",
         12,
         48,
         48,
         {0, 4, 2},
         {},
         -1,
         "vertex index out of range in polygons"},
        {"negative index", 12, 48, 48, {0, 1, -1}, {}, -1, "vertex index out of range in polygons"},
        {"no vertices at all",
         12,
         0,
         0,
         {0, 0, 0},
         {},
         -1,
         "vertex index out of range in polygons"},
        {"twin past the last vertex",
         12,
         48,
         48,
         {0, 1, 2},
         {3, 4},
         8,
         "vertex index out of range in duplicates"},
        {"negative twin",
         12,
         48,
         48,
         {0, 1, 2},
         {1, 2, -1, 2},
         16,
         "vertex index out of range in duplicates"},
        // An index in a remainder shorter than a pair is never read.
        {"index in half a pair", 12, 48, 48, {0, 1, 2}, {0, 1, 999}, 12, nullptr},
        {"empty mesh", 0, 0, 0, {}, {}, 0, nullptr},
    };
    for (const Case &c : cases) {
        std::vector<unsigned char> corners = Pack(c.corners), twins = Pack(c.twins);
        std::vector<unsigned char> vertices(c.vertexBytes);
        twins.resize(c.duplicateBytes < 0 ? 0 : c.duplicateBytes);
        const velk::NormalsArrays arrays = {
            corners.data(), c.polygonBytes, vertices.data(),
            c.vertexBytes,  c.normalBytes,  c.duplicateBytes < 0 ? nullptr : twins.data(),
            twins.size()};
        const char *message = velk::CheckNormalsArrays(arrays);
        if (c.message == nullptr) {
            EXPECT_EQ(message, nullptr) << c.name;
        } else {
            EXPECT_STREQ(message, c.message) << c.name;
        }
    }
}

}  // namespace
