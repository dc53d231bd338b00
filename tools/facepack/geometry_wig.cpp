// The wigs: one per hairstyle. A wig takes the head vertices whose texture
// position the style calls hair and lifts them off the scalp by the
// style's volume; the ring of skin vertices round them is its border, by
// which the program fits the wig onto each head. Vertices that a face
// parameter moves (eye area, brows, cheeks, jaw...) are never taken, so
// hair never follows a face slider; the texture paints the hair there.
//
// A wig is authored on the catalogue's first head of the style's sex and
// age, then thickened wherever the program's fit would leave it closer
// than kClearance to the scalp of any head.
#include <algorithm>
#include <cmath>
#include <utility>

#include "geometry.h"

namespace facepack {

namespace {

constexpr double kClearance = 0.005;  // model units between hair and scalp

Vec3 Add(const Vec3 &a, const Vec3 &b, double s) { return {a.x + s * b.x, a.y + s * b.y, a.z + s * b.z}; }
double Dot(const Vec3 &a, const Vec3 &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

const HeadEntry &ReferenceHead(const HairStyle &style) {
    for (const HeadEntry &head : Heads()) {
        if (head.sex == style.sex && head.age == style.age) return head;
    }
    return Heads().front();
}

// The catalogue's heads as designed, with their normals: every wig is
// thickened against all of them, so they are made once.
struct DesignedSurface {
    std::vector<Vec3> positions, normals;
};

const std::vector<DesignedSurface> &DesignedSurfaces() {
    static const std::vector<DesignedSurface> surfaces = [] {
        std::vector<DesignedSurface> made;
        for (const HeadEntry &head : Heads()) {
            std::vector<Vec3> positions = DesignedHead(head);
            std::vector<Vec3> normals = VertexNormals(HeadTopology(), positions);
            made.push_back({std::move(positions), std::move(normals)});
        }
        return made;
    }();
    return surfaces;
}

// Whether the style calls a vertex's texture position hair.
bool IsHair(const HairStyle &style, const Topology &t, int v) {
    return HairCoverage(style, 128 * t.u[v], 128 * t.v[v]) > 0.5;
}

}  // namespace

WigMesh BuildWig(const HairStyle &style) {
    const Topology &t = HeadTopology();
    const std::vector<bool> features = FeatureVertices();
    std::vector<char> role(t.vertexCount, 0);  // 1 hair, 2 border
    for (int v = 0; v < t.vertexCount; v++) {
        if (t.used[v] && !features[v] && IsHair(style, t, v)) role[v] = 1;
    }
    // Hair one step from the skin is thinner, so the hairline tapers.
    std::vector<char> edge(t.vertexCount, 0);
    for (const auto &tri : t.triangles) {
        for (int a : tri) {
            for (int b : tri) {
                if (role[a] == 1 && role[b] != 1) {
                    edge[a] = 1;
                    // Vertex 0 cannot be a border vertex: its negated
                    // index in the wig file would read as 0 again.
                    if (!features[b] && b != 0) role[b] = 2;
                }
            }
        }
    }

    const std::vector<Vec3> reference = DesignedHead(ReferenceHead(style));
    const std::vector<Vec3> normals = VertexNormals(t, reference);
    WigMesh wig;
    for (int v = 0; v < t.vertexCount; v++) {
        if (!role[v]) continue;
        wig.vertices.push_back(v);
        wig.border.push_back(role[v] == 2);
        Vec3 p = reference[v];
        if (role[v] == 1) {
            const double row = 128 * t.v[v];
            double lift = style.volume * (edge[v] ? 0.6 : 1.0);
            if (style.curly) lift += 0.3 * style.volume * std::sin(v * 2.39996);  // rough outline
            // Long hair hangs clear of the neck.
            lift += 0.02 * std::clamp((row - 92) / 30, 0.0, 1.0);
            if (style.bun) {
                // A round bun high at the back of the crown.
                const double dv = (row - 30) / 8.5, du = std::min(t.u[v], 1 - t.u[v]) * 128 / 9.5;
                const double q = du * du + dv * dv;
                if (q < 1) lift += 0.065 * std::sqrt(1 - q);
            }
            p = Add(p, normals[v], std::max(lift, kClearance));
        }
        wig.positions.push_back(p);
    }

    // Thicken where any head's fit would bring the hair too near the scalp.
    for (int pass = 0; pass < 4; pass++) {
        std::vector<double> push(wig.vertices.size(), 0);
        for (const DesignedSurface &head : DesignedSurfaces()) {
            const std::vector<Vec3> &h = head.positions;
            const std::vector<Vec3> &n = head.normals;
            const WigFit fit = FitWig(h, wig);
            const double scale = std::min({fit.m[0], fit.m[1], fit.m[2]});
            for (size_t k = 0; k < wig.vertices.size(); k++) {
                if (wig.border[k]) continue;
                const int v = wig.vertices[k];
                const Vec3 fitted = fit.Apply(wig.positions[k]);
                const double gap = Dot({fitted.x - h[v].x, fitted.y - h[v].y, fitted.z - h[v].z}, n[v]);
                push[k] = std::max(push[k], (kClearance + 0.001 - gap) / scale);
            }
        }
        for (size_t k = 0; k < wig.vertices.size(); k++) {
            if (push[k] > 0) wig.positions[k] = Add(wig.positions[k], normals[wig.vertices[k]], push[k]);
        }
    }

    // Normals of the hair as the reference head wears it.
    std::vector<Vec3> worn = reference;
    for (size_t k = 0; k < wig.vertices.size(); k++) worn[wig.vertices[k]] = wig.positions[k];
    const std::vector<Vec3> wornNormals = VertexNormals(t, worn);
    for (int v : wig.vertices) wig.normals.push_back(wornNormals[v]);
    return wig;
}

const std::vector<WigMesh> &StyleWigs() {
    static const std::vector<WigMesh> wigs = [] {
        std::vector<WigMesh> built;
        for (const HairStyle &style : HairStyles()) built.push_back(BuildWig(style));
        return built;
    }();
    return wigs;
}

// The clearance of a wig on a head after the program's fit: the least
// distance of a hair vertex above the head's own surface there.
double WigClearance(const WigMesh &wig, const std::vector<Vec3> &head) {
    const std::vector<Vec3> normals = VertexNormals(HeadTopology(), head);
    const std::vector<Vec3> merged = ApplyWig(head, wig);
    double least = 1;
    for (size_t k = 0; k < wig.vertices.size(); k++) {
        if (wig.border[k]) continue;
        const int v = wig.vertices[k];
        const Vec3 d = {merged[v].x - head[v].x, merged[v].y - head[v].y, merged[v].z - head[v].z};
        least = std::min(least, Dot(d, normals[v]));
    }
    return least;
}

}  // namespace facepack
