# The breeding and rendering benchmarks' side in script: the face scripts
# sourced from the source tree, the view package, the fixture face pack of
# the tests written into a temporary folder, and one procedure per case.
# The C++ side (face_bench.cpp) times the procedures; each case undoes what
# it made outside the timed part, so the interpreter's state holds steady.

load [file join [file dirname [lindex [lsearch -inline -index 1 [info loaded] Velk] 0]] \
    frustum[info sharedlibextension]] Frustum
foreach script {
    libface/libgeometry.tcl libface/tessarskins.tcl libface/deform.tcl
    libface/image.tcl libface/bytes.tcl libface/file.tcl
    libface/vertices.tcl libface/ge.tcl
    lib/facepack.tcl lib/render.tcl lib/random.tcl
} {
    source [file join $faceBench(scripts) $script]
}
source [file join $faceBench(tests) fixture-pack.tcl]

set faceBench(pack) [file join [file normalize /tmp] quorvel-face-bench-[pid]]
::facepack::load [fixture-pack-write $faceBench(pack)]

# The state of a session two picks in, so that new faces are drawn along
# the direction of the last move, as in most of a session.
array set top {stackp 0 crossover 70}
set top(11-face) [face-random top]
set top(stack-0-11-face) $top(11-face)
set top(stackp) 1
set top(stack-1-11-face) [face-perturb top 00 both evolve $top(11-face)]
set top(stackp) 2
set top(11-face) [face-perturb top 00 both evolve $top(stack-1-11-face)]
set top(stack-2-11-face) $top(11-face)

::render::make-view .grid 128 128
foreach cell {00 01 02 10 11 12 20 21 22} {
    set faceBench($cell-image) [image create photo -width 128 -height 128]
}
set faceBench(photo) [image create photo -width 128 -height 128]

# Every head and wig merged once and held, as a session holds them.
set faceBench(held) {}
foreach head [::facepack::heads] {
    foreach wig [::facepack::wigs] {
        set face [dict replace $top(11-face) base-head $head base-wig $wig]
        face-render face
        lappend faceBench(held) $face
    }
}

proc bench-random {} {
    face-tabu top [face-random top]
}

proc bench-perturb {} {
    face-tabu top [face-perturb top 00 both evolve $::top(11-face)]
}

# An uncached merge of the first head with the first wig.
proc bench-merge {} {
    set ::faceBench(merged) [::render::head-wig-merge \
        [::facepack::head-skin [lindex [::facepack::heads] 0]] [::facepack::wig-skin plain]]
}
proc bench-merge-undo {} {
    ::render::free-skin $::faceBench(merged)
}

# The merge above needs a wig whose name makes no cached id.
set faceBench(plain) [file join $faceBench(pack) plainwig.bin]
file copy -force [::facepack::wig-skin [lindex [::facepack::wigs] 0]] $faceBench(plain)
set ::facepack::facepack(plain.wig) plainwig.bin

# One face rendered and read back into a photo, its merge cached.
proc bench-render {} {
    set ::faceBench(face) $::top(11-face)
    ::render::capture .grid [face-render ::faceBench(face)] $::faceBench(photo)
}
proc bench-render-undo {} {
    face-delete $::faceBench(face)
}

# The steps of a render: deformation with new normals, texture composition,
# drawing and reading back, on one rendered face.
set faceBench(steps) $top(11-face)
face-render faceBench(steps)
proc bench-step-copy {} {
    skin-copy bench-copy bench-copy [dict get $::faceBench(steps) base-skin]
}
proc bench-step-deform {} {
    ::render::deform-skin $::faceBench(steps)
    ::tessarskins::new-normals [dict get $::faceBench(steps) skin]
}
proc bench-step-texture {} {
    ::render::compose-texture $::faceBench(steps) [dict get $::faceBench(steps) texture-image]
}
proc bench-step-capture {} {
    ::render::capture .grid [dict get $::faceBench(steps) render] $::faceBench(photo)
}

# A whole grid bred around the centre as a pick does: eight variations and
# the centre, each passed to face-tabu, rendered, read back into its
# cell's photo and held, the previous grid released.
set faceBench(grid) {}
proc bench-grid {} {
    set grid {}
    foreach cell {00 01 02 10 11 12 20 21 22} {
        if {$cell eq "11"} {
            set face $::top(11-face)
        } else {
            set face [face-perturb top $cell both evolve $::top(11-face)]
        }
        face-tabu top $face
        ::render::capture .grid [face-render face] $::faceBench($cell-image)
        lappend grid $face
    }
    foreach face $::faceBench(grid) {
        face-delete $face
    }
    set ::faceBench(grid) $grid
}

proc bench-finish {} {
    file delete -force $::faceBench(pack)
}
