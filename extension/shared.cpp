/*
 * Glue between Tk photos and the kernels: finds a photo and its current block, copies that block's
 * layout field for field into a velk::PixelBlock, and writes a packed RGB result back in place of
 * the photo's pixels.
 */
#include "shared.h"

int find_photo(Tcl_Interp *interp, Tcl_Obj *nameObj, Tk_PhotoHandle *handlePtr,
               Tk_PhotoImageBlock *blockPtr) {
    const char *name = Tcl_GetString(nameObj);
    *handlePtr = Tk_FindPhoto(interp, name);
    if (*handlePtr == nullptr) {
        Tcl_AppendResult(interp, "image \"", name, "\" doesn't", " exist or is not a photo image",
                         nullptr);
        return TCL_ERROR;
    }
    // The block describes the photo's pixels as they are now; a caller that changes the photo
    // afterwards (warp.cpp blanks it) must fetch the block again.
    Tk_PhotoGetImage(*handlePtr, blockPtr);
    return TCL_OK;
}

velk::PixelBlock pixel_block(const Tk_PhotoImageBlock &block) {
    return velk::PixelBlock{block.pixelPtr,  block.width,
                            block.height,    block.pitch,
                            block.pixelSize, {block.offset[0], block.offset[1], block.offset[2]}};
}

int put_rgb(Tcl_Interp *interp, Tk_PhotoHandle photo, const velk::PixelBlock &rgb, int x, int y) {
    Tk_PhotoImageBlock block;
    block.pixelPtr = rgb.pixels;
    block.width = rgb.width;
    block.height = rgb.height;
    block.pitch = rgb.pitch;
    block.pixelSize = rgb.pixelSize;
    block.offset[0] = rgb.offset[0];
    block.offset[1] = rgb.offset[1];
    block.offset[2] = rgb.offset[2];
    block.offset[3] = rgb.pixelSize;  // beyond the pixel: no alpha
    // TK_PHOTO_COMPOSITE_SET replaces the covered pixels rather than blending over them.
    return Tk_PhotoPutBlock(interp, photo, &block, x, y, rgb.width, rgb.height,
                            TK_PHOTO_COMPOSITE_SET);
}
