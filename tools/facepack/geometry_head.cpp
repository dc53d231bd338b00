// The catalogue's heads: their proportions, and the head meshes built from
// them on the shared topology.
#include <stdexcept>

#include "geometry.h"

namespace facepack {

namespace {

// Sex and age set the base; each head then gets its own build.
HeadShape BaseShape(Sex sex, Age age) {
    HeadShape s;
    if (sex == Sex::Male) {
        s.browRidge = 0.011;
        s.jawWidth = 1.05;
        s.neck = 1.1;
        s.chin = 0.013;
        s.noseLength = 0.08;
        s.upperLip = 0.006;
        s.lowerLip = 0.008;
        s.squareness = 0.1;
    } else {
        s.browRidge = 0.004;
        s.jawWidth = 0.96;
        s.neck = 0.93;
        s.noseLength = 0.068;
        s.noseWidth = 0.93;
        s.upperLip = 0.009;
        s.lowerLip = 0.011;
    }
    if (age == Age::Child) {
        // A child's face is small under a full-sized cranium: a lower eye
        // line, a short lower face, round cheeks, a small nose, a slim and
        // short neck.
        s.eyeBottom = 0.21;
        s.lowerFace = 0.9;
        s.cheekFullness = 0.016;
        s.craniumWidth = 1.05;
        s.craniumBack = 1.04;
        s.cranium = 1.03;
        s.browRidge = 0.0;
        s.socket = 0.014;
        s.noseLength = 0.05;
        s.noseWidth = 0.86;
        s.neck = 0.8;
        s.neckCut = -0.17;
        s.jawWidth = 0.95;
        s.chin = 0.006;
        s.ear = 0.032;
        s.upperLip = 0.008;
        s.lowerLip = 0.01;
    }
    return s;
}

}  // namespace

HeadShape ShapeOf(const HeadEntry &head) {
    HeadShape s = BaseShape(head.sex, head.age);
    const std::string name = head.name;
    if (name == "Ann") {  // oval
    } else if (name == "Beth") {  // round: wide, short, full cheeks
        s.craniumWidth = 1.07;
        s.jawWidth *= 1.1;
        s.lowerFace = 0.92;
        s.cheekFullness = 0.012;
        s.squareness = 0.15;
        s.noseWidth = 1.0;
        s.chin = 0.006;
    } else if (name == "Cara") {  // long and narrow, strong nose
        s.lowerFace = 1.12;
        s.craniumWidth = 0.93;
        s.jawWidth *= 0.9;
        s.chinWidth = 0.8;
        s.noseLength = 0.08;
        s.cheekbone = 0.015;
        s.chinDepth = 1.02;
    } else if (name == "Dan") {  // square
        s.jawWidth = 1.17;
        s.squareness = 0.17;
        s.browRidge = 0.014;
        s.chinWidth = 1.35;
        s.neck = 1.15;
    } else if (name == "Eli") {  // long
        s.lowerFace = 1.13;
        s.craniumWidth = 0.93;
        s.jawWidth = 0.97;
        s.noseLength = 0.088;
        s.noseWidth = 0.92;
        s.faceDepth = 1.02;
    } else if (name == "Finn") {  // broad
        s.craniumWidth = 1.1;
        s.jawWidth = 1.16;
        s.cheekbone = 0.016;
        s.noseWidth = 1.15;
        s.lowerFace = 0.97;
        s.neck = 1.18;
        s.upperLip = 0.008;
        s.lowerLip = 0.011;
    } else if (name == "Gwen") {  // round child
        s.craniumWidth = 1.08;
        s.cheekFullness = 0.02;
        s.lowerFace = 0.88;
    } else if (name == "Hope") {  // oval child
        s.lowerFace = 0.92;
        s.craniumWidth = 1.02;
        s.jawWidth = 0.92;
    } else if (name == "Ivan") {  // broad child
        s.craniumWidth = 1.09;
        s.jawWidth = 1.02;
        s.noseWidth = 0.95;
        s.neck = 0.92;
    } else if (name == "Jack") {  // long child
        s.lowerFace = 0.97;
        s.craniumWidth = 0.98;
        s.noseLength = 0.056;
        s.eyeBottom = 0.218;
    } else {
        throw std::invalid_argument(std::string("no head shape for ") + head.name);
    }
    return s;
}

std::vector<Vec3> DesignedHead(const HeadEntry &head) {
    const Topology &topology = HeadTopology();
    const HeadShape shape = ShapeOf(head);
    std::vector<Vec3> positions(topology.vertexCount, Vec3{0, 0, 0});
    for (const Site &site : LayoutSites()) {
        Vec3 p = SurfacePoint(shape, site.d, site.r);
        if (site.centre) p.y = 0;
        positions[site.number] = p;
        if (!site.centre) positions[MirrorPartner(site.number)] = {p.x, -p.y, p.z};
    }
    // The neck cap sits in the middle of the cut.
    double capZ = 0;
    const std::vector<int> ring = NeckBottomRing();
    capZ = (positions[ring.front()].z + positions[ring.back()].z) / 2;
    positions[kNeckCapVertex] = {shape.neckCut, 0, capZ};
    // The pupil is the lid midpoint, where the deformation puts it.
    for (int side : {0, 300}) {
        Vec3 &pupil = positions[295 + side];
        pupil.x = (positions[177 + side].x + positions[172 + side].x) / 2;
        pupil.y = (positions[181 + side].y + positions[175 + side].y) / 2;
    }
    return positions;
}

HeadMesh BuildHead(const HeadEntry &head) {
    HeadMesh mesh;
    mesh.positions = DesignedHead(head);
    mesh.normals = VertexNormals(HeadTopology(), mesh.positions);
    // The cheek steps scale these by 1.05 and 0.97 even at the neutral
    // value; store them divided so that the neutral face is the design.
    for (int side : {0, 300}) {
        mesh.positions[120 + side].y /= 1.05;
        for (int v = 102; v <= 106; v++) mesh.positions[v + side].y /= 0.97;
    }
    return mesh;
}

}  // namespace facepack
