# geometry: 2-D and 3-D vectors, 2-D lines and quaternions as plain lists
# of numbers. A 2-D vector is {x y}, a 3-D vector {x y z}, a quaternion
# {w x y z}. A 2-D line is the record {p1 p2 d v n c}: its two points, their
# distance, the unit direction, the unit normal and the offset c, so that
# n.p + c is the signed distance of p from the line.

package provide geometry 1.0

namespace eval ::geometry {
    namespace export *
    variable pi [expr {atan2(0, -1)}]
}

# Tcl's double division by zero yields Inf or NaN rather than failing; a
# zero divisor raises the interpreter's own divide-by-zero error instead.
proc ::geometry::nonzero-divisor {x} {
    if {$x == 0} {
        return -code error -errorcode {ARITH DIVZERO {divide by zero}} \
            "divide by zero"
    }
    return $x
}

proc ::geometry::radians {degrees} {
    variable pi
    expr {$degrees * $pi / 180.0}
}

proc ::geometry::degrees {radians} {
    variable pi
    expr {$radians * 180.0 / $pi}
}

# ---------------------------------------------------------------------------
# Constructors
# ---------------------------------------------------------------------------

proc ::geometry::v2make {x y} {list $x $y}
proc ::geometry::v3make {x y z} {list $x $y $z}
proc ::geometry::v4make {x y z w} {list $x $y $z $w}
proc ::geometry::qmake {w x y z} {list $w $x $y $z}

# ---------------------------------------------------------------------------
# 2-D vectors
# ---------------------------------------------------------------------------

proc ::geometry::v2add {u v} {
    lassign $u ux uy
    lassign $v vx vy
    list [expr {$ux + $vx}] [expr {$uy + $vy}]
}

proc ::geometry::v2sub {u v} {
    lassign $u ux uy
    lassign $v vx vy
    list [expr {$ux - $vx}] [expr {$uy - $vy}]
}

# s*u + v
proc ::geometry::v2adds {s u v} {
    lassign $u ux uy
    lassign $v vx vy
    list [expr {$s * $ux + $vx}] [expr {$s * $uy + $vy}]
}

# -s*u + v
proc ::geometry::v2subs {s u v} {
    lassign $u ux uy
    lassign $v vx vy
    list [expr {$vx - $s * $ux}] [expr {$vy - $s * $uy}]
}

proc ::geometry::v2scalar {a u} {
    lassign $u ux uy
    list [expr {$a * $ux}] [expr {$a * $uy}]
}

proc ::geometry::v2dot {u v} {
    lassign $u ux uy
    lassign $v vx vy
    expr {$ux * $vx + $uy * $vy}
}

proc ::geometry::v2len2 {u} {v2dot $u $u}
proc ::geometry::v2len {u} {expr {sqrt([v2len2 $u])}}
proc ::geometry::v2dist {u v} {v2len [v2sub $u $v]}

# su*u + sv*v
proc ::geometry::v2comb2 {su u sv v} {
    lassign $u ux uy
    lassign $v vx vy
    list [expr {$su * $ux + $sv * $vx}] [expr {$su * $uy + $sv * $vy}]
}

# su*u + sv*v + sw*w
proc ::geometry::v2comb3 {su u sv v sw w} {
    lassign $u ux uy
    lassign $v vx vy
    lassign $w wx wy
    list [expr {$su * $ux + $sv * $vx + $sw * $wx}] \
        [expr {$su * $uy + $sv * $vy + $sw * $wy}]
}

proc ::geometry::v2norm {u} {
    lassign $u ux uy
    set len [nonzero-divisor [v2len $u]]
    list [expr {$ux / $len}] [expr {$uy / $len}]
}

proc ::geometry::v2reflect {v} {
    lassign $v vx vy
    list [expr {-$vx}] [expr {-$vy}]
}

# The vector turned a quarter turn anticlockwise.
proc ::geometry::v2perpendicular {v} {
    lassign $v vx vy
    list [expr {-$vy}] $vx
}

# ---------------------------------------------------------------------------
# 3-D vectors
# ---------------------------------------------------------------------------

proc ::geometry::v3add {u v} {
    lassign $u ux uy uz
    lassign $v vx vy vz
    list [expr {$ux + $vx}] [expr {$uy + $vy}] [expr {$uz + $vz}]
}

proc ::geometry::v3sub {u v} {
    lassign $u ux uy uz
    lassign $v vx vy vz
    list [expr {$ux - $vx}] [expr {$uy - $vy}] [expr {$uz - $vz}]
}

# s*u + v
proc ::geometry::v3adds {s u v} {
    lassign $u ux uy uz
    lassign $v vx vy vz
    list [expr {$s * $ux + $vx}] [expr {$s * $uy + $vy}] \
        [expr {$s * $uz + $vz}]
}

proc ::geometry::v3scalar {a u} {
    lassign $u ux uy uz
    list [expr {$a * $ux}] [expr {$a * $uy}] [expr {$a * $uz}]
}

proc ::geometry::v3dot {u v} {
    lassign $u ux uy uz
    lassign $v vx vy vz
    expr {$ux * $vx + $uy * $vy + $uz * $vz}
}

