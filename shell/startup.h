// Start-up of the shell: one Tcl/Tk interpreter whose scripts all come from
// the built-in file store.
#ifndef QUORVEL_STARTUP_H
#define QUORVEL_STARTUP_H

#include <tcl.h>

// Creates and initialises the interpreter, sources the main script and runs
// the event loop. Returns 0 when the event-loop script returns.
int Et_StartShell(int argc, char **argv);

// Installs the store, initialises Tcl and Tk from it and sources the main
// script "quorvel.tcl". Returns TCL_ERROR after reporting a failure.
int Et_InitInterp(Tcl_Interp *interp);

#endif
