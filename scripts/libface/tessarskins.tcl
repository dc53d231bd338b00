# tessarskins: the head meshes ("skins") of the game. Reads and writes the
# text skin files (.skn), holds each skin as a record whose geometry lives
# in packed arrays that the extension's mesh commands and the 3-D view take
# without conversion, repairs the texture seam of mirrored heads, and makes
# the draw scripts of the view. The second half holds the geometric queries
# and landmark helpers used when authoring meshes.

package require geometry 1.0
package provide tessarskins 0.1

namespace eval ::tessarskins {
    namespace import ::geometry::*
    # Numbers the generated draw procs (skinproc1, skinproc2, ...).
    variable nproc 0
}

# ---------------------------------------------------------------------------
# Skin records, the .skn file format and the draw scripts
# ---------------------------------------------------------------------------

# @@SKIN-RECORDS@@

# ---------------------------------------------------------------------------
# Mesh queries and landmark helpers
# ---------------------------------------------------------------------------

# The queries work on the head's axes: y across the face (centre plane
# y = 0), z out of the face and x up. Results that take a loop over the whole
# mesh are cached in the record on first use and never refreshed.

# The record of a skin, loaded on first use, for procedures that keep caches.
proc ::tessarskins::record {skin} {
    skin-name $skin
    return ::tessarskins::$skin
}

# The cached element key of the skin's record, computed by script (in the
# caller's frame) on first use.
proc ::tessarskins::cached {skin key script} {
    upvar #0 [record $skin] d
    if {![info exists d($key)]} {
        set d($key) [uplevel 1 $script]
    }
    return $d($key)
}

# Raises a clear error unless value is a list of count numbers.
proc ::tessarskins::check-numbers {what value count} {
    if {[catch {llength $value} n] || $n != $count} {
        error "$what should be $count numbers: $value"
    }
    foreach x $value {
        if {![string is double -strict $x]} {
            error "$what should be $count numbers: $value"
        }
    }
}

proc ::tessarskins::edge-key {a b} {
    if {$a <= $b} {
        return [list $a $b]
    }
    return [list $b $a]
}

proc triangle-edges {p} {
    lassign $p a b c
    list [::tessarskins::edge-key $a $b] [::tessarskins::edge-key $b $c] \
        [::tessarskins::edge-key $c $a]
}

proc skin-polygon-normal {skin p} {
    lassign $p a b c
    ::geometry::v3trinormal [skin-vertex $skin $a] [skin-vertex $skin $b] \
        [skin-vertex $skin $c]
}

proc skin-vertex-triangle {skin p} {
    concat {*}[lmap v $p {skin-vertex $skin $v}]
}

proc skin-normal-triangle {skin p} {
    concat {*}[lmap v $p {skin-normal $skin $v}]
}

proc skin-texture-triangle {skin p} {
    concat {*}[lmap v $p {skin-texture $skin $v}]
}

# ---- Triangle planes -------------------------------------------------------

# The plane record {p P0 e1 e2 n d axis} of triangle p; axis names the
# largest component of n, ties going to the later axis.
proc ::tessarskins::plane-make {skin p} {
    lassign $p a b c
    set p0 [skin-vertex $skin $a]
    set e1 [v3sub [skin-vertex $skin $b] $p0]
    set e2 [v3sub [skin-vertex $skin $c] $p0]
    set n [v3cross $e1 $e2]
    set d [expr {-[v3dot $p0 $n]}]
    lassign $n nx ny nz
    if {abs($nx) > abs($ny)} {
        set axis [expr {abs($nx) > abs($nz) ? "x" : "z"}]
    } else {
        set axis [expr {abs($ny) > abs($nz) ? "y" : "z"}]
    }
    list $p $p0 $e1 $e2 $n $d $axis
}

proc skin-planes {skin} {
    ::tessarskins::cached $skin planes {
        lmap p [skin-polygons $skin] {::tessarskins::plane-make $skin $p}
    }
}

