# bytes: packed arrays (Tcl byte arrays of machine numbers back to back)
# made from and turned into lists of numbers, plus copying, zeroing and
# comparing them. The extension's bytes_* commands change such arrays in
# place, so a caller that needs an independent array copies it first.

package provide bytes 0.1

# A new, unshared byte array with the same bytes: changes made in place to
# the copy never reach the original, nor the other way round.
proc bytes-copy {bytes} {
    binary format a* $bytes
}

# A byte array as long as bytes, all zero.
proc bytes-zero {bytes} {
    binary format x[string length $bytes]
}

# -1, 0 or 1, as string compare orders the two arrays.
proc bytes-compare {bytes1 bytes2} {
    string compare $bytes1 $bytes2
}

# Refuses an array whose length is not a whole number of elements, which
# binary scan would silently cut short.
proc bytes-check-size {bytes size type} {
    if {[string length $bytes] % $size != 0} {
        error "size isn't a multiple of sizeof($type)"
    }
}

proc bytes-as-floats {bytes} {
    bytes-check-size $bytes 4 float
    binary scan $bytes f* floats
    return $floats
}

proc floats-as-bytes {floats} {
    binary format f* $floats
}

# The int pair packs 4-byte ints in the machine's own byte order, chosen
# once here: i is little-endian, I big-endian.
apply {{order} {
    switch -- $order {
        littleEndian {set letter i}
        bigEndian {set letter I}
        default {error "unknown tcl_platform(byteOrder): $order"}
    }
    proc ::bytes-as-ints {bytes} [string map [list @ $letter] {
        bytes-check-size $bytes 4 int
        binary scan $bytes @* ints
        return $ints
    }]
    proc ::ints-as-bytes {ints} [string map [list @ $letter] {
        binary format @* $ints
    }]
}} $::tcl_platform(byteOrder)
