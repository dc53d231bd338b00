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

# The record of a skin, loaded on first use, for procedures that keep caches.
proc ::tessarskins::record {skin} {
    ::tessarskins::load $skin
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

# ---------------------------------------------------------------------------
# Skin records, the .skn file format and the draw scripts
# ---------------------------------------------------------------------------

# A skin's record is the global array ::tessarskins::ID; it exists while its
# element `name` does. Code inside the namespace must call the global
# `binary`, `read` and `load` as ::binary, ::read and ::load: the namespace's
# own procs of those names are found first.

# The sections of a skin file after its two heading lines, in file order:
# count element, list element.
set ::tessarskins::sections {nseg segs npol pols ndef defs ntex texs njnt jnts nver vers}

proc ::tessarskins::load {id} {
    upvar #0 ::tessarskins::$id d
    if {![info exists d(name)]} {
        set d(name) [file rootname [file tail $id]]
        ::tessarskins::read $id
    }
}

# Reads the .skn file at path ID into the record, then validates and
# converts it. Lines are found by position only; the count lines are checked
# as they are met so that a malformed file fails with the skin's name and
# the section at fault instead of misreading the sections after it.
proc ::tessarskins::read {id {nofix 0}} {
    upvar #0 ::tessarskins::$id d
    if {![info exists d(name)]} {
        set d(name) [file rootname [file tail $id]]
    }
    set lines [split [read-file $id] \n]
    if {[llength $lines] < 2} {
        error "$d(name): file ends before the name and x lines"
    }
    set d(name) [lindex $lines 0]
    set d(x) [lindex $lines 1]
    set at 2
    foreach {count list} $::tessarskins::sections {
        if {$at >= [llength $lines]} {
            error "$d(name): file ends before the $list count"
        }
        set line [lindex $lines $at]
        if {![regexp {^[ \t]*0*([0-9]+)[ \t]*$} $line -> digits]} {
            error "$d(name): $list count is not a non-negative integer: $line"
        }
        incr at
        if {[string length $digits] > 9 || $at + $digits > [llength $lines]} {
            error "$d(name): botched $list"
        }
        set d($count) $digits
        set d($list) [lrange $lines $at [expr {$at + $digits - 1}]]
        incr at $digits
    }
    ::tessarskins::validate $id
    ::tessarskins::binary $id $nofix
}

# Checks the list forms of a freshly read or made skin: counts, element
# sizes, numbers and non-negative vertex indices. The index messages name the
# first element equal to the offending one, as a glob-style search finds it.
proc ::tessarskins::validate {id} {
    upvar #0 ::tessarskins::$id d
    set name [skin-name $id]
    set sections $::tessarskins::sections
    if {[info exists d(nrms)]} {
        lappend sections nnrm nrms
    }
    foreach {count list} $sections {
        if {[llength $d($list)] != $d($count)} {
            error "$name: botched $list"
        }
    }
    foreach p $d(pols) {
        if {[catch {llength $p} size] || $size != 3} {
            error "$name: polygon [lsearch $d(pols) $p] not triangle: $p"
        }
    }
    foreach c $d(texs) {
        if {[catch {llength $c} size] || $size != 2} {
            error "$name: texture [lsearch $d(texs) $c] wrong size: $c"
        }
    }
    if {[info exists d(nrms)]} {
        foreach v $d(vers) {
            if {[catch {llength $v} size] || $size != 3} {
                error "$name: vertex [lsearch $d(vers) $v] wrong size: $v"
            }
        }
        set i 0
        foreach n $d(nrms) {
            if {[catch {llength $n} size] || $size != 3} {
                error "$name: normal $i wrong size: $n"
            }
            incr i
        }
        if {$d(nnrm) != $d(nver)} {
            error "$name: $d(nnrm) normals for $d(nver) vertices"
        }
    } else {
        foreach v $d(vers) {
            if {[catch {llength $v} size] || $size != 6} {
                error "$name: vertex coord [lsearch $d(vers) $v] wrong size: $v"
            }
        }
    }
    ::tessarskins::check-indices $name $d(pols)
    ::tessarskins::check-reals $name texture $d(texs)
    ::tessarskins::check-reals $name vertex $d(vers)
    if {[info exists d(nrms)]} {
        ::tessarskins::check-reals $name normal $d(nrms)
    }
}

# Every vertex index must be a plain non-negative decimal integer of at most
# nine digits. Whether it lies below the vertex count is checked after the
# seam repair, which may add vertices.
proc ::tessarskins::check-indices {name pols} {
    set text [join $pols " "]
    if {![regexp {[^0-9 \t]|[0-9]{10}} [regsub -all {(^|[ \t])0+(?=[0-9])} $text {\1}]]} {
        return
    }
    set i 0
    foreach p $pols {
        if {[lsearch -not -regexp $p {^0*[0-9]{1,9}$}] >= 0} {
            error "$name: polygon $i bad vertex index: $p"
        }
        incr i
    }
}

# Every number of the lines must read as a real.
proc ::tessarskins::check-reals {name what lines} {
    if {![catch {::binary format f* [concat {*}$lines]}]} {
        return
    }
    set i 0
    foreach line $lines {
        if {[catch {::binary format f* $line}]} {
            error "$name: $what $i not numeric: $line"
        }
        incr i
    }
}

# Vertex indices must name existing vertices and texture coordinates (the
# draw script binds both arrays to the same indices), so that nothing reads
# beyond a packed array.
proc ::tessarskins::check-index-range {name pols nver ntex} {
    set used [lsort -integer -unique [concat {*}$pols]]
    if {$used eq "" || [lindex $used end] < min($nver, $ntex)} {
        return
    }
    set i 0
    foreach p $pols {
        foreach v $p {
            if {$v >= $nver} {
                error "$name: polygon $i vertex index beyond the $nver vertices: $p"
            }
            if {$v >= $ntex} {
                error "$name: polygon $i vertex index beyond the $ntex texture coordinates: $p"
            }
        }
        incr i
    }
}

# Turns the list forms into the packed arrays, repairing the texture seam of
# mirrored heads on the way unless NOFIX is true or the file is a base head
# ("C000NN*.skn"), whose seam twins the rendering pipeline makes itself.
proc ::tessarskins::binary {id nofix} {
    upvar #0 ::tessarskins::$id d
    set vers $d(vers)
    set texs $d(texs)
    set pols $d(pols)
    unset d(vers) d(texs) d(pols)
    if {[info exists d(nrms)]} {
        set nrms $d(nrms)
        unset d(nrms) d(nnrm)
    } else {
        set positions {}
        set nrms {}
        foreach line $vers {
            lappend positions [lrange $line 0 2]
            lappend nrms [lrange $line 3 5]
        }
        set vers $positions
    }
    # Decimal indices with leading zeros would otherwise read as octal.
    if {[lsearch -regexp [concat {*}$pols] {^0[0-9]}] >= 0} {
        set pols [lmap p $pols {regsub -all {(^|[ \t])0+([0-9])} $p {\1\2}}]
    }
    unset -nocomplain d(duplicated-vertices) d(rewritten-polygons)
    if {!$nofix && ![string match C000NN*.skn [file tail $id]]} {
        ::tessarskins::fix-brenk-textures $id vers nrms texs pols
    }
    ::tessarskins::check-index-range [skin-name $id] $pols $d(nver) $d(ntex)
    skin-vertices-set $id $vers
    skin-normals-set $id $nrms
    skin-textures-set $id $texs
    skin-polygons-set $id $pols
}

# Seam repair on the caller's vertex, normal, texture and triangle lists: a
# centre-line vertex at the texture's left edge (u = 0) gets a twin at the
# right edge (u = 1) in its free mirror slot, and the triangles that reach
# across to the right half of the texture are rewritten to use the twin.
proc ::tessarskins::fix-brenk-textures {id versName nrmsName texsName polsName} {
    upvar #0 ::tessarskins::$id d
    upvar 1 $versName vers $nrmsName nrms $texsName texs $polsName pols
    set flat [concat {*}$pols]
    set used [lsort -integer -unique $flat]
    foreach v $used {
        set isUsed($v) 1
    }
    set twins {}
    set replacements [dict create]
    foreach v $used {
        if {$v >= 800} {
            puts "fix-brenk-textures: unexpected vertex $v?"
            continue
        }
        # The mirror slot in the game's head layout.
        set s [expr {$v < 300 ? $v + 300 : $v < 600 ? $v - 300 : $v < 700 ? $v + 100 : $v - 100}]
        if {[info exists isUsed($s)]} {
            continue
        }
        if {$v >= 300 && $v < 600 || $v >= 700} {
            puts "fix-brenk-textures: vertex $v has no symmetric partner at $s?"
            continue
        }
        if {$v >= [llength $texs] || [lindex $texs $v 0] != 0} {
            continue
        }
        lappend twins $v $s
        while {[llength $vers] <= $s} {
            lappend vers {0 0 0}
            lappend nrms {0 0 1}
        }
        while {[llength $texs] <= $s} {
            lappend texs {0 0}
        }
        set d(nver) [llength $vers]
        set d(ntex) [llength $texs]
        lset vers $s [lindex $vers $v]
        lset nrms $s [lindex $nrms $v]
        lset texs $s [list 1 [lindex $texs $v 1]]
        # Each triangle using v, once, that reaches the texture's right half.
        set last -1
        foreach at [lsearch -all -exact $flat $v] {
            set t [expr {$at / 3}]
            if {$t == $last} {
                continue
            }
            set last $t
            set p [lindex $pols $t]
            foreach w $p {
                if {$w < [llength $texs] && [lindex $texs $w 0] > 0.5} {
                    dict lappend replacements $p $v $s
                    break
                }
            }
        }
    }
    dict for {p swaps} $replacements {
        set at [lsearch -exact $pols $p]
        if {$at < 0} {
            puts "didn't find polygon $p in polygons!"
            continue
        }
        lset pols $at [lmap w $p {
            expr {[dict exists $swaps $w] ? [dict get $swaps $w] : $w}
        }]
    }
    set d(duplicated-vertices) $twins
    set d(rewritten-polygons) $replacements
}

# Recomputes the vertex normals. skn_normals writes into the record's
# normals array in place, so no assignment is needed here.
proc ::tessarskins::new-normals {id} {
    ::tessarskins::load $id
    upvar #0 ::tessarskins::$id d
    skn_normals $d(pols-array) $d(vers-array) $d(nrml-array) \
        [ints-as-bytes [skin-duplicated-vertices $id]]
}

# Starts a record afresh for a make, with its name and list-form sections.
proc ::tessarskins::make-record {id name x lists} {
    upvar #0 ::tessarskins::$id d
    unset -nocomplain d
    set d(name) $name
    set d(x) $x
    foreach {list value} $lists {
        if {[catch {llength $value} size]} {
            error "$name: $list is not a list"
        }
        set d($list) $value
        set d([dict get {segs nseg pols npol defs ndef texs ntex jnts njnt vers nver
            nrms nnrm} $list]) $size
    }
}

proc skin-make {id name x segs pols defs texs jnts vers {nofix 0}} {
    ::tessarskins::make-record $id $name $x [list segs $segs pols $pols defs $defs \
        texs $texs jnts $jnts vers $vers]
    ::tessarskins::validate $id
    ::tessarskins::binary $id $nofix
}

proc skin-make-with-normals {id name x segs pols defs texs jnts vers nrms {nofix 0}} {
    ::tessarskins::make-record $id $name $x [list segs $segs pols $pols defs $defs \
        texs $texs jnts $jnts vers $vers nrms $nrms]
    ::tessarskins::validate $id
    ::tessarskins::binary $id $nofix
}

# Makes a skin from packed arrays as they are, without validation or seam
# repair (the head and wig merge builds them), but only of whole elements.
proc skin-make-binary {id name x segs bpols defs btexs jnts bvers bnrml dupv rewp} {
    foreach {bytes size what} [list $bpols 12 polygons $btexs 8 textures $bvers 12 vertices \
                                   $bnrml 12 normals] {
        if {[string length $bytes] % $size != 0} {
            error "$name: $what array of [string length $bytes] bytes is not whole elements"
        }
    }
    upvar #0 ::tessarskins::$id d
    unset -nocomplain d
    array set d [list name $name x $x nseg [llength $segs] segs $segs ndef [llength $defs] \
        defs $defs njnt [llength $jnts] jnts $jnts \
        npol [expr {[string length $bpols] / 12}] pols-array $bpols \
        ntex [expr {[string length $btexs] / 8}] texs-array $btexs \
        nver [expr {[string length $bvers] / 12}] vers-array $bvers nrml-array $bnrml \
        duplicated-vertices $dupv rewritten-polygons $rewp]
    ::tessarskins::check-size $id normals
}

proc skin-exists {id} {
    upvar #0 ::tessarskins::$id d
    info exists d(name)
}

proc skin-copy {new newname old} {
    ::tessarskins::load $old
    upvar #0 ::tessarskins::$new d ::tessarskins::$old source
    if {$new ne $old} {
        unset -nocomplain d
        array set d [array get source]
    }
    set d(name) $newname
    return $new
}

# A copy with the unused vertices dropped and the rest renumbered in order of
# first use by the triangles; seam twins become ordinary vertices. The caches
# go too: they hold vertex numbers of the old numbering.
proc skin-compress {new newname old} {
    skin-copy $new $newname $old
    upvar #0 ::tessarskins::$new d
    unset -nocomplain d(duplicated-vertices) d(rewritten-polygons)
    foreach cache {proc mesh-proc sphere-proc sphere-mesh-proc planes planes-no-dups extrema
        centerline-vertices points points-file} {
        unset -nocomplain d($cache)
    }
    set vers [skin-vertices-raw $new]
    set nrml [skin-normals-raw $new]
    set texs [skin-textures-raw $new]
    set newVers {}
    set newNrml {}
    set newTexs {}
    set newPols {}
    set renumbered [dict create]
    foreach v [skin-polygons-raw $new] {
        if {![dict exists $renumbered $v]} {
            dict set renumbered $v [dict size $renumbered]
            set at [expr {3 * $v}]
            lappend newVers {*}[lrange $vers $at $at+2]
            lappend newNrml {*}[lrange $nrml $at $at+2]
            set at [expr {2 * $v}]
            set uv [lrange $texs $at $at+1]
            lappend newTexs {*}[expr {[llength $uv] == 2 ? $uv : {0 0}}]
        }
        lappend newPols [dict get $renumbered $v]
    }
    set kept [dict size $renumbered]
    set d(nver) $kept
    set d(ntex) $kept
    set first [lindex $d(defs) 0]
    if {![catch {llength $first} size] && $size >= 3} {
        lset d(defs) 0 [lreplace $first 2 2 $kept]
    }
    skin-vertices-set-ptr $new [binary format f* $newVers]
    skin-normals-set-ptr $new [binary format f* $newNrml]
    skin-textures-set-ptr $new [binary format f* $newTexs]
    skin-polygons-set-ptr $new [binary format i* $newPols]
    return $new
}

proc skin-delete {id} {
    unset -nocomplain ::tessarskins::$id
}

# ---------------------------------------------------------------------------
# Writing
# ---------------------------------------------------------------------------

# Reals as the .skn files hold them: %.12g, with ".0" on any that would
# otherwise read as an integer.
proc ::tessarskins::format-reals {perLine reals} {
    set lineFormat "[string repeat {%.12g } [expr {$perLine - 1}]]%.12g\n"
    set count [expr {[llength $reals] / $perLine}]
    if {[catch {format [string repeat $lineFormat $count] {*}$reals} text]} {
        # Only a NaN fails to format; it is written as the interpreter
        # spells it.
        set texts [lmap r $reals {
            if {[catch {format %.12g $r} t]} {set t NaN} else {set t}
        }]
        set lineFormat "[string repeat {%s } [expr {$perLine - 1}]]%s\n"
        set text [format [string repeat $lineFormat $count] {*}$texts]
    }
    regsub -all {(?:^|\s)-?[0-9]+(?=\s|$)} $text {&.0}
}

# Writes the record to file, by default the path that is its id. The whole
# text is made before the file is opened, and a record whose arrays disagree
# with its counts is refused, so no half or inconsistent file is left.
proc skin-write {id {file ""}} {
    ::tessarskins::load $id
    upvar #0 ::tessarskins::$id d
    foreach what {polygons vertices normals textures} {
        ::tessarskins::check-size $id $what
    }
    set text "$d(name)\n$d(x)\n"
    ::tessarskins::append-section text $d(segs)
    append text $d(npol) \n
    binary scan $d(pols-array) i* indices
    if {$indices ne ""} {
        append text [format [string repeat "%d %d %d\n" $d(npol)] {*}$indices]
    }
    ::tessarskins::append-section text $d(defs)
    append text $d(ntex) \n [::tessarskins::format-reals 2 [skin-textures-raw $id]]
    ::tessarskins::append-section text $d(jnts)
    append text $d(nver) \n
    set interleaved {}
    foreach {x y z} [skin-vertices-raw $id] {nx ny nz} [skin-normals-raw $id] {
        lappend interleaved $x $y $z $nx $ny $nz
    }
    append text [::tessarskins::format-reals 6 $interleaved]
    if {$file eq ""} {
        set file $id
    }
    set f [open $file w]
    try {
        puts -nonewline $f $text
    } finally {
        close $f
    }
}

proc ::tessarskins::append-section {textName lines} {
    upvar 1 $textName text
    append text [llength $lines] \n
    foreach line $lines {
        append text $line \n
    }
}

# ---------------------------------------------------------------------------
# Accessors and setters
# ---------------------------------------------------------------------------

# The simple accessors: command, record element.
foreach {command element} {
    skin-name name skin-x x skin-segs segs skin-defs defs skin-jnts jnts
    skin-n-polygons npol skin-n-vertices nver skin-n-textures ntex skin-n-normals nver
    skin-polygons-ptr pols-array skin-vertices-ptr vers-array
    skin-normals-ptr nrml-array skin-textures-ptr texs-array
} {
    proc $command {id} [string map [list @ $element] {
        ::tessarskins::load $id
        upvar #0 ::tessarskins::$id d
        return $d(@)
    }]
}

# The packed arrays as numbers: kind, element, binary type, numbers per
# element, count element and the size message's noun.
set ::tessarskins::arrays {
    polygon pols-array i 3 npol polygons
    vertex vers-array f 3 nver vertices
    normal nrml-array f 3 nver normals
    texture texs-array f 2 ntex textures
}

# Fails with the size message when the array is not the size its count says.
proc ::tessarskins::check-size {id what} {
    upvar #0 ::tessarskins::$id d
    foreach {- element - per count noun} $::tessarskins::arrays {
        if {$noun ne $what} {
            continue
        }
        set expected [expr {$per * 4 * $d($count)}]
        if {[string length $d($element)] != $expected} {
            error "wrong number of $noun: [string length $d($element)] bytes should be $expected"
        }
    }
}

foreach {kind element type per count noun} $::tessarskins::arrays {
    set names [lrange {a b c} 0 $per-1]
    set map [list @KIND@ $kind @ARRAY@ $element @TYPE@ $type @PER@ $per @NOUN@ $noun \
                 @NAMES@ $names @VALUES@ \$[join $names " \$"]]
    proc skin-${noun}-raw {id} [string map $map {
        ::tessarskins::load $id
        upvar #0 ::tessarskins::$id d
        binary scan $d(@ARRAY@) @TYPE@* numbers
        return $numbers
    }]
    proc skin-${kind} {id i} [string map $map {
        ::tessarskins::load $id
        upvar #0 ::tessarskins::$id d
        if {![string is integer -strict $i] || $i < 0} {
            error "[skin-name $id]: bad @KIND@ index \"$i\""
        }
        set at [expr {@PER@ * 4 * $i}]
        if {![binary scan $d(@ARRAY@) @${at}@TYPE@@PER@ element]} {
            error "[skin-name $id]: no @KIND@ $i"
        }
        return $element
    }]
    proc skin-${noun} {id} [string map $map {
        set elements {}
        foreach {@NAMES@} [skin-@NOUN@-raw $id] {
            lappend elements [list @VALUES@]
        }
        return $elements
    }]
    proc skin-${noun}-set-ptr {id bytes} [string map $map {
        ::tessarskins::load $id
        upvar #0 ::tessarskins::$id d
        set d(@ARRAY@) $bytes
        ::tessarskins::check-size $id @NOUN@
    }]
    proc skin-${noun}-set {id list} [string map $map {
        skin-@NOUN@-set-ptr $id [binary format @TYPE@* [concat {*}$list]]
    }]
}
unset -nocomplain command element kind type per count noun names map

# Duplicates keep their originals' positions: the pairs are applied before
# the vertices are stored.
proc skin-vertices-set {id list} {
    foreach {original duplicate} [skin-duplicated-vertices $id] {
        lset list $duplicate [lindex $list $original]
    }
    skin-vertices-set-ptr $id [binary format f* [concat {*}$list]]
}

proc skin-zero-textures {id} {
    ::tessarskins::load $id
    upvar #0 ::tessarskins::$id d
    set d(ntex) $d(nver)
    skin-textures-set-ptr $id [binary format x[expr {8 * $d(nver)}]]
}

foreach element {duplicated-vertices rewritten-polygons} {
    proc skin-$element {id} [string map [list @ $element] {
        ::tessarskins::load $id
        upvar #0 ::tessarskins::$id d
        if {[info exists d(@)]} {
            return $d(@)
        }
        return {}
    }]
    proc skin-$element-set {id list} [string map [list @ $element] {
        ::tessarskins::load $id
        upvar #0 ::tessarskins::$id d
        set d(@) $list
    }]
}
unset element

# ---------------------------------------------------------------------------
# Draw scripts for the 3-D view
# ---------------------------------------------------------------------------

# The line that binds a draw script's `d` to the skin's record.
proc ::tessarskins::record-binding {id} {
    return "  upvar #0 [list ::tessarskins::$id] d\n"
}

# The lines of the draw script after the record binding; @COUNT@ is the
# number of indices.
set ::tessarskins::render-lines {  glEnableClientState GL_VERTEX_ARRAY
  glEnableClientState GL_NORMAL_ARRAY
  glEnableClientState GL_TEXTURE_COORD_ARRAY
  gleVertexPointer 3 GL_FLOAT 0 $d(vers-array)
  gleNormalPointer GL_FLOAT 0 $d(nrml-array)
  gleTexCoordPointer 2 GL_FLOAT 0 $d(texs-array)
  gleDrawElements GL_TRIANGLES @COUNT@ GL_UNSIGNED_INT $d(pols-array)
  glDisableClientState GL_VERTEX_ARRAY
  glDisableClientState GL_NORMAL_ARRAY
  glDisableClientState GL_TEXTURE_COORD_ARRAY
}

# The script that draws the skin from the arrays its record holds when the
# script runs, so a deformed skin is drawn again without a new script.
proc skin-render-script {id} {
    set count [expr {3 * [skin-n-polygons $id]}]
    set lines [string map [list @COUNT@ $count] ${::tessarskins::render-lines}]
    return [::tessarskins::record-binding $id]$lines
}

# Returns the draw proc cached in the record's element CACHE, defining it
# from the body that BODYSCRIPT (evaluated in the caller) makes on first use.
# All generators share one counter: skinproc1, skinproc2, ...
proc ::tessarskins::cached-proc {id cache bodyScript} {
    ::tessarskins::cached $id $cache {
        set body [uplevel 1 $bodyScript]
        set name skinproc[incr ::tessarskins::nproc]
        proc ::$name {} $body
        set name
    }
}

proc skin-renderer {id} {
    ::tessarskins::cached-proc $id proc {skin-render-script $id}
}

# Every distinct edge of the triangles as a flat list of pairs, lower index
# first.
proc ::tessarskins::edges {id} {
    set edges [dict create]
    foreach {a b c} [skin-polygons-raw $id] {
        foreach {v w} [list $a $b $b $c $c $a] {
            dict set edges [expr {min($v, $w)}] [expr {max($v, $w)}] 1
        }
    }
    set pairs {}
    dict for {v ends} $edges {
        foreach w [dict keys $ends] {
            lappend pairs $v $w
        }
    }
    return $pairs
}

proc skin-mesh-renderer {id} {
    ::tessarskins::cached-proc $id mesh-proc {
        set body [::tessarskins::record-binding $id]
        append body "  glEnableClientState GL_VERTEX_ARRAY\n"
        append body "  gleVertexPointer 3 GL_FLOAT 0 \$d(vers-array)\n"
        append body "  glBegin GL_LINES\n"
        foreach {v w} [::tessarskins::edges $id] {
            append body "glArrayElement $v\nglArrayElement $w\n"
        }
        append body "  glEnd\n  glDisableClientState GL_VERTEX_ARRAY\n"
    }
}

# Vertex v wrapped onto the unit sphere about (0.1, 0, 0).
proc ::tessarskins::sphere-point {id v} {
    ::geometry::v3norm [::geometry::v3sub [skin-vertex $id $v] {0.1 0 0}]
}

proc skin-sphere-renderer {id} {
    ::tessarskins::cached-proc $id sphere-proc {
        set body "glBegin GL_TRIANGLES\n"
        foreach v [skin-polygons-raw $id] {
            set s [::tessarskins::sphere-point $id $v]
            append body "glTexCoord2d [skin-texture $id $v]\nglNormal3d $s\nglVertex3d $s\n"
        }
        append body "glEnd\n"
    }
}

proc skin-sphere-mesh-renderer {id} {
    ::tessarskins::cached-proc $id sphere-mesh-proc {
        set body "glColor3f 1.0 1.0 1.0\nglBegin GL_LINES\n"
        foreach v [::tessarskins::edges $id] {
            append body "glVertex3d [::tessarskins::sphere-point $id $v]\n"
        }
        append body "glEnd\n"
    }
}

# ---------------------------------------------------------------------------
# Mesh queries and landmark helpers
# ---------------------------------------------------------------------------

# The queries work on the head's axes: y across the face (centre plane
# y = 0), z out of the face and x up. Results that take a loop over the whole
# mesh are cached in the record on first use and never refreshed. A zero
# divisor (a ray parallel to a plane, a triangle of no area) fails the query
# rather than passing an infinity on.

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
    set den [::geometry::nonzero-divisor [expr {$u1 * $v2 - $u2 * $v1}]]
    list [expr {($u0 * $v2 - $u2 * $v0) / $den}] [expr {($u1 * $v0 - $u0 * $v1) / $den}]
}

proc plane-closest-to-point {plane q} {
    lassign $plane p p0 e1 e2 n d
    set s [expr {($d + [::geometry::v3dot $n $q]) /
        [::geometry::nonzero-divisor [::geometry::v3dot $n $n]]}]
    ::geometry::v3adds [expr {-$s}] $n $q
}

proc plane-intersects-ray {plane o dir} {
    lassign $plane p p0 e1 e2 n d
    set t [expr {-($d + [::geometry::v3dot $n $o]) /
        [::geometry::nonzero-divisor [::geometry::v3dot $n $dir]]}]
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
        set den [::geometry::nonzero-divisor \
            [expr {($x2 - $x1) * ($y3 - $y1) - ($x3 - $x1) * ($y2 - $y1)}]]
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
