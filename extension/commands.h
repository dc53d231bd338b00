// The script commands of the extension, one family a source file. The
// frame creates them in the order of its command table.
#ifndef VELK_COMMANDS_H
#define VELK_COMMANDS_H

#include <tcl.h>
#include <tk.h>

#define VELK_COMMAND(name) \
    int name(ClientData clientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])

// compositing.cpp
VELK_COMMAND(img_alpha_blend_cmd);
VELK_COMMAND(img_minimum_cmd);
VELK_COMMAND(img_maximum_cmd);
VELK_COMMAND(img_similarity_cmd);
VELK_COMMAND(img_blend3_cmd);

// warp.cpp
VELK_COMMAND(img_warp_cmd);
VELK_COMMAND(img_warp_coords_cmd);

// mediancut.cpp
VELK_COMMAND(img_mediancut_cmd);

// zoom.cpp
VELK_COMMAND(img_zoom_cmd);

// wrapface.cpp
VELK_COMMAND(skn_wrapface3_cmd);

// normals.cpp
VELK_COMMAND(skn_normals_cmd);

// deform.cpp
VELK_COMMAND(skn_deform_cmd);

// bytes.cpp
VELK_COMMAND(bytes_fget_cmd);
VELK_COMMAND(bytes_fset_cmd);
VELK_COMMAND(bytes_iget_cmd);
VELK_COMMAND(bytes_iset_cmd);
VELK_COMMAND(bytes_dget_cmd);
VELK_COMMAND(bytes_dset_cmd);
VELK_COMMAND(flatten_cmd);

// bmp.cpp: the photo image format, named "bmp". Tk matches format names
// without regard to case, so "BMP" finds it too; a name with a capital
// first letter would make Tk 8.6 call the format with strings instead of
// the Tcl objects its procedures take.
extern Tk_PhotoImageFormat bmp_format;
// Set by the frame when the "image" command is an object command: the
// format's string procedures then take their data as a Tcl object.
extern bool velk_object_interface;

#endif
