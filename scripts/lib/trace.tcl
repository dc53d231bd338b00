# trace: a window for looking inside face records, opened only when
# top(trace-enabled) is true (a program started under a name containing
# "trace"). A row of buttons 00 to 22 lists the record of that grid cell,
# top(ij-face), in a scrolled text: its base head and wig, the texture
# slots it uses with their weights, and every deformation parameter's
# index, name and value. The ReadMe button shows the program folder's
# ReadMe file there instead. Tracing is a developer's aid: a missing window
# or record writes nothing and raises no error.

package require deform 0.1
package require file 0.1
package provide Trace 0.1

namespace eval ::facetrace {
    # The texture slots a record may hold, in listing order.
    variable slots {
        face1 face2 face3 face4
        hair1 hair2 hair3 hair4
        over1 over2 over3 over4
    }
}

# Builds the trace window when tracing is enabled.
proc do-trace {} {
    global top
    if {![info exists top(trace-enabled)] || ![string is true -strict $top(trace-enabled)]} {
        return
    }
    if {[winfo exists .trace]} {
        return
    }
    toplevel .trace
    wm title .trace "Quorvel Trace"
    ::facetrace::build-buttons .trace.buttons
    ::facetrace::build-text .trace
    grid .trace.buttons -row 0 -column 0 -columnspan 2 -sticky w
    grid .trace.text .trace.scroll -row 1 -sticky nsew
    grid rowconfigure .trace 1 -weight 1
    grid columnconfigure .trace 0 -weight 1
}

# The row of cell buttons 00 to 22 and the ReadMe button, in frame F.
proc ::facetrace::build-buttons {f} {
    frame $f
    foreach i {0 1 2} {
        foreach j {0 1 2} {
            pack [button $f.b$i$j -text $i$j -command [list write-trace $i $j]] -side left
        }
    }
    pack [button $f.readme -text ReadMe -command readme-trace] -side left -padx {8 0}
}

# The scrolled text of toplevel W: W.text with W.scroll beside it.
proc ::facetrace::build-text {w} {
    text $w.text -width 60 -height 30 -wrap none -yscrollcommand [list $w.scroll set]
    scrollbar $w.scroll -orient vertical -command [list $w.text yview]
}

# Lists the record of cell IJ in the trace window.
proc write-trace {i j} {
    global top
    if {![winfo exists .trace.text] || ![info exists top($i$j-face)]} {
        return
    }
    ::facetrace::show "face $i $j\n[::facetrace::describe $top($i$j-face)]"
}

# The listing of face record FACE, one tab-indented line per item.
proc ::facetrace::describe {face} {
    variable slots
    set text ""
    foreach key {base-head base-wig} {
        append text "\t$key: [value-of $face $key]\n"
    }
    foreach slot $slots {
        if {[value-of $face $slot] ne ""} {
            set weight [value-of $face $slot-weight 0]
            append text "\t$slot: [format %5.3f $weight] [dict get $face $slot]\n"
        }
    }
    foreach {index neutral name min max step} [::deform::initial-parameters] {
        append text "\t$index $name: [value-of $face $index]\n"
    }
    return $text
}

# The value of KEY in record FACE, or DEFAULT when it has none.
proc ::facetrace::value-of {face key {default ""}} {
    if {[dict exists $face $key]} {
        return [dict get $face $key]
    }
    return $default
}

# Shows the program folder's ReadMe in the trace window.
proc readme-trace {} {
    global top
    if {![winfo exists .trace.text]
            || [catch {read-file [file join $top(truedir) ReadMe]} text]} {
        return
    }
    ::facetrace::show $text
}

# Replaces the trace window's text with TEXT.
proc ::facetrace::show {text} {
    .trace.text delete 1.0 end
    .trace.text insert end $text
    .trace.text yview moveto 0
}
