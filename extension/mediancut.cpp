// img_mediancut: reduces a photo in place to at most 256 colours.
#include <climits>
#include <memory>
#include <new>

#include "commands.h"
#include "mediancut_kernel.h"
#include "shared.h"

int img_mediancut_cmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
    if (objc != 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "image");
        return TCL_ERROR;
    }
    Tk_PhotoHandle photo;
    Tk_PhotoImageBlock block;
    if (find_photo(interp, objv[1], &photo, &block) != TCL_OK) return TCL_ERROR;

    const velk::PixelBlock image = pixel_block(block);
    std::unique_ptr<velk::MedianCutPlan> plan;
    std::unique_ptr<unsigned char[]> result;
    try {
        plan.reset(new velk::MedianCutPlan);
        if (!velk::PlanMedianCut(image, *plan)) return TCL_OK;  // few colours: left as it is
        // The result's pitch is an int; Tk's own photos stay far below this.
        if (image.width <= INT_MAX / 3) {
            result.reset(new (std::nothrow) unsigned char[static_cast<size_t>(image.width) * 3 *
                                                          static_cast<size_t>(image.height)]);
        }
    } catch (const std::bad_alloc &) {
    }
    if (!result) {
        Tcl_AppendResult(interp, "not enough memory to reduce the colours of image \"",
                         Tcl_GetString(objv[1]), "\"", nullptr);
        return TCL_ERROR;
    }
    const velk::PixelBlock rgb = velk::RgbBlock(result.get(), image.width, image.height);
    velk::ApplyMedianCut(image, *plan, rgb);
    return put_rgb(interp, photo, rgb, 0, 0);
}
