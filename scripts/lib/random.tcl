# random: the breeding engine. It makes face records wholly at random
# (face-random, for a fresh grid) and as variations of a chosen face
# (face-perturb, for the eight faces around it), and keeps variety up by
# taking every value shown out of the pool it was drawn from (face-tabu).
# Once the user has moved from one face to another, head shapes are drawn
# with a bias along that move.
#
# A face record is a dict: base-head, base-wig, face1 face2 with
# face1-weight face2-weight, hair1 hair2 and over1 over2 with their weights
# likewise, then one key per deformation parameter index, each value one of
# the parameter's 64 grid values. Rendering adds keys of its own, which
# face-clean strips.
#
# The public procedures take the name of the application's state array
# first. It names a global array (it is bound with upvar #0, so any caller,
# at any depth, passes the same name); of it they read stackp, crossover,
# 11-face and stack-N-11-face, and they keep the value pools of history
# level N in stack-N-sets, as a dict of pool name to the values that may
# still be drawn. All randomness comes from rand(), which is never seeded
# here.

package require deform 0.1
package require Facepack 0.1
package require Render 0.1
package provide Random 0.1

namespace eval ::random {
    # Scale of the Gaussian deviation of in-range.
    variable spread 0.30
    # Texture slots of a record: faces, hairs and overlays.
    variable nface 2
    variable nhair 2
    variable nover 2
    # What each mode pair may change, keyed by what (head, hair, both) and
    # how (evolve, deform, blend) joined with a dash; the switches are
    # head, hair, deform, blend and substitute.
    variable which-how {
        both-evolve {1 1 1 1 1}
        both-deform {1 1 1 0 0}
        both-blend  {1 1 0 1 0}
        head-evolve {1 0 1 1 1}
        head-deform {1 0 1 0 0}
        head-blend  {1 0 0 1 0}
        hair-evolve {0 1 1 1 1}
        hair-deform {0 1 1 0 0}
        hair-blend  {0 1 0 1 0}
    }
    # The grid of each parameter index, built on first use.
    variable deformations
    array set deformations {}
}

# A standard normal deviate, by the ratio-of-uniforms method.
proc ::random::gaussian {} {
    while 1 {
        while {[set u [expr {rand()}]] == 0} {}
        set r [expr {1.7156 * (rand() - 0.5) / $u}]
        if {$r * $r <= -4.0 * log($u)} {
            return $r
        }
    }
}

# A uniformly chosen element of list; empty for an empty list.
proc ::random::one-of {list} {
    lindex $list [expr {int(rand() * [llength $list])}]
}

# The first item of a flat item/weight list at which a uniform number less
# the running sum of weights reaches 0; empty when it never does.
proc ::random::similar-to {list} {
    set left [expr {rand()}]
    foreach {item weight} $list {
        set left [expr {$left - $weight}]
        if {$left <= 0} {
            return $item
        }
    }
    return ""
}

# A uniformly shuffled copy of list.
proc ::random::shuffle {list} {
    set n [llength $list]
    for {set i 0} {$i < $n - 1} {incr i} {
        set j [expr {int($i + ($n - $i) * rand())}]
        if {$j != $i} {
            set swapped [lindex $list $j]
            lset list $j [lindex $list $i]
            lset list $i $swapped
        }
    }
    return $list
}

# mid moved by a Gaussian deviation scaled by spread: towards min for a
# negative deviation, towards max for a positive one; not clamped.
proc ::random::in-range {min mid max} {
    variable spread
    set e [gaussian]
    if {$e < 0} {
        return [expr {$mid - $e * ($min - $mid) * $spread}]
    }
    expr {$mid + $e * ($max - $mid) * $spread}
}

# The deformation parameter indices, in the order of the parameter table.
proc ::random::parameter-indices {} {
    set indices {}
    foreach {index default name min max step} [::deform::initial-parameters] {
        lappend indices $index
    }
    return $indices
}

# The grid of parameter p: min + j (max - min) / 64 for j = 0..63, rising,
# so max itself is never a value. All grids are built on the first call.
proc ::random::deform-parameter-set {p} {
    variable deformations
    if {[array size deformations] == 0} {
        foreach {index default name min max step} [::deform::initial-parameters] {
            set grid {}
            for {set j 0} {$j < 64} {incr j} {
                lappend grid [expr {$min + $j * ($max - $min) / 64.0}]
            }
            set deformations($index) $grid
        }
    }
    return $deformations($p)
}

# A full pool by its name: base-head, base-wig, face and one character, or
# a parameter index.
proc ::random::initialize-set {setname} {
    switch -glob -- $setname {
        base-head {
            return [::facepack::heads]
        }
        base-wig {
            return [::facepack::wigs]
        }
        face? {
            return [::facepack::faces]
        }
        ? - ?? {
            if {$setname in [parameter-indices]} {
                return [deform-parameter-set $setname]
            }
        }
    }
    error "unknown setname: $setname"
}

