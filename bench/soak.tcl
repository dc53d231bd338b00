# The soak run: a long session through the real program under its own X
# server, with real clicks (xdotool), reporting every REPORT_EVERY picks the
# process's resident memory and what it holds: Tk images, skin records,
# procedures and reference counts. These must stay bounded however many
# picks there are, and the memory under the goal.
#
#   tclsh8.6 soak.tcl PROGRAM_FOLDER HOOKS_FILE ?PICKS?
#
# Between picks the session goes back and forward in the history, restarts,
# and opens the fine-tune panel to move a slider and close with OK or
# Cancel. The program folder is copied with HOOKS_FILE as its ui/options.tcl
# (see app-hooks.tcl for what the hooks say and answer).

set goalMegabytes 300
set reportEvery 50
set eventSeconds 30

lassign $argv programFolder hooksFile picks
if {$picks eq ""} {
    set picks 500
}

# ---------------------------------------------------------------------------
# The program and its hooks
# ---------------------------------------------------------------------------

proc start-program {programFolder hooksFile} {
    global program
    set program(copy) [file join [file normalize /tmp] quorvel-soak-[pid]]
    file delete -force $program(copy)
    file copy $programFolder $program(copy)
    file copy -force $hooksFile [file join $program(copy) ui options.tcl]
    # An absolute path: the program changes into its folder at start-up.
    set program(chan) [open |[list [file join $program(copy) quorvel] 2>@ stderr] r+]
    fconfigure $program(chan) -buffering line
    set program(pid) [pid $program(chan)]
    set program(held) {}
}

proc stop-program {} {
    global program
    catch {close $program(chan)}
    file delete -force $program(copy)
}

# The next line the program says, waiting at most eventSeconds; events
# that came while a request waited for its answer come first.
proc next-line {} {
    global program eventSeconds
    if {[llength $program(held)]} {
        set line [lindex $program(held) 0]
        set program(held) [lrange $program(held) 1 end]
        return $line
    }
    fconfigure $program(chan) -blocking 0
    set deadline [expr {[clock milliseconds] + 1000 * $eventSeconds}]
    while {[gets $program(chan) line] < 0} {
        if {[eof $program(chan)]} {
            error "the program ended"
        }
        if {[clock milliseconds] > $deadline} {
            error "the program said nothing for $eventSeconds s"
        }
        after 2
    }
    return $line
}

# Waits for an event; lines of other kinds in between are passed over.
proc wait-for {event} {
    while {1} {
        set line [next-line]
        if {[lindex $line 0] eq $event} {
            return $line
        }
    }
}

# Sends a request and returns its answer, holding back the events that
# come first.
proc ask {args} {
    global program
    puts $program(chan) $args
    set held {}
    while {[string range [set line [next-line]] 0 1] ne "= "} {
        lappend held $line
    }
    set program(held) [concat $program(held) $held]
    set answer [string range $line 2 end]
    if {[lindex $answer 0] eq "error"} {
        error "request $args: $answer"
    }
    return $answer
}

proc click-at {x y} {
    exec xdotool mousemove $x $y click 1
}

proc click {widget} {
    lassign [ask where $widget] - x y
    click-at $x $y
}

proc resident-megabytes {} {
    global program
    set status [open /proc/$program(pid)/status]
    set text [read $status]
    close $status
    regexp {VmRSS:\s+(\d+) kB} $text - kilobytes
    expr {$kilobytes / 1024.0}
}

# ---------------------------------------------------------------------------
# The session
# ---------------------------------------------------------------------------

set pickCells {00 01 02 10 12 20 21 22 11}

proc pick {n} {
    global pickCells
    click .main.g.g[lindex $pickCells [expr {$n % [llength $pickCells]}]]
    wait-for grid
}

# Presses a history button when it is enabled.
proc history {button} {
    lassign [ask state] - stackp back forward
    if {[set $button]} {
        click .main.h.history.$button
        wait-for grid
    }
}

proc restart {} {
    click .main.h.restart
    wait-for grid
}

# Opens the fine-tune panel, moves its slider a step three times towards
# the middle (each move re-renders) and closes with OK or Cancel.
proc fine-tune {ok} {
    click .main.h.tune.tune
    ask sync
    set scale [ask tune-slider]
    foreach step {1 2 3} {
        lassign [ask slider $scale] - x y value
        click-at [expr {$value < 32 ? $x + 25 : $x - 25}] $y
        wait-for tune-render
    }
    click .tune.buttons.[expr {$ok ? "ok" : "cancel"}]
    wait-for tune-done
    ask sync
}

proc report {picks started} {
    lassign [ask counts] - - images - skins - procs - refs
    lassign [ask state] - stackp
    set megabytes [resident-megabytes]
    puts [format "%5d %10.1f %7d %6d %6d %6d %6d %8.1f" $picks $megabytes \
              $images $skins $procs $refs $stackp [expr {([clock milliseconds] - $started) / 1e3}]]
    flush stdout
    return [list $megabytes $images $skins $procs $refs]
}

start-program $programFolder $hooksFile
try {
    wait-for grid
    # A click on the splash ends it, unless its time ran out already.
    if {![catch {ask where .splash} at]} {
        click-at {*}[lrange $at 1 2]
    }
    wait-for shown
    ask sync

    puts "soak: $picks picks, memory and counts every $reportEvery"
    puts [format "%5s %10s %7s %6s %6s %6s %6s %8s" picks "VmRSS MB" images skins procs refs \
              level seconds]
    set started [clock milliseconds]
    set samples [list [report 0 $started]]
    for {set n 1} {$n <= $picks} {incr n} {
        pick $n
        if {$n % 10 == 3} {
            history back
        }
        if {$n % 20 == 3} {
            history forward
        }
        if {$n % 25 == 0} {
            fine-tune [expr {$n % 50 == 0}]
        }
        if {$n % 100 == 60} {
            restart
        }
        if {$n % $reportEvery == 0} {
            lappend samples [report $n $started]
        }
    }
} finally {
    stop-program
}

# The goal: memory under the limit, and no count that grows with the picks.
# The counts move with what the grid shows (skins shared by faces with the
# same head and wig); a leak lifts the whole second half of the reports
# above the first half's peak (panels and their pictures are made once, in
# the first half).
proc column-extreme {which samples column} {
    tcl::mathfunc::$which {*}[lmap sample $samples {lindex $sample $column}]
}
set peak [column-extreme max $samples 0]
set reports [lrange $samples 1 end]
set half [expr {[llength $reports] / 2}]
set growing {}
if {$half > 0} {
    foreach column {1 2 3 4} name {images skins procs refs} {
        set early [column-extreme max [lrange $reports 0 $half-1] $column]
        set late [column-extreme min [lrange $reports $half end] $column]
        if {$late > $early} {
            lappend growing "$name (first half at most $early, second half at least $late)"
        }
    }
}
set memoryMet [expr {$peak < $goalMegabytes}]
puts [format "peak resident %.1f MB (goal under %d MB): %s" $peak $goalMegabytes \
          [expr {$memoryMet ? "met" : "NOT MET"}]]
if {$growing eq ""} {
    puts "counts bounded: met"
} else {
    puts "counts growing with picks: [join $growing {, }]: NOT MET"
}
exit [expr {$memoryMet && $growing eq "" ? 0 : 1}]
