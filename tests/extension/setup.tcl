# Common set-up of the extension's Tcl tests: tcltest, Tk, and the built
# library loaded from the program folder named by VELK_DIR. Each test file
# sources this first and ends with `finish`.
package require tcltest
namespace import ::tcltest::*
package require Tk
wm withdraw .
load [file join $env(VELK_DIR) libvelk0.3[info sharedlibextension]] Velk

source [file join [file dirname [info script]] .. support finish.tcl]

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
