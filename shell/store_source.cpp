// The script side of the store: `source`, which evaluates store entries
// straight from memory and never reads the disk, and `Et_NewBuiltinFile`,
// which adds entries at run time.
#include <cstring>
#include <string>

#include "format.h"
#include "store.h"

namespace {

// Sets `info script` to name and returns the former value (with a
// reference held), or NULL when it could not be read. The interpreter's
// result and return options are left as they were.
Tcl_Obj *SwapScriptName(Tcl_Interp *interp, Tcl_Obj *name) {
    Tcl_Obj *words[3] = {Tcl_NewStringObj("info", -1), Tcl_NewStringObj("script", -1), name};
    Tcl_Obj *former = nullptr;
    Tcl_InterpState state = Tcl_SaveInterpState(interp, TCL_OK);
    for (Tcl_Obj *word : words) {
        Tcl_IncrRefCount(word);
    }
    if (Tcl_EvalObjv(interp, 3, words, TCL_EVAL_GLOBAL) == TCL_OK) {
        former = Tcl_GetObjResult(interp);
        Tcl_IncrRefCount(former);
    }
    for (Tcl_Obj *word : words) {
        Tcl_DecrRefCount(word);
    }
    Tcl_RestoreInterpState(interp, state);
    return former;
}

// A script read from a file ends at ^Z, and its line ends may be CR LF or
// CR. Returns false when the text needs none of this and can be evaluated
// in place.
bool NeedsTranslation(const char *text, int size) {
    return memchr(text, '\r', static_cast<size_t>(size)) ||
           memchr(text, '\x1a', static_cast<size_t>(size));
}

void Translate(const char *text, int size, Tcl_DString *out) {
    const char *end = static_cast<const char *>(memchr(text, '\x1a', static_cast<size_t>(size)));
    if (end == nullptr) {
        end = text + size;
    }
    const char *run = text;
    while (run < end) {
        const char *cr =
            static_cast<const char *>(memchr(run, '\r', static_cast<size_t>(end - run)));
        if (cr == nullptr) {
            Tcl_DStringAppend(out, run, static_cast<int>(end - run));
            break;
        }
        Tcl_DStringAppend(out, run, static_cast<int>(cr - run));
        Tcl_DStringAppend(out, "\n", 1);
        run = cr + 1 < end && cr[1] == '\n' ? cr + 2 : cr + 1;
    }
}

// A `return` at the outer level of a file ends the file the way it ends a
// procedure body: its -level drops by one, and at level 0 its -code counts.
int CompleteReturn(Tcl_Interp *interp) {
    Tcl_Obj *options = Tcl_GetReturnOptions(interp, TCL_RETURN);
    Tcl_IncrRefCount(options);
    Tcl_Obj *levelKey = Tcl_NewStringObj("-level", -1);
    Tcl_IncrRefCount(levelKey);
    Tcl_Obj *levelObj = nullptr;
    int level = 1;
    if (Tcl_DictObjGet(nullptr, options, levelKey, &levelObj) == TCL_OK && levelObj) {
        Tcl_GetIntFromObj(nullptr, levelObj, &level);
    }
    if (Tcl_IsShared(options)) {
        Tcl_Obj *copy = Tcl_DuplicateObj(options);
        Tcl_IncrRefCount(copy);
        Tcl_DecrRefCount(options);
        options = copy;
    }
    Tcl_DictObjPut(nullptr, options, levelKey, Tcl_NewIntObj(level > 0 ? level - 1 : 0));
    int code = Tcl_SetReturnOptions(interp, options);
    Tcl_DecrRefCount(levelKey);
    Tcl_DecrRefCount(options);
    return code;
}

int EvaluateFile(Tcl_Interp *interp, const char *name, const char *content, int size,
                 const char *encoding) {
    Tcl_DString converted, translated;
    Tcl_DStringInit(&converted);
    Tcl_DStringInit(&translated);
    const char *script = content;
    int length = size;
    // The store's texts are UTF-8, the interpreter's own form: that encoding
    // needs no conversion, and the text is evaluated in place.
    if (encoding && strcmp(encoding, "utf-8") != 0) {
        Tcl_Encoding chosen = Tcl_GetEncoding(interp, encoding);
        if (chosen == nullptr) {
            return TCL_ERROR;
        }
        script = Tcl_ExternalToUtfDString(chosen, content, size, &converted);
        length = Tcl_DStringLength(&converted);
        Tcl_FreeEncoding(chosen);
    }
    if (NeedsTranslation(script, length)) {
        Translate(script, length, &translated);
        script = Tcl_DStringValue(&translated);
        length = Tcl_DStringLength(&translated);
    }

    Tcl_Obj *nameObj = Tcl_NewStringObj(name, -1);
    Tcl_IncrRefCount(nameObj);
    Tcl_Obj *formerName = SwapScriptName(interp, nameObj);
    int code = Tcl_EvalEx(interp, script, length, 0);
    if (code == TCL_RETURN) {
        code = CompleteReturn(interp);
    }
    if (code == TCL_ERROR) {
        char *line =
            Et_FormatAlloc("\n    (file \"%.150s\" line %d)", name, Tcl_GetErrorLine(interp));
        Tcl_AddErrorInfo(interp, line);
        Tcl_Free(line);
    } else if (code != TCL_RETURN) {
        code = TCL_OK;
    }
    if (formerName) {
        Tcl_InterpState outcome = Tcl_SaveInterpState(interp, code);
        Tcl_DecrRefCount(SwapScriptName(interp, formerName));
        code = Tcl_RestoreInterpState(interp, outcome);
        Tcl_DecrRefCount(formerName);
    }
    Tcl_DecrRefCount(nameObj);
    Tcl_DStringFree(&converted);
    Tcl_DStringFree(&translated);
    return code;
}

}  // namespace

int Et_BuiltinSource(ClientData, Tcl_Interp *interp, int argc, const char *argv[]) {
    const char *name = nullptr;
    const char *encoding = nullptr;
    if (argc == 2) {
        name = argv[1];
    } else if (argc == 4 && strcmp(argv[1], "-encoding") == 0) {
        encoding = argv[2];
        name = argv[3];
    } else {
        Et_SetResultFormat(interp, "wrong # args: should be \"%s FILENAME\"", argv[0]);
        return TCL_ERROR;
    }
    int size = 0;
    const char *content = Et_LookupBuiltinFile(name, &size);
    if (content == nullptr) {
        Et_SetResultFormat(interp, "no such file: \"%s\"", name);
        return TCL_ERROR;
    }
    return EvaluateFile(interp, name, content, size, encoding);
}

int Et_NewBuiltinFileCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
    if (objc != 3) {
        Tcl_WrongNumArgs(interp, 1, objv, "filename data");
        return TCL_ERROR;
    }
    int size = 0;
    const unsigned char *bytes = Tcl_GetByteArrayFromObj(objv[2], &size);
    char *content = Tcl_AttemptAlloc(static_cast<unsigned>(size) + 1);
    if (content == nullptr) {
        return TCL_OK;
    }
    memcpy(content, bytes, static_cast<size_t>(size));
    content[size] = '\0';
    Et_AddBuiltinFile(Tcl_GetString(objv[1]), content, size);
    Et_BuiltinFilesystemChanged();
    return TCL_OK;
}