# Full pools of every pooled slot: the head, the wig, each face slot and
# each parameter.
proc ::random::initialize-sets {} {
    variable nface
    set names {base-head base-wig}
    for {set i 1} {$i <= $nface} {incr i} {
        lappend names face$i
    }
    lappend names {*}[parameter-indices]
    set sets {}
    foreach name $names {
        dict set sets $name [initialize-set $name]
    }
    return $sets
}

# The pools of the current level. A level without pools gets a copy of the
# level below as that one left them, or full pools when there is none (the
# first level after a restart); they are stored before they are returned.
proc ::random::get-sets {topname} {
    upvar #0 $topname top
    set here stack-$top(stackp)-sets
    set below stack-[expr {$top(stackp) - 1}]-sets
    if {![info exists top($here)]} {
        if {[info exists top($below)]} {
            set top($here) $top($below)
        } else {
            set top($here) [initialize-sets]
        }
    }
    return $top($here)
}

# Stores sets as the pools of the current level.
proc ::random::set-sets {topname sets} {
    upvar #0 $topname top
    set top(stack-$top(stackp)-sets) $sets
}

# A value of the pool subset of the pools in the caller's variable setsname.
proc ::random::choose-from-set {setsname subset} {
    upvar 1 $setsname sets
    one-of [dict get $sets $subset]
}

# A hair, or an overlay, of the wig (empty when the wig has no overlays).
proc ::random::choose-hair {wig} {
    one-of [::facepack::wig-hairs $wig]
}

proc ::random::choose-over {wig} {
    one-of [::facepack::wig-overs $wig]
}

# Draws the blend weights of the slots whose keys match pattern (face?
# matches face1 and face2, not their weights) in the record in the caller's
# variable facename, and stores each under its key with -weight appended: a
# uniform draw for a filled slot, 0 for an empty one, scaled to sum to 1. A
# group whose slots are all empty keeps weights 0: overlays of a wig that
# has none, and also faces or hairs of a pack that gives empty names, where
# drawing again until some weight is not 0 would never end.
proc ::random::choose-weights {facename pattern} {
    upvar 1 $facename face
    set slots [dict keys $face $pattern]
    while 1 {
        set total 0.0
        set drawn {}
        foreach slot $slots {
            set weight [expr {[dict get $face $slot] eq "" ? 0 : rand()}]
            dict set drawn $slot-weight $weight
            set total [expr {$total + $weight}]
        }
        if {$total != 0 || ![any-filled $face $slots]} {
            break
        }
    }
    dict for {key weight} $drawn {
        dict set face $key [expr {$total == 0 ? 0 : $weight / $total}]
    }
}

# Whether any of the slots of the record face holds a value.
proc ::random::any-filled {face slots} {
    foreach slot $slots {
        if {[dict get $face $slot] ne ""} {
            return 1
        }
    }
    return 0
}

# Whether two record values differ: numbers as numbers, names as text.
proc ::random::differ {a b} {
    if {[string is double -strict $a] && [string is double -strict $b]} {
        return [expr {$a != $b}]
    }
    expr {$a ne $b}
}

# Whether a record key is a slot, weight or parameter (it holds a digit).
proc ::random::numbered {key} {
    regexp {[0-9]} $key
}

# Finds the direction of the user's last move into the caller's array
# dirname and returns 1, or returns 0 when there is none. dir(key-1) holds
# the values of the current centre, dir(key-0) those of the most recent
# earlier centre that differs from it, for every key with a digit. Level 0
# is never a starting point: its centre was drawn, not picked.
proc ::random::get-direction {topname dirname} {
    upvar #0 $topname top
    upvar 1 $dirname dir
    if {![info exists top(11-face)]} {
        return 0
    }
    dict for {key value} $top(11-face) {
        if {[numbered $key]} {
            set dir($key-1) $value
        }
    }
    for {set level [expr {$top(stackp) - 1}]} {$level >= 1} {incr level -1} {
        if {![info exists top(stack-$level-11-face)]} {
            continue
        }
        set differs 0
        dict for {key value} $top(stack-$level-11-face) {
            if {[numbered $key]} {
                set dir($key-0) $value
                if {![info exists dir($key-1)] || [differ $value $dir($key-1)]} {
                    set differs 1
                }
            }
        }
        if {$differs} {
            return 1
        }
    }
    return 0
}

# A value drawn with probability proportional to its weight; the last one
# should rounding leave part of the draw over.
proc ::random::weighted-choice {values weights} {
    set total 0.0
    foreach weight $weights {
        set total [expr {$total + $weight}]
    }
    set left [expr {$total * rand()}]
    foreach value $values weight $weights {
        set left [expr {$left - $weight}]
        if {$left <= 0} {
            return $value
        }
    }
    lindex $values end
}

