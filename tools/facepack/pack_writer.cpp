/*
 * Turns the generated pack into the bytes and text of its files. MakePackContents builds every
 * head mesh, wig mesh and texture in memory, and the other functions serialise a topology and its
 * meshes as the base skin text, the binary head and wig vertex files and the Tcl data file. Head
 * and wig files share one record of nine little-endian floats, written by AppendRecord through
 * AppendFloat, so each record is 36 bytes. The data file lists entries in Heads(), HairStyles()
 * and Faces() order and ends with the seam table passed in.
 */
#include "pack_writer.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "textures.h"

namespace facepack {

namespace {

std::string Format(const char *format, double a, double b, double c) {
    char text[96];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

// Appends the float as four little-endian bytes.
void AppendFloat(std::string &bytes, double value) {
    // Narrowing to float keeps integers exact only up to 2^24 (16777216), which matters because
    // vertex indices travel through this path too.
    const float f = static_cast<float>(value);
    uint32_t bits;
    // memcpy takes the float's bit pattern without breaking aliasing rules; the shifts then emit
    // the low byte first, so the output is little-endian whatever the host's byte order.
    std::memcpy(&bits, &f, 4);
    for (int k = 0; k < 4; k++) bytes.push_back(static_cast<char>(bits >> (8 * k)));
}

void AppendRecord(std::string &bytes, double index, const Vec3 &p, const Vec3 &n, double u,
                  double v) {
    // Record order is index, position x y z, normal x y z, u, v: nine floats, 36 bytes per record.
    for (double value : {index, p.x, p.y, p.z, n.x, n.y, n.z, u, v}) AppendFloat(bytes, value);
}

// A Tcl list of words that need no quoting.
std::string Words(const std::vector<std::string> &words) {
    std::string text;
    for (const std::string &word : words) {
        if (!text.empty()) text += ' ';
        text += word;
    }
    // Joins with single spaces and wraps the result in braces; an empty list gives {}.
    return "{" + text + "}";
}

}  // namespace

// Heads come in Heads() order, one BuildHead each; textures are the face textures followed by the
// hair and then the overlay textures, so a texture's position in pack.textures follows that
// concatenation.
PackContents MakePackContents() {
    PackContents pack;
    for (const HeadEntry &head : Heads()) pack.heads.push_back(BuildHead(head));
    pack.wigs = StyleWigs();
    pack.textures = FaceTextures();
    for (const std::vector<Picture> &more : {HairTextures(), OverlayTextures()}) {
        pack.textures.insert(pack.textures.end(), more.begin(), more.end());
    }
    return pack;
}

std::string BaseSkinText(const Topology &topology, const HeadMesh &reference) {
    const int count = topology.vertexCount;
    std::string text = "C000NN\n0\n";
    text += "1\nHEAD 0 0\n";
    text += std::to_string(topology.triangles.size()) + "\n";
    for (const auto &t : topology.triangles) {
        text += std::to_string(t[0]) + " " + std::to_string(t[1]) + " " + std::to_string(t[2]) +
                "\n";
    }
    text += "1\n0 HEAD " + std::to_string(count) + " 0 " +
            std::to_string(topology.triangles.size()) + "\n";
    text += std::to_string(count) + "\n";
    for (int v = 0; v < count; v++) {
        char line[64];
        std::snprintf(line, sizeof line, "%.7g %.7g\n", topology.u[v], topology.v[v]);
        text += line;
    }
    text += "1\nHEAD 0 0 0\n";
    text += std::to_string(count) + "\n";
    for (int v = 0; v < count; v++) {
        // Unused vertices still get a line, so both per-vertex sections hold exactly vertexCount
        // lines and line numbers match vertex indices; they sit at the origin with a +z normal.
        const Vec3 p = topology.used[v] ? reference.positions[v] : Vec3{0, 0, 0};
        const Vec3 n = topology.used[v] ? reference.normals[v] : Vec3{0, 0, 1};
        text += Format("%.7g %.7g %.7g ", p.x, p.y, p.z) + Format("%.7g %.7g %.7g\n", n.x, n.y, n.z);
    }
    return text;
}

std::string HeadFileBytes(const Topology &topology, const HeadMesh &head) {
    std::string bytes;
    // Only used vertices are written and each carries its own index, so record k need not be
    // vertex k; with vertex 2 unused, the third record holds index 3.
    for (int v = 0; v < topology.vertexCount; v++) {
        if (topology.used[v]) {
            AppendRecord(bytes, v, head.positions[v], head.normals[v], topology.u[v],
                         topology.v[v]);
        }
    }
    return bytes;
}

std::string WigFileBytes(const Topology &topology, const WigMesh &wig) {
    std::string bytes;
    for (size_t k = 0; k < wig.vertices.size(); k++) {
        const int v = wig.vertices[k];
        // Position and normal come from the wig's own arrays by k, while u and v come from the
        // topology by vertex index; border vertex 17 is written with index -17.
        AppendRecord(bytes, wig.border[k] ? -v : v, wig.positions[k], wig.normals[k],
                     topology.u[v], topology.v[v]);
    }
    return bytes;
}

std::string PackDataText(const std::vector<SeamTwin> &seams) {
    std::string text =
        "# The face pack: base heads, wigs with their hair and overlay textures,\n"
        "# face textures and the seam table of merged heads. Written by the face\n"
        "# pack generator; file names are relative to this folder.\n";
    std::vector<std::string> names;
    for (const HeadEntry &head : Heads()) names.push_back(head.name);
    text += "set facepack(heads) " + Words(names) + "\n";
    for (const HeadEntry &head : Heads()) {
        text += "set facepack(" + std::string(head.name) + ".head) " + HeadFile(head) + "\n";
        // Adults get scale 1.0, every other age 0.9.
        text += "set facepack(" + std::string(head.name) + ".scale) " +
                (head.age == Age::Adult ? "1.0" : "0.9") + "\n";
    }
    names.clear();
    for (const HairStyle &style : HairStyles()) names.push_back(style.name);
    text += "set facepack(wigs) " + Words(names) + "\n";
    for (const HairStyle &style : HairStyles()) {
        const std::string key = std::string("set facepack(") + style.name;
        text += key + ".wig) " + WigFile(style) + "\n";
        text += key + ".scale) 1.0\n";
        std::vector<std::string> pairs;
        for (const std::string &colour : style.colours) {
            pairs.push_back(HairFile(style, colour));
            // Each colour's hair file is paired with the style's one alpha file, so a style with
            // three colours repeats its alpha name three times.
            pairs.push_back(HairAlphaFile(style));
        }
        text += key + ".wigs) " + Words(pairs) + "\n";
        if (!style.overlays.empty()) {
            pairs.clear();
            for (const std::string &overlay : style.overlays) {
                pairs.push_back(OverlayFile(overlay));
                pairs.push_back(OverlayAlphaFile(overlay));
            }
            text += key + ".overs) " + Words(pairs) + "\n";
        }
        if (!style.similar.empty()) {
            pairs.clear();
            for (const auto &[other, similarity] : style.similar) {
                char number[32];
                // %g keeps at most six significant digits: 0.75 stays 0.75, while 0.333333333
                // becomes 0.333333.
                std::snprintf(number, sizeof number, "%g", similarity);
                pairs.push_back(other);
                pairs.push_back(number);
            }
            text += key + ".sim) " + Words(pairs) + "\n";
        }
    }
    names.clear();
    for (const FaceKind &face : Faces()) names.push_back(FaceFile(face));
    text += "set facepack(faces) " + Words(names) + "\n";
    text += "set facepack(rewrites) {\n";
    for (const SeamTwin &entry : seams) {
        // One line per seam entry: the vertex, then in braces its twin and its triangles; vertex 5
        // with twin 300 and triangles 12 and 13 gives "5 {300 12 13}".
        text += "    " + std::to_string(entry.vertex) + " {" + std::to_string(entry.twin);
        for (int t : entry.triangles) text += " " + std::to_string(t);
        text += "}\n";
    }
    text += "}\n";
    return text;
}

}  // namespace facepack
