// The pixel compositing commands: img_alpha_blend, img_minimum,
// img_maximum, img_blend3 and img_similarity. Each checks its arguments in
// order, computes with the kernels of compositing_kernel.h into a buffer
// of its own and puts the result with one Tk_PhotoPutBlock.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "commands.h"
#include "compositing_kernel.h"
#include "shared.h"

namespace {

int Fail(Tcl_Interp *interp, const char *message) {
    Tcl_AppendResult(interp, message, nullptr);
    return TCL_ERROR;
}

// The failure of a size mismatch in img_minimum, img_maximum and
// img_similarity, which carries no message.
int EmptyError(Tcl_Interp *interp) {
    Tcl_ResetResult(interp);
    return TCL_ERROR;
}

struct FreeBuffer {
    void operator()(unsigned char *pixels) const { std::free(pixels); }
};

// A result buffer in the layout of Tk's own blocks (four bytes a pixel,
// red, green, blue first), so the kernels' fast paths apply; its fourth
// bytes are never put into the photo. Freed when the command returns.
struct ResultBlock {
    std::unique_ptr<unsigned char, FreeBuffer> memory;
    velk::PixelBlock block;
};

// Allocates the width x height result, or leaves a message and returns
// false. Sizes come from photos that exist, so the product fits a size_t.
bool AllocateResult(Tcl_Interp *interp, int width, int height, ResultBlock *result) {
    size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    result->memory.reset(static_cast<unsigned char *>(std::malloc(bytes > 0 ? bytes : 1)));
    if (!result->memory) {
        Fail(interp, "not enough memory for the result image");
        return false;
    }
    result->block = velk::PixelBlock{result->memory.get(), width, height, width * 4, 4, {0, 1, 2}};
    return true;
}

bool SameSize(const Tk_PhotoImageBlock &a, const Tk_PhotoImageBlock &b) {
    return a.width == b.width && a.height == b.height;
}

// Whether [start, start + length) lies within [0, limit), in 64 bits so
// that no int value can wrap into range.
bool SpanWithin(int start, int length, int limit) {
    return start >= 0 && static_cast<int64_t>(start) + length <= limit;
}

using CombineKernel = void (*)(const velk::PixelBlock &, const velk::PixelBlock &,
                               const velk::PixelBlock &);

// img_minimum and img_maximum: destination_image source_image. Images of
// different sizes fail with an empty result.
int Accumulate(CombineKernel combine, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
    if (objc != 3) {
        Tcl_WrongNumArgs(interp, 1, objv, "destination_image source_image");
        return TCL_ERROR;
    }
    Tk_PhotoHandle dstPhoto, srcPhoto;
    Tk_PhotoImageBlock dst, src;
    if (find_photo(interp, objv[1], &dstPhoto, &dst) != TCL_OK ||
        find_photo(interp, objv[2], &srcPhoto, &src) != TCL_OK) {
        return TCL_ERROR;
    }
    if (!SameSize(dst, src)) return EmptyError(interp);
    if (dst.width <= 0 || dst.height <= 0) return TCL_OK;

    ResultBlock result;
    if (!AllocateResult(interp, dst.width, dst.height, &result)) return TCL_ERROR;
    combine(pixel_block(dst), pixel_block(src), result.block);
    return put_rgb(interp, dstPhoto, result.block, 0, 0);
}

}  // namespace

