# facepack: the catalogue of raw material faces are bred from. A data file
# (faces/face-pack-data.tcl) names the base heads, the wigs with their hair
# and overlay textures and alpha masks, the face textures, wig similarities
# and the seam table of merged heads; every file name in it is relative to
# the data file's folder. Pictures are loaded as photos on first use and
# kept for the life of the process.

package require file 0.1
package provide Facepack 0.1

namespace eval ::facepack {
    # The loaded pack: heads, wigs, faces, rewrites, H.head, H.scale, W.wig,
    # W.scale, W.hairs, W.overs, W.sim.V and X.alpha.
    variable facepack
    array set facepack {}
    # The folder of the data file.
    variable facepath ""
    # Photo of each picture loaded, keyed by its full path.
    variable images
    array set images {}
}

# Loads and normalises the pack of the data file. The file is evaluated in a
# scope of its own, where `facepack` is the array it fills and `facepath` its
# folder; the pack replaces the loaded one only when the file ran and holds
# what breeding needs, so a failed load leaves the previous pack as it was.
proc ::facepack::load {file} {
    if {[catch {read-file $file} text]} {
        error "cannot read face pack \"$file\": $text"
    }
    set folder [file dirname $file]
    set evaluate {{text facepath} {
        array set facepack {}
        eval $text
        array get facepack
    }}
    if {[catch {apply [list {*}$evaluate ::facepack] $text $folder} pack]} {
        error "face pack \"$file\" failed: $pack"
    }
    if {[catch {::facepack::normalise $pack} normalised]} {
        error "face pack \"$file\": $normalised"
    }
    variable facepack
    variable facepath
    array unset facepack
    array set facepack $normalised
    set facepath $folder
    return
}

# The pack of a data file as it comes, made ready for the queries: hair and
# overlay names with their alpha masks, similarities in both directions.
# Fails with what the pack lacks.
proc ::facepack::normalise {pack} {
    array set p $pack
    foreach list {heads wigs faces} {
        if {![info exists p($list)]} {
            error "no \"$list\" list"
        }
        if {[catch {llength $p($list)} n] || $n == 0} {
            error "the \"$list\" list is empty or not a list"
        }
    }
    if {[lsearch -exact $p(faces) ""] >= 0} {
        error "an empty face texture name in \"faces\""
    }
    foreach head $p(heads) {
        if {![info exists p($head.head)]} {
            error "head \"$head\" has no \"$head.head\" file"
        }
    }
    if {![info exists p(rewrites)]} {
        set p(rewrites) {}
    }
    check-pairs "rewrites" $p(rewrites)
    foreach wig $p(wigs) {
        if {![info exists p($wig.wig)]} {
            error "wig \"$wig\" has no \"$wig.wig\" file"
        }
        if {![info exists p($wig.wigs)] || [llength $p($wig.wigs)] == 0} {
            error "wig \"$wig\" has no hairs (no \"$wig.wigs\" list)"
        }
    }
    foreach wig $p(wigs) {
        set p($wig.sim.$wig) 1
        if {[info exists p($wig.sim)]} {
            check-pairs "$wig.sim" $p($wig.sim)
            foreach {other similarity} $p($wig.sim) {
                set p($wig.sim.$other) $similarity
                set p($other.sim.$wig) $similarity
            }
        }
    }
    foreach wig $p(wigs) {
        check-pairs "$wig.wigs" $p($wig.wigs)
        set p($wig.hairs) {}
        foreach {hair alpha} $p($wig.wigs) {
            if {$hair eq ""} {
                error "an empty hair texture name in \"$wig.wigs\""
            }
            lappend p($wig.hairs) $hair
            set p($hair.alpha) $alpha
        }
        unset p($wig.wigs)
        set overs {}
        if {[info exists p($wig.overs)]} {
            check-pairs "$wig.overs" $p($wig.overs)
            foreach {over alpha} $p($wig.overs) {
                lappend overs $over
                set p($over.alpha) $alpha
            }
        }
        set p($wig.overs) $overs
    }
    array get p
}

# Fails unless value is a list of pairs.
proc ::facepack::check-pairs {name value} {
    if {[catch {llength $value} n] || $n % 2 != 0} {
        error "\"$name\" is not a list of pairs"
    }
}

# The lists of the pack: ::facepack::heads, wigs, faces and rewrites.
foreach list {heads wigs faces rewrites} {
    proc ::facepack::$list {} [string map [list @ $list] {
        variable facepack
        return $facepack(@)
    }]
}
unset list

# The full path of a file named in the pack.
proc ::facepack::path {name} {
    variable facepath
    file join $facepath $name
}

# The vertex files (full paths) and scales of heads and wigs:
# ::facepack::head-skin, wig-skin, head-scale and wig-scale.
foreach kind {head wig} {
    proc ::facepack::$kind-skin {name} [string map [list @ $kind] {
        variable facepack
        path $facepack($name.@)
    }]
    proc ::facepack::$kind-scale {name} {
        variable facepack
        return $facepack($name.scale)
    }
}
unset kind

# How alike two wigs are: 1 for a wig and itself; an error for a pair the
# pack never named.
proc ::facepack::wig-similarity {wig1 wig2} {
    variable facepack
    return $facepack($wig1.sim.$wig2)
}

proc ::facepack::wig-hairs {wig} {
    variable facepack
    return $facepack($wig.hairs)
}

proc ::facepack::wig-overs {wig} {
    variable facepack
    return $facepack($wig.overs)
}

# The photo of a picture file of the pack, loaded on first use and kept.
proc ::facepack::picture {name} {
    variable images
    set file [path $name]
    if {![info exists images($file)]} {
        set images($file) [image create photo -file $file]
    }
    return $images($file)
}

proc ::facepack::face-image {face} {
    picture $face
}

proc ::facepack::hair-image {hair} {
    picture $hair
}

proc ::facepack::over-image {over} {
    picture $over
}

# The alpha mask of a hair or an overlay.
proc ::facepack::hair-alpha {name} {
    variable facepack
    picture $facepack($name.alpha)
}

proc ::facepack::over-alpha {over} {
    hair-alpha $over
}
