// Helpers shared by the command families of the extension: photo lookup
// and putting results back; with them comes the error escape (escape.h).
#ifndef VELK_SHARED_H
#define VELK_SHARED_H

#include <tcl.h>
#include <tk.h>

#include "escape.h"
#include "pixels.h"

// Finds the photo image named by nameObj and gets its pixel block. On
// failure appends `image "NAME" doesn't exist or is not a photo image` to
// the interpreter result and returns TCL_ERROR.
int find_photo(Tcl_Interp *interp, Tcl_Obj *nameObj, Tk_PhotoHandle *handlePtr,
               Tk_PhotoImageBlock *blockPtr);

// The kernels' view of a photo block.
velk::PixelBlock pixel_block(const Tk_PhotoImageBlock &block);

// Puts a block of packed RGB pixels (see velk::RgbBlock) into the photo at
// (x, y), with no alpha channel: the pixels written are opaque.
int put_rgb(Tcl_Interp *interp, Tk_PhotoHandle photo, const velk::PixelBlock &rgb, int x, int y);

#endif
