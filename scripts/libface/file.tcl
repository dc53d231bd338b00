# file: whole-file reading and writing. Open, read and write errors reach
# the caller; the channel is closed either way.

package provide file 0.1

# The whole file, read in text mode.
proc read-file {name} {
    set f [open $name r]
    try {
        read $f
    } finally {
        close $f
    }
}

# Opens name with mode (as open takes it), writes data and a newline.
proc write-file-mode {name mode data} {
    set f [open $name $mode]
    try {
        puts $f $data
    } finally {
        close $f
    }
}

proc write-file {name data} {
    write-file-mode $name w $data
}

proc append-file {name data} {
    write-file-mode $name a $data
}

# The whole file, bytes as they are.
proc read-file-binary {name} {
    set f [open $name r]
    try {
        fconfigure $f -translation binary
        read $f
    } finally {
        close $f
    }
}

# Writes data exactly, with no newline added.
proc write-file-binary {name data} {
    set f [open $name w]
    try {
        fconfigure $f -translation binary
        puts -nonewline $f $data
    } finally {
        close $f
    }
}

# Copies src over dst when dst is missing or older than src.
proc file-copy-if-newer {src dst} {
    if {![file exists $dst] || [file mtime $dst] < [file mtime $src]} {
        file copy -force $src $dst
    }
}
