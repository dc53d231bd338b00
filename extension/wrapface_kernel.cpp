/*
 * Puts a head mesh onto a face mesh. CentredCopy copies each packed group into vectors with points
 * and vertices shifted by the centre. WrapFace then springs the head's edges together, anchors its
 * landmarks to the face's and relaxes the net. Each head vertex with springs is then cast onto the
 * face's triangles, taking the chosen landing's position and texture coordinate and being flagged
 * in `projected`. StoreProjected writes only the flagged vertices back, shifted back by the same
 * centre, so callers run CentredCopy, WrapFace and StoreProjected in that order.
 */
#include "wrapface_kernel.h"

#include <cstring>

#include "wrapface_projection_kernel.h"
#include "wrapface_springs_kernel.h"

namespace velk {

namespace {

template <typename Element>
std::vector<Element> CopyElements(const unsigned char *bytes, size_t count) {
    std::vector<Element> elements(count);
    // Copying bytes avoids any alignment demand on the packed source, and an empty group skips the
    // copy.
    if (count > 0) std::memcpy(elements.data(), bytes, count * sizeof(Element));
    return elements;
}

void ShiftTriples(std::vector<float> *coordinates, const WrapCentre &centre) {
    // A trailing partial triple is left unshifted: a size of 7 shifts elements 0 to 5 and not
    // element 6.
    for (size_t i = 0; i + 2 < coordinates->size(); i += 3) {
        (*coordinates)[i] -= centre.x;
        (*coordinates)[i + 1] -= centre.y;
        (*coordinates)[i + 2] -= centre.z;
    }
}

}  // namespace

int64_t FindBadVertexIndex(const PackedMeshGroup &group) {
    const size_t corners = 3 * static_cast<size_t>(group.triangleCount);
    for (size_t k = 0; k < corners; k++) {
        int32_t index;
        std::memcpy(&index, group.triangles + k * sizeof index, sizeof index);
        // Returns the flat corner index, so triangle k / 3, or -1 when every index lies in [0,
        // vertexCount).
        if (index < 0 || index >= group.vertexCount) return static_cast<int64_t>(k);
    }
    return -1;
}

WrapMesh CentredCopy(const PackedMeshGroup &group, const WrapCentre &centre) {
    WrapMesh mesh;
    mesh.points = CopyElements<float>(group.points, 3 * static_cast<size_t>(group.pointCount));
    mesh.triangles =
        CopyElements<int32_t>(group.triangles, 3 * static_cast<size_t>(group.triangleCount));
    mesh.vertices = CopyElements<float>(group.vertices, 3 * static_cast<size_t>(group.vertexCount));
    mesh.texcoords =
        CopyElements<float>(group.texcoords, 2 * static_cast<size_t>(group.vertexCount));
    ShiftTriples(&mesh.points, centre);
    ShiftTriples(&mesh.vertices, centre);
    return mesh;
}

WrapOutcome WrapFace(WrapMesh *head, const WrapMesh &face, std::vector<char> *projected,
                     FILE *log) {
    const int vertexCount = head->VertexCount();
    SpringNet net(vertexCount);
    AddEdgeSprings(&net, head->vertices.data(), head->triangles.data(), head->TriangleCount());
    if (!AnchorLandmarks(&net, head->vertices.data(), head->points.data(), face.points.data(),
                         head->PointCount())) {
        return WrapOutcome::landmarkUnplaced;
    }
    if (!RelaxSprings(net, head->vertices.data())) return WrapOutcome::lineSearchFailed;

    const FaceBox box = MeasureFaceBox(face.vertices.data(), face.VertexCount());
    const std::vector<FaceTriangle> triangles =
        BuildFaceTriangles(face.vertices.data(), face.triangles.data(), face.TriangleCount());
    // Vertices skipped below stay 0, so StoreProjected leaves their bytes as they were.
    projected->assign(static_cast<size_t>(vertexCount), 0);
    HitList hits;
    for (int j = 0; j < vertexCount; j++) {
        if (!net.HasSprings(j)) continue;
        float *position = head->vertices.data() + 3 * static_cast<size_t>(j);
        CastRay(j, position, triangles, face.texcoords.data(), box, &hits, log);
        const Landing landing = ChooseLanding(j, position, &hits, log);
        std::memcpy(position, landing.position, sizeof landing.position);
        std::memcpy(head->texcoords.data() + 2 * static_cast<size_t>(j), landing.texcoord,
                    sizeof landing.texcoord);
        (*projected)[j] = 1;
    }
    return WrapOutcome::wrapped;
}

void StoreProjected(const WrapMesh &head, const std::vector<char> &projected,
                    const WrapCentre &centre, unsigned char *vertices, unsigned char *texcoords) {
    for (size_t j = 0; j < projected.size(); j++) {
        if (!projected[j]) continue;
        const float *p = head.vertices.data() + 3 * j;
        // Adds back the centre that CentredCopy subtracted, returning the vertex to the caller's
        // coordinates.
        const float position[3] = {p[0] + centre.x, p[1] + centre.y, p[2] + centre.z};
        std::memcpy(vertices + j * wrapVertexBytes, position, sizeof position);
        std::memcpy(texcoords + j * wrapTexcoordBytes, head.texcoords.data() + 2 * j,
                    wrapTexcoordBytes);
    }
}

}  // namespace velk
