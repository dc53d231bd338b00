# render: turns face records into textured heads the 3-D view draws. A
# record's head and wig meshes are merged into a base skin, cached by name
# and shared by every record with that head and wig; the face gets its own
# copy, deformed by its shape parameters, with a texture composed from its
# weighted face, hair and overlay pictures. Skins and texture photos are
# reference-counted: every stored copy of a rendered record is made with
# face-copy and released with face-delete, and the last release frees them.

package require tessarskins 0.1
package require bytes 0.1
package require file 0.1
package require image 0.1
package require vertices 0.1
package require Facepack 0.1
package provide Render 0.1

namespace eval ::render {
    # Scratch photos of the texture composition, and the black and white
    # pictures that stand in for absent slots.
    variable data
    foreach name {tmp-image tmp-alpha black-image white-image} {
        set data($name) [image create photo -width 128 -height 128]
    }
    $data(black-image) put #000000 -to 0 0 128 128
    $data(white-image) put #ffffff -to 0 0 128 128
    unset name
    # Numbers the generated names "face"N of face skins and unmatched merges.
    variable facecount 0
    # References held by records, keyed by image name or skin id.
    variable refcnt
    array set refcnt {}
    # The display script of an empty view; it opens every face's script.
    variable clearcolor "glClearColor 0.011765 0.541176 0.803922 1"
    # The options both views are made with, and their lights.
    variable view-options {-rotate {90 0 0 1} -translate {-0.2 0 0} -halfedge 0.4
        -rgba true -double true -depth true -privatecmap false}
    variable lights {
        GL_LIGHT0 {50.0 50.0 50.0 0.0}
        GL_LIGHT1 {50.0 -50.0 50.0 0.0}
        GL_LIGHT2 {-50.0 50.0 50.0 0.0}
    }
    # Caches of a skin record that name generated draw procs.
    variable proc-caches {proc mesh-proc sphere-proc sphere-mesh-proc}
    # Merged skins of joined head and wig names, each holding a reference of
    # the cache's own: a pack has few heads and wigs, and breeding brings
    # the same pairs back again and again.
    variable merges
    array set merges {}
}

# ---------------------------------------------------------------------------
# Reference counting
# ---------------------------------------------------------------------------

proc ::render::incref {name} {
    variable refcnt
    if {![info exists refcnt($name)]} {
        set refcnt($name) 0
    }
    incr refcnt($name)
}

# Drops one reference; returns 1 when that was the last. A name without a
# count fails (reading the missing element) and nothing is freed.
proc ::render::decref {name} {
    variable refcnt
    set count [expr {$refcnt($name) - 1}]
    if {$count > 0} {
        set refcnt($name) $count
        return 0
    }
    unset refcnt($name)
    return 1
}

proc ::render::image-incref {name} {
    incref $name
}

proc ::render::image-decref {name} {
    if {[decref $name]} {
        image delete $name
    }
}

proc ::render::skin-incref {id} {
    incref $id
}

proc ::render::skin-decref {id} {
    if {[decref $id]} {
        free-skin $id
    }
}

# Deletes a skin with what hangs on it outside its record: the adjacency
# arrays of the mesh queries, and the draw procs no other skin names (a
# copied record carries its source's proc names).
proc ::render::free-skin {id} {
    variable proc-caches
    upvar #0 ::tessarskins::$id d
    set procs {}
    foreach cache ${proc-caches} {
        if {[info exists d($cache)]} {
            lappend procs $d($cache)
        }
    }
    skin-delete $id
    unset -nocomplain ::tessarskins::$id-vertices ::tessarskins::$id-edges \
        ::tessarskins::$id-polygons
    if {$procs eq ""} {
        return
    }
    foreach record [info vars ::tessarskins::*] {
        if {![array exists $record]} {
            continue
        }
        foreach cache ${proc-caches} {
            if {[info exists ${record}($cache)]} {
                set held([set ${record}($cache)]) 1
            }
        }
    }
    foreach name $procs {
        if {![info exists held($name)]} {
            rename ::$name {}
        }
    }
}

# ---------------------------------------------------------------------------
# Merging a head with a wig
# ---------------------------------------------------------------------------

