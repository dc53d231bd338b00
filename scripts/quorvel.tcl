# Quorvel's main script: start-up, the main window with its 3 by 3 grid of
# heads, the history of grids, and the panels that take the main window's
# place (view, fine tune, save, recall, export). All state lives in the
# global array `top`; the libraries sourced below make and render the faces.

# ---------------------------------------------------------------------------
# Start-up
# ---------------------------------------------------------------------------

# The program folder: the executable's own folder, through a link if it was
# started through one, so that a link named quorvel-trace works too.
set top(argv0) $argv0
if {[catch {file readlink $argv0} top(truename)]} {
    set top(truename) $argv0
} elseif {[file pathtype $top(truename)] eq "relative"} {
    set top(truename) [file join [file dirname $argv0] $top(truename)]
}
# Absolute, so that the files found through it stay found after the cd.
set top(truedir) [file normalize [file dirname $top(truename)]]
cd $top(truedir)

foreach script {
    libface/libgeometry.tcl libface/tessarskins.tcl libface/deform.tcl libface/image.tcl
    libface/bytes.tcl libface/file.tcl libface/vertices.tcl libface/ge.tcl
    lib/facepack.tcl lib/render.tcl lib/random.tcl lib/buttonmap.tcl lib/trace.tcl
    lib/balloon.tcl lib/tutorial.tcl lib/winico.tcl lib/models.tcl
} {
    source $script
}
unset script

# Reports a start-up failure in a message box naming what failed, and ends.
proc startup-failure {what message} {
    catch {wm withdraw .}
    tk_messageBox -icon error -title "Quorvel" -type ok \
        -message "Quorvel cannot start: $what" -detail $message
    exit 1
}

package require Tk
foreach {package file} [list Frustum frustum[info sharedlibextension] \
                            Velk libvelk0.3[info sharedlibextension]] {
    if {[catch {load [file join $top(truedir) $file] $package} message]} {
        startup-failure "the library [file join $top(truedir) $file] does not load." $message
    }
}
unset package file

# No graphics-board package here: the probe fails quietly, and every view
# renders once.
set top(glide-failed) [catch {load [file join $top(truedir) glide[info sharedlibextension]]} \
    top(glide-failed-message)]
set top(voodoo3-hack) [expr {!$top(glide-failed) && ![catch {grGet GR_NUM_BOARDS} boards]
    && $boards > 0}]

array set top {
    option-toplevel-width 640
    option-toplevel-height 480
    option-save-selector 0
    option-recall-selector 0
    option-export-selector 0
    option-tune-selector 0
    option-view-selector 1
    option-tune-enable 1
    option-balloon-help 1
    option-gl-clearcolor {glClearColor 0.011765 0.541176 0.803922 1}
    option-tk-background-24 #0038b0
    option-tk-background-16 #003eb9
    option-tk-scale-thumb-24 #002a94
    option-tk-scale-thumb-16 #003897
    option-tk-text-button-foreground #ffffff
    option-tk-text-font {Helvetica 12}
    option-tk-button-font {Helvetica 16 bold}
    option-tk-balloon-font {Helvetica 10}
    option-tk-active-grid-background #00ffff
    option-tk-text-background #bfe1df
    option-tk-label-relief sunken
    option-tk-grid-pad 3
    option-tk-listbox-width 16
    option-tk-entry-width 16
    option-tk-tutorial-fg #0000A0
    option-tune-parameters {2 6 29 5 3 4 11 20 10 27 26 36 12 14 19 35 31 32 7 8 9 46}
    crossover 70
    mode-which both
    mode-how evolve
}
array set paramhelp {
    2 "Eye Height"             14 "Mouth Depth Offset"
    3 "Eyebrow Separation"     19 "Jaw Size"
    4 "Eye Area Rotation"      20 "Cheek Horizontal Scale"
    5 "Horizontal Eye Size"    26 "Nose Length"
    6 "Vertical Eye Size"      27 "Nose Height"
    7 "Head Scale"             29 "Eye Spacing"
    8 "Head Horizontal:Vertical Aspect"  31 "Chin Size"
    9 "Head Depth:Vertical Aspect"       32 "Chin Length"
    10 "Nose Size"             35 "Chin To Mouth Scale"
    11 "Nose Bridge Size"      36 "Chin To Eye Scale"
    12 "Mouth Size"            46 "Growth Factor"
}

# Exports go to the game's skins folder when TESSAR_DATA names the game's
# data folder, else to Skins in the program folder.
set top(skindir) [file join $top(truedir) Skins]
if {[info exists env(TESSAR_DATA)] && $env(TESSAR_DATA) ne ""} {
    set top(skindir) [file join $env(TESSAR_DATA) GameData Skins]
}

# The saved faces live in the file "database" of the program folder.
set top(database-file) [file join $top(truedir) database]

# Closing the main window ends any open panel as Cancel, then the program
# at once: nothing is written while events run, so no file is left half
# written, and no later step of a grid operation or of the start-up meets
# a window that is gone.
wm protocol . WM_DELETE_WINDOW {
    set top(closed) 1
    set top(sre-done) 0
    exit
}

set packFile [file join $top(truedir) faces face-pack-data.tcl]
if {[catch {::facepack::load $packFile} message]} {
    startup-failure "the face pack $packFile cannot be loaded." $message
}
unset packFile

wm withdraw .
wm title . "Quorvel"
get-winico

set top(screendepth) [winfo screendepth .]
if {$top(screendepth) < 15} {
    # Text on such a screen may not render; the words also come as pictures.
    label .depth -text "Sorry, quorvel requires\na 16 bit/pixel\ndisplay or better"
    catch {.depth configure -image [image create photo -file \
        [file join $top(truedir) ui DepthMessage.bmp]]}
    pack .depth
    pack [button .depth-okay -text "Okay" -command {destroy .}]
    catch {.depth-okay configure -image [image create photo -file \
        [file join $top(truedir) ui DepthOkay.bmp]]}
    wm deiconify .
    tkwait window .
    exit
}

# A picture of the program folder's ui/ as a photo; a missing or unreadable
# picture ends the start-up with its file named.
proc ui-picture {name} {
    set file [file join $::top(truedir) ui $name.bmp]
    if {[catch {image create photo -file $file} photo]} {
        startup-failure "the picture $file cannot be read." $photo
    }
    return $photo
}