proc skin-planes-no-dups {skin} {
    ::tessarskins::cached $skin planes-no-dups {
        lmap p [skin-polygons-no-dups $skin] {::tessarskins::plane-make $skin $p}
    }
}

# A 3-D vector with the plane's dominant axis dropped.
proc ::tessarskins::plane-project {axis v} {
    lassign $v x y z
    switch -- $axis {
        x {list $y $z}
        y {list $x $z}
        default {list $x $y}
    }
}

proc plane-barycentric-coordinates {plane q} {
    lassign $plane p p0 e1 e2 n d axis
    lassign [::tessarskins::plane-project $axis [::geometry::v3sub $q $p0]] u0 v0
    lassign [::tessarskins::plane-project $axis $e1] u1 v1
    lassign [::tessarskins::plane-project $axis $e2] u2 v2
    set den [expr {$u1 * $v2 - $u2 * $v1}]
    list [expr {($u0 * $v2 - $u2 * $v0) / $den}] [expr {($u1 * $v0 - $u0 * $v1) / $den}]
}

proc plane-closest-to-point {plane q} {
    lassign $plane p p0 e1 e2 n d
    set s [expr {($d + [::geometry::v3dot $n $q]) / [::geometry::v3dot $n $n]}]
    ::geometry::v3adds [expr {-$s}] $n $q
}

proc plane-intersects-ray {plane o dir} {
    lassign $plane p p0 e1 e2 n d
    set t [expr {-($d + [::geometry::v3dot $n $o]) / [::geometry::v3dot $n $dir]}]
    ::geometry::v3adds $t $dir $o
}

proc plane-barycentric-inside {alpha beta} {
    expr {$alpha >= 0 && $beta >= 0 && $alpha + $beta <= 1}
}

# ---- Surface queries -------------------------------------------------------

# The nearest foot point of q inside a triangle among planes, as
# {p alpha beta dist}.
proc ::tessarskins::nearest-inside {planes q} {
    set best [list {-1 -1 -1} -1 -1 1e6]
    set bestdist 1e6
    foreach plane $planes {
        set foot [plane-closest-to-point $plane $q]
        set dist [v3dist $q $foot]
        if {$dist < $bestdist} {
            lassign [plane-barycentric-coordinates $plane $foot] alpha beta
            if {[plane-barycentric-inside $alpha $beta]} {
                set best [list [lindex $plane 0] $alpha $beta $dist]
                set bestdist $dist
            }
        }
    }
    return $best
}

proc skin-point-on-face {skin q} {
    ::tessarskins::check-numbers point $q 3
    ::tessarskins::nearest-inside [skin-planes $skin] $q
}

proc skin-point-on-face-no-dups {skin q} {
    ::tessarskins::check-numbers point $q 3
    ::tessarskins::nearest-inside [skin-planes-no-dups $skin] $q
}

# Every hit {t p alpha beta} of the line through o along dir with the merged
# triangles, largest t first; hits behind o have negative t.
proc skin-project-ray-to-face-no-dups {skin o dir} {
    ::tessarskins::check-numbers origin $o 3
    ::tessarskins::check-numbers direction $dir 3
    set hits {}
    foreach plane [skin-planes-no-dups $skin] {
        set hit [plane-intersects-ray $plane $o $dir]
        lassign [plane-barycentric-coordinates $plane $hit] alpha beta
        if {[plane-barycentric-inside $alpha $beta]} {
            set t [::geometry::v3dot $dir [::geometry::v3sub $hit $o]]
            lappend hits [list $t [lindex $plane 0] $alpha $beta]
        }
    }
    lsort -real -decreasing -index 0 $hits
}

