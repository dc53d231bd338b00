# landmarks: what the skin package's landmark and authoring helpers take from
# outside it: the landmark name table and its lookup, the marker shape drawn
# at a point, and the folders of landmark files and authored skins.

package require geometry 1.0
package provide landmarks 0.1

# Landmark names in the order of the numbers in a landmark list (.pts files
# hold the first 28; the jaw points are added as the last two).
namespace eval ::points {
    variable points {
        PT_L_EYE_OUT PT_L_EYE_IN PT_L_EYE_TOP PT_L_EYE_BOT
        PT_R_EYE_OUT PT_R_EYE_IN PT_R_EYE_TOP PT_R_EYE_BOT
        PT_L_BROW_OUT PT_L_BROW_IN PT_R_BROW_OUT PT_R_BROW_IN
        PT_NOSE_ROOT PT_NOSE_TIP PT_L_NOSTRIL PT_R_NOSTRIL
        PT_L_MOUTH PT_R_MOUTH PT_LIP_TOP PT_LIP_BOT PT_CHIN
        PT_L_EAR_TOP PT_L_EAR_BOT PT_L_EAR_OUT
        PT_R_EAR_TOP PT_R_EAR_BOT PT_R_EAR_OUT
        PT_NOSE_BOTTOM
        PT_L_JAW PT_R_JAW
    }
}

# The x y z of the landmark called name in the flat landmark list pts.
proc points-3d-ref {pts name} {
    set i [lsearch -exact $::points::points $name]
    if {$i < 0} {
        error "unknown landmark \"$name\""
    }
    if {[llength $pts] < 3 * $i + 3} {
        error "landmark list of [llength $pts] numbers has no $name"
    }
    lrange $pts [expr {3 * $i}] [expr {3 * $i + 2}]
}

namespace eval ::shapes {}

# One face {normal a b c} of a shape centred on the origin, its corners
# turned to run counter-clockwise around the outward normal, so culled back
# faces stay hidden.
proc ::shapes::face {a b c} {
    set normal [::geometry::v3norm [::geometry::v3comb3 1 $a 1 $b 1 $c]]
    set turn [::geometry::v3cross [::geometry::v3sub $b $a] [::geometry::v3sub $c $a]]
    if {[::geometry::v3dot $turn $normal] < 0} {
        return [list $normal $a $c $b]
    }
    list $normal $a $b $c
}

# The 20 faces of the unit icosahedron: its 12 corners are the cyclic
# permutations of (0, +-1, +-phi), scaled to length 1, and its faces the
# triples of corners that are pairwise one edge apart.
proc ::shapes::icosahedron-faces {} {
    set phi [expr {(1 + sqrt(5)) / 2}]
    set scale [expr {1 / sqrt(1 + $phi * $phi)}]
    set corners {}
    foreach a {-1 1} {
        foreach b {-1 1} {
            set a1 [expr {$a * $scale}]
            set b1 [expr {$b * $phi * $scale}]
            lappend corners [list 0 $a1 $b1] [list $a1 $b1 0] [list $b1 0 $a1]
        }
    }
    # Every other pair of corners is at least phi times farther apart.
    set edge2 [expr {1.1 * 4 * $scale * $scale}]
    set faces {}
    foreach a $corners {
        foreach b $corners {
            foreach c $corners {
                if {[string compare $a $b] < 0 && [string compare $b $c] < 0 &&
                    [::geometry::v3dist2 $a $b] < $edge2 &&
                    [::geometry::v3dist2 $b $c] < $edge2 && [::geometry::v3dist2 $a $c] < $edge2} {
                    lappend faces [face $a $b $c]
                }
            }
        }
    }
    return $faces
}

namespace eval ::shapes {
    variable icosahedron-faces [icosahedron-faces]
}

# Draws the unit icosahedron with the view widget's GL commands.
proc ::shapes::icosahedron {} {
    variable icosahedron-faces
    glBegin GL_TRIANGLES
    foreach face ${icosahedron-faces} {
        lassign $face normal a b c
        glNormal3d {*}$normal
        glVertex3d {*}$a
        glVertex3d {*}$b
        glVertex3d {*}$c
    }
    glEnd
}

# Landmark files (path(dat)) and authored skins (path(brenk)) live in the
# program folder unless set before.
apply {{} {
    if {[info exists ::top(truedir)]} {
        set folder $::top(truedir)
    } else {
        set folder [file dirname [file normalize [info nameofexecutable]]]
    }
    if {![info exists ::path(dat)]} {
        set ::path(dat) [file join $folder dat]
    }
    if {![info exists ::path(brenk)]} {
        set ::path(brenk) [file join $folder brenk]
    }
}}
