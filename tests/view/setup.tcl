# Common set-up of the 3-D view widget's Tcl tests: tcltest, Tk, and the
# built package loaded from the program folder named by QUORVEL_DIR. Each
# test file sources this first and ends with `finish`.
package require tcltest
namespace import ::tcltest::*
package require Tk
wm withdraw .
load [file join $env(QUORVEL_DIR) frustum[info sharedlibextension]] Frustum

source [file join [file dirname [info script]] .. support finish.tcl]

# Packed arrays as the face scripts make them: native 4-byte floats and
# 4-byte unsigned ints.
proc floats {args} {binary format f* [concat {*}$args]}
proc ints {args} {binary format n* [concat {*}$args]}

# The options both of the application's views are created with.
set appOptions {-rotate {90 0 0 1} -translate {-0.2 0 0} -halfedge 0.4
    -rgba true -double true -depth true -privatecmap false}

# The application's lighting set-up, run right after creating a view.
proc app-lighting {} {
    foreach light {GL_LIGHT0 GL_LIGHT1 GL_LIGHT2} \
            position {{50.0 50.0 50.0 0.0} {50.0 -50.0 50.0 0.0} {-50.0 50.0 50.0 0.0}} {
        glLightfv $light GL_POSITION $position
        glLightfv $light GL_AMBIENT {1.0 1.0 1.0}
        glEnable $light
    }
    glEnable GL_CULL_FACE
    glEnable GL_LIGHTING
    glEnable GL_DEPTH_TEST
}

# The current frame of the widget drawn last, in a new photo of its size.
proc frame-of {view} {
    $view render
    set photo [image create photo -width [winfo reqwidth $view] \
        -height [winfo reqheight $view]]
    gleReadImage 0 0 $photo
    return $photo
}

# A photo of one colour.
proc solid-photo {width height rgb} {
    set photo [image create photo -width $width -height $height]
    $photo put [format #%02x%02x%02x {*}$rgb] -to 0 0 $width $height
    return $photo
}

# A photo from rows of {r g b} pixels.
proc photo-of {rows} {
    set photo [image create photo]
    set data {}
    foreach row $rows {
        set line {}
        foreach pixel $row {lappend line [format #%02x%02x%02x {*}$pixel]}
        lappend data $line
    }
    $photo put $data
    return $photo
}

# How many pixels of a photo are exactly {r g b}.
proc count-pixels {photo rgb} {
    set count 0
    for {set y 0} {$y < [image height $photo]} {incr y} {
        for {set x 0} {$x < [image width $photo]} {incr x} {
            if {[$photo get $x $y] eq $rgb} {incr count}
        }
    }
    return $count
}

# The unit sphere as packed arrays for the gle commands, poles on the y
# axis and longitude 0 facing +z; triangles wind counter-clockwise seen
# from outside. Returns a dict: vertices, normals, texcoords, indices,
# count (of indices).
proc sphere-arrays {slices stacks} {
    set pi [expr {acos(-1)}]
    set points {}
    set texcoords {}
    for {set i 0} {$i <= $stacks} {incr i} {
        set phi [expr {-$pi / 2 + $pi * $i / $stacks}]
        for {set j 0} {$j <= $slices} {incr j} {
            set lon [expr {2 * $pi * $j / $slices}]
            lappend points [expr {cos($phi) * sin($lon)}] [expr {sin($phi)}] \
                [expr {cos($phi) * cos($lon)}]
            lappend texcoords [expr {double($j) / $slices}] [expr {double($i) / $stacks}]
        }
    }
    set indices {}
    set row [expr {$slices + 1}]
    for {set i 0} {$i < $stacks} {incr i} {
        for {set j 0} {$j < $slices} {incr j} {
            set a [expr {$i * $row + $j}]
            set b [expr {$a + 1}]
            set c [expr {$b + $row}]
            set d [expr {$a + $row}]
            lappend indices $a $b $c $a $c $d
        }
    }
    return [dict create vertices [floats $points] normals [floats $points] \
        texcoords [floats $texcoords] indices [ints $indices] count [llength $indices]]
}

# A display script drawing packed arrays (as the face scripts' draw
# script does), with the arrays read from the global array named.
proc arrays-script {arrayName} {
    return [string map [list NAME $arrayName] {
        upvar #0 NAME d
        glEnableClientState GL_VERTEX_ARRAY
        glEnableClientState GL_NORMAL_ARRAY
        glEnableClientState GL_TEXTURE_COORD_ARRAY
        gleVertexPointer 3 GL_FLOAT 0 $d(vertices)
        gleNormalPointer GL_FLOAT 0 $d(normals)
        gleTexCoordPointer 2 GL_FLOAT 0 $d(texcoords)
        gleDrawElements GL_TRIANGLES $d(count) GL_UNSIGNED_INT $d(indices)
        glDisableClientState GL_VERTEX_ARRAY
        glDisableClientState GL_NORMAL_ARRAY
        glDisableClientState GL_TEXTURE_COORD_ARRAY
    }]
}

# A display script drawing the square from (x0, y0) to (x1, y1) at depth z
# in one flat colour, lighting and texturing off, counter-clockwise.
proc square-script {x0 y0 x1 y1 z rgb} {
    return [subst {
        glDisable GL_LIGHTING
        glDisable GL_TEXTURE_2D
        glColor3f $rgb
        glBegin GL_TRIANGLES
        glVertex3d $x0 $y0 $z; glVertex3d $x1 $y0 $z; glVertex3d $x1 $y1 $z
        glVertex3d $x0 $y0 $z; glVertex3d $x1 $y1 $z; glVertex3d $x0 $y1 $z
        glEnd
    }]
}
