// Splitting a raw Windows command line into an argument vector.
#pragma once

// Splits commandLine by the Microsoft run-time rules for program arguments
// and returns the argument count, which is also stored in *argcPtr. The
// vector, ending with a NULL entry, and the argument texts live in one
// block from Tcl_Alloc stored in *argvPtr; the caller frees it with
// Tcl_Free. Entry 0 is the program name with its quotes removed. A NULL
// or empty line gives a count of 0 and a vector holding only NULL.
int Et_SplitCommandLine(const char *commandLine, int *argcPtr, char ***argvPtr);

#ifdef _WIN32
// The same for this process's own command line (GetCommandLineA).
int Et_SplitCommandLine(int *argcPtr, char ***argvPtr);
#endif
