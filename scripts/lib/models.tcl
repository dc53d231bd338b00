# models: a head as files for general 3-D tools, a binary glTF 2.0 file
# (NAME.glb) and a Wavefront OBJ file with its material and texture
# (NAME.obj, NAME.mtl, NAME.png), from a skin record and its texture photo.
#
# Skin axes are x up, y across the face and z out of it; glTF's are Y up
# and the face looking along +Z, right-handed. The skin's triangles already
# wind counter-clockwise seen from outside in the right-handed reading of
# its axes, so the change of axes is the rotation X = -y, Y = x, Z = z,
# which keeps that winding. A head is about 0.8 skin units from chin to
# crown; 0.3 m a unit makes it the 0.24 m of a real head.

package require file 0.1
package provide Models 0.1

namespace eval ::models {
    variable metresPerUnit 0.3
}

# The four files as write-files-together takes them: each path in folder
# with the command that writes its bytes. Blanks in the name become
# underscores: OBJ and MTL files name each other and the texture on lines
# whose words are blank-separated.
proc ::models::files {skin photo folder name} {
    set name [string map {" " _ "\t" _} $name]
    set png [png-bytes $photo]
    set mesh [mesh $skin]
    set files {}
    foreach {file bytes} [list \
            $name.glb [glb $mesh $png $name] \
            $name.obj [obj $mesh $name] \
            $name.mtl [mtl $name] \
            $name.png $png] {
        lappend files [file join $folder $file] [list ::models::write-bytes $bytes]
    }
    return $files
}

proc ::models::write-bytes {bytes file} {
    write-file-binary $file $bytes
}

# The photo as PNG bytes. Tk 8.6 gives them raw; older builds in base64.
proc ::models::png-bytes {photo} {
    set data [$photo data -format png]
    if {[string match "\x89PNG*" $data]} {
        return $data
    }
    return [binary decode base64 $data]
}

# The skin in glTF's axes and metres: a dict of positions, normals (unit
# length, as glTF requires), texture coordinates (v = 0 at the image's top
# row, as in glTF) and triangle indices, each a flat list.
proc ::models::mesh {skin} {
    variable metresPerUnit
    set positions {}
    foreach {x y z} [skin-vertices-raw $skin] {
        lappend positions [expr {-$y * $metresPerUnit}] [expr {$x * $metresPerUnit}] \
            [expr {$z * $metresPerUnit}]
    }
    set normals {}
    foreach {x y z} [skin-normals-raw $skin] {
        set length [expr {sqrt($x * $x + $y * $y + $z * $z)}]
        if {$length == 0} {
            # No direction to keep; any unit vector is as good.
            lappend normals 0.0 0.0 1.0
        } else {
            lappend normals [expr {-$y / $length}] [expr {$x / $length}] [expr {$z / $length}]
        }
    }
    dict create positions $positions normals $normals \
        texcoords [skin-textures-raw $skin] indices [skin-polygons-raw $skin]
}

# ---------------------------------------------------------------------------
# glTF 2.0 binary
# ---------------------------------------------------------------------------

# The .glb file: a header, the JSON chunk and the BIN chunk holding the
# positions, normals, texture coordinates, indices and the PNG image in
# that order, each starting on a 4-byte boundary.
proc ::models::glb {mesh png name} {
    set views {}
    set bin ""
    # Little-endian throughout, as glTF requires: r for floats, i for integers.
    foreach {key type} {positions r normals r texcoords r indices i} {
        set bytes [binary format $type* [dict get $mesh $key]]
        lappend views [string length $bin] [string length $bytes]
        append bin $bytes
    }
    lappend views [string length $bin] [string length $png]
    append bin $png
    set json [gltf-json $mesh $views [string length $bin] $name]
    set json [pad $json " "]
    set bin [pad $bin \0]
    set length [expr {12 + 8 + [string length $json] + 8 + [string length $bin]}]
    return [binary format a4ii glTF 2 $length][binary format ia4 [string length $json] JSON]$json[binary format ia4 [string length $bin] BIN\0]$bin
}

proc ::models::pad {bytes filler} {
    set short [expr {-[string length $bytes] % 4}]
    return $bytes[string repeat $filler $short]
}

