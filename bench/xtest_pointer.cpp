#include "xtest_pointer.h"

#include <X11/extensions/XTest.h>

XTestPointer::XTestPointer() {
    display_ = XOpenDisplay(nullptr);
    int event, error, major, minor;
    if (display_ != nullptr && !XTestQueryExtension(display_, &event, &error, &major, &minor)) {
        XCloseDisplay(display_);
        display_ = nullptr;
    }
}

XTestPointer::~XTestPointer() {
    if (display_ != nullptr) XCloseDisplay(display_);
}

void XTestPointer::MoveTo(int x, int y) {
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    XSync(display_, False);
}

void XTestPointer::Click() {
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XFlush(display_);
}
