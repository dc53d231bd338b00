// img_warp and img_warp_coords: deform a photo, or coordinate pairs, by
// the quad grid of 26 control points given for each side.
#include <memory>
#include <new>

#include "commands.h"
#include "shared.h"
#include "warp_kernel.h"

namespace {

using velk::WARP_POINTS;
using velk::WarpPoint;

const char kPointsMessage[] = "points should be a list of 2*26 numbers";

// Reads a list of 52 numbers into 26 points, x at even positions and y at
// odd ones. On failure appends the points message to the result (after the
// number parser's own) and returns 1.
int warp_get_points(Tcl_Interp *interp, Tcl_Obj *listObj, WarpPoint points[WARP_POINTS]) {
    int count;
    Tcl_Obj **elements;
    if (Tcl_ListObjGetElements(nullptr, listObj, &count, &elements) != TCL_OK ||
        count != 2 * WARP_POINTS) {
        Tcl_AppendResult(interp, kPointsMessage, nullptr);
        return 1;
    }
    for (int i = 0; i < 2 * WARP_POINTS; i++) {
        double value;
        if (Tcl_GetDoubleFromObj(interp, elements[i], &value) != TCL_OK) {
            Tcl_AppendResult(interp, kPointsMessage, nullptr);
            return 1;
        }
        float &coordinate = (i % 2 == 0) ? points[i / 2].x : points[i / 2].y;
        coordinate = static_cast<float>(value);
    }
    return 0;
}

// Checks that every coordinate lies in [0, 1) and scales it to the photo's
// size in pixels. On failure appends the range message and returns 1.
int warp_scale_points(Tcl_Interp *interp, const Tk_PhotoImageBlock &block,
                      WarpPoint points[WARP_POINTS]) {
    for (int p = 0; p < WARP_POINTS; p++) {
        WarpPoint &point = points[p];
        if (!(point.x >= 0.0f && point.x < 1.0f && point.y >= 0.0f && point.y < 1.0f)) {
            Tcl_AppendResult(interp, "points must be within [0..1)", nullptr);
            return 1;
        }
        point.x *= block.width;
        point.y *= block.height;
    }
    return 0;
}

}  // namespace

int img_warp_cmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
    if (objc != 5) {
        Tcl_WrongNumArgs(interp, 1, objv,
                         "destination_image destination_points source_image source_points");
        return TCL_ERROR;
    }
    Tk_PhotoHandle dstPhoto, srcPhoto;
    Tk_PhotoImageBlock dstBlock, srcBlock;
    WarpPoint dstPoints[WARP_POINTS], srcPoints[WARP_POINTS];
    if (find_photo(interp, objv[1], &dstPhoto, &dstBlock) != TCL_OK ||
        warp_get_points(interp, objv[2], dstPoints) ||
        warp_scale_points(interp, dstBlock, dstPoints) ||
        find_photo(interp, objv[3], &srcPhoto, &srcBlock) != TCL_OK ||
        warp_get_points(interp, objv[4], srcPoints) ||
        warp_scale_points(interp, srcBlock, srcPoints)) {
        return TCL_ERROR;
    }

    // The destination is blank before the warp: a destination that is also
    // the source is read back black, and a failed warp leaves it blank.
    // Otherwise nothing reads it meanwhile and the full-size put below
    // writes every pixel, so the blanking is needed only when the warp fails.
    const bool destinationIsSource = dstPhoto == srcPhoto;
    if (destinationIsSource) {
        Tk_PhotoBlank(dstPhoto);
        Tk_PhotoGetImage(srcPhoto, &srcBlock);
    }
    const int width = dstBlock.width, height = dstBlock.height;
    if (width <= 0 || height <= 0) return TCL_OK;  // nothing to fill
    std::unique_ptr<unsigned char[]> result;
    try {
        result.reset(new (std::nothrow) unsigned char[static_cast<size_t>(width) * height * 4]);
        if (!result) escape_error("putPixels: out of memory", nullptr);
        velk::warp_image(dstPoints, srcPoints, pixel_block(srcBlock),
                         velk::WarpResultBlock(result.get(), width, height));
    } catch (const velk_escape &) {
        if (!destinationIsSource) Tk_PhotoBlank(dstPhoto);
        Tcl_AppendResult(interp, escape_message, nullptr);
        return TCL_ERROR;
    }
    return put_rgb(interp, dstPhoto, velk::WarpResultBlock(result.get(), width, height), 0, 0);
}

int img_warp_coords_cmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
    if (objc != 4) {
        Tcl_WrongNumArgs(interp, 1, objv, "coords destination_points source_points");
        return TCL_ERROR;
    }
    int length;
    Tcl_GetByteArrayFromObj(objv[1], &length);
    if (length % 8 != 0) {
        Tcl_AppendResult(interp, "coords should be a byte array with an even number of floats",
                         nullptr);
        return TCL_ERROR;
    }
    WarpPoint dstPoints[WARP_POINTS], srcPoints[WARP_POINTS];
    if (warp_get_points(interp, objv[2], dstPoints) ||
        warp_get_points(interp, objv[3], srcPoints)) {
        return TCL_ERROR;
    }
    // Only now the bytes: reading the points may have turned the same
    // object into a list, which frees the byte array taken above.
    const unsigned char *in = Tcl_GetByteArrayFromObj(objv[1], &length);
    Tcl_Obj *result = Tcl_NewByteArrayObj(nullptr, 0);
    Tcl_IncrRefCount(result);
    unsigned char *out = Tcl_SetByteArrayLength(result, length);
    try {
        velk::warp_map_coords(dstPoints, srcPoints, in, out, static_cast<size_t>(length) / 8);
    } catch (const velk_escape &) {
        Tcl_DecrRefCount(result);
        Tcl_AppendResult(interp, escape_message, nullptr);
        return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, result);
    Tcl_DecrRefCount(result);
    return TCL_OK;
}
