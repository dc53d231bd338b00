# Common set-up of the face scripts' Tcl tests: tcltest, Tk, the built
# extension and 3-D view package from the program folder named by
# QUORVEL_DIR, and the face geometry scripts sourced from SCRIPTS_DIR in the
# order the main script sources them. Each test file sources this first and
# ends with `finish`.
package require tcltest
namespace import ::tcltest::*
package require Tk
wm withdraw .
load [file join $env(QUORVEL_DIR) libvelk0.3[info sharedlibextension]] Velk
set frustum [file join $env(QUORVEL_DIR) frustum[info sharedlibextension]]
if {[file exists $frustum]} {
    load $frustum Frustum
}
testConstraint frustum [llength [info commands frustum]]

set fixtures [file join [file dirname [info script]] fixtures]

foreach script {
    libface/libgeometry.tcl libface/tessarskins.tcl libface/deform.tcl
    libface/image.tcl libface/bytes.tcl libface/file.tcl
    libface/vertices.tcl libface/ge.tcl libface/landmarks.tcl
    lib/facepack.tcl lib/render.tcl lib/random.tcl
    lib/buttonmap.tcl lib/trace.tcl lib/balloon.tcl lib/tutorial.tcl
    lib/winico.tcl
} {
    set scriptFile [file join $env(SCRIPTS_DIR) $script]
    if {[file exists $scriptFile]} {
        source $scriptFile
    }
}

source [file join [file dirname [info script]] .. support finish.tcl]

# The outcome of a script as {code result}.
proc outcome {script} {
    list [catch {uplevel 1 $script} result] $result
}
