# image: helpers over Tk photo images and the extension's compositing
# commands (img_alpha_blend, img_minimum, img_maximum, img_blend3). The
# arguments are photo image names. Colours are compared as photo data
# gives them, "#rrggbb" per pixel; alpha plays no part.

package provide image 0.1

# True when every colour in the rows of photo data is colour.
proc image-data-all {data colour} {
    foreach row $data {
        if {[lsearch -exact -not $row $colour] >= 0} {
            return 0
        }
    }
    return 1
}

# 1 when both images have the same size and the same pixels, else 0.
proc image-equal {i1 i2} {
    if {[image width $i1] != [image width $i2]
            || [image height $i1] != [image height $i2]} {
        return 0
    }
    expr {[$i1 data] eq [$i2 data]}
}

# 1 when every pixel is white: an alpha image that is fully opaque.
proc image-opaque {i1} {
    image-data-all [$i1 data] #ffffff
}

# 1 when every pixel of [x1, x2) x [y1, y2) is black.
proc image-all-black {img x1 y1 x2 y2} {
    if {$x2 <= $x1 || $y2 <= $y1} {
        return 1
    }
    image-data-all [$img data -from $x1 $y1 $x2 $y2] #000000
}

# {x1 y1 x2 y2}, the smallest box (x2 and y2 exclusive) that holds every
# pixel that is not black; {w h w h} for an all-black image.
proc image-bound {img} {
    set w [image width $img]
    set h [image height $img]
    set rows [$img data]
    set y1 0
    while {$y1 < $h && [image-data-all [list [lindex $rows $y1]] #000000]} {
        incr y1
    }
    set y2 $h
    while {$y2 > $y1 && [image-data-all [list [lindex $rows $y2-1]] #000000]} {
        incr y2 -1
    }
    set band [lrange $rows $y1 $y2-1]
    set x1 0
    while {$x1 < $w && [image-column-black $band $x1]} {
        incr x1
    }
    set x2 $w
    while {$x2 > $x1 && [image-column-black $band [expr {$x2 - 1}]]} {
        incr x2 -1
    }
    list $x1 $y1 $x2 $y2
}

proc image-column-black {rows x} {
    foreach row $rows {
        if {[lindex $row $x] ne "#000000"} {
            return 0
        }
    }
    return 1
}

# Places srcimg with its top-left corner at (x, y) in dstimg, clipped to
# dstimg. Without alpha the clipped rectangle is copied; with an alpha
# image (the size of srcimg) it is blended through it.
proc image-overlay {dstimg srcimg x y {alpha ""}} {
    foreach value [list $x $y] {
        if {![string is entier -strict $value]} {
            error "expected integer but got \"$value\""
        }
    }
    set dw [image width $dstimg]
    set dh [image height $dstimg]
    set sx1 0
    set sy1 0
    set sx2 [image width $srcimg]
    set sy2 [image height $srcimg]
    set dx1 $x
    set dy1 $y
    set dx2 [expr {$x + $sx2}]
    set dy2 [expr {$y + $sy2}]
    if {$dx1 < 0} {
        set sx1 [expr {$sx1 - $dx1}]
        set dx1 0
    }
    if {$dy1 < 0} {
        set sy1 [expr {$sy1 - $dy1}]
        set dy1 0
    }
    if {$dx2 > $dw} {
        set sx2 [expr {$sx2 - ($dx2 - $dw)}]
        set dx2 $dw
    }
    if {$dy2 > $dh} {
        set sy2 [expr {$sy2 - ($dy2 - $dh)}]
        set dy2 $dh
    }
    # Nothing of the source falls inside the destination.
    if {$dx2 <= $dx1 || $dy2 <= $dy1} {
        return
    }
    if {$alpha eq ""} {
        $dstimg copy $srcimg -from $sx1 $sy1 $sx2 $sy2 -to $dx1 $dy1
    } else {
        img_alpha_blend $dstimg $srcimg $alpha $dx1 $dy1 $sx1 $sy1 \
            [expr {$dx2 - $dx1}] [expr {$dy2 - $dy1}]
    }
    return
}

# img_minimum and img_maximum fail with no message on images of different
# sizes; these helpers say why.
proc image-check-same-size {args} {
    set first [lindex $args 0]
    set size [list [image width $first] [image height $first]]
    foreach img [lrange $args 1 end] {
        if {[list [image width $img] [image height $img]] ne $size} {
            error "images must be same size: \"$first\" is\
                [join $size x], \"$img\" is\
                [image width $img]x[image height $img]"
        }
    }
}

proc image-accumulate-minimum {dst src} {
    image-check-same-size $dst $src
    img_minimum $dst $src
}

proc image-accumulate-maximum {dst src} {
    image-check-same-size $dst $src
    img_maximum $dst $src
}

# result becomes the per-channel accumulation of i1, i2 and i3 by
# command (img_minimum or img_maximum) and takes their size, whatever size
# it had.
proc image-accumulate3 {command result i1 i2 i3} {
    image-check-same-size $i1 $i2 $i3
    $result configure -width 0 -height 0
    $result copy $i1 -shrink
    $command $result $i2
    $command $result $i3
}

# The per-channel minimum and maximum of three images; the weights are
# ignored.
proc image-minimum3 {min wt1 i1 wt2 i2 wt3 i3} {
    image-accumulate3 img_minimum $min $i1 $i2 $i3
}

proc image-maximum3 {max wt1 i1 wt2 i2 wt3 i3} {
    image-accumulate3 img_maximum $max $i1 $i2 $i3
}

# Blends src into the whole of dst through alpha.
proc image-alpha-blend {dst src alpha} {
    img_alpha_blend $dst $src $alpha 0 0 0 0 \
        [image width $dst] [image height $dst]
}

proc image-blend3 {dst wt1 src1 wt2 src2 wt3 src3} {
    img_blend3 $dst $wt1 $src1 $wt2 $src2 $wt3 $src3
}
