/*
 * Gives the benchmarks one Tcl/Tk interpreter, made on first use with the velk library loaded,
 * plus helpers to evaluate scripts, make test photos and run pre-split commands. Every failure
 * goes through Die, which prints the interpreter's result and exits, so callers never check error
 * codes. NoisePhoto builds on BlankPhoto and fills the new photo with a seeded random RGB block.
 * PreparedCommand holds its word objects from construction to destruction, so Run can evaluate
 * them with Tcl_EvalObjv without parsing.
 */
#include "tcl_harness.h"

#include <tk.h>

#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

// Prints the failed step, then the interpreter's current result, and ends the process with status
// 1.
[[noreturn]] void Die(Tcl_Interp *interp, const char *what) {
    std::fprintf(stderr, "%s: %s\n", what, Tcl_GetStringResult(interp));
    std::exit(1);
}

}  // namespace

Tcl_Interp *BenchInterp() {
    // Static, so every benchmark in the process shares the same interpreter; it is never deleted.
    static Tcl_Interp *interp = nullptr;
    if (interp == nullptr) {
        // Tcl_FindExecutable must run before an interpreter is created so that Tcl_Init can locate
        // its script library.
        Tcl_FindExecutable(nullptr);
        interp = Tcl_CreateInterp();
        if (Tcl_Init(interp) != TCL_OK) Die(interp, "Tcl_Init");
        if (Tk_Init(interp) != TCL_OK) Die(interp, "Tk_Init");
        // The main window is withdrawn, and the library's file name is built from VELK_DIR plus
        // the platform's shared-library extension.
        EvalOrDie(interp, "wm withdraw .; load " VELK_DIR "/libvelk0.3[info sharedlibextension] Velk");
    }
    return interp;
}

void EvalOrDie(Tcl_Interp *interp, const std::string &script) {
    if (Tcl_EvalEx(interp, script.c_str(), -1, TCL_EVAL_GLOBAL) != TCL_OK) {
        Die(interp, script.c_str());
    }
}

std::string BlankPhoto(Tcl_Interp *interp, int width, int height) {
    EvalOrDie(interp, "image create photo -width " + std::to_string(width) + " -height " +
                          std::to_string(height));
    // `image create` leaves the generated photo name in the result, which is read before any later
    // evaluation replaces it.
    return Tcl_GetStringResult(interp);
}

std::string NoisePhoto(Tcl_Interp *interp, int width, int height, unsigned seed) {
    std::string name = BlankPhoto(interp, width, height);
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
    std::mt19937 random(seed);
    for (unsigned char &byte : pixels) byte = static_cast<unsigned char>(random());
    // Three bytes a pixel, rows width * 3 bytes apart, red, green and blue at offsets 0, 1 and 2.
    Tk_PhotoImageBlock block{pixels.data(), width, height, width * 3, 3, {0, 1, 2, 3}};
    Tk_PhotoHandle photo = Tk_FindPhoto(interp, name.c_str());
    // TK_PHOTO_COMPOSITE_SET replaces the photo's pixels instead of blending over them.
    if (Tk_PhotoPutBlock(interp, photo, &block, 0, 0, width, height, TK_PHOTO_COMPOSITE_SET) !=
        TCL_OK) {
        Die(interp, "Tk_PhotoPutBlock");
    }
    return name;
}

PreparedCommand::PreparedCommand(const std::vector<std::string> &words) {
    for (const std::string &word : words) {
        // The length is passed explicitly, so a word is never rescanned for its end.
        Tcl_Obj *obj = Tcl_NewStringObj(word.c_str(), static_cast<int>(word.size()));
        // The extra reference keeps each word alive across every Run; the destructor releases it.
        Tcl_IncrRefCount(obj);
        words_.push_back(obj);
    }
}

PreparedCommand::~PreparedCommand() {
    for (Tcl_Obj *obj : words_) Tcl_DecrRefCount(obj);
}

void PreparedCommand::Run(Tcl_Interp *interp) const {
    if (Tcl_EvalObjv(interp, static_cast<int>(words_.size()), words_.data(), TCL_EVAL_GLOBAL) !=
        TCL_OK) {
        // The error names the command by its first word.
        Die(interp, Tcl_GetString(words_[0]));
    }
}
