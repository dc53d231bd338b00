// The mouse as the X server sees it, moved and clicked through the XTest
// extension: the events a user's clicks make, sent to whatever window is
// under the pointer.
#ifndef QUORVEL_XTEST_POINTER_H
#define QUORVEL_XTEST_POINTER_H

#include <X11/Xlib.h>

class XTestPointer {
public:
    // Opens $DISPLAY; Ready() tells whether it opened with XTest.
    XTestPointer();
    ~XTestPointer();
    XTestPointer(const XTestPointer &) = delete;
    XTestPointer &operator=(const XTestPointer &) = delete;

    bool Ready() const { return display_ != nullptr; }

    // Moves the pointer to screen position x, y and waits until the server
    // has done so, so that a click timed next starts with the button.
    void MoveTo(int x, int y);
    // Presses and releases the left button where the pointer is, and sends
    // the events at once.
    void Click();

private:
    Display *display_ = nullptr;
};

#endif
