// The built-in file store: script texts compiled into the executable (and
// files added at run time), found by a case-folding name index and served
// to the interpreter as read-only files.
#ifndef QUORVEL_STORE_H
#define QUORVEL_STORE_H

#include <tcl.h>

// One file of the store. The content is followed by a NUL byte that the
// size does not count, so a script can be evaluated in place.
struct Et_BuiltinFile {
    const char *name;
    const char *content;
    int size;
    Et_BuiltinFile *next;  // next entry in the same bucket of the index
};

// The table compiled into the executable; each program links one
// generated table.
extern Et_BuiltinFile Et_BuiltinTable[];
extern const int Et_BuiltinTableCount;

// Where the store answers for the Tcl and Tk library scripts. These folders
// exist on no disk.
#define ET_TCL_LIBRARY "/usr/local/lib/tcl8.6"
#define ET_TK_LIBRARY "/usr/local/lib/tk8.6"
// The folder above them, which the store owns as a whole so that package
// searches there never see the disk.
#define ET_VIRTUAL_ROOT "/usr/local/lib"

enum { ET_BUILTIN_BUCKETS = 99 };

// Maps each byte to itself except A-Z to a-z and the backslash to the
// forward slash.
extern unsigned char Et_NameFold[256];
extern Et_BuiltinFile *Et_BuiltinIndex[ET_BUILTIN_BUCKETS];

int Et_BuiltinHash(const char *name);
int Et_BuiltinNameCompare(const char *a, const char *b);  // 0 when equal
void Et_BuildBuiltinIndex(void);
const char *Et_LookupBuiltinFile(const char *name, int *sizePtr);
// Takes ownership of content (a Tcl_Alloc'd block of size bytes plus a NUL).
void Et_AddBuiltinFile(const char *name, const char *content, int size);

// True when name is a folder that holds store entries under the virtual
// root (the store answers for it as a directory).
bool Et_IsBuiltinDirectory(const char *name);
// Calls visit for each entry or folder directly inside the folder dir,
// with its last component. Each name is visited once.
void Et_ListBuiltinDirectory(const char *dir,
                             void (*visit)(void *arg, const char *tail, bool isDirectory),
                             void *arg);

// The file-system answers for one path: stat and access as the store
// gives them (-1 when the store does not know the path).
int Et_BuiltinStat(const char *path, Tcl_StatBuf *statPtr);
int Et_BuiltinAccess(const char *path, int mode);
Tcl_Channel Et_BuiltinOpen(Tcl_Interp *interp, const char *path);

// Registers the store with Tcl's file-system layer, in front of the native
// file system.
int Et_RegisterBuiltinFilesystem(void);
// Tells Tcl that the store has grown, so paths it has already placed in
// the native file system are looked at again.
void Et_BuiltinFilesystemChanged(void);

// Script commands.
int Et_NewBuiltinFileCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]);
int Et_BuiltinSource(ClientData, Tcl_Interp *interp, int argc, const char *argv[]);

#endif
