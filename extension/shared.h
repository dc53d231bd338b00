// Helpers shared by the command families of the extension: photo lookup,
// putting results back, and the error escape of the deep warp and mapping
// code.
#ifndef VELK_SHARED_H
#define VELK_SHARED_H

#include <tcl.h>
#include <tk.h>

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

// The error escape. A command that runs code which may raise it catches
// velk_escape, frees its buffers and returns TCL_ERROR with escape_message
// appended to the result.
enum { ESCAPE_MESSAGE_LENGTH = 1024 };
extern char escape_message[ESCAPE_MESSAGE_LENGTH + 2];
struct velk_escape {};

// Composes "message: origin" (either may be NULL), cut to 1024 characters,
// and a line end into escape_message, and raises the escape.
[[noreturn]] void escape_error(const char *message, const char *origin);

#endif