# The surface point {1 x y z} whose texture position is (u, v), or
# {0 0 0 0}. Where mirrored halves share texture, the triangle whose normals
# face most toward +z wins (the first one on a tie).
proc skin-texture-to-3d {skin u v} {
    ::tessarskins::check-numbers "texture position" [list $u $v] 2
    set found 0
    foreach p [skin-polygons $skin] {
        lassign [skin-texture-triangle $skin $p] x1 y1 x2 y2 x3 y3
        set den [expr {($x2 - $x1) * ($y3 - $y1) - ($x3 - $x1) * ($y2 - $y1)}]
        set a [expr {(($u - $x1) * ($y3 - $y1) - ($x3 - $x1) * ($v - $y1)) / $den}]
        set b [expr {(($x2 - $x1) * ($v - $y1) - ($u - $x1) * ($y2 - $y1)) / $den}]
        if {$a < 0 || $b < 0 || $a + $b > 1} {
            continue
        }
        set score 0.0
        foreach vertex $p {
            set score [expr {$score + [lindex [skin-normal $skin $vertex] 2] / 3.0}]
        }
        if {!$found || $score > $bestscore} {
            set found 1
            set bestscore $score
            lassign $p v1 v2 v3
            set best [::geometry::v3comb3 [expr {1 - $a - $b}] [skin-vertex $skin $v1] \
                $a [skin-vertex $skin $v2] $b [skin-vertex $skin $v3]]
        }
    }
    if {!$found} {
        return {0 0 0 0}
    }
    linsert $best 0 1
}

# ---- Coincident vertices ---------------------------------------------------

proc ::tessarskins::used-vertices {polygons} {
    lsort -integer -unique [concat {*}$polygons]
}

# The triangles with vertices at one position (to 4 decimals) merged into the
# lowest index among them, and triangles repeated by the merge dropped.
proc skin-polygons-no-dups {skin} {
    set polygons [skin-polygons $skin]
    foreach v [::tessarskins::used-vertices $polygons] {
        set key [format "%7.4f %7.4f %7.4f" {*}[skin-vertex $skin $v]]
        if {![info exists first($key)]} {
            set first($key) $v
        }
        set merged($v) $first($key)
    }
    set result {}
    foreach p $polygons {
        set q [lmap v $p {set merged($v)}]
        if {![info exists seen($q)]} {
            set seen($q) 1
            lappend result $q
        }
    }
    return $result
}

# The positions (flat x y z ...) shared exactly by more than one used vertex.
proc skin-duplicate-vertices {skin} {
    set keys {}
    foreach v [::tessarskins::used-vertices [skin-polygons $skin]] {
        set key [skin-vertex $skin $v]
        if {![info exists count($key)]} {
            set count($key) 0
            lappend keys $key
        }
        incr count($key)
    }
    set result {}
    foreach key $keys {
        if {$count($key) > 1} {
            lappend result {*}$key
        }
    }
    return $result
}

# The texture triangle of p with each negative u moved across the wrap
# (u + 1) when that brings the corner closer to both other corners.
proc skin-texture-smallest-triangle {skin p} {
    set t [skin-texture-triangle $skin $p]
    if {[lindex $t 0] >= 0 && [lindex $t 2] >= 0 && [lindex $t 4] >= 0} {
        return $t
    }
    foreach i {0 1 2} {
        set u [lindex $t [expr {2 * $i}]]
        if {$u >= 0} {
            continue
        }
        set moved [lreplace $t [expr {2 * $i}] [expr {2 * $i}] [expr {$u + 1}]]
        set closer 1
        foreach j {0 1 2} {
            if {$j != $i && [::tessarskins::texture-dist2 $moved $i $j] >=
                    [::tessarskins::texture-dist2 $t $i $j]} {
                set closer 0
            }
        }
        if {$closer} {
            set t $moved
        }
    }
    return $t
}

proc ::tessarskins::texture-dist2 {t i j} {
    set du [expr {[lindex $t [expr {2 * $i}]] - [lindex $t [expr {2 * $j}]]}]
    set dv [expr {[lindex $t [expr {2 * $i + 1}]] - [lindex $t [expr {2 * $j + 1}]]}]
    expr {$du * $du + $dv * $dv}
}

