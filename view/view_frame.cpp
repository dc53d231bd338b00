#include "view_frame.h"

#include <algorithm>
#include <new>

namespace frustum {

namespace {

// The view shows the cube of half-edge h around the origin; depth reaches
// this many half-edges in front of and behind the origin, so a model that
// sticks out of the cube towards or away from the viewer (a nose, the back
// of a turned head, a translated model) is not clipped.
constexpr double kDepthReach = 10.0;

int ClampSide(int side) {
    return std::min(std::max(side, 1), kMaxFrameSide);
}

// Pops matrices pushed during the frame and reloads the saved top.
void RestoreStack(Renderer &renderer, MatrixMode mode, int savedDepth, const Matrix &savedTop) {
    renderer.SetMatrixMode(mode);
    while (renderer.StackDepth(mode) > savedDepth) {
        if (renderer.PopMatrix() != Status::Ok) break;
    }
    renderer.LoadMatrix(savedTop);
}

}  // namespace

void FrameSize(const View *view, int *width, int *height) {
    if (view->tkwin && Tk_IsMapped(view->tkwin)) {
        *width = ClampSide(Tk_Width(view->tkwin));
        *height = ClampSide(Tk_Height(view->tkwin));
    } else {
        *width = ClampSide(view->options.width);
        *height = ClampSide(view->options.height);
    }
}

int DrawFrame(View *view) {
    Renderer &renderer = *view->renderer;
    if (!view->destroyed) RegistryMakeCurrent(view->registry, view);
    int width, height;
    FrameSize(view, &width, &height);
    if (renderer.Width() != width || renderer.Height() != height) {
        Status status;
        try {
            status = renderer.Resize(width, height);
        } catch (const std::bad_alloc &) {
            status = Status::InvalidValue;
        }
        if (status != Status::Ok) {
            Tcl_SetObjResult(view->interp,
                             Tcl_ObjPrintf("cannot make a %d by %d frame", width, height));
            return TCL_ERROR;
        }
    }

    // What the frame changes, to be put back afterwards: GL commands
    // outside a display script (the lighting set-up) see identity
    // matrices, so lights placed there stay fixed to the viewer.
    const MatrixMode savedMode = renderer.CurrentMatrixMode();
    const int savedProjectionDepth = renderer.StackDepth(MatrixMode::Projection);
    const int savedModelViewDepth = renderer.StackDepth(MatrixMode::ModelView);
    renderer.SetMatrixMode(MatrixMode::Projection);
    const Matrix savedProjection = renderer.CurrentMatrix();
    renderer.SetMatrixMode(MatrixMode::ModelView);
    const Matrix savedModelView = renderer.CurrentMatrix();

    renderer.Clear(true, true);
    const double h = view->options.halfEdge;
    renderer.SetMatrixMode(MatrixMode::Projection);
    renderer.LoadIdentity();
    renderer.Ortho(-h, h, -h, h, -kDepthReach * h, kDepthReach * h);
    // modelview = Drag . Rotate . Translate
    renderer.SetMatrixMode(MatrixMode::ModelView);
    renderer.LoadIdentity();
    renderer.MultMatrix(view->drag.AsMatrix());
    renderer.Rotate(view->rotate[0], view->rotate[1], view->rotate[2], view->rotate[3]);
    renderer.Translate(view->translate[0], view->translate[1], view->translate[2]);

    int result = TCL_OK;
    Tcl_Obj *script = view->options.display;
    if (script != nullptr && Tcl_GetCharLength(script) > 0) {
        // Held: the script may reconfigure or destroy its own widget.
        Tcl_IncrRefCount(script);
        view->registry->drawing.push_back(view);
        view->drawing = true;
        result = Tcl_EvalObjEx(view->interp, script, TCL_EVAL_GLOBAL);
        view->drawing = false;
        view->registry->drawing.pop_back();
        Tcl_DecrRefCount(script);
        if (result == TCL_RETURN) result = TCL_OK;
        if (result == TCL_BREAK || result == TCL_CONTINUE) {
            Tcl_SetObjResult(view->interp,
                             Tcl_ObjPrintf("invoked \"%s\" outside of a loop",
                                           result == TCL_BREAK ? "break" : "continue"));
            result = TCL_ERROR;
        }
        if (result != TCL_OK) {
            Tcl_AppendObjToErrorInfo(
                view->interp, Tcl_ObjPrintf("\n    (display script of frustum widget \"%s\")",
                                            view->tkwin ? Tk_PathName(view->tkwin) : "destroyed"));
        }
    }

    renderer.End();  // a primitive the script left open; harmless otherwise
    RestoreStack(renderer, MatrixMode::Projection, savedProjectionDepth, savedProjection);
    RestoreStack(renderer, MatrixMode::ModelView, savedModelViewDepth, savedModelView);
    renderer.SetMatrixMode(savedMode);
    return result;
}

}  // namespace frustum
