// Which widget the GL commands act on, and the bound arrays' upkeep.
#include <algorithm>

#include "view.h"

namespace frustum {

void RegistryRetain(ViewRegistry *registry) {
    registry->references++;
}

void RegistryRelease(ViewRegistry *registry) {
    // The last release frees the registry, whether it comes from the package's commands or from a
    // widget.
    if (--registry->references == 0) delete registry;
}

void RegistryReleaseWithCommand(ClientData registry) {
    RegistryRelease(static_cast<ViewRegistry *>(registry));
}

void RegistryMakeCurrent(ViewRegistry *registry, View *view) {
    // Removing the view first keeps it listed once; appending it makes it the fallback target of
    // GL commands.
    RegistryRemove(registry, view);
    registry->live.push_back(view);
}

void RegistryAdd(ViewRegistry *registry, View *view) {
    registry->live.push_back(view);
}

void RegistryRemove(ViewRegistry *registry, View *view) {
    auto &live = registry->live;
    // Erase-remove drops every entry equal to view; a view not listed leaves the list unchanged.
    live.erase(std::remove(live.begin(), live.end(), view), live.end());
}

View *TargetView(ViewRegistry *registry, Tcl_Interp *interp, Tcl_Obj *command) {
    // A running display script's widget wins over the current one; with nested scripts, the
    // innermost one wins.
    if (!registry->drawing.empty()) return registry->drawing.back();
    if (!registry->live.empty()) return registry->live.back();
    Tcl_SetObjResult(interp,
                     Tcl_ObjPrintf("%s: no frustum widget to draw into", Tcl_GetString(command)));
    return nullptr;
}

bool OutsidePrimitive(Tcl_Interp *interp, View *view, Tcl_Obj *command) {
    if (!view->renderer->InsideBegin()) return true;
    Tcl_SetObjResult(
        interp, Tcl_ObjPrintf("%s: not allowed between glBegin and glEnd", Tcl_GetString(command)));
    return false;
}

namespace {

// The bytes of a held array as floats; the count is of whole floats.
const float *FloatsOf(Tcl_Obj *array, size_t *count) {
    int length = 0;
    // Any trailing partial float is ignored; for example, 10 bytes give a count of 2.
    const unsigned char *bytes = Tcl_GetByteArrayFromObj(array, &length);
    *count = static_cast<size_t>(length) / sizeof(float);
    // Tcl keeps a byte array's bytes 8 bytes into an allocated block, so
    // they are aligned for floats and 4-byte indices.
    return reinterpret_cast<const float *>(bytes);
}

}  // namespace

void RefreshBoundArrays(View *view) {
    Renderer &renderer = *view->renderer;
    size_t count = 0;
    const float *data = nullptr;
    // Only bound arrays are re-pointed; an unbound array keeps whatever the renderer was last
    // given.
    if (view->arrays.vertex) {
        data = FloatsOf(view->arrays.vertex, &count);
        renderer.VertexPointer(data, count);
    }
    if (view->arrays.normal) {
        data = FloatsOf(view->arrays.normal, &count);
        renderer.NormalPointer(data, count);
    }
    if (view->arrays.texCoord) {
        data = FloatsOf(view->arrays.texCoord, &count);
        renderer.TexCoordPointer(data, count);
    }
}

void ReleaseBoundArrays(View *view) {
    if (view->renderer) {
        // The renderer forgets the pointers before the objects are released, so it is never left
        // pointing into released bytes.
        view->renderer->VertexPointer(nullptr, 0);
        view->renderer->NormalPointer(nullptr, 0);
        view->renderer->TexCoordPointer(nullptr, 0);
    }
    // Each reference is dropped and its slot nulled, so a repeated call releases nothing twice.
    for (Tcl_Obj **held : {&view->arrays.vertex, &view->arrays.normal, &view->arrays.texCoord}) {
        if (*held) Tcl_DecrRefCount(*held);
        *held = nullptr;
    }
}

}  // namespace frustum
