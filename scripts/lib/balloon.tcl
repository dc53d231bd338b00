# balloon: tooltips. `balloon W HELP` gives widget W a small window with
# the text HELP that appears a second after the pointer comes to rest on W,
# next to the pointer, and goes away when the pointer leaves W or a mouse
# button is pressed on it. Tooltips show only while top(option-balloon-help)
# is true; their colour and font are top(option-tk-text-background) and
# top(option-tk-balloon-font).

package provide Balloon 0.1

namespace eval ::balloon {
    # How long the pointer stays on a widget before its tooltip shows, in ms.
    variable delay 1000
    # How far right of and below the pointer the tooltip's corner goes.
    variable offset 16
    # cancel(W) is set while W's tooltip is held back by a button press; it
    # is forgotten when the pointer leaves W.
    variable cancel
    array set cancel {}
    # pending(W): the timer that will show W's tooltip.
    variable pending
    array set pending {}
}

# Attaches the tooltip HELP to widget W, adding to W's own bindings.
proc balloon {w help} {
    bind $w <Any-Enter> [list +::balloon::schedule $w $help]
    bind $w <Any-Leave> [list +::balloon::clear $w]
    foreach button {1 2 3} {
        bind $w <Any-ButtonPress-$button> [list +::balloon::cancel $w]
    }
}

# Starts the timer that shows W's tooltip, replacing one already running.
proc ::balloon::schedule {w help} {
    variable delay
    variable pending
    after cancel [forget-timer $w]
    set pending($w) [after $delay [list ::balloon::show $w $help]]
}

# Removes W's pending timer mark and returns the timer (empty when none).
proc ::balloon::forget-timer {w} {
    variable pending
    if {![info exists pending($w)]} {
        return ""
    }
    set timer $pending($w)
    unset pending($w)
    return $timer
}

# Shows the tooltip HELP of W beside the pointer, when tooltips are on, W
# is not cancelled, the pointer is still over W and no tooltip is up yet.
proc ::balloon::show {w help} {
    variable cancel
    variable offset
    global top
    forget-timer $w
    if {![winfo exists $w] || ![option-on] || [info exists cancel($w)]
            || [winfo exists $w.balloon] || ![pointer-over $w]} {
        return
    }
    set tip [toplevel $w.balloon -borderwidth 1 -background black]
    wm overrideredirect $tip 1
    wm withdraw $tip
    pack [message $tip.text -aspect 10000 -text $help \
            -background $top(option-tk-text-background) \
            -font $top(option-tk-balloon-font)]
    update idletasks
    lassign [winfo pointerxy .] x y
    wm geometry $tip [winfo reqwidth $tip]x[winfo reqheight $tip]+[expr {$x + $offset}]+[expr {$y + $offset}]
    wm deiconify $tip
    raise $tip
}

# Whether the tooltip switch is on.
proc ::balloon::option-on {} {
    global top
    expr {[info exists top(option-balloon-help)] && [string is true -strict $top(option-balloon-help)]}
}

# Whether the widget under the pointer is W itself.
proc ::balloon::pointer-over {w} {
    lassign [winfo pointerxy .] x y
    expr {[winfo containing $x $y] eq $w}
}

# The pointer left W: forget its cancel mark and take its tooltip down.
proc ::balloon::clear {w} {
    variable cancel
    unset -nocomplain cancel($w)
    after cancel [forget-timer $w]
    catch {destroy $w.balloon}
}

# A button was pressed on W: hold its tooltip back until the pointer leaves.
proc ::balloon::cancel {w} {
    variable cancel
    set cancel($w) 1
    catch {destroy $w.balloon}
}
