// skn_wrapface3: fits a head mesh onto a face mesh (see wrapface_kernel.h),
// rewriting the head's vertex and texture-coordinate arrays in place.
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "bytes_kernel.h"
#include "commands.h"
#include "shared.h"
#include "wrapface_kernel.h"
#include "wrapface_linesearch_kernel.h"

namespace {

int Fail(Tcl_Interp *interp, const std::string &message) {
    Tcl_AppendResult(interp, message.c_str(), nullptr);
    return TCL_ERROR;
}

// A mesh group's four arguments: landmark points, triangles, vertices and
// texture coordinates.
struct GroupArguments {
    const char *name;  // of the triangle argument, for messages
    Tcl_Obj *points, *triangles, *vertices, *texcoords;
};

int ByteLength(Tcl_Obj *object) {
    int length;
    Tcl_GetByteArrayFromObj(object, &length);
    return length;
}

unsigned char *Bytes(Tcl_Obj *object) {
    int length;
    return Tcl_GetByteArrayFromObj(object, &length);
}

// Checks the group's array sizes and vertex indices and describes the
// group in *group; or leaves the first fault's message and returns
// TCL_ERROR.
int CheckGroup(Tcl_Interp *interp, const GroupArguments &arguments, velk::PackedMeshGroup *group) {
    const int pointBytes = ByteLength(arguments.points);
    const int triangleBytes = ByteLength(arguments.triangles);
    const int vertexBytes = ByteLength(arguments.vertices);
    const int texcoordBytes = ByteLength(arguments.texcoords);
    if (pointBytes % velk::wrapPointBytes != 0) {
        return Fail(interp, "skn_wrapface: expected a bytearray of {x y z} point coordinates");
    }
    if (triangleBytes % velk::wrapTriangleBytes != 0) {
        return Fail(interp, "skn_wrapface: expected a bytearray of {i j k} vertices");
    }
    if (vertexBytes % velk::wrapVertexBytes != 0) {
        return Fail(interp, "skn_wrapface: expected a bytearray of {x y z} vertex coordinates");
    }
    if (texcoordBytes % velk::wrapTexcoordBytes != 0) {
        return Fail(interp, "skn_wrapface: expected a bytearray of {x y} texture coordinates");
    }
    const int vertexCount = vertexBytes / velk::wrapVertexBytes;
    if (vertexCount != texcoordBytes / velk::wrapTexcoordBytes) {
        return Fail(interp, "skn_wrapface: expected same number of vertex and texture coordinates");
    }
    *group = velk::PackedMeshGroup{Bytes(arguments.points),
                                   pointBytes / velk::wrapPointBytes,
                                   Bytes(arguments.triangles),
                                   triangleBytes / velk::wrapTriangleBytes,
                                   Bytes(arguments.vertices),
                                   Bytes(arguments.texcoords),
                                   vertexCount};
    // The triangles' indices address the vertex array: one outside it
    // would make the wrapping read beyond the array.
    const int64_t bad = velk::FindBadVertexIndex(*group);
    if (bad >= 0) {
        const int32_t index = velk::LoadElement<int32_t>(group->triangles, static_cast<int>(bad));
        return Fail(interp, "skn_wrapface: vertex index out of range in " +
                                std::string(arguments.name) + ": triangle " +
                                std::to_string(bad / 3) + " names vertex " + std::to_string(index) +
                                ", but there are " + std::to_string(vertexCount) + " vertices");
    }
    return TCL_OK;
}

}  // namespace

int skn_wrapface3_cmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
    if (objc != 12) {
        Tcl_WrongNumArgs(interp, 1, objv, "xc zc ppts ppol pver ptxt fpts fpol fver ftxt hair");
        return TCL_ERROR;
    }
    double xc, zc;
    if (Tcl_GetDoubleFromObj(interp, objv[1], &xc) != TCL_OK ||
        Tcl_GetDoubleFromObj(interp, objv[2], &zc) != TCL_OK) {
        return TCL_ERROR;
    }
    const GroupArguments headArguments = {"ppol", objv[3], objv[4], objv[5], objv[6]};
    const GroupArguments faceArguments = {"fpol", objv[7], objv[8], objv[9], objv[10]};
    velk::PackedMeshGroup head, face;
    if (CheckGroup(interp, headArguments, &head) != TCL_OK ||
        CheckGroup(interp, faceArguments, &face) != TCL_OK) {
        return TCL_ERROR;
    }
    // The hair image is looked up but not read.
    Tk_PhotoHandle hairPhoto;
    Tk_PhotoImageBlock hairBlock;
    if (find_photo(interp, objv[11], &hairPhoto, &hairBlock) != TCL_OK) return TCL_ERROR;
    if (head.pointCount != face.pointCount) {
        return Fail(interp, "ppts and fpts should be the same size");
    }

    // Every argument has been converted: the byte pointers taken during
    // the checks stay valid from here on.
    const velk::WrapCentre centre = {velk::RoundToSingle(xc), 0.0f, velk::RoundToSingle(zc)};
    velk::WrapOutcome outcome;
    velk::WrapMesh headMesh, faceMesh;
    std::vector<char> projected;
    try {
        headMesh = velk::CentredCopy(head, centre);
        faceMesh = velk::CentredCopy(face, centre);
        outcome = velk::WrapFace(&headMesh, faceMesh, &projected, stdout);
    } catch (const std::bad_alloc &) {
        fflush(stdout);
        return Fail(interp, "skn_wrapface: not enough memory to wrap the face");
    }
    fflush(stdout);
    switch (outcome) {
        case velk::WrapOutcome::landmarkUnplaced:
            Tcl_SetObjResult(interp, Tcl_NewStringObj("did not find face point in topology", -1));
            return TCL_ERROR;
        case velk::WrapOutcome::lineSearchFailed:
            Tcl_SetObjResult(interp, Tcl_ObjPrintf("more than %d iterations in brent()",
                                                   velk::brentIterationLimit));
            return TCL_ERROR;
        case velk::WrapOutcome::wrapped:
            break;
    }
    velk::StoreProjected(headMesh, projected, centre, Bytes(headArguments.vertices),
                         Bytes(headArguments.texcoords));
    // Their string forms are made again from the new bytes when next needed.
    Tcl_InvalidateStringRep(headArguments.vertices);
    Tcl_InvalidateStringRep(headArguments.texcoords);
    return TCL_OK;
}
