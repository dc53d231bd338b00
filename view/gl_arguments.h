// Argument parsing shared by the GL-named commands: enumerant names,
// finite numbers, and renderer failures, each reported as one message
// that starts with the command's name.
#ifndef FRUSTUM_GL_ARGUMENTS_H
#define FRUSTUM_GL_ARGUMENTS_H

#include <tcl.h>

#include <cstddef>

#include "renderer.h"

namespace frustum {

struct Enumerant {
    const char *name;
    int value;
};

// Looks `word` up among `count` enumerants; on failure leaves
// `COMMAND: unknown KIND "WORD": must be A, B or C`.
bool GetEnumerant(Tcl_Interp *interp, Tcl_Obj *command, const char *kind, Tcl_Obj *word,
                  const Enumerant *table, size_t count, int *value);

template <size_t N>
bool GetEnumerant(Tcl_Interp *interp, Tcl_Obj *command, const char *kind, Tcl_Obj *word,
                  const Enumerant (&table)[N], int *value) {
    return GetEnumerant(interp, command, kind, word, table, N, value);
}

// A finite number; `COMMAND: expected a finite number but got "WORD"`.
bool GetFiniteDouble(Tcl_Interp *interp, Tcl_Obj *command, Tcl_Obj *word, double *value);
// An integer; `COMMAND: expected an integer but got "WORD"`.
bool GetInteger(Tcl_Interp *interp, Tcl_Obj *command, Tcl_Obj *word, long *value);
// A list of `min` to `max` finite numbers, converted to floats.
bool GetFloatList(Tcl_Interp *interp, Tcl_Obj *command, Tcl_Obj *list, int min, int max,
                  float *values, int *count);

// Leaves `COMMAND: WHAT` in the interpreter and returns TCL_ERROR.
int CommandError(Tcl_Interp *interp, Tcl_Obj *command, const char *what);
// TCL_OK for Status::Ok, else the status's text as a command error.
int StatusResult(Tcl_Interp *interp, Tcl_Obj *command, Status status);

}  // namespace frustum

#endif