// img_alpha_blend dst_image src_image src_alpha_image dstx1 dsty1 srcx1
// srcy1 width height
int img_alpha_blend_cmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
    if (objc != 10) {
        Tcl_WrongNumArgs(interp, 1, objv,
                         "dst_image src_image src_alpha_image dstx1 dsty1 srcx1 srcy1 width "
                         "height");
        return TCL_ERROR;
    }
    Tk_PhotoHandle dstPhoto, srcPhoto, alphaPhoto;
    Tk_PhotoImageBlock dst, src, alpha;
    if (find_photo(interp, objv[1], &dstPhoto, &dst) != TCL_OK ||
        find_photo(interp, objv[2], &srcPhoto, &src) != TCL_OK ||
        find_photo(interp, objv[3], &alphaPhoto, &alpha) != TCL_OK) {
        return TCL_ERROR;
    }
    int dstX, dstY, srcX, srcY, width, height;
    int *const numbers[] = {&dstX, &dstY, &srcX, &srcY, &width, &height};
    for (int k = 0; k < 6; k++) {
        if (Tcl_GetIntFromObj(interp, objv[4 + k], numbers[k]) != TCL_OK) return TCL_ERROR;
    }

    if (!SameSize(src, alpha)) return Fail(interp, "source and alpha must be same size");
    if (!SpanWithin(dstX, width, dst.width) || !SpanWithin(dstY, height, dst.height)) {
        return Fail(interp, "destination rectangle must be within destination");
    }
    if (!SpanWithin(srcX, width, src.width) || !SpanWithin(srcY, height, src.height)) {
        return Fail(interp, "source rectangle must be within source");
    }
    // A negative width or height passes the checks above yet names no
    // pixels: there is nothing to blend.
    if (width <= 0 || height <= 0) return TCL_OK;

    ResultBlock result;
    if (!AllocateResult(interp, width, height, &result)) return TCL_ERROR;
    velk::PixelBlock srcPixels = pixel_block(src), alphaPixels = pixel_block(alpha);
    velk::AlphaBlend(velk::SubBlock(pixel_block(dst), dstX, dstY, width, height),
                     velk::SubBlock(srcPixels, srcX, srcY, width, height),
                     velk::SubBlock(alphaPixels, srcX, srcY, width, height), result.block);
    return put_rgb(interp, dstPhoto, result.block, dstX, dstY);
}

int img_minimum_cmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
    return Accumulate(velk::MinimumOf, interp, objc, objv);
}

int img_maximum_cmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
    return Accumulate(velk::MaximumOf, interp, objc, objv);
}

// img_blend3 dst_image weight1 image1 weight2 image2 weight3 image3
int img_blend3_cmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
    if (objc != 8) {
        Tcl_WrongNumArgs(interp, 1, objv, "dst_image weight1 image1 weight2 image2 weight3 image3");
        return TCL_ERROR;
    }
    Tk_PhotoHandle dstPhoto, photos[3];
    Tk_PhotoImageBlock dst, images[3];
    double weights[3];
    if (find_photo(interp, objv[1], &dstPhoto, &dst) != TCL_OK) return TCL_ERROR;
    for (int k = 0; k < 3; k++) {
        if (Tcl_GetDoubleFromObj(interp, objv[2 + 2 * k], &weights[k]) != TCL_OK ||
            find_photo(interp, objv[3 + 2 * k], &photos[k], &images[k]) != TCL_OK) {
            return TCL_ERROR;
        }
    }

    for (const Tk_PhotoImageBlock &image : images) {
        if (!SameSize(dst, image)) return Fail(interp, "all images must be same size");
    }
    for (double weight : weights) {
        if (!(weight >= 0)) return Fail(interp, "weights must be nonnegative");
    }
    if (dst.width <= 0 || dst.height <= 0) return TCL_OK;

    double fractions[3];
    velk::NormaliseWeights(weights, fractions);
    ResultBlock result;
    if (!AllocateResult(interp, dst.width, dst.height, &result)) return TCL_ERROR;
    velk::Blend3(fractions, pixel_block(images[0]), pixel_block(images[1]), pixel_block(images[2]),
                 result.block);
    return put_rgb(interp, dstPhoto, result.block, 0, 0);
}

// img_similarity destination_image source_image: the cosine of the angle
// between the two images as vectors of channel values. Images of different
// sizes fail with an empty result.
int img_similarity_cmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
    if (objc != 3) {
        Tcl_WrongNumArgs(interp, 1, objv, "destination_image source_image");
        return TCL_ERROR;
    }
    Tk_PhotoHandle aPhoto, bPhoto;
    Tk_PhotoImageBlock a, b;
    if (find_photo(interp, objv[1], &aPhoto, &a) != TCL_OK ||
        find_photo(interp, objv[2], &bPhoto, &b) != TCL_OK) {
        return TCL_ERROR;
    }
    if (!SameSize(a, b)) return EmptyError(interp);
    Tcl_SetObjResult(interp, Tcl_NewDoubleObj(velk::Similarity(pixel_block(a), pixel_block(b))));
    return TCL_OK;
}