# Ends the splash and shows the main window; harmless when run twice.
proc do-begin {} {
    global top
    catch {destroy .splash}
    if {[info exists top(begun)]} {
        return
    }
    set top(begun) 1
    wm deiconify .
    update
    set-winico .
}

toplevel .splash -borderwidth 0
wm overrideredirect .splash 1
set splashImage [ui-picture QuorvelSplash]
pack [label .splash.picture -image $splashImage -borderwidth 0]
wm geometry .splash +[expr {([winfo screenwidth .] - [image width $splashImage]) / 2}]+[expr {
    ([winfo screenheight .] - [image height $splashImage]) / 2}]
bind .splash.picture <ButtonPress> do-begin
after 5000 do-begin
update

set optionsFile [file join $top(truedir) ui options.tcl]
if {[file exists $optionsFile]} {
    uplevel #0 [read-file $optionsFile]
}
unset optionsFile
set ::render::clearcolor $top(option-gl-clearcolor)

# Colours by the screen's depth.
set depth [expr {$top(screendepth) <= 16 ? 16 : 24}]
set top(option-tk-background) $top(option-tk-background-$depth)
set top(option-tk-scale-thumb) $top(option-tk-scale-thumb-$depth)
set top(option-tk-text-button-background) $top(option-tk-scale-thumb-$depth)
unset depth

foreach {pattern value} [list \
    *Background $top(option-tk-background) \
    *Scale.activeBackground $top(option-tk-scale-thumb) \
    *Scale.background $top(option-tk-scale-thumb) \
    *Label.relief $top(option-tk-label-relief) \
    *highlightThickness 0 \
    *Label.borderWidth 2 \
    *Button.Font $top(option-tk-button-font) \
    *Listbox.Font $top(option-tk-text-font) \
    *Label.Font $top(option-tk-text-font) \
    *Entry.Font $top(option-tk-text-font) \
    *Entry.background $top(option-tk-text-background) \
    *Listbox.background $top(option-tk-text-background) \
    *Button.background $top(option-tk-text-button-background) \
    *Button.foreground $top(option-tk-text-button-foreground) \
    *Button.activeBackground $top(option-tk-background) \
    *Button.activeForeground $top(option-tk-text-button-foreground) \
    *Listbox.width $top(option-tk-listbox-width) \
    *Entry.width $top(option-tk-entry-width)] {
    option add $pattern $value
}
unset pattern value
. configure -background $top(option-tk-background)

set width $top(option-toplevel-width)
set height $top(option-toplevel-height)
wm geometry . ${width}x$height+[expr {([winfo screenwidth .] - $width) / 2}]+[expr {
    ([winfo screenheight .] - $height) / 2}]
wm resizable . 0 0
unset width height

set top(branding-image) [ui-picture Branding]

# ---------------------------------------------------------------------------
# The main window
# ---------------------------------------------------------------------------

set top(cells) {00 01 02 10 11 12 20 21 22}

# Builds the main window once, then shows it in place of any panel.
proc main-show {} {
    global top
    if {![winfo exists .main]} {
        main-build
    }
    grid .main -row 0 -column 0 -sticky nsew
    grid propagate . 0
    grid rowconfigure . 0 -weight 1
    grid columnconfigure . 0 -weight 1
}

proc main-hide {} {
    grid forget .main
}

proc main-build {} {
    global top
    frame .main
    label .main.branding -image $top(branding-image) -borderwidth 0 -relief flat
    grid .main.branding -row 0 -column 1 -padx 55 -pady 3 -sticky w
    main-build-left-bar
    main-build-grid
    main-build-right-bar
    grid .main.f -row 1 -column 0 -sticky ns -padx 4
    grid .main.g -row 1 -column 1 -sticky n
    grid .main.h -row 1 -column 2 -sticky ns -padx 4
    grid rowconfigure .main 1 -weight 1
}

# The left bar: help, the mutation rate between its two pictures, and the
# tooltip switch.
proc main-build-left-bar {} {
    global top
    frame .main.f
    button .main.f.help -command do-help
    buttonmap .main.f.help "Help"
    balloon .main.f.help "Help"
    frame .main.f.crossover
    label .main.f.crossover.more -image [ui-picture MoreDiff] -borderwidth 0 -relief flat
    scale .main.f.crossover.scale -from 40 -to 100 -variable top(crossover) \
        -orient vertical -width 16 -showvalue 0
    label .main.f.crossover.less -image [ui-picture LessDiff] -borderwidth 0 -relief flat
    balloon .main.f.crossover.more "More difference"
    balloon .main.f.crossover.scale "Mutation Rate"
    balloon .main.f.crossover.less "Less difference"
    pack .main.f.crossover.more -side top
    pack .main.f.crossover.less -side bottom
    pack .main.f.crossover.scale -side top -fill y -expand 1
    checkbutton .main.f.balloons -variable top(option-balloon-help) -indicatoron 0
    buttonmap .main.f.balloons "Tooltips" 1
    balloon .main.f.balloons "Tooltips On/Off"
    pack .main.f.help -side top -pady 4
    pack .main.f.balloons -side bottom -pady 4
    pack .main.f.crossover -side top -fill y -expand 1
}

# The grid: the off-screen 3-D view behind the centre cell, and nine cells
# that show what it rendered.
proc main-build-grid {} {
    global top
    set pad $top(option-tk-grid-pad)
    frame .main.g -relief raised -borderwidth 2 -padx $pad -pady $pad
    ::render::make-view .main.g.g 128 128
    grid .main.g.g -row 1 -column 1
    foreach cell [concat $top(cells) 99] {
        set top($cell-image) [image create photo -width 128 -height 128]
        set top($cell-thumb) [image create photo -width 64 -height 64]
    }
    foreach cell $top(cells) {
        lassign [split $cell ""] i j
        label .main.g.g$cell -image $top($cell-image) -width 128 -height 128 \
            -borderwidth 2 -relief sunken
        grid .main.g.g$cell -row $i -column $j -padx $pad -pady $pad
        balloon .main.g.g$cell "Left-Click to Select/Right-Click to View"
        bind .main.g.g$cell <ButtonPress-1> "+do-pick $i $j"
        bind .main.g.g$cell <ButtonPress-3> "+do-view $i $j"
    }
}

