// Face-to-head wrapping: fits a head mesh onto a face mesh that comes with
// matching landmarks. The head's landmark vertices are pulled onto the
// face's landmarks while the rest of the head follows elastically, then
// every head vertex used by a triangle is projected along the ray from a
// centre point onto the face, taking the face's texture coordinate there.
//
// The work is done on copies of the packed arrays taken relative to the
// centre; only the head's projected vertices and their texture
// coordinates are written back, so an unused vertex, the landmarks and
// the face keep their values bit for bit, a failure writes nothing, and
// arrays passed in more than one place are read as they were.
// Tcl-free.
#ifndef VELK_WRAPFACE_KERNEL_H
#define VELK_WRAPFACE_KERNEL_H

#include <cstdint>
#include <cstdio>
#include <vector>

namespace velk {

// Byte sizes of the elements of a mesh group's packed arrays.
constexpr int wrapPointBytes = 12;     // x y z floats
constexpr int wrapTriangleBytes = 12;  // three int vertex indices
constexpr int wrapVertexBytes = 12;    // x y z floats
constexpr int wrapTexcoordBytes = 8;   // u v floats

// A mesh group as packed arrays, in the machine's byte order with no
// alignment promise. The texture coordinates are one pair per vertex.
struct PackedMeshGroup {
    const unsigned char *points;
    int pointCount;
    const unsigned char *triangles;
    int triangleCount;
    const unsigned char *vertices;
    const unsigned char *texcoords;
    int vertexCount;
};

// The first triangle corner of the group whose vertex index is not in
// 0 .. vertexCount - 1, as triangle * 3 + corner, or -1 when all are.
int64_t FindBadVertexIndex(const PackedMeshGroup &group);

// A mesh group's working copy, coordinates relative to the centre.
struct WrapMesh {
    std::vector<float> points;
    std::vector<int32_t> triangles;
    std::vector<float> vertices;
    std::vector<float> texcoords;

    int PointCount() const { return static_cast<int>(points.size() / 3); }
    int TriangleCount() const { return static_cast<int>(triangles.size() / 3); }
    int VertexCount() const { return static_cast<int>(vertices.size() / 3); }
};

// The centre is held in single precision, as the arrays are.
struct WrapCentre {
    float x, y, z;
};

// Copies the group, shifting points and vertices by -centre. The group's
// vertex indices must have passed FindBadVertexIndex. May throw
// std::bad_alloc.
WrapMesh CentredCopy(const PackedMeshGroup &group, const WrapCentre &centre);

enum class WrapOutcome {
    wrapped,
    landmarkUnplaced,  // a head landmark has no head vertex used by a triangle near it
    lineSearchFailed,  // a line search of the relaxation did not converge
};

// Relaxes and projects the head (which has as many landmarks as the face)
// in place: its vertices and texture coordinates hold the results for the
// vertices flagged in *projected. Diagnostic lines go to `log`. May throw
// std::bad_alloc.
WrapOutcome WrapFace(WrapMesh *head, const WrapMesh &face, std::vector<char> *projected, FILE *log);

// Writes the flagged vertices back, shifted by +centre, with their texture
// coordinates, into the packed arrays they came from.
void StoreProjected(const WrapMesh &head, const std::vector<char> &projected,
                    const WrapCentre &centre, unsigned char *vertices, unsigned char *texcoords);

}  // namespace velk

#endif