# The id of the merge of two vertex files: the codes of the head's
# "C<code>p..." and the wig's "C<code>w..." names joined, else a new
# "face"N.
proc ::render::head-wig-name-join {headfile wigfile} {
    variable facecount
    set head [file rootname [file tail $headfile]]
    set wig [file rootname [file tail $wigfile]]
    if {[regexp {^C([0-9]+[FM][AC])p} $head -> headCode]
            && [regexp {^C([0-9]+[FM][AC])w} $wig -> wigCode]} {
        return $headCode$wigCode
    }
    return face[incr facecount]
}

# The records of a head or wig vertex file, as the array recordsName of the
# caller: vertex index to {x y z nx ny nz u v}. Returns the border vertices,
# those a wig file gives negative indices.
proc ::render::read-vertex-file {file kind recordsName} {
    upvar 1 $recordsName records
    set bytes [read-file-binary $file]
    set nbytes [string length $bytes]
    if {$nbytes % 36 != 0} {
        error "bad length for $kind binary file: $nbytes"
    }
    binary scan $bytes f* floats
    set border {}
    foreach {index x y z nx ny nz u v} $floats {
        # NaN fails every comparison.
        if {!($index < 800 && ($kind eq "wig" ? $index > -800 : $index >= 0))} {
            error "$kind file \"$file\": vertex index $index is outside 0..799"
        }
        set vertex [expr {int($index)}]
        if {$index < 0} {
            set vertex [expr {-$vertex}]
            lappend border $vertex
        }
        set records($vertex) [list $x $y $z $nx $ny $nz $u $v]
    }
    lsort -integer -unique $border
}

# The merged skin of a head and a wig vertex file, made on first use and
# cached by its id.
proc ::render::head-wig-merge {headfile wigfile} {
    set id [head-wig-name-join $headfile $wigfile]
    if {![skin-exists $id]} {
        merge-as $id $headfile $wigfile
        keep-merge $id
    }
    return $id
}

# Keeps a merge of joined names for the session. A "face"N merge of files
# whose names join no codes is never asked for again, so it lives only as
# long as its records.
proc ::render::keep-merge {id} {
    variable merges
    if {![string match face* $id]} {
        set merges($id) 1
        skin-incref $id
    }
}

# Lets go of the kept merges (for a new face pack); those that records
# still hold stay until they are deleted.
proc ::render::forget-merges {} {
    variable merges
    foreach id [array names merges] {
        unset merges($id)
        skin-decref $id
    }
}

# Makes the skin `id`, the merge of a head and a wig vertex file. The wig is fitted onto the head
# through their shared border vertices and replaces the head's vertices it
# names; the seam table gives the centre-line vertices at the texture's left
# edge their twins at the right edge. Triangles and the other sections come
# from the base skin C000NN.skn of the face pack. Nothing is made unless
# every step succeeds.
proc ::render::merge-as {id headfile wigfile} {
    set base [base-skin]
    read-vertex-file $headfile head head
    set border [read-vertex-file $wigfile wig wig]
    foreach v [array names wig] {
        if {![info exists head($v)]} {
            error "wig file \"$wigfile\": vertex $v is not in head file \"$headfile\""
        }
    }
    set fit [wig-fit $wigfile $border head wig]
    foreach v $border {
        set fitted [fitted-position $fit $wig($v)]
        set head($v) [lmap a $head($v) b [concat $fitted [lrange $wig($v) 3 7]] {
            expr {($a + $b) / 2.0}
        }]
        unset wig($v)
    }
    foreach v [array names wig] {
        set head($v) [concat [fitted-position $fit $wig($v)] [lrange $wig($v) 3 7]]
    }
    lassign [seam-twins $base head] dupv replacements
    set pols [rewrite-polygons $base $replacements rewp]
    make-arrays head [max-used-vertex $base] vers nrml texs
    skin-make-binary $id $id [skin-x $base] [skin-segs $base] $pols [skin-defs $base] \
        $texs [skin-jnts $base] $vers $nrml $dupv $rewp
}

