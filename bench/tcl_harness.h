// For benchmarks of the extension's commands as scripts call them: one
// interpreter with Tk and the built library loaded, and noisy test photos.
// Needs a display (the benchmarks run under a private Xvfb).
#ifndef QUORVEL_TCL_HARNESS_H
#define QUORVEL_TCL_HARNESS_H

#include <tcl.h>

#include <string>
#include <vector>

// The shared interpreter, made on first use; the process ends with a
// message if Tk or the library cannot be set up.
Tcl_Interp *BenchInterp();

// Evaluates a script at global level; ends the process with its error
// message when it fails.
void EvalOrDie(Tcl_Interp *interp, const std::string &script);

// Creates a photo of the given size whose pixels are pseudo-random (seeded,
// so runs repeat), with as many distinct colours as there are pixels, and
// returns its name.
std::string NoisePhoto(Tcl_Interp *interp, int width, int height, unsigned seed);

// Creates an empty photo of the given size and returns its name.
std::string BlankPhoto(Tcl_Interp *interp, int width, int height);

// A prepared command: words as Tcl objects, evaluated without parsing.
class PreparedCommand {
public:
    explicit PreparedCommand(const std::vector<std::string> &words);
    ~PreparedCommand();
    // Evaluates the command; ends the process when it fails.
    void Run(Tcl_Interp *interp) const;

private:
    std::vector<Tcl_Obj *> words_;
};

#endif
