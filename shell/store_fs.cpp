// The store as a Tcl file system in front of the native one: it answers
// stat, access, open and directory listing for the paths it holds, and
// steps aside for every other path.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "store.h"

int Et_BuiltinStat(const char *path, Tcl_StatBuf *statPtr) {
    int size = 0;
    bool isFile = Et_LookupBuiltinFile(path, &size) != nullptr;
    if (!isFile && !Et_IsBuiltinDirectory(path)) {
        return -1;
    }
    memset(statPtr, 0, sizeof *statPtr);
    // A file is readable by its owner and nothing more: no file-type bits.
    // A folder says it is one, so that searches descend into it.
    statPtr->st_mode = isFile ? S_IRUSR : (S_IFDIR | S_IRUSR | S_IXUSR);
    statPtr->st_size = isFile ? size : 0;
    return 0;
}

int Et_BuiltinAccess(const char *path, int mode) {
    if (mode & (W_OK | X_OK)) {
        return -1;
    }
    bool known = Et_LookupBuiltinFile(path, nullptr) != nullptr || Et_IsBuiltinDirectory(path);
    return known ? 0 : -1;
}

namespace {

bool InStore(const char *path) {
    return Et_LookupBuiltinFile(path, nullptr) != nullptr || Et_IsBuiltinDirectory(path);
}

int PathInFilesystemProc(Tcl_Obj *pathPtr, ClientData *) {
    return InStore(Tcl_GetString(pathPtr)) ? TCL_OK : -1;
}

int StatProc(Tcl_Obj *pathPtr, Tcl_StatBuf *statPtr) {
    int result = Et_BuiltinStat(Tcl_GetString(pathPtr), statPtr);
    if (result != 0) {
        errno = ENOENT;
    }
    return result;
}

// Write and execute permission are not the store's to give: the native
// file system decides them, as it would for any path.
int AccessProc(Tcl_Obj *pathPtr, int mode) {
    const char *path = Tcl_GetString(pathPtr);
    if (mode & (W_OK | X_OK)) {
        return access(path, mode);
    }
    return Et_BuiltinAccess(path, mode);
}

Tcl_Channel OpenFileChannelProc(Tcl_Interp *interp, Tcl_Obj *pathPtr, int, int) {
    const char *path = Tcl_GetString(pathPtr);
    Tcl_Channel channel = Et_BuiltinOpen(interp, path);
    if (channel == nullptr) {
        errno = Et_IsBuiltinDirectory(path) ? EISDIR : ENOMEM;
        if (interp) {
            Tcl_SetObjResult(
                interp, Tcl_ObjPrintf("couldn't open \"%s\": %s", path, Tcl_PosixError(interp)));
        }
    }
    return channel;
}

struct MatchContext {
    Tcl_Interp *interp;
    Tcl_Obj *result;
    Tcl_Obj *dir;
    const char *pattern;
    int wantedTypes;
};

void AppendMatch(void *arg, const char *tail, bool isDirectory) {
    auto *match = static_cast<MatchContext *>(arg);
    int type = isDirectory ? TCL_GLOB_TYPE_DIR : TCL_GLOB_TYPE_FILE;
    if (match->wantedTypes != 0 && !(match->wantedTypes & type)) {
        return;
    }
    if (!Tcl_StringCaseMatch(tail, match->pattern, 0)) {
        return;
    }
    Tcl_Obj *tailObj = Tcl_NewStringObj(tail, -1);
    Tcl_IncrRefCount(tailObj);
    Tcl_ListObjAppendElement(match->interp, match->result,
                             Tcl_FSJoinToPath(match->dir, 1, &tailObj));
    Tcl_DecrRefCount(tailObj);
}

int MatchInDirectoryProc(Tcl_Interp *interp, Tcl_Obj *resultPtr, Tcl_Obj *pathPtr,
                         const char *pattern, Tcl_GlobTypeData *types) {
    int wanted = types ? types->type : 0;
    if (wanted & TCL_GLOB_TYPE_MOUNT) {
        return TCL_OK;  // the store mounts nothing inside other file systems
    }
    wanted &= TCL_GLOB_TYPE_DIR | TCL_GLOB_TYPE_FILE;
    const char *path = Tcl_GetString(pathPtr);
    if (pattern == nullptr) {
        // The question is whether pathPtr itself exists with the types.
        int type = Et_IsBuiltinDirectory(path)           ? TCL_GLOB_TYPE_DIR
                   : Et_LookupBuiltinFile(path, nullptr) ? TCL_GLOB_TYPE_FILE
                                                         : 0;
        if (type != 0 && (wanted == 0 || (wanted & type))) {
            Tcl_ListObjAppendElement(interp, resultPtr, pathPtr);
        }
        return TCL_OK;
    }
    if (!Et_IsBuiltinDirectory(path)) {
        return TCL_OK;
    }
    MatchContext match{interp, resultPtr, pathPtr, pattern, wanted};
    Et_ListBuiltinDirectory(path, AppendMatch, &match);
    return TCL_OK;
}

int RefuseChange(Tcl_Obj *) {
    errno = EACCES;
    return -1;
}

int RefuseRemoveDirectory(Tcl_Obj *, int, Tcl_Obj **errorPtr) {
    *errorPtr = nullptr;
    errno = EACCES;
    return -1;
}

int RefuseRename(Tcl_Obj *, Tcl_Obj *) {
    errno = EACCES;
    return -1;
}

Tcl_Filesystem builtinFilesystem = {
    "builtin",
    sizeof(Tcl_Filesystem),
    TCL_FILESYSTEM_VERSION_1,
    PathInFilesystemProc,
    nullptr,  // dup internal rep
    nullptr,  // free internal rep
    nullptr,  // internal to normalized
    nullptr,  // create internal rep
    nullptr,  // normalize path
    nullptr,  // path type
    nullptr,  // separator: the forward slash
    StatProc,
    AccessProc,
    OpenFileChannelProc,
    MatchInDirectoryProc,
    nullptr,       // utime
    nullptr,       // link
    nullptr,       // list volumes
    nullptr,       // file attribute strings
    nullptr,       // file attributes get
    nullptr,       // file attributes set
    RefuseChange,  // create directory
    RefuseRemoveDirectory,
    RefuseChange,  // delete file
    nullptr,       // copy file: Tcl copies through channels
    RefuseRename,
    nullptr,   // copy directory
    StatProc,  // lstat: there are no links
    nullptr,   // load file: Tcl copies the file out first
    nullptr,   // get cwd
    nullptr,   // chdir
};

}  // namespace

int Et_RegisterBuiltinFilesystem(void) {
    return Tcl_FSRegister(nullptr, &builtinFilesystem);
}

void Et_BuiltinFilesystemChanged(void) {
    Tcl_FSMountsChanged(&builtinFilesystem);
}