# The right bar: history, restart, the mode buttons, fine tune, and save,
# recall and export.
proc main-build-right-bar {} {
    global top
    frame .main.h
    frame .main.h.history
    button .main.h.history.back -command do-back
    button .main.h.history.forward -command do-forward
    buttonmap .main.h.history.back "Back"
    buttonmap .main.h.history.forward "Forward"
    pack .main.h.history.back .main.h.history.forward -side left
    button .main.h.restart -command do-restart
    buttonmap .main.h.restart "Reset Faces"
    frame .main.h.modes -relief raised -borderwidth 2
    foreach {row variable values tips} {
        0 mode-how {deform blend evolve} {"Deform" "Blend" "Deform and Blend"}
        1 mode-which {head hair both} {"Head" "Hair" "Head and Hair"}
    } {
        foreach value $values tip $tips column {0 1 2} {
            radiobutton .main.h.modes.$value -variable top($variable) -value $value \
                -indicatoron 0 -command do-mode
            buttonmap .main.h.modes.$value [string totitle $value] 1
            balloon .main.h.modes.$value $tip
            grid .main.h.modes.$value -row $row -column $column
        }
    }
    frame .main.h.tune -relief sunken -borderwidth 2
    if {$top(option-tune-enable)} {
        button .main.h.tune.tune -command do-tune
        buttonmap .main.h.tune.tune "Fine Tune"
        pack .main.h.tune.tune
    }
    foreach action {save recall export} {
        button .main.h.$action -command do-$action
        buttonmap .main.h.$action [string totitle $action]
    }
    pack .main.h.history .main.h.restart .main.h.modes .main.h.tune -side top -pady 3
    pack .main.h.export .main.h.recall .main.h.save -side bottom -pady 2
}

# The controls that a grid operation or a panel blocks.
proc main-controls {} {
    global top
    set controls {.main.f.help .main.f.crossover.scale .main.f.balloons
        .main.h.history.back .main.h.history.forward .main.h.restart}
    foreach mode {deform blend evolve head hair both} {
        lappend controls .main.h.modes.$mode
    }
    if {$top(option-tune-enable)} {
        lappend controls .main.h.tune.tune
    }
    lappend controls .main.h.save .main.h.recall .main.h.export
}

# Blocks every control and the cells' clicks, keeping the clicks to put
# back.
proc main-disable {} {
    global top main-save-state
    foreach cell $top(cells) {
        foreach {button event} {bp1 <ButtonPress-1> bp3 <ButtonPress-3>} {
            set main-save-state($cell-$button) [bind .main.g.g$cell $event]
            bind .main.g.g$cell $event {}
        }
    }
    foreach control [main-controls] {
        $control configure -state disabled
        buttonimage $control
    }
}

proc main-enable {} {
    global top main-save-state
    foreach cell $top(cells) {
        foreach {button event} {bp1 <ButtonPress-1> bp3 <ButtonPress-3>} {
            if {[info exists main-save-state($cell-$button)]} {
                bind .main.g.g$cell $event [set main-save-state($cell-$button)]
            }
        }
    }
    foreach control [main-controls] {
        $control configure -state normal
        buttonimage $control
    }
    foreach {control level} [list .main.h.history.back [expr {$top(stackp) - 1}] \
                                 .main.h.history.forward [expr {$top(stackp) + 1}]] {
        if {![level-exists $level]} {
            $control configure -state disabled
            buttonimage $control
        }
    }
    do-mode
}

proc level-exists {level} {
    info exists ::top(stack-$level-11-face)
}

# Keeps the mode buttons consistent: hair alone has no shape to deform, so
# deform is offered only with the head, and hair only with blending.
proc do-mode {} {
    global top
    if {![winfo exists .main.h.modes.deform]} {
        return
    }
    if {$top(mode-which) eq "hair" && $top(mode-how) eq "deform"} {
        set top(mode-how) evolve
    }
    foreach {button enabled} [list \
        deform [expr {$top(mode-which) ne "hair"}] \
        hair [expr {$top(mode-how) ne "deform"}]] {
        .main.h.modes.$button configure -state [expr {$enabled ? "normal" : "disabled"}]
        buttonimage .main.h.modes.$button
    }
}

# ---------------------------------------------------------------------------
# The grid and its history
# ---------------------------------------------------------------------------
#
# Level N of the history holds the nine records of its grid as
# stack-N-ij-face and the value pools they were drawn from as stack-N-sets;
# stackp is the level on screen. A level keeps its records without their
# rendered skins and textures, so a long session holds only what the nine
# cells show: going back renders a level's records again.

# Ends the program once the user has closed the main window.
proc face-abort-if-closed {} {
    if {[info exists ::top(closed)]} {
        exit
    }
}

# Renders cell ij (or the working cell 99) into its photos.
proc face-rebuild {i j} {
    global top
    set cell $i$j
    .main.g.g configure -display [face-render top($cell-face)]
    face-abort-if-closed
    .main.g.g render
    if {$top(voodoo3-hack)} {
        .main.g.g render
    }
    face-abort-if-closed
    gleReadImage 0 0 $top($cell-image)
    # The view keeps no script of a record that may be freed before the
    # view draws again.
    .main.g.g configure -display $top(option-gl-clearcolor)
    face-abort-if-closed
    if {[info exists top($cell-thumb)]} {
        $top($cell-thumb) copy $top($cell-image) -subsample 2 2
        face-abort-if-closed
        update
    }
}

# Blanks the grid and blocks the window for a grid operation.
proc face-grid-begin {} {
    global top
    foreach cell $top(cells) {
        $top($cell-image) blank
        $top($cell-thumb) blank
        .main.g.g$cell configure -relief sunken -background $top(option-tk-background)
    }
    main-disable
    update
}

# Marks the centre as the face picked, above the first grid.
proc face-highlight-centre {} {
    global top
    if {$top(stackp) != 0} {
        .main.g.g11 configure -relief flat -background $top(option-tk-active-grid-background)
    }
}

# Replaces the record of a cell, releasing what the old one held.
proc face-set-cell {cell face} {
    global top
    if {[info exists top($cell-face)]} {
        face-delete $top($cell-face)
    }
    set top($cell-face) $face
}

