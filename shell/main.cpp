// The entry point of quorvel: process set-up, then the shell.
#include <clocale>

#include "msgbox.h"
#include "startup.h"

int main(int argc, char **argv) {
    Tcl_SetPanicProc(Et_PanicBox);
    setlocale(LC_ALL, "C");
    Et_StartShell(argc, argv);
    // Reached only when the event loop itself fails.
    return 1;
}
