// skn_normals: recomputes a mesh's vertex normals into the caller's normals
// array, in place, with seam twins sharing one normal.
#include <new>

#include "commands.h"
#include "normals_kernel.h"

namespace {

// The bytes of a byte-array argument and their count.
unsigned char *BytesOf(Tcl_Obj *obj, size_t *length) {
    int count;
    unsigned char *bytes = Tcl_GetByteArrayFromObj(obj, &count);
    *length = static_cast<size_t>(count);
    return bytes;
}

}  // namespace

int skn_normals_cmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
    if (objc != 4 && objc != 5) {
        Tcl_WrongNumArgs(interp, 1, objv, "polygons vertices normals ?duplicates?");
        return TCL_ERROR;
    }
    velk::NormalsArrays arrays = {};
    arrays.polygons = BytesOf(objv[1], &arrays.polygonBytes);
    arrays.vertices = BytesOf(objv[2], &arrays.vertexBytes);
    unsigned char *normals = BytesOf(objv[3], &arrays.normalBytes);
    if (objc == 5) arrays.duplicates = BytesOf(objv[4], &arrays.duplicateBytes);

    if (const char *message = velk::CheckNormalsArrays(arrays)) {
        Tcl_AppendResult(interp, message, nullptr);
        return TCL_ERROR;
    }
    try {
        velk::ComputeNormals(arrays, normals);
    } catch (const std::bad_alloc &) {
        Tcl_AppendResult(interp, "not enough memory to compute normals", nullptr);
        return TCL_ERROR;
    }
    // The normals array's own bytes changed, however many holders share
    // the value; its text is rebuilt from them when next needed.
    Tcl_InvalidateStringRep(objv[3]);
    return TCL_OK;
}