proc ::geometry::v3len2 {u} {v3dot $u $u}
proc ::geometry::v3len {u} {expr {sqrt([v3len2 $u])}}
proc ::geometry::v3dist2 {u v} {v3len2 [v3sub $u $v]}
proc ::geometry::v3dist {u v} {v3len [v3sub $u $v]}

# su*u + sv*v
proc ::geometry::v3comb2 {su u sv v} {
    lassign $u ux uy uz
    lassign $v vx vy vz
    list [expr {$su * $ux + $sv * $vx}] [expr {$su * $uy + $sv * $vy}] \
        [expr {$su * $uz + $sv * $vz}]
}

# su*u + sv*v + sw*w
proc ::geometry::v3comb3 {su u sv v sw w} {
    lassign $u ux uy uz
    lassign $v vx vy vz
    lassign $w wx wy wz
    list [expr {$su * $ux + $sv * $vx + $sw * $wx}] \
        [expr {$su * $uy + $sv * $vy + $sw * $wy}] \
        [expr {$su * $uz + $sv * $vz + $sw * $wz}]
}

proc ::geometry::v3norm {u} {
    lassign $u ux uy uz
    set len [nonzero-divisor [v3len $u]]
    list [expr {$ux / $len}] [expr {$uy / $len}] [expr {$uz / $len}]
}

proc ::geometry::v3cross {u v} {
    lassign $u u0 u1 u2
    lassign $v v0 v1 v2
    list [expr {$u1 * $v2 - $u2 * $v1}] [expr {$u2 * $v0 - $u0 * $v2}] \
        [expr {$u0 * $v1 - $u1 * $v0}]
}

# Normal of the triangle u v w (not normalised): (v - u) x (w - v).
proc ::geometry::v3trinormal {u v w} {
    v3cross [v3sub $v $u] [v3sub $w $v]
}

# ---------------------------------------------------------------------------
# 2-D lines
# ---------------------------------------------------------------------------

# The line record through p1 and p2; equal points have no direction.
proc ::geometry::l2make-from-points {p1 p2} {
    set d [nonzero-divisor [v2dist $p2 $p1]]
    lassign $p2 p2x p2y
    lassign $p1 p1x p1y
    set v [list [expr {($p2x - $p1x) / $d}] [expr {($p2y - $p1y) / $d}]]
    set n [v2perpendicular $v]
    set c [expr {-[v2dot $p1 $n]}]
    list $p1 $p2 $d $v $n $c
}

proc ::geometry::l2-p1 {l} {lindex $l 0}
proc ::geometry::l2-p2 {l} {lindex $l 1}
proc ::geometry::l2-d {l} {lindex $l 2}
proc ::geometry::l2-v {l} {lindex $l 3}
proc ::geometry::l2-n {l} {lindex $l 4}
proc ::geometry::l2-c {l} {lindex $l 5}

# The foot of p on the line.
proc ::geometry::l2-point-projected {l p} {
    set n [l2-n $l]
    v2subs [expr {[v2dot $n $p] + [l2-c $l]}] $n $p
}

# Where the foot of p lies along the line: 0 at p1, 1 at p2.
proc ::geometry::l2-point-parameter {l p} {
    expr {[v2dot [v2sub $p [l2-p1 $l]] [l2-v $l]] / [l2-d $l]}
}

proc ::geometry::l2-point-distance {l p} {
    v2dist $p [l2-point-projected $l $p]
}

# ---------------------------------------------------------------------------
# Quaternions {w x y z}
# ---------------------------------------------------------------------------

# The rotation angle of a unit quaternion, in radians.
proc ::geometry::qangle {q} {
    lassign $q w x y z
    expr {2.0 * atan2(sqrt($x * $x + $y * $y + $z * $z), $w)}
}

# The unit rotation axis; the identity rotation has none and gives {0 0 0}.
proc ::geometry::qaxis {q} {
    lassign $q w x y z
    set len [expr {sqrt($x * $x + $y * $y + $z * $z)}]
    if {$len == 0} {
        set len 1.0
    }
    list [expr {$x / $len}] [expr {$y / $len}] [expr {$z / $len}]
}

proc ::geometry::qangleaxis {q} {
    linsert [qaxis $q] 0 [qangle $q]
}

proc ::geometry::qconj {q} {
    lassign $q w x y z
    list $w [expr {-$x}] [expr {-$y}] [expr {-$z}]
}

# The Hamilton product q*r.
proc ::geometry::qmult {q r} {
    lassign $q qw qx qy qz
    lassign $r rw rx ry rz
    list [expr {$qw * $rw - $qx * $rx - $qy * $ry - $qz * $rz}] \
        [expr {$rw * $qx + $rx * $qw - $ry * $qz + $rz * $qy}] \
        [expr {$rw * $qy + $rx * $qz + $ry * $qw - $rz * $qx}] \
        [expr {$rw * $qz - $rx * $qy + $ry * $qx + $rz * $qw}]
}

# v rotated by q: q*(0,v)*conj(q); the last three elements are the result.
proc ::geometry::qrotatev {q v} {
    qmult [qmult $q [linsert $v 0 0]] [qconj $q]
}

# v rotated by the inverse of q: conj(q)*(0,v)*q.
proc ::geometry::qcrotatev {q v} {
    qmult [qmult [qconj $q] [linsert $v 0 0]] $q
}