proc skin-extrema {skin} {
    ::tessarskins::cached $skin extrema {
        set low {1e30 1e30 1e30}
        set high {-1e30 -1e30 -1e30}
        foreach v [skin-vertices $skin] {
            set low [lmap a $low b $v {expr {min($a, $b)}}]
            set high [lmap a $high b $v {expr {max($a, $b)}}]
        }
        concat {*}[lmap a $low b $high {list $a $b}]
    }
}

# ---- Adjacency -------------------------------------------------------------

# Builds ID-vertices (vertex to triangles), ID-edges (edge key to triangles)
# and ID-polygons (triangle to edge keys). The record remembers for which id
# it built them, so a skin made again under a deleted skin's id (whose arrays
# outlive it) or a copy gets arrays of its own triangles.
proc skin-make-vertices-edges-polygons {skin} {
    upvar #0 [::tessarskins::record $skin] d
    if {[info exists d(adjacency)] && $d(adjacency) eq $skin} {
        return
    }
    foreach kind {vertices edges polygons} {
        unset -nocomplain ::tessarskins::$skin-$kind
    }
    upvar #0 ::tessarskins::$skin-vertices vertices ::tessarskins::$skin-edges edges \
        ::tessarskins::$skin-polygons polygons
    array set vertices {}
    array set edges {}
    array set polygons {}
    foreach p [skin-polygons $skin] {
        foreach v $p {
            lappend vertices($v) $p
        }
        set polygons($p) [triangle-edges $p]
        foreach e $polygons($p) {
            lappend edges($e) $p
        }
    }
    set d(adjacency) $skin
}

proc skin-active-vertices {skin} {
    skin-make-vertices-edges-polygons $skin
    array names ::tessarskins::$skin-vertices
}

proc skin-vertex-is-active {skin v} {
    skin-make-vertices-edges-polygons $skin
    info exists ::tessarskins::$skin-vertices($v)
}

proc skin-vertex-polygons {skin v} {
    skin-make-vertices-edges-polygons $skin
    upvar #0 ::tessarskins::$skin-vertices vertices
    if {[info exists vertices($v)]} {
        return $vertices($v)
    }
    return {}
}

proc skin-edge-polygons {skin e} {
    skin-make-vertices-edges-polygons $skin
    upvar #0 ::tessarskins::$skin-edges edges
    if {[llength $e] == 2} {
        set e [::tessarskins::edge-key {*}$e]
    }
    if {[info exists edges($e)]} {
        return $edges($e)
    }
    return {}
}

# ---- Centre line -----------------------------------------------------------

# Used vertices whose mirror partner is unused: below 300 (partner v+300),
# then 600 to 699 (partner v+100).
proc skin-centerline-vertices {skin} {
    ::tessarskins::cached $skin centerline-vertices {
        set low {}
        set high {}
        foreach v [lsort -integer [skin-active-vertices $skin]] {
            if {$v < 300 && ![skin-vertex-is-active $skin [expr {$v + 300}]]} {
                lappend low $v
            } elseif {$v >= 600 && $v < 700 &&
                    ![skin-vertex-is-active $skin [expr {$v + 100}]]} {
                lappend high $v
            }
        }
        concat $low $high
    }
}

# The crossing items of the merged triangles with the plane y = 0: a vertex
# on the plane (named by its index) or an edge whose ends lie on opposite
# sides (named by its edge key). Fills pointVar(item) with the crossing point
# and returns a dict item -> dict of linked items: two items of one triangle
# are linked both ways.
proc ::tessarskins::centerline-links {skin pointVar} {
    upvar 1 $pointVar point
    set links {}
    foreach p [skin-polygons-no-dups $skin] {
        set items {}
        foreach v $p {
            set pos [skin-vertex $skin $v]
            if {[lindex $pos 1] == 0} {
                lappend items $v
                set point($v) $pos
            }
        }
        foreach e [triangle-edges $p] {
            set p1 [skin-vertex $skin [lindex $e 0]]
            set p2 [skin-vertex $skin [lindex $e 1]]
            set y1 [lindex $p1 1]
            set y2 [lindex $p2 1]
            if {($y1 < 0 && $y2 > 0) || ($y1 > 0 && $y2 < 0)} {
                set t [expr {$y1 / ($y1 - $y2)}]
                lappend items $e
                set point($e) [v3comb2 [expr {1 - $t}] $p1 $t $p2]
            }
        }
        if {[llength $items] == 2} {
            lassign $items i1 i2
            dict set links $i1 $i2 1
            dict set links $i2 $i1 1
        }
    }
    return $links
}

