// skn_deform: reshapes a head's vertex array by the 22 face parameters, in
// place on the array's own bytes.
#include "commands.h"
#include "deform_kernel.h"

int skn_deform_cmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
    if (objc != 3) {
        Tcl_WrongNumArgs(interp, 1, objv, "parameters vertices");
        return TCL_ERROR;
    }
    int parameterLength;
    const unsigned char *parameterBytes = Tcl_GetByteArrayFromObj(objv[1], &parameterLength);
    velk::DeformParameters parameters;
    if (const char *message = velk::ReadDeformParameters(
            parameterBytes, static_cast<size_t>(parameterLength), &parameters)) {
        Tcl_AppendResult(interp, message, nullptr);
        return TCL_ERROR;
    }
    int vertexLength;
    unsigned char *vertexBytes = Tcl_GetByteArrayFromObj(objv[2], &vertexLength);
    if (const char *message =
            velk::DeformHead(parameters, vertexBytes, static_cast<size_t>(vertexLength))) {
        Tcl_AppendResult(interp, message, nullptr);
        return TCL_ERROR;
    }
    // The array's own bytes changed, however many holders share the value;
    // its text is rebuilt from them when next needed.
    Tcl_InvalidateStringRep(objv[2]);
    Tcl_SetObjResult(interp, objv[2]);
    return TCL_OK;
}
