# vertices: fitting one list of vertices to another. The main script
# sources this before ge.tcl, so ::ge:: is only called at run time.

package provide vertices 0.1

# The per-axis least-squares fit x2 ~ sx*x1 + tx (likewise y and z) over the
# vertices {x y z} of ver1 and ver2, paired by position. The result is
# {sx sy sz}, or {sx tx sy ty sz tz} when all is true. Vertices that are all
# equal on one axis leave that axis's scale undetermined: divide by zero.
proc vertices-fit {ver1 ver2 {all 0}} {
    if {[llength $ver1] != [llength $ver2]} {
        error "vertex lists differ in length:\
            [llength $ver1] and [llength $ver2]"
    }
    if {![string is boolean -strict $all]} {
        error "expected boolean value but got \"$all\""
    }
    set n 0
    foreach axis {x y z} {
        set sum1($axis) 0.0
        set sum11($axis) 0.0
        set sum2($axis) 0.0
        set sum12($axis) 0.0
    }
    foreach p1 $ver1 p2 $ver2 {
        foreach p [list $p1 $p2] {
            if {![vertices-is-vertex $p]} {
                error "expected a vertex {x y z} but got \"$p\""
            }
        }
        foreach axis {x y z} c1 $p1 c2 $p2 {
            set sum1($axis) [expr {$sum1($axis) + $c1}]
            set sum11($axis) [expr {$sum11($axis) + $c1 * $c1}]
            set sum2($axis) [expr {$sum2($axis) + $c2}]
            set sum12($axis) [expr {$sum12($axis) + $c1 * $c2}]
        }
        incr n
    }
    # Block-diagonal normal equations, unknowns (tx sx ty sy tz sz).
    set a {}
    set b {}
    foreach axis {x y z} block {0 2 4} {
        set row0 [lrepeat 6 0.0]
        set row1 [lrepeat 6 0.0]
        lset row0 $block $n
        lset row0 [expr {$block + 1}] $sum1($axis)
        lset row1 $block $sum1($axis)
        lset row1 [expr {$block + 1}] $sum11($axis)
        lappend a $row0 $row1
        lappend b $sum2($axis) $sum12($axis)
    }
    lassign [::ge::solve [::ge::factor 6 $a] $b] tx sx ty sy tz sz
    if {$all} {
        return [list $sx $tx $sy $ty $sz $tz]
    }
    list $sx $sy $sz
}

# True when p is a list of three numbers.
proc vertices-is-vertex {p} {
    if {[catch {llength $p} length] || $length != 3} {
        return 0
    }
    foreach c $p {
        if {![string is double -strict $c]} {
            return 0
        }
    }
    return 1
}