# The closed cross-section of the mesh with the plane y = 0, as a flat list
# z x z x ..., starting (or, when the chain runs clockwise in z-x, ending) at
# the highest-z point in front (x > 0).
proc skin-centerline-silhouette {skin} {
    set links [::tessarskins::centerline-links $skin point]
    if {![dict size $links]} {
        return {}
    }
    set start [lindex [dict keys $links] 0]
    set startnext [lindex [dict keys [dict get $links $start]] 0]
    set from $start
    set to $startnext
    set points {}
    while 1 {
        lassign $point($from) x y z
        lappend points [list $z $x]
        set p $to
        set next {}
        if {[dict exists $links $p]} {
            set next [dict keys [dict get $links $p]]
        }
        switch [llength $next] {
            0 {error "no next for $p"}
            1 {error "too few nexts for $p: $next"}
            2 {}
            default {error "too many nexts for $p: $next"}
        }
        if {[lindex $next 0] eq $from} {
            set to [lindex $next 1]
        } elseif {[lindex $next 1] eq $from} {
            set to [lindex $next 0]
        } else {
            error "bad next for $p: $next"
        }
        set from $p
        if {$from eq $start && $to eq $startnext} {
            break
        }
    }
    ::tessarskins::silhouette-order $points
}

# Rotates the {z x} points to start at the highest z (above -1) with x > 0,
# and reverses them, putting that point last, when they run clockwise.
proc ::tessarskins::silhouette-order {points} {
    set top 0
    set topz -1
    set area 0.0
    set n [llength $points]
    for {set i 0} {$i < $n} {incr i} {
        lassign [lindex $points $i] z1 x1
        lassign [lindex $points [expr {($i + 1) % $n}]] z2 x2
        set area [expr {$area + $z1 * $x2 - $z2 * $x1}]
        if {$x1 > 0 && $z1 > $topz} {
            set top $i
            set topz $z1
        }
    }
    set points [concat [lrange $points $top end] [lrange $points 0 [expr {$top - 1}]]]
    if {$area < 0} {
        set points [lreverse $points]
    }
    concat {*}$points
}

# ---- Landmarks -------------------------------------------------------------
# These use the landmark name table ::points::points, its lookup
# points-3d-ref and the path(dat) and path(brenk) folders (landmarks.tcl).

proc skin-points-dir {} {
    return $::path(dat)
}

proc skin-points-file {skin} {
    ::tessarskins::cached $skin points-file {
        file join [skin-points-dir] [skin-name $skin].pts
    }
}

# Landmarks as a flat list of numbers read from file; a clear error names a
# file that holds anything else or a count that is no whole number of points.
proc ::tessarskins::read-landmarks {file} {
    set numbers [string trim [read-file $file]]
    if {[catch {llength $numbers} n] || $n % 3} {
        error "landmark file $file does not hold x y z triples"
    }
    foreach x $numbers {
        if {![string is double -strict $x]} {
            error "landmark file $file holds a non-number: $x"
        }
    }
    return $numbers
}

# Appends the jaw points, vertices 21 and 321 with the smaller y first, to an
# 84-number (28-point) list, and sets the 28th point to vertex 87.
proc ::tessarskins::add-jaw-points {skin points} {
    set jaw [list [skin-vertex $skin 21] [skin-vertex $skin 321]]
    lappend points {*}[concat {*}[lsort -real -index 1 $jaw]]
    lreplace $points 81 83 {*}[skin-vertex $skin 87]
}

