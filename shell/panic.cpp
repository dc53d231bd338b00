// Tcl's panic procedure: Tcl or Tk is in a state it cannot go on from, so
// the message is shown in a box of the shell's own and the process ends.
#include <unistd.h>

#include <cstdarg>
#include <cstdio>

#include "msgbox.h"

void Et_PanicBox(const char *format, ...) {
    char message[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format != nullptr ? format : "", arguments);
    va_end(arguments);

    Et_ShowMessageBox("Fatal Error in Wish", message, true);

    // _exit, not exit: exit handlers would call back into a broken Tcl.
    std::fflush(nullptr);
    _exit(1);
}
