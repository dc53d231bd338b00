// The extension's frame: the entry points, the once-only registration of
// the photo format, and the command table.
#include "commands.h"

// The entry points are the library's only exported symbols.
#define VELK_EXPORT extern "C" __attribute__((visibility("default")))

// Set by the first successful Velk_Init to whether the "image" command is a native object command;
// later calls in other interpreters leave it as it was.
bool velk_object_interface = false;

namespace {

struct CommandEntry {
    const char *name;
    Tcl_ObjCmdProc *proc;
};

// In this order the commands are created.
const CommandEntry commandTable[] = {
    {"img_alpha_blend", img_alpha_blend_cmd},
    {"img_warp", img_warp_cmd},
    {"img_warp_coords", img_warp_coords_cmd},
    {"img_mediancut", img_mediancut_cmd},
    {"img_minimum", img_minimum_cmd},
    {"img_maximum", img_maximum_cmd},
    {"img_similarity", img_similarity_cmd},
    {"img_blend3", img_blend3_cmd},
    {"img_zoom", img_zoom_cmd},
    {"skn_wrapface3", skn_wrapface3_cmd},
    {"skn_normals", skn_normals_cmd},
    {"skn_deform", skn_deform_cmd},
    {"bytes_fget", bytes_fget_cmd},
    {"bytes_fset", bytes_fset_cmd},
    {"bytes_iget", bytes_iget_cmd},
    {"bytes_iset", bytes_iset_cmd},
    {"bytes_dget", bytes_dget_cmd},
    {"bytes_dset", bytes_dset_cmd},
    {"flatten", flatten_cmd},
};

// Photo formats, registered once per process.
Tk_PhotoImageFormat *const formatTable[] = {&bmp_format, nullptr};

// Process-wide, so the photo formats and the flag above are set only once even when several
// interpreters load the library.
bool initialised = false;

}  // namespace

VELK_EXPORT int Velk_Init(Tcl_Interp *interp) {
    // The stubs must be set up before any other Tcl or Tk call in this function.
    if (Tcl_InitStubs(interp, "8", 0) == nullptr || Tk_InitStubs(interp, "8", 0) == nullptr) {
        return TCL_ERROR;
    }
    if (!initialised) {
        Tcl_CmdInfo info;
        if (!Tcl_GetCommandInfo(interp, "image", &info)) {
            Tcl_AppendResult(interp, "cannot find the \"image\" command", nullptr);
            return TCL_ERROR;
        }
        velk_object_interface = info.isNativeObjectProc == 1;
        initialised = true;
        // formatTable ends with a null pointer, which stops the walk.
        for (Tk_PhotoImageFormat *const *format = formatTable; *format; format++) {
            Tk_CreatePhotoImageFormat(*format);
        }
    }
    // Unlike the formats, the commands are created in each interpreter that loads the library,
    // with no client data and no delete procedure.
    for (const CommandEntry &command : commandTable) {
        Tcl_CreateObjCommand(interp, command.name, command.proc, nullptr, nullptr);
    }
    return Tcl_PkgProvide(interp, "Velk", "0.3");
}

// Safe interpreters get exactly what Velk_Init gives.
VELK_EXPORT int Velk_SafeInit(Tcl_Interp *interp) {
    return Velk_Init(interp);
}
