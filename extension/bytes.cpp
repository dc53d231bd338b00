// The byte-array commands: read and patch single elements of packed float,
// int and double arrays in place, and flatten one level of a list.
//
// The six element commands are one procedure pair driven by a table that
// describes each element type, as Tk's photo formats are tables of
// procedures.
#include <vector>

#include "bytes_kernel.h"
#include "commands.h"

namespace {

// One element type of packed arrays.
struct ElementType {
    int size;
    const char *sizeMessage;
    // The element stored at `element`, as a new Tcl value.
    Tcl_Obj *(*newValue)(const unsigned char *element);
    // Converts `value` and stores it at `element`, or leaves Tcl's
    // conversion message and returns TCL_ERROR.
    int (*storeValue)(Tcl_Interp *interp, Tcl_Obj *value, unsigned char *element);
};

Tcl_Obj *NewFloatValue(const unsigned char *element) {
    return Tcl_NewDoubleObj(velk::LoadElement<float>(element, 0));
}

int StoreFloatValue(Tcl_Interp *interp, Tcl_Obj *value, unsigned char *element) {
    double number;
    if (Tcl_GetDoubleFromObj(interp, value, &number) != TCL_OK) return TCL_ERROR;
    velk::StoreElement<float>(element, 0, velk::RoundToSingle(number));
    return TCL_OK;
}

Tcl_Obj *NewIntValue(const unsigned char *element) {
    return Tcl_NewIntObj(velk::LoadElement<int32_t>(element, 0));
}

int StoreIntValue(Tcl_Interp *interp, Tcl_Obj *value, unsigned char *element) {
    int number;
    if (Tcl_GetIntFromObj(interp, value, &number) != TCL_OK) return TCL_ERROR;
    velk::StoreElement<int32_t>(element, 0, number);
    return TCL_OK;
}

Tcl_Obj *NewDoubleValue(const unsigned char *element) {
    return Tcl_NewDoubleObj(velk::LoadElement<double>(element, 0));
}

int StoreDoubleValue(Tcl_Interp *interp, Tcl_Obj *value, unsigned char *element) {
    double number;
    if (Tcl_GetDoubleFromObj(interp, value, &number) != TCL_OK) return TCL_ERROR;
    velk::StoreElement<double>(element, 0, number);
    return TCL_OK;
}

const ElementType floatType = {4, "size isn't a multiple of sizeof(float)", NewFloatValue,
                               StoreFloatValue};
const ElementType intType = {4, "size isn't a multiple of sizeof(int)", NewIntValue, StoreIntValue};
const ElementType doubleType = {8, "size isn't a multiple of sizeof(double)", NewDoubleValue,
                                StoreDoubleValue};

int Fail(Tcl_Interp *interp, const char *message) {
    Tcl_AppendResult(interp, message, nullptr);
    return TCL_ERROR;
}

// The number of elements in the array held by `bytesObj`, or -1 (with the
// type's size message) when its length is not a whole number of elements.
int ElementCount(Tcl_Interp *interp, const ElementType &type, Tcl_Obj *bytesObj) {
    int length;
    Tcl_GetByteArrayFromObj(bytesObj, &length);
    if (length % type.size != 0) {
        Fail(interp, type.sizeMessage);
        return -1;
    }
    return length / type.size;
}

// The array's bytes, fetched again after the number arguments are
// converted: an argument may be the very value that holds the array, and
// converting it to a number frees the byte array it had. Fetching again
// rebuilds the same bytes from the value's unchanged text.
unsigned char *ElementBytes(Tcl_Obj *bytesObj) {
    int length;
    return Tcl_GetByteArrayFromObj(bytesObj, &length);
}

// bytes_?get bytes index ?count?
int GetElements(const ElementType &type, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
    if (objc != 3 && objc != 4) {
        Tcl_WrongNumArgs(interp, 1, objv, "bytes index ?count?");
        return TCL_ERROR;
    }
    int elementCount = ElementCount(interp, type, objv[1]);
    if (elementCount < 0) return TCL_ERROR;
    int index;
    if (Tcl_GetIntFromObj(interp, objv[2], &index) != TCL_OK) return TCL_ERROR;

    if (objc == 3) {
        if (!velk::RangeWithin(index, 1, elementCount)) {
            return Fail(interp, "index is out of bounds");
        }
        const unsigned char *bytes = ElementBytes(objv[1]);
        Tcl_SetObjResult(interp, type.newValue(bytes + static_cast<size_t>(index) * type.size));
        return TCL_OK;
    }

    int count;
    if (Tcl_GetIntFromObj(interp, objv[3], &count) != TCL_OK) return TCL_ERROR;
    if (index < 0) return Fail(interp, "index is out of bounds");
    if (!velk::RangeWithin(index, count, elementCount)) {
        return Fail(interp, "count is out of bounds");
    }
    const unsigned char *bytes = ElementBytes(objv[1]);
    Tcl_Obj *list = Tcl_NewListObj(0, nullptr);
    for (int k = 0; k < count; k++) {
        const unsigned char *element = bytes + (static_cast<size_t>(index) + k) * type.size;
        Tcl_ListObjAppendElement(nullptr, list, type.newValue(element));
    }
    Tcl_SetObjResult(interp, list);
    return TCL_OK;
}

// bytes_?set bytes index value ?value ...?
//
// Writes into the bytes of the value itself, however many variables share
// it. Every value is converted before the first store, so a bad value
// leaves the array as it was.
int SetElements(const ElementType &type, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
    if (objc < 4) {
        Tcl_WrongNumArgs(interp, 1, objv, "bytes index value ?value ...?");
        return TCL_ERROR;
    }
    int elementCount = ElementCount(interp, type, objv[1]);
    if (elementCount < 0) return TCL_ERROR;
    int index;
    if (Tcl_GetIntFromObj(interp, objv[2], &index) != TCL_OK) return TCL_ERROR;
    if (!velk::RangeWithin(index, 1, elementCount)) return Fail(interp, "index is out of bounds");
    int valueCount = objc - 3;
    if (!velk::RangeWithin(index, valueCount, elementCount)) {
        return Fail(interp, "count is out of bounds");
    }

    std::vector<unsigned char> staged(static_cast<size_t>(valueCount) * type.size);
    for (int k = 0; k < valueCount; k++) {
        unsigned char *element = staged.data() + static_cast<size_t>(k) * type.size;
        if (type.storeValue(interp, objv[3 + k], element) != TCL_OK) return TCL_ERROR;
    }
    unsigned char *bytes = ElementBytes(objv[1]);
    std::copy(staged.begin(), staged.end(), bytes + static_cast<size_t>(index) * type.size);
    // The text of the value no longer matches its bytes; Tcl rebuilds it
    // from them when it is next needed.
    Tcl_InvalidateStringRep(objv[1]);
    return TCL_OK;
}

}  // namespace

