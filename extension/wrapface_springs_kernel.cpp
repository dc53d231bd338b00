/*
 * Builds the head's spring net and relaxes it. AddEdgeSprings must run before AnchorLandmarks,
 * which considers only vertices that already have springs. RelaxSprings then repeats a pull
 * direction, a line search over SpringEnergy and a step. Springs hold pointers into the head's
 * vertex array and the face's landmarks, so moving a vertex in place also moves the other end of
 * every spring aimed at it.
 */
#include "wrapface_springs_kernel.h"

#include <cmath>

#include "wrapface_linesearch_kernel.h"

namespace velk {

namespace {

const float *VertexAt(const float *vertices, int32_t index) {
    return vertices + 3 * static_cast<size_t>(index);
}

float Distance(const float *p, const float *q) {
    const float dx = p[0] - q[0], dy = p[1] - q[1], dz = p[2] - q[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void AddSpring(SpringNet *net, int vertex, const float *other, float weight, float restLength) {
    int &first = net->first[static_cast<size_t>(vertex)];
    net->springs.push_back(Spring{other, weight, restLength, first});
    // The new spring goes to the head of the vertex's list, its next being the former first.
    first = static_cast<int>(net->springs.size() - 1);
}

// Adds the edge spring from `vertex` to `other` unless one is there.
void AddEdgeSpring(SpringNet *net, int vertex, const float *other, float restLength) {
    // Vertices are told apart by their address in the array, so an edge shared by two triangles
    // gets one spring each way; the scan is as long as the vertex's list.
    for (int k = net->first[static_cast<size_t>(vertex)]; k >= 0; k = net->springs[k].next) {
        if (net->springs[k].other == other) return;
    }
    AddSpring(net, vertex, other, edgeSpringWeight, restLength);
}

// Per vertex with springs: the sum over its springs of 2 w (Q - P).
void PullDirections(const SpringNet &net, const float *vertices, float *directions) {
    const int vertexCount = static_cast<int>(net.first.size());
    for (int j = 0; j < vertexCount; j++) {
        const float *p = VertexAt(vertices, j);
        float *g = directions + 3 * static_cast<size_t>(j);
        g[0] = g[1] = g[2] = 0.0f;
        for (int k = net.first[j]; k >= 0; k = net.springs[k].next) {
            const Spring &spring = net.springs[k];
            for (int axis = 0; axis < 3; axis++) {
                g[axis] += 2.0f * spring.weight * (spring.other[axis] - p[axis]);
            }
        }
    }
}

}  // namespace

void AddEdgeSprings(SpringNet *net, const float *vertices, const int32_t *triangles,
                    int triangleCount) {
    for (int t = 0; t < triangleCount; t++) {
        const int32_t *corner = triangles + 3 * static_cast<size_t>(t);
        const float *p0 = VertexAt(vertices, corner[0]);
        const float *p1 = VertexAt(vertices, corner[1]);
        const float *p2 = VertexAt(vertices, corner[2]);
        // Rest lengths come from the positions when the net is built, so an unrelaxed head has
        // every edge spring at rest.
        const float d01 = Distance(p1, p0), d12 = Distance(p2, p1), d20 = Distance(p0, p2);
        AddEdgeSpring(net, corner[0], p1, d01);
        AddEdgeSpring(net, corner[1], p0, d01);
        AddEdgeSpring(net, corner[1], p2, d12);
        AddEdgeSpring(net, corner[2], p1, d12);
        AddEdgeSpring(net, corner[2], p0, d20);
        AddEdgeSpring(net, corner[0], p2, d20);
    }
}

bool AnchorLandmarks(SpringNet *net, const float *vertices, const float *headPoints,
                     const float *facePoints, int pointCount) {
    const int vertexCount = static_cast<int>(net->first.size());
    // All anchors are found before any spring is added, so a failure leaves the net unchanged; two
    // landmarks may share an anchor vertex, which then gets both landmark springs.
    std::vector<int> anchor(static_cast<size_t>(pointCount), -1);
    for (int k = 0; k < pointCount; k++) {
        const float *point = headPoints + 3 * static_cast<size_t>(k);
        float best = 1e6f;
        for (int j = 0; j < vertexCount; j++) {
            if (!net->HasSprings(j)) continue;
            const float *p = VertexAt(vertices, j);
            const float dx = p[0] - point[0], dy = p[1] - point[1], dz = p[2] - point[2];
            const float squared = dx * dx + dy * dy + dz * dz;
            if (squared < best) {
                best = squared;
                anchor[k] = j;
            }
        }
        if (anchor[k] < 0) return false;
    }
    for (int k = 0; k < pointCount; k++) {
        AddSpring(net, anchor[k], facePoints + 3 * static_cast<size_t>(k), landmarkSpringWeight,
                  0.0f);
    }
    return true;
}

float SpringEnergy(const SpringNet &net, const float *vertices, const float *directions,
                   float factor) {
    const int vertexCount = static_cast<int>(net.first.size());
    float energy = 0.0f;
    for (int j = 0; j < vertexCount; j++) {
        if (!net.HasSprings(j)) continue;
        const float *p = VertexAt(vertices, j);
        const float *g = directions + 3 * static_cast<size_t>(j);
        const float moved[3] = {p[0] + factor * g[0], p[1] + factor * g[1], p[2] + factor * g[2]};
        // Only vertex j moves in the trial while its springs' other ends stay put, so each edge is
        // counted once from each end.
        for (int k = net.first[j]; k >= 0; k = net.springs[k].next) {
            const Spring &spring = net.springs[k];
            const float stretch = Distance(moved, spring.other) - spring.restLength;
            energy += spring.weight * (stretch * stretch);
        }
    }
    return energy;
}

bool RelaxSprings(const SpringNet &net, float *vertices) {
    const int vertexCount = static_cast<int>(net.first.size());
    std::vector<float> directions(3 * static_cast<size_t>(vertexCount));
    // The lambda reads directions by reference, so once PullDirections refills it the line search
    // sees the new pass's directions.
    const LineFunction energy = [&](float factor) {
        return SpringEnergy(net, vertices, directions.data(), factor);
    };
    for (int pass = 0; pass < relaxationPassLimit; pass++) {
        PullDirections(net, vertices, directions.data());
        float factor;
        // Bracketing starts from factors 0 and 0.1 and may end at a negative factor. For a vertex
        // whose only spring is a landmark spring of weight 100 one unit away, the pull is 200 and
        // the energy 100 (200 f - 1)^2 is least at f = 0.005, which puts the vertex on the
        // landmark.
        if (!BrentMinimum(energy, BracketMinimum(energy, 0.0f, 0.1f), 1e-6f, &factor)) {
            return false;
        }
        for (int j = 0; j < vertexCount; j++) {
            if (!net.HasSprings(j)) continue;
            float *p = vertices + 3 * static_cast<size_t>(j);
            const float *g = directions.data() + 3 * static_cast<size_t>(j);
            for (int axis = 0; axis < 3; axis++)
                p[axis] += factor * g[axis];
        }
        if (factor == 0.0f) break;
    }
    return true;
}

}  // namespace velk