proc skin-points {skin} {
    ::tessarskins::cached $skin points {
        set points [::tessarskins::read-landmarks [skin-points-file $skin]]
        if {[llength $points] == 84 && [string match C000NN* [file tail $skin]]} {
            set points [::tessarskins::add-jaw-points $skin $points]
        }
        set points
    }
}

# Landmarks of an authored skin, from ROOT.tcl in the landmark folder (ROOT:
# the id's file tail without extension); not cached, so the record's cache
# keeps the landmarks of the skin's own .pts file.
proc skin-points-brenk {skin} {
    set root [file rootname [file tail $skin]]
    set points [::tessarskins::read-landmarks [file join [skin-points-dir] $root.tcl]]
    if {[llength $points] == 84} {
        set points [::tessarskins::add-jaw-points $skin $points]
    }
    return $points
}

# 3-D landmarks from a flat u v list in landmark order, followed by the nose
# tip and base and the two ear-axis points.
proc skin-compute-points {skin texpoints} {
    if {[catch {llength $texpoints} n] || $n % 2} {
        error "texture points should be u v pairs: $texpoints"
    }
    if {$n / 2 > [llength $::points::points]} {
        error "[expr {$n / 2}] texture points for [llength $::points::points] landmarks"
    }
    set points {}
    foreach {x y} $texpoints pointname [lrange $::points::points 0 [expr {$n / 2 - 1}]] {
        lassign [skin-texture-to-3d $skin $x $y] hit px py pz
        if {$hit} {
            lappend points $px $py $pz
        } else {
            puts "point $pointname did not compute: $skin $x $y"
            lappend points 0 0 0
        }
    }
    concat $points [skin-nose-points $skin $points] [skin-axis-points $skin $points]
}

proc ::tessarskins::midpoint {points a b} {
    v3comb2 0.5 [points-3d-ref $points $a] 0.5 [points-3d-ref $points $b]
}

# Centre-plane points between mouth and eyes in front of the mouth: vertices
# within 0.01 of y = 0 (taken onto it) and edge crossings of y = 0.
proc ::tessarskins::nose-candidates {skin xm zm xe} {
    set candidates {}
    foreach pos [skin-vertices $skin] {
        lassign $pos x y z
        if {$z > $zm && $x > $xm && $x < $xe && abs($y) < 0.01} {
            lappend candidates [list $x 0 $z]
        }
    }
    skin-make-vertices-edges-polygons $skin
    foreach e [array names ::tessarskins::$skin-edges] {
        set p1 [skin-vertex $skin [lindex $e 0]]
        set p2 [skin-vertex $skin [lindex $e 1]]
        set dy [expr {[lindex $p1 1] - [lindex $p2 1]}]
        if {abs($dy) < 1e-6} {
            continue
        }
        set t [expr {[lindex $p1 1] / $dy}]
        if {$t < 0 || $t > 1} {
            continue
        }
        lassign [v3comb2 [expr {1 - $t}] $p1 $t $p2] x y z
        if {$z > $zm && $x > $xm && $x < $xe} {
            lappend candidates [list $x $y $z]
        }
    }
    return $candidates
}

# Nose tip (the most forward candidate, walking down from the eyes) and nose
# base (the deepest candidate after it, still well above the mouth), as six
# numbers.
proc skin-nose-points {skin pts} {
    lassign [::tessarskins::midpoint $pts PT_L_EYE_BOT PT_R_EYE_BOT] xe ye ze
    lassign [::tessarskins::midpoint $pts PT_L_MOUTH PT_R_MOUTH] xm ym zm
    set zmax 0
    foreach c [lsort -real -decreasing -index 0 \
            [::tessarskins::nose-candidates $skin $xm $zm $xe]] {
        lassign $c x y z
        if {$z > $zmax} {
            set zmax $z
            set tip $c
            set base $c
        } elseif {[info exists tip] && $x > 0.2 * [lindex $tip 0] + 0.8 * $xm &&
                $z < [lindex $base 2]} {
            set base $c
        }
    }
    if {![info exists tip]} {
        error "no nose tip found on $skin between mouth and eyes"
    }
    concat $tip $base
}

