# Common set-up of the extension's Tcl tests: tcltest, Tk, and the built
# library loaded from the program folder named by VELK_DIR. Each test file
# sources this first and ends with `finish`.
package require tcltest
namespace import ::tcltest::*
package require Tk
wm withdraw .
load [file join $env(VELK_DIR) libvelk0.3[info sharedlibextension]] Velk

# Ends the test file: exit status 1 when any test failed.
proc finish {} {
    set failed $::tcltest::numTests(Failed)
    # Under Tk, cleanupTests itself exits with status 0 unless the
    # interactive constraint is set, which would hide every failure.
    testConstraint interactive 1
    cleanupTests
    exit [expr {$failed > 0}]
}

# A photo of the given size filled from a list of rows of {r g b} pixels,
# or of one colour.
proc photo-of {rows} {
    set image [image create photo]
    set data {}
    foreach row $rows {
        set line {}
        foreach pixel $row {
            lappend line [format #%02x%02x%02x {*}$pixel]
        }
        lappend data $line
    }
    $image put $data
    return $image
}

# The pixels of a photo as rows of {r g b}.
proc pixels-of {image} {
    set rows {}
    for {set y 0} {$y < [image height $image]} {incr y} {
        set row {}
        for {set x 0} {$x < [image width $image]} {incr x} {
            lappend row [$image get $x $y]
        }
        lappend rows $row
    }
    return $rows
}
