# Hooks for driving the real program from outside: the app benchmark and
# the soak run put this file as ui/options.tcl into a copy of the program
# folder. The program stays as it is; the hooks only watch it and answer.
#
# Events, one line each on standard output:
#   grid DRAW PREPARE     a grid operation ended (main-enable returned);
#                         of its time, DRAW microseconds went to drawing the
#                         cells (face-rebuild without face-render) and
#                         PREPARE to deforming and texturing (face-render)
#   shown                 the main window replaced the splash
#   tune-render MICROS    a fine-tune re-render, from the call of
#                         do-tune-render to the end of the head view's redraw
#   tune-done             the fine-tune panel closed
# Requests, one line each on standard input, answered with one line that
# starts with "= " (events may come between a request and its answer):
#   sync                  "ok", once the event loop reads the request
#   where WIDGET          "at X Y": the widget's centre on the screen
#   slider SCALE          "at X Y VALUE": the scale's slider on the screen
#   tune-slider           the first slider of the fine-tune mode shown, as
#                         "SCALE"
#   state                 "state STACKP BACK FORWARD": the level on screen
#                         and whether back and forward are enabled
#   counts                "counts images N skins N procs N refs N": Tk images,
#                         skin records (arrays ::tessarskins::*), procedures
#                         and reference counts held
# End of standard input ends the program.

namespace eval ::apphooks {
    variable tuneStart 0
    # Microseconds of the grid operation under way spent in face-rebuild and,
    # within it, in face-render; when the running calls began (0 and "" when
    # none runs).
    variable rebuildMicros 0
    variable renderMicros 0
    variable rebuildStart 0
    variable renderStart ""
}

proc ::apphooks::say {line} {
    puts stdout $line
    flush stdout
}

# The traces, by procedure. Most procedures do not exist yet when this file
# runs: each gets its traces as soon as the program defines it.
namespace eval ::apphooks {
    variable traces {
        main-enable {leave ::apphooks::grid-done}
        face-grid-begin {enter ::apphooks::grid-begins}
        face-rebuild {enter ::apphooks::rebuild-begins leave ::apphooks::rebuild-ends}
        face-render {enter ::apphooks::render-begins leave ::apphooks::render-ends}
        do-begin {leave {::apphooks::after-call shown}}
        do-tune {leave {::apphooks::after-call tune-done}}
        do-tune-render {enter ::apphooks::tune-render-begins leave ::apphooks::tune-render-ends}
    }
}

proc ::apphooks::add-traces {name} {
    variable traces
    if {![dict exists $traces $name]} {
        return
    }
    foreach {op command} [dict get $traces $name] {
        trace add execution ::$name $op $command
    }
}

proc ::apphooks::on-proc-defined {command code result op} {
    add-traces [namespace tail [lindex $command 1]]
}

foreach name [dict keys $::apphooks::traces] {
    if {[info procs ::$name] ne ""} {
        ::apphooks::add-traces $name
    }
}
unset name
trace add execution proc leave ::apphooks::on-proc-defined

proc ::apphooks::after-call {event args} {
    say $event
}

proc ::apphooks::grid-begins {args} {
    variable rebuildMicros 0
    variable renderMicros 0
}

proc ::apphooks::rebuild-begins {args} {
    variable rebuildStart [clock microseconds]
}

proc ::apphooks::rebuild-ends {args} {
    variable rebuildStart
    variable rebuildMicros
    incr rebuildMicros [expr {[clock microseconds] - $rebuildStart}]
    set rebuildStart 0
}

# Only the renders of the grid's cells count, not those of the head view.
proc ::apphooks::render-begins {args} {
    variable rebuildStart
    variable renderStart
    if {$rebuildStart != 0} {
        set renderStart [clock microseconds]
    }
}

proc ::apphooks::render-ends {args} {
    variable renderStart
    variable renderMicros
    if {$renderStart ne ""} {
        incr renderMicros [expr {[clock microseconds] - $renderStart}]
        set renderStart ""
    }
}

proc ::apphooks::grid-done {args} {
    variable rebuildMicros
    variable renderMicros
    say "grid [expr {$rebuildMicros - $renderMicros}] $renderMicros"
}

proc ::apphooks::tune-render-begins {args} {
    variable tuneStart [clock microseconds]
}

# The head view redraws when idle, in the order redraws were asked for: an
# idle handler queued now runs right after it.
proc ::apphooks::tune-render-ends {args} {
    after idle {::apphooks::say "tune-render [expr {[clock microseconds] - $::apphooks::tuneStart}]"}
}

proc ::apphooks::answer {} {
    if {[gets stdin line] < 0} {
        if {[eof stdin]} {
            exit
        }
        return
    }
    if {[catch {request {*}$line} reply]} {
        set reply "error $reply"
    }
    say "= $reply"
}

proc ::apphooks::request {what args} {
    switch -- $what {
        sync {
            return ok
        }
        where {
            lassign $args widget
            update idletasks
            return [list at [expr {[winfo rootx $widget] + [winfo width $widget] / 2}] \
                        [expr {[winfo rooty $widget] + [winfo height $widget] / 2}]]
        }
        slider {
            lassign $args scale
            update idletasks
            lassign [$scale coords] x y
            return [list at [expr {[winfo rootx $scale] + int($x)}] \
                        [expr {[winfo rooty $scale] + int($y)}] [$scale get]]
        }
        tune-slider {
            set p [lindex [dict get $::top(tune-table) $::top(tune-mode)] 0]
            return .tune.l.$::top(tune-mode).scale$p
        }
        state {
            return [list state $::top(stackp) \
                        [expr {[.main.h.history.back cget -state] eq "normal"}] \
                        [expr {[.main.h.history.forward cget -state] eq "normal"}]]
        }
        counts {
            set skins 0
            foreach name [info vars ::tessarskins::*] {
                incr skins [array exists $name]
            }
            return [list counts images [llength [image names]] skins $skins \
                        procs [llength [info procs ::*]] refs [array size ::render::refcnt]]
        }
    }
    error "unknown request $what"
}

fconfigure stdin -blocking 0 -buffering line
fileevent stdin readable ::apphooks::answer
