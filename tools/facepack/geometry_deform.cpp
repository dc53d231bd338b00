// The program's own mesh steps on facepack positions: the deformation and
// the vertex normals through the extension's kernels, and the head and wig
// merge's fit, so that checks and pictures see what the program shows.
#include <algorithm>
#include <cmath>

#include "deform_kernel.h"
#include "geometry.h"
#include "normals_kernel.h"

namespace facepack {

const std::vector<DeformParameter> &DeformParameters() {
    // Built once on first call; the indices are the kernel's parameter slots and have gaps, with
    // neutral 1 for the scales and 0 for moves and offsets.
    static const std::vector<DeformParameter> parameters = {
        {2, "eye area X move", 0, -15, 22},
        {3, "eyebrow separation", 0, -30, 30},
        {4, "eye area rotation", 0, -0.2, 0.2},
        {5, "eye area Y scale", 1, 0.8, 1.15},
        {6, "eye area X scale", 1, 0.8, 1.15},
        {7, "head scale", 1, 0.7, 1.3},
        {8, "head Y:X aspect", 1, 0.85, 1.15},
        {9, "head Z:X aspect", 1, 0.85, 1.15},
        {10, "nose tip Y scale", 1, 0.5, 1.5},
        {11, "nose bridge Y scale", 1, 0.5, 1.5},
        {12, "mouth Y scale", 1, 0.6, 1.3},
        {14, "mouth X offset", 0, -20, 20},
        {19, "jaw Y scale", 1, 0.7, 1.4},
        {20, "cheek Y scale", 1, 0.85, 1.13},
        {26, "nose tip Z offset", 0, -15, 15},
        {27, "nose tip X offset", 0, -30, 30},
        {29, "eye area Y move", 0, -22, 22},
        {31, "chin Z offset", 0, -15, 10},
        {32, "chin X offset", 0, -60, 35},
        {35, "chin to mouth scale", 1, 0.6, 1.4},
        {36, "chin to eye scale", 1, 0.7, 1.3},
        {46, "growth factor", 0, -0.2, 0.1},
    };
    return parameters;
}

std::vector<Vec3> Deform(const std::vector<Vec3> &positions,
                         const std::vector<std::pair<int, double>> &values) {
    // Starts from the kernel's neutral set; each given pair overwrites its slot, so for a repeated
    // index the last value wins.
    velk::DeformParameters parameters = velk::NeutralDeformParameters();
    for (const auto &[index, value] : values) parameters.slot[index] = static_cast<float>(value);
    // The buffer holds at least velk::deformVertexCount vertices; padding vertices start at the
    // origin and are dropped after the call.
    const size_t count = std::max<size_t>(positions.size(), velk::deformVertexCount);
    std::vector<float> packed(count * 3, 0.0f);
    for (size_t k = 0; k < positions.size(); k++) {
        packed[3 * k] = static_cast<float>(positions[k].x);
        packed[3 * k + 1] = static_cast<float>(positions[k].y);
        packed[3 * k + 2] = static_cast<float>(positions[k].z);
    }
    velk::DeformHead(parameters, reinterpret_cast<unsigned char *>(packed.data()),
                     packed.size() * sizeof(float));
    std::vector<Vec3> deformed(positions.size());
    for (size_t k = 0; k < positions.size(); k++) {
        // Results keep the float rounding of the kernel, so callers compare them with a tolerance
        // rather than exactly.
        deformed[k] = {packed[3 * k], packed[3 * k + 1], packed[3 * k + 2]};
    }
    return deformed;
}

std::vector<Vec3> VertexNormals(const Topology &topology, const std::vector<Vec3> &positions,
                                const std::vector<std::pair<int, int>> &twins) {
    std::vector<int> polygons;
    for (const auto &t : topology.triangles) polygons.insert(polygons.end(), t.begin(), t.end());
    std::vector<float> vertices(positions.size() * 3), normals(positions.size() * 3);
    for (size_t k = 0; k < positions.size(); k++) {
        vertices[3 * k] = static_cast<float>(positions[k].x);
        vertices[3 * k + 1] = static_cast<float>(positions[k].y);
        vertices[3 * k + 2] = static_cast<float>(positions[k].z);
    }
    // Each (vertex, twin) pair goes in as two consecutive ints, the layout the kernel reads as
    // shared-normal pairs.
    std::vector<int> duplicates;
    for (const auto &[vertex, twin] : twins) {
        duplicates.push_back(vertex);
        duplicates.push_back(twin);
    }
    velk::NormalsArrays arrays{reinterpret_cast<const unsigned char *>(polygons.data()),
                               polygons.size() * sizeof(int),
                               reinterpret_cast<const unsigned char *>(vertices.data()),
                               vertices.size() * sizeof(float),
                               normals.size() * sizeof(float),
                               duplicates.empty()
                                   ? nullptr
                                   : reinterpret_cast<const unsigned char *>(duplicates.data()),
                               duplicates.size() * sizeof(int)};
    std::vector<Vec3> result(positions.size(), Vec3{0, 0, 1});
    // If the kernel rejects the arrays, every normal stays (0, 0, 1) and the caller gets no other
    // sign of it.
    if (velk::CheckNormalsArrays(arrays) != nullptr) return result;
    velk::ComputeNormals(arrays, reinterpret_cast<unsigned char *>(normals.data()));
    for (size_t k = 0; k < positions.size(); k++) {
        result[k] = {normals[3 * k], normals[3 * k + 1], normals[3 * k + 2]};
    }
    return result;
}

std::vector<bool> FeatureVertices() {
    // Every vertex at its own distinct, generic place, so that any rule
    // that applies to it moves it.
    const int count = velk::deformVertexCount;
    std::vector<Vec3> probe(count);
    for (int k = 0; k < count; k++) {
        // Each vertex gets its own place on the left half: k = 0 sits at (0.3, -0.05, 0.1), k = 10
        // at y = -0.051 and z = 0.102, so no two coincide and none is on the centre plane.
        probe[k] = {0.3 + 0.001 * std::sin(k * 1.7), -0.05 - 0.0001 * k, 0.1 + 0.0002 * k};
    }
    std::vector<bool> moved(count, false);
    for (const DeformParameter &p : DeformParameters()) {
        // Skips head scale, the two aspects, growth and chin-to-eye, which move the whole head or
        // most of it rather than one feature.
        if (p.index == 7 || p.index == 8 || p.index == 9 || p.index == 46 || p.index == 36) continue;
        for (double value : {p.minimum, p.maximum}) {
            const std::vector<Vec3> deformed = Deform(probe, {{p.index, value}});
            for (int k = 0; k < count; k++) {
                const Vec3 a = probe[k], b = deformed[k];
                // A vertex counts as moved when its coordinate shifts add up to more than 1e-6 at
                // either end of any remaining parameter's range.
                if (std::fabs(a.x - b.x) + std::fabs(a.y - b.y) + std::fabs(a.z - b.z) > 1e-6) {
                    moved[k] = true;
                }
            }
        }
    }
    // The pupils are set to their eye centres by every deformation.
    moved[295] = moved[595] = true;
    return moved;
}

WigFit FitWig(const std::vector<Vec3> &head, const WigMesh &wig) {
    // Per axis: head = m wig + b over the border vertices, least squares.
    double n = 0, sw[3] = {0, 0, 0}, sww[3] = {0, 0, 0}, sh[3] = {0, 0, 0}, swh[3] = {0, 0, 0};
    for (size_t k = 0; k < wig.vertices.size(); k++) {
        // Only border vertices enter the fit; the others are moved by its result.
        if (!wig.border[k]) continue;
        const Vec3 &w = wig.positions[k], &h = head[wig.vertices[k]];
        const double wa[3] = {w.x, w.y, w.z}, ha[3] = {h.x, h.y, h.z};
        n += 1;
        for (int a = 0; a < 3; a++) {
            sw[a] += wa[a];
            sww[a] += wa[a] * wa[a];
            sh[a] += ha[a];
            swh[a] += wa[a] * ha[a];
        }
    }
    WigFit fit;
    for (int a = 0; a < 3; a++) {
        const double det = n * sww[a] - sw[a] * sw[a];
        // m = (n Σwh − Σw Σh) / (n Σw² − (Σw)²): border wig x 0 and 1 over head x 1 and 3 gives n
        // 2, Σw 1, Σw² 1, Σh 4, Σwh 3, det 1, m 2 and b 1. When an axis has no spread or no border
        // vertex exists, det is 0 and m stays 1; with no border b is 0 too.
        fit.m[a] = det != 0 ? (n * swh[a] - sw[a] * sh[a]) / det : 1;
        fit.b[a] = n > 0 ? (sh[a] - fit.m[a] * sw[a]) / n : 0;
    }
    return fit;
}

std::vector<Vec3> ApplyWig(const std::vector<Vec3> &head, const WigMesh &wig) {
    const WigFit fit = FitWig(head, wig);
    // Starts from a copy of the head so every vertex the wig does not list keeps its head
    // position.
    std::vector<Vec3> merged = head;
    for (size_t k = 0; k < wig.vertices.size(); k++) {
        const Vec3 fitted = fit.Apply(wig.positions[k]);
        Vec3 &target = merged[wig.vertices[k]];
        if (wig.border[k]) {
            // A border vertex ends halfway between the fitted wig point and the head's own, so the
            // seam ring belongs to both meshes.
            target = {(fitted.x + target.x) / 2, (fitted.y + target.y) / 2,
                      (fitted.z + target.z) / 2};
        } else {
            target = fitted;
        }
    }
    return merged;
}

}  // namespace facepack
