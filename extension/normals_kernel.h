// Vertex normals of a triangle mesh held in packed arrays: each vertex gets
// the normalised sum of the unnormalised normals of the triangles that use
// it, so larger triangles weigh more, and seam twins (two vertices at one
// position with different texture coordinates) share one normal. Plain
// memory only, no Tcl.
#ifndef VELK_NORMALS_KERNEL_H
#define VELK_NORMALS_KERNEL_H

#include <cstddef>

namespace velk {

// The arrays of one computation as byte arrays hold them (native order,
// no alignment needed):
//   polygons    three 4-byte vertex indices per triangle;
//   vertices    three floats (x, y, z) per vertex;
//   normals     three floats per vertex, as many as vertices; only its
//               length is read here;
//   duplicates  4-byte (a, b) pairs naming twins, or null for none; a
//               remainder shorter than a pair is ignored.
struct NormalsArrays {
    const unsigned char *polygons;
    size_t polygonBytes;
    const unsigned char *vertices;
    size_t vertexBytes;
    size_t normalBytes;
    const unsigned char *duplicates;
    size_t duplicateBytes;
};

// Null when the arrays make a mesh whose normals can be computed, else the
// message of the first fault, checking lengths first and then that every
// index of polygons and of the duplicate pairs names a vertex.
const char *CheckNormalsArrays(const NormalsArrays &arrays);

// Writes the normals of a mesh that passed CheckNormalsArrays into
// `normals` (normalBytes long). Every input is read before the first
// write, so `normals` may be the very bytes of another array. Arithmetic
// is in single precision. A vertex that no triangle (and no twin's
// triangle) turns gets (0, 0, 1). Allocates one working array of
// accumulated normals and the twin map; may throw std::bad_alloc.
void ComputeNormals(const NormalsArrays &arrays, unsigned char *normals);

}  // namespace velk

#endif