# The base skin of the loaded face pack, read without seam repair on first
# use. A read that fails leaves no record behind.
proc ::render::base-skin {} {
    set id [::facepack::path C000NN.skn]
    if {![skin-exists $id]} {
        if {[catch {::tessarskins::load $id} message options]} {
            skin-delete $id
            return -options $options $message
        }
    }
    return $id
}

# The per-axis fit {mx bx my by mz bz} of the wig's border vertices onto
# the head's: head = m * wig + b. A wig without border vertices is placed as
# it is.
proc ::render::wig-fit {wigfile border headName wigName} {
    upvar 1 $headName head $wigName wig
    if {$border eq ""} {
        return {1.0 0.0 1.0 0.0 1.0 0.0}
    }
    set from {}
    set to {}
    foreach v $border {
        lappend from [lrange $wig($v) 0 2]
        lappend to [lrange $head($v) 0 2]
    }
    if {[catch {vertices-fit $from $to 1} fit]} {
        error "wig file \"$wigfile\": its border vertices cannot be fitted\
            to the head on every axis ($fit)"
    }
    return $fit
}

proc ::render::fitted-position {fit values} {
    lassign $fit mx bx my by mz bz
    lassign $values x y z
    list [expr {$mx * $x + $bx}] [expr {$my * $y + $by}] [expr {$mz * $z + $bz}]
}

# Gives each seam-table vertex present with u exactly 0 its twin in the
# caller's records: the same position and normal, u = 1. Returns the twin
# pairs and a dict of triangle index to the (vertex, twin) pairs to swap.
proc ::render::seam-twins {base recordsName} {
    upvar 1 $recordsName records
    set npol [skin-n-polygons $base]
    set dupv {}
    set replacements [dict create]
    foreach {v entry} [::facepack::rewrites] {
        if {![info exists records($v)] || [lindex $records($v) 6] != 0} {
            continue
        }
        set twin [lindex $entry 0]
        if {![string is integer -strict $twin] || $twin < 0 || $twin >= 800} {
            error "seam table: twin \"$twin\" of vertex $v is outside 0..799"
        }
        if {[info exists records($twin)]} {
            error "duplicated vertex $twin already exists"
        }
        set records($twin) [lreplace $records($v) 6 6 1.0]
        lappend dupv $v $twin
        foreach t [lrange $entry 1 end] {
            if {![string is integer -strict $t] || $t < 0 || $t >= $npol} {
                error "seam table: triangle \"$t\" of vertex $v is not one of\
                    the $npol triangles of the base skin"
            }
            dict lappend replacements $t $v $twin
        }
    }
    list $dupv $replacements
}

# The base skin's triangles, packed, with the seam triangles using their
# twins. The swaps are stored in the caller's variable rewpName keyed by
# each triangle's original three indices.
proc ::render::rewrite-polygons {base replacements rewpName} {
    upvar 1 $rewpName rewp
    set rewp {}
    set pols [skin-polygons-ptr $base]
    if {[dict size $replacements] == 0} {
        return $pols
    }
    binary scan $pols i* indices
    dict for {t swaps} $replacements {
        set at [expr {3 * $t}]
        set triangle [lrange $indices $at $at+2]
        foreach w $triangle k {0 1 2} {
            if {[dict exists $swaps $w]} {
                lset indices $at+$k [dict get $swaps $w]
            }
        }
        lappend rewp $triangle $swaps
    }
    binary format i* $indices
}

# The highest vertex index the base skin's triangles use, -1 for none.
proc ::render::max-used-vertex {base} {
    binary scan [skin-polygons-ptr $base] i* indices
    if {$indices eq ""} {
        return -1
    }
    tcl::mathfunc::max {*}$indices
}

# Packs the caller's records into vertex, normal and texture arrays over the
# indices 0 to the highest present (or used by a triangle, so that no
# triangle points beyond them); a missing index gets a filler vertex.
proc ::render::make-arrays {recordsName maxUsed versName nrmlName texsName} {
    upvar 1 $recordsName records $versName vers $nrmlName nrml $texsName texs
    set last $maxUsed
    foreach v [array names records] {
        if {$v > $last} {
            set last $v
        }
    }
    set positions {}
    set normals {}
    set textures {}
    for {set v 0} {$v <= $last} {incr v} {
        if {[info exists records($v)]} {
            lassign $records($v) x y z nx ny nz u tv
            lappend positions $x $y $z
            lappend normals $nx $ny $nz
            lappend textures $u $tv
        } else {
            lappend positions 0 0 0
            lappend normals 0 0 1
            lappend textures 0 0
        }
    }
    set vers [binary format f* $positions]
    set nrml [binary format f* $normals]
    set texs [binary format f* $textures]
}

