// Projection of the relaxed head onto the face: a ray from the centre
// through each head vertex is cast against every face triangle, and the
// vertex lands on one of the hits, taking the face's texture coordinate
// there. Diagnostic lines, one or more per vertex, go to a stream of the
// caller's. Coordinates are relative to the centre. Tcl-free.
#ifndef VELK_WRAPFACE_PROJECTION_KERNEL_H
#define VELK_WRAPFACE_PROJECTION_KERNEL_H

#include <cstdint>
#include <cstdio>
#include <vector>

namespace velk {

// The face's extent, always including the centre.
struct FaceBox {
    float min[3];
    float max[3];
};

FaceBox MeasureFaceBox(const float *vertices, int vertexCount);

// A face triangle ready for ray casting: its plane is n . X + d = 0, with
// n = e1 x e2 not normalised, and `dominant` is the axis (0 x, 1 y, 2 z)
// along which n is largest, dropped when solving in the plane.
struct FaceTriangle {
    int32_t corner[3];
    float v0[3], v1[3], v2[3];
    float e1[3], e2[3];
    float n[3];
    float d;
    int dominant;
};

// Every index in `triangles` must name one of `vertices`.
std::vector<FaceTriangle> BuildFaceTriangles(const float *vertices, const int32_t *triangles,
                                             int triangleCount);

constexpr int maxRayHits = 64;

// One point where a ray meets the face: at s times the ray's direction.
struct RayHit {
    float s;
    float position[3];
    float texcoord[2];
};

struct HitList {
    RayHit hits[maxRayHits];
    int count = 0;
    int best = 0;  // the hit of largest s, the first of equals
};

// Casts the ray from the centre along `direction` (head vertex `vertex`
// relative to the centre) against every triangle in order, and collects
// the hits inside the face box, at most maxRayHits of them.
void CastRay(int vertex, const float direction[3], const std::vector<FaceTriangle> &triangles,
             const float *faceTexcoords, const FaceBox &box, HitList *hits, FILE *log);

// Where a head vertex lands and the texture coordinate it takes there.
struct Landing {
    float position[3];
    float texcoord[2];
};

// A vertex whose ray meets nothing stays where it is, with the texture
// coordinate (-100, -100).
constexpr float missedTexcoord = -100.0f;

// Chooses among the hits of the ray through `position`: the farthest
// along the ray, except that of three hits in front of the centre the
// third is taken when the vertex lies more than 45 degrees off the z axis
// in the y-z plane. Sorts the hits, farthest first, when there are three
// or more.
Landing ChooseLanding(int vertex, const float position[3], HitList *hits, FILE *log);

}  // namespace velk

#endif
