// The error escape of the deep warp and mapping code, which cannot return
// error codes through its callers. A command that runs such code catches
// velk_escape, frees its buffers and returns TCL_ERROR with
// escape_message appended to the interpreter result. No Tcl here.
#ifndef VELK_ESCAPE_H
#define VELK_ESCAPE_H

enum { ESCAPE_MESSAGE_LENGTH = 1024 };

// The composed message: at most 1024 characters, a line end, a NUL.
extern char escape_message[ESCAPE_MESSAGE_LENGTH + 2];

struct velk_escape {};

// Composes "message: origin" (either may be NULL; without an origin just
// the message), cut to 1024 characters, then a line end, into
// escape_message, and raises the escape.
[[noreturn]] void escape_error(const char *message, const char *origin);

#endif
