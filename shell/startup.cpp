#include "startup.h"

#include <tk.h>

#include <cstdio>
#include <cstdlib>

#include "format.h"
#include "msgbox.h"
#include "store.h"

namespace {

// Reports a start-up failure: to Tk's bgerror when that works, else in a
// message box (or on standard error) with the whole error trace, and then
// ends the program.
const char bgerrorDefinition[] =
    "proc Et_Bgerror err {\n"
    "    global errorInfo\n"
    "    if {[info exists errorInfo]} {set trace $errorInfo} else {set trace {}}\n"
    "    if {![catch {bgerror $err}]} return\n"
    "    if {$trace ne {}} {set err $trace}\n"
    "    if {[catch {Et_MessageBox Error $err}]} {puts stderr $err}\n"
    "    exit\n"
    "}\n";

// Closing the main window ends the program; otherwise Tk dispatches events
// for ever.
const char eventLoopScript[] =
    "bind . <Destroy> {if {![winfo exists .]} exit}\n"
    "while 1 {vwait forever}";

void SetGlobal(Tcl_Interp *interp, const char *name, const char *value) {
    Tcl_SetVar(interp, name, value, TCL_GLOBAL_ONLY);
}

// The folders of a list that are (or are not) folders of the store.
Tcl_Obj *FoldersWhere(Tcl_Obj *folders, bool inStore) {
    Tcl_Obj *chosen = Tcl_NewListObj(0, nullptr);
    Tcl_Obj **items = nullptr;
    int count = 0;
    if (folders && Tcl_ListObjGetElements(nullptr, folders, &count, &items) == TCL_OK) {
        for (int i = 0; i < count; i++) {
            if (Et_IsBuiltinDirectory(Tcl_GetString(items[i])) == inStore) {
                Tcl_ListObjAppendElement(nullptr, chosen, items[i]);
            }
        }
    }
    return chosen;
}

// Packages and modules are looked for in the store alone: `source` reads
// nothing else, so index scripts in the disk's folders could not be read.
void KeepStorePackageFolders(Tcl_Interp *interp) {
    Tcl_Obj *autoPath = Tcl_GetVar2Ex(interp, "auto_path", nullptr, TCL_GLOBAL_ONLY);
    Tcl_SetVar2Ex(interp, "auto_path", nullptr, FoldersWhere(autoPath, true), TCL_GLOBAL_ONLY);
    if (Tcl_EvalEx(interp, "::tcl::tm::path list", -1, TCL_EVAL_GLOBAL) == TCL_OK) {
        Tcl_Obj *command = Tcl_NewStringObj("::tcl::tm::path remove", -1);
        Tcl_IncrRefCount(command);
        Tcl_Obj *outside = FoldersWhere(Tcl_GetObjResult(interp), false);
        Tcl_IncrRefCount(outside);
        Tcl_ListObjAppendList(nullptr, command, outside);
        Tcl_EvalObjEx(interp, command, TCL_EVAL_GLOBAL);
        Tcl_DecrRefCount(outside);
        Tcl_DecrRefCount(command);
    }
    Tcl_ResetResult(interp);
}

}  // namespace

int Et_InitInterp(Tcl_Interp *interp) {
    Et_RegisterBuiltinFilesystem();
    Et_BuildBuiltinIndex();
    Tcl_CreateObjCommand(interp, "Et_NewBuiltinFile", Et_NewBuiltinFileCmd, nullptr, nullptr);
    Tcl_CreateCommand(interp, "source", Et_BuiltinSource, nullptr, nullptr);

    SetGlobal(interp, "tcl_library", ET_TCL_LIBRARY);
    SetGlobal(interp, "tcl_libPath", ET_TCL_LIBRARY);
    Tcl_SetVar2(interp, "env", "TCL_LIBRARY", ET_TCL_LIBRARY, TCL_GLOBAL_ONLY);
    SetGlobal(interp, "tk_library", ET_TK_LIBRARY);
    Tcl_SetVar2(interp, "env", "TK_LIBRARY", ET_TK_LIBRARY, TCL_GLOBAL_ONLY);
    // No disk package folders (see KeepStorePackageFolders).
    SetGlobal(interp, "tcl_pkgPath", "");

    Tcl_CreateCommand(interp, "Et_MessageBox", Et_MessageBoxCmd, nullptr, nullptr);
    Tcl_EvalEx(interp, bgerrorDefinition, -1, TCL_EVAL_GLOBAL);

    if (Tcl_Init(interp) == TCL_OK) {
        KeepStorePackageFolders(interp);
        Et_GlobalEvalFormat(interp, "set dir $tcl_library;source $dir/tclIndex;unset dir");
        if (Tk_Init(interp) == TCL_OK) {
            Tcl_StaticPackage(interp, "Tk", Tk_Init, nullptr);
            Et_GlobalEvalFormat(interp, "set dir $tk_library;source $dir/tclIndex;unset dir");
            Tcl_LinkVar(interp, "Et_EvalTrace", reinterpret_cast<char *>(&Et_EvalTraceFlag),
                        TCL_LINK_BOOLEAN);
            if (Et_EvalFormat(interp, "source \"%q\"", "quorvel.tcl") == TCL_OK) {
                return TCL_OK;
            }
        }
    }
    Et_EvalFormat(interp, "Et_Bgerror \"%q\"", Tcl_GetStringResult(interp));
    return TCL_ERROR;
}

int Et_StartShell(int argc, char **argv) {
    setenv("TCL_LIBRARY", ET_TCL_LIBRARY, 1);
    setenv("TK_LIBRARY", ET_TK_LIBRARY, 1);
    const char *programName = argc > 0 ? argv[0] : "quorvel";
    Tcl_FindExecutable(programName);
    Tcl_Interp *interp = Tcl_CreateInterp();

    int count = argc > 0 ? argc - 1 : 0;
    char *arguments = Tcl_Merge(count, argc > 0 ? argv + 1 : argv);
    SetGlobal(interp, "argv", arguments);
    Tcl_Free(arguments);
    char countText[16];
    snprintf(countText, sizeof countText, "%d", count);
    SetGlobal(interp, "argc", countText);
    SetGlobal(interp, "argv0", programName);
    SetGlobal(interp, "tcl_interactive", "0");

    Et_InitInterp(interp);
    Tcl_EvalEx(interp, eventLoopScript, -1, 0);
    return 0;
}
