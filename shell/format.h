// printf-style formatting for the shell: one engine that writes through a
// sink callback, and wrappers that build heap strings, Tcl_DStrings, Tcl
// objects, interpreter results and evaluated scripts with it.
//
// Beyond the usual conversions the engine knows:
//   %q  a string quoted for use inside a double-quoted Tcl word
//   %z  a string that is freed with Tcl_Free once it has been emitted
//   %r  an unsigned decimal with its ordinal suffix (1st, 2nd, 11th)
//   %b  binary digits; "#" gives the prefix 0b
//   %'  the character that follows it in the format ("%.5'-" is -----)
//   "=" flag centres the text in its width
// With "l" an integer conversion reads a long, otherwise an int; %p reads a
// pointer and prints it as an unsigned decimal.
#ifndef QUORVEL_SHELL_FORMAT_H
#define QUORVEL_SHELL_FORMAT_H

#include <stdarg.h>
#include <tcl.h>

// Appends count bytes (not NUL-terminated) to the destination sinkArg.
typedef void Et_FormatSink(void *sinkArg, const char *bytes, int count);

// Destination of Et_GrowBufferSink. It starts on a caller-owned base buffer
// of `capacity` bytes and moves to a Tcl_Alloc block once that is full; the
// text is NUL-terminated after every append.
struct Et_GrowBuffer {
    char *base;
    char *text;
    int used;
    int capacity;
};

// Formats into the sink. Returns the number of bytes emitted, or -1 when the
// format ends in a lone "%" (which is emitted all the same).
int Et_FormatCore(Et_FormatSink *sink, void *sinkArg, const char *format, va_list args);

// Sink that appends to an Et_GrowBuffer.
void Et_GrowBufferSink(void *sinkArg, const char *bytes, int count);

// Formatted text as a new string from Tcl_Alloc; the caller Tcl_Free's it.
char *Et_FormatAllocV(const char *format, va_list args);
char *Et_FormatAlloc(const char *format, ...);

// Appends the formatted text to ds and returns the string's current value.
char *Et_DStringAppendFormat(Tcl_DString *ds, const char *format, ...);

// Formats a script and evaluates it, at the current level or at global level.
// Returns the completion code. While Et_EvalTraceFlag is set, the script and
// then its code and result are printed on standard output.
int Et_EvalFormat(Tcl_Interp *interp, const char *format, ...);
int Et_GlobalEvalFormat(Tcl_Interp *interp, const char *format, ...);

// Makes the formatted text the interpreter result.
void Et_SetResultFormat(Tcl_Interp *interp, const char *format, ...);

// Appends the formatted text to the unshared object obj; returns the
// engine's count.
int Et_AppendObjFormat(Tcl_Obj *obj, const char *format, ...);

// Trace switch of the evaluating variants; the shell links it to the script
// variable Et_EvalTrace. Initially 0.
extern int Et_EvalTraceFlag;

#endif  // QUORVEL_SHELL_FORMAT_H
