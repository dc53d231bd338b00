// Drawing one frame of a widget: the view set-up, the display script, and
// putting the GL state back as the frame found it.
#ifndef FRUSTUM_VIEW_FRAME_H
#define FRUSTUM_VIEW_FRAME_H

#include "view.h"

namespace frustum {

// The largest frame side; a window larger than this shows the frame in
// its top-left corner.
constexpr int kMaxFrameSide = 4096;

// The frame size: the window's while it is mapped, else the requested
// -width and -height; at least 1 and at most kMaxFrameSide.
void FrameSize(const View *view, int *width, int *height);

// Draws a frame into the renderer. On a display-script error returns
// TCL_ERROR with the message and trace in the interpreter.
int DrawFrame(View *view);

// Puts the renderer's frame into the widget's window, when mapped.
void ShowFrame(View *view);

}  // namespace frustum

#endif
