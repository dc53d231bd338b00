// The frustum widget: creation, options through Tk's option machinery, the
// widget command (cget, configure, render, scan) and the window's events.
// A frame is redrawn at idle time, once however many changes asked for it.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>

#include "view.h"
#include "view_frame.h"
#include "widget_lighting.h"

namespace frustum {

namespace {

// Numeric options are stored as values and string options as Tcl_Obj pointers, at the given
// offsets in ViewOptions. ApplyOptions checks them all afterwards. The defaults are a 300 by 300
// window and a zero rotation about z.
const Tk_OptionSpec kOptionSpecs[] = {
    {TK_OPTION_PIXELS, "-width", "width", "Width", "300", -1, offsetof(ViewOptions, width), 0,
     nullptr, 0},
    {TK_OPTION_PIXELS, "-height", "height", "Height", "300", -1, offsetof(ViewOptions, height), 0,
     nullptr, 0},
    {TK_OPTION_STRING, "-rotate", "rotate", "Rotate", "0 0 0 1", offsetof(ViewOptions, rotate), -1,
     0, nullptr, 0},
    {TK_OPTION_STRING, "-translate", "translate", "Translate", "0 0 0",
     offsetof(ViewOptions, translate), -1, 0, nullptr, 0},
    {TK_OPTION_DOUBLE, "-halfedge", "halfEdge", "HalfEdge", "1.0", -1,
     offsetof(ViewOptions, halfEdge), 0, nullptr, 0},
    // Accepted for scripts written for GL visuals: frames are always RGBA
    // with a depth buffer, drawn off screen and shown whole (so never
    // half-drawn), and true-colour windows need no colour map.
    {TK_OPTION_BOOLEAN, "-rgba", "rgba", "Rgba", "1", -1, offsetof(ViewOptions, rgba), 0, nullptr,
     0},
    {TK_OPTION_BOOLEAN, "-double", "double", "Double", "1", -1, offsetof(ViewOptions, doubleBuffer),
     0, nullptr, 0},
    {TK_OPTION_BOOLEAN, "-depth", "depth", "Depth", "1", -1, offsetof(ViewOptions, depth), 0,
     nullptr, 0},
    {TK_OPTION_BOOLEAN, "-privatecmap", "privateCmap", "PrivateCmap", "0", -1,
     offsetof(ViewOptions, privateColormap), 0, nullptr, 0},
    {TK_OPTION_STRING, "-display", "display", "Display", "", offsetof(ViewOptions, display), -1, 0,
     nullptr, 0},
    {TK_OPTION_END, nullptr, nullptr, nullptr, nullptr, 0, -1, 0, nullptr, 0},
};

// Reads exactly count finite numbers from a Tcl list. A wrong length, a non-number, or an infinity
// or NaN gives false. With a null interpreter no message is left, so callers write their own.
bool ParseNumbers(Tcl_Obj *list, int count, double *numbers) {
    int length;
    Tcl_Obj **items;
    if (Tcl_ListObjGetElements(nullptr, list, &length, &items) != TCL_OK || length != count) {
        return false;
    }
    for (int i = 0; i < count; i++) {
        if (Tcl_GetDoubleFromObj(nullptr, items[i], &numbers[i]) != TCL_OK ||
            !std::isfinite(numbers[i])) {
            return false;
        }
    }
    return true;
}

// Returns TCL_ERROR so callers can return its result directly.
int BadOption(Tcl_Interp *interp, const char *option, Tcl_Obj *value, const char *must) {
    Tcl_SetObjResult(interp, Tcl_ObjPrintf("bad %s \"%s\": must be %s", option,
                                           value ? Tcl_GetString(value) : "", must));
    return TCL_ERROR;
}

// Checks the options Tk has stored and takes over the parsed ones.
int ApplyOptions(View *view) {
    Tcl_Interp *interp = view->interp;
    const ViewOptions &options = view->options;
    // Tk has already converted the pixel distance; the bound matches the largest frame, so -width
    // 5000 is refused.
    if (options.width < 1 || options.width > kMaxFrameSide) {
        Tcl_SetObjResult(interp, Tcl_ObjPrintf("bad -width %d: must be from 1 to %d pixels",
                                               options.width, kMaxFrameSide));
        return TCL_ERROR;
    }
    if (options.height < 1 || options.height > kMaxFrameSide) {
        Tcl_SetObjResult(interp, Tcl_ObjPrintf("bad -height %d: must be from 1 to %d pixels",
                                               options.height, kMaxFrameSide));
        return TCL_ERROR;
    }
    double rotate[4], translate[3];
    if (!ParseNumbers(options.rotate, 4, rotate) ||
        (rotate[1] == 0 && rotate[2] == 0 && rotate[3] == 0)) {
        return BadOption(interp, "-rotate", options.rotate,
                         "{angle x y z}: four numbers with a non-zero axis");
    }
    if (!ParseNumbers(options.translate, 3, translate)) {
        return BadOption(interp, "-translate", options.translate, "{x y z}: three numbers");
    }
    // Written as !(x > 0), so NaN is refused as well as zero and negatives.
    if (!(options.halfEdge > 0) || !std::isfinite(options.halfEdge)) {
        Tcl_SetObjResult(
            interp, Tcl_ObjPrintf("bad -halfedge %g: must be a positive number", options.halfEdge));
        return TCL_ERROR;
    }
    // The parsed values reach the view only after every check passes, so a failed configure leaves
    // rotate and translate unchanged.
    std::copy(rotate, rotate + 4, view->rotate);
    std::copy(translate, translate + 3, view->translate);
    return TCL_OK;
}

void DisplayWhenIdle(ClientData clientData) {
    auto *view = static_cast<View *>(clientData);
    // Cleared first, so a change made while the frame draws can schedule another redraw.
    view->redrawPending = false;
    // A display script that runs the event loop cannot draw its own
    // widget again in the middle of the frame.
    if (view->destroyed || view->drawing) return;
    // Preserve keeps the record alive if the display script destroys the widget; DestroyView's
    // Tcl_EventuallyFree waits for the matching Release.
    Tcl_Preserve(view);
    // No command is waiting on an idle redraw, so errors go to the background error handler. The
    // frame is still shown.
    if (DrawFrame(view) != TCL_OK) Tcl_BackgroundException(view->interp, TCL_ERROR);
    ShowFrame(view);
    Tcl_Release(view);
}

void ScheduleRedraw(View *view) {
    // The pending flag merges any number of requests into a single idle call.
    if (view->redrawPending || view->destroyed) return;
    view->redrawPending = true;
    Tcl_DoWhenIdle(DisplayWhenIdle, view);
}

int Configure(View *view, int objc, Tcl_Obj *const objv[]) {
    Tk_SavedOptions saved;
    // Tk stores the new values and keeps the old ones in saved, so a failure in ApplyOptions can
    // roll every option back.
    if (Tk_SetOptions(view->interp, reinterpret_cast<char *>(&view->options), view->optionTable,
                      objc, objv, view->tkwin, &saved, nullptr) != TCL_OK) {
        return TCL_ERROR;
    }
    if (ApplyOptions(view) != TCL_OK) {
        Tk_RestoreSavedOptions(&saved);
        return TCL_ERROR;
    }
    Tk_FreeSavedOptions(&saved);
    // Asks for the configured size and redraws after every successful configure, even if nothing
    // visible changed.
    Tk_GeometryRequest(view->tkwin, view->options.width, view->options.height);
    ScheduleRedraw(view);
    return TCL_OK;
}

// Runs through Tcl_EventuallyFree once no Preserve holds the record. It drops the widget's array
// references and its registry reference before deleting the record.
void FreeView(char *memory) {
    auto *view = reinterpret_cast<View *>(memory);
    ReleaseBoundArrays(view);
    RegistryRelease(view->registry);
    delete view;
}

// The window is going: everything that needs it or the interpreter goes
// now, the record itself once nobody holds it (a display script may be
// destroying its own widget).
void DestroyView(View *view) {
    // The flag makes any repeated call do nothing.
    if (view->destroyed) return;
    view->destroyed = true;
    // A queued idle redraw would otherwise run on a record that is about to be freed.
    if (view->redrawPending) Tcl_CancelIdleCall(DisplayWhenIdle, view);
    view->redrawPending = false;
    RegistryRemove(view->registry, view);
    if (view->widgetCommand != nullptr) {
        // widgetCommand is nulled before deletion, so WidgetCommandDeleted, called back during the
        // deletion, returns at once instead of destroying the window again.
        Tcl_Command command = view->widgetCommand;
        view->widgetCommand = nullptr;
        Tcl_DeleteCommandFromToken(view->interp, command);
    }
    if (view->gc != nullptr) Tk_FreeGC(view->display, view->gc);
    view->gc = nullptr;
    // The options are freed while tkwin is still set. Nulling it afterwards makes later code, such
    // as the display-script error trace, treat the widget as destroyed.
    Tk_FreeConfigOptions(reinterpret_cast<char *>(&view->options), view->optionTable, view->tkwin);
    view->tkwin = nullptr;
    Tcl_EventuallyFree(view, FreeView);
}

void ViewEvent(ClientData clientData, XEvent *event) {
    auto *view = static_cast<View *>(clientData);
    switch (event->type) {
        case Expose:
            // Only the last Expose of a series (count 0) asks for a redraw, since the whole frame
            // is redrawn anyway.
            if (event->xexpose.count == 0) ScheduleRedraw(view);
            break;
        case ConfigureNotify:
        // A resize or map changes the size FrameSize reports, so the frame is redrawn.
        case MapNotify:
            ScheduleRedraw(view);
            break;
        case DestroyNotify:
            DestroyView(view);
            break;
        default:
            break;
    }
}

void WidgetCommandDeleted(ClientData clientData) {
    auto *view = static_cast<View *>(clientData);
    // Reached when a script deletes or renames away the widget command; destroying the window then
    // leads to DestroyView through DestroyNotify.
    if (view->widgetCommand == nullptr) return;  // deleted by DestroyView
    view->widgetCommand = nullptr;
    if (!view->destroyed) Tk_DestroyWindow(view->tkwin);
}

int RenderNow(View *view, int objc, Tcl_Obj *const objv[]) {
    if (objc != 2) {
        Tcl_WrongNumArgs(view->interp, 2, objv, nullptr);
        return TCL_ERROR;
    }
    // A nested render would draw over the frame the script is still drawing.
    if (view->drawing) {
        Tcl_SetObjResult(view->interp,
                         Tcl_ObjPrintf("%s render: cannot render from inside its own display "
                                       "script",
                                       Tk_PathName(view->tkwin)));
        return TCL_ERROR;
    }
    // Drawing now makes a queued idle redraw redundant.
    if (view->redrawPending) Tcl_CancelIdleCall(DisplayWhenIdle, view);
    view->redrawPending = false;
    Tcl_Preserve(view);
    const int result = DrawFrame(view);
    // The frame is shown even when the script failed, with whatever it drew before the error.
    ShowFrame(view);
    Tcl_Release(view);
    return result;
}

int Scan(View *view, int objc, Tcl_Obj *const objv[]) {
    static const char *const kActions[] = {"mark", "spinto", nullptr};
    Tcl_Interp *interp = view->interp;
    if (objc != 6) {
        Tcl_WrongNumArgs(interp, 2, objv, "mark|spinto x y time");
        return TCL_ERROR;
    }
    int action, x, y;
    Tcl_WideInt time;
    // All four arguments are parsed before anything changes, so a bad argument leaves the drag
    // untouched.
    if (Tcl_GetIndexFromObj(interp, objv[2], kActions, "scan option", 0, &action) != TCL_OK ||
        Tcl_GetIntFromObj(interp, objv[3], &x) != TCL_OK ||
        Tcl_GetIntFromObj(interp, objv[4], &y) != TCL_OK ||
        Tcl_GetWideIntFromObj(interp, objv[5], &time) != TCL_OK) {
        return TCL_ERROR;
    }
    // mark records the drag start. spinto turns from that start using the frame size, and redraws
    // only when SpinTo reports a change.
    if (action == 0) {
        view->drag.Mark(x, y);
        return TCL_OK;
    }
    int width, height;
    FrameSize(view, &width, &height);
    if (view->drag.SpinTo(x, y, width, height)) ScheduleRedraw(view);
    return TCL_OK;
}

int WidgetCommand(ClientData clientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
    static const char *const kSubcommands[] = {"cget", "configure", "render", "scan", nullptr};
    // These values must follow the order of kSubcommands, since Tcl_GetIndexFromObj returns a
    // table index.
    enum { Cget, ConfigureCmd, Render, ScanCmd };
    auto *view = static_cast<View *>(clientData);
    if (objc < 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "option ?arg ...?");
        return TCL_ERROR;
    }
    int subcommand;
    if (Tcl_GetIndexFromObj(interp, objv[1], kSubcommands, "option", 0, &subcommand) != TCL_OK) {
        return TCL_ERROR;
    }
    char *record = reinterpret_cast<char *>(&view->options);
    switch (subcommand) {
        case Cget: {
            if (objc != 3) {
                Tcl_WrongNumArgs(interp, 2, objv, "option");
                return TCL_ERROR;
            }
            Tcl_Obj *value =
                Tk_GetOptionValue(interp, record, view->optionTable, objv[2], view->tkwin);
            if (value == nullptr) return TCL_ERROR;
            Tcl_SetObjResult(interp, value);
            return TCL_OK;
        }
        case ConfigureCmd: {
            // With no option, all options are listed; with one, that option is described; with
            // more, values are set.
            if (objc <= 3) {
                Tcl_Obj *info = Tk_GetOptionInfo(interp, record, view->optionTable,
                                                 objc == 3 ? objv[2] : nullptr, view->tkwin);
                if (info == nullptr) return TCL_ERROR;
                Tcl_SetObjResult(interp, info);
                return TCL_OK;
            }
            return Configure(view, objc - 2, objv + 2);
        }
        case Render:
            return RenderNow(view, objc, objv);
        case ScanCmd:
            return Scan(view, objc, objv);
    }
    return TCL_ERROR;
}

// Leaves the error of a failed creation in the interpreter after the
// half-made window is destroyed.
int FailCreation(View *view) {
    Tcl_Interp *interp = view->interp;
    // The message is held across Tk_DestroyWindow, whose event handling and command deletion can
    // replace the interpreter result.
    Tcl_Obj *message = Tcl_GetObjResult(interp);
    Tcl_IncrRefCount(message);
    Tk_DestroyWindow(view->tkwin);
    Tcl_SetObjResult(interp, message);
    Tcl_DecrRefCount(message);
    return TCL_ERROR;
}

int FrustumCommand(ClientData clientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
    auto *registry = static_cast<ViewRegistry *>(clientData);
    if (objc < 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "pathName ?-option value ...?");
        return TCL_ERROR;
    }
    Tk_Window mainWindow = Tk_MainWindow(interp);
    if (mainWindow == nullptr) return TCL_ERROR;
    // A bad path or an existing window fails here with Tk's own message, before any record exists.
    Tk_Window tkwin = Tk_CreateWindowFromPath(interp, mainWindow, Tcl_GetString(objv[1]), nullptr);
    if (tkwin == nullptr) return TCL_ERROR;
    Tk_SetClass(tkwin, "Frustum");

