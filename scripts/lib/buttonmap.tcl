# buttonmap: picture buttons. Every button of the main window and its
# panels is named after a row of the table below, which gives the pictures
# it shows when normal, under the pointer (active), pressed and disabled.
# `buttonmap W TEXT` dresses button W with them (or with TEXT when its name
# has no row), and `buttonimage W ?EVENT?` picks the picture that suits W's
# state; class bindings call it as the pointer and keyboard use a button.
#
# Pictures are ui/NAME.bmp in the program folder top(truedir), loaded once
# and shared by every button of the same name. The picture of widget W for
# a state is kept in top(W-STATE).

package provide Buttonmap 0.1

namespace eval ::buttonmap {
    # The states a button has a picture for, in the table's column order.
    variable states {normal active pressed disabled}
    # Button name -> picture base names, one per state.
    variable table
    array set table {
        back     {PreviousOff   PreviousOver   PreviousOn   PreviousDis}
        forward  {NextOff       NextOver       NextOn       NextDis}
        restart  {ResetOff      ResetOver      ResetOn      ResetDis}
        help     {HelpOff       HelpOver       HelpOn       HelpDis}
        balloons {TooltipsOff   TooltipsOver   TooltipsOn   TooltipsOff}
        both     {HeadHairOff   HeadHairOver   HeadHairOn   HeadHairDis}
        head     {HeadOff       HeadOver       HeadOn       HeadDis}
        hair     {HairOff       HairOver       HairOn       HairDis}
        deform   {DeformOffA    DeformOverA    DeformOnA    DeformDisA}
        blend    {BlendOffA     BlendOverA     BlendOnA     BlendDisA}
        evolve   {EvolveOffA    EvolveOverA    EvolveOnA    EvolveDisA}
        tune     {FineTuneOff   FineTuneOver   FineTuneOn   FineTuneDis}
        save     {SaveOff       SaveOver       SaveOn       SaveDis}
        recall   {RecallOff     RecallOver     RecallOn     RecallDis}
        export   {ExportOff     ExportOver     ExportOn     ExportDis}
        adult    {AdultOff      AdultOver      AdultOn      AdultDis}
        child    {ChildOff      ChildOver      ChildOn      ChildDis}
        female   {FemaleOff     FemaleOver     FemaleOn     FemaleDis}
        male     {MaleOff       MaleOver       MaleOn       MaleDis}
        dark     {DarkOff       DarkOver       DarkOn       DarkDis}
        light    {LightOff      LightOver      LightOn      LightDis}
        medium   {MediumOff     MediumOver     MediumOn     MediumDis}
        nose     {NoseButtonOff NoseButtonOver NoseButtonOn NoseButtonDis}
        eyes     {EyeButtonOff  EyeButtonOver  EyeButtonOn  EyeButtonDis}
        mouth    {ChinButtonOff ChinButtonOver ChinButtonOn ChinButtonDis}
        explore  {ExploreOff    ExploreOver    ExploreOn    ExploreDis}
    }
    # Loaded photos by picture base name, shared by all buttons using them.
    variable photos
    array set photos {}
}

# Dresses button W with the pictures of its name (the last element of its
# path), or with the label TEXT when the table has no such name. With
# SPECIAL non-zero, a radio or check button also shows the pressed picture
# while it is selected.
proc buttonmap {w text {special 0}} {
    global top
    set name [lindex [split $w .] end]
    if {![info exists ::buttonmap::table($name)]} {
        $w configure -text $text
        return
    }
    foreach state $::buttonmap::states {
        set top($w-$state) [::buttonmap::photo $name $state]
    }
    $w configure -image $top($w-normal)
    if {$special} {
        $w configure -selectimage $top($w-pressed)
    }
}

# The photo of button NAME in STATE, loaded on first use. Photos are kept
# by picture, so a picture two states share is loaded once.
proc ::buttonmap::photo {name state} {
    variable table
    variable states
    variable photos
    set base [lindex $table($name) [lsearch -exact $states $state]]
    if {![info exists photos($base)]} {
        set photos($base) [image create photo -file [picture-file $base]]
    }
    return $photos($base)
}

# The file of picture BASE in the program folder.
proc ::buttonmap::picture-file {base} {
    global top
    file join $top(truedir) ui $base.bmp
}

# Shows the picture that suits W's state and relief after EVENT: pressed
# while the first button holds it down, active when the pointer comes onto
# a resting button, else the picture of its state (normal, active or
# disabled). A widget without a picture for that state is left alone.
proc buttonimage {w {event ""}} {
    global top
    if {![winfo exists $w]} {
        return
    }
    set state [$w cget -state]
    switch -exact -- $state-[$w cget -relief]-$event {
        active-sunken-<1>     {set picture pressed}
        normal-flat-<Enter>   -
        normal-raised-<Enter> {set picture active}
        default               {set picture $state}
    }
    if {[info exists top($w-$picture)]} {
        $w configure -image $top($w-$picture)
    }
}

namespace eval ::buttonmap {
    foreach class {Button Radiobutton Checkbutton} {
        foreach event {<Enter> <1> <ButtonRelease-1> <Leave> <space> <FocusIn> <FocusOut>} {
            bind $class $event [list +buttonimage %W $event]
        }
    }
    unset class event
}