# The JSON chunk's text. views holds offset and length of the five buffer
# views in the BIN chunk's order.
proc ::models::gltf-json {mesh views binLength name} {
    set vertices [expr {[llength [dict get $mesh positions]] / 3}]
    set indices [llength [dict get $mesh indices]]
    lassign [bounds [dict get $mesh positions]] min max
    set bufferViews {}
    foreach {offset length} $views target {34962 34962 34962 34963 ""} {
        set view "\"buffer\":0,\"byteOffset\":$offset,\"byteLength\":$length"
        if {$target ne ""} {
            append view ",\"target\":$target"
        }
        lappend bufferViews "\{$view\}"
    }
    # Component types: 5126 float, 5125 unsigned int.
    set accessors [list \
        "{\"bufferView\":0,\"componentType\":5126,\"count\":$vertices,\"type\":\"VEC3\",\"min\":\[[join $min ,]\],\"max\":\[[join $max ,]\]}" \
        "{\"bufferView\":1,\"componentType\":5126,\"count\":$vertices,\"type\":\"VEC3\"}" \
        "{\"bufferView\":2,\"componentType\":5126,\"count\":$vertices,\"type\":\"VEC2\"}" \
        "{\"bufferView\":3,\"componentType\":5125,\"count\":$indices,\"type\":\"SCALAR\"}"]
    set quoted [json-string $name]
    # Mode 4: triangles. Sampler: linear filters (9729), clamped edges
    # (33071), as the texture is one unwrapped picture.
    return \{[join [list \
        "\"asset\":{\"version\":\"2.0\",\"generator\":\"Quorvel\"}" \
        "\"scene\":0" \
        "\"scenes\":\[{\"nodes\":\[0\]}\]" \
        "\"nodes\":\[{\"mesh\":0,\"name\":$quoted}\]" \
        "\"meshes\":\[{\"name\":$quoted,\"primitives\":\[{\"attributes\":{\"POSITION\":0,\"NORMAL\":1,\"TEXCOORD_0\":2},\"indices\":3,\"material\":0,\"mode\":4}\]}\]" \
        "\"materials\":\[{\"name\":$quoted,\"pbrMetallicRoughness\":{\"baseColorTexture\":{\"index\":0},\"metallicFactor\":0,\"roughnessFactor\":1}}\]" \
        "\"textures\":\[{\"sampler\":0,\"source\":0}\]" \
        "\"samplers\":\[{\"magFilter\":9729,\"minFilter\":9729,\"wrapS\":33071,\"wrapT\":33071}\]" \
        "\"images\":\[{\"bufferView\":4,\"mimeType\":\"image/png\"}\]" \
        "\"accessors\":\[[join $accessors ,]\]" \
        "\"bufferViews\":\[[join $bufferViews ,]\]" \
        "\"buffers\":\[{\"byteLength\":$binLength}\]" \
        ] ,]\}
}

# The least and greatest x, y and z of the positions as the file stores
# them: readers compare the bounds with the 32-bit floats exactly.
proc ::models::bounds {positions} {
    binary scan [binary format r* $positions] r* stored
    set min [lrange $stored 0 2]
    set max $min
    foreach {x y z} $stored {
        foreach axis {0 1 2} value [list $x $y $z] {
            if {$value < [lindex $min $axis]} {
                lset min $axis $value
            }
            if {$value > [lindex $max $axis]} {
                lset max $axis $value
            }
        }
    }
    # Nine significant digits give a 32-bit float back exactly.
    list [lmap v $min {format %.9g $v}] [lmap v $max {format %.9g $v}]
}

proc ::models::json-string {text} {
    set map {\" \\\" \\ \\\\ \n \\n \r \\r \t \\t}
    return "\"[string map $map $text]\""
}

# ---------------------------------------------------------------------------
# Wavefront OBJ
# ---------------------------------------------------------------------------

proc ::models::obj {mesh name} {
    set text "# Head \"$name\" exported by Quorvel; metres, Y up, facing +Z.\n"
    append text "mtllib $name.mtl\no $name\n"
    foreach {x y z} [dict get $mesh positions] {
        append text [format "v %.6f %.6f %.6f\n" $x $y $z]
    }
    # OBJ counts v from the image's bottom row.
    foreach {u v} [dict get $mesh texcoords] {
        append text [format "vt %.6f %.6f\n" $u [expr {1.0 - $v}]]
    }
    foreach {x y z} [dict get $mesh normals] {
        append text [format "vn %.6f %.6f %.6f\n" $x $y $z]
    }
    append text "usemtl $name\n"
    # One index for all three of a corner's lists, counted from 1.
    foreach {a b c} [dict get $mesh indices] {
        incr a
        incr b
        incr c
        append text "f $a/$a/$a $b/$b/$b $c/$c/$c\n"
    }
    return $text
}

proc ::models::mtl {name} {
    return "newmtl $name\nKa 1 1 1\nKd 1 1 1\nKs 0 0 0\nd 1\nillum 1\nmap_Kd $name.png\n"
}
