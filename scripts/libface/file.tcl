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

# Writes several files so that none of them shows half written: each
# writer is called with a temporary name beside its file (the name with
# ".partial" added) and all files take their real names only once every
# one is complete. A failure removes the temporary files and is raised.
# files is a flat list of name and writer, a command prefix that gets the
# temporary name as its last argument. A folder standing at one of the
# names, the one thing that fails a rename in the same folder, is refused
# before anything is written.
proc write-files-together {files} {
    foreach {name writer} $files {
        if {[file isdirectory $name]} {
            error "cannot write \"$name\": a folder has that name"
        }
    }
    set written {}
    try {
        foreach {name writer} $files {
            lappend written $name.partial $name
            {*}$writer $name.partial
        }
        foreach {partial name} $written {
            file rename -force $partial $name
        }
    } on error {message options} {
        foreach {partial name} $written {
            if {[file isfile $partial]} {
                catch {file delete $partial}
            }
        }
        return -options $options $message
    }
}

# Copies src over dst when dst is missing or older than src.
proc file-copy-if-newer {src dst} {
    if {![file exists $dst] || [file mtime $dst] < [file mtime $src]} {
        file copy -force $src $dst
    }
}
