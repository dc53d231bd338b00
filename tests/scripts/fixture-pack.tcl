# A small face pack for the tests of the breeding and rendering scripts,
# written into a folder by fixture-pack-write. It is built on the synthetic
# head (synthetic-head.tcl, 800 vertices in the game's mirrored layout):
#
#   C000NN.skn            the base skin: the synthetic head as it is
#   C301FAproundish.bin   head records of every used vertex
#   C302MApnarrow.bin     the same head, narrower and with a longer face
#   C045MCwshort.bin      a wig over the top rows of the face and the back,
#                         its lowest row in each column a border vertex
#   C046FAwlong.bin       a fuller wig reaching lower, with two overlays
#   face-*.bmp, hair-*.bmp, over-*.bmp and *-alpha.bmp, all 128 by 128
#   face-pack-data.tcl    the data file, with the seam table of the back
#                         centre line (u = 0), whose twins are the free
#                         mirror slots
#
# Head and wig files are records of nine little-endian floats: index, x y z,
# normal, u v; a wig's border vertices have negated indices.
#
#   fixture-pack-write dir ?extra?   writes the pack, extra (script text)
#                                    appended to the data file; returns the
#                                    data file's path
#   fixture-head-records            dict: vertex index to {x y z nx ny nz u v}
#                                    of the base head, used vertices only
#   fixture-seam-table              the seam table: v {twin triangle ...} ...
#   fixture-record-bytes records    the nine-float records of a dict of
#                                    index to eight values (negative index
#                                    for a border vertex)

source [file join [file dirname [info script]] synthetic-head.tcl]

namespace eval ::fixture-pack {
    # The wig rows: a face column's wig starts at this row, a back column's
    # three rows lower; the first row of each column is the border.
    variable wig-rows {short 15 long 12}
}

# The base head's used vertices: index to eight numbers.
proc fixture-head-records {} {
    set head [synthetic-head C000NN]
    set used [lsort -integer -unique [concat {*}[dict get $head pols]]]
    set records [dict create]
    foreach v $used {
        dict set records $v [concat [lindex [dict get $head vers] $v] \
            [lindex [dict get $head texs] $v]]
    }
    return $records
}

# Seam table of the base skin: each used vertex with u = 0 whose mirror slot
# is free, its twin (the slot) and the triangles that use it and reach the
# texture's right half (a vertex with u > 0.5).
proc fixture-seam-table {} {
    set head [synthetic-head C000NN]
    set pols [dict get $head pols]
    set texs [dict get $head texs]
    set used [lsort -integer -unique [concat {*}$pols]]
    set table {}
    foreach v $used {
        set twin [synthetic-head-partner $v]
        if {$v >= 300 && $v < 600 || $v >= 700 || $twin in $used
                || [lindex $texs $v 0] != 0} {
            continue
        }
        set entry [list $twin]
        set t 0
        foreach p $pols {
            if {$v in $p} {
                foreach w $p {
                    if {[lindex $texs $w 0] > 0.5} {
                        lappend entry $t
                        break
                    }
                }
            }
            incr t
        }
        lappend table $v $entry
    }
    return $table
}

proc fixture-record-bytes {records} {
    set floats {}
    dict for {v values} $records {
        lappend floats $v {*}$values
    }
    binary format f* $floats
}

# The head records moved by a per-axis scale about the head's centre
# (0.25, 0, 0); the normals and texture coordinates stay.
proc fixture-pack::scaled {records sx sy sz} {
    dict map {v values} $records {
        lassign $values x y z
        lreplace $values 0 2 [expr {0.25 + $sx * ($x - 0.25)}] [expr {$sy * $y}] \
            [expr {$sz * $z}]
    }
}

