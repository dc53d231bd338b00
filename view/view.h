// The state of one frustum widget and of the package in one interpreter,
// shared by the widget and the GL-named commands.
#ifndef FRUSTUM_VIEW_H
#define FRUSTUM_VIEW_H

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <tcl.h>
#include <tk.h>
// Xlib names int "Status" with a macro, which would rename the renderer's
// Status; every X header this package uses is read above.
#undef Status

#include <cstddef>
#include <memory>
#include <vector>

#include "drag_rotation.h"
#include "renderer.h"

namespace frustum {

// Option storage, filled by Tk's option machinery (offsets are relative to
// this record, which is plain data).
struct ViewOptions {
    int width;
    int height;
    Tcl_Obj *rotate;
    Tcl_Obj *translate;
    double halfEdge;
    int rgba;
    int doubleBuffer;
    int depth;
    int privateColormap;
    Tcl_Obj *display;
};

// The packed float arrays bound with the gle*Pointer commands. The Tcl
// objects are held so their bytes outlive the binding; the renderer is
// pointed at their bytes again right before every draw.
struct BoundArrays {
    Tcl_Obj *vertex = nullptr;
    Tcl_Obj *normal = nullptr;
    Tcl_Obj *texCoord = nullptr;
};

struct ViewRegistry;

struct View {
    Tk_Window tkwin = nullptr;
    Display *display = nullptr;
    Tcl_Interp *interp = nullptr;
    Tcl_Command widgetCommand = nullptr;
    Tk_OptionTable optionTable = nullptr;
    ViewRegistry *registry = nullptr;
    ViewOptions options{};
    double rotate[4] = {0, 0, 0, 1};  // angle in degrees, axis
    double translate[3] = {0, 0, 0};

    std::unique_ptr<Renderer> renderer;
    DragRotation drag;
    BoundArrays arrays;
    // What the renderer cannot tell: the current matrix mode and how deep
    // each stack is, so a frame can put both back as it found them.

    GC gc = nullptr;
    bool redrawPending = false;
    bool drawing = false;  // its display script is running
    bool destroyed = false;
};

// Per interpreter: the live widgets, the one created or drawn last at the
// end, and the widgets drawing right now (innermost last). Reference-counted by the package and
// every widget, since the interpreter's teardown order is not fixed.
struct ViewRegistry {
    std::vector<View *> live;
    std::vector<View *> drawing;
    int references = 0;
};

void RegistryRetain(ViewRegistry *registry);
void RegistryRelease(ViewRegistry *registry);
// The delete procedure of the commands that hold the registry.
void RegistryReleaseWithCommand(ClientData registry);
void RegistryAdd(ViewRegistry *registry, View *view);
// As with GL contexts, the widget drawn last stays current afterwards.
void RegistryMakeCurrent(ViewRegistry *registry, View *view);
void RegistryRemove(ViewRegistry *registry, View *view);

// The widget GL commands act on: the one drawing, else the live one
// created or drawn last. With none, leaves "COMMAND: ..." in the
// interpreter and returns null.
View *TargetView(ViewRegistry *registry, Tcl_Interp *interp, Tcl_Obj *command);

// Matrix, state and clear calls are refused between glBegin and glEnd:
// false with "COMMAND: not allowed between glBegin and glEnd".
bool OutsidePrimitive(Tcl_Interp *interp, View *view, Tcl_Obj *command);

// Points the renderer at the current bytes of the bound arrays.
void RefreshBoundArrays(View *view);
// Releases the bound arrays (the renderer stops reading them).
void ReleaseBoundArrays(View *view);

// One GL-named command: its name and procedure, which gets the registry
// as its client data.
struct RegistryCommand {
    const char *name;
    Tcl_ObjCmdProc *proc;
};

// Creates each command of the table, every one holding the registry.
template <size_t N>
void CreateRegistryCommands(Tcl_Interp *interp, ViewRegistry *registry,
                            const RegistryCommand (&table)[N]) {
    for (const RegistryCommand &command : table) {
        RegistryRetain(registry);
        Tcl_CreateObjCommand(interp, command.name, command.proc, registry,
                             RegistryReleaseWithCommand);
    }
}

// Command creation of each Tcl-facing file.
void CreateWidgetCommand(Tcl_Interp *interp, ViewRegistry *registry);
void CreateGlCommands(Tcl_Interp *interp, ViewRegistry *registry);
void CreateGleCommands(Tcl_Interp *interp, ViewRegistry *registry);

}  // namespace frustum

#endif
