# tutorial: the scrolling help page the Help button opens. `do-tutorial`
# builds the window .tutorial once (later calls bring it back to the front):
# a canvas of text and pictures that the scrollbar, the arrow keys, space,
# BackSpace and the page keys move through.
#
# The page is laid out with two placing procedures. ::tutorial::text puts
# a block of text and ::tutorial::image a picture; a negative X or Y places
# the item that far past the right or bottom edge of the last item of the
# same kind, so a column of paragraphs needs no arithmetic. Pictures are
# Tutorial/NAME.bmp or else ui/NAME.bmp in the program folder top(truedir);
# the text colour is top(option-tk-tutorial-fg). The window takes the
# program's icon through set-winico (winico.tcl, sourced beside this file).

package provide Tutorial 0.1

namespace eval ::tutorial {
    # The canvas the placing procedures draw on, and its visible size.
    variable canvas .tutorial.c
    variable width 680
    variable height 510
    # Left and right margin of the page, and the gap between sections.
    variable margin 24
    variable gap 28
    # Tutorial photos by name (NAME, or NAME/SUB when subsampled).
    variable img
    array set img {}
    # Bounding boxes {x0 y0 x1 y1} of the last text and last image placed.
    variable lasttext {0 0 0 0}
    variable lastimage {0 0 0 0}
}

# Opens the tutorial, building it on first use. A picture that cannot be
# found fails the call and leaves no half-built window behind.
proc do-tutorial {} {
    if {[winfo exists .tutorial]} {
        wm deiconify .tutorial
        raise .tutorial
        focus $::tutorial::canvas
        return
    }
    if {[catch {::tutorial::build} message options]} {
        destroy .tutorial
        return -options $options $message
    }
}

# Makes the window, fills the page and fits the scroll region to it.
proc ::tutorial::build {} {
    variable canvas
    variable lasttext {0 0 0 0}
    variable lastimage {0 0 0 0}
    make-window
    content
    fit-scroll-region
    set-winico .tutorial
    focus $canvas
}

# The toplevel with its canvas, scrollbar and scrolling keys.
proc ::tutorial::make-window {} {
    variable canvas
    variable width
    variable height
    toplevel .tutorial
    wm title .tutorial "Quorvel Tutorial"
    wm resizable .tutorial 0 1
    canvas $canvas -width $width -height $height -background #99CCFF \
        -highlightthickness 0 -yscrollincrement 20 \
        -yscrollcommand {.tutorial.scroll set}
    scrollbar .tutorial.scroll -orient vertical -command [list $canvas yview]
    pack .tutorial.scroll -side right -fill y
    pack $canvas -side left -fill both -expand 1
    foreach {keys amount unit} {
        {Up} -1 units      {Down} 1 units
        {space Next} 1 pages   {BackSpace Prior} -1 pages
    } {
        foreach key $keys {
            bind .tutorial <Key-$key> [list $canvas yview scroll $amount $unit]
        }
    }
}

# Sets the scroll region to the items' bounding box, widened to the page
# width and given a margin at the bottom.
proc ::tutorial::fit-scroll-region {} {
    variable canvas
    variable width
    variable margin
    lassign [$canvas bbox all] x0 y0 x1 y1
    $canvas configure -scrollregion [list [expr {min(0, $x0)}] [expr {min(0, $y0)}] \
        [expr {max($width, $x1)}] [expr {$y1 + $margin}]]
}

# ---------------------------------------------------------------------------
# Placing text and pictures
# ---------------------------------------------------------------------------

# Places TEXT (cleaned, see clean-text) at X Y, wrapped at WIDTH pixels in
# Helvetica of FONTSIZE (which may carry a style, as in "16 bold").
proc ::tutorial::text {x y width fontsize text {anchor nw}} {
    variable canvas
    variable lasttext
    global top
    lassign [resolve $lasttext $x $y] x y
    set item [$canvas create text $x $y -anchor $anchor -width $width \
        -font "Helvetica $fontsize" -fill $top(option-tk-tutorial-fg) \
        -text [clean-text $text]]
    set lasttext [$canvas bbox $item]
    return $item
}

# Places picture NAME at X Y, subsampled by SUB in both directions when SUB
# is above 1.
proc ::tutorial::image {x y anchor name {sub 1}} {
    variable canvas
    variable lastimage
    set photo [photo $name $sub]
    lassign [resolve $lastimage $x $y] x y
    set item [$canvas create image $x $y -anchor $anchor -image $photo]
    set lastimage [$canvas bbox $item]
    return $item
}

# X and Y made absolute: a negative one counts from the right or bottom
# edge of bounding box LAST.
proc ::tutorial::resolve {last x y} {
    lassign $last x0 y0 x1 y1
    if {$x < 0} {
        set x [expr {$x1 - $x}]
    }
    if {$y < 0} {
        set y [expr {$y1 - $y}]
    }
    list $x $y
}

