// The checks that prove the head geometry: numbering and mirror, where the
// deformation's sets lie, the texture seam, the neutral face, folds under
// the parameters, and every wig on every head.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <set>

#include "geometry.h"

namespace facepack {

namespace {

// Every argument travels as a double, so int values such as vertex numbers and counts are
// converted on the way in and print correctly with %g; the message is cut to 255 characters.
std::string Format(const char *format, double a = 0, double b = 0, double c = 0) {
    char text[256];
    snprintf(text, sizeof text, format, a, b, c);
    return text;
}

Vec3 Sub(const Vec3 &a, const Vec3 &b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 Cross(const Vec3 &a, const Vec3 &b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot(const Vec3 &a, const Vec3 &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Distance(const Vec3 &a, const Vec3 &b) { return std::sqrt(Dot(Sub(a, b), Sub(a, b))); }

// One unnormalised normal per triangle, in the order of topology.triangles, so two lists built on
// the same topology line up index for index; its length is twice the triangle's area, but Reversed
// uses only its direction.
std::vector<Vec3> FaceNormals(const Topology &topology, const std::vector<Vec3> &p) {
    std::vector<Vec3> normals;
    normals.reserve(topology.triangles.size());
    for (const auto &t : topology.triangles) {
        normals.push_back(Cross(Sub(p[t[1]], p[t[0]]), Sub(p[t[2]], p[t[0]])));
    }
    return normals;
}

// Triangles whose facing reverses from `before` to `after`.
int Reversed(const std::vector<Vec3> &before, const std::vector<Vec3> &after) {
    int count = 0;
    for (size_t k = 0; k < before.size(); k++) {
        // A product of exactly zero also counts, so a triangle that collapses to no area is
        // reported as reversed too.
        if (Dot(before[k], after[k]) <= 0) count++;
    }
    return count;
}

// The used vertices one parameter value moves away from the neutral face.
std::set<int> MovedBy(const std::vector<Vec3> &head, const std::vector<Vec3> &neutral, int index,
                      double value) {
    const Topology &t = HeadTopology();
    // The parameter's effect is measured against the neutral deformation of the same head, not
    // against the head itself, because the neutral vector still moves the cheek sets; only the one
    // parameter's own movement is left.
    const std::vector<Vec3> deformed = Deform(head, {{index, value}});
    std::set<int> moved;
    for (int k = 0; k < t.vertexCount; k++) {
        // Unused slots are skipped, and a shift of 1e-6 or less counts as not moved.
        if (t.used[k] && Distance(neutral[k], deformed[k]) > 1e-6) moved.insert(k);
    }
    return moved;
}

void CheckNumbering(const Topology &t, std::vector<std::string> *failures) {
    if (t.vertexCount < 772 || t.vertexCount >= 800) {
        failures->push_back(Format("numbering: %g vertex slots, want 772 to 799", t.vertexCount));
    }
    std::vector<int> inTriangles(t.vertexCount, 0);
    for (const auto &tri : t.triangles) {
        for (int v : tri) {
            // Stops at the first bad number, because counting it would index inTriangles outside
            // its range.
            if (v < 0 || v >= t.vertexCount || !t.used[v]) {
                failures->push_back(Format("numbering: triangle uses vertex %g", v));
                return;
            }
            inTriangles[v]++;
        }
    }
    for (int v = 0; v < t.vertexCount; v++) {
        if (t.used[v] && !inTriangles[v]) failures->push_back(Format("numbering: %g in no triangle", v));
        if (!t.used[v]) continue;
        // Slots from 772 up count as outside the deformation, so any used one there fails.
        if (v >= 772) failures->push_back(Format("numbering: %g beyond the deformed 772", v));
        if (v >= 300 && v < 600 && !t.used[v - 300]) {
            failures->push_back(Format("numbering: %g without its partner", v));
        }
        if (v >= 700 && !t.used[v - 100]) failures->push_back(Format("numbering: %g without its partner", v));
        // The partners of 672..699 are 772..799, which the previous test forbids, so these numbers
        // may only hold centre-line vertices.
        if (v >= 672 && v < 700 && !OnCentreLine(t, v)) {
            failures->push_back(Format("numbering: %g is mirrored but its partner is never deformed", v));
        }
    }
    // Closed, consistently turned surface: each edge once each way.
    std::map<std::pair<int, int>, int> edges;
    for (const auto &tri : t.triangles) {
        // Counts directed edges: two neighbouring triangles turned alike give (a, b) once and (b,
        // a) once; an open border leaves (a, b) with no reverse, and a flipped neighbour gives (a,
        // b) twice.
        for (int k = 0; k < 3; k++) edges[{tri[k], tri[(k + 1) % 3]}]++;
    }
    int open = 0;
    for (const auto &[edge, count] : edges) {
        const auto back = edges.find({edge.second, edge.first});
        if (count != 1 || back == edges.end() || back->second != 1) open++;
    }
    if (open) failures->push_back(Format("numbering: %g edges not shared by two triangles turned alike", open));
}

void CheckMirror(const Topology &t, const std::string &name, const std::vector<Vec3> &p,
                 std::vector<std::string> *failures) {
    for (int v = 0; v < t.vertexCount; v++) {
        // Only left-half and centre numbers are visited, so each mirrored pair is checked once,
        // from its lower number.
        if (!t.used[v] || !((v < 300) || (v >= 600 && v < 700))) continue;
        if (OnCentreLine(t, v)) {
            // The comparisons are exact: the designed head must hold its centre plane and its
            // mirror with no rounding at all.
            if (p[v].y != 0) failures->push_back(name + Format(": centre vertex %g off y = 0", v));
            continue;
        }
        const Vec3 &a = p[v], &b = p[MirrorPartner(v)];
        // The lower-numbered member must also lie strictly on the left (y < 0), not just mirror
        // its partner.
        if (a.x != b.x || a.y != -b.y || a.z != b.z || a.y >= 0) {
            failures->push_back(name + Format(": %g and its partner do not mirror", v));
        }
    }
}

// Where the deformation's sets lie on one designed head.
void CheckFeatures(const Topology &t, const std::string &name, const std::vector<Vec3> &p,
                   std::vector<std::string> *failures) {
    auto fail = [&](const std::string &what) { failures->push_back(name + ": " + what); };
    // Vertex 128's height is the eye line that the bottom row 129..134 and several later tests are
    // measured against.
    const double eyeLine = p[128].x;
    for (int v = 129; v <= 134; v++) {
        if (std::fabs(p[v].x - eyeLine) > 1e-9) fail(Format("eye area bottom row: %g not level", v));
    }
    // The pupil's height comes from the midpoint of 172 and 177, its sideways place from the
    // midpoint of 175 and 181.
    const double pupilX = (p[172].x + p[177].x) / 2, pupilY = (p[175].y + p[181].y) / 2;
    if (std::fabs(p[295].x - pupilX) > 1e-9 || std::fabs(p[295].y - pupilY) > 1e-9) {
        fail("295 is not the lid midpoint");
    }
    if (!(p[172].x > p[177].x && std::fabs(p[175].y) < std::fabs(p[181].y))) {
        fail("eye centre sources: 172 above 177, 175 inside 181");
    }
    if (p[23].z < 0.1) fail(Format("chin reference 23 has z %g", p[23].z));
    double highestZ = -1;
    int foremost = -1;
    // The strict comparison keeps the lowest-numbered vertex when two share the greatest z.
    for (int v = 0; v < t.vertexCount; v++) {
        if (t.used[v] && p[v].z > highestZ) highestZ = p[v].z, foremost = v;
    }
    if (foremost != 100) fail(Format("the foremost vertex is %g, not the nose tip 100", foremost));
    for (int k = 0; k < 7; k++) {
        // The seven columns are 49..51, 52..54 and so on up to 67..69; in each, z must not
        // increase from first to last.
        const int a = 49 + 3 * k;
        if (!(p[a].z >= p[a + 1].z && p[a + 1].z >= p[a + 2].z)) {
            fail(Format("lip column %g..%g does not run front to back", a, a + 2));
        }
    }
    // Sets checked by what the parameters move.
    const std::vector<Vec3> neutral = Deform(p, {});
    const std::set<int> eyeArea = MovedBy(p, neutral, 4, 0.2);
    for (int v : eyeArea) {
        if (OnCentreLine(t, v)) fail(Format("centre-line vertex %g in the eye area", v));
        // Each eye-area vertex is measured against the pupil of its own side: 295 for the left
        // half, its partner 595 for the right.
        if (Distance(p[v], p[v < 300 ? 295 : 595]) > 0.14) fail(Format("eye area vertex %g far from the eye", v));
    }
    for (int v : MovedBy(p, neutral, 19, 1.4)) {
        if (p[v].z < 0) fail(Format("jaw vertex %g behind the jaw hinge", v));
        if (p[v].x > eyeLine) fail(Format("jaw vertex %g above the eye line", v));
    }
    for (int v : MovedBy(p, neutral, 36, 1.3)) {
        if (p[v].x > eyeLine + 0.075) fail(Format("chin-to-eye vertex %g above the eye line", v));
    }
    for (int v : MovedBy(p, neutral, 32, 35)) {
        if (Distance(p[v], p[23]) > 0.09) fail(Format("chin vertex %g far from the chin", v));
    }
    // A point on the centre plane halfway between vertices 49 and 67, used as the mouth centre by
    // the mouth and lip tests.
    const Vec3 mouth = {(p[49].x + p[67].x) / 2, 0, (p[49].z + p[67].z) / 2};
    for (int v : MovedBy(p, neutral, 12, 1.3)) {
        if (Distance(p[v], mouth) > 0.15) fail(Format("mouth vertex %g far from the mouth", v));
    }
    for (int v : MovedBy(p, neutral, 27, 30)) {
        if (Distance(p[v], p[100]) > 0.14) fail(Format("nose vertex %g far from the nose tip", v));
    }
    for (int v : MovedBy(p, neutral, 3, 30)) {
        if (Distance(p[v], p[v < 300 ? 149 : 449]) > 0.05) fail(Format("brow vertex %g far from the brow head", v));
    }
    for (int v : MovedBy(p, neutral, 11, 1.5)) {
        if (Distance(p[v], p[125]) > 0.06 || p[v].x > eyeLine) fail(Format("bridge vertex %g off the bridge", v));
    }
    for (int v : MovedBy(p, neutral, 14, 20)) {
        if (Distance(p[v], mouth) > 0.1) fail(Format("lip vertex %g far from the mouth", v));
    }
    for (int v : MovedBy(p, neutral, 20, 1.13)) {
        const Vec3 &q = p[v];
        if (q.x > eyeLine || q.x < mouth.x - 0.02 || q.z < 0.05) fail(Format("cheek vertex %g off the cheek", v));
    }
    for (int v : MovedBy(p, neutral, 35, 1.4)) {
        if (p[v].x > p[45].x + 1e-9) fail(Format("chin-to-mouth vertex %g above the mouth", v));
    }
}

void CheckSeam(const Topology &t, std::vector<std::string> *failures) {
    for (int v = 0; v < t.vertexCount; v++) {
        if (!t.used[v] || !OnCentreLine(t, v)) continue;
        // A centre-line vertex must sit at u = 0 (back seam) or u = 0.5 (front centre); anything
        // else would break the twin rule of WithSeamTwins.
        if (t.u[v] != 0 && t.u[v] != 0.5) failures->push_back(Format("seam: centre vertex %g has u %g", v, t.u[v]));
        const int twin = MirrorPartner(v);
        // A twin takes the partner slot, which must stay below 800.
        if (twin >= 800) failures->push_back(Format("seam: %g has no twin slot", v));
    }
    const Topology merged = WithSeamTwins(t);
    for (const auto &tri : merged.triangles) {
        double lo = 1, hi = 0;
        for (int v : tri) lo = std::min(lo, merged.u[v]), hi = std::max(hi, merged.u[v]);
        // After the twins are applied no triangle may reach from below u = 0.25 to above 0.75; a
        // triangle with u 0.02 and 0.98, for example, would be stretched across the whole texture.
        if (lo < 0.25 && hi > 0.75) {
            failures->push_back(Format("seam: triangle %g %g %g spans the texture", tri[0], tri[1], tri[2]));
        }
    }
}

// Every wig: a border to fit by, no vertex a face parameter moves, and
// hair clear of the scalp on every head.
void CheckWigs(std::vector<std::string> *failures) {
    // The feature set and the ten designed heads are built once and reused for every wig.
    const std::vector<bool> features = FeatureVertices();
    std::vector<std::vector<Vec3>> heads;
    for (const HeadEntry &head : Heads()) heads.push_back(DesignedHead(head));
    for (size_t w = 0; w < StyleWigs().size(); w++) {
        const std::string name = std::string("wig ") + HairStyles()[w].name;
        const WigMesh &wig = StyleWigs()[w];
        int borders = 0;
        for (size_t k = 0; k < wig.vertices.size(); k++) {
            // The bool adds 0 or 1, counting the border vertices the fit works from.
            borders += wig.border[k];
            if (features[wig.vertices[k]]) {
                failures->push_back(name + Format(": takes feature vertex %g", wig.vertices[k]));
            }
        }
        if (borders < 12) failures->push_back(name + Format(": only %g border vertices", borders));
        for (size_t h = 0; h < heads.size(); h++) {
            const double clearance = WigClearance(wig, heads[h]);
            // Clearance is in model units, measured along the head's normals after the fit.
            if (clearance < 0.004) {
                failures->push_back(name + " on " + Heads()[h].name +
                                    Format(": hair %g above the scalp", clearance));
            }
        }
    }
}

constexpr int kRandomFacesPerHead = 100;  // 1000 faces over the ten heads

}  // namespace

std::vector<std::string> CheckGeometry() {
    std::vector<std::string> failures;
    const Topology &t = HeadTopology();
    CheckNumbering(t, &failures);
    CheckSeam(t, &failures);
    // Everything below builds heads and follows triangle vertex numbers, which are only known to
    // be in range once these two checks pass.
    if (!failures.empty()) return failures;

    std::mt19937 random(20240611);  // fixed: the same faces every run
    const std::vector<DeformParameter> &parameters = DeformParameters();
    int faces = 0, folded = 0;
    for (const HeadEntry &head : Heads()) {
        const std::string name = head.name;
        const std::vector<Vec3> design = DesignedHead(head);
        CheckMirror(t, name, design, &failures);
        CheckFeatures(t, name, design, &failures);

        const std::vector<Vec3> stored = BuildHead(head).positions;
        // The stored head is pre-compensated, so its neutral deformation must land on the design;
        // the 1e-5 slack allows for the 4-byte floats Deform works in.
        const std::vector<Vec3> neutral = Deform(stored, {});
        double worst = 0;
        for (int v = 0; v < t.vertexCount; v++) {
            if (t.used[v]) worst = std::max(worst, Distance(neutral[v], design[v]));
        }
        if (worst > 1e-5) failures.push_back(name + Format(": neutral face off the design by %g", worst));

        // The neutral face's triangle directions are the reference for every single-parameter
        // extreme and every random face of this head.
        const std::vector<Vec3> before = FaceNormals(t, neutral);
        for (const DeformParameter &p : parameters) {
            for (double value : {p.minimum, p.maximum}) {
                const int reversed = Reversed(before, FaceNormals(t, Deform(stored, {{p.index, value}})));
                if (reversed) {
                    failures.push_back(name + ": " + p.name +
                                       Format(" at %g reverses %g triangles", value, reversed));
                }
            }
        }
        // Random faces from the parameters' 64-value grids.
        for (int f = 0; f < kRandomFacesPerHead; f++) {
            std::vector<std::pair<int, double>> values;
            for (const DeformParameter &p : parameters) {
                // j runs 0..63, so a value goes from the minimum up to 63/64 of the range and
                // never reaches the maximum: eye area rotation (-0.2 to 0.2) steps by 0.00625 and
                // tops out at 0.19375.
                const int j = static_cast<int>(random() % 64);
                values.push_back({p.index, p.minimum + j * (p.maximum - p.minimum) / 64});
            }
            if (Reversed(before, FaceNormals(t, Deform(stored, values)))) folded++;
            faces++;
        }
    }
    // Fails once 1% or more fold: of 1000 faces, 10 folded fail and 9 pass.
    if (folded * 100 >= faces) {
        failures.push_back(Format("%g of %g random faces fold", folded, faces));
    }
    // The wigs are checked even when a head check above has already failed.
    CheckWigs(&failures);
    return failures;
}

}  // namespace facepack