# ---------------------------------------------------------------------------
# Rendering records
# ---------------------------------------------------------------------------

# Renders the record in the caller's variable varname unless it is rendered
# already; the variable then holds a counted copy of the rendered record.
# Returns the record's display script. A render that fails leaves no skin,
# photo or reference of its own behind.
proc face-render {varname} {
    upvar 1 $varname face
    if {![dict exists $face skin]} {
        set face [face-copy [::render::render $face]]
    }
    dict get $face render
}

# The record with its derived keys, holding no references yet.
proc ::render::render {face} {
    variable facecount
    set headfile [::facepack::head-skin [dict get $face base-head]]
    set wigfile [::facepack::wig-skin [dict get $face base-wig]]
    set made {}
    try {
        set base [head-wig-merge $headfile $wigfile]
        # Freed on failure only if no record and no cache holds it: a merge
        # of names that join no codes, made for this face alone.
        lappend made skin $base
        set skin face[incr facecount]
        skin-copy $skin $skin $base
        lappend made skin $skin
        # Each face computes its own normals.
        skin-normals-set-ptr $skin [bytes-copy [skin-normals-ptr $skin]]
        dict set face base-skin $base
        dict set face skin $skin
        dict set face vers [skin-vertices-ptr $skin]
        deform-skin $face
        ::tessarskins::new-normals $skin
        set texture [image create photo -width 128 -height 128]
        lappend made image $texture
        compose-texture $face $texture
    } on error {message options} {
        release-made $made
        return -options $options $message
    }
    dict set face texture-image $texture
    dict set face render [display-script $skin $texture]
    return $face
}

# Frees the skins and images a failed render made, unless a record or the
# cache of merges holds them by now.
proc ::render::release-made {made} {
    variable refcnt
    foreach {kind name} $made {
        if {[info exists refcnt($name)]} {
            continue
        }
        if {$kind eq "image"} {
            image delete $name
        } else {
            free-skin $name
        }
    }
}

# The record's parameters, its all-digit keys in record order, packed as
# float pairs for skn_deform.
proc ::render::parameters {face} {
    set pairs {}
    dict for {key value} $face {
        if {[string is digit -strict $key]} {
            lappend pairs $key $value
        }
    }
    floats-as-bytes $pairs
}

# Deforms the face's skin from its undeformed vertices `vers`, on a copy,
# and keeps every seam twin on its original.
proc ::render::deform-skin {face} {
    set skin [dict get $face skin]
    set vertices [skn_deform [parameters $face] [bytes-copy [dict get $face vers]]]
    foreach {original twin} [skin-duplicated-vertices $skin] {
        bytes_fset $vertices [expr {3 * $twin}] {*}[bytes_fget $vertices [expr {3 * $original}] 3]
    }
    skin-vertices-set-ptr $skin $vertices
}

# Slot n of a kind (face, hair or over) as {name weight}, or "" when the
# slot is absent: missing, empty or weighted 0.
proc ::render::slot {face kind n} {
    if {![dict exists $face $kind$n] || [dict get $face $kind$n] eq ""
            || ![dict exists $face $kind$n-weight] || [dict get $face $kind$n-weight] == 0} {
        return ""
    }
    list [dict get $face $kind$n] [dict get $face $kind$n-weight]
}

