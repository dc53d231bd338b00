# A synthetic head mesh in the game's mirrored layout, for tests of the skin
# scripts. The left half (y >= 0) is a grid of 20 rows by 20 columns on an
# ellipsoid: column 0 is the front centre line (y = 0, texture u = 0.5),
# column 19 the back centre line (y = 0, texture u = 0). Columns 0-14 are the
# face, vertices 0..299 (row * 15 + column); columns 15-19 are the back of
# the head, vertices 600..699 (600 + row * 5 + column - 15). Every vertex off
# the centre line has its mirror (y negated, u = 1 - u) at v + 300 or v + 100;
# the partners of the centre-line vertices are unused slots that hold filler
# vertices. Axes: x up (rows), y across, z out of the face. 800 vertices,
# 1444 triangles, wound outwards.
#
#   synthetic-head ?name?              dict of the file's parts: name x segs
#                                      pols defs texs jnts vers (vertex lines
#                                      of six numbers)
#   synthetic-head-text ?name?         the .skn text of that mesh
#   synthetic-head-write path ?name?   writes the .skn file, returns path
#   synthetic-head-vertex row column   vertex index of a left-half grid point
#   synthetic-head-partner v           the mirror slot of a left-half vertex

namespace eval ::synthetic-head {
    variable rows 20
    variable columns 20
    variable face-columns 15
}

proc synthetic-head-vertex {row column} {
    if {$column < ${::synthetic-head::face-columns}} {
        return [expr {$row * ${::synthetic-head::face-columns} + $column}]
    }
    return [expr {600 + $row * 5 + $column - ${::synthetic-head::face-columns}}]
}

proc synthetic-head-partner {v} {
    expr {$v < 300 ? $v + 300 : $v + 100}
}

# Position, outward normal and texture of the left-half grid point.
proc synthetic-head::grid-point {row column} {
    variable rows
    variable columns
    set pi [expr {atan2(0, -1)}]
    set latitude [expr {$pi * (0.1 + 0.8 * $row / ($rows - 1.0))}]
    set longitude [expr {$pi * $column / ($columns - 1.0)}]
    set ring [expr {sin($latitude)}]
    set x [expr {0.25 - 0.35 * cos($latitude)}]
    set y [expr {0.27 * $ring * sin($longitude)}]
    set z [expr {0.3 * $ring * cos($longitude)}]
    if {$column == 0 || $column == $columns - 1} {
        set y 0.0
    }
    # The ellipsoid's gradient, normalised.
    set nx [expr {($x - 0.25) / (0.35 * 0.35)}]
    set ny [expr {$y / (0.27 * 0.27)}]
    set nz [expr {$z / (0.3 * 0.3)}]
    set length [expr {sqrt($nx * $nx + $ny * $ny + $nz * $nz)}]
    set u [expr {0.5 - 0.5 * $column / ($columns - 1.0)}]
    set v [expr {double($row) / ($rows - 1)}]
    list $x $y $z [expr {$nx / $length}] [expr {$ny / $length}] [expr {$nz / $length}] $u $v
}

proc synthetic-head {{name synthetic-head}} {
    set rows ${::synthetic-head::rows}
    set columns ${::synthetic-head::columns}
    set vers [lrepeat 800 {0 0 0 0 0 1}]
    set texs [lrepeat 800 {0 0}]
    set fmt {%.6f %.6f %.6f %.6f %.6f %.6f}
    for {set row 0} {$row < $rows} {incr row} {
        for {set column 0} {$column < $columns} {incr column} {
            lassign [synthetic-head::grid-point $row $column] x y z nx ny nz u v
            set left [synthetic-head-vertex $row $column]
            lset vers $left [format $fmt $x $y $z $nx $ny $nz]
            lset texs $left [format {%.6f %.6f} $u $v]
            if {$column != 0 && $column != $columns - 1} {
                set right [synthetic-head-partner $left]
                lset vers $right [format $fmt $x [expr {-$y}] $z $nx [expr {-$ny}] $nz]
                lset texs $right [format {%.6f %.6f} [expr {1.0 - $u}] $v]
            }
        }
    }
    set pols {}
    for {set row 0} {$row < $rows - 1} {incr row} {
        for {set column 0} {$column < $columns - 1} {incr column} {
            set a [synthetic-head-vertex $row $column]
            set b [synthetic-head-vertex $row [expr {$column + 1}]]
            set c [synthetic-head-vertex [expr {$row + 1}] [expr {$column + 1}]]
            set d [synthetic-head-vertex [expr {$row + 1}] $column]
            foreach triangle [list [list $a $c $b] [list $a $d $c]] {
                lappend pols [join $triangle]
                # The mirror image, wound the other way; centre-line
                # vertices are shared by both halves.
                set mirrored {}
                foreach w [lreverse $triangle] {
                    set onCentre [expr {
                        ($w < 300 && $w % ${::synthetic-head::face-columns} == 0) ||
                        ($w >= 600 && ($w - 600) % 5 == 4)}]
                    lappend mirrored [expr {$onCentre ? $w : [synthetic-head-partner $w]}]
                }
                lappend pols [join $mirrored]
            }
        }
    }
    dict create name $name x "0" segs [list "head 0 0"] pols $pols \
        defs [list "0 head [llength $texs] 0 0"] texs $texs \
        jnts [list "neck 0 0 0"] vers $vers
}

proc synthetic-head-text {{name synthetic-head}} {
    set head [synthetic-head $name]
    set lines [list [dict get $head name] [dict get $head x]]
    foreach section {segs pols defs texs jnts vers} {
        lappend lines [llength [dict get $head $section]] {*}[dict get $head $section]
    }
    return "[join $lines \n]\n"
}

proc synthetic-head-write {path {name synthetic-head}} {
    set f [open $path w]
    try {
        puts -nonewline $f [synthetic-head-text $name]
    } finally {
        close $f
    }
    return $path
}
