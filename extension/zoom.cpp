// img_zoom: resamples a whole photo onto another with a named filter.
#include <climits>
#include <memory>
#include <new>
#include <string>

#include "commands.h"
#include "shared.h"
#include "zoom_kernel.h"

namespace {

// Appends `expected one of box, ..., Mitchell, but found "NAME" instead`.
void UnknownFilter(Tcl_Interp *interp, const char *name) {
    // Every name, the last included, is followed by a comma and a space before "but found".
    std::string message = "expected one of ";
    for (int i = 0; i < velk::zoomFilterCount; i++) {
        message += velk::zoomFilters[i].name;
        message += ", ";
    }
    message += "but found \"";
    message += name;
    message += "\" instead";
    Tcl_AppendResult(interp, message.c_str(), nullptr);
}

}  // namespace

int img_zoom_cmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
    if (objc != 3 && objc != 4) {
        Tcl_WrongNumArgs(interp, 1, objv, "dst_image src_image ?filter?");
        return TCL_ERROR;
    }
    Tk_PhotoHandle dstPhoto, srcPhoto;
    Tk_PhotoImageBlock dstBlock, srcBlock;
    if (find_photo(interp, objv[1], &dstPhoto, &dstBlock) != TCL_OK ||
        find_photo(interp, objv[2], &srcPhoto, &srcBlock) != TCL_OK) {
        return TCL_ERROR;
    }
    const velk::ZoomFilter *filter = &velk::DefaultZoomFilter();
    if (objc == 4) {
        filter = velk::FindZoomFilter(Tcl_GetString(objv[3]));
        if (filter == nullptr) {
            UnknownFilter(interp, Tcl_GetString(objv[3]));
            return TCL_ERROR;
        }
    }

    // The output takes the destination photo's present size, not the source's; a destination with
    // no pixels is left as it is and the command succeeds.
    const int width = dstBlock.width, height = dstBlock.height;
    if (width <= 0 || height <= 0) return TCL_OK;  // nothing to replace
    if (srcBlock.width <= 0 || srcBlock.height <= 0) {
        Tcl_AppendResult(interp, "cannot zoom image \"", Tcl_GetString(objv[2]),
                         "\": it has no pixels", nullptr);
        return TCL_ERROR;
    }
    // The result's pitch is an int; Tk's own photos stay far below this.
    std::unique_ptr<unsigned char[]> result;
    // The cap keeps width * 3 within int; the byte count itself is taken in size_t.
    if (width <= INT_MAX / 3) {
        // The nothrow new gives null instead of throwing, which leaves result empty and leads to
        // the memory error below.
        result.reset(new (std::nothrow) unsigned char[static_cast<size_t>(width) * 3 *
                                                      static_cast<size_t>(height)]);
    }
    bool zoomed = false;
    if (result) {
        try {
            // A bad_alloc from the resampling ends in the same error, so on every out-of-memory
            // path the command returns TCL_ERROR with the destination untouched.
            velk::ZoomImage(pixel_block(srcBlock), velk::RgbBlock(result.get(), width, height),
                            *filter);
            zoomed = true;
        } catch (const std::bad_alloc &) {
        }
    }
    if (!zoomed) {
        Tcl_AppendResult(interp, "not enough memory to zoom into image \"", Tcl_GetString(objv[1]),
                         "\"", nullptr);
        return TCL_ERROR;
    }
    // The whole result is written at the destination's top-left corner, and put_rgb's status
    // becomes the command's.
    return put_rgb(interp, dstPhoto, velk::RgbBlock(result.get(), width, height), 0, 0);
}