# The wig records of one wig: the head's vertices from the wig's rows on,
# written at 1.1 times the head's size (so the merge's fit has to scale them
# back), the rows above the border a further 5 per cent out for the hair's
# volume. Border vertices get negated indices.
proc fixture-pack::wig {records kind} {
    variable wig-rows
    set first [dict get ${wig-rows} $kind]
    set wig [dict create]
    for {set row 0} {$row < ${::synthetic-head::rows}} {incr row} {
        for {set column 0} {$column < ${::synthetic-head::columns}} {incr column} {
            set start [expr {$column < ${::synthetic-head::face-columns} ? $first : $first - 3}]
            if {$row < $start} {
                continue
            }
            set left [synthetic-head-vertex $row $column]
            set vertices [list $left]
            set onCentre [expr {$column == 0 || $column == ${::synthetic-head::columns} - 1}]
            if {!$onCentre} {
                lappend vertices [synthetic-head-partner $left]
            }
            foreach v $vertices {
                lassign [dict get $records $v] x y z nx ny nz u tv
                set out [expr {$row == $start ? 1.1 : 1.155}]
                set values [list [expr {0.25 + $out * ($x - 0.25)}] [expr {$out * $y}] \
                    [expr {$out * $z}] $nx $ny $nz $u $tv]
                dict set wig [expr {$row == $start ? -$v : $v}] $values
            }
        }
    }
    return $wig
}

# A 128 by 128 photo of one colour with rectangles {colour x1 y1 x2 y2} on
# it, written as a BMP file into dir.
proc fixture-pack::picture {dir name background rectangles} {
    set photo [image create photo -width 128 -height 128]
    try {
        $photo put $background -to 0 0 128 128
        foreach {colour x1 y1 x2 y2} $rectangles {
            $photo put $colour -to $x1 $y1 $x2 $y2
        }
        $photo write [file join $dir $name] -format bmp
    } finally {
        image delete $photo
    }
}

proc fixture-pack-write {dir {extra ""}} {
    file mkdir $dir
    synthetic-head-write [file join $dir C000NN.skn] C000NN
    set head [fixture-head-records]
    set files [dict create \
        C301FAproundish.bin $head \
        C302MApnarrow.bin [fixture-pack::scaled $head 1.08 0.9 1.0] \
        C045MCwshort.bin [fixture-pack::wig $head short] \
        C046FAwlong.bin [fixture-pack::wig $head long]]
    dict for {name records} $files {
        set f [open [file join $dir $name] wb]
        puts -nonewline $f [fixture-record-bytes $records]
        close $f
    }
    # Texture rows run from the chin (row 0) to the crown (row 127); the
    # face is the middle of the texture, the back of the head its sides.
    fixture-pack::picture $dir face-pale.bmp #e8c0a0 {#3060a0 52 70 60 76 #3060a0 68 70 76 76
        #b04040 56 40 72 46}
    fixture-pack::picture $dir face-dark.bmp #805030 {#202020 52 70 60 76 #202020 68 70 76 76
        #602020 56 40 72 46}
    fixture-pack::picture $dir hair-brown.bmp #603010 {#402008 0 100 128 104}
    fixture-pack::picture $dir hair-blond.bmp #e0c060 {#c0a040 0 100 128 104}
    fixture-pack::picture $dir hair-alpha.bmp #000000 {#ffffff 0 96 128 128}
    fixture-pack::picture $dir over-band.bmp #c02020 {}
    fixture-pack::picture $dir over-band-alpha.bmp #000000 {#ffffff 0 92 128 96}
    fixture-pack::picture $dir over-clip.bmp #20c020 {}
    fixture-pack::picture $dir over-clip-alpha.bmp #000000 {#ffffff 20 100 30 110}
    set data [file join $dir face-pack-data.tcl]
    set f [open $data w]
    puts $f [string map [list @REWRITES@ [list [fixture-seam-table]]] {
        set facepack(heads) {roundish narrow}
        set facepack(roundish.head) C301FAproundish.bin
        set facepack(roundish.scale) 1.0
        set facepack(narrow.head) C302MApnarrow.bin
        set facepack(narrow.scale) 0.95
        set facepack(wigs) {short long}
        set facepack(short.wig) C045MCwshort.bin
        set facepack(short.scale) 1.0
        set facepack(short.wigs) {hair-brown.bmp hair-alpha.bmp hair-blond.bmp hair-alpha.bmp}
        set facepack(short.sim) {long 0.5}
        set facepack(long.wig) C046FAwlong.bin
        set facepack(long.scale) 1.0
        set facepack(long.wigs) {hair-blond.bmp hair-alpha.bmp}
        set facepack(long.overs) {over-band.bmp over-band-alpha.bmp over-clip.bmp over-clip-alpha.bmp}
        set facepack(faces) {face-pale.bmp face-dark.bmp}
        set facepack(rewrites) @REWRITES@
    }]
    puts $f $extra
    close $f
    return $data
}