int bytes_fget_cmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
    return GetElements(floatType, interp, objc, objv);
}

int bytes_fset_cmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
    return SetElements(floatType, interp, objc, objv);
}

int bytes_iget_cmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
    return GetElements(intType, interp, objc, objv);
}

int bytes_iset_cmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
    return SetElements(intType, interp, objc, objv);
}

int bytes_dget_cmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
    return GetElements(doubleType, interp, objc, objv);
}

int bytes_dset_cmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
    return SetElements(doubleType, interp, objc, objv);
}

// flatten list: one level of nesting removed. An element that is a list
// contributes its elements; one that does not parse as a list is kept
// whole.
int flatten_cmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {
    if (objc != 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "list");
        return TCL_ERROR;
    }
    int elementCount;
    Tcl_Obj **elements;
    if (Tcl_ListObjGetElements(interp, objv[1], &elementCount, &elements) != TCL_OK) {
        return TCL_ERROR;
    }
    Tcl_Obj *flat = Tcl_NewListObj(0, nullptr);
    for (int k = 0; k < elementCount; k++) {
        // No interpreter: a failed parse leaves no message behind.
        if (Tcl_ListObjAppendList(nullptr, flat, elements[k]) != TCL_OK) {
            Tcl_ListObjAppendElement(nullptr, flat, elements[k]);
        }
    }
    Tcl_SetObjResult(interp, flat);
    return TCL_OK;
}
