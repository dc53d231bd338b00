# deform: the 22 head-shape parameters of a face (index, neutral value,
# name, slider range and step) and the deformation they drive, written as a
# script. The application deforms heads with the extension's skn_deform;
# ::deform::points is its script twin, step for step on the same vertex
# sets with the same constants, so the two give the same coordinates to
# float rounding.
#
# Vertex numbers are those of the game's head mesh: x up, y across the
# face, z out of it; the right half mirrors the left 300 numbers higher.

package provide deform 0.1

namespace eval ::deform {
    # Memo of ::deform::ranges: each expanded list, keyed by the argument
    # list that asked for it.
    variable ranges
    array set ranges {}
}

# The parameter table as one flat list of 22 rows {index default name min
# max resolution}. Moves and offsets (2, 3, 14, 26, 27, 29, 31, 32) are in
# slider units of 0.0007 model units, the rotation (4) in radians, the
# scales plain factors. The "mouth X offset" moves the mouth along z.
proc ::deform::initial-parameters {} {
    return {
        2  0.0 "eye area X move"      -15.00 22.00 0.50
        3  0.0 "eyebrow separation"   -30.00 30.00 0.50
        4  0.0 "eye area rotation"     -0.20  0.20 0.01
        5  1.0 "eye area Y scale"       0.80  1.15 0.05
        6  1.0 "eye area X scale"       0.80  1.15 0.05
        7  1.0 "head scale"             0.70  1.30 0.05
        8  1.0 "head Y:X aspect"        0.85  1.15 0.05
        9  1.0 "head Z:X aspect"        0.85  1.15 0.05
        10 1.0 "nose tip Y scale"       0.50  1.50 0.05
        11 1.0 "nose bridge Y scale"    0.50  1.50 0.05
        12 1.0 "mouth Y scale"          0.60  1.30 0.05
        14 0.0 "mouth X offset"       -20.00 20.00 0.50
        19 1.0 "jaw Y scale"            0.70  1.40 0.05
        20 1.0 "cheek Y scale"          0.85  1.13 0.005
        26 0.0 "nose tip Z offset"    -15.00 15.00 0.50
        27 0.0 "nose tip X offset"    -30.00 30.00 0.50
        29 0.0 "eye area Y move"      -22.00 22.00 0.50
        31 0.0 "chin Z offset"        -15.00 10.00 1.00
        32 0.0 "chin X offset"        -60.00 35.00 1.00
        35 1.0 "chin to mouth scale"    0.60  1.40 0.05
        36 1.0 "chin to eye scale"      0.70  1.30 0.05
        46 0.0 "growth factor"         -0.20  0.10 0.01
    }
}

# The integers lo1..hi1, lo2..hi2, ... of inclusive ranges; each range gives
# at least its lo. Vertex sets are written this way, and the lists are
# memoised because the deformation asks for the same sets on every call.
proc ::deform::ranges {args} {
    variable ranges
    if {[info exists ranges($args)]} {
        return $ranges($args)
    }
    if {[llength $args] % 2} {
        error "odd ranges: $args"
    }
    # A bound that is not a whole number would compare as text in the loop
    # below, which need never end.
    foreach bound $args {
        if {![string is integer -strict $bound]} {
            error "expected integer but got \"$bound\""
        }
    }
    set numbers {}
    foreach {lo hi} $args {
        lappend numbers $lo
        while {[incr lo] <= $hi} {
            lappend numbers $lo
        }
    }
    set ranges($args) $numbers
}

# Point accessors: x, y or z (float 3i, 3i+1, 3i+2) of vertex i of the
# packed float array in the caller's variable `pts`. The setters write into
# that value's own bytes, so every holder of the same value sees the change.
proc ::deform::pt(i,0) {i} {
    upvar 1 pts pts
    bytes_fget $pts [expr {3 * $i}]
}

proc ::deform::pt(i,1) {i} {
    upvar 1 pts pts
    bytes_fget $pts [expr {3 * $i + 1}]
}

proc ::deform::pt(i,2) {i} {
    upvar 1 pts pts
    bytes_fget $pts [expr {3 * $i + 2}]
}

proc ::deform::set-pt(i,0) {i v} {
    upvar 1 pts pts
    bytes_fset $pts [expr {3 * $i}] $v
}

proc ::deform::set-pt(i,1) {i v} {
    upvar 1 pts pts
    bytes_fset $pts [expr {3 * $i + 1}] $v
}

proc ::deform::set-pt(i,2) {i v} {
    upvar 1 pts pts
    bytes_fset $pts [expr {3 * $i + 2}] $v
}

# Set helpers of ::deform::points, working on its `pts` through the
# accessors. `axis` is 0, 1 or 2 for x, y or z.

