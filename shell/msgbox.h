// Modal message boxes: a small Xlib window of the shell's own, standing in
// for the Win32 message box.
#pragma once

#include <tcl.h>

#include <functional>
#include <string>
#include <vector>

// Shows text under caption in a box with an OK button and waits until the
// user dismisses it (the button, Return, KP_Enter, Escape, space or the
// window manager's close). Rings the bell first when ringBell is set. The
// box has its own display connection, so it works with or without Tk and
// never runs Tcl events. Without a display (or a usable font) it writes
// "caption: text" and a newline to standard error instead and returns.
void Et_ShowMessageBox(const char *caption, const char *text, bool ringBell);

// The script command: Et_MessageBox ?caption? ?text? shows a box and
// returns an empty result once it is dismissed. Further arguments are
// ignored.
int Et_MessageBoxCmd(ClientData clientData, Tcl_Interp *interp, int argc, const char *argv[]);

// The panic procedure for Tcl_SetPanicProc: shows the formatted message in
// a box "Fatal Error in Wish" and ends the process with status 1.
[[noreturn]] void Et_PanicBox(const char *format, ...);

// Width in pixels of length bytes of Latin-1 text.
using Et_TextWidthFn = std::function<int(const char *text, int length)>;

// Converts UTF-8 to the Latin-1 of the X core fonts. Characters beyond
// Latin-1 and malformed bytes become '?'.
std::string Et_Utf8ToLatin1(const char *utf8);

// Lays out Latin-1 text as box lines: one paragraph per newline, carriage
// returns dropped, tabs expanded to stops of 8 columns. A paragraph wider
// than maxWidth is broken after the last blank that fits, or inside a word
// when none does (always at least one character per line). At most
// maxLines lines are returned; when text is cut off, the last of them is
// "...".
std::vector<std::string> Et_LayoutMessageLines(const std::string &text, int maxWidth, int maxLines,
                                               const Et_TextWidthFn &textWidth);
