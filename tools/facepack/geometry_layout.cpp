// The head topology: where each vertex number sits on the head, given as
// its texture position, and the triangles between them.
//
// Every vertex is placed in texture pixels of the head's left half: d is
// the distance from the front column (0 = front centre line, 64 = back
// seam) and r the row (2 = crown, 128 = neck cut). The deformation's sets
// fix which numbers may go where:
//   0, 135-137, 162-171, 293, 296-299, 600s   static: forehead, scalp
//   128-134, 138-161, 172-222, 288-292 + 295 eye area, brow, lids, pupil
//   1-40, 667-670                            chin, jaw, under the jaw
//   44-73, 287                               lips and mouth corners
//                                            (41-43 unused: the chin pad
//                                            meets the lower lip)
//   71-100, 109, 110                         nose
//   102-123                                  cheeks
//   108-125, 223-286                         only chin-to-eye scaling:
//                                            side, back, ears, neck
// Everything below the eye line (row 67, level at the height of vertex
// 128) carries a chin-to-eye number, so that scaling stretches the whole
// lower head without shear; everything above it is static or eye area.
//
// The left half is triangulated once in texture space (a constrained
// Delaunay triangulation, so the chart is the texture and no triangle
// folds in it) and mirrored; a fan closes the neck.
#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "geometry.h"

namespace facepack {

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<int, Kernel>;
using FaceBase = CGAL::Constrained_triangulation_face_base_2<Kernel>;
using Tds = CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>;
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, Tds, CGAL::Exact_predicates_tag>;

Topology MakeTopology() {
    const std::vector<Site> &sites = LayoutSites();
    Topology topology;
    int highest = 0;
    for (const Site &site : sites) {
        highest = std::max(highest, site.centre ? site.number : MirrorPartner(site.number));
        highest = std::max(highest, site.number);
    }
    topology.vertexCount = highest + 1;
    topology.used.assign(topology.vertexCount, false);
    topology.u.assign(topology.vertexCount, 0.0);
    topology.v.assign(topology.vertexCount, 0.0);

    // Texture coordinates: the left half at columns 64 + d, its mirror at
    // 64 - d; back seam vertices (d = 64) at u = 0.
    for (const Site &site : sites) {
        // The neck cut's row 128 would be v = 1, which a repeating texture
        // wraps to row 0 at the crown: it takes the texture's last row.
        const double row = std::min(site.r, 127.5) / 128.0;
        double u = (64.0 + site.d) / 128.0;
        if (site.centre) u = site.d > 32 ? 0.0 : 0.5;
        topology.used[site.number] = true;
        topology.u[site.number] = u;
        topology.v[site.number] = row;
        if (!site.centre) {
            const int partner = MirrorPartner(site.number);
            topology.used[partner] = true;
            topology.u[partner] = (64.0 - site.d) / 128.0;
            topology.v[partner] = row;
        }
    }

    // Constrained Delaunay triangulation of the left half in (d, r).
    Cdt cdt;
    std::map<int, Cdt::Vertex_handle> handles;
    for (const Site &site : sites) {
        if (site.number == kNeckCapVertex) continue;
        Cdt::Vertex_handle handle = cdt.insert(Kernel::Point_2(site.d, -site.r));
        handle->info() = site.number;
        handles[site.number] = handle;
    }
    for (const std::vector<int> &line : LayoutConstraints()) {
        for (size_t k = 0; k + 1 < line.size(); k++) {
            cdt.insert_constraint(handles.at(line[k]), handles.at(line[k + 1]));
        }
    }
    for (auto face = cdt.finite_faces_begin(); face != cdt.finite_faces_end(); ++face) {
        // CGAL faces are counter-clockwise in (d, -r): seen from outside
        // the left half (from -y), d runs backwards to the viewer's right
        // and -r up, so that is counter-clockwise seen from outside.
        std::array<int, 3> left = {face->vertex(0)->info(), face->vertex(1)->info(),
                                   face->vertex(2)->info()};
        topology.triangles.push_back(left);
    }
    // The right half: mirrored numbers, reversed winding.
    const size_t leftCount = topology.triangles.size();
    for (size_t k = 0; k < leftCount; k++) {
        const std::array<int, 3> &t = topology.triangles[k];
        auto mirror = [&](int v) { return OnCentreLine(topology, v) ? v : MirrorPartner(v); };
        topology.triangles.push_back({mirror(t[0]), mirror(t[2]), mirror(t[1])});
    }
    // The neck cap: a fan from the centre of the cut to the bottom ring,
    // going round the front, the left side, the back and the right side.
    std::vector<int> ring = NeckBottomRing();  // front centre .. back centre, left half
    std::vector<int> loop = ring;
    for (size_t k = ring.size() - 2; k >= 1; k--) loop.push_back(MirrorPartner(ring[k]));
    for (size_t k = 0; k < loop.size(); k++) {
        const int a = loop[k], b = loop[(k + 1) % loop.size()];
        // Seen from below the left half runs front to back to the
        // viewer's left, so the cap turns the other way round.
        topology.triangles.push_back({kNeckCapVertex, b, a});
    }
    return topology;
}

}  // namespace

int MirrorPartner(int vertex) {
    if (vertex < 300) return vertex + 300;
    if (vertex < 600) return vertex - 300;
    if (vertex < 700) return vertex + 100;
    if (vertex < 800) return vertex - 100;
    return vertex;
}

bool OnCentreLine(const Topology &topology, int vertex) {
    if (!((vertex >= 0 && vertex < 300) || (vertex >= 600 && vertex < 700))) return false;
    const int partner = MirrorPartner(vertex);
    return partner >= topology.vertexCount || !topology.used[partner];
}

const Topology &HeadTopology() {
    static const Topology topology = MakeTopology();
    return topology;
}

std::vector<SeamTwin> SeamTwins(const Topology &topology) {
    std::vector<SeamTwin> twins;
    for (int v = 0; v < topology.vertexCount; v++) {
        if (!topology.used[v] || !OnCentreLine(topology, v) || topology.u[v] != 0.0) continue;
        SeamTwin twin{v, MirrorPartner(v), {}};
        for (size_t k = 0; k < topology.triangles.size(); k++) {
            const std::array<int, 3> &t = topology.triangles[k];
            if (t[0] != v && t[1] != v && t[2] != v) continue;
            for (int corner : t) {
                if (topology.u[corner] > 0.5) {
                    twin.triangles.push_back(static_cast<int>(k));
                    break;
                }
            }
        }
        twins.push_back(twin);
    }
    return twins;
}

Topology WithSeamTwins(const Topology &topology) {
    Topology merged = topology;
    for (const SeamTwin &twin : SeamTwins(topology)) {
        if (twin.twin >= merged.vertexCount) {
            merged.vertexCount = twin.twin + 1;
            merged.used.resize(merged.vertexCount, false);
            merged.u.resize(merged.vertexCount, 0.0);
            merged.v.resize(merged.vertexCount, 0.0);
        }
        merged.used[twin.twin] = true;
        merged.u[twin.twin] = 1.0;
        merged.v[twin.twin] = topology.v[twin.vertex];
        for (int k : twin.triangles) {
            for (int &corner : merged.triangles[k]) {
                if (corner == twin.vertex) corner = twin.twin;
            }
        }
    }
    return merged;
}

}  // namespace facepack