# Text as written in a script made into flowing text: runs of blanks and
# tabs become one blank, a blank line separates paragraphs (shown with an
# empty line between them), other line breaks are blanks, and backslash
# sequences such as \t are then substituted.
proc ::tutorial::clean-text {text} {
    regsub -all {[ \t]+} $text " " text
    regsub -all { ?\n( ?\n)+ ?} $text \x01 text
    regsub -all { ?\n ?} $text " " text
    set text [string map {\x01 "\n\n"} [string trim $text " "]]
    subst -nocommands -novariables $text
}

# The photo of picture NAME, subsampled by SUB; each is loaded once.
proc ::tutorial::photo {name sub} {
    variable img
    if {![info exists img($name)]} {
        set img($name) [::image create photo -file [picture-file $name]]
    }
    if {$sub <= 1} {
        return $img($name)
    }
    if {![info exists img($name/$sub)]} {
        set img($name/$sub) [::image create photo]
        $img($name/$sub) copy $img($name) -subsample $sub $sub
    }
    return $img($name/$sub)
}

# The file of picture NAME: a tutorial picture, else an interface picture.
proc ::tutorial::picture-file {name} {
    global top
    foreach folder {Tutorial ui} {
        set file [file join $top(truedir) $folder $name.bmp]
        if {[file exists $file]} {
            return $file
        }
    }
    error "Cannot find $name for tutorial"
}

# ---------------------------------------------------------------------------
# Layout helpers of the page
# ---------------------------------------------------------------------------

# The y a new section starts at: GAP below the lowest item placed so far.
proc ::tutorial::below {{gap ""}} {
    variable lasttext
    variable lastimage
    if {$gap eq ""} {
        set gap $::tutorial::gap
    }
    expr {max([lindex $lasttext 3], [lindex $lastimage 3]) + $gap}
}

# A section heading at the left margin, at Y.
proc ::tutorial::heading {y title} {
    variable margin
    text $margin $y [page-width] "16 bold" $title
}

# The width of text running from margin to margin.
proc ::tutorial::page-width {} {
    variable margin
    variable width
    expr {$width - 2 * $margin}
}

# Picture NAME (subsampled by SUB) at the left margin at Y, with TEXT in
# the rest of the page's width beside it.
proc ::tutorial::picture-left {y name sub text} {
    variable margin
    image $margin $y nw $name $sub
    text-beside-image $y $text
}

# TEXT at Y, right of the last picture placed, to the right margin.
proc ::tutorial::text-beside-image {y text} {
    variable margin
    variable width
    set x [expr {[lindex $::tutorial::lastimage 2] + 20}]
    text $x $y [expr {$width - $margin - $x}] 12 $text
}

# One line of a legend at Y: picture NAME centred in a column at the left,
# CAPTION beside it, centred on the picture's height.
proc ::tutorial::legend {y name caption} {
    variable margin
    variable width
    set column 128
    image [expr {$margin + $column / 2}] $y n $name
    lassign $::tutorial::lastimage x0 y0 x1 y1
    set x [expr {$margin + $column + 16}]
    text $x [expr {($y0 + $y1) / 2}] [expr {$width - $margin - $x}] 12 $caption w
}

# Legend lines, one per {NAME CAPTION} pair, stacked from Y down.
proc ::tutorial::legends {y pairs} {
    foreach {name caption} $pairs {
        legend $y $name $caption
        set y [below 10]
    }
}

# ---------------------------------------------------------------------------
# The page
# ---------------------------------------------------------------------------

proc ::tutorial::content {} {
    intro
    grid-section
    modes-section
    rate-section
    history-section
    view-section
    tune-section
    keeping-section
    tips-section
}

proc ::tutorial::intro {} {
    variable width
    text [expr {$width / 2}] 24 600 "22 bold" "Welcome to Quorvel" n
    text [expr {$width / 2}] -10 600 12 {
        Quorvel breeds new heads for your Tessar characters. You do not
        have to draw anything: you pick the face you like best, and
        Quorvel breeds new faces from it. Keep picking, and the faces come
        closer and closer to the one you have in mind.
    } n
}

proc ::tutorial::grid-section {} {
    heading [below] "Picking faces"
    picture-left [below 12] TutorialGrid 2 {
        The main window shows nine heads in a 3 by 3 grid. When Quorvel
        starts, all nine are made at random.

        Left-click the face you like best. It moves to the centre, where a
        bright frame marks it, and the eight faces around it are bred from
        it: each one is a variation of your pick.

        Click the centre face again to breed eight new variations of the
        same face. Click any other face to make it the new centre and
        breed around that one instead.
    }
}

