// The head geometry of the face pack: one head topology shared by every
// head and wig, with the game's vertex numbering, the catalogue's heads
// built on it, a wig per hairstyle, and the checks that prove them.
//
// Axes: x up, y across the face (centre plane y = 0, the head's left half
// at y < 0), z out of the face. The views show model x from -0.2 to 0.6 and
// y from -0.4 to 0.4, so the crown sits near 0.6 and the neck cut near -0.2.
//
// Numbering follows the mirrored head convention: 0..299 are the left half
// and the centre line, partner +300; 600..699 pair with 700..799; nothing
// at 800 or above. A vertex below 300 (or in 600..699) whose partner is
// unused lies on the centre line. Which vertex carries which number is set
// by the deformation's vertex sets: each set lies on the feature it names.
#ifndef FACEPACK_GEOMETRY_H
#define FACEPACK_GEOMETRY_H

#include <array>
#include <string>
#include <vector>

#include "catalogue.h"

namespace facepack {

struct Vec3 {
    double x, y, z;
};

struct Topology {
    int vertexCount;         // highest vertex number + 1 (>= 772, < 800)
    std::vector<bool> used;  // vertex numbers used by triangles
    std::vector<double> u, v;  // texture coordinates (column = 128 u, row = 128 v)
    std::vector<std::array<int, 3>> triangles;  // counter-clockwise seen from outside
};

// The base skin's topology. It has no seam twins: centre-line vertices on
// the back seam have u exactly 0 and a free partner slot.
const Topology &HeadTopology();

// Partner of a vertex number under the mirrored convention (v itself for
// numbers without one).
int MirrorPartner(int vertex);
// Whether a used vertex lies on the centre line (its partner is unused).
bool OnCentreLine(const Topology &topology, int vertex);

// Seam twins as the seam repair and the merge make them: each back
// centre-line vertex (u = 0) gets a twin in its partner slot at u = 1, and
// every triangle that reaches into the texture's right half (a vertex with
// u > 0.5) uses the twin instead.
struct SeamTwin {
    int vertex, twin;
    std::vector<int> triangles;  // indices into Topology::triangles
};
std::vector<SeamTwin> SeamTwins(const Topology &topology);
// The topology with its twins applied: per-vertex arrays long enough for
// the twins, twins at u = 1, triangles rewritten.
Topology WithSeamTwins(const Topology &topology);

// A head as written to the head file, indexed by vertex number. Values the
// neutral parameter vector still moves (the cheek sets scaled by 1.05 and
// 0.97) are stored pre-compensated, so the neutral deformation gives the
// designed head.
struct HeadMesh {
    std::vector<Vec3> positions, normals;
};
HeadMesh BuildHead(const HeadEntry &head);
// The designed head: what the neutral deformation of BuildHead gives.
std::vector<Vec3> DesignedHead(const HeadEntry &head);

// A wig: the vertices it replaces on the head and the border ring of skin
// vertices it shares with the head (written with negated indices), with
// positions and normals authored on the reference head.
struct WigMesh {
    std::vector<int> vertices;
    std::vector<bool> border;
    std::vector<Vec3> positions, normals;
};
WigMesh BuildWig(const HairStyle &style);
// The wig of every style, in HairStyles() order, built once and kept: the
// checks and the pack use the same ones.
const std::vector<WigMesh> &StyleWigs();
// The least height of a wig's hair above a head's surface (along the
// head's normals) after the program's fit.
double WigClearance(const WigMesh &wig, const std::vector<Vec3> &head);

// The head the program draws from a head and a wig: the wig's border
// vertices fitted per axis onto the head's (least squares, head = m wig +
// b), border vertices averaged, the other wig vertices replaced.
std::vector<Vec3> ApplyWig(const std::vector<Vec3> &head, const WigMesh &wig);
// The fit itself: m and b per axis.
struct WigFit {
    double m[3], b[3];
    // A wig position moved by the fit onto the head.
    Vec3 Apply(const Vec3 &w) const {
        return {m[0] * w.x + b[0], m[1] * w.y + b[1], m[2] * w.z + b[2]};
    }
};
WigFit FitWig(const std::vector<Vec3> &head, const WigMesh &wig);

// The 22 deformation parameters: index, neutral value, minimum, maximum.
struct DeformParameter {
    int index;
    const char *name;
    double neutral, minimum, maximum;
};
const std::vector<DeformParameter> &DeformParameters();
// Positions deformed as the program deforms them (velk::DeformHead on
// 4-byte floats); `values` maps parameter index to value, missing indices
// are neutral. Seam twins are not touched (the caller copies them).
std::vector<Vec3> Deform(const std::vector<Vec3> &positions,
                         const std::vector<std::pair<int, double>> &values);

// Vertex normals of positions on a topology, as the program computes them;
// each (vertex, twin) pair shares one normal.
std::vector<Vec3> VertexNormals(const Topology &topology, const std::vector<Vec3> &positions,
                                const std::vector<std::pair<int, int>> &twins = {});

// Every vertex some face parameter moves (all but head size, the aspects,
// growth and the chin-to-eye scaling): the vertices a wig must leave alone.
std::vector<bool> FeatureVertices();

// Every failed check as a message; empty when all pass.
std::vector<std::string> CheckGeometry();

// --- Shared by the geometry files -------------------------------------

// Where a vertex of the left half or the centre line sits, in texture
// pixels: d from the front column (0 front centre, 64 back seam), r the
// row (0 top, 128 neck cut).
struct Site {
    int number;
    double d, r;
    bool centre;  // on the centre line: no partner
};
const std::vector<Site> &LayoutSites();
// Chains of vertices whose edges the triangulation must keep (outline,
// rows of rings, eye and lip openings).
const std::vector<std::vector<int>> &LayoutConstraints();
// The neck cut's left half from the front centre to the back centre.
std::vector<int> NeckBottomRing();
constexpr int kCrownVertex = 699;    // the pole at the top of the head
constexpr int kNeckCapVertex = 286;  // the centre of the neck cut
constexpr int kEyeBottomRow = 67;    // row of vertex 128, level all round

// The proportions of one head. Heights are model x; the other values
// scale the reference head's widths and depths or set feature sizes in
// model units.
struct HeadShape {
    double crown = 0.575;     // top of the head
    double eyeBottom = 0.237;  // the eye line: height of vertex 128
    double lowerFace = 1;     // eye line to chin, relative
    double neckCut = -0.2;
    double faceDepth = 1, cranium = 1, craniumWidth = 1, craniumBack = 1;
    double jawWidth = 1, chinDepth = 1, chinWidth = 1, neck = 1;
    double squareness = 0.08;  // fullness of the head's corners
    double jawRise = 0.07;     // how far the jaw line climbs toward its angle
    double browRidge = 0.006, socket = 0.022, cheekbone = 0.01, cheekFullness = 0;
    double noseLength = 0.074, noseWidth = 1;
    double upperLip = 0.008, lowerLip = 0.01, chin = 0.01, ear = 0.038;
};
HeadShape ShapeOf(const HeadEntry &head);
// The point of a head's left half (y <= 0) at texture position (d, r).
Vec3 SurfacePoint(const HeadShape &shape, double d, double r);

}  // namespace facepack

#endif
