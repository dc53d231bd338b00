// The elastic head of face-to-head wrapping: springs along the head's
// triangle edges keep its shape, stiffer springs pull its landmark
// vertices onto the face's landmarks, and a relaxation of repeated line
// searches lets the whole head follow. Tcl-free.
#ifndef VELK_WRAPFACE_SPRINGS_KERNEL_H
#define VELK_WRAPFACE_SPRINGS_KERNEL_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velk {

constexpr float edgeSpringWeight = 20.0f;
constexpr float landmarkSpringWeight = 100.0f;

// A spring from a head vertex to `other`, a point read at its current
// value whenever the spring is used: another head vertex's position or a
// face landmark.
struct Spring {
    const float *other;
    float weight;
    float restLength;
    int next;  // the next spring of the same vertex, or -1
};

// Each head vertex's springs as a singly linked list, the newest first.
// A vertex with no springs is used by no head triangle: it is neither
// moved nor projected.
struct SpringNet {
    std::vector<int> first;  // per vertex: its newest spring, or -1
    std::vector<Spring> springs;

    explicit SpringNet(int vertexCount) : first(static_cast<size_t>(vertexCount), -1) {}
    bool HasSprings(int vertex) const { return first[static_cast<size_t>(vertex)] >= 0; }
};

// Ties the ends of every edge of every triangle together in both
// directions, at the edge's present length, once per pair of vertices.
// `vertices` holds x y z per vertex and must stay in place while the net
// is used; every index in `triangles` must name one of its vertices.
void AddEdgeSprings(SpringNet *net, const float *vertices, const int32_t *triangles,
                    int triangleCount);

// Anchors each head landmark k: its nearest vertex with springs (strictly
// nearest, the lowest index on a tie, within a squared distance of 1e6)
// gets a spring of rest length 0 to face landmark k. Returns false, adding
// nothing, when some landmark has no such vertex. `facePoints` must stay
// in place while the net is used.
bool AnchorLandmarks(SpringNet *net, const float *vertices, const float *headPoints,
                     const float *facePoints, int pointCount);

// The relaxation's passes stop at this many even if not settled.
constexpr int relaxationPassLimit = 500;

// Moves the vertices with springs to lower the springs' energy: each pass
// steps every vertex along its pull towards its springs' other ends, by
// the one factor that a line search finds best for all, and the passes end
// when that factor is exactly 0. Returns false when a line search did not
// converge; the vertices then hold the passes done until then.
bool RelaxSprings(const SpringNet &net, float *vertices);

// The energy of a trial step of every vertex with springs by
// factor * direction (3 floats per vertex), the springs' other ends held
// where they are now.
float SpringEnergy(const SpringNet &net, const float *vertices, const float *directions,
                   float factor);

}  // namespace velk

#endif