proc ::tutorial::modes-section {} {
    heading [below] "Choosing what changes"
    text $::tutorial::margin -8 [page-width] 12 {
        Six mode buttons on the right of the grid choose what the next
        variations may change. The top row says how they change:
    }
    legends [below 12] {
        DeformOffA "Deform: reshapes the head: eyes, nose, mouth, jaw and
            the proportions of the whole head."
        BlendOffA "Blend: mixes in other skin, face and hair pictures,
            leaving the shape alone."
        EvolveOffA "Deform and Blend: changes shape and pictures together.
            This is where Quorvel starts."
    }
    text $::tutorial::margin [below 12] [page-width] 12 {
        The bottom row says what may change:
    }
    legends [below 12] {
        HeadOff "Head: the face and the shape of the head; the hair stays
            as it is."
        HairOff "Hair: only the hair. Hair is blended, never deformed, so
            Deform is switched off while Hair is chosen."
        HeadHairOff "Head and Hair: everything may change."
    }
}

proc ::tutorial::rate-section {} {
    variable margin
    heading [below] "More or less difference"
    set y [below 12]
    image [expr {$margin + 4}] $y nw MoreDiff
    image [expr {$margin + 4}] -24 nw LessDiff
    text [expr {$margin + 48}] $y [expr {[page-width] - 48}] 12 {
        The slider on the left of the grid is the mutation rate. Slide it
        up, towards the More Difference picture, for wilder variations;
        slide it down, towards Less Difference, for small changes.

        Start high to look around, and go lower as you close in on the face
        you want.
    }
}

proc ::tutorial::history-section {} {
    heading [below] "Going back"
    legends [below 12] {
        PreviousOff "Back shows the grid you had before your last pick."
        NextOff "Forward goes the other way again, up to your newest grid."
        ResetOff "Reset Faces starts afresh with nine new random faces."
    }
    text $::tutorial::margin [below 12] [page-width] 12 {
        Back and Forward page through the grids you have bred. If you go
        back and then pick a face, the grids that came after that one are
        thrown away, and a new line of grids grows from your new pick.
    }
}

proc ::tutorial::view-section {} {
    variable margin
    heading [below] "A closer look"
    set y [below 12]
    image $margin $y nw TutorialHead 2
    image -12 $y nw TutorialTurned 2
    text-beside-image $y {
        Right-click a face to see it large. Drag across it with the left
        mouse button to turn the head from side to side, and hold Shift
        while you drag to tip it up and down.

        The nine small faces beside it let you look at the rest of the
        grid. Click OK, or right-click the large head, to go back.
    }
}

proc ::tutorial::tune-section {} {
    variable margin
    heading [below] "Fine Tune"
    picture-left [below 12] FineTuneOff 1 {
        When a face is nearly right, Fine Tune opens the centre face with
        sliders for the details. Three buttons choose a group of four
        sliders, with a picture at each end showing which way a slider
        goes:
    }
    legends [below 12] {
        EyeButtonOff "Eyes and eyebrows: height, spacing and size of the
            eyes, and how high the brows sit."
        NoseButtonOff "Nose: size of the tip and the bridge, its length and
            its height."
        ChinButtonOff "Mouth, chin and jaw: mouth size, jaw size, and the
            size and length of the chin."
    }
    set y [below 16]
    image $margin $y nw TutorialSliderLow
    image -12 $y nw TutorialSliderHigh
    text-beside-image $y {
        The same face with its jaw and nose slid to one end and then to the
        other.

        OK keeps your changes in the grid; Cancel throws them away.
    }
}

proc ::tutorial::keeping-section {} {
    heading [below] "Keeping faces"
    legends [below 12] {
        SaveOff "Save puts the centre face into Quorvel's own collection
            under a name you choose."
        RecallOff "Recall brings a saved face back into the centre of the
            grid, so you can breed on from it."
        ExportOff "Export puts a face into the game."
    }
    text $::tutorial::margin [below 12] [page-width] 12 {
        To export, choose an age, a sex and a skin tone for the character
        (adult or child, female or male, dark, medium or light), and
        Quorvel writes three files into the game's skins folder: the shape
        of the head (.skn), the character file (.cmx) and the skin picture
        (.bmp). The next time you make a character in Tessar, your new head
        is there to choose.
    }
}

proc ::tutorial::tips-section {} {
    variable margin
    variable width
    heading [below] "Tips"
    legends [below 12] {
        TooltipsOn "Rest the mouse on a button for a moment and a short
            tip says what it does. This button, at the bottom left of the
            main window, turns the tips on and off."
        HelpOff "The question mark at the top left opens this tutorial
            again."
    }
    text $margin [below 16] [page-width] 12 {
        Up and Down scroll this page a little; Space and Page Down move a
        page on, BackSpace and Page Up a page back.
    }
    text [expr {$width / 2}] -24 600 "16 bold" "Have fun!" n
}