# Two mirrored vertices on the ear axis, the smaller y first: near x = z = 0,
# below the lower ear point and behind the outer one, at least 0.25 apart,
# the pair whose midpoint lies nearest the origin.
proc skin-axis-vertices {skin pts} {
    if {[string match *C012FA* $skin]} {
        set pair {0 6}
    } else {
        set pair [::tessarskins::ear-axis-pair $skin $pts]
    }
    lsort -command [list ::tessarskins::compare-y $skin] $pair
}

proc ::tessarskins::compare-y {skin a b} {
    set ya [lindex [skin-vertex $skin $a] 1]
    set yb [lindex [skin-vertex $skin $b] 1]
    expr {$ya < $yb ? -1 : $ya > $yb ? 1 : 0}
}

proc ::tessarskins::ear-axis-pair {skin pts} {
    lassign [points-3d-ref $pts PT_L_EAR_BOT] xb yb zb
    lassign [points-3d-ref $pts PT_L_EAR_OUT] xo yo zo
    set candidates {}
    foreach v [used-vertices [skin-polygons-no-dups $skin]] {
        lassign [skin-vertex $skin $v] x y z
        if {abs($y) >= 0.1 && $x < $xb && $z > $zo && abs($y) <= 1.1 * abs($yb) &&
                hypot($x, $z) <= 0.1} {
            lappend candidates $v [list $x $y $z]
        }
    }
    set bestdist 100
    foreach {v1 p1} $candidates {
        foreach {v2 p2} $candidates {
            if {$v1 >= $v2} {
                continue
            }
            lassign $p2 x2 y2 z2
            if {[v3dist $p1 [list $x2 [expr {-$y2}] $z2]] > 0.01 || [v3dist $p1 $p2] < 0.25} {
                continue
            }
            set dist [v3len [v3comb2 0.5 $p1 0.5 $p2]]
            if {$dist < $bestdist} {
                set bestdist $dist
                set best [list $v1 $v2]
            }
        }
    }
    if {![info exists best]} {
        error "no ear axis vertices found on $skin"
    }
    return $best
}

proc skin-axis-points {skin pts} {
    concat {*}[lmap v [skin-axis-vertices $skin $pts] {skin-vertex $skin $v}]
}

# ---- Authored skin files ---------------------------------------------------

proc skin-brenk-dir {} {
    return $::path(brenk)
}

# NAME.skn in the authoring folder, or the first of NAME0.skn, NAME1.skn, ...
# that does not exist yet.
proc skin-brenk-new-file {skin} {
    set name [skin-name $skin]
    set file [file join [skin-brenk-dir] $name.skn]
    for {set i 0} {[file exists $file]} {incr i} {
        set file [file join [skin-brenk-dir] $name$i.skn]
    }
    return $file
}

# The authoring folder's files NAME*.skn, sorted; the name is matched
# literally, whatever glob characters it holds.
proc skin-brenk-files {skin} {
    set name [string map {\\ \\\\ * \\* ? \\? [ \\[ ] \\] \{ \\\{ \} \\\}} [skin-name $skin]]
    lsort [glob -nocomplain -directory [skin-brenk-dir] -- $name*.skn]
}

# ---- Marker ----------------------------------------------------------------

# A display script drawing a small marker at x y z.
proc skin-render-point {x y z} {
    ::tessarskins::check-numbers "marker position" [list $x $y $z] 3
    return "glPushMatrix\nglTranslated $x $y $z\nglScaled 0.01 0.01 0.01\n::shapes::icosahedron\nglPopMatrix\n"
}
