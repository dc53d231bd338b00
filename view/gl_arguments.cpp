/*
 * Turns Tcl words into the values the GL commands take. On a failure, each helper leaves one
 * message in the interpreter that starts with the command's name, and it returns false or
 * TCL_ERROR. Tcl's own conversions run with a null interpreter, so their messages never reach the
 * result and only the helpers' wording does. StatusResult maps a renderer Status to a Tcl return
 * code in the same style.
 */
#include "gl_arguments.h"

#include <cmath>
#include <cstring>

namespace frustum {

// Names match exactly and case-sensitively, and the first matching entry wins. Two names may
// therefore share one value.
bool GetEnumerant(Tcl_Interp *interp, Tcl_Obj *command, const char *kind, Tcl_Obj *word,
                  const Enumerant *table, size_t count, int *value) {
    const char *name = Tcl_GetString(word);
    for (size_t i = 0; i < count; i++) {
        if (std::strcmp(name, table[i].name) == 0) {
            *value = table[i].value;
            return true;
        }
    }
    // The message lists every name in table order. Three names give "A, B or C", two give "A or
    // B", and one gives just "A".
    Tcl_Obj *message =
        Tcl_ObjPrintf("%s: unknown %s \"%s\": must be ", Tcl_GetString(command), kind, name);
    for (size_t i = 0; i < count; i++) {
        if (i > 0) Tcl_AppendToObj(message, i + 1 == count ? " or " : ", ", -1);
        Tcl_AppendToObj(message, table[i].name, -1);
    }
    Tcl_SetObjResult(interp, message);
    return false;
}

bool GetFiniteDouble(Tcl_Interp *interp, Tcl_Obj *command, Tcl_Obj *word, double *value) {
    double number;
    // A word that parses to an infinity or NaN is refused with the same message as one that does
    // not parse at all.
    if (Tcl_GetDoubleFromObj(nullptr, word, &number) != TCL_OK || !std::isfinite(number)) {
        Tcl_SetObjResult(interp, Tcl_ObjPrintf("%s: expected a finite number but got \"%s\"",
                                               Tcl_GetString(command), Tcl_GetString(word)));
        return false;
    }
    *value = number;
    return true;
}

bool GetInteger(Tcl_Interp *interp, Tcl_Obj *command, Tcl_Obj *word, long *value) {
    // The integer must fit a long; a larger one fails the conversion and gets this message.
    if (Tcl_GetLongFromObj(nullptr, word, value) != TCL_OK) {
        Tcl_SetObjResult(interp, Tcl_ObjPrintf("%s: expected an integer but got \"%s\"",
                                               Tcl_GetString(command), Tcl_GetString(word)));
        return false;
    }
    return true;
}

bool GetFloatList(Tcl_Interp *interp, Tcl_Obj *command, Tcl_Obj *list, int min, int max,
                  float *values, int *count) {
    int length;
    Tcl_Obj **items;
    // The length is checked before any element is read. `values` must therefore have room for
    // `max` floats.
    if (Tcl_ListObjGetElements(nullptr, list, &length, &items) != TCL_OK || length < min ||
        length > max) {
        Tcl_SetObjResult(interp,
                         Tcl_ObjPrintf("%s: expected a list of %d to %d numbers but got "
                                       "\"%s\"",
                                       Tcl_GetString(command), min, max, Tcl_GetString(list)));
        return false;
    }
    // Elements are converted in order, and conversion stops at the first bad one. Floats stored
    // before it stay in `values`, but `*count` is left unchanged.
    for (int i = 0; i < length; i++) {
        double number;
        if (!GetFiniteDouble(interp, command, items[i], &number)) return false;
        // Colours and positions stay far inside float range; a larger
        // value would turn into an infinity.
        if (std::fabs(number) > 1e30) {
            Tcl_SetObjResult(interp,
                             Tcl_ObjPrintf("%s: number out of range \"%s\"", Tcl_GetString(command),
                                           Tcl_GetString(items[i])));
            return false;
        }
        values[i] = static_cast<float>(number);
    }
    *count = length;
    return true;
}

int CommandError(Tcl_Interp *interp, Tcl_Obj *command, const char *what) {
    Tcl_SetObjResult(interp, Tcl_ObjPrintf("%s: %s", Tcl_GetString(command), what));
    return TCL_ERROR;
}

int StatusResult(Tcl_Interp *interp, Tcl_Obj *command, Status status) {
    if (status == Status::Ok) return TCL_OK;
    // This status gets its own wording; every other failing status uses the text StatusText gives
    // it.
    if (status == Status::IndexOutOfRange) {
        return CommandError(interp, command, "an index is beyond the enabled arrays");
    }
    return CommandError(interp, command, StatusText(status));
}

}  // namespace frustum
