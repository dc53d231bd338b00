# ge: Gaussian elimination. ::ge::factor makes the LU factorisation with
# partial pivoting of an n by n matrix (a list of n rows of n numbers) and
# ::ge::solve solves a.x = b with it, in the column-oriented scheme of the
# classic LINPACK factor/solve pair. A factorisation is {n a ipvt}: the
# size, the matrix overwritten with U in its upper triangle and the negated
# multipliers below the diagonal, and the pivot row of each column.

package require geometry 1.0
package provide ge 1.0

namespace eval ::ge {
    namespace export factor solve
    # A zero pivot (a singular matrix) raises the divide-by-zero error.
    namespace import ::geometry::nonzero-divisor
}

proc ::ge::factor {n a} {
    if {![string is integer -strict $n] || $n < 0} {
        error "expected a non-negative integer size but got \"$n\""
    }
    if {![square-matrix $n $a]} {
        error "expected a matrix of $n rows of $n numbers"
    }
    set ipvt {}
    for {set k 0} {$k < $n - 1} {incr k} {
        # The pivot row: the largest magnitude in column k, the first wins.
        set l $k
        set largest [expr {abs([lindex $a $k $k])}]
        for {set j [expr {$k + 1}]} {$j < $n} {incr j} {
            set magnitude [expr {abs([lindex $a $j $k])}]
            if {$magnitude > $largest} {
                set l $j
                set largest $magnitude
            }
        }
        lappend ipvt $l
        set pivot [lindex $a $l $k]
        if {$l != $k} {
            lset a $l $k [lindex $a $k $k]
            lset a $k $k $pivot
        }
        set pivot [nonzero-divisor $pivot]
        for {set i [expr {$k + 1}]} {$i < $n} {incr i} {
            lset a $i $k [expr {double([lindex $a $i $k]) / -$pivot}]
        }
        if {$l != $k} {
            for {set j [expr {$k + 1}]} {$j < $n} {incr j} {
                set t [lindex $a $l $j]
                lset a $l $j [lindex $a $k $j]
                lset a $k $j $t
            }
        }
        for {set j [expr {$k + 1}]} {$j < $n} {incr j} {
            set akj [lindex $a $k $j]
            for {set i [expr {$k + 1}]} {$i < $n} {incr i} {
                lset a $i $j [expr {[lindex $a $i $j] + $akj * [lindex $a $i $k]}]
            }
        }
    }
    lappend ipvt [expr {$n - 1}]
    list $n $a $ipvt
}

# The solution x of a.x = b, as a list, for a factorisation of a.
proc ::ge::solve {factorisation b} {
    if {[llength $factorisation] != 3} {
        error "expected a factorisation {n a ipvt} from ::ge::factor"
    }
    lassign $factorisation n a ipvt
    if {[llength $b] != $n || ![all-numbers $b]} {
        error "expected a right side of $n numbers"
    }
    for {set k 0} {$k < $n - 1} {incr k} {
        set l [lindex $ipvt $k]
        if {$l != $k} {
            set t [lindex $b $l]
            lset b $l [lindex $b $k]
            lset b $k $t
        }
        set bk [lindex $b $k]
        for {set i [expr {$k + 1}]} {$i < $n} {incr i} {
            lset b $i [expr {[lindex $b $i] + $bk * [lindex $a $i $k]}]
        }
    }
    for {set k [expr {$n - 1}]} {$k >= 0} {incr k -1} {
        set bk [expr {double([lindex $b $k]) / [nonzero-divisor [lindex $a $k $k]]}]
        lset b $k $bk
        for {set i 0} {$i < $k} {incr i} {
            lset b $i [expr {[lindex $b $i] - [lindex $a $i $k] * $bk}]
        }
    }
    return $b
}

proc ::ge::all-numbers {list} {
    foreach x $list {
        if {![string is double -strict $x]} {
            return 0
        }
    }
    return 1
}

proc ::ge::square-matrix {n a} {
    if {[catch {llength $a} rows] || $rows != $n} {
        return 0
    }
    foreach row $a {
        if {[catch {llength $row} columns] || $columns != $n
                || ![all-numbers $row]} {
            return 0
        }
    }
    return 1
}