# Stores the record of a cell at the level on screen.
proc face-store {cell} {
    global top
    set top(stack-$top(stackp)-$cell-face) [face-clean $top($cell-face)]
}

# A fresh grid of random faces at a new level.
proc face-start {} {
    global top
    incr top(stackp)
    face-stack-clean
    face-grid-begin
    foreach cell $top(cells) {
        face-set-cell $cell [face-random top]
        face-tabu top $top($cell-face)
        face-abort-if-closed
        face-rebuild {*}[split $cell ""]
        face-store $cell
        face-abort-if-closed
    }
    main-enable
}

# Breeds eight variations around the centre at a new level.
proc face-choose {} {
    global top
    incr top(stackp)
    face-stack-clean
    face-grid-begin
    foreach cell $top(cells) {
        if {$cell ne "11"} {
            set face [face-perturb top $cell $top(mode-which) $top(mode-how) $top(11-face)]
            face-set-cell $cell $face
        }
        face-tabu top $top($cell-face)
        face-abort-if-closed
        face-rebuild {*}[split $cell ""]
        face-store $cell
        if {$cell eq "11"} {
            face-highlight-centre
        }
        face-abort-if-closed
    }
    main-enable
}

# Makes cell ij the centre and breeds around it.
proc face-select {i j} {
    global top
    set picked [face-copy $top($i$j-face)]
    face-set-cell 11 $picked
    face-choose
}

# A left click on cell ij: on the first grid any cell is picked; above it a
# click on the centre breeds again around the same face.
proc do-pick {i j} {
    global top
    if {$top(stackp) > 0 && "$i$j" eq "11"} {
        face-choose
    } else {
        face-select $i $j
    }
}

# Shows the stored grid of the level on screen, rendering its records
# again; the pools stay as they are.
proc face-display {} {
    global top
    face-grid-begin
    foreach cell $top(cells) {
        face-set-cell $cell $top(stack-$top(stackp)-$cell-face)
        face-abort-if-closed
        face-rebuild {*}[split $cell ""]
        if {$cell eq "11"} {
            face-highlight-centre
        }
        face-abort-if-closed
    }
    main-enable
}

proc do-back {} {
    global top
    if {![level-exists [expr {$top(stackp) - 1}]]} {
        return
    }
    incr top(stackp) -1
    face-display
}

proc do-forward {} {
    global top
    if {![level-exists [expr {$top(stackp) + 1}]]} {
        return
    }
    incr top(stackp)
    face-display
}

# Nine new random faces; the whole history goes, and the pools start full.
proc do-restart {} {
    global top
    set top(stackp) -1
    face-start
}

# Discards the level on screen and every level above it.
proc face-stack-clean {} {
    global top
    for {set level $top(stackp)} {[level-exists $level]} {incr level} {
        foreach cell $top(cells) {
            if {[info exists top(stack-$level-$cell-face)]} {
                face-delete $top(stack-$level-$cell-face)
            }
        }
        array unset top stack-$level-*
    }
}

# Merges every head of the pack with every wig, one pair at a time while the
# program is idle, so that breeding seldom waits for a merge: merges are
# kept for the session, and a pick draws new heads and wigs.
proc merge-ahead {pairs} {
    if {$pairs eq ""} {
        return
    }
    lassign [lindex $pairs 0] head wig
    # A pair that does not merge fails again, with its message, when a face
    # needs it.
    catch {::render::head-wig-merge [::facepack::head-skin $head] [::facepack::wig-skin $wig]}
    after idle [list after 0 [list merge-ahead [lrange $pairs 1 end]]]
}

proc head-wig-pairs {} {
    set pairs {}
    foreach head [::facepack::heads] {
        foreach wig [::facepack::wigs] {
            lappend pairs [list $head $wig]
        }
    }
    return $pairs
}

# Opens the tutorial.
proc do-help {} {
    do-tutorial
}

# ---------------------------------------------------------------------------
# Panels: frames that take the main window's place while an action waits
# for OK or Cancel (sub is save, recall, export, tune or view)
# ---------------------------------------------------------------------------

proc sre-enable {sub title} {
    global top
    set top(sre-mode) $title
    set top(sre-name) ""
    sre-show $sub
}

proc sre-disable {sub} {
    global top
    set top(sre-mode) ""
    sre-hide $sub
}

# Builds the panel once, then shows it with the head view (and for view
# the selector) in place of the main window.
proc sre-show {sub} {
    global top
    if {![winfo exists .$sub]} {
        sre-build $sub
    }
    head-shot
    grid .head -in .$sub -row 1 -column 0 -padx 6 -pady 6
    head-shot-raise
    if {$sub eq "view"} {
        head-selector
        grid .select -in .$sub -row 1 -column 1 -padx 6 -pady 6
        head-selector-raise
        head-selector-command do-review
        head-shot-bind <ButtonPress-3> {set top(sre-done) 1}
    }
    main-hide
    grid .$sub -row 0 -column 0 -sticky nsew
}

proc sre-build {sub} {
    global top
    frame .$sub
    label .$sub.branding -image $top(branding-image) -borderwidth 0 -relief flat
    grid .$sub.branding -row 0 -column 0 -sticky w -padx 6
    set titles {save SaveLabel recall RecallLabel export ExportLabel tune FineTuneLabel}
    if {[dict exists $titles $sub]} {
        label .$sub.title -image [ui-picture [dict get $titles $sub]] -borderwidth 0 \
            -relief flat
        grid .$sub.title -row 0 -column 1 -sticky w
    }
    frame .$sub.l
    grid .$sub.l -row 1 -column 1 -sticky nw -padx 6 -pady 6
    frame .$sub.buttons
    button .$sub.buttons.ok -text "OK" -width 8 -command {set top(sre-done) 1}
    pack .$sub.buttons.ok -side left -padx 6
    if {$sub ne "view"} {
        button .$sub.buttons.cancel -text "Cancel" -width 8 -command {set top(sre-done) 0}
        pack .$sub.buttons.cancel -side left -padx 6
    }
    grid .$sub.buttons -row 2 -column 0 -columnspan 2 -pady 6
    switch -- $sub {
        tune {tune-build}
        save - recall {names-panel-build $sub}
        export {export-panel-build}
    }
}