    View *view = new View;
    view->tkwin = tkwin;
    view->display = Tk_Display(tkwin);
    view->interp = interp;
    view->registry = registry;
    // Retained before anything can fail, because FreeView releases it on every error path below.
    RegistryRetain(registry);
    view->optionTable = Tk_CreateOptionTable(interp, kOptionSpecs);
    try {
        // A 1 by 1 renderer is enough for now; DrawFrame resizes it to the window before each
        // frame.
        view->renderer.reset(new Renderer(1, 1));
    } catch (const std::bad_alloc &) {
        // The event handler is not installed yet, so destroying the window cannot reach
        // DestroyView, and the record is freed directly.
        Tk_DestroyWindow(tkwin);
        FreeView(reinterpret_cast<char *>(view));
        Tcl_SetObjResult(interp, Tcl_NewStringObj("frustum: not enough memory", -1));
        return TCL_ERROR;
    }
    SetUpWidgetLighting(*view->renderer);

    if (Tk_InitOptions(interp, reinterpret_cast<char *>(&view->options), view->optionTable,
                       tkwin) != TCL_OK) {
        Tk_DestroyWindow(tkwin);
        FreeView(reinterpret_cast<char *>(view));
        return TCL_ERROR;
    }
    // ExposureMask brings Expose events, and StructureNotifyMask brings ConfigureNotify, MapNotify
    // and DestroyNotify, the events ViewEvent reacts to.
    Tk_CreateEventHandler(tkwin, ExposureMask | StructureNotifyMask, ViewEvent, view);
    view->widgetCommand =
        Tcl_CreateObjCommand(interp, Tk_PathName(tkwin), WidgetCommand, view, WidgetCommandDeleted);
    // Appended last, so the newest widget becomes the default target of GL commands.
    RegistryAdd(registry, view);
    // From here the handler and command exist, so a failure goes through window destruction and
    // DestroyView rather than FreeView.
    if (Configure(view, objc - 2, objv + 2) != TCL_OK) return FailCreation(view);
    Tcl_SetObjResult(interp, Tcl_NewStringObj(Tk_PathName(tkwin), -1));
    return TCL_OK;
}

}  // namespace

void CreateWidgetCommand(Tcl_Interp *interp, ViewRegistry *registry) {
    // The frustum command holds its own registry reference, released when the interpreter deletes
    // the command.
    RegistryRetain(registry);
    Tcl_CreateObjCommand(interp, "frustum", FrustumCommand, registry, RegistryReleaseWithCommand);
}

}  // namespace frustum