# Composes the face's texture: the face pictures blended by weight, then
# the blended hair put on through the minimum of the hair masks, then the
# blended overlays through the maximum of theirs. Absent slots take part
# with weight 0, as black pictures and masks that leave the others alone.
# A kind with no present slot adds nothing: a face without hair keeps its
# face texture rather than being painted over with black.
proc ::render::compose-texture {face texture} {
    variable data
    set black $data(black-image)
    set faces {}
    foreach n {1 2 3} {
        set slot [slot $face face $n]
        if {$slot eq ""} {
            lappend faces 0 $black
        } else {
            lassign $slot name weight
            lappend faces $weight [::facepack::face-image $name]
        }
    }
    image-blend3 $texture {*}$faces
    foreach {kind imageCommand alphaCommand alphaFiller accumulate} [list \
            hair ::facepack::hair-image ::facepack::hair-alpha $data(white-image) image-minimum3 \
            over ::facepack::over-image ::facepack::over-alpha $black image-maximum3] {
        set pictures {}
        set alphas {}
        set total 0.0
        foreach n {1 2 3} {
            set slot [slot $face $kind $n]
            if {$slot eq ""} {
                lappend pictures 0 $black
                lappend alphas 0 $alphaFiller
                continue
            }
            lassign $slot name weight
            lappend pictures $weight [$imageCommand $name]
            lappend alphas $weight [$alphaCommand $name]
            set total [expr {$total + $weight}]
        }
        if {$total == 0} {
            continue
        }
        image-blend3 $data(tmp-image) {*}$pictures
        $accumulate $data(tmp-alpha) {*}$alphas
        image-alpha-blend $texture $data(tmp-image) $data(tmp-alpha)
    }
}

# The display script of a rendered face: the clear colour, the texture, and
# the skin's draw script.
proc ::render::display-script {skin texture} {
    variable clearcolor
    set script "$clearcolor\n"
    append script "glEnable GL_TEXTURE_2D\n"
    append script "gleTexImage GL_TEXTURE_2D 0 $texture\n"
    foreach {parameter value} {
        GL_TEXTURE_WRAP_S GL_REPEAT GL_TEXTURE_WRAP_T GL_REPEAT
        GL_TEXTURE_MIN_FILTER GL_NEAREST GL_TEXTURE_MAG_FILTER GL_NEAREST
    } {
        append script "glTexParameteri GL_TEXTURE_2D $parameter $value\n"
    }
    append script [skin-render-script $skin] \n
}

# Deforms the rendered record's skin again after its parameters changed;
# normals, texture and display script stay.
proc face-deform {varname} {
    upvar 1 $varname face
    ::render::deform-skin $face
    return
}

# The record without the keys rendering adds.
proc face-clean {face} {
    dict remove $face base-skin skin texture-image vers render
}

# Adds a reference to what a rendered record holds and returns it.
proc face-copy {face} {
    foreach key {texture-image skin base-skin} {
        if {![dict exists $face $key]} {
            error "face-copy: the face is not rendered (it has no $key)"
        }
    }
    ::render::image-incref [dict get $face texture-image]
    ::render::skin-incref [dict get $face skin]
    ::render::skin-incref [dict get $face base-skin]
    return $face
}

# Releases what the record holds. A key of no known kind is reported on
# standard output and passed over.
proc face-delete {face} {
    dict for {key value} $face {
        switch -glob -- $key {
            ? - ?? -
            face?-* - face? - hair?-* - hair? - over?-* - over? {}
            base-skin - skin {
                ::render::skin-decref $value
            }
            base-* - vers - render {}
            texture-image {
                ::render::image-decref $value
            }
            default {
                puts "delete $key $value"
            }
        }
    }
}

# ---------------------------------------------------------------------------
# The 3-D views
# ---------------------------------------------------------------------------

# Makes a 3-D view of the given size with the options and lights every head
# view has, and draws the empty view once, so that the first face shown in
# it already has the clear colour around it (a view clears with the colour
# in force before it runs the display script that sets it).
proc ::render::make-view {path width height} {
    variable view-options
    variable lights
    variable clearcolor
    frustum $path -width $width -height $height {*}${view-options}
    foreach {light position} $lights {
        glLightfv $light GL_POSITION $position
        glLightfv $light GL_AMBIENT {1.0 1.0 1.0}
        glEnable $light
    }
    foreach capability {GL_CULL_FACE GL_LIGHTING GL_DEPTH_TEST} {
        glEnable $capability
    }
    $path configure -display $clearcolor
    $path render
    return $path
}

# Draws the display script in the view now and copies the frame into photo.
proc ::render::capture {view script photo} {
    $view configure -display $script
    $view render
    gleReadImage 0 0 $photo
}