# Draws every parameter from its pool in the caller's variable setsname,
# favouring values along the move in the caller's array dirname, and
# returns them as a dict in table order. Value v of parameter i weighs
# exp(dot + (v - o) d), o being the earlier centre's value and d the move
# (current - o) over the squared range; dot, the record's running progress
# along the move, is common to all values of one parameter, so the bias is
# exp((v - o) d).
proc ::random::choose-from-sets-along-dir {setsname dirname} {
    upvar 1 $setsname sets $dirname dir
    foreach {index default name min max step} [::deform::initial-parameters] {
        set range($index) [expr {double($max - $min)}]
    }
    set dot 0.0
    set chosen {}
    foreach i [shuffle [parameter-indices]] {
        set o $dir($i-0)
        set d [expr {($dir($i-1) - $o) / ($range($i) * $range($i))}]
        set pool [dict get $sets $i]
        set weights {}
        foreach v $pool {
            lappend weights [expr {exp($dot + ($v - $o) * $d)}]
        }
        set value [weighted-choice $pool $weights]
        dict set chosen $i $value
        set dot [expr {$dot + ($value - $o) * $d}]
    }
    set parameters {}
    foreach i [parameter-indices] {
        dict set parameters $i [dict get $chosen $i]
    }
    return $parameters
}

# The kind of a record key made by face-random: base-head, base-wig, face,
# hair, over, weight or parameter; an error for any other key.
proc ::random::key-kind {key} {
    switch -glob -- $key {
        base-head - base-wig {
            return $key
        }
        face? {
            return face
        }
        hair? {
            return hair
        }
        over? {
            return over
        }
        *-weight {
            return weight
        }
        ? - ?? {
            return parameter
        }
    }
    error "unknown face parameter $key"
}

# A new record drawn from the pools of the current level, which it leaves
# as they are (face-tabu takes values out). Hairs and overlays come from the
# chosen wig. Parameters follow the user's last move when there is one.
proc face-random {topname} {
    set sets [::random::get-sets $topname]
    set face {}
    dict set face base-head [::random::choose-from-set sets base-head]
    dict set face base-wig [::random::choose-from-set sets base-wig]
    set wig [dict get $face base-wig]
    for {set i 1} {$i <= $::random::nface} {incr i} {
        dict set face face$i [::random::choose-from-set sets face$i]
    }
    ::random::choose-weights face face?
    for {set i 1} {$i <= $::random::nhair} {incr i} {
        dict set face hair$i [::random::choose-hair $wig]
    }
    ::random::choose-weights face hair?
    for {set i 1} {$i <= $::random::nover} {incr i} {
        dict set face over$i [::random::choose-over $wig]
    }
    ::random::choose-weights face over?
    if {[::random::get-direction $topname dir]} {
        set face [dict merge $face [::random::choose-from-sets-along-dir sets dir]]
    } else {
        foreach p [::random::parameter-indices] {
            dict set face $p [::random::choose-from-set sets $p]
        }
    }
    return $face
}

# A variation of the record center under the mode pair which (head, hair,
# both) and how (evolve, deform, blend). Each key of a fresh random record
# is, with probability (100 - crossover) / 100, a candidate to replace the
# centre's value, as far as the mode allows; blending modes then draw new
# weights. A new wig brings the fresh record's hairs and overlays with it,
# so that they belong to it. tile, the grid cell being filled, is unused.
proc face-perturb {topname tile which how center} {
    upvar #0 $topname top
    set face [face-clean $center]
    set newface [face-random $topname]
    lassign [dict get ${::random::which-how} $which-$how] head hair deform blend substitute
    set takesTextures [expr {$substitute || $blend}]
    dict for {p value} $newface {
        # The kind is found first, so a key of no known kind always fails.
        set kind [::random::key-kind $p]
        if {100 * rand() >= 100 - $top(crossover)} {
            continue
        }
        switch -- $kind {
            base-head {
                if {$head && $substitute} {
                    dict set face base-head $value
                }
            }
            base-wig {
                if {$hair && $substitute} {
                    dict set face base-wig $value
                    set face [dict merge $face [dict filter $newface key hair? over?]]
                }
            }
            face {
                if {$head && $takesTextures} {
                    dict set face $p $value
                }
            }
            hair {
                if {$hair && $takesTextures} {
                    dict set face $p [::random::choose-hair [dict get $face base-wig]]
                }
            }
            over {
                if {$hair && $takesTextures} {
                    dict set face $p [::random::choose-over [dict get $face base-wig]]
                }
            }
            parameter {
                if {$head && $deform} {
                    dict set face $p $value
                }
            }
        }
    }
    if {$head && $blend} {
        ::random::choose-weights face face?
    }
    if {$hair && $blend} {
        ::random::choose-weights face hair?
        ::random::choose-weights face over?
    }
    return $face
}

# Takes the values of the record aface out of the pools of the current
# level, so that values shown are not drawn again soon. A pool emptied so is
# refilled at once; a value no longer in its pool (kept from the centre by
# face-perturb) is left alone. Values are matched as written, never as glob
# patterns, so a name with * or [ in it takes out only itself.
proc face-tabu {topname aface} {
    set sets [::random::get-sets $topname]
    dict for {key value} $aface {
        if {![dict exists $sets $key]} {
            continue
        }
        set pool [dict get $sets $key]
        set at [lsearch -exact $pool $value]
        if {$at < 0} {
            continue
        }
        set pool [lreplace $pool $at $at]
        if {[llength $pool] == 0} {
            set pool [::random::initialize-set $key]
        }
        dict set sets $key $pool
    }
    ::random::set-sets $topname $sets
    return
}
