// Opening the X display for the shell's own windows (and its test tools).
#ifndef QUORVEL_XDISPLAY_H
#define QUORVEL_XDISPLAY_H

#include <X11/Xlib.h>

// Opens the display named by DISPLAY, or returns NULL. A local X server
// busy with other clients may refuse a connection for a moment (EAGAIN, or
// a reset before the handshake); such refusals are retried for up to a
// second.
Display *Et_OpenDisplay(void);

#endif
