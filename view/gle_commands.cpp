// Commands beyond plain GL: frames to and textures from photo images, and
// vertex arrays and indexed draws over packed byte arrays. Every size is
// checked against the bytes given, so nothing is read outside an array.
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "gl_arguments.h"
#include "view.h"

namespace frustum {

namespace {

// Declares a handler with Tcl's object-command signature.
#define GLE_COMMAND(name) \
    int name(ClientData clientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])

// Each of these tables accepts a single GL name whose value is ignored, so the argument only has
// to be spelled correctly. kPrimitives carries the Primitive that is actually drawn.
const Enumerant kTextureTargets[] = {{"GL_TEXTURE_2D", 0}};
const Enumerant kFloatTypes[] = {{"GL_FLOAT", 0}};
const Enumerant kIndexTypes[] = {{"GL_UNSIGNED_INT", 0}};
const Enumerant kPrimitives[] = {{"GL_TRIANGLES", static_cast<int>(Primitive::Triangles)},
                                 {"GL_LINES", static_cast<int>(Primitive::Lines)}};

View *Prepare(ClientData clientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[],
              int arguments, const char *usage) {
    // objc counts the command word as well, so a command with 3 arguments needs objc == 4.
    if (objc != arguments + 1) {
        Tcl_WrongNumArgs(interp, 1, objv, usage);
        return nullptr;
    }
    // clientData is the ViewRegistry that the command was registered with.
    return TargetView(static_cast<ViewRegistry *>(clientData), interp, objv[0]);
}

bool FindPhoto(Tcl_Interp *interp, Tcl_Obj *command, Tcl_Obj *name, Tk_PhotoHandle *photo) {
    *photo = Tk_FindPhoto(interp, Tcl_GetString(name));
    // When the lookup fails, the interpreter result names both the command and the photo.
    if (*photo != nullptr) return true;
    Tcl_SetObjResult(interp, Tcl_ObjPrintf("%s: \"%s\" is not a photo image",
                                           Tcl_GetString(command), Tcl_GetString(name)));
    return false;
}

// gleReadImage X Y PHOTO: the photo's own size from frame pixel (X, Y),
// counted from the top-left; pixels beyond the frame read as black.
GLE_COMMAND(GleReadImage) {
    View *view = Prepare(clientData, interp, objc, objv, 3, "x y photo");
    long x, y;
    Tk_PhotoHandle photo;
    if (view == nullptr || !GetInteger(interp, objv[0], objv[1], &x) ||
        !GetInteger(interp, objv[0], objv[2], &y) || !FindPhoto(interp, objv[0], objv[3], &photo)) {
        return TCL_ERROR;
    }
    int width, height;
    Tk_PhotoGetSize(photo, &width, &height);
    // An empty photo has nothing to fill, so the command succeeds without writing.
    if (width <= 0 || height <= 0) return TCL_OK;

    std::vector<uint8_t> pixels;
    try {
        // The size is computed in size_t so that width * height * 4 cannot overflow int. A failed
        // allocation becomes a Tcl error.
        pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    } catch (const std::bad_alloc &) {
        return CommandError(interp, objv[0], "not enough memory for the photo's pixels");
    }
    const Renderer &renderer = *view->renderer;
    // The frame's rows count from the bottom: the photo's bottom row is
    // frame row (frame height - y - photo height).
    const long long bottom = static_cast<long long>(renderer.Height()) - y - height;
    // The overlap test also keeps x and bottom within int range before they are cast. When the
    // photo lies wholly outside the frame, the zeroed buffer is written as black.
    const bool overlaps = x < renderer.Width() && x + static_cast<long long>(width) > 0 &&
                          bottom < renderer.Height() && bottom + height > 0;
    if (overlaps) {
        renderer.ReadPixels(static_cast<int>(x), static_cast<int>(bottom), width, height,
                            pixels.data());
    }
    // Every alpha byte is set to 255, whatever the frame held.
    for (size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;  // photos get opaque pixels
    // The block is packed RGBA: a pitch of width * 4 and channel offsets 0..3. COMPOSITE_SET
    // replaces the photo's pixels instead of blending with them.
    Tk_PhotoImageBlock block{pixels.data(), width, height, width * 4, 4, {0, 1, 2, 3}};
    return Tk_PhotoPutBlock(interp, photo, &block, 0, 0, width, height, TK_PHOTO_COMPOSITE_SET);
}

// gleTexImage GL_TEXTURE_2D LEVEL PHOTO: the photo becomes the texture.
GLE_COMMAND(GleTexImage) {
    View *view = Prepare(clientData, interp, objc, objv, 3, "target level photo");
    int unused;
    long level;
    Tk_PhotoHandle photo;
    if (view == nullptr ||
        !GetEnumerant(interp, objv[0], "texture target", objv[1], kTextureTargets, &unused) ||
        !GetInteger(interp, objv[0], objv[2], &level)) {
        return TCL_ERROR;
    }
    // Sampling is nearest-neighbour from the full-size image alone.
    if (level != 0) return CommandError(interp, objv[0], "only level 0 is supported");
    if (!FindPhoto(interp, objv[0], objv[3], &photo) || !OutsidePrimitive(interp, view, objv[0])) {
        return TCL_ERROR;
    }
    Tk_PhotoImageBlock block;
    Tk_PhotoGetImage(photo, &block);
    // Unlike gleReadImage, an empty photo is an error here.
    if (block.width <= 0 || block.height <= 0) {
        return CommandError(interp, objv[0], "the photo is empty");
    }
    std::vector<uint8_t> rgba;
    try {
        rgba.resize(static_cast<size_t>(block.width) * static_cast<size_t>(block.height) * 4);
    } catch (const std::bad_alloc &) {
        return CommandError(interp, objv[0], "not enough memory for the texture");
    }
    // Repacks the photo's own layout (pitch, pixel size and channel offsets) into tight RGBA,
    // keeping the photo's row order.
    uint8_t *out = rgba.data();
    for (int row = 0; row < block.height; row++) {
        const unsigned char *pixel = block.pixelPtr + static_cast<size_t>(row) * block.pitch;
        for (int column = 0; column < block.width; column++, pixel += block.pixelSize) {
            *out++ = pixel[block.offset[0]];
            *out++ = pixel[block.offset[1]];
            *out++ = pixel[block.offset[2]];
            *out++ = pixel[block.offset[3]];
        }
    }
    Status status;
    try {
        // TexImage can throw bad_alloc. Its Status is turned into the command result by
        // StatusResult.
        status = view->renderer->TexImage(block.width, block.height, rgba.data());
    } catch (const std::bad_alloc &) {
        return CommandError(interp, objv[0], "not enough memory for the texture");
    }
    return StatusResult(interp, objv[0], status);
}

// The common checks of the pointer commands: a packed float layout whose
// byte count is a whole number of elements.
bool CheckPackedFloats(Tcl_Interp *interp, Tcl_Obj *command, Tcl_Obj *type, Tcl_Obj *stride,
                       Tcl_Obj *bytes, int perElement) {
    int unused;
    long strideBytes;
    if (!GetEnumerant(interp, command, "type", type, kFloatTypes, &unused) ||
        !GetInteger(interp, command, stride, &strideBytes)) {
        return false;
    }
    // Only a stride of 0 is accepted.
    if (strideBytes != 0) {
        CommandError(interp, command, "only a stride of 0 (tightly packed) is supported");
        return false;
    }
    int length;
    // The byte count must divide into elements of perElement floats. With 3 floats (12 bytes), 36
    // bytes are 3 elements and 40 bytes are rejected. An empty array passes.
    Tcl_GetByteArrayFromObj(bytes, &length);
    const int elementBytes = perElement * static_cast<int>(sizeof(float));
    if (length % elementBytes != 0) {
        Tcl_SetObjResult(interp, Tcl_ObjPrintf("%s: %d bytes are not a whole number of "
                                               "%d-byte elements",
                                               Tcl_GetString(command), length, elementBytes));
        return false;
    }
    return true;
}

// The size argument must equal the fixed component count: 3 for vertices and 2 for texture
// coordinates.
bool CheckSize(Tcl_Interp *interp, Tcl_Obj *command, Tcl_Obj *size, int expected) {
    long value;
    if (!GetInteger(interp, command, size, &value)) return false;
    if (value == expected) return true;
    Tcl_SetObjResult(interp, Tcl_ObjPrintf("%s: the size must be %d, not %ld",
                                           Tcl_GetString(command), expected, value));
    return false;
}

// Holds `bytes` in `slot` in place of what it held and points the
// renderer at the bound arrays.
int Bind(View *view, Tcl_Obj **slot, Tcl_Obj *bytes) {
    // The count is incremented before the old value is released, so rebinding the same object
    // cannot free it in between.
    Tcl_IncrRefCount(bytes);
    if (*slot) Tcl_DecrRefCount(*slot);
    *slot = bytes;
    // Lets the renderer see the newly bound array straight away.
    RefreshBoundArrays(view);
    return TCL_OK;
}

GLE_COMMAND(GleVertexPointer) {
    View *view = Prepare(clientData, interp, objc, objv, 4, "size type stride bytes");
    if (view == nullptr || !CheckSize(interp, objv[0], objv[1], 3) ||
        !CheckPackedFloats(interp, objv[0], objv[2], objv[3], objv[4], 3)) {
        return TCL_ERROR;
    }
    return Bind(view, &view->arrays.vertex, objv[4]);
}

// Normals take no size argument and always have 3 floats per element.
GLE_COMMAND(GleNormalPointer) {
    View *view = Prepare(clientData, interp, objc, objv, 3, "type stride bytes");
    if (view == nullptr || !CheckPackedFloats(interp, objv[0], objv[1], objv[2], objv[3], 3)) {
        return TCL_ERROR;
    }
    return Bind(view, &view->arrays.normal, objv[3]);
}

GLE_COMMAND(GleTexCoordPointer) {
    View *view = Prepare(clientData, interp, objc, objv, 4, "size type stride bytes");
    if (view == nullptr || !CheckSize(interp, objv[0], objv[1], 2) ||
        !CheckPackedFloats(interp, objv[0], objv[2], objv[3], objv[4], 2)) {
        return TCL_ERROR;
    }
    return Bind(view, &view->arrays.texCoord, objv[4]);
}

// gleDrawElements MODE COUNT GL_UNSIGNED_INT BYTES: COUNT packed 4-byte
// indices; the renderer checks each against the enabled arrays first.
GLE_COMMAND(GleDrawElements) {
    View *view = Prepare(clientData, interp, objc, objv, 4, "mode count type bytes");
    int primitive, unused;
    long count;
    if (view == nullptr ||
        !GetEnumerant(interp, objv[0], "primitive", objv[1], kPrimitives, &primitive) ||
        !GetInteger(interp, objv[0], objv[2], &count) ||
        !GetEnumerant(interp, objv[0], "type", objv[3], kIndexTypes, &unused)) {
        return TCL_ERROR;
    }
    int length;
    const unsigned char *bytes = Tcl_GetByteArrayFromObj(objv[4], &length);
    // Whole indices only: 10 bytes give 2, so a count of 3 is rejected, and so is any negative
    // count.
    const long available = length / static_cast<long>(sizeof(uint32_t));
    if (count < 0 || count > available) {
        Tcl_SetObjResult(interp, Tcl_ObjPrintf("%s: count %ld is beyond the %ld indices given",
                                               Tcl_GetString(objv[0]), count, available));
        return TCL_ERROR;
    }
    if (!OutsidePrimitive(interp, view, objv[0])) return TCL_ERROR;
    // Points the renderer at the currently bound arrays before it checks the indices against them.
    RefreshBoundArrays(view);
    const Status status = view->renderer->DrawElements(static_cast<Primitive>(primitive),
                                                       reinterpret_cast<const uint32_t *>(bytes),
                                                       static_cast<size_t>(count));
    return StatusResult(interp, objv[0], status);
}

// Tcl command names and their handlers, registered together by CreateRegistryCommands.
const RegistryCommand kGleCommands[] = {
    {"gleReadImage", GleReadImage},
    {"gleTexImage", GleTexImage},
    {"gleVertexPointer", GleVertexPointer},
    {"gleNormalPointer", GleNormalPointer},
    {"gleTexCoordPointer", GleTexCoordPointer},
    {"gleDrawElements", GleDrawElements},
};

}  // namespace

void CreateGleCommands(Tcl_Interp *interp, ViewRegistry *registry) {
    CreateRegistryCommands(interp, registry, kGleCommands);
}

}  // namespace frustum