proc sre-hide {sub} {
    global top
    if {$top(option-$sub-selector) && [winfo exists .select]} {
        grid forget .select
    }
    # The head view keeps no script of a record that may be freed before
    # it draws again.
    head-shot-clear
    grid forget .head
    head-shot-bind <ButtonPress-3> {}
    grid forget .$sub
    main-show
}

# Selects cell ij in the panel; the tune panel takes a working copy of its
# record into cell 99 and sets its sliders from it.
proc sre-select {sub i j} {
    global top
    set top(sre-selected) [list $i $j]
    head-selector-select $i $j
    if {$sub eq "tune"} {
        face-set-cell 99 [face-clean $top($i$j-face)]
        foreach p $top(option-tune-parameters) {
            set position [lsearch -exact [::random::deform-parameter-set $p] \
                [dict get $top(99-face) $p]]
            set top(tune-$p) [expr {$position < 0 ? 0 : $position}]
        }
        sre-display $sub 9 9
    }
}

proc sre-display {sub i j} {
    head-shot-display $i $j
}

proc sre-clear {sub} {
    head-shot-clear
}

proc sre-review {sub i j} {
    sre-display $sub $i $j
    sre-select $sub $i $j
}

# Fills the panel's list with names.
proc sre-fill {sub names} {
    if {[winfo exists .$sub.l.list]} {
        .$sub.l.list delete 0 end
        .$sub.l.list insert end {*}$names
    }
}

