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
} {
    set scriptFile [file join $env(SCRIPTS_DIR) $script]
    if {[file exists $scriptFile]} {
        source $scriptFile
    }
}

# Ends the test file: exit status 1 when any test failed.
proc finish {} {
    set failed $::tcltest::numTests(Failed)
    # Under Tk, cleanupTests itself exits with status 0 unless the
    # interactive constraint is set, which would hide every failure.
    testConstraint interactive 1
    cleanupTests
    exit [expr {$failed > 0}]
}
