# winico: the window icon. `get-winico` loads the 32 by 32 and 16 by 16
# icon pictures ui/Icon32.bmp and ui/Icon16.bmp of the program folder
# top(truedir) once, and `set-winico W` gives them to toplevel W. The photos
# are kept in top(winico-big) and top(winico-small). Icons are decoration:
# a missing or unreadable picture, or a window manager that refuses them,
# leaves the default icon and raises no error.

package provide Windowicon 0.1

namespace eval ::winico {}

# Loads the icon pictures. When only one of them can be read it serves as
# both; when neither can, no icon is kept and set-winico does nothing.
proc get-winico {} {
    global top
    set big [::winico::load-picture Icon32]
    set small [::winico::load-picture Icon16]
    if {$big eq ""} {
        set big $small
    }
    if {$small eq ""} {
        set small $big
    }
    if {$big eq ""} {
        unset -nocomplain top(winico-big) top(winico-small)
        return
    }
    set top(winico-big) $big
    set top(winico-small) $small
}

# The photo of picture ui/NAME.bmp, or "" when it cannot be loaded.
proc ::winico::load-picture {name} {
    global top
    set file [file join $top(truedir) ui $name.bmp]
    if {![file readable $file] || [catch {image create photo -file $file} photo]} {
        return ""
    }
    return $photo
}

# Gives toplevel W the loaded icon, big picture first as the window manager
# expects. The main window's icon becomes the default for every later one.
proc set-winico {w} {
    global top
    if {![info exists top(winico-big)] || ![winfo exists $w]} {
        return
    }
    set photos [list $top(winico-big)]
    if {$top(winico-small) ne $top(winico-big)} {
        lappend photos $top(winico-small)
    }
    set default [expr {$w eq "." ? "-default" : ""}]
    catch {wm iconphoto $w {*}$default {*}$photos}
}