# Opens a panel, runs prepare once it shows, waits for OK or Cancel and
# closes it; returns 1 for OK. When check is given, OK is taken only once
# the command returns "": whatever else it returns is shown in the panel,
# which stays open.
proc sre-run {sub title {prepare {}} {check {}}} {
    global top
    sre-enable $sub $title
    sre-select $sub 1 1
    sre-display $sub 1 1
    uplevel #0 $prepare
    while 1 {
        set top(sre-done) 0
        vwait top(sre-done)
        face-abort-if-closed
        if {!$top(sre-done) || $check eq ""} {
            break
        }
        set problem [uplevel #0 $check]
        if {$problem eq ""} {
            break
        }
        sre-message $sub $problem
    }
    set done $top(sre-done)
    sre-disable $sub
    return $done
}

# Shows text in the panel's message line, when it has one.
proc sre-message {sub text} {
    if {[winfo exists .$sub.l.message]} {
        .$sub.l.message configure -text $text
    }
}

# ---------------------------------------------------------------------------
# The large head view and the cell selector
# ---------------------------------------------------------------------------

proc head-shot {} {
    if {[winfo exists .head]} {
        return
    }
    frame .head -relief sunken -borderwidth 2
    ::render::make-view .head.g 320 320
    pack .head.g
    balloon .head.g "Left-Drag to Rotate"
    bind .head.g <ButtonPress-1> {%W scan mark %x 0 %t}
    bind .head.g <Shift-ButtonPress-1> {%W scan mark 0 %y %x}
    bind .head.g <B1-Motion> {%W scan spinto %x 0 %t}
    bind .head.g <Shift-B1-Motion> {%W scan spinto 0 %y %t}
}

proc head-shot-display {i j} {
    global top
    if {[lindex [.head.g configure -display] 4] eq ""} {
        head-shot-clear
        .head.g render
    }
    .head.g configure -display [face-render top($i$j-face)]
}

proc head-shot-clear {} {
    .head.g configure -display $::top(option-gl-clearcolor)
}

proc head-shot-raise {} {
    raise .head
}

proc head-shot-bind {event command} {
    bind .head.g $event $command
}

# Nine buttons showing the cells' thumbnails.
proc head-selector {} {
    global top
    if {[winfo exists .select]} {
        return
    }
    frame .select
    foreach cell $top(cells) {
        lassign [split $cell ""] i j
        radiobutton .select.s$cell -image $top($cell-thumb) -indicatoron 0 \
            -variable top(head-selector) -value $cell
        grid .select.s$cell -row $i -column $j -padx 2 -pady 2
    }
}

proc head-selector-select {i j} {
    set ::top(head-selector) $i$j
}

# Runs command with i and j when a cell of the selector is chosen.
proc head-selector-command {command} {
    foreach cell $::top(cells) {
        .select.s$cell configure -command [list $command {*}[split $cell ""]]
    }
}

proc head-selector-raise {} {
    raise .select
}

proc do-review {i j} {
    sre-review view $i $j
}

# A right click on cell ij: the view panel, until OK or a right click on
# the head.
proc do-view {i j} {
    global top
    sre-enable view "View Face"
    sre-review view $i $j
    set top(sre-done) 0
    vwait top(sre-done)
    face-abort-if-closed
    sre-disable view
}

# ---------------------------------------------------------------------------
# Fine tune
# ---------------------------------------------------------------------------

# The sliders by mode: parameter, left picture, right picture.
set top(tune-table) {
    eyes {2 EyebrowZOffsetDown EyebrowZOffsetUp 29 EyeballYOffsetIn EyeballYOffsetOut
          5 EyeballYScaleIn EyeballYScaleOut 6 EyeballZOffsetDown EyeballZOffsetUp}
    nose {10 NoseTipYScaleIn NoseTipYScaleOut 11 NoseBridgeYScaleIn NoseBridgeYScaleOut
          26 NoseTipXOffsetIn NoseTipXOffsetOut 27 NoseTipZOffsetDown NoseTipZOffsetUp}
    mouth {12 MouthYScaleIn MouthYScaleOut 19 JawYScaleIn JawYScaleOut
           31 ChinXOffsetIn ChinXOffsetOut 32 ChinZOffsetDown ChinZOffsetUp}
}

# The tune panel's controls: the three mode buttons; the slider frames are
# made per mode when first shown.
proc tune-build {} {
    global top
    frame .tune.l.modes
    foreach {mode tip} {eyes "Eyes and Eyebrows" nose "Nose" mouth "Mouth, Chin, and Jaw"} {
        radiobutton .tune.l.modes.$mode -variable top(tune-mode) -value $mode \
            -indicatoron 0 -command do-tune-mode
        buttonmap .tune.l.modes.$mode [string totitle $mode] 1
        balloon .tune.l.modes.$mode $tip
        pack .tune.l.modes.$mode -side left -padx 4
    }
    grid .tune.l.modes -row 0 -column 0 -sticky w -pady 4
    set top(tune-mode) [::random::one-of {eyes nose mouth}]
    foreach p $top(option-tune-parameters) {
        set top(tune-$p) 0
    }
    do-tune-mode
}

# Shows the sliders of the chosen mode, building them once.
proc do-tune-mode {} {
    global top paramhelp
    set mode $top(tune-mode)
    set frame .tune.l.$mode
    if {![winfo exists $frame]} {
        frame $frame -relief sunken -borderwidth 2 -background $top(option-tk-scale-thumb)
        set row 0
        foreach {p left right} [dict get $top(tune-table) $mode] {
            label $frame.left$p -image [ui-picture $left] -borderwidth 0 -relief flat
            scale $frame.scale$p -from 0 -to 63 -orient horizontal -showvalue 0 \
                -variable top(tune-$p) -length 160 -command [list do-tune-adjust $p]
            label $frame.right$p -image [ui-picture $right] -borderwidth 0 -relief flat
            balloon $frame.scale$p $paramhelp($p)
            grid $frame.left$p $frame.scale$p $frame.right$p -row $row -padx 3 -pady 3
            incr row
        }
        grid $frame -row 1 -column 0 -in .tune.l -sticky nw
    }
    raise $frame
}

# A slider moved: the record takes the grid value at its position, and a
# re-render follows within 100 ms, however many moves come meanwhile.
proc do-tune-adjust {p position} {
    global top
    if {![info exists top(99-face)]} {
        return
    }
    set value [lindex [::random::deform-parameter-set $p] $position]
    if {$value eq "" || [dict get $top(99-face) $p] == $value} {
        return
    }
    dict set top(99-face) $p $value
    if {![info exists top(tune-render-request)]} {
        set top(tune-render-request) [after 100 do-tune-render]
    }
}

proc do-tune-render {} {
    global top
    unset -nocomplain top(tune-render-request)
    if {[dict exists $top(99-face) skin]} {
        face-deform top(99-face)
    }
    sre-display tune 9 9
}

# Fine tune: the centre's working copy is shaped with the sliders; OK puts
# it in the centre (the history keeps its stored copy), Cancel drops it.
proc do-tune {} {
    global top
    sre-enable tune "Fine Tune Face"
    sre-select tune 1 1
    set top(sre-done) 0
    vwait top(sre-done)
    face-abort-if-closed
    if {[info exists top(tune-render-request)]} {
        after cancel $top(tune-render-request)
        unset top(tune-render-request)
    }
    sre-disable tune
    lassign $top(sre-selected) i j
    if {$top(sre-done)} {
        face-set-cell $i$j $top(99-face)
        unset top(99-face)
        face-rebuild $i $j
        update
    } else {
        face-delete $top(99-face)
        unset top(99-face)
    }
}

# ---------------------------------------------------------------------------
# Save, recall and export
# ---------------------------------------------------------------------------
#
# Saved faces are kept in the global array `database`, name -> record
# without its rendered keys, loaded from top(database-file) on the first
# save or recall. The file holds one list of alternating names and records.

# The save and recall panels' controls: the name entry above the list of
# saved names. In recall the names come from the list only.
proc names-panel-build {sub} {
    set subname [string totitle $sub]
    entry .$sub.l.name -textvariable top(sre-name)
    balloon .$sub.l.name "Name to $subname"
    listbox .$sub.l.list -yscrollcommand [list .$sub.l.scroll set] -height 12
    scrollbar .$sub.l.scroll -orient vertical -command [list .$sub.l.list yview]
    balloon .$sub.l.list "Existing Names"
    bind .$sub.l.list <ButtonPress-1> {do-sre-select [%W get [%W nearest %y]]}
    grid .$sub.l.name -row 0 -column 0 -columnspan 2 -sticky we -pady 4
    grid .$sub.l.list -row 1 -column 0 -sticky nswe
    grid .$sub.l.scroll -row 1 -column 1 -sticky ns
    if {$sub eq "recall"} {
        # Names are chosen from the list; the entry still shows the choice
        # plainly.
        .$sub.l.name configure -state disabled -disabledforeground black \
            -disabledbackground $::top(option-tk-text-background)
    }
    panel-keys $sub [list .$sub.l.name .$sub.l.list]
}

# Return means OK and Escape Cancel in the panel's fields.
proc panel-keys {sub widgets} {
    foreach w $widgets {
        bind $w <Return> {set top(sre-done) 1}
        bind $w <Escape> {set top(sre-done) 0}
    }
}

# A label of the panel: white text on the panel's background.
proc panel-label {w text} {
    label $w -text $text -foreground white -relief flat
}

# The export panel's controls: name, unique identifier, the age,
# complexion and sex buttons, and a line for what is wrong with the name.
proc export-panel-build {} {
    global top
    set l .export.l
    panel-label $l.namelabel "Name"
    entry $l.name -textvariable top(sre-name)
    balloon $l.name "Name to Export"
    panel-label $l.idlabel "Unique ID"
    entry $l.id -textvariable top(sre-id) -width 8
    balloon $l.id "Unique ID to Export"
    grid $l.namelabel -row 0 -column 0 -columnspan 2 -sticky w
    grid $l.name -row 1 -column 0 -columnspan 2 -sticky w -pady 2
    grid $l.idlabel -row 2 -column 0 -sticky w
    grid $l.id -row 3 -column 0 -sticky w -pady 2
    set row 4
    foreach {setting choices} {
        age {adult A Adult child C Child}
        complexion {light lgt Light medium med Medium dark drk Dark}
        sex {male M Male female F Female}
    } {
        frame $l.$setting
        # Chosen before the buttons exist: a radio button makes its
        # variable, empty, when it is missing.
        set values [lmap {button value tip} $choices {set value}]
        if {![info exists top(export-$setting)]} {
            set top(export-$setting) [::random::one-of $values]
        }
        foreach {button value tip} $choices {
            radiobutton $l.$setting.$button -variable top(export-$setting) -value $value \
                -indicatoron 0
            buttonmap $l.$setting.$button $tip 1
            balloon $l.$setting.$button $tip
            pack $l.$setting.$button -side left -padx 2
        }
        grid $l.$setting -row $row -column 0 -columnspan 2 -sticky w -pady 3
        incr row
    }
    checkbutton $l.models -text "Also for 3-D tools" -variable top(export-models) \
        -foreground white -activeforeground white -selectcolor black -relief flat
    balloon $l.models "Also write glTF and OBJ files"
    grid $l.models -row $row -column 0 -columnspan 2 -sticky w -pady 3
    incr row
    label $l.message -foreground yellow -relief flat -justify left -wraplength 260
    grid $l.message -row $row -column 0 -columnspan 2 -sticky w -pady 4
    # The texture exactly as the export writes it, beside the narrow
    # fields (the identifier and the age), so that the panel keeps to the
    # window's width.
    image create photo export-preview -width 128 -height 128
    label $l.texture -image export-preview -relief sunken -borderwidth 2
    balloon $l.texture "Texture to Export"
    grid $l.texture -row 2 -column 1 -rowspan 3 -sticky ne
    grid configure $l.age -columnspan 1
    panel-keys export [list $l.name $l.id]
}

# ---------------------------------------------------------------------------
# The database file
# ---------------------------------------------------------------------------

# Loads the database once per run. A missing file is an empty database; a
# file that cannot be read or is not a list of names and records is moved
# aside, so that the next save cannot replace it, and the user is told.
proc database-load {} {
    global top database
    if {[info exists top(database-loaded)]} {
        return
    }
    set top(database-loaded) 1
    array unset database
    set file $top(database-file)
    if {![file exists $file]} {
        return
    }
    if {[catch {database-parse [read-file $file]} entries]} {
        database-set-aside $file $entries
        return
    }
    array set database $entries
}

# The names and records of a database file's text; fails unless the text
# is a list of names, each with a record of keys and values.
proc database-parse {text} {
    if {![string is list $text] || [llength $text] % 2} {
        error "it is not a list of names and faces"
    }
    foreach {name record} $text {
        if {![string is list $record] || [llength $record] % 2} {
            error "the face \"$name\" is damaged"
        }
    }
    return $text
}

# Renames an unusable database file to one stamped with the time and tells
# the user where it went.
proc database-set-aside {file problem} {
    set aside $file.unreadable-[clock format [clock seconds] -format %Y%m%d-%H%M%S]
    if {[catch {file rename $file $aside} message]} {
        set where "It could not be moved aside ($message), so new faces cannot be saved\
            until it is."
    } else {
        set where "It has been kept as $aside."
    }
    tk_messageBox -icon warning -title "Quorvel" -type ok \
        -message "The saved faces in $file cannot be read: $problem." \
        -detail "$where Saving starts a new database."
}

# Writes the entries as the whole database file: into a new file beside it
# that replaces the old one only once it is complete. Returns 1 when
# written; a failure is reported and leaves the old file as it was.
proc database-write {entries} {
    global top
    set file $top(database-file)
    if {[catch {write-files-together [list $file [list database-write-text $entries]]} message]} {
        tk_messageBox -icon error -title "Quorvel" -type ok \
            -message "The faces could not be saved to $file." \
            -detail "$message\n\nThe file keeps the faces saved before."
        return 0
    }
    return 1
}

proc database-write-text {entries file} {
    write-file $file $entries
}

proc database-names {} {
    lsort [array names ::database]
}

# Fills the save or recall panel's list with the saved names.
proc names-panel-prepare {sub} {
    database-load
    sre-fill $sub [database-names]
    focus .$sub.l.name
}

# ---------------------------------------------------------------------------
# Save and recall
# ---------------------------------------------------------------------------

proc do-save {} {
    global top database
    if {![sre-run save "Save Face" {names-panel-prepare save}]} {
        return
    }
    set name [string trim $top(sre-name)]
    if {$name eq ""} {
        return
    }
    if {[info exists database($name)]
            && [do-confirm "Overwrite existing \"$name\"?" "Yes" "No"]} {
        return
    }
    lassign $top(sre-selected) i j
    set entries [array get database]
    dict set entries $name [face-clean $top($i$j-face)]
    if {[database-write $entries]} {
        array set database $entries
    }
}

proc do-recall {} {
    global top database
    set ok [sre-run recall "Recall Face" {
        names-panel-prepare recall
        sre-clear recall
    }]
    recall-preview-release
    set name $top(sre-name)
    if {!$ok || ![info exists database($name)]} {
        return
    }
    face-set-cell 11 $database($name)
    face-rebuild 1 1
    update
    face-choose
}

# A click on a name in the save or recall list; in recall the face is
# shown too, once the click has been handled.
proc do-sre-select {name} {
    global top database
    set top(sre-name) $name
    if {[string match "Recall*" $top(sre-mode)] && [info exists database($name)]} {
        after 1 do-update-recall
    }
}

# Shows the face named in the recall panel in its head view, rendered
# through cell 99. One preview is built at a time; a name chosen meanwhile
# is shown once it is done. The preview's record is kept until the head
# view no longer draws it.
proc do-update-recall {} {
    global top database
    set name $top(sre-name)
    if {[info exists top(99-face)] || ![string match "Recall*" $top(sre-mode)]
            || ![info exists database($name)]} {
        return
    }
    set top(99-face) $database($name)
    face-rebuild 9 9
    sre-display recall 9 9
    recall-preview-release
    set top(recall-preview) $top(99-face)
    unset top(99-face)
    if {$top(sre-name) ne $name} {
        after 1 do-update-recall
    }
}

proc recall-preview-release {} {
    global top
    if {[info exists top(recall-preview)]} {
        face-delete $top(recall-preview)
        unset top(recall-preview)
    }
}

# ---------------------------------------------------------------------------
# Export into the game's skins folder
# ---------------------------------------------------------------------------

set top(export-pattern) {^xskin-C([3-9][0-9][0-9])([FM])([AC])_(.*)-HEAD-HEAD.skn$}

# Whether an export also writes the head for general 3-D tools, and where.
set top(export-models) 0
set top(modelsdir) [file join $top(truedir) Models]

# The highest number per sex and age (FA, FC, MA, MC) among the heads
# exported into folder, at least 299.
proc export-numbers {folder} {
    global top
    set highest [dict create FA 299 FC 299 MA 299 MC 299]
    foreach file [glob -nocomplain -directory $folder -tails *.skn] {
        if {[regexp $top(export-pattern) $file -> number sex age]} {
            if {$number > [dict get $highest $sex$age]} {
                dict set highest $sex$age $number
            }
        }
    }
    return $highest
}

# Why text cannot be part of a file name in the skins folder, or "" when it
# can.
proc file-name-problem {what text} {
    if {[regexp {[/\\<>:"|?*]} $text character]} {
        return "$what \"$text\" cannot be part of a file name: it holds \"$character\"."
    }
    if {[regexp {[[:cntrl:]]} $text]} {
        return "$what cannot be part of a file name: it holds a control character."
    }
    if {[string first .. $text] >= 0} {
        return "$what \"$text\" cannot be part of a file name: it holds \"..\"."
    }
    return ""
}

# The export panel's check of OK: what is wrong with the name or the
# identifier, or "". An empty name passes, and the export then does
# nothing.
proc export-check {} {
    global top
    if {$top(sre-name) eq ""} {
        return ""
    }
    foreach {what text} [list "Name" $top(sre-name) "Unique ID" $top(sre-id)] {
        set problem [file-name-problem $what $text]
        if {$problem ne ""} {
            return $problem
        }
    }
    return ""
}

# The three file names of an export, and the mesh name, as a dictionary.
proc export-names {number sex age complexion name id} {
    set core C$number$sex${age}_$name$id
    dict create core $core mesh xskin-$core-HEAD-HEAD skn xskin-$core-HEAD-HEAD.skn \
        bmp C$number$sex$age${complexion}_$name$id.bmp cmx $core.cmx
}

# The character file's text: thirteen lines naming the head and its mesh.
proc export-cmx-text {core mesh} {
    set lines [list \
        "// Character file (.cmx). Copyright (c) 1997 Dorlan. All rights reserved." \
        "version 300" 0 1 $core 0 0 1 HEAD $mesh 0 0 0]
    return "[join $lines \n]\n"
}

proc do-export {} {
    global top
    set prepare {
        sre-message export ""
        export-preview-refresh
        focus .export.l.name
        # A missing folder is made now; one that cannot be made is reported
        # when the export writes into it.
        catch {file mkdir $top(skindir)}
    }
    if {![sre-run export "Export Face" $prepare export-check]} {
        return
    }
    set name $top(sre-name)
    if {$name eq ""} {
        return
    }
    set numbers [export-numbers $top(skindir)]
    set sex $top(export-sex)
    set age $top(export-age)
    set number [expr {[dict get $numbers $sex$age] + 1}]
    set names [export-names $number $sex $age $top(export-complexion) $name $top(sre-id)]
    if {[file exists [file join $top(skindir) [dict get $names skn]]]
            && [do-confirm "Overwrite existing \"$name\"?" "Yes" "No"]} {
        return
    }
    lassign $top(sre-selected) i j
    export-write $top($i$j-face) $names
}

# Writes the three files of an export, and with top(export-models) the
# head for 3-D tools into top(modelsdir), all complete or none of them, so
# that a failure leaves no part of a head; it is reported in a message box.
proc export-write {face names} {
    global top
    set folder $top(skindir)
    set skin export-skin
    set texture [export-texture $face]
    try {
        file mkdir $folder
        skin-compress $skin [dict get $names core] [dict get $face skin]
        set files {}
        foreach kind {skn bmp cmx} {
            lappend files [file join $folder [dict get $names $kind]] \
                [list export-write-$kind $skin $texture $names]
        }
        if {$top(export-models)} {
            file mkdir $top(modelsdir)
            lappend files {*}[::models::files $skin $texture $top(modelsdir) [dict get $names core]]
        }
        write-files-together $files
    } on error message {
        tk_messageBox -icon error -title "Quorvel" -type ok \
            -message "The face could not be exported to $folder." -detail $message
        return 0
    } finally {
        skin-delete $skin
        image delete $texture
    }
    return 1
}

# A new photo of the face's texture reduced to 256 colours, so that it is
# written as an 8-bit indexed bitmap.
proc export-texture {face} {
    set photo [image create photo -width 128 -height 128]
    $photo copy [dict get $face texture-image]
    img_mediancut $photo
    return $photo
}

# Shows in the export panel the texture the chosen cell would export with.
proc export-preview-refresh {} {
    global top
    lassign $top(sre-selected) i j
    set texture [export-texture $top($i$j-face)]
    export-preview copy $texture
    image delete $texture
}

proc export-write-skn {skin texture names file} {
    skin-write $skin $file
}

proc export-write-bmp {skin texture names file} {
    $texture write $file -format bmp
}

proc export-write-cmx {skin texture names file} {
    write-file $file [export-cmx-text [dict get $names core] [dict get $names mesh]]
}

# ---------------------------------------------------------------------------
# Confirmation
# ---------------------------------------------------------------------------

# Asks message over the main window; returns 0 for the first button (yes)
# and 1 for the second (no).
proc do-confirm {message yes no} {
    main-disable
    if {![winfo exists .confirm]} {
        frame .confirm -borderwidth 5 -relief ridge
        panel-label .confirm.title "Confirm"
        panel-label .confirm.message ""
        frame .confirm.buttons
        button .confirm.buttons.yes -width 6 -command {set .confirm.b 0}
        button .confirm.buttons.no -width 6 -command {set .confirm.b 1}
        pack .confirm.buttons.yes .confirm.buttons.no -side left -padx 6
        pack .confirm.title .confirm.message .confirm.buttons -side top -padx 12 -pady 6
    }
    .confirm.message configure -text $message
    .confirm.buttons.yes configure -text $yes
    .confirm.buttons.no configure -text $no
    grid .confirm -row 0 -column 0 -rowspan 3 -columnspan 3
    raise .confirm
    vwait .confirm.b
    grid forget .confirm
    main-enable
    return ${::.confirm.b}
}

# ---------------------------------------------------------------------------
# The first grid, rendered behind the splash
# ---------------------------------------------------------------------------

main-show
set top(stackp) -1
set top(trace-enabled) [regexp {.*trace.*} [file tail $argv0]]
do-trace
face-start
merge-ahead [head-wig-pairs]
