# `finish` ends a Tcl test file run by wish: exit status 1 when any test
# failed. Sourced by the set-up script of each folder of Tcl tests.

proc finish {} {
    set failed $::tcltest::numTests(Failed)
    # Under Tk, cleanupTests itself exits with status 0 unless the
    # interactive constraint is set, which would hide every failure.
    ::tcltest::testConstraint interactive 1
    ::tcltest::cleanupTests
    exit [expr {$failed > 0}]
}