# Adds `amount` to one coordinate of each vertex.
proc ::deform::move {vertices axis amount} {
    upvar 1 pts pts
    foreach i $vertices {
        set-pt(i,$axis) $i [expr {[pt(i,$axis) $i] + $amount}]
    }
}

# Multiplies the y of each vertex by `factor`.
proc ::deform::scale-y {vertices factor} {
    upvar 1 pts pts
    foreach i $vertices {
        set-pt(i,1) $i [expr {[pt(i,1) $i] * $factor}]
    }
}

# Scales the x of each vertex by `factor` about the x of vertex `pivot`,
# read once: the pivot may belong to the set and keeps its value.
proc ::deform::scale-x-about {vertices pivot factor} {
    upvar 1 pts pts
    set px [pt(i,0) $pivot]
    foreach i $vertices {
        set-pt(i,0) $i [expr {$px + $factor * ([pt(i,0) $i] - $px)}]
    }
}

# Deforms the packed x, y, z float array `pts` by the parameters in
# `pmvals`, a flat index/value list, and returns the deformed array. Works
# on a copy of its own: the caller's value (and any variable sharing it)
# is left as it was, also when a step fails.
#
# Offsets left out of `pmvals` are not scaled; every other parameter a step
# reads must be there, or reading it raises Tcl's missing-element error.
# The whole-head steps (size and growth) cover every vertex of `pts`; the
# others touch only the head's fixed vertex sets among vertices 0..771.
proc ::deform::points {pmvals pts} {
    array set p $pmvals
    # bytes_fset writes into the value itself, which the caller shares.
    set pts [binary format a* $pts]
    if {[string length $pts] < 772 * 12} {
        error "too few bytes for vertices"
    }
    set count [expr {[string length $pts] / 12}]

    # Moves and offsets from slider units to model units.
    foreach k {2 3 14 26 27 29 31 32} {
        if {[info exists p($k)]} {
            set p($k) [expr {$p($k) * 0.0007}]
        }
    }

    # Head size and proportions: the axis scales multiply to p7; x is
    # scaled about 0.25.
    set s [expr {exp(log(double($p(7)) / $p(8) / $p(9)) / 3)}]
    set sy [expr {$s * $p(8)}]
    set sx [expr {$s * $p(9)}]
    set shiftX [expr {0.25 - 0.25 * $sx}]
    for {set i 0} {$i < $count} {incr i} {
        set-pt(i,0) $i [expr {$sx * [pt(i,0) $i] + $shiftX}]
        set-pt(i,1) $i [expr {$sy * [pt(i,1) $i]}]
        set-pt(i,2) $i [expr {$s * [pt(i,2) $i]}]
    }

    # Eye centres 295 and 595, between the eyes' corner vertices; their
    # z is kept.
    set-pt(i,0) 295 [expr {([pt(i,0) 177] + [pt(i,0) 172]) / 2}]
    set-pt(i,1) 295 [expr {([pt(i,1) 181] + [pt(i,1) 175]) / 2}]
    set-pt(i,0) 595 [expr {([pt(i,0) 477] + [pt(i,0) 472]) / 2}]
    set-pt(i,1) 595 [expr {([pt(i,1) 481] + [pt(i,1) 475]) / 2}]

    # Eye areas turned about their centres (the right one the other
    # way) and scaled.
    set eyeLeft [ranges 128 134 138 161 164 166 172 222 288 292]
    set eyeRight [ranges 428 434 438 461 464 466 472 522 588 592]
    foreach {area centre angle} [list $eyeLeft 295 $p(4) $eyeRight 595 [expr {-$p(4)}]] {
        set cx [pt(i,0) $centre]
        set cy [pt(i,1) $centre]
        foreach i $area {
            set dx [expr {[pt(i,0) $i] - $cx}]
            set dy [expr {[pt(i,1) $i] - $cy}]
            set r [expr {sqrt($dx * $dx + $dy * $dy)}]
            set t [expr {atan2($dy, $dx) + $angle}]
            set-pt(i,0) $i [expr {$cx + $p(6) * $r * cos($t)}]
            set-pt(i,1) $i [expr {$cy + $p(5) * $r * sin($t)}]
        }
    }

    # Eye areas apart in y; both in x, their centres with them.
    move [concat $eyeLeft 295] 1 [expr {-$p(29)}]
    move [concat $eyeRight 595] 1 $p(29)
    move [concat $eyeLeft 295 $eyeRight 595] 0 $p(2)

    # Eyebrows apart, their middle fully and their ends by 0.4.
    move 149 1 [expr {-$p(3)}]
    move {144 150 288} 1 [expr {-0.4 * $p(3)}]
    move 449 1 $p(3)
    move {444 450 588} 1 [expr {0.4 * $p(3)}]

    # Chin front, fully and by three quarters.
    set chinFull [ranges 11 12 14 17 23 24 311 312 314 317 323 324]
    set chinThreeQuarters {13 18 25 313 318 325}
    move $chinFull 2 $p(31)
    move $chinFull 0 $p(32)
    move $chinThreeQuarters 2 [expr {0.75 * $p(31)}]
    move $chinThreeQuarters 0 [expr {0.75 * $p(32)}]

    # Mouth forward; each lip column (three vertices from front to
    # back) by 1, 0.8 and 0.6 of the offset.
    move {44 70 287 344 370 587} 2 [expr {0.3 * $p(14)}]
    foreach side {0 300} {
        for {set front [expr {49 + $side}]} {$front <= 67 + $side} {incr front 3} {
            move $front 2 $p(14)
            move [expr {$front + 1}] 2 [expr {0.8 * $p(14)}]
            move [expr {$front + 2}] 2 [expr {0.6 * $p(14)}]
        }
    }

    # Mouth height.
    scale-y [ranges 41 44 49 73 287 287 341 344 349 373 587 587] $p(12)
    scale-y {36 37 95 96 336 337 395 396} [expr {1 + 0.2 * ($p(12) - 1)}]
    scale-y {45 46 345 346} [expr {1 + 0.4 * ($p(12) - 1)}]

    # Chin to mouth, about vertices 45 and 345.
    scale-x-about [ranges 1 43 667 670] 45 $p(35)
    scale-x-about [ranges 301 343] 345 $p(35)

    # Chin to eye, about vertices 128 and 428.
    scale-x-about [ranges 1 134 223 287 667 670] 128 $p(36)
    scale-x-about [ranges 301 434 523 587] 428 $p(36)

    # Nose tip, fully and by half.
    set noseTip [ranges 74 101 374 401]
    set underNose {71 72 73 371 372 373}
    move $noseTip 0 $p(27)
    move $noseTip 2 $p(26)
    move $underNose 0 [expr {0.5 * $p(27)}]
    move $underNose 2 [expr {0.5 * $p(26)}]

    # Nose tip height; nose bridge height.
    scale-y [ranges 74 94 374 394] $p(10)
    scale-y [ranges 97 99 109 110 126 127 397 399 409 410 426 427] $p(11)

    # Jaw: y scaled in proportion to each vertex's forward z against
    # the chin front's z at vertex 23 (in no jaw set), with four weights.
    set jawScale $p(19)
    set z23 [pt(i,2) 23]
    foreach {weight vertices} [list \
        0.6 [ranges 44 46 95 96 102 103 116 118 344 346 395 396 402 403 416 418] \
        1.3 [ranges 47 48 104 107 347 348 404 407] \
        1.6 [ranges 7 7 12 12 15 15 17 17 24 25 32 33 35 40 \
                 307 307 312 312 315 315 317 317 324 325 332 333 335 340] \
        2 [ranges 8 10 13 13 18 22 26 30 294 294 600 600 \
               308 310 313 313 318 322 326 330 594 594 700 700] \
    ] {
        foreach i $vertices {
            set z [pt(i,2) $i]
            set-pt(i,1) $i [expr {[pt(i,1) $i] * (1 + ($jawScale - 1) * ($z / $z23) * $weight)}]
        }
    }

    # Cheeks. The factors 1.05 and 0.97 apply whatever the cheek scale,
    # so the neutral vector reshapes these cheek vertices too.
    set cheekScale $p(20)
    scale-y [ranges 113 119 121 123 413 419 421 423] $cheekScale
    foreach {factor vertices} {1.05 {120 420} 0.97 {102 103 104 105 106 402 403 404 405 406}} {
        foreach i $vertices {
            set-pt(i,1) $i [expr {[pt(i,1) $i] * $cheekScale * $factor}]
        }
    }

    # Growth, swelling the head away from its +x pole about x = 0.25.
    set growth $p(46)
    for {set i 0} {$i < $count} {incr i} {
        set dx [expr {[pt(i,0) $i] - 0.25}]
        set y [pt(i,1) $i]
        set z [pt(i,2) $i]
        set rad [expr {sqrt($y * $y + $z * $z + $dx * $dx)}]
        set ct [expr {$rad == 0 ? 0 : $dx / $rad}]
        set g [expr {1.0 / (1 - $growth * (1 - $ct))}]
        set-pt(i,0) $i [expr {0.25 + $g * $dx}]
        set-pt(i,1) $i [expr {$g * $y}]
        set-pt(i,2) $i [expr {$g * $z}]
    }
    return $pts
}
